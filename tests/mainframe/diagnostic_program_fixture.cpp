/*
 * Starts the program for a test, drives it through the wxWidgets event loop and takes it down
 * again in a fixed order. Start-up makes the application object first, because the settings, the
 * frame and the simulated ELM327 all build on it. Waiting is done by handling events until a
 * condition holds, since the results of a connection reach the frame as events. In the diagnostic
 * tests the scripted prompts, the command sink and the event handlers append to one shared log, so
 * the order of its entries shows the order of what happened.
 */
#include "tests/mainframe/diagnostic_program_fixture.h"

#include <stdlib.h>

#include <algorithm>

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/weakref.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "lib/fleetdb/fleetdb.h"
#include "session/core/vehicle_manager_rules.h"
#include "settings/core/global_settings.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/app/core/command_fixture.h"
#include "tests/mainframe/program_app_fixture.h"

namespace progtest {

// wxWidgets calls this before a modal dialog is shown, and a result other than wxID_NONE becomes
// the dialog's answer without a window appearing. With answers {wxID_YES, wxID_NO} a third message
// box gets wxID_OK. A dialog that is no message box takes nothing from the queue.
int ModalAnswers::Enter(wxDialog* dialog) {
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    if (box == nullptr) {
        shown.push_back(Utf8(dialog->GetTitle()));
        return wxID_CANCEL;
    }
    shown.push_back(Utf8(box->GetCaption()) + ": " + Utf8(box->GetMessage()));
    if (answers.empty()) return wxID_OK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedCommandPrompts::ShowError(const wxString& text, const wxString&) {
    log_->push_back("error:" + Utf8(text));
}

int ScriptedCommandPrompts::RunConnectDialog(VehicleManager*, bool& auxOnly) {
    log_->push_back("connect-dialog");
    auxOnly = false;
    return wxID_CANCEL;
}

int ScriptedCommandPrompts::AskConnectionRequired() {
    log_->push_back("connection-required");
    return connectionAnswer;
}

void CloseTestFrame(KestrixFrame*& frame) {
    if (frame == nullptr) return;
    // A frame left for a later idle time would be deleted during the next program, and its
    // destructor would clear that program's main frame and log hosts.
    wxWeakRef<KestrixFrame> alive(frame);
    // Replaced before Close, which could otherwise run the handler that ends the test process.
    frame->SetForcedExitHandler([] {});
    frame->Close(true);
    PumpWindowEvents(true);
    // The weak reference is asked rather than the pointer, because frame may be the fixture's
    // frame_, which the destroy handler of NewFrame has already set to null.
    if (alive) alive->Destroy();
    EXPECT_TRUE(guitest::WaitFor([&] { return !alive; }, "the deletion of the closed frame"));
    frame = nullptr;
    PumpWindowEvents(true);
}

namespace {

// The part of a log entry after "cmd:". Command types not listed here share "cmd:other", so a test
// that must tell one of them apart needs a line of its own here.
std::string CommandName(wxEventType type) {
    if (type == EVT_CMD_DETECT_VEHICLE_INFO) return "detect-modules";
    if (type == EVT_CMD_DETECT_SUPPORTED_PIDS) return "validate";
    if (type == EVT_CMD_REQUEST_PID_INFO_TABLE) return "pid-table";
    if (type == EVT_CMD_OPEN_CONNECTION) return "open";
    return "other";
}

}  // namespace

void RunningProgramTest::StartProgram(CommandPrompts* prompts, const char* folderPattern) {
    if (folderPattern != nullptr) {
        std::string pattern = folderPattern;
        // mkdtemp writes the folder's real name over the trailing XXXXXX, so it works on a copy of
        // the pattern. ownFolder_ is set only after it succeeds, which keeps EndProgram from
        // removing a folder that was not made here.
        ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
        folder_ = pattern;
        ownFolder_ = true;
    }
    program_ = std::make_unique<ScopedProgramApp>();
    if (!ownFolder_) folder_ = program_->Folder();
    ASSERT_FALSE(folder_.empty());
    settings_ = GetGlobalSettings();
    ASSERT_NE(nullptr, settings_);
    settings_->SetVehicleDatabasePath(wxString::FromUTF8(FleetPath()));
    settings_->SetDefaultConfigFile(wxString());
    settings_->SetPluginPaths(wxArrayString());
    SetCommandPrompts(prompts);
    LogFileApiClear();
}

// The order matters: the frame goes first, while the worker and settings still exist, then the
// worker, then the simulator it talks to, and last the application object. Members a test never
// filled, such as frame_ or elm_, are passed over.
void RunningProgramTest::EndProgram(const std::function<void()>& onceClosed) {
    CloseTestFrame(frame_);
    if (onceClosed) onceClosed();
    if (IsObdiiThreadRunning()) {
        EXPECT_TRUE(apptest::StopWorker());
    }
    // The queue is emptied after the thread is gone, so nothing else takes commands from it
    // meanwhile. A popped command belongs to the caller and is deleted.
    EXPECT_TRUE(apptest::WaitForWorkerThreadGone());
    while (wxEvent* command = PopObdiiCommand()) delete command;
    if (elm_) elm_->Stop();
    SetCommandPrompts(nullptr);
    LogFileApiClear();
    // The program's own folder goes with it.
    program_.reset();
    if (ownFolder_ && !folder_.empty()) {
        EXPECT_EQ(0, system(("rm -rf '" + folder_ + "'").c_str()));
    }
}

namespace {

// The session state and the command queue outlast a single test, so this runs both before an idle
// program starts and after it ends.
void LeaveSessionIdle() {
    apptest::SetSessionState(false, kLogSessionNone, 0);
    apptest::TakeQueuedCommands();
    LogFileApiClear();
}

}  // namespace

// folder_ is not set here, so FleetPath() and AddVehicle need StartProgram instead.
void RunningProgramTest::StartIdleProgram(CommandPrompts* prompts) {
    LeaveSessionIdle();
    SetCommandPrompts(prompts);
    program_ = std::make_unique<ScopedProgramApp>();
    settings_ = GetGlobalSettings();
    ASSERT_NE(nullptr, settings_);
}

void RunningProgramTest::EndIdleProgram() {
    if (frame_) frame_->Close(true);
    Pump();
    program_.reset();
    SetCommandPrompts(nullptr);
    LeaveSessionIdle();
}

int32_t RunningProgramTest::AddVehicle(const std::string& vin) {
    return AddFleetVehicle(FleetPath(), vin);
}

// Needs the settings from StartProgram, and the simulator must be set up before the frame
// connects.
void RunningProgramTest::StartSimulator(int protocol, bool paced) {
    cmdtest::StartSimulatedElm327(*settings_, vehicle_, protocol, pty_, elm_, paced);
}

void RunningProgramTest::NewFrame(ConnectionPrompts* notices, KestrixFrame* frame) {
    frame_ =
        frame != nullptr ? frame : new KestrixFrame(nullptr, KestrixFrame::kMainFrameId, "KESTRIX");
    program_->SetFrame(frame_);
    // Destroy events of child windows propagate up to the frame as well, so the event's object is
    // compared before frame_ is cleared.
    frame_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame_) frame_ = nullptr;
        event.Skip();
    });
    if (notices != nullptr) frame_->SetConnectionPrompts(notices);
}

