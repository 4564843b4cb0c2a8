// Text styles: the effective size, the face behind a name, measuring, the placement of lines,
// rectangle layout and the font cache. Faces come from the built-in fonts and the tests' own
// fontconfig configuration (see font_lookup_test.cpp).
#include "graphics/text_style.h"

#include <cairo-ft.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "graphics/fill_style.h"
#include "resources/core/builtin_fonts.h"
#include "tests/graphics/graphics_test_fixture.h"

namespace {

// Paths are kept in fixed point of 1/256 device unit and ink extents are rounded to that grid,
// far finer than any misplacement these tests look for (a space is about 6 units at size 10).
constexpr double kPathTolerance = 0.02;

// Reads the matrix afresh on each call, so a test that scales or rotates the context between two
// calls hands the style the new transformation.
cairo_matrix_t Matrix(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return m;
}

// The context's font (the style makes its font the context's) and its metrics.
struct FontInfo {
    // Build this after MeasureText or DrawText, which leave the style's font in the context. The
    // pointer is borrowed: cairo_get_scaled_font adds no reference, so it is good only while
    // something else holds that font.
    explicit FontInfo(cairo_t* cr) : font(cairo_get_scaled_font(cr)) {
        cairo_scaled_font_get_font_matrix(font, &matrix);
        cairo_scaled_font_extents(font, &extents);
    }
    // Takes one line without its newline. In the result, width covers the ink alone, while
    // x_advance also counts trailing spaces.
    cairo_text_extents_t Text(const char* text) const {
        cairo_text_extents_t te;
        cairo_scaled_font_text_extents(font, text, &te);
        return te;
    }
    cairo_scaled_font_t* font;
    cairo_matrix_t matrix;
    cairo_font_extents_t extents;
};

struct Box {
    double x1, y1, x2, y2;
};

// The extents of the current path's outlines per text line: a subpath belongs to the line
// whose box [baseline - ascent, baseline - ascent + line height) holds its first point.
std::vector<Box> LineExtents(cairo_t* cr, const FontInfo& font, double firstBaseline, int lines) {
    std::vector<PathElement> elements = CopyPathElements(cr);
    std::vector<Box> boxes;
    // The surface serves only to hold a path. cairo_path_extents ignores surface size and
    // clipping, so one pixel is enough.
    TestSurface surface(1, 1);
    for (int line = 0; line < lines; ++line) {
        cairo_new_path(surface.cr());
        // Set at each move and kept for the segments after it, so a subpath goes whole to one line
        // even where its outline leaves that line's box.
        bool inLine = false;
        for (const PathElement& e : elements) {
            if (e.type == CAIRO_PATH_MOVE_TO) {
                double top = firstBaseline - font.extents.ascent;
                int index = static_cast<int>(std::floor((e.xy[1] - top) / font.extents.height));
                inLine = index == line;
                if (inLine) cairo_move_to(surface.cr(), e.xy[0], e.xy[1]);
            } else if (inLine && e.type == CAIRO_PATH_LINE_TO) {
                cairo_line_to(surface.cr(), e.xy[0], e.xy[1]);
            } else if (inLine && e.type == CAIRO_PATH_CURVE_TO) {
                cairo_curve_to(surface.cr(), e.xy[0], e.xy[1], e.xy[2], e.xy[3], e.xy[4], e.xy[5]);
            } else if (inLine && e.type == CAIRO_PATH_CLOSE_PATH) {
                cairo_close_path(surface.cr());
            }
        }
        Box b;
        // A line without outlines has an empty path, for which cairo gives a box of four zeros.
        cairo_path_extents(surface.cr(), &b.x1, &b.y1, &b.x2, &b.y2);
        boxes.push_back(b);
    }
    return boxes;
}

// Locks the FreeType face behind the context's font for a look at it.
struct LockedFace {
    // The lock lasts as long as this object. font is declared before face, so it is already set
    // when the lock is taken. cairo wants no other font locked until this one is released, so keep
    // the scope short.
    explicit LockedFace(cairo_t* cr)
        : font(cairo_get_scaled_font(cr)), face(cairo_ft_scaled_font_lock_face(font)) {}
    ~LockedFace() {
        // The lock returns null when the font is in an error state, and then there is nothing to
        // unlock.
        if (face != nullptr) cairo_ft_scaled_font_unlock_face(font);
    }
    cairo_scaled_font_t* font;
    FT_Face face;
};

TEST(TextStyleTest, EffectiveSizeFollowsTheAreaAspectWhenTheWidthIsZero) {
    struct Case {
        double height, width;
        int layout;
        unsigned areaWidth, areaHeight;
        double xx, yy;
    };
    // In the rows with a zero width or rectangle layout, the character width is the height times
    // the shorter side of the area over the longer. The first row has height 0, which counts as
    // 0.5, and 0.5 x 400/800 = 0.25. The second has 2 x 400/800 = 1. Character layout with both
    // sizes set takes them as they are, whatever the area.
    const Case cases[] = {
        {0.0, 0.0, kLayoutCharacterSize, 800, 400, 0.25, 0.5},
        {2.0, 0.0, kLayoutCharacterSize, 400, 800, 1.0, 2.0},
        {3.0, 5.0, kLayoutCharacterSize, 800, 400, 5.0, 3.0},
        {4.0, 5.0, kLayoutRectangleSize, 800, 400, 2.0, 4.0},
        // a collapsed area takes square characters
        {2.0, 0.0, kLayoutCharacterSize, 0, 400, 2.0, 2.0},
        {2.0, 0.0, kLayoutCharacterSize, 300, 0, 2.0, 2.0},
        {0.0, 0.0, kLayoutCharacterSize, 0, 0, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        TestSurface s(10, 10);
        TextStyle style;
        style.SetSize(c.height, c.width);
        style.SetLayoutMethod(c.layout);
        // Measuring is enough to build the font and leave it in the context, where FontInfo reads
        // the effective size from the font matrix.
        TextExtent e = style.MeasureText(s.cr(), c.areaWidth, c.areaHeight, Matrix(s.cr()), "Ab");
        ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(s.cr())) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_GT(e.width, 0.0);
        FontInfo font(s.cr());
        EXPECT_DOUBLE_EQ(c.xx, font.matrix.xx) << c.height << " " << c.width << " " << c.areaWidth;
        EXPECT_DOUBLE_EQ(c.yy, font.matrix.yy) << c.height << " " << c.width << " " << c.areaWidth;
        EXPECT_EQ(0.0, font.matrix.xy);
    }
}

TEST(TextStyleTest, LoadsTheFaceOfTheNameAndSynthesisesWhatItLacks) {
    struct Case {
        const char* name;
        bool bold, italic;
        const char* family;
        const char* style;
        int builtinFile;  // -1: an installed file
        bool synthBold, synthItalic;
    };
    // Each row gives the requested name and variant, then the family and style the loaded file
    // must report, and last what the style has to add itself because that file lacks it. "LCD" has
    // no bold file here and gets a synthetic one, while "LCD (Alternate)" has a real bold but a
    // synthetic italic.
    const Case cases[] = {
        {"lcd", true, false, "DSEG14 Classic", "Regular", kFontFileLcd, true, false},
        {"LCD (Alternate)", true, false, "DSEG7 Classic", "Bold", kFontFileLcdAlternateBold, false,
         false},
        {"LCD (Alternate)", false, true, "DSEG7 Classic", "Regular", kFontFileLcdAlternate, false,
         true},
        {"Default Internal", true, true, "DejaVu Sans", "Bold", kFontFileDefaultBold, false, true},
        {"dejavu sans", true, true, "DejaVu Sans", "Bold Oblique", -1, false, false},
        {"DejaVu Sans Mono", true, true, "DejaVu Sans Mono", "Book", -1, true, true},
        // not installed: the built-in default, not fontconfig's substitute from the folder
        {"Arial", false, false, "DejaVu Sans", "Book", kFontFileDefault, false, false},
        {"Arial", true, false, "DejaVu Sans", "Bold", kFontFileDefaultBold, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.bold ? " bold" : "") + (c.italic ? " italic" : ""));
        TestSurface s(10, 10);
        TextStyle style;
        style.SetFaceName(c.name);
        style.SetBold(c.bold);
        style.SetItalic(c.italic);
        style.SetSize(2.0, 3.0);
        style.MeasureText(s.cr(), 100, 100, Matrix(s.cr()), "8");
        // The setters before the measurement lead to a single build, not one each.
        ASSERT_EQ(1, style.BuildCount());
        LockedFace locked(s.cr());
        ASSERT_NE(nullptr, locked.face);
        EXPECT_STREQ(c.family, locked.face->family_name);
        EXPECT_STREQ(c.style, locked.face->style_name);
        // For a face opened from memory, FreeType's stream base is the address of the font bytes.
        // Comparing addresses tells the built-in DejaVu Sans from an installed one, which names
        // alone cannot do as both report the same family.
        const unsigned char* base = locked.face->stream->base;
        if (c.builtinFile >= 0) {
            EXPECT_EQ(GetBuiltinFontFile(c.builtinFile).bytes, base);
        } else {
            for (int file = 0; file < kBuiltinFontFileCount; ++file) {
                EXPECT_NE(GetBuiltinFontFile(file).bytes, base) << file;
            }
        }
        FontInfo font(s.cr());
        // Synthetic bold enlarges the characters by 1.2 in both directions: bold "LCD" at 3 wide
        // and 2 high gets 3.6 and 2.4.
        double scale = c.synthBold ? 1.2 : 1.0;
        EXPECT_NEAR(3.0 * scale, font.matrix.xx, 1e-12);
        EXPECT_NEAR(2.0 * scale, font.matrix.yy, 1e-12);
        // The slant is proportional to the height after the bold enlargement: -0.266666 x 2 =
        // -0.533332 for the bold italic "Default Internal", whose bold is real. It is negative
        // because y grows downwards, so the tops of the letters, at negative y, move right.
        EXPECT_NEAR(c.synthItalic ? -0.266666 * 2.0 * scale : 0.0, font.matrix.xy, 1e-12);
        EXPECT_EQ(0.0, font.matrix.yx);
    }
}

