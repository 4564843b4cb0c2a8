// The path editor under a display, driven through its controls: its controls, the fields each
// kind of entry shows, the add buttons, Update by the entry's kind, the three Pick buttons, and
// what the path row takes from it on OK.
#include "designer/editors/path_editor_dialog.h"

#include <gtest/gtest.h>

#include <wx/statbox.h>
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
using editortest::PathItem;
using editortest::PathOf;
using PathDialog = PathEditorDialog;

// The fields go in pairs, so point n, counted from 0, has its X at index 2n and its Y at 2n + 1.
// Typed and expected texts are matched to this order by position.
const std::vector<int> kPathFields{PathDialog::kX1FieldId, PathDialog::kY1FieldId,
                                   PathDialog::kX2FieldId, PathDialog::kY2FieldId,
                                   PathDialog::kX3FieldId, PathDialog::kY3FieldId};

// Stops at the shorter list, so fewer than six texts would leave the later fields as they were.
void TypeAll(wxWindow* dialog, const std::vector<const char*>& texts) {
    for (size_t i = 0; i < texts.size() && i < kPathFields.size(); ++i) {
        Type(dialog, kPathFields[i], texts[i]);
    }
}

class PathEditorDialogTest : public EditorDialogTest {
protected:
    PathDialog* OpenOn(const ZandelPathStructArray& items) {
        auto* dialog = Open(new PathDialog(items, frame_, 10013, "Path Editor", wxDefaultPosition,
                                           wxSize(400, 300)));
        // The scripted pick needs the dialog to note its position during a pick. With no dialog
        // set it would note nothing, and the count of places in the pick test would fail.
        pick_.dialog = dialog;
        return dialog;
    }
};

TEST_F(PathEditorDialogTest, ControlsAndFittedLayout) {
    PathDialog* dialog = OpenOn(PathOf(
        {PathItem(kPathMoveTo, {{10, 20}}), PathItem(kPathCurveTo, {{1, 2}, {3, 4}, {5, 6}})}));
    // The three Pick buttons share one label, so only their ids tell them apart.
    ExpectListEditor(dialog, "PathEditorDialog",
                     {{PathDialog::kPick1Id, "Pick"},
                      {PathDialog::kPick2Id, "Pick"},
                      {PathDialog::kPick3Id, "Pick"},
                      {PathDialog::kMoveToId, "Move To"},
                      {PathDialog::kLineToId, "Line To"},
                      {PathDialog::kCurveToId, "Curve To"},
                      {PathDialog::kClosePathId, "Close Path"}},
                     {"X1:", "Y1:", "X2:", "Y2:", "X3:", "Y3:"});
    for (int id : kPathFields) {
        ASSERT_NE(nullptr, dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id))) << id;
        EXPECT_EQ(60, dialog->FindWindow(id)->GetSize().GetWidth()) << id;
    }
    std::string group;
    for (wxWindow* child : dialog->GetChildren()) {
        if (auto* box = dynamic_cast<wxStaticBox*>(child)) group = Utf8(box->GetLabel());
    }
    EXPECT_EQ("Add Path Item...", group);
    // The three point rows stand one below the other, each with its Pick button, and the add
    // buttons below them, side by side.
    const wxRect x1 = dialog->FindWindow(PathDialog::kX1FieldId)->GetRect();
    const wxRect x2 = dialog->FindWindow(PathDialog::kX2FieldId)->GetRect();
    const wxRect x3 = dialog->FindWindow(PathDialog::kX3FieldId)->GetRect();
    EXPECT_LT(x1.GetBottom(), x2.GetTop());
    EXPECT_LT(x2.GetBottom(), x3.GetTop());
    EXPECT_EQ(x1.GetLeft(), x3.GetLeft());
    // Screen rectangles can be compared whatever window each control is a child of; GetRect gives
    // positions relative to the parent.
    const wxRect moveTo = dialog->FindWindow(PathDialog::kMoveToId)->GetScreenRect();
    const wxRect closePath = dialog->FindWindow(PathDialog::kClosePathId)->GetScreenRect();
    EXPECT_EQ(moveTo.GetTop(), closePath.GetTop());
    EXPECT_LT(moveTo.GetRight(), closePath.GetLeft());
    EXPECT_LT(dialog->FindWindow(PathDialog::kX3FieldId)->GetScreenRect().GetBottom(),
              moveTo.GetTop());
    EXPECT_TRUE(SaveWindowScreenshot(dialog, "path_editor_dialog.png"));
}

