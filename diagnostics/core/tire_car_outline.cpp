/*
 * Draws a car chassis with four coloured tires into an image, and computes where such an image
 * goes in a panel. The static helpers add shapes to the current cairo path, and the drawing
 * function fills and outlines them, body first, then combs, then tires. Left and right parts
 * mirror each other by x' = 98.6 - x, and rear tires, combs and tire bars repeat the front ones
 * 44.3 units lower. A change to one part therefore usually needs the matching change in its
 * counterparts.
 */
#include "diagnostics/core/tire_car_outline.h"

#include <cstddef>
#include <iterator>

#include "graphics/fill_style.h"
#include "graphics/line_style.h"
#include "graphics/path_helpers.h"

namespace {

const RgbaColor kBodyFill(192, 192, 192, 255);
const RgbaColor kCarOutline(128, 128, 128, 255);

struct CarPoint {
    double x, y;
};

// A closed rectangular subpath.
void Rectangle(cairo_t* cr, double x, double y, double width, double height) {
    cairo_rectangle(cr, x, y, width, height);
}

// Needs at least one point, since points[0] is read before count is looked at.
void Polygon(cairo_t* cr, const CarPoint* points, size_t count) {
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < count; ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
}

// Adds the pieces to the path without painting, so the caller can fill and outline them together.
// Every piece starts a new subpath, which keeps connecting lines from appearing between them.
void AddBodyPath(cairo_t* cr) {
    // Front piece.
    cairo_move_to(cr, 16.734, 15.977);
    cairo_line_to(cr, 16.87, 9.557);
    cairo_curve_to(cr, 20.136, 5.991, 20.136, 5.991, 24.489, 4.992);
    cairo_line_to(cr, 74.013, 4.992);
    cairo_curve_to(cr, 78.136, 5.991, 78.136, 5.991, 81.367, 9.557);
    cairo_line_to(cr, 81.36, 15.263);
    cairo_curve_to(cr, 79.863, 15.834, 77.959, 15.834, 77.006, 15.263);
    cairo_curve_to(cr, 53.741, 11.269, 44.217, 10.841, 21.496, 15.834);
    cairo_curve_to(cr, 20.68, 16.405, 18.231, 16.405, 16.734, 15.977);
    cairo_close_path(cr);
    // Rear piece.
    cairo_move_to(cr, 81.632, 83.88);
    cairo_line_to(cr, 81.36, 95.577);
    cairo_line_to(cr, 16.734, 95.577);
    cairo_line_to(cr, 16.87, 83.737);
    cairo_line_to(cr, 21.04, 84.0);
    cairo_curve_to(cr, 31.7, 88.873, 68.843, 88.873, 77.823, 84.0);
    cairo_line_to(cr, 81.632, 83.88);
    cairo_close_path(cr);
    // Side bars.
    Rectangle(cr, 18.3, 39, 3, 22);
    // Mirror of the bar before it: that one spans x 18.3 to 21.3, and 98.6 - 21.3 = 77.3.
    Rectangle(cr, 77.3, 39, 3, 22);
    // Front centre piece.
    const CarPoint frontCentre[] = {{38.911, 35.805}, {38.911, 17.974}, {41.768, 17.974},
                                    {43.265, 16.405}, {54.965, 16.405}, {55.918, 17.974},
                                    {59.455, 17.974}, {59.455, 35.948}};
    Polygon(cr, frontCentre, std::size(frontCentre));
    // Rear centre piece.
    cairo_move_to(cr, 39.163, 73.588);
    cairo_line_to(cr, 39.3, 70.735);
    cairo_line_to(cr, 45.3, 70.735);
    cairo_curve_to(cr, 47.6, 68.453, 51.0, 68.453, 53.163, 70.735);
    cairo_line_to(cr, 59.3, 70.735);
    cairo_line_to(cr, 59.3, 73.588);
    cairo_line_to(cr, 53.163, 73.588);
    cairo_curve_to(cr, 51.0, 75.87, 47.6, 75.87, 45.3, 73.588);
    cairo_line_to(cr, 39.163, 73.588);
    cairo_close_path(cr);
    // Centre bar.
    Rectangle(cr, 47.8, 52.5, 3, 15);
    // Middle piece.
    cairo_move_to(cr, 44.476, 38.266);
    cairo_line_to(cr, 53.753, 38.266);
    cairo_curve_to(cr, 51.5, 40.598, 51.5, 43.318, 51.38, 50.5);
    cairo_line_to(cr, 47.229, 50.5);
    cairo_curve_to(cr, 47.0, 43.318, 47.0, 40.598, 44.476, 38.266);
    cairo_close_path(cr);
    // Bars beside the tires.
    Rectangle(cr, 69, 22.85, 2, 10);
    Rectangle(cr, 69, 67.15, 2, 10);
    Rectangle(cr, 27.6, 22.85, 2, 10);
    Rectangle(cr, 27.6, 67.15, 2, 10);
}

// A comb from x1 with its teeth between x2 and x3, seven units high from y0.
void AddComb(cairo_t* cr, double x1, double x2, double x3, double y0) {
    // The edge moves between x2 and x3 at each unit of y, giving three teeth, at y0 + 1 to 2, 3 to
    // 4 and 5 to 6. The direction follows from the arguments: with x3 beyond x2 the teeth point
    // right, and with 33.6, 32.6, 31.6 they point left.
    cairo_move_to(cr, x1, y0);
    cairo_line_to(cr, x2, y0);
    for (int step = 1; step <= 6; ++step) {
        const bool out = step % 2 == 1;
        cairo_line_to(cr, out ? x2 : x3, y0 + step);
        cairo_line_to(cr, out ? x3 : x2, y0 + step);
    }
    cairo_line_to(cr, x2, y0 + 7);
    cairo_line_to(cr, x1, y0 + 7);
    cairo_close_path(cr);
}

// The right-front tire's outline; the others are it moved down and mirrored.
const CarPoint kRightFrontTire[] = {
    {73.649, 19.171}, {83.371, 19.171}, {84.371, 20.171}, {84.371, 22.798},
    {85.314, 22.798}, {85.314, 33.808}, {84.371, 33.808}, {84.371, 35.529},
    {83.371, 36.529}, {73.649, 36.529}, {72.649, 35.529}, {72.649, 20.171},
};
// The rear tires' shift down: a front tire's top edge at 19.171 becomes 63.471.
constexpr double kRearOffset = 44.3;
// Twice the symmetry axis of 49.3, so x 73.649 on the right becomes 24.951 on the left.
constexpr double kMirror = 98.6;

void DrawTire(cairo_t* cr, bool rear, bool left, const RgbaColor& color, const LineStyle& outline) {
    CarPoint points[std::size(kRightFrontTire)];
    for (size_t i = 0; i < std::size(kRightFrontTire); ++i) {
        points[i].x = left ? kMirror - kRightFrontTire[i].x : kRightFrontTire[i].x;
        points[i].y = rear ? kRightFrontTire[i].y + kRearOffset : kRightFrontTire[i].y;
    }
    Polygon(cr, points, std::size(points));
    FillStyle fill;
    fill.SetColor(color);
    fill.Apply(cr, true);
    // The outline reuses the path that was just filled. Drawn after the fill, its inner half is
    // not covered by the tire's colour.
    outline.Apply(cr, false);
}

}  // namespace

