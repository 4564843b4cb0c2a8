/*
 * Starts a diagnostic session with one diagnostic system and keeps it alive, choosing the request
 * by a command text. Each public call matches the text and passes on to a method that sends one
 * physical request and waits for its response. The object does not record whether a session is
 * open, so a keep-alive goes out even when none was started.
 */
#include "engine/obdii_session.h"

#include "adaptors/interface_base.h"
#include "base/base_string.h"
#include "engine/obdii_diagnostic_system.h"
#include "engine/core/obdii_log.h"
#include "engine/obdii_services.h"

ObdiiDiagnosticSession::ObdiiDiagnosticSession(ObdiiLibraryContext* context,
                                               ObdiiDiagnosticSystem* system)
    : context_(context), system_(system) {}

ObdiiDiagnosticSession::~ObdiiDiagnosticSession() = default;

ObdiiResultCode ObdiiDiagnosticSession::InitializeDiagnosticSession(const char* initCommand) {
    // A null command becomes an empty one, which matches nothing and ends in
    // kObdiiInvalidSessionType with no request sent.
    const BaseString command(initCommand ? initCommand : "");
    ObdiiLog(3, "ObdiiDiagnosticSession::InitializeDiagnosticSession() strInitCmd = %s\n",
             command.c_str());
    if (command.CompareNoCase("10_92") == 0) return InitMode10(kSessionType92);
    ObdiiLog(3, "ObdiiDiagnosticSession::InitializeDiagnosticSession() Unknown diagnostic "
                "session type!\n");
    return kObdiiInvalidSessionType;
}

ObdiiResultCode ObdiiDiagnosticSession::KeepAliveDiagnosticSession(const char* keepAliveCommand) {
    const BaseString command(keepAliveCommand ? keepAliveCommand : "");
    ObdiiLog(5, "ObdiiDiagnosticSession::KeepAliveDiagnosticSession() strKeepAliveCmd = %s\n",
             command.c_str());
    // The dollar sign is part of the command: "$3e" matches, "3E" does not. An unknown command
    // gives the same code as an unknown session type.
    if (command.CompareNoCase("$3E") == 0) return KeepAliveMode3E();
    ObdiiLog(5, "ObdiiDiagnosticSession::KeepAliveDiagnosticSession() Unknown keep alive "
                "command!\n");
    return kObdiiInvalidSessionType;
}

ObdiiResultCode ObdiiDiagnosticSession::InitMode10(uint8_t sessionType) {
    ObdiiLog(3, "ObdiiDiagnosticSession::InitMode10() SessionType = 0x%02x\n", sessionType);
    ObdiiInterface* link = ObdiiServiceInterface(context_);
    // A missing system is reported with the same code as a missing interface. Both are checked
    // before system_ is dereferenced below.
    if (link == nullptr || system_ == nullptr) return kObdiiInterfaceNotConnected;
    ObdiiPhysicalMessage request = ObdiiMakePhysicalRequest(*system_, {0x10, sessionType});
    ObdiiResultCode result = kObdiiSuccess;
    ObdiiMessage response;
    // The order of the branches matters: response is filled only when ReceiveResponse returns
    // non-zero, so its bytes are looked at last.
    if (link->SendObdiiMessage(request, true) == 0) {
        result = kObdiiCommunicationError;
    } else if (link->ReceiveResponse(request, &response, ObdiiInterface::kDefaultTimeout) == 0) {
        // A positive response must echo the session type in data byte 1. For a request of 10 92,
        // an answer of 50 92 succeeds, while 50 81 or a negative response gives
        // kObdiiSessionInitError.
        result = kObdiiNoResponse;
    } else if (response.IsNegativeResponse() || response.GetDataByte(1) != sessionType) {
        result = kObdiiSessionInitError;
    }
    if (result != kObdiiSuccess) {
        ObdiiLog(3, "ObdiiDiagnosticSession::InitMode10() Failed!\n");
        return result;
    }
    ObdiiLog(3, "ObdiiDiagnosticSession::InitMode10() Success!\n");
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiDiagnosticSession::KeepAliveMode3E() {
    ObdiiLog(5, "ObdiiDiagnosticSession::KeepAliveMode3E()\n");
    ObdiiInterface* link = ObdiiServiceInterface(context_);
    if (link == nullptr || system_ == nullptr) return kObdiiInterfaceNotConnected;
    ObdiiPhysicalMessage request = ObdiiMakePhysicalRequest(*system_, {0x3E, 0x01});
    // The request goes to one target address, so one response is expected. InitMode10 does not set
    // this count.
    link->SetExpectedResponseCount(1);
    ObdiiResultCode result = kObdiiSuccess;
    ObdiiMessage response;
    if (link->SendObdiiMessage(request, true) == 0) {
        result = kObdiiCommunicationError;
    } else if (link->ReceiveResponse(request, &response, ObdiiInterface::kDefaultTimeout) == 0) {
        // Unlike InitMode10, this compares no echoed byte: any response that is not negative
        // counts as success. A refusal gives kObdiiGeneralResponse, so the caller can tell it from
        // silence, which gives kObdiiNoResponse.
        result = kObdiiNoResponse;
    } else if (response.IsNegativeResponse()) {
        result = kObdiiGeneralResponse;
    }
    if (result != kObdiiSuccess) {
        ObdiiLog(5, "ObdiiDiagnosticSession::KeepAliveMode3E() Failed!\n");
        return result;
    }
    ObdiiLog(5, "ObdiiDiagnosticSession::KeepAliveMode3E() Success!\n");
    return kObdiiSuccess;
}
