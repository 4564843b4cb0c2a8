// The ELM32x driver's protocol detection (a bus initialisation by the adaptor's own search, or
// the ELM327's trial of one protocol after the other) and its selection of a given protocol.
#include <cstring>

#include "adaptors/elm32x_driver.h"
#include "adaptors/ports/data_port.h"
#include "base/clock.h"
#include "engine/core/obdii_log.h"

namespace {

const uint32_t kProtocolsLevel = 7;

// A line of 118 "=" characters around a detection step.
void LogProtocolsRule() {
    ObdiiLog(kProtocolsLevel, "%s\n",
             "==========================================================="
             "===========================================================");
}

// One row ties the ELM327's own protocol number to this program's protocol code and to the log
// text. The text carries its own line feed and is printed as a plain string.
struct ElmProtocol {
    uint32_t number;
    ObdiiProtocolCode code;
    const char* log;
};

// Both lookups scan for an equal number, so the order of the rows does not matter. No row has
// number 0, which is what the describe methods return when they cannot tell, so 0 falls through to
// "unknown" in both lookups.
const ElmProtocol kElmProtocols[] = {
    {1, kProtocolObdiiJ1850Pwm, "ELM327 protocol type PWM\n"},
    {2, kProtocolObdiiJ1850Vpw, "ELM327 protocol type VPW\n"},
    {3, kProtocolObdiiIso9141SlowInit, "ELM327 protocol type ISO9141\n"},
    {4, kProtocolObdiiIso14230SlowInit, "ELM327 protocol type ISO14230 (Slow Init)\n"},
    {5, kProtocolObdiiIso14230FastInit, "ELM327 protocol type ISO14230 (Fast Init)\n"},
    {6, kProtocolObdiiIso15765_11Bit500, "ELM327 protocol type CAN 11-bit (500Kbps)\n"},
    {7, kProtocolObdiiIso15765_29Bit500, "ELM327 protocol type CAN 29-bit (500Kbps)\n"},
    {8, kProtocolObdiiIso15765_11Bit250, "ELM327 protocol type CAN 11-bit (250Kbps)\n"},
    {9, kProtocolObdiiIso15765_29Bit250, "ELM327 protocol type CAN 29-bit (250Kbps)\n"},
};

// kSkip marks a slot that does nothing until a real step is copied over it.
enum StepAction { kSkip, kTryProtocol, kDelay };

// value depends on action: an ELM protocol number for kTryProtocol, milliseconds for kDelay, and
// unread for kSkip.
struct ProtocolStep {
    StepAction action;
    uint32_t value;
    const char* text;
};

// The manual trial runs these from top to bottom and stops at the first protocol that answers.
// Elm32xManualBusInitTryAllProtocols addresses rows 0, 1, 10 and 11 by index, so inserting,
// removing or moving a row means adjusting those indexes too.
const ProtocolStep kSteps[] = {
    {kSkip, 0, "11-bit CAN Placeholder"},
    {kSkip, 0, "29-bit CAN Placeholder"},
    {kTryProtocol, 2, "Trying J1850-VPW"},
    {kTryProtocol, 1, "Trying J1850-PWM"},
    {kTryProtocol, 3, "Trying ISO-9141"},
    {kDelay, 5000, "Delaying for five seconds"},
    {kTryProtocol, 4, "Trying ISO-14230 (Slow)"},
    {kDelay, 1000, "Delaying for one second"},
    {kTryProtocol, 5, "Trying ISO-14230 (Fast)"},
    {kDelay, 1000, "Delaying for one second"},
    {kTryProtocol, 6, "Trying CAN (11-bit 500Kbps)"},
    {kTryProtocol, 7, "Trying CAN (29-bit 500Kbps)"},
    {kTryProtocol, 8, "Trying CAN (11-bit 250Kbps)"},
    {kTryProtocol, 9, "Trying CAN (29-bit 250Kbps)"},
};

bool Has(const BaseString& text, const char* fragment) { return text.FindText(fragment) >= 0; }

}  // namespace

// A linear search of the table: 6 gives the 11-bit 500 kbit/s CAN code, while 0 or 10 matches no
// row and gives 0.
ObdiiProtocolCode ObdiiInterfaceElm32x::ElmProtocolToCode(uint32_t elm_protocol) {
    for (const ElmProtocol& p : kElmProtocols) {
        if (p.number == elm_protocol) return p.code;
    }
    return 0;
}

