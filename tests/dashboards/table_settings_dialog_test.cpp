// The table settings dialog: its controls derived from the working table after every edit,
// each edit shown by the preview at once, the .vtt templates loaded, refused and saved, the
// reset, and the box's settings command applying the result only on OK.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "dashboards/core/box_element.h"
#include "dashboards/dash_board.h"
#include "dashboards/dash_table_info.h"
#include "dashboards/dash_table_window.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/table_settings_dialog.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/dashboards/dashboard_box_fixture.h"
#include "tests/dashboards/item_settings_dialog_fixture.h"

namespace {

using Dialog = TableSettingsDialog;

// Gives gtest a std::string, which it can compare with plain literals and print in a failure.
std::string DialogUtf8(const wxString& text) { return std::string(text.utf8_str()); }

// The style is compared as a whole, so the error box must have just these three flags.
constexpr long kDialogErrorStyle = wxOK | wxICON_ERROR | wxCENTRE;

// A dialog over a host frame with kind 3 registered, answering through scripted prompts, in a
// fresh folder for its templates.
class TableSettingsDialogTest : public ItemSettingsDialogTest {
protected:
    // A failed ASSERT inside StartDialog would only end StartDialog; the wrapper ends SetUp too,
    // and the test body is then not run with a null dialog_.
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(StartDialog(
            kDashKindTable, RegisterTableItemKind, "/tmp/table_settings_test_XXXXXX",
            [this](wxWindow* parent) {
                dialog_ = new Dialog(parent, Dialog::kDialogId, "Table Settings", wxDefaultPosition,
                                     wxSize(400, 300), kDashboardSettingsDialogStyle);
                // With the scripted prompts in place before the dialog is returned, its pickers,
                // file dialogs and questions are answered without a user.
                dialog_->SetPrompts(&prompts_);
                return dialog_;
            }));
    }

