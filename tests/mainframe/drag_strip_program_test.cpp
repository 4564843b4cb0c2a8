// A drag strip run in the running program: the real worker scans the vehicle speed of the
// simulated ELM327 on a pseudo-terminal, the tab's own timer stages the start on its lights,
// the simulated vehicle sets off at green at 18 km/h a second, and the run ends by itself at
// the quarter mile with one finish message and the splits on the time slip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/html/htmlwin.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "app/core/obdii_worker.h"
#include "mainframe/fixed_tabs.h"
#include "mainframe/kestrix_frame.h"
#include "performance/dragstrip/drag_strip_frame.h"
#include "performance/dragstrip/drag_strip_render_panel.h"
#include "settings/core/global_settings.h"
#include "settings/edition_pictures.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"

namespace {

bool DragScreenshot(wxWindow* window, const std::string& name) {
    return SaveWindowScreenshotAs(window, std::string(ORV_TEST_BINARY_DIR) + "/" + name);
}

// The slip's logo in the memory file system, as the application's start puts it there.
void DragProgramLogo() {
    static bool done = false;
    if (done) return;
    done = true;
    if (wxFileSystem::HasHandlerForPath("memory:drag_strip_logo.png")) return;
    wxFileSystem::AddHandler(new wxMemoryFSHandler);
    wxMemoryFSHandler::AddFile("drag_strip_logo.png", GetEditionDragStripLogo(), wxBITMAP_TYPE_PNG);
}

class DragStripProgramTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        DragProgramLogo();
        ASSERT_NO_FATAL_FAILURE(StartProgram(&prompts_, "/tmp/orv-drag-program.XXXXXX"));
        settings_->SetAutoSaveNewLogFiles(false);
        settings_->SetShowDataViewPromptDialog(false);
        settings_->SetLastSelectedVehicleKey(AddVehicle("1HGCM82633A004352"));
        vehicle_.SetVin("1HGCM82633A004352");
        // 5 m/s² from the profile's start: 18 km/h each second.
        vehicle_.SetSpeedProfile({{0, 0}, {20000, 360}});
        ASSERT_NO_FATAL_FAILURE(StartSimulator(6));
        NewFrame(&notices_);
        frame_->Move(0, 0);
        ASSERT_NO_FATAL_FAILURE(ShowFrameAndConnect(&notices_, wxSize(1200, 800)));
        tab_ = dynamic_cast<DragStripFrame*>(frame_->GetFixedTab(kDragStripTab));
        ASSERT_NE(nullptr, tab_);
        frame_->ActivateTab(tab_);
        Pump();
    }
    void TearDown() override { EndProgram(); }

    bool Enabled(int id) {
        tab_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return tab_->FindWindow(id)->IsEnabled();
    }
    void Click(int id) {
        wxWindow* button = tab_->FindWindow(id);
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    size_t Finishes() const {
        size_t count = 0;
        for (const std::string& shown : dialogs_.shown) {
            if (shown.rfind("Done: Drag strip run finished!", 0) == 0) ++count;
        }
        return count;
    }

    QuietCommandPrompts prompts_;
    progtest::CountingConnectionPrompts notices_;
    progtest::ModalAnswers dialogs_;
    DragStripFrame* tab_ = nullptr;
};

TEST_F(DragStripProgramTest, StagedRunEndsAtTheQuarterMileWithItsSlip) {
    ASSERT_TRUE(Enabled(DragStripFrame::kStartButtonId));
    ASSERT_FALSE(Enabled(DragStripFrame::kStopButtonId));
    DragStripRenderPanel* lights = tab_->GetLightsPanel();
    tab_->GetStagingTimeCtrl()->SetValue(2);
    Click(DragStripFrame::kStartButtonId);
    EXPECT_EQ(-2, lights->GetLightState());

    // The tree as it changes, tick by tick; the vehicle sets off at green. The run itself takes
    // some 16 s of real time (staging, lights, the quarter mile), so the guard is longer than
    // the tests' usual one.
    std::vector<int> states{lights->GetLightState()};
    bool countdownShot = false, greenShot = false, buttonsChecked = false;
    ASSERT_TRUE(PumpUntil(
        [&] {
            const int state = lights->GetLightState();
            if (state != states.back()) {
                states.push_back(state);
                if (state == kDragLightsGreen) vehicle_.StartSpeedProfile();
            }
            if (!countdownShot && state == -1) {
                countdownShot = true;
                EXPECT_TRUE(DragScreenshot(frame_, "drag_strip_countdown.png"));
            }
            if (!greenShot && state == kDragLightsGreen) {
                greenShot = true;
                EXPECT_TRUE(DragScreenshot(frame_, "drag_strip_green.png"));
            }
            if (!buttonsChecked && GetLoggingSessionType() == kLogSessionDragStripRun) {
                buttonsChecked = true;
                EXPECT_FALSE(Enabled(DragStripFrame::kStartButtonId));
                EXPECT_TRUE(Enabled(DragStripFrame::kStopButtonId));
            }
            return Finishes() > 0 && !IsLoggingActive();
        },
        3 * testwait::kDeadline));
    EXPECT_EQ((std::vector<int>{-2, -1, 0, 1, 2, 3, 4}), states);
    EXPECT_FALSE(lights->GetRedLight());
    EXPECT_TRUE(buttonsChecked);
    Pump();
    EXPECT_EQ(1u, Finishes());

    const TimeSlip& slip = tab_->GetRun().GetTimeSlip();
    EXPECT_NEAR(12.686, slip.QuarterMileTime, 0.15);
    EXPECT_NEAR(141.9, slip.QuarterMileSpeed, 1.5);
    EXPECT_NEAR(12.649, slip.FourHundredMeterTime, 0.15);
    EXPECT_GE(slip.ReactionTime, 0.5) << "the vehicle set off at green";
    EXPECT_TRUE(Enabled(DragStripFrame::kStartButtonId));
    EXPECT_FALSE(Enabled(DragStripFrame::kStopButtonId));

    const std::string english(tab_->GetTimeSlipWindow()->ToText().utf8_str());
    EXPECT_NE(std::string::npos, english.find("1/4 Mile ET"));
    // The rows at the bottom of the card in view.
    tab_->GetTimeSlipWindow()->Scroll(0, 1000);
    Pump();
    EXPECT_TRUE(DragScreenshot(frame_, "drag_strip_slip_english.png"));
    tab_->GetUnitSystemBox()->SetSelection(1);
    tab_->UnitSystemChanged();
    // The radio buttons' check animates: the picture after it has ended.
    bool settled = false;
    progtest::Ticker settle([&] { settled = true; });
    settle.StartOnce(500);
    ASSERT_TRUE(PumpUntil([&] { return settled; }));
    tab_->GetTimeSlipWindow()->Scroll(0, 1000);
    Pump();
    const std::string metric(tab_->GetTimeSlipWindow()->ToText().utf8_str());
    EXPECT_NE(std::string::npos, metric.find("400m ET"));
    EXPECT_EQ("0.0 kmh", std::string(tab_->GetSpeedText()->GetLabel().utf8_str()));
    EXPECT_TRUE(DragScreenshot(frame_, "drag_strip_slip_metric.png"));
}

}  // namespace
