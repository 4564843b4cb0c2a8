// What the renderers of every gauge type share on a device context: the print options'
// colours, the background, polygons of core points, the static and value text areas, the tick
// pens and tick labels, the needles and the pivot disc.
#ifndef ORV_GAUGES_GAUGE_DRAWING_H
#define ORV_GAUGES_GAUGE_DRAWING_H

#include <array>
#include <cstddef>
#include <cstdint>

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "dashboards/core/dashboard_drawing.h"
#include "gauges/core/gauge_info.h"
#include "gauges/core/gauge_needle.h"
#include "gauges/core/gauge_rules.h"
#include "gauges/core/gauge_ticks.h"

class VirtualGauge;

// The background, face and outline colours of this draw: white background and face for a
// printout with a transparent background, a black outline for one with black text.
struct GaugeColours {
    wxColour background, face, outline;
};
GaugeColours GaugePrintColours(const VirtualGauge& gauge);

// A stored pen width held within the toolkit's int.
int GaugePenWidth(uint32_t width);
// The area as a rectangle with a 1-pixel pen and a brush in the background colour.
void DrawGaugeBackground(wxDC& dc, const GaugeInfo& info, const wxColour& background);

template <size_t N>
void DrawGaugePolygon(wxDC& dc, const std::array<DashPoint, N>& points) {
    wxPoint wx[N];
    for (size_t i = 0; i < N; ++i) wx[i] = wxPoint(points[i].x, points[i].y);
    dc.DrawPolygon(static_cast<int>(N), wx, 0, 0, wxODDEVEN_RULE);
}

// The title, multiplier and units areas, auto-sized.
void DrawGaugeStaticTexts(wxDC& dc, VirtualGauge& gauge, const GaugeTextValues& values);
// The value, maximum, minimum and average areas, auto-sized.
void DrawGaugeValueTexts(wxDC& dc, VirtualGauge& gauge, const GaugeTextValues& values);

// Each tick set's pen: its colour (black under the black-text option) and width, solid.
std::array<wxPen, kGaugeTickSetCount> GaugeTickPens(const VirtualGauge& gauge);
// One label of the tick-labels area with its box's top-left at (x, y) percent of the area,
// which the area keeps.
void DrawGaugeTickLabel(wxDC& dc, VirtualGauge& gauge, double x, double y, double value,
                        bool autoSize);

// A tick of the dial or the analog meter in its set's pen, then its label.
void DrawGaugeRadialTick(wxDC& dc, VirtualGauge& gauge,
                         const std::array<wxPen, kGaugeTickSetCount>& pens,
                         const GaugeRadialTick& tick);

// A needle: a triangle filled in its colour with a 1-pixel outline, or a line from the tip to
// the pivot, in its outline colour.
void DrawGaugeNeedle(wxDC& dc, const NeedleInfo& needle, const GaugeNeedle& geometry,
                     DashPoint pivot);
// The pivot disc in the main needle's colours.
void DrawGaugePivot(wxDC& dc, const GaugeInfo& info, const DashRect& box);

#endif
