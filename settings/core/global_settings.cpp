/*
 * Gives the program's settings typed getters and setters over the section and key store of
 * IniSettingsFile. Most of them pass through a few small helpers that convert between wxString and
 * UTF-8 and supply a default when a key cannot be read. Script PIDs do not fit a flat key, so
 * their methods walk the XML tree directly and hold the settings lock while they do. Load comes
 * first: it discards settings of an old format, stamps the version and adds the example scripts.
 */
#include "settings/core/global_settings.h"

#include <wx/intl.h>

#include "base/xml/xml_settings_node.h"
#include "lib/fleetdb/fleetdb.h"
#include "settings/core/edition_profile.h"
#include "settings/core/example_pid_scripts.h"

namespace {

// These names are part of the stored file format. Changing one makes the values already saved
// under it read as absent, and the defaults return.
const char kGlobal[] = "GlobalSettings";
const char kProgram[] = "KESTRIX";
const char kWindow[] = "MainFrameWindow";
const char kConnect[] = "ConnectDialog";
const char kPlayback[] = "Playback";
const char kLogging[] = "Logging";
const char kObdii[] = "OBD-II";
const char kDashboards[] = "Gaugix";
const char kScripts[] = "PidScript";
// Scripts nest three deep: the PidScript section holds one PidScriptList, which holds a
// PidScriptListItem for each script.
const char kScriptList[] = "PidScriptList";
const char kScriptItem[] = "PidScriptListItem";
const char kPlugins[] = "ObdiiPlugin";
const char kPluginSettings[] = "ObdiiPluginSettings";
const char kVehicles[] = "VehicleManager";

// The slots are numbered 0 to 9, with the most recent dashboard in slot 0.
constexpr uint32_t kRecentDashboardCount = 10;

// The returned buffer owns the bytes, so a pointer from data() is good until the end of the
// calling statement and must not be stored.
const wxScopedCharBuffer Utf8(const wxString& text) { return text.utf8_str(); }

// The format must hold exactly one %u: "PluginPath%u" with 3 gives "PluginPath3".
BaseString Key(const char* format, uint32_t n) { return BaseString::Formatted(format, n); }

// Prefixes the setting with its plugin so that all plugins can share one section: plugin "dyno"
// and setting "gain" give "dyno_gain".
BaseString PluginKey(const wxString& plugin, const wxString& name) {
    return BaseString::Formatted("%s_%s", Utf8(plugin).data(), Utf8(name).data());
}

}  // namespace

GlobalSettings::~GlobalSettings() = default;

bool GlobalSettings::Load(const wxString& rootName) {
    if (!IniSettingsFile::Load(Utf8(GetEditionConfigFileName()).data(), Utf8(rootName).data())) {
        // A failed load stops here, so neither the version nor the example scripts are written.
        return false;
    }
    uint32_t major = 0, minor = 0;
    // Settings with a major version below 2, or with either version number missing, are thrown
    // away whole. A stored 1.5 is reset, while a stored 2.3 keeps its contents and is merely
    // relabelled 2.0.
    if (!GetVersion(major, minor) || major < 2) Reset(rootName);
    // The version and the examples have to follow the reset, which would otherwise wipe them; it
    // also clears the example flags, so a reset file receives the examples afresh.
    SetVersion(2, 0);
    AddExamplePidScripts();
    return true;
}

bool GlobalSettings::Save() {
    return IniSettingsFile::Save(Utf8(GetEditionConfigFileName()).data());
}

void GlobalSettings::Reset(const wxString& rootName) {
    // The lock is recursive, so a thread that already holds it can enter again; ScopedUnlock gives
    // this level back at every return.
    int rc = LockRecursiveLock(*LockPtr());
    ScopedUnlock unlock(LockPtr(), rc);
    IniSettingsFile::Reset(Utf8(rootName).data());
}

wxString GlobalSettings::ReadText(const char* section, const char* key, const wxString& fallback) {
    BaseString value;
    // The fallback stands in for a failed read and not for an empty value: a string stored as
    // empty comes back empty.
    if (!ReadString(section, key, value)) return fallback;
    return wxString::FromUTF8(value.c_str());
}

void GlobalSettings::WriteText(const char* section, const char* key, const wxString& text) {
    WriteString(section, key, Utf8(text).data());
}

bool GlobalSettings::ReadFlag(const char* section, const char* key, bool fallback) {
    // ReadBool delivers a 32-bit integer, and any nonzero value counts as true.
    int32_t value = 0;
    if (!ReadBool(section, key, value)) return fallback;
    return value != 0;
}

