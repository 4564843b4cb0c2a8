/*
 * Maps a value range onto a stretch of the canvas and draws an axis from evenly spaced values in
 * that range. Ticks, grid lines and labels share one walk: FirstTick finds the first value inside
 * the range, NextTick advances, and a ChartTickIterator carries the state between them. Each value
 * becomes a canvas coordinate through ValueToPosition. Minor ticks and minor grid lines ask
 * IsOnMajorGrid whether to give way. Labels and title are drawn through member text items whose
 * text or position is rewritten during drawing.
 */
#include "graphics/chart/chart_axis.h"

#include <cmath>
#include <cstdio>

#include "graphics/chart/chart.h"

ChartAxisBase::ChartAxisBase(ChartPlotAreaBase* plotArea) : plotArea_(plotArea) {
    lineStyle_.SetWidth(0.1);
    lineStyle_.SetColor(RgbaColor(0, 0, 0, 255));
    lineStyle_.SetCap(CAIRO_LINE_CAP_SQUARE);
    title_.SetText("X-Axis");
    title_.GetLineStyle().SetStyle(kLineNone);
    majorTickStyle_.SetWidth(0.1);
    minorTickStyle_.SetWidth(0.1);
    // Hides the minor ticks by style alone; Draw checks only their length, so the walk over them
    // still runs.
    minorTickStyle_.SetStyle(kLineNone);
    majorGridStyle_.SetWidth(0.1);
    majorGridStyle_.SetColor(RgbaColor(185, 185, 185, 255));
    minorGridStyle_.SetWidth(0.1);
    DoubleArray dashes;
    dashes.Add(0.5);
    DoubleArray gaps;
    gaps.Add(0.5);
    minorGridStyle_.SetDashes(dashes, gaps);
    minorGridStyle_.SetStyle(kLineNone);
    labelItem_.GetLineStyle().SetStyle(kLineNone);
}

// With a range of 0..100 on a stretch of 10..90, the value 25 gives 10 + 0.25 * 80 = 30. A
// reversed range or a start greater than the end works too, since the signs carry through.
double ChartAxisBase::ValueToPosition(double value) const {
    if (maximum_ == minimum_) return start_;
    return start_ + (value - minimum_) / (maximum_ - minimum_) * (end_ - start_);
}

// Halves go towards the larger value: with step 10 and origin 0, 14 gives 10, 15 gives 20 and -15
// gives -10. The step must not be 0.
double ChartAxis::SnapToSpacing(double step, double origin, double value) {
    return origin + step * std::floor((value - origin) / step + 0.5);
}

bool ChartAxis::FirstTick(ChartTickIterator* it, const ChartTickSpacing& spacing,
                          double* position) const {
    // Cleared first, so that NextTick after a failed start returns false.
    it->valid = false;
    // A step of 0 or less would never end; an empty range has no place for ticks.
    if (!(spacing.step > 0.0) || !HasRange()) return false;
    it->step = spacing.step;
    it->signedStep = spacing.step;
    // A minimum above the maximum makes the walk run downwards, with a negative step and mirrored
    // end tests.
    it->downward = !(maximum_ > minimum_);
    if (it->downward) it->signedStep = -spacing.step;
    // Snapping picks the nearest value, which can lie just outside the range; one step inwards
    // corrects that. With step 10, a minimum of 14 snaps to 10 and moves to 20; walking down from
    // 96 it snaps to 100 and moves to 90.
    it->value = SnapToSpacing(spacing.step, spacing.origin, minimum_);
    if (!it->downward && it->value < minimum_) it->value += it->step;
    if (it->downward && it->value > minimum_) it->value -= it->step;
    // A range shorter than a step may hold no value: for 12..18 with step 10 the first candidate
    // is 20, so the walk ends at once.
    it->valid = it->downward ? it->value >= maximum_ : it->value <= maximum_;
    if (it->valid) *position = ValueToPosition(it->value);
    return it->valid;
}

bool ChartAxis::NextTick(ChartTickIterator* it, double* position) const {
    if (!it->valid) return false;
    it->value += it->signedStep;
    it->valid = it->downward ? it->value >= maximum_ : it->value <= maximum_;
    // Once the walk has passed the maximum, the caller's position keeps its last value.
    if (it->valid) *position = ValueToPosition(it->value);
    return it->valid;
}

bool ChartAxis::IsOnMajorGrid(double value) const {
    // The negated test also turns away a NaN step.
    if (!(majorGrid_.step > 0.0)) return false;
    // A value is on the grid when snapping leaves it exactly unchanged: with step 10, 20 stays 20,
    // while 22 becomes 20.
    return SnapToSpacing(majorGrid_.step, majorGrid_.origin, value) == value;
}

int CountDecimals(double value) {
    // Extended precision keeps the stored binary value exact over three decimal shifts, so
    // 0.3, whose stored value is 0.29999999999999998..., counts as not ending within three
    // places; in double arithmetic 0.3 * 10 would round to exactly 3.
    long double f = static_cast<long double>(value) - std::trunc(static_cast<long double>(value));
    int n = 0;
    // Each pass shifts one decimal out: 0.25 leaves 0.5, then 0, which gives 2. Truncation goes
    // towards zero, so negative values count alike.
    while (f != 0 && n < 3) {
        f = f * 10 - std::trunc(f * 10);
        ++n;
    }
    return n;
}

int ChartAxis::GetLabelPrecision() const {
    // The step is counted as it will be shown: a step of 500 with scale 1000 is 0.5 and needs one
    // decimal.
    int step = CountDecimals(labelSpacing_.step / labelScale_);
    int origin = CountDecimals(labelSpacing_.origin);
    return step > origin ? step : origin;
}

