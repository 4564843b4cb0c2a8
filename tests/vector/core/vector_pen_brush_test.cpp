// Pen and brush on RGB24 surfaces: dash pairs, kept paths, uniform widths, every fill style,
// the hatch and image tiles, patterns cairo cannot take, and the geometry change. Each drawing
// test leaves its picture as a PNG in the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphics/hatch_pattern.h"
#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_object.h"

namespace {

using vectortest::Blue;
using vectortest::CanvasSurface;
using vectortest::Green;
using vectortest::Red;

// Allows dash and gap lists to be written as literals; an empty list gives an empty array.
DoubleArray PenBrushList(std::initializer_list<double> values) {
    DoubleArray list;
    for (double v : values) list.Add(v);
    return list;
}

// An image of straight ARGB pixels, row by row.
CairoImage PenBrushImage(int width, int height, std::initializer_list<uint8_t> argb) {
    // Each pixel takes four bytes in the order alpha, red, green, blue, so {255, 0, 0, 255} is one
    // opaque blue pixel. The copy does not check the length: the list must hold exactly width *
    // height * 4 values.
    CairoImage image = CairoImage::CairoImageSized(width, height, kPixelOrderArgb);
    std::copy(argb.begin(), argb.end(), image.GetPixels());
    return image;
}

// "#" for an inked pixel, "-" for a white one, along row y from x0 to x1.
std::string PenBrushRun(const CanvasSurface& canvas, int y, int x0, int x1) {
    // A pixel counts as inked above half darkness, so faint antialiased edges read as white. x1 is
    // excluded: 0 to 12 gives twelve characters.
    std::string run;
    for (int x = x0; x < x1; ++x) run += canvas.Darkness(x, y) > 0.5 ? '#' : '-';
    return run;
}

// A dash and a gap at the same index form a pair, and a pair that lacks a usable length is
// dropped. For dashes 2, 0, 1 and gaps 1, 1 only (2, 1) remains: the second dash is zero and the
// third has no gap. The run is therefore "##-" repeated. With no pair left the line is solid.
TEST(VectorPenTest, DashPairsNeedBothLengths) {
    struct Case {
        const char* name;
        std::initializer_list<double> dashes, gaps;
        const char* run;
    } cases[] = {
        {"dash_2_0_1_gap_1_1", {2, 0, 1}, {1, 1}, "##-##-##-##-"},
        {"dash_0_gap_0", {0}, {0}, "############"},
        {"dash_3_no_gap", {3}, {}, "############"},
        {"dash_1_gap_2", {1}, {2}, "#--#--#--#--"},
        {"negative_gap_skipped", {2, 2}, {1, -1}, "##-##-##-##-"},
        {"dash_1_3_gap_1_2", {1, 3}, {1, 2}, "#-###--#-###"},
    };
    for (const auto& k : cases) {
        CanvasSurface canvas(100, 10);
        // Replaces the canvas's starting matrix, so that one unit is one pixel and the dash
        // lengths can be read straight from the run.
        cairo_identity_matrix(canvas.cr());
        ZandelPen pen;
        pen.SetUniformWidth(false);
        // Centred on y 5, a width of 4 covers rows 3 to 6 completely, so the sampled row 5 carries
        // full ink wherever a dash lies.
        pen.SetWidth(4);
        pen.SetDashes(PenBrushList(k.dashes), PenBrushList(k.gaps));
        cairo_move_to(canvas.cr(), 0, 5);
        cairo_line_to(canvas.cr(), 100, 5);
        pen.Stroke(canvas.Context());
        EXPECT_EQ(k.run, PenBrushRun(canvas, 5, 0, 12)) << k.name;
        // The pen clears its dash after the stroke so that later lines on the same context come
        // out solid, while the path is kept for further use by the caller.
        EXPECT_EQ(0, cairo_get_dash_count(canvas.cr())) << k.name << ": no dash is left";
        EXPECT_TRUE(cairo_has_current_point(canvas.cr())) << k.name << ": the path stays";
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr())) << k.name;
        canvas.WritePng(std::string("pen_") + k.name);
    }
}

