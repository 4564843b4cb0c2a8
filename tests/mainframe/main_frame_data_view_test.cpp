// The Data View tab in the running program: the real worker monitoring the simulated ELM327
// over a pseudo-terminal, the overlay while there is nothing to show, the prompt that the tab
// offers when it is brought to the front, and the log properties command.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "mainframe/kestrix_frame.h"
#include "lib/fleetdb/fleetdb.h"
#include "logging/data_view_frame.h"
#include "logging/data_view_overlay.h"
#include "logging/log_file_properties_dialog.h"
#include "session/connection_prompt_dialogs.h"
#include "settings/core/global_settings.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"
#include "tests/logging/core/log_file_manager_fixture.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"

namespace {

using apptest::Utf8;

// The user of the frame's modal dialogs: the Data View prompt is answered with the scripted
// button (after ticking the box when asked, and one photograph); any other dialog is noted
// by its id and closed with OK.
class DialogUser : public wxModalDialogHook {
public:
    DialogUser() { Register(); }
    ~DialogUser() override { Unregister(); }
    int button = wxID_CANCEL;
    bool tick = false;
    std::string screenshot;
    int prompts = 0;
    std::vector<int> others;
    std::function<void(wxDialog*)> inspect;

protected:
    int Enter(wxDialog* dialog) override {
        if (dialog->GetId() == DataViewPromptDialog::kDialogId)
            ++prompts;
        else
            others.push_back(dialog->GetId());
        dialog->CallAfter([this, dialog] { Act(dialog); });
        return wxID_NONE;
    }
    void Act(wxDialog* dialog) {
        PumpWindowEvents();
        if (inspect) inspect(dialog);
        int id = wxID_OK;
        if (dialog->GetId() == DataViewPromptDialog::kDialogId) {
            if (!screenshot.empty()) {
                EXPECT_TRUE(SaveWindowScreenshot(dialog, screenshot));
                screenshot.clear();
            }
            auto* check =
                dynamic_cast<wxCheckBox*>(dialog->FindWindow(DataViewPromptDialog::kNeverAskId));
            if (check != nullptr) check->SetValue(tick);
            id = button;
        }
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog->FindWindow(id));
        dialog->GetEventHandler()->ProcessEvent(click);
    }
    void Exit(wxDialog*) override {}
};

class MainFrameDataViewTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(StartProgram(&prompts_));
        settings_->SetAutoSaveNewLogFiles(false);
    }
    void TearDown() override { EndProgram(); }
    // Start-up with a fleet vehicle selected, so that it asks for none.
    void StartFrame() {
        {
            FleetDatabase db;
            ASSERT_EQ(0, db.Open(BaseString(FleetPath().c_str()),
                                 kFleetOpenCreate | kFleetOpenUpgrade));
            const int32_t key = logfiletest::AddFleetVehicle(db, "1HGCM82633A004352");
            ASSERT_GE(key, 0);
            settings_->SetLastSelectedVehicleKey(key);
        }
        vehicle_.SetVin("1HGCM82633A004352");
        vehicle_.SetRpm(800);
        vehicle_.SetSpeed(0);
        vehicle_.SetCoolant(40);
        ASSERT_NO_FATAL_FAILURE(StartSimulator(6));
        NewFrame(&notices_);
        ShowFrame(wxSize(900, 640));
        frame_->Initialize();
        ASSERT_TRUE(IsObdiiThreadRunning());
    }
    void Connect() {
        frame_->OnConnect(false);
        ASSERT_TRUE(PumpUntil([&] { return notices_.messages == 1 && IsObdiiConnected(); }));
        WaitForValidatedSystem();
    }
    DataViewFrame* DataView() {
        for (KestrixChildFrame* tab : frame_->GetAllTabs()) {
            if (auto* view = dynamic_cast<DataViewFrame*>(tab)) return view;
        }
        return nullptr;
    }
    // Brings the Data View tab to the front from another tab.
    void ActivateDataView() {
        frame_->ShowObdiiSettingsTab();
        Pump();
        frame_->ActivateTab(DataView());
        Pump();
    }
    void Command(int id) {
        frame_->ProcessMenuCommand(id);
        Pump();
    }
    void StopAndClear() {
        Command(kCmdStop);
        ASSERT_TRUE(PumpUntil([&] { return !IsLoggingActive(); }));
        Command(kCmdNewLogFile);
        ASSERT_EQ(0, DataView()->GetRowCount());
    }
    std::string Cell(const std::string& id) {
        wxGrid* grid = DataView()->GetGrid();
        for (int r = 0; r < grid->GetNumberRows(); ++r) {
            if (Utf8(grid->GetCellValue(r, 0)) == id) return Utf8(grid->GetCellValue(r, 2));
        }
        return "(none)";
    }
    // The number a Value cell shows; -1 without a row or a number.
    double Value(const std::string& id) {
        const std::string text = Cell(id);
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        return end != text.c_str() ? number : -1;
    }
    std::string Cells() {
        std::string all;
        wxGrid* grid = DataView()->GetGrid();
        for (int r = 0; r < grid->GetNumberRows(); ++r) {
            for (int c = 0; c < grid->GetNumberCols(); ++c)
                all +=
                    Utf8(grid->GetCellValue(r, c)) + (c + 1 < grid->GetNumberCols() ? "|" : "\n");
        }
        return all;
    }

    QuietCommandPrompts prompts_;
    progtest::CountingConnectionPrompts notices_;
};

