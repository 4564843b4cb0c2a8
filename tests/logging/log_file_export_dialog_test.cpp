/*
 * Works the log export dialog through its lists and buttons over a sample log of six frames. Ticks
 * in the two lists decide the header rows and columns of the preview grid, and the export writes
 * the same selection as CSV. File choosers, replace questions and error boxes are answered by a
 * scripted prompts object, which also records what was asked. The fixture makes the log and the
 * PID configuration current before a dialog is created, and keeps the written files in a temporary
 * folder of its own.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include <wx/checklst.h>
#include <wx/dcclient.h>
#include <wx/grid.h>

#include "app/core/global_accessors.h"
#include "logging/core/log_file_manager.h"
#include "logging/log_file_export_dialog.h"
#include "session/core/pid_configuration.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/logging/core/log_file_manager_fixture.h"

namespace {

using logfiletest::ReadFile;
using logfiletest::Utf8;

// A fixed start makes the recorded times the same in each run.
constexpr uint64_t kExportStart = 1700000000000ull;

// Sends the click straight to the dialog's handler, with the button as its source.
void ExportClick(wxWindow* dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(click);
}

// Ticks the entry of the list as the user does: the tick, then the list's event.
void Tick(wxCheckListBox* list, const char* text) {
    // The second argument asks for a match in case as well, so "Title" and "title" would be
    // different entries.
    const int index = list->FindString(text, true);
    ASSERT_NE(wxNOT_FOUND, index) << text;
    // Flips the present state, so a second Tick on the same entry clears it. Check sends no event,
    // hence the one below, which makes the dialog rebuild its preview.
    list->Check(static_cast<unsigned int>(index), !list->IsChecked(index));
    wxCommandEvent toggled(wxEVT_CHECKLISTBOX, list->GetId());
    toggled.SetInt(index);
    toggled.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(toggled);
}

// The texts come in the list's order, not in the order of ticking.
std::vector<std::string> Ticked(wxCheckListBox* list) {
    std::vector<std::string> texts;
    for (unsigned int i = 0; i < list->GetCount(); ++i) {
        if (list->IsChecked(i)) texts.push_back(Utf8(list->GetString(i)));
    }
    return texts;
}

// Row by row, the grid's cells joined with "|".
std::vector<std::string> GridRows(wxGrid* grid) {
    std::vector<std::string> rows;
    for (int r = 0; r < grid->GetNumberRows(); ++r) {
        std::string row;
        for (int c = 0; c < grid->GetNumberCols(); ++c) {
            // The separator goes before every cell but the first, so two columns give "0|800". A
            // grid without columns gives an empty string for each row.
            row += (c > 0 ? "|" : "") + Utf8(grid->GetCellValue(r, c));
        }
        rows.push_back(row);
    }
    return rows;
}

class LogFileExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        // mkdtemp writes the final name over the X's, so the pattern must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/log_export_dialog.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
        SetPidConfiguration(&pids_);
        SetCurrentLogFile(&manager_.GetLogFile());
        // Six frames, numbered from 0; in frame n the expected RPM is 800 + n and the expected
        // speed n / 2.
        logfiletest::RecordSampleLog(manager_.GetLogFile(), 6, kExportStart);
    }
    void TearDown() override {
        SetCurrentLogFile(nullptr);
        SetPidConfiguration(nullptr);
        apptest::DiscardConsoleMessages();
        // folder_ is filled after mkdtemp has succeeded, so it is empty if SetUp ended earlier,
        // and then there is nothing to remove.
        if (!folder_.empty()) {
            EXPECT_EQ(0, system(("rm -rf '" + folder_ + "'").c_str()));
        }
    }

    std::string folder_;
    PidConfiguration pids_;
    LogFileManager manager_;
    logfiletest::ScriptedLogPrompts prompts_;
};

TEST_F(LogFileExportDialogTest, EachPreviewColumnHoldsItsHeadingAndHeaderRowsWhole) {
    LogFileExportDialog dialog;
    dialog.SetPrompts(&prompts_);
    ASSERT_TRUE(dialog.Create(nullptr, LogFileExportDialog::kDialogId, "Log File Export"));
    dialog.SetSize(900, 420);
    dialog.Show();
    PumpWindowEvents();
    wxCheckListBox* special = dialog.GetSpecialRowsList();
    // With the five special rows ticked, rows 0 to 4 of the grid are header rows, which is why the
    // loop over rows below stops at 5.
    for (const char* row : {"PID", "Name", "Title", "Units", "Title and Units"}) Tick(special, row);
    ExportClick(&dialog, LogFileExportDialog::kSelectAllId);
    PumpWindowEvents();
    wxGrid* grid = dialog.GetPreviewGrid();
    // Four frame columns, plus a timestamp and a value column for each of the two PIDs.
    ASSERT_EQ(8, grid->GetNumberCols());
    wxClientDC dc(grid);
    for (int col = 0; col < grid->GetNumberCols(); ++col) {
        dc.SetFont(grid->GetDefaultCellFont());
        for (int row = 0; row < 5; ++row) {
            const wxString text = grid->GetCellValue(row, col);
            // Text is measured in the font that draws it, and 4 pixels are added so it does not
            // fill the column to its very edge.
            EXPECT_LE(dc.GetTextExtent(text).x + 4, grid->GetColSize(col)) << text.utf8_string();
        }
        // Headings are drawn in the label font, whose widths can differ from those of the cells,
        // so they are measured separately.
        dc.SetFont(grid->GetLabelFont());
        const wxString heading = grid->GetColLabelValue(col);
        EXPECT_LE(dc.GetTextExtent(heading).x + 4, grid->GetColSize(col)) << heading.utf8_string();
    }
    EXPECT_TRUE(SaveWindowScreenshot(&dialog, "log_file_export_header_rows.png"));
}

TEST_F(LogFileExportDialogTest, TicksBuildThePreviewAndExportWritesIt) {
    LogFileExportDialog dialog;
    dialog.SetPrompts(&prompts_);
    ASSERT_TRUE(dialog.Create(nullptr, LogFileExportDialog::kDialogId, "Log File Export"));
    dialog.SetSize(900, 420);
    dialog.Show();
    PumpWindowEvents();
    EXPECT_EQ("dialog", Utf8(dialog.GetName()));
    wxCheckListBox* special = dialog.GetSpecialRowsList();
    wxCheckListBox* parameters = dialog.GetParameterList();
    wxGrid* grid = dialog.GetPreviewGrid();
    ASSERT_EQ(5u, special->GetCount());
    EXPECT_EQ("Title and Units", Utf8(special->GetString(4)));
    std::vector<std::string> entries;
    for (unsigned int i = 0; i < parameters->GetCount(); ++i) {
        entries.push_back(Utf8(parameters->GetString(i)));
    }
    EXPECT_EQ((std::vector<std::string>{"Frame Number", "Frame Time (h:m:s.ms)", "Frame Time (ms)",
                                        "Frame Time (delta)", "SAE.RPM.(timestamp)", "SAE.RPM.rpm",
                                        "SAE.VSS.(timestamp)", "SAE.VSS."}),
              entries);
    EXPECT_TRUE(Ticked(special).empty());
    EXPECT_TRUE(Ticked(parameters).empty());
    EXPECT_EQ(6, grid->GetNumberRows()) << "no columns yet, one row per frame";
    EXPECT_EQ(0, grid->GetNumberCols());

    // The special rows stand above the frames in the list's order: first the PID row, then the
    // Units row. Frame Number has neither a PID nor a unit, so its column repeats its heading in
    // both, while the RPM column shows "SAE.RPM" and "rpm".
    Tick(special, "PID");
    Tick(special, "Units");
    Tick(parameters, "Frame Number");
    Tick(parameters, "SAE.RPM.rpm");
    ASSERT_EQ(2, grid->GetNumberCols());
    EXPECT_EQ("SAE.RPM.rpm", Utf8(grid->GetColLabelValue(1)));
    EXPECT_EQ((std::vector<std::string>{"Frame Number|SAE.RPM", "Frame Number|rpm", "0|800",
                                        "1|801", "2|802", "3|803", "4|804", "5|805"}),
              GridRows(grid));

    // Select All reaches the parameter list alone; the two special rows ticked before stay as they
    // are.
    ExportClick(&dialog, LogFileExportDialog::kSelectAllId);
    EXPECT_EQ(8u, Ticked(parameters).size());
    EXPECT_EQ((std::vector<std::string>{"PID", "Units"}), Ticked(special));
    EXPECT_EQ(8, grid->GetNumberCols());
    // Two special rows and six frames.
    EXPECT_EQ(2 + 6, grid->GetNumberRows());
    PumpWindowEvents();
    EXPECT_TRUE(SaveWindowScreenshot(&dialog, "log_file_export_dialog.png"));

    ExportClick(&dialog, LogFileExportDialog::kClearAllId);
    EXPECT_TRUE(Ticked(parameters).empty());
    EXPECT_EQ((std::vector<std::string>{"PID", "Units"}), Ticked(special));
    EXPECT_EQ(0, grid->GetNumberCols());
    EXPECT_EQ(2 + 6, grid->GetNumberRows()) << "the special rows stay";

    // Export: the chooser, a name without an extension gets ".csv".
    Tick(parameters, "Frame Number");
    // The speed has no unit, so its entry ends in a bare dot, and its cell in the Units row is an
    // empty pair of quotes in the exported file.
    Tick(parameters, "SAE.VSS.");
    prompts_.filePath = folder_ + "/trip";
    ExportClick(&dialog, LogFileExportDialog::kExportId);
    EXPECT_EQ("file: Export Logged Data []", prompts_.asked.back());
    // Every field is quoted and followed by a comma, the last one too, and lines end in CR LF. The
    // special rows come first, then the frames: frame 5 gives "5","2.5".
    EXPECT_EQ(
        "\"Frame Number\",\"SAE.VSS\",\r\n\"Frame Number\",\"\",\r\n\"0\",\"0\",\r\n\"1\",\"0.5\","
        "\r\n\"2\",\"1\",\r\n\"3\",\"1.5\",\r\n\"4\",\"2\",\r\n\"5\",\"2.5\",\r\n",
        ReadFile(folder_ + "/trip.csv"));
    const std::string exported = ReadFile(folder_ + "/trip.csv");

    // "trip" again, now that trip.csv exists: asked about trip.csv; No keeps it and the
    // chooser that comes back is cancelled, Yes writes over it.
    logfiletest::WriteFile(folder_ + "/trip.csv", "old");
    prompts_.asked.clear();
    prompts_.filePath = folder_ + "/trip";
    prompts_.replaceAnswer = false;
    ExportClick(&dialog, LogFileExportDialog::kExportId);
    EXPECT_EQ((std::vector<std::string>{"file: Export Logged Data []",
                                        "replace? " + folder_ + "/trip.csv",
                                        "file: Export Logged Data []"}),
              prompts_.asked);
    EXPECT_EQ("old", ReadFile(folder_ + "/trip.csv"));
    // A path given to the prompts answers one chooser; the second chooser above was cancelled, so
    // the path is set again here.
    prompts_.filePath = folder_ + "/trip";
    prompts_.replaceAnswer = true;
    ExportClick(&dialog, LogFileExportDialog::kExportId);
    EXPECT_EQ("replace? " + folder_ + "/trip.csv", prompts_.asked.back());
    // Equality with the first export shows that the old content was replaced and not added to.
    EXPECT_EQ(exported, ReadFile(folder_ + "/trip.csv"));

    // A folder that does not exist: the error box, the dialog stays open.
    prompts_.filePath = folder_ + "/missing/trip.csv";
    ExportClick(&dialog, LogFileExportDialog::kExportId);
    // The message must be the last thing asked, so the chooser does not come back after this
    // failure as it does after No.
    EXPECT_EQ("error: Error: Failed to open output file!", prompts_.asked.back());
    EXPECT_TRUE(dialog.IsShown());

    // The chooser cancelled: nothing happens.
    const size_t asked = prompts_.asked.size();
    prompts_.filePath.clear();
    ExportClick(&dialog, LogFileExportDialog::kExportId);
    // The one new entry is the chooser itself; neither a replace question nor an error follows it.
    EXPECT_EQ(asked + 1, prompts_.asked.size());
    dialog.Hide();
}

}  // namespace