// Success is judged from the answer to a single "0100" request: a reply that arrives with its
// prompt and is not an error text. A failed write or a missing prompt uses up one of the three
// attempts without a reset. The call blocks: three full waits alone take a minute.
bool ObdiiInterfaceElm32x::Elm32xPerformBusInit(ObdiiProtocolCode protocol) {
    ObdiiLog(kProtocolsLevel, "Elm32xPerformBusInit(0x%08x)\n", protocol);
    for (int attempt = 0; attempt < 3; ++attempt) {
        ObdiiLog(kProtocolsLevel, "Sending Mode $01 Pid $00 to start bus init...\n");
        if (!WriteString("0100\r", 500)) continue;
        ObdiiLog(kProtocolsLevel, "Waiting 20 seconds for bus initialization...\n");
        BaseString reply;
        // False also when 250 bytes arrive without a prompt, so an overlong reply counts as a
        // failed attempt. The size parameter is a uint8_t, so it cannot be raised above 255.
        if (!WaitForPrompt(&reply, 250, 20000, '>')) continue;
        ObdiiLog(kProtocolsLevel, "Got reply: %s\n", reply.c_str());
        if (!IsErrorResponse(reply.c_str())) {
            ObdiiLog(kProtocolsLevel, "Bus initialization worked.\n");
            return true;
        }
        // Protocol 0 is the ELM327's automatic search. It is set again after each error reply, the
        // last one included, so a failed call does not leave the chip tied to one protocol. If the
        // chip refuses even this, further attempts are given up.
        if (GetIcType() == kElmIc327 && !Elm32xElm327SetProtocolAuto(0)) return false;
        if (attempt == 2) break;
        // Only the third attempt is preceded by the pause. After an error on attempt 0 the chip is
        // reset at once; after one on attempt 1 it rests 6 seconds first; after one on attempt 2
        // the loop has already ended.
        if (attempt == 1) {
            ObdiiLog(kProtocolsLevel, "Bus init failed. Trying again in 6 seconds.\n");
            SleepMs(6000);
        }
        ObdiiLog(kProtocolsLevel, "Bus init failed. Resetting ELM chip.\n");
        // A reset puts the chip back to its default settings, so the needed ones must follow
        // before the next request is written.
        Elm32xResetDevice();
        ApplyNeededSettings();
    }
    ObdiiLog(kProtocolsLevel, "Bus initialization failed.\n");
    return false;
}

// Wraps the trial of all protocols in the steps that must surround it: memory off before, memory
// on after, and a reset if nothing answered. After a success there is no reset, because that would
// lose the protocol just found.
bool ObdiiInterfaceElm32x::Elm32xPerformManualBusInit(ObdiiProtocolCode protocol) {
    ObdiiLog(kProtocolsLevel, "Elm32xPerformManualBusInit(0x%08x)\n", protocol);
    if (GetIcType() != kElmIc327) {
        ObdiiLog(kProtocolsLevel, "Error: manual bus initialization only works for the ELM327!\n");
        return false;
    }
    ObdiiLog(kProtocolsLevel, "Disabling memory function for manual bus initialization...\n");
    // With its memory on, the ELM327 may store a protocol it has used as the one to start with
    // later. Turning it off keeps the trials from being remembered.
    if (!Elm327EnableMemory(false)) {
        ObdiiLog(kProtocolsLevel, "Error disabling memory function!\n");
        return false;
    }
    const bool found = Elm32xManualBusInitTryAllProtocols(protocol);
    ObdiiLog(kProtocolsLevel, "Re-enabling memory function...\n");
    // Done before the result is looked at, so that memory comes back on after success and failure
    // alike. If this command fails the method reports false, even when a protocol was found.
    if (!Elm327EnableMemory(true)) {
        ObdiiLog(kProtocolsLevel, "Error re-enabling memory function!\n");
        return false;
    }
    if (found) return true;
    ObdiiLog(kProtocolsLevel, "Manual bus initialization failed. Resetting ELM device...\n");
    Elm32xResetDevice();
    ApplyNeededSettings();
    return false;
}

