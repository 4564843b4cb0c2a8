/*
 * Checks the areas the designer canvas asks to have repainted against what its drawing really
 * changes. The drawing functions run on a flat grey surface, and a changed pixel outside the given
 * rectangles counts as missed, so the expected result is worked out from the drawing itself and
 * not from a list of numbers. CanvasBench supplies the document, the selection display and the
 * scratch mapping that the rectangles are computed from. The last test compares a kept set of
 * rectangles with a freshly computed one while first the mapping and then the display change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "designer/core/canvas_overlay.h"
#include "designer/core/canvas_repaint.h"
#include "tests/designer/core/canvas_fixture.h"
#include "tests/vector/core/vector_test_fixture.h"

using canvastest::CanvasBench;
using vectortest::CanvasSurface;

namespace {

// What a channel painted at 0.5 reads back as. It has to agree with the colour RepaintMissed
// paints, or untouched pixels would count as changed.
constexpr uint32_t kRepaintGrey = 0x808080u;

// The right and bottom edges are exclusive: a rectangle with x 10 and width 3 holds pixels 10, 11
// and 12, and one of zero width holds none.
bool RepaintCovers(const std::vector<DesignerRect>& rects, int x, int y) {
    for (const DesignerRect& r : rects) {
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
    }
    return false;
}

// Pixels the drawing changed on a grey canvas that no rectangle holds.
int RepaintMissed(const std::vector<DesignerRect>& rects,
                  const std::function<void(cairo_t*)>& draw) {
    CanvasSurface canvas(canvastest::kSide, canvastest::kSide);
    // The overlay and cross-hair functions are given sizes in pixels, so drawing has to start with
    // one unit to the pixel.
    cairo_identity_matrix(canvas.cr());
    cairo_set_source_rgb(canvas.cr(), 0.5, 0.5, 0.5);
    cairo_paint(canvas.cr());
    draw(canvas.cr());
    int missed = 0;
    for (int y = 0; y < canvastest::kSide; ++y) {
        for (int x = 0; x < canvastest::kSide; ++x) {
            // A pixel drawn in exactly the background grey looks unchanged and is not counted.
            if (canvas.Pixel(x, y) != kRepaintGrey && !RepaintCovers(rects, x, y)) ++missed;
        }
    }
    return missed;
}

// Pixels that some rectangle holds.
long RepaintArea(const std::vector<DesignerRect>& rects) {
    // Goes by pixel and not by rectangle, so overlapping rectangles are not counted twice and
    // parts off the canvas add nothing.
    long area = 0;
    for (int y = 0; y < canvastest::kSide; ++y) {
        for (int x = 0; x < canvastest::kSide; ++x) area += RepaintCovers(rects, x, y) ? 1 : 0;
    }
    return area;
}

}  // namespace

// Whatever the display shows, the rectangles hold every pixel it changes, at any step of the
// dashes.
TEST(CanvasRepaintTest, RectanglesHoldEveryPixelTheDisplayChanges) {
    // The select function builds the scene in a new bench and returns the object to select;
    // children is copied to the option of that name before the selection is built.
    struct Case {
        std::string name;
        std::function<ZandelObject*(CanvasBench&)> select;
        bool children;
    };
    const std::vector<Case> cases = {
        {"rectangle", [](CanvasBench& b) { return b.Add(new ZandelRectangle); }, false},
        {"ellipse", [](CanvasBench& b) { return b.Add(new ZandelEllipse); }, false},
        {"rotated container",
         [](CanvasBench& b) {
             ZandelContainer* c = b.AddContainer(10, 10);
             c->SetRotationAngle(35);
             b.Add(new ZandelRectangle, c);
             b.Add(new ZandelEllipse, c);
             return c;
         },
         false},
        {"layer with each child outlined",
         [](CanvasBench& b) {
             b.Add(new ZandelEllipse);
             b.Add(new ZandelPath);
             return b.Foreground();
         },
         true},
        {"polygon of 400 points",
         [](CanvasBench& b) {
             ZandelPointList points;
             // Zigzag from x = 10 to 89.8. A step of 0.2 units is 0.8 pixels, so neighbouring
             // strokes, each 200 pixels high, lie less than a pixel apart.
             for (int i = 0; i < 400; ++i) {
                 AppendPointToList(points, {10 + i * 0.2, i % 2 == 0 ? 20.0 : 70.0});
             }
             auto* polygon = new ZandelPolygon;
             polygon->SetPoints(points);
             return b.Add(polygon);
         },
         false},
        {"object at the canvas's corner",
         [](CanvasBench& b) {
             auto* r = new ZandelRectangle;
             // With the default size of 30 x 20 the rectangle spans 83 to 113 and 89 to 109 units,
             // so it runs over the right and bottom edges of the canvas.
             r->SetCenter({98, 99});
             return b.Add(r);
         },
         false},
    };
    for (const Case& c : cases) {
        CanvasBench bench;
        bench.options.aspectLock = false;
        bench.options.children = c.children;
        bench.Select(c.select(bench));
        // A scene that shows nothing would pass the pixel check without testing it.
        ASSERT_TRUE(bench.selection.IsAnimated()) << c.name;
        // Computed once for the three times below: the rectangles take no time, so they must hold
        // the dashes at whatever offset these are drawn.
        const std::vector<DesignerRect> rects =
            SelectionRepaintRects(bench.selection, bench.Scratch());
        for (const DesignerRect& r : rects) {
            EXPECT_GE(r.x, 0) << c.name;
            EXPECT_GE(r.y, 0) << c.name;
            EXPECT_LE(r.x + r.width, canvastest::kSide) << c.name;
            EXPECT_LE(r.y + r.height, canvastest::kSide) << c.name;
        }
        for (int64_t now : {0, 300, 700}) {
            EXPECT_EQ(0, RepaintMissed(rects,
                                       [&](cairo_t* cr) {
                                           DrawSelectionOverlay(cr, bench.Root(), canvastest::kSide,
                                                                canvastest::kSide, bench.selection,
                                                                now);
                                       }))
                << c.name << " at " << now << " ms";
        }
    }
}

// A large box is covered along its edges, not all over: the timer's repaint of a selected
// layer stays small.
TEST(CanvasRepaintTest, ALargeBoxIsCoveredAlongItsEdges) {
    CanvasBench bench;
    auto* r = bench.Add(new ZandelRectangle);
    r->SetCenter({50, 50});
    r->SetWidth(80);
    r->SetHeight(80);
    bench.Select(r);
    const long area = RepaintArea(SelectionRepaintRects(bench.selection, bench.Scratch()));
    EXPECT_GT(area, 0);
    // 80 units are 320 pixels a side. A tenth of the square is 10240 pixels, which over the 1280
    // pixels of its outline leaves a band of 8 pixels on average, handles included.
    EXPECT_LT(area, 320L * 320 / 10);

    bench.Select(nullptr);
    EXPECT_TRUE(SelectionRepaintRects(bench.selection, bench.Scratch()).empty());
}

TEST(CanvasRepaintTest, CrosshairRectanglesHoldItsLines) {
    // One point well inside and two opposite corners, where a margin around the lines would reach
    // past the canvas.
    for (const auto& p : {std::pair<int, int>{120, 75}, {0, 0}, {399, 399}}) {
        const std::vector<DesignerRect> rects =
            CrosshairRepaintRects(p.first, p.second, canvastest::kSide, canvastest::kSide);
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_EQ(0, RepaintMissed(rects,
                                   [&](cairo_t* cr) {
                                       DrawCanvasCrosshair(cr, p.first, p.second, canvastest::kSide,
                                                           canvastest::kSide);
                                   }))
            << p.first << ", " << p.second;
        for (const DesignerRect& r : rects) {
            EXPECT_LE(r.x + r.width, canvastest::kSide);
            EXPECT_LE(r.y + r.height, canvastest::kSide);
            // The thinner side may be 3 pixels at most: the line with one pixel on either side.
            EXPECT_LE(std::min(r.width, r.height), 3);
        }
    }
    // A negative coordinate on either axis means there is no cross-hair, so there is nothing to
    // repaint.
    EXPECT_TRUE(CrosshairRepaintRects(-1, 40, canvastest::kSide, canvastest::kSide).empty());
    EXPECT_TRUE(CrosshairRepaintRects(40, -1, canvastest::kSide, canvastest::kSide).empty());
}

namespace {

// Plain numbers that can be compared with ==. The order of the rectangles counts too.
std::vector<std::vector<int>> RepaintList(const std::vector<DesignerRect>& rects) {
    std::vector<std::vector<int>> list;
    for (const DesignerRect& r : rects) list.push_back({r.x, r.y, r.width, r.height});
    return list;
}

}  // namespace

// The kept rectangles are those of the display as it is now and of the mapping the scratch
// has now: a new client size or aspect ratio needs no Invalidate, a changed display does.
TEST(CanvasRepaintTest, TheCacheFollowsTheDisplayAndTheMapping) {
    CanvasBench bench;
    auto* r = bench.Add(new ZandelRectangle);
    r->SetCenter({40, 40});
    bench.Select(r);
    SelectionRepaintCache cache;
    // Computes from the selection as it stands at the time of the call, which makes it the
    // reference for the cache.
    const auto fresh = [&bench](const CanvasScratch& scratch) {
        return RepaintList(SelectionRepaintRects(bench.selection, scratch));
    };
    const auto first = fresh(bench.Scratch());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, RepaintList(cache.Rects(bench.selection, bench.Scratch())));

    const CanvasScratch smaller(bench.Root(), 200, 300);
    // Shows that the new mapping really gives other rectangles; otherwise a stale cache would pass
    // the next check.
    EXPECT_NE(first, fresh(smaller));
    EXPECT_EQ(fresh(smaller), RepaintList(cache.Rects(bench.selection, smaller)));

    bench.Root().SetMaintainAspectRatio(true);
    bench.Root().SetAspectRatioX(2);
    // The client size is the same as at first and only the aspect ratio differs, so comparing
    // sizes alone would not notice this change.
    const CanvasScratch letterboxed(bench.Root(), canvastest::kSide, canvastest::kSide);
    EXPECT_NE(first, fresh(letterboxed));
    EXPECT_EQ(fresh(letterboxed), RepaintList(cache.Rects(bench.selection, letterboxed)));
    bench.Root().SetMaintainAspectRatio(false);

    // Going back to the first mapping must not return the letterboxed rectangles that were kept
    // last.
    EXPECT_EQ(first, RepaintList(cache.Rects(bench.selection, bench.Scratch())));
    ASSERT_TRUE(bench.Press(kCanvasMoveHandle));
    bench.MoveTo(60, 20);
    // The drag moved the display by 15 x 5 units under an unchanged mapping. The scratch gives no
    // sign of that, so the cache has to be told.
    cache.Invalidate();
    const auto moved = fresh(bench.Scratch());
    EXPECT_NE(first, moved);
    EXPECT_EQ(moved, RepaintList(cache.Rects(bench.selection, bench.Scratch())));
}
