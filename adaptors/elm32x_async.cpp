// The ELM32x driver's stepwise open: the port search, port opening, baud detection, interface
// detection (echo, line feeds, identification, Ready-or-Not probe) and the settings after a
// Ready-or-Not match, cut into steps that each do a bounded piece of work. It ends in
// ESTABLISHELMCONNECTION, where it stays; the protocol part of a connection is not its work.
#include "adaptors/elm32x_async.h"

#include <cstring>

#include "adaptors/elm32x_driver.h"
#include "adaptors/ports/data_port.h"
#include "adaptors/ports/serial_port.h"
#include "adaptors/ports/socket_ports.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_log.h"

namespace {

const uint32_t kAsyncLevel = 7;

// Indexed by the state's number, so the order must match the state enumeration. The array's size
// is fixed by kElmAsyncStateCount: one name too many does not compile, but one too few leaves a
// null entry at the end.
const char* const kStateNames[kElmAsyncStateCount] = {
    "ELM_ASYNC_STATE_NONE",
    "ELM_ASYNC_STATE_DONE",
    "ELM_ASYNC_STATE_INITIALIZE",
    "ELM_ASYNC_STATE_ENUMDATAPORTS",
    "ELM_ASYNC_STATE_TRYNEXTPORT",
    "ELM_ASYNC_STATE_OPENDATAPORT",
    "ELM_ASYNC_STATE_DETECTBAUDRATE",
    "ELM_ASYNC_STATE_DETECTBAUDRATE_TRYNEXTBAUDRATE",
    "ELM_ASYNC_STATE_DETECTBAUDRATE_DETECTIONSTATUS",
    "ELM_ASYNC_STATE_DETECTINTERFACE",
    "ELM_ASYNC_STATE_DETECTINTERFACE_ENABLEECHO",
    "ELM_ASYNC_STATE_DETECTINTERFACE_DISABLELINEFEEDS",
    "ELM_ASYNC_STATE_DETECTINTERFACE_GETELMTYPE",
    "ELM_ASYNC_STATE_DETECTINTERFACE_ISREADYORNOTDEVICE",
    "ELM_ASYNC_STATE_GETELMTYPE",
    "ELM_ASYNC_STATE_GETELMTYPE_PROCESSRESPONSE",
    "ELM_ASYNC_STATE_ISREADYORNOTDEVICE",
    "ELM_ASYNC_STATE_ISREADYORNOTDEVICE_WAITFORRESPONSE",
    "ELM_ASYNC_STATE_ISREADYORNOTDEVICE_PROCESSRESPONSE",
    "ELM_ASYNC_STATE_ISREADYORNOTDEVICE_SLEEP",
    "ELM_ASYNC_STATE_ISREADYORNOTDEVICE_APPLYNEEDEDSETTINGS",
    "ELM_ASYNC_STATE_ISREADYORNOTDEVICE_DONE",
    "ELM_ASYNC_STATE_APPLYNEEDEDSETTINGS",
    "ELM_ASYNC_STATE_APPLYNEEDEDSETTINGS_ATE1",
    "ELM_ASYNC_STATE_APPLYNEEDEDSETTINGS_ATL0",
    "ELM_ASYNC_STATE_APPLYNEEDEDSETTINGS_ATCAF1",
    "ELM_ASYNC_STATE_APPLYNEEDEDSETTINGS_ATH1",
    "ELM_ASYNC_STATE_ESTABLISHELMCONNECTION",
    "ELM_ASYNC_STATE_ELMCOMMAND",
    "ELM_ASYNC_STATE_ELMCOMMAND_SENT",
    "ELM_ASYNC_STATE_ELMCOMMAND_RECEIVED",
    "ELM_ASYNC_STATE_WRITESTRING",
    "ELM_ASYNC_STATE_WRITESTRING_READBACKECHO",
    "ELM_ASYNC_STATE_WRITESTRING_READBACKECHO_RETRY",
    "ELM_ASYNC_STATE_WAITFORPROMPT",
};

// A line of 118 "=" characters around a detection step.
void LogAsyncRule() {
    ObdiiLog(kAsyncLevel, "%s\n",
             "==========================================================="
             "===========================================================");
}

// Sockets get a longer quiet period before a write is repeated. A null port counts as no socket,
// which lets FlushTimeMs run before its caller has checked the port.
bool IsSocket(ObdiiDataPort* port) {
    return port != nullptr && (port->GetDataPortType() == ObdiiDataPort::kTcp ||
                               port->GetDataPortType() == ObdiiDataPort::kUdp);
}

}  // namespace

const char* GetElmAsyncStateName(int32_t state) {
    // States come from a stack of plain integers, so a number outside the table is answered with a
    // fixed text instead of an array overrun.
    if (state < 0 || state >= kElmAsyncStateCount) return "UNKNOWN ELM CONNECTION STATE!!!";
    return kStateNames[state];
}

ElmAsyncWorkerData::ElmAsyncWorkerData(ObdiiProtocolCode protocol) : requested_protocol(protocol) {
    // The stack begins with one entry, so there is a state to overwrite from the start. Stepping
    // before Start finds kElmAsyncNone and ends in kObdiiInvalidState.
    state_stack.Add(kElmAsyncNone);
}

ElmAsyncWorkerData::~ElmAsyncWorkerData() {
    // pending_port is set only between creating a port and handing it to the driver. OpenDataPort
    // clears it on the handover, so this delete cannot hit a port that the driver already holds.
    delete pending_port;
    pending_port = nullptr;
}

int32_t ElmAsyncWorkerData::CurrentState() const {
    // Index 0 is the top of the stack; higher indexes are the callers waiting for their
    // sub-machines.
    return state_stack.Count() > 0 ? *state_stack.ItemPtr(0) : kElmAsyncNone;
}

