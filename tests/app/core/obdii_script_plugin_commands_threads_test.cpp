// The script, plugin, vehicle-list and data-import commands on the real worker thread: user
// scripts in the real script engine, the tests' plugin library through the real plugin host,
// the program's definition databases, and a scripted data logger behind the facade.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/core/global_accessors.h"
#include "app/core/obdii_callbacks.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_reply_targets.h"
#include "app/core/obdii_worker.h"
#include "base/clock.h"
#include "engine/core/obdii_event_callbacks.h"
#include "settings/core/example_pid_scripts.h"
#include "tests/plugins/test_plugin_fixture.h"
#include "tests/plugins/test_plugin_probe.h"
#include "tests/app/core/command_fixture.h"
#include "tests/script/script_fixture.h"

namespace {

using apptest::WaitUntil;
using cmdtest::S;

// The script a new script PID starts with in the script editor, and a record around a script.
const char* const kDefaultScript = kDefaultPidScriptText;
PidScriptInfo PluginScript(const char* id, const char* text) { return ScriptPidInfo(id, text); }

class ScriptPluginCommandsTest : public cmdtest::CommandTest {
protected:
    // The PID table the worker posts; the test owns its records.
    std::vector<std::string> PidTableIds() {
        const size_t from = EventCount();
        PostObdiiCommand(RequestPidInfoTableCommandEvent());
        const int index = WaitFor(EVT_PID_INFO_TABLE, from);
        if (index < 0) return {};
        const auto& event = EventAt<PidInfoTableEvent>(index);
        std::vector<std::string> ids;
        for (uint32_t i = 0; i < event.GetCount(); ++i) ids.push_back(event.GetTable()[i].UniqueId);
        delete[] event.GetTable();
        return ids;
    }
    // The replies queued in the window until one of the type has come.
    const wxEvent* WaitForReply(apptest::EventRecorder& window, wxEventType type) {
        const wxEvent* found = nullptr;
        WaitUntil([&] {
            frame_->Drain();
            window.Drain();
            for (const auto& event : window.Events()) {
                if (event->GetEventType() == type) found = event.get();
            }
            return found != nullptr;
        });
        return found;
    }
};

int CountOf(const std::vector<std::string>& ids, const std::string& id) {
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}

// ---- Script PIDs ----

struct TestCase {
    const char* name;
    const char* script;
    bool ok;
    std::string text;
    std::vector<std::pair<ObdiiMessageKind, std::string>> lines;
};

TEST_F(ScriptPluginCommandsTest, ATestedScriptRepliesItsValuesOrItsError) {
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    const std::string empty = FormatObdiiError(kObdiiScriptEmpty).c_str();
    const TestCase cases[] = {
        {"the default script",
         kDefaultScript,
         true,
         "PidValue.English = 0\nPidValue.Metric = 0",
         {{ObdiiMessageKind::kInfo, "Testing script for PID: SCRIPT.000"},
          {ObdiiMessageKind::kInfo, "Script tested successfully!"}}},
        {"an empty script",
         "",
         false,
         "Error: script is empty!",
         {{ObdiiMessageKind::kInfo, "Testing script for PID: SCRIPT.000"},
          {ObdiiMessageKind::kError, "Script Error: Error: script is empty!"},
          {ObdiiMessageKind::kError, "Test failed! Error 405: " + empty}}},
    };
    apptest::EventRecorder window;
    ObdiiReplyTarget target(&window);
    for (const TestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t replies = window.Events().size();
        apptest::MessageRecorder messages;
        PostObdiiCommand(TestScriptCommandEvent(PluginScript("SCRIPT.000", c.script), &window));
        ASSERT_TRUE(WaitUntil([&] {
            window.Drain();
            return window.Events().size() > replies;
        }));
        const auto& reply = dynamic_cast<const ScriptTestResultEvent&>(*window.Events().back());
        EXPECT_EQ(c.ok, reply.IsOk());
        EXPECT_EQ(c.text, reply.GetMessage().ToStdString());
        for (const auto& line : c.lines) EXPECT_EQ(1, messages.Count(line.first, line.second));
        const auto lines = messages.Lines();
        EXPECT_EQ(c.ok ? 0 : 2, std::count_if(lines.begin(), lines.end(), [](const auto& line) {
                      return line.first == ObdiiMessageKind::kError;
                  }));
    }
    // A test never adds the script to the parameter set.
    EXPECT_EQ(0, CountOf(PidTableIds(), "SCRIPT.000"));
}

TEST_F(ScriptPluginCommandsTest, AReloadLoadsTheStoredScriptsThatCompile) {
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    settings_.ClearPidScripts();
    settings_.AddPidScript(PluginScript("SCRIPT.001", kDefaultScript));
    settings_.AddPidScript(PluginScript("SCRIPT.002", "Obdii.PidValue.English = (;"));
    settings_.AddPidScript(PluginScript("SCRIPT.003", "Obdii.PidValue.English = 1;\n"
                                                      "Obdii.PidValue.Metric = 2;\n"));
    const std::string compile = FormatObdiiError(kObdiiScriptCompileError).c_str();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        apptest::MessageRecorder messages;
        const size_t from = EventCount();
        PostObdiiCommand(ReloadPidScriptsCommandEvent());
        Settle(from);
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Loading PID scripts..."));
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError,
                                    "Failed to load PID script SCRIPT.002! Error 403: " + compile));
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Loaded 2 PID scripts."));
        // A second reload replaces the first one's script PIDs.
        const std::vector<std::string> ids = PidTableIds();
        EXPECT_EQ(1, CountOf(ids, "SCRIPT.001"));
        EXPECT_EQ(0, CountOf(ids, "SCRIPT.002"));
        EXPECT_EQ(1, CountOf(ids, "SCRIPT.003"));
    }
    // Scripts taken out of the settings leave the parameter set at the next reload.
    settings_.ClearPidScripts();
    apptest::MessageRecorder messages;
    const size_t from = EventCount();
    PostObdiiCommand(ReloadPidScriptsCommandEvent());
    Settle(from);
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Loaded 0 PID scripts."));
    const std::vector<std::string> ids = PidTableIds();
    EXPECT_EQ(0, CountOf(ids, "SCRIPT.001"));
    EXPECT_EQ(0, CountOf(ids, "SCRIPT.003"));
}