uint32_t GlobalSettings::ReadNumber(const char* section, const char* key, uint32_t fallback) {
    uint32_t value = fallback;
    // The result is ignored on purpose: value already holds the fallback, which remains when the
    // key cannot be read.
    ReadUnsigned(section, key, value);
    return value;
}

bool GlobalSettings::GetVersion(uint32_t& major, uint32_t& minor) {
    // Both reads are done before the results are combined, so a missing major number does not keep
    // the minor one from being read.
    bool hasMajor = ReadUnsigned(kGlobal, "MajorVersion", major);
    bool hasMinor = ReadUnsigned(kGlobal, "MinorVersion", minor);
    return hasMajor && hasMinor;
}

void GlobalSettings::SetVersion(uint32_t major, uint32_t minor) {
    WriteUnsigned(kGlobal, "MajorVersion", major);
    WriteUnsigned(kGlobal, "MinorVersion", minor);
}

// Each batch has its own flag, so settings that already took the first can still receive the
// second. The flags record that the scripts were given, not that they are still there: an example
// the user deletes does not come back at the next load.
void GlobalSettings::AddExamplePidScripts() {
    if (!ReadFlag(kGlobal, "ExamplePidScripts1Added", false)) {
        AddPidScript(ExampleFuelFlowScript());
        WriteBool(kGlobal, "ExamplePidScripts1Added", true);
    }
    if (!ReadFlag(kGlobal, "ExamplePidScripts2Added", false)) {
        AddPidScript(ExampleFuelEconomyScript());
        AddPidScript(ExampleBoostScript());
        WriteBool(kGlobal, "ExamplePidScripts2Added", true);
    }
}

wxString GlobalSettings::GetDefaultConfigFile() {
    return ReadText(kProgram, "DefaultConfigFile", "");
}
void GlobalSettings::SetDefaultConfigFile(const wxString& path) {
    WriteText(kProgram, "DefaultConfigFile", path);
}

wxString GlobalSettings::GetLocale() {
    BaseString code;
    if (ReadString(kProgram, "Locale", code)) return wxString::FromUTF8(code.c_str());
    // The system language is not written back, so the program keeps following it until SetLocale
    // stores a choice.
    return LanguageCode(wxLocale::GetSystemLanguage());
}

void GlobalSettings::SetLocale(const wxString& code) { WriteText(kProgram, "Locale", code); }

// Codes are upper case and cover the listed languages alone. An unrecognised system language,
// wxLANGUAGE_UNKNOWN, also ends at "EN".
wxString GlobalSettings::LanguageCode(int wxLanguageValue) {
    switch (wxLanguageValue) {
        case wxLANGUAGE_GERMAN: return "DE";
        case wxLANGUAGE_RUSSIAN: return "RU";
        case wxLANGUAGE_PORTUGUESE: return "PT";
        case wxLANGUAGE_DUTCH: return "NL";
        case wxLANGUAGE_POLISH: return "PL";
        case wxLANGUAGE_ITALIAN: return "IT";
        case wxLANGUAGE_SPANISH: return "ES";
        case wxLANGUAGE_GREEK: return "EL";
        case wxLANGUAGE_SWEDISH: return "SV";
        default: return "EN";  // English and every other language or regional variant
    }
}

// The four coordinates are in-out values: one whose key is missing keeps what the caller passed,
// so they must hold usable defaults beforehand. The two flags are overwritten in every case, with
// maximized and not full screen as their defaults.
void GlobalSettings::LoadMainFrameWindow(int32_t& x, int32_t& y, int32_t& width, int32_t& height,
                                         bool& maximized, bool& fullScreen) {
    // The coordinates are signed values kept as their 32-bit pattern in unsigned keys.
    uint32_t value = 0;
    // An x of -8 is stored as 4294967288, and the cast turns it back into -8.
    if (ReadUnsigned(kWindow, "x", value)) x = static_cast<int32_t>(value);
    if (ReadUnsigned(kWindow, "y", value)) y = static_cast<int32_t>(value);
    if (ReadUnsigned(kWindow, "width", value)) width = static_cast<int32_t>(value);
    if (ReadUnsigned(kWindow, "height", value)) height = static_cast<int32_t>(value);
    maximized = ReadFlag(kWindow, "IsMaximized", true);
    fullScreen = ReadFlag(kWindow, "IsFullScreen", false);
}

