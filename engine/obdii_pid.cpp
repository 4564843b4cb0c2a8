/*
 * Carries one parameter through a scan and keeps what came of it. ScanValue sets the freeze-frame
 * state around ScanOnce, which compiles the scripts, sends the request through PreScan, polls
 * PostScan until it succeeds, fails or the time-out passes, and scales after a success. Each of
 * these steps goes through RunStep, which picks the compiled script or the built-in step. The raw
 * value, scaled value and script status are members shared by the steps, so the order matters:
 * scaling works on the raw value the post-scan stored. The ECU list and the enumeration table are
 * parallel arrays that must change together.
 */
#include "engine/obdii_pid.h"

#include <atomic>

#include "base/clock.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_script_host.h"

namespace {

std::atomic<ObdiiPidScriptRunner> gPidScriptRunner{nullptr};

}  // namespace

void ObdiiSetPidScriptRunner(ObdiiPidScriptRunner runner) { gPidScriptRunner.store(runner); }

ObdiiPidScriptRunner ObdiiGetPidScriptRunner() { return gPidScriptRunner.load(); }

ObdiiPid::ObdiiPid(ObdiiLibraryContext* context)
    : context_(context),
      parameterType_(kParameterTypeNone),
      requestType_(0),
      parameterId_(-1),
      functional_(0),
      targetAddress_(0),
      pidLength_(0),
      startByte_(0),
      startBit_(0),
      bitLength_(0),
      dataType_(kDataTypeUnknown),
      defaultEnglishPrecision_(kDefaultPrecision),
      defaultMetricPrecision_(kDefaultPrecision),
      defaultPriority_(kDefaultPriority),
      englishPrecision_(kDefaultPrecision),
      metricPrecision_(kDefaultPrecision),
      priority_(kDefaultPriority),
      unitSystem_(0),
      enumHasDefault_(0),
      freezeFrame_(0),
      freezeFrameNumber_(0),
      validationMode_(kValidationNotSet),
      scriptStatus_(kScriptError) {
    // ReleaseScripts and CompileScripts take a non-null slot for a live script, so the slots are
    // emptied before anything can use them.
    for (uint32_t kind = 0; kind < kScriptKindCount; ++kind) scripts_[kind] = nullptr;
    ResetValue();
}

ObdiiPid::~ObdiiPid() {
    ReleaseScripts();
    ClearValidEcus();
}

void ObdiiPid::ReleaseScripts() {
    for (uint32_t kind = 0; kind < kScriptKindCount; ++kind) {
        ScriptObject* script = scripts_[kind];
        if (script == nullptr) continue;
        scripts_[kind] = nullptr;
        if (context_ != nullptr)
            context_->GetScriptHost()->ReleaseScript(context_, ObdiiScriptHost::kPidScriptEngine,
                                                     script);
    }
}

// ---- Virtual operations of the base ----

uint32_t ObdiiPid::GetParameterType() const { return parameterType_; }

bool ObdiiPid::IsSupported() const { return false; }

// With this answer ObdiiParameterSet::WriteValidationXml deletes the PID's child and adds none, so
// a class that saves its ECUs must override this along with the two XML methods.
bool ObdiiPid::HasValidEcuList() const { return false; }

void ObdiiPid::ResetValidation() { ClearValidEcus(); }

void ObdiiPid::WriteValidEcusXml(XmlElementHandle) {}

void ObdiiPid::ReadValidEcusXml(XmlElementHandle) {}

// A plain ObdiiPid depends on its scripts: without a pre-scan script, ScanOnce ends here with 13
// before anything is polled.
ObdiiResultCode ObdiiPid::DefaultPreScan() {
    ObdiiLog(3, "Error: ObdiiPid::DefaultPreScan() called!\n");
    return kObdiiNotImplemented;
}

ObdiiResultCode ObdiiPid::DefaultPostScan() {
    ObdiiLog(3, "Error: ObdiiPid::DefaultPostScan() called!\n");
    return kObdiiNotImplemented;
}

ObdiiResultCode ObdiiPid::DefaultPrimaryValidate() {
    ObdiiLog(3, "Error: ObdiiPid::DefaultPrimaryValidate() called!\n");
    return kObdiiNotImplemented;
}

// Ignores both arguments: the freeze-frame state is in the members that ScanValue sets, so calling
// this directly does not set up a freeze-frame scan.
ObdiiResultCode ObdiiPid::ScanOnce(bool, uint32_t) {
    uint32_t timeout = kDefaultResponseTimeoutMs;
    if (context_ == nullptr || context_->GetOptions()->GetOptionUint32(
                                   ObdiiOptions::kResponseTimeout, &timeout) != kObdiiSuccess)
        timeout = kDefaultResponseTimeoutMs;

    // All kinds are compiled first, so a text that does not compile stops the scan before a
    // request goes out, even when it belongs to a validation step.
    ObdiiResultCode result = CompileScripts();
    if (result != kObdiiSuccess) return result;
    result = PreScan();
    if (result != kObdiiSuccess) return result;

    Stopwatch watch;
    watch.Start();
    // PostScan runs at least once, and the time is tested only after it. With a time-out of 300,
    // an unfinished poll at 299 ms is followed by another, while one at 300 ms ends the scan with
    // 1.
    for (;;) {
        result = PostScan();
        if (result == kObdiiSuccess) return ScaleValue();
        if (result != kObdiiMoreProcessing) return result;
        if (watch.ElapsedMs() >= timeout) return kObdiiMoreProcessing;
    }
}

