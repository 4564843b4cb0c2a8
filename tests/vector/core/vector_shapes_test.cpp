// The shape kinds: the line's band (widths along it, dashes, their bounds), the figures the
// other kinds build, their geometry transformations, and a picture of every kind's defaults.
#include "vector/core/vector_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_line.h"

namespace {

using vectortest::CanvasSurface;

// The sub-paths of a path, each its points in order, and whether each was closed. A lone
// move (cairo adds one after every close) is no sub-path.
struct PathShape {
    // The points are stored flat, so a curve contributes its two control points and its end point.
    // Code that treats neighbours as straight edges fits only sub-paths without curves.
    std::vector<std::vector<ZandelPoint>> subpaths;
    // Runs parallel to subpaths: entry i here belongs to sub-path i there, so an entry is added to
    // or removed from both together.
    std::vector<bool> closed;
    int curves = 0;
    int lines = 0;
};

// Walks cairo's packed path array. An element is a header followed by its points, and
// header.length counts the header too, so stepping by it lands on the next header, and d[1] is the
// first point.
PathShape ShapeOf(const cairo_path_t* path) {
    PathShape shape;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* d = &path->data[i];
        switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO:
                shape.subpaths.push_back({{d[1].point.x, d[1].point.y}});
                shape.closed.push_back(false);
                break;
            case CAIRO_PATH_LINE_TO:
                ++shape.lines;
                // Appending to back() relies on a move having opened a sub-path first; a path that
                // began with a line or curve would index an empty vector.
                shape.subpaths.back().push_back({d[1].point.x, d[1].point.y});
                break;
            case CAIRO_PATH_CURVE_TO:
                ++shape.curves;
                // d[1] and d[2] are the control points and d[3] is the end point, so back() of a
                // sub-path is still the place where drawing stands.
                for (int k = 1; k <= 3; ++k) {
                    shape.subpaths.back().push_back({d[k].point.x, d[k].point.y});
                }
                break;
            case CAIRO_PATH_CLOSE_PATH: shape.closed.back() = true; break;
        }
    }
    // Runs from the back so that an erase shifts only entries already looked at. Testing i before
    // the decrement lets the unsigned index stop at 0 instead of wrapping round.
    for (size_t i = shape.subpaths.size(); i-- > 0;) {
        if (shape.subpaths[i].size() == 1) {
            shape.subpaths.erase(shape.subpaths.begin() + static_cast<long>(i));
            shape.closed.erase(shape.closed.begin() + static_cast<long>(i));
        }
    }
    return shape;
}

// The object's path taken from it, analysed, and released.
PathShape PathOf(ZandelObject& object, const ZandelRenderContext& context) {
    // The caller owns the returned path and must destroy it. A null path becomes an empty shape,
    // so a test that expects nothing drawn simply sees zero sub-paths.
    cairo_path_t* path = object.CreatePath(context);
    if (path == nullptr) return PathShape();
    PathShape shape = ShapeOf(path);
    cairo_path_destroy(path);
    return shape;
}

// A box by its smallest and largest coordinates. As y grows downwards on the canvas, (x1, y1) is
// the top left corner.
struct Extents {
    double x1, y1, x2, y2;
};

// Replays the object's path into the context and lets cairo measure it. The result bounds the
// geometry alone, without pen width, and follows a curve itself rather than its control points.
Extents ExtentsOf(ZandelObject& object, const ZandelRenderContext& context) {
    cairo_path_t* path = object.CreatePath(context);
    EXPECT_NE(nullptr, path);
    Extents e{0, 0, 0, 0};
    // EXPECT_NE records the failure but does not return, so this guard keeps a null path from
    // reaching cairo.
    if (path == nullptr) return e;
    // cairo_append_path adds to whatever path is current, so a leftover one would widen the box.
    // The second cairo_new_path below leaves the context empty for the next caller.
    cairo_new_path(context.cr);
    cairo_append_path(context.cr, path);
    cairo_path_extents(context.cr, &e.x1, &e.y1, &e.x2, &e.y2);
    cairo_path_destroy(path);
    cairo_new_path(context.cr);
    return e;
}

// How thick a closed outline is across the vertical line at x: the distance between the
// lowest and highest crossing of its edges.
double ThicknessAt(const std::vector<ZandelPoint>& outline, double x) {
    // Starting values outside any coordinate in use. If no edge crosses x the result is -2e9,
    // which fails a comparison instead of passing as a thickness of 0.
    double low = 1e9;
    double high = -1e9;
    for (size_t i = 0; i < outline.size(); ++i) {
        ZandelPoint a = outline[i];
        // The modulo joins the last vertex to the first, which supplies the closing edge that the
        // stored points do not repeat.
        ZandelPoint b = outline[(i + 1) % outline.size()];
        // A positive product means both ends lie on the same side of x. A product of 0 keeps an
        // edge that ends exactly at x. Vertical edges are left out because the interpolation below
        // would divide by zero; their corners are still met through the sloping edges that share
        // them.
        if ((a.x - x) * (b.x - x) > 0 || a.x == b.x) continue;
        // Linear interpolation along the edge: from (0, 49) to (100, 48), x = 50 gives 49 + 0.5 *
        // -1 = 48.5.
        double y = a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y);
        low = std::min(low, y);
        high = std::max(high, y);
    }
    return high - low;
}