    void SelectIn(int listId, int index) {
        // Selecting in code sends no event, so the dialog would not notice it. Send tells it, with
        // the same index that the list now holds.
        Find<wxListBox>(listId)->SetSelection(index);
        Send(listId, wxEVT_LISTBOX, index);
    }
    void Spin(int value) {
        // The control is set before the event goes out, and both hold the same number, so it does
        // not matter which one the handler reads. The event is a wxSpinEvent, which Send cannot
        // build.
        Find<wxSpinCtrl>(Dialog::ID_WIDTH)->SetValue(value);
        wxSpinEvent event(wxEVT_SPINCTRL, Dialog::ID_WIDTH);
        event.SetEventObject(Find<wxSpinCtrl>(Dialog::ID_WIDTH));
        event.SetPosition(value);
        Find<wxSpinCtrl>(Dialog::ID_WIDTH)->GetEventHandler()->ProcessEvent(event);
    }
    std::vector<std::string> Entries(int listId) const {
        std::vector<std::string> entries;
        const wxListBox* list = Find<wxListBox>(listId);
        for (unsigned i = 0; i < list->GetCount(); ++i)
            entries.push_back(DialogUtf8(list->GetString(i)));
        return entries;
    }
    // Joins id and unit system to one string, such as "SAE.RPM/1" for English or "SAE.MAF/0" for
    // metric. One comparison of such lists then checks the ids, the units and the order together.
    std::vector<std::string> Ids(const DashTableInfo& table) const {
        std::vector<std::string> ids;
        for (const DashboardParameter& parameter : table.GetTable().parameters)
            ids.push_back(DialogUtf8(parameter.unique_id) + "/" +
                          std::to_string(parameter.unit_system));
        return ids;
    }
    DashTableInfo& PreviewTable() const {
        // A reference to the preview's live item, looked up at each call; it should not be kept
        // across an edit.
        return *dynamic_cast<DashTableInfo*>(dialog_->GetPreview()->GetBoxAt(0)->GetItemInfo());
    }
    wxGrid* PreviewGrid() const { return PreviewTable().GetTableWindow()->GetGrid(); }
    std::vector<std::string> PreviewLabels() const {
        std::vector<std::string> labels;
        // The grid has only the shown columns, so an index here counts those and not the entries
        // of the column list. With Name hidden, index 1 is Value.
        for (int column = 0; column < PreviewGrid()->GetNumberCols(); ++column)
            labels.push_back(DialogUtf8(PreviewGrid()->GetColLabelValue(column)));
        return labels;
    }
    // Whether the seven controls that need a parameter are enabled, all alike.
    bool ParameterControlsEnabled(bool expected) const {
        // The Add button is left out on purpose, since it has to work on an empty table.
        const int ids[] = {Dialog::ID_REMOVE_PARAMETER,
                           Dialog::ID_PARAMETER_UP,
                           Dialog::ID_PARAMETER_DOWN,
                           Dialog::ID_PID_TEXT,
                           Dialog::ID_SELECT_PID,
                           Dialog::ID_ENGLISH,
                           Dialog::ID_METRIC};
        bool alike = true;
        for (int id : ids) {
            // The loop goes on after a wrong control and reports every one by id; the result then
            // also fails the check at the caller's line.
            if (dialog_->FindWindow(id)->IsEnabled() != expected) {
                ADD_FAILURE() << "control " << id << (expected ? " disabled" : " enabled");
                alike = false;
            }
        }
        return alike;
    }
    // A table of two parameters with its Value column moved first and 80 pixels wide.
    DashTableInfo SampleTable() const {
        DashTableInfo table;
        table.GetTable().parameters = {DashboardParameter{"SAE.RPM", 0},
                                       DashboardParameter{"SAE.VSS", 1}};
        table.GetTable().area = {7, 8, 210, 90};
        // The swap turns PID, Name, Value into Value, Name, PID and leaves the other four in
        // place. A load or reset that loses the column order therefore shows in the first entry of
        // the list.
        std::swap(table.GetTable().columns[0], table.GetTable().columns[2]);
        // Width type 1 takes the width in pixels. Both numbers differ from the defaults, 0 and 15,
        // so a lost field is noticed.
        table.GetTable().columns[0].column_width_type = 1;
        table.GetTable().columns[0].column_width = 80;
        return table;
    }

    Dialog* dialog_ = nullptr;
};

