// The trouble codes tab against the real worker thread, the program's definition databases and
// the simulated ELM327: the tab posts its commands, and the worker's answers are handed to it
// as the main frame's handlers hand them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "diagnostics/check_engine_light_panel.h"
#include "diagnostics/core/trouble_code_texts.h"
#include "diagnostics/trouble_code_extra_info_dialog.h"
#include "diagnostics/trouble_code_frame.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/command_fixture.h"
#include "tests/diagnostics/diagnostics_gui_fixture.h"

namespace {

using diagtest::Rows;
using diagtest::U;

// Runs reads, a clear and lookups from the tab's handlers through the worker thread and back to
// the shown text. A test notes EventCount(), calls a handler, and lets Deliver wait for the last
// expected event and pass the collected answers to the tab. The count must be noted before the
// handler runs, or an answer could arrive ahead of the mark and be missed. The tests that need a
// vehicle share the one set up by Connect, whose module addresses depend on the chosen protocol.
const char kP0133[] = "P0133|O2 Sensor Circuit Slow Response (Bank 1 Sensor 1)|";
// Like its neighbours, it stops at the bar before the module column, so a test appends "$7E8" or
// "$10" to get the whole row.
const char kP0420[] = "P0420|Catalyst System Efficiency Below Threshold (Bank 1)|";
const char kP0171[] = "P0171|System Too Lean (Bank 1)|";

// Adds a host frame and a tab to CommandTest, from which the simulated vehicle, the connection
// helpers and the event record are inherited.
class TroubleCodesWorkerTest : public cmdtest::CommandTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        diagtest::LogToStderr();
        CommandTest::SetUp();
        host_ = new diagtest::HostFrame;
        tab_ = new TroubleCodeFrame(host_, 17500, "Trouble Codes", wxDefaultPosition,
                                    wxSize(600, 500));
        host_->Show();
        PumpWindowEvents();
    }
    void TearDown() override {
        // The host is null when SetUp ended before building the windows; the base class's TearDown
        // is then skipped too.
        if (host_ == nullptr) return;
        CommandTest::TearDown();
        // Deleting the tab first takes it out of its parent. The other way round, the host would
        // delete it as a child and this pointer would dangle.
        delete tab_;
        host_->Destroy();
        PumpWindowEvents(true);
    }
    // The vehicle of the issue: two modules with P0133, the engine module also P0420 and the
    // pending P0171, the lamp on.
    void Connect(int protocol) {
        // The first argument is the module and the numbers are the codes in their two-byte form:
        // 0x0133 is shown as P0133.
        vehicle_.SetDtcs(0, {0x0133, 0x0420});
        vehicle_.SetDtcs(1, {0x0133});
        vehicle_.SetPendingDtcs(0, {0x0171});
        vehicle_.SetMil(true);
        // A fatal assertion inside a helper only leaves that helper; the wrapper makes this method
        // return as well, so no later step runs on a half-made setup.
        ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
        ASSERT_NO_FATAL_FAILURE(StartSimulator(protocol));
        // The class name is required: this class's own Connect hides the inherited one.
        ASSERT_NO_FATAL_FAILURE(CommandTest::Connect());
        ASSERT_TRUE(IsObdiiConnected());
    }
    // Waits for an event of the type after `from` and hands every trouble-code answer from
    // `from` on to the tab, in order, as the main frame does.
    bool Deliver(wxEventType last, size_t from) {
        // A negative result means the event did not come; nothing is handed to the tab then, and
        // the caller's assertion fails.
        if (WaitFor(last, from) < 0) return false;
        // The count is read anew on each pass, so events that arrive while the loop runs are
        // delivered too.
        for (size_t i = from; i < EventCount(); ++i) {
            const wxEvent& event = EventAt<wxEvent>(static_cast<int>(i));
            // The answers are told apart by their class, and an event of none of the four classes
            // is passed over.
            if (auto* codes = dynamic_cast<const TroubleCodesEvent*>(&event)) {
                tab_->SetTroubleCodes(*codes);
            } else if (auto* info = dynamic_cast<const TroubleCodeInfoEvent*>(&event)) {
                tab_->SetTroubleCodeInfo(*info);
            } else if (auto* text = dynamic_cast<const TroubleCodeDescriptionEvent*>(&event)) {
                tab_->SetTroubleCodeDescription(*text);
            } else if (auto* loaded = dynamic_cast<const ParameterSetLoadedEvent*>(&event)) {
                tab_->SetDtcManufacturers(loaded->GetTroubleCodeManufacturers());
            }
        }
        return true;
    }
    // The types of the worker's answers from `from` on, of the tab's commands only.
    std::vector<std::string> Answers(size_t from) {
        std::vector<std::string> out;
        for (size_t i = from; i < EventCount(); ++i) {
            const wxEventType type = EventAt<wxEvent>(static_cast<int>(i)).GetEventType();
            if (type == EVT_TROUBLE_CODES_CLEARED) out.push_back("cleared");
            if (type == EVT_TROUBLE_CODES) out.push_back("codes");
            if (type == EVT_TROUBLE_CODE_INFO) out.push_back("info");
        }
        return out;
    }
    int Lamp() const { return tab_->GetLampPanel()->GetLampState(); }
    std::string Label() const { return U(tab_->GetMilLabel()->GetLabel()); }

    diagtest::HostFrame* host_ = nullptr;
    TroubleCodeFrame* tab_ = nullptr;
};

