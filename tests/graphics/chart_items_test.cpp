// Chart text and picture items on a 400 x 400 surface with the 0..100 canvas (4 pixels per
// unit), read back pixel by pixel. Text without an installed face is drawn in "Default
// Internal" (see font_lookup_test.cpp for the tests' fonts).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "graphics/chart/chart_picture_item.h"
#include "graphics/chart/chart_text_item.h"
#include "tests/graphics/graphics_test_fixture.h"

namespace {

// Both the side of the test surfaces in pixels and the pixel size handed to Draw, Measure and
// BuildPath. The expected pixels written as plain numbers below (120, 200, 239 and so on) are
// worked out for 400, so they have to change along with it.
constexpr int kSide = 400;
constexpr double kScale = kSide / 100.0;

// A transparent 400 x 400 surface with the canvas matrix set.
struct ItemsCanvas {
    // The scale goes on once the surface exists and stays for the canvas's lifetime, so items draw
    // in 0..100 units while the checks read pixels: a position of 30 units is looked for at pixel
    // 30 * 4 = 120.
    ItemsCanvas() : s(kSide, kSide) { cairo_scale(s.cr(), kScale, kScale); }
    cairo_t* cr() const { return s.cr(); }
    TestSurface s;
};

// The shifts rely on pixels being 0xAARRGGBB. The colour channels arrive already multiplied by
// alpha, so pure red at half opacity reads about 128 in both alpha and red, and black reads 0 in
// all three colours at any alpha.
uint8_t Alpha(uint32_t pixel) { return pixel >> 24; }
uint8_t Red(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
uint8_t Green(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
uint8_t Blue(uint32_t pixel) { return pixel & 0xFF; }

// The summed difference of coverage between b and a mapped by where(x, y) -> (x', y') of b,
// relative to a's ink.
template <typename Map>
double MappedDifference(const TestSurface& a, const TestSurface& b, Map where) {
    // Sums over the inked pixels of a. A perfect match gives 0, and a b that is blank at all the
    // mapped places gives 1. Ink of b that no inked pixel of a maps to goes uncounted, so a low
    // result does not prove that b holds nothing more.
    double diff = 0.0;
    double mass = 0.0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            double ca = a.Coverage(x, y);
            // Skipping blank pixels also keeps the map from being asked about places that would
            // turn to coordinates outside the surface: with 239 - y, row 300 would give column
            // -61.
            if (ca == 0.0) continue;
            int bx = 0;
            int by = 0;
            where(x, y, &bx, &by);
            diff += std::abs(ca - b.Coverage(bx, by));
            mass += ca;
        }
    }
    // A blank a counts as a complete mismatch, so text that failed to draw cannot pass a "less
    // than" check or cause a division by zero.
    return mass > 0.0 ? diff / mass : 1.0;
}

TEST(ChartTextItemTest, DefaultIsBlackTextCentredOnItsAnchor) {
    ChartTextItem item;
    EXPECT_EQ(30.0, item.GetPosition().x);
    EXPECT_EQ(30.0, item.GetPosition().y);
    EXPECT_EQ(kJustifyCenter, item.GetHorzJustification());
    EXPECT_EQ(kJustifyCenter, item.GetVertJustification());
    EXPECT_STREQ("Text String", item.GetText().c_str());
    EXPECT_EQ(0.0, item.GetRotation());
    EXPECT_STREQ("Arial", item.GetTextStyle().GetFaceName().c_str());
    EXPECT_EQ(2.0, item.GetTextStyle().GetHeight());
    EXPECT_TRUE(item.GetLineStyle().IsNone());
    // The outline keeps a width although its style is none, so switching the style on later gives
    // a line of 0.1 units without setting a width.
    EXPECT_EQ(0.1, item.GetLineStyle().Width());

    ItemsCanvas c;
    item.Draw(c.cr(), kSide, kSide);
    EXPECT_TRUE(CopyPathElements(c.cr()).empty());  // stroked without preserve
    InkBox box = InkBounds(c.s, 0.02);
    ASSERT_FALSE(box.empty);
    EXPECT_NEAR(120.0, box.CentreX(), 2.0);
    EXPECT_NEAR(120.0, box.CentreY(), 2.0);
    EXPECT_GT(box.right - box.left, 40);  // about 5.6 em of 8 pixels
    EXPECT_LT(box.bottom - box.top, 12);
    int solid = 0;
    // The edges of an InkBox are inclusive, hence <= here and the + 1 wherever a width is computed
    // from one.
    for (int y = box.top; y <= box.bottom; ++y) {
        for (int x = box.left; x <= box.right; ++x) {
            uint32_t p = c.s.Pixel(x, y);
            ASSERT_EQ(0u, p & 0x00FFFFFFu) << x << ", " << y;  // black at every coverage
            if (Alpha(p) >= 160) ++solid;
        }
    }
    EXPECT_GT(solid, 20);  // stems are under a pixel wide at this size
}

TEST(ChartTextItemTest, RotationTurnsTheTextAboutItsAnchor) {
    // Draws at the default anchor (30, 30), which is pixel (120, 120). The save and restore keep
    // the scale from outliving the call, and letters of 6 units, 24 pixels, leave enough ink to
    // compare.
    auto draw = [](double degrees, TestSurface* s) {
        ChartTextItem item;
        item.GetTextStyle().SetSize(6.0, 6.0);
        item.SetRotation(degrees);
        cairo_save(s->cr());
        cairo_scale(s->cr(), kScale, kScale);
        item.Draw(s->cr(), kSide, kSide);
        cairo_restore(s->cr());
    };
    TestSurface flat(kSide, kSide), clockwise(kSide, kSide), counter(kSide, kSide);
    draw(0.0, &flat);
    draw(90.0, &clockwise);
    draw(-90.0, &counter);
    // Turning clockwise on screen (y down) about (120, 120) takes pixel (x, y) to
    // (239 - y, x); the other way to (y, 239 - x).
    auto cw = [](int x, int y, int* bx, int* by) {
        *bx = 239 - y;
        *by = x;
    };
    // The 239 comes from turning pixel centres about 120: x + 0.5 goes to 240 - (x + 0.5), which
    // is the centre of pixel 239 - x. For example (100, 130) lies (-19.5, 10.5) from the anchor,
    // turns to (10.5, 19.5) and lands on pixel (130, 139).
    auto ccw = [](int x, int y, int* bx, int* by) {
        *bx = y;
        *by = 239 - x;
    };
    // Turned glyphs are rasterised afresh, so their edge pixels differ a little from the flat
    // ones; the 0.1 leaves room for that.
    EXPECT_LT(MappedDifference(flat, clockwise, cw), 0.1);
    EXPECT_LT(MappedDifference(flat, counter, ccw), 0.1);
    // Text turned by 90 and by -90 covers nearly the same upright box, so the box checks below
    // cannot tell the two apart. Requiring the opposite map to fit badly is what catches a wrong
    // sign of rotation.
    EXPECT_GT(MappedDifference(flat, clockwise, ccw), 0.5);
    EXPECT_GT(MappedDifference(flat, counter, cw), 0.5);
    for (const TestSurface* s : {&clockwise, &counter}) {
        InkBox box = InkBounds(*s, 0.02);
        EXPECT_NEAR(120.0, box.CentreX(), 3.0);
        EXPECT_NEAR(120.0, box.CentreY(), 3.0);
        EXPECT_GT(box.bottom - box.top, 3 * (box.right - box.left));
    }
}

TEST(ChartTextItemTest, HorizontalCodesJustifyEveryLineAboutTheAnchor) {
    struct Case {
        int code;
        double inkFraction;  // the anchor lies this far across each line's ink
    };
    // The order matters: the left case fills the surface that the last case is compared with. Code
    // 0 is none of the named justifications and has to draw exactly as left does.
    const Case cases[] = {
        {kJustifyLeft, 0.0}, {kJustifyRight, 1.0}, {kJustifyCenter, 0.5}, {0, 0.0}};
    TestSurface left(kSide, kSide);
    for (const Case& k : cases) {
        ItemsCanvas c;
        ChartTextItem item;
        item.SetText("Ab\nLonger line");
        item.GetTextStyle().SetSize(4.0, 4.0);
        item.SetPosition(ChartPoint{50.0, 30.0});
        item.SetHorzJustification(k.code);
        item.SetVertJustification(kJustifyTop);
        ChartSize size = item.Measure(c.cr(), kSide, kSide);
        item.Draw(c.cr(), kSide, kSide);
        // Measure answers in canvas units for the block of two lines, so half its height times 4
        // is one line in pixels. A block 9.2 units high would give 18.4, rounded to 18 rows.
        int lineRows = static_cast<int>(std::lround(size.height / 2.0 * kScale));
        int widths[2];
        for (int line = 0; line < 2; ++line) {
            // With top justification the block starts at the anchor, 30 units or row 120.
            // Searching one band of rows per line gives each line an ink box of its own, which a
            // box around the whole block would hide.
            int top = 120 + line * lineRows;
            InkBox box = InkBounds(c.s, 0.02, 0, top, kSide, top + lineRows);
            ASSERT_FALSE(box.empty) << k.code << " line " << line;
            widths[line] = box.right + 1 - box.left;
            // For centred text with ink from column 160 to 239 the width is 80 and the anchor 160
            // + 0.5 * 80 = 200, which is 50 units. Left takes the ink's first column and right the
            // column just past its last.
            double anchor = box.left + k.inkFraction * widths[line];
            EXPECT_NEAR(200.0, anchor, 2.0) << "code " << k.code << " line " << line;
        }
        // The lines must differ clearly in width. Otherwise justifying the block as a whole would
        // look the same as justifying each line, and the anchor checks would prove little.
        EXPECT_GT(widths[1], 2 * widths[0]);
        if (k.code == kJustifyLeft) {
            // The canvas ends with this pass of the loop, so its pixels are copied out. The
            // context of left has no scale set, which makes the copy pixel for pixel.
            cairo_set_source_surface(left.cr(), cairo_get_target(c.cr()), 0, 0);
            cairo_paint(left.cr());
        }
        if (k.code == 0) {
            for (int y = 110; y < 170; ++y) {
                for (int x = 180; x < 320; ++x) {
                    ASSERT_EQ(left.Pixel(x, y), c.s.Pixel(x, y)) << x << ", " << y;
                }
            }
        }
    }
}

TEST(ChartTextItemTest, VerticalCodesStackLinesDownFromTopOrUpFromBottom) {
    auto extents = [](int code, double* top, double* bottom, ChartSize* size) {
        ItemsCanvas c;
        ChartTextItem item;
        item.SetText("H\nH\nH");
        item.GetTextStyle().SetSize(4.0, 4.0);
        item.SetPosition(ChartPoint{50.0, 50.0});
        item.SetVertJustification(code);
        *size = item.Measure(c.cr(), kSide, kSide);
        // Measures the path rather than drawn pixels: cairo gives the extents in canvas units with
        // fractions, free of antialiasing, which is what allows tolerances of 0.02. The path stays
        // on the context and goes away with the canvas.
        item.BuildPath(c.cr(), kSide, kSide);
        double x1, x2;
        cairo_path_extents(c.cr(), &x1, top, &x2, bottom);
    };
    double top3, bottom3, top4, bottom4, top5, bottom5;
    ChartSize size;
    extents(kJustifyTop, &top3, &bottom3, &size);
    extents(kJustifyBottom, &top4, &bottom4, &size);
    extents(kJustifyCenter, &top5, &bottom5, &size);
    // Three equal lines make up the block. From top to bottom justification the text must move up
    // by the whole block height, and from top to centre by half of it.
    double line = size.height / 3.0;
    EXPECT_GT(top3, 50.0);  // the first line's box starts at the anchor, its capital lower
    EXPECT_LT(top3, 50.0 + line / 2.0);
    EXPECT_NEAR(top3 - size.height, top4, 0.02);  // the block ends at the anchor
    EXPECT_NEAR(bottom3 - size.height, bottom4, 0.02);
    EXPECT_LT(bottom4, 50.0);
    EXPECT_GT(bottom4, 50.0 - line / 2.0);
    EXPECT_NEAR(top3 - size.height / 2.0, top5, 0.02);
}

TEST(ChartTextItemTest, SolidOutlineLiesOverTheFill) {
    ItemsCanvas c;
    ChartTextItem item;
    item.SetText("I");
    item.GetTextStyle().SetSize(40.0, 40.0);
    item.SetPosition(ChartPoint{50.0, 50.0});
    item.GetFillStyle().SetColor(RgbaColor(0, 0, 255, 255));
    item.GetLineStyle().SetStyle(kLineSolid);
    item.GetLineStyle().SetWidth(2.0);  // 8 pixels, 4 on each side of the outline
    item.GetLineStyle().SetColor(RgbaColor(255, 0, 0, 255));
    item.Draw(c.cr(), kSide, kSide);

    // Where the glyph's inside starts on the middle row.
    item.BuildPath(c.cr(), kSide, kSide);
    // Cairo stores a path in device space as it is built, so resetting the matrix now leaves the
    // glyph in place and lets the queries below use pixel coordinates. Resetting it before
    // BuildPath would build the glyph at a quarter of its size.
    cairo_identity_matrix(c.cr());
    int inside = -1;
    int last = -1;
    for (int x = 0; x < kSide; ++x) {
        // The half pixels ask about the centre of each pixel in row 200, the same row that is read
        // back below.
        if (cairo_in_fill(c.cr(), x + 0.5, 200.5)) {
            if (inside < 0) inside = x;
            last = x;
        }
    }
    ASSERT_GE(inside, 0);
    // The outline takes 4 pixels inside each edge, so the stem must be wider than 8 for any fill
    // to show. At the least allowed, 14 pixels, 6 remain. A stem from 190 to 209 has outline on
    // 190..193 and 206..209, and its middle, 199, is fill.
    ASSERT_GT(last - inside, 12);
    // These pixels belong to both the fill and the outline. Pure red here shows that the outline
    // is painted last; with the order reversed they would be blue.
    for (int x : {inside + 1, inside + 2, last - 1, last - 2}) {
        uint32_t p = c.s.Pixel(x, 200);
        EXPECT_EQ(0xFFFF0000u, p) << "the outline inside the glyph at " << x;
    }
    EXPECT_EQ(0xFF0000FFu, c.s.Pixel((inside + last) / 2, 200)) << "the fill between";
    EXPECT_EQ(0xFFFF0000u, c.s.Pixel(inside - 2, 200)) << "the outline outside";
}

TEST(ChartTextItemTest, MeasureIsTheBlockSizeWhateverThePlacement) {
    ItemsCanvas c;
    ChartTextItem item;
    item.SetText("Wide line\nab");
    ChartSize both = item.Measure(c.cr(), kSide, kSide);
    item.SetText("Wide line");
    ChartSize first = item.Measure(c.cr(), kSide, kSide);
    ASSERT_GT(first.width, 0.0);
    // The block is as wide as its widest line and as high as its line count times one line, so
    // adding the shorter "ab" leaves the width alone and doubles the height.
    EXPECT_DOUBLE_EQ(first.width, both.width);
    EXPECT_DOUBLE_EQ(2.0 * first.height, both.height);
    item.SetText("Wide line\nab");
    item.SetRotation(90.0);
    item.SetPosition(ChartPoint{80.0, 10.0});
    // The size is that of the unturned block, not of the box around the turned text: at 90 degrees
    // width and height do not swap. The tiny tolerance allows for rounding.
    ChartSize turned = item.Measure(c.cr(), kSide, kSide);
    EXPECT_NEAR(both.width, turned.width, 1e-9);
    EXPECT_NEAR(both.height, turned.height, 1e-9);
    EXPECT_TRUE(CopyPathElements(c.cr()).empty());
}

TEST(ChartTextItemTest, CopyIsDeep) {
    ChartTextItem item;
    item.SetText("one\ntwo");
    item.SetPosition(ChartPoint{10.0, 20.0});
    item.SetHorzJustification(kJustifyRight);
    item.SetVertJustification(kJustifyBottom);
    item.SetRotation(30.0);
    item.GetTextStyle().SetBold(true);
    item.GetLineStyle().SetStyle(kLineSolid);
    item.GetFillStyle().SetColor(RgbaColor(1, 2, 3, 4));
    ChartTextItem copy(item);
    // GetText and the style getters return references into the item, so these lines change the
    // copy in place. Anything shared between the two would show up in the checks on the original.
    copy.GetText() = "changed";
    copy.GetTextStyle().SetBold(false);
    copy.GetFillStyle().SetColor(RgbaColor(9, 9, 9, 9));
    EXPECT_STREQ("one\ntwo", item.GetText().c_str());
    EXPECT_TRUE(item.GetTextStyle().IsBold());
    EXPECT_EQ(1, item.GetFillStyle().Color().red);
    // A second copy, taken after the first was altered, checks the remaining fields and shows
    // again that the original kept its values.
    ChartTextItem again(item);
    EXPECT_STREQ("one\ntwo", again.GetText().c_str());
    EXPECT_EQ(10.0, again.GetPosition().x);
    EXPECT_EQ(20.0, again.GetPosition().y);
    EXPECT_EQ(kJustifyRight, again.GetHorzJustification());
    EXPECT_EQ(kJustifyBottom, again.GetVertJustification());
    EXPECT_EQ(30.0, again.GetRotation());
    EXPECT_TRUE(again.GetTextStyle().IsBold());
    EXPECT_FALSE(again.GetLineStyle().IsNone());
    EXPECT_EQ(4, again.GetFillStyle().Color().alpha);
}

TEST(ChartTextItemTest, SheetOfJustificationsAndRotations) {
    // Top: horizontal 1, 5, 2 across and vertical 3, 5, 4 down; bottom: rotations.
    TestSurface sheet(800, 600);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, 8.0, 6.0);  // the canvas stretched to the sheet
    const int horizontal[] = {kJustifyLeft, kJustifyCenter, kJustifyRight};
    const int vertical[] = {kJustifyTop, kJustifyCenter, kJustifyBottom};
    const double rotations[] = {0.0, 30.0, 90.0, -90.0, 180.0, -45.0};
    auto cross = [cr](double x, double y) {
        // The anchor is turned into pixels while the stretched matrix is still in force; after the
        // reset the cross can be drawn 24 pixels each way with a 1 pixel line, instead of being
        // stretched 8 to 6. The restore brings back the matrix and colour for the next item.
        double dx = x, dy = y;
        cairo_user_to_device(cr, &dx, &dy);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_rgb(cr, 0.9, 0.2, 0.2);
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, dx - 12, dy);
        cairo_line_to(cr, dx + 12, dy);
        cairo_move_to(cr, dx, dy - 12);
        cairo_line_to(cr, dx, dy + 12);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    int drawn = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            ChartTextItem item;
            item.SetText("Short\nJustified text");
            item.GetTextStyle().SetSize(3.0, 0.0);
            item.SetPosition(ChartPoint{18.0 + col * 32.0, 8.0 + row * 16.0});
            item.SetHorzJustification(horizontal[col]);
            item.SetVertJustification(vertical[row]);
            item.Draw(cr, 800, 600);
            cross(item.GetPosition().x, item.GetPosition().y);
            ++drawn;
        }
    }
    for (int i = 0; i < 6; ++i) {
        ChartTextItem item;
        item.SetText(("Rotated " + std::to_string(static_cast<int>(rotations[i]))).c_str());
        item.GetTextStyle().SetSize(3.0, 0.0);
        // Three items to a row: i = 4 gives column 1 and row 1, so its anchor is (50, 86).
        item.SetPosition(ChartPoint{20.0 + (i % 3) * 30.0, 62.0 + (i / 3) * 24.0});
        item.SetRotation(rotations[i]);
        item.GetFillStyle().SetColor(RgbaColor(0, 60, 160, 255));
        item.Draw(cr, 800, 600);
        cross(item.GetPosition().x, item.GetPosition().y);
        ++drawn;
    }
    EXPECT_EQ(15, drawn);
    // An error on a cairo context sticks, so one check after all the drawing covers every call
    // made on it.
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(cr));
    // Every cell of the grid holds ink; white is painted over the whole sheet, so ink is
    // what is not white.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Each cell is 32 by 16 units around its anchor, 256 by 96 pixels at this scale.
            // Column 1 starts at (2 + 32) * 8 = 272 and row 1 at 16 * 6 = 96.
            int x0 = (2 + col * 32) * 8;
            int y0 = row * 16 * 6;
            int dark = 0;
            for (int y = y0; y < y0 + 96; ++y) {
                // Counts pixels of full black, each comparison adding 0 or 1. The red cross
                // therefore cannot make up for missing text, nor can the grey edges of letters.
                for (int x = x0; x < x0 + 256; ++x) dark += sheet.Pixel(x, y) == 0xFF000000u;
            }
            EXPECT_GT(dark, 20) << row << ", " << col;
        }
    }
    std::string path = std::string(ORV_TEST_BINARY_DIR) + "/text_item_grid.png";
    EXPECT_TRUE(sheet.WritePng(path.c_str())) << path;
}