TEST_F(TableSettingsDialogTest, TheParameterControlsFollowTheList) {
    // A new table has no parameters. This empty state comes back at the end of the test, after the
    // last one has been removed.
    EXPECT_TRUE(Entries(Dialog::ID_PARAMETER_LIST).empty());
    EXPECT_TRUE(ParameterControlsEnabled(false));
    EXPECT_TRUE(dialog_->FindWindow(Dialog::ID_ADD_PARAMETER)->IsEnabled());
    EXPECT_EQ("", DialogUtf8(Find<wxTextCtrl>(Dialog::ID_PID_TEXT)->GetValue()));
    EXPECT_EQ(0, PreviewGrid()->GetNumberRows());

    // A cancelled picker adds nothing; each addition is English, selected, and in the preview.
    prompts_.parameters = {"", "SAE.RPM", "SAE.VSS", "SAE.ECT"};
    // The first scripted answer is empty and stands for Cancel, which leaves three ids for the
    // three clicks in the loop.
    Click(Dialog::ID_ADD_PARAMETER);
    EXPECT_TRUE(dialog_->GetTableInfo().GetTable().parameters.empty());
    for (int added = 1; added <= 3; ++added) {
        Click(Dialog::ID_ADD_PARAMETER);
        // The new entry goes to the end and is selected: after the second addition the selection
        // is 1 and the preview has 2 rows.
        EXPECT_EQ(added - 1, Find<wxListBox>(Dialog::ID_PARAMETER_LIST)->GetSelection());
        EXPECT_EQ(added, PreviewGrid()->GetNumberRows());
    }
    // The cancelled picker was opened too, so three additions make four dialogs.
    ASSERT_EQ(4u, prompts_.parameterDialogs.size());
    for (const auto& picker : prompts_.parameterDialogs) {
        EXPECT_EQ("Select Parameter", picker.title);
        EXPECT_TRUE(picker.busy);
    }
    // The entries are named by position and not by id, so the list reads the same after a move.
    // That is why the order is checked through Ids.
    EXPECT_EQ((std::vector<std::string>{"Parameter 0", "Parameter 1", "Parameter 2"}),
              Entries(Dialog::ID_PARAMETER_LIST));
    EXPECT_EQ((std::vector<std::string>{"SAE.RPM/1", "SAE.VSS/1", "SAE.ECT/1"}),
              Ids(dialog_->GetTableInfo()));
    EXPECT_TRUE(ParameterControlsEnabled(true));
    // The text box shows the id of the last addition, because that one is selected.
    EXPECT_EQ("SAE.ECT", DialogUtf8(Find<wxTextCtrl>(Dialog::ID_PID_TEXT)->GetValue()));
    EXPECT_TRUE(Find<wxRadioButton>(Dialog::ID_ENGLISH)->GetValue());
    EXPECT_FALSE(Find<wxRadioButton>(Dialog::ID_METRIC)->GetValue());

    // Metric, a new PID for the selection (its unit system stays), and the moves.
    SelectIn(Dialog::ID_PARAMETER_LIST, 1);
    EXPECT_EQ("SAE.VSS", DialogUtf8(Find<wxTextCtrl>(Dialog::ID_PID_TEXT)->GetValue()));
    // Unit system 0 is metric. SAE.VSS goes from 1 to 0 here, and the pick that follows must put
    // SAE.MAF in its place with the 0 kept.
    Find<wxRadioButton>(Dialog::ID_METRIC)->SetValue(true);
    Send(Dialog::ID_METRIC, wxEVT_RADIOBUTTON, 1);
    prompts_.parameters = {"SAE.MAF", ""};
    Click(Dialog::ID_SELECT_PID);
    Click(Dialog::ID_SELECT_PID);  // cancelled
    EXPECT_EQ((std::vector<std::string>{"SAE.RPM/1", "SAE.MAF/0", "SAE.ECT/1"}),
              Ids(dialog_->GetTableInfo()));
    // Row 1 is the second parameter and column 0 the PID column, so the preview shows the new id
    // at once.
    EXPECT_EQ("SAE.MAF", DialogUtf8(PreviewGrid()->GetCellValue(1, 0)));
    // SAE.MAF moves from index 1 to 0 and the selection goes with it, so the second click finds it
    // at the top and does nothing.
    Click(Dialog::ID_PARAMETER_UP);
    Click(Dialog::ID_PARAMETER_UP);  // at the top: nothing
    EXPECT_EQ(0, Find<wxListBox>(Dialog::ID_PARAMETER_LIST)->GetSelection());
    EXPECT_EQ((std::vector<std::string>{"SAE.MAF/0", "SAE.RPM/1", "SAE.ECT/1"}),
              Ids(PreviewTable()));
    // Metric is still checked because the selection followed SAE.MAF; SAE.RPM, now at the old
    // index 1, is English.
    EXPECT_TRUE(Find<wxRadioButton>(Dialog::ID_METRIC)->GetValue());
    // SAE.ECT is last, so Down has no effect; Up swaps it with SAE.RPM and leaves it selected at
    // index 1.
    SelectIn(Dialog::ID_PARAMETER_LIST, 2);
    Click(Dialog::ID_PARAMETER_DOWN);  // at the bottom: nothing
    Click(Dialog::ID_PARAMETER_UP);
    EXPECT_EQ(1, Find<wxListBox>(Dialog::ID_PARAMETER_LIST)->GetSelection());
    EXPECT_EQ((std::vector<std::string>{"SAE.MAF/0", "SAE.ECT/1", "SAE.RPM/1"}),
              Ids(dialog_->GetTableInfo()));

    // Removing the last selects the one before, the first the new first, the only one empties.
    SelectIn(Dialog::ID_PARAMETER_LIST, 2);
    // From MAF, ECT, RPM this removes RPM at index 2, and the selection falls back to 1. Removing
    // index 0 then takes MAF away and leaves ECT selected at 0, and the next removal empties the
    // table.
    Click(Dialog::ID_REMOVE_PARAMETER);
    EXPECT_EQ(1, Find<wxListBox>(Dialog::ID_PARAMETER_LIST)->GetSelection());
    SelectIn(Dialog::ID_PARAMETER_LIST, 0);
    Click(Dialog::ID_REMOVE_PARAMETER);
    EXPECT_EQ(0, Find<wxListBox>(Dialog::ID_PARAMETER_LIST)->GetSelection());
    EXPECT_EQ((std::vector<std::string>{"SAE.ECT/1"}), Ids(dialog_->GetTableInfo()));
    Click(Dialog::ID_REMOVE_PARAMETER);
    EXPECT_TRUE(Entries(Dialog::ID_PARAMETER_LIST).empty());
    // With nothing left to edit, the controls are disabled again and the id is cleared, as in a
    // new dialog.
    EXPECT_TRUE(ParameterControlsEnabled(false));
    EXPECT_EQ("", DialogUtf8(Find<wxTextCtrl>(Dialog::ID_PID_TEXT)->GetValue()));
    EXPECT_EQ(0, PreviewGrid()->GetNumberRows());
}

