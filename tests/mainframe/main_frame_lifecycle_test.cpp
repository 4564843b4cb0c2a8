// The main frame's start-up, its handlers of the worker's notifications and its close, in this
// process with the real worker (over the simulated ELM327 where a vehicle is needed) or with a
// worker held inside a command.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/html/helpctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/child_frame.h"
#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "app/core/technical_log.h"
#include "designer/dash_edit_frame.h"
#include "designer/designer_prompts.h"
#include "mainframe/command_prompts.h"
#include "mainframe/kestrix_frame.h"
#include "lib/fleetdb/fleetdb.h"
#include "session/connection_prompt_dialogs.h"
#include "session/core/vehicle_manager_rules.h"
#include "session/vehicle_manager.h"
#include "settings/core/global_settings.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/mainframe/program_app_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/app/core/command_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"
#include "vector/core/vector_entry.h"

namespace {

using apptest::Utf8;

// Plain case-sensitive search. An empty part is found in any text, so callers pass a real
// fragment.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Stands in for the user at every modal dialog: a message box is recorded and answered with
// the next of answers (wxID_OK when they have run out), any other dialog is recorded by title
// and answered wxID_CANCEL, unless onShown answers it first.
class DialogScript : public wxModalDialogHook {
public:
    // One dialog as it stood when it was about to open. For anything but a message box, text stays
    // empty and style is 0, so a test can tell a message box apart by message rather than by an
    // empty text.
    struct Shown {
        std::string caption;
        std::string text;
        long style;
        wxWindow* activeTab;  // the frame's active tab while it was shown
        bool message;
    };
    // Holds the caller's pointer variable by reference, not its value. The script can therefore be
    // built before there is a frame, sees the frame once the variable is set, and sees null again
    // when the variable is cleared.
    explicit DialogScript(KestrixFrame*& frame) : frame_(frame) { Register(); }
    ~DialogScript() override { Unregister(); }

    // Used up from the front, one for each message box that onShown left open. With {wxID_YES,
    // wxID_NO} the first box gets Yes, the second No, and a third would get wxID_OK. Other dialogs
    // take nothing from it.
    std::deque<int> answers;
    std::vector<Shown> shown;
    // Runs for every dialog before it is answered; a result other than wxID_NONE answers it.
    std::function<int(const Shown&)> onShown;

    std::vector<Shown> WithCaption(const std::string& caption) const {
        std::vector<Shown> found;
        for (const Shown& s : shown) {
            if (s.caption == caption) found.push_back(s);
        }
        return found;
    }

protected:
    // The toolkit calls this before a modal loop starts. A result other than wxID_NONE becomes the
    // result of ShowModal and the dialog is not put up, so the tests do not block on a user.
    int Enter(wxDialog* dialog) override {
        Shown s;
        s.activeTab = frame_ ? frame_->GetActiveTab() : nullptr;
        // A native message box keeps its heading and text in members of its own, so they are read
        // through the message dialog's interface. The window title serves for the other dialogs.
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        s.message = box != nullptr;
        s.caption = Utf8(box ? box->GetCaption() : dialog->GetTitle());
        s.text = box ? Utf8(box->GetMessage()) : std::string();
        s.style = box ? box->GetMessageDialogStyle() : 0;
        // Recorded before onShown runs, so a callback that looks at shown already finds the
        // current dialog as the last entry.
        shown.push_back(s);
        if (onShown) {
            const int answer = onShown(s);
            if (answer != wxID_NONE) return answer;
        }
        if (!box) return wxID_CANCEL;
        if (answers.empty()) return wxID_OK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Exit(wxDialog*) override {}

private:
    KestrixFrame*& frame_;
};

// The connection notices: the start-up prompt answers `promptAnswer`; each notice is noted in
// the shared log, and the connected message runs onMessage first.
class RecordingConnectionPrompts : public ConnectionPrompts {
public:
    explicit RecordingConnectionPrompts(std::vector<std::string>* log) : log_(log) {}
    void ShowConnectionMessage(wxWindow*) override {
        // The callback comes first so that whatever it logs stands before "message". A test that
        // waits for the "message" entry also knows that the callback has finished.
        if (onMessage) onMessage();
        log_->push_back("message");
    }
    int ShowConnectPrompt(wxWindow*) override {
        log_->push_back("prompt");
        return promptAnswer;
    }
    // With this default the start-up prompt connects nothing; a test that wants the Connect
    // command from it sets wxID_OK before Initialize.
    int promptAnswer = wxID_CANCEL;
    std::function<void()> onMessage;

private:
    std::vector<std::string>* log_;
};

// The command prompts of the frame's commands: the log's save question answers `saveAnswer`.
class RecordingCommandPrompts : public CommandPrompts {
public:
    explicit RecordingCommandPrompts(std::vector<std::string>* log) : log_(log) {}
    void ShowError(const wxString& text, const wxString&) override {
        log_->push_back("error:" + Utf8(text));
    }
    void ShowNotice(const wxString&, const wxString&) override {}
    SaveAnswer AskSaveLog() override {
        log_->push_back("ask-log");
        return saveAnswer;
    }
    bool ChooseFile(const FrameFileDialogDef&, wxString&) override { return false; }
    void PageSetup(wxPageSetupDialogData&) override {}
    void ShowPrintPreview(wxPrintout* preview, wxPrintout* printing, wxPrintData&,
                          const wxString&) override {
        delete preview;
        delete printing;
    }
    void Print(wxPrintout&, wxPrintDialogData&) override {}
    bool AskDashPrintOptions(DashPrintOptions&) override { return false; }
    bool ChooseSwitcherItem(const PaneSwitcherItems&, int&) override { return false; }
    // The Connect dialog and the connection question are answered Cancel (their own tests).
    int RunConnectDialog(VehicleManager*, bool& auxOnly) override {
        log_->push_back("connect-dialog");
        auxOnly = false;
        return wxID_CANCEL;
    }
    int AskConnectionRequired() override {
        log_->push_back("connection-required");
        return wxID_CANCEL;
    }
    // The log-file manager's prompts: the chooser and the save-log dialog are cancelled.
    bool ChooseLogFile(const FrameFileDialogDef&, const wxString&, wxWindow*, wxString&) override {
        return false;
    }
    bool AskReplaceFile(const wxString&, wxWindow*) override { return false; }
    wxString PromptLogPassword() override { return wxString(); }
    int ShowSaveLogDialog(wxString&, const wxString&) override { return kLogDialogCancel; }
    int32_t ChooseVehicle(const wxString&) override { return -1; }
    // Read at the moment of the question, so a test can change it between two attempts to close
    // the same frame.
    SaveAnswer saveAnswer = SaveAnswer::kNo;

private:
    std::vector<std::string>* log_;
};

// A tab that records what it is told; PID values with their unique id and time stamp.
class LifecycleRecordingTab : public KestrixChildFrame {
public:
    LifecycleRecordingTab(wxAuiMDIParentFrame* parent, const wxString& name) {
        // The tab is created as a child of the frame, and the toolkit destroys child windows with
        // their parent. The tests therefore hold plain pointers, must not delete a tab, and must
        // not use one after the frame has gone.
        Create(parent, wxID_ANY, name);
    }
    void OnConnected() override { calls.push_back("connected"); }
    void OnDisconnected() override { calls.push_back("disconnected"); }
    void OnLoggingState(uint32_t state) override {
        calls.push_back("state" + std::to_string(state));
    }
    void OnPidValue(const ObdiiPidValue* value) override {
        // Written as id, "@" and time stamp, such as SAE.RPM@10, so that one string comparison
        // checks both identity and order. The text is copied because the pointer is only an
        // argument of this call.
        values.push_back(std::string(value->UniqueId.c_str()) + "@" +
                         std::to_string(value->TimeStamp));
    }
    void OnLogFrameComplete(int32_t index) override { frames.push_back(index); }
    void OnVehicleInfoDetected() override { calls.push_back("vehicle-info"); }
    void OnRefresh() override {
        // Counted before the callback runs, so a callback that reads refreshes sees 1 during the
        // first refresh.
        ++refreshes;
        if (onRefresh) onRefresh();
    }
    void OnPidInfoTable() override { calls.push_back("pid-table"); }