TEST(TextStyleTest, MeasuresWidestLineAndOneLineHeightPerLine) {
    struct Case {
        const char* text;
        std::vector<const char*> lines;
    };
    // A newline ends a line and does not open another at the end of the text: "A\nBC\n" has two
    // lines, and "A\n\n" has two, the second empty. An empty line at the start or in the middle
    // still counts.
    const Case cases[] = {
        {"A", {"A"}},
        {"A\nBC\n", {"A", "BC"}},
        {"\nA", {"", "A"}},
        {"A\n\n", {"A", ""}},
        {"WW\nl\nABC ", {"WW", "l", "ABC "}},
    };
    for (const Case& c : cases) {
        TestSurface s(10, 10);
        TextStyle style;
        TextExtent e = style.MeasureText(s.cr(), 100, 100, Matrix(s.cr()), c.text);
        FontInfo font(s.cr());
        double width = 0.0;
        for (const char* line : c.lines) {
            cairo_text_extents_t te = font.Text(line);
            // A line counts with the larger of its ink and its advance. The trailing space of "ABC
            // " shows up only in the advance, while ink may reach past the advance in some glyphs.
            width = std::max({width, te.width, te.x_advance});
        }
        EXPECT_GT(width, 0.0) << c.text;
        EXPECT_DOUBLE_EQ(width, e.width) << c.text;
        // Empty lines take a full line height too, so "A\n\n" measures two.
        EXPECT_DOUBLE_EQ(font.extents.height * c.lines.size(), e.height) << c.text;
    }
}

