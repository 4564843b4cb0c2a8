#ifndef ORV_ENGINE_OBDII_SESSION_H
#define ORV_ENGINE_OBDII_SESSION_H

#include <cstdint>

#include "engine/core/obdii_result_code.h"

class ObdiiDiagnosticSystem;
class ObdiiLibraryContext;

// Opens (Mode $10) and keeps open (Mode $3E) the diagnostic session of one diagnostic system,
// whose manufacturer-specific requests are answered only inside one. Made for one send and
// dropped after it: the session's commands, interval, timing and state live in the system.
class ObdiiDiagnosticSession {
public:
    static constexpr uint8_t kSessionType92 = 0x92;

    ObdiiDiagnosticSession(ObdiiLibraryContext* context, ObdiiDiagnosticSystem* system);
    virtual ~ObdiiDiagnosticSession();

    // "10_92" (any case) opens session type 0x92; any other command is 114.
    ObdiiResultCode InitializeDiagnosticSession(const char* initCommand);
    // "$3E" (any case) sends the tester-present request; any other command is 114.
    ObdiiResultCode KeepAliveDiagnosticSession(const char* keepAliveCommand);

    // 10 TYPE to the system's target address: 0; 200 unsent, 201 unanswered, 115 when the
    // answer is negative or names another session type. 107 without an interface.
    ObdiiResultCode InitMode10(uint8_t sessionType);
    // 3E 01, one answer expected: 0 for any positive answer; 200, 201, 203 for a negative one.
    // 107 without an interface.
    ObdiiResultCode KeepAliveMode3E();

private:
    ObdiiDiagnosticSession(const ObdiiDiagnosticSession&) = delete;
    ObdiiDiagnosticSession& operator=(const ObdiiDiagnosticSession&) = delete;

    ObdiiLibraryContext* context_;
    ObdiiDiagnosticSystem* system_;
};

#endif
