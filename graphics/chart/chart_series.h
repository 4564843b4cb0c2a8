// The data side of a chart: the data-source interface through which an owner hands samples to
// the chart, the data series with its line, fill, shadow and marker styles, and the series
// group that draws its series against one X and one Y axis of a plot area.
#ifndef ORV_GRAPHICS_CHART_CHART_SERIES_H
#define ORV_GRAPHICS_CHART_CHART_SERIES_H

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "base/base_string.h"
#include "graphics/chart/chart_owned_list.h"
#include "graphics/fill_style.h"
#include "graphics/line_style.h"
#include "graphics/path_helpers.h"

class ChartAxis;
class ChartPlotAreaBase;
class ChartSeriesBase;

// An iterator over samples ordered by x, within the range it was created for.
class ChartDataSet {
public:
    ChartDataSet(double rangeStart, double rangeEnd, int flags)
        : rangeStart_(rangeStart), rangeEnd_(rangeEnd), flags_(flags) {}
    ChartDataSet(const ChartDataSet&) = delete;
    ChartDataSet& operator=(const ChartDataSet&) = delete;
    virtual ~ChartDataSet() = default;

    // Restarts the walk at the first sample at or after the range start; false when none.
    virtual bool First(double* x) = 0;
    // The next sample; false past the range end or the last sample.
    virtual bool Next(double* x) = 0;
    // The series' value at the current sample; false for a gap.
    virtual bool GetValue(double* y, double x, const ChartSeriesBase& series, int flags) = 0;
    virtual bool QueryValue(double* value, double x, const ChartSeriesBase& series) = 0;

    double GetRangeStart() const { return rangeStart_; }
    double GetRangeEnd() const { return rangeEnd_; }
    int GetFlags() const { return flags_; }

private:
    double rangeStart_;
    double rangeEnd_;
    int flags_;
};

class ChartDataSource {
public:
    virtual ~ChartDataSource() = default;
    // A new data set the caller deletes, or null when there is no data.
    virtual ChartDataSet* CreateDataSet(double xMinimum, double xMaximum, int flags) = 0;
};

class ChartSeriesBase {
public:
    ChartSeriesBase() = default;
    ChartSeriesBase(const ChartSeriesBase&) = delete;
    ChartSeriesBase& operator=(const ChartSeriesBase&) = delete;
    virtual ~ChartSeriesBase() = default;

    const BaseString& GetName() const { return name_; }
    void SetName(const BaseString& name) { name_ = name; }

private:
    BaseString name_;
};

// Marker kinds 1..12; 0 and anything above 12 draw none.
enum : int {
    kMarkerNone = 0,
    kMarkerSquare = 1,
    kMarkerCircle = 2,
    kMarkerDiamond = 3,
    kMarkerTriangle = 4,
    kMarkerDiagonalCross = 5,
    kMarkerPlus = 6,
    kMarkerHorizontalBar = 7,
    kMarkerVerticalBar = 8,
    kMarkerStar4 = 9,
    kMarkerStar5 = 10,
    kMarkerStar6 = 11,
    kMarkerStar10 = 12,
};

class ChartDataPidSeries : public ChartSeriesBase {
public:
    ChartDataPidSeries();

    const BaseString& GetLegendName() const { return legendName_; }
    void SetLegendName(const BaseString& name) { legendName_ = name; }
    const BaseString& GetLabel() const { return label_; }
    void SetLabel(const BaseString& label) { label_ = label; }
    bool HasShadow() const { return shadow_ != 0; }
    double GetShadowOffset() const { return shadowOffset_; }
    int GetMarkerKind() const { return markerKind_; }
    double GetMarkerSize() const { return markerSize_; }
    LineStyle& GetLineStyle() { return lineStyle_; }
    FillStyle& GetFillStyle() { return fillStyle_; }
    LineStyle& GetShadowLineStyle() { return shadowLineStyle_; }
    FillStyle& GetShadowFillStyle() { return shadowFillStyle_; }
    LineStyle& GetMarkerLineStyle() { return markerLineStyle_; }
    FillStyle& GetMarkerFillStyle() { return markerFillStyle_; }

