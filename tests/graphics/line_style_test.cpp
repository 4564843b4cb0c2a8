// Colours and strokes, measured by the pixels they cover on ARGB32 image surfaces.
#include "graphics/line_style.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/graphics/graphics_test_fixture.h"

namespace {

// 1/255 as a double. The colour tests compare with EXPECT_EQ, so a channel has to be the byte
// times this factor to the last bit; a result that differs by one rounding fails.
constexpr double kChannel = 0.00392156862745098;

// Coverage summed across a horizontal line (down one column) and across a vertical line
// (along one row), both stroked with the style under the context's current matrix.
struct CrossSums {
    double horizontal;
    double vertical;
};
// End points are divided by the scale, so the line lies at the same device place for every matrix:
// from 4 to 60 along 32.5. Row or column 32 crosses it far from its ends, and the coverage summed
// there is the line's width in device pixels. Each direction has its own surface, so neither line
// adds to the other's sum.
CrossSums StrokeCoverage(double sx, double sy, const LineStyle& style) {
    CrossSums sums{0, 0};
    {
        TestSurface s(64, 64);
        cairo_scale(s.cr(), sx, sy);
        cairo_move_to(s.cr(), 4 / sx, 32.5 / sy);
        cairo_line_to(s.cr(), 60 / sx, 32.5 / sy);
        style.Apply(s.cr(), false);
        for (int y = 0; y < 64; ++y) sums.horizontal += s.Coverage(32, y);
    }
    {
        TestSurface s(64, 64);
        cairo_scale(s.cr(), sx, sy);
        cairo_move_to(s.cr(), 32.5 / sx, 4 / sy);
        cairo_line_to(s.cr(), 32.5 / sx, 60 / sy);
        style.Apply(s.cr(), false);
        for (int x = 0; x < 64; ++x) sums.vertical += s.Coverage(x, 32);
    }
    return sums;
}

TEST(LineStyleTest, WidthIsTheSameInEveryDirectionUnderAStretchedMatrix) {
    LineStyle style;  // width 0.25, opaque black, butt caps
    // The expected width is 0.25 times the mean of the two scales: for 4 and 2 that is 0.25 * 3 =
    // 0.75, whichever way the line runs. A plain cairo stroke under that matrix would give 0.5 for
    // the horizontal line and 1 for the vertical one.
    struct Case {
        double sx, sy, expected;
    } cases[] = {{4, 2, 0.75}, {1, 1, 0.25}, {2, 4, 0.75}, {10, 10, 2.5}};
    for (const Case& c : cases) {
        CrossSums sums = StrokeCoverage(c.sx, c.sy, style);
        EXPECT_NEAR(c.expected, sums.horizontal, 0.03) << c.sx << " x " << c.sy;
        EXPECT_NEAR(c.expected, sums.vertical, 0.03) << c.sx << " x " << c.sy;
    }
}

TEST(LineStyleTest, UserLengthToDeviceUsesTheMeanAxisLength) {
    TestSurface s(4, 4);
    EXPECT_DOUBLE_EQ(3.0, UserLengthToDevice(s.cr(), 3.0));
    // A mirrored axis counts by its length, not its sign: (4 + 2) / 2 = 3.
    cairo_scale(s.cr(), 4, -2);
    EXPECT_DOUBLE_EQ(3.0, UserLengthToDevice(s.cr(), 1.0));
    // A rotation changes neither axis.
    cairo_identity_matrix(s.cr());
    cairo_rotate(s.cr(), 0.7);
    cairo_scale(s.cr(), 5, 1);
    EXPECT_NEAR(3.0, UserLengthToDevice(s.cr(), 1.0), 1e-12);

    cairo_matrix_t shear;
    cairo_matrix_init(&shear, 1, 0, 1, 1, 0, 0);  // x' = x + y
    double major = 0, minor = 0;
    MatrixAxisLengths(shear, &major, &minor);
    // The singular values of [[1, 1], [0, 1]]: the golden ratio and its inverse.
    EXPECT_NEAR((1 + std::sqrt(5.0)) / 2, major, 1e-12);
    EXPECT_NEAR((std::sqrt(5.0) - 1) / 2, minor, 1e-12);
    // A matrix that collapses everything must give exact zeros, not NaN from a division or a root.
    cairo_matrix_t flat;
    cairo_matrix_init(&flat, 0, 0, 0, 0, 0, 0);
    MatrixAxisLengths(flat, &major, &minor);
    EXPECT_EQ(0.0, major);
    EXPECT_EQ(0.0, minor);
}

TEST(LineStyleTest, DashPairsWithAZeroPartAreDropped) {
    LineStyle style;
    style.SetWidth(1);
    DoubleArray dashes, gaps;
    // Three dashes meet two gaps: (3, 1) is whole, (0, 1) has a zero part, and the last dash, 2,
    // has no gap to pair with.
    dashes.Add(3);
    dashes.Add(0);
    dashes.Add(2);
    gaps.Add(1);
    gaps.Add(1);
    style.SetDashes(dashes, gaps);

    TestSurface s(40, 4);
    // A line of width 1 centred on y 1.5 fills row 1 exactly, so each pixel there is either fully
    // covered or blank.
    cairo_move_to(s.cr(), 0, 1.5);
    cairo_line_to(s.cr(), 40, 1.5);
    style.Apply(s.cr(), false);
    // Only the pair (3, 1) is left: runs of 3 drawn pixels and 1 blank one.
    for (int x = 0; x < 40; ++x) {
        EXPECT_NEAR(x % 4 < 3 ? 1.0 : 0.0, s.Coverage(x, 1), 0.01) << "x " << x;
    }
    // The dash pattern must not stay behind in the context, where it would break up the next
    // stroke.
    EXPECT_EQ(0, cairo_get_dash_count(s.cr()));
}

TEST(LineStyleTest, ApplyLeavesColourCapAndWidthButNoDashOrMatrixChange) {
    LineStyle style;
    style.SetColor(RgbaColor(10, 20, 30, 255));
    style.SetCap(CAIRO_LINE_CAP_ROUND);
    style.SetWidth(0.5);
    DoubleArray dashes, gaps;
    dashes.Add(2);
    gaps.Add(2);
    style.SetDashes(dashes, gaps);

    TestSurface s(20, 20);
    cairo_scale(s.cr(), 4, 2);
    cairo_move_to(s.cr(), 1, 1);
    cairo_line_to(s.cr(), 4, 4);
    style.Apply(s.cr(), false);
    EXPECT_EQ(0, cairo_get_dash_count(s.cr()));
    // The width left behind is the style's own value in user units, although the scale here is 4
    // by 2.
    EXPECT_DOUBLE_EQ(0.5, cairo_get_line_width(s.cr()));
    EXPECT_EQ(CAIRO_LINE_CAP_ROUND, cairo_get_line_cap(s.cr()));
    cairo_matrix_t m;
    cairo_get_matrix(s.cr(), &m);
    EXPECT_EQ(4.0, m.xx);
    EXPECT_EQ(2.0, m.yy);
    double r, g, b, a;
    // cairo_pattern_get_rgba succeeds only for a solid colour source, so this also proves the kind
    // of source that was set; without it r to a would be read unset.
    ASSERT_EQ(CAIRO_STATUS_SUCCESS,
              cairo_pattern_get_rgba(cairo_get_source(s.cr()), &r, &g, &b, &a));
    EXPECT_EQ(10 * kChannel, r);
    EXPECT_EQ(30 * kChannel, b);
    // Apply was called without preserve, so the path has to be gone.
    EXPECT_FALSE(cairo_has_current_point(s.cr()));
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(s.cr()));
}

