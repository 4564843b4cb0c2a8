#ifndef ORV_ENGINE_OBDII_DIAGNOSTIC_SYSTEM_H
#define ORV_ENGINE_OBDII_DIAGNOSTIC_SYSTEM_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "engine/core/obdii_protocol.h"
#include "engine/core/obdii_result_code.h"

class ObdiiDatabase;
class ObdiiLibraryContext;

// One way of talking to one group of control modules of the selected vehicle, from one row of
// a definition database's _DIAGNOSTIC_SYSTEM_MASTER_LIST_: where requests go and answers come
// from, on which protocols, with which adaptor message filters, parameter and trouble-code
// tables, trouble-code and ECU-information modes, ping mode and diagnostic session. The
// database reader creates it; the selected vehicle owns it; the library context points to the
// one in use for the connection. Worker thread only.
//
// Numbers in the row's texts are hexadecimal after a "$" and decimal otherwise.
class ObdiiDiagnosticSystem {
public:
    // Address of a functional request on CAN 11-bit and on every other OBD-II bus.
    static constexpr uint32_t kFunctionalAddressCan11Bit = 0x7DF;
    static constexpr uint32_t kFunctionalAddressOther = 0x33;

    // A system of the database's rows; it reaches the library context through the database.
    explicit ObdiiDiagnosticSystem(ObdiiDatabase* database);
    // A system of the context, with or without a database behind it.
    ObdiiDiagnosticSystem(ObdiiLibraryContext* context, ObdiiDatabase* database);
    virtual ~ObdiiDiagnosticSystem();

    ObdiiDatabase* GetDatabase() const { return database_; }
    ObdiiLibraryContext* GetContext() const { return context_; }

    // ---- The row; the setters are the database reader's ----
    const BaseString& GetSystemId() const { return systemId_; }
    void SetSystemId(const char* text) { systemId_.AssignText(text); }
    const BaseString& GetComment() const { return comment_; }
    void SetComment(const char* text) { comment_.AssignText(text); }
    const BaseString& GetSystemName() const { return systemName_; }
    void SetSystemName(const char* text) { systemName_.AssignText(text); }
    const BaseString& GetManufacturerName() const { return manufacturerName_; }
    void SetManufacturerName(const char* text) { manufacturerName_.AssignText(text); }
    uint32_t GetPriority() const { return priority_; }
    void SetPriority(uint32_t priority) { priority_ = priority; }
    const BaseString& GetTargetAddressText() const { return targetAddress_; }
    void SetTargetAddressText(const char* text) { targetAddress_.AssignText(text); }
    const BaseString& GetResponseAddressText() const { return responseAddress_; }
    void SetResponseAddressText(const char* text) { responseAddress_.AssignText(text); }
    const BaseString& GetProtocolName() const { return protocolName_; }
    void SetProtocolName(const char* text) { protocolName_.AssignText(text); }

    const StringArray& GetMessageFilters() const { return filters_; }
    void SetMessageFilters(const StringArray& list) { filters_ = list; }
    // The first number of every PASS_MIXEDMODE filter the adaptor accepted, appended each time
    // the filters are applied.
    const IntArray& GetMixedModeAddresses() const { return mixedModeAddresses_; }
    void AddMixedModeAddress(uint32_t address) {
        mixedModeAddresses_.Add(static_cast<int32_t>(address));
    }
    const StringArray& GetModuleNameTables() const { return moduleNameTables_; }
    void SetModuleNameTables(const StringArray& list) { moduleNameTables_ = list; }
    const StringArray& GetScanModes() const { return scanModes_; }
    void SetScanModes(const StringArray& list) { scanModes_ = list; }
    const StringArray& GetParameterTables() const { return parameterTables_; }
    void SetParameterTables(const StringArray& list) { parameterTables_ = list; }
    const StringArray& GetTroubleCodeTables() const { return troubleCodeTables_; }
    void SetTroubleCodeTables(const StringArray& list) { troubleCodeTables_ = list; }
    const StringArray& GetReadDtcModes() const { return readDtcModes_; }
    void SetReadDtcModes(const StringArray& list) { readDtcModes_ = list; }
    const StringArray& GetPendingDtcModes() const { return pendingDtcModes_; }
    void SetPendingDtcModes(const StringArray& list) { pendingDtcModes_ = list; }
    const StringArray& GetClearDtcModes() const { return clearDtcModes_; }
    void SetClearDtcModes(const StringArray& list) { clearDtcModes_ = list; }
    const StringArray& GetEcuInfoModes() const { return ecuInfoModes_; }
    void SetEcuInfoModes(const StringArray& list) { ecuInfoModes_ = list; }
    const BaseString& GetEcuPingMode() const { return ecuPingMode_; }
    void SetEcuPingMode(const char* text) { ecuPingMode_.AssignText(text); }

    // The diagnostic session: "(init,keep-alive,interval)". Without both parentheses there is
    // no session. Inside them all spaces are removed and the text is split at the first two
    // commas; a missing interval is 0 (the session is opened but never kept alive).
    void SetDiagnosticSession(const char* text);
    const BaseString& GetSessionInitCommand() const { return sessionInit_; }
    const BaseString& GetSessionKeepAliveCommand() const { return sessionKeepAlive_; }
    uint32_t GetSessionKeepAliveInterval() const { return sessionInterval_; }
    // Monotonic milliseconds of the last keep-alive that was answered; 0 for none yet.
    uint64_t GetLastKeepAliveTime() const { return lastKeepAliveMs_; }
    void SetLastKeepAliveTime(uint64_t ms) { lastKeepAliveMs_ = ms; }
    bool IsSessionInitialized() const { return sessionInitialized_; }
    void SetSessionInitialized(bool on) { sessionInitialized_ = on; }