void RunningProgramTest::ShowFrame(const wxSize& size) {
    if (size != wxDefaultSize) frame_->SetSize(size);
    frame_->Show();
    Pump();
}

// The same VIN goes into the database row and the simulated vehicle, so the selected vehicle
// matches the one that answers. notices must not be null, because the wait for the connection
// reads its counter.
void RunningProgramTest::StartConnectedProgram(CommandPrompts* prompts, const char* folderPattern,
                                               CountingConnectionPrompts* notices,
                                               const wxSize& frameSize, const std::string& vin,
                                               int protocol) {
    ASSERT_NO_FATAL_FAILURE(StartProgram(prompts, folderPattern));
    settings_->SetAutoSaveNewLogFiles(false);
    settings_->SetShowDataViewPromptDialog(false);
    settings_->SetLastSelectedVehicleKey(AddVehicle(vin));
    vehicle_.SetVin(vin);
    ASSERT_NO_FATAL_FAILURE(StartSimulator(protocol));
    NewFrame(notices);
    ASSERT_NO_FATAL_FAILURE(ShowFrameAndConnect(notices, frameSize));
}

void RunningProgramTest::ShowFrameAndConnect(CountingConnectionPrompts* notices,
                                             const wxSize& frameSize) {
    ShowFrame(frameSize);
    // The counter must be 0 on entry: notices that already counted one message would go to 2, and
    // the wait would run to its deadline. The pointer is captured by value, but the count is read
    // afresh on each check.
    ASSERT_NO_FATAL_FAILURE(
        InitializeAndConnect([=] { return notices->messages == 1 && IsObdiiConnected(); }));
    WaitForValidatedSystem();
}

