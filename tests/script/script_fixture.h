// Shared helpers of the script tests: a PID double, a lookup double, a log capture and a
// library context with the real script host's runtimes.
#ifndef ORV_TESTS_SCRIPT_SCRIPT_FIXTURE_H
#define ORV_TESTS_SCRIPT_SCRIPT_FIXTURE_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/obdii_library_context.h"
#include "engine/obdii_pid_script_info.h"
#include "engine/obdii_script_pid.h"
#include "tests/engine/core/log_capture.h"

// A PID whose state the test sets and reads directly; its default steps answer the codes in
// stepResults and count their calls.
class FakePid : public ObdiiScriptPid {
public:
    explicit FakePid(const char* uniqueId = "TEST.PID");
    ~FakePid() override;

    const BaseString& GetUniqueId() const override { return uniqueId; }
    const BaseString& GetScriptText(uint32_t kind) const override { return texts[kind]; }
    ScriptObject* GetCompiledScript(uint32_t kind) const override { return compiled[kind]; }
    void SetCompiledScript(uint32_t kind, ScriptObject* script) override {
        compiled[kind] = script;
    }
    int32_t GetScriptStatus() const override { return status; }
    void SetScriptStatus(int32_t value) override { status = value; }
    ObdiiPidValue* GetPidValue() override { return &value; }
    void GetRawValue(ObdiiRawValue* out) const override { *out = raw; }
    void SetRawValue(const ObdiiRawValue& in) override { raw = in; }
    uint32_t GetValidEcuCount() const override { return static_cast<uint32_t>(ecus.size()); }
    uint32_t GetValidEcuAddress(uint32_t index) const override { return ecus[index].first; }
    bool GetValidEcuRawValue(uint32_t address, ObdiiRawValue* out) const override;
    void RemoveValidEcu(uint32_t address) override;
    BaseString LookupEnumString(uint32_t number) const override;
    ObdiiResultCode DefaultPreScan() override { return Step(kPreScanScript); }
    ObdiiResultCode DefaultPostScan() override { return Step(kPostScanScript); }
    ObdiiResultCode DefaultPrimaryValidate() override { return Step(kPrimaryValidateScript); }
    ObdiiResultCode DefaultScaleValue() override { return Step(kConversionScript); }

    void AddEcu(uint32_t address, const ObdiiRawValue& ecuRaw) {
        ecus.push_back({address, ecuRaw});
    }

    BaseString uniqueId;
    BaseString texts[kScriptKindCount];
    ScriptObject* compiled[kScriptKindCount] = {};
    int32_t status = kScriptError;
    ObdiiPidValue value;
    ObdiiRawValue raw;
    std::vector<std::pair<uint32_t, ObdiiRawValue>> ecus;
    std::map<uint32_t, std::string> enumTexts;
    ObdiiResultCode stepResults[kScriptKindCount] = {13, 13, 13, 0, 0};
    int stepCalls[kScriptKindCount] = {};

private:
    ObdiiResultCode Step(uint32_t kind) {
        ++stepCalls[kind];
        return stepResults[kind];
    }
};

// Other PIDs by unique id and vehicle variables (names compared without regard to case).
class FakeLookup : public ObdiiPidScriptLookup {
public:
    ObdiiScriptPid* FindPid(const char* uniqueId) override;
    bool GetVehicleVariable(const char* name, BaseString* out) override;

    std::map<std::string, ObdiiScriptPid*> pids;
    std::map<std::string, std::string> variables;  // keys in lower case
};

// Records the engine log (every level) and trace while it lives. One at a time.
class ScriptLogCapture : public LogCapture {
public:
    ScriptLogCapture();
    // True when some line has exactly this level and text.
    bool Contains(uint32_t level, const std::string& text) const;
};

// A library context whose script runtimes the real host made on the calling thread. Compiled
// scripts of PIDs run through it are released before the runtimes go.
class ScriptTestEngine {
public:
    ScriptTestEngine();
    ~ScriptTestEngine();

    ObdiiResultCode CreateResult() const { return createResult_; }
    ObdiiLibraryContext* Library() { return &library_; }

    // Compiles the PID's scripts and runs the step of that kind, as the PID's owner would.
    ObdiiResultCode RunStep(FakePid* pid, uint32_t kind);
    // Sets the text of a kind (dropping an earlier compiled form) and runs that step.
    ObdiiResultCode RunScript(FakePid* pid, uint32_t kind, const std::string& text);
    // Releases the PID's compiled scripts.
    void Release(FakePid* pid);

private:
    bool installed_;  // the host is installed before the library context takes it
    ObdiiLibraryContext library_;
    ObdiiResultCode createResult_;
    std::vector<FakePid*> used_;
};

// The script a new script PID starts with: it requires SAE.RPM and computes ten times the
// engine speed (0 when the speed does not come).
extern const char kDefaultPidScriptText[];
// A script PID record with the settings of a new one (priority 1, precisions 3, execution
// order 1, category "SCRIPT") and the given id and script.
PidScriptInfo ScriptPidInfo(const char* uniqueId, const char* script = kDefaultPidScriptText);

// A raw value of the bytes with the given bit length and byte order.
ObdiiRawValue RawBytes(std::vector<uint8_t> bytes, int32_t bitLength, int32_t byteOrder);

#endif