// The handlers of the states, one bounded step each. They return 0 or 1 while the machine goes
// on, a sub-machine's error code where one ends in failure, and the final result in DONE.
class Elm32xAsyncWorker {
public:
    // The worker holds nothing but these two pointers and is built anew for each step. Whatever
    // must survive between steps has to live in ElmAsyncWorkerData or in the driver.
    Elm32xAsyncWorker(ObdiiInterfaceElm32x* driver, ElmAsyncWorkerData* data)
        : d_(driver), w_(data) {}

    ObdiiResultCode Step();
    void Start() { SetWorkerState(kElmAsyncInitialize); }

private:
    void SetWorkerState(int32_t state);
    void PushWorkerState(int32_t state, int32_t return_state);
    void PopWorkerState();
    // Pops back to the caller with this last result.
    ObdiiResultCode PopWith(ObdiiResultCode result) {
        // The result is stored before the pop because the caller's state runs in a later step and
        // learns the outcome only from last_result. The returned value goes to whoever drives the
        // machine.
        w_->last_result = result;
        PopWorkerState();
        return result;
    }
    // Runs a whole command: write, echo check and wait for the '>' prompt. The handler of
    // return_state then finds the outcome in last_result and, on success, the adaptor's answer in
    // response_text. The text must carry its own '\r', since the echo check compares it too.
    // Callers return straight after this, as the command only starts with the next step.
    void Command(const char* text, int32_t return_state) {
        w_->command_text = text;
        PushWorkerState(kElmAsyncElmCommand, return_state);
    }
    void WriteStringAsync(const BaseString& text, int32_t return_state, uint32_t timeout_ms);
    void WaitForPromptAsync(int32_t return_state, uint32_t timeout_ms, uint8_t terminator);
    // The time in milliseconds for which input is thrown away before a failed write is repeated.
    uint32_t FlushTimeMs() const { return IsSocket(d_->GetDataPort()) ? 200 : 50; }

    ObdiiResultCode Done();
    ObdiiResultCode Initialize();
    ObdiiResultCode EnumDataPorts();
    ObdiiResultCode TryNextPort();
    ObdiiResultCode OpenDataPort();
    ObdiiResultCode DetectBaudRate();
    ObdiiResultCode TryNextBaudRate();
    ObdiiResultCode DetectionStatus();
    ObdiiResultCode DetectInterface();
    ObdiiResultCode DetectInterfaceEnableEcho();
    ObdiiResultCode DetectInterfaceDisableLineFeeds();
    ObdiiResultCode DetectInterfaceGetElmType();
    ObdiiResultCode DetectInterfaceIsReadyOrNotDevice();
    ObdiiResultCode GetElmType();
    ObdiiResultCode GetElmTypeProcessResponse();
    ObdiiResultCode IsReadyOrNotDevice();
    ObdiiResultCode IsReadyOrNotDeviceWaitForResponse();
    ObdiiResultCode IsReadyOrNotDeviceProcessResponse();
    ObdiiResultCode IsReadyOrNotDeviceSleep();
    ObdiiResultCode IsReadyOrNotDeviceApplyNeededSettings();
    ObdiiResultCode IsReadyOrNotDeviceDone();
    ObdiiResultCode ApplyNeededSettings();
    ObdiiResultCode ApplyNeededSettingsAte1();
    ObdiiResultCode ApplyNeededSettingsAtl0();
    ObdiiResultCode ApplyNeededSettingsAtcaf1();
    ObdiiResultCode ApplyNeededSettingsAth1();
    ObdiiResultCode EstablishElmConnection();
    ObdiiResultCode ElmCommand();
    ObdiiResultCode ElmCommandSent();
    ObdiiResultCode ElmCommandReceived();
    ObdiiResultCode WriteString();
    ObdiiResultCode WriteStringReadBackEcho();
    ObdiiResultCode WriteStringReadBackEchoRetry();
    ObdiiResultCode WaitForPrompt();

    ObdiiInterfaceElm32x* d_;
    ElmAsyncWorkerData* w_;
};

// ---- Stack ----

void Elm32xAsyncWorker::SetWorkerState(int32_t state) {
    ObdiiLog(kAsyncLevel, "Setting worker state to: %s", GetElmAsyncStateName(state));
    if (w_->state_stack.Count() == 0) w_->state_stack.Add(kElmAsyncNone);
    *w_->state_stack.ItemPtr(0) = state;
}

// Works like a call: the running state is overwritten by the one to resume at, and the new state
// goes on top. With A on the stack, pushing B with return state C gives B, C; popping B later runs
// C, not A again.
void Elm32xAsyncWorker::PushWorkerState(int32_t state, int32_t return_state) {
    ObdiiLog(kAsyncLevel, "Pushing new worker state: %s (state to return to: %s)",
             GetElmAsyncStateName(state), GetElmAsyncStateName(return_state));
    if (w_->state_stack.Count() == 0) {
        ObdiiLog(kAsyncLevel, "Pushing onto invalid state!!!");
        w_->state_stack.Add(kElmAsyncNone);
    }
    *w_->state_stack.ItemPtr(0) = return_state;
    w_->state_stack.InsertAt(state, 0);
}

void Elm32xAsyncWorker::PopWorkerState() {
    ObdiiLog(kAsyncLevel, "Popping worker state...");
    // With a single entry left there is no caller to return to. The added kElmAsyncNone gives the
    // log below its second entry and makes the next step report an invalid state.
    if (w_->state_stack.Count() < 2) {
        ObdiiLog(kAsyncLevel, "Popping back to an invalid state!!!");
        w_->state_stack.Add(kElmAsyncNone);
    }
    ObdiiLog(kAsyncLevel, "CurrentState: %s RestoredState: %s",
             GetElmAsyncStateName(*w_->state_stack.ItemPtr(0)),
             GetElmAsyncStateName(*w_->state_stack.ItemPtr(1)));
    w_->state_stack.RemoveAt(0);
}

