// The PID Config tab in the main frame: its "Validate PIDs" behind the frame's connection
// check, and end to end with the real worker on the simulated ELM327 over a pseudo-terminal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/radiobox.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "mainframe/command_prompts.h"
#include "mainframe/fixed_tabs.h"
#include "mainframe/kestrix_frame.h"
#include "lib/fleetdb/fleetdb.h"
#include "session/connection_prompt_dialogs.h"
#include "session/core/pid_configuration.h"
#include "session/core/vehicle_manager_rules.h"
#include "session/pid_config_frame.h"
#include "session/validate_pids_dialog.h"
#include "session/vehicle_manager.h"
#include "settings/core/global_settings.h"
#include "storage/log_file_api.h"
#include "storage/vehicle_info_xml.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"

namespace {

using apptest::Utf8;

// The frame's prompts: errors and the connection question recorded; the question answers
// `connectAnswer`, the Connect dialog Cancel.
class Prompts : public QuietCommandPrompts {
public:
    // Joins both strings in one entry, so a test compares caption and wording together: caption
    // "Error" and text "X" give "error: Error: X".
    void ShowError(const wxString& text, const wxString& caption) override {
        shown.push_back("error: " + Utf8(caption) + ": " + Utf8(text));
    }
    // Shares the list with the other prompts, so a test also sees the order: the connection
    // question first, then this dialog.
    int RunConnectDialog(VehicleManager*, bool& auxOnly) override {
        shown.push_back("connect-dialog");
        auxOnly = false;
        return wxID_CANCEL;
    }
    int AskConnectionRequired() override {
        shown.push_back("connection-required");
        return connectAnswer;
    }
    int connectAnswer = wxID_CANCEL;
    std::vector<std::string> shown;
};

// Stands in for the user at every modal dialog. The validation dialog is shown and handed to
// onValidate inside its own modal loop; a message box answers OK; any other dialog Cancel.
class Dialogs : public wxModalDialogHook {
public:
    // The hook works from construction, so a dialog opened while the fixture starts the program is
    // recorded in titles too. It must unregister before it goes, as the toolkit keeps a pointer to
    // it.
    Dialogs() { Register(); }
    ~Dialogs() override { Unregister(); }
    std::vector<std::string> titles;
    std::function<void(ValidatePidsDialog*)> onValidate;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        // A message box keeps its heading as a caption, other dialogs as the window title.
        titles.push_back(Utf8(box ? box->GetCaption() : dialog->GetTitle()));
        auto* validate = dynamic_cast<ValidatePidsDialog*>(dialog);
        // An id returned here becomes the result of ShowModal and the dialog never appears.
        // Without onValidate the validation dialog is cancelled this way as well.
        if (validate == nullptr || !onValidate) return box ? wxID_OK : wxID_CANCEL;
        // The action runs later, from the dialog's event loop, so it holds its own copy instead of
        // reading the member then.
        std::function<void(ValidatePidsDialog*)> act = onValidate;
        // Enter is called before the modal loop starts. The queued call waits for that loop, so
        // the action meets a dialog that is really running and can end it.
        validate->CallAfter([validate, act] {
            PumpWindowEvents(false);
            act(validate);
        });
        // wxID_NONE lets ShowModal go on and show the dialog; the action must close it, or the
        // test hangs in the loop.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// The event is handled before ProcessEvent returns and can travel up from the button to its
// parents. A click that opens a modal dialog therefore returns only once that dialog has closed. A
// missing button ends this helper alone; the calling test runs on with a failure recorded.
void PidTabClick(wxWindow* window, int id) {
    wxWindow* button = window->FindWindow(id);
    ASSERT_NE(nullptr, button) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// Hands the key straight to the dialog, so the test depends on neither keyboard focus nor the
// window system.
void PressEscape(wxDialog* dialog) {
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(escape);
}

// The detection commands queued, as "<type>:<text>"; other commands are dropped.
std::vector<std::string> TakeDetections() {
    std::vector<std::string> out;
    for (const auto& command : apptest::TakeQueuedCommands()) {
        if (auto* detect = dynamic_cast<DetectSupportedPidsCommandEvent*>(command.get())) {
            // With the first scan type the entry is "1:" and the PID information text, with the
            // second "2:" and the same text.
            out.push_back(std::to_string(detect->GetValidationMode()) + ":" +
                          detect->GetPidInfo().c_str());
        }
    }
    return out;
}

// Here the tests set the session state by hand and read the posted commands back from the queue,
// so no simulator is needed.
class PidConfigTabInFrameTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(StartIdleProgram(&prompts_));
        NewFrame(nullptr);
        ShowFrame();
        // The cast gives null if the slot holds another kind of window, which fails the set-up at
        // once. The frame keeps the tab; this pointer only borrows it.
        tab_ = dynamic_cast<PidConfigFrame*>(frame_->GetFixedTab(kPidConfigTab));
        ASSERT_NE(nullptr, tab_);
    }
    void TearDown() override { EndIdleProgram(); }
    void Validate() { PidTabClick(tab_, PidConfigFrame::ID_VALIDATE); }

