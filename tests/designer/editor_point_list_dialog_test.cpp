// The point list editor under a display, driven through its controls: its controls and fitted
// layout, the entries and the fields, the buttons and their enabling, the Pick procedure, and
// what the point-list row takes from it on OK and on Cancel.
#include "designer/editors/point_list_editor_dialog.h"

#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "designer/editors/designer_list_editors.h"
#include "designer/properties/list_properties.h"
#include "tests/designer/core/editor_fixture.h"
#include "tests/designer/editor_dialog_fixture.h"

namespace editordialogtest {
namespace {

using editortest::OffsetScene;
using editortest::ListOfPoints;
using PointDialog = wxArrayPointDoubleEditorDialog;

// X comes before Y here, and the expected texts throughout are written in that order, for example
// {"12.5", "40"}.
const std::vector<int> kPointFields{PointDialog::kXFieldId, PointDialog::kYFieldId};

class PointEditorDialogTest : public EditorDialogTest {
protected:
    // The dialog is also handed to the scripted pick, which notes where the dialog stands while a
    // pick runs. A dialog opened without this helper is not known to it.
    PointDialog* OpenOn(const wxArrayPGPoint& points) {
        auto* dialog = Open(new PointDialog(points, frame_, 10013, "Point Editor",
                                            wxDefaultPosition, wxSize(400, 300)));
        pick_.dialog = dialog;
        return dialog;
    }
};

TEST_F(PointEditorDialogTest, ControlsAndFittedLayout) {
    PointDialog* dialog = OpenOn(wxArrayPGPoint());
    ExpectListEditor(dialog, "wxArrayPointDoubleEditorDialog",
                     {{PointDialog::kAddId, "Add"}, {PointDialog::kPickId, "Pick"}}, {"X:", "Y:"});
    EXPECT_EQ("Point Editor", Utf8(dialog->GetTitle()));
    for (int id : kPointFields) {
        ASSERT_NE(nullptr, dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id))) << id;
        EXPECT_EQ(60, dialog->FindWindow(id)->GetSize().GetWidth()) << id;
    }

    // Fields above the list, the list above OK; the list at least its first size.
    wxWindow* list = dialog->FindWindow(EntryListDialog::kEntryListId);
    ASSERT_NE(nullptr, dynamic_cast<wxListBox*>(list));
    EXPECT_TRUE(list->HasFlag(wxLB_SINGLE));
    EXPECT_FALSE(list->HasFlag(wxLB_SORT));
    EXPECT_GE(list->GetSize().GetWidth(), 175);
    EXPECT_GE(list->GetSize().GetHeight(), 200);
    // GetRect is relative to the parent window, so these comparisons hold as long as the controls
    // are all direct children of the dialog.
    const int fieldBottom = dialog->FindWindow(PointDialog::kXFieldId)->GetRect().GetBottom();
    EXPECT_LT(fieldBottom, list->GetRect().GetTop());
    EXPECT_LT(list->GetRect().GetBottom(), dialog->FindWindow(wxID_OK)->GetRect().GetTop());
    EXPECT_LT(list->GetRect().GetRight(),
              dialog->FindWindow(EntryListDialog::kUpdateId)->GetRect().GetLeft());

    // Centred on the parent.
    const wxRect parent = frame_->GetScreenRect();
    const wxRect own = dialog->GetScreenRect();
    // Halving whole pixels can be off by one on either side, which the 2 covers. The vertical
    // check allows 30.
    EXPECT_NEAR(parent.GetX() + parent.GetWidth() / 2, own.GetX() + own.GetWidth() / 2, 2);
    EXPECT_NEAR(parent.GetY() + parent.GetHeight() / 2, own.GetY() + own.GetHeight() / 2, 30);

    // Growing the dialog grows the list, in both directions.
    const wxSize listBefore = list->GetSize();
    // Layout is called at once so that the sizer has run before the list is measured. The exact
    // match below means the list takes all of the extra 80 by 60 pixels, so no other item may
    // share in the growth.
    dialog->SetSize(dialog->GetSize() + wxSize(80, 60));
    dialog->Layout();
    EXPECT_EQ(listBefore + wxSize(80, 60), list->GetSize());
}

