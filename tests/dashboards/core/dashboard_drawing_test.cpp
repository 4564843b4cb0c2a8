// The drawing arithmetic of the dashboard items: font fitting over a fake text measure, the
// measuring text, point rotation, percent scaling, a text area's layout and its cache test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "dashboards/core/dashboard_drawing.h"

namespace {

// The copy is made while the buffer returned by utf8_str still exists, so the result can outlive
// it.
std::string DrawingUtf8(const wxString& text) { return std::string(text.utf8_str()); }

// A text of `characters` characters measures size × characters by size; every size asked for
// is kept.
struct FakeTextMeasure {
    int32_t characters = 1;
    std::vector<int32_t> sizes;

    // The returned function holds a pointer to this object, which must stay alive and in place for
    // as long as the function is used.
    MeasureAtSize Measure() {
        return [this](int32_t size) {
            sizes.push_back(size);
            // The product is formed in 64 bits and capped, so that a huge size gives a very wide
            // text and not an overflowed negative width that would seem to fit.
            const int64_t width = int64_t{size} * characters;
            return TextExtent{static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX)), size};
        };
    }
};

// Both ends are included: 81 to 71 gives eleven sizes. A start below the end gives an empty list.
std::vector<int32_t> DrawingSizesDown(int32_t from, int32_t to) {
    std::vector<int32_t> sizes;
    for (int32_t n = from; n >= to; --n) sizes.push_back(n);
    return sizes;
}

