/*
 * Appends shapes to a cairo context's current path, rewrites existing paths point by point and
 * does small pieces of plane geometry. The elliptical arc works on a unit circle: it maps its end
 * points there, finds the centre and the two angles, and hands slices to AppendArcSegment, which
 * maps them back onto the ellipse. Rounded rectangles join lines with such arcs, and the smooth
 * curve computes its tangents first and turns them into Bezier segments second. Filling and
 * stroking are left to the caller.
 */
#include "graphics/path_helpers.h"

#include <cmath>
#include <new>

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kTwoPi = 6.283185307179586;

}  // namespace

void AppendEllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Distance of the control points from the ends of a quarter, as a fraction of the radius.
    // AppendArcSegment arrives at the same value, about 0.5523, for a quarter turn.
    const double k = 0.5522847498;
    cairo_move_to(cr, cx + rx, cy);
    cairo_curve_to(cr, cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    cairo_curve_to(cr, cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    cairo_curve_to(cr, cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    cairo_curve_to(cr, cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
    cairo_close_path(cr);
}

void AppendEllipticalArc(cairo_t* cr, double rx, double ry, double rotationDegrees, bool largeArc,
                         bool sweep, double x, double y) {
    double x0 = 0;
    double y0 = 0;
    cairo_get_current_point(cr, &x0, &y0);
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // Equal end points would make d zero further down and 1 / d infinite, so this exit has to come
    // before the arithmetic.
    if (x0 == x && y0 == y) return;
    if (rx == 0 || ry == 0) {
        cairo_line_to(cr, x, y);
        return;
    }

    double phi = rotationDegrees * kDegreesToRadians;
    double sn = std::sin(phi);
    double cs = std::cos(phi);
    double dx = (x0 - x) / 2;
    double dy = (y0 - y) / 2;
    double x1 = cs * dx + sn * dy;
    double y1 = -sn * dx + cs * dy;
    // Half the chord, measured in radii along the ellipse's own axes and squared. Above 1 no
    // ellipse of this size reaches both ends, and growing both radii by the root makes it just
    // fit: radii 5 and a chord from (0, 0) to (20, 0) give 100 / 25 = 4, so the radii become 10.
    double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (lambda > 1) {
        double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }

    // Undoes the rotation and divides by the radii, which turns the ellipse into a circle of
    // radius 1. The radii must have been enlarged by now.
    double a00 = cs / rx;
    double a01 = sn / rx;
    double a10 = -sn / ry;
    double a11 = cs / ry;
    double p0x = a00 * x0 + a01 * y0;
    double p0y = a10 * x0 + a11 * y0;
    double p1x = a00 * x + a01 * y;
    double p1y = a10 * x + a11 * y;

    double d = (p1x - p0x) * (p1x - p0x) + (p1y - p0y) * (p1y - p0y);
    // The centre lies on the chord's perpendicular through its midpoint, f chord lengths away.
    // Rounding can push a chord that is a full diameter slightly below zero, hence the clamp
    // before the root.
    double f = 1 / d - 0.25;
    if (f < 0) f = 0;
    f = std::sqrt(f);
    // Two unit circles pass through both ends; the sign picks the one on which the requested
    // direction gives the requested short or long arc.
    if (sweep == largeArc) f = -f;
    double cx = 0.5 * (p0x + p1x) - f * (p1y - p0y);
    double cy = 0.5 * (p0y + p1y) + f * (p1x - p0x);

    double theta0 = std::atan2(p0y - cy, p0x - cx);
    double theta1 = std::atan2(p1y - cy, p1x - cx);
    double delta = theta1 - theta0;
    // The difference of two atan2 results may run the wrong way round, so a full turn is added or
    // removed until its sign agrees with sweep: from 170 to -170 degrees, -340 becomes +20 when
    // sweep is set.
    if (delta < 0 && sweep) {
        delta += kTwoPi;
    } else if (delta > 0 && !sweep) {
        delta -= kTwoPi;
    }

    // The factor is slightly below 2 / pi, so a quarter turn with a little rounding error still
    // gives one segment: 1.5708 * 0.63621 = 0.9994, rounded up to 1. A half turn gives 2.
    int n = static_cast<int>(std::ceil(std::fabs(delta * 0.6362147454811363)));
    for (int i = 0; i < n; ++i) {
        AppendArcSegment(cr, cx, cy, theta0 + i * delta / n, theta0 + (i + 1) * delta / n, rx, ry,
                         rotationDegrees);
    }
}

// The centre and the angles belong to the unit circle; the matrix scales by the radii and then
// rotates, the inverse of the mapping in AppendEllipticalArc. The current point must already be
// the segment's start, and the two angles must differ, because t divides by the sine of half their
// difference.
void AppendArcSegment(cairo_t* cr, double cx, double cy, double startAngle, double endAngle,
                      double rx, double ry, double rotationDegrees) {
    double phi = rotationDegrees * kDegreesToRadians;
    double sn = std::sin(phi);
    double cs = std::cos(phi);
    double a00 = cs * rx;
    double a01 = -sn * ry;
    double a10 = sn * rx;
    double a11 = cs * ry;
    double half = (endAngle - startAngle) / 2;
    double s = std::sin(half / 2);
    // Handle length along the tangent, equal to 4/3 * tan(angle / 4). It takes the sign of the
    // turn, so the same formulas serve both directions.
    double t = 2.6666666666666665 * s * s / std::sin(half);
    double x1 = cx + std::cos(startAngle) - t * std::sin(startAngle);
    double y1 = cy + std::sin(startAngle) + t * std::cos(startAngle);
    double x3 = cx + std::cos(endAngle);
    double y3 = cy + std::sin(endAngle);
    double x2 = x3 + t * std::sin(endAngle);
    double y2 = y3 - t * std::cos(endAngle);
    cairo_curve_to(cr, a00 * x1 + a01 * y1, a10 * x1 + a11 * y1, a00 * x2 + a01 * y2,
                   a10 * x2 + a11 * y2, a00 * x3 + a01 * y3, a10 * x3 + a11 * y3);
}

void AppendCentredEllipseArc(cairo_t* cr, double cx, double cy, double rx, double ry,
                             double startAngle, double endAngle, bool negative) {
    // Written as a negated test so that NaN radii end up here too.
    if (!(rx > 0 && ry > 0)) {
        // No ellipse to stretch a circle into (the scale would have no inverse): cairo's own
        // degenerate arc, a line to the centre.
        cairo_arc(cr, cx, cy, 0, startAngle, endAngle);
        return;
    }
    double sx, sy, r, tx, ty;
    // The circle gets the smaller radius and is stretched along the other axis. The translation
    // keeps the centre in place: with cx = 50, rx = 20 and ry = 10, sx is 2 and tx is -50, so the
    // circle's rightmost point 60 lands on 2 * 60 - 50 = 70, which is cx + rx.
    if (ry <= rx) {
        sx = rx / ry;
        sy = 1;
        r = ry;
        tx = cx - sx * cx;
        ty = 0;
    } else {
        sx = 1;
        sy = ry / rx;
        r = rx;
        tx = 0;
        ty = cy - sy * cy;
    }
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, tx, ty);
    cairo_matrix_scale(&m, sx, sy);
    cairo_save(cr);
    cairo_transform(cr, &m);
    if (negative) {
        cairo_arc_negative(cr, cx, cy, r, startAngle, endAngle);
    } else {
        cairo_arc(cr, cx, cy, r, startAngle, endAngle);
    }
    // Restoring brings back the caller's matrix but keeps the path, so a later stroke has an
    // undistorted pen.
    cairo_restore(cr);
}

namespace {

// The rounded outline of AppendRoundedRectangle's corner case, radii already limited.
void RoundedOutline(cairo_t* cr, double x, double y, double w, double h, double rx, double ry) {
    double right = x + w;
    double bottom = y + h;
    // Runs clockwise when y grows downwards, which is why sweep is true for the corners.
    // AppendEllipticalArc starts at the current point, so each line must end exactly where the
    // next corner begins.
    cairo_move_to(cr, x + rx, y);
    cairo_line_to(cr, right - rx, y);
    AppendEllipticalArc(cr, rx, ry, 0, false, true, right, y + ry);
    cairo_line_to(cr, right, bottom - ry);
    AppendEllipticalArc(cr, rx, ry, 0, false, true, right - rx, bottom);
    cairo_line_to(cr, x + rx, bottom);
    AppendEllipticalArc(cr, rx, ry, 0, false, true, x, bottom - ry);
    cairo_line_to(cr, x, y + ry);
    AppendEllipticalArc(cr, rx, ry, 0, false, true, x + rx, y);
    cairo_close_path(cr);
}

void PlainRectangle(cairo_t* cr, double x, double y, double w, double h) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
}

double Min3(double a, double b, double c) {
    double m = a < b ? a : b;
    return m < c ? m : c;
}

}  // namespace

void AppendRoundedRectangle(cairo_t* cr, double x, double y, double width, double height, double rx,
                            double ry) {
    if (rx > width / 2) rx = width / 2;
    if (ry > height / 2) ry = height / 2;
    // One zero radius may go on to RoundedOutline, where the corner arcs turn into straight lines
    // along the sides.
    if (rx <= 0 && ry <= 0) {
        PlainRectangle(cr, x, y, width, height);
        return;
    }
    RoundedOutline(cr, x, y, width, height, rx, ry);
}

void AppendDeviceRoundedRectangle(cairo_t* cr, double x, double y, double width, double height,
                                  double radius) {
    radius = Min3(radius, width / 2, height / 2);
    if (radius <= 0) {
        PlainRectangle(cr, x, y, width, height);
        return;
    }
    cairo_save(cr);
    // Position, size and radius are converted while the user matrix is still in force; after
    // cairo_identity_matrix the conversions would change nothing.
    double dx = x;
    double dy = y;
    cairo_user_to_device(cr, &dx, &dy);
    double dw = width;
    double dh = height;
    cairo_user_to_device_distance(cr, &dw, &dh);
    double rx = radius;
    double ry = radius;
    cairo_user_to_device_distance(cr, &rx, &ry);
    // Unequal scales give two device radii, and their mean is used for both directions. Scales 2
    // and 4 turn radius 10 into 20 and 40, so r is 30, limited again because the mean may exceed
    // half the shorter device side.
    double r = Min3((rx + ry) / 2, dw / 2, dh / 2);
    cairo_identity_matrix(cr);
    RoundedOutline(cr, dx, dy, dw, dh, r, r);
    cairo_restore(cr);
    cairo_close_path(cr);
}

void ComputeCurveTangents(const GraphicsPoint* points, uint32_t count, double tension,
                          GraphicsPoint* tangents) {
    if (count == 0) return;
    tangents[0] = {0, 0};
    tangents[count - 1] = {0, 0};
    // Written as i + 1 < count, which suits a single point without an unsigned subtraction.
    for (uint32_t i = 1; i + 1 < count; ++i) {
        tangents[i].x = (points[i + 1].x - points[i - 1].x) * tension * 0.3333333333333333;
        tangents[i].y = (points[i + 1].y - points[i - 1].y) * tension * 0.3333333333333333;
    }
}

void AppendCurveSegments(cairo_t* cr, const GraphicsPoint* points, const GraphicsPoint* tangents,
                         uint32_t first, uint32_t segments) {
    cairo_move_to(cr, points[first].x, points[first].y);
    // Reads one point and one tangent more than there are segments. Adding the tangent at the
    // start and subtracting it at the end makes neighbouring segments meet in the same direction.
    for (uint32_t k = first; k < first + segments; ++k) {
        const GraphicsPoint& p = points[k];
        const GraphicsPoint& q = points[k + 1];
        cairo_curve_to(cr, p.x + tangents[k].x, p.y + tangents[k].y, q.x - tangents[k + 1].x,
                       q.y - tangents[k + 1].y, q.x, q.y);
    }
}

bool AppendSmoothCurve(cairo_t* cr, const GraphicsPoint* points, uint32_t count, double tension) {
    if (cr == nullptr || points == nullptr || count < 2) return false;
    GraphicsPoint* tangents = new (std::nothrow) GraphicsPoint[count];
    if (tangents == nullptr) return false;
    ComputeCurveTangents(points, count, tension, tangents);
    AppendCurveSegments(cr, points, tangents, 0, count - 1);
    delete[] tangents;
    return true;
}

void TransformPathPoints(cairo_path_t* path, const cairo_matrix_t& matrix) {
    if (path == nullptr) return;
    // The header's length counts the header itself and its points, so it leads to the next
    // element, and the points start at index 1.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        cairo_path_data_t* data = &path->data[i];
        int points = 0;
        switch (data->header.type) {
            case CAIRO_PATH_MOVE_TO:
            case CAIRO_PATH_LINE_TO: points = 1; break;
            case CAIRO_PATH_CURVE_TO: points = 3; break;
            case CAIRO_PATH_CLOSE_PATH: points = 0; break;
        }
        for (int j = 1; j <= points; ++j) {
            cairo_matrix_transform_point(&matrix, &data[j].point.x, &data[j].point.y);
        }
    }
}