TEST_F(MainFrameDataViewTest, ThePromptOfTheEmptyTabAndTheGridOfAMonitoringSession) {
    ASSERT_NO_FATAL_FAILURE(StartFrame());
    DataViewFrame* view = DataView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(DataViewFrame::kTabId, view->GetId());
    DialogUser user;

    // Disconnected: the empty tab shows its overlay and asks nothing.
    ActivateDataView();
    EXPECT_EQ(0, user.prompts);
    EXPECT_EQ(view, frame_->GetActiveTab());
    EXPECT_TRUE(view->GetOverlay()->IsShown());
    EXPECT_FALSE(view->GetGrid()->IsShown());
    // The three texts sit centred across the overlay.
    const wxRect overlay = view->GetOverlay()->GetClientRect();
    int texts = 0;
    for (wxWindow* child : view->GetOverlay()->GetChildren()) {
        auto* text = dynamic_cast<wxStaticText*>(child);
        if (text == nullptr) continue;
        ++texts;
        const wxRect r = text->GetRect();
        EXPECT_LE(std::abs((r.GetLeft() + r.GetRight()) - (overlay.GetLeft() + overlay.GetRight())),
                  4)
            << Utf8(text->GetLabel());
    }
    EXPECT_EQ(3, texts);
    EXPECT_TRUE(SaveWindowScreenshot(frame_, "frame_data_view_overlay.png"));

    ASSERT_NO_FATAL_FAILURE(Connect());
    // Connected and idle: asked; "Never ask" with Close leaves the setting.
    user.button = wxID_CANCEL;
    user.tick = true;
    user.screenshot = "frame_data_view_prompt.png";
    ActivateDataView();
    EXPECT_EQ(1, user.prompts);
    EXPECT_TRUE(settings_->GetShowDataViewPromptDialog());
    EXPECT_FALSE(IsLoggingActive());

    // While a session records: not asked.
    Command(kCmdRecord);
    ASSERT_TRUE(PumpUntil([&] { return IsRecording(); }));
    ActivateDataView();
    EXPECT_EQ(1, user.prompts);
    ASSERT_NO_FATAL_FAILURE(StopAndClear());

    // "Never ask" with Monitor Data: switched off, and monitoring starts.
    user.button = DataViewPromptDialog::kMonitorData;
    ActivateDataView();
    EXPECT_EQ(2, user.prompts);
    EXPECT_FALSE(settings_->GetShowDataViewPromptDialog());
    ASSERT_TRUE(PumpUntil([&] { return GetLoggingSessionType() == kLogSessionMonitoring; }));

    // The grid follows the simulator's engine speed, speed and coolant frame by frame.
    const auto shows = [&](double rpm, double speed, double coolant) {
        return Value("SAE.RPM") == rpm && Value("SAE.VSS") == speed && Value("SAE.ECT") == coolant;
    };
    ASSERT_TRUE(PumpUntil([&] { return shows(800, 0, 40); })) << Cells();
    EXPECT_TRUE(view->GetGrid()->IsShown());
    EXPECT_FALSE(view->GetOverlay()->IsShown());
    vehicle_.SetRpm(2400);
    vehicle_.SetSpeed(88);
    vehicle_.SetCoolant(85);
    ASSERT_TRUE(PumpUntil([&] { return shows(2400, 88, 85); })) << Cells();
    EXPECT_EQ(kDataViewValue, view->GetGrid()->GetGridCursorCol()) << "a live value's cell";
    EXPECT_TRUE(SaveWindowScreenshot(frame_, "frame_data_view_grid.png"));

    // Never asked again, even empty, connected and idle.
    ASSERT_NO_FATAL_FAILURE(StopAndClear());
    ActivateDataView();
    EXPECT_EQ(2, user.prompts);

    // The log properties command shows its dialog over the current log.
    std::string title;
    user.inspect = [&](wxDialog* dialog) { title = Utf8(dialog->GetTitle()); };
    Command(kCmdLogProperties);
    EXPECT_EQ((std::vector<int>{LogFilePropertiesDialog::kDialogId}), user.others);
    EXPECT_EQ("Log File Properties", title);
}

}  // namespace