// Returns true with the chip still set to the protocol that answered. With all steps in use there
// are eleven trials of up to 6 seconds and 7 seconds of delays, so a search without any answer can
// block for well over a minute.
bool ObdiiInterfaceElm32x::Elm32xManualBusInitTryAllProtocols(ObdiiProtocolCode protocol) {
    ObdiiLog(kProtocolsLevel, "Elm32xManualBusInitTryAllProtocols(0x%08x)\n", protocol);
    // A local copy, because the first two slots may be overwritten below while the shared table
    // stays constant.
    ProtocolStep steps[sizeof kSteps / sizeof kSteps[0]];
    std::memcpy(steps, kSteps, sizeof steps);
    // A version 1.3 or later tries 500 kbit/s CAN first (and again later).
    if (Elm32xIsElmAtLeast(kElmIc327, kElmBrandElm, 1, 3)) {
        // Rows 10 and 11 are protocols 6 and 7, the 11-bit and 29-bit forms at 500 kbit/s. On
        // other chips both slots remain kSkip and the search begins with J1850 VPW.
        steps[0] = kSteps[10];
        steps[1] = kSteps[11];
    }
    for (const ProtocolStep& step : steps) {
        if (step.action == kSkip) continue;
        LogProtocolsRule();
        ObdiiLog(kProtocolsLevel, "Elm32xManualBusInitTryAllProtocols() %s...\n", step.text);
        LogProtocolsRule();
        // A delay runs even when the trial before it could not be sent, since a failed trial
        // merely moves on to the next step.
        if (step.action == kDelay) {
            SleepMs(step.value);
            continue;
        }
        // Catches an action added to StepAction without handling here; the step is logged and
        // passed over.
        if (step.action != kTryProtocol) {
            ObdiiLog(kProtocolsLevel, "ERROR: UNKNOWN ELM PROTOCOL ACTION TYPE!\n");
            continue;
        }
        if (!Elm327TryProtocol(static_cast<int>(step.value))) continue;
        ObdiiLog(kProtocolsLevel, "Sending Mode $01 Pid $00 to start manual bus init...\n");
        if (!WriteString("0100\r", 500)) continue;
        ObdiiLog(kProtocolsLevel, "Waiting 6 seconds for manual bus initialization...\n");
        BaseString reply;
        if (!WaitForPrompt(&reply, 250, 6000, '>')) continue;
        ObdiiLog(kProtocolsLevel, "Got reply: %s\n", reply.c_str());
        if (!IsErrorResponse(reply.c_str())) {
            ObdiiLog(kProtocolsLevel, "Manual bus initialization worked.\n");
            return true;
        }
        // Reached only for a reply that IsErrorResponse has already taken as an error. The
        // settings are applied again so that the remaining steps run with them, and the search
        // goes on with the next step rather than repeating this one.
        if (IsErr94Response(reply.c_str())) {
            ObdiiLog(kProtocolsLevel,
                     "ERR94 DETECTED!!!*********************************************************"
                     "***********\n");
            ObdiiLog(kProtocolsLevel, "Re-applying needed settings...\n");
            ApplyNeededSettings();
            ObdiiLog(kProtocolsLevel,
                     "ERR94 HANDLED - RESUMING DETECTION PROCESS...*****************************"
                     "***********\n");
        }
    }
    return false;
}

// Works from the descriptive text, so no OK test is asked for. CAN needs three fragments together:
// a text with "15765-4", "29 bit ID" and "250K" gives 9. A failed command or a text that matches
// nothing gives 0.
uint32_t ObdiiInterfaceElm32x::Elm32xElm327DescribeProtocol() {
    BaseString text;
    if (!AtCommand("ATDP\r", false, 500, 100, &text)) return 0;
    if (Has(text, "J1850 PWM")) return 1;
    if (Has(text, "J1850 VPW")) return 2;
    if (Has(text, "9141-2")) return 3;
    if (Has(text, "14230-4") && Has(text, "slow")) return 4;
    if (Has(text, "14230-4") && Has(text, "fast")) return 5;
    if (Has(text, "15765-4") && Has(text, "11 bit ID") && Has(text, "250K")) return 8;
    if (Has(text, "15765-4") && Has(text, "11 bit ID") && Has(text, "500K")) return 6;
    if (Has(text, "15765-4") && Has(text, "29 bit ID") && Has(text, "250K")) return 9;
    if (Has(text, "15765-4") && Has(text, "29 bit ID") && Has(text, "500K")) return 7;
    return 0;
}