TEST(LineStyleTest, StyleNoneDrawsNothingAndClearsThePathOnlyWithoutPreserve) {
    for (bool preserve : {true, false}) {
        LineStyle style;
        style.SetStyle(kLineNone);
        style.SetWidth(4);
        EXPECT_TRUE(style.IsNone());
        TestSurface s(10, 10);
        cairo_rectangle(s.cr(), 2, 2, 6, 6);
        style.Apply(s.cr(), preserve);
        EXPECT_EQ(preserve, cairo_has_current_point(s.cr())) << preserve;
        // cairo reports a rectangle as six elements: a move, three lines, a close and the move
        // that cairo adds after a close.
        EXPECT_EQ(preserve ? 6u : 0u, CopyPathElements(s.cr()).size()) << preserve;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) ASSERT_EQ(0u, s.Pixel(x, y));
        }
    }
    // A solid style with preserve keeps the path for a following fill.
    LineStyle solid;
    TestSurface s(10, 10);
    cairo_rectangle(s.cr(), 2, 2, 6, 6);
    solid.Apply(s.cr(), true);
    EXPECT_TRUE(cairo_has_current_point(s.cr()));
    // The default width of 0.25 is centred on the edge at x 2, so about 0.125 of pixel column 2 is
    // covered: little, but not zero.
    EXPECT_GT(s.Coverage(2, 5), 0.0);
}

TEST(LineStyleTest, CopiesAreIndependent) {
    LineStyle a;
    DoubleArray dashes, gaps;
    dashes.Add(1);
    gaps.Add(2);
    a.SetDashes(dashes, gaps);
    LineStyle b(a);
    // The source's dashes and width change after the copy was made. The copy must keep its one
    // dash and the default width of 0.25.
    dashes.Add(5);
    a.SetDashes(dashes, gaps);
    a.SetWidth(3);
    EXPECT_EQ(1u, b.Dashes().Count());
    EXPECT_EQ(0.25, b.Width());
    // Self-assignment must not empty the dash list before copying from it.
    b = b;
    EXPECT_EQ(1u, b.Dashes().Count());
}

