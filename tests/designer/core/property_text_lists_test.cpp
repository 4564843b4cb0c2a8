// The text forms, parsers and equality rules of the designer's list rows, and the check that
// keeps a path row to the items its drawing draws.
#include "designer/core/property_text_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/designer/core/property_text_fixture.h"
#include "tests/vector/core/vector_document_fixture.h"
#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_document.h"
#include "vector/core/vector_shapes.h"

namespace {

using propertytext::ListOfPoints;
using propertytext::PathItem;
using propertytext::PathOf;

using propertytext::Utf8;

// "(x, y) (x, y)" of a point list, for comparisons in one line.
std::string PropertyListsPoints(const ZandelPointList& list) {
    // %g prints six significant digits, so 4 and 4.000001 look alike here. These texts show which
    // points were read; small differences are left to PropertyValuesEqual.
    std::string text;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        // A %g number takes at most 13 characters, as in -1.23457e+308, so two of them with the
        // separators always fit.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s(%g, %g)", i > 0 ? " " : "", list.Item(i)->x,
                      list.Item(i)->y);
        text += buffer;
    }
    return text;
}

// "kind:(x, y) ..." per item, items separated by " | ".
std::string PropertyListsPathItems(const ZandelPathStructArray& list) {
    std::string text;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        if (i > 0) text += " | ";
        // An item without points still shows its kind and the colon, so a close_path appears as
        // "4:".
        text +=
            std::to_string(list.Item(i)->type) + ":" + PropertyListsPoints(list.Item(i)->points);
    }
    return text;
}

// "offset r,g,b,a" per stop, stops separated by " | ".
std::string PropertyListsStops(const ZandelColorStopArray& list) {
    std::string text;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        const ZandelColorStop* stop = list.Item(i);
        // Even four eleven-character integers with the offset and separators need only 64
        // characters.
        char buffer[80];
        std::snprintf(buffer, sizeof buffer, "%s%g %d,%d,%d,%d", i > 0 ? " | " : "", stop->offset,
                      stop->color.red, stop->color.green, stop->color.blue, stop->color.alpha);
        text += buffer;
    }
    return text;
}

// The next larger double, for values below 1e300. Above 4 that step is about 8.9e-16, far too
// small to show in a printed text.
double PropertyListsStepAbove(double value) { return std::nextafter(value, 1e300); }

// ---- point lists ----

TEST(PointListTextTest, ReadsEverySpellingOfTheSamePoints) {
    // Brackets, commas and blanks all merely separate numbers, which are then paired in order. So
    // the unbalanced last spelling still gives 1, 2, 3, 4 and thus two points.
    for (const char* text : {"[1, 2] [3, 4]", "1 2 3 4", "1,2,3,4", "[[1,,2]]  3 4]"}) {
        wxArrayPGPoint list;
        wxString refusal;
        ASSERT_TRUE(ParsePointListText(text, list, refusal)) << text;
        EXPECT_EQ("(1, 2) (3, 4)", PropertyListsPoints(list)) << text;
    }
}

TEST(PointListTextTest, ReadsPartsAndEmptyTexts) {
    // An odd count of numbers leaves the last y at 0: "[1, 2] [3" gives (1, 2) and (3, 0). The tab
    // stands between two commas as a token of its own, is stripped to nothing and reads as 0, so
    // 1, 0, 2 become (1, 0) and (2, 0).
    const struct {
        const char* text;
        const char* points;
    } cases[] = {
        {"[1, 2] [3", "(1, 2) (3, 0)"}, {"", ""}, {" ,[] ", ""}, {"[-1.5e1, .25]", "(-15, 0.25)"},
        {"[1,\t, 2]", "(1, 0) (2, 0)"},  // a token of white space only keeps its coordinate
    };
    for (const auto& c : cases) {
        // The point already in the list must vanish, also for an empty text: a successful parse
        // replaces the list and does not append to it.
        wxArrayPGPoint list = ListOfPoints({{9, 9}});
        wxString refusal;
        ASSERT_TRUE(ParsePointListText(c.text, list, refusal)) << c.text;
        EXPECT_EQ(c.points, PropertyListsPoints(list)) << c.text;
    }
}

