/*
 * Paints the analog meter in two passes, a static one for the parts that stay put and a dynamic
 * one for the parts that follow the readings. Each pass takes finished points from the geometry
 * functions and adds pens, brushes and a painting order. That order layers the picture, since
 * later calls cover earlier ones, so the static pass has to be painted before the dynamic one.
 */
#include "gauges/analog_gauge.h"

#include <wx/dc.h>

#include "gauges/core/analog_geometry.h"
#include "gauges/core/gauge_rules.h"
#include "gauges/gauge_drawing.h"
#include "gauges/virtual_gauge.h"

namespace {

wxRect AnalogArea(const GaugeInfo& info) {
    return wxRect(info.area.x, info.area.y, info.area.width, info.area.height);
}

void AnalogPolyline(wxDC& dc, const std::array<DashPoint, kAnalogArcPointCount>& points) {
    wxPoint wx[kAnalogArcPointCount];
    for (int i = 0; i < kAnalogArcPointCount; ++i) wx[i] = wxPoint(points[i].x, points[i].y);
    dc.DrawLines(kAnalogArcPointCount, wx);
}

void AnalogTicks(wxDC& dc, VirtualGauge& gauge) {
    const auto pens = GaugeTickPens(gauge);
    ForEachAnalogTick(gauge.GetGaugeInfo(),
                      [&](const AnalogTick& tick) { DrawGaugeRadialTick(dc, gauge, pens, tick); });
}

}  // namespace

void DrawAnalogMeterStatic(wxDC& dc, VirtualGauge& gauge) {
    GaugeInfo& info = gauge.GetGaugeInfo();
    // An empty area ends the pass here, before the clipper or a drawing call touches the context.
    if (!GaugeAreaHasSize(info)) return;
    const GaugeColours colours = GaugePrintColours(gauge);
    // The previous clipping comes back when the clipper goes.
    const wxDCClipper clip(dc, AnalogArea(info));
    DrawGaugeBackground(dc, info, colours.background);

    for (int band = 0; band < kGaugeBandCount; ++band) {
        if (!GaugeBandIsDrawn(info, band)) continue;
        // The transparent pen keeps the fill from gaining a border; the arc below sets its own
        // pen.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(DashColour(info.color_bands[band].color), wxBRUSHSTYLE_SOLID));
        DrawGaugePolygon(dc, AnalogBandPoints(info, band));
    }

    // The arc over the bands.
    dc.SetPen(wxPen(colours.outline, GaugePenWidth(info.gauge_outline_width), wxPENSTYLE_SOLID));
    AnalogPolyline(dc, AnalogArcPoints(info));
    if (info.draw_outer_border) AnalogPolyline(dc, AnalogOuterBorderPoints(info));

    AnalogTicks(dc, gauge);
    DrawGaugeStaticTexts(dc, gauge, ReadGaugeTextValues(info.parameter));
}

void DrawAnalogMeterDynamic(wxDC& dc, VirtualGauge& gauge) {
    GaugeInfo& info = gauge.GetGaugeInfo();
    if (!GaugeAreaHasSize(info)) return;
    const wxDCClipper clip(dc, AnalogArea(info));
    // One reading serves both the value texts and the needles, so they agree within a frame.
    const GaugeTextValues values = ReadGaugeTextValues(info.parameter);
    DrawGaugeValueTexts(dc, gauge, values);

    // The main needle last, on top.
    const DashPoint pivot = GetAnalogMeterPivot(info);
    // Counting down paints needle 0 last; inactive needles are skipped before their geometry is
    // worked out.
    for (int n = kGaugeNeedleCount - 1; n >= 0; --n) {
        if (!info.needles[n].active) continue;
        const AnalogNeedle geometry = AnalogNeedleGeometry(info, n, GaugeNeedleValue(values, n));
        DrawGaugeNeedle(dc, info.needles[n], geometry, pivot);
    }

    // Painted after the needles, so the disc covers them where they meet at the pivot.
    if (info.show_pivot) DrawGaugePivot(dc, info, AnalogPivotBox(info));
}