TEST(TextStyleTest, EmptyTextMeasuresNothingButBuildsTheFont) {
    TestSurface s(10, 10);
    TextStyle style;
    TextExtent e = style.MeasureText(s.cr(), 100, 100, Matrix(s.cr()), "");
    EXPECT_EQ(0.0, e.width);
    EXPECT_EQ(0.0, e.height);
    // The font is built even with nothing to measure, and the drawing below, under the same
    // matrix, reuses it: the count stays at 1.
    EXPECT_EQ(1, style.BuildCount());
    EXPECT_FALSE(style.IsDirty());
    style.DrawText(s.cr(), 100, 100, Matrix(s.cr()), "", kJustifyCenter, kJustifyCenter);
    EXPECT_TRUE(CopyPathElements(s.cr()).empty());
    EXPECT_EQ(1, style.BuildCount());
}

TEST(TextStyleTest, EachLineIsJustifiedByItsInkWidth) {
    // "HH  " advances by two spaces beyond its ink, which must not move its ink.
    const char* lines[] = {"H", "HH  ", "AVA"};
    struct Case {
        int horizontal;
        double inkFraction;  // the ink's left edge is x_bearing - fraction x ink width
    };
    // The codes 0 and 7 are none of the three horizontal constants and must fall back to left.
    const Case cases[] = {
        {kJustifyLeft, 0.0}, {kJustifyRight, 1.0}, {kJustifyCenter, 0.5}, {0, 0.0}, {7, 0.0}};
    for (const Case& c : cases) {
        TestSurface s(10, 10);
        TextStyle style;
        style.SetSize(20.0, 20.0);
        style.DrawText(s.cr(), 100, 100, Matrix(s.cr()), "H\nHH  \nAVA", c.horizontal, kJustifyTop);
        FontInfo font(s.cr());
        // Top placement puts the first baseline one ascent below the origin, which is what
        // LineExtents needs to sort the outlines into lines.
        std::vector<Box> boxes = LineExtents(s.cr(), font, font.extents.ascent, 3);
        for (int i = 0; i < 3; ++i) {
            cairo_text_extents_t te = font.Text(lines[i]);
            // The shift is a share of the ink width, and the bearing stays in. With a bearing of 2
            // and ink 10 wide, right justification puts the left edge at 2 - 10 = -8 and the right
            // edge at 2, not at 0.
            double left = te.x_bearing - c.inkFraction * te.width;
            EXPECT_NEAR(left, boxes[i].x1, kPathTolerance)
                << "code " << c.horizontal << " line " << i;
            EXPECT_NEAR(left + te.width, boxes[i].x2, kPathTolerance)
                << "code " << c.horizontal << " line " << i;
        }
    }
}

