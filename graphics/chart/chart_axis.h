// Chart axes: a value range mapped onto a stretch of the 0..100 chart canvas, drawn as an axis
// line with ticks, grid lines across the plot area, numeric labels and a title.
#ifndef ORV_GRAPHICS_CHART_CHART_AXIS_H
#define ORV_GRAPHICS_CHART_CHART_AXIS_H

#include <cairo.h>

#include "base/base_string.h"
#include "graphics/chart/chart_text_item.h"
#include "graphics/line_style.h"

class ChartPlotAreaBase;

// The sequence origin + k * step for every integer k. The walk draws nothing for a step of 0
// or less.
class ChartTickSpacing {
public:
    ChartTickSpacing(double stepValue, double originValue) : step(stepValue), origin(originValue) {}
    virtual ~ChartTickSpacing() = default;

    double step;
    double origin;
};

// The state of one walk over a tick sequence.
struct ChartTickIterator {
    double step = 0.0;
    double signedStep = 0.0;
    double value = 0.0;
    bool downward = false;
    bool valid = false;
};

// Orientation and side codes.
enum : int {
    kAxisHorizontal = 1,
    kAxisVertical = 2,
    kAxisSideLow = 1,   // up of a horizontal axis, left of a vertical one
    kAxisSideHigh = 2,  // down, right
};

class ChartAxisBase {
public:
    explicit ChartAxisBase(ChartPlotAreaBase* plotArea);
    ChartAxisBase(const ChartAxisBase&) = delete;
    ChartAxisBase& operator=(const ChartAxisBase&) = delete;
    virtual ~ChartAxisBase() = default;

    virtual void Draw(cairo_t* cr, int width, int height) = 0;
    virtual void DrawOverlay(cairo_t* cr, int width, int height) = 0;

    ChartPlotAreaBase* GetPlotArea() const { return plotArea_; }
    const BaseString& GetName() const { return name_; }
    bool IsVisible() const { return visible_; }
    int GetOrientation() const { return orientation_; }
    int GetSide() const { return side_; }
    double GetPosition() const { return position_; }
    double GetStart() const { return start_; }
    double GetEnd() const { return end_; }
    bool HasAxisLine() const { return axisLine_; }
    LineStyle& GetLineStyle() { return lineStyle_; }
    double GetMinimum() const { return minimum_; }
    double GetMaximum() const { return maximum_; }
    bool HasTitle() const { return hasTitle_; }
    double GetTitleOffset() const { return titleOffset_; }
    ChartTextItem& GetTitle() { return title_; }
    ChartTickSpacing& GetMajorTicks() { return majorTicks_; }
    double GetMajorTickLength() const { return majorTickLength_; }
    LineStyle& GetMajorTickLineStyle() { return majorTickStyle_; }
    ChartTickSpacing& GetMinorTicks() { return minorTicks_; }
    double GetMinorTickLength() const { return minorTickLength_; }
    LineStyle& GetMinorTickLineStyle() { return minorTickStyle_; }
    ChartTickSpacing& GetMajorGrid() { return majorGrid_; }
    LineStyle& GetMajorGridLineStyle() { return majorGridStyle_; }
    ChartTickSpacing& GetMinorGrid() { return minorGrid_; }
    LineStyle& GetMinorGridLineStyle() { return minorGridStyle_; }
    ChartTickSpacing& GetLabelSpacing() { return labelSpacing_; }
    double GetLabelOffset() const { return labelOffset_; }
    ChartTextItem& GetLabelItem() { return labelItem_; }
    double GetLabelScale() const { return labelScale_; }

    void SetName(const BaseString& name) { name_ = name; }
    void SetOrientation(int orientation) { orientation_ = orientation; }
    void SetSide(int side) { side_ = side; }
    void SetPosition(double position) { position_ = position; }
    void SetStart(double start) { start_ = start; }
    void SetEnd(double end) { end_ = end; }
    void SetMinimum(double minimum) { minimum_ = minimum; }
    void SetMaximum(double maximum) { maximum_ = maximum; }
    void SetTitleOffset(double offset) { titleOffset_ = offset; }
    void SetLabelScale(double scale) { labelScale_ = scale; }
    void SetMinorTickLineStyle(const LineStyle& style) { minorTickStyle_ = style; }

    // start + (value - minimum) / (maximum - minimum) * (end - start), not clamped; start for
    // every value when the range is empty.
    double ValueToPosition(double value) const;

protected:
    ChartPlotAreaBase* plotArea_;
    BaseString name_ = "X0";
    bool visible_ = true;
    int orientation_ = kAxisHorizontal;
    int side_ = kAxisSideHigh;
    double position_ = 90.0;
    double start_ = 10.0;
    double end_ = 90.0;
    bool axisLine_ = true;
    LineStyle lineStyle_;
    double minimum_ = 0.0;
    double maximum_ = 100.0;
    bool hasTitle_ = true;
    double titleOffset_ = 7.0;
    ChartTextItem title_;
    ChartTickSpacing majorTicks_{10.0, 0.0};
    double majorTickLength_ = 2.5;
    LineStyle majorTickStyle_;
    ChartTickSpacing minorTicks_{2.0, 0.0};
    double minorTickLength_ = 1.0;
    LineStyle minorTickStyle_;
    ChartTickSpacing majorGrid_{10.0, 0.0};
    LineStyle majorGridStyle_;
    ChartTickSpacing minorGrid_{2.0, 0.0};
    LineStyle minorGridStyle_;
    ChartTickSpacing labelSpacing_{10.0, 0.0};
    double labelOffset_ = 4.5;
    ChartTextItem labelItem_;
    double labelScale_ = 1.0;
};

class ChartAxis : public ChartAxisBase {
public:
    explicit ChartAxis(ChartPlotAreaBase* plotArea) : ChartAxisBase(plotArea) {}

    // Ticks, grids, axis line, labels and title, in that order; nothing when not visible.
    void Draw(cairo_t* cr, int width, int height) override;
    void DrawOverlay(cairo_t*, int, int) override {}

    // Start a walk over the spacing's values from the minimum towards the maximum; true and
    // the value's canvas coordinate while a value is produced.
    bool FirstTick(ChartTickIterator* it, const ChartTickSpacing& spacing, double* position) const;
    bool NextTick(ChartTickIterator* it, double* position) const;
    // The multiple of the step nearest to the value: origin + step * floor((value - origin) /
    // step + 0.5).
    static double SnapToSpacing(double step, double origin, double value);
    bool IsOnMajorGrid(double value) const;
    // Decimals of label step / scale and of the label origin, the larger count, at most 3.
    int GetLabelPrecision() const;
    // value / label scale with the label precision's decimals.
    BaseString FormatLabel(double value) const;

private:
    bool HasRange() const { return maximum_ != minimum_; }
    void DrawTicks(cairo_t* cr, const ChartTickSpacing& spacing, double length,
                   const LineStyle& style, bool skipMajorGrid);
    void DrawGrid(cairo_t* cr, const ChartTickSpacing& spacing, const LineStyle& style, bool minor);
    void DrawLabels(cairo_t* cr, int width, int height);
    void DrawTitle(cairo_t* cr, int width, int height);
};

// Number of decimals (0..3) of a value's exact stored expansion.
int CountDecimals(double value);

#endif
