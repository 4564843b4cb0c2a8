/*
 * Logs PIDs out of a shared list of received messages. Pre-scan sends a request only when no
 * message in the list answers it, post-scan looks in the same list until a response is there, and
 * the frame end removes the responses that were used. Both steps search through
 * FindBufferedResponse, which matches by request rather than by PID, so PIDs that build the same
 * request are served by one message. preScanned_ ties the steps together: pre-scan fills it and
 * the frame end works through it and empties it.
 */
#include "adaptors/interface_base.h"
#include "engine/obdii_database_pid.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_scan_mode.h"

ObdiiScanModeSinglePid::ObdiiScanModeSinglePid(ObdiiLibraryContext* context)
    : ObdiiScanMode(context) {}

ObdiiScanModeSinglePid::~ObdiiScanModeSinglePid() = default;

uint32_t ObdiiScanModeSinglePid::GetLoggingMode() const { return kLoggingModeSinglePid; }

ObdiiResultCode ObdiiScanModeSinglePid::StateStarting() {
    ObdiiTrace("ObdiiScanModeSinglePid::StateStarting()");
    // A response left from before the start would satisfy the first pre-scan and be logged as a
    // new value, so the list is emptied before the base state runs.
    if (ObdiiInterface* interface = GetContext()->GetInterface())
        interface->GetReceivedMessageList()->Clear();
    preScanned_.FreeStorage();
    return ObdiiScanMode::StateStarting();
}

ObdiiResultCode ObdiiScanModeSinglePid::DefaultObdiiPidPreScan(ObdiiPidObdii* pid) {
    ObdiiTrace("ObdiiScanModeSinglePid::DefaultObdiiPidPreScan() PID = %s Id = $%02X",
               pid->GetUniqueId().c_str(), static_cast<unsigned>(pid->GetParameterId()));
    // Added before the lookup and before anything can fail, so the frame end also cleans up for
    // PIDs that reused a response or whose send failed. PIDs that share a request are each listed;
    // the later ones simply find nothing left to remove.
    preScanned_.Add(pid);
    int32_t index = -1;
    if (FindBufferedResponse(pid, &index)) {
        ObdiiTrace("We already have data for this PID, don't need to send another request!");
        return kObdiiSuccess;
    }
    ObdiiTrace("We don't have data for this PID, we need to send the request message!");
    ObdiiMessage request;
    const ObdiiResultCode result = pid->BuildRequest(&request);
    if (result != kObdiiSuccess) return result;
    return pid->SendRequestMessage(&request, false);
}

ObdiiResultCode ObdiiScanModeSinglePid::DefaultObdiiPidPostScan(ObdiiPidObdii* pid) {
    ObdiiTrace("ObdiiScanModeSinglePid::DefaultObdiiPidPostScan()");
    ObdiiMessage response;
    const ObdiiResultCode result = GetBufferedResponseMessage(pid, &response);
    // A missing response means "still waiting" here, not failure, so it becomes
    // kObdiiMoreProcessing. There is no time limit in this method.
    if (result == kObdiiNoResponse) return kObdiiMoreProcessing;
    if (result != kObdiiSuccess) return result;
    return pid->ExtractRawValueFromResponse(response);
}

ObdiiResultCode ObdiiScanModeSinglePid::GetBufferedResponseMessage(ObdiiPidObdii* pid,
                                                                   ObdiiMessage* message) {
    ObdiiTrace("ObdiiScanModeSinglePid::GetBufferedResponseMessage() PID = %s Id = $%02X",
               pid->GetUniqueId().c_str(), static_cast<unsigned>(pid->GetParameterId()));
    message->Reset();
    int32_t index = -1;
    if (!FindBufferedResponse(pid, &index)) return kObdiiNoResponse;
    // The interface needs no null check and the index is still valid: FindBufferedResponse returns
    // true only with an interface, and nothing is received or removed in between.
    GetContext()->GetInterface()->GetReceivedMessageList()->CopyOut(*message,
                                                                    static_cast<uint32_t>(index));
    if (ObdiiIsTraceEnabled())
        ObdiiTrace("Found message response in buffer (index %u): %s", static_cast<uint32_t>(index),
                   DescribeMessage(*message).c_str());
    return kObdiiSuccess;
}