// Runs exactly one handler per call, so the caller must keep calling. An error returned here may
// belong to a sub-machine whose failure the flow absorbs, such as a wrong baud rate; the outcome
// of the whole open is in open_ex_result_.
ObdiiResultCode Elm32xAsyncWorker::Step() {
    if (ObdiiIsTraceEnabled()) {
        ObdiiTrace("ELM Async Connection Worker State Call Stack:");
        for (uint32_t i = 0; i < w_->state_stack.Count(); ++i) {
            ObdiiTrace("%u: %s", i, GetElmAsyncStateName(*w_->state_stack.ItemPtr(i)));
        }
    }
    switch (w_->CurrentState()) {
        case kElmAsyncDone: return Done();
        case kElmAsyncInitialize: return Initialize();
        case kElmAsyncEnumDataPorts: return EnumDataPorts();
        case kElmAsyncTryNextPort: return TryNextPort();
        case kElmAsyncOpenDataPort: return OpenDataPort();
        case kElmAsyncDetectBaudRate: return DetectBaudRate();
        case kElmAsyncDetectBaudRateTryNextBaudRate: return TryNextBaudRate();
        case kElmAsyncDetectBaudRateDetectionStatus: return DetectionStatus();
        case kElmAsyncDetectInterface: return DetectInterface();
        case kElmAsyncDetectInterfaceEnableEcho: return DetectInterfaceEnableEcho();
        case kElmAsyncDetectInterfaceDisableLineFeeds: return DetectInterfaceDisableLineFeeds();
        case kElmAsyncDetectInterfaceGetElmType: return DetectInterfaceGetElmType();
        case kElmAsyncDetectInterfaceIsReadyOrNotDevice: return DetectInterfaceIsReadyOrNotDevice();
        case kElmAsyncGetElmType: return GetElmType();
        case kElmAsyncGetElmTypeProcessResponse: return GetElmTypeProcessResponse();
        case kElmAsyncIsReadyOrNotDevice: return IsReadyOrNotDevice();
        case kElmAsyncIsReadyOrNotDeviceWaitForResponse: return IsReadyOrNotDeviceWaitForResponse();
        case kElmAsyncIsReadyOrNotDeviceProcessResponse: return IsReadyOrNotDeviceProcessResponse();
        case kElmAsyncIsReadyOrNotDeviceSleep: return IsReadyOrNotDeviceSleep();
        case kElmAsyncIsReadyOrNotDeviceApplyNeededSettings:
            return IsReadyOrNotDeviceApplyNeededSettings();
        case kElmAsyncIsReadyOrNotDeviceDone: return IsReadyOrNotDeviceDone();
        case kElmAsyncApplyNeededSettings: return ApplyNeededSettings();
        case kElmAsyncApplyNeededSettingsAte1: return ApplyNeededSettingsAte1();
        case kElmAsyncApplyNeededSettingsAtl0: return ApplyNeededSettingsAtl0();
        case kElmAsyncApplyNeededSettingsAtcaf1: return ApplyNeededSettingsAtcaf1();
        case kElmAsyncApplyNeededSettingsAth1: return ApplyNeededSettingsAth1();
        case kElmAsyncEstablishElmConnection: return EstablishElmConnection();
        case kElmAsyncElmCommand: return ElmCommand();
        case kElmAsyncElmCommandSent: return ElmCommandSent();
        case kElmAsyncElmCommandReceived: return ElmCommandReceived();
        case kElmAsyncWriteString: return WriteString();
        case kElmAsyncWriteStringReadBackEcho: return WriteStringReadBackEcho();
        case kElmAsyncWriteStringReadBackEchoRetry: return WriteStringReadBackEchoRetry();
        case kElmAsyncWaitForPrompt: return WaitForPrompt();
        // Reached for kElmAsyncNone and for numbers without a handler. Recording the result in the
        // driver lets a caller that polls GetOpenConnectionExResult see the failure too.
        default: d_->open_ex_result_ = kObdiiInvalidState; return kObdiiInvalidState;
    }
}

// ---- The ELM command sub-machine ----

void Elm32xAsyncWorker::WriteStringAsync(const BaseString& text, int32_t return_state,
                                         uint32_t timeout_ms) {
    ObdiiLog(kAsyncLevel, "WriteStringAsync() ReturnState = %s Timeout = %u",
             GetElmAsyncStateName(return_state), timeout_ms);
    w_->write_text = text;
    w_->write_timeout = timeout_ms;
    // The count is cleared only here. Retries re-enter WriteString through SetWorkerState, so they
    // keep both the count and the return state.
    w_->retry_number = 0;
    PushWorkerState(kElmAsyncWriteString, return_state);
}

void Elm32xAsyncWorker::WaitForPromptAsync(int32_t return_state, uint32_t timeout_ms,
                                           uint8_t terminator) {
    ObdiiLog(kAsyncLevel, "WaitForPromptAsync(%u) ReturnState = %s", timeout_ms,
             GetElmAsyncStateName(return_state));
    // Text from an earlier wait is dropped, so response_text holds one wait's bytes only. For a
    // command this means that the echo is gone before the answer is collected.
    w_->response_text.Clear();
    w_->prompt_stopwatch.Start();
    w_->prompt_timeout = timeout_ms;
    w_->terminator = terminator;
    PushWorkerState(kElmAsyncWaitForPrompt, return_state);
}

