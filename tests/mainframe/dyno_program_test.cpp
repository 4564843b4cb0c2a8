// The dyno tab in the running program: a pull through the real worker from the simulated
// ELM327 on a pseudo-terminal, whose vehicle drives a speed profile, ends by itself and gives
// the torque of the profile's acceleration; the Print button reaches the frame's print prompt
// with the dyno sheet; and the frame closed during a pull ends the program cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "app/core/obdii_worker.h"
#include "performance/core/dyno_calculator.h"
#include "performance/dyno/dyno_frame.h"
#include "performance/dyno/dyno_graph_panel.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"

namespace {

// The frame's prompts, with every printout the print command hands on noted by its kind.
class DynoProgramPrompts : public progtest::ScriptedCommandPrompts {
public:
    explicit DynoProgramPrompts(std::vector<std::string>* log) : ScriptedCommandPrompts(log) {}
    void Print(wxPrintout& printout, wxPrintDialogData&) override {
        printed.push_back(dynamic_cast<DynoPrintout*>(&printout) != nullptr ? "dyno sheet"
                                                                            : "other");
    }
    std::vector<std::string> printed;
};

class DynoProgramTest : public progtest::DiagnosticProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(StartProgram(&prompts_));
        settings_->SetLastSelectedVehicleKey(-1);
    }
    // The example vehicle: a 26 in tire, 3.73, 3000 lb.
    void FillSpecs(DynoFrame* tab) {
        tab->GetField(DynoFrame::kTireWidthId)->SetValue("0");
        tab->GetField(DynoFrame::kRimDiameterId)->SetValue("26");
        tab->GetField(DynoFrame::kFinalDriveId)->SetValue("3.73");
        tab->GetField(DynoFrame::kVehicleMassId)->SetValue("3000");
    }

    DynoProgramPrompts prompts_{&log_};
};

TEST_F(DynoProgramTest, APullEndsByItselfPrintsAndTheFrameClosesDuringTheNext) {
    ASSERT_NO_FATAL_FAILURE(ConnectToSimulator(AddVehicle(""), 6));
    ASSERT_NO_FATAL_FAILURE(WaitForPidValidation());
    auto* tab = Tab<DynoFrame>(kDynoTab);
    ASSERT_NE(nullptr, tab);
    frame_->ActivateTab(tab);
    Pump();
    FillSpecs(tab);
    ASSERT_EQ("26.000", progtest::Utf8(tab->GetField(DynoFrame::kTireDiameterId)->GetValue()));

    // 0 to 120 km/h at 10 km/h per s, then coasting down.
    vehicle_.SetSpeedProfile({{0, 0}, {12000, 120}, {20000, 40}});
    dialogs_.shown.clear();
    Click(tab, DynoFrame::kBeginPullId);
    // The handler has returned with the pull running.
    ASSERT_EQ(DynoFrame::kModePull, tab->GetMode());
    ASSERT_EQ(1u, dialogs_.shown.size());
    EXPECT_EQ(0u, dialogs_.shown[0].find("Information: Please make sure your vehicle is stopped"));
    vehicle_.StartSpeedProfile();
    // The pull runs some 12 s of real time: a guard longer than the usual one.
    ASSERT_TRUE(
        PumpUntil([&] { return tab->GetMode() == DynoFrame::kModeIdle; }, 3 * testwait::kDeadline));
    ASSERT_TRUE(PumpUntil([&] { return !IsLoggingActive(); })) << "the stop reached the worker";
    EXPECT_EQ(1u, dialogs_.shown.size()) << "no message while the pull ran";

    const DynoCalculator& calculator = tab->GetCalculator();
    const DynoPointArray& points = calculator.GetPoints();
    ASSERT_GT(points.Count(), 30u);
    // 10 km/h per s on 3000 lb is 849.8 lbf at the wheels, 246.9 lb·ft at the engine.
    const double expected = 246.9;
    const double span = calculator.GetMaxRpm() - calculator.GetMinRpm();
    const double low = calculator.GetMinRpm() + 0.25 * span;
    const double high = calculator.GetMinRpm() + 0.75 * span;
    int middle = 0;
    for (uint32_t i = 0; i < points.Count(); ++i) {
        const DynoPoint& point = points.Item(i);
        if (point.EngineSpeed < low || point.EngineSpeed > high) continue;
        ++middle;
        EXPECT_NEAR(expected, point.Torque, 0.1 * expected) << point.EngineSpeed << " rpm";
    }
    EXPECT_GT(middle, 10);
    EXPECT_NEAR(EngineRpmFromSpeed(120.0 / 1.609344, 3.73, 26.0), calculator.GetMaxRpm(), 150.0);
    EXPECT_TRUE(Screenshot("dyno_program_after_pull.png"));

    // Print Dyno Sheet runs the frame's print command on the active dyno tab.
    Click(tab, DynoFrame::kPrintSheetId);
    EXPECT_EQ(std::vector<std::string>{"dyno sheet"}, prompts_.printed);

    // A second pull at the profile's steady end never ends by itself: the frame closes.
    Click(tab, DynoFrame::kBeginPullId);
    ASSERT_EQ(DynoFrame::kModePull, tab->GetMode());
    ASSERT_TRUE(PumpUntil([&] { return tab->GetPullSamples().Count() >= 3; }));
    // The frame is gone, the worker still runs: the pull's session has ended.
    EndProgram([] {
        EXPECT_EQ(nullptr, GetMainFrame());
        EXPECT_TRUE(apptest::WaitUntil([] { return !IsLoggingActive(); }));
    });
    EXPECT_EQ(nullptr, frame_);
}

}  // namespace