TEST(PointListTextTest, RefusesTokensThatAreNotNumbers) {
    // A token must be a finite number from its first to its last character. 1e400 is refused
    // because it is beyond the largest double, about 1.8e308.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"[1, x]", "\"x\" is not a floating-point number."},
        {"[1e400, 2]", "\"1e400\" is not a floating-point number."},
        {"[nan, 2]", "\"nan\" is not a floating-point number."},
        {"[1, 2] [inf, 2]", "\"inf\" is not a floating-point number."},
        {"[1, 2x]", "\"2x\" is not a floating-point number."},
    };
    for (const auto& c : cases) {
        wxArrayPGPoint list = ListOfPoints({{5, 6}});
        wxString refusal;
        EXPECT_FALSE(ParsePointListText(c.text, list, refusal)) << c.text;
        EXPECT_EQ(c.message, Utf8(refusal)) << c.text;
        // A refusal leaves the list as it was. In the row with "inf" the first point is already
        // read by then, so it must not have reached the caller's list.
        EXPECT_EQ("(5, 6)", PropertyListsPoints(list)) << c.text;
    }
}

TEST(PointListTextTest, WritesPointsJoinedByTwoBlanks) {
    wxString text;
    // Precision -1 prints six decimals, and the last argument then removes the trailing zeros. The
    // same text variable goes through all the calls, so each one must replace what the call before
    // left in it.
    BuildPointListText(text, ListOfPoints({{10, 20}, {30.5, 40}}), -1, true);
    EXPECT_EQ("[10, 20]  [30.5, 40]", Utf8(text));
    BuildPointListText(text, ListOfPoints({{0.1, 2}}), -1, true);
    EXPECT_EQ("[0.1, 2]", Utf8(text));
    BuildPointListText(text, ListOfPoints({{0.1, 2}}), -1, false);
    EXPECT_EQ("[0.100000, 2.000000]", Utf8(text));
    BuildPointListText(text, ListOfPoints({{1.23456, 2}}), 2, true);
    EXPECT_EQ("[1.23, 2]", Utf8(text));
    // An empty list has to clear the "[1.23, 2]" of the previous call.
    BuildPointListText(text, wxArrayPGPoint(), -1, true);
    EXPECT_EQ("", Utf8(text));
}

TEST(PointListTextTest, ComparesPointsWithinTwoUnitsInTheLastPlace) {
    const wxArrayPGPoint held = ListOfPoints({{1, 2}, {3, 4}});
    // One step above 4 is within the tolerance, while 4.000001 in the next check is over a billion
    // steps away.
    EXPECT_TRUE(PropertyValuesEqual(held, ListOfPoints({{1, 2}, {3, PropertyListsStepAbove(4)}})));
    EXPECT_FALSE(PropertyValuesEqual(held, ListOfPoints({{1, 2}, {3, 4.000001}})));
    EXPECT_FALSE(PropertyValuesEqual(held, ListOfPoints({{1, 2}})));
    // The same points in another order are a different list.
    EXPECT_FALSE(PropertyValuesEqual(held, ListOfPoints({{3, 4}, {1, 2}})));
    // Retyped with other spacing, or 1.0 for 1, the points are the same.
    for (const char* text : {"[1.0, 2]   [3,4.0]", "1 2 3 4"}) {
        wxArrayPGPoint typed;
        wxString refusal;
        ASSERT_TRUE(ParsePointListText(text, typed, refusal));
        EXPECT_TRUE(PropertyValuesEqual(held, typed)) << text;
    }
}

// ---- paths ----