TEST_F(TableSettingsDialogTest, ColumnEditsShowInThePreviewAtOnce) {
    EXPECT_EQ((std::vector<std::string>{"PID", "Name", "Value", "Units", "Min", "Avg", "Max"}),
              Entries(Dialog::ID_COLUMN_LIST));
    EXPECT_EQ(0, Find<wxListBox>(Dialog::ID_COLUMN_LIST)->GetSelection());
    // The spin control allows 0 to 500; the upper end is used for the pixel width below.
    EXPECT_EQ(15, Find<wxSpinCtrl>(Dialog::ID_WIDTH)->GetValue());
    EXPECT_EQ(0, Find<wxSpinCtrl>(Dialog::ID_WIDTH)->GetMin());
    EXPECT_EQ(500, Find<wxSpinCtrl>(Dialog::ID_WIDTH)->GetMax());

    // Name: hidden, then back; pixels; 500 spun; 77 typed; centred.
    SelectIn(Dialog::ID_COLUMN_LIST, 1);
    // SetValue sends no event; the 0 passed to Send is the unchecked state.
    Find<wxCheckBox>(Dialog::ID_SHOW_COLUMN)->SetValue(false);
    Send(Dialog::ID_SHOW_COLUMN, wxEVT_CHECKBOX, 0);
    EXPECT_EQ((std::vector<std::string>{"PID", "Value", "Units", "Min", "Avg", "Max"}),
              PreviewLabels());
    Find<wxCheckBox>(Dialog::ID_SHOW_COLUMN)->SetValue(true);
    Send(Dialog::ID_SHOW_COLUMN, wxEVT_CHECKBOX, 1);
    // The type is switched to pixels before the width is changed, so that the preview's column
    // size can be compared with the number entered.
    Find<wxChoice>(Dialog::ID_WIDTH_TYPE)->SetSelection(1);
    Send(Dialog::ID_WIDTH_TYPE, wxEVT_CHOICE, 1);
    Spin(500);
    EXPECT_EQ(500, PreviewGrid()->GetColSize(1));
    // Only the event has the text "77"; the control itself still holds 500. The 77 read from it
    // below was therefore put there by the dialog after it stored the width.
    Send(Dialog::ID_WIDTH, wxEVT_TEXT, 0, "77");
    EXPECT_EQ(77, PreviewGrid()->GetColSize(1));
    EXPECT_EQ(77, Find<wxSpinCtrl>(Dialog::ID_WIDTH)->GetValue());
    Find<wxChoice>(Dialog::ID_ALIGNMENT)->SetSelection(1);
    Send(Dialog::ID_ALIGNMENT, wxEVT_CHOICE, 1);
    // 77 is the typed width, and the 1s stand for shown, pixels and centred, as set above. The
    // whole struct is compared, so an edit that touched another field would fail.
    EXPECT_EQ((TableColumnInfo{1, kTableColumnName, 1, 77, 1}),
              dialog_->GetTableInfo().GetTable().columns[1]);

    // Up carries all five fields and the preview's order follows; the ends change nothing.
    Click(Dialog::ID_COLUMN_UP);
    EXPECT_EQ(0, Find<wxListBox>(Dialog::ID_COLUMN_LIST)->GetSelection());
    // Name is at the top after the first click, so this one must change nothing.
    Click(Dialog::ID_COLUMN_UP);
    const TableColumns& columns = dialog_->GetTableInfo().GetTable().columns;
    EXPECT_EQ((TableColumnInfo{1, kTableColumnName, 1, 77, 1}), columns[0]);
    // PID has taken Name's old place with its default values, 15 wide and of type 0; the move
    // exchanges the two entries and mixes none of their fields.
    EXPECT_EQ((TableColumnInfo{1, kTableColumnPid, 0, 15, 0}), columns[1]);
    EXPECT_EQ((std::vector<std::string>{"Name", "PID", "Value", "Units", "Min", "Avg", "Max"}),
              Entries(Dialog::ID_COLUMN_LIST));
    EXPECT_EQ((std::vector<std::string>{"Name", "PID", "Value", "Units", "Min", "Avg", "Max"}),
              PreviewLabels());
    // The width belongs to the column and not to the position: grid column 0 is now Name and is 77
    // pixels wide.
    EXPECT_EQ(77, PreviewGrid()->GetColSize(0));
    // The controls still describe Name, since the selection went up with it.
    EXPECT_TRUE(Find<wxCheckBox>(Dialog::ID_SHOW_COLUMN)->GetValue());
    EXPECT_EQ(1, Find<wxChoice>(Dialog::ID_WIDTH_TYPE)->GetSelection());
    EXPECT_EQ(1, Find<wxChoice>(Dialog::ID_ALIGNMENT)->GetSelection());
    // Max is the last of the seven, so Down does nothing; Up then exchanges it with Avg.
    SelectIn(Dialog::ID_COLUMN_LIST, 6);
    Click(Dialog::ID_COLUMN_DOWN);
    EXPECT_EQ(6, Find<wxListBox>(Dialog::ID_COLUMN_LIST)->GetSelection());
    Click(Dialog::ID_COLUMN_UP);
    EXPECT_EQ((std::vector<std::string>{"Name", "PID", "Value", "Units", "Min", "Max", "Avg"}),
              PreviewLabels());
}

