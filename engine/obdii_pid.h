#ifndef ORV_ENGINE_OBDII_PID_H
#define ORV_ENGINE_OBDII_PID_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "base/xml/xml_handles.h"
#include "engine/core/obdii_pid_value.h"
#include "engine/core/obdii_raw_value.h"
#include "engine/core/obdii_result_code.h"
#include "engine/obdii_script_pid.h"

class ObdiiLibraryContext;
class ScriptObject;

// The base of every parameter the engine scans: database PIDs, user script PIDs, plugin PIDs
// and auxiliary-input PIDs. It holds the PID's identity and request description, its units,
// precisions and priority, its five database scripts, the ECUs that answer it, its last raw
// value and its current value, and it runs the pipeline of every scan: pre-scan (send the
// request), post-scan (collect the response into the raw value), scaling (raw value into
// English and metric values). Each step runs the PID's script when it has one, else the
// class's built-in step.
class ObdiiPid : public ObdiiScriptPid {
public:
    // Parameter types. Database rows carry their TYPE column, 100 to 200.
    enum : uint32_t {
        kParameterTypeNone = 0,
        kParameterTypeScript = 2,
        kParameterTypePlugin = 3,
        kParameterTypeDatabaseFirst = 100,
        kParameterTypeDatabaseLast = 200,
        kParameterTypeAuxLm1 = 10001,
        kParameterTypeAuxJ2534Analog = 10002,
        kParameterTypeAuxAem = 10003,
        kParameterTypeAuxTechEdge = 10004,
        kParameterTypeAuxRavko = 10005,
        kParameterTypeAuxZeitronix = 10006,
    };
    // Request types (OBDII_TYPE).
    enum : uint32_t {
        kRequestJ1979 = 1,               // Mode $01, or $02 for a freeze frame
        kRequestMode22 = 0x22,           // 22 hi lo to the target address
        kRequestMode22Sub01 = 0x220001,  // "$22_xx_01": 22 hi lo 01
        kRequestMode2A = 0x2A,           // 2A 01 lo
    };
    // Data types (DATA_TYPE).
    enum : uint32_t {
        kDataTypeUnknown = 0,
        kDataTypeUnm = 1,  // unsigned number
        kDataTypeSnm = 2,  // signed number
        kDataTypeBcd = 3,
        kDataTypeBln = 4,  // boolean
        kDataTypeAscii = 5,
        kDataTypeEnm = 6,  // enumeration
        kDataTypeOther = 7,
    };
    enum : uint32_t {
        kValidationNotSet = 0,
        kValidationNormal = 1,
        kValidationAggressive = 2,
    };
    static const uint32_t kDefaultPrecision = 6;
    static const uint32_t kDefaultPriority = 1;
    // The response time-out of a scan when option 6 cannot be read.
    static const uint32_t kDefaultResponseTimeoutMs = 300;

    explicit ObdiiPid(ObdiiLibraryContext* context);
    // Releases the compiled scripts in the PID-script engine, then frees everything owned.
    ~ObdiiPid() override;

    // ---- Virtual operations ----
    virtual uint32_t GetParameterType() const;
    virtual bool IsSupported() const;
    // True only where the PID has a validation result worth saving.
    virtual bool HasValidEcuList() const;
    virtual void ResetValidation();
    virtual void WriteValidEcusXml(XmlElementHandle element);
    virtual void ReadValidEcusXml(XmlElementHandle element);
    // The base's pre-scan, post-scan and primary validation log an error and answer 13.
    ObdiiResultCode DefaultPreScan() override;
    ObdiiResultCode DefaultPostScan() override;
    ObdiiResultCode DefaultPrimaryValidate() override;
    // Scaling by data type: UNM, SNM, ASCII and ENM; 13 for the others.
    ObdiiResultCode DefaultScaleValue() override;
    // One synchronous scan: compile, pre-scan, post-scan until a response or the response
    // time-out (then 1), scaling.
    virtual ObdiiResultCode ScanOnce(bool freezeFrame, uint32_t frameNumber);