TEST(PathTextTest, ReadsAndWritesThePathForm) {
    // The number before each colon is the item kind: 1 for move, 2 for line, 3 for curve, 4 for
    // close. Keywords are read in any case. A text that ends early still gives a full item:
    // "line_to(5" gets y 0, and "curve_to(1, 2, 3" fills (1, 2) and the x of the second point,
    // whose y repeats 2, after which the third point repeats (3, 2).
    const struct {
        const char* typed;
        const char* items;
        const char* shown;
    } cases[] = {
        {"move_to(10,20);line_to(30,20);close_path()",
         "1:(10, 20) | 2:(30, 20) | 4:", "move_to(10, 20);  line_to(30, 20);  close_path();"},
        {"MOVE_TO(1 2) Line_To(3 4)", "1:(1, 2) | 2:(3, 4)", "move_to(1, 2);  line_to(3, 4);"},
        {"curve_to(1, 2, 3, 4, 5, 6)", "3:(1, 2) (3, 4) (5, 6)", "curve_to(1, 2, 3, 4, 5, 6);"},
        {"line_to(5", "2:(5, 0)", "line_to(5, 0);"},
        {"curve_to(1, 2, 3", "3:(1, 2) (3, 2) (3, 2)", "curve_to(1, 2, 3, 2, 3, 2);"},
        {"line_to(0.5, 1.25)", "2:(0.5, 1.25)", "line_to(0.5, 1.25);"},
        // Tokens that are neither keywords nor coordinates are passed over.
        {"7 move_to(1, 2) bogus close_path(3, 4)",
         "1:(1, 2) | 4:", "move_to(1, 2);  close_path();"},
        {"", "", ""},
        {" ;(); ", "", ""},
    };
    for (const auto& c : cases) {
        // Starts with an item that no row expects, so a parse that appends instead of replacing
        // shows up in every row.
        ZandelPathStructArray list = PathOf({PathItem(kPathLineTo, {{9, 9}})});
        wxString refusal;
        ASSERT_TRUE(ParsePathText(c.typed, list, refusal)) << c.typed;
        EXPECT_EQ(c.items, PropertyListsPathItems(list)) << c.typed;
        wxString shown;
        // Written from the parsed list, not from the typed text, so an item cut short appears
        // completed and the spacing and case become uniform.
        BuildPathText(shown, list, -1, true);
        EXPECT_EQ(c.shown, Utf8(shown)) << c.typed;
    }
}

TEST(PathTextTest, WritesTheFullValueWithSixDecimals) {
    wxString text;
    // With false as the last argument the trailing zeros stay, which is the full form of the
    // value.
    BuildPathText(text, PathOf({PathItem(kPathMoveTo, {{0.5, 1.25}})}), -1, false);
    EXPECT_EQ("move_to(0.500000, 1.250000);", Utf8(text));
}

TEST(PathTextTest, RefusesTokensThatAreNotNumbers) {
    // After a keyword the next tokens have to be its coordinates. So in "move_to line_to(1, 2)"
    // the second keyword is refused as a bad number and does not start a new item, although stray
    // words between items are passed over.
    const struct {
        const char* text;
        const char* token;
    } cases[] = {
        {"line_to(1, 2x)", "2x"},
        {"move_to line_to(1, 2)", "line_to"},
        {"curve_to(1, 2, 3, 1e999, 5, 6)", "1e999"},
        {"move_to(nan, 1)", "nan"},
    };
    for (const auto& c : cases) {
        ZandelPathStructArray list = PathOf({PathItem(kPathLineTo, {{9, 9}})});
        wxString refusal;
        EXPECT_FALSE(ParsePathText(c.text, list, refusal)) << c.text;
        // The wording comes from the message function itself, so this test only fixes which token
        // is named.
        EXPECT_EQ(Utf8(NotFloatingPointMessage(c.token)), Utf8(refusal)) << c.text;
        // As with point lists, a refused text leaves the old path in place.
        EXPECT_EQ("2:(9, 9)", PropertyListsPathItems(list)) << c.text;
    }
}

TEST(PathTextTest, ComparesKindsCountsAndPoints) {
    const ZandelPathStructArray held =
        PathOf({PathItem(kPathMoveTo, {{10, 20}}), PathItem(kPathClose, {})});
    // Points inside a path get the same tolerance as those of a point list.
    EXPECT_TRUE(
        PropertyValuesEqual(held, PathOf({PathItem(kPathMoveTo, {{10, PropertyListsStepAbove(20)}}),
                                          PathItem(kPathClose, {})})));
    EXPECT_FALSE(PropertyValuesEqual(
        held, PathOf({PathItem(kPathLineTo, {{10, 20}}), PathItem(kPathClose, {})})));
    // A missing last item makes the paths differ even though all the items before it agree.
    EXPECT_FALSE(PropertyValuesEqual(held, PathOf({PathItem(kPathMoveTo, {{10, 20}})})));
    // Surplus points count here, although DrawnPathItems cuts them off a line item. Equality looks
    // at what is stored, not at what is drawn.
    EXPECT_FALSE(PropertyValuesEqual(
        held, PathOf({PathItem(kPathMoveTo, {{10, 20}, {1, 1}}), PathItem(kPathClose, {})})));
    ZandelPathStructArray typed;
    wxString refusal;
    // Blanks around names, brackets and semicolons carry no meaning, and 10.0 reads as 10.
    ASSERT_TRUE(ParsePathText("move_to( 10.0 ,20 ) ;close_path ( )", typed, refusal));
    EXPECT_TRUE(PropertyValuesEqual(held, typed));
}