TEST(TextStyleTest, VerticalCodesPlaceTheBlockAboutTheOrigin) {
    struct Case {
        int vertical;
        double lineHeights;  // first baseline = ascent - this x line height
    };
    // The block has three lines, so bottom moves it up by all 3 line heights and centre by half of
    // them, 1.5. Code 0 acts as top.
    const Case cases[] = {
        {kJustifyTop, 0.0}, {kJustifyBottom, 3.0}, {kJustifyCenter, 1.5}, {0, 0.0}};
    for (const Case& c : cases) {
        TestSurface s(10, 10);
        TextStyle style;
        style.SetSize(10.0, 10.0);
        style.DrawText(s.cr(), 100, 100, Matrix(s.cr()), "H\nH\nH", kJustifyLeft, c.vertical);
        FontInfo font(s.cr());
        // With ascent 9 and line height 12, centring gives 9 - 1.5 x 12 = -9. The block then runs
        // from -18 to 18, evenly about the origin.
        double baseline = font.extents.ascent - c.lineHeights * font.extents.height;
        std::vector<Box> boxes = LineExtents(s.cr(), font, baseline, 3);
        for (int i = 0; i < 3; ++i) {
            // H stands on its baseline
            EXPECT_NEAR(baseline + i * font.extents.height, boxes[i].y2, kPathTolerance)
                << "code " << c.vertical << " line " << i;
        }
    }
}