TEST_F(PathEditorDialogTest, EachKindShowsItsPointsAndZerosElsewhere) {
    PathDialog* dialog =
        OpenOn(PathOf({PathItem(kPathCurveTo, {{1, 2}, {3, 4}, {5, 6}}),
                       PathItem(kPathLineTo, {{10, 20.5}}), PathItem(kPathClose, {})}));
    EXPECT_EQ((Strings{"curve_to(1, 2, 3, 4, 5, 6);", "line_to(10, 20.5);", "close_path();"}),
              Entries(dialog));
    const struct {
        int entry;
        Strings fields;
    } cases[] = {
        {0, {"1", "2", "3", "4", "5", "6"}},
        {1, {"10", "20.5", "0", "0", "0", "0"}},  // after the curve: X2 to Y3 zeroed
        {2, {"0", "0", "0", "0", "0", "0"}},
    };
    // The order matters. The curve comes first and puts a non-zero number into all six fields, so
    // the zeros expected after the line and the close must have been written by those choices and
    // are not left over from an untouched field.
    for (const auto& c : cases) {
        ChooseEntry(dialog, c.entry);
        EXPECT_EQ(c.fields, FieldTexts(dialog, kPathFields)) << c.entry;
    }
}

TEST_F(PathEditorDialogTest, MoveLineCloseOpenWithTheLastSelectedAndAllFieldsZero) {
    PathDialog* dialog =
        OpenOn(PathOf({PathItem(kPathMoveTo, {{1.23456, 2}}), PathItem(kPathLineTo, {{3, 4.0004}}),
                       PathItem(kPathClose, {})}));
    // Coordinates are shown to three decimals without trailing zeros: 1.23456 becomes 1.235 and
    // 4.0004 becomes 4.
    EXPECT_EQ((Strings{"move_to(1.235, 2);", "line_to(3, 4);", "close_path();"}), Entries(dialog));
    // As the last of three entries, index 2 is selected on opening. It is a close_path without
    // points, hence the six zeros.
    EXPECT_EQ(2, SelectedEntry(dialog));
    EXPECT_EQ((Strings{"0", "0", "0", "0", "0", "0"}), FieldTexts(dialog, kPathFields));
    // True before any edit, since this dialog was opened on a list with entries. The pick test
    // opens on an empty list and expects false.
    EXPECT_TRUE(dialog->IsModified());

    // OK without edits: the same items, coordinates to three decimals.
    Click(dialog, wxID_OK);
    const ZandelPathStructArray& items = dialog->GetPathItems();
    ASSERT_EQ(3u, items.Count());
    const uint32_t kinds[] = {kPathMoveTo, kPathLineTo, kPathClose};
    const size_t counts[] = {1, 1, 0};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(kinds[i], items.Item(i)->type) << i;
        // A close_path has no points, so its first point must not be read; the checks below keep
        // to items 0 and 1.
        EXPECT_EQ(counts[i], items.Item(i)->points.Count()) << i;
    }
    // The rounding of the entry texts carries over to the items: 1.23456 comes back as 1.235, and
    // 4.0004 as exactly 4.
    EXPECT_DOUBLE_EQ(1.235, items.Item(0)->points.Item(0)->x);
    EXPECT_EQ(4.0, items.Item(1)->points.Item(0)->y);
}

TEST_F(PathEditorDialogTest, TheAddButtonsReadOnlyTheFieldsOfTheirKind) {
    PathDialog* dialog = OpenOn(ZandelPathStructArray());
    const struct {
        int button;
        const char* entry;
    } cases[] = {
        {PathDialog::kMoveToId, "move_to(1, 2);"},
        {PathDialog::kLineToId, "line_to(1, 2);"},
        {PathDialog::kCurveToId, "curve_to(1, 2, 3, 4, 5, 6);"},
        {PathDialog::kClosePathId, "close_path();"},
    };
    Strings expected;
    for (const auto& c : cases) {
        // Typed anew each round, because adding an entry also selects it and the fields then show
        // that entry, with zeros where its kind has no point. Left alone after Line To, the fields
        // would no longer hold the six numbers that the curve is to read.
        TypeAll(dialog, {"1", "2", "3", "4", "5", "6"});
        Click(dialog, c.button);
        expected.push_back(c.entry);
        EXPECT_EQ(expected, Entries(dialog));
        // The new entry goes to the end and becomes the selected one, so its index is the new
        // count less one.
        EXPECT_EQ(static_cast<int>(expected.size()) - 1, SelectedEntry(dialog));
    }
    // Close Path took nothing from the fields, and selecting it shows all zeros.
    EXPECT_EQ((Strings{"0", "0", "0", "0", "0", "0"}), FieldTexts(dialog, kPathFields));
    EXPECT_TRUE(dialog->IsModified());
}

