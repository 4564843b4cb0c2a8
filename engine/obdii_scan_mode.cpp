/*
 * Runs data logging as a state machine that Worker drives in small steps. Start turns the
 * requested ids into index lists by priority, then StateNextPidOrFrame picks a frame and takes one
 * index at a time from it. Each PID goes through PreScan, PostScan and Scaling before control
 * comes back to StateNextPidOrFrame. The handlers share currentIndex_, remaining_ and the count
 * arrays, and call SetContinue when Worker may run the next handler in the same call. Values and
 * frame limits leave through the logging callbacks.
 */
#include "engine/obdii_scan_mode.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "adaptors/interface_base.h"
#include "engine/obdii_database_pid.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_pid.h"
#include "engine/core/obdii_translate.h"

namespace {

// Level of the control messages. Start dumps the PID list when the log level is above 2, that is
// from this value up, so the two have to change together.
const uint32_t kLoggingLevel = 3;

// Sorts the list's storage in place, which relies on the items lying next to each other. The count
// test also keeps ItemPtr(0) from being asked of an empty list.
void SortAscending(IntArray* list) {
    if (list->Count() > 1) std::sort(list->ItemPtr(0), list->ItemPtr(0) + list->Count());
}

}  // namespace

// Makes a new object that the caller takes over. A mode other than the two handled here gives
// null, so the result has to be tested before use.
ObdiiScanMode* CreateObdiiScanMode(ObdiiLibraryContext* context, uint32_t loggingMode) {
    switch (loggingMode) {
        case ObdiiScanMode::kLoggingModeSinglePid: return new ObdiiScanModeSinglePid(context);
        case ObdiiScanMode::kLoggingModeTerminal: return new ObdiiScanModeObdiiTerminal(context);
        default: return nullptr;
    }
}

// currentIndex_ is -1 while no PID is chosen. continue_ starts at 1, so the first Worker run may
// go past its first handler if the time budget allows.
ObdiiScanMode::ObdiiScanMode(ObdiiLibraryContext* context)
    : context_(context),
      state_(kStateStopped),
      previousState_(kStateStopped),
      continue_(1),
      currentIndex_(-1),
      frameKind_(0),
      allPidsFirst_(1),
      priority1Count_(0),
      priority2Count_(0),
      frameOpen_(0),
      startTime_(0),
      monotonicStartTime_(0) {}

ObdiiScanMode::~ObdiiScanMode() = default;

uint32_t ObdiiScanMode::GetLoggingMode() const { return kLoggingModeNone; }

// The state number is the index into the table, so the names must keep the order of the state
// values. The 11 names cover 0 to 10; state 11 gives null, which SetState prints as a number.
const char* ObdiiScanMode::GetStateName(uint32_t state) {
    static const char* const kNames[] = {
        "ScanModeState_Unknown",  "ScanModeState_Starting",       "ScanModeState_Stopping",
        "ScanModeState_Stopped",  "ScanModeState_Pausing",        "ScanModeState_Paused",
        "ScanModeState_Resuming", "ScanModeState_PreScan",        "ScanModeState_PostScan",
        "ScanModeState_Scaling",  "ScanModeState_NextPidOrFrame",
    };
    return state < sizeof kNames / sizeof kNames[0] ? kNames[state] : nullptr;
}

void ObdiiScanMode::SetState(uint32_t state) {
    previousState_ = state_;
    state_ = state;
    // The state has already changed here; only the work for the trace text is saved.
    if (!ObdiiIsTraceEnabled()) return;
    if (const char* name = GetStateName(state)) {
        ObdiiTrace("State set to %s.", name);
    } else {
        ObdiiTrace("State set to %s.",
                   BaseString::Formatted("Unknown State: %d", static_cast<int>(state)).c_str());
    }
}

uint32_t ObdiiScanMode::ReadOption(uint32_t id, uint32_t fallback) const {
    uint32_t value = fallback;
    // Sets the fallback again on failure, so that a failed read cannot leave a half-read value
    // behind.
    if (context_->GetOptions()->GetOptionUint32(id, &value) != kObdiiSuccess) value = fallback;
    return value;
}

ObdiiPid* ObdiiScanMode::GetScannedPid(uint32_t index) const {
    return index < scannedPids_.Count() ? static_cast<ObdiiPid*>(*scannedPids_.ItemPtr(index))
                                        : nullptr;
}

