/*
 * Paints a fixed example diagram with cairo in units of 0 to 100, with y growing downwards. The
 * layers go on from back to front: background, threshold band, coloured intervals, signal, level
 * markers and labels, so their order decides what stays visible. The same waveform path serves as
 * the upper edge of the interval clip, as the shadow and as the signal line, which keeps the three
 * aligned. Render wraps the drawing in an image surface that it creates and releases itself.
 */
#include "diagnostics/core/oxygen_sensor_graph.h"

#include <wx/intl.h>

#include "graphics/chart/chart_text_item.h"
#include "graphics/fill_style.h"
#include "graphics/line_style.h"

namespace {

// Because y grows downwards, the high voltage level has the smaller number and lies above the low
// one.
const double kHighThreshold = 33.33333;
const double kLowThreshold = 66.66666;
const RgbaColor kSignal(255, 192, 0, 255);
const RgbaColor kShadow(0, 0, 0, 96);

void Fill(cairo_t* cr, const RgbaColor& colour) {
    FillStyle fill;
    fill.SetKind(kFillSolid);
    fill.SetColor(colour);
    fill.Apply(cr, false);
}

void Stroke(cairo_t* cr, const RgbaColor& colour, double width) {
    LineStyle line;
    line.SetColor(colour);
    line.SetWidth(width);
    line.Apply(cr, false);
}

// The intervals the switch-time and period tests measure, under the signal.
struct Interval {
    double x;
    double width;
    RgbaColor colour;
};
const Interval kIntervals[] = {
    {19.1, 5, RgbaColor(96, 96, 224, 255)},     // $06
    {30.2, 5, RgbaColor(0, 128, 0, 255)},       // $05
    {42, 23, RgbaColor(128, 0, 0, 255)},        // $0A
    {67.3, 11.1, RgbaColor(128, 0, 128, 255)},  // $09
};

struct Label {
    const char* text;
    double x, y;
    double height, width;
};
// The ids also pass through wxGetTranslation, which returns a text unchanged when the catalog has
// no entry for it. $04 and $03 take their y from the threshold constants and so follow the dashed
// lines.
const Label kLabels[] = {
    {wxTRANSLATE("Oxygen Sensor Output Example"), 50, 5, 4, 2},
    {wxTRANSLATE("Rich"), 10, 15, 4, 2},
    {wxTRANSLATE("Lean"), 10, 90, 4, 2},
    {"$04", 4, kHighThreshold, 3, 1.5},
    {"$03", 4, kLowThreshold, 3, 1.5},
    {"$06", 21.4, 86, 3, 1.5},
    {"$05", 32.5, 86, 3, 1.5},
    {"$0A", 53.5, 86, 3, 1.5},
    {"$09", 72.85, 86, 3, 1.5},
    {"$08", 80, 19.5, 3, 1.5},
    {"$07", 46, 80.5, 3, 1.5},
    {"$02", 62, 51, 3, 1.5},
    {"$01", 83.5, 49, 3, 1.5},
};

}  // namespace

