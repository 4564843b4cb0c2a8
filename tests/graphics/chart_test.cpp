// The chart's canvas, back buffer, element lists and plot area, rendered onto image surfaces.
#include "graphics/chart/chart.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/graphics/graphics_test_fixture.h"

namespace {

// Drops the alpha byte, so that a pixel compares with the colour constants below, which hold red,
// green and blue from the high byte down.
uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }
constexpr uint32_t kDefaultBackground = (226u << 16) | (230u << 8) | 238u;
constexpr uint32_t kChartWhite = 0xFFFFFF;

// Counts its destructions.
class CountedLegend : public ChartLegend {
public:
    // The counter is written in the destructor, so it must outlive the chart that owns the legend;
    // the test declares it outside the chart's block for that reason.
    explicit CountedLegend(int* deleted) : deleted_(deleted) {}
    ~CountedLegend() override { ++*deleted_; }

private:
    int* deleted_;
};

TEST(ChartCanvasTest, EmptyChartPaintsTheOpaqueBackground) {
    struct Case {
        RgbaColor background;
        uint32_t expected;
    };
    const Case cases[] = {
        {RgbaColor(226, 230, 238, 255), kDefaultBackground},
        {RgbaColor(226, 230, 238, 0), kDefaultBackground},  // alpha is not used
        {RgbaColor(10, 20, 30, 0), (10u << 16) | (20u << 8) | 30u},
    };
    for (const Case& c : cases) {
        Chart chart;
        // The first case leaves the chart untouched and so checks its built-in colour. Comparing
        // addresses works because the loop variable is a reference into the array.
        if (&c != &cases[0]) chart.SetBackgroundColor(c.background);
        TestSurface s(1000, 500);
        chart.Render(s.cr(), 1000, 500);
        for (int y = 0; y < 500; y += 7) {
            for (int x = 0; x < 1000; x += 13) {
                ASSERT_EQ(0xFF000000u | c.expected, s.Pixel(x, y)) << x << "," << y;
            }
        }
        // The sampled grid ends at column 988 and row 497, so the last corner needs a check of its
        // own.
        EXPECT_EQ(0xFF000000u | c.expected, s.Pixel(999, 499));
    }
}

// The canvas is 100 units each way, here 10 pixels per unit across and 5 down. An area from 10 to
// 90 units ends on whole pixels, so every pixel is either area or background, with no blended
// edge.
TEST(ChartCanvasTest, DefaultPlotAreaCoversColumns100To899AndRows50To449) {
    Chart chart;
    chart.AddPlotArea(new ChartPlotArea(&chart));
    TestSurface s(1000, 500);
    chart.Render(s.cr(), 1000, 500);
    // The axes are left out: the area alone.
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 1000; ++x) {
            bool inside = x >= 100 && x <= 899 && y >= 50 && y <= 449;
            ASSERT_EQ(inside ? kChartWhite : kDefaultBackground, Rgb(s.Pixel(x, y)))
                << x << "," << y;
        }
    }
    std::string path = std::string(ORV_TEST_BINARY_DIR) + "/chart_plot_area.png";
    EXPECT_TRUE(s.WritePng(path.c_str())) << path;
}

TEST(ChartCanvasTest, PlotAreaShadowIsAnLStripBelowAndRight) {
    Chart chart;
    auto* area = new ChartPlotArea(&chart);
    area->SetShadow(true);
    chart.AddPlotArea(area);
    chart.SetBackgroundColor(RgbaColor(255, 255, 255, 255));
    TestSurface s(1000, 1000);
    chart.Render(s.cr(), 1000, 1000);
    // Offset 0.5: 5 pixels below the bottom edge at 900 and right of the right edge at 900,
    // black at alpha 96 over white: 255 * (1 - 96 / 255) = 159.
    const uint32_t shade = (159u << 16) | (159u << 8) | 159u;
    EXPECT_EQ(shade, Rgb(s.Pixel(500, 902)));
    EXPECT_EQ(shade, Rgb(s.Pixel(902, 500)));
    // The corner must be shaded only once: two overlapping strips at alpha 96 would darken it to
    // 159 * 159 / 255, about 99.
    EXPECT_EQ(shade, Rgb(s.Pixel(902, 902)));
    EXPECT_EQ(kChartWhite, Rgb(s.Pixel(500, 906)));  // below the strip
    EXPECT_EQ(kChartWhite, Rgb(s.Pixel(102, 902)));  // the strip starts 0.5 in
    EXPECT_EQ(kChartWhite, Rgb(s.Pixel(902, 102)));
    EXPECT_EQ(kChartWhite, Rgb(s.Pixel(500, 500)));
}

TEST(ChartCanvasTest, BufferIsReusedAtOneSizeAndReplacedAtAnother) {
    Chart chart;
    TestSurface big(300, 200);
    chart.Render(big.cr(), 300, 200);
    cairo_surface_t* first = chart.GetBackBuffer().GetSurface();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(CAIRO_CONTENT_COLOR, cairo_surface_get_content(first));
    chart.Render(big.cr(), 300, 200);
    EXPECT_EQ(first, chart.GetBackBuffer().GetSurface());

    // A new size replaces the surface. The old pointer is not compared from here on, since the new
    // surface could be allocated at the same address; the size is checked instead.
    TestSurface small(120, 80);
    chart.Render(small.cr(), 120, 80);
    EXPECT_EQ(120, chart.GetBackBuffer().GetWidth());
    EXPECT_EQ(80, chart.GetBackBuffer().GetHeight());
    cairo_surface_t* second = chart.GetBackBuffer().GetSurface();
    EXPECT_EQ(120, cairo_image_surface_get_width(second));
    EXPECT_EQ(80, cairo_image_surface_get_height(second));
    EXPECT_EQ(0xFF000000u | kDefaultBackground, small.Pixel(119, 79));
}