// For a command called with return state R the stack goes from ElmCommand, R to WriteString,
// ElmCommandSent, R. Once the echo has been checked, ElmCommandSent runs and waits for the prompt,
// and ElmCommandReceived pops to R.
ObdiiResultCode Elm32xAsyncWorker::ElmCommand() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_ElmCommand()");
    WriteStringAsync(w_->command_text, kElmAsyncElmCommandSent, w_->command_timeout);
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::WriteString() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_WriteString() RetryNumber = %u", w_->retry_number);
    // The count is raised before each write, so the text goes out at most three times; the fourth
    // entry gives up. A missing port or a failed WriteBuffer ends the command at once without
    // using up the retries.
    if (w_->retry_number >= 3) {
        ObdiiLog(kAsyncLevel, "AsyncWorker_WriteString(): retry count exceeded");
        return PopWith(kObdiiWriteError);
    }
    ++w_->retry_number;
    ObdiiDataPort* port = d_->GetDataPort();
    if (port == nullptr) {
        ObdiiLog(kAsyncLevel, "AsyncWorker_WriteString(): data port not open");
        return PopWith(kObdiiWriteError);
    }
    // Old input must go before the write, or a leftover line would be read as the echo.
    port->Flush();
    if (!port->WriteBuffer(reinterpret_cast<const uint8_t*>(w_->write_text.c_str()),
                           static_cast<uint32_t>(w_->write_text.Length()))) {
        ObdiiLog(kAsyncLevel, "AsyncWorker_WriteString(): failed to write data buffer");
        return PopWith(kObdiiWriteError);
    }
    // Measures from the write itself and is not restarted when a line of prompts is skipped, so
    // skipped lines share one write time-out.
    w_->echo_stopwatch.Start();
    WaitForPromptAsync(kElmAsyncWriteStringReadBackEcho, w_->write_timeout, '\r');
    return kObdiiSuccess;
}

// Takes all bytes that are ready, then returns kObdiiMoreProcessing until the terminator comes or
// time runs out. The terminator itself is not stored. On a time-out the bytes collected so far
// stay in response_text, which the echo check uses to tell silence from a broken echo.
ObdiiResultCode Elm32xAsyncWorker::WaitForPrompt() {
    ObdiiDataPort* port = d_->GetDataPort();
    if (port == nullptr) {
        ObdiiLog(kAsyncLevel, "AsyncWorker_WaitForPrompt(): data port not open");
        return PopWith(kObdiiReadError);
    }
    uint8_t byte;
    while (port->ReadByte(&byte)) {
        // The terminator is tested before the null byte is discarded, so a terminator of 0 would
        // still end the wait.
        if (byte == w_->terminator) return PopWith(kObdiiSuccess);
        if (byte == 0) {
            ObdiiLog(kAsyncLevel, "AsyncWorker_WaitForPrompt(): NULL byte found! Discarding...\n");
            continue;
        }
        w_->response_text.AppendChar(static_cast<char>(byte));
        // A byte that arrives in the last 50 ms buys another 50 ms, so an answer still flowing is
        // not cut off. With a time-out of 150, a byte at 100 ms or later restarts the watch with a
        // limit of 50; from then on each stored byte renews it, and the wait ends after 50 ms of
        // silence.
        if (w_->prompt_stopwatch.ElapsedMs() + 50 >= w_->prompt_timeout) {
            w_->prompt_stopwatch.Start();
            w_->prompt_timeout = 50;
        }
    }
    if (w_->prompt_stopwatch.ElapsedMs() < w_->prompt_timeout) return kObdiiMoreProcessing;
    ObdiiLog(kAsyncLevel, "AsyncWorker_WaitForPrompt(): timeout\n");
    return PopWith(kObdiiReadError);
}

// Decides among three outcomes: the echo matches and the write succeeds, nothing at all came and
// the write fails without a retry, or something else came and the write is repeated after a quiet
// period.
ObdiiResultCode Elm32xAsyncWorker::WriteStringReadBackEcho() {
    ObdiiLog(kAsyncLevel, "AsyncWorker_WriteString_ReadBackEcho()");
    const bool waited = w_->last_result == kObdiiSuccess;
    if (!waited) {
        ObdiiLog(kAsyncLevel, "AsyncWorker_WriteString_ReadBackEcho(): failed to read back echo\n");
        // Complete silence is passed on as the read error. Sending the text again is kept for
        // ports where something answers, which lets a search leave a dead port or rate sooner.
        if (w_->response_text.IsEmpty()) return PopWith(w_->last_result);
    } else {
        // A line of nothing but prompts before the echo is skipped within the write time-out.
        bool empty = true;
        // A line without any characters counts as empty as well, so a bare '\r' before the echo is
        // skipped like a '>' line.
        for (int32_t i = 0; i < w_->response_text.Length() && empty; ++i) {
            empty = w_->response_text.Text()[i] == '>';
        }
        // If the prompt line ended 30 ms into a write time-out of 150, the next wait gets the
        // remaining 120. With nothing left, the line goes on to the comparison below and fails it.
        const uint32_t left = w_->echo_stopwatch.RemainingMs(w_->write_timeout);
        if (empty && left > 0) {
            WaitForPromptAsync(kElmAsyncWriteStringReadBackEcho, left, '\r');
            return kObdiiSuccess;
        }
    }
    // The wait removed the '\r' that ended the line, but write_text ends in one. Putting it back
    // makes a received "ATE1" equal to the sent "ATE1\r".
    w_->response_text.AppendChar('\r');
    if (waited) {
        const char* p = w_->response_text.c_str();
        while (*p == '\r') ++p;
        while (*p == '>') ++p;
        // Only the beginning is compared, after leading '\r' and '>' characters have been passed
        // over, so ">ATE1\r" is accepted as the echo of "ATE1\r".
        if (std::strncmp(p, w_->write_text.c_str(), static_cast<size_t>(w_->write_text.Length())) ==
            0) {
            return PopWith(kObdiiSuccess);
        }
        ObdiiLog(kAsyncLevel, "AsyncWorker_WriteString_ReadBackEcho(): invalid echo: %s",
                 w_->response_text.c_str());
    }
    w_->retry_stopwatch.Start();
    SetWorkerState(kElmAsyncWriteStringReadBackEchoRetry);
    return kObdiiSuccess;
}

