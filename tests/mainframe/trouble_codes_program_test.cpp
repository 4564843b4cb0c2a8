// The Trouble Codes tab in the running program: its Read, Clear and lookup go to the real
// worker over the simulated ELM327, and the frame's handlers bring the answers back to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "diagnostics/check_engine_light_panel.h"
#include "diagnostics/core/check_engine_lamp.h"
#include "diagnostics/trouble_code_frame.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"

namespace {

using progtest::ListRows;
using progtest::Utf8;

const std::string kP0133 = "P0133|O2 Sensor Circuit Slow Response (Bank 1 Sensor 1)|";
const std::string kP0420 = "P0420|Catalyst System Efficiency Below Threshold (Bank 1)|";
const std::string kP0171 = "P0171|System Too Lean (Bank 1)|";
const std::vector<std::string> kAnswers = {"cleared", "codes", "info"};

class TroubleCodesProgramTest : public progtest::DiagnosticProgramTest {
protected:
    // Two modules with P0133, the first also P0420 and the pending P0171, the lamp on; the
    // tab shown, so that stored codes bring no question.
    void ConnectOn(int protocol) {
        vehicle_.SetDtcs(0, {0x0133, 0x0420});
        vehicle_.SetDtcs(1, {0x0133});
        vehicle_.SetPendingDtcs(0, {0x0171});
        vehicle_.SetMil(true);
        ASSERT_NO_FATAL_FAILURE(ConnectToSimulator(AddVehicle(""), protocol));
        tab_ = Tab<TroubleCodeFrame>(kTroubleCodesTab);
        ASSERT_NE(nullptr, tab_);
        frame_->ActivateTab(tab_);
        Pump();
    }
    // Presses the button and waits for the worker's trouble-code answers up to the info.
    std::vector<std::string> Press(int id) {
        const size_t from = log_.size();
        Click(tab_, id);
        const bool reads = PumpUntil([&] {
            const std::vector<std::string> seen = Since(from, kAnswers);
            return !seen.empty() && seen.back() == "info";
        });
        EXPECT_TRUE(reads);
        return Since(from, kAnswers);
    }
    std::string LampWord() const {
        return LampLookOf(tab_->GetLampPanel()->GetLampState()).Word.c_str();
    }
    TroubleCodeFrame* tab_ = nullptr;
};

TEST_F(TroubleCodesProgramTest, ReadOnCanThenClearWithNoAndWithYes) {
    ASSERT_NO_FATAL_FAILURE(ConnectOn(6));
    // The parameter set's manufacturers reached the tab through the frame.
    EXPECT_EQ("Generic", Utf8(tab_->GetManufacturerCombo()->GetStringSelection()));

    EXPECT_EQ((std::vector<std::string>{"codes", "info"}), Press(TroubleCodeFrame::kIdRead));
    const std::vector<std::string> stored = {kP0133 + "$7E8", kP0420 + "$7E8", kP0133 + "$7E9"};
    EXPECT_EQ(stored, ListRows(tab_->GetStoredList()));
    EXPECT_EQ((std::vector<std::string>{kP0171 + "$7E8"}), ListRows(tab_->GetPendingList()));
    EXPECT_EQ(1, tab_->GetLampPanel()->GetLampState());
    EXPECT_EQ("CHECK", LampWord());
    EXPECT_EQ("MIL is ON", Utf8(tab_->GetMilLabel()->GetLabel()));
    EXPECT_TRUE(Screenshot("program_trouble_codes.png"));

    // No to the warning: nothing is posted, so a Read behind it brings no clear's answer.
    dialogs_.answers = {wxID_NO};
    Click(tab_, TroubleCodeFrame::kIdClear);
    ASSERT_EQ(1u, dialogs_.shown.size());
    EXPECT_EQ(0u, dialogs_.shown[0].rfind("Confirm Action: ", 0)) << dialogs_.shown[0];
    EXPECT_EQ((std::vector<std::string>{"codes", "info"}), Press(TroubleCodeFrame::kIdRead));
    EXPECT_EQ(stored, ListRows(tab_->GetStoredList()));

    // Yes: the clear, then the read and the information, in the order they were queued.
    dialogs_.answers = {wxID_YES};
    EXPECT_EQ(kAnswers, Press(TroubleCodeFrame::kIdClear));
    EXPECT_EQ((std::vector<std::string>{"|No Trouble Codes Detected|"}),
              ListRows(tab_->GetStoredList()));
    EXPECT_EQ((std::vector<std::string>{"|No Pending Codes Detected|"}),
              ListRows(tab_->GetPendingList()));
    EXPECT_EQ(2, tab_->GetLampPanel()->GetLampState());
    EXPECT_EQ("OK", LampWord());
    EXPECT_EQ("MIL is OFF", Utf8(tab_->GetMilLabel()->GetLabel()));
    EXPECT_EQ(2u, dialogs_.shown.size()) << "only the two warnings";
}

TEST_F(TroubleCodesProgramTest, ReadOnJ1850VpwNamesTheModulesAndALookupShowsItsRow) {
    ASSERT_NO_FATAL_FAILURE(ConnectOn(2));
    EXPECT_EQ((std::vector<std::string>{"codes", "info"}), Press(TroubleCodeFrame::kIdRead));
    EXPECT_EQ((std::vector<std::string>{kP0133 + "$10", kP0420 + "$10", kP0133 + "$18"}),
              ListRows(tab_->GetStoredList()));
    EXPECT_EQ((std::vector<std::string>{kP0171 + "$10"}), ListRows(tab_->GetPendingList()));
    EXPECT_EQ("CHECK", LampWord());

    // The lookup's description comes back through the frame's handler.
    tab_->GetDtcText()->SetValue("P0301");
    Click(tab_, TroubleCodeFrame::kIdLookup);
    EXPECT_TRUE(PumpUntil([&] {
        return Utf8(tab_->GetDescriptionPage())
                   .find("<td><b>Generic</b></td><td>Cylinder 1 Misfire Detected</td>") !=
               std::string::npos;
    })) << Utf8(tab_->GetDescriptionPage());
    EXPECT_TRUE(dialogs_.shown.empty());
}

}  // namespace
