/*
 * Turns the text columns of a diagnostic system's database row into actions on the vehicle link.
 * The row's setters store the text, which is parsed when needed: addresses and protocol names on
 * request, filters when they are applied, and mode lists when codes are read or cleared. The
 * diagnostic session text is the exception and is split as it is set. Most actions reach the
 * interface or the trouble-code service through the shared context, so they fail with an error
 * code while that is not available. A session has to be initialized before its keep-alive is
 * called, because the keep-alive depends on the state left by the initialization.
 */
#include "engine/obdii_diagnostic_system.h"

#include "adaptors/interface_base.h"
#include "base/clock.h"
#include "engine/obdii_dtc_service.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_log.h"
#include "engine/obdii_services.h"
#include "engine/obdii_session.h"
#include "engine/obdii_database.h"

namespace {

// Gives "a,b" for two entries and an empty string for an empty list, for use in the log.
BaseString Joined(const StringArray& list) {
    BaseString text;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        if (i > 0) text.AppendChar(',');
        text.AppendString(*list.Item(i));
    }
    return text;
}

// Removes the space character alone; tabs and other white space stay.
BaseString WithoutSpaces(const BaseString& text) {
    BaseString out;
    for (int32_t i = 0; i < text.Length(); ++i) {
        if (text.c_str()[i] != ' ') out.AppendChar(text.c_str()[i]);
    }
    return out;
}

// Compares whole mode and filter names without regard to case, so "pass" matches PASS but "PASS "
// does not.
bool Is(const BaseString& entry, const char* name) { return entry.CompareNoCase(name) == 0; }

}  // namespace

// Reads digits up to the first character that is not one in the given base. "7E0" in base 16 gives
// 7, then 7 * 16 + 14 = 126, then 126 * 16 + 0 = 2016. Null text or text without leading digits
// gives 0, which cannot be told from a real 0. There is no prefix handling: "0x10" stops at the
// 'x' and gives 0.
uint32_t ObdiiParseUnsigned(const char* text, uint32_t base) {
    if (text == nullptr) return 0;
    while (*text == ' ') ++text;
    uint32_t value = 0;
    for (;; ++text) {
        const char c = *text;
        uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            break;
        }
        // Matters for bases below 10, where '8' or '9' may pass the test above without being a
        // digit of the base.
        if (digit >= base) break;
        // The value is unsigned, so a number too large for 32 bits wraps around without an error.
        value = value * base + digit;
    }
    return value;
}

// The '$' selects hexadecimal: "$10" is 16 and "10" is 10. It must be the very first character;
// with a space before it the decimal branch stops at the '$' and gives 0.
uint32_t ObdiiParseAddressText(const char* text) {
    if (text == nullptr) return 0;
    return text[0] == '$' ? ObdiiParseUnsigned(text + 1, 16) : ObdiiParseUnsigned(text, 10);
}

// Takes the context from the database, or none when there is no database.
ObdiiDiagnosticSystem::ObdiiDiagnosticSystem(ObdiiDatabase* database)
    : ObdiiDiagnosticSystem(database != nullptr ? database->GetContext() : nullptr, database) {}

// Starts with no session and no answered keep-alive; a lastKeepAliveMs_ of 0 lets the first
// keep-alive go out without waiting for the interval.
ObdiiDiagnosticSystem::ObdiiDiagnosticSystem(ObdiiLibraryContext* context, ObdiiDatabase* database)
    : context_(context),
      database_(database),
      priority_(0),
      sessionInterval_(0),
      lastKeepAliveMs_(0),
      sessionInitialized_(false) {}

ObdiiDiagnosticSystem::~ObdiiDiagnosticSystem() = default;

// Splits "(init, keep-alive, interval)", where the last two parts are optional. "(A, B, 2000)"
// gives init "A", keep-alive "B" and an interval of 2000 milliseconds; "(A)" sets just the init
// part. Text that is not enclosed in parentheses, null included, leaves the stored session as it
// was.
void ObdiiDiagnosticSystem::SetDiagnosticSession(const char* text) {
    const BaseString session(text ? text : "");
    if (!session.StartsWithChar('(') || !session.EndsWithChar(')')) return;
    const int32_t open = session.FindChar('(');
    const int32_t close = session.FindLastChar(')');
    if (close <= open) return;
    // Spaces are removed throughout, also inside a part, so "(10 03)" is stored as "1003".
    const BaseString inside = WithoutSpaces(session.Mid(open + 1, close - open - 1));
    // Cleared before the split because the shorter forms return early and would otherwise keep
    // parts of a session set before.
    sessionKeepAlive_.Clear();
    sessionInterval_ = 0;
    const int32_t first = inside.FindChar(',');
    if (first < 0) {
        sessionInit_ = inside;
        return;
    }
    sessionInit_ = inside.Left(first);
    const BaseString rest = inside.Mid(first + 1, inside.Length() - first - 1);
    const int32_t second = rest.FindChar(',');
    if (second < 0) {
        sessionKeepAlive_ = rest;
        return;
    }
    sessionKeepAlive_ = rest.Left(second);
    // Parsing stops at the first character that is not a digit, so anything after the number is
    // ignored. An interval of 0 switches the keep-alive off.
    sessionInterval_ = ObdiiParseUnsigned(rest.c_str() + second + 1, 10);
}

