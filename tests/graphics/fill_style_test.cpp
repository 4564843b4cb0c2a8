// Fills and hatch tiles, read back pixel by pixel at one device pixel per tile pixel (a
// canvas scaled by 5 with the hatch's 0.2 user units per tile pixel).
#include "graphics/fill_style.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/graphics/graphics_test_fixture.h"

namespace {

// Pure red and pure blue share no channel, so a pixel in which the two are blended matches neither
// constant and is noticed.
const RgbaColor kHatch(255, 0, 0, 255);
const RgbaColor kGround(0, 0, 255, 255);
constexpr uint32_t kHatchPixel = 0xFFFF0000u;
constexpr uint32_t kGroundPixel = 0xFF0000FFu;

// A size x size surface whose whole area is filled with the hatch at canvas scale 5.
struct Hatched {
    // At scale 5 a tile pixel of 0.2 units is one device pixel when the hatch scale is 1. The
    // rectangle of size / 5 units then covers the surface exactly. The default of 72 is a multiple
    // of 2, 4 and 8, so tiles of those sizes fit whole.
    explicit Hatched(int style, double scale = 1.0, int size = 72) : s(size, size) {
        FillStyle fill;
        fill.SetKind(kFillHatch);
        fill.SetHatchStyle(style);
        fill.SetHatchColor(kHatch);
        fill.SetColor(kGround);
        fill.SetHatchScale(scale);
        cairo_scale(s.cr(), 5, 5);
        cairo_rectangle(s.cr(), 0, 0, size / 5.0, size / 5.0);
        fill.Apply(s.cr(), false);
    }
    uint32_t operator()(int x, int y) const { return s.Pixel(x, y); }
    TestSurface s;
};

// Rows of 'X' (hatch colour) and '.' (background), repeated over the surface.
void ExpectTiled(const Hatched& h, const std::vector<std::string>& rows, int style) {
    int th = static_cast<int>(rows.size());
    int tw = static_cast<int>(rows[0].size());
    for (int y = 0; y < h.s.Height(); ++y) {
        for (int x = 0; x < h.s.Width(); ++x) {
            // The pattern is expected to start at the surface's corner: with a 2 x 2 tile, pixel
            // (3, 5) is compared with row 1, column 1. The rows must be non-empty and equally
            // long.
            uint32_t expected = rows[y % th][x % tw] == 'X' ? kHatchPixel : kGroundPixel;
            ASSERT_EQ(expected, h(x, y)) << "style " << style << " at " << x << ", " << y;
        }
    }
}

// Compares each pixel with those one period to the right and one period below. A multiple of the
// true period also passes, and a period as large as the surface passes without any comparison, so
// the tests also check that a smaller period fails.
bool RepeatsEvery(const Hatched& h, int period) {
    for (int y = 0; y + period < h.s.Height(); ++y) {
        for (int x = 0; x + period < h.s.Width(); ++x) {
            if (h(x, y) != h(x + period, y) || h(x, y) != h(x, y + period)) return false;
        }
    }
    return true;
}

TEST(FillStyleTest, DefaultFillsOpaqueWhite) {
    FillStyle fill;
    EXPECT_EQ(kFillSolid, fill.Kind());
    EXPECT_EQ(kHatchDiagonalCross, fill.HatchStyle());
    TestSurface s(8, 8);
    cairo_rectangle(s.cr(), 0, 0, 8, 8);
    fill.Apply(s.cr(), false);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) ASSERT_EQ(0xFFFFFFFFu, s.Pixel(x, y));
    }
    EXPECT_FALSE(cairo_has_current_point(s.cr()));
}

TEST(FillStyleTest, PreserveKeepsThePathForEveryKind) {
    // The 7 stands for an unknown kind, which is painted like a solid fill. Kind none paints
    // nothing, but must still clear the path when preserve is false.
    const int kinds[] = {kFillNone, kFillSolid, kFillHatch, 7};
    for (int kind : kinds) {
        for (bool preserve : {true, false}) {
            FillStyle fill;
            fill.SetKind(kind);
            TestSurface s(8, 8);
            cairo_rectangle(s.cr(), 0, 0, 8, 8);
            fill.Apply(s.cr(), preserve);
            EXPECT_EQ(preserve, cairo_has_current_point(s.cr())) << kind << " " << preserve;
            bool painted = (s.Pixel(4, 4) >> 24) != 0;
            EXPECT_EQ(kind != kFillNone, painted) << kind;  // 7 fills solid
        }
    }
}