// The context gets unusual settings first: a dash, width 7 and round caps. The pen has other
// values of its own, so if it set up the context before looking at its style, one of the checks
// below would notice.
TEST(VectorPenTest, TheTransparentStyleChangesNothing) {
    CanvasSurface canvas(100, 10);
    cairo_t* cr = canvas.cr();
    const double dashes[2] = {3, 1};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 0, 50);
    cairo_line_to(cr, 100, 50);
    ZandelPen pen;
    pen.SetStyle(kPenTransparent);
    pen.SetWidth(20);
    pen.Stroke(canvas.Context());
    EXPECT_EQ(2, cairo_get_dash_count(cr));
    EXPECT_EQ(7.0, cairo_get_line_width(cr));
    EXPECT_EQ(CAIRO_LINE_CAP_ROUND, cairo_get_line_cap(cr));
    EXPECT_TRUE(cairo_has_current_point(cr));
    EXPECT_EQ("------------", PenBrushRun(canvas, 5, 0, 12));
}

// The summed darkness across a line: its width in device pixels.
double PenBrushThickness(const CanvasSurface& canvas, bool horizontal, int at) {
    // For a horizontal line this walks down the column at x, for a vertical one along the row at
    // y. Partly covered pixels add their share: a width of 1.25 centred on a pixel border gives
    // 0.625 + 0.625.
    double sum = 0;
    int n = horizontal ? canvas.Height() : canvas.Width();
    for (int i = 0; i < n; ++i) {
        sum += horizontal ? canvas.Darkness(at, i) : canvas.Darkness(i, at);
    }
    return sum;
}

TEST(VectorPenTest, UniformWidthIsEvenUnderAnUnevenScale) {
    struct Case {
        bool uniform;
        double across, along;  // widths of a horizontal and a vertical line
    } cases[] = {{true, 1.25, 1.25}, {false, 0.5, 2.0}};
    for (const Case& k : cases) {
        CanvasSurface canvas(60, 60);
        cairo_identity_matrix(canvas.cr());
        cairo_scale(canvas.cr(), 2, 0.5);
        ZandelPen pen;
        pen.SetWidth(1);
        pen.SetUniformWidth(k.uniform);
        cairo_move_to(canvas.cr(), 2, 60);  // device y 30
        cairo_line_to(canvas.cr(), 28, 60);
        cairo_move_to(canvas.cr(), 15, 4);  // device x 30
        cairo_line_to(canvas.cr(), 15, 50);
        pen.Stroke(canvas.Context());
        const char* what = k.uniform ? "uniform" : "not uniform";
        // Column 10 and row 15 each cross just one of the two lines. The vertical one lies at
        // device x 30, the horizontal one at device y 30, so neither adds to the other's sum.
        EXPECT_NEAR(k.across, PenBrushThickness(canvas, true, 10), 0.02) << what;
        EXPECT_NEAR(k.along, PenBrushThickness(canvas, false, 15), 0.02) << what;
        canvas.WritePng(std::string("pen_uniform_") + (k.uniform ? "on" : "off"));
    }
}

TEST(VectorPenTest, CapsAndColour) {
    CanvasSurface canvas(100, 40);
    cairo_identity_matrix(canvas.cr());
    const int caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    for (int i = 0; i < 3; ++i) {
        ZandelPen pen;
        pen.SetCap(caps[i]);
        pen.SetWidth(8);
        pen.SetColor(RgbaColor(0, 0, 200, 255));
        // Stroking keeps the path. Without a fresh one, each pass would draw the earlier lines
        // again with the new cap.
        cairo_new_path(canvas.cr());
        cairo_move_to(canvas.cr(), 20 + 30 * i, 10);
        cairo_line_to(canvas.cr(), 20 + 30 * i, 30);
        pen.Stroke(canvas.Context());
        // Past the end of the line only round and square caps put ink.
        uint32_t beyond = canvas.Pixel(20 + 30 * i, 32);
        // The line ends at y 30 and the pen is 8 wide, so round and square caps reach 4 further,
        // to y 34. The sample at y 32 is inked for both and stays white for the butt cap.
        EXPECT_EQ(i == 0, beyond == 0xFFFFFFu) << "cap " << i;
    }
    // Blue 200 is 0xC8; the sample is in the middle of the first line, away from its edges.
    EXPECT_EQ(0x0000C8u, canvas.Pixel(20, 20));
    canvas.WritePng("pen_caps_butt_round_square");
}