// A 400 x 100 image of four coloured quarters.
CairoImage Quarters() {
    CairoImage image = CairoImage::CairoImageSized(400, 100, kPixelOrderArgb);
    uint8_t* p = image.GetPixels();
    for (int y = 0; y < 100; ++y) {
        // The pointer moves on 4 bytes per pixel and straight from one row into the next, which
        // holds as long as rows are packed at 400 * 4 = 1600 bytes without padding.
        for (int x = 0; x < 400; ++x, p += 4) {
            bool right = x >= 200;
            bool bottom = y >= 50;
            // Starts from white, which the bottom right quarter keeps. The top quarters set all
            // three channels, and the bottom left clears red and blue to leave green.
            uint8_t red = 255, green = 255, blue = 255;
            if (!bottom) {
                red = right ? 0 : 255;
                green = 0;
                blue = right ? 255 : 0;
            } else if (!right) {
                red = 0;
                blue = 0;
            }
            // The byte order follows kPixelOrderArgb given above: alpha first, then red, green and
            // blue.
            p[0] = 255;
            p[1] = red;
            p[2] = green;
            p[3] = blue;
        }
    }
    return image;
}

constexpr uint32_t kRed = 0xFFFF0000u;         // top left
constexpr uint32_t kBlue = 0xFF0000FFu;        // top right
constexpr uint32_t kGreen = 0xFF00FF00u;       // bottom left
constexpr uint32_t kItemsWhite = 0xFFFFFFFFu;  // bottom right