// Reads one digit after an optional prefix letter, which the ELM327 uses to mark a protocol found
// automatically: "A6" and "6" both give 6. For the AGV brand the command is ATN and the letter is
// F. Anything but a digit in that place gives 0.
uint32_t ObdiiInterfaceElm32x::Elm32xElm327DescribeProtocolByNumber() {
    const bool agv = GetBrand() == kElmBrandAgv;
    BaseString text;
    if (!AtCommand(agv ? "ATN\r" : "ATDPN\r", false, 500, 50, &text)) return 0;
    const char* p = text.c_str();
    if (*p == (agv ? 'F' : 'A')) ++p;
    return *p >= '0' && *p <= '9' ? static_cast<uint32_t>(*p - '0') : 0;
}

// The ELM320 and ELM322 each speak one protocol, so the chip type settles the answer without any
// traffic. The ELM323 has to look at a reply from the car, and the ELM327 is asked what it
// selected. 0 means undetermined.
ObdiiProtocolCode ObdiiInterfaceElm32x::Elm32xGetProtocolTypeFromCar() {
    ObdiiLog(kProtocolsLevel, "Elm32xGetProtocolTypeFromCar()\n");
    switch (GetIcType()) {
        case kElmIc320:
            ObdiiLog(kProtocolsLevel, "ELM320 protocol type PWM\n");
            return kProtocolObdiiJ1850Pwm;
        case kElmIc322:
            ObdiiLog(kProtocolsLevel, "ELM322 protocol type VPW\n");
            return kProtocolObdiiJ1850Vpw;
        case kElmIc323: {
            if (!Elm32xSetWakeFromOptions()) return 0;
            const ObdiiProtocolCode code = Elm32xIsItIsoOrKwp();
            ObdiiLog(kProtocolsLevel, (code & 0xFF) == kProtocolTypeIso14230
                                          ? "ELM323 protocol type ISO14230\n"
                                          : "ELM323 protocol type ISO9141\n");
            return code;
        }
        case kElmIc327: {
            // OBDKey adaptors are asked for the text form, all other brands for the number; both
            // give the same numbering, so one table lookup serves both.
            const uint32_t n = GetBrand() == kElmBrandObdKey
                                   ? Elm32xElm327DescribeProtocol()
                                   : Elm32xElm327DescribeProtocolByNumber();
            for (const ElmProtocol& p : kElmProtocols) {
                if (p.number == n) {
                    ObdiiLog(kProtocolsLevel, "%s", p.log);
                    return p.code;
                }
            }
            ObdiiLog(kProtocolsLevel, "ELM327 protocol type UNKNOWN\n");
            return 0;
        }
        default: ObdiiLog(kProtocolsLevel, "ELM32x protocol type UNKNOWN\n"); return 0;
    }
}

// Tells the two protocols apart by the first header byte of a reply, which is why headers are
// switched on first. They are still on when the method returns.
ObdiiProtocolCode ObdiiInterfaceElm32x::Elm32xIsItIsoOrKwp() {
    ObdiiLog(kProtocolsLevel, "Elm32xIsItIsoOrKwp()\n");
    ObdiiLog(kProtocolsLevel, "Showing headers...\n");
    Elm32xShowHeaders(true);
    ObdiiLog(kProtocolsLevel, "Sending Mode $01 Pid $00...\n");
    if (!WriteString("0100\r", 500)) return 0;
    ObdiiLog(kProtocolsLevel, "Receiving reply...\n");
    ElmLineRecord record;
    // The first line must already be data; any other result, a status text included, ends the test
    // with 0.
    if (Elm32xReceiveBytesWithTimeout(&record, 100, 500) != kElmLineData) return 0;
    BaseString rest;
    // Reads the rest of the answer up to the prompt, so that it is not taken for the answer to the
    // next command. Its result does not affect the decision.
    WaitForPrompt(&rest, 100, 500, '>');
    ObdiiLog(kProtocolsLevel, "Got reply, length = 0x%02X\n", record.count);
    if (record.count == 0 || record.count >= 128) return 0;
    ObdiiLog(kProtocolsLevel, "Header byte is 0x%02X\n", record.bytes[0]);
    // ISO 9141-2 replies begin with 0x48, whereas ISO 14230 replies begin with a format byte. Any
    // value other than 0x48 is therefore taken as ISO 14230, and reported with the fast-init code.
    if (record.bytes[0] == 0x48) {
        ObdiiLog(kProtocolsLevel, "Protocol type is ISO9141\n");
        return kProtocolObdiiIso9141SlowInit;
    }
    ObdiiLog(kProtocolsLevel, "Protocol type is ISO14230\n");
    return kProtocolObdiiIso14230FastInit;
}