TEST_F(TroubleCodesWorkerTest, ReadOnCanThenClearWithYes) {
    ASSERT_NO_FATAL_FAILURE(Connect(6));
    wxCommandEvent none;
    size_t from = EventCount();
    tab_->OnReadTroubleCodes(none);
    // The information is the second of the two commands a read posts, so its arrival means the
    // codes are in as well.
    ASSERT_TRUE(Deliver(EVT_TROUBLE_CODE_INFO, from));
    EXPECT_EQ((std::vector<std::string>{"codes", "info"}), Answers(from));
    // The rows go module by module: both codes of $7E8 come before the P0133 of $7E9.
    EXPECT_EQ((std::vector<std::string>{std::string(kP0133) + "$7E8", std::string(kP0420) + "$7E8",
                                        std::string(kP0133) + "$7E9"}),
              Rows(tab_->GetStoredList()));
    EXPECT_EQ((std::vector<std::string>{std::string(kP0171) + "$7E8"}),
              Rows(tab_->GetPendingList()));
    EXPECT_EQ(1, Lamp());
    EXPECT_EQ("MIL is ON", Label());
    EXPECT_FALSE(diagtest::Screenshot(host_, "trouble_codes_worker_can.png").empty());

    // Clear, Yes: the worker answers the clear, then the read behind it.
    tab_->SetClearConfirmation([](const wxString&) { return true; });
    // A fresh mark is essential here: from the old one, the information of the first read would
    // end the wait at once.
    from = EventCount();
    tab_->OnClearTroubleCodes(none);
    ASSERT_TRUE(Deliver(EVT_TROUBLE_CODE_INFO, from));
    EXPECT_EQ((std::vector<std::string>{"cleared", "codes", "info"}), Answers(from));
    EXPECT_EQ((std::vector<std::string>{"|No Trouble Codes Detected|"}),
              Rows(tab_->GetStoredList()));
    EXPECT_EQ((std::vector<std::string>{"|No Pending Codes Detected|"}),
              Rows(tab_->GetPendingList()));
    // The test never switches the simulated lamp off itself, so state 2 shows that the clear
    // reached the vehicle and the new read reported it.
    EXPECT_EQ(2, Lamp());
    EXPECT_EQ("MIL is OFF", Label());
    EXPECT_FALSE(diagtest::Screenshot(host_, "trouble_codes_worker_cleared.png").empty());
}

// The vehicle is the same as on CAN; only the addresses differ, $10 and $18 in place of $7E8 and
// $7E9.
TEST_F(TroubleCodesWorkerTest, ReadOnJ1850VpwNamesTheModulesByTheirAddresses) {
    ASSERT_NO_FATAL_FAILURE(Connect(2));
    wxCommandEvent none;
    const size_t from = EventCount();
    tab_->OnReadTroubleCodes(none);
    ASSERT_TRUE(Deliver(EVT_TROUBLE_CODE_INFO, from));
    EXPECT_EQ((std::vector<std::string>{std::string(kP0133) + "$10", std::string(kP0420) + "$10",
                                        std::string(kP0133) + "$18"}),
              Rows(tab_->GetStoredList()));
    EXPECT_EQ((std::vector<std::string>{std::string(kP0171) + "$10"}),
              Rows(tab_->GetPendingList()));
    EXPECT_EQ(1, Lamp());
}