TEST(PathCheckTest, KeepsTheItemsTheDrawingDraws) {
    // An item is dropped when its kind is unknown or it has fewer points than the kind needs, and
    // surplus points are cut off. Of these seven, the line keeps (2, 3), the complete curve stays
    // whole, the close loses its point, and the other four go.
    const ZandelPathStructArray found = PathOf({
        PathItem(9, {{1, 1}}),                    // unknown kind
        PathItem(kPathMoveTo, {}),                // short of its point
        PathItem(kPathLineTo, {{2, 3}, {4, 5}}),  // an extra point
        PathItem(kPathCurveTo, {{6, 7}}),         // short of two points
        PathItem(kPathCurveTo, {{1, 2}, {3, 4}, {5, 6}}),
        PathItem(kPathClose, {{8, 8}}),  // a point it does not use
        PathItem(0, {}),
    });
    const ZandelPathStructArray drawn = DrawnPathItems(found);
    EXPECT_EQ("2:(2, 3) | 3:(1, 2) (3, 4) (5, 6) | 4:", PropertyListsPathItems(drawn));
    // The text form reads the same items.
    wxString fromFound;
    wxString fromDrawn;
    // The text of the unchecked list must equal that of the checked one. Otherwise the row would
    // show items that the stored list no longer has.
    BuildPathText(fromFound, found, -1, true);
    BuildPathText(fromDrawn, drawn, -1, true);
    EXPECT_EQ("line_to(2, 3);  curve_to(1, 2, 3, 4, 5, 6);  close_path();", Utf8(fromDrawn));
    EXPECT_EQ(Utf8(fromDrawn), Utf8(fromFound));
    // An unknown kind needs a value of its own, because 0 is a possible count: a close_path needs
    // no points.
    EXPECT_EQ(-1, PathKindPointCount(5));
}

// A path read from a file holding items that do not draw: the row keeps the others, and
// storing the row's list back into the object draws the same picture.
TEST(PathCheckTest, ApplyingAPathReadFromAFileKeepsItsPicture) {
    vectortest::ScratchFolder folder;
    const std::string path = folder.Path("odd_path.gxf");
    {
        // The inner block ends the life of the first dashboard before the load, so what follows
        // can only come from the file.
        ZandelDashboard root;
        auto* shape = new ZandelPath;
        // Two of the six items do not draw: the one of kind 9, and the curve with one point
        // instead of three.
        shape->SetPathItems(PathOf({
            PathItem(kPathMoveTo, {{20, 20}}),
            PathItem(9, {{90, 90}}),
            PathItem(kPathLineTo, {{80, 20}}),
            PathItem(kPathCurveTo, {{10, 90}}),
            PathItem(kPathLineTo, {{50, 80}}),
            PathItem(kPathClose, {}),
        }));
        root.GetChild(1)->AddChild(shape);
        // Save and load both report success as 0. The test stops on anything else, since the later
        // steps need the loaded shape.
        ASSERT_EQ(0, ZandelDocumentSerializer().SaveFile(path.c_str(), &root));
    }
    ZandelDashboard loaded;
    ASSERT_EQ(0, ZandelDocumentSerializer().LoadFile(path.c_str(), &loaded, false, false));
    // The cast gives null when the child is missing or of another type, and the check below stops
    // the test before the pointer is used.
    auto* shape = dynamic_cast<ZandelPath*>(loaded.GetChild(1)->GetFirstChild());
    ASSERT_NE(nullptr, shape);
    // If loading already dropped the odd items, both pictures would come from the same list and
    // the comparison would prove nothing.
    ASSERT_EQ(6u, shape->GetPathItems().Count()) << "the file keeps its items as found";

    // Drawn before SetPathItems replaces the list, because the same shape is used for both
    // pictures.
    vectortest::CanvasSurface before(100, 100);
    shape->Draw(before.Context());
    // Six items less the two that do not draw leave four, in their old order.
    const ZandelPathStructArray kept = DrawnPathItems(shape->GetPathItems());
    EXPECT_EQ("1:(20, 20) | 2:(80, 20) | 2:(50, 80) | 4:", PropertyListsPathItems(kept));
    shape->SetPathItems(kept);
    vectortest::CanvasSurface after(100, 100);
    shape->Draw(after.Context());
    // Compared with an untouched canvas, since two empty pictures would also be equal.
    EXPECT_NE(before.Pixels(), vectortest::CanvasSurface(100, 100).Pixels()) << "it draws";
    EXPECT_EQ(before.Pixels(), after.Pixels());
}

