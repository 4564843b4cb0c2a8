/*
 * Turns gauge records and ready-made geometry into device-context calls. The gauge's print options
 * override stored colours here, while stored widths are kept. Text takes one path: the area's
 * text, its box and its highlight state go to the gauge's DrawTextArea. Pens and brushes selected
 * here stay selected on the context afterwards.
 */
#include "gauges/gauge_drawing.h"

#include <algorithm>
#include <limits>

#include <wx/brush.h>

#include "gauges/virtual_gauge.h"

namespace {

// The flag for all areas wins, so an area's own flag makes no difference while it is set.
bool GaugeAreaHighlighted(const GaugeInfo& info, int area) {
    return info.highlight_all_text_areas || info.text_area_highlighted[area];
}

void DrawGaugeTextAreas(wxDC& dc, VirtualGauge& gauge, const GaugeTextValues& values,
                        std::initializer_list<int> areas) {
    GaugeInfo& info = gauge.GetGaugeInfo();
    for (int area : areas) {
        gauge.DrawTextArea(dc, GaugeAreaText(info, area, values), info.text_areas[area], info.area,
                           GaugeAreaHighlighted(info, area), true);
    }
}

}  // namespace

GaugeColours GaugePrintColours(const VirtualGauge& gauge) {
    const GaugeInfo& info = gauge.GetGaugeInfo();
    // This option whitens background and face together; the outline follows the black-text option
    // alone.
    const bool white = gauge.IsTransparentBackground();
    GaugeColours colours;
    colours.background = white ? *wxWHITE : DashColour(info.gauge_background_color);
    colours.face = white ? *wxWHITE : DashColour(info.gauge_face_color);
    colours.outline = gauge.IsBlackText() ? *wxBLACK : DashColour(info.gauge_outline_color);
    return colours;
}

int GaugePenWidth(uint32_t width) {
    // The limit is applied before the cast, so a stored 4294967295 becomes 2147483647 instead of a
    // negative width.
    return static_cast<int>(std::min<uint32_t>(width, std::numeric_limits<int32_t>::max()));
}

void DrawGaugeBackground(wxDC& dc, const GaugeInfo& info, const wxColour& background) {
    // The pen has the brush's colour, so the rectangle shows no border.
    dc.SetPen(wxPen(background, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(background, wxBRUSHSTYLE_SOLID));
    const DashRect& area = info.area;
    dc.DrawRectangle(area.x, area.y, area.width, area.height);
}

void DrawGaugeStaticTexts(wxDC& dc, VirtualGauge& gauge, const GaugeTextValues& values) {
    DrawGaugeTextAreas(dc, gauge, values, {kGaugeAreaTitle, kGaugeAreaMultiplier, kGaugeAreaUnits});
}

void DrawGaugeValueTexts(wxDC& dc, VirtualGauge& gauge, const GaugeTextValues& values) {
    DrawGaugeTextAreas(dc, gauge, values,
                       {kGaugeAreaValue, kGaugeAreaValueMax, kGaugeAreaValueMin,
                        kGaugeAreaValueAverage});
}

std::array<wxPen, kGaugeTickSetCount> GaugeTickPens(const VirtualGauge& gauge) {
    const GaugeInfo& info = gauge.GetGaugeInfo();
    const bool black = gauge.IsBlackText();
    std::array<wxPen, kGaugeTickSetCount> pens;
    for (int i = 0; i < kGaugeTickSetCount; ++i) {
        const TickInfo& ticks = info.ticks[i];
        pens[i] = wxPen(black ? *wxBLACK : DashColour(ticks.tick_color),
                        GaugePenWidth(ticks.tick_width), wxPENSTYLE_SOLID);
    }
    return pens;
}

void DrawGaugeTickLabel(wxDC& dc, VirtualGauge& gauge, double x, double y, double value,
                        bool autoSize) {
    GaugeInfo& info = gauge.GetGaugeInfo();
    // All tick labels share this one area: each call moves the gauge's own record to the label's
    // place before drawing, so after a draw it holds the last label's position.
    DashboardTextArea& labels = info.text_areas[kGaugeAreaTickLabels];
    labels.area.x = x;
    labels.area.y = y;
    gauge.DrawTextArea(dc, GaugeTickLabelText(info, value), labels, info.area,
                       GaugeAreaHighlighted(info, kGaugeAreaTickLabels), autoSize);
}

void DrawGaugeRadialTick(wxDC& dc, VirtualGauge& gauge,
                         const std::array<wxPen, kGaugeTickSetCount>& pens,
                         const GaugeRadialTick& tick) {
    dc.SetPen(pens[tick.set]);
    dc.DrawLine(tick.from.x, tick.from.y, tick.to.x, tick.to.y);
    if (tick.label)
        DrawGaugeTickLabel(dc, gauge, tick.labelX, tick.labelY, tick.labelValue, tick.autoSize);
}

void DrawGaugeNeedle(wxDC& dc, const NeedleInfo& needle, const GaugeNeedle& geometry,
                     DashPoint pivot) {
    // Point 1 is the tip in both shapes. The line uses only this point and the pivot; the triangle
    // uses all the points and ignores the pivot argument.
    const DashPoint& tip = geometry.points[1];
    if (geometry.line) {
        dc.SetPen(wxPen(DashColour(needle.outline_color), geometry.lineWidth, wxPENSTYLE_SOLID));
        dc.DrawLine(tip.x, tip.y, pivot.x, pivot.y);
        return;
    }
    dc.SetPen(wxPen(DashColour(needle.outline_color), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(DashColour(needle.color), wxBRUSHSTYLE_SOLID));
    DrawGaugePolygon(dc, geometry.points);
}

void DrawGaugePivot(wxDC& dc, const GaugeInfo& info, const DashRect& box) {
    // These colours are used whether or not that needle is active.
    const NeedleInfo& main = info.needles[kGaugeNeedleCurrent];
    dc.SetPen(wxPen(DashColour(main.outline_color), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(DashColour(main.color), wxBRUSHSTYLE_SOLID));
    dc.DrawEllipse(box.x, box.y, box.width, box.height);
}