TEST(TextStyleTest, RectangleLayoutScalesTheBlockToFitItsBox) {
    // Width governs for the long line, height for the stack of lines.
    for (const char* text : {"WWWWWWWW", "W\nW\nW\nW"}) {
        TestSurface s(10, 10);
        TextStyle plain;
        plain.SetSize(10.0, 10.0);
        plain.DrawText(s.cr(), 100, 100, Matrix(s.cr()), text, kJustifyLeft, kJustifyTop);
        Box natural;
        // The extents must be read before the next drawing, since the drawn comparison below
        // relies on DrawText leaving only its own outlines in the path.
        cairo_path_extents(s.cr(), &natural.x1, &natural.y1, &natural.x2, &natural.y2);
        TextExtent block = plain.MeasureText(s.cr(), 100, 100, Matrix(s.cr()), text);

        TextStyle box;
        box.SetLayoutMethod(kLayoutRectangleSize);
        box.SetSize(10.0, 40.0);  // square characters of 10 on the square area, then scaled
        // Measuring reports the block before it is fitted to the rectangle. The scale enters only
        // when the text is drawn, so both styles measure the same width.
        TextExtent same = box.MeasureText(s.cr(), 100, 100, Matrix(s.cr()), text);
        EXPECT_DOUBLE_EQ(block.width, same.width) << text;
        box.DrawText(s.cr(), 100, 100, Matrix(s.cr()), text, kJustifyLeft, kJustifyTop);
        Box drawn;
        cairo_path_extents(s.cr(), &drawn.x1, &drawn.y1, &drawn.x2, &drawn.y2);

        // One factor serves both directions, so the letters keep their shape. A block of 80 x 12
        // in the box of 40 x 10 gets min(0.5, 0.83) = 0.5 and is drawn as 40 x 6.
        double scale = std::min(40.0 / block.width, 10.0 / block.height);
        // Makes sure that both texts really have to shrink; at a scale of 1 the comparisons below
        // would not show that fitting happens.
        EXPECT_LT(scale, 1.0) << text;
        EXPECT_NEAR(scale * natural.x1, drawn.x1, kPathTolerance) << text;
        EXPECT_NEAR(scale * natural.x2, drawn.x2, kPathTolerance) << text;
        EXPECT_NEAR(scale * natural.y1, drawn.y1, kPathTolerance) << text;
        EXPECT_NEAR(scale * natural.y2, drawn.y2, kPathTolerance) << text;
        EXPECT_TRUE(std::abs(scale * block.width - 40.0) < 1e-9 ||
                    std::abs(scale * block.height - 10.0) < 1e-9)
            << text;
    }
}

TEST(TextStyleTest, RectangleOf40By10DrawsAn80By10BlockAtHalfSize) {
    // Rectangle layout builds its characters as wide as the area's aspect makes them; pick the
    // height and the aspect that make the line measure 80 x 10.
    const char* text = "WWWWWWWWWW";
    TestSurface s(10, 10);
    TextStyle probe;
    probe.SetSize(1.0, 1.0);
    TextExtent unit = probe.MeasureText(s.cr(), 100, 100, Matrix(s.cr()), text);
    double h = 10.0 / unit.height;
    double ratio = 80.0 / (unit.width * h);
    // The area below is made wider than it is high, so its aspect can only narrow the characters.
    ASSERT_LT(ratio, 1.0);
    // The area's height has to be a whole number. At a million units wide, rounding it changes the
    // ratio by at most 0.0000005, which keeps the block's width well within the 1e-3 allowed
    // below.
    const unsigned areaWidth = 1000000;
    const unsigned areaHeight = static_cast<unsigned>(std::lround(areaWidth * ratio));

    TextStyle box;
    box.SetLayoutMethod(kLayoutRectangleSize);
    // The box is 40 wide and h high, so the scale is the smaller of 40/80 and h/10. The width
    // governs, and the scale is one half, as long as h is at least 5.
    box.SetSize(h, 40.0);
    TextExtent block = box.MeasureText(s.cr(), areaWidth, areaHeight, Matrix(s.cr()), text);
    ASSERT_NEAR(80.0, block.width, 1e-3);
    ASSERT_NEAR(10.0, block.height, 1e-9);
    box.DrawText(s.cr(), areaWidth, areaHeight, Matrix(s.cr()), text, kJustifyLeft, kJustifyTop);
    Box half;
    cairo_path_extents(s.cr(), &half.x1, &half.y1, &half.x2, &half.y2);

    TextStyle natural;  // the same characters at their own size
    // h comes first so that the product is a double; areaHeight / areaWidth on its own would be an
    // integer division and give 0.
    natural.SetSize(h, h * areaHeight / areaWidth);
    natural.DrawText(s.cr(), 100, 100, Matrix(s.cr()), text, kJustifyLeft, kJustifyTop);
    Box full;
    cairo_path_extents(s.cr(), &full.x1, &full.y1, &full.x2, &full.y2);
    // Guards against comparing two empty paths, whose extents would all be zero and agree.
    EXPECT_GT(full.x2 - full.x1, 70.0);
    EXPECT_NEAR((full.x2 - full.x1) / 2.0, half.x2 - half.x1, kPathTolerance);
    EXPECT_NEAR((full.y2 - full.y1) / 2.0, half.y2 - half.y1, kPathTolerance);
    EXPECT_NEAR(full.x1 / 2.0, half.x1, kPathTolerance);
    EXPECT_NEAR(full.y1 / 2.0, half.y1, kPathTolerance);
}