    // The marker of the series' kind centred on (x, y) with its shadow, fill and outline.
    void DrawMarker(cairo_t* cr, int width, int height, double x, double y, double size);
    // Appends the closed path of a marker kind; false, adding nothing, for kinds without one.
    static bool AppendMarkerPath(cairo_t* cr, int kind, double x, double y, double size);

protected:
    BaseString legendName_ = "L0";
    BaseString label_ = "Data Pid";
    uint8_t shadow_ = 1;
    double shadowOffset_ = 0.25;
    int markerKind_ = kMarkerNone;
    double markerSize_ = 0.6;
    LineStyle lineStyle_;
    FillStyle fillStyle_;
    LineStyle shadowLineStyle_;
    FillStyle shadowFillStyle_;
    LineStyle markerLineStyle_;
    FillStyle markerFillStyle_;
};

class ChartSeriesGroupBase {
public:
    ChartSeriesGroupBase(ChartPlotAreaBase* plotArea, ChartDataSource* source)
        : plotArea_(plotArea), source_(source) {}
    ChartSeriesGroupBase(const ChartSeriesGroupBase&) = delete;
    ChartSeriesGroupBase& operator=(const ChartSeriesGroupBase&) = delete;
    virtual ~ChartSeriesGroupBase() = default;

    virtual void BuildLegendEntries() = 0;
    virtual void Draw(cairo_t* cr, int width, int height) = 0;

    ChartPlotAreaBase* GetPlotArea() const { return plotArea_; }
    ChartDataSource* GetDataSource() const { return source_; }
    uint32_t GetSeriesCount() const { return series_.Count(); }
    ChartDataPidSeries* GetSeries(uint32_t index) const { return series_.Get(index); }
    void AddSeries(ChartDataPidSeries* series) { series_.Add(series); }
    void RemoveSeries(uint32_t index) { series_.Remove(index); }
    void ClearSeries() { series_.Clear(); }
    BaseString& GetXAxisName() { return xAxisName_; }
    const BaseString& GetYAxisName() const { return yAxisName_; }
    void SetYAxisName(const BaseString& name) { yAxisName_ = name; }

protected:
    ChartPlotAreaBase* plotArea_;
    ChartDataSource* source_;  // not owned
    ChartOwnedList<ChartDataPidSeries> series_;
    BaseString xAxisName_ = "X0";
    BaseString yAxisName_ = "Y0";
};

// Line modes.
enum : int {
    kLineModeStraight = 0,
    kLineModeSteps = 1,
    kLineModeSmooth = 2,
};

class ChartSeriesGroup : public ChartSeriesGroupBase {
public:
    ChartSeriesGroup(ChartPlotAreaBase* plotArea, ChartDataSource* source)
        : ChartSeriesGroupBase(plotArea, source) {}

    int GetLineMode() const { return lineMode_; }
    void SetLineMode(int mode) { lineMode_ = mode; }
    bool HasAreaFill() const { return areaFill_ != 0; }
    double GetTension() const { return tension_; }

    // One line-symbol entry per series in the legend its legend name finds.
    void BuildLegendEntries() override;
    // Every series' line, then every series' markers, clipped to the plot area. Nothing when an
    // axis is missing or the source gives no data set.
    void Draw(cairo_t* cr, int width, int height) override;

protected:
    // The walk of one series' line.
    struct Run {
        bool started = false;
        bool hasSecond = false;
        double firstX = 0.0;
        double firstY = 0.0;
        double lastX = 0.0;
        double lastY = 0.0;
        std::vector<GraphicsPoint> points;  // smooth mode
    };

    void DrawSeriesLine(cairo_t* cr, ChartDataSet* data, ChartDataPidSeries* series,
                        const ChartAxis& xAxis, const ChartAxis& yAxis);
    void EndRun(cairo_t* cr, Run* run, ChartDataPidSeries* series, const ChartAxis& xAxis);
    void DrawSmoothRun(cairo_t* cr, Run* run);
    // Strokes a run of two points or more, which is the current path: under it the area down
    // to the axis line or the shadow.
    virtual void FinishRun(cairo_t* cr, ChartDataPidSeries* series, double firstX, double lastX,
                           double axisPosition);
    void DrawSeriesMarkers(cairo_t* cr, int width, int height, ChartDataSet* data,
                           ChartDataPidSeries* series, const ChartAxis& xAxis,
                           const ChartAxis& yAxis);

    int lineMode_ = kLineModeStraight;
    uint8_t areaFill_ = 0;
    double tension_ = 0.8;
};

#endif