void GlobalSettings::SaveMainFrameWindow(int32_t x, int32_t y, int32_t width, int32_t height,
                                         bool maximized, bool fullScreen) {
    WriteBool(kWindow, "IsFullScreen", fullScreen);
    WriteBool(kWindow, "IsMaximized", maximized);
    WriteUnsigned(kWindow, "x", static_cast<uint32_t>(x));
    WriteUnsigned(kWindow, "y", static_cast<uint32_t>(y));
    WriteUnsigned(kWindow, "width", static_cast<uint32_t>(width));
    WriteUnsigned(kWindow, "height", static_cast<uint32_t>(height));
}

void GlobalSettings::SetShowConnectDialog(bool show) {
    WriteBool(kConnect, "ShowConnectDialog", show);
}
bool GlobalSettings::GetShowConnectPromptDialog() {
    return ReadFlag(kConnect, "ShowConnectPromptDialog", true);
}
void GlobalSettings::SetShowConnectPromptDialog(bool show) {
    WriteBool(kConnect, "ShowConnectPromptDialog", show);
}
bool GlobalSettings::GetShowDataViewPromptDialog() {
    return ReadFlag(kConnect, "ShowDataViewPromptDialog", true);
}
void GlobalSettings::SetShowDataViewPromptDialog(bool show) {
    WriteBool(kConnect, "ShowDataViewPromptDialog", show);
}
bool GlobalSettings::GetShowConnectionMessageDialog() {
    return ReadFlag(kConnect, "ShowConnectionMessageDialog", true);
}
void GlobalSettings::SetShowConnectionMessageDialog(bool show) {
    WriteBool(kConnect, "ShowConnectionMessageDialog", show);
}
wxString GlobalSettings::GetObdiiInterfacePort() {
    return ReadText(kConnect, "ObdiiInterfacePort", "AUTO");
}
void GlobalSettings::SetObdiiInterfacePort(const wxString& port) {
    WriteText(kConnect, "ObdiiInterfacePort", port);
}
wxString GlobalSettings::GetObdiiInterfaceType() {
    // The default is a row's key from the edition's interface table, not its translated display
    // name, so the stored value does not depend on the language.
    return ReadText(kConnect, "ObdiiInterfaceType", GetEditionDefaultInterface());
}
void GlobalSettings::SetObdiiInterfaceType(const wxString& type) {
    WriteText(kConnect, "ObdiiInterfaceType", type);
}
uint32_t GlobalSettings::GetT16DestinationAddress() {
    return ReadNumber(kConnect, "T16DestinationAddress", 34);
}
void GlobalSettings::SetT16DestinationAddress(uint32_t address) {
    WriteUnsigned(kConnect, "T16DestinationAddress", address);
}
// An unset auxiliary input reads as the word "None" rather than as an empty string, for both its
// port and its type.
wxString GlobalSettings::GetAuxInput1Port() { return ReadText(kConnect, "AuxInput1Port", "None"); }
void GlobalSettings::SetAuxInput1Port(const wxString& port) {
    WriteText(kConnect, "AuxInput1Port", port);
}
wxString GlobalSettings::GetAuxInput1Type() { return ReadText(kConnect, "AuxInput1Type", "None"); }
void GlobalSettings::SetAuxInput1Type(const wxString& type) {
    WriteText(kConnect, "AuxInput1Type", type);
}

int8_t GlobalSettings::GetPlaybackSpeed() {
    // Zero is the step for normal speed and stays in place when nothing is stored.
    int8_t step = 0;
    ReadChar(kPlayback, "PlaybackSpeed", step);
    return step;
}
void GlobalSettings::SetPlaybackSpeed(int8_t step) { WriteChar(kPlayback, "PlaybackSpeed", step); }

// Each step up multiplies by 1.5 and each step down by 2/3, its inverse, so equal steps up and
// down cancel. Step 2 gives 2.25, step -2 about 0.444 and step 0 exactly 1. At most one of the two
// loops runs, depending on the sign.
double GlobalSettings::GetPlaybackSpeedFactor() {
    int step = GetPlaybackSpeed();
    double factor = 1.0;
    for (int i = 0; i < step; ++i) factor *= 1.5;
    for (int i = 0; i > step; --i) factor *= 2.0 / 3.0;
    return factor;
}