TEST(TextStyleTest, DegenerateRectangleLayoutLeavesTheContextUsable) {
    struct Case {
        double height, width;
        const char* text;
    };
    // The empty text has a block of zero size, which cannot be divided by, and the other rows give
    // the rectangle no width or no height.
    const Case cases[] = {{10.0, 40.0, ""}, {10.0, 0.0, "AB"}, {0.0, 40.0, "AB"}};
    for (const Case& c : cases) {
        TestSurface s(10, 10);
        TextStyle style;
        style.SetLayoutMethod(kLayoutRectangleSize);
        style.SetSize(c.height, c.width);
        style.DrawText(s.cr(), 100, 100, Matrix(s.cr()), c.text, kJustifyCenter, kJustifyCenter);
        // cairo rejects a scale of zero and keeps the error in the context, which then ignores all
        // later drawing. A status check at the end therefore catches a bad step anywhere before
        // it.
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(s.cr())) << c.height << " " << c.width;
    }
}

TEST(TextStyleTest, NoFontUnderASingularTransformation) {
    // A matrix without an inverse gives no font (a context refuses such a matrix, but the
    // style is handed one); the context stays usable and a regular matrix builds the font.
    TestSurface s(10, 10);
    TextStyle style;
    cairo_matrix_t flat;
    // A horizontal scale of 0 makes the determinant 0 x 4 = 0, so the matrix has no inverse.
    cairo_matrix_init_scale(&flat, 0.0, 4.0);
    TextExtent e = style.MeasureText(s.cr(), 100, 100, flat, "AB");
    EXPECT_EQ(0.0, e.width);
    EXPECT_EQ(0.0, e.height);
    style.DrawText(s.cr(), 100, 100, flat, "AB", kJustifyLeft, kJustifyTop);
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(s.cr()));
    // The failed attempts are not counted as builds, and the style stays dirty, so the regular
    // matrix below makes it try again.
    EXPECT_EQ(0, style.BuildCount());
    EXPECT_TRUE(style.IsDirty());
    e = style.MeasureText(s.cr(), 100, 100, Matrix(s.cr()), "AB");
    EXPECT_GT(e.width, 0.0);
    EXPECT_EQ(1, style.BuildCount());
}

TEST(TextStyleTest, CachedFontIsKeptForTheSameLinearTransformation) {
    TestSurface s(10, 10);
    cairo_t* cr = s.cr();
    TextStyle style;
    // Returns the running total of builds, not those of this call: an unchanged number means that
    // the font was reused.
    auto measure = [&](unsigned w, unsigned h) {
        style.MeasureText(cr, w, h, Matrix(cr), "x");
        return style.BuildCount();
    };
    cairo_scale(cr, 4.0, 4.0);
    EXPECT_EQ(1, measure(400, 400));
    EXPECT_EQ(1, measure(400, 400));  // the same matrix
    cairo_translate(cr, 17.0, -3.5);
    EXPECT_EQ(1, measure(400, 400));  // a moved origin
    EXPECT_EQ(1, measure(800, 200));  // the width is set: the aspect does not enter
    cairo_rotate(cr, 0.5);
    EXPECT_EQ(2, measure(400, 400));  // a rotation
    // Turning back does not bring back the first font. The rotation replaced it, so the style
    // builds once more.
    cairo_rotate(cr, -0.5);
    EXPECT_EQ(3, measure(400, 400));  // and back
    cairo_scale(cr, 2.0, 1.0);
    EXPECT_EQ(4, measure(400, 400));  // a resized canvas
    // With a zero width the character width follows the area. The square area gives one build,
    // then a reuse, and the change to 800 x 400 halves the width and forces another.
    style.SetWidth(0.0);
    EXPECT_EQ(5, measure(400, 400));
    EXPECT_EQ(5, measure(400, 400));
    EXPECT_EQ(6, measure(800, 400));  // the aspect now gives the width
    EXPECT_FALSE(style.IsDirty());
}