// Each step discards input and sleeps 1 ms until the flush time is over, so the late remains of
// the bad echo are not taken for the echo of the next attempt. The stopwatch was started by the
// state before this one and is not extended by arriving bytes.
ObdiiResultCode Elm32xAsyncWorker::WriteStringReadBackEchoRetry() {
    const uint32_t flush_ms = FlushTimeMs();
    ObdiiLog(kAsyncLevel, "AsyncWorker_WriteString_ReadBackEcho_Retry()");
    ObdiiLog(kAsyncLevel,
             "AsyncWorker_WriteString_ReadBackEcho_Retry(): retrying (after %ums of flushing...)\n",
             flush_ms);
    ObdiiDataPort* port = d_->GetDataPort();
    if (port == nullptr) return PopWith(kObdiiWriteError);
    port->Flush();
    if (w_->retry_stopwatch.ElapsedMs() < flush_ms) {
        SleepMs(1);
        uint8_t byte;
        if (port->ReadByte(&byte)) port->Flush();
        port->Flush();
        return kObdiiMoreProcessing;
    }
    port->Flush();
    // Set, not pushed: the stack entry below still names the state that asked for the write.
    SetWorkerState(kElmAsyncWriteString);
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::ElmCommandSent() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_ElmCommand_Sent()");
    // Without a good echo there is no point in waiting for an answer; the write's error becomes
    // the command's result.
    if (w_->last_result != kObdiiSuccess) return PopWith(w_->last_result);
    WaitForPromptAsync(kElmAsyncElmCommandReceived, w_->command_timeout, '>');
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::ElmCommandReceived() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_ElmCommand_Received()");
    // last_result is left as the prompt wait set it, so a time-out reaches the command's caller as
    // a read error.
    PopWorkerState();
    return w_->last_result;
}

// ---- Main flow ----

ObdiiResultCode Elm32xAsyncWorker::Done() {
    // Stays in this state, so further steps return the same final result.
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_Done()");
    return d_->open_ex_result_;
}

ObdiiResultCode Elm32xAsyncWorker::Initialize() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_Initialize()");
    // A port given beforehand is the only one tried. The port list then stays empty, so when its
    // baud rates run out, TryNextPort finds no candidate and ends with kObdiiInterfaceNotFound.
    if (d_->GetDataPort() != nullptr) {
        ObdiiLog(kAsyncLevel, "Data port already provided, using it...");
        w_->search_all_ports = false;
        SetWorkerState(kElmAsyncDetectBaudRate);
    } else {
        ObdiiLog(kAsyncLevel, "No data port set, searching all data ports!");
        w_->search_all_ports = true;
        SetWorkerState(kElmAsyncEnumDataPorts);
    }
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::EnumDataPorts() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_EnumDataPorts()");
    ObdiiLog(1, "Searching for %s interface...", d_->GetName().c_str());
    w_->port_list = ObdiiInterfaceElm32x::GetSearchCandidates();
    w_->next_port_index = 0;
    SetWorkerState(kElmAsyncTryNextPort);
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::TryNextPort() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_TryNextPort()");
    const int32_t count = static_cast<int32_t>(w_->port_list.Count());
    // next_port_index is one past the port tried last, so a value above 0 means that this port has
    // just failed. With two ports, the second entry reports port 0 and the third reports port 1
    // before the search ends.
    if (w_->next_port_index > 0 && w_->next_port_index <= count) {
        const BaseString previous = ObdiiInterfaceElm32x::GetPortDisplayName(
            *w_->port_list.Item(static_cast<uint32_t>(w_->next_port_index - 1)));
        ObdiiLog(1, "%s interface not found on %s!", d_->GetName().c_str(), previous.c_str());
    }
    if (w_->next_port_index < count) {
        const BaseString display = ObdiiInterfaceElm32x::GetPortDisplayName(
            *w_->port_list.Item(static_cast<uint32_t>(w_->next_port_index)));
        ObdiiLog(1, "Checking %s...", display.c_str());
        w_->current_port_index = w_->next_port_index++;
        SetWorkerState(kElmAsyncOpenDataPort);
        return kObdiiSuccess;
    }
    ObdiiLog(kAsyncLevel, "No more data ports left to try!");
    // The result has to be set before DONE runs, because Done only hands it back.
    d_->open_ex_result_ = kObdiiInterfaceNotFound;
    SetWorkerState(kElmAsyncDone);
    return kObdiiInterfaceNotFound;
}