// Lets the tables below spell a DoubleArray as a braced list; an empty list gives an empty array.
DoubleArray List(std::initializer_list<double> values) {
    DoubleArray list;
    for (double v : values) list.Add(v);
    return list;
}

// A level line from (0, 50) to (100, 50): length 100, so percent and canvas units agree.
std::unique_ptr<ZandelLine> LevelLine(DoubleArray widths, DoubleArray dashes, DoubleArray gaps) {
    auto line = std::make_unique<ZandelLine>();
    line->SetStartPoint({0, 50});
    line->SetEndPoint({100, 50});
    line->SetWidths(widths);
    line->SetDashList(dashes);
    line->SetGapList(gaps);
    return line;
}

// The canvas spans 100 units over 400 pixels, so a unit is 4 pixels and the band of half a unit is
// 2 pixels wide across.
TEST(VectorLine, TheDefaultIsABlackBandHalfAUnitWideWithoutOutline) {
    CanvasSurface canvas(400, 400);
    ZandelLine line;
    // With a transparent pen, the black pixel checked at the end can come only from the filled
    // band, not from a stroke round it.
    EXPECT_EQ(kPenTransparent, line.GetPen().GetStyle());
    PathShape shape = PathOf(line, canvas.Context());
    ASSERT_EQ(1u, shape.subpaths.size());
    EXPECT_TRUE(shape.closed[0]);
    // Every vertex lies a quarter unit off the line through (10, 10) and (90, 90), and the
    // band runs from one end point to the other; its first vertices stand a thousandth of the
    // length in (cairo keeps points to 1/256 of a pixel).
    double along1 = 1e9;
    double along2 = -1e9;
    for (const ZandelPoint& p : shape.subpaths[0]) {
        // The line lies on y = x, where |x - y| / sqrt(2) is a point's distance from it; half of
        // the width 0.5 is 0.25.
        EXPECT_NEAR(0.25, std::fabs(p.x - p.y) / std::sqrt(2.0), 1e-3);
        // The projection onto the diagonal, measured from the origin: (10, 10) gives 20 / sqrt(2),
        // about 14.14, and (90, 90) gives 180 / sqrt(2), about 127.28.
        double along = (p.x + p.y) / std::sqrt(2.0);
        along1 = std::min(along1, along);
        along2 = std::max(along2, along);
    }
    // The length is 80 * sqrt(2), about 113.14, so the first vertices stand about 0.113 past the
    // start, at 14.255. The far end has no such inset.
    EXPECT_NEAR(20 / std::sqrt(2.0) + 80 * std::sqrt(2.0) * 0.001, along1, 1e-3);
    EXPECT_NEAR(180 / std::sqrt(2.0), along2, 1e-3);

    line.Draw(canvas.Context());
    EXPECT_FALSE(line.IsDirty());
    // Pixel (200, 200) is the canvas point (50, 50), the middle of the line.
    EXPECT_EQ(0x000000u, canvas.Pixel(200, 200));
    EXPECT_EQ(0xFFFFFFu, canvas.Pixel(200 + 4, 200 - 4));  // 2 pixels off the band's edge
}