bool GlobalSettings::GetLoopPlayback() { return ReadFlag(kPlayback, "LoopPlayback", false); }
void GlobalSettings::SetLoopPlayback(bool loop) { WriteBool(kPlayback, "LoopPlayback", loop); }
uint32_t GlobalSettings::GetPauseDelayTime() {
    return ReadNumber(kPlayback, "PauseDelayTime", 500);
}
void GlobalSettings::SetPauseDelayTime(uint32_t milliseconds) {
    WriteUnsigned(kPlayback, "PauseDelayTime", milliseconds);
}

// The logging defaults lean towards privacy: the VIN is privatized and owner information is left
// out until the user chooses otherwise.
bool GlobalSettings::GetPrivatizeVin() { return ReadFlag(kLogging, "PrivatizeVin", true); }
void GlobalSettings::SetPrivatizeVin(bool privatize) {
    WriteBool(kLogging, "PrivatizeVin", privatize);
}
bool GlobalSettings::GetSaveVehicleInfo() { return ReadFlag(kLogging, "SaveVehicleInfo", true); }
void GlobalSettings::SetSaveVehicleInfo(bool save) { WriteBool(kLogging, "SaveVehicleInfo", save); }
bool GlobalSettings::GetSaveOwnerInfo() { return ReadFlag(kLogging, "SaveOwnerInfo", false); }
void GlobalSettings::SetSaveOwnerInfo(bool save) { WriteBool(kLogging, "SaveOwnerInfo", save); }
bool GlobalSettings::GetAutoSaveNewLogFiles() {
    return ReadFlag(kLogging, "AutoSaveNewLogFiles", false);
}
void GlobalSettings::SetAutoSaveNewLogFiles(bool autoSave) {
    WriteBool(kLogging, "AutoSaveNewLogFiles", autoSave);
}
// Reading does not advance the number; whoever uses it has to store the next one through the
// setter.
uint32_t GlobalSettings::GetNextAutoSaveLogFileNumber() {
    return ReadNumber(kLogging, "NextAutoSaveLogFileNumber", 1);
}
void GlobalSettings::SetNextAutoSaveLogFileNumber(uint32_t number) {
    WriteUnsigned(kLogging, "NextAutoSaveLogFileNumber", number);
}

uint32_t GlobalSettings::GetPriority2PidFrameWaitCount() {
    return ReadNumber(kObdii, "Priority2PidFrameWaitCount", 10);
}
void GlobalSettings::SetPriority2PidFrameWaitCount(uint32_t count) {
    WriteUnsigned(kObdii, "Priority2PidFrameWaitCount", count);
}
uint32_t GlobalSettings::GetPriority3PidFrameWaitCount() {
    return ReadNumber(kObdii, "Priority3PidFrameWaitCount", 5);
}
void GlobalSettings::SetPriority3PidFrameWaitCount(uint32_t count) {
    WriteUnsigned(kObdii, "Priority3PidFrameWaitCount", count);
}

wxArrayString GlobalSettings::GetRecentDashboards() {
    wxArrayString paths;
    for (uint32_t i = 0; i < kRecentDashboardCount; ++i) {
        BaseString path;
        // Slots that cannot be read are skipped, so the array may be shorter than ten. Its
        // positions match the slot numbers as long as the slots are filled from 0 without a gap,
        // which AddRecentDashboard relies on.
        if (ReadString(kDashboards, Key("recent_dashboard%u", i).c_str(), path)) {
            paths.Add(wxString::FromUTF8(path.c_str()));
        }
    }
    return paths;
}

// Moves the path to the front without listing it twice. With A, B, C stored, adding C gives C, A,
// B, and adding D gives D, A, B, C. When all ten slots are full, a new path pushes out the oldest.
void GlobalSettings::AddRecentDashboard(const wxString& path) {
    wxArrayString paths = GetRecentDashboards();
    int found = paths.Index(path, true);  // exact: Linux file names are case-sensitive
    // k is the slot that may be overwritten: the path's own old place, or the last slot for a new
    // path.
    uint32_t k = found == wxNOT_FOUND ? kRecentDashboardCount - 1 : static_cast<uint32_t>(found);
    // Runs downwards so that each slot is copied before its own content is replaced; upwards, slot
    // 0 would spread through the whole list. Stopping at 1 keeps the unsigned b - 1 from wrapping,
    // and a path already in front skips the loop.
    for (uint32_t b = k; b >= 1; --b) {
        BaseString previous;
        if (ReadString(kDashboards, Key("recent_dashboard%u", b - 1).c_str(), previous)) {
            WriteString(kDashboards, Key("recent_dashboard%u", b).c_str(), previous.c_str());
        }
    }
    WriteText(kDashboards, "recent_dashboard0", path);
}

