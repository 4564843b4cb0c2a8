/*
 * Test doubles and an engine wrapper for running PID scripts without a vehicle. FakePid and
 * FakeLookup answer from in-memory containers that a test fills in. ScriptTestEngine installs the
 * script host, creates the runtimes, then compiles and runs one script step at a time against a
 * FakePid. It remembers the pids it has run so that their compiled scripts can be released before
 * the runtimes go away.
 */
#include "tests/script/script_fixture.h"

#include <algorithm>
#include <cctype>

#include "engine/core/obdii_log.h"
#include "script/obdii_pid_scripts.h"
#include "script/script_engine_host.h"

FakePid::FakePid(const char* id) : uniqueId(id) {}

FakePid::~FakePid() = default;

// The first entry with a matching address wins, and out is left untouched when there is none.
bool FakePid::GetValidEcuRawValue(uint32_t address, ObdiiRawValue* out) const {
    for (const auto& ecu : ecus) {
        if (ecu.first == address) {
            *out = ecu.second;
            return true;
        }
    }
    return false;
}

void FakePid::RemoveValidEcu(uint32_t address) {
    ecus.erase(std::remove_if(ecus.begin(), ecus.end(),
                              [&](const std::pair<uint32_t, ObdiiRawValue>& ecu) {
                                  return ecu.first == address;
                              }),
               ecus.end());
}

BaseString FakePid::LookupEnumString(uint32_t number) const {
    auto it = enumTexts.find(number);
    return BaseString(it == enumTexts.end() ? "Unknown ENM Value" : it->second.c_str());
}

ObdiiScriptPid* FakeLookup::FindPid(const char* uniqueId) {
    auto it = pids.find(uniqueId);
    return it == pids.end() ? nullptr : it->second;
}

bool FakeLookup::GetVehicleVariable(const char* name, BaseString* out) {
    std::string key(name);
    // Only the requested name is lowercased, so keys in variables must be stored in lowercase: a
    // request for "VIN" searches for "vin" and would miss an entry stored as "Vin".
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto it = variables.find(key);
    if (it == variables.end()) return false;
    out->AssignText(it->second.c_str());
    return true;
}

namespace {

// Returns a value so that the installation can run inside a member initializer list.
bool InstallHost() {
    InstallScriptEngineHost();
    return true;
}

}  // namespace

ScriptLogCapture::ScriptLogCapture() : LogCapture(9) { ObdiiEnableTrace(true); }

// Despite the name, this matches the whole line text exactly, not a substring, and the level must
// be equal too.
bool ScriptLogCapture::Contains(uint32_t level, const std::string& text) const {
    const std::vector<LogLine> lines = Lines();
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) {
        return line.level == level && line.text == text;
    });
}

ScriptTestEngine::ScriptTestEngine()
    : installed_(InstallHost()), createResult_(library_.CreateScriptRuntimes()) {}

ScriptTestEngine::~ScriptTestEngine() {
    // Scripts are released while their runtimes still exist, and the host is cleared last. used_
    // holds raw pointers, so a pid must outlive this engine or be passed to Release first.
    for (FakePid* pid : used_) ObdiiReleasePidScripts(&library_, pid);
    library_.DestroyScriptRuntimes();
    ObdiiSetScriptHost(nullptr);
}

ObdiiResultCode ScriptTestEngine::RunStep(FakePid* pid, uint32_t kind) {
    // Each pid is recorded once, however many steps it runs, so teardown releases it once.
    if (std::find(used_.begin(), used_.end(), pid) == used_.end()) used_.push_back(pid);
    ObdiiCompilePidScripts(&library_, pid);
    return ObdiiRunPidStep(&library_, pid, kind);
}

ObdiiResultCode ScriptTestEngine::RunScript(FakePid* pid, uint32_t kind, const std::string& text) {
    if (ScriptObject* old = pid->compiled[kind]) {
        // The slot is emptied before the release so the pid never points at a released script.
        // Slots for other kinds keep their scripts.
        pid->compiled[kind] = nullptr;
        library_.GetScriptHost()->ReleaseScript(&library_, ObdiiScriptHost::kPidScriptEngine, old);
    }
    pid->texts[kind].AssignText(text.c_str());
    return RunStep(pid, kind);
}

void ScriptTestEngine::Release(FakePid* pid) {
    ObdiiReleasePidScripts(&library_, pid);
    used_.erase(std::remove(used_.begin(), used_.end(), pid), used_.end());
}

// With an RPM of 800 this script stores 8000 as both the English and the Metric value; a null
// reading stores 0.
const char kDefaultPidScriptText[] =
    "function GetRequiredPids()\n"
    "{\n"
    "\t// Add required PIDs here (see example on following line)\n"
    "\tObdii.AddRequiredPid(\"SAE.RPM\");\n"
    "}\n"
    "\n"
    "// Below is a sample script calculation that takes\n"
    "// Engine RPM and multiplies it by 10. You may use\n"
    "// it as a starting point for your own custom script.\n"
    "// For more advanced scripting information, please\n"
    "// take a look at the Script API help file.\n"
    "\n"
    "var EngineRPM = Obdii.GetPidValueEnglish(\"SAE.RPM\");\n"
    "var CalculatedValue;\n"
    "\n"
    "if (EngineRPM == null)\n"
    "{\n"
    "\t// There was an error getting Engine RPM\n"
    "\tCalculatedValue = 0;\n"
    "}\n"
    "else\n"
    "{\n"
    "\tCalculatedValue = EngineRPM * 10;\n"
    "}\n"
    "\n"
    "Obdii.PidValue.English = CalculatedValue; // Convert your custom value to English units here\n"
    "Obdii.PidValue.Metric = CalculatedValue; // Convert your custom value to Metric units here\n";

PidScriptInfo ScriptPidInfo(const char* uniqueId, const char* script) {
    PidScriptInfo info;
    info.UniqueId = uniqueId;
    info.Name = "My custom PID script";
    info.Category = "SCRIPT";
    info.Manufacturer = "Test";
    info.Priority = 1;
    info.EnglishPrecision = 3;
    info.MetricPrecision = 3;
    info.ExecutionOrder = 1;
    info.PidScript = script;
    return info;
}

ObdiiRawValue RawBytes(std::vector<uint8_t> bytes, int32_t bitLength, int32_t byteOrder) {
    return ObdiiRawValueFromBytes(static_cast<uint32_t>(bytes.size()), bytes.data(), bitLength,
                                  byteOrder);
}