bool ObdiiDiagnosticSystem::IsFunctionalTarget() const {
    return targetAddress_.CompareNoCase("FUNC") == 0;
}

// A fixed address is returned whatever the protocol. "FUNC" stands for the functional address of
// the protocol's type, which differs between 11-bit CAN and the other types listed; an unlisted
// type is logged and gives 0.
uint32_t ObdiiDiagnosticSystem::GetTargetAddressForProtocol(ObdiiProtocolCode protocol) const {
    if (!IsFunctionalTarget()) return ObdiiParseAddressText(targetAddress_.c_str());
    switch (GetProtocolType(protocol)) {
        case kProtocolTypeIso15765_11Bit: return kFunctionalAddressCan11Bit;
        case kProtocolTypeJ1850Vpw:
        case kProtocolTypeJ1850Pwm:
        case kProtocolTypeIso9141:
        case kProtocolTypeIso14230:
        case kProtocolTypeIso15765_29Bit: return kFunctionalAddressOther;
        default:
            ObdiiLog(3, "Unsupported protocol type in ObdiiDiagnosticSystem::GetTargetAddress()\n");
            return 0;
    }
}

// The interface is needed only for a functional target, where the current protocol decides the
// address. A fixed address can therefore be read without a connection, while "FUNC" then gives 0.
uint32_t ObdiiDiagnosticSystem::GetTargetAddress() const {
    if (!IsFunctionalTarget()) return ObdiiParseAddressText(targetAddress_.c_str());
    ObdiiInterface* link = ObdiiServiceInterface(context_);
    if (link == nullptr) return 0;
    return GetTargetAddressForProtocol(link->GetCurrentProtocol());
}

uint32_t ObdiiDiagnosticSystem::GetResponseAddress() const {
    return ObdiiParseAddressText(responseAddress_.c_str());
}

// When the name cannot be resolved, a fresh empty array is returned, so that protocols added
// before the failure do not leak out as a partial set.
IntArray ObdiiDiagnosticSystem::GetProtocolSet() const {
    IntArray set;
    if (AddProtocolsFromName(protocolName_.c_str(), set) != kObdiiSuccess) return IntArray();
    return set;
}

// The leading "::" selects the free function; without it the name would refer to this member. The
// code is preset to 0xFFFFFFFF, which the caller gets when the lookup writes nothing.
ObdiiProtocolCode ObdiiDiagnosticSystem::GetProtocolCode() const {
    ObdiiProtocolCode code = 0xFFFFFFFFu;
    ::GetProtocolCode(protocolName_.c_str(), &code);
    return code;
}

// The protocol set is matched against the current protocol by type, not by exact code. No
// interface or an unresolvable protocol name counts as not supported.
bool ObdiiDiagnosticSystem::SupportsActiveProtocol() const {
    ObdiiInterface* link = ObdiiServiceInterface(context_);
    if (link == nullptr) return false;
    IntArray set;
    if (AddProtocolsFromName(protocolName_.c_str(), set) != kObdiiSuccess) return false;
    return IsProtocolTypeInSet(set, link->GetCurrentProtocol());
}