TEST_F(ScriptPluginCommandsTest, TheExampleScriptsLoadAndAVehicleSelectionReloadsThem) {
    settings_.ClearPidScripts();
    settings_.AddPidScript(ExampleFuelFlowScript());
    settings_.AddPidScript(ExampleFuelEconomyScript());
    settings_.AddPidScript(ExampleBoostScript());
    apptest::MessageRecorder messages;
    // The selection loads the parameter set and then the stored scripts.
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Loaded 3 PID scripts."));
    for (const auto& line : messages.Lines()) {
        EXPECT_NE(ObdiiMessageKind::kError, line.first) << line.second;
    }
    const std::vector<std::string> ids = PidTableIds();
    for (const char* id : {"SCRIPT.FUEL_FR", "SCRIPT.FUEL_ECONOMY", "SCRIPT.BOOST"}) {
        EXPECT_EQ(1, CountOf(ids, id)) << id;
    }
    EXPECT_EQ(1, CountOf(ids, "SAE.RPM"));
}

// ---- Plugins ----

TEST_F(ScriptPluginCommandsTest, APluginIsLoadedListedAndUnloaded) {
    TestPluginLibrary& plugin = TestPlugin(ORV_TEST_PLUGIN_FULL);
    apptest::EventRecorder window;
    ObdiiReplyTarget target(&window);
    const wxString path = wxString::FromUTF8(ORV_TEST_PLUGIN_FULL);
    {
        apptest::MessageRecorder messages;
        PostObdiiCommand(LoadPluginCommandEvent(path, &window));
        const auto* reply = dynamic_cast<const PluginLoadResultEvent*>(
            WaitForReply(window, EVT_PLUGIN_LOAD_RESULT));
        ASSERT_NE(nullptr, reply);
        EXPECT_TRUE(reply->IsOk());
        EXPECT_EQ(path, reply->GetPluginPath());
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo,
                                    "Loading plugin: " + std::string(ORV_TEST_PLUGIN_FULL)));
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Plugin loaded successfully!"));
    }
    {
        // The same file again: refused, and said so.
        apptest::MessageRecorder messages;
        const size_t replies = window.Events().size();
        PostObdiiCommand(LoadPluginCommandEvent(path, &window));
        ASSERT_TRUE(WaitUntil([&] {
            window.Drain();
            return window.Events().size() > replies;
        }));
        EXPECT_FALSE(dynamic_cast<const PluginLoadResultEvent&>(*window.Events().back()).IsOk());
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError,
                                    "Failed to load plugin! Error 1008: " +
                                        std::string(FormatObdiiError(1008).c_str())));
    }
    {
        const size_t replies = window.Events().size();
        PostObdiiCommand(GetPluginListCommandEvent(&window));
        ASSERT_TRUE(WaitUntil([&] {
            window.Drain();
            return window.Events().size() > replies;
        }));
        const auto& list = dynamic_cast<const PluginListEvent&>(*window.Events().back());
        EXPECT_EQ(std::vector<std::string>{"Test Sensor Box"},
                  cmdtest::Texts(list.GetPluginNames()));
        ASSERT_EQ(1u, list.GetPluginPaths().Count());
    }
    {
        apptest::MessageRecorder messages;
        const size_t from = EventCount();
        PostObdiiCommand(UnloadPluginCommandEvent(path));
        PostObdiiCommand(UnloadPluginCommandEvent(path));
        Settle(from);
        EXPECT_EQ(2, messages.Count(ObdiiMessageKind::kInfo,
                                    "Unloading plugin: " + std::string(ORV_TEST_PLUGIN_FULL)));
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Plugin unloaded successfully!"));
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError,
                                    "Failed to unload plugin! Error 1007: " +
                                        std::string(FormatObdiiError(1007).c_str())));
        EXPECT_EQ("Plugin_Uninitialize", plugin.Calls().back());
    }
    const size_t replies = window.Events().size();
    PostObdiiCommand(GetPluginListCommandEvent(&window));
    ASSERT_TRUE(WaitUntil([&] {
        window.Drain();
        return window.Events().size() > replies;
    }));
    EXPECT_EQ(
        0u, dynamic_cast<const PluginListEvent&>(*window.Events().back()).GetPluginNames().Count());
}