TEST(VectorBrushTest, StylesFillSolidNothingGradientHatchOrImage) {
    // A chequered tile of two blues. Neither equals the green brush colour, so a patterned area
    // cannot pass for a solid one.
    CairoImage tile =
        PenBrushImage(2, 2, {255, 0, 160, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 160, 255});
    struct Case {
        int style;
        const char* name;
        bool solid;  // the whole area in the brush colour
        bool ink;    // anything drawn at all
    } cases[] = {
        {0, "style_0", true, true}, {1, "transparent", false, false},
        {2, "solid", true, true},   {3, "gradient", false, true},
        {4, "hatch", false, true},  {5, "image_pattern", false, true},
        {6, "style_6", true, true},
    };
    // Each brush receives the gradient, image and hatch settings alike, so the style alone decides
    // what is drawn. The numbers 0 and 6 fill solid just as 2 does, and only 1 draws nothing.
    for (const Case& k : cases) {
        CanvasSurface canvas(100, 100);
        ZandelBrush brush;
        brush.SetStyle(k.style);
        brush.SetColor(RgbaColor(0, 128, 0, 255));
        brush.SetGradientStyle(kGradientLinear);
        brush.SetGradientPoint1({10, 50});
        brush.SetGradientPoint2({90, 50});
        brush.SetImagePattern(tile);
        brush.SetImageScale(20);
        brush.SetHatchScale(5);
        cairo_rectangle(canvas.cr(), 10, 10, 80, 80);
        brush.Fill(canvas.Context());
        EXPECT_TRUE(cairo_has_current_point(canvas.cr())) << k.name << ": the path stays";
        // Three points along the diagonal must all have the brush colour, so a gradient or pattern
        // that happens to show it at one of them is not taken for solid.
        bool solid = canvas.Pixel(12, 12) == 0x008000u && canvas.Pixel(50, 50) == 0x008000u &&
                     canvas.Pixel(87, 87) == 0x008000u;
        EXPECT_EQ(k.solid, solid) << k.name;
        int inked = 0;
        // A grid of 20 by 20 samples inside the rectangle, since a hatch leaves white between its
        // lines and a single sample could miss the ink.
        for (int y = 10; y < 90; y += 4) {
            for (int x = 10; x < 90; x += 4) inked += canvas.Pixel(x, y) != 0xFFFFFFu;
        }
        EXPECT_EQ(k.ink, inked > 0) << k.name;
        EXPECT_EQ(0xFFFFFFu, canvas.Pixel(5, 5)) << k.name << ": only the path is filled";
        canvas.WritePng(std::string("brush_") + k.name);
    }
}

// The brush colour acts as the stop at the start of the axis, so one added stop is enough for a
// gradient. Stop offsets are percentages of the axis, which is 100 pixels long here.
TEST(VectorBrushTest, GradientStartsWithTheBrushColour) {
    struct Case {
        const char* name;
        double stopOffset;
        int middleRed;  // red at x 50
        int endRed;     // red at x 99
    } cases[] = {
        {"gradient_stop_50", 50, 0, 0},      // red -> blue at 50, reflected: blue to the end
        {"gradient_stop_150", 150, 128, 0},  // clamped to the end: half-way at 50
    };
    for (const Case& k : cases) {
        CanvasSurface canvas(100, 10);
        cairo_identity_matrix(canvas.cr());
        ZandelBrush brush;
        brush.SetStyle(kBrushGradient);
        brush.SetGradientStyle(kGradientLinear);
        brush.SetColor(RgbaColor(255, 0, 0, 255));
        brush.SetGradientPoint1({0, 0});
        brush.SetGradientPoint2({100, 0});
        ZandelColorStopArray stops;
        AppendColorStop(stops, k.stopOffset, RgbaColor(0, 0, 255, 255));
        brush.SetColorStops(stops);
        cairo_rectangle(canvas.cr(), 0, 0, 100, 10);
        brush.FillGradient(canvas.Context());
        // The first pixel's centre is half a pixel into the axis. With blue at 50 its red is about
        // 255 * (1 - 0.5 / 50) = 252, hence a lower bound and not exactly 255.
        EXPECT_GT(Red(canvas.Pixel(0, 5)), 250) << k.name;
        EXPECT_NEAR(k.middleRed, Red(canvas.Pixel(50, 5)), 4) << k.name;
        EXPECT_NEAR(k.endRed, Red(canvas.Pixel(99, 5)), 4) << k.name;
        EXPECT_GT(Blue(canvas.Pixel(99, 5)), 250) << k.name;
        canvas.WritePng(std::string("brush_") + k.name);
    }
}