uint32_t GlobalSettings::GetPidScriptCount() {
    // Held for the whole walk, because the element handles point into a tree that another thread
    // could otherwise change between two steps.
    int rc = LockRecursiveLock(*LockPtr());
    ScopedUnlock unlock(LockPtr(), rc);
    XmlSettingsNode* node = Node();
    XmlElementHandle list =
        node->FindChildElement(node->FindChildElement(Root(), kScripts), kScriptList);
    uint32_t count = 0;
    if (list == nullptr) return 0;
    for (XmlElementHandle item = node->FirstChildElement(list); item != nullptr;
         item = node->NextSiblingElement(list, item)) {
        ++count;
    }
    return count;
}

// The index counts from 0 in list order. On false, info is left untouched. The count and each
// fetch take the lock separately, so a loop over GetPidScriptCount should still check this result.
bool GlobalSettings::GetPidScript(uint32_t index, PidScriptInfo& info) {
    int rc = LockRecursiveLock(*LockPtr());
    ScopedUnlock unlock(LockPtr(), rc);
    XmlSettingsNode* node = Node();
    XmlElementHandle list =
        node->FindChildElement(node->FindChildElement(Root(), kScripts), kScriptList);
    if (list == nullptr) return false;
    XmlElementHandle item = node->FirstChildElement(list);
    // The list has no direct access by index, so every call walks from the first item; an index
    // past the end runs out at null.
    for (uint32_t i = 0; i < index && item != nullptr; ++i) {
        item = node->NextSiblingElement(list, item);
    }
    if (item == nullptr) return false;
    info.UniqueId = node->GetChildText(item, "UniqueId");
    info.Name = node->GetChildText(item, "Name");
    info.Category = node->GetChildText(item, "Category");
    info.Manufacturer = node->GetChildText(item, "Manufacturer");
    info.EnglishUnits = node->GetChildText(item, "EnglishUnits");
    info.MetricUnits = node->GetChildText(item, "MetricUnits");
    // The numbers are stored as unsigned 32-bit patterns, and the casts here and in AddPidScript
    // bring a negative value back unchanged.
    info.Priority = static_cast<int32_t>(node->GetChildUInt32(item, "Priority"));
    info.EnglishPrecision = static_cast<int32_t>(node->GetChildUInt32(item, "EnglishPrecision"));
    info.MetricPrecision = static_cast<int32_t>(node->GetChildUInt32(item, "MetricPrecision"));
    info.ExecutionOrder = static_cast<int32_t>(node->GetChildUInt32(item, "ExecutionOrder"));
    info.PidScript = node->GetChildText(item, "PidScript");
    return true;
}

// Adds a new item without comparing UniqueId, so adding the same script twice leaves two entries.
// To replace the list, call ClearPidScripts first and then add each script.
void GlobalSettings::AddPidScript(const PidScriptInfo& info) {
    int rc = LockRecursiveLock(*LockPtr());
    ScopedUnlock unlock(LockPtr(), rc);
    XmlSettingsNode* node = Node();
    // Without a root element there is nowhere to store the script, and the call ends without any
    // sign to the caller.
    if (Root() == nullptr) return;
    XmlElementHandle scripts = node->FindChildElement(Root(), kScripts);
    // The section and its list are created on first use, which covers settings that have just been
    // reset.
    if (scripts == nullptr) scripts = node->AddChildElement(Root(), kScripts);
    XmlElementHandle list = node->FindChildElement(scripts, kScriptList);
    if (list == nullptr) list = node->AddChildElement(scripts, kScriptList);
    XmlElementHandle item = node->AddChildElement(list, kScriptItem);
    if (item == nullptr) return;
    // These child names must match those GetPidScript reads; a name changed on one side loses that
    // field on reading.
    node->AddChildElementWithText(item, "UniqueId", info.UniqueId.c_str());
    node->AddChildElementWithText(item, "Name", info.Name.c_str());
    node->AddChildElementWithText(item, "Category", info.Category.c_str());
    node->AddChildElementWithText(item, "Manufacturer", info.Manufacturer.c_str());
    node->AddChildElementWithText(item, "EnglishUnits", info.EnglishUnits.c_str());
    node->AddChildElementWithText(item, "MetricUnits", info.MetricUnits.c_str());
    node->SetChildUInt32(item, "Priority", static_cast<uint32_t>(info.Priority));
    node->SetChildUInt32(item, "EnglishPrecision", static_cast<uint32_t>(info.EnglishPrecision));
    node->SetChildUInt32(item, "MetricPrecision", static_cast<uint32_t>(info.MetricPrecision));
    node->SetChildUInt32(item, "ExecutionOrder", static_cast<uint32_t>(info.ExecutionOrder));
    node->AddChildElementWithText(item, "PidScript", info.PidScript.c_str());
}