TEST_F(TroubleCodesWorkerTest, AVehicleSilentOnBothReadsShowsTheFailuresAndAGreyLamp) {
    // Services 03 and 07 read the stored and the pending codes. The information is still answered,
    // so the wait below can end on it.
    vehicle_.SetSilentModes({0x03, 0x07});
    ASSERT_NO_FATAL_FAILURE(Connect(6));
    // Has to follow Connect, which switches the lamp on.
    vehicle_.SetMil(false);
    wxCommandEvent none;
    const size_t from = EventCount();
    tab_->OnReadTroubleCodes(none);
    ASSERT_TRUE(Deliver(EVT_TROUBLE_CODE_INFO, from));
    EXPECT_EQ((std::vector<std::string>{"|Failed to read stored diagnostic trouble codes!|"}),
              Rows(tab_->GetStoredList()));
    EXPECT_EQ((std::vector<std::string>{"|Failed to read pending diagnostic trouble codes!|"}),
              Rows(tab_->GetPendingList()));
    // Grey and not off: failing to read the codes does not show that there are none.
    EXPECT_EQ(0, Lamp());
}

TEST_F(TroubleCodesWorkerTest, ExtraInformationFromTheVehicle) {
    sim::Vehicle::Counters counters;
    counters.freeze_frame_dtc = 0x0420;
    counters.mil_distance = 12;
    // This zero and the one for mil_minutes account for the two "N/A" values expected below.
    counters.warm_ups = 0;
    counters.clear_distance = 305;
    counters.mil_minutes = 0;
    counters.clear_minutes = 45;
    vehicle_.SetCounters(counters);
    ASSERT_NO_FATAL_FAILURE(Connect(6));
    wxCommandEvent none;
    const size_t from = EventCount();
    tab_->OnReadTroubleCodes(none);
    ASSERT_TRUE(Deliver(EVT_TROUBLE_CODE_INFO, from));
    std::vector<std::string> values;
    for (const ExtraInfoRow& row : BuildExtraInfoRows(tab_->GetLastInfo(), IsObdiiConnected())) {
        values.push_back(U(row.Value));
    }
    EXPECT_EQ((std::vector<std::string>{"On", "P0420", "12", "N/A", "305", "N/A", "45"}), values);
    // The dialog shows the same rows.
    auto* dialog = new TroubleCodeExtraInfoDialog(&tab_->GetLastInfo(), tab_, 10351,
                                                  "Trouble Code Extra Info");
    std::vector<std::string> shown;
    // Runs over the dialog's own row count, so a missing or extra row fails the comparison too.
    for (long i = 0; i < dialog->GetList()->GetItemCount(); ++i) {
        shown.push_back(U(dialog->GetList()->GetItemText(i, 1)));
    }
    EXPECT_EQ(values, shown);
    dialog->Destroy();
}

// No connection is opened: the parameter set and the definition databases are enough for a lookup.
TEST_F(TroubleCodesWorkerTest, ALookupAgainstTheProgramsDatabases) {
    // The manufacturer list comes with the parameter set; the generic table is "Generic".
    size_t from = EventCount();
    PostNoVehicleSelection();
    ASSERT_TRUE(Deliver(EVT_PARAMETER_SET_LOADED, from));
    // Nobody has chosen an item; the tab selected Generic itself when the list was delivered.
    EXPECT_EQ("Generic", U(tab_->GetManufacturerCombo()->GetStringSelection()));
    const struct {
        const char* code;
        const char* cell;
    } cases[] = {
        {"P0301", "<tr><td><b>Generic</b></td><td>Cylinder 1 Misfire Detected</td></tr>"},
        {"P3FFF", "<td>Unknown Diagnostic Trouble Code</td>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        tab_->GetDtcText()->SetValue(c.code);
        wxCommandEvent none;
        // Marked anew for each code, or the description of P0301 would end the wait for P3FFF.
        from = EventCount();
        tab_->OnLookupDescription(none);
        ASSERT_TRUE(Deliver(EVT_TROUBLE_CODE_DESCRIPTION, from));
        EXPECT_NE(std::string::npos, U(tab_->GetDescriptionPage()).find(c.cell))
            << U(tab_->GetDescriptionPage());
    }
}

}  // namespace