// The two-step construction has to end in the same state as the full constructor given an empty
// list.
TEST_F(PointEditorDialogTest, DefaultConstructorAndCreateShowAnEmptyList) {
    auto* dialog = new PointDialog;
    ASSERT_TRUE(dialog->Create(frame_, 10013, "Point Editor"));
    Open(dialog);
    EXPECT_TRUE(Entries(dialog).empty());
    // With no entry to show, the fields are blank and not "0".
    EXPECT_EQ((Strings{"", ""}), FieldTexts(dialog, kPointFields));
    for (int id : {EntryListDialog::kUpdateId, EntryListDialog::kRemoveId, EntryListDialog::kUpId,
                   EntryListDialog::kDownId}) {
        EXPECT_FALSE(Enabled(dialog, id)) << id;
    }
    // int{} turns the toolkit's enumerators into plain ints. A braced list in a range-for needs
    // one element type, and mixed types would not compile.
    for (int id : {PointDialog::kAddId, PointDialog::kPickId, int{wxID_OK}, int{wxID_CANCEL}}) {
        EXPECT_TRUE(Enabled(dialog, id)) << id;
    }
    EXPECT_FALSE(dialog->IsModified());
    EXPECT_TRUE(SaveWindowScreenshot(dialog, "point_list_editor_dialog_empty.png"));
}

TEST_F(PointEditorDialogTest, ThreePointsOpenWithTheThirdSelectedAndShown) {
    PointDialog* dialog = OpenOn(ListOfPoints({{12.5, 40}, {1.23456, 0.0004}, {-0.0004, 100}}));
    // Entry text has three decimals at most, with trailing zeros dropped: 1.23456 becomes 1.235
    // and 0.0004 becomes 0. The sign survives the rounding, so -0.0004 becomes -0.
    EXPECT_EQ((Strings{"12.5, 40", "1.235, 0", "-0, 100"}), Entries(dialog));
    EXPECT_EQ(2, SelectedEntry(dialog));
    EXPECT_EQ((Strings{"-0", "100"}), FieldTexts(dialog, kPointFields));
    // Opening on a list that has points already counts as modified, before any edit, while an
    // empty list does not. The row relies on this flag, so pressing OK at once on a filled list
    // still hands the entries back.
    EXPECT_TRUE(dialog->IsModified());
    EXPECT_TRUE(SaveWindowScreenshot(dialog, "point_list_editor_dialog.png"));

    // Choosing an entry shows it.
    ChooseEntry(dialog, 0);
    EXPECT_EQ((Strings{"12.5", "40"}), FieldTexts(dialog, kPointFields));
}

TEST_F(PointEditorDialogTest, UpAndDownFollowTheSelection) {
    PointDialog* dialog = OpenOn(ListOfPoints({{1, 1}, {2, 2}, {3, 3}}));
    // The first entry has nowhere to go up and the last nowhere to go down. The middle one can do
    // both.
    const struct {
        int entry;
        bool up;
        bool down;
    } cases[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        ChooseEntry(dialog, c.entry);
        EXPECT_EQ(c.up, Enabled(dialog, EntryListDialog::kUpId));
        EXPECT_EQ(c.down, Enabled(dialog, EntryListDialog::kDownId));
        EXPECT_TRUE(Enabled(dialog, EntryListDialog::kUpdateId));
        EXPECT_TRUE(Enabled(dialog, EntryListDialog::kRemoveId));
    }

    // Up on the second of three makes it the first, still selected and shown.
    ChooseEntry(dialog, 1);
    // The typed 99 is never stored. Moving does not read the fields, and showing the moved entry
    // afterwards overwrites them with its own 2 and 2.
    Type(dialog, PointDialog::kXFieldId, "99");
    Click(dialog, EntryListDialog::kUpId);
    EXPECT_EQ((Strings{"2, 2", "1, 1", "3, 3"}), Entries(dialog));
    EXPECT_EQ(0, SelectedEntry(dialog));
    EXPECT_EQ((Strings{"2", "2"}), FieldTexts(dialog, kPointFields));
    EXPECT_FALSE(Enabled(dialog, EntryListDialog::kUpId));
    // The second press depends on the selection following the moved entry: 2, 1, 3 becomes 1, 2, 3
    // and then 1, 3, 2. If the selection stayed at its index, the second press would move a
    // different point.
    Click(dialog, EntryListDialog::kDownId);
    Click(dialog, EntryListDialog::kDownId);
    EXPECT_EQ((Strings{"1, 1", "3, 3", "2, 2"}), Entries(dialog));
    EXPECT_EQ(2, SelectedEntry(dialog));
    EXPECT_FALSE(Enabled(dialog, EntryListDialog::kDownId));
}