TEST(FillStyleTest, StyleTwelveIsTheTwoByTwoChecker) { ExpectTiled(Hatched(12), {"X.", ".X"}, 12); }

TEST(FillStyleTest, StyleTwentyIsItsFiveRectangles) {
    // (0, 0, 2, 1), (1, 1, 2, 1), (2, 2, 2, 1), (0, 3, 1, 1), (3, 3, 1, 1)
    ExpectTiled(Hatched(20), {"XX..", ".XX.", "..XX", "X..X"}, 20);
}

TEST(FillStyleTest, TileSizeFollowsTheHatchScale) {
    Hatched one(5, 1.0, 80);
    EXPECT_TRUE(RepeatsEvery(one, 7));
    Hatched two(5, 2.0, 80);
    // Scale 2 makes each tile pixel 2 device pixels wide, so the 7-pixel tile repeats every 14.
    // The check for 7 would fail if the scale were ignored.
    EXPECT_TRUE(RepeatsEvery(two, 14));
    EXPECT_FALSE(RepeatsEvery(two, 7));
    // The checker at scale 2 repeats every 4 pixels, no longer every 2.
    Hatched checker(12, 2.0, 40);
    EXPECT_TRUE(RepeatsEvery(checker, 4));
    EXPECT_FALSE(RepeatsEvery(checker, 2));
    EXPECT_TRUE(RepeatsEvery(Hatched(12, 1.0, 40), 2));
}

TEST(FillStyleTest, InvertedPercentStylesExchangeTheColours) {
    // Paired by tile size: 8 x 8, 8 x 4, 4 x 4 and 4 x 2.
    const int pairs[4][2] = {{6, 17}, {7, 16}, {8, 15}, {9, 14}};
    for (const auto& pair : pairs) {
        Hatched plain(pair[0]);
        Hatched inverted(pair[1]);
        int hatchPixels = 0;
        for (int y = 0; y < 72; ++y) {
            for (int x = 0; x < 72; ++x) {
                uint32_t p = plain(x, y);
                // Only the two exact colours are allowed, since a blended edge pixel would have no
                // counterpart to exchange with.
                ASSERT_TRUE(p == kHatchPixel || p == kGroundPixel) << pair[0];
                uint32_t swapped = p == kHatchPixel ? kGroundPixel : kHatchPixel;
                ASSERT_EQ(swapped, inverted(x, y)) << pair[1] << " at " << x << ", " << y;
                hatchPixels += p == kHatchPixel;
            }
        }
        EXPECT_GT(hatchPixels, 0) << pair[0];
        // Fewer than half of the 5184 pixels may be in the hatch colour, which also fixes the
        // order within a pair: the first style is the sparse one and its partner the dense one.
        EXPECT_LT(hatchPixels, 72 * 72 / 2) << pair[0];
    }
}

TEST(FillStyleTest, StyleFortyFourHasEverySecondColumnInTheFillColour) {
    Hatched h(44, 1.0, 64);
    // Which parity the erased columns have is the rasteriser's choice; one of them is all
    // background and the other carries the diamond.
    int parity = h(0, 0) == kGroundPixel && h(0, 3) == kGroundPixel ? 0 : 1;
    bool hatchOnOthers = false;
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 64; ++y) {
            // The parity is guessed from two pixels of column 0. A wrong guess makes the check
            // below fail, as the columns with the diamond are not all background.
            if (x % 2 == parity) {
                ASSERT_EQ(kGroundPixel, h(x, y)) << x << ", " << y;
            } else {
                hatchOnOthers |= h(x, y) == kHatchPixel;
            }
        }
    }
    // Without this, a tile painted entirely in the fill colour would pass.
    EXPECT_TRUE(hatchOnOthers);
}

TEST(FillStyleTest, UnknownStylesAndAZeroScaleLeaveTheShapeUnfilled) {
    struct Case {
        // Style 53 is one past the last valid index, as styles run from 0 to 52. The last case
        // pairs a valid style with scale 0, which gives no usable pattern matrix. In each case the
        // path must still be used up and the context stay free of errors.
        int style;
        double scale;
    } cases[] = {{53, 1}, {-1, 1}, {1000, 1}, {5, 0}};
    for (const Case& c : cases) {
        Hatched h(c.style, c.scale, 20);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) ASSERT_EQ(0u, h(x, y)) << c.style;
        }
        EXPECT_FALSE(cairo_has_current_point(h.s.cr()));
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(h.s.cr())) << c.style;
    }
    TestSurface s(4, 4);
    EXPECT_EQ(nullptr, CreateHatchPattern(s.cr(), 53, kHatch, kGround));
    EXPECT_EQ(nullptr, GetHatchStyleInfo(-1));
}