ObdiiResultCode Elm32xAsyncWorker::OpenDataPort() {
    // Creates the port for the current candidate and either gives it to the driver or goes on to
    // the next candidate. The three named Wi-Fi entries become TCP ports with their own connect
    // time-outs; any other name is opened as a serial port.
    if (w_->pending_port == nullptr) {
        const BaseString& name = *w_->port_list.Item(static_cast<uint32_t>(w_->current_port_index));
        // A reconnect opens the port again by the name it is opened by here.
        BaseString opened_by = name;
        struct Special {
            const char* name;
            uint32_t connect_ms;
        };
        static const Special kSpecial[] = {
            {ObdiiInterfaceElm32x::kRavkoWifiPort, 500},
            {ObdiiInterfaceElm32x::kElmCanIIWlanPort, 1000},
            {ObdiiInterfaceElm32x::kElmCanWlanPort, 1000},
        };
        const Special* special = nullptr;
        for (const Special& s : kSpecial) {
            if (name.EqualsText(s.name)) special = &s;
        }
        if (special != nullptr) {
            SocketAddress address(ObdiiInterfaceElm32x::GetWifiAdaptorHost(special->name),
                                  ObdiiInterfaceElm32x::GetWifiAdaptorTcpPort(special->name),
                                  SocketAddress::kFamilyIpv4);
            w_->pending_port = CreateTcpDataPort(address, special->connect_ms);
            opened_by = BaseString::Formatted(
                "tcp://%s:%u", ObdiiInterfaceElm32x::GetWifiAdaptorHost(special->name).c_str(),
                static_cast<unsigned>(ObdiiInterfaceElm32x::GetWifiAdaptorTcpPort(special->name)));
        } else {
            w_->pending_port = CreateSerialDataPort(name);
        }
        d_->SetDataPortName(opened_by);
    }
    if (w_->pending_port == nullptr) {
        SetWorkerState(kElmAsyncTryNextPort);
        return kObdiiSuccess;
    }
    // A TCP port object can exist without a connection. It was never given to the driver, so it is
    // deleted here and the pointer cleared, which makes the next candidate create its own.
    if (w_->pending_port->GetDataPortType() == ObdiiDataPort::kTcp &&
        !static_cast<ObdiiDataPortTcp*>(w_->pending_port)->IsConnected()) {
        delete w_->pending_port;
        w_->pending_port = nullptr;
        SetWorkerState(kElmAsyncTryNextPort);
        return kObdiiSuccess;
    }
    // From here on the driver has the port; clearing pending_port keeps the worker data's
    // destructor from deleting it.
    d_->SetDataPort(w_->pending_port);
    w_->pending_port = nullptr;
    SetWorkerState(kElmAsyncDetectBaudRate);
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::DetectBaudRate() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_DetectBaudRate()");
    ObdiiDataPort* port = d_->GetDataPort();
    if (port == nullptr) {
        ObdiiLog(kAsyncLevel, "Data port not open!\n");
        SetWorkerState(kElmAsyncTryNextPort);
        return kObdiiSuccess;
    }
    // Runs once per port, so the list is emptied first; otherwise the rates of the previous port
    // would still be in it.
    w_->baud_list = IntArray();
    if (port->GetDataPortType() == ObdiiDataPort::kTcp) {
        // A TCP port has no line rate. The single entry -1 just gives the loop one round, and the
        // value is never set on a port.
        w_->baud_list.Add(-1);
        w_->command_timeout = 500;
    } else {
        w_->baud_list.Add(9600);
        w_->baud_list.Add(38400);
        w_->baud_list.Add(115200);
        // This time-out applies separately to the echo and to the answer of each command until the
        // next port sets it again. TCP gets 500 ms, as network delay comes on top of the adaptor's
        // own.
        w_->command_timeout = 150;
    }
    w_->baud_index = 0;
    SetWorkerState(kElmAsyncDetectBaudRateTryNextBaudRate);
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::TryNextBaudRate() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_DetectBaudRate_TryNextBaudRate()");
    if (w_->baud_index >= static_cast<int32_t>(w_->baud_list.Count())) {
        ObdiiLog(kAsyncLevel, "No more baud rates left to try!");
        SetWorkerState(kElmAsyncTryNextPort);
        return kObdiiSuccess;
    }
    // The index moves on before the rate is tried, so each way back into this state takes the next
    // rate, including the one after failed line settings.
    const int32_t rate = *w_->baud_list.ItemPtr(static_cast<uint32_t>(w_->baud_index++));
    ObdiiDataPort* port = d_->GetDataPort();
    LogAsyncRule();
    if (port->GetDataPortType() == ObdiiDataPort::kTcp) {
        ObdiiLog(kAsyncLevel, "Trying TCP data port (doesn't use a specific baud rate)...");
    } else {
        ObdiiLog(kAsyncLevel, "Trying %u baud...", static_cast<uint32_t>(rate));
    }
    LogAsyncRule();
    if (port->GetDataPortType() == ObdiiDataPort::kSerial &&
        !static_cast<ObdiiDataPortRs232*>(port)->SetLineSettings(
            static_cast<uint32_t>(rate), 8, ObdiiDataPortRs232::kParityNone, 0, false)) {
        ObdiiLog(kAsyncLevel, "Error configuring COMM port!");
        SetWorkerState(kElmAsyncDetectBaudRateTryNextBaudRate);
        return kObdiiSuccess;
    }
    // True from the second rate on, since the index has already been advanced. The '\r' ends
    // whatever partial line the adaptor gathered at the previous rate, so that the first command
    // starts on a new line.
    if (w_->baud_index > 1) {
        port->WriteByte('\r');
        SleepMs(50);
    }
    // The detection result comes back in last_result to DetectionStatus, which either accepts the
    // rate or returns here for the next one.
    PushWorkerState(kElmAsyncDetectInterface, kElmAsyncDetectBaudRateDetectionStatus);
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::DetectionStatus() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_DetectBaudRate_DetectionStatus()");
    ObdiiLinkHost* context = d_->GetContext();
    const char* trace_name = d_->GetDataPort()->GetTraceName();
    if (w_->last_result != kObdiiSuccess) {
        ObdiiLog(kAsyncLevel, "Failed to detect ELM interface on %s!", trace_name);
        // The second argument is 0 for a rate without an adaptor and 1 when one is found, so
        // listeners can get several 0 notifications in one search.
        if (context != nullptr) context->GetEventCallbacks()->NotifyConnectionState(1, 0);
        SetWorkerState(kElmAsyncDetectBaudRateTryNextBaudRate);
        return kObdiiSuccess;
    }
    ObdiiLog(1, "Found %s interface on %s!", d_->GetName().c_str(), trace_name);
    if (context != nullptr) context->GetEventCallbacks()->NotifyConnectionState(1, 1);
    SetWorkerState(kElmAsyncEstablishElmConnection);
    return kObdiiSuccess;
}

// Detection passes when ATL0 succeeds and the identification is recognised. The states that follow
// are named after the command that has just finished, so the EnableEcho state runs after ATE1 and
// sends ATL0.
ObdiiResultCode Elm32xAsyncWorker::DetectInterface() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_DetectInterface()");
    d_->GetDataPort()->Flush();
    Command("ATE1\r", kElmAsyncDetectInterfaceEnableEcho);
    return kObdiiSuccess;
}