TEST_F(PointEditorDialogTest, AddReadsTheFieldsAndADuplicateSelectsTheEarlierEntry) {
    PointDialog* dialog = OpenOn(wxArrayPGPoint());
    // A field is read as the number it starts with, so "12abc" gives 12. Leading blanks are
    // skipped, and text with no number in front, or none at all, gives 0 instead of an error.
    const struct {
        const char* x;
        const char* y;
        const char* entry;
    } cases[] = {
        {"12abc", "abc", "12, 0"}, {"", " 7.25", "0, 7.25"}, {"1.23456", "-0.0004", "1.235, -0"}};
    Strings expected;
    for (const auto& c : cases) {
        Type(dialog, PointDialog::kXFieldId, c.x);
        Type(dialog, PointDialog::kYFieldId, c.y);
        Click(dialog, PointDialog::kAddId);
        expected.push_back(c.entry);
        // The whole list is compared each round, so an Add that disturbed an earlier entry would
        // show up as well.
        EXPECT_EQ(expected, Entries(dialog));
        EXPECT_EQ(static_cast<int>(expected.size()) - 1, SelectedEntry(dialog));
    }
    EXPECT_EQ((Strings{"1.235", "-0"}), FieldTexts(dialog, kPointFields)) << "the new entry shown";
    EXPECT_TRUE(dialog->IsModified());

    // 12.0 and 12 make the same entry text as the first: the first is selected.
    Type(dialog, PointDialog::kXFieldId, "12.0");
    Type(dialog, PointDialog::kYFieldId, "0");
    Click(dialog, PointDialog::kAddId);
    // The duplicate is not refused: it is appended as a fourth entry, and the selection goes to
    // index 0. An Update or Remove pressed next would therefore act on the earlier entry, not on
    // the one just added.
    EXPECT_EQ(4u, Entries(dialog).size());
    EXPECT_EQ("12, 0", Entries(dialog).back());
    EXPECT_EQ(0, SelectedEntry(dialog));
}

TEST_F(PointEditorDialogTest, RemoveLeavesNoSelectionAndTheFieldsAsTheyWere) {
    PointDialog* dialog = OpenOn(ListOfPoints({{1, 2}, {3, 4}}));
    ChooseEntry(dialog, 0);
    Click(dialog, EntryListDialog::kRemoveId);
    EXPECT_EQ((Strings{"3, 4"}), Entries(dialog));
    // No neighbour takes over the selection. Since the fields keep the removed point, pressing Add
    // would bring it back at the end of the list.
    EXPECT_EQ(wxNOT_FOUND, SelectedEntry(dialog));
    EXPECT_EQ((Strings{"1", "2"}), FieldTexts(dialog, kPointFields));
    for (int id : {EntryListDialog::kUpdateId, EntryListDialog::kRemoveId, EntryListDialog::kUpId,
                   EntryListDialog::kDownId}) {
        EXPECT_FALSE(Enabled(dialog, id)) << id;
    }
    // Without a selection the buttons' handlers change nothing either.
    Click(dialog, EntryListDialog::kUpdateId);
    Click(dialog, EntryListDialog::kRemoveId);
    // The fields still hold 1 and 2, so an Update that fell back on some entry would turn this one
    // into "1, 2".
    EXPECT_EQ((Strings{"3, 4"}), Entries(dialog));
}

