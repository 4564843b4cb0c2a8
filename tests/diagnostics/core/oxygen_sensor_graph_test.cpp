#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "diagnostics/core/oxygen_sensor_graph.h"

namespace {

// Every test of this program sees only the graphics tests' fonts; fontconfig reads the
// variable when it first loads its configuration, so it is set before any test runs.
const bool kGraphFontsSelected = setenv("FONTCONFIG_FILE", ORV_TEST_FONTCONFIG_FILE, 1) == 0;

struct GraphRgb {
    int r, g, b;
};

// The opaque pixel at (x, y) of an image of order 4 (B, G, R, A in memory).
GraphRgb GraphAt(const CairoImage& image, int x, int y) {
    const uint8_t* p = image.GetPixels() + (static_cast<size_t>(y) * image.GetWidth() + x) * 4;
    return {p[2], p[1], p[0]};
}

bool GraphNear(const GraphRgb& a, const GraphRgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

bool Dark(const GraphRgb& c) { return c.r < 100 && c.g < 100 && c.b < 100; }

// Whether a pixel within `radius` of (x, y) has the colour.
bool ColourNear(const CairoImage& image, int x, int y, int radius, const GraphRgb& colour) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (GraphNear(GraphAt(image, x + dx, y + dy), colour, 12)) return true;
        }
    }
    return false;
}

// How many pixels of the row between x0 and x1 are dark.
int DarkInRow(const CairoImage& image, int y, int x0, int x1) {
    int count = 0;
    for (int x = x0; x < x1; ++x) count += Dark(GraphAt(image, x, y)) ? 1 : 0;
    return count;
}

const GraphRgb kBand{208, 208, 208};
const GraphRgb kGraphBackground{230, 230, 230};
const GraphRgb kSignal{255, 192, 0};

TEST(OxygenSensorGraph, At400x200TheTitleLinesBandAndSignalSitWhereTheyBelong) {
    ASSERT_TRUE(kGraphFontsSelected);
    const CairoImage image = OxygenSensorGraph::Render(400, 200);
    ASSERT_EQ(400, image.GetWidth());
    ASSERT_EQ(200, image.GetHeight());
    // Kept as a PNG to be looked at.
    CairoImage png = image;
    cairo_surface_t* surface = png.CreateSurface();
    EXPECT_EQ(CAIRO_STATUS_SUCCESS,
              cairo_surface_write_to_png(
                  surface,
                  (std::string(ORV_TEST_BINARY_DIR) + "/oxygen_sensor_example.png").c_str()));
    cairo_surface_destroy(surface);

    // The title's ink is centred on (200, 10).
    double sumX = 0, sumY = 0;
    int ink = 0;
    for (int y = 0; y < 25; ++y) {
        for (int x = 0; x < 400; ++x) {
            if (Dark(GraphAt(image, x, y))) {
                sumX += x;
                sumY += y;
                ++ink;
            }
        }
    }
    ASSERT_GT(ink, 50);
    EXPECT_NEAR(200.0, sumX / ink, 4.0);
    EXPECT_NEAR(10.0, sumY / ink, 2.0);

    // The two dashed lines at rows about 66.7 and 133.3: dark dashes along them, none on the
    // rows between; part of each row is a gap.
    for (double line : {200.0 / 3, 400.0 / 3}) {
        const int y = static_cast<int>(std::floor(line));
        const int dark = std::max(DarkInRow(image, y, 40, 360), DarkInRow(image, y + 1, 40, 360));
        EXPECT_GT(dark, 80) << line;
        EXPECT_LT(dark, 320) << line;
    }
    EXPECT_EQ(0, DarkInRow(image, 100, 28, 36));
    // Inside the band where no interval is painted, outside it the background.
    EXPECT_TRUE(GraphNear(kBand, GraphAt(image, 32, 100), 1));
    EXPECT_TRUE(GraphNear(kBand, GraphAt(image, 32, 80), 1));
    EXPECT_TRUE(GraphNear(kGraphBackground, GraphAt(image, 32, 50), 1));
    EXPECT_TRUE(GraphNear(kGraphBackground, GraphAt(image, 384, 100), 1));
    // The signal's first half-wave reaches y 80 of 100 at x 10 + 80 / 14.
    EXPECT_TRUE(ColourNear(image, 63, 160, 2, kSignal));
    // The first interval ($06, x 19.1 to 24.1) is painted below the signal only.
    EXPECT_TRUE(GraphNear({96, 96, 224}, GraphAt(image, 86, 184), 2));
    EXPECT_FALSE(GraphNear({96, 96, 224}, GraphAt(image, 86, 30), 30));
}

TEST(OxygenSensorGraph, TheSamePictureEveryTimeAndStretchedOnlyAcross) {
    const CairoImage first = OxygenSensorGraph::Render(400, 200);
    const CairoImage second = OxygenSensorGraph::Render(400, 200);
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_EQ(0, std::memcmp(first.GetPixels(), second.GetPixels(), 400 * 200 * 4));

    const CairoImage wide = OxygenSensorGraph::Render(800, 200);
    // The band keeps its fractions: x 8 % and y 40 % and 50 %.
    EXPECT_TRUE(GraphNear(kBand, GraphAt(wide, 64, 80), 1));
    EXPECT_TRUE(GraphNear(kBand, GraphAt(wide, 64, 100), 1));
    EXPECT_TRUE(GraphNear(kGraphBackground, GraphAt(wide, 64, 50), 1));
    const int y = static_cast<int>(std::floor(200.0 / 3));
    EXPECT_GT(std::max(DarkInRow(wide, y, 80, 720), DarkInRow(wide, y + 1, 80, 720)), 160);
}

TEST(OxygenSensorGraph, AnEmptyAreaDrawsNothing) {
    EXPECT_TRUE(OxygenSensorGraph::Render(0, 200).IsEmpty());
    EXPECT_TRUE(OxygenSensorGraph::Render(400, 0).IsEmpty());
    EXPECT_TRUE(OxygenSensorGraph::Render(-5, -5).IsEmpty());
    // On a context, an empty size leaves the surface as it was.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(surface);
    OxygenSensorGraph::DrawExample(cr, 0, 0);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int nonZero = 0;
    for (int i = 0; i < cairo_image_surface_get_stride(surface) * 4; ++i) nonZero += data[i] != 0;
    EXPECT_EQ(0, nonZero);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace
