// The ELM32x driver's AT command layer, answer-line classifier, identification, port search,
// baud detection and connection sequence.
#include "adaptors/elm32x_driver.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "adaptors/elm32x_async.h"
#include "adaptors/ports/data_port.h"
#include "adaptors/ports/serial_port.h"
#include "adaptors/ports/socket_ports.h"
#include "base/clock.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_options.h"
#include "engine/core/obdii_translate.h"

namespace {

// Log level of this driver's trace lines; the progress of the port search and the rate switches
// are logged at level 1 instead.
const uint32_t kElmLevel = 7;
const uint32_t kCommandTimeoutMs = 500;
// Default length limit of a command's answer. WaitForPrompt gives up once this many characters are
// stored without the terminator, so an answer has to be shorter than the limit.
const uint8_t kCommandAnswerSize = 50;
const uint32_t kWriteAttempts = 3;
// Tried in this order during baud detection. Elm32xDetectElmBaudRate writes the number of entries
// as a plain 3, so a change to the list has to be made there too.
const uint32_t kSerialBaudRates[] = {9600, 38400, 115200};
const uint32_t kSerialDetectTimeoutMs = 150;
const uint32_t kTcpDetectTimeoutMs = 500;
const uint32_t kElm327FastBaud = 115200;
const uint32_t kElm327FastDivisor = 0x23;  // 4 MHz / 35: the ELM327's 115200 baud

// The Wi-Fi adaptors the port search knows, with their default hosts.
struct WifiAdaptor {
    // The key that FindWifi compares. The search list carries this name in place of a serial
    // port's name.
    const char* port_name;
    const char* display_name;
    uint16_t tcp_port;
    // Can be replaced at run time through SetWifiAdaptorHost or SetWifiAdaptorEndpoint; the next
    // port search uses the new value.
    BaseString host;
};

// One table for the whole process: a changed host or TCP port applies to all driver objects, not
// just to the one in use.
WifiAdaptor g_wifi[] = {
    {ObdiiInterfaceElm32x::kRavkoWifiPort, "WiFi", 35000, BaseString("192.168.0.10")},
    {ObdiiInterfaceElm32x::kElmCanIIWlanPort, "W-LAN", 23, BaseString("192.168.0.74")},
    {ObdiiInterfaceElm32x::kElmCanWlanPort, "WLAN", 21, BaseString("192.168.0.73")},
};

// The match is exact and case-sensitive. The result points into the table, so the setters edit the
// entry in place; nullptr tells the callers that the name is an ordinary port.
WifiAdaptor* FindWifi(const char* port_name) {
    for (WifiAdaptor& w : g_wifi) {
        if (std::strcmp(w.port_name, port_name) == 0) return &w;
    }
    return nullptr;
}

// A line of 118 "=" characters around a detection step.
void LogElmRule() {
    ObdiiLog(kElmLevel, "%s\n",
             "==========================================================="
             "===========================================================");
}

bool IsSerial(ObdiiDataPort* port) {
    return port != nullptr && port->GetDataPortType() == ObdiiDataPort::kSerial;
}

// The cast is valid only because IsSerial has checked the type first. On a TCP port or with no
// port the result is false, which callers that need a rate change treat as a failure.
bool SetSerialRate(ObdiiDataPort* port, uint32_t baud) {
    if (!IsSerial(port)) return false;
    return static_cast<ObdiiDataPortRs232*>(port)->SetLineSettings(
        baud, 8, ObdiiDataPortRs232::kParityNone, 0, false);
}

bool Contains(const char* text, const char* fragment) {
    return text != nullptr && std::strstr(text, fragment) != nullptr;
}

// Takes both letter cases; -1 marks a character that is no hexadecimal digit, which the line
// parser uses to tell data from text.
int HexDigit(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

// These three names stand in the candidate list next to real serial port names and are turned into
// a TCP address only when the search opens them.
const char ObdiiInterfaceElm32x::kRavkoWifiPort[] = "ELM_SPECIAL_PORT_RAVKOPeltoWiFi";
const char ObdiiInterfaceElm32x::kElmCanIIWlanPort[] = "ELM_SPECIAL_PORT_ElmCanIIWLAN";
const char ObdiiInterfaceElm32x::kElmCanWlanPort[] = "ELM_SPECIAL_PORT_ElmCanWLAN";

// The caller receives a newly allocated object. Without a port the driver starts unconnected, and
// the first open then runs the port search.
ObdiiInterface* NewObdiiInterfaceElm32x(const BaseString& name, ObdiiDataPort* port) {
    return port != nullptr ? new ObdiiInterfaceElm32x(name, port) : new ObdiiInterfaceElm32x(name);
}

// Zero has a meaning in several fields: detected_baud_rate_ 0 means that no rate is known yet, and
// power_up_baud_rate_ 0 means that the chip has not been switched away from its power-up rate.
ObdiiInterfaceElm32x::ObdiiInterfaceElm32x(const BaseString& name, ObdiiDataPort* port)
    : ObdiiInterface(name, port),
      current_protocol_(0),
      last_header_{0, 0, 0},
      ic_type_(kElmIcUnknown),
      brand_(kElmBrandElm),
      version_major_(0),
      version_minor_(0),
      detected_baud_rate_(0),
      ready_or_not_(false),
      reconnect_failures_(0),
      reconnect_protocol_(0),
      prompt_pending_(false),
      open_ex_result_(kObdiiInterfaceNotConnected),
      async_(nullptr),
      headers_shown_(false),
      power_up_baud_rate_(0) {}

ObdiiInterfaceElm32x::ObdiiInterfaceElm32x(const BaseString& name)
    : ObdiiInterfaceElm32x(name, nullptr) {}

// Deleting the record of a stepwise open also deletes a port that it had opened but not yet
// installed.
ObdiiInterfaceElm32x::~ObdiiInterfaceElm32x() {
    delete async_;
    async_ = nullptr;
    frame_helper_.Reset();
}

// ---- ObdiiInterface ----

ObdiiResultCode ObdiiInterfaceElm32x::OpenConnection(ObdiiProtocolCode protocol) {
    return Elm32xOpenConnection(protocol);
}

ObdiiResultCode ObdiiInterfaceElm32x::CloseConnection() {
    // The protocol is closed before the chip is reset, because ATZ drops the session. This call
    // clears detected_baud_rate_ but leaves power_up_baud_rate_, which the reset needs to follow
    // the chip back to its old rate. Both results are ignored, so a close succeeds even when the
    // adaptor no longer answers.
    Elm32xCloseConnection();
    Elm32xResetDevice();
    ObdiiLog(kElmLevel, "OBD-II connection closed successfully!\n");
    return kObdiiSuccess;
}

ObdiiProtocolCode ObdiiInterfaceElm32x::GetCurrentProtocol() { return current_protocol_; }

ObdiiResultCode ObdiiInterfaceElm32x::ReEstablishVehicleCommunications() {
    return Elm32xReEstablish();
}

uint32_t ObdiiInterfaceElm32x::GetInterfaceType() { return kTypeElm; }

int ObdiiInterfaceElm32x::RealSendObdiiMessage(const ObdiiMessage& message) {
    // The base class interface wants a number of messages; the driver handles one per call, so the
    // result is 1 or 0.
    return Elm32xSendMessage(message) ? 1 : 0;
}

int ObdiiInterfaceElm32x::RealReceivePendingObdiiMessages(uint32_t timeout_ms) {
    return Elm32xReceiveMessage(timeout_ms) ? 1 : 0;
}

// ---- The AT command layer ----

bool ObdiiInterfaceElm32x::ExpectsEcho() {
    ObdiiDataPort* port = GetDataPort();
    // TCP adaptors run with echo off, and WriteString does not look for an echo there.
    // ApplyNeededSettings sends this same answer to the chip as ATE1 or ATE0, so the two sides
    // agree. With no port the answer is true.
    return port == nullptr || port->GetDataPortType() != ObdiiDataPort::kTcp;
}

// A substring test, because the answer may carry line ends or other text around the OK.
bool ObdiiInterfaceElm32x::IsOkResponse(const char* text) { return Contains(text, "OK"); }

bool ObdiiInterfaceElm32x::IsErrorResponse(const char* text) {
    return Contains(text, "ERROR") || Contains(text, "NO DATA") ||
           Contains(text, "UNABLE TO CONNECT") || Contains(text, "ERR94");
}

bool ObdiiInterfaceElm32x::IsErr94Response(const char* text) { return Contains(text, "ERR94"); }

bool ObdiiInterfaceElm32x::WaitForPrompt(BaseString* text, uint8_t size, uint32_t timeout_ms,
                                         uint8_t terminator) {
    // Collects characters until the terminator, which is consumed but not stored. On a false
    // result the text still holds what had arrived, and ReadEcho and ObdProSetBaudRate make use of
    // that.
    text->Clear();
    ObdiiDataPort* port = GetDataPort();
    if (port == nullptr) {
        ObdiiLog(kElmLevel, "WaitForPrompt(): data port not open\n");
        return false;
    }
    Stopwatch watch;
    watch.Start();
    uint32_t limit = timeout_ms;
    // The elapsed time as of the last read that went to the device: bytes the port had already
    // fetched arrived then, so the clock is read once per fetch rather than once per byte.
    uint32_t elapsed = 0;
    // When the text reaches the size limit without a terminator the loop ends and the result is
    // false. A terminator directly behind the last allowed character is not read any more.
    while (text->Length() < size) {
        // Tested before the read, so a time-out of 0 fails at once even when bytes are waiting.
        if (elapsed >= limit) {
            ObdiiLog(kElmLevel, "WaitForPrompt(): timeout\n");
            return false;
        }
        const bool fetched = port->GetBufferedInputCount() != 0;
        uint8_t byte;
        if (!port->ReadByte(&byte)) {
            // A port whose device is gone brings nothing more: no need to wait the time out.
            if (port->IsDeviceGone()) return false;
            // The clock has to be read again after a fruitless read, otherwise a silent line would
            // never reach the limit.
            elapsed = watch.ElapsedMs();
            continue;
        }
        if (!fetched) elapsed = watch.ElapsedMs();
        if (byte == terminator) return true;
        // Zero bytes are dropped because the text is later searched as a C string, which would end
        // at the first one. The terminator test comes first.
        if (byte == 0) {
            ObdiiLog(kElmLevel, "WaitForPrompt(): NULL byte found! Discarding...\n");
            continue;
        }
        text->AppendChar(static_cast<char>(byte));
        // A byte that arrives late buys 50 ms more.
        if (elapsed + 50 >= limit) {
            // With a time-out of 500, a character at 460 ms gives 460 + 50 >= 500, so the clock
            // restarts with a limit of 50. From then on the same test holds for each further
            // character, so the wait lasts until 50 ms pass in silence, the terminator comes or
            // the text is full.
            watch.Start();
            limit = 50;
            elapsed = 0;
        }
    }
    return false;
}

bool ObdiiInterfaceElm32x::ReadEcho(uint32_t timeout_ms, BaseString* echo, bool* any) {
    Stopwatch watch;
    watch.Start();
    *any = false;
    for (;;) {
        // The time budget is shared by the lines read here: a skipped line leaves only the
        // remainder for the next one.
        const bool got = WaitForPrompt(echo, 100, watch.RemainingMs(timeout_ms), '\r');
        // Tells WriteString whether anything arrived at all. A partial line counts, since it shows
        // that a device is there and a retry may help.
        if (got || !echo->IsEmpty()) *any = true;
        if (!got) return false;
        // A line of nothing but prompts before the echo (the end of an earlier answer) is skipped.
        bool empty = true;
        // A line without characters passes this test as well, so blank lines before the echo are
        // skipped like prompts.
        for (int32_t i = 0; i < echo->Length() && empty; ++i) empty = echo->Text()[i] == '>';
        // Once the time is used up, the empty line is returned as the echo and then fails the
        // comparison in IsValidEcho.
        if (empty && watch.RemainingMs(timeout_ms) > 0) continue;
        // WaitForPrompt took the carriage return away, but the command to compare with ends in
        // one, so it is put back.
        echo->AppendChar('\r');
        return true;
    }
}

bool ObdiiInterfaceElm32x::IsValidEcho(const BaseString& echo, const char* command) {
    const char* p = echo.Text();
    while (*p == '\r') ++p;
    while (*p == '>') ++p;
    // Compares only as many characters as the command has, so ">ATE0\r" is accepted as the echo of
    // "ATE0\r" once the prompt has been skipped.
    return std::strncmp(p, command, std::strlen(command)) == 0;
}

// Discards input for a fixed time, so that the late remains of a garbled answer are not taken for
// the echo of the next attempt. The port has to exist; WriteString has checked that.
void ObdiiInterfaceElm32x::FlushForRetry(uint32_t flush_ms) {
    ObdiiDataPort* port = GetDataPort();
    ObdiiLog(kElmLevel, "WriteString(): retrying (after %ums of flushing...)\n", flush_ms);
    port->Flush();
    Stopwatch watch;
    watch.Start();
    while (watch.ElapsedMs() < flush_ms) {
        SleepMs(1);
        uint8_t byte;
        // A byte that still trickles in is taken as a sign of more behind it, so the whole input
        // is flushed. The waiting time is not extended by it.
        if (port->ReadByte(&byte)) port->Flush();
    }
    port->Flush();
}

// Sends a command and confirms it by its echo. The text has to end in a carriage return, because
// the echo is read up to that character. The chip's answer is left on the port for the caller to
// read.
bool ObdiiInterfaceElm32x::WriteString(const char* text, uint32_t timeout_ms) {
    const uint32_t length = static_cast<uint32_t>(std::strlen(text));
    for (uint32_t attempt = 0; attempt < kWriteAttempts; ++attempt) {
        ObdiiLog(kElmLevel, "WriteString(%d)\n", static_cast<int>(attempt));
        ObdiiDataPort* port = GetDataPort();
        if (port == nullptr) {
            ObdiiLog(kElmLevel, "WriteString(): data port not open\n");
            return false;
        }
        // Leftovers of an earlier answer would otherwise be read in place of the echo.
        port->Flush();
        if (!port->WriteBuffer(reinterpret_cast<const uint8_t*>(text), length)) return false;
        // No echo is expected over TCP, so success here means only that the bytes were written.
        if (port->GetDataPortType() == ObdiiDataPort::kTcp) return true;
        BaseString echo;
        bool any = false;
        if (ReadEcho(timeout_ms, &echo, &any)) {
            if (IsValidEcho(echo, text)) return true;
            ObdiiLog(kElmLevel, "WriteString(): invalid echo: %s\n", echo.c_str());
        } else {
            ObdiiLog(kElmLevel, "WriteString(): failed to read back echo\n");
            // Complete silence is not retried: no device is listening at this rate, and three full
            // time-outs would slow down the baud detection. Only a wrong or partial echo leads to
            // another attempt.
            if (!any) return false;
        }
        // No flush after the last attempt, since nothing is sent after it.
        if (attempt + 1 < kWriteAttempts) {
            const uint32_t type = port->GetDataPortType();
            FlushForRetry(type == ObdiiDataPort::kTcp || type == ObdiiDataPort::kUdp ? 200 : 50);
        }
    }
    return false;
}

bool ObdiiInterfaceElm32x::AtCommand(const char* command, bool ok_check, uint32_t timeout_ms,
                                     uint8_t answer_size, BaseString* answer) {
    // The time-out is applied to the echo of an attempt and then afresh to the answer, so a call
    // can last longer than timeout_ms.
    if (!WriteString(command, timeout_ms)) return false;
    BaseString text;
    if (!WaitForPrompt(&text, answer_size, timeout_ms, '>')) return false;
    // Written only when the prompt has arrived; on a failure the caller's string keeps its old
    // content.
    if (answer != nullptr) *answer = text;
    // Without ok_check any text up to the prompt counts as success, which suits commands such as
    // ATI that answer with data.
    return !ok_check || IsOkResponse(text.c_str());
}

bool ObdiiInterfaceElm32x::Elm32xResetDevice() {
    // The echo is read here at the rate still in use; only after that does the port change to the
    // rate at which the banner comes.
    if (!WriteString("ATZ\r", kCommandTimeoutMs)) return false;
    // ATZ puts the chip back at its power-up rate, at which its banner then comes.
    if (power_up_baud_rate_ != 0) {
        SetSerialRate(GetDataPort(), power_up_baud_rate_);
        // Cleared so that a later reset does not force this rate on a port that has since been set
        // to another one.
        power_up_baud_rate_ = 0;
    }
    BaseString text;
    // The restart takes far longer than an ordinary command, hence 3000 ms instead of 500.
    if (!WaitForPrompt(&text, 30, 3000, '>')) return false;
    ObdiiLog(kElmLevel, "ELM32x reset completed successfully!\n");
    return true;
}

bool ObdiiInterfaceElm32x::Elm32xShowHeaders(bool on) {
    if (!AtCommand(on ? "ATH1\r" : "ATH0\r", true)) return false;
    // Follows the chip only after its OK, so a failed command leaves the flag at the last
    // confirmed state.
    headers_shown_ = on;
    return true;
}

// The time-out is a parameter because baud detection uses a shorter one than normal operation, so
// that a wrong rate is given up quickly.
bool ObdiiInterfaceElm32x::Elm32xEnableEcho(bool on, uint32_t timeout_ms) {
    return AtCommand(on ? "ATE1\r" : "ATE0\r", true, timeout_ms);
}

bool ObdiiInterfaceElm32x::Elm32xEnableLineFeeds(bool on, uint32_t timeout_ms) {
    return AtCommand(on ? "ATL1\r" : "ATL0\r", true, timeout_ms);
}

bool ObdiiInterfaceElm32x::Elm32xIdentify() { return AtCommand("ATI\r", false); }

bool ObdiiInterfaceElm32x::Elm32xSetHeader(uint8_t b1, uint8_t b2, uint8_t b3) {
    char command[16];
    // The bytes 68, 6A and F1 give "ATSH686AF1\r", 11 characters and the end mark, which fits the
    // buffer.
    std::snprintf(command, sizeof command, "ATSH%02X%02X%02X\r", b1, b2, b3);
    return AtCommand(command, true);
}

bool ObdiiInterfaceElm32x::Elm32xSetTimeout(uint8_t value) {
    // For these two brands nothing is sent and success is reported, so that the connection
    // sequence goes on. The brand has to be known before this call.
    if (brand_ == kElmBrandAgv || brand_ == kElmBrandObdKey) return true;
    char command[16];
    std::snprintf(command, sizeof command, "ATST%02X\r", value);
    return AtCommand(command, true);
}

bool ObdiiInterfaceElm32x::BypassInit() {
    ObdiiLog(kElmLevel, "ObdiiInterfaceElm32x::BypassInit(%u)\n", current_protocol_);
    return AtCommand("ATBI\r", true);
}

bool ObdiiInterfaceElm32x::Elm32xSetWake(uint8_t value) {
    char command[16];
    std::snprintf(command, sizeof command, "ATSW%02X\r", value);
    // The answer is read up to the prompt but not checked for OK.
    return AtCommand(command, false);
}

bool ObdiiInterfaceElm32x::Elm32xElm327SetProtocolAuto(int protocol) {
    const bool agv_like = brand_ == kElmBrandAgv || brand_ == kElmBrandObdKey;
    char command[16];
    // Protocol 3 becomes "ATPA3" on an AGV or OBDKey adaptor and "ATSPA3" on the others.
    std::snprintf(command, sizeof command, agv_like ? "ATPA%d\r" : "ATSPA%d\r", protocol);
    // An AGV adaptor's answer is not checked for OK, only for its prompt.
    return AtCommand(command, brand_ != kElmBrandAgv);
}

bool ObdiiInterfaceElm32x::Elm327TryProtocol(int protocol) {
    char command[16];
    std::snprintf(command, sizeof command, "ATTP%d\r", protocol);
    return AtCommand(command, true);
}

bool ObdiiInterfaceElm32x::Elm32xElm327EnableCanAutoFormatting(bool on) {
    // The command differs by brand, so identification has to run first; ApplyNeededSettings keeps
    // that order.
    if (brand_ == kElmBrandAgv || brand_ == kElmBrandObdKey) {
        return AtCommand(on ? "ATCA1\r" : "ATCA0\r", true);
    }
    return AtCommand(on ? "ATCAF1\r" : "ATCAF0\r", true);
}

bool ObdiiInterfaceElm32x::Elm32xElm327ProtocolClose() { return AtCommand("ATPC\r", true); }

bool ObdiiInterfaceElm32x::Elm327EnableMemory(bool on) {
    return AtCommand(on ? "ATM1\r" : "ATM0\r", true);
}

bool ObdiiInterfaceElm32x::Elm32xGetElmType(uint32_t timeout_ms) {
    ObdiiLog(kElmLevel, "Elm32xGetElmType(%u)\n", timeout_ms);
    // Reset before asking, so that a failed request leaves the type unknown rather than that of an
    // adaptor identified earlier.
    ic_type_ = kElmIcUnknown;
    brand_ = kElmBrandElm;
    BaseString text;
    // Identification strings can be longer than ordinary answers, so the limit is raised to 200
    // characters.
    if (!AtCommand("ATI\r", false, timeout_ms, 200, &text)) return false;
    ObdiiLog(kElmLevel, "ELM returned identification string: %s\n", text.c_str());
    Elm32xGetElmVersion(text.c_str());
    return Elm32xClassifyElmType(text.c_str());
}

bool ObdiiInterfaceElm32x::ObdProSetBaudRate(uint32_t code) {
    // Indexed by code - 1: code 6, which the connection sequence uses, selects 115200.
    static const uint32_t kRates[] = {9600, 14400, 19200, 38400, 56600, 115200, 128000};
    ObdiiLog(kElmLevel, "ObdProSetBaudRate(%u)\n", code);
    if (brand_ != kElmBrandObdPro || code < 1 || code > 7) return false;
    char command[16];
    std::snprintf(command, sizeof command, "ATSCS %d\r", static_cast<int>(code));
    if (!WriteString(command, kCommandTimeoutMs)) return false;
    BaseString text;
    // The result is ignored on purpose of the next test: an OK that arrived without its prompt
    // still counts.
    WaitForPrompt(&text, kCommandAnswerSize, kCommandTimeoutMs, '>');
    if (!IsOkResponse(text.c_str())) return false;
    const uint32_t rate = kRates[code - 1];
    ObdiiLog(1, ObdiiTranslateText("Switching to %u baud.\n"), rate);
    // The port follows only after the adaptor's OK. The new rate is recorded only when the port
    // has really changed, so detected_baud_rate_ keeps describing the port.
    if (!SetSerialRate(GetDataPort(), rate)) return false;
    detected_baud_rate_ = rate;
    return true;
}

bool ObdiiInterfaceElm32x::Elm327SetBaudRateDivisor(uint32_t divisor) {
    ObdiiLog(kElmLevel, "Elm327SetBaudRateDivisor(%u)\n", divisor);
    // Only this one divisor is accepted, because the port is set to the fixed rate kElm327FastBaud
    // below and any other divisor would not match it.
    if (brand_ != kElmBrandElm || divisor != kElm327FastDivisor) return false;
    char command[16];
    std::snprintf(command, sizeof command, "ATBRD %02X\r", divisor);
    if (!WriteString(command, kCommandTimeoutMs)) return false;
    BaseString text;
    // Waits for the end of the OK line, not for a prompt: the chip changes its rate after this
    // line, and the prompt comes only when the new rate has been confirmed.
    if (!WaitForPrompt(&text, 100, kCommandTimeoutMs, '\r') || !IsOkResponse(text.c_str())) {
        return false;
    }
    ObdiiDataPort* port = GetDataPort();
    ObdiiLog(1, ObdiiTranslateText("Switching to %u baud.\n"), kElm327FastBaud);
    if (!SetSerialRate(port, kElm327FastBaud)) {
        ObdiiLog(1, ObdiiTranslateText("Failed to switch to %u baud.\n"), kElm327FastBaud);
        return false;
    }
    // The adaptor shows its identification at the new rate and keeps the rate only when the
    // carriage return confirms it; otherwise it goes back to the old rate, and so does the port,
    // so that the link is not left on a rate the adaptor does not use.
    const bool confirmed =
        WaitForPrompt(&text, 100, kCommandTimeoutMs, '\r') && port->WriteByte('\r') &&
        WaitForPrompt(&text, 100, kCommandTimeoutMs, '\r') && IsOkResponse(text.c_str()) &&
        WaitForPrompt(&text, 100, kCommandTimeoutMs, '>');
    // Keeps the rate from before the first switch. detected_baud_rate_ still holds the old rate at
    // this point, and a value already stored is not overwritten, so Elm32xResetDevice goes back to
    // the chip's own rate.
    if (confirmed && power_up_baud_rate_ == 0) power_up_baud_rate_ = detected_baud_rate_;
    if (!confirmed) {
        ObdiiLog(1, ObdiiTranslateText("Failed to switch to %u baud.\n"), kElm327FastBaud);
        // detected_baud_rate_ has not been touched yet, so it is the rate to return to. The wait
        // after it takes the prompt off the line, which would otherwise precede the next answer.
        if (detected_baud_rate_ != 0 && SetSerialRate(port, detected_baud_rate_)) {
            WaitForPrompt(&text, 100, kCommandTimeoutMs, '>');
        }
        return false;
    }
    detected_baud_rate_ = kElm327FastBaud;
    return true;
}

double ObdiiInterfaceElm32x::ReadOption(uint32_t id, double fallback) const {
    ObdiiLinkHost* context = GetContext();
    double value = 0.0;
    // The fallback serves both a driver without a context and an option that cannot be read.
    if (context == nullptr ||
        context->GetOptions()->GetOptionFloat64(id, &value) != kObdiiSuccess) {
        return fallback;
    }
    return value;
}

bool ObdiiInterfaceElm32x::Elm32xSetWakeFromOptions() {
    // The adaptor counts in 20 ms units.
    uint8_t value = static_cast<uint8_t>(
        static_cast<int64_t>(ReadOption(ObdiiOptions::kKeepAliveInterval, 2500.0) * 0.05));
    // The default of 2500 ms gives 2500 * 0.05 = 125, sent as "ATSW7D". An interval under 20 ms
    // would give 0 and is raised to the smallest unit.
    if (value == 0) value = 1;
    return Elm32xSetWake(value);
}

bool ObdiiInterfaceElm32x::Elm32xSetTimeoutFromOptions() {
    // The adaptor counts in 4 ms units.
    uint8_t value = static_cast<uint8_t>(
        static_cast<int64_t>(ReadOption(ObdiiOptions::kTessoldResponseTimeout, 200.0) * 0.25));
    // The default of 200 ms gives 200 * 0.25 = 50, sent as "ATST32". A value under 4 ms would give
    // 0 and is raised to 1.
    if (value == 0) value = 1;
    return Elm32xSetTimeout(value);
}

// ---- Answer lines ----

ElmLineResult ObdiiInterfaceElm32x::Elm32xReceiveBytesWithTimeout(ElmLineRecord* record,
                                                                  uint32_t max_length,
                                                                  uint32_t timeout_ms) {
    // Emptied before anything can fail, so the caller finds no bytes of an earlier line after a
    // time-out.
    record->count = 0;
    std::memset(record->bytes, 0, sizeof record->bytes);
    ObdiiDataPort* port = GetDataPort();
    if (port == nullptr) return kElmLineOther;
    // The buffer has one place more than this limit, for the end mark written after the loop.
    if (max_length > kMaxLineLength) max_length = kMaxLineLength;

    char line[kMaxLineLength + 1];
    uint32_t n = 0;
    Stopwatch watch;
    watch.Start();
    bool any = false;
    uint32_t last_arrival = 0;
    // A look for what has already arrived does not wait on an idle line.
    if (timeout_ms == 0 && !port->HasPendingInput()) return kElmLineTimeout;
    // The elapsed time as of the last read that went to the device (see WaitForPrompt).
    uint32_t fetched_at = 0;
    while (n < max_length) {
        const bool fetched = port->GetBufferedInputCount() != 0;
        uint8_t byte;
        if (port->ReadByte(&byte)) {
            line[n++] = static_cast<char>(byte);
            if (!fetched) fetched_at = watch.ElapsedMs();
            last_arrival = fetched_at;
            any = true;
            // The ending character stays in the line, which is why the texts in the table below
            // carry their "\r".
            if (byte == '\r' || byte == '>') break;
            continue;
        }
        if (port->IsDeviceGone()) return kElmLineTimeout;
        const uint32_t elapsed = watch.ElapsedMs();
        fetched_at = elapsed;
        // A bus initialisation or the protocol search takes its own time.
        const bool initialising = (n >= 8 && std::memcmp(line, "BUS INIT", 8) == 0) ||
                                  (n >= 12 && std::memcmp(line, "SEARCHIN", 8) == 0);
        if (initialising) {
            // Counted from the start of the call, and used instead of the caller's time-out as
            // long as the line begins with one of the two texts.
            if (elapsed >= 10000) {
                ObdiiLog(kElmLevel, "Elm32xReceiveBytesWithTimeout(): bus init timeout\n");
                return kElmLineTimeout;
            }
            continue;
        }
        uint32_t limit = timeout_ms;
        // A line that has begun gets 250 ms after its last byte: with a time-out of 200 and a byte
        // at 180 ms, the limit moves to 430 ms. Without any byte the caller's time-out stands.
        if (any && last_arrival + 250 > limit) limit = last_arrival + 250;
        if (elapsed >= limit) {
            ObdiiLog(kElmLevel, "Elm32xReceiveBytesWithTimeout(): timeout\n");
            return kElmLineTimeout;
        }
    }
    line[n] = '\0';
    ObdiiLog(kElmLevel, "Received line string: %s\n", line);

    // Hexadecimal digits pair into bytes; a space ends a group (a lone digit before it is
    // dropped); anything else makes the line no data line. On 11-bit CAN the first digit is the
    // high byte of the three-digit identifier on its own (7E8 is 07 E8), except on the OBDKey,
    // which shows the identifier as two bytes.
    bool clean = true;
    bool too_long = false;
    uint32_t count = 0;
    // Notes an overflow instead of writing past the array; the line is then refused as a whole
    // rather than passed on cut short.
    auto push = [&](uint8_t b) {
        if (count < ElmLineRecord::kMaxBytes) {
            record->bytes[count++] = b;
        } else {
            too_long = true;
        }
    };
    uint32_t i = 0;
    if (ProtocolType() == kProtocolTypeIso15765_11Bit && brand_ != kElmBrandObdKey && n > 0 &&
        HexDigit(static_cast<uint8_t>(line[0])) >= 0) {
        push(static_cast<uint8_t>(HexDigit(static_cast<uint8_t>(line[0]))));
        // "7E8 06" gives 07 from the first digit; pairing then starts at the second one and yields
        // E8 and 06.
        i = 1;
    }
    bool half = false;
    int high = 0;
    for (; i < n && line[i] != '\r' && !too_long; ++i) {
        const int digit = HexDigit(static_cast<uint8_t>(line[i]));
        if (digit >= 0) {
            if (!half) {
                high = digit;
                half = true;
            } else {
                push(static_cast<uint8_t>(high * 16 + digit));
                half = false;
            }
        } else if (line[i] == ' ') {
            half = false;
        } else {
            // The pairing stops at the first foreign character, and the line goes on to the table
            // of status texts.
            clean = false;
            break;
        }
    }
    if (too_long) {
        ObdiiLog(kElmLevel,
                 "Elm32xReceiveBytesWithTimeout(): line too long for a message, refused\n");
        record->count = 0;
        return kElmLineOther;
    }
    // Set for status lines too. Outside 11-bit CAN, "DATAERROR" leaves a count of 1 with the byte
    // DA, read before the T stopped the pairing. The bytes therefore mean something only when the
    // result is kElmLineData.
    record->count = count;
    // A line holding just a carriage return has no bytes and so goes to the table, where it counts
    // as no data.
    if (count >= 1 && clean) return kElmLineData;

    struct Row {
        ElmLineResult result;
        bool contains;
        const char* text;
    };
    // The first matching row decides. Rows with contains set are looked for anywhere in the line;
    // the others have to equal the whole line, carriage return included.
    static const Row kRows[] = {
        {kElmLineNoData, false, "\r"},
        {kElmLineNoData, false, "NODATA\r"},
        {kElmLinePrompt, false, ">"},
        {kElmLineBusBusy, false, "BUSBUSY\r"},
        {kElmLineDataError, false, "DATAERROR\r"},
        {kElmLineDataErrorMarked, true, "<DATAERROR\r"},
        {kElmLineFbError, true, "FB ERROR\r"},
        {kElmLineBusError, false, "BUSERROR\r"},
        {kElmLineBusError, false, "BUSINIT:...ERROR\r"},
        {kElmLineBusError, false, "BUSINIT: ...ERROR\r"},
        {kElmLineBusError, false, "BUSINIT: ERROR\r"},
        {kElmLineBusInitOk, false, "BUSINIT:...OK\r"},
        {kElmLineBusInitOk, false, "BUSINIT: ...OK\r"},
        {kElmLineBusInitOk, false, "BUSINIT:OK\r"},
        {kElmLineBusInitOk, false, "BUSINIT: OK\r"},
        {kElmLineUnknownCommand, false, "?\r"},
        {kElmLineBufferFull, false, "BUFFERFULL\r"},
        {kElmLineCanError, false, "CANERROR\r"},
        {kElmLineRxError, false, "<RXERROR\r"},
        {kElmLineSearching, false, "SEARCHING...\r"},
        {kElmLineUnableToConnect, false, "UNABLETOCONNECT\r"},
    };
    for (const Row& row : kRows) {
        if (row.contains ? std::strstr(line, row.text) != nullptr
                         : std::strcmp(line, row.text) == 0) {
            return row.result;
        }
    }
    return kElmLineOther;
}

// ---- Identification ----

void ObdiiInterfaceElm32x::Elm32xGetElmVersion(const char* t) {
    version_major_ = 0;
    version_minor_ = 0;
    // Fits strings such as "ELM327 v1.5", with the major digit at index 8 and the minor one at
    // index 10. Any other form leaves the version at 0.0, which is below the version that the
    // switch to the fast rate asks for.
    if (std::strlen(t) >= 11 && std::strncmp(t, "ELM32", 5) == 0 && t[6] == ' ' && t[7] == 'v' &&
        t[9] == '.') {
        version_major_ = static_cast<uint8_t>(t[8] - '0');
        version_minor_ = static_cast<uint8_t>(t[10] - '0');
        ObdiiLog(kElmLevel, "ELM IC version is v%d.%d\n", version_major_, version_minor_);
    }
}

bool ObdiiInterfaceElm32x::Elm32xClassifyElmType(const char* text) {
    struct Row {
        bool contains;
        const char* text;
        uint32_t type;
        uint32_t brand;
        const char* log;
    };
    // The first match wins. The brand names are searched anywhere in the text and come before the
    // ELM rows, which have to match at its start. An adaptor whose text holds both is therefore
    // taken for the brand, whose commands partly differ.
    static const Row kRows[] = {
        {true, "AGV4000", kElmIc327, kElmBrandAgv, "ELM IC Type is AGV4000\n"},
        {true, "AGV2055", kElmIc323, kElmBrandAgv, "ELM IC Type is AGV2055\n"},
        {true, "OBDPro", kElmIc327, kElmBrandObdPro, "ELM IC Type is OBDPro\n"},
        {true, "OBDKey", kElmIc327, kElmBrandObdKey, "ELM IC Type is OBDKey\n"},
        {false, "ELM320", kElmIc320, kElmBrandElm, "ELM IC Type is 320\n"},
        {false, "ELM322", kElmIc322, kElmBrandElm, "ELM IC Type is 322\n"},
        {false, "ELM323", kElmIc323, kElmBrandElm, "ELM IC Type is 323\n"},
        {false, "ELM327", kElmIc327, kElmBrandElm, "ELM IC Type is 327\n"},
    };
    for (const Row& row : kRows) {
        const bool match = row.contains ? Contains(text, row.text)
                                        : std::strncmp(text, row.text, std::strlen(row.text)) == 0;
        if (match) {
            ic_type_ = row.type;
            brand_ = row.brand;
            ObdiiLog(kElmLevel, "%s", row.log);
            return true;
        }
    }
    ic_type_ = kElmIcUnknown;
    brand_ = kElmBrandElm;
    return false;
}

bool ObdiiInterfaceElm32x::Elm32xIsSupportedElmIC() {
    ObdiiLog(kElmLevel, "Elm32xIsSupportedElmIC()\n");
    // The result can be ignored, because a failed request leaves ic_type_ unknown and so ends in
    // the default case.
    Elm32xGetElmType(kCommandTimeoutMs);
    switch (ic_type_) {
        case kElmIc320:
            ObdiiLog(kElmLevel, "Found supported ELM IC (ELM320 SAE-J1850 PWM)!\n");
            return true;
        case kElmIc322:
            ObdiiLog(kElmLevel, "Found supported ELM IC (ELM322 SAE-J1850 VPW)!\n");
            return true;
        case kElmIc323:
            ObdiiLog(kElmLevel, "Found supported ELM IC (ELM323 ISO-9141-2)!\n");
            return true;
        case kElmIc327:
            ObdiiLog(kElmLevel, "Found supported ELM IC (ELM327 PWM,VPW,ISO,KWP,CAN)!\n");
            return true;
        default:
            ObdiiLog(kElmLevel, "Supported ELM IC not found!\n");
            ObdiiLog(1, "Unknown ELM interface detected!\n");
            return false;
    }
}

bool ObdiiInterfaceElm32x::Elm32xIsElmAtLeast(uint32_t type, uint32_t brand, uint8_t major,
                                              uint8_t minor) const {
    // Type and brand both have to match, so a compatible adaptor of another brand does not pass
    // for a genuine chip of that version.
    if (ic_type_ != type || brand_ != brand) return false;
    // One version number: v2.0 is newer than v1.2.
    return version_major_ > major || (version_major_ == major && version_minor_ >= minor);
}

// ---- Detection and connection ----

ObdiiResultCode ObdiiInterfaceElm32x::ApplyNeededSettings() {
    ObdiiLog(kElmLevel, "ApplyNeededSettings()\n");
    // Echo comes first, because WriteString checks it for the commands that follow on a serial
    // port. A chip with echo off answers ATE1 without repeating it; WriteString takes that as an
    // invalid echo and sends the command again, this time with echo on.
    if (!Elm32xEnableEcho(ExpectsEcho(), kCommandTimeoutMs) ||
        !Elm32xEnableLineFeeds(false, kCommandTimeoutMs)) {
        return kObdiiInterfaceCommFailure;
    }
    // Identification has to precede the next step, which depends on the chip type and, for the
    // form of its command, on the brand.
    if (!Elm32xIsSupportedElmIC()) return kObdiiInterfaceNotSupported;
    if (ic_type_ == kElmIc327 && !Elm32xElm327EnableCanAutoFormatting(true)) {
        return kObdiiInterfaceCommFailure;
    }
    if (!Elm32xShowHeaders(true)) return kObdiiInterfaceCommFailure;
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInterfaceElm32x::Elm32xDetectElmBaudRate() {
    ObdiiLog(kElmLevel, "Elm32xDetectElmBaudRate()\n");
    ObdiiDataPort* port = GetDataPort();
    if (port == nullptr) {
        ObdiiLog(kElmLevel, "Data port not open!\n");
        return kObdiiInvalidDataPortType;
    }
    const bool serial = IsSerial(port);
    const bool tcp = port->GetDataPortType() == ObdiiDataPort::kTcp;
    // A known rate is only set on the port; the adaptor is not asked anything. Elm32xReEstablish
    // clears the rate first to force a real detection. Over TCP the detection runs each time.
    if (detected_baud_rate_ != 0 && serial) {
        LogElmRule();
        ObdiiLog(kElmLevel, "Baud rate already detected at %u baud...\n", detected_baud_rate_);
        LogElmRule();
        return SetSerialRate(port, detected_baud_rate_) ? kObdiiSuccess : kObdiiCommPortConfigError;
    }
    // Over TCP there is no rate to search, so one pass is enough.
    const uint32_t candidates = tcp ? 1 : 3;
    const uint32_t timeout = tcp ? kTcpDetectTimeoutMs : kSerialDetectTimeoutMs;
    for (uint32_t i = 0; i < candidates; ++i) {
        const uint32_t rate = tcp ? 0 : kSerialBaudRates[i];
        LogElmRule();
        ObdiiLog(kElmLevel, "Trying %u baud...\n", rate);
        LogElmRule();
        if (serial && !SetSerialRate(port, rate)) return kObdiiCommPortConfigError;
        // After a try at another rate the chip may hold half a garbled command. The carriage
        // return ends it, and the flush below discards the chip's complaint.
        if (i > 0) {
            port->WriteByte('\r');
            SleepMs(50);
        }
        port->Flush();
        // The result is not checked; whether the rate is right is decided by the line feed command
        // and the identification that follow.
        Elm32xEnableEcho(ExpectsEcho(), timeout);
        port->Flush();
        // Both have to succeed: an OK alone is not enough, the adaptor must also identify itself
        // as a known type.
        if (Elm32xEnableLineFeeds(false, timeout) && Elm32xGetElmType(timeout)) {
            ObdiiLog(kElmLevel, "%u baud worked!\n", rate);
            detected_baud_rate_ = rate;
            // Runs after the identification because it reads ic_type_ and brand_.
            ready_or_not_ = Elm32xIsReadyOrNotDevice();
            return kObdiiSuccess;
        }
    }
    return kObdiiInterfaceCommFailure;
}

bool ObdiiInterfaceElm32x::Elm32xIsReadyOrNotDevice() {
    ObdiiLog(kElmLevel, "Elm32xIsReadyOrNotDevice()\n");
    ObdiiDataPort* port = GetDataPort();
    if (!IsSerial(port)) {
        ObdiiLog(kElmLevel,
                 "Elm32xIsReadyOrNotDevice() Data port type isn't RS232, can't be a RoN device!\n");
        return false;
    }
    if (ic_type_ != kElmIc327 || brand_ != kElmBrandElm) {
        ObdiiLog(kElmLevel,
                 "Elm32xIsReadyOrNotDevice() ELM IC type isn't a real ELM327, can't be a "
                 "RoN device!\n");
        return false;
    }
    static const uint8_t kProbe[2] = {0x01, 0x03};
    // Written directly to the port and not through WriteString, since these are raw bytes without
    // a carriage return or a text echo.
    if (!port->WriteBuffer(kProbe, 2)) {
        ObdiiLog(kElmLevel, "Elm32xIsReadyOrNotDevice() Failed to send request!\n");
        return false;
    }
    uint8_t answer[4];
    uint32_t n = 0;
    Stopwatch watch;
    watch.Start();
    // The 200 ms cover all four bytes together, not each one.
    while (n < 4 && watch.ElapsedMs() < 200) {
        if (port->ReadByte(&answer[n])) ++n;
    }
    if (n < 4) {
        ObdiiLog(kElmLevel, "Elm32xIsReadyOrNotDevice() Failed to read response!\n");
        return false;
    }
    // Only the first two bytes decide; the other two have to arrive but are not examined.
    if (answer[0] != 0x01 || answer[1] != 0x83) {
        ObdiiLog(kElmLevel, "Elm32xIsReadyOrNotDevice() Incorrect Ready-or-Not response!\n");
        return false;
    }
    ObdiiLog(kElmLevel, "Elm32xIsReadyOrNotDevice() Successfully detected RoN device!!\n");
    SleepMs(1400);
    static const uint8_t kClear[2] = {'A', '\r'};
    if (!port->WriteBuffer(kClear, 2)) {
        ObdiiLog(kElmLevel,
                 "Elm32xIsReadyOrNotDevice() Failed to send command to clear ELM buffer!\n");
        return false;
    }
    BaseString text;
    // The answer to the lone "A" is read only to get it off the line, so neither its text nor a
    // time-out matters.
    WaitForPrompt(&text, kCommandAnswerSize, kCommandTimeoutMs, '>');
    // The settings are sent again after the probe. A failure here does not change the result, and
    // the connection sequence applies and checks them once more.
    ApplyNeededSettings();
    return true;
}

void ObdiiInterfaceElm32x::NotifyConnectionState(bool connected) {
    // The qualified name calls the base class version, which takes a number.
    ObdiiInterface::NotifyConnectionState(connected ? 1 : 0);
}

ObdiiResultCode ObdiiInterfaceElm32x::Elm32xEstablishElmConnection(ObdiiProtocolCode protocol) {
    ObdiiLog(kElmLevel, "Elm32xEstablishElmConnection(0x%08x)\n", protocol);
    ObdiiResultCode result = Elm32xDetectElmBaudRate();
    if (result != kObdiiSuccess) {
        // Only a failed detection reports "not connected". The later failures concern the settings
        // or the vehicle, and by then the adaptor itself has been found.
        NotifyConnectionState(false);
        return result;
    }
    NotifyConnectionState(true);
    GetDataPort()->Flush();
    result = ApplyNeededSettings();
    if (result != kObdiiSuccess) return result;

    if (protocol == kProtocolAllObdii) {
        // Only a genuine ELM327 goes through the manual bus initialisation; other brands and chip
        // types use Elm32xPerformBusInit.
        const bool genuine = ic_type_ == kElmIc327 && brand_ == kElmBrandElm;
        const bool found =
            genuine ? Elm32xPerformManualBusInit(protocol) : Elm32xPerformBusInit(protocol);
        if (!found) return kObdiiProtocolDetectError;
        const ObdiiProtocolCode detected = Elm32xGetProtocolTypeFromCar();
        // Zero means that no protocol could be read back, so the open fails although the bus
        // initialisation reported success.
        if (detected == 0) return kObdiiProtocolDetectError;
        current_protocol_ = detected;
    } else {
        result = ConnectOnSpecificProtocol(protocol);
        if (result != kObdiiSuccess) return result;
        current_protocol_ = protocol;
    }
    if (!Elm32xSetTimeoutFromOptions()) return kObdiiInterfaceCommFailure;

    // The rate is raised last, when the connection already works at the detected one. The results
    // are ignored, because a refused switch only means staying at the slower rate.
    if (IsSerial(GetDataPort())) {
        if (brand_ == kElmBrandObdPro) {
            ObdProSetBaudRate(6);
        } else if (brand_ == kElmBrandElm && Elm32xIsElmAtLeast(kElmIc327, kElmBrandElm, 1, 2)) {
            if (ready_or_not_) {
                ObdiiLog(kElmLevel,
                         "Not switching baud rates because it's a Ready-or-Not device!\n");
            } else {
                Elm327SetBaudRateDivisor(kElm327FastDivisor);
            }
        }
    }
    std::memset(last_header_, 0, sizeof last_header_);
    prompt_pending_ = false;
    reconnect_failures_ = 0;
    // Stores the protocol actually in use, so that a reconnect after a full search asks for this
    // one directly.
    reconnect_protocol_ = GetCurrentProtocol();
    return kObdiiSuccess;
}

// ---- Port search ----

void ObdiiInterfaceElm32x::SetWifiAdaptorHost(const char* special_port, const char* host) {
    WifiAdaptor* w = FindWifi(special_port);
    // An unknown name is ignored without notice.
    if (w != nullptr) w->host = host;
}

BaseString ObdiiInterfaceElm32x::GetWifiAdaptorHost(const char* special_port) {
    WifiAdaptor* w = FindWifi(special_port);
    return w != nullptr ? w->host : BaseString();
}

void ObdiiInterfaceElm32x::SetWifiAdaptorEndpoint(const char* special_port, const char* host,
                                                  uint16_t tcp_port) {
    WifiAdaptor* w = FindWifi(special_port);
    if (w == nullptr) return;
    w->host = host;
    w->tcp_port = tcp_port;
}

uint16_t ObdiiInterfaceElm32x::GetWifiAdaptorTcpPort(const char* special_port) {
    WifiAdaptor* w = FindWifi(special_port);
    // Zero stands for an unknown name.
    return w != nullptr ? w->tcp_port : 0;
}

StringArray ObdiiInterfaceElm32x::GetSearchCandidates() {
    StringArray ports = ObdiiDataPortRs232::EnumValidPorts();
    // The Wi-Fi names go behind the serial ports and are added only if not yet in the list, so the
    // search tries the local ports first.
    for (const char* special : {kRavkoWifiPort, kElmCanIIWlanPort, kElmCanWlanPort}) {
        if (!ports.Find(BaseString(special), nullptr, true)) ports.Add(BaseString(special));
    }
    return ports;
}

BaseString ObdiiInterfaceElm32x::GetPortDisplayName(const BaseString& port_name) {
    WifiAdaptor* w = FindWifi(port_name.c_str());
    return w != nullptr ? BaseString(w->display_name) : port_name;
}

ObdiiResultCode ObdiiInterfaceElm32x::Elm32xSearchDataPorts() {
    ObdiiLog(1, "Searching for %s interface...", GetName().c_str());
    StringArray candidates = GetSearchCandidates();
    for (uint32_t i = 0; i < candidates.Count(); ++i) {
        const BaseString& name = *candidates.Item(i);
        const BaseString display = GetPortDisplayName(name);
        ObdiiLog(1, "Checking %s...", display.c_str());
        ObdiiDataPort* port = nullptr;
        BaseString opened_by = name;
        WifiAdaptor* wifi = FindWifi(name.c_str());
        if (wifi != nullptr) {
            port = CreateTcpDataPort(
                SocketAddress(wifi->host, wifi->tcp_port, SocketAddress::kFamilyIpv4), 1000);
            opened_by = BaseString::Formatted("tcp://%s:%u", wifi->host.c_str(),
                                              static_cast<unsigned>(wifi->tcp_port));
        } else {
            port = CreateSerialDataPort(name);
        }
        if (port != nullptr) {
            // The port is installed before it is tested, because the detection and the command
            // layer reach it through GetDataPort.
            SetDataPort(port);
            if (Elm32xDetectElmBaudRate() == kObdiiSuccess) {
                ObdiiLog(1, "Found %s interface on %s!", GetName().c_str(), display.c_str());
                // A reconnect goes back to the port found, not through the search again.
                SetDataPortName(opened_by);
                return kObdiiSuccess;
            }
            // Takes the unsuccessful port out again, so that a search without a result ends with
            // no port installed. Elm32xReEstablish and the next open both test for that.
            SetDataPort(nullptr);
        }
        ObdiiLog(1, "%s interface not found on %s!", GetName().c_str(), display.c_str());
    }
    return kObdiiInterfaceNotFound;
}

ObdiiResultCode ObdiiInterfaceElm32x::Elm32xOpenConnection(ObdiiProtocolCode protocol) {
    ObdiiLog(kElmLevel, "Elm32xOpenConnection()\n");
    // A port given by the caller is used as it is; the search runs only without one.
    if (GetDataPort() == nullptr) {
        ObdiiResultCode result = Elm32xSearchDataPorts();
        if (result != kObdiiSuccess) return result;
    }
    ObdiiResultCode result = Elm32xEstablishElmConnection(protocol);
    if (result != kObdiiSuccess) return result;
    ObdiiLog(kElmLevel, "OBD-II connection opened successfully!\n");
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInterfaceElm32x::Elm32xCloseConnection() {
    ObdiiLog(kElmLevel, "Elm32xCloseConnection()\n");
    // Has to come before the fields are cleared, because it depends on ic_type_. Its result does
    // not matter, as the state is dropped either way.
    if (ic_type_ == kElmIc327 && GetDataPort() != nullptr) Elm32xElm327ProtocolClose();
    current_protocol_ = 0;
    std::memset(last_header_, 0, sizeof last_header_);
    ic_type_ = kElmIcUnknown;
    brand_ = kElmBrandElm;
    version_major_ = 0;
    version_minor_ = 0;
    // Makes the next open detect the rate again. The port itself stays installed.
    detected_baud_rate_ = 0;
    headers_shown_ = false;
    frame_helper_.Reset();
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInterfaceElm32x::Elm32xReEstablish() {
    // With the old rate kept, the detection would report success without asking the adaptor
    // whether it is back.
    detected_baud_rate_ = 0;
    prompt_pending_ = false;
    if (!GetDataPortName().IsEmpty()) {
        // Every try opens the port again by its name: the descriptor or connection of an
        // adaptor that went away never answers again, a new one reaches it once it is back.
        if (!ReopenDataPort()) {
            ObdiiLog(1, "%s interface not found on %s!", GetName().c_str(),
                     GetPortDisplayName(GetDataPortName()).c_str());
            ++reconnect_failures_;
            return kObdiiDataPortOpenFailed;
        }
    } else {
        // Used when the port has no name to reopen. Four failed tries go to the same port; the
        // fifth call drops it and starts a new search, with the count back at 0.
        if (reconnect_failures_ > 3) {
            Elm32xCloseConnection();
            SetDataPort(nullptr);
            reconnect_failures_ = 0;
        }
        if (GetDataPort() == nullptr) {
            ObdiiResultCode result = Elm32xSearchDataPorts();
            // The presence of a port decides here; the search's result is passed on only when none
            // was found.
            if (GetDataPort() == nullptr) return result;
        }
    }
    // Uses the protocol stored by the last successful open. On success this call also sets
    // reconnect_failures_ back to 0.
    ObdiiResultCode result = Elm32xEstablishElmConnection(reconnect_protocol_);
    if (result != kObdiiSuccess) {
        ++reconnect_failures_;
        return result;
    }
    return kObdiiSuccess;
}