    // ---- Addresses and protocols ----
    // The target address text is "FUNC" (any case).
    bool IsFunctionalTarget() const;
    // A functional target follows the type of the interface's active protocol (see
    // GetTargetAddressForProtocol); 0 without an interface. Otherwise the text as a number.
    uint32_t GetTargetAddress() const;
    // A functional target on the protocol: 0x7DF on CAN 11-bit, 0x33 on J1850, ISO 9141,
    // ISO 14230 and CAN 29-bit, else 0 (logged).
    uint32_t GetTargetAddressForProtocol(ObdiiProtocolCode protocol) const;
    // The response address text as a number; 0 when empty.
    uint32_t GetResponseAddress() const;
    // The protocol codes the protocol name stands for; empty for an unknown name.
    IntArray GetProtocolSet() const;
    // The protocol table's code for the name (0xFFFFFFFF for an unknown name).
    ObdiiProtocolCode GetProtocolCode() const;
    // The protocol name is known and its set holds a protocol of the active protocol's type;
    // false without an interface.
    bool SupportsActiveProtocol() const;
    bool IsUsable() const { return SupportsActiveProtocol(); }

    // ---- Operations on the vehicle (the interface must exist: 107 otherwise) ----
    // Applies every filter in order: PASS, PASS_MIXEDMODE and FLOW (any case) go to the
    // interface's filter of that kind. 110 on a protocol the system does not support; the
    // first failure is returned (80 for an unknown kind) and the filters before it stay.
    ObdiiResultCode ApplyMessageFilters();
    // Mode $01 PID $00: functionally for ping mode "OBDII", to the target address for "01_00"
    // (whose answering ECU is written to ecuAddress when given); 80 for another mode, 200
    // unsent, 201 unanswered.
    ObdiiResultCode PingEcu(uint32_t* ecuAddress);
    // The ping the interface's vehicle ping runs (installed by the library context).
    static ObdiiResultCode PingForInterface(ObdiiDiagnosticSystem* system);

    // The mode dispatchers: 80 when the system does not fit the active protocol or at the
    // first unknown mode entry (the entries before it stay done). Codes go into the context's
    // trouble-code list. A read answers 0 when one of its modes read the codes, else the first
    // mode's failure (a silent vehicle is no vehicle without codes); the clear does not look
    // at the services' results.
    ObdiiResultCode ReadTroubleCodes();
    ObdiiResultCode ReadPendingTroubleCodes();
    ObdiiResultCode ClearTroubleCodes();

    // ---- The session ----
    // 0 without an init command; otherwise the session's start, which sets or clears the
    // initialised flag (a failure is logged as a warning).
    ObdiiResultCode InitializeDiagnosticSession();
    // 0 without an init command or interval, 115 for a session that did not start; sends the
    // keep-alive when none was answered yet or the interval has passed since the last one. A
    // failure leaves the time alone, so that the next engine step tries again.
    ObdiiResultCode KeepAliveDiagnosticSession();

    // ---- Lookups in the definition database and the module-information document ----
    // The name of the module at the address: the one "@" entry of the module-name list for the
    // target or response address, else the database's module-name tables; "Unknown Module" and
    // false when neither names it.
    bool GetModuleName(uint32_t ecuAddress, BaseString* name) const;
    // The first of the trouble-code tables that describes the code.
    bool GetTroubleCodeDescription(const char* code, BaseString* description,
                                   BaseString* manufacturer) const;
    // ECU information modes "OBDII" (the Mode $09 collection) and "PING" (the answering
    // module) into the context's module-information document; 80 as for the dispatchers.
    ObdiiResultCode ReadEcuInformation();

    // Logs every field but the filters at level 3, once after loading.
    void LogSummary() const;

    // One filter text: the kind before the first "(", the first number up to the first ",",
    // the second after it up to the first ")"; spaces removed, empty numbers 0.
    static void ParseMessageFilter(const BaseString& text, BaseString* kind, uint32_t* first,
                                   uint32_t* second);

private:
    ObdiiDiagnosticSystem(const ObdiiDiagnosticSystem&) = delete;
    ObdiiDiagnosticSystem& operator=(const ObdiiDiagnosticSystem&) = delete;

    ObdiiLibraryContext* context_;
    ObdiiDatabase* database_;
    BaseString systemId_;
    BaseString comment_;
    BaseString systemName_;
    BaseString manufacturerName_;
    uint32_t priority_;
    BaseString targetAddress_;
    BaseString responseAddress_;
    BaseString protocolName_;
    StringArray filters_;
    IntArray mixedModeAddresses_;
    StringArray moduleNameTables_;
    StringArray scanModes_;
    StringArray parameterTables_;
    StringArray troubleCodeTables_;
    StringArray readDtcModes_;
    StringArray pendingDtcModes_;
    StringArray clearDtcModes_;
    StringArray ecuInfoModes_;
    BaseString ecuPingMode_;
    BaseString sessionInit_;
    BaseString sessionKeepAlive_;
    uint32_t sessionInterval_;
    uint64_t lastKeepAliveMs_;
    bool sessionInitialized_;
};

// An address text: "$" followed by hexadecimal digits, or decimal digits, leading spaces
// skipped, reading stopped at the first character that is no digit of the base (no digits
// give 0).
uint32_t ObdiiParseAddressText(const char* text);
// Digits of the base (10 or 16) after leading spaces, up to the first other character.
uint32_t ObdiiParseUnsigned(const char* text, uint32_t base);

#endif