// The smallest period with which the column's pixels repeat over the rows y0..y0 + 100.
int PenBrushRowPeriod(const CanvasSurface& canvas, int x, int y0, int maxPeriod) {
    // Periods are tried upwards, so the first that fits is the smallest; multiples of it would fit
    // too. A column of one colour gives 1, and 0 means that nothing up to maxPeriod fits. The
    // surface must have at least y0 + 100 + maxPeriod rows.
    for (int period = 1; period <= maxPeriod; ++period) {
        bool repeats = true;
        for (int y = y0; y < y0 + 100 && repeats; ++y) {
            repeats = canvas.Pixel(x, y) == canvas.Pixel(x, y + period);
        }
        if (repeats) return period;
    }
    return 0;
}

TEST(VectorBrushTest, HatchTilePixelsCoverAFifthOfAUnitTimesTheScale) {
    const HatchStyleInfo* info = GetHatchStyleInfo(0);  // horizontal lines
    ASSERT_NE(nullptr, info);
    // The tile's own height is the period in tile pixels, so the expectation follows the hatch
    // table instead of a fixed number.
    int tile = static_cast<int>(info->height);
    for (double scale : {1.0, 2.0}) {
        CanvasSurface canvas(40, 200);
        cairo_identity_matrix(canvas.cr());
        cairo_scale(canvas.cr(), 10, 10);  // one tile pixel: 2 * scale device pixels
        ZandelBrush brush;
        brush.SetStyle(kBrushHatch);
        brush.SetHatchStyle(0);
        brush.SetHatchScale(scale);
        brush.SetColor(RgbaColor(255, 255, 0, 255));
        // At ten pixels per unit this covers the whole 40 by 200 surface, so the period search
        // never meets an unfilled row.
        cairo_rectangle(canvas.cr(), 0, 0, 4, 20);
        brush.Fill(canvas.Context());
        // A tile pixel is 0.2 * scale units and a unit is 10 pixels. A tile 8 pixels high, for
        // example, would repeat every 16 rows at scale 1 and every 32 at scale 2.
        int expected = static_cast<int>(tile * 2 * scale);
        EXPECT_EQ(expected, PenBrushRowPeriod(canvas, 20, 0, 80)) << "scale " << scale;
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr()));
        canvas.WritePng(scale == 1.0 ? "brush_hatch_scale_1" : "brush_hatch_scale_2");
    }
}

TEST(VectorBrushTest, ImagePatternOpacityAndEmptyImage) {
    CairoImage blue = PenBrushImage(1, 1, {255, 0, 0, 255});
    struct Case {
        const char* name;
        bool empty;
        // Blue at opacity 128 over white leaves 127 of 255 in red and green, which is 0x7F.
        // Without an image the brush falls back to its plain colour, and the image opacity does
        // not weaken it.
        uint32_t expected;
    } cases[] = {
        {"image_opacity_128", false, 0x7F7FFF},
        {"image_empty", true, 0x008000},
    };
    for (const Case& k : cases) {
        CanvasSurface canvas(50, 50);
        ZandelBrush brush;
        brush.SetStyle(kBrushImagePattern);
        brush.SetColor(RgbaColor(0, 128, 0, 255));
        if (!k.empty) brush.SetImagePattern(blue);
        brush.SetImageOpacity(128);
        cairo_rectangle(canvas.cr(), 20, 20, 60, 60);
        brush.Fill(canvas.Context());
        uint32_t p = canvas.Pixel(25, 25);
        EXPECT_NEAR(Red(k.expected), Red(p), 1) << k.name;
        EXPECT_NEAR(Green(k.expected), Green(p), 1) << k.name;
        EXPECT_NEAR(Blue(k.expected), Blue(p), 1) << k.name;
        EXPECT_EQ(0xFFFFFFu, canvas.Pixel(5, 5)) << k.name << ": the clip is lifted afterwards";
        // The clip is gone: a later paint reaches the corner.
        cairo_set_source_rgb(canvas.cr(), 0, 0, 0);
        cairo_paint(canvas.cr());
        EXPECT_EQ(0u, canvas.Pixel(5, 5)) << k.name;
    }
}