bool ObdiiScanModeSinglePid::FindBufferedResponse(ObdiiPidObdii* pid, int32_t* index) {
    *index = -1;
    uint32_t primary = 0;
    // An option that cannot be read counts as 0, which turns the primary ECU filter off.
    if (GetContext()->GetOptions()->GetOptionUint32(ObdiiOptions::kPrimaryEcuAddress, &primary) !=
        kObdiiSuccess)
        primary = 0;
    ObdiiMessage request;
    // Callers see a request that cannot be built as "no response". Pre-scan then builds it again
    // and returns the actual error code.
    if (pid->BuildRequest(&request) != kObdiiSuccess) return false;
    ObdiiInterface* interface = GetContext()->GetInterface();
    if (interface == nullptr) return false;
    // Has to come before the search, so that a response that arrived since the last poll is found
    // in this one.
    interface->ReceiveAllMessages(0);
    const ObdiiMessageList* list = interface->GetReceivedMessageList();
    // When the primary ECU is not valid for this PID, a response from any ECU is accepted;
    // filtering anyway would leave the PID without a match.
    const bool fromPrimary = primary != 0 && pid->IsValidEcu(primary);
    // Looked at in place: this runs on every poll of every PID while its answer is awaited.
    for (uint32_t i = list->GetCount(); i-- > 0;) {
        const ObdiiMessage* message = list->At(i);
        // The index runs from the end down: with five messages and matches at 1 and 4, index 4 is
        // returned. An empty list skips the loop.
        if (!message->IsResponseToRequest(request)) continue;
        if (fromPrimary && message->GetEcuAddress() != primary) continue;
        *index = static_cast<int32_t>(i);
        return true;
    }
    return false;
}

void ObdiiScanModeSinglePid::OnFrameEnd(uint32_t kind) {
    ObdiiTrace("ObdiiScanModeSinglePid::OnFrameEnd()");
    // The base runs first, while the frame's responses are still in the list.
    ObdiiScanMode::OnFrameEnd(kind);
    CleanUpTrackingInfo();
    ObdiiInterface* interface = GetContext()->GetInterface();
    // The dump comes after the clean-up, so it shows what stayed behind, such as messages that
    // answer none of the frame's requests.
    if (interface == nullptr || !ObdiiIsTraceEnabled()) return;
    ObdiiTrace("Dumping OBD-II message buffer:");
    const ObdiiMessageList* list = interface->GetReceivedMessageList();
    ObdiiMessage message;
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        list->CopyOut(message, i);
        ObdiiTrace("Message %u: %s", i, DescribeMessage(message).c_str());
    }
}

void ObdiiScanModeSinglePid::CleanUpTrackingInfo() {
    ObdiiTrace("ObdiiScanModeSinglePid::CleanUpTrackingInfo()");
    // The array holds untyped pointers. The cast is valid because DefaultObdiiPidPreScan, which
    // adds them, stores ObdiiPidObdii pointers; adding another type would break it.
    for (uint32_t i = 0; i < preScanned_.Count(); ++i)
        CleanUpTrackingInfoForPid(static_cast<ObdiiPidObdii*>(*preScanned_.ItemPtr(i)));
    preScanned_.FreeStorage();
}

// Removes every response to the PID's request, whichever ECU sent it. The lookup's primary ECU
// filter is not applied, so answers it passed over do not pile up from frame to frame.
void ObdiiScanModeSinglePid::CleanUpTrackingInfoForPid(ObdiiPidObdii* pid) {
    ObdiiTrace("ObdiiScanModeSinglePid::CleanUpTrackingInfoForPid() PID = %s",
               pid->GetUniqueId().c_str());
    ObdiiInterface* interface = GetContext()->GetInterface();
    ObdiiMessage request;
    if (interface == nullptr || pid->BuildRequest(&request) != kObdiiSuccess) return;
    ObdiiMessageList* list = interface->GetReceivedMessageList();
    // Going backwards keeps RemoveAt from shifting entries not yet looked at: with matches at 2
    // and 3, removing 3 leaves 2 in place.
    for (uint32_t i = list->GetCount(); i-- > 0;) {
        const ObdiiMessage* message = list->At(i);
        if (!message->IsResponseToRequest(request)) continue;
        // The trace must precede RemoveAt, because message points into the list.
        if (ObdiiIsTraceEnabled())
            ObdiiTrace("Removing message %u: %s", i, DescribeMessage(*message).c_str());
        list->RemoveAt(i);
    }
}
