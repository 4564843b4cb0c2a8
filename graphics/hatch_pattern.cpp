/*
 * Draws one hatch tile on a small offscreen surface and wraps it in a repeating cairo pattern.
 * CreateHatchPattern looks the style up in a table, makes a surface of the truncated tile size,
 * runs DrawTile on a temporary context and hands the pattern to its caller. DrawTile switches on
 * the style number, paints the ground and lays lines or shapes over it through a few shared
 * helpers. Coordinates may run past the tile, where the surface clips them. The style number ties
 * a table row to a switch case, so the two must change together.
 */
#include "graphics/hatch_pattern.h"

#include <cmath>

namespace {

// These sizes are fractional. The surface gets the truncated size of 4, 4 and 5 pixels, while
// DrawTile computes with the full value: the line of style 24 lies at x = 4.9 / 2 + 1 = 3.45 and
// falls on the last of the 4 columns.
constexpr double kLight = 7 * 0.7;  // 4.8999999999999995
constexpr double kDark = 7 * 0.6;   // 4.2
constexpr double kGrid = 9 * 0.6;   // 5.3999999999999995

// A row's position is its style number, so a row inserted in the middle would part the later
// styles from their cases in DrawTile.
const HatchStyleInfo kStyles[kHatchStyleCount] = {
    {"Horizontal", 7, 7, 1},
    {"Vertical", 7, 7, 1},
    {"Forward Diagonal", 8, 8, 1},
    {"Backward Diagonal", 8, 8, 1},
    {"Cross", 9, 9, 1},
    {"Diagonal Cross", 7, 7, 1},
    {"05 Percent", 8, 8, 1},
    {"10 Percent", 8, 4, 1},
    {"20 Percent", 4, 4, 1},
    {"25 Percent", 4, 2, 1},
    {"30 Percent", 4, 4, 1},
    {"40 Percent", 8, 8, 1},
    {"50 Percent", 2, 2, 1},
    {"60 Percent", 4, 4, 1},
    {"70 Percent", 4, 2, 1},
    {"75 Percent", 4, 4, 1},
    {"80 Percent", 8, 4, 1},
    {"90 Percent", 8, 8, 1},
    {"Light Downward Diagonal", 4, 4, 1},
    {"Light Upward Diagonal", 4, 4, 1},
    {"Dark Downward Diagonal", 4, 4, 1},
    {"Dark Upward Diagonal", 4, 4, 1},
    {"Wide Downward Diagonal", 8, 8, 2},
    {"Wide Upward Diagonal", 8, 8, 2},
    {"Light Vertical", kLight, kLight, 1},
    {"Light Horizontal", kLight, kLight, 1},
    {"Narrow Vertical", 2, 2, 1},
    {"Narrow Horizontal", 2, 2, 1},
    {"Dark Vertical", kDark, kDark, 2},
    {"Dark Horizontal", kDark, kDark, 2},
    {"Dashed Downward Diagonal", 4, 8, 1},
    {"Dashed Upward Diagonal", 4, 8, 1},
    {"Dashed Horizontal", 8, 8, 1},
    {"Dashed Vertical", 8, 8, 1},
    {"Small Confetti", 8, 8, 1},
    {"Large Confetti", 8, 8, 1},
    {"Zig Zag", 8, 4, 1},
    {"Wave", 9, 4.5, 1},
    {"Diagonal Brick", 7, 7, 1},
    {"Horizontal Brick", 8, 8, 1},
    {"Weave", 8, 8, 1},
    {"Plaid", 8, 8, 1},
    {"Divot", 9, 9, 1},
    {"Dotted Grid", 8, 8, 1},
    {"Dotted Diamond", 8, 8, 1},
    {"Shingle", 8, 6, 1},
    {"Trellis", 4, 4, 1},
    {"Sphere", 9, 9, 1},
    {"Small Grid", kGrid, kGrid, 1},
    {"Small CheckerBoard", 4, 4, 1},
    {"Large CheckerBoard", 8, 8, 1},
    {"Outlined Diamond", 8, 8, 1},
    {"Solid Diamond", 8, 8, 1},
};

constexpr double kHalfPi = 1.5707963265;
constexpr double kPi = 3.141592653;

// Adds a subpath without stroking it, so several segments can share one cairo_stroke and no line
// joins one to the next.
void Segment(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
}

void Square(cairo_t* cr, double x, double y, double side) { cairo_rectangle(cr, x, y, side, side); }

// The tile being drawn: its context, size, line width and the two colours.
struct Tile {
    cairo_t* cr;
    // The full size from the table, which can exceed the surface by a fraction of a pixel.
    double w;
    double h;
    double lw;
    RgbaColor a;  // hatch colour
    RgbaColor b;  // background

