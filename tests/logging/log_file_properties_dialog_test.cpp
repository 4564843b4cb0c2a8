/*
 * Checks the log properties dialog against a generated log of 250 frames whose times and values
 * are easy to calculate. The fixture fills the log that the manager hands out and clears the
 * modified flag last, so that each test starts from a known state. One test reads the frame viewer
 * and vehicle pages of a modeless dialog, another runs it modally with a hook acting as the user,
 * and the last one looks at an empty log. The log's storage and the PID configuration are global,
 * so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/html/htmlwin.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "engine/core/obdii_pid_info.h"
#include "engine/core/obdii_pid_value.h"
#include "logging/core/log_file_manager.h"
#include "logging/log_file_properties_dialog.h"
#include "session/core/pid_configuration.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/logging/core/pid_values_fixture.h"

namespace {

using logviewtest::Number;
using logviewtest::Utf8;

constexpr int64_t kPropertiesStart = 1700000000000ll;

// A 250-frame log in a manager without a frame, with speed and battery voltage described.
class LogFilePropertiesDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        LogFileApiClear();
        ObdiiPidInfo* table = new ObdiiPidInfo[2];
        // The numbers after the units are decimals: with 0, the speed 62.137 is shown as 62. The
        // voltage has units that differ only in case and the same value in both, and the viewer
        // shows it once, as 12.5 (V).
        table[0] = logviewtest::Describe("SAE.VSS", "", 0, "mph", 0, "km/h", 0);
        table[1] = logviewtest::Describe("SAE.VPWR", "", 0, "V", 1, "v", 1);
        configuration_.SetPidInfoTable(2, table);
        SetPidConfiguration(&configuration_);
        LogFile& log = manager_.GetLogFile();
        log.SetStartTime(kPropertiesStart);
        for (uint32_t i = 0; i < 250; ++i) {
            // Frame i lies 1000 + 200 * i ms after the start, so frame 0 is at 1.000 s and frame 7
            // at 2.400 s, with 200 ms between neighbours.
            log.BeginFrame(kPropertiesStart + 1000 + 200 * i);
            log.AddPidValue(Number("SAE.VSS", 62.137, 100));
            log.AddPidValue(Number("SAE.VPWR", 12.5, 12.5));
            if (i == 7) log.MarkPauseFrame();
            log.EndFrame();
        }
        // Neither 0 nor 7, the frames that are viewed, so a dialog that followed or moved the
        // log's position would be noticed.
        log.SetCurrentFrameIndex(180);
        log.SetNotes("Motorway run");
        log.SetVin("1HGCM82633Axxxxxx");
        log.SetVehicleYear("2004");
        log.SetVehicleMake("Make");
        log.SetVehicleModel("Model");
        log.SetWeightPounds(3000);
        log.SetWeightKilograms(1361);
        // The angle brackets would be taken for a tag on an HTML page unless they are escaped.
        log.SetOwnerName("Ada <Lovelace>");
        log.SetOwnerAddress("12 Harbour Road\nPort Town");
        log.SetOwnerEmail("ada@example.com");
        // Has to come after the log is filled, because the modal test expects an unmodified log at
        // the start.
        manager_.SetModified(false);
    }
    void TearDown() override {
        // The global pointer refers to a member of this fixture and must not outlive it.
        SetPidConfiguration(nullptr);
        LogFileApiClear();
    }
    // Returns each viewer row as "label|value", in display order.
    std::vector<std::string> Rows(LogFilePropertiesDialog& dialog) {
        std::vector<std::string> rows;
        wxListCtrl* list = dialog.GetFrameList();
        for (int i = 0; i < list->GetItemCount(); ++i)
            rows.push_back(Utf8(list->GetItemText(i, 0)) + "|" + Utf8(list->GetItemText(i, 1)));
        return rows;
    }

    PidConfiguration configuration_;
    LogFileManager manager_;
};

TEST_F(LogFilePropertiesDialogTest, ShowsAnyFrameWithoutMovingTheLog) {
    LogFilePropertiesDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr, manager_, LogFilePropertiesDialog::kDialogId,
                              "Log File Properties"));
    dialog.Show();
    PumpWindowEvents();
    // Frames count from 0, so the last of 250 is 249.
    EXPECT_EQ("249", Utf8(dialog.GetLastFrameText()->GetValue()));
    EXPECT_EQ(0, dialog.GetViewFrameControl()->GetMin());
    EXPECT_EQ(249, dialog.GetViewFrameControl()->GetMax());
    EXPECT_EQ(0, dialog.GetViewFrameControl()->GetValue()) << "whatever the current frame";
    EXPECT_EQ("Motorway run", Utf8(dialog.GetNotesText()->GetValue()));
    EXPECT_EQ("", Utf8(dialog.GetFileNameText()->GetValue())) << "a new log has no name";
    EXPECT_EQ(0u, Utf8(dialog.GetStartLabel()->GetLabel()).find("Logging started on "));
    std::vector<std::string> rows = Rows(dialog);
    // Five fixed rows come first, then one for each parameter of the frame. Row 1, the absolute
    // time, is not compared here.
    ASSERT_EQ(7u, rows.size());
    EXPECT_EQ("Frame Time|00:00:01.000", rows[0]);
    // The first frame has no predecessor, so its delta is counted from the start of the log.
    EXPECT_EQ("Frame Time (Delta)|00:00:01.000", rows[2]);
    EXPECT_EQ("Pause Frame|No", rows[3]);
    EXPECT_EQ("Parameter Count|2", rows[4]);
    EXPECT_EQ("SAE.VSS|62 (mph) 100 (km/h)", rows[5]);
    EXPECT_EQ("SAE.VPWR|12.5 (V)", rows[6]);
    EXPECT_TRUE(SaveWindowScreenshot(&dialog, "log_properties_frames.png"));

    // The spin control's change refills the viewer.
    dialog.GetViewFrameControl()->SetValue(7);
    // SetValue on the control sends no event, so the change is announced by hand.
    wxSpinEvent spin(wxEVT_SPINCTRL, LogFilePropertiesDialog::kViewFrameId);
    spin.SetEventObject(dialog.GetViewFrameControl());
    dialog.GetViewFrameControl()->GetEventHandler()->ProcessEvent(spin);
    rows = Rows(dialog);
    EXPECT_EQ("Frame Time|00:00:02.400", rows[0]);
    EXPECT_EQ("Frame Time (Delta)|00:00:00.200", rows[2]);
    EXPECT_EQ("Pause Frame|Yes", rows[3]);
    EXPECT_EQ(180u, manager_.GetLogFile().GetCurrentFrameIndex());

    // The notebook is two levels above the HTML window. Another nesting makes the cast give null
    // and stops the test at the assertion.
    wxNotebook* pages =
        dynamic_cast<wxNotebook*>(dialog.GetVehiclePage()->GetParent()->GetParent());
    ASSERT_NE(nullptr, pages);
    EXPECT_EQ(3u, pages->GetPageCount());
    EXPECT_NE(std::string::npos,
              Utf8(dialog.GetVehiclePage()->ToText()).find("Pounds: 3000 Kilograms: 1361"));
    EXPECT_NE(std::string::npos, Utf8(dialog.GetOwnerPage()->ToText()).find("Ada <Lovelace>"))
        << "the escaped name shows as typed";
    pages->SetSelection(1);
    PumpWindowEvents();
    EXPECT_TRUE(SaveWindowScreenshot(&dialog, "log_properties_vehicle.png"));
    pages->SetSelection(2);
    PumpWindowEvents();
    EXPECT_TRUE(SaveWindowScreenshot(&dialog, "log_properties_owner.png"));
    dialog.Hide();
}

// Stands in for the user: types the notes and presses the button inside the modal loop.
class NotesUser : public wxModalDialogHook {
public:
    // Registration is global and affects each modal dialog shown while this object lives, so it is
    // limited to the object's scope.
    NotesUser() { Register(); }
    ~NotesUser() override { Unregister(); }
    std::string typed;
    int button = wxID_OK;

protected:
    // Runs before the modal loop starts, so the work is queued with CallAfter for the loop to pick
    // up. Returning wxID_NONE lets the dialog open as usual; another value would become the result
    // of ShowModal without showing it.
    int Enter(wxDialog* dialog) override {
        dialog->CallAfter([this, dialog] {
            auto* properties = dynamic_cast<LogFilePropertiesDialog*>(dialog);
            ASSERT_NE(nullptr, properties);
            properties->GetNotesText()->ChangeValue(wxString::FromUTF8(typed.c_str()));
            wxCommandEvent click(wxEVT_BUTTON, button);
            click.SetEventObject(dialog->FindWindow(button));
            dialog->GetEventHandler()->ProcessEvent(click);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// The cases share one log and their order matters: only the last one changes the notes, so the
// earlier ones can expect the original text and a clear flag.
TEST_F(LogFilePropertiesDialogTest, OnlyOkStoresTheNotesAndOnlyAChangeMarksTheLog) {
    const struct {
        const char* name;
        const char* typed;
        int button;
        const char* notes;
        bool modified;
    } cases[] = {
        {"OK unchanged", "Motorway run", wxID_OK, "Motorway run", false},
        {"Cancel edited", "Coast road", wxID_CANCEL, "Motorway run", false},
        {"OK edited", "Coast road", wxID_OK, "Coast road", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotesUser user;
        user.typed = c.typed;
        user.button = c.button;
        LogFilePropertiesDialog dialog;
        ASSERT_TRUE(dialog.Create(nullptr, manager_));
        EXPECT_EQ(c.button, dialog.ShowModal());
        EXPECT_EQ(c.notes, Utf8(manager_.GetLogFile().GetNotes()));
        EXPECT_EQ(c.modified, manager_.IsModified());
    }
}

TEST_F(LogFilePropertiesDialogTest, AnEmptyLogOffersFrameZeroOnly) {
    // Empties the log that SetUp filled; the manager still hands out the same log, now without
    // frames or start time.
    LogFileApiClear();
    LogFilePropertiesDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr, manager_));
    EXPECT_EQ("0", Utf8(dialog.GetLastFrameText()->GetValue()));
    EXPECT_EQ(0, dialog.GetViewFrameControl()->GetMax());
    EXPECT_EQ((std::vector<std::string>{
                  "Frame Time|00:00:00.000",
                  "Frame Time (Absolute)|" + Utf8(manager_.GetLogFile().FormatFrameAbsoluteTime(0)),
                  "Frame Time (Delta)|00:00:00.000", "Pause Frame|No", "Parameter Count|0"}),
              Rows(dialog));
    EXPECT_EQ("Logging started on Never", Utf8(dialog.GetStartLabel()->GetLabel()));
}

}  // namespace
