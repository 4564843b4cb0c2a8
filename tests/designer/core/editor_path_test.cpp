// The path editor: the entry texts of the four kinds and their reading back, the fields an
// item shows, the add buttons, Update by the kind of the entry, OK's items, the items that do
// not draw, and the picks into the three points.
#include "designer/core/editor_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/designer/core/editor_fixture.h"

namespace editortest {
namespace {

const Strings kPathZeroFields{"0", "0", "0", "0", "0", "0"};

// Coordinates are written to three decimals, so 1.23456 becomes 1.235, and a small negative keeps
// its sign as -0. A close_path needs no points and is written without any, while a line_to without
// its point gives an empty text.
TEST(PathEntryTest, WritesOneItemOfThePathTextForm) {
    const struct {
        ZandelPathStruct item;
        const char* text;
    } cases[] = {
        {PathItem(kPathLineTo, {{10, 20.5}}), "line_to(10, 20.5);"},
        {PathItem(kPathClose, {}), "close_path();"},
        {PathItem(kPathCurveTo, {{1, 2}, {3, 4}, {5, 6}}), "curve_to(1, 2, 3, 4, 5, 6);"},
        {PathItem(kPathMoveTo, {{1.23456, -0.0004}}), "move_to(1.235, -0);"},
        // Items that do not draw have no entry.
        {PathItem(kPathLineTo, {}), ""},
        {PathItem(9, {{1, 2}}), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, Utf8(PathEntryText(c.item))) << c.text;
}

// Empty text reads as a close_path, so the empty text of an item that has no entry would come back
// as a close. The -0 passes because it compares equal to 0.
TEST(PathEntryTest, ReadsAnEntryBackIntoItsKindAndPoints) {
    const struct {
        const char* text;
        uint32_t kind;
        std::vector<double> coordinates;
    } cases[] = {
        {"move_to(10, 20.5);", kPathMoveTo, {10, 20.5}},
        {"line_to(-0, 1.235);", kPathLineTo, {0, 1.235}},
        {"curve_to(1, 2, 3, 4, 5, 6);", kPathCurveTo, {1, 2, 3, 4, 5, 6}},
        {"close_path();", kPathClose, {}},
        {"", kPathClose, {}},
    };
    for (const auto& c : cases) {
        const ZandelPathStruct item = ReadPathEntry(c.text);
        EXPECT_EQ(c.kind, item.type) << c.text;
        // Must hold before the loop, which runs over the item's points and would index past the
        // expected coordinates if there were more of them. A curve_to has 3 points for 6
        // coordinates.
        ASSERT_EQ(c.coordinates.size(), 2u * item.points.Count()) << c.text;
        for (uint32_t p = 0; p < item.points.Count(); ++p) {
            EXPECT_EQ(c.coordinates[2 * p], item.points.Item(p)->x) << c.text;
            EXPECT_EQ(c.coordinates[2 * p + 1], item.points.Item(p)->y) << c.text;
        }
    }
}

TEST(PathEditorTest, OpensOnTheLastItemWithItsFields) {
    const PathEditorModel model(
        PathOf({PathItem(kPathMoveTo, {{1, 2}}), PathItem(kPathLineTo, {{3, 4}}),
                PathItem(kPathClose, {})}));
    EXPECT_EQ((Strings{"move_to(1, 2);", "line_to(3, 4);", "close_path();"}),
              Texts(model.Entries()));
    EXPECT_EQ(2, model.Selection());
    EXPECT_EQ(kPathZeroFields, Fields(model));
    EXPECT_TRUE(model.IsModified());
}

TEST(PathEditorTest, ShowsTheFieldsOfTheSelectedKind) {
    PathEditorModel model(
        PathOf({PathItem(kPathCurveTo, {{1, 2}, {3, 4}, {5, 6}}), PathItem(kPathLineTo, {{7.5, 8}}),
                PathItem(kPathMoveTo, {{-1, 0.25}})}));
    model.Select(0);
    EXPECT_EQ((Strings{"1", "2", "3", "4", "5", "6"}), Fields(model));
    // A line after the curve zeroes X2 to Y3.
    model.Select(1);
    EXPECT_EQ((Strings{"7.5", "8", "0", "0", "0", "0"}), Fields(model));
    // The curve is shown again so that X2 to Y3 hold 3 to 6 before the move_to is selected; after
    // the line they are already 0, and the zeroing would go unseen.
    model.Select(0);
    model.Select(2);
    EXPECT_EQ((Strings{"-1", "0.25", "0", "0", "0", "0"}), Fields(model));
}

TEST(PathEditorTest, TheAddButtonsReadTheFieldsTheirKindNeeds) {
    PathEditorModel model;
    Type(model, {"1", "2", "3", "4", "5", "6"});
    ASSERT_TRUE(model.AddItem(kPathMoveTo));
    // Showing the move_to wrote zeros into X2 to Y3.
    EXPECT_EQ((Strings{"1", "2", "0", "0", "0", "0"}), Fields(model));
    // The fields must be typed again for each item, since AddItem shows what it added and
    // overwrites them. The line_to reads only X1 and Y1; the other four texts are ignored.
    Type(model, {"10", "20.5", "3", "4", "5", "6"});
    ASSERT_TRUE(model.AddItem(kPathLineTo));
    Type(model, {"1", "2", "3", "4", "5x", "abc"});
    ASSERT_TRUE(model.AddItem(kPathCurveTo));
    Type(model, {"9", "9", "9", "9", "9", "9"});
    ASSERT_TRUE(model.AddItem(kPathClose));
    EXPECT_EQ(kPathZeroFields, Fields(model));
    EXPECT_FALSE(model.AddItem(0));
    EXPECT_FALSE(model.AddItem(5));
    EXPECT_EQ((Strings{"move_to(1, 2);", "line_to(10, 20.5);", "curve_to(1, 2, 3, 4, 5, 0);",
                       "close_path();"}),
              Texts(model.Entries()));
    EXPECT_EQ(3, model.Selection());
}

TEST(PathEditorTest, UpdateKeepsTheKindOfTheEntry) {
    PathEditorModel model(
        PathOf({PathItem(kPathMoveTo, {{1, 2}}), PathItem(kPathCurveTo, {{1, 2}, {3, 4}, {5, 6}}),
                PathItem(kPathClose, {})}));
    const std::vector<const char*> typed{"7", "8.50", "9", "10", "11", "12"};

    model.Select(0);
    Type(model, typed);
    ASSERT_TRUE(model.Update());
    model.Select(1);
    Type(model, typed);
    ASSERT_TRUE(model.Update());
    // Update leaves the typed text in place, unlike AddItem and Select: the field still says 8.50
    // while the entry says 8.5.
    EXPECT_EQ((Strings{"7", "8.50", "9", "10", "11", "12"}), Fields(model));
    // A close_path takes nothing from the fields.
    model.Select(2);
    Type(model, typed);
    // CanUpdate stays true for a selected close_path although Update returns false, so a caller
    // has to look at the result of Update.
    EXPECT_FALSE(model.Update());
    EXPECT_TRUE(model.CanUpdate());

    EXPECT_EQ((Strings{"move_to(7, 8.5);", "curve_to(7, 8.5, 9, 10, 11, 12);", "close_path();"}),
              Texts(model.Entries()));
}

TEST(PathEditorTest, OkHandsBackTheItemsToThreeDecimals) {
    PathEditorModel model(PathOf({PathItem(kPathMoveTo, {{1.23456, 0.0004}}),
                                  PathItem(kPathCurveTo, {{1, 2}, {3.0001, 4}, {5, 6.9999}}),
                                  PathItem(kPathClose, {})}));
    // Commit builds the items from the entry texts even when nothing was edited, so the digits
    // dropped in writing are lost for good: 1.23456 comes back as 1.235 and 6.9999 as 7.
    model.Commit();
    const ZandelPathStructArray expected =
        PathOf({PathItem(kPathMoveTo, {{1.235, 0}}),
                PathItem(kPathCurveTo, {{1, 2}, {3, 4}, {5, 7}}), PathItem(kPathClose, {})});
    ASSERT_EQ(expected.Count(), model.Items().Count());
    for (uint32_t i = 0; i < expected.Count(); ++i) {
        const ZandelPathStruct* want = expected.Item(i);
        const ZandelPathStruct* got = model.Items().Item(i);
        EXPECT_EQ(want->type, got->type) << i;
        ASSERT_EQ(want->points.Count(), got->points.Count()) << i;
        for (uint32_t p = 0; p < want->points.Count(); ++p) {
            EXPECT_EQ(want->points.Item(p)->x, got->points.Item(p)->x) << i << "/" << p;
            EXPECT_EQ(want->points.Item(p)->y, got->points.Item(p)->y) << i << "/" << p;
        }
    }
}

TEST(PathEditorTest, OpensOnlyWithTheItemsThatDraw) {
    // A document can hold items of an unknown kind or short of points; the entries and OK
    // never read a point that is not there.
    PathEditorModel model(
        PathOf({PathItem(7, {{1, 1}}), PathItem(kPathMoveTo, {{1, 2}, {8, 8}}),
                PathItem(kPathCurveTo, {{1, 2}, {3, 4}}), PathItem(kPathLineTo, {})}));
    // Of the four items only the move_to is left, and its spare point (8, 8) goes too. The
    // curve_to has two of its three points and is dropped whole, not kept in part.
    EXPECT_EQ((Strings{"move_to(1, 2);"}), Texts(model.Entries()));
    EXPECT_EQ((Strings{"1", "2", "0", "0", "0", "0"}), Fields(model));
    model.Commit();
    ASSERT_EQ(1u, model.Items().Count());
    EXPECT_EQ(1u, model.Items().Item(0)->points.Count());

    const PathEditorModel none(PathOf({PathItem(kPathCurveTo, {})}));
    EXPECT_TRUE(none.Entries().empty());
    // The flag follows the entries, not the items passed in: one item came in, none could be
    // listed, and the model opens unmodified.
    EXPECT_FALSE(none.IsModified());
}

TEST(PathEditorTest, EachPickFillsItsOwnPointInTheObjectsCoordinates) {
    OffsetScene scene;
    PathEditorModel model;
    // The first argument picks the field pair, from 0 for X1 and Y1 to 2 for X3 and Y3. With the
    // polygon the container's offset of 10 comes off, so (50, 25) becomes (40, 25); without an
    // object the canvas point is taken as it is, and index 3 changes nothing.
    model.TakePickedPoint(0, PGPoint{50, 25}, scene.polygon);
    model.TakePickedPoint(1, PGPoint{20.5, 30}, scene.polygon);
    model.TakePickedPoint(2, PGPoint{11.25, 0}, nullptr);
    model.TakePickedPoint(3, PGPoint{99, 99}, nullptr);
    EXPECT_EQ((Strings{"40", "25", "10.5", "30", "11.25", "0"}), Fields(model));
    EXPECT_TRUE(model.Entries().empty());
    EXPECT_FALSE(model.IsModified());
}

}  // namespace
}  // namespace editortest