    std::vector<std::string> calls;
    std::vector<std::string> values;
    std::vector<int32_t> frames;
    int refreshes = 0;
    std::function<void()> onRefresh;
};

// An engine whose connection always opens and whose close waits until released.
struct HeldClose {
    // Guards both flags, which the worker's thread and the test's thread read and write.
    std::mutex mutex;
    std::condition_variable changed;
    bool inClose = false;
    bool released = false;
    // Needed before each use. The fixture's TearDown calls Release after every test, which leaves
    // released true, and a close would then pass straight through without being held.
    void Reset() {
        std::lock_guard<std::mutex> lock(mutex);
        inClose = false;
        released = false;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
};
HeldClose gHeld;
HeldClose* const gHeldClose = &gHeld;

// Runs on the worker's thread in place of the real engine. Opening succeeds at once, so that the
// test gets as far as the close, which is the one step it wants to hold up.
class HeldCloseEngine : public apptest::FakeWorkerEngine {
public:
    ObdiiResultCode OpenConnection(const ObdiiConnectionInfo&) override { return kObdiiSuccess; }
    ObdiiResultCode CloseConnection() override {
        std::unique_lock<std::mutex> lock(gHeldClose->mutex);
        // Set before the wait, as the proof that the worker got this far. The wait gives the mutex
        // up while it sleeps, so the test can lock it and read the flag. The condition on released
        // covers both a stray wake-up and a Release that came before the wait.
        gHeldClose->inClose = true;
        gHeldClose->changed.notify_all();
        gHeldClose->changed.wait(lock, [] { return gHeldClose->released; });
        return kObdiiSuccess;
    }
};

ObdiiWorkerEngine* MakeHeldCloseEngine() { return new HeldCloseEngine; }

class MainFrameLifecycleTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        // StartProgram can fail with a fatal assertion of its own, which by itself ends just that
        // function. The wrapper ends SetUp too, so the settings below are not touched without a
        // program.
        ASSERT_NO_FATAL_FAILURE(StartProgram(&commandPrompts_, "/tmp/frame_lifecycle.XXXXXX"));
        // The common starting point is no selected vehicle and both notices switched on. Tests
        // change these before Initialize, which acts on them during start-up.
        settings_->SetLastSelectedVehicleKey(-1);
        settings_->SetShowConnectPromptDialog(true);
        settings_->SetShowConnectionMessageDialog(true);
        InstallTechnicalLogSink(&techLog_);
    }
    void TearDown() override {
        // The callback frees a worker still waiting in HeldCloseEngine, which happens when a test
        // fails before its own Release. Otherwise ending the program could wait for a thread that
        // cannot finish. In tests without that engine nobody waits on it, and the call merely sets
        // a flag.
        EndProgram([] { gHeld.Release(); });
        // The factory and the log sink are taken away after the program has ended. The sink is a
        // member of this fixture, so the global pointer to it must be cleared before the fixture
        // is destroyed.
        SetObdiiWorkerEngineFactory(nullptr);
        InstallTechnicalLogSink(nullptr);
    }

    // The frame as the application builds it, with the test's notices and its command log.
    void MakeFrame() {
        NewFrame(&notices_);
        // Each command the frame issues is written down and then passed on to the real worker, so
        // log_ shows the order of issue. Commands that a test posts itself with PostObdiiCommand
        // bypass this sink and do not appear in the log.
        frame_->SetCommandSink([this](const wxEvent& command) {
            log_.push_back("cmd:" + CommandName(command.GetEventType()));
            PostObdiiCommand(command);
        });
        // Handlers bound at run time are asked before those of the class's event table. This one
        // notes the command and skips the event, so the frame's own handling still follows.
        // Without Skip the command would end here.
        frame_->Bind(
            wxEVT_MENU,
            [this](wxCommandEvent& event) {
                log_.push_back("menu-connect");
                event.Skip();
            },
            10022);
        ShowFrame();
    }
    static std::string CommandName(wxEventType type) {
        if (type == EVT_CMD_DETECT_VEHICLE_INFO) return "detect-modules";
        if (type == EVT_CMD_DETECT_SUPPORTED_PIDS) return "validate";
        if (type == EVT_CMD_REQUEST_PID_INFO_TABLE) return "pid-table";
        if (type == EVT_CMD_LOAD_PLUGIN) return "load-plugin";
        if (type == EVT_CMD_SELECT_VEHICLE) return "select-vehicle";
        if (type == EVT_CMD_STOP_LOGGING) return "stop-logging";
        if (type == EVT_CMD_CLOSE_CONNECTION) return "close-connection";
        if (type == EVT_CMD_QUIT) return "quit";
        if (type == EVT_CMD_OPEN_CONNECTION) return "open";
        if (type == EVT_CMD_READ_VIN) return "read-vin";
        // A command that is not in the list still leaves "cmd:other" in the log, so a test that
        // compares the whole log fails on an unexpected command instead of overlooking it.
        return "other";
    }
    size_t Count(const std::string& entry) const {
        return static_cast<size_t>(std::count(log_.begin(), log_.end(), entry));
    }
    // Start-up with the selected vehicle, then a connection through the frame's Connect
    // operation, until the PID table asked for after it has arrived.
    void ConnectToSimulator(int32_t key) {
        // Has to come before Initialize, which looks up the selected vehicle. With the default
        // prompt answer the start-up itself connects nothing, so the connection counted below is
        // the one made by OnConnect.
        settings_->SetLastSelectedVehicleKey(key);
        ASSERT_NO_FATAL_FAILURE(StartSimulator(6));
        MakeFrame();
        frame_->Initialize();
        ASSERT_TRUE(IsObdiiThreadRunning());
        // Drops the start-up's entries, so that Count("message") == 1 can refer to this connection
        // alone. Callers must wrap this method in ASSERT_NO_FATAL_FAILURE, or they would go on
        // without a connection when one of its assertions fails.
        log_.clear();
        frame_->OnConnect(false);
        ASSERT_TRUE(
            PumpUntil([&] { return Count("message") == 1 && Count("cmd:pid-table") >= 1; }));
        ASSERT_TRUE(IsObdiiConnected());
    }