TEST(TextStyleTest, SettersMarkTheStyleOnlyForAChangedValue) {
    struct Case {
        const char* what;
        std::function<void(TextStyle&)> same;
        std::function<void(TextStyle&)> changed;
    };
    // The smallest double above 2.0. The setters for the sizes compare with a tolerance, so this
    // counts as the value already there.
    const double nextUp = std::nextafter(2.0, 3.0);
    // The first action of each row sets a value equal to the default of a new style, such as
    // "Arial" or a size of 2 by 2, and the second a different one. Face names compare with case:
    // "arial" is a change from "Arial".
    const Case cases[] = {
        {"face", [](TextStyle& t) { t.SetFaceName("Arial"); },
         [](TextStyle& t) { t.SetFaceName("arial"); }},
        {"bold", [](TextStyle& t) { t.SetBold(false); }, [](TextStyle& t) { t.SetBold(true); }},
        {"italic", [](TextStyle& t) { t.SetItalic(false); },
         [](TextStyle& t) { t.SetItalic(true); }},
        {"layout", [](TextStyle& t) { t.SetLayoutMethod(kLayoutCharacterSize); },
         [](TextStyle& t) { t.SetLayoutMethod(kLayoutRectangleSize); }},
        {"size", [&](TextStyle& t) { t.SetSize(nextUp, 2.0); },
         [](TextStyle& t) { t.SetSize(2.0, 2.5); }},
        {"height", [](TextStyle& t) { t.SetHeight(2.0); }, [](TextStyle& t) { t.SetHeight(0.0); }},
        {"width", [&](TextStyle& t) { t.SetWidth(nextUp); }, [](TextStyle& t) { t.SetWidth(1.0); }},
    };
    for (const Case& c : cases) {
        TestSurface s(10, 10);
        TextStyle style;
        style.MeasureText(s.cr(), 100, 100, Matrix(s.cr()), "x");
        ASSERT_FALSE(style.IsDirty());
        c.same(style);
        EXPECT_FALSE(style.IsDirty()) << c.what;
        // The build count must stay at 1 here; the dirty flag alone would not show that the cached
        // font is really reused.
        style.MeasureText(s.cr(), 100, 100, Matrix(s.cr()), "x");
        EXPECT_EQ(1, style.BuildCount()) << c.what;
        c.changed(style);
        EXPECT_TRUE(style.IsDirty()) << c.what;
        style.MeasureText(s.cr(), 100, 100, Matrix(s.cr()), "x");
        EXPECT_EQ(2, style.BuildCount()) << c.what;
    }
}

TEST(TextStyleTest, CopiesTakeTheChoiceAndBuildTheirOwnFont) {
    TestSurface s(10, 10);
    TextStyle original;
    original.SetFaceName("LCD");
    original.SetBold(true);
    original.SetItalic(true);
    original.SetSize(3.0, 4.0);
    original.SetLayoutMethod(kLayoutRectangleSize);
    // Gives the original a built font, so that the dirty copies below show that the choice is
    // copied and the font is not.
    original.MeasureText(s.cr(), 100, 100, Matrix(s.cr()), "8");

    TextStyle copy(original);
    TextStyle assigned;
    // The target has a clean font of its own before the assignment, which must mark it dirty or it
    // would go on drawing with its old face.
    assigned.MeasureText(s.cr(), 100, 100, Matrix(s.cr()), "8");
    ASSERT_FALSE(assigned.IsDirty());
    assigned = original;
    for (const TextStyle* t : {&copy, &assigned}) {
        EXPECT_STREQ("LCD", t->GetFaceName().c_str());
        EXPECT_TRUE(t->IsBold());
        EXPECT_TRUE(t->IsItalic());
        EXPECT_EQ(3.0, t->GetHeight());
        EXPECT_EQ(4.0, t->GetWidth());
        EXPECT_EQ(kLayoutRectangleSize, t->GetLayoutMethod());
        EXPECT_TRUE(t->IsDirty());
    }
    // Assigning a style to itself must keep its font, unlike an assignment from another style.
    original = original;
    EXPECT_FALSE(original.IsDirty());
    EXPECT_EQ(1, original.BuildCount());
}

