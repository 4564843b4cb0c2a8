// A plugin library of the tests' own, loaded by the host like any other. It describes two PIDs
// (a number and a text), answers the values the test sets, records every call it receives as a
// line of text and, inside its settings dialog, calls every host service. The TestPlugin_
// exports are its controls, reached by the test through its own handle on the same file.
//
// Built in variants from this one source: TP_NO_RESUME leaves Plugin_LoggingResume out,
// TP_VERSION=n answers version n, TP_INIT_FAILS makes Plugin_Initialize fail, and
// TP_SETTINGS_WINDOW (linked with the toolkit) shows a settings window of its own in place of
// the service calls. On unload a
// variant leaves its record in the environment variable ORV_TEST_PLUGIN_<TP_NAME>, so that a
// test can see that the library really went.
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "plugins/plugin_api.h"
#include "tests/plugins/test_plugin_probe.h"

#ifdef TP_SETTINGS_WINDOW
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/thread.h>
#endif

#define TP_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef TP_VERSION
#define TP_VERSION 1u
#endif
#ifndef TP_NAME
#define TP_NAME "full"
#endif

namespace {

struct Value {
    uint32_t type = 1;
    double english = 0.0, metric = 0.0;
    std::string englishText, metricText;
};

struct State {
    std::vector<std::string> calls;
    std::map<std::string, uint32_t> results;
    std::map<std::string, Value> values;
    std::vector<std::string> ids{"TEST.EGT", "TEST.MODE"};
    uint32_t pidCount = 2;
    uint32_t timeStamp = 0;
    bool unterminated = false;
    bool nullTexts = false;
    std::string name = "Test Sensor Box";
    std::string lastError = "sensor box not answering";
    PluginHandle handle = 0;
    PluginGetHostFunction getHost = nullptr;
    std::vector<std::string> probe;
};

// Made on first use and freed by LeaveRecord: the record is still read as the library
// unloads, after its static objects are gone.
State* gState = nullptr;
State& S() {
    if (gState == nullptr) gState = new State;
    return *gState;
}

void Record(const std::string& call) { S().calls.push_back(call); }

uint32_t ResultOf(const char* name) {
    auto it = S().results.find(name);
    return it == S().results.end() ? 0 : it->second;
}

uint32_t Call(const char* name) {
    Record(name);
    return ResultOf(name);
}

template <size_t N>
void Fill(char (&field)[N], const std::string& text) {
    if (S().unterminated) {
        // Every byte of the field used, no terminator: the host must stop at the width.
        for (size_t i = 0; i < N; ++i) field[i] = text.empty() ? 'x' : text[i % text.size()];
        return;
    }
    std::snprintf(field, N, "%s", text.c_str());
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Every host service, with the values the test checks against its settings store (not called
// by the window variant).
[[maybe_unused]] void RunProbe() {
    State& s = S();
    s.probe.clear();
    auto host = [&](uint32_t service) {
        return s.getHost ? s.getHost(s.handle, service) : nullptr;
    };
    s.probe.push_back("service0=" + std::string(host(0) ? "set" : "null"));
    s.probe.push_back("service6=" + std::string(host(6) ? "set" : "null"));
    auto setText = reinterpret_cast<PluginHostSetSettingString_Fn>(host(1));
    auto setNumber = reinterpret_cast<PluginHostSetSettingNumber_Fn>(host(2));
    auto getText = reinterpret_cast<PluginHostGetSettingString_Fn>(host(3));
    auto getNumber = reinterpret_cast<PluginHostGetSettingNumber_Fn>(host(4));
    auto logError = reinterpret_cast<PluginHostLogError_Fn>(host(5));
    if (!setText || !setNumber || !getText || !getNumber || !logError) {
        s.probe.push_back("services missing");
        return;
    }
    // Each service runs before its result is written down (the operands of + are unordered).
    auto put = [&](const std::string& name, uint32_t result, const std::string& detail) {
        s.probe.push_back(name + "=" + std::to_string(result) + detail);
    };
    uint32_t r = setText(s.handle, kProbeGroup, kProbeTextName, kProbeText);
    put("setText", r, "");
    r = setNumber(s.handle, kProbeGroup, kProbeNumberName, kProbeNumber);
    put("setNumber", r, "");
    r = setText(s.handle, kProbeGroup, kProbeFourName, "abcd");
    put("setFour", r, "");
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    r = getText(s.handle, kProbeGroup, kProbeFourName, buffer, 5);
    put("getFour5", r, ":" + std::string(buffer, 5));
    std::memset(buffer, '#', sizeof buffer);
    r = getText(s.handle, kProbeGroup, kProbeFourName, buffer, 6);
    put("getFour6", r, ":" + std::string(buffer, strnlen(buffer, 6)));
    std::memset(buffer, 0, sizeof buffer);
    r = getText(s.handle, kProbeGroup, kProbeTextName, buffer, sizeof buffer);
    put("getText", r, std::string(":") + buffer);
    double number = 0.0;
    r = getNumber(s.handle, kProbeGroup, kProbeNumberName, &number);
    put("getNumber", r, ":" + Number(number));
    r = getText(s.handle, kProbeGroup, "absent", buffer, sizeof buffer);
    put("getMissing", r, "");
    r = getText(s.handle, kProbeGroup, kProbeTextName, nullptr, 10);
    put("getNullBuffer", r, "");
    r = getNumber(s.handle, kProbeGroup, kProbeNumberName, nullptr);
    put("getNullNumber", r, "");
    r = setText(s.handle, nullptr, nullptr, nullptr);
    put("setNullTexts", r, "");
    r = logError(kProbeLogText);
    put("log", r, "");
    r = logError(nullptr);
    put("logNull", r, "");
}

#ifdef TP_SETTINGS_WINDOW
// A modal window as a real plugin shows it: its unit setting read through the host, OK stores
// what was typed. A toolkit window can only be made on the GUI thread; called elsewhere it
// records so and shows nothing.
uint32_t ShowSettingsWindow() {
    State& s = S();
    if (!wxThread::IsMain()) {
        Record("settings window off the GUI thread");
        return 1;
    }
    auto getText = reinterpret_cast<PluginHostGetSettingString_Fn>(
        s.getHost ? s.getHost(s.handle, PLUGIN_HOST_GET_SETTING_STRING) : nullptr);
    auto setText = reinterpret_cast<PluginHostSetSettingString_Fn>(
        s.getHost ? s.getHost(s.handle, PLUGIN_HOST_SET_SETTING_STRING) : nullptr);
    if (getText == nullptr || setText == nullptr) return 1;
    char unit[64] = "";
    getText(s.handle, kProbeGroup, kProbeTextName, unit, sizeof unit);
    wxDialog dialog(nullptr, wxID_ANY, "Sensor Box Settings");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(&dialog, wxID_ANY, "Temperature unit:"), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    auto* field = new wxTextCtrl(&dialog, wxID_ANY, wxString::FromUTF8(unit), wxDefaultPosition,
                                 wxSize(160, -1), 0, wxDefaultValidator, "unit");
    row->Add(field, 1, wxEXPAND);
    sizer->Add(row, 0, wxEXPAND | wxALL, 12);
    sizer->Add(dialog.CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 12);
    dialog.SetSizerAndFit(sizer);
    dialog.Centre();
    Record("settings window shown");
    if (dialog.ShowModal() == wxID_OK) {
        setText(s.handle, kProbeGroup, kProbeTextName, field->GetValue().utf8_str());
    }
    return 0;
}
#endif

// Services reached with the handle of a plugin that is gone.
PluginHostFunction gStaleService = nullptr;

#ifdef TP_INIT_FAILS
const uint32_t kInitResult = 7;
#else
const uint32_t kInitResult = 0;
#endif

__attribute__((destructor)) void LeaveRecord() {
    std::string all;
    for (const std::string& call : S().calls) all += call + ";";
    setenv("ORV_TEST_PLUGIN_" TP_NAME, all.c_str(), 1);
    delete gState;
    gState = nullptr;
}

}  // namespace

// ---- The contract's exports ----

TP_EXPORT uint32_t Plugin_GetPluginApiVersion(void) {
    Record("Plugin_GetPluginApiVersion");
    return TP_VERSION;
}

TP_EXPORT uint32_t Plugin_Initialize(PluginHandle handle, uint32_t hostVersion,
                                     PluginGetHostFunction getHost) {
    Record("Plugin_Initialize(" + std::to_string(hostVersion) + ")");
    S().handle = handle;
    S().getHost = getHost;
    if (getHost) gStaleService = getHost(handle, PLUGIN_HOST_SET_SETTING_STRING);
    const uint32_t result = ResultOf("Plugin_Initialize");
    return result ? result : kInitResult;
}

TP_EXPORT uint32_t Plugin_Uninitialize(void) { return Call("Plugin_Uninitialize"); }

TP_EXPORT const char* Plugin_GetPluginName(void) {
    Record("Plugin_GetPluginName");
    return S().nullTexts ? nullptr : S().name.c_str();
}

TP_EXPORT const char* Plugin_GetLastErrorDescription(void) {
    Record("Plugin_GetLastErrorDescription");
    return S().nullTexts ? nullptr : S().lastError.c_str();
}

TP_EXPORT uint32_t Plugin_DisplaySettingsDialog(void) {
    Record("Plugin_DisplaySettingsDialog");
#ifdef TP_SETTINGS_WINDOW
    if (uint32_t result = ShowSettingsWindow()) return result;
#else
    RunProbe();
#endif
    return ResultOf("Plugin_DisplaySettingsDialog");
}

TP_EXPORT uint32_t Plugin_GetPidCount(void) {
    Record("Plugin_GetPidCount");
    return S().pidCount;
}

TP_EXPORT uint32_t Plugin_GetPidInfo(uint32_t index, PluginPidInfo* info) {
    Record("Plugin_GetPidInfo(" + std::to_string(index) + ")");
    const std::string failing = "Plugin_GetPidInfo(" + std::to_string(index) + ")";
    if (uint32_t result = ResultOf(failing.c_str())) return result;
    const State& s = S();
    const std::string id = index < s.ids.size() ? s.ids[index] : "TEST.PID" + std::to_string(index);
    const bool text = index == 1;
    Fill(info->UniqueId, id);
    Fill(info->Name, text ? "Sensor Box Mode" : "Exhaust Gas Temperature");
    Fill(info->Category, "Sensor Box");
    Fill(info->Manufacturer, "Test Instruments");
    Fill(info->EnglishUnits, text ? ""
                                  : "\xC2\xB0"
                                    "F");
    Fill(info->MetricUnits, text ? ""
                                 : "\xC2\xB0"
                                   "C");
    info->EnglishPrecision = text ? 0 : 1;
    info->MetricPrecision = text ? 0 : 2;
    return 0;
}

TP_EXPORT uint32_t Plugin_IsPidSupported(const char* uniqueId) {
    Record(std::string("Plugin_IsPidSupported(") + uniqueId + ")");
    return ResultOf("Plugin_IsPidSupported");
}

TP_EXPORT uint32_t Plugin_OpenConnection(void) { return Call("Plugin_OpenConnection"); }
TP_EXPORT uint32_t Plugin_CloseConnection(void) { return Call("Plugin_CloseConnection"); }
TP_EXPORT uint32_t Plugin_Worker(void) { return Call("Plugin_Worker"); }

TP_EXPORT uint32_t Plugin_LoggingStart(uint32_t count, const char* const* uniqueIds) {
    std::string call = "Plugin_LoggingStart(" + std::to_string(count);
    for (uint32_t i = 0; i < count; ++i) call += std::string(i ? "|" : ":") + uniqueIds[i];
    Record(call + ")");
    return ResultOf("Plugin_LoggingStart");
}

TP_EXPORT uint32_t Plugin_LoggingStop(void) { return Call("Plugin_LoggingStop"); }
TP_EXPORT uint32_t Plugin_LoggingPause(void) { return Call("Plugin_LoggingPause"); }
#ifndef TP_NO_RESUME
TP_EXPORT uint32_t Plugin_LoggingResume(void) { return Call("Plugin_LoggingResume"); }
#endif

TP_EXPORT uint32_t Plugin_LoggingGetPidValue(const char* uniqueId, PluginPidValue* value) {
    Record(std::string("Plugin_LoggingGetPidValue(") + uniqueId + ")");
    if (uint32_t result = ResultOf("Plugin_LoggingGetPidValue")) return result;
    auto it = S().values.find(uniqueId);
    if (it == S().values.end()) return 5;
    const Value& v = it->second;
    value->ValueType = v.type;
    value->TimeStamp = ++S().timeStamp;
    // A text value still carries numbers: the host must not take them.
    value->EnglishValue = v.type == PLUGIN_VALUE_TYPE_TEXT ? 99.5 : v.english;
    value->MetricValue = v.type == PLUGIN_VALUE_TYPE_TEXT ? -99.5 : v.metric;
    Fill(value->EnglishText, v.englishText);
    Fill(value->MetricText, v.metricText);
    return 0;
}

// ---- Controls of the tests ----

TP_EXPORT void TestPlugin_Reset() {
    gStaleService = nullptr;
    S() = State();
}
TP_EXPORT uint32_t TestPlugin_CallCount() { return static_cast<uint32_t>(S().calls.size()); }
TP_EXPORT const char* TestPlugin_Call(uint32_t i) { return S().calls[i].c_str(); }
TP_EXPORT uint32_t TestPlugin_ProbeCount() { return static_cast<uint32_t>(S().probe.size()); }
TP_EXPORT const char* TestPlugin_Probe(uint32_t i) { return S().probe[i].c_str(); }
TP_EXPORT void TestPlugin_SetResult(const char* call, uint32_t result) {
    S().results[call] = result;
}
TP_EXPORT void TestPlugin_SetPidCount(uint32_t count) { S().pidCount = count; }
TP_EXPORT void TestPlugin_SetPidId(uint32_t index, const char* id) {
    if (S().ids.size() <= index) S().ids.resize(index + 1);
    S().ids[index] = id;
}
TP_EXPORT void TestPlugin_SetUnterminated(int on) { S().unterminated = on != 0; }
TP_EXPORT void TestPlugin_SetNullTexts(int on) { S().nullTexts = on != 0; }
TP_EXPORT void TestPlugin_SetNumber(const char* id, double english, double metric) {
    Value& v = S().values[id];
    v.type = 1;
    v.english = english;
    v.metric = metric;
}
TP_EXPORT void TestPlugin_SetText(const char* id, const char* english, const char* metric) {
    Value& v = S().values[id];
    v.type = PLUGIN_VALUE_TYPE_TEXT;
    v.englishText = english;
    v.metricText = metric;
}
// What the host answers to the handle it gave at the last initialisation: the service getter's
// answer for service 1 (0 null, 1 an address) and, through the address the host gave while the
// plugin was loaded, the text service's result.
TP_EXPORT uint32_t TestPlugin_AskStaleHandle(uint32_t* getterAnswer) {
    *getterAnswer = S().getHost && S().getHost(S().handle, 1) ? 1 : 0;
    auto set = reinterpret_cast<PluginHostSetSettingString_Fn>(gStaleService);
    return set ? set(S().handle, kProbeGroup, kProbeTextName, "late") : 99;
}
