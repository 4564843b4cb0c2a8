/*
 * Paints the bar gauge in two passes: the body, ticks and fixed texts first, then the value texts,
 * the value fill and the needle markers. Positions come from the bar geometry functions, and the
 * code here chooses colours, pens and the order of painting. The static pass must come first,
 * because the fill and markers are laid over the body it paints. Unlike the analog meter's passes,
 * these set no clipping of their own.
 */
#include "gauges/bar_gauge.h"

#include <wx/dc.h>

#include "gauges/core/bar_geometry.h"
#include "gauges/core/gauge_rules.h"
#include "gauges/gauge_drawing.h"
#include "gauges/virtual_gauge.h"

namespace {

void BarTicks(wxDC& dc, VirtualGauge& gauge) {
    const auto pens = GaugeTickPens(gauge);
    ForEachBarTick(gauge.GetGaugeInfo(), [&](const BarTick& tick) {
        // The pens are made once before the walk and picked by tick set, so a tick costs no new
        // pen.
        dc.SetPen(pens[tick.set]);
        dc.DrawLine(tick.firstFrom.x, tick.firstFrom.y, tick.firstTo.x, tick.firstTo.y);
        dc.DrawLine(tick.secondFrom.x, tick.secondFrom.y, tick.secondTo.x, tick.secondTo.y);
        // Leaves only this tick's callback; the walk goes on with the next tick.
        if (!tick.label) return;
        // The sides are bit flags, so a tick may get a label on one side or on both.
        if (tick.sides & kBarLabelFirst)
            DrawGaugeTickLabel(dc, gauge, tick.firstX, tick.firstY, tick.labelValue, tick.autoSize);
        if (tick.sides & kBarLabelSecond)
            DrawGaugeTickLabel(dc, gauge, tick.secondX, tick.secondY, tick.labelValue,
                               tick.autoSize);
    });
}

void BarValueAndNeedles(wxDC& dc, const GaugeInfo& info, const GaugeTextValues& values) {
    const BarValueBar bar = BarValueBarGeometry(info, values.current);
    if (bar.drawn) {
        // No outline: the body's stays visible around the fill.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(
            wxBrush(DashColour(info.needles[kGaugeNeedleCurrent].color), wxBRUSHSTYLE_SOLID));
        DrawGaugePolygon(dc, bar.points);
    }
    // The main needle's marker last, on top.
    for (int n = kGaugeNeedleCount - 1; n >= 0; --n) {
        const NeedleInfo& needle = info.needles[n];
        if (!needle.active) continue;
        const BarMarker marker = BarMarkerGeometry(info, n, GaugeNeedleValue(values, n));
        const wxColour outline = DashColour(needle.outline_color);
        // A line marker has just its first two points filled in, so it must not reach the polygon
        // call below.
        if (marker.line) {
            dc.SetPen(wxPen(outline, marker.lineWidth, wxPENSTYLE_SOLID));
            dc.DrawLine(marker.points[0].x, marker.points[0].y, marker.points[1].x,
                        marker.points[1].y);
            continue;
        }
        dc.SetPen(wxPen(outline, 1, wxPENSTYLE_SOLID));
        dc.SetBrush(wxBrush(DashColour(needle.color), wxBRUSHSTYLE_SOLID));
        DrawGaugePolygon(dc, marker.points);
    }
}

}  // namespace

void DrawBarGaugeStatic(wxDC& dc, VirtualGauge& gauge) {
    GaugeInfo& info = gauge.GetGaugeInfo();
    const GaugeColours colours = GaugePrintColours(gauge);
    // The background call comes before the size check; only the geometry below it needs an area
    // with a size.
    DrawGaugeBackground(dc, info, colours.background);
    if (!GaugeAreaHasSize(info)) return;

    const BarFrame frame = BarFrameOf(info);
    dc.SetPen(wxPen(colours.outline, GaugePenWidth(info.gauge_outline_width), wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(colours.face, wxBRUSHSTYLE_SOLID));
    // The body is painted before the ticks, which start on its edge rows or columns and would
    // otherwise be partly covered.
    dc.DrawRectangle(frame.bar.x, frame.bar.y, frame.bar.width, frame.bar.height);

    BarTicks(dc, gauge);
    DrawGaugeStaticTexts(dc, gauge, ReadGaugeTextValues(info.parameter));
}

void DrawBarGaugeDynamic(wxDC& dc, VirtualGauge& gauge) {
    GaugeInfo& info = gauge.GetGaugeInfo();
    if (!GaugeAreaHasSize(info)) return;
    // Texts, fill and markers share this one reading and so show the same moment.
    const GaugeTextValues values = ReadGaugeTextValues(info.parameter);
    DrawGaugeValueTexts(dc, gauge, values);
    BarValueAndNeedles(dc, info, values);
}