// ---- Scripts ----

const BaseString& ObdiiPid::GetScriptText(uint32_t kind) const {
    static const BaseString kNoText;
    return kind < kScriptKindCount ? scriptTexts_[kind] : kNoText;
}

void ObdiiPid::SetScriptText(uint32_t kind, const char* text) {
    if (kind < kScriptKindCount) scriptTexts_[kind].AssignText(text ? text : "");
}

ScriptObject* ObdiiPid::GetCompiledScript(uint32_t kind) const {
    return kind < kScriptKindCount ? scripts_[kind] : nullptr;
}

void ObdiiPid::SetCompiledScript(uint32_t kind, ScriptObject* script) {
    if (kind < kScriptKindCount) scripts_[kind] = script;
}

ObdiiResultCode ObdiiPid::CompileScripts() {
    for (uint32_t kind = 0; kind < kScriptKindCount; ++kind) {
        // Slots already filled are passed over, so repeated scans do not compile again. A text
        // that failed leaves its slot null and is tried again on the next call.
        if (scripts_[kind] != nullptr || scriptTexts_[kind].IsEmpty()) continue;
        ScriptObject* script = nullptr;
        if (context_ == nullptr || ObdiiCompileScript(context_, ObdiiScriptHost::kPidScriptEngine,
                                                      scriptTexts_[kind].c_str(), uniqueId_.c_str(),
                                                      1, &script, nullptr) != kObdiiSuccess)
            return kObdiiScriptCompileError;
        scripts_[kind] = script;
    }
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiPid::RunPidScript(ScriptObject* script) {
    ObdiiPidScriptRunner runner = gPidScriptRunner.load();
    if (runner == nullptr || script == nullptr) {
        ObdiiLog(1, "Script failed: %s", "No script engine is available.");
        return kObdiiScriptExecuteError;
    }
    return runner(context_, this, script);
}

ObdiiResultCode ObdiiPid::RunStep(uint32_t kind) {
    // The order decides: compiled script, then failure for a text not compiled, then the built-in
    // step. The kind is not range-checked, so pass only ScriptKind values.
    if (ScriptObject* script = scripts_[kind]) return RunPidScript(script);
    if (!scriptTexts_[kind].IsEmpty()) return kObdiiScriptCompileError;
    switch (kind) {
        case kPreScanScript: return DefaultPreScan();
        case kPostScanScript: return DefaultPostScan();
        case kPrimaryValidateScript: return DefaultPrimaryValidate();
        case kConversionScript: return DefaultScaleValue();
        default: return kObdiiSuccess;
    }
}

ObdiiResultCode ObdiiPid::PreScan() { return RunStep(kPreScanScript); }

ObdiiResultCode ObdiiPid::PostScan() { return RunStep(kPostScanScript); }

ObdiiResultCode ObdiiPid::PrimaryValidate() { return RunStep(kPrimaryValidateScript); }

ObdiiResultCode ObdiiPid::ScaleValue() { return RunStep(kConversionScript); }

void ObdiiPid::SecondaryValidate() {
    // Bypasses RunStep: a text that is not compiled is passed over instead of giving 403, and the
    // script's status is dropped.
    if (ScriptObject* script = scripts_[kSecondaryValidateScript]) RunPidScript(script);
}

ObdiiResultCode ObdiiPid::ScanValue(bool freezeFrame, uint32_t frameNumber) {
    const uint32_t type = GetParameterType();
    // The virtual type decides, and both ends count: 100 and 200 may scan a freeze frame, 10001
    // gives 404.
    if (freezeFrame && (type < kParameterTypeDatabaseFirst || type > kParameterTypeDatabaseLast))
        return kObdiiNotObdiiParameter;
    freezeFrame_ = freezeFrame ? 1 : 0;
    freezeFrameNumber_ = frameNumber;
    ObdiiResultCode result = ScanOnce(freezeFrame, frameNumber);
    freezeFrame_ = 0;
    freezeFrameNumber_ = 0;
    return result;
}

// ---- Values ----

void ObdiiPid::ResetValue() {
    // New defaults reach the current settings only through this call: setting a default precision
    // of 2 on a new PID leaves the current one at 6 until then. Script texts, compiled scripts and
    // the enumeration are kept.
    englishPrecision_ = defaultEnglishPrecision_;
    metricPrecision_ = defaultMetricPrecision_;
    priority_ = defaultPriority_;
    unitSystem_ = 0;
    freezeFrame_ = 0;
    freezeFrameNumber_ = 0;
    validationMode_ = kValidationNotSet;
    ClearValidEcus();
    rawValue_.Clear();
    rawValue_.SetTimeStamp(0);
    value_.UniqueId.Clear();
    value_.PidValueType = ObdiiPidValue::kTypeNotSet;
    value_.EnglishValue = 0.0;
    value_.MetricValue = 0.0;
    value_.EnglishValueString.Clear();
    value_.MetricValueString.Clear();
    value_.TimeStamp = 0;
    scriptStatus_ = kScriptError;
}

void ObdiiPid::PrepareValueForScaling() {
    value_.UniqueId.AssignString(uniqueId_);
    value_.PidValueType = ObdiiPidValue::kTypeNotSet;
    value_.EnglishValue = 0.0;
    value_.MetricValue = 0.0;
    value_.EnglishValueString.Clear();
    value_.MetricValueString.Clear();
    value_.TimeStamp = rawValue_.GetTimeStamp();
}

void ObdiiPid::GetRawValue(ObdiiRawValue* value) const {
    if (value) *value = rawValue_;
}

// ---- Enumeration ----

void ObdiiPid::AddEnumRange(uint32_t start, uint32_t end, const char* text) {
    // Stored as signed bits and cast back on lookup: an end of 0xFFFFFFFF is kept as -1 and
    // compared as 4294967295. A start above its end matches nothing.
    enumStarts_.Add(static_cast<int32_t>(start));
    enumEnds_.Add(static_cast<int32_t>(end));
    enumTexts_.Add(BaseString(text ? text : ""));
}

void ObdiiPid::SetEnumDefault(const char* text) {
    // The flag, not the text, marks a default, so an empty text is returned as it is in place of
    // the unknown-value text.
    enumHasDefault_ = 1;
    enumDefault_.AssignText(text ? text : "");
}

void ObdiiPid::ClearEnum() {
    enumStarts_.FreeStorage();
    enumEnds_.FreeStorage();
    enumTexts_.Clear();
    enumHasDefault_ = 0;
    enumDefault_.Clear();
}

BaseString ObdiiPid::LookupEnumString(uint32_t value) const {
    // Ranges may overlap, and the earlier one wins: with 0 to 5 added before 3 to 9, value 4 takes
    // the first text and 7 the second.
    for (uint32_t i = 0; i < enumStarts_.Count(); ++i) {
        const uint32_t start = static_cast<uint32_t>(*enumStarts_.ItemPtr(i));
        const uint32_t end = static_cast<uint32_t>(*enumEnds_.ItemPtr(i));
        if (start <= value && end >= value) return *enumTexts_.Item(i);
    }
    if (enumHasDefault_) return enumDefault_;
    return BaseString("Unknown ENM Value");
}

// ---- Valid ECUs ----

int32_t ObdiiPid::FindValidEcu(uint32_t address) const {
    uint32_t index = 0;
    if (!validEcuAddresses_.Find(static_cast<int32_t>(address), &index)) return -1;
    return static_cast<int32_t>(index);
}

void ObdiiPid::ClearValidEcus() {
    for (uint32_t i = 0; i < validEcus_.Count(); ++i)
        delete static_cast<ObdiiRawValue*>(*validEcus_.ItemPtr(i));
    validEcus_.FreeStorage();
    validEcuAddresses_.FreeStorage();
}

uint32_t ObdiiPid::GetValidEcuAddress(uint32_t index) const {
    return index < validEcuAddresses_.Count()
               ? static_cast<uint32_t>(*validEcuAddresses_.ItemPtr(index))
               : 0;
}

bool ObdiiPid::IsValidEcu(uint32_t address) const { return FindValidEcu(address) >= 0; }

bool ObdiiPid::GetValidEcuRawValue(uint32_t address, ObdiiRawValue* value) const {
    const int32_t index = FindValidEcu(address);
    if (index < 0) return false;
    if (value) *value = *static_cast<const ObdiiRawValue*>(*validEcus_.ItemPtr(index));
    return true;
}

void ObdiiPid::AddValidEcu(uint32_t address) { AddValidEcuWithRawValue(address, ObdiiRawValue()); }

void ObdiiPid::AddValidEcuWithRawValue(uint32_t address, const ObdiiRawValue& value) {
    if (FindValidEcu(address) >= 0) return;
    validEcuAddresses_.Add(static_cast<int32_t>(address));
    validEcus_.Add(new ObdiiRawValue(value));
}

void ObdiiPid::RemoveValidEcu(uint32_t address) {
    const int32_t index = FindValidEcu(address);
    if (index < 0) return;
    // Deleted while the slot still holds the pointer; then both arrays drop the same index, so the
    // addresses and values after it stay paired.
    delete static_cast<ObdiiRawValue*>(*validEcus_.ItemPtr(index));
    validEcus_.RemoveAt(index);
    validEcuAddresses_.RemoveAt(index);
}
