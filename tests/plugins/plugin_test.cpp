// The plugin host over the tests' plugin library: loading and refusing libraries, the calls of
// the exports and their failures, the plugin's PIDs and their lifetimes, and the host services
// called from inside an export.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plugins/obdii_pid_plugin.h"
#include "plugins/obdii_plugin.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_parameter_set.h"
#include "tests/plugins/test_plugin_fixture.h"
#include "tests/plugins/test_plugin_probe.h"
#include "tests/engine/core/log_capture.h"

namespace {

using Strings = std::vector<std::string>;

// The GUI's plugin settings, as the callbacks of slots 5 and 6 keep them.
struct StoredSetting {
    std::string text;
    double number = 0.0;
    // Neither 0 nor 1, so an entry that operator[] creates for a missing key in an assertion
    // cannot pass for a stored number or text.
    int32_t isText = -1;
};
// Keyed by group, an underscore and name, as in "Sensor Box_Gain". An empty group and an empty
// name give the key "_".
std::map<std::string, StoredSetting> gSettings;
// Counts the calls of both callbacks, so a test can show that a host service stopped before it
// reached the GUI side.
int gSettingCalls = 0;

// Stores text, number and flag together and replaces an earlier entry of the same key. The return
// value of 1 means stored; the plugin sees the opposite convention, where a service returns 0 for
// success.
int32_t OnSetSetting(const BaseString* group, const BaseString* name, const BaseString* text,
                     double number, int32_t isText) {
    ++gSettingCalls;
    gSettings[std::string(group->c_str()) + "_" + name->c_str()] = {text->c_str(), number, isText};
    return 1;
}

// Returns 0 both for an unknown key and for a setting kept as the other kind, and then leaves the
// outputs alone. On success it writes only the output that isText selects.
int32_t OnGetSetting(const BaseString* group, const BaseString* name, BaseString* text,
                     double* number, int32_t isText) {
    ++gSettingCalls;
    auto it = gSettings.find(std::string(group->c_str()) + "_" + name->c_str());
    if (it == gSettings.end() || it->second.isText != isText) return 0;
    if (isText) {
        text->AssignText(it->second.text.c_str());
    } else {
        *number = it->second.number;
    }
    return 1;
}

// Each test gets a fresh log capture and library context. Members are destroyed in reverse order,
// so the capture outlives the context, and plugins held by a test's own locals go before both.
class PluginTest : public ::testing::Test {
protected:
    // The settings are globals that outlive a test, so they are emptied here. The library object
    // is fetched before any load, so that it can be given failures and values in advance.
    void SetUp() override {
        gSettings.clear();
        gSettingCalls = 0;
        full_ = &TestPlugin(ORV_TEST_PLUGIN_FULL);
    }

    // A plugin of the full library, loaded.
    std::unique_ptr<ObdiiPlugin> LoadFull() {
        // EXPECT is used because an ASSERT cannot leave a function that returns a value. After a
        // failed load the caller still gets a plugin object, one that is not loaded.
        std::unique_ptr<ObdiiPlugin> plugin(new ObdiiPlugin(&context_));
        EXPECT_EQ(kObdiiSuccess, plugin->Load(ORV_TEST_PLUGIN_FULL));
        return plugin;
    }
    // Needs the exact level and the whole line, so a test that knows only the start of a line has
    // to search the captured lines itself.
    bool Logged(uint32_t level, const std::string& text) const {
        for (const LogLine& line : log_.Lines()) {
            if (line.level == level && line.text == text) return true;
        }
        return false;
    }