TEST(ChartPictureItemTest, ImageFillsItsBoxExactly) {
    struct Case {
        ChartPoint centre;
        ChartSize size;
    };
    const Case cases[] = {
        {{30.0, 30.0}, {40.0, 10.0}}, {{50.0, 50.0}, {40.0, 40.0}}, {{60.0, 40.0}, {10.0, 60.0}}};
    for (const Case& k : cases) {
        ItemsCanvas c;
        ChartPictureItem item;
        item.SetImage(Quarters());
        item.SetPosition(k.centre);
        item.SetSize(k.size);
        item.Draw(c.cr(), kSide, kSide);
        // The first case, centre (30, 30) and size 40 x 10, gives left 40, top 100, right 200 and
        // bottom 140. The cases are chosen so that edges fall on whole pixels; the casts would cut
        // off a fraction and shift the expected edge. Right and bottom are the first pixels
        // outside the box.
        int left = static_cast<int>((k.centre.x - k.size.width / 2) * kScale);
        int top = static_cast<int>((k.centre.y - k.size.height / 2) * kScale);
        int right = static_cast<int>((k.centre.x + k.size.width / 2) * kScale);
        int bottom = static_cast<int>((k.centre.y + k.size.height / 2) * kScale);
        int midX = (left + right) / 2;
        int midY = (top + bottom) / 2;
        std::string where = std::to_string(left) + "," + std::to_string(top);
        // The corners, two pixels in, and the quarters about the middle.
        EXPECT_EQ(kRed, c.s.Pixel(left + 2, top + 2)) << where;
        // The quarters are probed two pixels clear of the middle lines, since the filter blends
        // neighbouring colours where they meet. The offsets -3 and +2 are the same distance from a
        // line between pixels.
        EXPECT_EQ(kRed, c.s.Pixel(midX - 3, midY - 3)) << where;
        EXPECT_EQ(kBlue, c.s.Pixel(right - 3, top + 2)) << where;
        EXPECT_EQ(kBlue, c.s.Pixel(midX + 2, midY - 3)) << where;
        EXPECT_EQ(kGreen, c.s.Pixel(left + 2, bottom - 3)) << where;
        EXPECT_EQ(kGreen, c.s.Pixel(midX - 3, midY + 2)) << where;
        EXPECT_EQ(kItemsWhite, c.s.Pixel(right - 3, bottom - 3)) << where;
        EXPECT_EQ(kItemsWhite, c.s.Pixel(midX + 2, midY + 2)) << where;
        // The filter softens the edge by a pixel: it lies on the box's edge when the pixel
        // inside is more than half covered and the one outside less; further out is empty.
        auto edge = [&](int inX, int inY, int outX, int outY, int farX, int farY) {
            EXPECT_GE(Alpha(c.s.Pixel(inX, inY)), 128) << where << " " << inX << "," << inY;
            EXPECT_LT(Alpha(c.s.Pixel(outX, outY)), 128) << where << " " << outX << "," << outY;
            EXPECT_EQ(0u, c.s.Pixel(farX, farY)) << where << " " << farX << "," << farY;
        };
        // Samples every seventh pixel along the edges and stays off the corners, where two
        // softened edges meet and the half coverage rule need not hold.
        for (int x = left + 2; x < right - 2; x += 7) {
            edge(x, top, x, top - 1, x, top - 2);
            edge(x, bottom - 1, x, bottom, x, bottom + 1);
        }
        for (int y = top + 2; y < bottom - 2; y += 7) {
            edge(left, y, left - 1, y, left - 2, y);
            edge(right - 1, y, right, y, right + 1, y);
        }
    }
}

