// The facade's plugin requests and the plugins' calls at its fixed points: connecting, every
// engine step, logging and closing; and a whole log over the simulated ELM327 in which the
// plugin's PIDs are logged beside the vehicle's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "plugins/obdii_plugin.h"
#include "plugins/plugin_host.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_internal_api.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_scan_mode.h"
#include "engine/obdii_vehicle.h"
#include "storage/pass_phrases.h"
#include "tests/plugins/test_plugin_fixture.h"
#include "tests/engine/linear_pid.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"

namespace {

using Strings = std::vector<std::string>;

// SetUp points this at the library object before registering OnState, which dereferences it
// without a check. It is global because the callbacks are plain functions with no user pointer to
// carry the fixture.
TestPluginLibrary* gPlugin = nullptr;
// The plugin calls made before each connection-state report.
std::vector<size_t> gCallsAtState;

// Stores how many plugin calls had been made when the state was reported, so a test can tell the
// order of report and plugin call. With a mark of 12, an entry of 12 means the report came first,
// and 13 means one plugin call came before it.
int32_t OnState(uint32_t, uint32_t) {
    gCallsAtState.push_back(gPlugin->CallCount());
    return 1;
}

// Gives each test its own facade with the plugin host installed and connection-state reports
// recorded. The recording lives in file-level globals, so SetUp has to reset it for each test.
class PluginFacadeTest : public ::testing::Test {
protected:
    // gPlugin must be set before the callback is registered, since OnState reads it. A failed
    // Initialize returns here and leaves the callback unregistered.
    void SetUp() override {
        InstallPluginHost();
        gPlugin = &TestPlugin(ORV_TEST_PLUGIN_FULL);
        gCallsAtState.clear();
        ASSERT_EQ(kObdiiSuccess, api_.Initialize("EN"));
        api_.SetCallback(ObdiiEventCallbacks::kNotifyConnectionState, &OnState);
    }
    // The host pointer is process-wide, so it is taken back after each test. The member api_ is
    // destroyed after TearDown, which means any plugin still loaded then goes with no host
    // installed.
    void TearDown() override { ObdiiSetPluginHost(nullptr); }

    // Loads the four definition databases and then selects a vehicle by flag alone, with all the
    // descriptive fields empty. An ASSERT only leaves this helper, not the test, so callers wrap
    // the call in ASSERT_NO_FATAL_FAILURE.
    void SelectGeneric() {
        const BaseString pass = GetDefinitionDatabasePassPhrase();
        for (const char* name : {"pobdii.000", "pobdii.001", "pobdii.002", "pobdii.003"}) {
            const std::string path = std::string(ORV_DATA_DIR) + "/" + name;
            ASSERT_EQ(kObdiiSuccess, api_.LoadDatabase(path.c_str(), pass.c_str()));
        }
        ASSERT_EQ(kObdiiSuccess,
                  api_.SelectVehicle("", "", "", "", "", ObdiiVehicle::kFlagGenericObdii));
    }
    // Fills in the interface type only, and returns the code so that the caller can assert on it
    // after taking its mark.
    ObdiiResultCode ConnectDummy() {
        ObdiiConnectionInfo dummy;
        dummy.InterfaceType = "dummy";
        return api_.OpenConnection(dummy);
    }
    // The plugin's calls since the mark, without the support queries of the scan mode.
    Strings CallsSince(size_t mark) const {
        // The mark is an index into the whole call record, taken from CallCount() before the step
        // under test. Support queries are matched by their first 21 characters, the length of the
        // bare name, because the recorded call goes on with the id in parentheses. The error text
        // request that follows a failing call is dropped too.
        Strings out;
        const Strings all = gPlugin->Calls();
        for (size_t i = mark; i < all.size(); ++i) {
            if (all[i].compare(0, 21, "Plugin_IsPidSupported") != 0 &&
                all[i] != "Plugin_GetLastErrorDescription")
                out.push_back(all[i]);
        }
        return out;
    }