TEST_F(PointEditorDialogTest, UpdateShowsTheNumberTextAndKeepsTheFieldAsTyped) {
    PointDialog* dialog = OpenOn(ListOfPoints({{1, 2}, {3, 4}}));
    ChooseEntry(dialog, 0);
    Type(dialog, PointDialog::kXFieldId, "1.50000");
    Click(dialog, EntryListDialog::kUpdateId);
    EXPECT_EQ((Strings{"1.5, 2", "3, 4"}), Entries(dialog));
    EXPECT_EQ(0, SelectedEntry(dialog));
    // Unlike Add, Update does not show the entry again, so the field keeps 1.50000 while the entry
    // reads 1.5.
    EXPECT_EQ((Strings{"1.50000", "2"}), FieldTexts(dialog, kPointFields));
}

// The points returned are parsed from the entry texts, so the rounding is lasting: 1.23456 comes
// back as 1.235 and 0.0004 as 0, even when nothing was edited.
TEST_F(PointEditorDialogTest, OkRebuildsTheListFromTheEntries) {
    PointDialog* dialog = OpenOn(ListOfPoints({{1.23456, 0.0004}, {5, 6}}));
    Click(dialog, wxID_OK);
    EXPECT_FALSE(dialog->IsShown()) << "the toolkit's OK processing ended it";
    const wxArrayPGPoint& points = dialog->GetPointList();
    ASSERT_EQ(2u, points.Count());
    EXPECT_DOUBLE_EQ(1.235, points.Item(0)->x);
    EXPECT_EQ(0.0, points.Item(0)->y);
    EXPECT_EQ(5.0, points.Item(1)->x);
    EXPECT_EQ(6.0, points.Item(1)->y);
}

// The dialog's command events stop at the dialog.
TEST_F(PointEditorDialogTest, ButtonPressesDoNotReachTheParent) {
    int reached = 0;
    // Command events climb from a control to its parents until something handles or blocks them,
    // so a handler on the frame would count any that got past the dialog.
    frame_->Bind(wxEVT_BUTTON, [&reached](wxCommandEvent&) { ++reached; });
    PointDialog* dialog = OpenOn(ListOfPoints({{1, 2}}));
    Click(dialog, PointDialog::kAddId);
    Click(dialog, EntryListDialog::kUpdateId);
    ChooseEntry(dialog, 0);
    EXPECT_EQ(0, reached);
    // Without this check a count of zero could also mean that no button did anything. The second
    // entry is the duplicate that Add made from the fields of the first.
    EXPECT_EQ(2u, Entries(dialog).size()) << "the dialog itself handled them";
}

TEST_F(PointEditorDialogTest, PickFillsTheFieldsInTheSelectedObjectsCoordinates) {
    OffsetScene scene;
    pick_.selected = scene.polygon;
    // One answer is queued, so the first pick succeeds and the second finds none left, which
    // stands for a cancelled pick.
    pick_.answers.push_back(PGPoint{50, 25});
    PointDialog* dialog = OpenOn(wxArrayPGPoint());
    const wxPoint home = dialog->GetPosition();
    Click(dialog, PointDialog::kPickId);
    // The pick answers 50, 25, and the selected object's offset of 10 in x is taken off: 50 - 10 =
    // 40. There is no offset in y, so 25 stays.
    EXPECT_EQ((Strings{"40", "25"}), FieldTexts(dialog, kPointFields));
    ASSERT_EQ(1u, pick_.placesDuringPick.size());
    // While the pick runs, the dialog is moved out of the way instead of being hidden or closed,
    // and it must be back at its old place afterwards.
    EXPECT_EQ(wxPoint(kEntryListPickAwayX, kEntryListPickAwayY), pick_.placesDuringPick[0]);
    EXPECT_EQ(home, dialog->GetPosition());
    // Entries and the flag wait for Add or Update.
    EXPECT_TRUE(Entries(dialog).empty());
    EXPECT_FALSE(dialog->IsModified());
    Click(dialog, PointDialog::kAddId);
    EXPECT_EQ((Strings{"40, 25"}), Entries(dialog));

    // Esc: the fields stay, and the dialog comes back all the same.
    Type(dialog, PointDialog::kXFieldId, "7");
    Click(dialog, PointDialog::kPickId);
    EXPECT_EQ(2, pick_.picks);
    EXPECT_EQ((Strings{"7", "25"}), FieldTexts(dialog, kPointFields));
    EXPECT_EQ(home, dialog->GetPosition());

    // No designer canvas to pick on: the same.
    SetPropertyPickSource(nullptr);
    Click(dialog, PointDialog::kPickId);
    EXPECT_EQ((Strings{"7", "25"}), FieldTexts(dialog, kPointFields));
    EXPECT_EQ(home, dialog->GetPosition());
}