TEST(ChartCanvasTest, ZeroSizeReturnsAtOnceAndLeavesTheContextUsable) {
    const int sizes[][2] = {{0, 100}, {100, 0}, {0, 0}, {-5, 10}};
    for (const auto& size : sizes) {
        Chart chart;
        TestSurface s(10, 10);
        chart.Render(s.cr(), size[0], size[1]);
        EXPECT_EQ(nullptr, chart.GetBackBuffer().GetSurface());
        // An error in a cairo context is permanent, so a failed call made for an empty size would
        // also spoil the later render at 10 x 10.
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(s.cr()));
        EXPECT_EQ(0u, s.Pixel(5, 5));
        // A later render at a real size works.
        chart.Render(s.cr(), 10, 10);
        EXPECT_EQ(0xFF000000u | kDefaultBackground, s.Pixel(5, 5));
    }
}

TEST(ChartCanvasTest, BufferGoesUnderTheContextsMatrixAndTheContextIsRestored) {
    Chart chart;
    TestSurface s(60, 40);
    cairo_translate(s.cr(), 20, 10);  // an origin set by the caller
    cairo_matrix_t before;
    cairo_get_matrix(s.cr(), &before);
    // With the origin at (20, 10), a 30 x 20 render covers columns 20 to 49 and rows 10 to 29. The
    // pixels tested are the first and last inside this area and some just outside it, which must
    // stay transparent.
    chart.Render(s.cr(), 30, 20);
    EXPECT_EQ(0u, s.Pixel(19, 15));
    EXPECT_EQ(0u, s.Pixel(25, 9));
    EXPECT_EQ(0xFF000000u | kDefaultBackground, s.Pixel(20, 10));
    EXPECT_EQ(0xFF000000u | kDefaultBackground, s.Pixel(49, 29));
    EXPECT_EQ(0u, s.Pixel(50, 30));
    cairo_matrix_t after;
    cairo_get_matrix(s.cr(), &after);
    EXPECT_EQ(before.x0, after.x0);
    EXPECT_EQ(before.y0, after.y0);
}

TEST(ChartCanvasTest, ListsOwnTheirElementsAndIgnoreIndicesOutOfRange) {
    int deleted = 0;
    {
        Chart chart;
        for (int i = 0; i < 6; ++i) chart.AddLegend(new CountedLegend(&deleted));
        chart.GetLegend(1)->SetName("Second");
        chart.RemoveLegend(6);  // equal to the count
        EXPECT_EQ(6u, chart.GetLegendCount());
        EXPECT_EQ(0, deleted);
        chart.RemoveLegend(0);
        EXPECT_EQ(1, deleted);
        EXPECT_EQ(5u, chart.GetLegendCount());
        // Removing index 0 moves the later legends down by one, so the legend named at index 1 is
        // now found at 0. The search below also ignores case.
        EXPECT_TRUE(chart.GetLegend(0)->GetName().EqualsText("Second"));
        EXPECT_EQ(chart.GetLegend(0), chart.FindLegend("SECOND"));
        EXPECT_EQ(nullptr, chart.FindLegend("Third"));
        chart.AddTextItem(new ChartTextItem);
        chart.AddPicture(new ChartPictureItem);
        chart.RemoveTextItem(3);
        EXPECT_EQ(1u, chart.GetTextItemCount());
        chart.ClearPictures();
        EXPECT_EQ(0u, chart.GetPictureCount());
    }
    // One legend was deleted by RemoveLegend and five by the chart's destructor; a larger count
    // would mean a double delete.
    EXPECT_EQ(6, deleted);  // the rest went with the chart
}

TEST(ChartCanvasTest, TextItemsLieAboveLegendsAndPictures) {
    Chart chart;
    auto* legend = new ChartLegend;  // box 75..95 x 5..20
    legend->SetAutomatic(2);
    chart.AddLegend(legend);
    // The text is added before the picture at the same position, so it can only end up on top if
    // the drawing order goes by kind of element and not by time of adding.
    auto* text = new ChartTextItem;
    text->SetText("I");
    text->SetPosition({85, 12});
    text->GetTextStyle().SetSize(10, 10);
    text->GetFillStyle().SetColor(RgbaColor(0, 160, 0, 255));
    chart.AddTextItem(text);
    auto* picture = new ChartPictureItem;  // an empty image: a white placeholder box
    picture->SetPosition({85, 12});
    picture->SetSize({6, 6});
    chart.AddPicture(picture);
    TestSurface s(400, 400);
    chart.Render(s.cr(), 400, 400);
    int count = 0;
    // At 4 pixels per unit the legend box spans columns 300 to 379 and rows 20 to 79, the area
    // scanned here.
    for (int y = 20; y < 80; ++y) {
        for (int x = 300; x < 380; ++x) {
            uint32_t p = s.Pixel(x, y);
            // The text colour (0, 160, 0) passes both limits, while the white of the box and
            // picture fails on red. The low count of 20 leaves room for differences between fonts.
            if (((p >> 8) & 0xFF) > 120 && ((p >> 16) & 0xFF) < 60) ++count;
        }
    }
    EXPECT_GT(count, 20);
}

}  // namespace