    TechnicalLog techLog_;
    // Declared before the two recorders that keep its address. Members are destroyed in reverse
    // order, so the log outlives everything that writes into it.
    std::vector<std::string> log_;
    RecordingConnectionPrompts notices_{&log_};
    RecordingCommandPrompts commandPrompts_{&log_};
    DialogScript dialogs_{frame_};
};

TEST_F(MainFrameLifecycleTest, StartUpCreatesTheFleetDatabaseAndAGoneVehicleBringsSelectVehicle) {
    // The folder of the test starts without a fleet database and no vehicle is added, so key 42
    // refers to nothing. The start-up must notice that, warn, and end with kNoVehicleKey instead
    // of keeping 42.
    settings_->SetLastSelectedVehicleKey(42);
    notices_.promptAnswer = wxID_OK;
    MakeFrame();
    frame_->Initialize();

    EXPECT_TRUE(IsObdiiThreadRunning());
    struct stat info;
    EXPECT_EQ(0, stat((folder_ + "/fleet.db").c_str(), &info)) << "created at the settings' path";
    const auto select = dialogs_.WithCaption("Select Vehicle");
    ASSERT_EQ(1u, select.size());
    EXPECT_TRUE(Contains(select[0].text, "You have not yet selected a vehicle. Please select one "
                                         "now.\n\nIf this is your first time running the "
                                         "software, please create a new vehicle then select it."));
    EXPECT_TRUE(select[0].style & wxICON_WARNING);
    // Then the vehicle manager dialog itself (answered Cancel here).
    ASSERT_GE(dialogs_.shown.size(), 2u);
    EXPECT_EQ("Vehicle Manager", dialogs_.shown.back().caption);
    EXPECT_EQ(kNoVehicleKey, frame_->GetVehicleManager()->GetSelectedVehicleKey());
    EXPECT_TRUE(dialogs_.WithCaption("Error").empty());

    // An empty default configuration: a new one, in the title.
    EXPECT_TRUE(Contains(Utf8(frame_->GetTitle()), "New Configuration")) << frame_->GetTitle();
    // The start-up prompt, once, and its OK runs the Connect command.
    EXPECT_EQ(1u, Count("prompt"));
    EXPECT_EQ(1u, Count("menu-connect"));
    // The two counts above make sure that both entries exist, so this compares real positions and
    // not the end of the log.
    EXPECT_LT(std::find(log_.begin(), log_.end(), "prompt"),
              std::find(log_.begin(), log_.end(), "menu-connect"));

    // The system information: date, product and the toolkit's version, then the Linux facts.
    const std::string text = Utf8(techLog_.GetText());
    // Fixed fragments only, since the values behind them differ from machine to machine.
    for (const char* line :
         {"wxWidgets 3.", "OS directory: /", "Free Memory: ", "Disk Total Bytes, ",
          "CWD: ", "Process Id: ", "argc: ", "Hostname: ", "Network Present = ", "Screen Size: "}) {
        EXPECT_TRUE(Contains(text, line)) << line;
    }
    // The toolkit's wxGetFreeMemory gives -1 when the amount cannot be found. The blank after it
    // keeps the match to exactly that number.
    EXPECT_FALSE(Contains(text, "Free Memory: -1 ")) << "the available memory was read";
}

TEST_F(MainFrameLifecycleTest, AFleetDatabaseThatCannotOpenIsNamedOnceWithTheLastAttemptsCode) {
    // A folder where the database file should be: every attempt fails the same way.
    const std::string path = folder_ + "/fleet.db";
    ASSERT_EQ(0, mkdir(path.c_str(), 0700));
    FleetDatabase probe;
    // Opens the same path with the create and upgrade flags to learn which code the database layer
    // gives for a folder. The message is then compared with that code, so the test does not depend
    // on a fixed number.
    const int code = probe.Open(BaseString(path.c_str()), kFleetOpenCreate | kFleetOpenUpgrade);
    ASSERT_NE(0, code);
    MakeFrame();
    frame_->Initialize();

    const auto errors = dialogs_.WithCaption("Error");
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("Failed to open vehicle manager database! Error: " + std::to_string(code),
              errors[0].text);
    EXPECT_TRUE(errors[0].style & wxICON_ERROR);
    EXPECT_TRUE(dialogs_.WithCaption("Select Vehicle").empty()) << "no vehicle checks";
    // The prompt answered Cancel connects nothing.
    EXPECT_EQ(1u, Count("prompt"));
    EXPECT_EQ(0u, Count("menu-connect"));
}

TEST_F(MainFrameLifecycleTest, TheConfiguredPluginsAreLoadedAndTheHelpBooksOpen) {
    wxArrayString plugins;
    plugins.Add(wxString::FromUTF8(folder_ + "/first.so"));
    plugins.Add(wxString::FromUTF8(folder_ + "/second.so"));
    settings_->SetPluginPaths(plugins);
    settings_->SetShowConnectPromptDialog(false);
    MakeFrame();
    frame_->Initialize();
    // Counts the commands issued, one for each configured path. The test creates neither file, so
    // nothing is said here about whether a plugin could be loaded.
    EXPECT_EQ(2u, Count("cmd:load-plugin"));

    // The books can be read only through the HTML help controller, so a controller of another kind
    // gives null here and stops the test at the assertions below.
    auto* user = dynamic_cast<wxHtmlHelpController*>(frame_->GetUserHelp());
    auto* api = dynamic_cast<wxHtmlHelpController*>(frame_->GetScriptApiHelp());
    ASSERT_NE(nullptr, user);
    ASSERT_NE(nullptr, api);
    ASSERT_EQ(1u, user->GetHelpData()->GetBookRecArray().size());
    ASSERT_EQ(1u, api->GetHelpData()->GetBookRecArray().size());
    std::vector<std::string> entries;
    // The toolkit keeps the contents as one flat list in which nested entries follow their parent.
    // A single pass therefore finds a name at any depth, and the search below asks for presence,
    // not for order.
    const wxHtmlHelpDataItems& contents = api->GetHelpData()->GetContentsArray();
    for (size_t i = 0; i < contents.size(); ++i) entries.push_back(Utf8(contents[i].name));
    for (const char* name : {"Obdii",
                             "Obdii.ConsolePrint()",
                             "Obdii.TracePrint()",
                             "Obdii.DebugPrint()",
                             "Obdii.BreakPoint()",
                             "Obdii.GetCurrentTime()",
                             "Obdii.GetPidValueEnglish()",
                             "Obdii.GetPidValueMetric()",
                             "Obdii.GetPidMinValueEnglish()",
                             "Obdii.GetPidMinValueMetric()",
                             "Obdii.GetPidMaxValueEnglish()",
                             "Obdii.GetPidMaxValueMetric()",
                             "Obdii.GetPidAverageValueEnglish()",
                             "Obdii.GetPidAverageValueMetric()",
                             "Obdii.GetPidTimeStamp()",
                             "Obdii.AddRequiredPid()",
                             "Obdii.ScriptApiVersion",
                             "Obdii.CurrentFrame",
                             "Obdii.PidValue",
                             "Obdii.PidValue.English",
                             "Obdii.PidValue.Metric",
                             "Obdii.PidValue.TimeStamp",
                             "Obdii.PidState",
                             "Obdii.PidState.GetDataValue()",
                             "Obdii.PidState.SetDataValue()",
                             "Obdii.PidState.IsDataValueSet()"}) {
        EXPECT_NE(entries.end(), std::find(entries.begin(), entries.end(), name)) << name;
    }
    const wxHtmlHelpDataItems& userContents = user->GetHelpData()->GetContentsArray();
    ASSERT_GE(userContents.size(), 2u);
    EXPECT_EQ("User Help", Utf8(userContents[0].name)) << "the book";
    EXPECT_EQ("Contents", Utf8(userContents[1].name)) << "its contents page";
}

TEST_F(MainFrameLifecycleTest, AHelpWindowOpensOverTheFrameAndComesBackWhereItWasClosed) {
    settings_->SetShowConnectPromptDialog(false);
    MakeFrame();
    frame_->Initialize();
    // A known place and size, away from the screen's corner, gives the check on the help window's
    // position something definite to compare with.
    frame_->SetSize(40, 30, 900, 700);
    frame_->Show();
    PumpWindowEvents();
    const struct {
        const char* name;
        int command;
        wxHelpControllerBase* help;
    } helps[] = {{"user help", kCmdHelp, frame_->GetUserHelp()},
                 {"script reference", kCmdScriptApiReference, frame_->GetScriptApiHelp()}};
    for (const auto& h : helps) {
        SCOPED_TRACE(h.name);
        auto* html = dynamic_cast<wxHtmlHelpController*>(h.help);
        ASSERT_NE(nullptr, html);
        frame_->ProcessMenuCommand(h.command);
        PumpWindowEvents();
        wxFrame* window = html->GetFrame();
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(frame_, window->GetParent());
        const wxRect over = frame_->GetRect(), first = window->GetRect();
        // Tests the middle point of the help window, so its edges may reach past the frame. With
        // the frame asked for at (40, 30) and 900 by 700, that point has to lie from 40 to 939
        // across and from 30 to 729 down.
        EXPECT_TRUE(over.Contains(first.x + first.width / 2, first.y + first.height / 2))
            << "over the main window, not in the screen's corner";
        // Moved and resized so that it differs from where the window first opened. A second
        // opening at the first place would then not pass for a remembered one.
        const wxRect moved(first.x + 25, first.y + 15, 520, 410);
        window->SetSize(moved);
        PumpWindowEvents();
        window->Close();
        // The toolkit deletes a closed frame later, from the event loop, so events are pumped
        // before the controller is asked whether it still has a window.
        PumpWindowEvents(true);
        ASSERT_EQ(nullptr, html->GetFrame()) << "closed";
        frame_->ProcessMenuCommand(h.command);
        PumpWindowEvents();
        ASSERT_NE(nullptr, html->GetFrame());
        EXPECT_EQ(moved, html->GetFrame()->GetRect()) << "where it was closed";
        html->GetFrame()->Close();
        PumpWindowEvents(true);
    }
}

TEST_F(MainFrameLifecycleTest, AConnectionRunsTheVehicleStepsInOrderAndEachVinRunsThemAgain) {
    const int32_t key = AddVehicle("");
    LifecycleRecordingTab* tab = nullptr;
    // While the connected message is up, the module information the worker found arrives.
    notices_.onMessage = [&] {
        uint64_t time = 0;
        frame_->GetVehicleManager()->GetLastDiagnosticTime(static_cast<uint32_t>(key), time);
        log_.push_back(time > 0 ? "diagnostic-time-set" : "diagnostic-time-missing");
        BaseString vin;
        frame_->GetVehicleManager()->GetVin(static_cast<uint32_t>(key), vin);
        log_.push_back("vin:" + std::string(vin.c_str()));
        // Waits only in a run that asked for module detection. The wait pumps events while the
        // message stands, as a modal loop would, so the worker's notification can arrive. The tab
        // is captured by reference and is still null until it is created after the start-up.
        if (Count("cmd:detect-modules") > 0 && tab) {
            PumpUntil([&] {
                return std::count(tab->calls.begin(), tab->calls.end(), "vehicle-info") > 0;
            });
            log_.push_back("primary-ecu-set");
        }
    };
    settings_->SetLastSelectedVehicleKey(key);
    ASSERT_NO_FATAL_FAILURE(StartSimulator(6));
    MakeFrame();
    frame_->Initialize();
    // (The new configuration of the start-up closes the dynamic tabs there were.)
    tab = new LifecycleRecordingTab(frame_, "recording");
    frame_->AddDynamicTab(tab);
    log_.clear();
    frame_->OnConnect(false);
    ASSERT_TRUE(PumpUntil([&] { return Count("message") == 1 && Count("cmd:pid-table") >= 1; }));

    // The VIN check stored the VIN in the selected vehicle's empty record first, then came the
    // diagnostic time, module detection, the primary ECU, the message, validation, the table.
    // (A table asked for when the connection loaded the parameter set may come first.)
    const auto first = std::find(log_.begin(), log_.end(), "cmd:detect-modules");
    ASSERT_NE(log_.end(), first);
    // Compares at most seven entries starting at module detection. The bound keeps the end
    // iterator inside the log: with five entries left, five are compared with seven and the test
    // fails cleanly instead of reading past the end.
    EXPECT_EQ((std::vector<std::string>{"cmd:detect-modules", "diagnostic-time-set",
                                        "vin:1HGCM82633A004352", "primary-ecu-set", "message",
                                        "cmd:validate", "cmd:pid-table"}),
              std::vector<std::string>(first, first + std::min<ptrdiff_t>(7, log_.end() - first)));
    // No dialog is expected on this path. Each one that came is reported with its text, which says
    // more than a wrong count would.
    for (const auto& shown : dialogs_.shown) ADD_FAILURE() << shown.caption << ": " << shown.text;
    dialogs_.shown.clear();
    const auto connected = std::find(tab->calls.begin(), tab->calls.end(), "connected");
    ASSERT_NE(tab->calls.end(), connected);
    EXPECT_LT(connected, std::find(tab->calls.begin(), tab->calls.end(), "vehicle-info"));
    VehicleModuleInfoXml& modules = frame_->GetVehicleModuleInfo();
    ASSERT_GT(modules.GetEcuCount(), 0u);
    // Starts from the first address and takes the smaller one each time, so addresses $1A, $10 and
    // $28 give $10. The assertion above guarantees a first entry. The vehicle record and the
    // worker must both hold this result.
    uint32_t lowest = modules.GetEcuAddress(0);
    for (uint32_t i = 0; i < modules.GetEcuCount(); ++i)
        lowest = std::min(lowest, modules.GetEcuAddress(i));
    uint32_t stored = 0;
    frame_->GetVehicleManager()->GetPrimaryEcuAddress(static_cast<uint32_t>(key), stored);
    EXPECT_EQ(lowest, stored);
    EXPECT_EQ(lowest, GetWorkerPrimaryEcuAddress());

    // Validation ends; a VIN read again runs the whole sequence, without module detection and
    // validation now that the system has both.
    ASSERT_TRUE(PumpUntil(
        [&] { return frame_->GetVehiclePidInfo().HasValidatedSystem(GetDiagnosticSystemId()); }));
    // Lets what is still queued from the first run arrive before the log is cleared. A late entry
    // would otherwise be counted towards the second run.
    Pump();
    log_.clear();
    // Posted straight to the worker, so it leaves no entry of its own. After the clearing, one
    // "message" can only come from the sequence that this VIN starts.
    PostObdiiCommand(ReadVinCommandEvent());
    ASSERT_TRUE(PumpUntil([&] { return Count("message") == 1 && Count("cmd:pid-table") >= 1; }));
    EXPECT_EQ(0u, Count("cmd:detect-modules"));
    EXPECT_EQ(0u, Count("cmd:validate"));
    for (const auto& shown : dialogs_.shown) ADD_FAILURE() << shown.caption << ": " << shown.text;
}

TEST_F(MainFrameLifecycleTest, WithoutModulesThePrimaryEcuIsZeroAndTheDebugLineSaysSo) {
    const int32_t key = AddVehicle("");
    settings_->SetLastSelectedVehicleKey(key);
    settings_->SetShowConnectPromptDialog(false);
    MakeFrame();
    frame_->Initialize();
    // A non-zero address is stored first, so that the zero expected below must have been written
    // by the handler and cannot be a fresh record's initial value.
    ASSERT_EQ(0,
              frame_->GetVehicleManager()->SetPrimaryEcuAddress(static_cast<uint32_t>(key), 0x33));
    LifecycleRecordingTab* tab = new LifecycleRecordingTab(frame_, "recording");
    frame_->AddDynamicTab(tab);
    VehicleInfoDetectedEvent event{BaseString()};
    frame_->GetEventHandler()->ProcessEvent(event);
    // Starts at 99 so that a read that leaves the variable alone is not mistaken for a stored
    // zero.
    uint32_t stored = 99;
    frame_->GetVehicleManager()->GetPrimaryEcuAddress(static_cast<uint32_t>(key), stored);
    EXPECT_EQ(0u, stored);
    EXPECT_TRUE(Contains(Utf8(techLog_.GetText()),
                         "SetPrimaryEcuToLowestDetectedEcuAddress(): Setting the Primary ECU "
                         "Address to $00."));
    EXPECT_EQ(std::vector<std::string>{"vehicle-info"}, tab->calls);
}

TEST_F(MainFrameLifecycleTest, ConnectionResultsShowTheirMessageWithTheConsoleActive) {
    settings_->SetShowConnectPromptDialog(false);
    MakeFrame();
    LifecycleRecordingTab* first = new LifecycleRecordingTab(frame_, "first");
    LifecycleRecordingTab* second = new LifecycleRecordingTab(frame_, "second");
    frame_->AddDynamicTab(first);
    frame_->AddDynamicTab(second);
    KestrixChildFrame* console = frame_->GetFixedTab(kConsoleTab);
    // The codes do not divide by range: 100, 101, 105 and 109 blame the scan tool, while 102 and
    // 110 blame the vehicle. A change that tests for a span of numbers would put 102 on the wrong
    // side.
    const struct {
        ObdiiResultCode result;
        const char* caption;
        const char* firstLine;
    } cases[] = {
        {100, "Scan tool connection error!",
         "The software could not establish a connection to the scan tool.\n"},
        {101, "Scan tool connection error!",
         "The software could not establish a connection to the scan tool.\n"},
        {105, "Scan tool connection error!",
         "The software could not establish a connection to the scan tool.\n"},
        {109, "Scan tool connection error!",
         "The software could not establish a connection to the scan tool.\n"},
        {110, "Vehicle connection error!",
         "The software could not establish a connection to the vehicle.\n"},
        {102, "Vehicle connection error!",
         "The software could not establish a connection to the vehicle.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // Leaves the Console before each case, so that its being active afterwards is the
        // handler's doing and not left over from the case before.
        frame_->ShowDiagnosticsStartPage();
        dialogs_.shown.clear();
        ConnectionResultEvent event(c.result);
        frame_->GetEventHandler()->ProcessEvent(event);
        ASSERT_EQ(1u, dialogs_.shown.size());
        EXPECT_EQ(c.caption, dialogs_.shown[0].caption);
        // Position 0 means that the text starts with this line; finding it further down would not
        // do.
        EXPECT_EQ(0u, dialogs_.shown[0].text.find(c.firstLine));
        EXPECT_TRUE(Contains(dialogs_.shown[0].text, "You can check the console output for a "
                                                     "more detailed description of the error.\n"));
        EXPECT_TRUE(dialogs_.shown[0].style & wxICON_ERROR);
        EXPECT_EQ(console, dialogs_.shown[0].activeTab) << "the Console before the box";
        EXPECT_EQ(console, frame_->GetActiveTab()) << "and after it";
    }
    // Six failed results must not have told the tabs anything. The success below then reaches both
    // of them exactly once.
    EXPECT_TRUE(first->calls.empty());

    dialogs_.shown.clear();
    ConnectionResultEvent ok(kObdiiSuccess);
    frame_->GetEventHandler()->ProcessEvent(ok);
    EXPECT_TRUE(dialogs_.shown.empty());
    EXPECT_EQ(std::vector<std::string>{"connected"}, first->calls);
    EXPECT_EQ(std::vector<std::string>{"connected"}, second->calls);
}

TEST_F(MainFrameLifecycleTest, StoredTroubleCodesPromptOnlyWhileAnotherTabIsActive) {
    MakeFrame();
    KestrixChildFrame* codes = frame_->GetFixedTab(kTroubleCodesTab);
    TroubleCodeEntry entry;
    entry.Code = "P0133";
    // A prompt needs a stored code and another tab in front. The third row has a pending code
    // alone and stays silent; the fourth has a stored code but the codes tab is already active.
    // The second row shows that No leaves the active tab as it was.
    const struct {
        bool stored;
        bool pending;
        bool codesTabActive;
        int answer;
        bool prompt;
        bool codesTabAfter;
    } cases[] = {
        {true, false, false, wxID_YES, true, true},
        {true, true, false, wxID_NO, true, false},
        {false, true, false, wxID_YES, false, false},
        {true, false, true, wxID_YES, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << c.pending << c.codesTabActive);
        if (c.codesTabActive) {
            frame_->ActivateTab(codes);
        } else {
            frame_->ShowDiagnosticsStartPage();
        }
        dialogs_.shown.clear();
        dialogs_.answers = {c.answer};
        TroubleCodesEvent event;
        if (c.stored) event.AddStoredCode(entry);
        if (c.pending) event.AddPendingCode(entry);
        frame_->GetEventHandler()->ProcessEvent(event);
        ASSERT_EQ(c.prompt ? 1u : 0u, dialogs_.shown.size());
        if (c.prompt) {
            EXPECT_EQ("Trouble Codes Detected", dialogs_.shown[0].caption);
            EXPECT_EQ("Diagnostic Trouble Codes were detected!\n\nWould you like to view them now?",
                      dialogs_.shown[0].text);
            EXPECT_TRUE(dialogs_.shown[0].style & wxYES_NO);
        }
        EXPECT_EQ(c.codesTabAfter, frame_->GetActiveTab() == codes);
        // In rows without a prompt the answer is not used. Clearing it keeps it from answering
        // some later message box.
        dialogs_.answers.clear();
    }
}

TEST_F(MainFrameLifecycleTest, ADataImportFrameTouchesNoTab) {
    MakeFrame();
    LifecycleRecordingTab* tab = new LifecycleRecordingTab(frame_, "recording");
    frame_->AddDynamicTab(tab);
    LogFrameCompleteEvent imported(3);
    // The import mark is what decides: the next event is the same kind with another index and no
    // mark, and it reaches the tab and refreshes it.
    imported.SetImport(true);
    frame_->GetEventHandler()->ProcessEvent(imported);
    EXPECT_TRUE(tab->frames.empty());
    EXPECT_EQ(0, tab->refreshes);

    LogFrameCompleteEvent live(4);
    frame_->GetEventHandler()->ProcessEvent(live);
    EXPECT_EQ(std::vector<int32_t>{4}, tab->frames);
    EXPECT_EQ(1, tab->refreshes);
}

TEST_F(MainFrameLifecycleTest, ValuesThatArriveDuringTheRefreshReachEveryTabAfterItInOrder) {
    MakeFrame();
    LifecycleRecordingTab* first = new LifecycleRecordingTab(frame_, "first");
    LifecycleRecordingTab* second = new LifecycleRecordingTab(frame_, "second");
    frame_->AddDynamicTab(first);
    frame_->AddDynamicTab(second);
    auto post = [&](const char* id, uint32_t time) {
        ObdiiPidValue value;
        value.UniqueId = id;
        value.TimeStamp = time;
        // The event is queued and not handled on the spot, as it would be when it comes from the
        // worker's thread. The toolkit queues a copy, so the temporary event may go at the end of
        // the line.
        frame_->GetEventHandler()->AddPendingEvent(PidValueEvent(value));
    };
    // The first refresh finds values and the next frame queued behind it.
    first->onRefresh = [&] {
        // Only the first refresh posts. Without this check each refresh would queue another frame,
        // that frame would bring another refresh, and the test would not come to rest.
        if (first->refreshes != 1) return;
        EXPECT_TRUE(frame_->IsTabRefreshRunning());
        post("SAE.RPM", 10);
        post("SAE.VSS", 11);
        frame_->GetEventHandler()->AddPendingEvent(LogFrameCompleteEvent(1));
        post("SAE.RPM", 20);
    };
    LogFrameCompleteEvent frame0(0);
    frame_->GetEventHandler()->ProcessEvent(frame0);
    // Checked right after ProcessEvent with no pumping in between, so what was queued during the
    // refresh must be delivered before the handler returns. Frame 1 was queued between times 11
    // and 20, yet the value at 20 is passed on in the same go.
    const std::vector<std::string> expected = {"SAE.RPM@10", "SAE.VSS@11", "SAE.RPM@20"};
    EXPECT_EQ(expected, first->values);
    EXPECT_EQ(expected, second->values);
    EXPECT_EQ((std::vector<int32_t>{0, 1}), first->frames);
    EXPECT_EQ((std::vector<int32_t>{0, 1}), second->frames);
    EXPECT_FALSE(frame_->IsTabRefreshRunning());
    // The frame completed during the refresh gets its own refresh from the event loop (once
    // the redraw pace allows), and only one.
    ASSERT_TRUE(PumpUntil([&] { return first->refreshes >= 2; }));
    // Gives a surplus third refresh the chance to happen before the count is compared exactly.
    Pump();
    EXPECT_EQ(2, first->refreshes);
}

TEST_F(MainFrameLifecycleTest, TwentyTabsGetEveryRecordedValueInOrderWithFewerRefreshesThanFrames) {
    const int32_t key = AddVehicle("1HGCM82633A004352");
    notices_.promptAnswer = wxID_CANCEL;
    ASSERT_NO_FATAL_FAILURE(ConnectToSimulator(key));
    // Validation started by the connection is allowed to end first, so that it does not run
    // alongside the recording.
    ASSERT_TRUE(PumpUntil(
        [&] { return frame_->GetVehiclePidInfo().HasValidatedSystem(GetDiagnosticSystemId()); }));
    std::vector<LifecycleRecordingTab*> tabs;
    for (int i = 0; i < 20; ++i) {
        tabs.push_back(new LifecycleRecordingTab(frame_, wxString::Format("tab %d", i)));
        frame_->AddDynamicTab(tabs.back());
    }
    // A slow tab: every refresh takes a while, so values and frames pile up behind it. The
    // stream of events never pauses while the session runs, so the tab also ends it.
    LogFile* log = GetCurrentLogFile();
    bool stopped = false;
    tabs[0]->onRefresh = [&] {
        wxMilliSleep(60);  // the slow refresh itself, not a wait
        // Ends the session from inside the refresh once 40 frames are there. The stopped flag is
        // set before posting, so later refreshes do not send the command again, and the wait below
        // uses it to tell a finished session from one that has not begun.
        if (!stopped && IsLoggingActive() && log->GetFrameCount() >= 40) {
            stopped = true;
            PostObdiiCommand(StopLoggingCommandEvent());
        }
    };
    StringArray ids;
    ids.Add(BaseString("SAE.RPM"));
    ids.Add(BaseString("SAE.VSS"));
    PostObdiiCommand(StartLoggingCommandEvent(kLogSessionRecording, 1, ids));
    ASSERT_TRUE(PumpUntil([&] { return stopped && !IsLoggingActive(); }));
    Pump();
    // The callback refers to local variables of this test and sleeps on each call, so it is
    // removed as soon as the recording is over.
    tabs[0]->onRefresh = nullptr;

    // Every value of every recorded frame reached every tab, in the order it was taken.
    std::vector<std::string> recorded;
    for (uint32_t i = 0; i < log->GetFrameCount(); ++i) {
        for (const char* id : {"SAE.RPM", "SAE.VSS"}) {
            ObdiiPidValue value;
            // A frame that lacks one of the two values adds nothing for it, so the list holds just
            // what was really recorded.
            if (log->GetFramePidValue(i, id, value))
                recorded.push_back(std::string(id) + "@" + std::to_string(value.TimeStamp));
        }
    }
    // Two values in each of at least 40 frames make 80.
    ASSERT_GE(recorded.size(), 80u);
    // Takes the number behind the "@" that the tab wrote, so SAE.VSS@11 gives 11.
    const auto stamp = [](const std::string& entry) {
        return std::stoul(entry.substr(entry.find('@') + 1));
    };
    for (LifecycleRecordingTab* tab : tabs) {
        SCOPED_TRACE(Utf8(tab->GetTitle()));
        EXPECT_EQ(tabs[0]->values, tab->values);
        for (const std::string& entry : recorded) {
            // Looks for the recorded values among those the tab received. The tab may have
            // received more, for instance before the first frame or after the last one.
            EXPECT_NE(tab->values.end(), std::find(tab->values.begin(), tab->values.end(), entry))
                << entry;
        }
        for (size_t i = 1; i < tab->values.size(); ++i)
            EXPECT_LE(stamp(tab->values[i - 1]), stamp(tab->values[i])) << i;
        // Allows one frame in the log for which no completion was announced: with 41 frames
        // recorded, 40 notices are enough.
        EXPECT_GE(tab->frames.size() + 1, static_cast<size_t>(log->GetFrameCount()));
        for (size_t i = 1; i < tab->frames.size(); ++i)
            EXPECT_LT(tab->frames[i - 1], tab->frames[i]);
    }
    // Shows that frames which pile up behind the slow tab share a refresh, although each of them
    // is still announced to the tab.
    EXPECT_LT(tabs[0]->refreshes, static_cast<int>(tabs[0]->frames.size()));
}

TEST_F(MainFrameLifecycleTest, APauseMarksAPauseFrameOnlyWhileRecording) {
    MakeFrame();
    LogFile* log = GetCurrentLogFile();
    ASSERT_NE(nullptr, log);
    const struct {
        uint32_t session;
        bool pauseFrame;
    } cases[] = {{kLogSessionMonitoring, false}, {kLogSessionRecording, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.session);
        // Each case builds the same log: a finished frame at 1000 and one at 1100 that is still
        // open. The open frame does not count yet, so the count is 1 unless the pause closes it as
        // a pause frame, which makes it 2 with the mark on index 1.
        LogFileApiClear();
        log->SetStartTime(1000);
        log->BeginFrame(1000);
        ObdiiPidValue value;
        value.UniqueId = "SAE.RPM";
        log->AddPidValue(value);
        log->EndFrame();
        log->BeginFrame(1100);
        log->AddPidValue(value);
        {
            // The session is shared with the worker, so it is changed under the lock. The inner
            // block releases the lock before the event is handled, and the frame's handler runs
            // without it.
            ObdiiScopedLock lock;
            GetObdiiSession().SessionType = c.session;
        }
        LoggingStateEvent paused(kLoggingPaused);
        frame_->GetEventHandler()->ProcessEvent(paused);
        EXPECT_EQ(c.pauseFrame ? 2u : 1u, log->GetFrameCount());
        if (c.pauseFrame) {
            EXPECT_TRUE(log->IsPauseFrame(1));
        }
        EXPECT_FALSE(log->IsPauseFrame(0));
    }
    // Puts the session back, since it is global and would otherwise still claim a recording while
    // the program is being ended.
    ObdiiScopedLock lock;
    GetObdiiSession().SessionType = kLogSessionNone;
}

TEST_F(MainFrameLifecycleTest,
       ClosingWhileRecordingStopsFirstThenAsksAboutTheLogThenTheConfiguration) {
    const int32_t key = AddVehicle("1HGCM82633A004352");
    ASSERT_NO_FATAL_FAILURE(ConnectToSimulator(key));
    StringArray ids;
    ids.Add(BaseString("SAE.RPM"));
    PostObdiiCommand(StartLoggingCommandEvent(kLogSessionRecording, 1, ids));
    ASSERT_TRUE(PumpUntil([&] { return GetCurrentLogFile()->GetFrameCount() >= 3; }));
    // Both are marked as changed by hand, so that each question is due whatever the recording and
    // the connection did to the files.
    frame_->GetLogFileManager().SetModified(true);
    frame_->GetConfigurationFile().SetModified(true);

    // Cancel at the log's question: the program stays, with logging stopped.
    log_.clear();
    commandPrompts_.saveAnswer = CommandPrompts::SaveAnswer::kCancel;
    // Passing false lets the frame refuse to close, and Close then returns false. Here the refusal
    // comes from the Cancel, after the recording has already been stopped.
    EXPECT_FALSE(frame_->Close(false));
    EXPECT_EQ((std::vector<std::string>{"cmd:stop-logging", "ask-log"}), log_);
    EXPECT_FALSE(IsLoggingActive());
    EXPECT_TRUE(IsObdiiConnected());
    EXPECT_TRUE(frame_->IsShown());
    EXPECT_TRUE(dialogs_.WithCaption("Confirm").empty()) << "the configuration is not asked";

    // No to both: disconnected, the worker ended, the tabs gone.
    log_.clear();
    commandPrompts_.saveAnswer = CommandPrompts::SaveAnswer::kNo;
    dialogs_.answers = {wxID_NO};
    // The fixture's pointer is cleared when the frame is destroyed, so the checks after the close
    // go through a copy. The copy stays valid until events are pumped, because the toolkit deletes
    // the frame from the event loop.
    KestrixFrame* frame = frame_;
    // Would leave an entry in the log, so the exact comparison below also shows that the worker
    // ended in time and the forced exit was not taken.
    frame->SetForcedExitHandler([this] { log_.push_back("forced-exit"); });
    EXPECT_TRUE(frame->Close(false));
    const auto confirm = dialogs_.WithCaption("Confirm");
    ASSERT_EQ(1u, confirm.size());
    EXPECT_EQ("Do you want to save the current configuration file?", confirm[0].text);
    // No stop command this time, because the first attempt had already ended the recording. The
    // connection is closed before the worker is told to quit.
    EXPECT_EQ((std::vector<std::string>{"ask-log", "cmd:close-connection", "cmd:quit"}), log_);
    EXPECT_FALSE(IsObdiiConnected());
    EXPECT_FALSE(IsObdiiThreadRunning());
    EXPECT_TRUE(frame->GetAllTabs().empty());
    Pump();
    EXPECT_EQ(nullptr, frame_) << "destroyed by the toolkit";
}

// The designer's save question, recorded in the frame's log and answered Cancel.
class LifecycleDesignerPrompts : public DesignerPrompts {
public:
    explicit LifecycleDesignerPrompts(std::vector<std::string>* log) : log_(log) {
        // Becomes the designer's prompts for as long as the object lives. It is local to the test,
        // so the destructor must clear the global pointer before the log it writes to and the
        // object itself are gone.
        SetDesignerPrompts(this);
    }
    ~LifecycleDesignerPrompts() override { SetDesignerPrompts(nullptr); }
    SaveChangesAnswer AskSaveChanges(wxWindow*, const wxString& text,
                                     const wxString& caption) override {
        log_->push_back("designer: " + Utf8(caption) + " " + Utf8(text));
        return SaveChangesAnswer::kCancel;
    }
    bool ChooseFile(wxWindow*, const FrameFileDialogDef&, wxString&) override { return false; }
    bool ChooseImageFile(wxWindow*, const wxString&, const wxString&, wxString&) override {
        return false;
    }
    bool AskReplaceFile(wxWindow*, const wxString&) override { return false; }
    bool Confirm(wxWindow*, const wxString&, const wxString&) override { return false; }
    void ShowError(wxWindow*, const wxString&, const wxString&) override {}
    void ShowInfo(wxWindow*, const wxString&, const wxString&) override {}

private:
    std::vector<std::string>* log_;
};

TEST_F(MainFrameLifecycleTest, ClosingAsksTheDesignersQuestionAfterItsOwnAndTheDesignerGoes) {
    MakeFrame();
    LifecycleDesignerPrompts designerPrompts(&log_);
    frame_->ProcessMenuCommand(kCmdGaugixEditor);
    DashEditFrame* designer = GetDashEditFrame();
    ASSERT_NE(nullptr, designer);
    frame_->ProcessMenuCommand(kCmdGaugixEditor);
    EXPECT_EQ(designer, GetDashEditFrame()) << "the Tools item raises the open designer";
    designer->SetModified(true);
    frame_->GetLogFileManager().SetModified(true);
    commandPrompts_.saveAnswer = CommandPrompts::SaveAnswer::kNo;

    log_.clear();
    KestrixFrame* frame = frame_;
    EXPECT_TRUE(frame->Close(false));
    // Cancel cannot keep the designer open while the program closes.
    EXPECT_EQ((std::vector<std::string>{"ask-log",
                                        "designer: Save Changes? Your dashboard has been "
                                        "modified. Do you want to save your changes?"}),
              log_);
    EXPECT_EQ(nullptr, GetDashEditFrame());
    EXPECT_EQ(nullptr, ZandelGetOpenEditor());
    Pump();
    EXPECT_EQ(nullptr, frame_) << "destroyed by the toolkit";
}

TEST_F(MainFrameLifecycleTest, AWorkerHeldPastTheBoundBringsTheMessageAndClosingAnywayExits) {
    HeldClose& held = gHeld;
    // The flags must be cleared before the worker can reach a close, so this stands ahead of
    // everything that starts it.
    held.Reset();
    apptest::FakeLog().Reset();
    apptest::FakeLog().connected = true;  // the engine keeps its link: only the command closes it
    // Set before Initialize, because the worker's thread starts there and takes its engine from
    // the factory.
    SetObdiiWorkerEngineFactory(&MakeHeldCloseEngine);
    settings_->SetShowConnectPromptDialog(false);
    // A selected vehicle: the fake's empty VIN then ends the VIN check at once.
    settings_->SetLastSelectedVehicleKey(AddVehicle(""));
    MakeFrame();
    frame_->Initialize();
    ASSERT_TRUE(IsObdiiThreadRunning());
    PostObdiiCommand(OpenConnectionCommandEvent("OBDII_GENERIC", false));
    ASSERT_TRUE(PumpUntil([] { return IsObdiiConnected(); }));
    Pump();
    dialogs_.shown.clear();

    // A short bound, so that the two waits of this test do not take long.
    frame_->SetCloseWaitBound(200);
    bool exited = false;
    // Takes the place of really leaving the process, so that the test goes on and can look at the
    // frame as it was at the moment of the exit.
    frame_->SetForcedExitHandler([&] { exited = true; });
    // Wait again once, then close anyway.
    dialogs_.answers = {wxID_YES, wxID_NO};
    frame_->Close(true);
    EXPECT_TRUE(exited);
    const auto boxes = dialogs_.WithCaption("Warning");
    ASSERT_EQ(2u, boxes.size());
    EXPECT_TRUE(Contains(boxes[0].text, "has not finished closing the vehicle connection"));
    EXPECT_EQ(boxes[0].text, boxes[1].text);
    {
        // The lock can be had although the worker is inside the close, since its wait gives the
        // mutex up.
        std::lock_guard<std::mutex> lock(held.mutex);
        EXPECT_TRUE(held.inClose) << "the worker was inside the close";
    }
    // (The worker holds its lock inside the close: the session is not read here.)
    EXPECT_EQ(frame_->GetAllTabs().size(), 20u) << "nothing freed that the worker may use";

    // Lets the worker come out of its close and finish the command, so that the ordinary ending in
    // TearDown finds it free.
    held.Release();
    ASSERT_TRUE(PumpUntil([] { return !IsObdiiConnected(); }));
}

}  // namespace

namespace {

// The two connection notices themselves, shown without a modal loop.
class ConnectionNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        program_ = std::make_unique<ScopedProgramApp>();
        settings_ = GetGlobalSettings();
        ASSERT_NE(nullptr, settings_);
        settings_->SetShowConnectPromptDialog(true);
        settings_->SetShowConnectionMessageDialog(true);
    }
    void TearDown() override {
        // TearDown also runs after a SetUp that was skipped or failed, and settings_ is then still
        // null. Both switches are put back because the tests turn them off in settings that are
        // not their own.
        if (settings_) {
            settings_->SetShowConnectPromptDialog(true);
            settings_->SetShowConnectionMessageDialog(true);
        }
    }
    // Presses the dialog's button as a click does.
    static void Press(wxDialog& dialog, int id) {
        // The event goes straight to the dialog, so its handler has run by the time this returns.
        // No modal loop is needed, and the dialog can be pressed again afterwards.
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog.FindWindow(id));
        dialog.GetEventHandler()->ProcessEvent(click);
    }
    static void Tick(wxDialog& dialog, int id) {
        wxCheckBox* box = dynamic_cast<wxCheckBox*>(dialog.FindWindow(id));
        ASSERT_NE(nullptr, box);
        EXPECT_FALSE(box->GetValue()) << "unticked at first";
        // Setting the value in code sends no check box event, so the dialog has to read the box
        // when a button is pressed for the tick to count.
        box->SetValue(true);
    }
    // The window's own pixels as a PNG in the test folder: where no window manager repaints
    // the screen, a window closed a moment ago may still show on it.
    static bool SaveOwnPixels(wxWindow* window, const std::string& name) {
        window->Show();
        window->Raise();
        // A window that has not been painted yet would give an empty picture, so this counts as a
        // failure and no file is written.
        if (!guitest::WaitUntilPainted(window)) return false;
        const wxSize size = window->GetSize();
        wxBitmap bitmap(size.x, size.y);
        {
            // The memory DC holds the bitmap while it exists. The block ends both DCs first, so
            // that the bitmap is free and complete when it is saved.
            wxWindowDC source(window);
            wxMemoryDC memory(bitmap);
            memory.Blit(0, 0, size.x, size.y, &source, 0, 0);
        }
        return bitmap.SaveFile(std::string(ORV_TEST_BINARY_DIR) + "/" + name, wxBITMAP_TYPE_PNG);
    }
    std::unique_ptr<ScopedProgramApp> program_;
    GlobalSettings* settings_ = nullptr;
};