TEST(RgbaColorTest, BlendWeighsEachChannelAndClampsOnlyTheResult) {
    // Each channel is first * (1 - t) + second * t, and t itself may lie outside 0..1. With t = 2,
    // 100 and 200 give 300, cut to 255; with t = -1, 100 and 50 give 150, while 10 and 60 give
    // -40, raised to 0. Half of 255 is 127.5 and ends as 127, so the fraction is dropped.
    struct Case {
        double t;
        RgbaColor first, second, expected;
    } cases[] = {
        {0.5, {255, 0, 0, 255}, {0, 255, 0, 255}, {127, 127, 0, 255}},
        {2, {100, 100, 100, 255}, {200, 200, 200, 255}, {255, 255, 255, 255}},
        {0, {1, 2, 3, 4}, {200, 200, 200, 200}, {1, 2, 3, 4}},
        {1, {1, 2, 3, 4}, {200, 201, 202, 203}, {200, 201, 202, 203}},
        {-1, {100, 10, 0, 255}, {50, 60, 0, 255}, {150, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        RgbaColor r = RgbaColor::Blend(c.t, c.first, c.second);
        EXPECT_EQ(c.expected.red, r.red) << c.t;
        EXPECT_EQ(c.expected.green, r.green) << c.t;
        EXPECT_EQ(c.expected.blue, r.blue) << c.t;
        EXPECT_EQ(c.expected.alpha, r.alpha) << c.t;
    }
    RgbaColor black;
    EXPECT_EQ(255, black.alpha);
    EXPECT_EQ(0, black.red);
}

TEST(RgbaColorTest, SetSourcePassesExactFractionsAndAlphaOnlyWhenNotOpaque) {
    // The two colours differ only in alpha, 255 against 254, the smallest step from opaque to not
    // opaque.
    struct Case {
        RgbaColor color;
        double alpha;
    } cases[] = {{{10, 128, 255, 255}, 1.0}, {{10, 128, 255, 254}, 254 * kChannel}};
    for (const Case& c : cases) {
        TestSurface s(1, 1);
        c.color.SetSource(s.cr());
        double r, g, b, a;
        ASSERT_EQ(CAIRO_STATUS_SUCCESS,
                  cairo_pattern_get_rgba(cairo_get_source(s.cr()), &r, &g, &b, &a));
        EXPECT_EQ(10 * kChannel, r);
        EXPECT_EQ(128 * kChannel, g);
        EXPECT_EQ(255 * kChannel, b);
        EXPECT_EQ(c.alpha, a);
    }
    // Makes sure the two alphas expected above really are different doubles, so the second case
    // cannot pass with an opaque source.
    EXPECT_LT(254 * kChannel, 1.0);
}

TEST(MarchingAntsTest, OffsetStepsByTwoEachPeriodAndWraps) {
    // The offset is twice the number of whole periods passed and starts again at 20. 950 / 100
    // gives 9 steps and 18; 1000 / 100 gives 10 steps, hence 20 and so 0; 1234567 / 100 gives
    // 12345 steps, of which 5 count after wrapping, so 10. A period of 0 gives 0 instead of
    // dividing.
    struct Case {
        int64_t now;
        uint32_t period;
        double offset;
    } cases[] = {{0, 100, 0},    {99, 100, 0},       {100, 100, 2}, {950, 100, 18},
                 {1000, 100, 0}, {1234567, 100, 10}, {5, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.offset, MarchingAntsOffset(c.now, c.period)) << c.now << "/" << c.period;
    }
}

TEST(MarchingAntsTest, TwoColoursShareTheOutlineAndThePathIsConsumed) {
    TestSurface s(60, 6);
    cairo_scale(s.cr(), 2, 2);  // the outline stays about one device pixel wide
    // User y 1.25 is device y 2.5, the middle of row 2, so an outline one pixel wide fills that
    // row alone and its pixels carry pure colours.
    cairo_move_to(s.cr(), 0, 1.25);
    cairo_line_to(s.cr(), 30, 1.25);
    RgbaColor red(255, 0, 0, 255), blue(0, 0, 255, 255);
    DrawMarchingAntsAt(s.cr(), red, blue, 100, 0);
    EXPECT_FALSE(cairo_has_current_point(s.cr()));
    EXPECT_EQ(0, cairo_get_dash_count(s.cr()));
    // Row 2 (device y 2.5): 10 red pixels, then 10 blue, repeating.
    for (int x = 0; x < 60; ++x) {
        uint32_t expected = (x / 10) % 2 == 0 ? 0xFFFF0000u : 0xFF0000FFu;
        // Exact equality means that the two colours meet on pixel borders, with no blended pixel
        // and no gap between the runs.
        EXPECT_EQ(expected, s.Pixel(x, 2)) << "x " << x;
    }
    // Row 0 stays fully transparent: the outline does not spread with the scale.
    EXPECT_EQ(0u, s.Pixel(30, 0));
}

}  // namespace