// Splits "KIND(first, second)" into its name and two addresses. "PASS($7E8, $7FF)" gives PASS,
// 0x7E8 and 0x7FF; "PASS($7E8)" gives 0 as the second number. A missing closing parenthesis is
// accepted, and then the rest of the text is the last argument. Spaces are stripped before the
// addresses are parsed, since the '$' has to come first there.
void ObdiiDiagnosticSystem::ParseMessageFilter(const BaseString& text, BaseString* kind,
                                               uint32_t* first, uint32_t* second) {
    const int32_t open = text.FindChar('(');
    const BaseString head = open < 0 ? text : text.Left(open);
    const BaseString args = open < 0 ? BaseString() : text.Mid(open + 1, text.Length() - open - 1);
    const int32_t comma = args.FindChar(',');
    BaseString one;
    BaseString two;
    if (comma < 0) {
        const int32_t close = args.FindChar(')');
        one = close < 0 ? args : args.Left(close);
    } else {
        one = args.Left(comma);
        const BaseString rest = args.Mid(comma + 1, args.Length() - comma - 1);
        const int32_t close = rest.FindChar(')');
        two = close < 0 ? rest : rest.Left(close);
    }
    *kind = WithoutSpaces(head);
    *first = ObdiiParseAddressText(WithoutSpaces(one).c_str());
    *second = ObdiiParseAddressText(WithoutSpaces(two).c_str());
}

// Applies the filters in list order and stops at the first one that fails; those already applied
// are not removed here. An empty list succeeds once the interface and protocol checks have passed.
ObdiiResultCode ObdiiDiagnosticSystem::ApplyMessageFilters() {
    ObdiiLog(3, "Applying message filters for diagnostic system '%s'.", systemId_.c_str());
    ObdiiInterface* link = ObdiiServiceInterface(context_);
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    // SupportsActiveProtocol would also say false without an interface. The separate test before
    // it keeps "not connected" apart from "wrong protocol" in the result.
    if (!SupportsActiveProtocol()) {
        ObdiiLog(3, "Invalid protocol!");
        return kObdiiInvalidProtocol;
    }
    for (uint32_t i = 0; i < filters_.Count(); ++i) {
        BaseString kind;
        uint32_t first = 0;
        uint32_t second = 0;
        ParseMessageFilter(*filters_.Item(i), &kind, &first, &second);
        ObdiiResultCode result;
        if (Is(kind, "PASS")) {
            ObdiiLog(3, "Applying filter: PASS($%02X, $%02X)", first, second);
            result = link->ApplyPassFilter(first, second);
        } else if (Is(kind, "PASS_MIXEDMODE")) {
            ObdiiLog(3, "Applying filter: PASS_MIXEDMODE($%02X, $%02X)", first, second);
            result = link->ApplyPassMixedModeFilter(first, second);
            // The address is recorded only after the interface has accepted the filter, so a
            // refused one leaves no entry.
            if (result == kObdiiSuccess) AddMixedModeAddress(first);
        } else if (Is(kind, "FLOW")) {
            ObdiiLog(3, "Applying filter: FLOW($%02X, $%02X)", first, second);
            result = link->ApplyFlowFilter(first, second);
        } else {
            ObdiiLog(1,
                     "ERROR: Diagnostic system '%s' contains unknown filter type '%s'. PLEASE "
                     "NOTIFY TECH SUPPORT!",
                     systemId_.c_str(), kind.c_str());
            result = kObdiiInvalidDiagnosticSystem;
        }
        if (result != kObdiiSuccess) {
            ObdiiLog(3, "Failed to apply message filter!");
            return result;
        }
    }
    ObdiiLog(3, "Successfully applied message filters for diagnostic system '%s'.",
             systemId_.c_str());
    return kObdiiSuccess;
}

// Sends the data bytes 01 00 and waits for one response within the default time-out. Mode "01_00"
// addresses this system's ECU, "OBDII" asks functionally. The result tells a request that was not
// sent (communication error) from one that nobody answered (no response).
ObdiiResultCode ObdiiDiagnosticSystem::PingEcu(uint32_t* ecuAddress) {
    ObdiiLog(5, "DIAGSYS: Pinging ECU for diagnostic system '%s'.", systemId_.c_str());
    ObdiiInterface* link = ObdiiServiceInterface(context_);
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    const bool physical = Is(ecuPingMode_, "01_00");
    if (!physical && !Is(ecuPingMode_, "OBDII")) {
        ObdiiLog(1,
                 "ERROR: Diagnostic system '%s' contains unknown ping ECU mode '%s'. PLEASE "
                 "NOTIFY TECH SUPPORT!",
                 systemId_.c_str(), ecuPingMode_.c_str());
        return kObdiiInvalidDiagnosticSystem;
    }
    ObdiiMessage request;
    if (physical) {
        request = ObdiiMakePhysicalRequest(*this, {0x01, 0x00});
    } else {
        request.SetMessageType(ObdiiMessage::kTypeFunctional);
        request.AppendDataByte(0x01);
        request.AppendDataByte(0x00);
        // A functional request is built by hand here, so it has to be given the system's protocols
        // explicitly.
        request.SetValidProtocols(GetProtocolSet());
    }
    ObdiiMessage response;
    if (link->SendObdiiMessage(request, true) == 0) {
        ObdiiLog(3, "DIAGSYS: Ping failed!");
        return kObdiiCommunicationError;
    }
    if (link->ReceiveResponse(request, &response, ObdiiInterface::kDefaultTimeout) == 0) {
        ObdiiLog(3, "DIAGSYS: Ping failed!");
        return kObdiiNoResponse;
    }
    // Written only after an answer to the physical request. In functional mode and on failure the
    // caller's variable keeps its old value, so it should be set beforehand.
    if (physical && ecuAddress != nullptr) *ecuAddress = response.GetEcuAddress();
    ObdiiLog(5, "DIAGSYS: Ping successful!");
    return kObdiiSuccess;
}