TEST_F(TableSettingsDialogTest, TemplatesSaveLoadAndRefuse) {
    dialog_->SetTableInfo(SampleTable());
    // Saved under the typed name with ".vtt" added; an existing file is asked about first.
    WriteFile(Path("kept.vtt"), "old");
    // A single Save As goes through both names: kept.vtt exists and the overwrite is refused, so
    // the file dialog opens a second time and table.vtt is written.
    prompts_.files = {wxString::FromUTF8(Path("kept").c_str()),
                      wxString::FromUTF8(Path("table").c_str())};
    prompts_.answers = {wxNO};
    Click(Dialog::ID_SAVE_AS);
    ASSERT_EQ(1u, prompts_.asked.size());
    // For overwriting a file the question has No as its default button; the reset question below
    // has no such flag.
    EXPECT_EQ(wxYES_NO | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE, prompts_.asked[0].style);
    EXPECT_EQ("old", FileBytes(Path("kept.vtt")));
    ASSERT_EQ(2u, prompts_.fileDialogs.size());
    EXPECT_STREQ("Save Table", prompts_.fileDialogs[0].def.Title);
    EXPECT_TRUE(prompts_.fileDialogs[0].def.Save);
    EXPECT_EQ("KSTF", FileBytes(Path("table.vtt")).substr(0, 4)) << "a block stream";

    // Loaded back: parameters, area and all seven columns.
    dialog_->SetTableInfo(DashTableInfo());
    // The dialog was emptied just before, so the sample can only come back from the file.
    prompts_.files = {wxString::FromUTF8(Path("table.vtt").c_str())};
    Click(Dialog::ID_LOAD);
    EXPECT_STREQ("Load Table", prompts_.fileDialogs.back().def.Title);
    const DashTableInfo sample = SampleTable();
    EXPECT_EQ(Ids(sample), Ids(dialog_->GetTableInfo()));
    // The area has no control in this test, but it is part of the template and must come back with
    // the rest.
    EXPECT_EQ(sample.GetTable().area, dialog_->GetTableInfo().GetTable().area);
    EXPECT_EQ(sample.GetTable().columns, dialog_->GetTableInfo().GetTable().columns);
    EXPECT_EQ((std::vector<std::string>{"Parameter 0", "Parameter 1"}),
              Entries(Dialog::ID_PARAMETER_LIST));
    // The list follows the loaded order, in which the sample has Value first.
    EXPECT_EQ("Value", Entries(Dialog::ID_COLUMN_LIST)[0]);
    EXPECT_EQ(2, PreviewGrid()->GetNumberRows());

    // A capitalised root is accepted; the right root without table_info is the default table.
    WriteFile(Path("capital.vtt"),
              "<VIRTUAL_TABLE_TEMPLATE><table_info><pid_array><i><dashboard_parameter>"
              "<unique_id>SAE.ECT</unique_id></dashboard_parameter></i></pid_array>"
              "</table_info></VIRTUAL_TABLE_TEMPLATE>");
    WriteFile(Path("bare.vtt"), "<virtual_table_template/>");
    ASSERT_TRUE(dialog_->LoadTemplateFile(wxString::FromUTF8(Path("capital.vtt").c_str())));
    // The XML names no unit system, so it reads as 0, metric; a parameter added by the button
    // starts at 1, English.
    EXPECT_EQ((std::vector<std::string>{"SAE.ECT/0"}), Ids(dialog_->GetTableInfo()));
    // A template with the right root but no table_info counts as valid: no parameters, the default
    // columns and the default area replace the table loaded before.
    ASSERT_TRUE(dialog_->LoadTemplateFile(wxString::FromUTF8(Path("bare.vtt").c_str())));
    EXPECT_TRUE(dialog_->GetTableInfo().GetTable().parameters.empty());
    EXPECT_EQ(DashTableRecord::DefaultColumns(), dialog_->GetTableInfo().GetTable().columns);
    EXPECT_EQ((DashRect{50, 50, 400, 400}), dialog_->GetTableInfo().GetTable().area);

    // Another root, a truncated file and a missing one are refused; nothing changes.
    dialog_->SetTableInfo(SampleTable());
    // Half of a real file keeps its proper beginning, so the load has to notice that the rest is
    // gone and cannot go by the first bytes alone.
    const std::string saved = FileBytes(Path("table.vtt"));
    WriteFile(Path("layout.vtt"), "<virtual_dashboard_layout_file/>");
    WriteFile(Path("cut.vtt"), saved.substr(0, saved.size() / 2));
    // From here on the recorded questions are those of the three refusals, one for each name and
    // in that order.
    prompts_.asked.clear();
    const char* refused[] = {"layout.vtt", "cut.vtt", "missing.vtt"};
    for (const char* name : refused) {
        prompts_.answers = {wxOK};
        EXPECT_FALSE(dialog_->LoadTemplateFile(wxString::FromUTF8(Path(name).c_str()))) << name;
        EXPECT_EQ(Ids(SampleTable()), Ids(dialog_->GetTableInfo())) << name;
        // The preview is checked as well, since a failed load must not empty it: the sample's two
        // rows stay.
        EXPECT_EQ(2, PreviewGrid()->GetNumberRows()) << name;
    }
    ASSERT_EQ(3u, prompts_.asked.size());
    for (size_t i = 0; i < 3; ++i)
        ExpectAsked(i, "Invalid virtual table template file!", "Error", kDialogErrorStyle);

    // A cancelled file dialog changes nothing.
    prompts_.files = {""};
    Click(Dialog::ID_LOAD);
    EXPECT_EQ(Ids(SampleTable()), Ids(dialog_->GetTableInfo()));
}