ObdiiPid* ObdiiScanMode::CurrentPid() const {
    return currentIndex_ < 0 ? nullptr : GetScannedPid(static_cast<uint32_t>(currentIndex_));
}

// The blacklist holds indexes into scannedPids_, not parameter ids, so its entries mean nothing
// once Prepare has built new lists.
bool ObdiiScanMode::IsBlacklisted(uint32_t index) const {
    return blacklist_.Find(static_cast<int32_t>(index), nullptr);
}

// Writes the header bytes and then the data bytes with no mark between them. Header 07 E8 and data
// 41 at time 1200 give "Timestamp: 1200 Data: $07 $E8 $41" and a line end.
BaseString ObdiiScanMode::DescribeMessage(const ObdiiMessage& message) {
    BaseString text;
    text.Format("Timestamp: %" PRIu64 " Data:", message.GetTimeStamp());
    char hex[8];
    for (uint32_t i = 0; i < message.GetHeaderLength(); ++i) {
        snprintf(hex, sizeof hex, " $%02X", message.GetHeaderByte(i));
        text.AppendText(hex);
    }
    for (uint32_t i = 0; i < message.GetDataLength(); ++i) {
        snprintf(hex, sizeof hex, " $%02X", message.GetDataByte(i));
        text.AppendText(hex);
    }
    text.AppendText("\n");
    return text;
}

// ---- Control ----

ObdiiResultCode ObdiiScanMode::Start(const StringArray& uniqueIds) {
    ObdiiLog(kLoggingLevel, "OBD-II data logging started.");
    // This test has to come before Prepare, which empties the lists that a running or paused scan
    // still uses.
    if (state_ != kStateStopped) {
        ObdiiLog(kLoggingLevel, "Cannot start data logging, it is already going!");
        return kObdiiLoggingNotStopped;
    }
    // Terminal mode scans no PID list, so uniqueIds is ignored there and may be empty.
    if (GetLoggingMode() != kLoggingModeTerminal) {
        if (uniqueIds.Count() == 0) {
            ObdiiLog(kLoggingLevel, "Cannot start data logging, PID list is empty.");
            return kObdiiParameterListEmpty;
        }
        if (ObdiiGetLogLevel() > 2) {
            ObdiiLog(kLoggingLevel, "Dumping PID list:");
            for (uint32_t i = 0; i < uniqueIds.Count(); ++i)
                ObdiiLog(kLoggingLevel, "%s", uniqueIds.Item(i)->c_str());
        }
        requested_ = uniqueIds;
        Prepare();
        // Unknown and unsupported ids were dropped by Prepare, so a list that was not empty can
        // end up empty. The state is still kStateStopped, and Start can be called again.
        if (scannedPids_.Count() == 0) {
            ObdiiLog(kLoggingLevel,
                     "Cannot start data logging, PID list is empty (after sorting).");
            return kObdiiParameterListEmpty;
        }
    }
    // If Worker finds no interface, the state stays kStateStarting and a later Worker call carries
    // the start through.
    SetState(kStateStarting);
    return Worker();
}

// Leaves requested_ alone, because Prepare calls this first and then reads the ids from it.
void ObdiiScanMode::ClearLists() {
    scannedPids_.FreeStorage();
    allPids_.FreeStorage();
    priority1_.FreeStorage();
    priority2_.FreeStorage();
    priority3_.FreeStorage();
    blacklist_.FreeStorage();
    failCounts_.FreeStorage();
    successCounts_.FreeStorage();
    currentIndex_ = -1;
    remaining_.FreeStorage();
}

