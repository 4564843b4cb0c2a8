/*
 * Draws a round gauge in two passes over the same record. The static pass paints from back to
 * front, ending with ticks and fixed texts; the dynamic pass adds what depends on the current
 * values and erases nothing itself, so it relies on the static picture being there already. Both
 * stop when the area has no size, the static one only after its background.
 */
#include "gauges/dial_gauge.h"

#include <wx/dc.h>

#include "gauges/core/dial_geometry.h"
#include "gauges/core/gauge_rules.h"
#include "gauges/gauge_drawing.h"
#include "gauges/virtual_gauge.h"

namespace {

void DialTicks(wxDC& dc, VirtualGauge& gauge) {
    // Built once for the whole pass, since each tick only picks its set's pen.
    const auto pens = GaugeTickPens(gauge);
    ForEachDialTick(gauge.GetGaugeInfo(),
                    [&](const DialTick& tick) { DrawGaugeRadialTick(dc, gauge, pens, tick); });
}

}  // namespace

void DrawDialGaugeStatic(wxDC& dc, VirtualGauge& gauge) {
    GaugeInfo& info = gauge.GetGaugeInfo();
    const GaugeColours colours = GaugePrintColours(gauge);
    const wxPen outlinePen(colours.outline, GaugePenWidth(info.gauge_outline_width),
                           wxPENSTYLE_SOLID);

    DrawGaugeBackground(dc, info, colours.background);
    if (!GaugeAreaHasSize(info)) return;

    const auto facePoints = DialFacePoints(info);
    dc.SetPen(outlinePen);
    dc.SetBrush(wxBrush(colours.face, wxBRUSHSTYLE_SOLID));
    DrawGaugePolygon(dc, facePoints);

    for (int band = 0; band < kGaugeBandCount; ++band) {
        if (!GaugeBandIsDrawn(info, band)) continue;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(DashColour(info.color_bands[band].color), wxBRUSHSTYLE_SOLID));
        DrawGaugePolygon(dc, DialBandPoints(info, band));
    }

    // The outline once more, over the bands.
    dc.SetPen(outlinePen);
    // Without the transparent brush this second polygon would fill over the bands.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    DrawGaugePolygon(dc, facePoints);

    DialTicks(dc, gauge);
    DrawGaugeStaticTexts(dc, gauge, ReadGaugeTextValues(info.parameter));
}

void DrawDialGaugeDynamic(wxDC& dc, VirtualGauge& gauge) {
    GaugeInfo& info = gauge.GetGaugeInfo();
    if (!GaugeAreaHasSize(info)) return;
    // Read once, so the texts and the needles of one draw show the same values.
    const GaugeTextValues values = ReadGaugeTextValues(info.parameter);
    DrawGaugeValueTexts(dc, gauge, values);

    // The main needle last, on top.
    const DialFrame frame = DialFrameOf(info);
    for (int n = kGaugeNeedleCount - 1; n >= 0; --n) {
        if (!info.needles[n].active) continue;
        const DialNeedle geometry = DialNeedleGeometry(info, n, GaugeNeedleValue(values, n));
        DrawGaugeNeedle(dc, info.needles[n], geometry, frame.centre);
    }

    if (info.show_pivot) DrawGaugePivot(dc, info, DialPivotBox(info));
}
