#include "gauges/dial_gauge.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <wx/dc.h>

#include "gauges/core/dial_geometry.h"
#include "gauges/core/gauge_rules.h"
#include "gauges/virtual_gauge.h"

namespace {

int DialPenWidth(uint32_t width) {
    return static_cast<int>(std::min<uint32_t>(width, std::numeric_limits<int32_t>::max()));
}

template <size_t N>
void DialPolygon(wxDC& dc, const std::array<DashPoint, N>& points) {
    wxPoint wx[N];
    for (size_t i = 0; i < N; ++i) wx[i] = wxPoint(points[i].x, points[i].y);
    dc.DrawPolygon(static_cast<int>(N), wx, 0, 0, wxODDEVEN_RULE);
}

bool DialAreaHighlighted(const GaugeInfo& info, int area) {
    return info.highlight_all_text_areas || info.text_area_highlighted[area];
}

void DialTextArea(wxDC& dc, VirtualGauge& gauge, int area, const GaugeTextValues& values) {
    GaugeInfo& info = gauge.GetGaugeInfo();
    gauge.DrawTextArea(dc, GaugeAreaText(info, area, values), info.text_areas[area], info.area,
                       DialAreaHighlighted(info, area), true);
}

void DialTicks(wxDC& dc, VirtualGauge& gauge) {
    GaugeInfo& info = gauge.GetGaugeInfo();
    const bool black = gauge.IsBlackText();
    wxPen pens[kGaugeTickSetCount];
    for (int i = 0; i < kGaugeTickSetCount; ++i) {
        const TickInfo& ticks = info.ticks[i];
        pens[i] = wxPen(black ? *wxBLACK : DashColour(ticks.tick_color),
                        DialPenWidth(ticks.tick_width), wxPENSTYLE_SOLID);
    }
    DashboardTextArea& labels = info.text_areas[kGaugeAreaTickLabels];
    const bool highlight = DialAreaHighlighted(info, kGaugeAreaTickLabels);
    ForEachDialTick(info, [&](const DialTick& tick) {
        dc.SetPen(pens[tick.set]);
        dc.DrawLine(tick.outer.x, tick.outer.y, tick.inner.x, tick.inner.y);
        if (!tick.label) return;
        labels.area.x = tick.labelX;
        labels.area.y = tick.labelY;
        gauge.DrawTextArea(dc, GaugeTickLabelText(info, tick.labelValue), labels, info.area,
                           highlight, tick.autoSize);
    });
}

}  // namespace

void DrawDialGaugeStatic(wxDC& dc, VirtualGauge& gauge) {
    GaugeInfo& info = gauge.GetGaugeInfo();
    const bool white = gauge.IsTransparentBackground();
    const wxColour background = white ? *wxWHITE : DashColour(info.gauge_background_color);
    const wxColour face = white ? *wxWHITE : DashColour(info.gauge_face_color);
    const wxColour outline = gauge.IsBlackText() ? *wxBLACK : DashColour(info.gauge_outline_color);
    const wxPen outlinePen(outline, DialPenWidth(info.gauge_outline_width), wxPENSTYLE_SOLID);

    dc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    const DashRect& area = info.area;
    dc.DrawRectangle(area.x, area.y, area.width, area.height);
    if (!GaugeAreaHasSize(info)) return;

    const auto facePoints = DialFacePoints(info);
    dc.SetPen(outlinePen);
    dc.SetBrush(wxBrush(face, wxBRUSHSTYLE_SOLID));
    DialPolygon(dc, facePoints);

    for (int band = 0; band < kGaugeBandCount; ++band) {
        if (!GaugeBandIsDrawn(info, band)) continue;
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(DashColour(info.color_bands[band].color), wxBRUSHSTYLE_SOLID));
        DialPolygon(dc, DialBandPoints(info, band));
    }

    // The outline once more, over the bands.
    dc.SetPen(outlinePen);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    DialPolygon(dc, facePoints);

    DialTicks(dc, gauge);

    const GaugeTextValues values = ReadGaugeTextValues(info.parameter);
    for (int text : {kGaugeAreaTitle, kGaugeAreaMultiplier, kGaugeAreaUnits})
        DialTextArea(dc, gauge, text, values);
}

void DrawDialGaugeDynamic(wxDC& dc, VirtualGauge& gauge) {
    GaugeInfo& info = gauge.GetGaugeInfo();
    if (!GaugeAreaHasSize(info)) return;
    const GaugeTextValues values = ReadGaugeTextValues(info.parameter);
    for (int text :
         {kGaugeAreaValue, kGaugeAreaValueMax, kGaugeAreaValueMin, kGaugeAreaValueAverage}) {
        DialTextArea(dc, gauge, text, values);
    }

    // The main needle last, on top.
    for (int n = kGaugeNeedleCount - 1; n >= 0; --n) {
        const NeedleInfo& needle = info.needles[n];
        if (!needle.active) continue;
        const DialNeedle geometry = DialNeedleGeometry(info, n, GaugeNeedleValue(values, n));
        const DialFrame frame = DialFrameOf(info);
        if (geometry.line) {
            dc.SetPen(
                wxPen(DashColour(needle.outline_color), geometry.lineWidth, wxPENSTYLE_SOLID));
            dc.DrawLine(geometry.points[1].x, geometry.points[1].y, frame.centre.x, frame.centre.y);
        } else {
            dc.SetPen(wxPen(DashColour(needle.outline_color), 1, wxPENSTYLE_SOLID));
            dc.SetBrush(wxBrush(DashColour(needle.color), wxBRUSHSTYLE_SOLID));
            DialPolygon(dc, geometry.points);
        }
    }

    if (!info.show_pivot) return;
    const NeedleInfo& main = info.needles[kGaugeNeedleCurrent];
    dc.SetPen(wxPen(DashColour(main.outline_color), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(DashColour(main.color), wxBRUSHSTYLE_SOLID));
    const DashRect pivot = DialPivotBox(info);
    dc.DrawEllipse(pivot.x, pivot.y, pivot.width, pivot.height);
}