TEST_F(PathEditorDialogTest, UpdateChangesOnlyThePointsOfTheEntrysKind) {
    PathDialog* dialog = OpenOn(
        PathOf({PathItem(kPathMoveTo, {{1, 2}}), PathItem(kPathCurveTo, {{1, 2}, {3, 4}, {5, 6}}),
                PathItem(kPathClose, {})}));
    // A move_to takes X1 and Y1 only and stays a move_to.
    ChooseEntry(dialog, 0);
    TypeAll(dialog, {"7", "8.50", "9", "9", "9", "9"});
    Click(dialog, EntryListDialog::kUpdateId);
    // The entry is written from the numbers, so 8.50 becomes 8.5, and the nines in the other four
    // fields do not reach it.
    EXPECT_EQ("move_to(7, 8.5);", Entries(dialog)[0]);
    EXPECT_EQ(0, SelectedEntry(dialog));
    // The fields are not filled again from the entry: 8.50 keeps its zero and the unused nines
    // stay.
    EXPECT_EQ((Strings{"7", "8.50", "9", "9", "9", "9"}), FieldTexts(dialog, kPathFields));

    ChooseEntry(dialog, 1);
    TypeAll(dialog, {"-1", "-2", "-3", "-4", "-5", "-6"});
    Click(dialog, EntryListDialog::kUpdateId);
    // The same button now writes all six fields, as the selected entry is a curve_to.
    EXPECT_EQ("curve_to(-1, -2, -3, -4, -5, -6);", Entries(dialog)[1]);

    // A close_path takes nothing: entries and fields stay.
    ChooseEntry(dialog, 2);
    TypeAll(dialog, {"4", "4", "4", "4", "4", "4"});
    // Taken after the edits above, so the comparison covers the Update press alone.
    const Strings before = Entries(dialog);
    Click(dialog, EntryListDialog::kUpdateId);
    EXPECT_EQ(before, Entries(dialog));
    EXPECT_EQ(2, SelectedEntry(dialog));
    // Choosing the close_path had set the fields to zeros; the fours show that Update does not do
    // so again.
    EXPECT_EQ((Strings{"4", "4", "4", "4", "4", "4"}), FieldTexts(dialog, kPathFields));
}

TEST_F(PathEditorDialogTest, EachPickFillsItsOwnPoint) {
    OffsetScene scene;
    // With the polygon selected, a pick at (50, 25) is expected as (40, 25) in the fields: ten
    // less in X and the same Y.
    pick_.selected = scene.polygon;
    PathDialog* dialog = OpenOn(ZandelPathStructArray());
    // Kept to check that the dialog returns to this place after each pick.
    const wxPoint home = dialog->GetPosition();
    // Each point gets numbers of its own, so a pick that filled the wrong pair would show.
    TypeAll(dialog, {"1", "1", "2", "2", "3", "3"});
    const struct {
        int button;
        Strings fields;
    } cases[] = {
        {PathDialog::kPick2Id, {"1", "1", "40", "25", "3", "3"}},
        {PathDialog::kPick3Id, {"1", "1", "40", "25", "40", "25"}},
        {PathDialog::kPick1Id, {"40", "25", "40", "25", "40", "25"}},
    };
    // The fields are not reset between rounds, so each expected row also holds the earlier picks.
    // Point 2 is filled first, then 3, then 1, which shows that the target follows the button and
    // not the order of the presses.
    for (const auto& c : cases) {
        // One answer is queued for each press, so none is left after the loop and the last press
        // of this test goes unanswered.
        pick_.answers.push_back(PGPoint{50, 25});
        Click(dialog, c.button);
        EXPECT_EQ(c.fields, FieldTexts(dialog, kPathFields)) << c.button;
        EXPECT_EQ(home, dialog->GetPosition());
    }
    // One place for each answered pick. All are the away position, so the dialog was moved aside
    // before the pick began and not only for the first one.
    ASSERT_EQ(3u, pick_.placesDuringPick.size());
    for (const wxPoint& place : pick_.placesDuringPick) {
        EXPECT_EQ(wxPoint(kEntryListPickAwayX, kEntryListPickAwayY), place);
    }
    // Picks fill fields only; the list and the modified state stay as they were on opening.
    EXPECT_TRUE(Entries(dialog).empty());
    EXPECT_FALSE(dialog->IsModified());
    // Esc leaves the fields.
    Type(dialog, PathDialog::kX1FieldId, "5");
    Click(dialog, PathDialog::kPick1Id);
    EXPECT_EQ((Strings{"5", "25", "40", "25", "40", "25"}), FieldTexts(dialog, kPathFields));
}