TEST_F(ScriptPluginCommandsTest, ALoadWithoutAReplyWindowPostsNothing) {
    TestPluginLibrary& plugin = TestPlugin(ORV_TEST_PLUGIN_FULL);
    apptest::EventRecorder window;
    ObdiiReplyTarget target(&window);
    apptest::MessageRecorder messages;
    const size_t from = EventCount();
    PostObdiiCommand(LoadPluginCommandEvent(wxString::FromUTF8(ORV_TEST_PLUGIN_FULL), nullptr));
    Settle(from);
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Plugin loaded successfully!"));
    window.Drain();
    EXPECT_TRUE(window.Events().empty());
    EXPECT_TRUE(IndexesOf(EVT_PLUGIN_LOAD_RESULT, from).empty());
    // The loaded plugin's PIDs join the parameter set with the next vehicle selection.
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    const std::vector<std::string> ids = PidTableIds();
    EXPECT_EQ(1, CountOf(ids, "TEST.EGT"));
    EXPECT_EQ(1, CountOf(ids, "TEST.MODE"));
    // The plugin's record is read once the worker calls it no more.
    const size_t before = EventCount();
    PostObdiiCommand(UnloadPluginCommandEvent(wxString::FromUTF8(ORV_TEST_PLUGIN_FULL)));
    Settle(before);
    EXPECT_EQ(1u, plugin.CallsOf("Plugin_Initialize").size());
}