// Builds the lists from requested_. scannedPids_, failCounts_ and successCounts_ grow together and
// share one index, while the priority lists hold only such indexes. With ids A, B, C and B
// unknown, A gets 0 and C gets 1. The PIDs are plain pointers from the parameter set, so they have
// to stay alive until the lists are cleared.
void ObdiiScanMode::Prepare() {
    const bool withoutValidation = ReadOption(ObdiiOptions::kLogWithoutValidation, 0) != 0;
    ClearLists();
    ObdiiParameterSet* set = context_->GetParameterSet();
    for (uint32_t i = 0; i < requested_.Count(); ++i) {
        const BaseString& id = *requested_.Item(i);
        // Without a parameter set every id counts as invalid, and Start then answers
        // kObdiiParameterListEmpty.
        const int32_t found = set ? set->FindIndex(id.c_str()) : -1;
        if (found < 0) {
            ObdiiLog(1, ObdiiTranslateText("Invalid parameter: %s!"), id.c_str());
            continue;
        }
        ObdiiPid* pid = set->GetAt(static_cast<uint32_t>(found));
        if (!pid->IsSupported() && !withoutValidation) {
            ObdiiLog(1, ObdiiTranslateText("Warning: Not scanning unsupported parameter: %s"),
                     id.c_str());
            continue;
        }
        const int32_t index = static_cast<int32_t>(scannedPids_.Count());
        scannedPids_.Add(pid);
        allPids_.Add(index);
        failCounts_.Add(0);
        successCounts_.Add(0);
        // Any priority other than 2 or 3 is taken as 1, so a PID with priority 0 is still scanned
        // in the priority 1 frames.
        switch (pid->GetPriority()) {
            case 2: priority2_.Add(index); break;
            case 3: priority3_.Add(index); break;
            default: priority1_.Add(index); break;
        }
        // A failed compile is only logged; the PID keeps its place in the lists.
        if (pid->CompileScripts() != kObdiiSuccess)
            ObdiiLog(1, ObdiiTranslateText("%s: Failed to compile PID scripts!"),
                     pid->GetUniqueId().c_str());
    }
    SortAscending(&allPids_);
    SortAscending(&priority1_);
    SortAscending(&priority2_);
    SortAscending(&priority3_);
}

ObdiiResultCode ObdiiScanMode::Stop() {
    if (state_ == kStateStopping || state_ == kStateStopped) return kObdiiLoggingAlreadyStopped;
    SetState(kStateStopping);
    return Worker();
}

ObdiiResultCode ObdiiScanMode::Pause() {
    if (state_ == kStatePausing || state_ == kStatePaused) return kObdiiLoggingAlreadyPaused;
    SetState(kStatePausing);
    return Worker();
}

// kStatePausing is accepted too, since a Pause whose Worker call found no interface leaves the
// state there.
ObdiiResultCode ObdiiScanMode::Resume() {
    if (state_ != kStatePausing && state_ != kStatePaused) return kObdiiLoggingNotPaused;
    SetState(kStateResuming);
    return Worker();
}

// Runs handlers until one does not ask to go on or the kWorkerTimeout budget in milliseconds is
// used up. The time is tested after a handler, so each call that gets this far runs at least one,
// and a budget of 0 runs exactly one. The result is that of the last handler only; earlier
// failures in the same call show up in the trace and the fail counts.
ObdiiResultCode ObdiiScanMode::Worker() {
    ObdiiTrace("ObdiiScanMode::Worker()");
    if (context_->GetInterface() == nullptr) {
        ObdiiTrace("ObdiiScanMode::Worker() GetObdiiLink() returned NULL!!!");
        ObdiiTrace(
            "ObdiiScanMode::Worker() We must be reconnecting, or the reconnection failed!!!");
        return kObdiiInterfaceNotConnected;
    }
    const uint32_t budget = ReadOption(ObdiiOptions::kWorkerTimeout, 0);
    Stopwatch watch;
    watch.Start();
    ObdiiResultCode result;
    for (;;) {
        // While the link is lost nothing is scanned, so that no frame without values is logged;
        // the frame under way goes on once the link is back. Starting, pausing and stopping
        // still run.
        if (Scanning() && LinkDown()) {
            ObdiiTrace("ObdiiScanMode::Worker() The link is lost, waiting for the reconnect.");
            continue_ = 0;
            return kObdiiInterfaceNotConnected;
        }
        result = RunHandler();
        // The request is read and cleared after each handler, so every handler has to ask anew and
        // an old request cannot keep the loop going.
        const bool more = continue_ != 0;
        continue_ = 0;
        if (!more || watch.ElapsedMs() >= budget) break;
    }
    return result;
}

// kStateNextPidOrFrame belongs here although it talks to no PID: it opens and closes frames, and
// that has to wait for the link as well.
bool ObdiiScanMode::Scanning() const {
    return state_ == kStatePreScan || state_ == kStatePostScan || state_ == kStateScaling ||
           state_ == kStateNextPidOrFrame;
}