// Fatal assertions leave only the function they are in, so callers wrap this in
// ASSERT_NO_FATAL_FAILURE to stop as well.
void RunningProgramTest::InitializeAndConnect(const std::function<bool()>& connected) {
    frame_->Initialize();
    ASSERT_TRUE(IsObdiiThreadRunning());
    frame_->OnConnect(false);
    ASSERT_TRUE(PumpUntil(connected));
}

void RunningProgramTest::WaitForValidatedSystem() {
    ASSERT_TRUE(PumpUntil(
        [&] { return frame_->GetVehiclePidInfo().HasValidatedSystem(GetDiagnosticSystemId()); }));
    Pump();
}

bool RunningProgramTest::PumpUntil(const std::function<bool()>& done,
                                   std::chrono::milliseconds deadline) {
    return guitest::WaitFor(done, "the condition of the test", deadline);
}

void RunningProgramTest::Pump() { PumpWindowEvents(true); }

void DiagnosticProgramTest::SetUp() {
    ORV_NEED_DISPLAY();
    ASSERT_NO_FATAL_FAILURE(StartProgram(&commandPrompts_));
    // Stays -1 until ConnectToSimulator stores the key of the test's vehicle.
    settings_->SetLastSelectedVehicleKey(-1);
}

// The test body has returned by now, and closing the frame may still send commands through the
// sink, so the hook is dropped before EndProgram.
void DiagnosticProgramTest::TearDown() {
    // The test's hook may hold its locals.
    onCommand = nullptr;
    EndProgram();
}

// Failures are recorded with EXPECT because ASSERT needs a function that returns void; the caller
// gets a key even after a failed expectation.
int32_t AddFleetVehicle(const std::string& databasePath, const std::string& vin) {
    FleetDatabase db;
    EXPECT_EQ(0, db.Open(BaseString(databasePath.c_str()), kFleetOpenCreate | kFleetOpenUpgrade));
    VehicleSettingsValues values;
    values.year = "2004";
    values.make = "Make";
    values.model = "Model";
    values.type = "Sedan";
    values.vin = wxString::FromUTF8(vin);
    int32_t key = kNoVehicleKey;
    EXPECT_EQ(0, WriteVehicleSettings(db, key, true, values));
    return key;
}

void DiagnosticProgramTest::MakeFrame() {
    NewFrame(&notices_);
    // The sink has to pass each command on itself; without the PostObdiiCommand at its end the
    // worker would get nothing. A hook that looks at the log finds the command's own entry already
    // there.
    frame_->SetCommandSink([this](const wxEvent& command) {
        const std::string name = CommandName(command.GetEventType());
        log_.push_back("cmd:" + name);
        if (onCommand) onCommand(name);
        PostObdiiCommand(command);
    });
    // The worker's answers, noted on their way to the frame's own handlers.
    const struct {
        const wxEventType* type;
        const char* name;
    } noted[] = {
        {&EVT_TROUBLE_CODES_CLEARED, "cleared"}, {&EVT_TROUBLE_CODES, "codes"},
        {&EVT_TROUBLE_CODE_INFO, "info"},        {&EVT_MONITOR_STATUS, "monitor"},
        {&EVT_FREEZE_FRAME_DATA, "freeze"},      {&EVT_O2_SENSOR_RESULTS, "o2"},
        {&EVT_PID_INFO_TABLE, "table"},          {&EVT_PID_VALIDATION_DONE, "validated"},
    };
    for (const auto& entry : noted) {
        const std::string name = entry.name;
        // wxWidgets tries the handler bound last first, so this one runs before those bound
        // earlier, and Skip lets them have the event too. The name is captured by value because
        // the handler outlives the loop.
        frame_->Bind(wxEventTypeTag<wxEvent>(*entry.type), [this, name](wxEvent& event) {
            log_.push_back(name);
            event.Skip();
        });
    }
    frame_->Bind(wxEventTypeTag<StatusEvent>(EVT_STATUS), [this](StatusEvent& event) {
        if (event.IsActive())
            log_.push_back("status:" + std::string(event.GetStatusInfo().Text.c_str()));
        event.Skip();
    });
    ShowFrame();
}