// The result of ATE1 is not examined. An adaptor with echo off may answer the first ATE1 without
// an echo, and ATL0, which is examined, shows whether echoed commands work.
ObdiiResultCode Elm32xAsyncWorker::DetectInterfaceEnableEcho() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_DetectInterface_EnableEcho()");
    d_->GetDataPort()->Flush();
    Command("ATL0\r", kElmAsyncDetectInterfaceDisableLineFeeds);
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::DetectInterfaceDisableLineFeeds() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_DetectInterface_DisableLineFeeds()");
    if (w_->last_result != kObdiiSuccess) {
        ObdiiLog(kAsyncLevel, "Failed to disable line feeds!");
        PopWorkerState();
        return w_->last_result;
    }
    // Called as a sub-machine: its result is read from last_result in the GetElmType state below.
    PushWorkerState(kElmAsyncGetElmType, kElmAsyncDetectInterfaceGetElmType);
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::DetectInterfaceGetElmType() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_DetectInterface_GetElmType()");
    if (w_->last_result != kObdiiSuccess) {
        ObdiiLog(kAsyncLevel, "Failed to get ELM type!");
        PopWorkerState();
        return w_->last_result;
    }
    PushWorkerState(kElmAsyncIsReadyOrNotDevice, kElmAsyncDetectInterfaceIsReadyOrNotDevice);
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::DetectInterfaceIsReadyOrNotDevice() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_DetectInterface_IsReadyOrNotDevice()");
    // The probe's failure only means that this is no Ready-or-Not device. It is kept as a flag,
    // and the detection itself succeeds either way, which replaces the probe's error in
    // last_result.
    d_->ready_or_not_ = w_->last_result == kObdiiSuccess;
    return PopWith(kObdiiSuccess);
}

ObdiiResultCode Elm32xAsyncWorker::GetElmType() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_GetElmType()");
    Command("ATI\r", kElmAsyncGetElmTypeProcessResponse);
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::GetElmTypeProcessResponse() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_GetElmType_ProcessResponse()");
    if (w_->last_result != kObdiiSuccess) return PopWith(w_->last_result);
    ObdiiLog(kAsyncLevel, "ELM returned identification string: %s", w_->response_text.c_str());
    // The version and the type are both taken from the ATI answer. Both are stored in the driver,
    // and the IC type and brand are read again when the settings are chosen. An unknown type fails
    // the detection at this rate, and the search goes on.
    d_->Elm32xGetElmVersion(w_->response_text.c_str());
    if (!d_->Elm32xClassifyElmType(w_->response_text.c_str())) {
        ObdiiLog(kAsyncLevel, "Unknown ELM type and/or brand!");
        return PopWith(kObdiiInterfaceNotSupported);
    }
    return PopWith(kObdiiSuccess);
}

ObdiiResultCode Elm32xAsyncWorker::IsReadyOrNotDevice() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_IsReadyOrNotDevice()");
    ObdiiDataPort* port = d_->GetDataPort();
    // The probe is raw bytes on a serial line, so other port types are turned away before anything
    // is sent.
    if (port->GetDataPortType() != ObdiiDataPort::kSerial) {
        ObdiiLog(kAsyncLevel,
                 "Elm32xAsyncWorker_IsReadyOrNotDevice() Data port type isn't RS232, can't "
                 "be a RoN device!\n");
        return PopWith(kObdiiInterfaceNotSupported);
    }
    static const uint8_t kProbe[2] = {0x01, 0x03};
    if (!port->WriteBuffer(kProbe, 2)) {
        ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_IsReadyOrNotDevice() Failed to send request!\n");
        return PopWith(kObdiiInterfaceNotSupported);
    }
    w_->probe_stopwatch.Start();
    w_->probe_bytes = ByteArray();
    SetWorkerState(kElmAsyncIsReadyOrNotDeviceWaitForResponse);
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::IsReadyOrNotDeviceWaitForResponse() {
    uint8_t byte;
    // One byte per step. The wait ends with the fourth byte or after more than 200 ms, so the
    // buffer never holds more than 4.
    if (d_->GetDataPort()->ReadByte(&byte)) w_->probe_bytes.Add(byte);
    if (w_->probe_bytes.Count() > 3 || w_->probe_stopwatch.ElapsedMs() > 200) {
        SetWorkerState(kElmAsyncIsReadyOrNotDeviceProcessResponse);
        return kObdiiSuccess;
    }
    return kObdiiMoreProcessing;
}

ObdiiResultCode Elm32xAsyncWorker::IsReadyOrNotDeviceProcessResponse() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_IsReadyOrNotDevice_ProcessResponse()");
    const ByteArray& b = w_->probe_bytes;
    // Only the first two bytes are tested, for example 01 83 followed by any two others. Fewer
    // than 4 bytes are a failure even if those two match.
    if (b.Count() == 4 && *b.ItemPtr(0) == 0x01 && *b.ItemPtr(1) == 0x83) {
        ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_IsReadyOrNotDevice_ProcessResponse() Successfully "
                              "detected RoN device!!\n");
        // The probe's stopwatch is used again, now for the pause in the next state.
        w_->probe_stopwatch.Start();
        SetWorkerState(kElmAsyncIsReadyOrNotDeviceSleep);
        return kObdiiSuccess;
    }
    if (b.Count() == 4) {
        ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_IsReadyOrNotDevice_ProcessResponse() Incorrect "
                              "Ready-or-Not response!\n");
    } else {
        ObdiiLog(kAsyncLevel,
                 "Elm32xAsyncWorker_IsReadyOrNotDevice_ProcessResponse() Failed to read "
                 "response!\n");
    }
    return PopWith(kObdiiInterfaceNotSupported);
}