TEST(VectorBrushTest, ImageTilesArePixelsOfATenthOfAUnitTurnedAboutACorner) {
    // Two columns: left red, right blue.
    CairoImage image = PenBrushImage(2, 1, {255, 255, 0, 0, 255, 0, 0, 255});
    struct Case {
        double rotation;
        // The turn is about a corner of the tile and not its middle, so after 180 degrees the blue
        // column lies where the red one was.
        uint32_t atOrigin;  // device pixel (2, 2): the image's first pixel unturned
    } cases[] = {{0, 0xFF0000}, {180, 0x0000FF}};
    for (const Case& k : cases) {
        CanvasSurface canvas(40, 40);
        cairo_identity_matrix(canvas.cr());
        cairo_scale(canvas.cr(), 10, 10);
        ZandelBrush brush;
        brush.SetStyle(kBrushImagePattern);
        brush.SetImagePattern(image);
        brush.SetImageScale(5);  // an image pixel is 0.5 units: 5 device pixels
        brush.SetImageRotation(k.rotation);
        cairo_rectangle(canvas.cr(), 0, 0, 4, 4);
        brush.Fill(canvas.Context());
        // Samples of a turned tile may differ in the last bit of a channel.
        auto near = [](uint32_t a, uint32_t b) {
            return std::abs(Red(a) - Red(b)) <= 2 && std::abs(Green(a) - Green(b)) <= 2 &&
                   std::abs(Blue(a) - Blue(b)) <= 2;
        };
        EXPECT_TRUE(near(k.atOrigin, canvas.Pixel(2, 2))) << k.rotation;
        // A column is 5 device pixels wide and the tile 10. Pixel 7 is thus in the other column
        // than pixel 2, and pixel 12 is in the same column one tile further on.
        EXPECT_FALSE(near(canvas.Pixel(2, 2), canvas.Pixel(7, 2))) << k.rotation;
        EXPECT_TRUE(near(canvas.Pixel(2, 2), canvas.Pixel(12, 2)))
            << k.rotation << ": the tile repeats";
    }
}

// One scale value goes into the hatch scale, the image scale and the gradient radius, and the
// style picks which of them matters. 1e-200 is positive and finite, but its square is below what a
// double can hold, so a matrix scaled by it has a zero determinant and no inverse.
TEST(VectorBrushTest, PatternsCairoCannotTakeFillNothingAndSpareTheContext) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    CairoImage tile = PenBrushImage(1, 1, {255, 0, 0, 255});
    struct Case {
        const char* what;
        int style;
        double scale;
        int hatchStyle;
    } cases[] = {
        {"hatch scale 0", kBrushHatch, 0, 5},
        {"hatch scale NaN", kBrushHatch, nan, 5},
        {"hatch scale inf", kBrushHatch, inf, 5},
        {"hatch style 53", kBrushHatch, 1, 53},
        {"hatch style -1", kBrushHatch, 1, -1},
        {"image scale 0", kBrushImagePattern, 0, 5},
        {"image scale NaN", kBrushImagePattern, nan, 5},
        {"image scale 1e-200", kBrushImagePattern, 1e-200, 5},
        {"gradient radius NaN", kBrushGradient, nan, 5},
    };
    for (const Case& k : cases) {
        CanvasSurface canvas(50, 50);
        ZandelBrush brush;
        brush.SetStyle(k.style);
        brush.SetHatchScale(k.scale);
        brush.SetHatchStyle(k.hatchStyle);
        brush.SetImagePattern(tile);
        brush.SetImageScale(k.scale);
        brush.SetGradientRadius2(k.scale);
        cairo_rectangle(canvas.cr(), 10, 10, 80, 80);
        brush.Fill(canvas.Context());
        // A cairo error is sticky: once a context has one, all later drawing on it is ignored. Bad
        // values must therefore be caught before they reach cairo.
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr())) << k.what;
        EXPECT_EQ(0xFFFFFFu, canvas.Pixel(25, 25)) << k.what << ": nothing filled";
        ZandelBrush solid;
        solid.SetColor(RgbaColor(0, 0, 0, 255));
        // No new rectangle is added. The second brush fills the path that the first one left in
        // place, so this also shows that a refused fill keeps the path.
        solid.Fill(canvas.Context());
        EXPECT_EQ(0u, canvas.Pixel(25, 25)) << k.what << ": the context still draws";
    }
}