void OxygenSensorGraph::DrawExample(cairo_t* cr, int width, int height) {
    if (cr == nullptr || width <= 0 || height <= 0) return;
    cairo_save(cr);
    // At 300 x 200 pixels one unit is 3 pixels across and 2 down, so shapes stretch with the
    // panel.
    cairo_scale(cr, width * 0.01, height * 0.01);

    cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
    cairo_paint(cr);

    cairo_rectangle(cr, 7, kHighThreshold, 93 - 7, kLowThreshold - kHighThreshold);
    Fill(cr, RgbaColor(208, 208, 208, 255));

    LineStyle dashed;
    dashed.SetColor(RgbaColor(0, 0, 0, 255));
    dashed.SetWidth(0.5);
    DoubleArray dashes;
    DoubleArray gaps;
    dashes.Add(0.85);
    gaps.Add(0.5);
    dashed.SetDashes(dashes, gaps);
    for (double y : {kHighThreshold, kLowThreshold}) {
        cairo_move_to(cr, 7, y);
        cairo_line_to(cr, 93, y);
        dashed.Apply(cr, false);
    }

    // Only the area between the signal and y 95 shows the intervals.
    cairo_save(cr);
    AddWaveformPath(cr);
    // The waveform ends at (90, 50); these lines drop to y 95, run back to x 10 and close up to
    // its start at (10, 50).
    cairo_line_to(cr, 90, 95);
    cairo_line_to(cr, 10, 95);
    cairo_close_path(cr);
    cairo_clip(cr);
    // The bars span the full height and rely on the clip to trim them. The arrows at y 90 stay
    // visible since the signal reaches no lower than y 80.
    for (const Interval& interval : kIntervals) {
        cairo_rectangle(cr, interval.x, 0, interval.width, 100);
        Fill(cr, interval.colour);
        DrawIntervalArrow(cr, interval.x, interval.x + interval.width);
    }
    // Lifts the clip, which would otherwise cut off everything drawn from here on.
    cairo_restore(cr);

    cairo_save(cr);
    // Cairo transforms points as they are added to a path, so the offset moves just the shadow;
    // the signal is added again after the restore.
    cairo_translate(cr, 0.25, 0.25);
    AddWaveformPath(cr);
    Stroke(cr, kShadow, 0.35);
    cairo_restore(cr);
    AddWaveformPath(cr);
    Stroke(cr, kSignal, 0.35);

    // The first two markers sit half a unit beyond the signal's extremes of 20 and 80.
    DrawLevelMarker(cr, 71, 19.5, 78, 19.5);
    DrawLevelMarker(cr, 37, 80.5, 44, 80.5);
    DrawLevelMarker(cr, 64, 51, 69, 51);
    DrawLevelMarker(cr, 76.5, 49, 81.5, 49);

    ChartTextItem item;
    for (const Label& label : kLabels) {
        item.SetText(BaseString(wxGetTranslation(label.text).utf8_str()));
        item.SetPosition({label.x, label.y});
        item.GetTextStyle().SetSize(label.height, label.width);
        item.Draw(cr, width, height);
    }
    cairo_restore(cr);
}

void OxygenSensorGraph::AddWaveformPath(cairo_t* cr) {
    cairo_move_to(cr, 10, 50);
    // Seven half waves, each 80 / 7 (about 11.43) units wide, start and end at y 50; even ones
    // swing down, odd ones up. Both control points share one y, so the curve covers three quarters
    // of the way to it: 0.25 * 50 + 0.75 * 90 = 80, or 20 for the upward ones.
    for (int i = 0; i < 7; ++i) {
        const double x0 = 10 + 80.0 * i / 7;
        const double x1 = 10 + 80.0 * (i + 1) / 7;
        const double m = x0 + (x1 - x0) * 0.5;
        const double peak = i % 2 == 0 ? 90 : 10;
        cairo_curve_to(cr, m, peak, m, peak, x1, 50);
    }
}

// Shaft and heads form one path with a single stroke. The heads point outwards as long as x1 is
// less than x2.
void OxygenSensorGraph::DrawIntervalArrow(cairo_t* cr, double x1, double x2) {
    cairo_move_to(cr, x1, 90);
    cairo_line_to(cr, x2, 90);
    cairo_move_to(cr, x1, 90);
    cairo_line_to(cr, x1 + 0.75, 89);
    cairo_move_to(cr, x1, 90);
    cairo_line_to(cr, x1 + 0.75, 91);
    cairo_move_to(cr, x2, 90);
    cairo_line_to(cr, x2 - 0.75, 89);
    cairo_move_to(cr, x2, 90);
    cairo_line_to(cr, x2 - 0.75, 91);
    Stroke(cr, kSignal, 0.35);
}

void OxygenSensorGraph::DrawLevelMarker(cairo_t* cr, double x1, double y1, double x2, double y2) {
    cairo_save(cr);
    cairo_translate(cr, 0.25, 0.25);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    Stroke(cr, kShadow, 0.5);
    cairo_restore(cr);
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    Stroke(cr, kSignal, 0.5);
}

CairoImage OxygenSensorGraph::Render(int width, int height) {
    CairoImage image;
    if (width <= 0 || height <= 0 || !image.Allocate(width, height, kPixelOrderBgraPremul)) {
        return image;
    }
    cairo_surface_t* surface = image.CreateSurface();
    cairo_t* cr = cairo_create(surface);
    DrawExample(cr, width, height);
    cairo_destroy(cr);
    // Pending drawing must reach the image's pixels before the surface is released and the image
    // returned.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return image;
}
