// The framed box of plot areas and legends: an optional drop shadow, then fill and border.
#ifndef ORV_GRAPHICS_CHART_CHART_BOX_H
#define ORV_GRAPHICS_CHART_CHART_BOX_H

#include <cairo.h>

#include "graphics/chart/chart_geometry.h"
#include "graphics/fill_style.h"
#include "graphics/line_style.h"
#include "graphics/rgba_color.h"

// With a shadow, the strips (x + offset, y + height, width, offset) below and (x + width,
// y + offset, offset, height - offset) right of the box are filled first; then the box is
// filled and its border stroked over them. Starts and ends with an empty path.
void DrawChartBox(cairo_t* cr, const ChartRect& box, bool shadow, double shadowOffset,
                  const RgbaColor& shadowColor, const FillStyle& fill, const LineStyle& border);

#endif