// The factors 2 and 1 have the mean 1.5, and each size is multiplied by it: width 2 becomes 3,
// dashes 1 and 4 become 1.5 and 6, radius 10 becomes 15. Points go through the matrix instead, so
// (10, 20) becomes (20, 20).
TEST(VectorPenBrushTest, TransformGeometryScalesSizesByTheMeanFactor) {
    ZandelObject object;
    ZandelPen& pen = object.GetPen();
    pen.SetWidth(2);
    pen.SetDashes(PenBrushList({1, 4}), PenBrushList({2}));
    ZandelBrush& brush = object.GetBrush();
    brush.SetGradientRadius1(3);
    brush.SetGradientRadius2(10);
    brush.SetHatchScale(2);
    brush.SetImageScale(4);
    brush.SetGradientPoint1({10, 20});
    // Cleared after the setup, so that the dirty flag checked below can only come from the
    // geometry change.
    object.SetDirty(false);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 2, 1);
    object.TransformGeometry(m, 2, 1);
    EXPECT_TRUE(object.IsDirty());
    EXPECT_DOUBLE_EQ(3.0, pen.GetWidth());
    EXPECT_TRUE(pen.GetDashSizes().Equals(PenBrushList({1.5, 6})));
    EXPECT_TRUE(pen.GetGapSizes().Equals(PenBrushList({3})));
    EXPECT_DOUBLE_EQ(4.5, brush.GetGradientRadius1());
    EXPECT_DOUBLE_EQ(15.0, brush.GetGradientRadius2());
    EXPECT_DOUBLE_EQ(3.0, brush.GetHatchScale());
    EXPECT_DOUBLE_EQ(6.0, brush.GetImageScale());
    EXPECT_DOUBLE_EQ(20.0, brush.GetGradientPoint1().x);
    EXPECT_DOUBLE_EQ(20.0, brush.GetGradientPoint1().y);
}

// The axis starts at 45 degrees and the scale (2, 1) alone would map it to about 26.57. The brush
// settles half-way, at about 35.78 degrees.
TEST(VectorBrushTest, ALinearAxisTurnsHalfWayBackToItsDirection) {
    ZandelBrush brush;
    brush.SetStyle(kBrushGradient);
    brush.SetGradientStyle(kGradientLinear);
    brush.SetGradientPoint1({0, 0});
    brush.SetGradientPoint2({10, 10});
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 2, 1);
    brush.TransformGeometry(m, 2, 1);
    ZandelPoint p1 = brush.GetGradientPoint1();
    ZandelPoint p2 = brush.GetGradientPoint2();
    // The factor is 180 / pi, from radians to degrees.
    double degrees = std::atan2(p2.y - p1.y, p2.x - p1.x) * 57.29577951308232;
    double mapped = std::atan2(10.0, 20.0) * 57.29577951308232;
    EXPECT_NEAR((45 + mapped) / 2, degrees, 1e-6);
    // The mapped ends are (0, 0) and (20, 10), so their middle is (10, 5). The turn has to leave
    // that point where it is.
    EXPECT_NEAR(10.0, (p1.x + p2.x) / 2, 1e-6) << "turned about the mapped axis' middle";
    EXPECT_NEAR(5.0, (p1.y + p2.y) / 2, 1e-6);

    // A radial gradient's points only follow the matrix.
    brush.SetGradientStyle(kGradientRadial);
    // The points are set again because the first transform has already moved them.
    brush.SetGradientPoint1({0, 0});
    brush.SetGradientPoint2({10, 10});
    brush.TransformGeometry(m, 2, 1);
    EXPECT_DOUBLE_EQ(20.0, brush.GetGradientPoint2().x);
    EXPECT_DOUBLE_EQ(10.0, brush.GetGradientPoint2().y);
}

}  // namespace