std::vector<int32_t> DrawingConcat(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(FitFontSizeTest, GrowsAndShrinksOnePointAtATime) {
    const struct {
        const char* name;
        int32_t stored;
        bool autoSize;
        // The size tried first is one above the stored size, and it must be strictly smaller than
        // the box. If it is, sizes grow until one exceeds the box; otherwise they shrink until one
        // is strictly inside. With a box of 20, a stored 15 therefore ends at 20, but a stored 19
        // fails at 20 and stays 19.
        int32_t characters, width, height;
        int32_t expected;
        // The sizes in the order they were measured. They fix the path of the search and not just
        // its end; without auto size the list is empty because nothing is measured.
        std::vector<int32_t> measured;
    } cases[] = {
        // 70 does not fit (70 < 69 fails), the next size tried is 68.
        {"69 tries 70, then 68", 69, true, 1, 69, 1000, 68, {70, 68}},
        // 70 fits and 71 is too wide: the fitted 70 is used as 68.
        {"a final 70 is 68", 69, true, 2, 141, 1000, 68, {70, 71}},
        {"shrinking skips 70 and 69", 80, true, 1, 66, 1000, 65,
         DrawingConcat(DrawingSizesDown(81, 71), {68, 67, 66, 65})},
        // The growth stops only at a size past the box; one that touches it is taken.
        {"growth takes a size equal to the box",
         15,
         true,
         1,
         20,
         1000,
         20,
         {16, 17, 18, 19, 20, 21}},
        {"the first test wants a size inside the box", 19, true, 1, 20, 1000, 19, {20, 19}},
        {"the height counts too", 30, true, 1, 1000, 25, 24,
         DrawingConcat({31}, DrawingSizesDown(30, 24))},
        {"stored 150 fitting at 151", 150, true, 1, 1000, 1000, 151, {151}},
        {"stored 150 shrinks from 151", 150, true, 1, 141, 1000, 140, DrawingSizesDown(151, 140)},
        {"no fit at 1 gives 0", 5, true, 1, 1, 1000, 0, {6, 5, 4, 3, 2, 1}},
        {"stored 0 with auto size starts at 1", 0, true, 1, 3, 1000, 3, {1, 2, 3, 4}},
        {"no auto size keeps the stored size", 12, false, 1, 1, 1, 12, {}},
        {"no auto size turns 70 to 68", 70, false, 1, 1000, 1000, 68, {}},
        {"no auto size and 0", 0, false, 1, 1000, 1000, 0, {}},
    };
    for (const auto& c : cases) {
        FakeTextMeasure fake;
        fake.characters = c.characters;
        EXPECT_EQ(c.expected, FitFontSize(c.stored, c.autoSize, c.width, c.height, fake.Measure()))
            << c.name;
        EXPECT_EQ(c.measured, fake.sizes) << c.name;
    }
}

TEST(FitFontSizeTest, GrowthEndsAtOneHundredUnmeasured) {
    FakeTextMeasure fake;
    EXPECT_EQ(100, FitFontSize(10, true, 100000, 100000, fake.Measure()));
    // The first test takes 11 and the growth 12 to 99, which makes 99 - 11 + 1 = 89 sizes. 100 is
    // returned without having been measured.
    std::vector<int32_t> expected(89);
    std::iota(expected.begin(), expected.end(), 11);  // 11 to 99
    EXPECT_EQ(expected, fake.sizes);

    fake.sizes.clear();
    // The first test measures 99, which fits, and the growth then reaches 100 and stops before
    // measuring it.
    EXPECT_EQ(100, FitFontSize(98, true, 100000, 100000, fake.Measure()));
    EXPECT_EQ((std::vector<int32_t>{99}), fake.sizes);
    fake.sizes.clear();
    EXPECT_EQ(100, FitFontSize(99, true, 100000, 100000, fake.Measure()));
    EXPECT_EQ((std::vector<int32_t>{100}), fake.sizes) << "the first test, not the growth";
}

TEST(FitFontSizeTest, SizesAtTheEndsOfTheRange) {
    // The successor of the largest stored size is held to the range: no size wraps negative.
    std::vector<int32_t> sizes;
    // This text fits at whatever size is asked for, so only the limits of the search can end it.
    const MeasureAtSize tiny = [&](int32_t size) {
        sizes.push_back(size);
        return TextExtent{1, 1};
    };
    const int32_t largest = std::numeric_limits<int32_t>::max();
    // Adding one to the largest value would overflow, so the first size tried is the stored size
    // itself.
    EXPECT_EQ(largest, FitFontSize(largest, true, 10, 10, tiny));
    EXPECT_EQ((std::vector<int32_t>{largest}), sizes);

    // A negative stored size is never measured and draws nothing.
    sizes.clear();
    // Only the sign is checked: a result of 0 or less means no text, and its exact value is left
    // open.
    EXPECT_LE(FitFontSize(-5, true, 10, 10, tiny), 0);
    EXPECT_LE(FitFontSize(std::numeric_limits<int32_t>::min(), true, 10, 10, tiny), 0);
    EXPECT_TRUE(sizes.empty());
}

TEST(MeasuringTextTest, PadsWithZerosToABoundedLength) {
    const struct {
        const char* text;
        int32_t minDigits;
        // The cap applies to the whole length, so the text "7" gets one zero fewer than
        // kMaxMeasuringDigits. In the last case two bytes form one character, so a length of 3
        // adds two zeros. Its literals are split because a hex escape would otherwise take the
        // following zeros as further digits.
        std::string expected;
    } cases[] = {
        {"7", 4, "7000"},
        {"12345", 4, "12345"},
        {"", 2, "00"},
        {"7", 0, "7"},
        {"7", -3, "7"},
        {"7", 2000000000, "7" + std::string(kMaxMeasuringDigits - 1, '0')},
        {"\xC3\xBC", 3,
         "\xC3\xBC"
         "00"},  // characters, not bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, DrawingUtf8(MeasuringText(wxString::FromUTF8(c.text), c.minDigits)))
            << c.text << " " << c.minDigits;
    }

    // The fit measures the padded text: "7" with min_digits 4 is fitted as four characters.
    const wxString measuring = MeasuringText("7", 4);
    std::vector<std::string> measured;
    const MeasureAtSize measure = [&](int32_t size) {
        measured.push_back(DrawingUtf8(measuring));
        return TextExtent{size * static_cast<int32_t>(measuring.length()), size};
    };
    // Size 10 is 40 wide, which is not strictly inside 40, while 9 gives 36. The unpadded "7"
    // would be 10 wide at size 10 and the size would grow instead.
    EXPECT_EQ(9, FitFontSize(9, true, 40, 1000, measure)) << "10 × 4 is not inside 40";
    EXPECT_EQ("7000", measured.front());
}

TEST(RotatePointTest, TurnsClockwiseWithPiAs31415) {
    const struct {
        double angle;
        // The turned offset is truncated before the centre is added. For the point 100, 40 the
        // offset 0, -10 turns to about 9.99, -0.0005 and becomes 9, 0, which gives 109, 50;
        // truncating the sum would give 49 for y.
        DashPoint point, centre, expected;
    } cases[] = {
        // cos and sin of the short pi leave 9.999… and the truncation makes 9.
        {90, {10, 0}, {0, 0}, {0, 9}},         {180, {10, 0}, {0, 0}, {-9, 0}},
        {-90, {10, 0}, {0, 0}, {0, -9}},       {0, {10, 0}, {0, 0}, {10, 0}},
        {90, {110, 50}, {100, 50}, {100, 59}}, {90, {100, 40}, {100, 50}, {109, 50}},
        {30, {100, 0}, {0, 0}, {86, 49}},
    };
    for (const auto& c : cases) {
        const DashPoint p = RotatePoint(c.angle, c.point, c.centre);
        EXPECT_EQ(c.expected.x, p.x) << c.angle << " (" << c.point.x << ", " << c.point.y << ")";
        EXPECT_EQ(c.expected.y, p.y) << c.angle << " (" << c.point.x << ", " << c.point.y << ")";
    }
}

TEST(ScalePercentRectTest, IntegerProductsBeforeTheDivision) {
    const struct {
        const char* name;
        // The percentages refer to the size of the rectangle, and its origin is added to the
        // position: x is 10 + 200 × 50 / 100 = 110. In the last case 100000 × 100000 needs 64
        // bits, although the quotient fits into 32.
        DashRect rect, percent, expected;
    } cases[] = {
        {"plain", {10, 20, 200, 100}, {50, 25, 33, 10}, {110, 45, 66, 10}},
        // 199 × 33 / 100 is 65; dividing first would give 0.
        {"products first", {0, 0, 199, 199}, {33, 33, 33, 33}, {65, 65, 65, 65}},
        {"toward zero", {0, 0, -199, 199}, {33, -33, 33, -33}, {-65, -65, -65, -65}},
        {"products past 32 bits",
         {0, 0, 100000, 100000},
         {100000, 0, 100000, 50},
         {100000000, 0, 100000000, 50000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ScalePercentRect(c.rect, c.percent)) << c.name;
}

TEST(ScalePercentRectTest, DoublePercentsTruncateTowardZero) {
    const struct {
        const char* name;
        DashRect rect;
        // Here the origin is added before the truncation, unlike in the point rotation. Results
        // outside the 32-bit range are held to its ends, because converting such a double directly
        // is undefined in C++.
        DashRectDouble percent;
        DashRect expected;
    } cases[] = {
        {"plain", {10, 20, 200, 100}, {12.5, 33.3, 50.25, 10.01}, {35, 53, 100, 10}},
        // -50 + 12.5 is -37.5: -37, not -38.
        {"negative", {-50, -50, 100, 100}, {12.5, 12.5, -0.5, -1.5}, {-37, -37, 0, -1}},
        {"far past the range",
         {0, 0, 100, 100},
         {1e12, -1e12, 1e12, 0},
         {INT32_MAX, INT32_MIN, INT32_MAX, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, ScalePercentRectDouble(c.rect, c.percent)) << c.name;
    }
}

// The rectangle is in percent of the item, and an angle of 0 leaves the area unrotated.
DashboardTextArea DrawingLayoutArea(DashRectDouble rect, int32_t horz, int32_t vert,
                                    double angle = 0) {
    DashboardTextArea area;
    area.area = rect;
    area.horz_justification = horz;
    area.vert_justification = vert;
    area.rotation_angle = angle;
    return area;
}

TEST(LayoutTextAreaTest, RectangleAndTextPositionByJustification) {
    const DashRect item = {10, 20, 200, 100};
    const DashRectDouble rect = {10, 20, 50, 30};  // 30, 40 to 130, 70: W 100, H 30
    const struct {
        const char* name;
        // Horizontally 0 is left and 1 is right; vertically 2 is top and 3 is bottom; the other
        // codes tested centre. Right puts the text at 130 - 41 = 89, and centre at 30 + (100 - 41)
        // / 2 = 59.
        int32_t horz, vert, textWidth, textHeight;
        DashPoint expected;
    } cases[] = {
        {"left top", 0, 2, 41, 11, {30, 40}},
        {"right bottom", 1, 3, 41, 11, {89, 59}},
        {"centre by 4", 4, 4, 41, 11, {59, 49}},
        {"other codes centre", 2, 0, 41, 11, {59, 49}},
        {"more codes centre", -1, 1, 41, 11, {59, 49}},
        // A text wider and taller than the box: (100 - 105) / 2 is -2, not -3.
        {"halves toward zero", 4, 4, 105, 35, {28, 38}},
    };
    for (const auto& c : cases) {
        const TextAreaLayout layout = LayoutTextArea(item, DrawingLayoutArea(rect, c.horz, c.vert),
                                                     c.textWidth, c.textHeight);
        EXPECT_EQ(100, layout.fitWidth) << c.name;
        EXPECT_EQ(30, layout.fitHeight) << c.name;
        EXPECT_EQ((std::vector<int32_t>{30, 40, 130, 70}),
                  (std::vector<int32_t>{layout.x0, layout.y0, layout.x1, layout.y1}))
            << c.name;
        EXPECT_EQ(c.expected, layout.text) << c.name;
        EXPECT_FALSE(layout.rotated) << c.name;
        // The corners run from the top left to the top right, bottom right and bottom left. The
        // rotated test below names its corners in the same order.
        EXPECT_EQ((DashPoint{30, 40}), layout.corners[0]) << c.name;
        EXPECT_EQ((DashPoint{130, 40}), layout.corners[1]) << c.name;
        EXPECT_EQ((DashPoint{130, 70}), layout.corners[2]) << c.name;
        EXPECT_EQ((DashPoint{30, 70}), layout.corners[3]) << c.name;
    }
}

TEST(LayoutTextAreaTest, FarCornerComesFromTheSumOfPercents) {
    // x0 12.5 → 12, W 20.5 → 20, but x1 from 33 percent is 33, not 12 + 20.
    const DashRect item = {0, 0, 100, 100};
    const TextAreaLayout layout =
        LayoutTextArea(item, DrawingLayoutArea({12.5, 12.5, 20.5, 20.5}, 0, 2), 5, 5);
    int32_t fitWidth = 0, fitHeight = 0;
    // The fit box needs no text size, so it can be had before the text is measured. It must agree
    // with the layout's own fit size.
    TextAreaFitBox(item, {12.5, 12.5, 20.5, 20.5}, fitWidth, fitHeight);
    EXPECT_EQ(20, fitWidth);
    EXPECT_EQ(20, fitHeight);
    EXPECT_EQ(20, layout.fitWidth);
    EXPECT_EQ(12, layout.x0);
    // The far edge is 21 away from x0 while the fit width is 20, so neither can be derived from
    // the other.
    EXPECT_EQ(33, layout.x1);
    EXPECT_EQ(33, layout.y1);
}

TEST(LayoutTextAreaTest, RotatedAreaTurnsItsCornersAndTextAboutItsCentre) {
    // The area of 30, 40 to 130, 70 turns about 80, 55; the short pi leaves each coordinate a
    // little off the exact half turn, which the truncation shows.
    const TextAreaLayout layout =
        LayoutTextArea({10, 20, 200, 100}, DrawingLayoutArea({10, 20, 50, 30}, 0, 2, 180), 41, 11);
    EXPECT_TRUE(layout.rotated);
    // Corner 30, 40 lies at -50, -15 from the centre. The turn gives about 50.001, 14.995,
    // truncated to 50, 14, and so 130, 69.
    EXPECT_EQ((DashPoint{130, 69}), layout.corners[0]);
    EXPECT_EQ((DashPoint{31, 70}), layout.corners[1]);
    EXPECT_EQ((DashPoint{30, 41}), layout.corners[2]);
    EXPECT_EQ((DashPoint{129, 40}), layout.corners[3]);
    EXPECT_EQ((DashPoint{130, 69}), layout.text) << "the left-top text turns with the corner";
    // The unrotated rectangle stays for the caller's cache.
    EXPECT_EQ(30, layout.x0);
    EXPECT_EQ(70, layout.y1);

    // A quarter turn: the top-left corner goes to the top right.
    const TextAreaLayout quarter =
        LayoutTextArea({0, 0, 100, 100}, DrawingLayoutArea({0, 0, 20, 20}, 0, 2, 90), 4, 4);
    // The centre is 10, 10 and the corner's offset -10, -10 turns to about 9.9995, -10.0005.
    // Truncated to 9, -10 this gives 19, 0.
    EXPECT_EQ((DashPoint{19, 0}), quarter.corners[0]);
    EXPECT_EQ(quarter.corners[0], quarter.text);
}

TEST(TextAreaCacheTest, UsedOnlyForTheSameTextOnAnOpaqueCleanScreenDraw) {
    DashboardTextArea area;
    area.cache.valid = true;
    area.cache.text = "12.5";
    // This accepted call is the baseline; it also relies on a new area not being transparent.
    EXPECT_TRUE(CanUseTextAreaCache(area, "12.5", false, false));

    // Each row departs from the accepted call in one respect, so a refusal can be traced to that
    // condition. "12.50" is refused although it is the same number, because the texts are
    // compared.
    const struct {
        const char* name;
        const char* text;
        bool printing, dirty, transparent, valid;
    } refused[] = {
        {"other text", "12.6", false, false, false, true},
        {"longer text", "12.50", false, false, false, true},
        {"printing", "12.5", true, false, false, true},
        {"dirty", "12.5", false, true, false, true},
        {"transparent", "12.5", false, false, true, true},
        {"not valid", "12.5", false, false, false, false},
    };
    for (const auto& c : refused) {
        // The changes go to a copy, so that one row's flags do not reach the next.
        DashboardTextArea other = area;
        other.transparent_background = c.transparent;
        other.cache.valid = c.valid;
        EXPECT_FALSE(CanUseTextAreaCache(other, c.text, c.printing, c.dirty)) << c.name;
    }
}

}  // namespace
