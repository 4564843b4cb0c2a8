// The dyno graph's chart over a data source of test samples: the chart configuration the dyno
// tab builds once, and probes of the pixels a render gives.
#ifndef ORV_TESTS_GRAPHICS_CHART_DYNO_FIXTURE_H
#define ORV_TESTS_GRAPHICS_CHART_DYNO_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/cairo_image.h"
#include "graphics/chart/chart.h"
#include "tests/graphics/graphics_test_fixture.h"

// A white 1000 x 1000 surface with the chart canvas set (10 pixels per unit).
struct WhiteCanvas {
    WhiteCanvas();
    int Red(int x, int y) const { return (s.Pixel(x, y) >> 16) & 0xFF; }
    int Blue(int x, int y) const { return s.Pixel(x, y) & 0xFF; }
    TestSurface s;
};

// One dyno sample; a sample without a value is a gap in both curves.
struct DynoTestSample {
    double rpm;
    double power;
    double torque;
    bool hasValue;
};

// Answers as the dyno's data objects do: the walk runs over the samples from the first whose
// engine speed is not below the range start up to the range end; "HP" gives the power, "TQ"
// the torque, any other series name no value. Remembers the ranges it was asked for.
class DynoTestSource : public ChartDataSource {
public:
    explicit DynoTestSource(std::vector<DynoTestSample> samples) : samples_(std::move(samples)) {}
    ChartDataSet* CreateDataSet(double xMinimum, double xMaximum, int flags) override;

    const std::vector<DynoTestSample>& Samples() const { return samples_; }
    struct Range {
        double start;
        double end;
        int flags;
    };
    std::vector<Range> requested;

private:
    std::vector<DynoTestSample> samples_;
};

// Samples every 100 rpm from 1000 to 6000 on smooth curves, with no value at 4000 rpm.
std::vector<DynoTestSample> DynoTestSamples();

// A 40 x 10 test logo: left half green (0, 160, 0), right half orange (255, 128, 0).
CairoImage DynoTestLogo();

// The parts of the dyno chart the tests look at; the chart owns them.
struct DynoChartParts {
    ChartPlotArea* plotArea = nullptr;
    ChartAxis* rpmAxis = nullptr;
    ChartAxis* powerAxis = nullptr;
    ChartAxis* torqueAxis = nullptr;
    ChartDataPidSeries* powerSeries = nullptr;
    ChartDataPidSeries* torqueSeries = nullptr;
    ChartLegend* seriesLegend = nullptr;
    ChartLegend* maximaLegend = nullptr;
};

// The dyno tab's one-time chart configuration over the source, with the logo as its picture.
DynoChartParts ConfigureDynoChart(Chart* chart, ChartDataSource* source, const CairoImage& logo);

// The pixel as red, green, blue of a 0xAARRGGBB value.
struct Rgb {
    int red;
    int green;
    int blue;
};
Rgb ToRgb(uint32_t pixel);
// A curve's colour near (x, y): some pixel within the radius whose channel dominates the
// other two by 80 or more.
bool RedNear(const std::vector<uint32_t>& pixels, int width, int x, int y, int radius);
bool BlueNear(const std::vector<uint32_t>& pixels, int width, int x, int y, int radius);

// The report of the reference chart's probes at a pixel size: every failed probe as a line of
// text, empty when all hold. Pixels are 0xAARRGGBB row by row.
std::vector<std::string> ProbeDynoChart(const std::vector<uint32_t>& pixels, int width, int height,
                                        const DynoChartParts& parts, const DynoTestSource& source);

#endif
