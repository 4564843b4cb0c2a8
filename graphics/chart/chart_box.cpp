/*
 * Paints a rectangle with an optional shadow beneath it, as one fixed sequence of cairo calls.
 */
#include "graphics/chart/chart_box.h"

void DrawChartBox(cairo_t* cr, const ChartRect& box, bool shadow, double shadowOffset,
                  const RgbaColor& shadowColor, const FillStyle& fill, const LineStyle& border) {
    cairo_new_path(cr);
    if (shadow) {
        // For a box at (10, 10) of 80 x 80 and offset 0.5, the strips meet at y = 90 without
        // overlapping.
        cairo_rectangle(cr, box.x + shadowOffset, box.y + box.height, box.width, shadowOffset);
        cairo_rectangle(cr, box.x + box.width, box.y + shadowOffset, shadowOffset,
                        box.height - shadowOffset);
        shadowColor.SetSource(cr);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    // The border strokes this same rectangle, so the fill must keep the path.
    fill.Apply(cr, true);
    border.Apply(cr, false);
    cairo_new_path(cr);
}