// Wraps PingEcu for callers that hold just a pointer to the system and do not need the ECU's
// address; null gives an error code.
ObdiiResultCode ObdiiDiagnosticSystem::PingForInterface(ObdiiDiagnosticSystem* system) {
    return system != nullptr ? system->PingEcu(nullptr) : kObdiiInvalidDiagnosticSystem;
}

namespace {

// A read over several modes has read the system's codes when one of them did; otherwise it
// answers the first failure (0 when no mode is listed).
struct ReadOutcome {
    ObdiiResultCode failure = kObdiiSuccess;
    bool read = false;
    // Keeps the first failure and remembers any success, whatever their order. Results 201, 200
    // leave 201; a following 0 makes the overall result 0.
    void Note(ObdiiResultCode result) {
        if (result == kObdiiSuccess) {
            read = true;
        } else if (failure == kObdiiSuccess) {
            failure = result;
        }
    }
    ObdiiResultCode Result() const { return read ? kObdiiSuccess : failure; }
};

}  // namespace

// Runs the listed modes in order, all of them adding to the context's one code list. A mode that
// fails does not stop the others, as another may still read the codes. The usability check comes
// first because the context is dereferenced right after it.
ObdiiResultCode ObdiiDiagnosticSystem::ReadTroubleCodes() {
    if (!IsUsable()) return kObdiiInvalidDiagnosticSystem;
    ObdiiLog(3, "DIAGSYS: Reading trouble codes on diagnostic system '%s'.", systemId_.c_str());
    const ObdiiDtcService* service = context_->GetDtcService();
    ObdiiDtcList* list = context_->GetDtcList();
    if (service == nullptr || list == nullptr) return kObdiiNotInitialized;
    ReadOutcome outcome;
    for (uint32_t i = 0; i < readDtcModes_.Count(); ++i) {
        const BaseString& mode = *readDtcModes_.Item(i);
        if (Is(mode, "OBDII")) {
            // The emissions scan works on the context and is not tied to this system, unlike the
            // other modes, which are passed the system itself.
            outcome.Note(service->ScanCurrentEmissionsDtcs(context_, list));
        } else if (Is(mode, "MODE$13_FORD")) {
            outcome.Note(service->ReadTroubleCodesMode13Ford(this, list));
        } else if (Is(mode, "MODE$18_FORD")) {
            outcome.Note(service->ReadTroubleCodesMode18Ford(this, list));
        } else if (Is(mode, "MODE$18_CHRYSLER")) {
            // Several modes share their reader with ReadPendingTroubleCodes and differ in the last
            // argument: 0x80 here against 0x40 there, 0x12 against 0x40 for MODE$A9_GMLAN, and
            // false against true for the two MODE$19 readers.
            outcome.Note(service->ReadTroubleCodesMode18Chrysler(this, list, 0x80));
        } else if (Is(mode, "MODE$A9_GMLAN")) {
            outcome.Note(service->ReadTroubleCodesGMLAN(this, list, 0x12));
        } else if (Is(mode, "MODE$19_GM")) {
            outcome.Note(service->ReadTroubleCodesMode19GM(this, list, false));
        } else if (Is(mode, "MODE$19_ISO14229")) {
            outcome.Note(service->ReadTroubleCodesMode19ISO14229(this, list, false));
        } else {
            ObdiiLog(1,
                     "ERROR: Diagnostic system '%s' contains unknown read DTC mode '%s'. PLEASE "
                     "NOTIFY TECH SUPPORT!",
                     systemId_.c_str(), mode.c_str());
            // An unknown name ends the read at once, even when earlier modes succeeded. Codes they
            // put in the list stay there.
            return kObdiiInvalidDiagnosticSystem;
        }
    }
    return outcome.Result();
}