// The limited write runs in a child, whose exit status tells what the save answered and asked.
TEST_F(TableSettingsDialogTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    const std::string path = Path("table.vtt");
    // This save has no limit and leaves the empty default table on disk. The sample set afterwards
    // makes the failing save write something different.
    ASSERT_TRUE(dialog_->SaveTemplateFile(wxString::FromUTF8(path.c_str())));
    const std::string previous = FileBytes(path);
    dialog_->SetTableInfo(SampleTable());

    const std::vector<std::string> entries = ExpectLimitedSaveReported(
        [&] { return dialog_->SaveTemplateFile(wxString::FromUTF8(path.c_str())); },
        "Error saving virtual table template file!");
    // The old bytes must still be there whole, and the listing below allows no other file in the
    // folder, so a partly written one must not be left over.
    EXPECT_EQ(previous, FileBytes(path));
    EXPECT_EQ(std::vector<std::string>{"table.vtt"}, entries);

    // The folder "no" does not exist, so here the save fails without any size limit, in this
    // process. Its question has index 0, because the one asked in the child was recorded only in
    // the child's copy of prompts_.
    prompts_.answers = {wxOK};
    EXPECT_FALSE(dialog_->SaveTemplateFile(wxString::FromUTF8(Path("no/table.vtt").c_str())));
    ExpectAsked(0, "Error saving virtual table template file!", "Error", kDialogErrorStyle);
}