// Checks the widths twice: on the built outline, and through WidthAt at a percentage of the
// length. The widths are spaced evenly from start to end, with linear steps between neighbours.
TEST(VectorLine, WidthsSpreadAlongTheLine) {
    CanvasSurface canvas(100, 100);
    auto line = LevelLine(List({1, 3}), List({}), List({}));
    PathShape shape = PathOf(*line, canvas.Context());
    ASSERT_EQ(1u, shape.subpaths.size());
    // Probed at 0.2 rather than 0 because the first vertices stand at 0.1, a thousandth of 100.
    // The width there is 1 + 2 * 0.002 = 1.004, inside the tolerance.
    EXPECT_NEAR(1.0, ThicknessAt(shape.subpaths[0], 0.2), 0.01);
    EXPECT_NEAR(2.0, ThicknessAt(shape.subpaths[0], 50), 0.01);
    EXPECT_NEAR(3.0, ThicknessAt(shape.subpaths[0], 99.99), 0.01);

    // With {1, 3, 2} the stations are 0, 50 and 100 percent, so 25 gives 2 and 75 gives 2.5. With
    // {0, 4, 0, 8} they are a third apart, and 50 percent falls midway between the 4 and the
    // second 0, giving 2. No widths at all give 0.
    const struct {
        std::initializer_list<double> widths;
        double pct;
        double expected;
    } cases[] = {
        {{}, 50, 0},         {{2}, 70, 2},       {{1, 3}, 25, 1.5},
        {{1, 3, 2}, 25, 2},  {{1, 3, 2}, 50, 3}, {{1, 3, 2}, 75, 2.5},
        {{1, 3, 2}, 100, 2}, {{1, 3, 2}, 0, 1},  {{0, 4, 0, 8}, 50, 2},
    };
    for (const auto& c : cases) {
        auto probe = LevelLine(List(c.widths), List({}), List({}));
        EXPECT_NEAR(c.expected, probe->WidthAt(c.pct), 1e-9) << c.pct;
    }
    // Three widths: a vertex at the middle station as well.
    auto three = LevelLine(List({1, 3, 1}), List({}), List({}));
    PathShape peaked = PathOf(*three, canvas.Context());
    // Three stations with a vertex on either side of the line make six. Were the middle one left
    // out, the band would be 1 wide throughout and the peak of 3 lost.
    EXPECT_EQ(6u, peaked.subpaths[0].size());
    EXPECT_NEAR(3.0, ThicknessAt(peaked.subpaths[0], 50), 1e-6);
}

// Each piece must come out as its own closed sub-path, in order along the line. As the line is
// level, the smallest and largest x of a piece are its two ends.
TEST(VectorLine, DashesCutTheBandIntoPieces) {
    CanvasSurface canvas(100, 100);
    std::vector<std::pair<double, double>> everyFifteen;
    // Dash 10 plus gap 5 repeats every 15 units: pieces start at 0, 15, 30 and so on to 90, seven
    // in all, and the last one, 90 to 100, ends with the line.
    for (double start = 0; start < 100; start += 15) {
        everyFifteen.push_back({start, std::min(start + 10, 100.0)});
    }
    const struct {
        const char* name;
        std::initializer_list<double> dashes;
        std::initializer_list<double> gaps;
        double length;                                  // of the line, from (0, 50)
        std::vector<std::pair<double, double>> pieces;  // x from, to
    } cases[] = {
        {"dash 10, gap 5", {10}, {5}, 100, everyFifteen},
        {"only the first dash length pairs with a gap", {10, 20}, {5}, 100, everyFifteen},
        {"no gaps draws solid", {10}, {}, 100, {{0, 100}}},
        {"a pattern that does not advance draws solid", {0}, {0}, 100, {{0, 100}}},
        {"a pattern that goes back draws solid", {5}, {-8}, 100, {{0, 100}}},
        {"a line of length 0 draws nothing", {10}, {5}, 0, {}},
        {"dash and gap on a longer line",
         {20},
         {30},
         200,
         {{0, 20}, {50, 70}, {100, 120}, {150, 170}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto line = LevelLine(List({2}), List(c.dashes), List(c.gaps));
        // Replaces the end LevelLine set. A length of 200 runs past the 100 unit canvas, which
        // does no harm because the path is inspected and not drawn.
        line->SetEndPoint({c.length, 50});
        PathShape shape = PathOf(*line, canvas.Context());
        // Must stop the test on a mismatch, since the loop below indexes both lists by the same i.
        // For the line of length 0 both are empty and the loop does not run.
        ASSERT_EQ(c.pieces.size(), shape.subpaths.size());
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            double x1 = 1e9;
            double x2 = -1e9;
            for (const ZandelPoint& p : shape.subpaths[i]) {
                x1 = std::min(x1, p.x);
                x2 = std::max(x2, p.x);
            }
            // The first vertices stand a thousandth of the piece in.
            double in = (c.pieces[i].second - c.pieces[i].first) * 0.001;
            EXPECT_NEAR(c.pieces[i].first + in, x1, 0.01) << i;
            EXPECT_NEAR(c.pieces[i].second, x2, 0.01) << i;
            // The middle of the piece keeps clear of the inset at its start; a single width of 2
            // holds along the whole line.
            EXPECT_NEAR(2.0, ThicknessAt(shape.subpaths[i], (x1 + x2) / 2), 0.01) << i;
            EXPECT_TRUE(shape.closed[i]);
        }
    }
}

// Dashes too small to see would make the walk take billions of steps; it stops at the bound
// and the rest of the line is one piece reaching its end.
TEST(VectorLine, TheDashWalkStaysWithinItsBound) {
    CanvasSurface canvas(100, 100);
    auto line = LevelLine(List({2}), List({1e-9}), List({1e-9}));
    PathShape shape = PathOf(*line, canvas.Context());
    // The bound includes the final long piece, so the count equals kMaxDashPieces exactly and is
    // not one more.
    ASSERT_EQ(static_cast<size_t>(ZandelLine::kMaxDashPieces), shape.subpaths.size());
    double x2 = -1e9;
    for (const ZandelPoint& p : shape.subpaths.back()) x2 = std::max(x2, p.x);
    EXPECT_NEAR(100.0, x2, 1e-9);
    line->Draw(canvas.Context());
    // A cairo context keeps its first error, so one check after drawing covers the calls made
    // before it as well.
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr()));
}