// Works like ReadTroubleCodes on its own mode list and with the pending arguments. The
// MODE$13_FORD and MODE$18_FORD names are not accepted here and give the unknown-mode error.
ObdiiResultCode ObdiiDiagnosticSystem::ReadPendingTroubleCodes() {
    if (!IsUsable()) return kObdiiInvalidDiagnosticSystem;
    ObdiiLog(3, "DIAGSYS: Reading pending codes on diagnostic system '%s'.", systemId_.c_str());
    const ObdiiDtcService* service = context_->GetDtcService();
    ObdiiDtcList* list = context_->GetDtcList();
    if (service == nullptr || list == nullptr) return kObdiiNotInitialized;
    ReadOutcome outcome;
    for (uint32_t i = 0; i < pendingDtcModes_.Count(); ++i) {
        const BaseString& mode = *pendingDtcModes_.Item(i);
        if (Is(mode, "OBDII")) {
            outcome.Note(service->ScanPendingEmissionsDtcs(context_, list));
        } else if (Is(mode, "MODE$18_CHRYSLER")) {
            outcome.Note(service->ReadTroubleCodesMode18Chrysler(this, list, 0x40));
        } else if (Is(mode, "MODE$A9_GMLAN")) {
            outcome.Note(service->ReadTroubleCodesGMLAN(this, list, 0x40));
        } else if (Is(mode, "MODE$19_GM")) {
            outcome.Note(service->ReadTroubleCodesMode19GM(this, list, true));
        } else if (Is(mode, "MODE$19_ISO14229")) {
            outcome.Note(service->ReadTroubleCodesMode19ISO14229(this, list, true));
        } else {
            ObdiiLog(1,
                     "ERROR: Diagnostic system '%s' contains unknown read pending DTC mode '%s'. "
                     "PLEASE NOTIFY TECH SUPPORT!",
                     systemId_.c_str(), mode.c_str());
            return kObdiiInvalidDiagnosticSystem;
        }
    }
    return outcome.Result();
}

// Sends the clear requests of the listed modes in order. It needs the service but not the code
// list, which it neither reads nor changes. An unknown name ends the loop, and clears sent for the
// modes before it have already taken place.
ObdiiResultCode ObdiiDiagnosticSystem::ClearTroubleCodes() {
    if (!IsUsable()) return kObdiiInvalidDiagnosticSystem;
    ObdiiLog(3, "DIAGSYS: Clearing trouble codes on diagnostic system '%s'.", systemId_.c_str());
    const ObdiiDtcService* service = context_->GetDtcService();
    if (service == nullptr) return kObdiiNotInitialized;
    for (uint32_t i = 0; i < clearDtcModes_.Count(); ++i) {
        const BaseString& mode = *clearDtcModes_.Item(i);
        if (Is(mode, "OBDII")) {
            service->ClearEmissionsDtcs(context_);
        } else if (Is(mode, "MODE$04")) {
            service->ClearTroubleCodesMode04(this);
        } else if (Is(mode, "MODE$14")) {
            service->ClearTroubleCodesMode14(this);
        } else if (Is(mode, "MODE$14_FF00")) {
            // The group value's width has to fit the method: two bytes for 0xFF00 here, three for
            // 0xFFFFFF below.
            service->ClearTroubleCodesByGroupMode14_2ByteGroup(this, 0xFF00);
        } else if (Is(mode, "MODE$14_FFFFFF")) {
            service->ClearTroubleCodesByGroupMode14_3ByteGroup(this, 0xFFFFFF);
        } else {
            ObdiiLog(1,
                     "ERROR: Diagnostic system '%s' contains unknown clear DTC mode '%s'. PLEASE "
                     "NOTIFY TECH SUPPORT!",
                     systemId_.c_str(), mode.c_str());
            return kObdiiInvalidDiagnosticSystem;
        }
    }
    return kObdiiSuccess;
}

// A system without an init part needs no session and succeeds without any traffic. The flag set
// here is what KeepAliveDiagnosticSession relies on.
ObdiiResultCode ObdiiDiagnosticSystem::InitializeDiagnosticSession() {
    if (sessionInit_.IsEmpty()) return kObdiiSuccess;
    ObdiiDiagnosticSession session(context_, this);
    const ObdiiResultCode result = session.InitializeDiagnosticSession(sessionInit_.c_str());
    if (result != kObdiiSuccess) {
        ObdiiLog(1,
                 "WARNING: Failed to initialize diagnostic session for diagnostic system \"%s\"! "
                 "Error: %u",
                 systemName_.c_str(), result);
        ObdiiLog(1, "WARNING: Diagnostics for this system may be unavailable!");
        // A failed attempt also withdraws an earlier success, so keep-alives are refused until an
        // initialization succeeds again.
        sessionInitialized_ = false;
        return result;
    }
    sessionInitialized_ = true;
    return kObdiiSuccess;
}

