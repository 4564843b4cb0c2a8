/*
 * Draws a group's series on its plot area, builds their legend entries and shapes the markers.
 * Drawing takes one data set over the X axis range and walks it per series, first for lines and
 * afterwards for markers. The line walk cuts the samples at gaps into runs, each stroked on its
 * own. The context's current path is the state passed between the steps, so a shadow or area
 * copies it, paints, and puts it back before the line is stroked.
 */
#include "graphics/chart/chart_series.h"

#include <memory>

#include "graphics/chart/chart.h"

namespace {

// A path copy moved by (offset, offset).
cairo_path_t* ShiftedPathCopy(cairo_t* cr, double offset) {
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_matrix_t shift;
    cairo_matrix_init_translate(&shift, offset, offset);
    TransformPathPoints(path, shift);
    return path;
}

// A star: the top point, then alternately an inner vertex (the point straight above the
// centre at the inner radius, turned) and an outer one (the top point, turned).
void AppendStar(cairo_t* cr, double x, double y, double size, double innerRadius, int points) {
    GraphicsPoint centre{x, y};
    GraphicsPoint top{x, y - size / 2};
    GraphicsPoint inner{x, y - innerRadius};
    // Degrees between an outer vertex and the next inner one. With 5 points it is 36: inner
    // vertices fall at 36, 108 and so on, outer ones at 72, 144 and on to 360, which is the top
    // again.
    double half = 180.0 / points;
    cairo_move_to(cr, top.x, top.y);
    for (int i = 0; i < points; ++i) {
        GraphicsPoint a = RotatePointAbout(half * (2 * i + 1), inner, centre);
        GraphicsPoint b = RotatePointAbout(half * (2 * i + 2), top, centre);
        cairo_line_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
    }
    cairo_close_path(cr);
}

void AppendPolygon(cairo_t* cr, const GraphicsPoint* points, int count) {
    cairo_move_to(cr, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
}

void AppendPlus(cairo_t* cr, double x, double y, double s) {
    // Each arm is a third of the size thick: s = 6 gives w = 1 and h = 3. The corners must follow
    // the outline in order, as the polygon joins them one after another.
    double w = s / 6;
    double h = s / 2;
    const GraphicsPoint corners[12] = {{x - w, y - h}, {x + w, y - h}, {x + w, y - w},
                                       {x + h, y - w}, {x + h, y + w}, {x + w, y + w},
                                       {x + w, y + h}, {x - w, y + h}, {x - w, y + w},
                                       {x - h, y + w}, {x - h, y - w}, {x - w, y - w}};
    AppendPolygon(cr, corners, 12);
}

}  // namespace

// In the plot, the fill colour shows only when the group fills the area under its lines, and the
// marker styles only once the kind is not the default none.
ChartDataPidSeries::ChartDataPidSeries() {
    lineStyle_.SetColor(RgbaColor(255, 0, 0, 255));
    fillStyle_.SetKind(kFillSolid);
    fillStyle_.SetColor(RgbaColor(255, 0, 0, 255));
    shadowLineStyle_.SetColor(RgbaColor(0, 0, 0, 128));
    shadowFillStyle_.SetKind(kFillSolid);
    shadowFillStyle_.SetColor(RgbaColor(0, 0, 0, 128));
    markerLineStyle_.SetWidth(0.1);
    markerLineStyle_.SetColor(RgbaColor(0, 0, 0, 255));
    markerFillStyle_.SetKind(kFillSolid);
    markerFillStyle_.SetColor(RgbaColor(255, 0, 255, 255));
}

bool ChartDataPidSeries::AppendMarkerPath(cairo_t* cr, int kind, double x, double y, double s) {
    double h = s / 2;
    switch (kind) {
        case kMarkerSquare: cairo_rectangle(cr, x - h, y - h, s, s); return true;
        case kMarkerCircle: AppendEllipsePath(cr, x, y, h, h); return true;
        case kMarkerDiamond: {
            const GraphicsPoint p[4] = {{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}};
            AppendPolygon(cr, p, 4);
            return true;
        }
        case kMarkerTriangle: {
            const GraphicsPoint p[3] = {{x, y - h}, {x + h, y + h}, {x - h, y + h}};
            AppendPolygon(cr, p, 3);
            return true;
        }
        case kMarkerDiagonalCross: {
            // Points take the matrix in force when they are added, so the plus stays turned by 45
            // degrees about (x, y) after the matrix is put back.
            cairo_matrix_t saved;
            cairo_get_matrix(cr, &saved);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, 3.14159265358979323846 / 4);
            cairo_translate(cr, -x, -y);
            AppendPlus(cr, x, y, s);
            cairo_set_matrix(cr, &saved);
            return true;
        }
        case kMarkerPlus: AppendPlus(cr, x, y, s); return true;
        case kMarkerHorizontalBar: cairo_rectangle(cr, x - h, y - s / 6, s, s / 3); return true;
        case kMarkerVerticalBar: cairo_rectangle(cr, x - s / 6, y - h, s / 3, s); return true;
        case kMarkerStar4: {
            double e = s / 8;
            const GraphicsPoint p[8] = {{x, y - h}, {x + e, y - e}, {x + h, y}, {x + e, y + e},
                                        {x, y + h}, {x - e, y + e}, {x - h, y}, {x - e, y - e}};
            AppendPolygon(cr, p, 8);
            return true;
        }
        case kMarkerStar5: AppendStar(cr, x, y, s, 0.2 * s, 5); return true;
        case kMarkerStar6: AppendStar(cr, x, y, s, s / 4, 6); return true;
        case kMarkerStar10: AppendStar(cr, x, y, s, 0.2857142857142857 * s, 10); return true;
        default: return false;
    }
}