// ---- colour stops ----

TEST(ColorStopTextTest, ReadsEverySpellingOfTheSameStops) {
    // Five numbers in a row make one stop: offset, red, green, blue, alpha. Brackets and commas
    // only separate them, so the ten plain numbers of the second spelling give the same two stops.
    for (const char* text : {"[0, (255, 0, 0), 255] [1, (0, 0, 255), 128]",
                             "0 255 0 0 255 1 0 0 255 128", "[0,(255,0,0),255][1,(0,0,255),128]"}) {
        ZandelColorStopArray list;
        wxString refusal;
        ASSERT_TRUE(ParseColorStopText(text, list, refusal)) << text;
        EXPECT_EQ("0 255,0,0,255 | 1 0,0,255,128", PropertyListsStops(list)) << text;
    }
}

TEST(ColorStopTextTest, ReadsPartsLowBitsAndTheTypedOrder) {
    // A missing colour part becomes 0 but a missing alpha becomes 255, so a stop cut short stays
    // opaque. Colour parts keep their low eight bits: 256 gives 0, -1 gives 255, and 300 gives 300
    // - 256 = 44. Stops stay in typed order, even when the offsets run from 1 down to 0.
    const struct {
        const char* text;
        const char* stops;
        const char* shown;
    } cases[] = {
        {"[0.5, (10, 20", "0.5 10,20,0,255", "[0.5, (10, 20, 0), 255]"},
        {"[0, (256, -1, 300), 255]", "0 0,255,44,255", "[0, (0, 255, 44), 255]"},
        {"[1, (0, 0, 0), 255] [0, (255, 255, 255), 255]", "1 0,0,0,255 | 0 255,255,255,255",
         "[1, (0, 0, 0), 255]  [0, (255, 255, 255), 255]"},
        {"[0.25, (1, 2, 3), 4]", "0.25 1,2,3,4", "[0.25, (1, 2, 3), 4]"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        ZandelColorStopArray list;
        wxString refusal;
        ASSERT_TRUE(ParseColorStopText(c.text, list, refusal)) << c.text;
        EXPECT_EQ(c.stops, PropertyListsStops(list)) << c.text;
        wxString shown;
        // The written form shows the stored colour, so a typed 300 comes back as 44.
        BuildColorStopText(shown, list, -1, true);
        EXPECT_EQ(c.shown, Utf8(shown)) << c.text;
    }
}

TEST(ColorStopTextTest, RefusesTokensThatAreNotNumbers) {
    // The offset is read as a floating-point number and the other four parts as 32-bit integers,
    // so the message depends on the place of the token. 2147483648 is one above the largest such
    // integer and is refused, whereas 300 fits and is only cut to its low bits.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"[0, (255, 0, 0), 1.5]", "\"1.5\" is not a number."},
        {"[x, (1, 2, 3), 4]", "\"x\" is not a floating-point number."},
        {"[0, (1, 2, 3), 4] [1, (5, 2147483648, 0), 1]", "\"2147483648\" is not a number."},
        {"[inf, (1, 2, 3), 4]", "\"inf\" is not a floating-point number."},
    };
    for (const auto& c : cases) {
        ZandelColorStopArray list;
        // This stop must survive every refusal, also the one that comes in the second stop after a
        // complete first one.
        AppendColorStop(list, 0.75, RgbaColor(1, 2, 3, 4));
        wxString refusal;
        EXPECT_FALSE(ParseColorStopText(c.text, list, refusal)) << c.text;
        EXPECT_EQ(c.message, Utf8(refusal)) << c.text;
        EXPECT_EQ("0.75 1,2,3,4", PropertyListsStops(list)) << c.text;
    }
}