    Prompts prompts_;
    Dialogs dialogs_;
    PidConfigFrame* tab_ = nullptr;
};

TEST_F(PidConfigTabInFrameTest, TheTabTakesThePlaceholdersTitleAndId) {
    EXPECT_EQ(PidConfigFrame::ID_FRAME, tab_->GetId());
    EXPECT_EQ("PID Config", Utf8(tab_->GetTitle()));
    EXPECT_EQ(tab_->GetList(), tab_->FindWindow("listCtrl"));
}

TEST_F(PidConfigTabInFrameTest, ValidatePidsWhileLoggingSaysSoAndOpensNoDialog) {
    // The same first argument lets the scan type test below through the connection check, so the
    // refusal here comes from the monitoring state.
    apptest::SetSessionState(true, kLogSessionMonitoring, 0);
    Validate();
    EXPECT_EQ((std::vector<std::string>{
                  "error: Error: You cannot perform this operation while data logging is active!"}),
              prompts_.shown);
    EXPECT_TRUE(dialogs_.titles.empty());
    // Looks at the whole queue, not just the detections: a refused click may post no command of
    // any type.
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());
}

TEST_F(PidConfigTabInFrameTest, ValidatePidsNotConnectedOffersTheConnectionAndStops) {
    for (int answer : {wxID_CANCEL, wxID_OK}) {
        SCOPED_TRACE(answer);
        // Both answers run on one frame, so the entries of the first round must go before the
        // second.
        prompts_.shown.clear();
        prompts_.connectAnswer = answer;
        Validate();
        // OK runs the Connect command, whose dialog is cancelled here; nothing follows it.
        EXPECT_EQ(answer == wxID_OK
                      ? (std::vector<std::string>{"connection-required", "connect-dialog"})
                      : std::vector<std::string>{"connection-required"},
                  prompts_.shown);
        EXPECT_TRUE(dialogs_.titles.empty());
        EXPECT_TRUE(TakeDetections().empty());
    }
}