TEST_F(ScriptPluginCommandsTest, PluginSettingsRunOnTheGuiThreadWhileTheWorkerWaits) {
    TestPluginLibrary& plugin = TestPlugin(ORV_TEST_PLUGIN_FULL);
    const wxString path = wxString::FromUTF8(ORV_TEST_PLUGIN_FULL);
    const size_t from = EventCount();
    PostObdiiCommand(LoadPluginCommandEvent(path, nullptr));
    PostObdiiCommand(PluginSettingsCommandEvent(path));
    // Runs only once the settings are done.
    PostObdiiCommand(ReadVinCommandEvent());
    const int request = WaitFor(EVT_PLUGIN_SETTINGS_REQUEST, from);
    ASSERT_GE(request, 0);
    // Answered here as the main frame answers it; the worker waits until then.
    EXPECT_TRUE(IndexesOf(EVT_VIN, from).empty());
    AnswerPluginSettingsRequest(EventAt<PluginSettingsRequestEvent>(request));
    const int vin = WaitFor(EVT_VIN, from);
    ASSERT_GE(vin, 0);
    const std::vector<int> requests = IndexesOf(EVT_PLUGIN_SETTINGS_REQUEST, from);
    ASSERT_EQ(1u, requests.size());
    EXPECT_LT(requests[0], vin);
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        EXPECT_EQ(1, S().settingsCalls);
        EXPECT_EQ(std::this_thread::get_id(), S().settingsThread);
        EXPECT_EQ(0, S().stepsDuringSettings);
        EXPECT_GT(S().steps, 0);
    }
    // Inside its dialog the plugin stored its settings through the host services.
    wxString unit;
    EXPECT_TRUE(settings_.GetPluginSettingString("Sensor Box", "Unit", unit));
    EXPECT_EQ(wxString::FromUTF8(kProbeText), unit);
    // The plugin's record is read once the worker calls it no more.
    const size_t before = EventCount();
    PostObdiiCommand(UnloadPluginCommandEvent(path));
    Settle(before);
    EXPECT_EQ(std::vector<std::string>{"Plugin_DisplaySettingsDialog"},
              plugin.CallsOf("Plugin_DisplaySettingsDialog"));
    // A request answered once is not run again.
    AnswerPluginSettingsRequest(EventAt<PluginSettingsRequestEvent>(requests[0]));
    std::lock_guard<std::mutex> guard(S().mutex);
    EXPECT_EQ(1, S().settingsCalls);
}

// A main frame that handles no plugin settings request and keeps no event.
class DroppingFrame : public wxEvtHandler {
public:
    void Drain() {
        while (HasPending()) ProcessPendingEvents();
    }
    std::atomic<int> requests{0};
    std::atomic<int> vins{0};

protected:
    bool TryBefore(wxEvent& event) override {
        if (event.GetEventType() == EVT_PLUGIN_SETTINGS_REQUEST) ++requests;
        if (event.GetEventType() == EVT_VIN) ++vins;
        return true;
    }

private:
    bool HasPending() {
        wxCriticalSectionLocker locker(m_pendingEventsLock);
        return m_pendingEvents != nullptr && !m_pendingEvents->IsEmpty();
    }
};

TEST_F(ScriptPluginCommandsTest, ARequestNobodyAnswersStillLetsTheWorkerGoOn) {
    {
        DroppingFrame dropping;
        SetMainFrame(&dropping);
        PostObdiiCommand(PluginSettingsCommandEvent("/no/such/plugin.so"));
        PostObdiiCommand(ReadVinCommandEvent());
        // The command behind it runs once the request is gone unanswered.
        EXPECT_TRUE(WaitUntil([&] {
            dropping.Drain();
            return dropping.vins == 1;
        }));
        EXPECT_EQ(1, dropping.requests);
        SetMainFrame(nullptr);
    }
    {
        // Without a main frame nothing is asked of the GUI at all.
        apptest::MessageRecorder messages;
        PostObdiiCommand(PluginSettingsCommandEvent("/no/such/plugin.so"));
        PostObdiiCommand(ReloadPidScriptsCommandEvent());  // prints when it has run
        EXPECT_TRUE(WaitUntil(
            [&] { return messages.Count(ObdiiMessageKind::kInfo, "Loaded 0 PID scripts.") == 1; }));
    }
    SetMainFrame(frame_.get());
    EXPECT_TRUE(IndexesOf(EVT_PLUGIN_SETTINGS_REQUEST, 0).empty());
    std::lock_guard<std::mutex> guard(S().mutex);
    EXPECT_EQ(0, S().settingsCalls);
}

// ---- Vehicle lists ----