TEST_F(PathEditorDialogTest, RemoveAndReorderWorkOnItems) {
    PathDialog* dialog =
        OpenOn(PathOf({PathItem(kPathMoveTo, {{1, 2}}), PathItem(kPathLineTo, {{3, 4}}),
                       PathItem(kPathClose, {})}));
    ChooseEntry(dialog, 1);
    Click(dialog, EntryListDialog::kUpId);
    EXPECT_EQ((Strings{"line_to(3, 4);", "move_to(1, 2);", "close_path();"}), Entries(dialog));
    // The selection moves with the item, from index 1 to 0, so the Remove below takes the line_to
    // and not the move_to now at index 1.
    EXPECT_EQ(0, SelectedEntry(dialog));
    Click(dialog, EntryListDialog::kRemoveId);
    EXPECT_EQ((Strings{"move_to(1, 2);", "close_path();"}), Entries(dialog));
    // After a removal nothing is selected; the entry that moved up to index 0 is not chosen in its
    // place.
    EXPECT_EQ(wxNOT_FOUND, SelectedEntry(dialog));
    EXPECT_EQ("3", FieldText(dialog, PathDialog::kX1FieldId)) << "the removed item's values stay";
}

// The path row with the real dialog.
class PathRowEditorTest : public propertytest::PropertyGridTest {
protected:
    void SetUp() override {
        PropertyGridTest::SetUp();
        // Has the row's button open the designer's real dialogs, once the base fixture is set up.
        SetListEditorFactory(&dialogs_);
    }
    DesignerListEditorFactory dialogs_;
};

TEST_F(PathRowEditorTest, OkTakesTheEditedItemsAndCancelNothing) {
    const ZandelPathStructArray path =
        PathOf({PathItem(kPathMoveTo, {{10, 20}}), PathItem(kPathLineTo, {{30, 20}})});
    auto* row = Add(new ZandelPathStructArrayProperty("Path", "Path_Path", &path));
    {
        // The block ends this hook before the next one is made. Were both alive, each would queue
        // its action for the second dialog, and this one would cancel it.
        ModalUser cancel([](wxDialog* dialog) {
            Click(dialog, PathEditorDialog::kClosePathId);
            Click(dialog, wxID_CANCEL);
        });
        EXPECT_FALSE(PressButton(row));
        EXPECT_EQ(1, cancel.dialogs);
    }
    // The close_path added before the Cancel is absent, so the dialog edits a list of its own and
    // the row takes it over only on OK. The row joins its items with two spaces.
    EXPECT_EQ("move_to(10, 20);  line_to(30, 20);", Utf8(row->GetValueAsString()));
    std::string caption;
    ModalUser close([&caption](wxDialog* dialog) {
        caption = Utf8(dialog->GetTitle());
        Click(dialog, PathEditorDialog::kClosePathId);
        Click(dialog, wxID_OK);
    });
    EXPECT_TRUE(PressButton(row));
    EXPECT_EQ("Path Editor", caption);
    EXPECT_EQ("move_to(10, 20);  line_to(30, 20);  close_path();", Utf8(row->GetValueAsString()));
    // Two dialogs were run but one change was noted, so the cancelled one sent none.
    EXPECT_EQ((Strings{"Path_Path"}), changed_);
}

}  // namespace
}  // namespace editordialogtest
