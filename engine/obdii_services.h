// Steps the engine's diagnostic services share: building the functional and physical requests
// they send, finding the interface, and the checks that come before any request.
#ifndef ORV_ENGINE_OBDII_SERVICES_H
#define ORV_ENGINE_OBDII_SERVICES_H

#include <cstdint>
#include <initializer_list>

#include "engine/core/obdii_message.h"
#include "engine/core/obdii_result_code.h"

class ObdiiDiagnosticSystem;
class ObdiiInterface;
class ObdiiLibraryContext;

// A functional request of the data bytes, valid on every legislated OBD-II protocol.
ObdiiFunctionalMessage ObdiiMakeFunctionalRequest(std::initializer_list<uint8_t> data);
// A physical request of the data bytes to the system's target address, valid on the system's
// protocols.
ObdiiPhysicalMessage ObdiiMakePhysicalRequest(const ObdiiDiagnosticSystem& system,
                                              std::initializer_list<uint8_t> data);

// The context's interface; null without a context or a connection.
ObdiiInterface* ObdiiServiceInterface(ObdiiLibraryContext* context);

// Before a service that talks to the vehicle for the selected vehicle's systems: 107 without
// an interface, 80 when the selected vehicle has no diagnostic system, else 0.
ObdiiResultCode ObdiiCheckLinkAndSystem(ObdiiLibraryContext* context);

#endif