TEST(ColorStopTextTest, WritesTheFullOffsetAndComparesOffsetsExactly) {
    ZandelColorStopArray held;
    AppendColorStop(held, 0.25, RgbaColor(255, 0, 0, 255));
    wxString text;
    // Only the offset gets decimals; the colour parts are integers in either form.
    BuildColorStopText(text, held, -1, false);
    EXPECT_EQ("[0.250000, (255, 0, 0), 255]", Utf8(text));

    ZandelColorStopArray same;
    AppendColorStop(same, 0.25, RgbaColor(255, 0, 0, 255));
    EXPECT_TRUE(PropertyValuesEqual(held, same));
    ZandelColorStopArray nearOffset;
    // A single step is enough to differ here, unlike with points, where two steps still count as
    // equal.
    AppendColorStop(nearOffset, PropertyListsStepAbove(0.25), RgbaColor(255, 0, 0, 255));
    EXPECT_FALSE(PropertyValuesEqual(held, nearOffset));
    ZandelColorStopArray otherAlpha;
    // Alpha takes part in the comparison like the other colour parts.
    AppendColorStop(otherAlpha, 0.25, RgbaColor(255, 0, 0, 254));
    EXPECT_FALSE(PropertyValuesEqual(held, otherAlpha));
    EXPECT_FALSE(PropertyValuesEqual(held, ZandelColorStopArray()));
}

// ---- number lists ----

TEST(NumberListTextTest, ReadsWholeNumbersLeadingDigitsOrZero) {
    // Number lists have no refusal: each token gives its leading integer, or 0 when it has none. A
    // text of separators only holds no token and so gives an empty list, not a zero.
    const struct {
        const char* text;
        std::vector<int32_t> values;
        const char* shown;
    } cases[] = {
        {"1, 2,3  4", {1, 2, 3, 4}, "1,2,3,4"},
        {"7abc", {7}, "7"},
        {"abc", {0}, "0"},
        {"-3", {-3}, "-3"},
        {"", {}, ""},
        {" , ,", {}, ""},
    };
    for (const auto& c : cases) {
        const PArrayUint32 list = ParseUint32ListText(c.text);
        // Stops on a wrong count, because the loop below uses the list's index on the expected
        // values.
        ASSERT_EQ(c.values.size(), list.Count()) << c.text;
        for (uint32_t i = 0; i < list.Count(); ++i) EXPECT_EQ(c.values[i], *list.ItemPtr(i));
        EXPECT_EQ(c.shown, Utf8(BuildUint32ListText(list))) << c.text;
    }
}

TEST(NumberListTextTest, ReadsDoublesLeadingNumbersOrZero) {
    // Two commas in a row do not make a value, but an unreadable token does: "2.5,,x,1e2" gives
    // 2.5, 0, 100. Infinite, nan and overflowing tokens also become 0 and keep their place. The
    // text form shows six significant digits.
    const struct {
        const char* text;
        std::vector<double> values;
        const char* shown;
    } cases[] = {
        {"2.5,,x,1e2", {2.5, 0, 100}, "2.5,0,100"},
        {"0.5 2 12.25", {0.5, 2, 12.25}, "0.5,2,12.25"},
        {"1.2345678", {1.2345678}, "1.23457"},  // the value keeps its digits
        {"inf,nan,1e400,3", {0, 0, 0, 3}, "0,0,0,3"},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        const PArrayFloat64 list = ParseFloat64ListText(c.text);
        ASSERT_EQ(c.values.size(), list.Count()) << c.text;
        for (uint32_t i = 0; i < list.Count(); ++i) EXPECT_EQ(c.values[i], *list.ItemPtr(i));
        EXPECT_EQ(c.shown, Utf8(BuildFloat64ListText(list))) << c.text;
    }
}

TEST(NumberListTextTest, ComparesValuesExactly) {
    // Filled by Add and not by parsing, so the held side does not depend on the parser under test.
    PArrayFloat64 held;
    held.Add(1);
    held.Add(2);
    EXPECT_TRUE(PropertyValuesEqual(held, ParseFloat64ListText("1.0,2")));
    // This text reads as the double right after 1. Points would count it as equal, number lists do
    // not.
    EXPECT_FALSE(PropertyValuesEqual(held, ParseFloat64ListText("1.0000000000000002,2")));
    EXPECT_FALSE(PropertyValuesEqual(held, ParseFloat64ListText("1")));
    PArrayUint32 whole;
    whole.Add(2);
    whole.Add(5);
    EXPECT_TRUE(PropertyValuesEqual(whole, ParseUint32ListText("2 5")));
    // Order matters as it does for points.
    EXPECT_FALSE(PropertyValuesEqual(whole, ParseUint32ListText("5,2")));
}

}  // namespace