bool ObdiiScanMode::LinkDown() const {
    const ObdiiInterface* interface = context_->GetInterface();
    return context_->IsLinkLost() || (interface != nullptr && interface->IsDataPortGone());
}

ObdiiResultCode ObdiiScanMode::RunHandler() {
    switch (state_) {
        case kStateStarting: return StateStarting();
        case kStateStopping: return StateStopping();
        case kStateStopped: return StateStopped();
        case kStatePausing: return StatePausing();
        case kStatePaused: return StatePaused();
        case kStateResuming: return StateResuming();
        case kStatePreScan: return StatePreScan();
        case kStatePostScan: return StatePostScan();
        case kStateScaling: return StateScaling();
        case kStateNextPidOrFrame: return StateNextPidOrFrame();
        default: return StateUnknown();
    }
}

// ---- State handlers ----

ObdiiResultCode ObdiiScanMode::StateUnknown() {
    ObdiiTrace("ObdiiScanMode::StateUnknown()");
    return kObdiiNotImplemented;
}

// Resets the frame bookkeeping from the last run. frameKind_ 0 means no frame has been taken yet,
// so the first pass through StateNextPidOrFrame raises neither counter.
ObdiiResultCode ObdiiScanMode::StateStarting() {
    ObdiiTrace("ObdiiScanMode::StateStarting()");
    currentIndex_ = -1;
    frameKind_ = 0;
    remaining_.FreeStorage();
    allPidsFirst_ = 1;
    priority1Count_ = 0;
    priority2Count_ = 0;
    frameOpen_ = 0;
    startTime_ = CurrentTimeMs();
    monotonicStartTime_ = static_cast<uint64_t>(MonotonicTimeMs());
    SetState(kStateNextPidOrFrame);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiScanMode::StateStopping() {
    ObdiiTrace("ObdiiScanMode::StateStopping()");
    SetState(kStateStopped);
    ClearLists();
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiScanMode::StateStopped() {
    ObdiiTrace("ObdiiScanMode::StateStopped()");
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiScanMode::StatePausing() {
    ObdiiTrace("ObdiiScanMode::StatePausing()");
    SetState(kStatePaused);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiScanMode::StatePaused() {
    ObdiiTrace("ObdiiScanMode::StatePaused()");
    return kObdiiSuccess;
}

// remaining_ is kept over a pause, so the frame goes on with its next index. The index that was
// current at the pause has already left remaining_ and is not taken again in this frame.
ObdiiResultCode ObdiiScanMode::StateResuming() {
    ObdiiTrace("ObdiiScanMode::StateResuming()");
    SetState(kStateNextPidOrFrame);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiScanMode::StatePreScan() {
    ObdiiPid* pid = CurrentPid();
    if (pid == nullptr) {
        SetState(kStateNextPidOrFrame);
        SetContinue();
        return kObdiiInvalidState;
    }
    const char* id = pid->GetUniqueId().c_str();
    ObdiiTrace("ObdiiScanMode::StatePreScan(): %s", id);
    ObdiiTrace("Current PID is %s.", id);
    const ObdiiResultCode result = pid->PreScan();
    // A failed PreScan moves on to the next PID without touching the fail count, so it never leads
    // to the blacklist.
    if (result != kObdiiSuccess) {
        ObdiiTrace("%s: PreScan failed.", id);
        SetState(kStateNextPidOrFrame);
    } else {
        ObdiiTrace("%s: PreScan successful.", id);
        // The response time is measured from here, after the PreScan call is done; StatePostScan
        // compares it with the timeout.
        postScanWatch_.Start();
        SetState(kStatePostScan);
    }
    SetContinue();
    return result;
}

// Polls the current PID for its answer. While that is incomplete and the time has not run out, the
// state stays and SetContinue is not called, so Worker returns and its next call polls again. With
// a timeout of 200, an unfinished answer still waits at 200 ms and becomes kObdiiTimeout at 201
// ms.
ObdiiResultCode ObdiiScanMode::StatePostScan() {
    ObdiiPid* pid = CurrentPid();
    if (pid == nullptr) {
        SetState(kStateNextPidOrFrame);
        SetContinue();
        return kObdiiInvalidState;
    }
    const char* id = pid->GetUniqueId().c_str();
    ObdiiTrace("ObdiiScanMode::StatePostScan(): %s", id);
    const uint32_t timeout =
        ReadOption(ObdiiOptions::kResponseTimeout, ObdiiPid::kDefaultResponseTimeoutMs);
    ObdiiResultCode result = pid->PostScan();
    if (result == kObdiiMoreProcessing && postScanWatch_.ElapsedMs() <= timeout) {
        ObdiiTrace("%s: PostScan needs more processing.", id);
        return result;
    }
    // CurrentPid was not null, so currentIndex_ is a valid index, and the count arrays have the
    // same length as scannedPids_.
    int32_t* fails = failCounts_.ItemPtr(static_cast<uint32_t>(currentIndex_));
    int32_t* successes = successCounts_.ItemPtr(static_cast<uint32_t>(currentIndex_));
    if (result != kObdiiSuccess) {
        if (result == kObdiiMoreProcessing) {
            result = kObdiiTimeout;
            ObdiiTrace("%s: PostScan has timed out.", id);
        } else {
            ObdiiTrace("%s: PostScan failed.", id);
        }
        postScanWatch_.Stop();
        SetState(kStateNextPidOrFrame);
        SetContinue();
        ++*fails;
        ObdiiTrace("%s: Fail count is now %u. (Success count is %u)", id,
                   static_cast<uint32_t>(*fails), static_cast<uint32_t>(*successes));
        if (ReadOption(ObdiiOptions::kLogWithoutValidation, 0) != 0) {
            const uint32_t retries =
                ReadOption(ObdiiOptions::kLoggingRetryCount, kDefaultRetryCount);
            // A PID is dropped only if it has never answered in this run: with a retry count of 3,
            // the third failure in a row blacklists it, but a single earlier success rules that
            // out. The IsBlacklisted test keeps an index from being added twice.
            if (static_cast<uint32_t>(*fails) >= retries && *successes == 0 &&
                !IsBlacklisted(static_cast<uint32_t>(currentIndex_))) {
                blacklist_.Add(currentIndex_);
                ObdiiTrace("%s: PID has been black listed.", id);
            }
        }
        return result;
    }
    ObdiiTrace("%s: PostScan successful.", id);
    postScanWatch_.Stop();
    // The success count lasts for the whole run, while the fail count starts again at 0 and so
    // counts failures in a row.
    ++*successes;
    *fails = 0;
    SetState(kStateScaling);
    SetContinue();
    return kObdiiSuccess;
}

// Turns the answer into units and reports it. A failed scaling sends no value event, but the frame
// goes on with the next PID either way.
ObdiiResultCode ObdiiScanMode::StateScaling() {
    ObdiiPid* pid = CurrentPid();
    if (pid == nullptr) {
        SetState(kStateNextPidOrFrame);
        SetContinue();
        return kObdiiInvalidState;
    }
    const char* id = pid->GetUniqueId().c_str();
    ObdiiTrace("ObdiiScanMode::StateScaling(): %s", id);
    pid->PrepareValueForScaling();
    const ObdiiResultCode result = pid->ScaleValue();
    if (result != kObdiiSuccess) {
        ObdiiTrace("%s: Scaling failed.", id);
    } else {
        ObdiiPidValue* value = pid->GetPidValue();
        ObdiiTrace("%s: Scaling successful.", id);
        ObdiiTrace("%s PidValueType: %u", id, value->PidValueType);
        ObdiiTrace("%s EnglishValue: %g", id, value->EnglishValue);
        ObdiiTrace("%s MetricValue: %g", id, value->MetricValue);
        ObdiiTrace("%s EnglishValueString: %s", id, value->EnglishValueString.c_str());
        ObdiiTrace("%s MetricValueString: %s", id, value->MetricValueString.c_str());
        ObdiiTrace("%s TimeStamp: %u", id, value->TimeStamp);
        context_->GetEventCallbacks()->NotifyLogging(ObdiiEventCallbacks::kLoggingPidValue, value);
    }
    SetState(kStateNextPidOrFrame);
    SetContinue();
    return result;
}

// Picks the next frame from how many lower-numbered frames have passed. With both waits at 2 the
// kinds run 1 1 2 1 1 2 3 and then start over. Priority 3 is tested first and wins when both are
// due. A wait of 0 makes its test always true, so a priority 3 wait of 0 gives kind 3 each time.
uint32_t ObdiiScanMode::ChooseFrameKind() const {
    const uint32_t priority2Wait =
        ReadOption(ObdiiOptions::kPriority2FrameWaitCount, kDefaultPriority2Wait);
    const uint32_t priority3Wait =
        ReadOption(ObdiiOptions::kPriority3FrameWaitCount, kDefaultPriority3Wait);
    if (priority2Count_ >= priority3Wait) return 3;
    if (priority1Count_ >= priority2Wait) return 2;
    return 1;
}

// Goes on with the frame under way or, once it is used up, closes it and opens the next. Only the
// first case calls SetContinue, so Worker returns after each new frame is chosen and its first
// PreScan waits for the next call.
ObdiiResultCode ObdiiScanMode::StateNextPidOrFrame() {
    ObdiiTrace("ObdiiScanMode::StateNextPidOrFrame()");
    if (remaining_.Count() != 0) {
        SetContinue();
    } else {
        // The frame is closed on the pass after its last PID, so that PID's value event comes
        // before the frame end event.
        if (frameOpen_) {
            OnFrameEnd(frameKind_);
            frameOpen_ = 0;
        }
        // Counts the frame just finished, which has to happen before ChooseFrameKind reads the
        // counters. Kind 2 resets the priority 1 count, and kind 3 the priority 2 count.
        switch (frameKind_) {
            case 1: ++priority1Count_; break;
            case 2:
                priority1Count_ = 0;
                ++priority2Count_;
                break;
            case 3: priority2Count_ = 0; break;
            default: break;
        }
        frameKind_ = ChooseFrameKind();
        const IntArray* list;
        // The first frame of a run takes all PIDs, so that low priorities have values early. It is
        // still reported and counted under the kind chosen above.
        if (allPidsFirst_) {
            allPidsFirst_ = 0;
            ObdiiTrace("Scanning a frame with all parameters.\n");
            list = &allPids_;
        } else if (frameKind_ == 2) {
            ObdiiTrace("Scanning a priority 2 frame.\n");
            list = &priority2_;
        } else if (frameKind_ == 3) {
            ObdiiTrace("Scanning a priority 3 frame.\n");
            list = &priority3_;
        } else {
            ObdiiTrace("Scanning a priority 1 frame.\n");
            list = &priority1_;
        }
        remaining_ = *list;
        // An empty list opens no frame and sends no events, but its kind is still counted on the
        // next pass. Without priority 2 PIDs the cycle therefore still reaches priority 3.
        if (remaining_.Count() != 0) {
            OnFrameStart(frameKind_);
            frameOpen_ = 1;
        }
    }
    // Only the first index is tested, as the frame is taken one index per call.
    if (remaining_.Count() != 0 && IsBlacklisted(static_cast<uint32_t>(*remaining_.ItemPtr(0))))
        remaining_.RemoveAt(0);
    if (remaining_.Count() != 0) {
        currentIndex_ = *remaining_.ItemPtr(0);
        // The index is removed before the scan, so a PID that fails is not tried again within this
        // frame.
        remaining_.RemoveAt(0);
        SetState(kStatePreScan);
    }
    return kObdiiSuccess;
}

// The callback gets the address of a local copy, which is valid only during the call.
void ObdiiScanMode::OnFrameStart(uint32_t kind) {
    uint32_t priority = kind;
    context_->GetEventCallbacks()->NotifyLogging(ObdiiEventCallbacks::kLoggingFrameStart,
                                                 &priority);
}

void ObdiiScanMode::OnFrameEnd(uint32_t kind) {
    uint32_t priority = kind;
    context_->GetEventCallbacks()->NotifyLogging(ObdiiEventCallbacks::kLoggingFrameEnd, &priority);
}

// This version and the PostScan one below do no scanning; they only log and return an error code,
// so a mode that relies on these calls needs its own versions.
ObdiiResultCode ObdiiScanMode::DefaultObdiiPidPreScan(ObdiiPidObdii*) {
    ObdiiLog(3, "Error: ObdiiScanMode::DefaultObdiiPidPreScan() called!\n");
    return kObdiiNotImplemented;
}

ObdiiResultCode ObdiiScanMode::DefaultObdiiPidPostScan(ObdiiPidObdii*) {
    ObdiiLog(3, "Error: ObdiiScanMode::DefaultObdiiPidPostScan() called!\n");
    return kObdiiNotImplemented;
}
