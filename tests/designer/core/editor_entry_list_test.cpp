// The numbers of the list editors and the scheme they share: entries, selection, the enabling
// of Update, Remove, Up and Down, and the modified flag. The scheme is driven through the point
// list model, the plainest of the three.
#include "designer/core/editor_entry_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/core/editor_point_list.h"
#include "tests/designer/core/editor_fixture.h"

namespace editortest {
namespace {

// A coordinate is rounded to three decimals and an offset to six, and trailing zeros are dropped:
// 1234.56789 gives 1234.568 as a coordinate and stays whole as an offset. A negative value that
// rounds to zero can keep its sign, so -0.0004 is written -0, and the reading side has to accept
// that text.
TEST(EditorNumberTest, WritesCoordinatesToThreeDecimalsAndOffsetsToSix) {
    const struct {
        double value;
        const char* coordinate;
        const char* offset;
    } cases[] = {
        {12.5, "12.5", "12.5"},
        {1.23456, "1.235", "1.23456"},
        {0.0004, "0", "0.0004"},
        {-0.0004, "-0", "-0.0004"},
        {100, "100", "100"},
        {3, "3", "3"},
        {-0.25, "-0.25", "-0.25"},
        {0.1234567, "0.123", "0.123457"},
        {1e-7, "0", "0"},
        {-1.0005, "-1", "-1.0005"},
        {1234.56789, "1234.568", "1234.56789"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.coordinate, Utf8(FormatEditorCoordinate(c.value))) << c.value;
        EXPECT_EQ(c.offset, Utf8(FormatEditorOffset(c.value))) << c.value;
    }
}

// Reading takes the number at the front, after blanks, and ignores the rest: -2.5e1 x gives -25,
// and the comma in 1,5 ends the number at 1. Text without a number gives 0, the same as a typed 0,
// so a caller cannot tell the two apart.
TEST(EditorNumberTest, ReadsTheLeadingNumberAndZeroForAnythingElse) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"  -2.5e1 x", -25},
        {"1.50000", 1.5},
        {"+.5", 0.5},
        {"-", 0},
        {"1,5", 1},
        // Not finite: nothing that cannot be drawn reaches an entry.
        {"inf", 0},
        {"-infinity", 0},
        {"nan", 0},
        {"1e400", 0},
        {"-1e999x", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, ReadEditorNumber(c.text)) << c.text;
}

// The number is cut to its low eight bits, not held to 0 to 255: 300 is 256 + 44 and gives 44, and
// -1 gives 255. Reading stops at the point, so 12.7 gives 12 without rounding.
TEST(EditorNumberTest, ReadsComponentsAsWholeNumbersKeepingTheLowEightBits) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"300", 44},
        {"-1", 255},
        {"12.7", 12},
        {"", 0},
        {"256", 0},
        {"255", 255},
        {" 7x", 7},
        {"abc", 0},
        {"-256", 0},
        {"+128", 128},
        // Held to 32 signed bits first: 0x7FFFFFFF and -0x80000000.
        {"99999999999", 255},
        {"-99999999999", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, int{ReadEditorComponent(c.text)}) << c.text;
}

// The model is modified before any edit: a list that held entries sets the flag on opening, so
// IsModified does not mean that the user changed something. Selection counts from 0, so 2 is the
// last of three and has nothing below it to move past.
TEST(EditorEntryListTest, OpensOnTheLastEntryAndIsModifiedWhenTheListHeldOne) {
    const PointListEditorModel model(ListOfPoints({{1, 2}, {3.5, 4}, {5, 6.25}}));
    EXPECT_EQ((Strings{"1, 2", "3.5, 4", "5, 6.25"}), Texts(model.Entries()));
    EXPECT_EQ(2, model.Selection());
    EXPECT_EQ((Strings{"5", "6.25"}), Fields(model));
    EXPECT_TRUE(model.IsModified());
    EXPECT_TRUE(model.CanUpdate());
    EXPECT_TRUE(model.CanRemove());
    EXPECT_TRUE(model.CanMoveUp());
    EXPECT_FALSE(model.CanMoveDown());
}

TEST(EditorEntryListTest, AnEmptyListOpensEmptyUnmodifiedAndWithTheListButtonsOff) {
    PointListEditorModel model;
    EXPECT_TRUE(model.Entries().empty());
    EXPECT_EQ(ListEditorModel::kNoSelection, model.Selection());
    EXPECT_EQ((Strings{"", ""}), Fields(model));
    EXPECT_FALSE(model.CanUpdate() || model.CanRemove() || model.CanMoveUp() ||
                 model.CanMoveDown());

    // Without a selection the list actions do nothing, and neither they, a selection nor a
    // pick set the flag: OK then hands nothing to the opener.
    Type(model, {"1", "2"});
    EXPECT_FALSE(model.Update());
    EXPECT_FALSE(model.Remove());
    EXPECT_FALSE(model.MoveUp());
    EXPECT_FALSE(model.MoveDown());
    model.Select(0);
    EXPECT_EQ(ListEditorModel::kNoSelection, model.Selection());
    model.TakePickedPoint(PGPoint{7, 8}, nullptr);
    EXPECT_EQ((Strings{"7", "8"}), Fields(model));
    EXPECT_TRUE(model.Entries().empty());
    EXPECT_FALSE(model.IsModified());
    model.Commit();
    EXPECT_TRUE(model.Points().IsEmpty());
}