    void Paint(const RgbaColor& color) const {
        color.SetSource(cr);
        cairo_paint(cr);
    }
    // The usual start: the tile in one colour, the other as source at the line width.
    void Begin(const RgbaColor& ground, const RgbaColor& ink) const {
        // The ground goes first because cairo_paint covers the whole surface.
        Paint(ground);
        ink.SetSource(cr);
        cairo_set_line_width(cr, lw);
    }
    void Begin() const { Begin(b, a); }
};

// The 2 x 2 checker of styles 11 and 41 as a repeating pattern: b with a at (0, 0) and (1, 1).
cairo_pattern_t* CreateChecker(cairo_t* cr, const RgbaColor& a, const RgbaColor& b) {
    cairo_surface_t* surface =
        cairo_surface_create_similar(cairo_get_target(cr), CAIRO_CONTENT_COLOR_ALPHA, 2, 2);
    cairo_t* c = cairo_create(surface);
    cairo_set_antialias(c, CAIRO_ANTIALIAS_NONE);
    b.SetSource(c);
    cairo_paint(c);
    a.SetSource(c);
    cairo_rectangle(c, 0, 0, 1, 1);
    // The rectangle reaches to 3; the surface cuts it down to the single pixel (1, 1).
    cairo_rectangle(c, 1, 1, 2, 2);
    cairo_fill(c);
    cairo_destroy(c);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_surface_destroy(surface);
    // Without repeating, the pattern would be transparent beyond its own 2 x 2 pixels and the
    // checker would show only in the tile's corner.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    return pattern;
}

// Four half-discs on the middles of the tile's sides, each filled on its own.
void HalfDiscs(cairo_t* cr, double w, double r) {
    // The columns are centre x, centre y, start angle and end angle. Angles grow from +x towards
    // +y, which points down, so each arc bulges into the tile. cairo_arc raises an end angle that
    // lies below the start by full turns, so the last row runs from 90 to 270 degrees.
    const double discs[4][4] = {
        {0, w / 2, -kHalfPi, kHalfPi},
        {w / 2, 0, 0, kPi},
        {w / 2, w, -kPi, 0},
        {w, w / 2, kHalfPi, -kHalfPi},
    };
    for (const auto& d : discs) {
        cairo_arc(cr, d[0], d[1], r, d[2], d[3]);
        // Filling also clears the path; otherwise cairo_arc would add a line from the end of this
        // arc to the start of the next.
        cairo_fill(cr);
    }
}

// Squares of side 1 at (0, h/2), (w/2, 0), (w/2, h) and (w, h/2), the last two clipped.
void Dots(const Tile& t, const RgbaColor& ground, const RgbaColor& ink) {
    // The tile size alone sets the density: 2 of 64 pixels in the 8 x 8 tile of style 6, 2 of 8 in
    // the 4 x 2 tile of style 9. Styles 14 to 17 take the same sizes in reverse order with the
    // colours swapped.
    t.Begin(ground, ink);
    Square(t.cr, 0, t.h / 2, 1);
    Square(t.cr, t.w / 2, 0, 1);
    Square(t.cr, t.w / 2, t.h, 1);
    Square(t.cr, t.w, t.h / 2, 1);
    cairo_fill(t.cr);
}

// The two diagonals of styles 10, 13, 44 and 51.
void Diamond(const Tile& t, const RgbaColor& ground, const RgbaColor& ink) {
    // The width serves for both axes, which works because the four styles have square tiles.
    double w = t.w;
    t.Begin(ground, ink);
    Segment(t.cr, 1, 0.5, w + 1, w + 0.5);
    Segment(t.cr, w + 1, 0.5, 1, w + 0.5);
    cairo_stroke(t.cr);
}

void Confetti(const Tile& t, double side) {
    double w = t.w;
    // At w = 8 these are whole pixels, (0, 0), (1, 2), (3, 4) and so on, with one square in each
    // row and each column.
    const double corners[8][2] = {
        {0, 0},         {w / 8, w / 4},         {3 * w / 8, w / 2},     {w / 4, 3 * w / 4},
        {w / 2, w / 8}, {3 * w / 4, 3 * w / 8}, {7 * w / 8, 5 * w / 8}, {5 * w / 8, 7 * w / 8},
    };
    t.Begin();
    for (const auto& c : corners) Square(t.cr, c[0], c[1], side);
    cairo_fill(t.cr);
}

// Each row holds x, y, width and height, not two corners.
void FillRectangles(const Tile& t, const double (*rects)[4], int count) {
    t.Begin();
    for (int i = 0; i < count; ++i)
        cairo_rectangle(t.cr, rects[i][0], rects[i][1], rects[i][2], rects[i][3]);
    cairo_fill(t.cr);
}

// Apart from the dash of style 43, styles that share a case differ only by their table row: 24 and
// 28 draw the same vertical line, once 1 wide in a 4.9 tile and once 2 wide in a 4.2 tile. Several
// cases measure the vertical axis by w as well, so changing a tile's proportions changes its
// motif.
void DrawTile(int style, const Tile& t) {
    cairo_t* cr = t.cr;
    const double w = t.w;
    const double h = t.h;
    switch (style) {
        case 0:
        case 25:
        case 27:
        case 29:
            t.Begin();
            Segment(cr, 0, w / 2, w + 1, (w + 1) / 2);
            cairo_stroke(cr);
            break;
        case 1:
        case 24:
        case 26:
        case 28:
            t.Begin();
            Segment(cr, w / 2 + 1, 0.5, w / 2 + 1, w + 0.5);
            cairo_stroke(cr);
            break;
        case 2:
            t.Begin();
            // The two halves continue each other across the edges: at w = 8 the first ends at (4,
            // 8), which is (4, 0) of the tile below, where the second starts.
            Segment(cr, 0, w / 2, w / 2, w);
            Segment(cr, w / 2, 0, w, w / 2);
            cairo_stroke(cr);
            break;
        case 3:
            t.Begin();
            Segment(cr, w / 2, 0, 0, w / 2);
            Segment(cr, w, w / 2, w / 2, w);
            cairo_stroke(cr);
            break;
        case 4:
        case 43:
        case 48:
            t.Begin();
            if (style == 43) {
                const double dash = 1.0;
                // A single value serves for both on and off, so 1 pixel is drawn and 1 skipped. No
                // reset is needed, as the context lasts for one tile.
                cairo_set_dash(cr, &dash, 1, 0);
            }
            Segment(cr, 1, (w + 1) / 2, w + 1, (w + 1) / 2);
            Segment(cr, w / 2 + 1, 0.5, w / 2 + 1, w + 0.5);
            cairo_stroke(cr);
            break;
        case 5:
            t.Begin();
            Segment(cr, 0, 0, w, w);
            Segment(cr, w, 0, 0, w);
            cairo_stroke(cr);
            break;
        case 6:
        case 7:
        case 8:
        case 9: Dots(t, t.b, t.a); break;
        case 14:
        case 15:
        case 16:
        case 17: Dots(t, t.a, t.b); break;
        case 10:
        case 51: Diamond(t, t.b, t.a); break;
        case 13: Diamond(t, t.a, t.b); break;
        case 44:
            Diamond(t, t.b, t.a);
            t.b.SetSource(cr);
            // Background lines at x = 0, 2, 4, 6 and 8 cut the diagonals into dots, so they must
            // follow the Diamond stroke.
            for (int x = 0; x <= w; x += 2) Segment(cr, x, 0, x, w);
            cairo_stroke(cr);
            break;
        case 11: {
            t.Paint(t.b);
            cairo_pattern_t* checker = CreateChecker(cr, t.a, t.b);
            cairo_set_source(cr, checker);
            cairo_rectangle(cr, 0, 0, w, w);
            cairo_fill(cr);
            cairo_pattern_destroy(checker);
            t.b.SetSource(cr);
            // At w = 8 the radius is about 1.009, so the four half-discs together cover about 6.4
            // of the 64 square pixels, a tenth of the tile.
            HalfDiscs(cr, w, std::sqrt(w * w * 10 * 0.001591549431217746));
            break;
        }
        case 12:
        case 49:
        case 50: {
            // The second rectangle is w wide and high but starts at the middle, so the surface
            // clips it to the lower right quarter: at w = 4, two squares of side 2.
            const double rects[2][4] = {{0, 0, w / 2, w / 2}, {w / 2, w / 2, w, w}};
            FillRectangles(t, rects, 2);
            break;
        }
        case 18:
        case 22:
            t.Begin();
            Segment(cr, 1, (w + 1) / 2, w / 2 + 1, w + 0.5);
            Segment(cr, w / 2 + 1, 0.5, w + 1, (w + 1) / 2);
            cairo_stroke(cr);
            break;
        case 19:
        case 23:
            t.Begin();
            Segment(cr, w / 2 + 1, 0.5, 1, (w + 1) / 2);
            Segment(cr, w + 1, (w + 1) / 2, w / 2 + 1, w + 0.5);
            cairo_stroke(cr);
            break;
        case 20: {
            // Two pixels per row, moving one to the right with each row down. In row 3 the pair
            // straddles the tile's edge and is split into x = 3 and x = 0. The coordinates are
            // fixed and fit only a 4 x 4 tile.
            const double rects[5][4] = {
                {0, 0, 2, 1}, {1, 1, 2, 1}, {2, 2, 2, 1}, {0, 3, 1, 1}, {3, 3, 1, 1}};
            FillRectangles(t, rects, 5);
            break;
        }
        case 21: {
            const double rects[5][4] = {
                {1, 3, 2, 1}, {2, 2, 2, 1}, {3, 1, 1, 1}, {0, 1, 1, 1}, {0, 0, 2, 1}};
            FillRectangles(t, rects, 5);
            break;
        }
        case 30:
            t.Begin();
            // The tile is 4 wide and 8 high, and the stroke ends at y = 3.5. The rows left empty
            // below it make the gap between dashes.
            Segment(cr, 1, 0.5, w, w - 0.5);
            cairo_stroke(cr);
            break;
        case 31:
            t.Begin();
            Segment(cr, w + 1, 0.5, 1, w + 0.5);
            cairo_stroke(cr);
            break;
        case 32:
            t.Begin();
            // At w = h = 8 the dashes lie at y = 2.5 on the left and y = 6.5 on the right, which
            // staggers them.
            Segment(cr, 0, 2.5, 4, 2.5);
            Segment(cr, w - 3, h - 1.5, w, h - 1.5);
            cairo_stroke(cr);
            break;
        case 33:
            t.Begin();
            Segment(cr, 3, 0, 3, 3.5);
            Segment(cr, w - 1, h - 3.5, w - 1, h);
            cairo_stroke(cr);
            break;
        case 34: Confetti(t, 1); break;
        case 35: Confetti(t, 1.5); break;
        case 36:
            t.Begin();
            // Both lines are measured by w = 8 but the tile is 4 high. They meet at (4.5, 4), on
            // the bottom edge, so only a V remains and its repetition gives the zigzag.
            Segment(cr, 1, 0.5, w + 1, w + 0.5);
            Segment(cr, w, 0.5, 0, w + 0.5);
            cairo_stroke(cr);
            break;
        case 37:
            t.Begin();
            cairo_move_to(cr, 2, 1.5);
            cairo_curve_to(cr, 2, 1.5, w / 4 + 1, h + 0.5, w / 2 + 1, (h + 1) / 2);
            cairo_curve_to(cr, w / 2 + 1, (h + 1) / 2, 3 * w / 4 + 1, 0.5, w, h - 0.5);
            cairo_stroke(cr);
            break;
        case 38:
            t.Begin();
            // This pixel carries on the diagonal below, whose upper end at (w + 1, 0.5) lies
            // beyond the right edge and is clipped.
            cairo_rectangle(cr, 0, 0, 1, 1);
            cairo_fill(cr);
            Segment(cr, 1, w + 0.5, w + 1, 0.5);
            Segment(cr, w / 2 + 1, (w + 1) / 2, w + 1, w + 0.5);
            cairo_stroke(cr);
            break;
        case 39:
            t.Begin();
            // One stroke makes the top joint, the left end of the upper course and the middle
            // joint. The extra segment is the lower course's end, half a tile further right.
            cairo_move_to(cr, w + 1, 0.5);
            cairo_line_to(cr, 1, 0.5);
            cairo_line_to(cr, 1, (w + 1) / 2);
            cairo_line_to(cr, w + 1, (w + 1) / 2);
            Segment(cr, w / 2 + 1, (w + 1) / 2, w / 2 + 1, w + 0.5);
            cairo_stroke(cr);
            break;
        case 40: {
            t.Begin();
            const double dash = 0.5;
            cairo_set_dash(cr, &dash, 1, 0);
            cairo_move_to(cr, 1, (w + 1) / 2);
            cairo_line_to(cr, w / 2 + 1, 0.5);
            cairo_line_to(cr, w + 1, (w + 1) / 2);
            Segment(cr, 3 * w / 4 + 1, w / 4 + 0.5, 1, w + 0.5);
            Segment(cr, 1, 0.5, w / 4 + 1, w / 4 + 0.5);
            Segment(cr, w / 4 + 1, 3 * w / 4 + 0.5, w / 2 + 1, w + 0.5);
            Segment(cr, w + 1, w + 0.5, w / 2 + 1, (w + 1) / 2);
            cairo_stroke(cr);
            break;
        }
        case 41: {
            t.Paint(t.b);
            cairo_pattern_t* checker = CreateChecker(cr, t.a, t.b);
            cairo_set_source(cr, checker);
            // The checker fills the upper half. At w = 8 both its sides are even, so its 2 x 2
            // cells are not cut at the tile's edges.
            cairo_rectangle(cr, 0, 0, w, w / 2);
            cairo_fill(cr);
            cairo_pattern_destroy(checker);
            t.a.SetSource(cr);
            cairo_rectangle(cr, 0, w / 2, w / 2, w / 2);
            cairo_fill(cr);
            t.b.SetSource(cr);
            cairo_rectangle(cr, w / 2, w / 2, w / 2, w / 2);
            cairo_fill(cr);
            break;
        }
        case 42: {
            // Here a and b are offsets, 2.125 and 1.625 at w = 9, and not the tile's colours. The
            // first three squares form a mark pointing right, the last three one pointing left.
            double a = w / 8 + 1;
            double b = w / 8 + 0.5;
            t.Begin();
            Square(cr, a, b, 1);
            Square(cr, a + 1, b + 1, 1);
            Square(cr, a, b + 2, 1);
            Square(cr, a + 5, b + 6, 1);
            Square(cr, a + 4, b + 5, 1);
            Square(cr, a + 5, b + 4, 1);
            cairo_fill(cr);
            break;
        }
        case 45: {
            t.Begin();
            const double dash = 1.0;
            cairo_set_dash(cr, &dash, 1, 0);
            cairo_move_to(cr, 1, 0.5);
            cairo_line_to(cr, w / 4 + 1, w / 4 + 0.5);
            cairo_curve_to(cr, w / 4 + 1, w / 4 + 0.5, w / 2 + 1, (w + 1) / 2, 3 * w / 4 + 1,
                           w / 4 + 0.5);
            cairo_line_to(cr, w + 1, 0.5);
            // The path has a current point, so cairo_arc first adds a line from (w + 1, 0.5) to
            // the arc's start. At w = 8 the arc ends at y = 8.5, below the 6 rows of the tile.
            cairo_arc(cr, 1, w + 0.5, w, -0.78539816325, 0);
            cairo_stroke(cr);
            break;
        }
        case 46:
            t.Paint(t.a);
            t.b.SetSource(cr);
            // At w = 4 this opens pixels 0 and 1 of row 1, and the next rectangle pixels 2 and 3
            // of row 3; rows 0 and 2 stay solid.
            cairo_rectangle(cr, 0, w / 4, w / 2, w / 4);
            cairo_rectangle(cr, w / 2, 3 * w / 4, w / 2, w / 4);
            cairo_fill(cr);
            break;
        case 47: {
            double r = w / 4 + 0.5;
            t.Begin();
            HalfDiscs(cr, w, r);
            // The strokes in the background colour lie on top of the discs, so the discs must be
            // filled first.
            t.b.SetSource(cr);
            Segment(cr, w - 1, w / 2 - r / 2 + 0.5, w - r / 2 + 1, w / 2 - r / 2 + 0.5);
            Segment(cr, w / 2 - r / 4, w - r / 2, w / 2 + r / 4 - 1, w - r / 2);
            cairo_stroke(cr);
            break;
        }
        case 52:
            t.Begin();
            // Two triangles point inwards from the left and right edges; across the edge,
            // neighbouring tiles join them into one diamond.
            cairo_move_to(cr, -0.5, 0.5);
            cairo_line_to(cr, w / 2 - 0.5, (h + 1) / 2);
            cairo_line_to(cr, 0, h);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_move_to(cr, w, 0.5);
            cairo_line_to(cr, (w + 1) / 2, h / 2);
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        // Each style from 0 to 52 has a case above. A style added only to the table would end here
        // with nothing drawn.
        default: break;
    }
}

}  // namespace