void ChartAxis::Draw(cairo_t* cr, int width, int height) {
    if (!visible_) return;
    if (minorTickLength_ > 0) DrawTicks(cr, minorTicks_, minorTickLength_, minorTickStyle_, true);
    if (majorTickLength_ > 0) DrawTicks(cr, majorTicks_, majorTickLength_, majorTickStyle_, false);
    if (!minorGridStyle_.IsNone()) DrawGrid(cr, minorGrid_, minorGridStyle_, true);
    if (!majorGridStyle_.IsNone()) DrawGrid(cr, majorGrid_, majorGridStyle_, false);
    if (axisLine_) {
        cairo_new_path(cr);
        if (orientation_ == kAxisHorizontal) {
            cairo_move_to(cr, start_, position_);
            cairo_line_to(cr, end_, position_);
        } else {
            cairo_move_to(cr, position_, start_);
            cairo_line_to(cr, position_, end_);
        }
        lineStyle_.Apply(cr, false);
    }
    DrawLabels(cr, width, height);
    if (hasTitle_) DrawTitle(cr, width, height);
}

void ChartAxis::DrawTicks(cairo_t* cr, const ChartTickSpacing& spacing, double length,
                          const LineStyle& style, bool skipMajorGrid) {
    // Canvas y grows downwards, so a negative length points up from a horizontal axis and left
    // from a vertical one.
    double out = side_ == kAxisSideLow ? -length : length;
    ChartTickIterator it;
    double t = 0.0;
    for (bool more = FirstTick(&it, spacing, &t); more; more = NextTick(&it, &t)) {
        // The test uses the major grid's spacing, not that of the major ticks. With the default
        // steps, minor ticks at 2, 4, 6 and 8 are kept and those at 0 and 10 are skipped.
        if (skipMajorGrid && IsOnMajorGrid(it.value)) continue;
        cairo_new_path(cr);
        if (orientation_ == kAxisHorizontal) {
            cairo_move_to(cr, t, position_);
            cairo_line_to(cr, t, position_ + out);
        } else {
            cairo_move_to(cr, position_, t);
            cairo_line_to(cr, position_ + out, t);
        }
        style.Apply(cr, false);
    }
}

void ChartAxis::DrawGrid(cairo_t* cr, const ChartTickSpacing& spacing, const LineStyle& style,
                         bool minor) {
    // Only a ChartPlotArea has the rectangle that the lines span; with another kind of plot area
    // no grid is drawn.
    auto* area = dynamic_cast<ChartPlotArea*>(plotArea_);
    if (!area) return;
    double x0 = area->GetX();
    double y0 = area->GetY();
    double x1 = x0 + area->GetWidth();
    double y1 = y0 + area->GetHeight();
    bool horizontal = orientation_ == kAxisHorizontal;
    ChartTickIterator it;
    double t = 0.0;
    for (bool more = FirstTick(&it, spacing, &t); more; more = NextTick(&it, &t)) {
        if (minor && IsOnMajorGrid(it.value)) continue;
        // The plot area's border already lies on its edges.
        if (!minor && (horizontal ? (t == x0 || t == x1) : (t == y0 || t == y1))) continue;
        cairo_new_path(cr);
        if (horizontal) {
            cairo_move_to(cr, t, y0);
            cairo_line_to(cr, t, y1);
        } else {
            cairo_move_to(cr, x0, t);
            cairo_line_to(cr, x1, t);
        }
        style.Apply(cr, false);
    }
    // Lifts the whole clip, including one the caller set, so the axis line, labels and title that
    // follow are not cut off by it.
    cairo_reset_clip(cr);
}

BaseString ChartAxis::FormatLabel(double value) const {
    char format[16];
    // The doubled percent sign yields a literal one, so a precision of 2 builds "%.2f". With at
    // most 3 decimals the buffer is ample.
    std::snprintf(format, sizeof format, "%%.%uf", static_cast<unsigned>(GetLabelPrecision()));
    BaseString text;
    text.Format(format, value / labelScale_);
    return text;
}

void ChartAxis::DrawLabels(cairo_t* cr, int width, int height) {
    double offset = side_ == kAxisSideLow ? -labelOffset_ : labelOffset_;
    ChartTickIterator it;
    double t = 0.0;
    for (bool more = FirstTick(&it, labelSpacing_, &t); more; more = NextTick(&it, &t)) {
        ChartPoint anchor = orientation_ == kAxisHorizontal ? ChartPoint{t, position_ + offset}
                                                            : ChartPoint{position_ + offset, t};
        // One item serves all labels: its styling carries over, while text and position are
        // replaced for each value.
        labelItem_.SetText(FormatLabel(it.value));
        labelItem_.SetPosition(anchor);
        labelItem_.Draw(cr, width, height);
    }
}

void ChartAxis::DrawTitle(cairo_t* cr, int width, int height) {
    double offset = side_ == kAxisSideLow ? -titleOffset_ : titleOffset_;
    double middle = start_ + (end_ - start_) / 2;
    if (orientation_ == kAxisHorizontal) {
        // Position and rotation are recomputed on each draw, so values set on the title from
        // outside do not last.
        title_.SetPosition({middle, position_ + offset});
        title_.SetRotation(0.0);
    } else {
        title_.SetPosition({position_ + offset, middle});
        title_.SetRotation(side_ == kAxisSideLow ? -90.0 : 90.0);
    }
    title_.Draw(cr, width, height);
}