TEST_F(ScriptPluginCommandsTest, VehicleListsAndKeysReplyToTheDialog) {
    apptest::EventRecorder window;
    ObdiiReplyTarget target(&window);
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        S().vehicleLists = true;
    }
    PostObdiiCommand(GetVehicleListsCommandEvent(&window, "2005", "Zeta", "Mk2", "Coupe"));
    const auto* lists =
        dynamic_cast<const VehicleListsEvent*>(WaitForReply(window, EVT_VEHICLE_LISTS));
    ASSERT_NE(nullptr, lists);
    EXPECT_EQ(std::vector<std::string>{"GetVehicleSelectionLists:2005:Zeta:Mk2:Coupe"},
              S().Calls());
    EXPECT_EQ((std::vector<std::string>{"2004", "2005"}), cmdtest::Texts(lists->GetYears()));
    EXPECT_EQ(std::vector<std::string>{"Zeta"}, cmdtest::Texts(lists->GetMakes()));
    EXPECT_EQ(std::vector<std::string>{"Mk2"}, cmdtest::Texts(lists->GetModels()));
    EXPECT_EQ(std::vector<std::string>{"Coupe"}, cmdtest::Texts(lists->GetTypes()));
    // The program's databases know no such vehicle.
    PostObdiiCommand(GetVehicleKeyCommandEvent(&window, "1066", "Nobody", "Nothing", "None"));
    const auto* key = dynamic_cast<const VehicleKeyEvent*>(WaitForReply(window, EVT_VEHICLE_KEY));
    ASSERT_NE(nullptr, key);
    EXPECT_TRUE(key->GetVehicleKey().empty());
}

// The dialog that asked for lists is gone and a new one registered at its address before the
// worker answers: the worker runs the old request, but its reply is not handed to the new
// dialog, which still gets the lists it asked for itself.
TEST_F(ScriptPluginCommandsTest, AReplyForAWithdrawnRegistrationSkipsTheNextOne) {
    apptest::EventRecorder window;
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        S().vehicleLists = true;
    }
    auto first = std::make_unique<ObdiiReplyTarget>(&window);
    GetVehicleListsCommandEvent stale(&window, "2004", "Old", "Dialog", "Gone");
    first.reset();
    ObdiiReplyTarget second(&window);
    PostObdiiCommand(stale);
    PostObdiiCommand(GetVehicleListsCommandEvent(&window, "2005", "New", "Dialog", "Open"));
    // The worker takes its commands in order: once the second reply is in, the first was
    // answered.
    ASSERT_NE(nullptr, WaitForReply(window, EVT_VEHICLE_LISTS));
    EXPECT_EQ((std::vector<std::string>{"GetVehicleSelectionLists:2004:Old:Dialog:Gone",
                                        "GetVehicleSelectionLists:2005:New:Dialog:Open"}),
              S().Calls());
    ASSERT_EQ(1u, window.Events().size());
    const auto& lists = dynamic_cast<const VehicleListsEvent&>(*window.Events()[0]);
    EXPECT_EQ(std::vector<std::string>{"New"}, cmdtest::Texts(lists.GetMakes()));
}

// ---- Data import ----

// The monotonic clock of the import: it moves only when the scripted logger takes a step.
std::atomic<int64_t> gImportClock{1000000};
int64_t ImportClock() { return gImportClock.load(); }
const ClockSource kImportClock = {nullptr, &ImportClock};