void ChartDataPidSeries::DrawMarker(cairo_t* cr, int, int, double x, double y, double size) {
    cairo_new_path(cr);
    if (!AppendMarkerPath(cr, markerKind_, x, y, size)) return;
    if (HasShadow()) {
        // Both copies are taken while the marker is still the current path. The shadow is filled
        // first so that it lies under the marker, which is then appended again for its own fill
        // and outline.
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_path_t* shadow = ShiftedPathCopy(cr, shadowOffset_);
        cairo_new_path(cr);
        cairo_append_path(cr, shadow);
        shadowFillStyle_.Apply(cr, false);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_path_destroy(shadow);
        cairo_path_destroy(path);
    }
    markerFillStyle_.Apply(cr, true);
    markerLineStyle_.Apply(cr, false);
}

void ChartSeriesGroup::BuildLegendEntries() {
    Chart* chart = plotArea_->GetChart();
    if (!chart) return;
    for (uint32_t i = 0; i < series_.Count(); ++i) {
        ChartDataPidSeries* series = series_.Get(i);
        ChartLegend* legend = chart->FindLegend(series->GetLegendName());
        if (!legend) continue;
        // The legend owns the entry, but the entry only points at the series and must not be used
        // after the series is removed. Entries are appended without a check for earlier ones.
        auto* entry = new ChartLegendEntry;
        entry->symbol = true;
        entry->symbolKind = kLegendSymbolLine;
        entry->series = series;
        entry->label = series->GetLabel();
        legend->AddEntry(entry);
    }
}

void ChartSeriesGroup::Draw(cairo_t* cr, int width, int height) {
    // A missing axis and one of another type both end as null. The early returns come before the
    // clip is set, so none leaves it behind.
    auto* xAxis = dynamic_cast<ChartAxis*>(plotArea_->FindAxis(xAxisName_));
    auto* yAxis = dynamic_cast<ChartAxis*>(plotArea_->FindAxis(yAxisName_));
    if (!xAxis || !yAxis || !source_) return;
    std::unique_ptr<ChartDataSet> data(
        source_->CreateDataSet(xAxis->GetMinimum(), xAxis->GetMaximum(), 0));
    if (!data) return;
    plotArea_->Clip(cr);
    for (uint32_t i = 0; i < series_.Count(); ++i) {
        DrawSeriesLine(cr, data.get(), series_.Get(i), *xAxis, *yAxis);
    }
    // A second pass over the series keeps the lines of later series below the markers of earlier
    // ones.
    for (uint32_t i = 0; i < series_.Count(); ++i) {
        DrawSeriesMarkers(cr, width, height, data.get(), series_.Get(i), *xAxis, *yAxis);
    }
    data.reset();
    cairo_reset_clip(cr);
}

