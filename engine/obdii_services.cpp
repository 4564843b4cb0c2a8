/*
 * Builds requests from byte lists and makes the checks that precede sending. The two builders
 * differ in where the protocols come from: a fixed code for a functional request, the diagnostic
 * system for a physical one, which also supplies the address.
 */
#include "engine/obdii_services.h"

#include "adaptors/interface_base.h"
#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_vehicle.h"

namespace {

// Appends in list order, so {0x3E, 0x01} puts 0x3E in data byte 0 of a new message.
void SetData(ObdiiMessage* message, std::initializer_list<uint8_t> data) {
    for (uint8_t byte : data) message->AppendDataByte(byte);
}

}  // namespace

ObdiiFunctionalMessage ObdiiMakeFunctionalRequest(std::initializer_list<uint8_t> data) {
    ObdiiFunctionalMessage request;
    SetData(&request, data);
    request.SetValidProtocolsFromCode(kProtocolAllObdii);
    return request;
}

ObdiiPhysicalMessage ObdiiMakePhysicalRequest(const ObdiiDiagnosticSystem& system,
                                              std::initializer_list<uint8_t> data) {
    ObdiiPhysicalMessage request(system.GetTargetAddress());
    SetData(&request, data);
    request.SetValidProtocols(system.GetProtocolSet());
    return request;
}

ObdiiInterface* ObdiiServiceInterface(ObdiiLibraryContext* context) {
    return context != nullptr ? context->GetInterface() : nullptr;
}

ObdiiResultCode ObdiiCheckLinkAndSystem(ObdiiLibraryContext* context) {
    // Must stay first: it also rules out a null context, which the next line dereferences.
    if (ObdiiServiceInterface(context) == nullptr) return kObdiiInterfaceNotConnected;
    ObdiiVehicle* vehicle = context->GetVehicle();
    if (vehicle == nullptr || vehicle->GetDiagnosticSystemCount() == 0)
        return kObdiiInvalidDiagnosticSystem;
    return kObdiiSuccess;
}