TEST_F(ConnectionNoticeTest, TheConnectedMessageIsSwitchedOffByItsBox) {
    {
        ConnectionMessageDialog dialog(nullptr, ConnectionMessageDialog::ID_DIALOG, "Connected");
        EXPECT_TRUE(SaveOwnPixels(&dialog, "connection_message_dialog.png"));
        Press(dialog, wxID_OK);
        EXPECT_TRUE(settings_->GetShowConnectionMessageDialog()) << "unticked: shown again";
        Tick(dialog, ConnectionMessageDialog::ID_DONT_SHOW);
        Press(dialog, wxID_OK);
        EXPECT_FALSE(settings_->GetShowConnectionMessageDialog());
    }
    // There is no frame in these tests, so the script gets a null one and records no active tab.
    KestrixFrame* none = nullptr;
    DialogScript dialogs(none);
    ConnectionMessageDialog dialog(nullptr, ConnectionMessageDialog::ID_DIALOG, "Connected");
    // If the dialog came as far as the script, it would be recorded and answered wxID_CANCEL, as
    // it is not a message box. The OK therefore comes from the dialog's own check of the setting.
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_TRUE(dialogs.shown.empty()) << "switched off: OK at once";
}

TEST_F(ConnectionNoticeTest, TheStartUpPromptIsSwitchedOffOnlyByOKWithTheBoxTicked) {
    {
        ConnectPromptDialog dialog(nullptr, ConnectPromptDialog::ID_DIALOG, "Vehicle Connection");
        EXPECT_TRUE(SaveOwnPixels(&dialog, "connect_prompt_dialog.png"));
        Tick(dialog, ConnectPromptDialog::ID_NEVER_ASK);
        Press(dialog, wxID_CANCEL);
        EXPECT_TRUE(settings_->GetShowConnectPromptDialog()) << "Cancel stores nothing";
        // The tick made before Cancel is still in the box, so the same dialog now stores it. The
        // button makes the difference, not the box.
        Press(dialog, wxID_OK);
        EXPECT_FALSE(settings_->GetShowConnectPromptDialog());
    }
    // Switched off: the modal run answers Cancel at once, without a dialog on screen.
    KestrixFrame* none = nullptr;
    DialogScript dialogs(none);
    ConnectPromptDialog dialog(nullptr, ConnectPromptDialog::ID_DIALOG, "Vehicle Connection");
    // The script would answer wxID_CANCEL as well, so the result alone proves little. The empty
    // list below shows that the dialog ended before the script was asked.
    EXPECT_EQ(wxID_CANCEL, dialog.ShowModal());
    EXPECT_TRUE(dialogs.shown.empty());
    // The same dialog object is run again, which shows that the setting is read at each run and
    // not once when the dialog is built.
    settings_->SetShowConnectPromptDialog(true);
    // Needed because the script cancels dialogs that are not message boxes; this answer comes
    // first and stands for the user's OK.
    dialogs.onShown = [](const DialogScript::Shown&) { return wxID_OK; };
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    ASSERT_EQ(1u, dialogs.shown.size());
    EXPECT_EQ("Vehicle Connection", dialogs.shown[0].caption);
}

}  // namespace