TEST_F(TableSettingsDialogTest, ResetAsksAndOnYesGivesTheDefaults) {
    dialog_->SetTableInfo(SampleTable());
    // The answers are taken in order, No for the first click and Yes for the second.
    prompts_.answers = {wxNO, wxYES};
    Click(Dialog::ID_RESET);
    EXPECT_EQ(Ids(SampleTable()), Ids(dialog_->GetTableInfo()));
    ExpectAsked(0, "Are you sure you want to reset this table back to the defaults?", "Confirm",
                wxYES_NO | wxICON_WARNING | wxCENTRE);
    Click(Dialog::ID_RESET);
    // Yes clears the parameters and also undoes the changed columns: the list starts with PID
    // again instead of the sample's Value.
    EXPECT_TRUE(dialog_->GetTableInfo().GetTable().parameters.empty());
    EXPECT_EQ(DashTableRecord::DefaultColumns(), dialog_->GetTableInfo().GetTable().columns);
    EXPECT_EQ("PID", Entries(Dialog::ID_COLUMN_LIST)[0]);
    EXPECT_EQ(0, PreviewGrid()->GetNumberRows());
}

TEST_F(TableSettingsDialogTest, ScreenshotsOfBothPages) {
    dialog_->SetTableInfo(SampleTable());
    // Made at 400 by 300, the dialog is enlarged before it is shown for the first time.
    dialog_->SetSize(wxSize(640, 560));
    dialog_->Show();
    ASSERT_TRUE(guitest::WaitUntilPainted(dialog_));
    const std::string folder = ORV_TEST_BINARY_DIR;
    EXPECT_TRUE(SaveWindowScreenshotAs(dialog_, folder + "/table_settings_general.png"));
    // The general page is the first one and needs no selection; the second is page 1. Its first
    // column is selected too, so that the picture shows the controls of Value with its 80 pixels.
    Find<wxNotebook>(Dialog::ID_NOTEBOOK)->SetSelection(1);
    SelectIn(Dialog::ID_COLUMN_LIST, 0);
    PumpWindowEvents();
    // Taken before the new page has been painted, the picture could still show the general page.
    ASSERT_TRUE(guitest::WaitUntilPainted(dialog_->FindWindow(Dialog::ID_COLUMNS_PAGE)));
    EXPECT_TRUE(SaveWindowScreenshotAs(dialog_, folder + "/table_settings_columns.png"));
}