TEST(ChartPictureItemTest, OpacityScalesThePaint) {
    for (int opacity : {128, 0, 255}) {
        ItemsCanvas c;
        ChartPictureItem item;
        item.SetImage(Quarters());
        item.SetOpacity(opacity);
        item.Draw(c.cr(), kSide, kSide);
        // The pixel's red has to equal its alpha because the channels are premultiplied; the
        // tolerance of 1 allows for rounding.
        uint32_t p = c.s.Pixel(90, 90);  // red quarter of the default box, 80..160 square
        EXPECT_NEAR(opacity, Alpha(p), 1) << opacity;
        EXPECT_NEAR(opacity, Red(p), 1) << opacity;
        EXPECT_EQ(0, Green(p));
        EXPECT_EQ(0, Blue(p));
    }
}

TEST(ChartPictureItemTest, EmptyImageShowsTheWhiteBoxWithARedDashedFrame) {
    ItemsCanvas c;
    ChartPictureItem item;
    EXPECT_EQ(20.0, item.GetSize().width);
    EXPECT_EQ(20.0, item.GetSize().height);
    item.SetPosition(ChartPoint{50.0, 50.0});
    item.SetSize(ChartSize{30.0, 10.0});
    item.Draw(c.cr(), kSide, kSide);
    // The box is 140..260 x 180..220; the frame is 1.2 pixels wide on its edge.
    EXPECT_EQ(kItemsWhite, c.s.Pixel(200, 200));
    EXPECT_EQ(kItemsWhite, c.s.Pixel(142, 182));
    EXPECT_EQ(0u, c.s.Pixel(200, 176));
    EXPECT_EQ(0u, c.s.Pixel(200, 224));
    // Along the top edge outside the fill: red dashes of 4 pixels, gaps of 2.
    int runs[2] = {0, 0};
    // Both arrays are indexed by the flag on: 0 for gaps, 1 for dashes.
    int longest[2] = {0, 0};
    bool on = false;
    int length = 0;
    // Row 179 lies just above the fill, which starts at 180. The frame reaches 0.6 pixel beyond
    // the edge, so a dash shows there with an alpha of about 0.6 * 255 = 153, well over the
    // threshold of 64. The range keeps 10 pixels away from the corners, where the side frames
    // would mix in.
    for (int x = 150; x < 250; ++x) {
        uint32_t p = c.s.Pixel(x, 179);
        bool red = Alpha(p) > 64;
        if (Alpha(p) > 0) {
            EXPECT_EQ(Alpha(p), Red(p)) << x;
            EXPECT_EQ(0, Green(p)) << x;
        }
        // A change of state closes the run before it. The first pixel merely opens a run, and the
        // run still open at the end is not counted, so an undashed line would leave both counts at
        // 0 and fail.
        if (red != on || x == 150) {
            if (x != 150) {
                ++runs[on];
                longest[on] = std::max(longest[on], length);
            }
            on = red;
            length = 0;
        }
        ++length;
    }
    // The 100 pixels hold about 16 periods of 6, so 10 of each leaves slack. The limits on length
    // allow for a dash of 4 that starts between pixels and touches 5.
    EXPECT_GE(runs[1], 10);
    EXPECT_GE(runs[0], 10);
    EXPECT_LE(longest[1], 6);
    EXPECT_LE(longest[0], 3);
    EXPECT_TRUE(CopyPathElements(c.cr()).empty());
}