    LogCapture log_{9};
    ObdiiLibraryContext context_;
    TestPluginLibrary* full_ = nullptr;
};

// ---- Loading ----

TEST_F(PluginTest, LoadResolvesEveryExportAndInitializesWithVersionOne) {
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    EXPECT_TRUE(plugin->IsLoaded());
    EXPECT_EQ(1u, plugin->GetApiVersion());
    EXPECT_STREQ(ORV_TEST_PLUGIN_FULL, plugin->GetFileName().c_str());
    // Finding the exports calls none of them: the version request and the initialisation, with the
    // accepted version as its argument, are the whole record of a load.
    EXPECT_EQ((Strings{"Plugin_GetPluginApiVersion", "Plugin_Initialize(1)"}), full_->Calls());
    EXPECT_TRUE(
        Logged(7, std::string("Plugin file ") + ORV_TEST_PLUGIN_FULL + " loaded successfully!"));
    EXPECT_STREQ("Test Sensor Box", plugin->GetPluginName().c_str());

    // Destroying the plugin object is enough to uninitialise the library; no explicit unload is
    // needed.
    plugin.reset();
    EXPECT_EQ("Plugin_Uninitialize", full_->Calls().back());
}

// One library lacks an export and three report versions outside the range, which is version 1
// alone. Version 0 is refused although the message says "1 and below", and 4294967295, the largest
// 32-bit value, checks that the comparison is unsigned.
TEST_F(PluginTest, RefusedLibrariesAreFreedAndNeverCalledAgain) {
    const std::string noResume = ORV_TEST_PLUGIN_NORESUME;
    struct Case {
        const char* path;
        ObdiiResultCode code;
        std::string line;  // the level-1 line, up to the loader's text
    } cases[] = {
        {ORV_TEST_PLUGIN_NORESUME, kObdiiPluginFunctionsFailed,
         "ERROR: Cannot find Plugin_LoggingResume function in plugin file: " + noResume +
             ". Error code "},
        {ORV_TEST_PLUGIN_VERSION2, kObdiiPluginApiVersionUnsupported,
         "ERROR: Invalid plugin API version 2. We support version 1 and below."},
        {ORV_TEST_PLUGIN_VERSION0, kObdiiPluginApiVersionUnsupported,
         "ERROR: Invalid plugin API version 0. We support version 1 and below."},
        {ORV_TEST_PLUGIN_VERSIONMAX, kObdiiPluginApiVersionUnsupported,
         "ERROR: Invalid plugin API version 4294967295. We support version 1 and below."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The library's record is read after the plugin object has gone out of scope, so a call
        // made by its destructor would show up as well.
        TestPluginLibrary& library = TestPlugin(c.path);
        log_.Clear();
        {
            ObdiiPlugin plugin(&context_);
            EXPECT_EQ(c.code, plugin.Load(c.path));
            EXPECT_FALSE(plugin.IsLoaded());
            EXPECT_EQ(0u, plugin.GetApiVersion());
            EXPECT_TRUE(plugin.GetFileName().IsEmpty());
            // A refused plugin object can still be used: calls on it return a failure or an empty
            // text without entering the library.
            EXPECT_EQ(kObdiiPluginCallFailed, plugin.Worker());
            EXPECT_TRUE(plugin.GetPluginName().IsEmpty());
        }
        // Only the version was asked: no initialisation, no uninitialisation, nothing after.
        EXPECT_EQ((Strings{"Plugin_GetPluginApiVersion"}), library.Calls());
        bool found = false;
        for (const LogLine& line : log_.Lines()) {
            // Only the beginning is compared, because the missing-export line continues with an
            // error code and text from the system's loader.
            if (line.level == 1 && line.text.compare(0, c.line.size(), c.line) == 0) found = true;
        }
        EXPECT_TRUE(found) << c.line;
    }
}

TEST_F(PluginTest, MissingFileGives1000WithTheLoadersTextOnItsOwnLine) {
    ObdiiPlugin plugin(&context_);
    EXPECT_EQ(kObdiiPluginLoadFailed, plugin.Load("/nonexistent/plugin.so"));
    const std::string head = "ERROR: Cannot load plugin file: /nonexistent/plugin.so. Error code ";
    bool found = false;
    for (const LogLine& line : log_.Lines()) {
        if (line.level != 1 || line.text.compare(0, head.size(), head) != 0) continue;
        // The message has two parts: the host's line with the path, then a line break and the
        // loader's own text. Searching for the file name from the line break onward makes sure
        // that it is the loader's text that names it.
        const size_t newline = line.text.find('\n');
        ASSERT_NE(std::string::npos, newline) << line.text;
        EXPECT_NE(std::string::npos, line.text.find("plugin.so", newline)) << line.text;
        found = true;
    }
    EXPECT_TRUE(found);
}

TEST_F(PluginTest, BareNameIsNeverSearchedInTheLibraryPath) {
    // libm is on every library path; as a plugin name it means a file in the current folder.
    ObdiiPlugin plugin(&context_);
    // The system loader searches the library path for any name without a slash and would find this
    // one. Failure therefore shows that the name was not handed over in that form.
    EXPECT_EQ(kObdiiPluginLoadFailed, plugin.Load("libm.so.6"));
}

TEST_F(PluginTest, FailingInitializeGives1004AndUnloadsTheLibrary) {
    // The environment outlives the library, which makes it a place for a record that must survive
    // the unload. It is cleared first so that an old record cannot satisfy the test.
    unsetenv("ORV_TEST_PLUGIN_initfail");
    {
        ObdiiPlugin plugin(&context_);
        // The record is read while the plugin object still exists, so the unload must have
        // happened inside Load and not in the destructor.
        EXPECT_EQ(kObdiiPluginInitError, plugin.Load(ORV_TEST_PLUGIN_INITFAIL));
        EXPECT_FALSE(plugin.IsLoaded());
        // The library left its record as it was unloaded.
        const char* record = getenv("ORV_TEST_PLUGIN_initfail");
        ASSERT_NE(nullptr, record);
        // The error text is fetched before the uninitialisation, while the library can still
        // explain the failure. Uninitialisation follows even though initialisation failed.
        EXPECT_STREQ("Plugin_GetPluginApiVersion;Plugin_Initialize(1);"
                     "Plugin_GetLastErrorDescription;Plugin_Uninitialize;",
                     record);
    }
    EXPECT_TRUE(Logged(7, "Plugin_Initialize() failed. Error 7: sensor box not answering."));
}

// ---- Calls and their failures ----

TEST_F(PluginTest, EveryFailingExportGives1006WithItsLineAndThePluginsText) {
    // The table pairs each export's name with a lambda that calls the matching method. The lambdas
    // capture nothing, so they convert to plain function pointers and one loop can drive methods
    // of different signatures. Plugin_Uninitialize stands last because the other calls need an
    // initialised plugin.
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    StringArray none;
    struct Case {
        const char* name;
        ObdiiResultCode (*call)(ObdiiPlugin&, const StringArray&);
        ObdiiResultCode failure;
    } cases[] = {
        {"Plugin_OpenConnection",
         [](ObdiiPlugin& p, const StringArray&) { return p.OpenConnection(); },
         kObdiiPluginCallFailed},
        {"Plugin_CloseConnection",
         [](ObdiiPlugin& p, const StringArray&) { return p.CloseConnection(); },
         kObdiiPluginCallFailed},
        {"Plugin_Worker", [](ObdiiPlugin& p, const StringArray&) { return p.Worker(); },
         kObdiiPluginCallFailed},
        {"Plugin_LoggingStart",
         [](ObdiiPlugin& p, const StringArray& ids) { return p.LoggingStart(ids); },
         kObdiiPluginCallFailed},
        {"Plugin_LoggingStop", [](ObdiiPlugin& p, const StringArray&) { return p.LoggingStop(); },
         kObdiiPluginCallFailed},
        {"Plugin_LoggingPause", [](ObdiiPlugin& p, const StringArray&) { return p.LoggingPause(); },
         kObdiiPluginCallFailed},
        {"Plugin_LoggingResume",
         [](ObdiiPlugin& p, const StringArray&) { return p.LoggingResume(); },
         kObdiiPluginCallFailed},
        {"Plugin_DisplaySettingsDialog",
         [](ObdiiPlugin& p, const StringArray&) { return p.DisplaySettingsDialog(); },
         kObdiiPluginCallFailed},
        {"Plugin_IsPidSupported",
         [](ObdiiPlugin& p, const StringArray&) { return p.IsPidSupported("TEST.EGT"); },
         kObdiiPluginCallFailed},
        {"Plugin_Uninitialize", [](ObdiiPlugin& p, const StringArray&) { return p.Uninitialize(); },
         kObdiiPluginCallFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line =
            std::string(c.name) + "() failed. Error 9: sensor box not answering.";
        // Each export is called twice, first answering 0 and then 9, so the failure line is shown
        // to come from the result and not from the call itself. Setting the result back to 0 keeps
        // one case from affecting the next.
        full_->SetResult(c.name, 0);
        log_.Clear();
        EXPECT_EQ(kObdiiSuccess, c.call(*plugin, none));
        EXPECT_FALSE(log_.Has("failed."));
        full_->SetResult(c.name, 9);
        EXPECT_EQ(c.failure, c.call(*plugin, none));
        EXPECT_TRUE(Logged(7, line));
        full_->SetResult(c.name, 0);
    }
}

TEST_F(PluginTest, NotSupportedIs402WithoutAFailureLine) {
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    full_->SetResult("Plugin_IsPidSupported", 2);
    // From this export, 2 is an answer and not an error, while 9 in the test above counts as a
    // failed call. The support query being the last recorded call shows that no error text was
    // requested after it.
    EXPECT_EQ(kObdiiParameterNotSupported, plugin->IsPidSupported("TEST.EGT"));
    EXPECT_FALSE(log_.Has("failed."));
    EXPECT_EQ("Plugin_IsPidSupported(TEST.EGT)", full_->Calls().back());
}

TEST_F(PluginTest, NullNameAndErrorTextAreEmpty) {
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    full_->SetNullTexts(1);
    full_->SetResult("Plugin_Worker", 4);
    EXPECT_TRUE(plugin->GetPluginName().IsEmpty());
    EXPECT_EQ(kObdiiPluginCallFailed, plugin->Worker());
    // The null error text leaves nothing between the colon and the full stop, which gives the odd
    // ending "4: .".
    EXPECT_TRUE(Logged(7, "Plugin_Worker() failed. Error 4: ."));
}

TEST_F(PluginTest, LoggingStartGetsTheOwnIdsInListOrder) {
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    // LoggingStart picks out the plugin's ids by comparing the list with the PIDs it has recorded,
    // so they have to be loaded first.
    plugin->LoadPids();
    // The first case shows that ids match without regard to case and are passed on in the caller's
    // spelling, as with test.mode. They must match as a whole, so OTHER.EGT is left out. With no
    // match, or an empty list, the call is still made with a count of 0.
    struct Case {
        Strings list;
        std::string call;
    } cases[] = {
        {{"SAE.RPM", "test.mode", "OTHER.EGT", "TEST.EGT"},
         "Plugin_LoggingStart(2:test.mode|TEST.EGT)"},
        {{"TEST.EGT"}, "Plugin_LoggingStart(1:TEST.EGT)"},
        {{"SAE.RPM", "SAE.VSS"}, "Plugin_LoggingStart(0)"},
        {{}, "Plugin_LoggingStart(0)"},
    };
    for (const Case& c : cases) {
        StringArray ids;
        for (const std::string& id : c.list) ids.Add(BaseString(id.c_str()));
        EXPECT_EQ(kObdiiSuccess, plugin->LoggingStart(ids));
        EXPECT_EQ(c.call, full_->Calls().back());
    }
}

TEST_F(PluginTest, LoggingStartCutsIdsTo63BytesAtACharacterBoundary) {
    // Fields without terminators: each id is its field's full 64 bytes.
    const std::string degreeAtTheCut = std::string(62, 'A') + "\xC2\xB0";
    const std::string ascii(64, 'B');
    // The ids have to be set before LoadPids, which reads them from the plugin and records them.
    full_->SetPidId(0, degreeAtTheCut.c_str());
    full_->SetPidId(1, ascii.c_str());
    full_->SetUnterminated(1);
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    plugin->LoadPids();
    ASSERT_EQ(2u, plugin->GetPidIds().Count());
    ASSERT_EQ(64, plugin->GetPidIds().Item(0)->Length());
    StringArray ids;
    // The ids are listed in the reverse of the plugin's order, and the expected call follows the
    // list. The B id loses one byte, from 64 to 63; the A id loses the two bytes of the degree
    // sign and ends at 62.
    ids.Add(*plugin->GetPidIds().Item(1));
    ids.Add(*plugin->GetPidIds().Item(0));
    EXPECT_EQ(kObdiiSuccess, plugin->LoggingStart(ids));
    // "°" would be split by a cut at 63 bytes: the cut moves before it.
    EXPECT_EQ("Plugin_LoggingStart(2:" + std::string(63, 'B') + "|" + std::string(62, 'A') + ")",
              full_->Calls().back());
}

// ---- PIDs ----

TEST_F(PluginTest, LoadPidsAddsTwoPluginPidsDescribedByThePlugin) {
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    plugin->LoadPids();
    ObdiiParameterSet* set = context_.GetParameterSet();
    ASSERT_EQ(2u, set->GetCount());
    // The count is asked again before each index and once more to end the loop, so two PIDs give
    // three count calls. A plugin whose count changes during the loop is therefore followed.
    EXPECT_EQ((Strings{"Plugin_GetPidCount", "Plugin_GetPidInfo(0)", "Plugin_GetPidCount",
                       "Plugin_GetPidInfo(1)", "Plugin_GetPidCount"}),
              full_->CallsOf("Plugin_GetPid"));
    ObdiiPid* egt = set->Find("TEST.EGT");
    ASSERT_NE(nullptr, egt);
    EXPECT_EQ(3u, egt->GetParameterType());
    EXPECT_STREQ("Exhaust Gas Temperature", egt->GetName().c_str());
    EXPECT_STREQ("Sensor Box", egt->GetCategory().c_str());
    EXPECT_STREQ("Test Instruments", egt->GetManufacturer().c_str());
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // written in one piece, the F would become part of the escape. The C of the metric unit needs
    // the same.
    EXPECT_STREQ("\xC2\xB0"
                 "F",
                 egt->GetEnglishUnits().c_str());
    EXPECT_STREQ("\xC2\xB0"
                 "C",
                 egt->GetMetricUnits().c_str());
    EXPECT_EQ(1u, egt->GetEnglishPrecision());
    EXPECT_EQ(2u, egt->GetMetricPrecision());
    EXPECT_EQ(1u, egt->GetPriority());
    // The plugin supplies neither a data id nor a description, so both stay empty.
    EXPECT_TRUE(egt->GetDataId().IsEmpty());
    EXPECT_TRUE(egt->GetDescription().IsEmpty());
    ObdiiPid* mode = set->Find("TEST.MODE");
    ASSERT_NE(nullptr, mode);
    EXPECT_EQ(3u, mode->GetParameterType());

    // Loading again replaces them.
    plugin->LoadPids();
    // Two and not four: the earlier PIDs leave the set and the plugin's records before the new
    // ones come in.
    EXPECT_EQ(2u, set->GetCount());
    EXPECT_EQ(2u, plugin->GetPidRecordCount());
}

TEST_F(PluginTest, PidInfoThatFailsSkipsThatIndex) {
    // The index in the key limits the failure to one call. Index 1 is still read, so one bad entry
    // costs only its own PID. The log line names the export without the index.
    full_->SetResult("Plugin_GetPidInfo(0)", 6);
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    plugin->LoadPids();
    ObdiiParameterSet* set = context_.GetParameterSet();
    ASSERT_EQ(1u, set->GetCount());
    EXPECT_STREQ("TEST.MODE", set->GetAt(0)->GetUniqueId().c_str());
    EXPECT_TRUE(Logged(7, "Plugin_GetPidInfo() failed. Error 6: sensor box not answering."));
}

// Each text field is filled to its last byte, so reading must stop at the field's width and not
// look for a terminator. The expected lengths are those widths.
TEST_F(PluginTest, TextFieldsWithoutTerminatorStopAtTheirWidth) {
    full_->SetUnterminated(1);
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    plugin->LoadPids();
    ObdiiParameterSet* set = context_.GetParameterSet();
    ASSERT_EQ(2u, set->GetCount());
    const ObdiiPid* pid = set->GetAt(0);
    EXPECT_EQ(64, pid->GetUniqueId().Length());
    EXPECT_EQ(256, pid->GetName().Length());
    EXPECT_EQ(64, pid->GetCategory().Length());
    EXPECT_EQ(64, pid->GetManufacturer().Length());
    EXPECT_EQ(32, pid->GetEnglishUnits().Length());
    EXPECT_EQ(32, pid->GetMetricUnits().Length());
    // The filler repeats the text, so sixteen characters hold the 8-character id twice. This shows
    // that bytes past the usual end of the text were read.
    EXPECT_EQ(0, std::strncmp("TEST.EGTTEST.EGT", pid->GetUniqueId().c_str(), 16));

    ObdiiPid* mode = set->GetAt(1);
    // The value has to be stored under the PID's full 64-character id, since that is the id with
    // which the plugin will be asked.
    full_->SetText(mode->GetUniqueId().c_str(), "closed loop", "geschlossen");
    ASSERT_EQ(kObdiiSuccess, mode->ScaleValue());
    EXPECT_EQ(128, mode->PidValue().EnglishValueString.Length());
    EXPECT_EQ(128, mode->PidValue().MetricValueString.Length());
}

TEST_F(PluginTest, ScalingTakesThePluginsValue) {
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    plugin->LoadPids();
    ObdiiParameterSet* set = context_.GetParameterSet();
    ObdiiPid* egt = set->Find("TEST.EGT");
    ObdiiPid* mode = set->Find("TEST.MODE");
    ASSERT_TRUE(egt && mode);

    full_->SetNumber("TEST.EGT", 1562.5, 850.25);
    full_->SetText("TEST.MODE", "closed loop", "geschlossen \xC2\xB0");
    // Scaling a plugin PID computes nothing from raw data: it asks the plugin for the value by id
    // and takes over both units as given.
    ASSERT_EQ(kObdiiSuccess, egt->ScaleValue());
    EXPECT_EQ("Plugin_LoggingGetPidValue(TEST.EGT)", full_->Calls().back());
    EXPECT_STREQ("TEST.EGT", egt->PidValue().UniqueId.c_str());
    EXPECT_EQ(1u, egt->PidValue().PidValueType);
    EXPECT_EQ(1562.5, egt->PidValue().EnglishValue);
    EXPECT_EQ(850.25, egt->PidValue().MetricValue);
    // The stamp is 1 for this first value and 2 for the next one below, although that belongs to
    // another PID.
    EXPECT_EQ(1u, egt->PidValue().TimeStamp);

    // A text value shows its texts; the numbers the record also carries are not taken.
    ASSERT_EQ(kObdiiSuccess, mode->ScaleValue());
    EXPECT_EQ(2u, mode->PidValue().PidValueType);
    EXPECT_STREQ("closed loop", mode->PidValue().EnglishValueString.c_str());
    EXPECT_STREQ("geschlossen \xC2\xB0", mode->PidValue().MetricValueString.c_str());
    EXPECT_EQ(0.0, mode->PidValue().EnglishValue);
    EXPECT_EQ(0.0, mode->PidValue().MetricValue);
    EXPECT_EQ(2u, mode->PidValue().TimeStamp);

    // A failing value request keeps the value it had.
    full_->SetResult("Plugin_LoggingGetPidValue", 3);
    EXPECT_EQ(kObdiiPluginCallFailed, egt->ScaleValue());
    // The record is replaced only after a successful call, so a single failure does not wipe the
    // last good reading.
    EXPECT_EQ(1562.5, egt->PidValue().EnglishValue);
}

TEST_F(PluginTest, PluginPidScansWithoutTheVehicleButNoFreezeFrame) {
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    plugin->LoadPids();
    ObdiiPid* egt = context_.GetParameterSet()->Find("TEST.EGT");
    ASSERT_NE(nullptr, egt);
    full_->SetNumber("TEST.EGT", 700.0, 371.0);
    // The first argument asks for freeze-frame data. The refusal comes before the plugin is
    // involved, as the count of 0 value requests on the next line shows.
    EXPECT_EQ(kObdiiNoFreezeFrameSupport, egt->ScanOnce(true, 0));
    EXPECT_EQ(0u, full_->CallsOf("Plugin_LoggingGetPidValue").size());
    EXPECT_EQ(kObdiiSuccess, egt->ScanOnce(false, 0));
    EXPECT_EQ(700.0, egt->PidValue().EnglishValue);
    // Validation succeeds with no connection open, as the value does not come from the vehicle.
    EXPECT_EQ(kObdiiSuccess, egt->PrimaryValidate());

    EXPECT_TRUE(egt->IsSupported());
    // Support is not remembered from the earlier answer: the PID asks the plugin again, so a
    // changed answer takes effect without reloading the PIDs.
    full_->SetResult("Plugin_IsPidSupported", 2);
    EXPECT_FALSE(egt->IsSupported());
}

// ---- Lifetimes: PIDs and plugins go in any order ----

TEST_F(PluginTest, DeletingThePluginDeletesOnlyItsOwnPids) {
    ObdiiParameterSet* set = context_.GetParameterSet();
    // Another PID of the same id, added first: found first by id, and not the plugin's.
    ObdiiPid* other = new ObdiiPid(&context_);
    other->SetUniqueId("TEST.EGT");
    set->AddParameter(other);
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    plugin->LoadPids();
    ASSERT_EQ(3u, set->GetCount());
    // Removal has to go by the PID objects the plugin recorded. Going by id, the search would meet
    // the other TEST.EGT first and delete the wrong one.
    plugin.reset();
    ASSERT_EQ(1u, set->GetCount());
    EXPECT_EQ(other, set->GetAt(0));
}

TEST_F(PluginTest, ClearingTheParameterSetFirstLeavesThePluginWithoutPids) {
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    plugin->LoadPids();
    // The set deletes the PIDs while the plugin is alive, and each must take its record out of the
    // plugin. The plugin's destruction below then has no pointers to deleted PIDs left to follow.
    context_.GetParameterSet()->Clear();
    EXPECT_EQ(0u, plugin->GetPidRecordCount());
    EXPECT_EQ(0u, plugin->GetPidIds().Count());
    plugin.reset();
    EXPECT_EQ("Plugin_Uninitialize", full_->Calls().back());
}

TEST_F(PluginTest, RemovedPidRecordsNoLongerReachThePlugin) {
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    plugin->LoadPids();
    // Drops the plugin's record, matched without regard to case, and leaves the PID itself in the
    // parameter set.
    plugin->RemovePid("test.egt");
    EXPECT_EQ(1u, plugin->GetPidRecordCount());
    ObdiiPid* egt = context_.GetParameterSet()->Find("TEST.EGT");
    ASSERT_NE(nullptr, egt);
    plugin.reset();
    // The PID the plugin no longer recorded stays in the set, cut off from the plugin.
    EXPECT_EQ(1u, context_.GetParameterSet()->GetCount());
    // The pointer is still valid because the set keeps the PID. What has gone is the plugin, so
    // the PID must answer by itself with a failure and not call into it.
    EXPECT_EQ(kObdiiPluginCallFailed, egt->ScaleValue());
    EXPECT_FALSE(egt->IsSupported());
}

TEST_F(PluginTest, DestroyingTheContextWithPluginsLoadedUnloadsThem) {
    // Uses a context of its own, since the one in the fixture cannot be destroyed in the middle of
    // a test.
    std::unique_ptr<ObdiiLibraryContext> context(new ObdiiLibraryContext);
    ObdiiPluginList* list = new ObdiiPluginList;
    context->SetPluginList(list);
    ObdiiPlugin* plugin = new ObdiiPlugin(context.get());
    ASSERT_EQ(kObdiiSuccess, plugin->Load(ORV_TEST_PLUGIN_FULL));
    list->Add(plugin);
    plugin->LoadPids();
    ASSERT_EQ(2u, context->GetParameterSet()->GetCount());
    // Nothing here deletes the list or the plugin: the context owns the list, and the list owns
    // the plugin. The PIDs belong to the parameter set but refer to the plugin, so this one reset
    // has to take down both sides without either using the other after it is gone.
    context.reset();
    EXPECT_EQ("Plugin_Uninitialize", full_->Calls().back());
}

// ---- Host services ----

TEST_F(PluginTest, ServicesCalledFromInsideAnExport) {
    SetObdiiCallback(*context_.GetEventCallbacks(), ObdiiEventCallbacks::kSetPluginSetting,
                     &OnSetSetting);
    SetObdiiCallback(*context_.GetEventCallbacks(), ObdiiEventCallbacks::kGetPluginSetting,
                     &OnGetSetting);
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    // The library's settings export runs the probe: it calls the host services from inside this
    // call and notes each outcome as a name and a result code, with any output after a colon.
    ASSERT_EQ(kObdiiSuccess, plugin->DisplaySettingsDialog());
    // A result of 0 is success and 1 a failure. The four-character text is refused with 3 for a
    // buffer of 5, which keeps its filler, and fits in a buffer of 6. Services 0 and 6 do not
    // exist and give null, and missing names and null outputs fail with 1.
    EXPECT_EQ((Strings{"service0=null", "service6=null", "setText=0", "setNumber=0", "setFour=0",
                       "getFour5=3:#####", "getFour6=0:abcd",
                       std::string("getText=0:") + kProbeText, "getNumber=0:2.625", "getMissing=1",
                       "getNullBuffer=1", "getNullNumber=1", "setNullTexts=0", "log=0",
                       "logNull=0"}),
              full_->ProbeResults());
    // What the GUI was given: texts with their flag, numbers with an empty text.
    EXPECT_EQ(kProbeText, gSettings["Sensor Box_Unit"].text);
    EXPECT_EQ(1, gSettings["Sensor Box_Unit"].isText);
    // A number travels with an empty text and a flag of 0, so the GUI can tell it from a text
    // setting that happens to be empty.
    EXPECT_EQ(kProbeNumber, gSettings["Sensor Box_Gain"].number);
    EXPECT_EQ("", gSettings["Sensor Box_Gain"].text);
    EXPECT_EQ(0, gSettings["Sensor Box_Gain"].isText);
    EXPECT_EQ(1, gSettings["_"].isText);  // null texts are empty
    EXPECT_TRUE(Logged(1, kProbeLogText));
    // Logging a null text still writes a line at level 1, an empty one.
    EXPECT_TRUE(Logged(1, ""));
}

TEST_F(PluginTest, ServicesFailWhenTheGuiKeepsNoSettings) {
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    ASSERT_EQ(kObdiiSuccess, plugin->DisplaySettingsDialog());
    const Strings probe = full_->ProbeResults();
    ASSERT_GE(probe.size(), 8u);
    // No settings callback is registered here, so storing fails with 1. The positions follow the
    // order of results listed in the test above.
    EXPECT_EQ("setText=1", probe[2]);
    EXPECT_EQ("setNumber=1", probe[3]);
    // A failed read leaves the caller's buffer as it was, so the filler is still there.
    EXPECT_EQ("getFour6=1:######", probe[6]);
    EXPECT_EQ("getNumber=1:0", probe[8]);
}

TEST_F(PluginTest, HandlesOfNoLivePluginReachNothing) {
    // A plugin that is not loaded (version 0) gets no service.
    {
        ObdiiPlugin unloaded(&context_);
        for (uint32_t service = 0; service <= 6; ++service)
            EXPECT_EQ(nullptr, GetPluginHostFunction(unloaded.GetHandle(), service)) << service;
    }
    SetObdiiCallback(*context_.GetEventCallbacks(), ObdiiEventCallbacks::kSetPluginSetting,
                     &OnSetSetting);
    SetObdiiCallback(*context_.GetEventCallbacks(), ObdiiEventCallbacks::kGetPluginSetting,
                     &OnGetSetting);
    // Handles are looked up among the live plugins and never followed as addresses, so an invented
    // number leads to an ordinary failure.
    const PluginHandle madeUp = 0x1234;
    double number = 0.0;
    char buffer[16];
    EXPECT_EQ(nullptr, GetPluginHostFunction(madeUp, 1));
    EXPECT_EQ(1u, PluginHostSetSettingString(madeUp, "a", "b", "c"));
    EXPECT_EQ(1u, PluginHostSetSettingNumber(madeUp, "a", "b", 1.0));
    EXPECT_EQ(1u, PluginHostGetSettingString(madeUp, "a", "b", buffer, sizeof buffer));
    EXPECT_EQ(1u, PluginHostGetSettingNumber(madeUp, "a", "b", &number));
    // Both callbacks are registered above, so a service that accepted the handle would have been
    // counted here.
    EXPECT_EQ(0, gSettingCalls);

    // A plugin calling back after its unload, with the handle and the service it was given.
    std::unique_ptr<ObdiiPlugin> plugin = LoadFull();
    plugin.reset();
    // Starts at 1 so that the 0 expected below can only come from the call.
    uint32_t getter = 1;
    EXPECT_EQ(1u, full_->AskStaleHandle(&getter));
    EXPECT_EQ(0u, getter);
    EXPECT_EQ(0, gSettingCalls);
}

// ---- The list ----

TEST_F(PluginTest, ListFindsFilesByWhatTheyResolveTo) {
    // Plugins added to the list belong to it. As a local it is destroyed before the fixture's
    // context, which the plugin refers to.
    ObdiiPluginList list;
    ObdiiPlugin* plugin = new ObdiiPlugin(&context_);
    ASSERT_EQ(kObdiiSuccess, plugin->Load(ORV_TEST_PLUGIN_FULL));
    list.Add(plugin);
    const std::string path = ORV_TEST_PLUGIN_FULL;
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string file = path.substr(path.rfind('/') + 1);
    std::string upper = file;
    // toupper is undefined for negative values other than EOF, so each character is converted to
    // unsigned char first.
    for (char& ch : upper) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(0, list.IndexOfFileName(path.c_str()));
    EXPECT_EQ(0, list.IndexOfFileName((folder + "/./" + file).c_str()));
    // The differently cased name leads to no loaded file, so it is not found; case is not ignored
    // here as it is for PID ids.
    EXPECT_EQ(-1, list.IndexOfFileName((folder + "/" + upper).c_str()));
    EXPECT_EQ(-1, list.IndexOfFileName("/nonexistent/plugin.so"));
    // An empty name and a path that does not exist give -1 like any other miss, so callers need no
    // check beforehand.
    EXPECT_EQ(-1, list.IndexOfFileName(""));
    EXPECT_EQ(plugin, list.FindByFileName(path.c_str()));
    // Removing an entry deletes the plugin, which uninitialises the library. The pointer held by
    // the test must not be used after this.
    list.RemoveAt(0);
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_EQ("Plugin_Uninitialize", full_->Calls().back());
}

}  // namespace