void SnapPathToDevicePixels(cairo_t* cr) {
    cairo_path_t* path = cairo_copy_path(cr);
    if (path == nullptr) return;
    // Rounds in device space, halves upwards (2.5 to 3, -2.5 to -2), and converts back because the
    // cairo path calls expect user coordinates. The matrix must stay unchanged during the loop.
    auto snap = [cr](cairo_path_data_t& point) {
        double x = point.point.x;
        double y = point.point.y;
        cairo_user_to_device(cr, &x, &y);
        x = std::floor(x + 0.5);
        y = std::floor(y + 0.5);
        cairo_device_to_user(cr, &x, &y);
        point.point.x = x;
        point.point.y = y;
    };
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        cairo_path_data_t* data = &path->data[i];
        // Cleared once there is an element to rebuild from, so a copy without data leaves the
        // current path as it was.
        if (i == 0) cairo_new_path(cr);
        switch (data->header.type) {
            case CAIRO_PATH_MOVE_TO:
                snap(data[1]);
                cairo_move_to(cr, data[1].point.x, data[1].point.y);
                break;
            case CAIRO_PATH_LINE_TO:
                snap(data[1]);
                cairo_line_to(cr, data[1].point.x, data[1].point.y);
                break;
            case CAIRO_PATH_CURVE_TO:
                snap(data[1]);
                snap(data[2]);
                snap(data[3]);
                cairo_curve_to(cr, data[1].point.x, data[1].point.y, data[2].point.x,
                               data[2].point.y, data[3].point.x, data[3].point.y);
                break;
            case CAIRO_PATH_CLOSE_PATH: cairo_close_path(cr); break;
        }
    }
    cairo_path_destroy(path);
}