// Unpacks the protocol code by byte: type in the lowest, then pin assignment, initialisation flags
// and rate in the highest. Every combination it refuses is refused before the adaptor gets a
// command. The method sends no "0100" request itself, unlike the detection methods.
ObdiiResultCode ObdiiInterfaceElm32x::ConnectOnSpecificProtocol(ObdiiProtocolCode protocol) {
    ObdiiLog(kProtocolsLevel, "ConnectOnSpecificProtocol(0x%08x)\n", protocol);
    if (GetIcType() != kElmIc327) return kObdiiInterfaceNotSupported;
    if (((protocol >> 8) & 0xFF) != 0) {
        ObdiiLog(kProtocolsLevel, "ConnectOnSpecificProtocol() Unsupported pin assignment!");
        return kObdiiProtocolNotSupported;
    }
    const uint32_t init = (protocol >> 16) & 0xFF;
    const uint32_t rate = (protocol >> 24) & 0xFF;
    int n = 0;
    // Stays true for J1850 and CAN; only the ISO cases can clear it, when the code's flags ask for
    // an initialisation.
    bool bypass = true;
    switch (protocol & 0xFF) {
        case kProtocolTypeJ1850Vpw: n = 2; break;
        case kProtocolTypeJ1850Pwm: n = 1; break;
        case kProtocolTypeIso9141:
        case kProtocolTypeFordIso9141:
            if (init & 0x04) {
                ObdiiLog(kProtocolsLevel,
                         "ConnectOnSpecificProtocol() Invalid combination of ISO-9141 and fast "
                         "init!");
                return kObdiiInvalidProtocol;
            }
            n = 3;
            // Flag 0x02 keeps the bus initialisation: init 0x02 makes bypass false, init 0 leaves
            // it true.
            bypass = (init & 0x02) == 0;
            break;
        case kProtocolTypeIso14230:
            n = 5;
            // Either flag is enough here: init 0x04 & 0x06 is 4, so bypass is false and the
            // initialisation is kept.
            bypass = (init & 0x06) == 0;
            break;
        case kProtocolTypeIso15765_11Bit:
            if (rate != 0x41 && rate != 0x42) {
                ObdiiLog(kProtocolsLevel,
                         "ConnectOnSpecificProtocol() Invalid baud rate for 11-bit CAN!");
                return kObdiiInvalidProtocol;
            }
            // Rate 0x41 selects the 500 kbit/s row and 0x42 the 250 kbit/s row, as the check above
            // leaves no other value.
            n = rate == 0x41 ? 6 : 8;
            break;
        case kProtocolTypeIso15765_29Bit:
            if (rate != 0x41 && rate != 0x42) {
                ObdiiLog(kProtocolsLevel,
                         "ConnectOnSpecificProtocol() Invalid baud rate for 29-bit CAN!");
                return kObdiiInvalidProtocol;
            }
            n = rate == 0x41 ? 7 : 9;
            break;
        default:
            ObdiiLog(kProtocolsLevel, "ConnectOnSpecificProtocol() Unknown protocol!");
            return kObdiiProtocolNotSupported;
    }
    if (bypass && !BypassInit()) return kObdiiInterfaceCommFailure;
    if (!Elm327EnableMemory(false)) return kObdiiInterfaceCommFailure;
    // The result is held back until memory is on again, so that a refused protocol does not leave
    // the adaptor with its memory off. A failure to turn it on takes precedence over the refusal
    // in the returned code.
    const bool tried = Elm327TryProtocol(n);
    if (!Elm327EnableMemory(true)) return kObdiiInterfaceCommFailure;
    if (!tried) return kObdiiProtocolDetectError;
    if (bypass && !BypassInit()) return kObdiiInterfaceCommFailure;
    ObdiiLog(kProtocolsLevel, "ConnectOnSpecificProtocol() Success!");
    return kObdiiSuccess;
}