void GlobalSettings::ClearPidScripts() {
    int rc = LockRecursiveLock(*LockPtr());
    ScopedUnlock unlock(LockPtr(), rc);
    XmlSettingsNode* node = Node();
    XmlElementHandle scripts = node->FindChildElement(Root(), kScripts);
    // Removes the list and leaves the section. The flags for the examples live in the global
    // section and survive, so clearing does not bring the examples back at the next load.
    if (scripts != nullptr) node->RemoveChildElement(scripts, kScriptList);
}

uint32_t GlobalSettings::GetPluginCount() { return ReadNumber(kPlugins, "PluginCount", 0); }

wxString GlobalSettings::GetPluginPath(uint32_t index) {
    return ReadText(kPlugins, Key("PluginPath%u", index).c_str(), "");
}

void GlobalSettings::SetPluginPaths(const wxArrayString& paths) {
    // Entries beyond the new count are not removed: going from three paths to one leaves
    // PluginPath1 and PluginPath2 stored. Readers must therefore stop at GetPluginCount instead of
    // probing for further keys.
    WriteUnsigned(kPlugins, "PluginCount", static_cast<uint32_t>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i) {
        WriteText(kPlugins, Key("PluginPath%u", static_cast<uint32_t>(i)).c_str(), paths[i]);
    }
}

bool GlobalSettings::SetPluginSettingString(const wxString& plugin, const wxString& name,
                                            const wxString& text) {
    WriteText(kPluginSettings, PluginKey(plugin, name).c_str(), text);
    // The true is fixed and says nothing about whether the write worked.
    return true;
}

bool GlobalSettings::SetPluginSettingNumber(const wxString& plugin, const wxString& name,
                                            double value) {
    WriteDouble(kPluginSettings, PluginKey(plugin, name).c_str(), value);
    return true;
}

bool GlobalSettings::GetPluginSettingString(const wxString& plugin, const wxString& name,
                                            wxString& text) {
    BaseString value;
    // A setting that was never stored gives false and leaves text as the caller had it, so a
    // plugin can set its default beforehand.
    if (!ReadString(kPluginSettings, PluginKey(plugin, name).c_str(), value)) return false;
    text = wxString::FromUTF8(value.c_str());
    return true;
}

bool GlobalSettings::GetPluginSettingNumber(const wxString& plugin, const wxString& name,
                                            double& value) {
    return ReadDouble(kPluginSettings, PluginKey(plugin, name).c_str(), value);
}

// This getter can write: when no path is stored, or an empty one, it stores the default and
// returns it. From then on the stored path is used, even if the default should change; setting an
// empty path brings the current default back.
wxString GlobalSettings::GetVehicleDatabasePath() {
    wxString path = ReadText(kVehicles, "DatabasePath", "");
    if (!path.empty()) return path;
    path = wxString::FromUTF8(GetDefaultFleetDatabasePath().c_str());
    SetVehicleDatabasePath(path);
    return path;
}

void GlobalSettings::SetVehicleDatabasePath(const wxString& path) {
    WriteText(kVehicles, "DatabasePath", path);
}

int32_t GlobalSettings::GetLastSelectedVehicleKey() {
    uint32_t value = 0xFFFFFFFFu;  // -1: no vehicle
    ReadUnsigned(kVehicles, "LastSelectedVehicleKey", value);
    return static_cast<int32_t>(value);
}

void GlobalSettings::SetLastSelectedVehicleKey(int32_t key) {
    // The key -1 is stored as 4294967295, the same pattern the getter assumes when nothing is
    // stored, so "no vehicle" and "never set" read alike.
    WriteUnsigned(kVehicles, "LastSelectedVehicleKey", static_cast<uint32_t>(key));
}

wxString GlobalSettings::GetLastUsedOwnerName() {
    return ReadText(kVehicles, "LastUsedOwnerName", "");
}
void GlobalSettings::SetLastUsedOwnerName(const wxString& name) {
    WriteText(kVehicles, "LastUsedOwnerName", name);
}