const HatchStyleInfo* GetHatchStyleInfo(int style) {
    if (style < 0 || style >= kHatchStyleCount) return nullptr;
    return &kStyles[style];
}

cairo_t* CreateTileContext(cairo_surface_t* surface, cairo_line_cap_t cap, bool keepAntialias) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_cap(cr, cap);
    if (!keepAntialias) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    return cr;
}

cairo_pattern_t* CreateHatchPattern(cairo_t* cr, int style, const RgbaColor& hatch,
                                    const RgbaColor& background) {
    const HatchStyleInfo* info = GetHatchStyleInfo(style);
    if (info == nullptr || cr == nullptr) return nullptr;
    // The cast drops the fraction, so 4.9 becomes 4, while the Tile below still gets 4.9.
    cairo_surface_t* tile =
        cairo_surface_create_similar(cairo_get_target(cr), CAIRO_CONTENT_COLOR_ALPHA,
                                     static_cast<int>(info->width), static_cast<int>(info->height));
    // On failure cairo returns an error object rather than null, so the status has to be asked and
    // the object still destroyed.
    if (cairo_surface_status(tile) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(tile);
        return nullptr;
    }
    // A square cap adds half the line width to both ends of a dash. On the 1-pixel dashes of style
    // 43 that would close the 1-pixel gaps.
    cairo_line_cap_t cap =
        (style == 43 || style == 52) ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_SQUARE;
    bool antialias = style == 2 || style == 3 || style == 5;
    cairo_t* tileCr = CreateTileContext(tile, cap, antialias);
    DrawTile(style, Tile{tileCr, info->width, info->height, info->lineWidth, hatch, background});
    cairo_destroy(tileCr);
    // Completes pending drawing before the surface is used as a source.
    cairo_surface_flush(tile);

    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_surface_destroy(tile);  // the pattern holds its own reference
    if (cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(pattern);
        return nullptr;
    }
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    return pattern;
}
