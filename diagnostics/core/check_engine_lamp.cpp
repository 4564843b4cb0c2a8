/*
 * Draws a two-part picture, a word below and an outlined shape above, into an image of any size.
 * RenderCheckEngineLamp is the full path: it allocates the image, takes colour and word from
 * LampLookOf and hands both to DrawCheckEngineLamp. PlaceLamp is separate arithmetic that gives a
 * caller the size to ask for and the position to draw at.
 */
#include "diagnostics/core/check_engine_lamp.h"

#include <cairo.h>

#include <cstddef>
#include <iterator>

#include <wx/intl.h>

namespace {

struct LampPoint {
    double x, y;
};

// The engine outline and its inner contour, in the units of the second scale; the two run in
// opposite directions, so that the non-zero rule makes the inner one a hole.
const LampPoint kLampOutline[] = {
    {1453, 0},    {1453, 0},    {3113, 0},    {3113, 195},  {2651, 195},  {2651, 342},
    {3447, 342},  {3516, 342},  {3535, 401},  {3722, 774},  {4203, 774},  {4203, 1186},
    {4419, 1186}, {4419, 833},  {4881, 833},  {4910, 882},  {5175, 1353}, {5185, 1402},
    {5185, 2472}, {5175, 2521}, {4969, 2884}, {4940, 2943}, {4881, 2943}, {4498, 2943},
    {4399, 2943}, {4399, 2570}, {4144, 2570}, {4144, 2933}, {4105, 2962}, {3977, 3060},
    {3908, 3090}, {2003, 3090}, {1974, 3051}, {1512, 2570}, {893, 2570},  {824, 2540},
    {648, 2364},  {618, 2334},  {618, 1579},  {324, 1579},  {324, 2315},  {127, 2315},
    {127, 1579},  {9, 1579},    {9, 784},     {333, 636},   {333, 1382},  {618, 1382},
    {618, 970},   {648, 901},   {854, 695},   {883, 666},   {923, 666},   {1129, 666},
    {1345, 381},  {1374, 342},  {1424, 342},  {1915, 342},  {1915, 195},  {1453, 195},
    {1453, 0},
};
const LampPoint kInner[] = {
    {1473, 538},  {1473, 538},  {1257, 823},  {1227, 862},  {1178, 862},  {962, 862},
    {815, 1009},  {815, 2256},  {942, 2373},  {1561, 2373}, {1600, 2373}, {1630, 2403},
    {2082, 2884}, {3879, 2884}, {3948, 2835}, {3948, 2373}, {4596, 2373}, {4596, 2737},
    {4822, 2737}, {4989, 2442}, {4989, 1422}, {4763, 1029}, {4616, 1029}, {4616, 1382},
    {4007, 1382}, {4007, 970},  {3604, 970},  {3574, 911},  {3388, 548},  {1473, 538},
};

// The array's size is deduced, so points can be added without changing a count. The first point is
// visited twice, which adds a line of no length and does not alter the fill.
template <size_t N>
void AddPolygon(cairo_t* cr, const LampPoint (&points)[N]) {
    cairo_move_to(cr, points[0].x, points[0].y);
    for (const LampPoint& p : points) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}

}  // namespace

LampLook LampLookOf(int state) {
    switch (state) {
        case 1: return {RgbaColor(255, 102, 0, 255), BaseString(_("CHECK").utf8_str().data())};
        case 2: return {RgbaColor(0, 204, 0, 255), BaseString(_("OK").utf8_str().data())};
        // Any other state, negative ones included, is grey; its empty word makes
        // DrawCheckEngineLamp skip the text.
        default: return {RgbaColor(96, 96, 96, 255), BaseString()};
    }
}

RgbaColor LampBackground() { return RgbaColor(0, 0, 0, 255); }

// The division cuts fractions: 205 x 90 gives margins 20 and 9, so a picture of 185 x 81 at (10,
// 4), with the odd pixel of the height left at the bottom. Below 10 pixels a side has no margin.
LampPlacement PlaceLamp(int width, int height) {
    const int mx = (width * 10) / 100;
    const int my = (height * 10) / 100;
    LampPlacement placement;
    placement.Width = width - mx;
    placement.Height = height - my;
    placement.X = mx / 2;
    placement.Y = my / 2;
    return placement;
}

void DrawCheckEngineLamp(CairoImage& image, const RgbaColor& lamp, const RgbaColor& background,
                         const ChartTextItem& text) {
    if (image.IsEmpty()) return;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    cairo_surface_t* surface = image.CreateSurface();
    cairo_t* cr = cairo_create(surface);
    // Each axis is scaled by itself, so a panel that is not square stretches the picture: at 300 x
    // 200 a unit is 3 pixels wide and 2 high.
    cairo_scale(cr, width * 0.01, height * 0.01);
    background.SetSource(cr);
    cairo_paint(cr);

    // The word fills the box 100 wide and 40 high along the bottom edge.
    ChartTextItem word(text);
    // The anchor is the middle of the bottom edge, so the word's box reaches from y 60 to y 100.
    word.SetPosition(ChartPoint{50.0, 100.0});
    word.SetHorzJustification(kJustifyCenter);
    word.SetVertJustification(kJustifyBottom);
    word.GetTextStyle().SetLayoutMethod(kLayoutRectangleSize);
    word.GetTextStyle().SetSize(40.0, 100.0);
    if (!word.GetText().IsEmpty()) word.Draw(cr, width, height);

    // The band spans the width and the top 62% of the box.
    cairo_scale(cr, 0.01928, 0.02);
    cairo_new_path(cr);
    // Both contours must be in one path with a single fill; filled one by one, the inner shape
    // would be painted solid instead of cut out.
    AddPolygon(cr, kLampOutline);
    AddPolygon(cr, kInner);
    lamp.SetSource(cr);
    cairo_fill(cr);

    cairo_destroy(cr);
    // The context is finished and the surface flushed first, so that all drawing has reached the
    // image's pixels before they are read.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

CairoImage RenderCheckEngineLamp(int state, int width, int height) {
    CairoImage image;
    // A failed allocation returns the image undrawn; the panel tests for an empty image before
    // using it.
    if (!image.Allocate(width, height, kPixelOrderBgraPremul)) return image;
    const LampLook look = LampLookOf(state);
    ChartTextItem text;
    text.SetText(look.Word);
    text.GetFillStyle().SetColor(look.Color);
    DrawCheckEngineLamp(image, look.Color, LampBackground(), text);
    return image;
}
