/*
 * Drives the data view tab and its prompt dialog as real windows. The tab tests record frames into
 * a log, have the tab rebuild its rows from it, and compare the grid, the overlay and the printed
 * report; live values are then written over the rebuilt cells. The prompt tests open the dialog
 * modally while a hook answers it, and check the result and the stored setting. The log, PID
 * configuration and settings are reached through global pointers to fixture members, so they are
 * set before the windows open and cleared at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/html/htmprint.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "engine/core/obdii_pid_info.h"
#include "engine/core/obdii_pid_value.h"
#include "logging/data_view_frame.h"
#include "logging/data_view_overlay.h"
#include "session/core/pid_configuration.h"
#include "settings/core/global_settings.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/logging/core/pid_values_fixture.h"

namespace {

using logviewtest::Utf8;

// Passes one number for both values the helper takes, so the expected cell text does not depend on
// which of them is shown.
ObdiiPidValue Number(const char* id, double value) { return logviewtest::Number(id, value, value); }

// A parent frame with the tab over a log and a PID table of engine speed and speed.
class DataViewFrameTest : public ::testing::Test {
protected:
    // The PID table, configuration and log are in place before the tab is built, so it never
    // starts without them.
    void SetUp() override {
        ORV_NEED_DISPLAY();
        LogFileApiClear();
        ObdiiPidInfo* table = new ObdiiPidInfo[2];
        table[0] = logviewtest::Describe("SAE.RPM", "Engine RPM", 0, "rpm", 0, "rpm", 0);
        table[1] = logviewtest::Describe("SAE.VSS", "Vehicle Speed", 0, "mph", 0, "km/h", 0);
        configuration_.SetPidInfoTable(2, table);
        SetPidConfiguration(&configuration_);
        SetCurrentLogFile(&log_);
        parent_ = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "Data View test", wxDefaultPosition,
                                          wxSize(760, 360));
        tab_ = new DataViewFrame(parent_, DataViewFrame::kTabId, "Data View");
        parent_->Show();
        PumpWindowEvents();
    }
    // The tab goes before its parent, because a wxWidgets parent deletes its children and the
    // later delete would hit a freed window. The null check covers a SetUp that ended before the
    // windows were made. The global pointers are cleared because the members they point to end
    // with the fixture.
    void TearDown() override {
        delete tab_;
        if (parent_ != nullptr) parent_->Destroy();
        PumpWindowEvents(true);
        SetCurrentLogFile(nullptr);
        SetPidConfiguration(nullptr);
        LogFileApiClear();
    }
    // Records one frame, 100 ms after the one before it. Speed is added ahead of RPM, yet the
    // tests expect RPM in row 0, so rows must not follow the order of arrival.
    void Frame(double rpm, double speed) {
        log_.BeginFrame(1700000000000ll + 100 * frames_++);
        log_.AddPidValue(Number("SAE.VSS", speed));
        log_.AddPidValue(Number("SAE.RPM", rpm));
        log_.EndFrame();
    }
    // Checks both windows, so a state with both or neither visible satisfies neither this nor
    // GridShown.
    bool OverlayShown() { return tab_->GetOverlay()->IsShown() && !tab_->GetGrid()->IsShown(); }
    bool GridShown() { return tab_->GetGrid()->IsShown() && !tab_->GetOverlay()->IsShown(); }

    LogFile log_;
    PidConfiguration configuration_;
    wxAuiMDIParentFrame* parent_ = nullptr;
    DataViewFrame* tab_ = nullptr;
    int frames_ = 0;
};

TEST_F(DataViewFrameTest, TheOverlayStandsInForAnEmptyGrid) {
    EXPECT_EQ("DataViewFrame", Utf8(tab_->GetClassInfo()->GetClassName()));
    wxGrid* grid = tab_->GetGrid();
    EXPECT_EQ(0, tab_->GetRowCount());
    EXPECT_EQ(7, grid->GetNumberCols());
    const char* labels[] = {"PID", "Name", "Value", "Units", "Min", "Avg", "Max"};
    const int widths[] = {120, 250, 75, 75, 75, 75, 75};
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(labels[c], Utf8(grid->GetColLabelValue(c)));
        EXPECT_EQ(widths[c], grid->GetColSize(c));
    }
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(DataViewOverlay::kOverlayId, tab_->GetOverlay()->GetId());
    EXPECT_EQ("panel", Utf8(tab_->GetOverlay()->GetName()));
    EXPECT_TRUE(tab_->HasReport());
    EXPECT_TRUE(SaveWindowScreenshot(parent_, "data_view_overlay.png"));

    Frame(800, 0);
    // Recording alone does not touch the tab; the rows appear with this rebuild.
    tab_->OnRedraw(false);
    EXPECT_EQ(2, tab_->GetRowCount());
    EXPECT_TRUE(GridShown());
    EXPECT_EQ("SAE.RPM", Utf8(grid->GetCellValue(0, 0)));
    EXPECT_EQ("Vehicle Speed", Utf8(grid->GetCellValue(1, 1)));
    int horizontal = 0, vertical = 0;
    // Numbers are aligned right, while the text in the units column is not.
    grid->GetCellAlignment(0, kDataViewValue, &horizontal, &vertical);
    EXPECT_EQ(wxALIGN_RIGHT, horizontal);
    grid->GetCellAlignment(0, kDataViewUnits, &horizontal, &vertical);
    EXPECT_NE(wxALIGN_RIGHT, horizontal);

    // A rebuild that leaves no rows brings the overlay back; the next with rows the grid.
    LogFileApiClear();
    tab_->OnRedraw(false);
    EXPECT_EQ(0, tab_->GetRowCount());
    EXPECT_TRUE(OverlayShown());
    Frame(900, 10);
    // A change of the PID table must rebuild the rows too, so no OnRedraw is called here.
    tab_->OnPidInfoTable();
    EXPECT_EQ(2, tab_->GetRowCount());
    EXPECT_TRUE(GridShown());
}

TEST_F(DataViewFrameTest, LiveValuesFrameTheirCellAndOnlyRecordingOrMonitoringDeliversThem) {
    // Two frames give the RPM row a last value of 1600, a minimum of 800 and a maximum of 1600,
    // against which the live values below are told apart.
    Frame(800, 0);
    Frame(1600, 50);
    tab_->OnRedraw(false);
    wxGrid* grid = tab_->GetGrid();
    EXPECT_EQ(0, grid->GetCellHighlightPenWidth()) << "no frame after a rebuild";
    // No session runs here: a value from playback or a data import changes nothing.
    const ObdiiPidValue fast = Number("sae.rpm", 2400);
    tab_->OnPidValue(&fast);
    EXPECT_EQ("1600", Utf8(grid->GetCellValue(0, kDataViewValue)));
    EXPECT_EQ(0, grid->GetCellHighlightPenWidth());

    // Calls the update directly, past the session check in OnPidValue. The lower-case "sae.rpm"
    // must still find the SAE.RPM row.
    tab_->UpdatePidValue(fast);
    EXPECT_EQ("2400", Utf8(grid->GetCellValue(0, kDataViewValue)));
    // The frame around a live value is the grid's own cursor: it moves to the cell and its pen
    // width goes from 0, which is invisible, to 1.
    EXPECT_EQ(0, grid->GetGridCursorRow());
    EXPECT_EQ(kDataViewValue, grid->GetGridCursorCol());
    EXPECT_EQ(1, grid->GetCellHighlightPenWidth());
    // 2400 is above the maximum, but Min and Max stay at 800 and 1600, because a live value
    // changes the Value cell and not the log's statistics.
    EXPECT_EQ("800", Utf8(grid->GetCellValue(0, kDataViewMin)));
    EXPECT_EQ("1600", Utf8(grid->GetCellValue(0, kDataViewMax)));
    tab_->UpdatePidValue(Number("SAE.VSS", 51));
    EXPECT_EQ(1, grid->GetGridCursorRow());
    EXPECT_TRUE(SaveWindowScreenshot(parent_, "data_view_grid.png"));
    // The live 51 was never recorded, so a rebuild returns the cell to the log's 50 and hides the
    // frame.
    tab_->OnRedraw(false);
    EXPECT_EQ(0, grid->GetCellHighlightPenWidth());
    EXPECT_EQ("50", Utf8(grid->GetCellValue(1, kDataViewValue))) << "the log's value again";
}

TEST_F(DataViewFrameTest, TheReportPrintsTheGrid) {
    Frame(800, 0);
    Frame(1600, 50);
    tab_->OnRedraw(false);
    wxHtmlPrintout* printout = tab_->BuildPrintHtml();
    ASSERT_NE(nullptr, printout);
    EXPECT_NE(std::string::npos, Utf8(printout->GetTitle()).find(" - Data View"));
    // The caller owns the printout that BuildPrintHtml returns.
    delete printout;

    // The page as the printout lays it out, into a picture.
    wxBitmap page(800, 300, 24);
    {
        // The inner block ends the device context before the bitmap is converted, since a bitmap
        // should not be read while it is still selected into one.
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxHtmlDCRenderer renderer;
        renderer.SetDC(&dc);
        renderer.SetSize(800, 300);
        renderer.SetHtmlText(tab_->GetRows().BuildReportHtml());
        renderer.Render(0, 0);
        EXPECT_GT(renderer.GetTotalHeight(), 60);
    }
    EXPECT_TRUE(page.ConvertToImage().SaveFile(
        std::string(ORV_TEST_BINARY_DIR) + "/data_view_report.png", wxBITMAP_TYPE_PNG));
}

// Stands in for the user of the prompt: photographs it once, ticks the box when asked and
// presses the button.
class PromptUser : public wxModalDialogHook {
public:
    PromptUser() { Register(); }
    ~PromptUser() override { Unregister(); }
    int button = wxID_CANCEL;
    bool tick = false;
    std::string screenshot;
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override {
        ++shown;
        // Deferred until the modal loop runs, because the hook is called before the dialog is
        // shown. The user object has to outlive the dialog, as the lambda uses its fields.
        dialog->CallAfter([this, dialog] {
            PumpWindowEvents();
            if (!screenshot.empty()) {
                EXPECT_TRUE(SaveWindowScreenshot(dialog, screenshot));
            }
            auto* check =
                dynamic_cast<wxCheckBox*>(dialog->FindWindow(DataViewPromptDialog::kNeverAskId));
            ASSERT_NE(nullptr, check);
            EXPECT_FALSE(check->GetValue());
            // SetValue sends no event, so the dialog has to read the box when the button is
            // handled.
            check->SetValue(tick);
            wxCommandEvent click(wxEVT_BUTTON, button);
            click.SetEventObject(dialog->FindWindow(button));
            dialog->GetEventHandler()->ProcessEvent(click);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

class DataViewPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        settings_.Reset("data_view_prompt_test");
        SetGlobalSettings(&settings_);
    }
    void TearDown() override { SetGlobalSettings(nullptr); }
    // Shows the prompt and returns the id it ended with; a PromptUser must exist whenever the
    // prompt is expected to open, or nobody closes it.
    int Ask() {
        DataViewPromptDialog prompt;
        EXPECT_TRUE(prompt.Create(nullptr, DataViewPromptDialog::kDialogId, "Data View"));
        EXPECT_EQ("dialog", Utf8(prompt.GetName()));
        return prompt.ShowModal();
    }
    GlobalSettings settings_;
};

TEST_F(DataViewPromptTest, EachAnswerEndsWithItsIdAndOnlyAnAnswerSwitchesTheQuestionOff) {
    // Close with the box ticked leaves the question on, because closing is no answer. Record Data
    // with the box ticked turns it off, and the two unticked answers leave it on.
    const struct {
        const char* name;
        int button;
        bool tick;
        bool showAfter;
    } cases[] = {
        {"Close", wxID_CANCEL, true, true},
        {"Select PIDs", DataViewPromptDialog::kSelectPids, false, true},
        {"Monitor Data", DataViewPromptDialog::kMonitorData, false, true},
        {"Record Data", DataViewPromptDialog::kRecordData, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Switched on again for each case, so a case does not depend on the one before. The user
        // is local to the loop body: its hook is unregistered before the next one registers, so
        // two of them never press buttons in the same dialog.
        settings_.SetShowDataViewPromptDialog(true);
        PromptUser user;
        user.button = c.button;
        user.tick = c.tick;
        if (c.button == DataViewPromptDialog::kRecordData) user.screenshot = "data_view_prompt.png";
        EXPECT_EQ(c.button, Ask());
        EXPECT_EQ(c.showAfter, settings_.GetShowDataViewPromptDialog());
    }
    // Switched off: nothing is shown and the answer is Close.
    PromptUser user;
    // The last case left the setting off. Monitor Data is prepared as the answer, so a Close
    // result together with a count of 0 proves that the dialog was not opened.
    user.button = DataViewPromptDialog::kMonitorData;
    EXPECT_EQ(wxID_CANCEL, Ask());
    EXPECT_EQ(0, user.shown);
}

}  // namespace
