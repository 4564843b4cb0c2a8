// The point list editor: its entry texts and their reading back, Add and Update from the
// fields, OK's list, and a pick mapped into the selected polygon's own coordinates.
#include "designer/core/editor_point_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/designer/core/editor_fixture.h"

namespace editortest {
namespace {

TEST(PointEntryTest, WritesBothCoordinatesAsNumberTexts) {
    const struct {
        PGPoint point;
        const char* text;
    } cases[] = {
        {{12.5, 40}, "12.5, 40"},
        {{1.23456, 0.0004}, "1.235, 0"},
        {{-0.0004, 100}, "-0, 100"},
        {{-0.25, 3}, "-0.25, 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, Utf8(PointEntryText(c.point))) << c.text;
}

TEST(PointEntryTest, ReadsXBeforeTheCommaAndYAfterTheBlank) {
    const struct {
        const char* text;
        double x, y;
    } cases[] = {
        {"12.5, 40", 12.5, 40},
        {"-0, 100", 0, 100},
        {"1.235, 0", 1.235, 0},
        {"7", 7, 0},
        {"", 0, 0},
        {"3,4", 3, 0},  // no blank: y stays 0
    };
    for (const auto& c : cases) {
        const PGPoint point = ReadPointEntry(c.text);
        EXPECT_EQ(c.x, point.x) << c.text;
        EXPECT_EQ(c.y, point.y) << c.text;
    }
}

TEST(PointListEditorTest, AddReadsTheLeadingNumbersOfTheFields) {
    const struct {
        const char* x;
        const char* y;
        const char* entry;
    } cases[] = {
        {"12abc", "abc", "12, 0"},
        {"", " 2.5", "0, 2.5"},
        {"inf", "1e400", "0, 0"},
        {"1.23456", "-0.0004", "1.235, -0"},
    };
    for (const auto& c : cases) {
        PointListEditorModel model;
        Type(model, {c.x, c.y});
        model.Add();
        EXPECT_EQ((Strings{c.entry}), Texts(model.Entries())) << c.x;
        EXPECT_EQ(0, model.Selection());
        EXPECT_TRUE(model.IsModified());
    }
}

TEST(PointListEditorTest, UpdateWritesTheEntryAndKeepsTheFieldsAsTyped) {
    PointListEditorModel model(ListOfPoints({{1, 2}, {3, 4}}));
    model.Select(0);
    Type(model, {"1.50000", "2x"});
    ASSERT_TRUE(model.Update());
    EXPECT_EQ((Strings{"1.5, 2", "3, 4"}), Texts(model.Entries()));
    EXPECT_EQ(0, model.Selection());
    EXPECT_EQ((Strings{"1.50000", "2x"}), Fields(model));
    // Showing the entry again writes the formatted numbers.
    model.Select(0);
    EXPECT_EQ((Strings{"1.5", "2"}), Fields(model));
}

TEST(PointListEditorTest, OkHandsBackTheEntriesPointsToThreeDecimals) {
    PointListEditorModel model(ListOfPoints({{1.23456, 0.0004}, {100, -0.25}, {5, 6}}));
    model.Commit();
    const wxArrayPGPoint& points = model.Points();
    ASSERT_EQ(3u, points.Count());
    EXPECT_EQ(1.235, points.Item(0)->x);
    EXPECT_EQ(0.0, points.Item(0)->y);
    EXPECT_EQ(100.0, points.Item(1)->x);
    EXPECT_EQ(-0.25, points.Item(1)->y);
    EXPECT_EQ(5.0, points.Item(2)->x);
    EXPECT_EQ(6.0, points.Item(2)->y);

    // After edits OK takes the entries in their order, not the list the dialog opened with.
    model.Select(0);
    ASSERT_TRUE(model.MoveDown());
    ASSERT_TRUE(model.Remove());
    Type(model, {"7.0001", "8"});
    model.Add();
    model.Commit();
    ASSERT_EQ(3u, points.Count());
    EXPECT_EQ(100.0, points.Item(0)->x);
    EXPECT_EQ(5.0, points.Item(1)->x);
    EXPECT_EQ(7.0, points.Item(2)->x);
    EXPECT_EQ(8.0, points.Item(2)->y);

    // Removing every entry hands back an empty list.
    while (!model.Entries().empty()) {
        model.Select(0);
        model.Remove();
    }
    model.Commit();
    EXPECT_TRUE(model.Points().IsEmpty());
    EXPECT_TRUE(model.IsModified());
}

TEST(PointListEditorTest, APickLandsInTheSelectedObjectsCoordinates) {
    OffsetScene scene;
    PointListEditorModel model(ListOfPoints({{1, 2}}));
    // The release at (200, 100) on the 400 x 400 canvas is the canvas point (50, 25).
    model.TakePickedPoint(PGPoint{50, 25}, scene.polygon);
    EXPECT_EQ((Strings{"40", "25"}), Fields(model));
    EXPECT_EQ((Strings{"1, 2"}), Texts(model.Entries()));

    // Nothing selected: the canvas point as picked, to three decimals.
    model.TakePickedPoint(PGPoint{50.125, 25.5}, nullptr);
    EXPECT_EQ((Strings{"50.125", "25.5"}), Fields(model));

    scene.container->SetScaleX(2);
    model.TakePickedPoint(PGPoint{50, 25}, scene.polygon);
    EXPECT_EQ((Strings{"20", "25"}), Fields(model));
}

}  // namespace
}  // namespace editortest
