// Path and geometry helpers, read back through cairo_copy_path and cairo_get_matrix.
#include "graphics/path_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/graphics/graphics_test_fixture.h"

namespace {

double DistanceFrom(double cx, double cy, double x, double y) { return std::hypot(x - cx, y - cy); }

// cairo keeps paths in 24.8 fixed point on the device: a context scaled by 4096 gives user
// coordinates to about 1e-6.
class HelpersFinePath {
public:
    // One pixel is enough, since these tests read the path and never the image. Coordinates must
    // stay below about 2048 in size, because 24.8 fixed point ends near 8388608 device units and
    // the scale uses up a factor of 4096.
    HelpersFinePath() : s(1, 1) { cairo_scale(s.cr(), 4096, 4096); }
    cairo_t* cr() const { return s.cr(); }

private:
    TestSurface s;
};
// One fixed-point step is 1 / (256 * 4096), about 9.5e-7 in user units, so this allows roughly two
// steps of rounding.
constexpr double kFine = 2e-6;

TEST(PathHelpersTest, EllipseIsFourQuartersFromTheRightmostPoint) {
    HelpersFinePath s;
    AppendEllipsePath(s.cr(), 0, 0, 10, 5);
    auto path = CopyPathElements(s.cr());
    // At least six, not exactly: cairo adds a move after a close, which the copied path then holds
    // as well.
    ASSERT_GE(path.size(), 6u);
    EXPECT_EQ(CAIRO_PATH_MOVE_TO, path[0].type);
    EXPECT_DOUBLE_EQ(10, path[0].xy[0]);
    EXPECT_DOUBLE_EQ(0, path[0].xy[1]);
    for (int i = 1; i <= 4; ++i) ASSERT_EQ(CAIRO_PATH_CURVE_TO, path[i].type) << i;
    EXPECT_NEAR(10, path[1].xy[0], kFine);
    // The control points lie 0.5522847498 of a radius along the tangents: 5 * 0.5523 = 2.7614 down
    // from the start, and 10 * 0.5523 = 5.5228 to the right of the quarter's end at (0, 5).
    EXPECT_NEAR(2.761423749, path[1].xy[1], kFine);
    EXPECT_NEAR(5.522847498, path[1].xy[2], kFine);
    EXPECT_NEAR(5, path[1].xy[3], kFine);
    const double ends[4][2] = {{0, 5}, {-10, 0}, {0, -5}, {10, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(ends[i][0], path[i + 1].xy[4], kFine) << i;
        EXPECT_NEAR(ends[i][1], path[i + 1].xy[5], kFine) << i;
    }
    EXPECT_EQ(CAIRO_PATH_CLOSE_PATH, path[5].type);
}

// The arc's curve elements after the initial move_to.
std::vector<PathElement> ArcFromOrigin(double rx, double ry, bool large, bool sweep) {
    HelpersFinePath s;
    cairo_move_to(s.cr(), 0, 0);
    AppendEllipticalArc(s.cr(), rx, ry, 0, large, sweep, 10, 0);
    auto path = CopyPathElements(s.cr());
    // Drops the move to the origin, so that index 0 is the arc's first own element.
    path.erase(path.begin());
    return path;
}

TEST(PathHelpersTest, EllipticalArcFollowsTheEndpointRules) {
    // With radius 5 the chord is a diameter: the centre is (5, 0) and the arc is a half circle,
    // built from two quarter curves.
    auto half = ArcFromOrigin(5, 5, false, false);
    ASSERT_EQ(2u, half.size());
    for (const PathElement& e : half) {
        ASSERT_EQ(CAIRO_PATH_CURVE_TO, e.type);
        EXPECT_NEAR(5, DistanceFrom(5, 0, e.xy[4], e.xy[5]), kFine);
    }
    // Sweep 0 runs the negative way from (0, 0): through the bottom (y grows downwards).
    EXPECT_NEAR(5, half[0].xy[4], kFine);
    EXPECT_NEAR(5, half[0].xy[5], kFine);
    EXPECT_NEAR(10, half[1].xy[4], kFine);
    EXPECT_NEAR(0, half[1].xy[5], kFine);
    // The controls of a quarter circle lie 4/3 tan(pi/8) of the radius along the tangents.
    EXPECT_NEAR(0, half[0].xy[0], kFine);
    EXPECT_NEAR(5 * 4.0 / 3 * std::tan(M_PI / 8), half[0].xy[1], kFine);

    // Sweep 1 takes the top half; radii too small for the chord grow to 5.
    auto top = ArcFromOrigin(5, 5, false, true);
    ASSERT_EQ(2u, top.size());
    EXPECT_NEAR(-5, top[0].xy[5], kFine);
    // Radius 2 cannot span the chord, so it is scaled up by 2.5 and has to give the very same
    // curves as radius 5.
    auto grown = ArcFromOrigin(2, 2, false, false);
    ASSERT_EQ(half.size(), grown.size());
    for (size_t i = 0; i < half.size(); ++i) {
        for (size_t j = 0; j < 6; ++j) EXPECT_NEAR(half[i].xy[j], grown[i].xy[j], kFine);
    }
    // A larger circle: the large-arc flag picks the long way round.
    auto small = ArcFromOrigin(10, 10, false, true);
    auto large = ArcFromOrigin(10, 10, true, true);
    EXPECT_LT(small.size(), large.size());
    EXPECT_EQ(4u, large.size());
    // Degenerate: zero radius is a line, an end on the start adds nothing.
    auto line = ArcFromOrigin(0, 5, false, false);
    ASSERT_EQ(1u, line.size());
    EXPECT_EQ(CAIRO_PATH_LINE_TO, line[0].type);
    HelpersFinePath s;
    cairo_move_to(s.cr(), 3, 3);
    AppendEllipticalArc(s.cr(), 5, 5, 30, true, true, 3, 3);
    // The one element is the move_to made above.
    EXPECT_EQ(1u, CopyPathElements(s.cr()).size());
}

TEST(PathHelpersTest, RoundedRectangleLimitsItsRadii) {
    HelpersFinePath s;
    AppendRoundedRectangle(s.cr(), 0, 0, 20, 10, 50, 50);  // limited to 10 and 5: an ellipse
    auto path = CopyPathElements(s.cr());
    int curves = 0;
    for (const PathElement& e : path) {
        // A close element has no points. Written as i + 1 < size, the test is false at once for
        // it; size() - 1 would wrap round to a huge number.
        for (size_t i = 0; i + 1 < e.xy.size(); i += 2) {
            if (e.type == CAIRO_PATH_CURVE_TO && i < 4) continue;  // controls
            // Scales the point to the unit circle round the centre (10, 5), where every point of
            // the ellipse with radii 10 and 5 has u * u + v * v = 1.
            double u = (e.xy[i] - 10) / 10;
            double v = (e.xy[i + 1] - 5) / 5;
            EXPECT_NEAR(1, u * u + v * v, 1e-5) << e.xy[i] << ", " << e.xy[i + 1];
        }
        curves += e.type == CAIRO_PATH_CURVE_TO;
    }
    EXPECT_EQ(4, curves);
    double x1, y1, x2, y2;
    // The limited radii must not shrink the shape: it still touches all four sides of the 20 by 10
    // rectangle.
    cairo_path_extents(s.cr(), &x1, &y1, &x2, &y2);
    EXPECT_NEAR(0, x1, 1e-6);
    EXPECT_NEAR(0, y1, 1e-6);
    EXPECT_NEAR(20, x2, 1e-6);
    EXPECT_NEAR(10, y2, 1e-6);

    cairo_new_path(s.cr());
    // With zero radii the corners are plain: four points clockwise from the top left, and no
    // curves of zero size between them.
    AppendRoundedRectangle(s.cr(), 1, 2, 20, 10, 0, 0);
    path = CopyPathElements(s.cr());
    const cairo_path_data_type_t types[] = {CAIRO_PATH_MOVE_TO, CAIRO_PATH_LINE_TO,
                                            CAIRO_PATH_LINE_TO, CAIRO_PATH_LINE_TO,
                                            CAIRO_PATH_CLOSE_PATH};
    const double corners[4][2] = {{1, 2}, {21, 2}, {21, 12}, {1, 12}};
    ASSERT_GE(path.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(types[i], path[i].type) << i;
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(corners[i][0], path[i].xy[0]);
        EXPECT_DOUBLE_EQ(corners[i][1], path[i].xy[1]);
    }
}

TEST(PathHelpersTest, DeviceRoundedRectangleHasCircularCornersOnTheDevice) {
    TestSurface s(4, 4);
    cairo_scale(s.cr(), 4, 2);
    // Device rectangle 0, 0, 40, 20; radius 2 becomes the mean of 8 and 4: 6 device pixels.
    AppendDeviceRoundedRectangle(s.cr(), 0, 0, 10, 10, 2);
    auto path = CopyPathElements(s.cr());  // in user space
    ASSERT_GE(path.size(), 3u);
    // The 6 device pixels are 6 / 4 = 1.5 user units across and 6 / 2 = 3 down. The top edge
    // therefore runs from 1.5 to (40 - 6) / 4 = 8.5, and the first corner ends on the right side
    // at (10, 3).
    EXPECT_NEAR(6 / 4.0, path[0].xy[0], kFine);
    EXPECT_NEAR(0, path[0].xy[1], kFine);
    EXPECT_NEAR(34 / 4.0, path[1].xy[0], kFine);
    ASSERT_EQ(CAIRO_PATH_CURVE_TO, path[2].type);
    EXPECT_NEAR(10, path[2].xy[4], kFine);
    EXPECT_NEAR(6 / 2.0, path[2].xy[5], kFine);
    cairo_matrix_t m;
    cairo_get_matrix(s.cr(), &m);
    // Working in device space needs another matrix for a while; the caller's scale has to be back
    // afterwards.
    EXPECT_EQ(4.0, m.xx);
    EXPECT_EQ(2.0, m.yy);
}

TEST(PathHelpersTest, CentredEllipseArcStretchesACircle) {
    HelpersFinePath s;
    // The angle 0 points right and grows towards larger y, so the quarter runs from (10 + 10, 10)
    // to (10, 10 + 5).
    AppendCentredEllipseArc(s.cr(), 10, 10, 10, 5, 0, M_PI / 2, false);
    auto path = CopyPathElements(s.cr());
    ASSERT_GE(path.size(), 2u);
    EXPECT_NEAR(20, path[0].xy[0], kFine);
    EXPECT_NEAR(10, path[0].xy[1], kFine);
    // The arc stays open, so the last element is a curve, and its numbers 4 and 5 are the end
    // point.
    EXPECT_NEAR(10, path.back().xy[4], kFine);
    EXPECT_NEAR(15, path.back().xy[5], kFine);

    cairo_new_path(s.cr());
    AppendCentredEllipseArc(s.cr(), 10, 10, 4, 8, 0, M_PI / 2, true);  // tall, the long way
    path = CopyPathElements(s.cr());
    EXPECT_NEAR(14, path[0].xy[0], kFine);
    EXPECT_NEAR(10, path.back().xy[4], kFine);
    EXPECT_NEAR(18, path.back().xy[5], kFine);
    // The same ends the other way round make 270 degrees: a start point and at least three curves.
    EXPECT_GE(path.size(), 4u);

    cairo_new_path(s.cr());
    // Zero radii are a trap for a stretched circle: scaling a context by 0 puts it into a lasting
    // error state, after which it draws nothing more.
    AppendCentredEllipseArc(s.cr(), 3, 4, 0, 0, 0, 1, false);
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(s.cr()));
}

TEST(PathHelpersTest, SmoothCurveControlsFollowTheTangents) {
    HelpersFinePath s;
    const GraphicsPoint points[] = {{0, 0}, {10, 10}, {20, 0}};
    ASSERT_TRUE(AppendSmoothCurve(s.cr(), points, 3, 0.8));
    auto path = CopyPathElements(s.cr());
    ASSERT_EQ(3u, path.size());
    EXPECT_EQ(CAIRO_PATH_MOVE_TO, path[0].type);
    // The tangent at the middle point follows the line between its neighbours, (20, 0). The
    // controls lie 0.8 / 3 of that to either side, 5.3333, so the first is at x 4.6667 and the
    // second at 15.3333. At both ends of the curve the control coincides with the end point.
    const double first[6] = {0, 0, 10 - 20 * 0.8 / 3, 10, 10, 10};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(first[i], path[1].xy[i], kFine) << i;
    EXPECT_NEAR(4.666666666666667, path[1].xy[2], kFine);
    const double second[6] = {10 + 20 * 0.8 / 3, 10, 20, 0, 20, 0};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(second[i], path[2].xy[i], kFine) << i;

    cairo_new_path(s.cr());
    ASSERT_TRUE(AppendSmoothCurve(s.cr(), points, 2, 0.8));  // two points: straight
    path = CopyPathElements(s.cr());
    ASSERT_EQ(2u, path.size());
    // The straight piece is still a curve element, whose controls sit on its two ends; hence x 0
    // first and x 10 second.
    EXPECT_EQ(0, path[1].xy[0]);
    EXPECT_EQ(10, path[1].xy[2]);
    cairo_new_path(s.cr());
    // One point, no points and no context are each refused. The path check at the end shows that a
    // refusal adds nothing, not even a first move.
    EXPECT_FALSE(AppendSmoothCurve(s.cr(), points, 1, 0.8));
    EXPECT_FALSE(AppendSmoothCurve(s.cr(), nullptr, 3, 0.8));
    EXPECT_FALSE(AppendSmoothCurve(nullptr, points, 3, 0.8));
    EXPECT_TRUE(CopyPathElements(s.cr()).empty());
}

TEST(PathHelpersTest, SnapMovesEveryPointToTheNearestDevicePixel) {
    TestSurface s(4, 4);
    // Values on both sides of a half: 1.5 goes up to 2 and 2.49 down to 2, and below 0.51 goes up
    // to 1. The curve's control points are rounded just like its end.
    cairo_move_to(s.cr(), 1.5, 2.49);
    cairo_line_to(s.cr(), 3.2, 0.51);
    cairo_curve_to(s.cr(), 0.4, 0.6, 1.49, 1.51, 2.5, 2.5);
    cairo_close_path(s.cr());
    SnapPathToDevicePixels(s.cr());
    auto path = CopyPathElements(s.cr());
    ASSERT_GE(path.size(), 4u);
    EXPECT_EQ(2, path[0].xy[0]);
    EXPECT_EQ(2, path[0].xy[1]);
    EXPECT_EQ(3, path[1].xy[0]);
    EXPECT_EQ(1, path[1].xy[1]);
    const double curve[6] = {0, 1, 1, 2, 3, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(curve[i], path[2].xy[i]) << i;
    EXPECT_EQ(CAIRO_PATH_CLOSE_PATH, path[3].type);

    // Under a scale the device grid is what counts.
    cairo_new_path(s.cr());
    cairo_scale(s.cr(), 2, 4);
    cairo_move_to(s.cr(), 1.3, 0.3);  // device 2.6, 1.2
    // Device (2.6, 1.2) becomes (3, 1), which is (3 / 2, 1 / 4) = (1.5, 0.25) back in user space.
    // Rounding in user space would give (1, 0).
    SnapPathToDevicePixels(s.cr());
    path = CopyPathElements(s.cr());
    ASSERT_EQ(1u, path.size());
    EXPECT_DOUBLE_EQ(1.5, path[0].xy[0]);
    EXPECT_DOUBLE_EQ(0.25, path[0].xy[1]);

    cairo_new_path(s.cr());
    // Without any path there is nothing to rebuild, and no stray move may appear.
    SnapPathToDevicePixels(s.cr());
    EXPECT_TRUE(CopyPathElements(s.cr()).empty());
}

TEST(PathHelpersTest, TransformPathPointsMovesEveryPoint) {
    TestSurface s(4, 4);
    cairo_move_to(s.cr(), 1, 2);
    cairo_line_to(s.cr(), 3, 4);
    cairo_curve_to(s.cr(), 5, 6, 7, 8, 9, 10);
    cairo_close_path(s.cr());
    cairo_path_t* path = cairo_copy_path(s.cr());
    cairo_matrix_t m;
    // Maps x to 2x + 100 and y to 3y + 200, so (1, 2) becomes (102, 206). Different factors and
    // offsets for each axis would show up any mix-up of x and y.
    cairo_matrix_init(&m, 2, 0, 0, 3, 100, 200);
    TransformPathPoints(path, m);
    // The copied path was changed in place. The context still holds the untouched points, which
    // have to go before the changed ones are appended.
    cairo_new_path(s.cr());
    cairo_append_path(s.cr(), path);
    // cairo_append_path has copied the elements into the context by now, so the copy can be freed
    // before the result is read.
    cairo_path_destroy(path);
    auto elements = CopyPathElements(s.cr());
    ASSERT_GE(elements.size(), 4u);
    EXPECT_EQ((std::vector<double>{102, 206}), elements[0].xy);
    EXPECT_EQ((std::vector<double>{106, 212}), elements[1].xy);
    EXPECT_EQ((std::vector<double>{110, 218, 114, 224, 118, 230}), elements[2].xy);
    EXPECT_EQ(CAIRO_PATH_CLOSE_PATH, elements[3].type);
}

TEST(PathHelpersTest, AnglesAndRotations) {
    // Degrees count clockwise on the screen from the left: left is 0, up 90, right 180 and down
    // 270. An exactly horizontal direction of length 1 is expected 0.0006 degrees off, at 0.0006
    // and 179.9994, which is why these two cases have a tolerance of their own.
    struct Case {
        GraphicsPoint to;
        double degrees;
        double tolerance;
    } cases[] = {
        {{0, -10}, 90, 1e-9},        {{0, 10}, 270, 1e-9},   {{-1, 0}, 0.0006, 0.00005},
        {{1, 0}, 179.9994, 0.00005}, {{10, -10}, 135, 1e-9}, {{-10, -10}, 45, 1e-9},
        {{-10, 10}, 315, 1e-9},      {{10, 10}, 225, 1e-9},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.degrees, AngleBetweenPoints({0, 0}, c.to), c.tolerance)
            << c.to.x << ", " << c.to.y;
    }
    // The arm (10, 0) from the centre (2, 2) turns into (0, 10), so a positive angle turns
    // clockwise on the screen, where y grows downwards.
    GraphicsPoint p = RotatePointAbout(90, {12, 2}, {2, 2});
    EXPECT_NEAR(2, p.x, 1e-6);
    EXPECT_NEAR(12, p.y, 1e-6);
    p = RotatePointAbout(180, {3, 0}, {0, 0});
    EXPECT_NEAR(-3, p.x, 1e-6);
    EXPECT_NEAR(0, p.y, 1e-6);
}

TEST(PathHelpersTest, FitAspectRatioCentresTheDrawing) {
    // The sizes give only the shape of the window, and the drawing spans 100 units each way. In
    // 800 by 400 a square drawing may use half the width: scale 0.5, and (100 - 50) / 2 = 25 to
    // centre it. In 400 by 800 the same happens to the height. A ratio of 2 to 1 already fits 800
    // by 400, and a zero in any argument leaves the matrix alone.
    struct Case {
        uint32_t w, h;
        double rx, ry;
        cairo_matrix_t expected;  // xx, yx, xy, yy, x0, y0
    } cases[] = {
        {800, 400, 1, 1, {0.5, 0, 0, 1, 25, 0}}, {400, 800, 1, 1, {1, 0, 0, 0.5, 0, 25}},
        {800, 400, 2, 1, {1, 0, 0, 1, 0, 0}},    {0, 400, 1, 1, {1, 0, 0, 1, 0, 0}},
        {800, 0, 1, 1, {1, 0, 0, 1, 0, 0}},      {800, 400, 0, 1, {1, 0, 0, 1, 0, 0}},
        {800, 400, 1, 0, {1, 0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        TestSurface s(4, 4);
        FitAspectRatio(s.cr(), c.w, c.h, c.rx, c.ry);
        cairo_matrix_t m;
        cairo_get_matrix(s.cr(), &m);
        // A scale of 0 or a NaN from the zero cases would leave the context in an error state, so
        // the status is checked for every case.
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(s.cr())) << c.w << " x " << c.h;
        EXPECT_DOUBLE_EQ(c.expected.xx, m.xx) << c.w << " x " << c.h;
        EXPECT_DOUBLE_EQ(c.expected.yy, m.yy) << c.w << " x " << c.h;
        EXPECT_DOUBLE_EQ(c.expected.x0, m.x0) << c.w << " x " << c.h;
        EXPECT_DOUBLE_EQ(c.expected.y0, m.y0) << c.w << " x " << c.h;
    }
}

}  // namespace