    // ---- Identity and request description ----
    ObdiiLibraryContext* GetContext() const { return context_; }
    const BaseString& GetDataId() const { return dataId_; }
    void SetDataId(const char* id) { dataId_.AssignText(id); }
    const BaseString& GetUniqueId() const override { return uniqueId_; }
    void SetUniqueId(const char* id) { uniqueId_.AssignText(id); }
    const BaseString& GetName() const { return name_; }
    void SetName(const char* name) { name_.AssignText(name); }
    const BaseString& GetDescription() const { return description_; }
    void SetDescription(const char* text) { description_.AssignText(text); }
    const BaseString& GetCategory() const { return category_; }
    void SetCategory(const char* category) { category_.AssignText(category); }
    const BaseString& GetManufacturer() const { return manufacturer_; }
    void SetManufacturer(const char* manufacturer) { manufacturer_.AssignText(manufacturer); }
    void SetParameterType(uint32_t type) { parameterType_ = type; }
    uint32_t GetRequestType() const { return requestType_; }
    void SetRequestType(uint32_t type) { requestType_ = type; }
    int32_t GetParameterId() const { return parameterId_; }
    void SetParameterId(int32_t id) { parameterId_ = id; }
    bool IsFunctional() const { return functional_ != 0; }
    void SetFunctional(bool functional) { functional_ = functional ? 1 : 0; }
    uint32_t GetTargetAddress() const { return targetAddress_; }
    void SetTargetAddress(uint32_t address) { targetAddress_ = address; }
    uint32_t GetPidLength() const { return pidLength_; }
    void SetPidLength(uint32_t length) { pidLength_ = length; }
    uint32_t GetStartByte() const { return startByte_; }
    void SetStartByte(uint32_t startByte) { startByte_ = startByte; }
    uint32_t GetStartBit() const { return startBit_; }
    void SetStartBit(uint32_t startBit) { startBit_ = startBit; }
    uint32_t GetBitLength() const { return bitLength_; }
    void SetBitLength(uint32_t bitLength) { bitLength_ = bitLength; }
    uint32_t GetDataType() const { return dataType_; }
    void SetDataType(uint32_t type) { dataType_ = type; }
    // The protocol set is handed out as a copy.
    IntArray GetProtocolSet() const { return protocols_; }
    void SetProtocolSet(const IntArray& protocols) { protocols_ = protocols; }
    const IntArray& ProtocolSet() const { return protocols_; }

    // ---- Units, precisions, priority ----
    const BaseString& GetEnglishUnits() const { return englishUnits_; }
    void SetEnglishUnits(const char* units) { englishUnits_.AssignText(units); }
    const BaseString& GetMetricUnits() const { return metricUnits_; }
    void SetMetricUnits(const char* units) { metricUnits_.AssignText(units); }
    // The database's values, copied into the current ones by ResetValue.
    uint32_t GetDefaultEnglishPrecision() const { return defaultEnglishPrecision_; }
    void SetDefaultEnglishPrecision(uint32_t value) { defaultEnglishPrecision_ = value; }
    uint32_t GetDefaultMetricPrecision() const { return defaultMetricPrecision_; }
    void SetDefaultMetricPrecision(uint32_t value) { defaultMetricPrecision_ = value; }
    uint32_t GetDefaultPriority() const { return defaultPriority_; }
    void SetDefaultPriority(uint32_t value) { defaultPriority_ = value; }
    // The current values, changed by the GUI.
    uint32_t GetEnglishPrecision() const { return englishPrecision_; }
    void SetEnglishPrecision(uint32_t value) { englishPrecision_ = value; }
    uint32_t GetMetricPrecision() const { return metricPrecision_; }
    void SetMetricPrecision(uint32_t value) { metricPrecision_ = value; }
    uint32_t GetPriority() const { return priority_; }
    void SetPriority(uint32_t value) { priority_ = value; }
    uint32_t GetUnitSystem() const { return unitSystem_; }
    void SetUnitSystem(uint32_t value) { unitSystem_ = value; }

    // ---- Scripts (kinds of ObdiiScriptPid::ScriptKind) ----
    const BaseString& GetScriptText(uint32_t kind) const override;
    // Changes only the text; a script already compiled stays as it is.
    void SetScriptText(uint32_t kind, const char* text);
    ScriptObject* GetCompiledScript(uint32_t kind) const override;
    // Stores the compiled form, which the PID owns from now on; the one held before is not
    // released here.
    void SetCompiledScript(uint32_t kind, ScriptObject* script) override;
    int32_t GetScriptStatus() const override { return scriptStatus_; }
    void SetScriptStatus(int32_t status) override { scriptStatus_ = status; }

    // ---- Enumeration (ENM PIDs) ----
    // Appends the range start..end (compared as unsigned numbers) with its text.
    void AddEnumRange(uint32_t start, uint32_t end, const char* text);
    // The "*" entry: the text of every value no range holds.
    void SetEnumDefault(const char* text);
    void ClearEnum();
    uint32_t GetEnumCount() const { return enumStarts_.Count(); }
    // The text of the first range holding value; else the default text when there is one,
    // else "Unknown ENM Value".
    BaseString LookupEnumString(uint32_t value) const override;

    // ---- Scan state ----
    bool IsFreezeFrameScan() const { return freezeFrame_ != 0; }
    uint32_t GetFreezeFrameNumber() const { return freezeFrameNumber_; }
    uint32_t GetValidationMode() const { return validationMode_; }
    void SetValidationMode(uint32_t mode) { validationMode_ = mode; }
    void GetRawValue(ObdiiRawValue* value) const override;
    const ObdiiRawValue& RawValue() const { return rawValue_; }
    void SetRawValue(const ObdiiRawValue& value) override { rawValue_ = value; }
    ObdiiPidValue* GetPidValue() override { return &value_; }
    const ObdiiPidValue& PidValue() const { return value_; }
    // Copies every field of value into the PID's value.
    void SetPidValue(const ObdiiPidValue& value) { value_ = value; }