ObdiiResultCode Elm32xAsyncWorker::IsReadyOrNotDeviceSleep() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_IsReadyOrNotDevice_Sleep()");
    // The pause is spread over many short steps instead of one long sleep, so the caller keeps
    // control during the 1400 ms.
    if (w_->probe_stopwatch.ElapsedMs() < 1400) return kObdiiMoreProcessing;
    static const uint8_t kClear[2] = {'A', '\r'};
    d_->GetDataPort()->WriteBuffer(kClear, 2);
    // The outcome of this wait is not examined: the next state goes on to the settings whether or
    // not a prompt came within 500 ms.
    WaitForPromptAsync(kElmAsyncIsReadyOrNotDeviceApplyNeededSettings, 500, '>');
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::IsReadyOrNotDeviceApplyNeededSettings() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_IsReadyOrNotDevice_ApplyNeededSettings()");
    PushWorkerState(kElmAsyncApplyNeededSettings, kElmAsyncIsReadyOrNotDeviceDone);
    return kObdiiSuccess;
}

// The device has been identified by now, so the probe reports success even when one of the
// settings failed.
ObdiiResultCode Elm32xAsyncWorker::IsReadyOrNotDeviceDone() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_IsReadyOrNotDevice_Done()");
    return PopWith(kObdiiSuccess);
}

// Sends ATE1, ATL0, the CAN formatting command where it applies, and ATH1, in this order. A
// failure stops the chain and leaves the failed command's result in last_result. Echo comes first
// because the following commands are checked against their echo.
ObdiiResultCode Elm32xAsyncWorker::ApplyNeededSettings() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_ApplyNeededSettings()");
    Command("ATE1\r", kElmAsyncApplyNeededSettingsAte1);
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::ApplyNeededSettingsAte1() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_ApplyNeededSettings_ATE1()");
    if (w_->last_result != kObdiiSuccess) {
        ObdiiLog(kAsyncLevel, "Failed to enable echo!");
        PopWorkerState();
        return w_->last_result;
    }
    Command("ATL0\r", kElmAsyncApplyNeededSettingsAtl0);
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::ApplyNeededSettingsAtl0() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_ApplyNeededSettings_ATL0()");
    if (w_->last_result != kObdiiSuccess) {
        ObdiiLog(kAsyncLevel, "Failed to disable line feeds!");
        PopWorkerState();
        return w_->last_result;
    }
    // Only the 327 gets a CAN formatting command, in the spelling its brand takes: ATCA1 for the
    // AGV and ObdKey brands, ATCAF1 for the others. Other ICs go straight to ATH1 and skip the
    // ATCAF1 state.
    if (d_->GetIcType() == kElmIc327) {
        const uint32_t brand = d_->GetBrand();
        Command(brand == kElmBrandAgv || brand == kElmBrandObdKey ? "ATCA1\r" : "ATCAF1\r",
                kElmAsyncApplyNeededSettingsAtcaf1);
    } else {
        Command("ATH1\r", kElmAsyncApplyNeededSettingsAth1);
    }
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::ApplyNeededSettingsAtcaf1() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_ApplyNeededSettings_ATCAF1()");
    if (w_->last_result != kObdiiSuccess) {
        ObdiiLog(kAsyncLevel, "Failed to enable CAN auto formatting!");
        PopWorkerState();
        return w_->last_result;
    }
    Command("ATH1\r", kElmAsyncApplyNeededSettingsAth1);
    return kObdiiSuccess;
}

ObdiiResultCode Elm32xAsyncWorker::ApplyNeededSettingsAth1() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_ApplyNeededSettings_ATH1()");
    // The last command needs no branch: success and failure both pop with last_result unchanged.
    if (w_->last_result != kObdiiSuccess) ObdiiLog(kAsyncLevel, "Failed to enable header display!");
    PopWorkerState();
    return w_->last_result;
}

ObdiiResultCode Elm32xAsyncWorker::EstablishElmConnection() {
    ObdiiLog(kAsyncLevel, "Elm32xAsyncWorker_EstablishElmConnection()");
    // The state is neither changed nor popped, so each further step lands here again. The machine
    // leaves open_ex_result_ at kObdiiEstablishingConnection on this path.
    return kObdiiMoreProcessing;
}

// ---- The driver's stepwise-open operations ----

bool ObdiiInterfaceElm32x::SupportsOpenConnectionEx() { return true; }

ObdiiResultCode ObdiiInterfaceElm32x::OpenConnectionEx(ObdiiProtocolCode protocol) {
    return Elm32xOpenConnectionEx(protocol);
}

ObdiiResultCode ObdiiInterfaceElm32x::OpenConnectionExWorker() { return Elm32xAsyncWorker_Step(); }

ObdiiResultCode ObdiiInterfaceElm32x::GetOpenConnectionExResult() { return open_ex_result_; }

ObdiiResultCode ObdiiInterfaceElm32x::Elm32xOpenConnectionEx(ObdiiProtocolCode protocol) {
    ObdiiLog(kAsyncLevel, "Elm32xOpenConnectionEx() ObdiiProtocol = 0x%08x", protocol);
    // Dropping the old worker data abandons an open still in progress, together with a port it had
    // not yet handed over. A port the driver already has stays, and the new run then uses it
    // instead of searching.
    delete async_;
    async_ = new ElmAsyncWorkerData(protocol);
    open_ex_result_ = kObdiiEstablishingConnection;
    // Start only sets the first state. No port is touched until OpenConnectionExWorker is called,
    // so the success returned below means started, not connected.
    Elm32xAsyncWorker(this, async_).Start();
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInterfaceElm32x::Elm32xAsyncWorker_Step() {
    // A machine that was never started has no state to run.
    if (async_ == nullptr) {
        open_ex_result_ = kObdiiInvalidState;
        return kObdiiInvalidState;
    }
    return Elm32xAsyncWorker(this, async_).Step();
}