// Update and Remove need only a valid selection, while Up needs an entry above it and Down one
// below. An index outside the list, here -1 or 3, counts as no selection and turns all four off.
TEST(EditorEntryListTest, EnablesUpAndDownByThePlaceOfTheSelection) {
    PointListEditorModel model(ListOfPoints({{1, 1}, {2, 2}, {3, 3}}));
    const struct {
        int select;
        bool update, up, down;
    } cases[] = {
        {0, true, false, true},    {1, true, true, true},    {2, true, true, false},
        {-1, false, false, false}, {3, false, false, false},
    };
    for (const auto& c : cases) {
        model.Select(c.select);
        EXPECT_EQ(c.update, model.CanUpdate()) << c.select;
        EXPECT_EQ(c.update, model.CanRemove()) << c.select;
        EXPECT_EQ(c.up, model.CanMoveUp()) << c.select;
        EXPECT_EQ(c.down, model.CanMoveDown()) << c.select;
    }

    // A single entry moves neither way.
    PointListEditorModel single(ListOfPoints({{1, 1}}));
    EXPECT_FALSE(single.CanMoveUp());
    EXPECT_FALSE(single.CanMoveDown());
    EXPECT_FALSE(single.MoveUp());
    EXPECT_FALSE(single.MoveDown());
}

TEST(EditorEntryListTest, UpAndDownMoveTheSelectedEntryAndShowItAgain) {
    PointListEditorModel model(ListOfPoints({{1, 1}, {2, 2}, {3, 3}}));
    model.Select(1);
    // Typed but never stored, these texts show that a move fills the fields again from the entry:
    // they read 2 and 2 afterwards.
    Type(model, {"9", "9"});
    ASSERT_TRUE(model.MoveUp());
    EXPECT_EQ((Strings{"2, 2", "1, 1", "3, 3"}), Texts(model.Entries()));
    EXPECT_EQ(0, model.Selection());
    EXPECT_EQ((Strings{"2", "2"}), Fields(model));
    EXPECT_FALSE(model.MoveUp());

    // The selection travels with the entry, so repeated moves carry the same one on: 2, 1, 3
    // becomes 1, 2, 3 and then 1, 3, 2.
    ASSERT_TRUE(model.MoveDown());
    ASSERT_TRUE(model.MoveDown());
    EXPECT_EQ((Strings{"1, 1", "3, 3", "2, 2"}), Texts(model.Entries()));
    EXPECT_EQ(2, model.Selection());
    EXPECT_FALSE(model.MoveDown());
    EXPECT_EQ((Strings{"1, 1", "3, 3", "2, 2"}), Texts(model.Entries()));
}

TEST(EditorEntryListTest, RemoveLeavesNoSelectionAndTheFieldsAsTheyWere) {
    PointListEditorModel model(ListOfPoints({{1, 1}, {2.5, 3}, {4, 4}}));
    model.Select(1);
    ASSERT_TRUE(model.Remove());
    EXPECT_EQ((Strings{"1, 1", "4, 4"}), Texts(model.Entries()));
    EXPECT_EQ(ListEditorModel::kNoSelection, model.Selection());
    EXPECT_EQ((Strings{"2.5", "3"}), Fields(model));
    EXPECT_FALSE(model.CanUpdate());
    // With the selection gone, a second Remove in a row takes nothing, so the neighbour that moved
    // into index 1 survives.
    EXPECT_FALSE(model.Remove());
    EXPECT_EQ(2u, model.Entries().size());
}

// Entries are matched by their text, not by their place: 1.0001 is written as 1, so the third
// entry reads the same as the first and index 0 is selected. Code that adds an entry must not
// assume that the selection is the new last one.
TEST(EditorEntryListTest, AnEntryEqualToAnEarlierOneSelectsTheEarlier) {
    PointListEditorModel model(ListOfPoints({{1, 2}, {3, 4}, {1.0001, 2}}));
    // The third point writes the same entry as the first: the fill selected the first.
    EXPECT_EQ((Strings{"1, 2", "3, 4", "1, 2"}), Texts(model.Entries()));
    EXPECT_EQ(0, model.Selection());

    // 3.0 and 4 are written as 3, 4, which equals entry 1: the new entry is appended at index 3,
    // yet the selection goes to 1.
    Type(model, {"3.0", "4"});
    model.Add();
    EXPECT_EQ(4u, model.Entries().size());
    EXPECT_EQ(1, model.Selection());
    EXPECT_EQ((Strings{"3", "4"}), Fields(model));

    Type(model, {"5", "6"});
    model.Add();
    EXPECT_EQ(4, model.Selection());
}

TEST(EditorEntryListTest, SelectingShowsTheEntryAndKeepsTheFlag) {
    PointListEditorModel model(ListOfPoints({{1.25, -2}, {3, 4}}));
    model.Select(0);
    EXPECT_EQ((Strings{"1.25", "-2"}), Fields(model));
    // Nothing selected: the fields stay.
    model.Select(ListEditorModel::kNoSelection);
    EXPECT_EQ((Strings{"1.25", "-2"}), Fields(model));
    EXPECT_EQ(ListEditorModel::kNoSelection, model.Selection());
}

}  // namespace
}  // namespace editortest