    ObdiiInternalAPI api_;
};

// Walks one plugin file through every facade request, under several spellings of its path, and
// checks that identity goes by the file reached and not by the text given.
TEST_F(PluginFacadeTest, LoadListShowUnload) {
    const std::string path = ORV_TEST_PLUGIN_FULL;
    StringArray paths, names;
    EXPECT_EQ(kObdiiSuccess, api_.GetPluginList(&paths, &names));
    EXPECT_EQ(0u, paths.Count());
    // The context has no plugin list at all until the first successful load, so the requests
    // before and after this line must cope with a null list.
    EXPECT_EQ(nullptr, api_.GetContext()->GetPluginList());
    EXPECT_EQ(kObdiiPluginNotLoaded, api_.UnloadPlugin(path.c_str()));

    ASSERT_EQ(kObdiiSuccess, api_.LoadPlugin(path.c_str()));
    EXPECT_NE(nullptr, api_.GetContext()->GetPluginList());
    EXPECT_EQ(kObdiiPluginAlreadyLoaded, api_.LoadPlugin(path.c_str()));
    // The same file by other spellings is the same plugin.
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::string file = path.substr(path.rfind('/') + 1);
    EXPECT_EQ(kObdiiPluginAlreadyLoaded, api_.LoadPlugin((folder + "/./" + file).c_str()));
    // The process id in the folder name keeps test processes running at the same time apart.
    // Creating the link and the copy throws if their targets already exist, which is why the
    // folder is removed at the end.
    const std::filesystem::path temp =
        std::filesystem::temp_directory_path() / ("orv_plugin_" + std::to_string(getpid()));
    std::filesystem::create_directories(temp);
    const std::string link = (temp / "sensor.so").string();
    std::filesystem::create_symlink(path, link);
    EXPECT_EQ(kObdiiPluginAlreadyLoaded, api_.LoadPlugin(link.c_str()));
    // A copy whose name differs only in case is another file: a second plugin.
    const std::string lower = (temp / "box.so").string(), upper = (temp / "BOX.so").string();
    std::filesystem::copy_file(path, lower);
    // The copy has the same contents and reports the same plugin name, yet it loads as a second
    // plugin because it is a different file on disk.
    ASSERT_EQ(kObdiiSuccess, api_.LoadPlugin(lower.c_str()));
    EXPECT_EQ(kObdiiPluginNotLoaded, api_.UnloadPlugin(upper.c_str()));

    ASSERT_EQ(kObdiiSuccess, api_.GetPluginList(&paths, &names));
    ASSERT_EQ(2u, paths.Count());
    // Paths come back in load order and as they were given to LoadPlugin, not in resolved form.
    EXPECT_STREQ(path.c_str(), paths.Item(0)->c_str());
    EXPECT_STREQ(lower.c_str(), paths.Item(1)->c_str());
    EXPECT_STREQ("Test Sensor Box", names.Item(0)->c_str());
    EXPECT_STREQ("Test Sensor Box", names.Item(1)->c_str());

    EXPECT_EQ(kObdiiSuccess, api_.ShowPluginSettings(path.c_str()));
    EXPECT_EQ("Plugin_DisplaySettingsDialog", gPlugin->CallsOf("Plugin_Display").back());
    // Any result set here stays in force until it is set again. A non-zero answer from the export
    // becomes kObdiiPluginCallFailed at the facade.
    gPlugin->SetResult("Plugin_DisplaySettingsDialog", 2);
    EXPECT_EQ(kObdiiPluginCallFailed, api_.ShowPluginSettings(path.c_str()));
    EXPECT_EQ(kObdiiPluginNotLoaded, api_.ShowPluginSettings(upper.c_str()));

    // Unloading through the link removes the plugin that was loaded by its real path, so the next
    // request by that path finds nothing. The link must still exist here for it to resolve.
    EXPECT_EQ(kObdiiSuccess, api_.UnloadPlugin(link.c_str()));
    EXPECT_EQ("Plugin_Uninitialize", gPlugin->Calls().back());
    EXPECT_EQ(kObdiiPluginNotLoaded, api_.UnloadPlugin(path.c_str()));
    EXPECT_EQ(kObdiiSuccess, api_.UnloadPlugin(lower.c_str()));
    std::filesystem::remove_all(temp);
}

// Checks the preconditions of AddPluginParameters and how the plugin's PIDs come and go with the
// parameter set.
TEST_F(PluginFacadeTest, ParametersNeedAVehicleAndNoLog) {
    ASSERT_EQ(kObdiiSuccess, api_.LoadPlugin(ORV_TEST_PLUGIN_FULL));
    EXPECT_EQ(kObdiiNoVehicleSelected, api_.AddPluginParameters());
    ASSERT_NO_FATAL_FAILURE(SelectGeneric());
    ASSERT_EQ(kObdiiSuccess, api_.AddPluginParameters());
    EXPECT_EQ(2u, api_.GetParameterCount());
    ObdiiPidInfo info;
    ASSERT_EQ(kObdiiSuccess, api_.GetParameterInfo("TEST.MODE", &info));
    EXPECT_EQ(3u, info.ParameterType);
    // A failing plugin does not fail the request.
    gPlugin->SetResult("Plugin_GetPidInfo(1)", 8);
    EXPECT_EQ(kObdiiSuccess, api_.AddPluginParameters());
    EXPECT_EQ(1u, api_.GetParameterCount());

    // Rebuilding the parameter set deletes the plugin's PIDs; unloading afterwards is clean.
    ASSERT_EQ(kObdiiSuccess, api_.LoadParameterSet());
    EXPECT_EQ(0u, api_.GetContext()->GetPluginList()->GetAt(0)->GetPidRecordCount());
    EXPECT_EQ(kObdiiSuccess, api_.UnloadPlugin(ORV_TEST_PLUGIN_FULL));
}

// Takes one plugin through connection, engine steps, a log with failing calls, a second log and
// closing. The stages build on each other: results set with SetResult carry over, and each mark is
// taken just before the step it measures.
TEST_F(PluginFacadeTest, PluginsFollowConnectionStepsAndLogging) {
    ASSERT_NO_FATAL_FAILURE(SelectGeneric());
    ASSERT_EQ(kObdiiSuccess, api_.LoadPlugin(ORV_TEST_PLUGIN_FULL));
    ASSERT_EQ(kObdiiSuccess, api_.AddPluginParameters());
    gPlugin->SetNumber("TEST.EGT", 500.0, 260.0);
    gPlugin->SetText("TEST.MODE", "open", "offen");

    size_t mark = gPlugin->CallCount();
    ASSERT_EQ(kObdiiSuccess, ConnectDummy());
    // The connection is reported first, then the plugin hears of it.
    ASSERT_EQ(1u, gCallsAtState.size());
    EXPECT_EQ(mark, gCallsAtState[0]);
    EXPECT_EQ((Strings{"Plugin_OpenConnection"}), CallsSince(mark));

    // Every engine step runs the plugin's worker; a failing worker counts as work done.
    mark = gPlugin->CallCount();
    EXPECT_EQ(kObdiiSuccess, api_.ObdiiWorker());
    EXPECT_EQ(kObdiiSuccess, api_.ObdiiWorker());
    EXPECT_EQ((Strings{"Plugin_Worker", "Plugin_Worker"}), CallsSince(mark));
    gPlugin->SetResult("Plugin_Worker", 3);
    // The step returns kObdiiError here, not the kObdiiPluginCallFailed that the plugin's own
    // Worker() gives.
    EXPECT_EQ(kObdiiError, api_.ObdiiWorker());
    gPlugin->SetResult("Plugin_Worker", 0);

    // A failing plugin start is returned, and logging goes on.
    StringArray ids;
    // The vehicle's id stands between the two plugin ids, so the expected call shows both the
    // filtering and the order: the plugin gets TEST.MODE and TEST.EGT as listed, with a count of
    // 2.
    for (const char* id : {"TEST.MODE", "SAE.RPM", "TEST.EGT"}) ids.Add(BaseString(id));
    gPlugin->SetResult("Plugin_LoggingStart", 4);
    mark = gPlugin->CallCount();
    EXPECT_EQ(kObdiiPluginCallFailed, api_.StartLogging(ObdiiScanMode::kLoggingModeSinglePid, ids));
    EXPECT_TRUE(api_.IsLogging());
    EXPECT_EQ((Strings{"Plugin_LoggingStart(2:TEST.MODE|TEST.EGT)"}), CallsSince(mark));
    // Both requests would change the parameter set under a running log, so they are refused until
    // it stops.
    EXPECT_EQ(kObdiiLoggingNotStopped, api_.AddPluginParameters());
    EXPECT_EQ(kObdiiLoggingNotStopped, api_.UnloadPlugin(ORV_TEST_PLUGIN_FULL));

    // Resuming a log that is not paused: the scan mode refuses, the plugin's answer counts.
    mark = gPlugin->CallCount();
    EXPECT_EQ(kObdiiSuccess, api_.ResumeLogging());
    gPlugin->SetResult("Plugin_LoggingResume", 6);
    EXPECT_EQ(kObdiiPluginCallFailed, api_.ResumeLogging());
    EXPECT_EQ((Strings{"Plugin_LoggingResume", "Plugin_LoggingResume"}), CallsSince(mark));

    mark = gPlugin->CallCount();
    gPlugin->SetResult("Plugin_LoggingPause", 5);
    // The scan mode has paused although the plugin failed, and that is what makes the second
    // request below a refusal.
    EXPECT_EQ(kObdiiPluginCallFailed, api_.PauseLogging());
    // Pausing again: the scan mode's refusal is returned before any plugin is asked.
    const ObdiiResultCode again = api_.PauseLogging();
    EXPECT_NE(kObdiiSuccess, again);
    EXPECT_NE(kObdiiPluginCallFailed, again);
    EXPECT_EQ((Strings{"Plugin_LoggingPause"}), CallsSince(mark));

    mark = gPlugin->CallCount();
    EXPECT_EQ(kObdiiSuccess, api_.StopLogging());
    EXPECT_FALSE(api_.IsLogging());
    EXPECT_EQ((Strings{"Plugin_LoggingStop"}), CallsSince(mark));
    EXPECT_EQ(kObdiiLoggingNotStarted, api_.StopLogging());

    // Nothing selected for the plugin: it still hears of the start, with count 0.
    api_.GetContext()->GetParameterSet()->AddParameter(
        new LinearPid(api_.GetContext(), "SAE.RPM", 0x0C, 16, 0.25, 0.0));
    // The PID just added has not been validated in this test, so the log is started under the
    // option for logging without validation.
    ASSERT_EQ(kObdiiSuccess, api_.SetOption(ObdiiOptions::kLogWithoutValidation, 1));
    StringArray vehicleOnly;
    vehicleOnly.Add(BaseString("SAE.RPM"));
    // Clears the failure of 4 set for the first log, which would otherwise fail this start as
    // well.
    gPlugin->SetResult("Plugin_LoggingStart", 0);
    mark = gPlugin->CallCount();
    EXPECT_EQ(kObdiiSuccess, api_.StartLogging(ObdiiScanMode::kLoggingModeSinglePid, vehicleOnly));
    EXPECT_EQ((Strings{"Plugin_LoggingStart(0)"}), CallsSince(mark));
    EXPECT_EQ(kObdiiSuccess, api_.StopLogging());

    mark = gPlugin->CallCount();
    gCallsAtState.clear();
    EXPECT_EQ(kObdiiSuccess, api_.CloseConnection());
    EXPECT_EQ((Strings{"Plugin_CloseConnection"}), CallsSince(mark));
    ASSERT_EQ(1u, gCallsAtState.size());
    // Closing runs in the reverse order of opening: the plugin's call is already recorded when the
    // state is reported, hence mark + 1 where opening gave mark.
    EXPECT_EQ(mark + 1, gCallsAtState[0]);

    EXPECT_EQ(kObdiiSuccess, api_.UnloadPlugin(ORV_TEST_PLUGIN_FULL));
    EXPECT_EQ(1u, api_.GetParameterCount());  // the vehicle's PID stays
}

// SetUp has installed the host, so the test takes it away first. Every request then ends in an
// ordinary result code, and the call count of 0 shows that the library was not reached.
TEST_F(PluginFacadeTest, WithoutAPluginHostNothingLoads) {
    ObdiiSetPluginHost(nullptr);
    EXPECT_EQ(kObdiiPluginLoadFailed, api_.LoadPlugin(ORV_TEST_PLUGIN_FULL));
    EXPECT_EQ(kObdiiPluginNotLoaded, api_.UnloadPlugin(ORV_TEST_PLUGIN_FULL));
    EXPECT_EQ(kObdiiPluginNotLoaded, api_.ShowPluginSettings(ORV_TEST_PLUGIN_FULL));
    EXPECT_EQ(0u, gPlugin->CallCount());
}

// ---- A whole log over the simulated ELM327 ----

const size_t kFrames = 50;

// Holds what was fed to the vehicle and the plugin at the start of a frame, next to what the log
// reported for that frame, so the two can be compared once logging is over.
struct Frame {
    double rpm, egt;
    std::string mode;
    std::vector<std::pair<std::string, std::string>> values;  // id, value as text
    bool ended = false;
};
// One entry for each frame start. The size before an entry is added is that frame's number, from
// which its values are computed.
std::vector<Frame> gFrames;
// Set only while the simulated log runs. OnLogging dereferences it at every frame start, so it
// must be set before that callback is registered.
sim::Vehicle* gVehicle = nullptr;

// Expected and logged numbers both pass through here, so they are compared as text with three
// decimals and can share one list with the text values.
std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// Drives the test as well as recording it: each frame start gives the vehicle and the plugin new
// values, so a value left over from an earlier frame would show up as a mismatch. Values and frame
// ends that arrive before the first start are ignored.
int32_t OnLogging(uint32_t flags, void* record) {
    if (flags == ObdiiEventCallbacks::kLoggingFrameStart) {
        const size_t k = gFrames.size();
        Frame f;
        // Frame 2 gives 966.5 rpm, 494.5 for TEST.EGT and the text "mode 2". The rpm moves in
        // quarter steps, which the PID's scale of 0.25 represents exactly: 966.5 is raw 3866.
        f.rpm = 900.0 + 33.25 * static_cast<double>(k);
        f.egt = 480.5 + 7.0 * static_cast<double>(k);
        f.mode = "mode " + std::to_string(k);
        gVehicle->SetRpm(f.rpm);
        // The metric value is half the English one, so a log that mixed up the two would not
        // match.
        gPlugin->SetNumber("TEST.EGT", f.egt, f.egt / 2);
        gPlugin->SetText("TEST.MODE", f.mode.c_str(), "m");
        gFrames.push_back(f);
    } else if (flags == ObdiiEventCallbacks::kLoggingFrameEnd && !gFrames.empty()) {
        gFrames.back().ended = true;
    } else if (flags == ObdiiEventCallbacks::kLoggingPidValue && !gFrames.empty()) {
        // The record is read as a PID value only under this flag. Its texts are copied into the
        // frame, so nothing depends on the record after the callback returns.
        const ObdiiPidValue* v = static_cast<const ObdiiPidValue*>(record);
        gFrames.back().values.emplace_back(v->UniqueId.c_str(), v->PidValueType == 2
                                                                    ? v->EnglishValueString.c_str()
                                                                    : NumberText(v->EnglishValue));
    }
    return 0;
}

TEST_F(PluginFacadeTest, PluginPidsAreLoggedBesideTheVehiclesOverTheElm327) {
    // The link and the vehicle are declared before the simulator that holds pointers to them, so
    // they are destroyed after it.
    sim::PtyLink link;
    ASSERT_TRUE(link.Create());
    sim::Vehicle vehicle;
    sim::Elm327::Config config;
    config.protocol = 6;   // ISO 15765 11-bit 500 kbit/s
    config.paced = false;  // the line rate is not what this test is about
    sim::Elm327 elm(&link, &vehicle, config);
    elm.Start();

    ASSERT_NO_FATAL_FAILURE(SelectGeneric());
    ASSERT_EQ(kObdiiSuccess, api_.SetOption(ObdiiOptions::kWorkerTimeout, 10));
    ASSERT_EQ(kObdiiSuccess, api_.LoadPlugin(ORV_TEST_PLUGIN_FULL));
    ASSERT_EQ(kObdiiSuccess, api_.AddPluginParameters());

    ObdiiConnectionInfo connection;
    connection.InterfaceType = "ELM";
    connection.InterfaceName = "ELM";
    connection.PortName = link.DevicePath().c_str();
    connection.DiagnosticSystemId = "OBDII_GENERIC";
    size_t mark = gPlugin->CallCount();
    ASSERT_EQ(kObdiiSuccess, api_.OpenConnection(connection));
    EXPECT_EQ((Strings{"Plugin_OpenConnection"}), CallsSince(mark));

    ObdiiLibraryContext* context = api_.GetContext();
    // A 16-bit value scaled by 0.25: raw 3733 reads as 933.25 rpm, the value of frame 1.
    ObdiiPid* rpm = new LinearPid(context, "SAE.RPM", 0x0C, 16, 0.25, 0.0);
    context->GetParameterSet()->AddParameter(rpm);
    rpm->SetValidationMode(ObdiiPid::kValidationNormal);
    // This exchange with the simulator validates the PID before the log, so no option for skipping
    // validation is needed here.
    ASSERT_EQ(kObdiiSuccess, rpm->PrimaryValidate());

    gVehicle = &vehicle;
    gFrames.clear();
    api_.SetCallback(ObdiiEventCallbacks::kNotifyLogging, &OnLogging);
    StringArray ids;
    for (const char* id : {"SAE.RPM", "TEST.EGT", "TEST.MODE"}) ids.Add(BaseString(id));
    ASSERT_EQ(kObdiiSuccess, api_.StartLogging(ObdiiScanMode::kLoggingModeSinglePid, ids));
    mark = gPlugin->CallCount();
    size_t steps = 0;
    // Normally ends when the last wanted frame has ended; the first condition also stops the loop
    // once a further frame has begun. The bound keeps a stalled log from hanging the test. The
    // check comes before the engine step, so steps equals the number of steps run.
    for (; steps < 100000; ++steps) {
        if (gFrames.size() > kFrames || (gFrames.size() == kFrames && gFrames.back().ended)) break;
        api_.ObdiiWorker();
    }
    // Equality means that each engine step ran the plugin's worker exactly once, and that
    // connecting and starting the log ran it not at all.
    EXPECT_EQ(steps, gPlugin->CallsOf("Plugin_Worker").size());
    ASSERT_GE(gFrames.size(), kFrames);
    EXPECT_EQ(kObdiiSuccess, api_.StopLogging());
    api_.SetCallback(ObdiiEventCallbacks::kNotifyLogging, nullptr);

    for (size_t k = 0; k < kFrames; ++k) {
        SCOPED_TRACE(k);
        const Frame& f = gFrames[k];
        EXPECT_TRUE(f.ended);
        // Comparing the whole list checks more than the values: each PID appears once per frame,
        // in the order of the ids given to StartLogging.
        EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"SAE.RPM", NumberText(f.rpm)},
                                                                    {"TEST.EGT", NumberText(f.egt)},
                                                                    {"TEST.MODE", f.mode}}),
                  f.values);
    }

    mark = gPlugin->CallCount();
    // Closes while the simulator still runs. The facade is a fixture member and outlives the link
    // and the vehicle, which are locals of this test.
    EXPECT_EQ(kObdiiSuccess, api_.CloseConnection());
    EXPECT_EQ((Strings{"Plugin_CloseConnection"}), CallsSince(mark));
    elm.Stop();
    gVehicle = nullptr;
}

}  // namespace