// Meant to be called often: it sends only when a keep-alive is due and otherwise returns success.
// The tests run in order: no session needed, session not initialized (an error), keep-alive
// switched off, interval not over.
ObdiiResultCode ObdiiDiagnosticSystem::KeepAliveDiagnosticSession() {
    if (sessionInit_.IsEmpty()) return kObdiiSuccess;
    if (!sessionInitialized_) return kObdiiSessionInitError;
    if (sessionInterval_ == 0) return kObdiiSuccess;
    // Monotonic milliseconds: a change of the wall clock neither fires nor holds back a
    // keep-alive. A time of 0 means none has been answered yet, whatever the clock's origin.
    const uint64_t now = static_cast<uint64_t>(MonotonicTimeMs());
    // With an interval of 2000 and the last answer at 10000, a call at 11500 returns here, since
    // 1500 is less than 2000, and a call at 12000 sends.
    if (lastKeepAliveMs_ != 0 && now - lastKeepAliveMs_ < sessionInterval_) return kObdiiSuccess;
    ObdiiDiagnosticSession session(context_, this);
    const ObdiiResultCode result = session.KeepAliveDiagnosticSession(sessionKeepAlive_.c_str());
    if (result != kObdiiSuccess) {
        ObdiiLog(1,
                 "WARNING: Failed to send session keep-alive for diagnostic system \"%s\"! "
                 "Error: %u",
                 systemName_.c_str(), result);
        ObdiiLog(1, "WARNING: Diagnostics for this system may be unavailable!");
        // The stored time is not changed on failure, so the next call does not have to wait a full
        // new interval before trying again.
        return result;
    }
    // The clock is read again after the exchange, so the interval runs from its end and the time
    // spent waiting for the answer does not shorten it.
    lastKeepAliveMs_ = static_cast<uint64_t>(MonotonicTimeMs());
    return kObdiiSuccess;
}

// Writes the stored texts as they are, without parsing addresses or protocol; the session is shown
// in its split parts. The strings made by Joined live until the end of their log statement, so
// their c_str() pointers stay valid during the call.
void ObdiiDiagnosticSystem::LogSummary() const {
    ObdiiLog(3, "Loaded diagnostic system: %s", systemId_.c_str());
    ObdiiLog(3, "\t System Id: %s", systemId_.c_str());
    ObdiiLog(3, "\t Comment: %s", comment_.c_str());
    ObdiiLog(3, "\t System Name: %s", systemName_.c_str());
    ObdiiLog(3, "\t Manufacturer Name: %s", manufacturerName_.c_str());
    ObdiiLog(3, "\t System Priority: %u", priority_);
    ObdiiLog(3, "\t Target Address: %s", targetAddress_.c_str());
    ObdiiLog(3, "\t Response Address: %s", responseAddress_.c_str());
    ObdiiLog(3, "\t Protocol: %s", protocolName_.c_str());
    ObdiiLog(3, "\t Module Name Tables: %s", Joined(moduleNameTables_).c_str());
    ObdiiLog(3, "\t Scan Modes: %s", Joined(scanModes_).c_str());
    ObdiiLog(3, "\t Parameter Tables: %s", Joined(parameterTables_).c_str());
    ObdiiLog(3, "\t Trouble Code Tables: %s", Joined(troubleCodeTables_).c_str());
    ObdiiLog(3, "\t Read DTC Modes: %s", Joined(readDtcModes_).c_str());
    ObdiiLog(3, "\t Pending DTC Modes: %s", Joined(pendingDtcModes_).c_str());
    ObdiiLog(3, "\t Clear DTC Modes: %s", Joined(clearDtcModes_).c_str());
    ObdiiLog(3, "\t ECU Info Modes: %s", Joined(ecuInfoModes_).c_str());
    ObdiiLog(3, "\t ECU Ping Mode: %s", ecuPingMode_.c_str());
    ObdiiLog(3, "\t Diagnostic Session: Init: %s KeepAlive: %s Interval: %u", sessionInit_.c_str(),
             sessionKeepAlive_.c_str(), sessionInterval_);
}