    // ---- Valid ECUs: each address once, with the raw value of its answer ----
    void ClearValidEcus();
    uint32_t GetValidEcuCount() const override { return validEcus_.Count(); }
    uint32_t GetValidEcuAddress(uint32_t index) const override;
    bool IsValidEcu(uint32_t address) const;
    bool GetValidEcuRawValue(uint32_t address, ObdiiRawValue* value) const override;
    // Lists the address with an empty raw value; nothing when it is listed.
    void AddValidEcu(uint32_t address);
    // Lists the pair; a listed address keeps its raw value.
    void AddValidEcuWithRawValue(uint32_t address, const ObdiiRawValue& value);
    void RemoveValidEcu(uint32_t address) override;

    // ---- Pipeline ----
    // Back to the database's defaults: current precisions and priority from the defaults,
    // unit system 0, no freeze frame, validation mode 0, no valid ECUs, empty raw value, an
    // empty value (its data id kept) and script status 10.
    void ResetValue();
    // Compiles, in kind order, each script that has a text and is not compiled yet: 0, or 403
    // at the first that does not compile (those compiled before stay).
    ObdiiResultCode CompileScripts();
    // Each runs its compiled script, else the built-in step. A step whose script has a text
    // that did not compile fails with 403: the built-in step would deliver a value the
    // database did not mean.
    ObdiiResultCode PreScan();
    ObdiiResultCode PostScan();
    ObdiiResultCode PrimaryValidate();
    ObdiiResultCode ScaleValue();
    void SecondaryValidate();
    // The facade's synchronous scan: 404 for a freeze frame of a PID that is not a database
    // PID; otherwise ScanOnce with the freeze-frame state set for its duration.
    ObdiiResultCode ScanValue(bool freezeFrame, uint32_t frameNumber);
    // Runs one compiled script of this PID through the installed runner: the status the
    // script left, or 407 when it failed (or no runner is installed).
    ObdiiResultCode RunPidScript(ScriptObject* script);

    // Empties the value as a scan mode does before scaling: unique id from the PID, type 0,
    // numbers 0, texts empty, time stamp from the raw value.
    void PrepareValueForScaling();

private:
    ObdiiPid(const ObdiiPid&) = delete;
    ObdiiPid& operator=(const ObdiiPid&) = delete;

    ObdiiResultCode RunStep(uint32_t kind);
    void ReleaseScripts();
    int32_t FindValidEcu(uint32_t address) const;

    ObdiiLibraryContext* context_;
    BaseString dataId_;
    BaseString uniqueId_;
    BaseString name_;
    BaseString description_;
    BaseString category_;
    BaseString manufacturer_;
    uint32_t parameterType_;
    uint32_t requestType_;
    int32_t parameterId_;
    uint8_t functional_;
    uint32_t targetAddress_;
    uint32_t pidLength_;
    uint32_t startByte_;
    uint32_t startBit_;
    uint32_t bitLength_;
    uint32_t dataType_;
    IntArray protocols_;
    BaseString englishUnits_;
    BaseString metricUnits_;
    uint32_t defaultEnglishPrecision_;
    uint32_t defaultMetricPrecision_;
    uint32_t defaultPriority_;
    uint32_t englishPrecision_;
    uint32_t metricPrecision_;
    uint32_t priority_;
    uint32_t unitSystem_;
    BaseString scriptTexts_[kScriptKindCount];
    ScriptObject* scripts_[kScriptKindCount];
    IntArray enumStarts_;
    IntArray enumEnds_;
    StringArray enumTexts_;
    uint8_t enumHasDefault_;
    BaseString enumDefault_;
    uint8_t freezeFrame_;
    uint32_t freezeFrameNumber_;
    uint32_t validationMode_;
    IntArray validEcuAddresses_;
    PtrArray validEcus_;  // owned ObdiiRawValue, parallel to the addresses
    ObdiiRawValue rawValue_;
    ObdiiPidValue value_;
    int32_t scriptStatus_;
};

// Runs one compiled database script of a PID in the PID-script engine: attaches the PID to the
// PID-script context, presets its script status to 10, runs the script in a fresh scope and
// answers the status it left, or 407 when the run failed. The script library installs it
// (ObdiiRunPidScript); the engine does not link the script library.
typedef ObdiiResultCode (*ObdiiPidScriptRunner)(ObdiiLibraryContext* context, ObdiiScriptPid* pid,
                                                ScriptObject* script);
void ObdiiSetPidScriptRunner(ObdiiPidScriptRunner runner);
ObdiiPidScriptRunner ObdiiGetPidScriptRunner();

// Degrees Celsius of a type K thermocouple voltage in mV, by the NIST ITS-90 inverse
// polynomials of the three ranges from -5.891 mV to below 54.886 mV; -9999.9 outside them.
double ThermocoupleMillivoltsToCelsius(double millivolts);

#endif