TEST(VectorShapes, AWedgeStopsShortOfAFullTurnAndSetsTheLargeArcPastAHalfTurn) {
    // A fine canvas: the arc's end lies a hundredth of a degree short of its start.
    CanvasSurface canvas(1000, 1000);
    ZandelWedge full;
    full.SetCenter({50, 50});
    full.SetHorzRadius(40);
    full.SetVertRadius(40);
    full.SetSweep(360);
    PathShape shape = PathOf(full, canvas.Context());
    ASSERT_EQ(1u, shape.subpaths.size());
    const std::vector<ZandelPoint>& points = shape.subpaths[0];
    // The checks below index the last point but one, and the start, the arc's end and the centre
    // must be separate entries.
    ASSERT_GE(points.size(), 3u);
    // It starts at 180 degrees; the last point is the centre, and the one before ends the arc
    // at 180 + 359.99 degrees, just below the start.
    EXPECT_NEAR(10, points.front().x, 1e-3);
    EXPECT_NEAR(50, points.front().y, 1e-3);
    EXPECT_NEAR(50, points.back().x, 1e-3);
    EXPECT_NEAR(50, points.back().y, 1e-3);
    // 0.0174532925 is pi / 180. The end angle of 539.99 degrees is the same direction as 179.99,
    // so the arc stops a hundredth of a degree before its start.
    double end = (180 + 359.99) * 0.0174532925;
    EXPECT_NEAR(50 + 40 * std::cos(end), points[points.size() - 2].x, 1e-3);
    EXPECT_NEAR(50 + 40 * std::sin(end), points[points.size() - 2].y, 1e-3);
    // The expected gap is 40 * sin(0.01 degrees), about 0.007. An arc that closed fully would give
    // 0 here, which the tolerance of 1e-3 above would also reject.
    EXPECT_GT(points[points.size() - 2].y - points.front().y, 0.005);
    EXPECT_TRUE(shape.closed[0]);

    // The default wedge has its centre at (40, 40) and radii of 20. A sweep of 200 passes 90 and
    // 180 degrees, so the box reaches y = 60 and x = 20, and its top is the arc's end at 40 + 20 *
    // sin(200 degrees), about 33.16. A sweep of 90 stays in the lower right quarter.
    const struct {
        double sweep;
        Extents expected;
    } cases[] = {
        // From 0 degrees (right) clockwise: past the bottom and the left side.
        {200, {20, 40 + 20 * std::sin(200 * 0.0174532925), 60, 60}},
        {90, {40, 40, 60, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sweep);
        ZandelWedge wedge;
        wedge.SetAngle(0);
        wedge.SetSweep(c.sweep);
        Extents e = ExtentsOf(wedge, canvas.Context());
        EXPECT_NEAR(c.expected.x1, e.x1, 0.01);
        EXPECT_NEAR(c.expected.y1, e.y1, 0.01);
        EXPECT_NEAR(c.expected.x2, e.x2, 0.01);
        EXPECT_NEAR(c.expected.y2, e.y2, 0.01);
    }
}

// The fill closes the curve from its end back to its start; the outline does not.
TEST(VectorShapes, ACurveFillsClosedAndStrokesOpen) {
    CanvasSurface canvas(200, 200);
    ZandelCurve curve;
    curve.SetStartPoint({10, 80});
    curve.SetFirstControlPoint({10, 10});
    curve.SetSecondControlPoint({90, 10});
    curve.SetEndPoint({90, 80});
    curve.GetBrush().SetColor(RgbaColor(255, 0, 0, 255));
    curve.GetPen().SetWidth(2);
    curve.GetPen().SetUniformWidth(false);
    PathShape shape = PathOf(curve, canvas.Context());
    ASSERT_EQ(1u, shape.subpaths.size());
    // The path itself stays open, so a stroke of it has no edge along the chord; cairo's fill
    // joins the ends of an open sub-path by itself.
    EXPECT_FALSE(shape.closed[0]);
    EXPECT_EQ(1, shape.curves);
    curve.Draw(canvas.Context());
    EXPECT_EQ(0xFF0000u, canvas.Pixel(100, 140));  // inside, just above the chord
    EXPECT_EQ(0xFFFFFFu, canvas.Pixel(100, 161));  // just below the chord: no outline
    // This is the canvas point (10, 70). The curve has reached about x = 10.6 at that height,
    // within half the pen width of 2.
    EXPECT_EQ(0x000000u, canvas.Pixel(20, 140));   // the outline along the curve
}

// Having no path of its own must not end an object's drawing early: the children still have to be
// painted and the dirty flag cleared.
TEST(VectorShapes, AnEmptyPolygonOrPathHasNoPathButDrawsItsChildren) {
    const RgbaColor green(0, 200, 0, 255);
    std::vector<std::unique_ptr<ZandelObject>> objects;
    auto polygon = std::make_unique<ZandelPolygon>();
    // The lists are emptied explicitly because a new polygon or path comes with default points.
    polygon->SetPoints(ZandelPointList());
    objects.push_back(std::move(polygon));
    auto path = std::make_unique<ZandelPath>();
    path->SetPathItems(ZandelPathItemList());
    objects.push_back(std::move(path));
    for (auto& object : objects) {
        CanvasSurface canvas(100, 100);
        // The box covers 40 to 60 both ways at one pixel to a unit, so (50, 50) shows the child's
        // green, 200 being 0xC8, and (10, 10) stays white.
        object->AddChild(vectortest::TestShape::Box(40, 40, 20, 20, green));
        EXPECT_EQ(nullptr, object->CreatePath(canvas.Context()));
        object->Draw(canvas.Context());
        EXPECT_FALSE(object->IsDirty());
        EXPECT_EQ(0x00C800u, canvas.Pixel(50, 50));
        EXPECT_EQ(0xFFFFFFu, canvas.Pixel(10, 10));
    }
}

// A path item short of points is skipped; the rest of the path is built as if it were not
// there. An unknown item adds nothing.
TEST(VectorShapes, PathItemsShortOfPointsAreSkipped) {
    CanvasSurface canvas(100, 100);
    // Builds an item from any type and any number of points, including pairs that do not fit
    // together, which this test needs.
    auto item = [](uint32_t type, std::initializer_list<ZandelPoint> points) {
        ZandelPathStruct s;
        s.type = type;
        for (const ZandelPoint& p : points) AppendPointToList(s.points, p);
        return s;
    };
    ZandelPathItemList full;
    ZandelPathItemList gappy;
    for (const ZandelPathStruct& s :
         {item(kPathMoveTo, {{10, 10}}), item(kPathLineTo, {{50, 10}}),
          item(kPathCurveTo, {{60, 20}, {60, 40}, {50, 50}}), item(kPathClose, {})}) {
        AppendPathItem(full, s);
    }
    // Dropping the line without a point, the curve with two points of three, the move without a
    // point and the type 9 item leaves exactly the four items of the full list.
    for (const ZandelPathStruct& s :
         {item(kPathMoveTo, {{10, 10}}), item(kPathLineTo, {}), item(kPathLineTo, {{50, 10}}),
          item(kPathCurveTo, {{1, 1}, {2, 2}}), item(kPathCurveTo, {{60, 20}, {60, 40}, {50, 50}}),
          item(kPathMoveTo, {}), item(9, {{70, 70}}), item(kPathClose, {})}) {
        AppendPathItem(gappy, s);
    }
    ZandelPath a;
    a.SetPathItems(full);
    ZandelPath b;
    b.SetPathItems(gappy);
    PathShape expected = PathOf(a, canvas.Context());
    PathShape actual = PathOf(b, canvas.Context());
    ASSERT_EQ(expected.subpaths.size(), actual.subpaths.size());
    // Comparing the two shapes alone would also pass if both came out empty; this pins the result
    // to one real sub-path.
    EXPECT_EQ(1u, actual.subpaths.size());
    for (size_t i = 0; i < expected.subpaths.size(); ++i) {
        ASSERT_EQ(expected.subpaths[i].size(), actual.subpaths[i].size());
        for (size_t k = 0; k < expected.subpaths[i].size(); ++k) {
            // Compared exactly: both paths should result from the same calls with the same
            // numbers, so any rounding is the same too.
            EXPECT_EQ(expected.subpaths[i][k].x, actual.subpaths[i][k].x);
            EXPECT_EQ(expected.subpaths[i][k].y, actual.subpaths[i][k].y);
        }
    }
    EXPECT_EQ(expected.closed, actual.closed);
}

// A band wider than the arc's diameter has no inner arc: the outer arc ends with a line to
// the centre, and the context stays usable.
TEST(VectorShapes, AnArcWithoutInnerRadiusEndsAtTheCentre) {
    CanvasSurface canvas(100, 100);
    ZandelArc arc;
    // Half the width goes to either side of the radius: 20 - 25 = -5 leaves no inner arc, while
    // the outer one has a radius of 45.
    arc.SetWidth(50);
    PathShape shape = PathOf(arc, canvas.Context());
    ASSERT_EQ(1u, shape.subpaths.size());
    EXPECT_TRUE(shape.closed[0]);
    // The close adds no point of its own, so back() is the last line's end, here the default
    // centre (40, 40).
    EXPECT_NEAR(40, shape.subpaths[0].back().x, 1e-9);
    EXPECT_NEAR(40, shape.subpaths[0].back().y, 1e-9);
    arc.Draw(canvas.Context());
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr()));

    ZandelArc band;  // the default: 2 wide about radius 20, from 180 over 90 degrees
    // The outer radius is 20 + 1 = 21, and the sweep from 180 to 270 degrees runs from the left to
    // the top, so the box starts at 40 - 21 = 19 and ends at the centre's coordinates.
    Extents e = ExtentsOf(band, canvas.Context());
    EXPECT_NEAR(19, e.x1, 0.01);
    EXPECT_NEAR(19, e.y1, 0.01);
    EXPECT_NEAR(40, e.x2, 0.01);
    EXPECT_NEAR(40, e.y2, 0.01);
}