void DiagnosticProgramTest::ConnectToSimulator(int32_t key, int protocol) {
    settings_->SetLastSelectedVehicleKey(key);
    ASSERT_NO_FATAL_FAILURE(StartSimulator(protocol));
    MakeFrame();
    frame_->Initialize();
    ASSERT_TRUE(IsObdiiThreadRunning());
    // Entries from start-up are dropped so that the counts below cover this connection alone.
    log_.clear();
    frame_->OnConnect(false);
    ASSERT_TRUE(PumpUntil([&] { return Count("message") == 1 && Count("cmd:pid-table") >= 1; }));
    ASSERT_TRUE(IsObdiiConnected());
}

void DiagnosticProgramTest::WaitForPidValidation() {
    ASSERT_TRUE(PumpUntil([&] {
        // The table must come after the validation, so the second search starts at the first
        // "validated". A log of "table", "validated" keeps waiting; "table", "validated", "table"
        // is done.
        const auto done = std::find(log_.begin(), log_.end(), "validated");
        return done != log_.end() && std::find(done, log_.end(), "table") != log_.end();
    }));
    ASSERT_TRUE(frame_->GetVehiclePidInfo().HasValidatedSystem(GetDiagnosticSystemId()));
}

// The event is handled before this returns and propagates from the button to its parents. It is
// delivered whatever the button's enabled state, so a test of that state must ask the button
// itself.
void DiagnosticProgramTest::Click(wxWindow* tab, int id) {
    wxWindow* button = tab->FindWindow(id);
    ASSERT_NE(nullptr, button);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

bool DiagnosticProgramTest::Screenshot(const std::string& name) {
    const wxRect place(0, 0, 1150, 760);
    if (frame_->GetScreenRect() != place) {
        frame_->SetSize(place);
        // The layout and the pending events are handled before the picture is taken, so it shows
        // the new size.
        frame_->Layout();
        Pump();
    }
    return SaveWindowScreenshot(frame_, name);
}

// Entries are compared whole, so a status entry counts only with its full "status:" text.
size_t DiagnosticProgramTest::Count(const std::string& entry) const {
    return static_cast<size_t>(std::count(log_.begin(), log_.end(), entry));
}

// Order and repeats are kept: from index 1 of "codes", "table", "codes", "codes" with the name
// "codes", the result is "codes" twice. An index at or past the end gives an empty list, so a test
// can note log_.size() before an action and pass it here afterwards.
std::vector<std::string> DiagnosticProgramTest::Since(size_t from,
                                                      const std::vector<std::string>& names) const {
    std::vector<std::string> out;
    for (size_t i = from; i < log_.size(); ++i) {
        if (std::find(names.begin(), names.end(), log_[i]) != names.end()) out.push_back(log_[i]);
    }
    return out;
}

// Reads the first three columns in the list's current order. An empty cell keeps its separators,
// as in "P0301||ECM", and an empty list gives no rows.
std::vector<std::string> ListRows(wxListCtrl* list) {
    std::vector<std::string> rows;
    for (long i = 0; i < list->GetItemCount(); ++i) {
        rows.push_back(Utf8(list->GetItemText(i, 0)) + "|" + Utf8(list->GetItemText(i, 1)) + "|" +
                       Utf8(list->GetItemText(i, 2)));
    }
    return rows;
}

}  // namespace progtest