// Positive angles turn the x axis towards the y axis: (1, 0) about the origin by 90 degrees gives
// (0, 1).
GraphicsPoint RotatePointAbout(double angleDegrees, GraphicsPoint p, GraphicsPoint q) {
    double a = angleDegrees * (3.14159265 / 180);
    double dx = p.x - q.x;
    double dy = p.y - q.y;
    return {q.x + std::cos(a) * dx - std::sin(a) * dy, q.y + std::sin(a) * dx + std::cos(a) * dy};
}

double AngleBetweenPoints(GraphicsPoint first, GraphicsPoint second) {
    double y1 = first.y;
    double y2 = second.y;
    // Avoids dividing by zero on a level line by placing the second point a hair above the first.
    // Coincident points therefore give 90.
    if (y1 == y2) y2 = y1 - 0.00001;
    double u = std::atan((second.x - first.x) / (y2 - y1)) * 57.29577951308232;
    // The arctangent covers half a turn, and the order of the y values selects the other half. To
    // the left is near 0 and to the right near 180; an offset of (1, 1) gives u = 45, then -135,
    // then 225.
    double a = y1 <= y2 ? -(u + 90) : -(u - 90);
    while (a < 0) a += 360;
    while (a > 360) a -= 360;
    return a;
}

void FitAspectRatio(cairo_t* cr, uint32_t areaWidth, uint32_t areaHeight, double ratioX,
                    double ratioY) {
    // A zero side would hand cairo an infinite or zero scale and leave the context in its
    // error state for good.
    if (ratioX == 0 || ratioY == 0 || areaWidth == 0 || areaHeight == 0) return;
    // The drawing's aspect divided by the area's; the cast prevents an integer division. A 1:1
    // drawing on 200 x 100 gives 0.5, so x is shifted by 25 and halved, and 0..100 lands on
    // 25..75. Translating before scaling keeps the shift in unscaled canvas units.
    double q = (ratioX / ratioY) / (static_cast<double>(areaWidth) / areaHeight);
    if (q <= 1) {
        cairo_translate(cr, (1 - q) * 100 * 0.5, 0);
        cairo_scale(cr, q, 1);
    } else {
        double inverse = 1 / q;
        cairo_translate(cr, 0, (1 - inverse) * 100 * 0.5);
        cairo_scale(cr, 1, inverse);
    }
}