// Every tile has the size of its record, is painted all over and repeats; the enlarged sheet
// of all 53 is written as hatch_tiles.png beside the test program's build folder.
TEST(FillStyleTest, EveryTileIsOpaqueAndTheSheetIsWritten) {
    // 24 * 5 = 120 pixels, plus a margin of 5 on each side.
    const int cell = 130;  // 24 x 24 tile pixels at 5 device pixels each, and a margin
    const int columns = 8;
    // The row count is rounded up: (53 + 7) / 8 gives 7 rows, so the sheet is 1040 x 910 pixels.
    TestSurface sheet(columns * cell, (kHatchStyleCount + columns - 1) / columns * cell);
    cairo_set_source_rgb(sheet.cr(), 0.5, 0.5, 0.5);
    cairo_paint(sheet.cr());
    int withBothColours = 0;
    for (int style = 0; style < kHatchStyleCount; ++style) {
        const HatchStyleInfo* info = GetHatchStyleInfo(style);
        ASSERT_NE(nullptr, info);
        EXPECT_FALSE(std::string(info->name).empty());
        cairo_pattern_t* pattern = CreateHatchPattern(sheet.cr(), style, kHatch, kGround);
        ASSERT_NE(nullptr, pattern) << style;
        EXPECT_EQ(CAIRO_EXTEND_REPEAT, cairo_pattern_get_extend(pattern));
        // Cairo lends this surface without adding a reference, so it is read while the pattern is
        // alive and is not destroyed here.
        cairo_surface_t* tile = nullptr;
        ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_pattern_get_surface(pattern, &tile));
        int w = cairo_image_surface_get_width(tile);
        int h = cairo_image_surface_get_height(tile);
        EXPECT_EQ(static_cast<int>(info->width), w) << style;
        EXPECT_EQ(static_cast<int>(info->height), h) << style;
        const unsigned char* data = cairo_image_surface_get_data(tile);
        int stride = cairo_image_surface_get_stride(tile);
        bool hatch = false, ground = false;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Rows are stepped by the stride, which can exceed w * 4 bytes, and each pixel is
                // read as one 32-bit value with alpha in the top byte.
                uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                EXPECT_EQ(0xFFu, p >> 24) << "style " << style << " at " << x << ", " << y;
                // The antialiased diagonals (2, 3, 5) blend the hatch colour into their edges.
                bool antialiased = style == 2 || style == 3 || style == 5;
                // In the antialiased styles any red at all counts as hatch, because their thin
                // lines need not contain a pixel of the pure colour.
                hatch |= antialiased ? ((p >> 16) & 0xFF) != 0 : p == kHatchPixel;
                ground |= p == kGroundPixel;
            }
        }
        withBothColours += hatch && ground;

        cairo_save(sheet.cr());
        // Style 10 goes to column 2 of row 1, so its tile starts at (265, 135).
        cairo_translate(sheet.cr(), (style % columns) * cell + 5, (style / columns) * cell + 5);
        cairo_scale(sheet.cr(), 5, 5);
        // The pattern is set after the translate and scale, which ties its origin to the corner of
        // the cell and enlarges each tile pixel to 5 x 5. The nearest filter below keeps these
        // squares sharp.
        cairo_set_source(sheet.cr(), pattern);
        cairo_pattern_set_filter(cairo_get_source(sheet.cr()), CAIRO_FILTER_NEAREST);
        cairo_rectangle(sheet.cr(), 0, 0, 24, 24);
        cairo_fill(sheet.cr());
        cairo_restore(sheet.cr());
        cairo_pattern_destroy(pattern);
    }
    EXPECT_EQ(kHatchStyleCount, withBothColours);
    std::string path = std::string(ORV_TEST_BINARY_DIR) + "/hatch_tiles.png";
    EXPECT_TRUE(sheet.WritePng(path.c_str())) << path;
}

TEST(FillStyleTest, CopiesAreIndependent) {
    FillStyle a;
    a.SetHatchScale(3);
    FillStyle b = a;
    // Changing the source after the copy shows that the copy has its own values: it keeps scale 3
    // and the default white and red.
    a.SetHatchScale(1);
    a.SetColor(RgbaColor(1, 2, 3, 4));
    EXPECT_EQ(3.0, b.HatchScale());
    EXPECT_EQ(255, b.Color().red);
    EXPECT_EQ(255, b.HatchColor().red);
    EXPECT_EQ(0, b.HatchColor().green);
}

}  // namespace