TEST(TextStyleTest, FontsOutliveTheirStyleWhileAContextHoldsThem) {
    TestSurface s(64, 64);
    cairo_t* cr = s.cr();
    const char* faces[] = {"Default Internal", "LCD",  "DejaVu Sans", "DejaVu Sans Mono",
                           "LCD (Alternate)",  "Arial"};
    TextStyle keeper;
    for (int i = 0; i < 60; ++i) {
        auto* style = new TextStyle;
        // The face repeats every 6 rounds, and bold and italic follow i modulo 2 and 3, so a face
        // has the same variant each time: "Default Internal" is always bold and italic, "LCD"
        // always plain.
        style->SetFaceName(faces[i % 6]);
        style->SetBold(i % 2 == 0);
        style->SetItalic(i % 3 == 0);
        style->SetSize(8.0, 6.0);
        // The rotations add up, so each round has a new matrix and keeper must rebuild each time,
        // which is where its 60 builds come from.
        cairo_rotate(cr, 0.1);
        style->DrawText(cr, 64, 64, Matrix(cr), "Ab8", kJustifyLeft, kJustifyTop);
        keeper.DrawText(cr, 64, 64, Matrix(cr), "x", kJustifyLeft, kJustifyTop);
        // keeper's font is the context's now; put the deleted style's back and use it
        style->MeasureText(cr, 64, 64, Matrix(cr), "Ab8");
        // The context holds its own reference to the font, so the text path below must still work
        // after the style has gone.
        delete style;
        cairo_new_path(cr);
        cairo_move_to(cr, 32, 32);
        cairo_text_path(cr, "Ab8");
        EXPECT_FALSE(CopyPathElements(cr).empty()) << i;
        cairo_fill(cr);
    }
    EXPECT_EQ(60, keeper.BuildCount());
    // The context's font is still the one from the last deleted style. Dropping keeper's font must
    // not disturb it.
    keeper.ReleaseFont();
    cairo_text_path(cr, "Ab8");
    cairo_fill(cr);
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(cr));
}

TEST(TextStyleTest, SheetOfTheBuiltInFaces) {
    // Three rows per face: regular, bold, synthetic italic.
    struct Face {
        const char* name;
        const char* sample;
    };
    const Face faces[] = {{"LCD", "0123456789 -:. ABC"},
                          {"LCD (Alternate)", "0123456789 -:. ABC"},
                          {"Default Internal", "Default Internal AaBbQq 0123"}};
    // Nine rows of 44 with a margin of 5 above and below: the last row starts at 5 + 8 x 44 = 357
    // and ends at 401 of 406.
    TestSurface sheet(640, 9 * 44 + 10);
    cairo_set_source_rgb(sheet.cr(), 1, 1, 1);
    cairo_paint(sheet.cr());
    FillStyle ink;
    ink.SetColor(RgbaColor(0, 0, 0, 255));
    int row = 0;
    for (const Face& face : faces) {
        double mass[3] = {0, 0, 0};
        double width[3] = {0, 0, 0};
        for (int variant = 0; variant < 3; ++variant, ++row) {
            // Each row is drawn on its own transparent surface first, so that its ink is measured
            // without the white ground or its neighbours.
            TestSurface cell(640, 44);
            TextStyle style;
            style.SetFaceName(face.name);
            style.SetBold(variant == 1);
            style.SetItalic(variant == 2);
            style.SetSize(28.0, 28.0);
            cairo_translate(cell.cr(), 10, 6);
            style.DrawText(cell.cr(), 640, 44, Matrix(cell.cr()), face.sample, kJustifyLeft,
                           kJustifyTop);
            // DrawText leaves only a path; the fill style turns it into ink, so this has to come
            // before the measurements.
            ink.Apply(cell.cr(), false);
            mass[variant] = InkMass(cell, 0, 0, 640, 44);
            InkBox box = InkBounds(cell, 0.5);
            ASSERT_FALSE(box.empty) << face.name << " " << variant;
            width[variant] = box.right - box.left;
            cairo_set_source_surface(sheet.cr(), cairo_get_target(cell.cr()), 0, 5 + row * 44);
            cairo_paint(sheet.cr());
        }
        // The bold may be a real face or the synthetic one, so the limit is a modest 10 percent.
        // Enlarging by 1.2 in both directions alone gives about 1.44 times the ink.
        EXPECT_GT(mass[1], mass[0] * 1.1) << face.name << ": bold is heavier";
        EXPECT_GT(width[2], width[0]) << face.name << ": the slant widens the line";
    }
    std::string path = std::string(ORV_TEST_BINARY_DIR) + "/builtin_fonts.png";
    EXPECT_TRUE(sheet.WritePng(path.c_str())) << path;
}

}  // namespace