TEST_F(ScriptPluginCommandsTest, AnImportRefreshesThePanelAtMostOnceASecond) {
    // 70 steps of 50 ms: a download of 3.5 s. Each engine step of the import records one
    // frame through the logging callback, as the import device's values would.
    const int kSteps = 70;
    const int64_t kStepMs = 50;
    std::map<int32_t, int64_t> timeOfFrame;  // worker only, then read after the import
    std::vector<uint32_t> sessionTypes;
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        S().import = true;
        S().importSteps = kSteps;
        S().onImportStep = [&](int) {
            gImportClock += kStepMs;
            sessionTypes.push_back(GetLoggingSessionType());
        };
        S().onImportWorker = [&] {
            uint32_t priority = 1;
            ObdiiCallbackLogging(ObdiiEventCallbacks::kLoggingFrameStart, &priority);
            ObdiiPidValue value;
            value.UniqueId = "AUX.AFR";
            value.PidValueType = ObdiiPidValue::kTypeNumber;
            value.MetricValue = 14.7;
            ObdiiCallbackLogging(ObdiiEventCallbacks::kLoggingPidValue, &value);
            ObdiiCallbackLogging(ObdiiEventCallbacks::kLoggingFrameEnd, &priority);
            timeOfFrame[static_cast<int32_t>(log_.GetCurrentFrameIndex())] = gImportClock.load();
        };
    }
    SetClockSource(&kImportClock);
    apptest::MessageRecorder messages;
    const size_t from = EventCount();
    PostObdiiCommand(DataImportCommandEvent("LM-1", "/dev/ttyUSB0"));
    PostObdiiCommand(ReadVinCommandEvent());  // behind the import
    const int vin = WaitFor(EVT_VIN, from);
    SetClockSource(nullptr);
    ASSERT_GE(vin, 0);
    const int64_t start = gImportClock.load() - kSteps * kStepMs;

    std::vector<int64_t> flagged;
    int unflagged = 0;
    bool unflaggedLast = false;
    for (int index : IndexesOf(EVT_LOG_FRAME_COMPLETE, from)) {
        const auto& event = EventAt<LogFrameCompleteEvent>(index);
        if (event.IsImport()) {
            ASSERT_EQ(1u, timeOfFrame.count(event.GetFrameIndex()));
            flagged.push_back(timeOfFrame[event.GetFrameIndex()]);
            unflaggedLast = false;
        } else {
            ++unflagged;
            unflaggedLast = true;
            EXPECT_EQ(static_cast<int32_t>(log_.GetCurrentFrameIndex()), event.GetFrameIndex());
        }
    }
    // Posted at 1, 2 and 3 s of the download; none from the logging callback itself.
    const std::vector<int64_t> expected = {start + 1000, start + 2000, start + 3000};
    EXPECT_EQ(expected, flagged);
    for (size_t i = 1; i < flagged.size(); ++i) EXPECT_GE(flagged[i] - flagged[i - 1], 1000);
    EXPECT_EQ(1, unflagged);
    EXPECT_TRUE(unflaggedLast);
    EXPECT_TRUE(IndexesOf(EVT_PID_VALUE, from).empty());
    // Every frame was committed to the log file.
    EXPECT_EQ(static_cast<uint32_t>(kSteps), log_.GetFrameCount());
    // Data import during the download, none after it.
    ASSERT_EQ(static_cast<size_t>(kSteps), sessionTypes.size());
    for (uint32_t type : sessionTypes)
        EXPECT_EQ(static_cast<uint32_t>(kLogSessionDataImport), type);
    EXPECT_EQ(static_cast<uint32_t>(kLogSessionNone), GetLoggingSessionType());
    const std::vector<std::string> calls = {"StartAuxDataImport:/dev/ttyUSB0:LM-1",
                                            "EndAuxDataImport"};
    EXPECT_EQ(calls, S().Calls());  // and every step had the import's status scope
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Importing Data..."));
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Data import complete!"));
}

TEST_F(ScriptPluginCommandsTest, AnImportThatCannotStartShowsTheErrorAndLeavesTheSession) {
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        S().import = true;
        S().importStartResult = kObdiiNotImplemented;
    }
    apptest::MessageRecorder messages;
    const size_t from = EventCount();
    PostObdiiCommand(DataImportCommandEvent("AEM", "/dev/ttyUSB0"));
    const int index = WaitFor(EVT_ERROR_MESSAGE, from);
    ASSERT_GE(index, 0);
    const std::string text = FormatObdiiError(kObdiiNotImplemented).c_str();
    const auto& error = EventAt<ErrorMessageEvent>(index);
    EXPECT_EQ("Data import failed!\n\n" + text, error.GetMessage().ToStdString());
    EXPECT_EQ("Error", error.GetCaption().ToStdString());
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Data import failed!"));
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError, text));
    EXPECT_EQ(static_cast<uint32_t>(kLogSessionNone), GetLoggingSessionType());
    EXPECT_EQ(std::vector<std::string>{"StartAuxDataImport:/dev/ttyUSB0:AEM"}, S().Calls());
    EXPECT_TRUE(IndexesOf(EVT_LOG_FRAME_COMPLETE, from).empty());
}

}  // namespace