// Points go through the matrix, while sizes such as radii and widths have no position and are
// multiplied by the scales passed beside it. Unequal scales, 2 and 3, make a mix-up of the axes
// show.
TEST(VectorShapes, TransformGeometryMovesPointsAndScalesSizes) {
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, 5, 7);
    cairo_matrix_scale(&m, 2, 3);  // a point p goes to (5 + 2 px, 7 + 3 py)
    const double sx = 2;
    const double sy = 3;
    auto mapped = [](ZandelPoint p) { return ZandelPoint{5 + 2 * p.x, 7 + 3 * p.y}; };
    const struct {
        const char* name;
        std::function<ZandelObject*()> make;
        // Casts to the concrete kind without a check, so it must match the make of its own row. An
        // ASSERT inside it leaves only the lambda, not the test.
        std::function<void(ZandelObject*)> check;
    } cases[] = {
        {"level line: widths, dashes and gaps by scale y",
         [] {
             auto* l = new ZandelLine;
             l->SetStartPoint({0, 10});
             l->SetEndPoint({20, 10});
             l->SetDashList(List({2}));
             l->SetGapList(List({1}));
             return l;
         },
         [&](ZandelObject* o) {
             auto* l = static_cast<ZandelLine*>(o);
             EXPECT_DOUBLE_EQ(5, l->GetStartPoint().x);
             EXPECT_DOUBLE_EQ(37, l->GetEndPoint().y);
             // A level line's thickness lies along y, so 0.5 becomes 1.5; the dash and gap take
             // the same factor, 2 to 6 and 1 to 3.
             EXPECT_DOUBLE_EQ(0.5 * sy, *l->GetWidths().ItemPtr(0));
             EXPECT_DOUBLE_EQ(2 * sy, *l->GetDashList().ItemPtr(0));
             EXPECT_DOUBLE_EQ(1 * sy, *l->GetGapList().ItemPtr(0));
         }},
        {"upright line: by scale x",
         [] {
             auto* l = new ZandelLine;
             l->SetStartPoint({10, 0});
             l->SetEndPoint({10, 20});
             return l;
         },
         [&](ZandelObject* o) {
             // An upright line is thick along x, hence 0.5 * 2 = 1.
             EXPECT_NEAR(0.5 * sx, *static_cast<ZandelLine*>(o)->GetWidths().ItemPtr(0), 1e-6);
         }},
        {"line at 45 degrees after the mapping: the mean",
         [] {
             auto* l = new ZandelLine;
             l->SetStartPoint({0, 0});
             l->SetEndPoint({3, 2});  // maps to a run of 6 and a rise of 6
             return l;
         },
         [&](ZandelObject* o) {
             // The direction is judged after the mapping: the run is 3 * 2 = 6 and the rise 2 * 3
             // = 6, so both scales count equally and the width is 0.5 * 2.5 = 1.25.
             EXPECT_NEAR(0.5 * (sx + sy) / 2, *static_cast<ZandelLine*>(o)->GetWidths().ItemPtr(0),
                         1e-9);
         }},
        {"ellipse", [] { return new ZandelEllipse; },
         [&](ZandelObject* o) {
             auto* e = static_cast<ZandelEllipse*>(o);
             EXPECT_DOUBLE_EQ(mapped({40, 40}).x, e->GetCenter().x);
             EXPECT_DOUBLE_EQ(mapped({40, 40}).y, e->GetCenter().y);
             EXPECT_DOUBLE_EQ(40, e->GetHorzRadius());
             EXPECT_DOUBLE_EQ(60, e->GetVertRadius());
         }},
        {"arc: width by the mean scale, angles kept", [] { return new ZandelArc; },
         [&](ZandelObject* o) {
             auto* a = static_cast<ZandelArc*>(o);
             EXPECT_DOUBLE_EQ(mapped({40, 40}).y, a->GetCenter().y);
             EXPECT_DOUBLE_EQ(40, a->GetHorzRadius());
             EXPECT_DOUBLE_EQ(60, a->GetVertRadius());
             // The default width of 2 times the mean scale (2 + 3) / 2 = 2.5.
             EXPECT_DOUBLE_EQ(5, a->GetWidth());
             EXPECT_DOUBLE_EQ(180, a->GetAngle());
             EXPECT_DOUBLE_EQ(90, a->GetSweep());
         }},
        {"wedge", [] { return new ZandelWedge; },
         [&](ZandelObject* o) {
             auto* w = static_cast<ZandelWedge*>(o);
             EXPECT_DOUBLE_EQ(mapped({40, 40}).x, w->GetCenter().x);
             EXPECT_DOUBLE_EQ(40, w->GetHorzRadius());
             EXPECT_DOUBLE_EQ(60, w->GetVertRadius());
             EXPECT_DOUBLE_EQ(90, w->GetSweep());
         }},
        {"rectangle", [] { return new ZandelRectangle; },
         [&](ZandelObject* o) {
             auto* r = static_cast<ZandelRectangle*>(o);
             EXPECT_DOUBLE_EQ(mapped({25, 15}).x, r->GetCenter().x);
             EXPECT_DOUBLE_EQ(mapped({25, 15}).y, r->GetCenter().y);
             // The default size of 30 by 20 becomes 30 * 2 and 20 * 3, so both sides come out as
             // 60.
             EXPECT_DOUBLE_EQ(60, r->GetSize().x);
             EXPECT_DOUBLE_EQ(60, r->GetSize().y);
         }},
        {"rounded rectangle: the radius by the mean scale", [] { return new ZandelRoundRectangle; },
         [&](ZandelObject* o) {
             auto* r = static_cast<ZandelRoundRectangle*>(o);
             EXPECT_DOUBLE_EQ(12.5, r->GetRadius());
             EXPECT_DOUBLE_EQ(60, r->GetWidth());
             EXPECT_DOUBLE_EQ(60, r->GetHeight());
         }},
        {"polygon", [] { return new ZandelPolygon; },
         [&](ZandelObject* o) {
             const ZandelPointList& p = static_cast<ZandelPolygon*>(o)->GetPoints();
             ASSERT_EQ(5u, p.Count());
             EXPECT_DOUBLE_EQ(mapped({15, 5}).x, p.Item(1)->x);
             EXPECT_DOUBLE_EQ(mapped({15, 5}).y, p.Item(1)->y);
         }},
        {"curve", [] { return new ZandelCurve; },
         [&](ZandelObject* o) {
             auto* c = static_cast<ZandelCurve*>(o);
             EXPECT_DOUBLE_EQ(mapped({30, 50}).x, c->GetStartPoint().x);
             EXPECT_DOUBLE_EQ(mapped({40, 20}).y, c->GetFirstControlPoint().y);
             EXPECT_DOUBLE_EQ(mapped({50, 20}).x, c->GetSecondControlPoint().x);
             EXPECT_DOUBLE_EQ(mapped({60, 30}).y, c->GetEndPoint().y);
         }},
        {"path", [] { return new ZandelPath; },
         [&](ZandelObject* o) {
             const ZandelPathItemList& items = static_cast<ZandelPath*>(o)->GetPathItems();
             const ZandelPathStruct* curve = items.Item(3);
             ASSERT_EQ(3u, curve->points.Count());
             EXPECT_DOUBLE_EQ(mapped({35, 50}).y, curve->points.Item(1)->y);
             EXPECT_DOUBLE_EQ(mapped({50, 50}).x, curve->points.Item(2)->x);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes ownership of the raw pointer from make, so the object is freed even when an ASSERT
        // ends the test early.
        std::unique_ptr<ZandelObject> object(c.make());
        // A drawing clears the dirty flag first; otherwise the check after TransformGeometry would
        // pass on a flag left from construction. The temporary canvas lives until the end of this
        // statement.
        object->Draw(vectortest::CanvasSurface(10, 10).Context());
        ASSERT_FALSE(object->IsDirty());
        object->TransformGeometry(m, sx, sy);
        EXPECT_TRUE(object->IsDirty());
        c.check(object.get());
    }
}

// Each kind writes the base properties, then its own in their documented order; a brush
// leaves its image opacity beside its own element.
TEST(VectorShapes, EachKindWritesItsPropertiesInOrder) {
    const std::vector<std::string> base = {"visible", "object_id", "description"};
    // The three elements that follow a kind's own properties; image_opacity carries no prefix and
    // stands between the pen and the brush.
    auto style = [](const std::string& prefix) {
        return std::vector<std::string>{prefix + "_pen", "image_opacity", prefix + "_brush"};
    };
    const struct {
        std::function<ZandelObject*()> make;
        std::vector<std::string> own;
        // Both rectangle kinds use "rect", so the prefix cannot be derived from the type name.
        const char* prefix;              // of the pen and brush elements
        std::vector<std::string> after;  // after the pen and brush
    } cases[] = {
        {[] { return new ZandelLine; },
         {"start_point", "end_point", "width", "dash_list", "gap_list"},
         "line",
         {}},
        {[] { return new ZandelEllipse; },
         {"center_point", "horz_radius", "vert_radius"},
         "ellipse",
         {}},
        {[] { return new ZandelRectangle; }, {"center_point", "width_and_height"}, "rect", {}},
        {[] { return new ZandelRoundRectangle; },
         {"center_point", "width_and_height"},
         "rect",
         {"round_rect_radius", "round_rect_uniform_radius"}},
        {[] { return new ZandelArc; },
         {"center_point", "horz_radius", "vert_radius", "angle", "sweep", "width"},
         "arc",
         {}},
        {[] { return new ZandelPolygon; }, {"polygon_points"}, "polygon", {}},
        {[] { return new ZandelCurve; },
         {"start_point", "first_control_point", "second_control_point", "end_point"},
         "curve",
         {}},
        {[] { return new ZandelWedge; },
         {"center_point", "horz_radius", "vert_radius", "angle", "sweep"},
         "wedge",
         {}},
        {[] { return new ZandelPath; }, {"path"}, "path", {}},
    };
    for (const auto& c : cases) {
        std::unique_ptr<ZandelObject> object(c.make());
        SCOPED_TRACE(object->GetTypeName().utf8_str().data());
        std::vector<std::string> expected = base;
        expected.insert(expected.end(), c.own.begin(), c.own.end());
        std::vector<std::string> pair = style(c.prefix);
        expected.insert(expected.end(), pair.begin(), pair.end());
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        vectortest::PropertyDoc doc;
        object->SaveProperties(doc.Root());
        // The names are read from the document after it has been parsed again, so the order
        // checked is that of the written form.
        XmlElementHandle root = doc.Reparse();
        std::vector<std::string> names;
        for (XmlElementHandle child = doc.Node()->FirstChildElement(root); child != nullptr;
             child = doc.Node()->NextSiblingElement(root, child)) {
            names.push_back(doc.Node()->GetElementName(child));
        }
        // Comparing whole vectors catches a missing, an extra or a repeated element as well as a
        // wrong order.
        EXPECT_EQ(expected, names);
    }
}

// Every kind's defaults, drawn at 400 x 400 into a PNG in the build folder; each stays within
// the box its defaults describe and paints something there.
TEST(VectorShapes, EveryKindsDefaultsAreDrawnIntoAPicture) {
    const struct {
        const char* name;
        std::function<ZandelObject*()> make;
        // Bounds what is painted, not the control points: the default curve has control points at
        // y = 20, but the curve itself rises only to about y = 24, so its box starts at 23.5.
        Extents box;  // canvas units
    } cases[] = {
        {"line", [] { return new ZandelLine; }, {9.8, 9.8, 90.2, 90.2}},
        {"ellipse", [] { return new ZandelEllipse; }, {20, 20, 60, 60}},
        {"rectangle", [] { return new ZandelRectangle; }, {10, 5, 40, 25}},
        {"rounded_rectangle", [] { return new ZandelRoundRectangle; }, {10, 5, 40, 25}},
        {"arc", [] { return new ZandelArc; }, {19, 19, 40, 40}},
        {"polygon", [] { return new ZandelPolygon; }, {10, 5, 20, 20}},
        {"curve", [] { return new ZandelCurve; }, {30, 23.5, 60, 50}},
        {"wedge", [] { return new ZandelWedge; }, {20, 20, 40, 40}},
        // The outline's mitre at the drop's sharp top reaches above it.
        {"path", [] { return new ZandelPath; }, {27.5, 28.5, 70, 70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ZandelObject> object(c.make());
        CanvasSurface canvas(400, 400);
        object->Draw(canvas.Context());
        EXPECT_FALSE(canvas.WritePng(std::string("shape_defaults_") + c.name).empty());
        int painted = 0;
        int outside = 0;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 400; ++x) {
                // White is the background. Partly covered edge pixels are not pure white and so
                // count as painted, which is why the box needs some slack.
                if (canvas.Pixel(x, y) == 0xFFFFFFu) continue;
                ++painted;
                // The outline (0.5 wide) may reach a quarter unit, one pixel, past the box.
                if (x < c.box.x1 * 4 - 2 || x > c.box.x2 * 4 + 2 || y < c.box.y1 * 4 - 2 ||
                    y > c.box.y2 * 4 + 2) {
                    // At 4 pixels to a unit the slack of 2 pixels leaves one for the outline and
                    // one for a smoothed edge: the ellipse's box from 20 to 60 accepts pixels 78
                    // to 242.
                    ++outside;
                }
            }
        }
        // Without a minimum, a kind that draws nothing would pass, as it has no pixels outside its
        // box either.
        EXPECT_GT(painted, 100);
        EXPECT_EQ(0, outside);
    }
}

}  // namespace