void ChartSeriesGroup::DrawSeriesLine(cairo_t* cr, ChartDataSet* data, ChartDataPidSeries* series,
                                      const ChartAxis& xAxis, const ChartAxis& yAxis) {
    cairo_new_path(cr);
    Run run;
    double x = 0.0;
    for (bool more = data->First(&x); more; more = data->Next(&x)) {
        double y = 0.0;
        // A gap ends the run, so no line bridges it: samples 1, 2, gap, 4, 5 give two strokes. The
        // fresh run makes the next sample a starting point.
        if (!data->GetValue(&y, x, *series, 0)) {
            EndRun(cr, &run, series, xAxis);
            run = Run();
            continue;
        }
        double px = xAxis.ValueToPosition(x);
        double py = yAxis.ValueToPosition(y);
        if (!run.started) {
            if (lineMode_ == kLineModeSmooth) {
                // The smooth curve is built from the whole run, so its points are collected until
                // the run ends; the other modes extend the path at once.
                run.points.push_back({px, py});
            } else {
                cairo_move_to(cr, px, py);
            }
            run.started = true;
            run.hasSecond = false;
            run.firstX = px;
            run.firstY = py;
        } else {
            if (lineMode_ == kLineModeSmooth) {
                run.points.push_back({px, py});
            } else {
                if (lineMode_ == kLineModeSteps) {
                    // A step holds the previous y up to the new x, then goes straight to the new
                    // y: from (0, 10) to (5, 4) it passes (5, 10).
                    cairo_line_to(cr, px, run.hasSecond ? run.lastY : run.firstY);
                }
                cairo_line_to(cr, px, py);
            }
            run.hasSecond = true;
        }
        run.lastX = px;
        run.lastY = py;
    }
    // The last run may have no gap after it and is closed here; without samples this strokes
    // nothing.
    EndRun(cr, &run, series, xAxis);
}

void ChartSeriesGroup::EndRun(cairo_t* cr, Run* run, ChartDataPidSeries* series,
                              const ChartAxis& xAxis) {
    // The curve has to be in the path before FinishRun strokes it. A lone sample between gaps gets
    // no stroke here, but the marker pass still visits it.
    if (lineMode_ == kLineModeSmooth) DrawSmoothRun(cr, run);
    if (run->started && run->hasSecond) {
        FinishRun(cr, series, run->firstX, run->lastX, xAxis.GetPosition());
    }
}

void ChartSeriesGroup::DrawSmoothRun(cairo_t* cr, Run* run) {
    if (!run->points.empty()) {
        AppendSmoothCurve(cr, run->points.data(), static_cast<uint32_t>(run->points.size()),
                          tension_);
    }
    run->points.clear();
}

void ChartSeriesGroup::FinishRun(cairo_t* cr, ChartDataPidSeries* series, double firstX,
                                 double lastX, double axisPosition) {
    if (HasAreaFill()) {
        // Copied before the sides are added, so that the later stroke follows the line alone. A
        // run from x 10 to 50 with the axis at 90 adds (50, 90) and (10, 90) before closing. With
        // an area fill the line's shadow is left out.
        cairo_path_t* line = cairo_copy_path(cr);
        cairo_line_to(cr, lastX, axisPosition);
        cairo_line_to(cr, firstX, axisPosition);
        cairo_close_path(cr);
        series->GetFillStyle().Apply(cr, false);
        cairo_new_path(cr);
        cairo_append_path(cr, line);
        cairo_path_destroy(line);
    } else if (series->HasShadow()) {
        cairo_path_t* line = cairo_copy_path(cr);
        cairo_path_t* shadow = ShiftedPathCopy(cr, series->GetShadowOffset());
        cairo_new_path(cr);
        cairo_append_path(cr, shadow);
        series->GetShadowLineStyle().Apply(cr, false);
        cairo_new_path(cr);
        cairo_append_path(cr, line);
        cairo_path_destroy(shadow);
        cairo_path_destroy(line);
    }
    series->GetLineStyle().Apply(cr, false);
    // The stroke consumed the path; a new run starts with its own move.
    cairo_new_path(cr);
}

void ChartSeriesGroup::DrawSeriesMarkers(cairo_t* cr, int width, int height, ChartDataSet* data,
                                         ChartDataPidSeries* series, const ChartAxis& xAxis,
                                         const ChartAxis& yAxis) {
    if (series->GetMarkerKind() == kMarkerNone) return;
    double x = 0.0;
    for (bool more = data->First(&x); more; more = data->Next(&x)) {
        double y = 0.0;
        if (!data->GetValue(&y, x, *series, 0)) continue;
        series->DrawMarker(cr, width, height, xAxis.ValueToPosition(x), yAxis.ValueToPosition(y),
                           series->GetMarkerSize());
    }
}
