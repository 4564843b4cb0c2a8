// The colour-stop editor: its entry texts and their reading back, the five fields, Add and
// Update, Pick Color's start and result, and OK's stops.
#include "designer/core/editor_color_stops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/designer/core/editor_fixture.h"

namespace editortest {
namespace {

// An entry is the only form in which a stop is kept in the list, so its text has to carry the four
// components without loss. Offsets are written to six decimals and are not held between 0 and 1,
// as -12.5 shows.
TEST(ColorStopEntryTest, WritesTheOffsetTheColourAndTheOpacity) {
    const struct {
        ZandelColorStop stop;
        const char* text;
    } cases[] = {
        {{0.25, RgbaColor(255, 128, 0, 255)}, "[0.25, (255, 128, 0), 255]"},
        {{0.5, RgbaColor(255, 0, 0, 255)}, "[0.5, (255, 0, 0), 255]"},
        {{1, RgbaColor(0, 0, 0, 128)}, "[1, (0, 0, 0), 128]"},
        {{0.1234567, RgbaColor(1, 2, 3, 0)}, "[0.123457, (1, 2, 3), 0]"},
        {{-12.5, RgbaColor(10, 20, 30, 40)}, "[-12.5, (10, 20, 30), 40]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, Utf8(ColorStopEntryText(c.stop))) << c.text;
        // The loop compares the components alone, because the offset may lose digits in the text:
        // 0.1234567 comes back as 0.123457. Two offsets are checked after it.
        const ZandelColorStop back = ReadColorStopEntry(ColorStopEntryText(c.stop));
        EXPECT_EQ(c.stop.color.red, back.color.red) << c.text;
        EXPECT_EQ(c.stop.color.green, back.color.green) << c.text;
        EXPECT_EQ(c.stop.color.blue, back.color.blue) << c.text;
        EXPECT_EQ(c.stop.color.alpha, back.color.alpha) << c.text;
    }
    EXPECT_EQ(0.25, ReadColorStopEntry("[0.25, (255, 128, 0), 255]").offset);
    EXPECT_EQ(0.123457, ReadColorStopEntry("[0.123457, (1, 2, 3), 0]").offset);
}

// Odd input is taken and not refused. A component is cut to its whole part and wraps at 256: 300
// becomes 44, -1 becomes 255, 256 becomes 0 and 12.7 becomes 12. Empty text and text without a
// leading number give 0, "1x" gives 1, and an infinite offset gives 0.
TEST(ColorStopEditorTest, AddReadsTheOffsetAndTheComponents) {
    const struct {
        std::vector<const char*> typed;  // offset, red, green, blue, opacity
        const char* entry;
    } cases[] = {
        {{"0.25", "255", "128", "0", "255"}, "[0.25, (255, 128, 0), 255]"},
        {{"0.1234567", "300", "-1", "12.7", ""}, "[0.123457, (44, 255, 12), 0]"},
        {{"1x", "256", "", "abc", "128"}, "[1, (0, 0, 0), 128]"},
        {{"inf", "1", "2", "3", "4"}, "[0, (1, 2, 3), 4]"},
    };
    for (const auto& c : cases) {
        ColorStopEditorModel model;
        Type(model, c.typed);
        model.Add();
        EXPECT_EQ((Strings{c.entry}), Texts(model.Entries())) << c.entry;
        EXPECT_TRUE(model.IsModified());
    }
}

TEST(ColorStopEditorTest, OpensOnTheLastStopAndShowsTheSelectedOne) {
    ColorStopEditorModel model(
        StopList({{0, RgbaColor(255, 0, 0, 255)}, {0.1234567, RgbaColor(0, 0, 255, 128)}}));
    EXPECT_EQ((Strings{"[0, (255, 0, 0), 255]", "[0.123457, (0, 0, 255), 128]"}),
              Texts(model.Entries()));
    // The list opens with its last stop selected, and the fields are filled from that entry's
    // text, so they show the rounded offset.
    EXPECT_EQ(1, model.Selection());
    EXPECT_EQ((Strings{"0.123457", "0", "0", "255", "128"}), Fields(model));
    model.Select(0);
    EXPECT_EQ((Strings{"0", "255", "0", "0", "255"}), Fields(model));
}

TEST(ColorStopEditorTest, UpdateWritesTheEntryAndKeepsTheFieldsAsTyped) {
    ColorStopEditorModel model(StopList({{0, RgbaColor()}, {1, RgbaColor()}}));
    model.Select(0);
    // Each value differs from its normal form or from the old entry, which tells apart what is
    // written to the list and what stays in the fields: "0.50" is stored as 0.5, "300" as 44 and "
    // 9" as 9.
    const std::vector<const char*> typed{"0.50", "300", "7", "8", " 9"};
    Type(model, typed);
    ASSERT_TRUE(model.Update());
    EXPECT_EQ((Strings{"[0.5, (44, 7, 8), 9]", "[1, (0, 0, 0), 255]"}), Texts(model.Entries()));
    EXPECT_EQ(0, model.Selection());
    EXPECT_EQ((Strings{"0.50", "300", "7", "8", " 9"}), Fields(model));
}

TEST(ColorStopEditorTest, PickColorStartsFromTheFieldsAndLeavesTheOpacity) {
    ColorStopEditorModel model;
    // Empty fields: black, opaque.
    RgbaColor start = model.PickColorStart();
    EXPECT_EQ(0, start.red);
    EXPECT_EQ(0, start.green);
    EXPECT_EQ(0, start.blue);
    EXPECT_EQ(255, start.alpha);

    Type(model, {"0.5", "300", "128", "-1", "17"});
    start = model.PickColorStart();
    EXPECT_EQ(44, start.red);
    EXPECT_EQ(128, start.green);
    EXPECT_EQ(255, start.blue);
    // The opacity field holds 17, but the start colour is opaque whatever the field says.
    EXPECT_EQ(255, start.alpha);

    // The colour chosen goes into red, green and blue only; its alpha is not the opacity.
    model.TakePickedColor(RgbaColor(10, 20, 30, 0));
    EXPECT_EQ((Strings{"0.5", "10", "20", "30", "17"}), Fields(model));
    // Taking a colour changes the fields alone; the list and the modified flag wait for Add or
    // Update.
    EXPECT_TRUE(model.Entries().empty());
    EXPECT_FALSE(model.IsModified());
}

TEST(ColorStopEditorTest, OkHandsBackTheStopsOffsetsToSixDecimals) {
    ColorStopEditorModel model(
        StopList({{0.1234567, RgbaColor(255, 128, 0, 255)}, {1, RgbaColor(0, 0, 0, 128)}}));
    model.Select(0);
    // Swaps the two stops, so the result shows that the list's own order is handed back, not one
    // sorted by offset.
    ASSERT_TRUE(model.MoveDown());
    Type(model, {"0.25", "1", "2", "3", "4"});
    model.Add();
    // The stops are read after Commit, which makes them from the entries as they stand, the newly
    // added one at the end.
    model.Commit();
    const ZandelColorStopArray& stops = model.Stops();
    ASSERT_EQ(3u, stops.Count());
    const struct {
        double offset;
        int red, green, blue, alpha;
    } expected[] = {{1, 0, 0, 0, 128}, {0.123457, 255, 128, 0, 255}, {0.25, 1, 2, 3, 4}};
    for (uint32_t i = 0; i < 3; ++i) {
        const ZandelColorStop* stop = stops.Item(i);
        // An exact comparison works because the offset is read back from its decimal text. The
        // stop that was merely moved has been rounded to 0.123457 too.
        EXPECT_EQ(expected[i].offset, stop->offset) << i;
        EXPECT_EQ(expected[i].red, stop->color.red) << i;
        EXPECT_EQ(expected[i].green, stop->color.green) << i;
        EXPECT_EQ(expected[i].blue, stop->color.blue) << i;
        EXPECT_EQ(expected[i].alpha, stop->color.alpha) << i;
    }
}

}  // namespace
}  // namespace editortest