TEST_F(TableSettingsDialogTest, TheBoxTakesTheResultOnlyOnOk) {
    dialog_->SetTableInfo(SampleTable());
    // The fixture's dialog writes a file with two parameters for the box's own dialog to load.
    ASSERT_TRUE(dialog_->SaveTemplateFile(wxString::FromUTF8(Path("two.vtt").c_str())));
    DashboardBox* box = frame_->AddBox(kDashKindTable, {10, 10, 300, 200});
    DashboardHostView* view = frame_->GetView();
    ASSERT_TRUE(guitest::WaitUntilPainted(box));
    // Looked up at every use, as the box may hold another item after it has taken a result.
    const auto table = [&] { return dynamic_cast<DashTableInfo*>(box->GetItemInfo()); };

    // Cancel has to run first: it leaves the box empty, and the script expects an empty table at
    // the start of both runs.
    for (int answer : {wxID_CANCEL, wxID_OK}) {
        SettingsDialogScript<TableSettingsDialog> script;
        script.answer = answer;
        script.act = [&](TableSettingsDialog& dialog) {
            // The dialog starts from the box's table and asks through the box's prompts.
            EXPECT_TRUE(dialog.GetTableInfo().GetTable().parameters.empty());
            view->prompts.files = {wxString::FromUTF8(Path("two.vtt").c_str())};
            // The event is sent to the dialog that the script is given, since Click works on the
            // fixture's own dialog.
            wxCommandEvent load(wxEVT_BUTTON, Dialog::ID_LOAD);
            dialog.FindWindow(Dialog::ID_LOAD)->GetEventHandler()->ProcessEvent(load);
            EXPECT_EQ(2u, dialog.GetTableInfo().GetTable().parameters.size());
        };
        // The file has the sample's area, {7, 8, 210, 90}, which must not replace the rectangle
        // the box has on the dashboard.
        const DashRect before = table()->GetRect();
        box->ShowSettings();
        EXPECT_EQ("Table Settings", script.title);
        EXPECT_EQ(box, script.parent);
        // The cancelled dialog held two parameters; neither the box's table nor its grid may show
        // them, and the dashboard must not count as modified.
        if (answer == wxID_CANCEL) {
            EXPECT_TRUE(table()->GetTable().parameters.empty());
            EXPECT_EQ(0, view->modified);
            EXPECT_EQ(0, table()->GetTableWindow()->GetGrid()->GetNumberRows());
            continue;
        }
        EXPECT_EQ(Ids(SampleTable()), Ids(*table()));
        EXPECT_EQ(SampleTable().GetTable().columns, table()->GetTable().columns);
        // The view is shared by both runs, so a count of 1 belongs to OK alone.
        EXPECT_EQ(1, view->modified);
        // The box keeps its own rectangle and window, which shows the new rows.
        EXPECT_EQ(before, table()->GetRect());
        EXPECT_EQ(box, table()->GetTableWindow()->GetParent());
        EXPECT_EQ(2, table()->GetTableWindow()->GetGrid()->GetNumberRows());
        // The first label proves that the column order has reached the box's own grid, where the
        // default would be PID.
        EXPECT_EQ("Value", DialogUtf8(table()->GetTableWindow()->GetGrid()->GetColLabelValue(0)));
    }
}

}  // namespace