TEST_F(PidConfigTabInFrameTest, ValidateWithEitherScanTypePostsItWithTheVehiclesPidInfo) {
    apptest::SetSessionState(true, kLogSessionNone, 0);
    // A marker in the frame's own PID information: finding it in the posted text proves that the
    // command carries this vehicle's data and not an empty document.
    frame_->GetVehiclePidInfo().AddValidatedSystem("EARLIER_SYSTEM");
    const std::string text = frame_->GetVehiclePidInfo().ToString().c_str();
    ASSERT_NE(std::string::npos, text.find("EARLIER_SYSTEM"));
    const struct {
        const char* name;
        std::function<void(ValidatePidsDialog*)> act;
        std::vector<std::string> posted;
    } cases[] = {
        {"normal", [](ValidatePidsDialog* d) { PidTabClick(d, wxID_OK); }, {"1:" + text}},
        {"aggressive",
         [](ValidatePidsDialog* d) {
             // The second scan type, which must post mode 2; the case before leaves the selection
             // alone and must post mode 1.
             d->GetScanTypeBox()->SetSelection(1);
             PidTabClick(d, wxID_OK);
         },
         {"2:" + text}},
        {"escape", [](ValidatePidsDialog* d) { PressEscape(d); }, {}},
        {"close box", [](ValidatePidsDialog* d) { d->Close(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_.titles.clear();
        dialogs_.onValidate = c.act;
        // Returns after the dialog has closed, so titles and the queue can be checked without
        // waiting.
        Validate();
        EXPECT_EQ(std::vector<std::string>{"Validate Parameters"}, dialogs_.titles);
        EXPECT_EQ(c.posted, TakeDetections());
    }
    EXPECT_TRUE(prompts_.shown.empty());
}

// ---- End to end ----

class PidConfigTabSimTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(StartProgram(&prompts_, "/tmp/pid_config_tab.XXXXXX"));
        settings_->SetShowConnectPromptDialog(false);
    }
    void TearDown() override { EndProgram(); }
    // Start-up with the vehicle selected, the simulator as the interface, then Connect.
    void ConnectToSimulator(int32_t key) {
        settings_->SetLastSelectedVehicleKey(key);
        ASSERT_NO_FATAL_FAILURE(StartSimulator(6));
        NewFrame(&notices_);
        // Bound before connecting, since the first validation belongs to the connection and its
        // events would otherwise be missed. Each handler skips its event so that the frame's own
        // handling still follows.
        frame_->Bind(wxEventTypeTag<StatusEvent>(EVT_STATUS), [this](StatusEvent& event) {
            const StatusInfo& status = event.GetStatusInfo();
            if (std::string(status.Text.c_str()).rfind("Detecting Supported PIDs...", 0) == 0) {
                // Keeps the highest position seen, so a later status with a lower one does not
                // hide that 100 was reached.
                validationPercent_ = std::max(validationPercent_, status.Position);
            }
            event.Skip();
        });
        frame_->Bind(wxEventTypeTag<PidInfoTableEvent>(EVT_PID_INFO_TABLE),
                     [this](PidInfoTableEvent& event) {
                         ++tables_;
                         event.Skip();
                     });
        frame_->Bind(wxEventTypeTag<PidValidationDoneEvent>(EVT_PID_VALIDATION_DONE),
                     [this](PidValidationDoneEvent& event) {
                         ++validations_;
                         // Remembers how many tables had come by then. If that was 3, only a
                         // fourth shows that the list was sent again after the validation.
                         tablesAtValidation_ = tables_;
                         event.Skip();
                     });
        ShowFrame(wxSize(1200, 700));
        ASSERT_NO_FATAL_FAILURE(
            InitializeAndConnect([&] { return IsObdiiConnected() && notices_.messages == 1; }));
    }
    // Reads the ids from the first column in displayed order, which the sorting check relies on.
    std::vector<std::string> ListIds(PidConfigFrame* tab) const {
        std::vector<std::string> ids;
        wxListCtrl* list = tab->GetList();
        for (long row = 0; row < list->GetItemCount(); ++row)
            ids.push_back(Utf8(list->GetItemText(row, 0)));
        return ids;
    }
    static bool Has(const std::vector<std::string>& ids, const char* id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    Prompts prompts_;
    progtest::CountingConnectionPrompts notices_;
    Dialogs dialogs_;
    int validationPercent_ = 0;
    int tables_ = 0;
    int validations_ = 0;
    int tablesAtValidation_ = 0;
};

TEST_F(PidConfigTabSimTest, TheTabFollowsTheWorkerThroughUnitsAndAValidation) {
    const int32_t key = AddVehicle("1HGCM82633A004352");
    ASSERT_NO_FATAL_FAILURE(ConnectToSimulator(key));
    auto* tab = dynamic_cast<PidConfigFrame*>(frame_->GetFixedTab(kPidConfigTab));
    ASSERT_NE(nullptr, tab);
    frame_->ActivateTab(tab);
    // The connection validates a vehicle seen for the first time; the table after it lists
    // what the simulator's engine ECU supports ($05, $0C, $0D) and not what it does not ($0B).
    ASSERT_TRUE(PumpUntil([&] {
        // The list is read again at each poll because the worker's table arrives some time after
        // the validation event.
        const std::vector<std::string> ids = ListIds(tab);
        return validations_ == 1 && Has(ids, "SAE.VSS") && Has(ids, "SAE.RPM") &&
               Has(ids, "SAE.ECT");
    }));
    std::vector<std::string> ids = ListIds(tab);
    EXPECT_FALSE(Has(ids, "SAE.MAP"));
    PidConfiguration* pids = GetPidConfiguration();
    for (const std::string& id : ids) EXPECT_TRUE(pids->IsPidSupported(id.c_str())) << id;
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));

    // "English" on SAE.VSS: through the worker, and the fresh table shows mph first.
    const long vss = tab->GetRows().FindRow("SAE.VSS");
    wxListCtrl* list = tab->GetList();
    list->SetItemState(vss, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    const std::string before = Utf8(list->GetItemText(vss, kPidColumnUnits));
    EXPECT_EQ(0u, before.find("km/h  (")) << before;
    // Cleared first, so that the flag found after the click can only come from the click.
    frame_->GetConfigurationFile().SetModified(false);
    PidTabClick(tab, PidConfigFrame::ID_ENGLISH);
    EXPECT_TRUE(frame_->GetConfigurationFile().IsModified());
    ASSERT_TRUE(PumpUntil([&] {
        // Looks the row up each time, as a fresh table may place the PID elsewhere. Position 0
        // means that mph leads the text.
        return Utf8(list->GetItemText(tab->GetRows().FindRow("SAE.VSS"), kPidColumnUnits))
                   .find("mph  (") == 0;
    }));
    ASSERT_EQ(1u, pids->GetPidOptionCount());
    EXPECT_STREQ("SAE.VSS", pids->GetPidOption(0).unique_id.c_str());
    EXPECT_EQ(1u, pids->GetPidOption(0).unit_system);
    list->EnsureVisible(tab->GetRows().FindRow("SAE.VSS"));
    ASSERT_TRUE(SaveWindowScreenshot(frame_, "pid_config_tab_sim.png"));

    // A validation through the tab: the stored PID information is replaced and the table
    // comes again.
    VehicleManager* manager = frame_->GetVehicleManager();
    // Spoils both copies, the database's and the frame's, so that the checks below pass only if
    // the new validation rewrites each of them.
    ASSERT_EQ(0, manager->SetPidInfo(static_cast<uint32_t>(key), "<old/>"));
    frame_->GetVehiclePidInfo().FromString("");
    // The connection's validation has already raised this value; without the reset the check for
    // 100 could pass on the old one.
    validationPercent_ = 0;
    bool shot = false;
    // Capturing shot by reference is sound because the click below returns only after the dialog
    // has closed.
    dialogs_.onValidate = [&shot](ValidatePidsDialog* dialog) {
        shot = SaveWindowScreenshot(dialog, "validate_pids_dialog_sim.png");
        PidTabClick(dialog, wxID_OK);
    };
    PidTabClick(tab, PidConfigFrame::ID_VALIDATE);
    EXPECT_TRUE(shot);
    ASSERT_TRUE(PumpUntil([&] { return validations_ == 2 && tables_ > tablesAtValidation_; }));
    EXPECT_EQ(100, validationPercent_);
    BaseString stored;
    ASSERT_EQ(0, manager->GetPidInfo(static_cast<uint32_t>(key), stored));
    EXPECT_STRNE("<old/>", stored.c_str());
    VehiclePidInfoXml document;
    ASSERT_TRUE(document.FromString(stored));
    EXPECT_TRUE(document.HasValidatedSystem(GetDiagnosticSystemId()));
    EXPECT_TRUE(frame_->GetVehiclePidInfo().HasValidatedSystem(GetDiagnosticSystemId()));
    ASSERT_TRUE(PumpUntil([&] { return Has(ListIds(tab), "SAE.VSS"); }));
    // The unit chosen earlier must outlive the validation and the new table.
    EXPECT_EQ("mph  (mph,km/h)",
              Utf8(list->GetItemText(tab->GetRows().FindRow("SAE.VSS"), kPidColumnUnits)));
}

}  // namespace