// The point-list row with the real dialog: what OK and Cancel leave in the row.
class PointRowEditorTest : public propertytest::PropertyGridTest {
protected:
    // The real dialogs go behind the rows' buttons here. A pointer to the member is handed over,
    // and the member lives until the fixture is destroyed.
    void SetUp() override {
        PropertyGridTest::SetUp();
        SetListEditorFactory(&dialogs_);
    }
    DesignerListEditorFactory dialogs_;
};

TEST_F(PointRowEditorTest, OkHandsBackTheEntriesAndOnlyAChangedDialogChangesTheRow) {
    const wxArrayPGPoint three = ListOfPoints({{1.23456, 2}, {3, 4.0004}, {5, 6}});
    auto* row = Add(new wxArrayPGPointProperty("Points", "Polygon_Points", &three));
    auto* empty = Add(new wxArrayPGPointProperty("Empty", "Empty"));

    std::string caption;
    int shownEntries = -1;
    // This user answers each modal dialog while it is in scope, so it serves the second press
    // below too. That press overwrites the caption and the entry count, so both are checked before
    // it.
    ModalUser okAtOnce([&](wxDialog* dialog) {
        caption = propertytest::Utf8(dialog->GetTitle());
        shownEntries = static_cast<int>(Entries(dialog).size());
        Click(dialog, wxID_OK);
    });
    EXPECT_TRUE(PressButton(row));
    EXPECT_EQ(1, okAtOnce.dialogs);
    EXPECT_EQ("Point Editor", caption);
    EXPECT_EQ(3, shownEntries);
    // Nothing was edited, yet the row takes the rounded texts: 1.23456 becomes 1.235 and 4.0004
    // becomes 4.
    EXPECT_EQ("[1.235, 2]  [3, 4]  [5, 6]", propertytest::Utf8(row->GetValueAsString()));
    EXPECT_EQ((std::vector<std::string>{"Polygon_Points"}), changed_);

    // An empty list left empty: no change.
    EXPECT_FALSE(PressButton(empty));
    EXPECT_EQ(2, okAtOnce.dialogs);
    EXPECT_EQ(0u, empty->GetValueRecord().Count());
    EXPECT_EQ(1u, changed_.size());
}

TEST_F(PointRowEditorTest, CancelAfterEditsChangesNothing) {
    const wxArrayPGPoint list = ListOfPoints({{1, 2}});
    auto* row = Add(new wxArrayPGPointProperty("Points", "Points", &list));
    ModalUser cancel([](wxDialog* dialog) {
        Type(dialog, wxArrayPointDoubleEditorDialog::kXFieldId, "9");
        // X is now 9 and Y still shows 2 from the first point, so Add makes the entry "9, 2" and
        // marks the dialog modified. Cancel has to win over that flag.
        Click(dialog, wxArrayPointDoubleEditorDialog::kAddId);
        Click(dialog, wxID_CANCEL);
    });
    EXPECT_FALSE(PressButton(row));
    EXPECT_EQ(1, cancel.dialogs);
    EXPECT_EQ("[1, 2]", propertytest::Utf8(row->GetValueAsString()));
    EXPECT_TRUE(changed_.empty());
}

}  // namespace
}  // namespace editordialogtest