void DrawTireCarOutline(CairoImage& image, const RgbaColor& background, const RgbaColor& rightFront,
                        const RgbaColor& rightRear, const RgbaColor& leftRear,
                        const RgbaColor& leftFront) {
    if (image.IsEmpty()) return;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    cairo_surface_t* surface = image.CreateSurface();
    // Nothing has been created at this point, so there is nothing to release.
    if (surface == nullptr) return;
    cairo_t* cr = cairo_create(surface);

    cairo_scale(cr, width * 0.01, height * 0.01);
    // Works on top of the 100 x 100 scale set just before, so it has to follow that call and
    // precede all drawing.
    FitAspectRatio(cr, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1.0, 1.4);
    background.SetSource(cr);
    // Paint is bounded by the clip and not by the logical box, so the strips outside the fitted
    // car area get the background too.
    cairo_paint(cr);

    FillStyle bodyFill;
    bodyFill.SetColor(kBodyFill);
    LineStyle outline;
    outline.SetColor(kCarOutline);
    outline.SetWidth(0.5);

    AddBodyPath(cr);
    bodyFill.Apply(cr, true);
    outline.Apply(cr, false);

    // Combs: right front, right rear, left front, left rear.
    AddComb(cr, 65, 66, 67, 24.35);
    AddComb(cr, 65, 66, 67, 68.65);
    AddComb(cr, 33.6, 32.6, 31.6, 24.35);
    AddComb(cr, 33.6, 32.6, 31.6, 68.65);
    // All four combs are in one path by now, so one fill and one thinner outline finish them
    // together.
    bodyFill.Apply(cr, true);
    LineStyle thin = outline;
    thin.SetWidth(0.25);
    thin.Apply(cr, false);

    // The flags are rear, then left. The colours arrive in the order right front, right rear, left
    // rear, left front, which differs from the order of kTires, so callers should match them by
    // name.
    DrawTire(cr, false, false, rightFront, outline);
    DrawTire(cr, true, false, rightRear, outline);
    DrawTire(cr, true, true, leftRear, outline);
    DrawTire(cr, false, true, leftFront, outline);

    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

// Negative sizes count as 0. For 205 x 95 the margins are 20 and 9, giving offset (10, 4) and size
// 185 x 86; the odd pixel of a margin ends up at the right or bottom.
TireImagePlacement PlaceTireImage(int width, int height) {
    TireImagePlacement placement;
    width = width > 0 ? width : 0;
    height = height > 0 ? height : 0;
    const int marginX = 10 * width / 100;
    const int marginY = 10 * height / 100;
    placement.X = marginX / 2;
    placement.Y = marginY / 2;
    placement.Width = width - marginX;
    placement.Height = height - marginY;
    return placement;
}
