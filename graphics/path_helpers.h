// Shapes cairo has no call for, edits of existing paths and small pieces of plane geometry.
// Lengths and points are in the context's user space and angles in radians unless a name or
// comment says degrees or device space.
#ifndef ORV_GRAPHICS_PATH_HELPERS_H
#define ORV_GRAPHICS_PATH_HELPERS_H

#include <cairo.h>

#include <cstdint>

struct GraphicsPoint {
    double x;
    double y;
};

// Shapes.
// A closed axis-aligned ellipse as four cubic Bezier quarters, starting at (cx + rx, cy).
void AppendEllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// An elliptical arc from the current point to (x, y), in the endpoint form of the SVG path
// "A" command: radii too small for the chord are enlarged, a zero radius gives a line, an end
// point equal to the current point adds nothing.
void AppendEllipticalArc(cairo_t* cr, double rx, double ry, double rotationDegrees, bool largeArc,
                         bool sweep, double x, double y);
// One Bezier segment, at most a quarter turn, of the ellipse about (cx, cy) in the arc's unit
// circle space mapped by the radii and rotation.
void AppendArcSegment(cairo_t* cr, double cx, double cy, double startAngle, double endAngle,
                      double rx, double ry, double rotationDegrees);
// An arc of the axis-aligned ellipse about (cx, cy), as cairo_arc (or cairo_arc_negative)
// draws one on a circle: a line joins the current point to the arc's start.
void AppendCentredEllipseArc(cairo_t* cr, double cx, double cy, double rx, double ry,
                             double startAngle, double endAngle, bool negative);
// A closed rectangle with elliptical corners; radii are limited to half the sides.
void AppendRoundedRectangle(cairo_t* cr, double x, double y, double width, double height, double rx,
                            double ry);
// A closed rectangle whose corners are circular on the device, however user space is scaled.
void AppendDeviceRoundedRectangle(cairo_t* cr, double x, double y, double width, double height,
                                  double radius);
// An open curve through the points, with tangents (P[i + 1] - P[i - 1]) * tension / 3 at the
// inner points and 0 at both ends. False, adding nothing, for fewer than 2 points or when
// there is no memory for the tangents.
bool AppendSmoothCurve(cairo_t* cr, const GraphicsPoint* points, uint32_t count, double tension);
void ComputeCurveTangents(const GraphicsPoint* points, uint32_t count, double tension,
                          GraphicsPoint* tangents);
// move_to(P[first]), then one curve_to per segment.
void AppendCurveSegments(cairo_t* cr, const GraphicsPoint* points, const GraphicsPoint* tangents,
                         uint32_t first, uint32_t segments);

// Path edits.
// Applies the matrix to every point of a path from cairo_copy_path.
void TransformPathPoints(cairo_path_t* path, const cairo_matrix_t& matrix);
// Replaces the current path by the same path with every point on the nearest whole device
// pixel.
void SnapPathToDevicePixels(cairo_t* cr);

// Geometry.
// P rotated about Q by the angle in degrees.
GraphicsPoint RotatePointAbout(double angleDegrees, GraphicsPoint p, GraphicsPoint q);
// The direction from the first point to the second in degrees, 0..360, y growing downwards:
// straight above is 90, straight below 270.
double AngleBetweenPoints(GraphicsPoint first, GraphicsPoint second);
// Translates and scales a 0..100 by 0..100 canvas so that a drawing of proportions
// ratioX : ratioY keeps its shape, centred, on an area of width x height pixels. Nothing
// happens when a ratio or a side of the area is 0.
void FitAspectRatio(cairo_t* cr, uint32_t areaWidth, uint32_t areaHeight, double ratioX,
                    double ratioY);

#endif