TEST(ChartPictureItemTest, BoxWithoutAreaLeavesTheContextUsable) {
    // Scaling by zero gives a matrix that cannot be inverted, which puts a cairo context into a
    // lasting error state where later drawing is ignored. Each size gets its own canvas, so a
    // failure in one cannot affect the other.
    for (ChartSize size : {ChartSize{0.0, 10.0}, ChartSize{10.0, 0.0}}) {
        ItemsCanvas c;
        ChartPictureItem item;
        item.SetImage(Quarters());
        item.SetSize(size);
        item.Draw(c.cr(), kSide, kSide);
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(c.cr()));
        EXPECT_TRUE(InkBounds(c.s, 0.01).empty);
    }
}

TEST(ChartPictureItemTest, ImageIsCopiedIn) {
    CairoImage image = Quarters();
    ChartPictureItem item;
    item.SetImage(image);
    // Releasing the source right after handing it over shows whether the item holds its own
    // pixels. The size checks alone would not prove that, so the item is also drawn and a pixel of
    // its red quarter read back.
    image.Release();
    EXPECT_EQ(400, item.GetImage().GetWidth());
    EXPECT_EQ(100, item.GetImage().GetHeight());
    ItemsCanvas c;
    item.Draw(c.cr(), kSide, kSide);
    EXPECT_EQ(kRed, c.s.Pixel(90, 90));
}

}  // namespace
