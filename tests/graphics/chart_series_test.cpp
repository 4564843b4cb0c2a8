// Series groups over a test data source: the paths of lines and runs as cairo_copy_path gives
// them, shadows, markers, legend entries and the range the data set is asked for.
#include "graphics/chart/chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/graphics/chart_dyno_fixture.h"
#include "tests/graphics/graphics_test_fixture.h"

namespace {

// Keeps the path of every run it strokes, in canvas units.
class RecordingGroup : public ChartSeriesGroup {
public:
    using ChartSeriesGroup::ChartSeriesGroup;
    void SetAreaFill(bool on) { areaFill_ = on ? 1 : 0; }
    std::vector<std::vector<PathElement>> runs;

protected:
    void FinishRun(cairo_t* cr, ChartDataPidSeries* series, double firstX, double lastX,
                   double axisPosition) override {
        // The copy has to come first: the base call strokes the run, and a cairo stroke or fill
        // without preserve clears the current path. Entries add up over calls, so a second Draw on
        // the same group would append to the runs of the first.
        runs.push_back(CopyPathElements(cr));
        ChartSeriesGroup::FinishRun(cr, series, firstX, lastX, axisPosition);
    }
};

// A series whose marker and shadow the tests choose.
class TestSeries : public ChartDataPidSeries {
public:
    TestSeries(const char* name, int markerKind, bool shadow) {
        SetName(name);
        markerKind_ = markerKind;
        shadow_ = shadow ? 1 : 0;
    }
};

// A 0..100 axis pair on a 0..100 canvas with a plot area covering it: canvas = value.
struct GroupSetup {
    explicit GroupSetup(std::vector<DynoTestSample> samples) : source(std::move(samples)) {
        area = new ChartPlotArea(&chart);
        area->SetX(0);
        area->SetY(0);
        area->SetWidth(100);
        area->SetHeight(100);
        chart.AddPlotArea(area);
        // The x axis keeps its default name, which the tests look up as X0. The group finds its
        // axes by name and is given no names here, so renaming either axis would leave it with
        // nothing to draw on.
        auto* x = new ChartAxis(area);
        x->SetStart(0);
        x->SetEnd(100);
        auto* y = new ChartAxis(area);
        y->SetName("Y0");
        y->SetOrientation(kAxisVertical);
        y->SetStart(0);
        y->SetEnd(100);
        area->AddAxis(x);
        area->AddAxis(y);
        group = new RecordingGroup(area, &source);
        area->AddSeriesGroup(group);
    }
    TestSeries* Add(int markerKind = kMarkerNone, bool shadow = false) {
        auto* series = new TestSeries("HP", markerKind, shadow);
        group->AddSeries(series);
        return series;
    }
    Chart chart;
    DynoTestSource source;
    ChartPlotArea* area;
    RecordingGroup* group;
};

std::vector<DynoTestSample> Points(const std::vector<std::vector<double>>& xy) {
    std::vector<DynoTestSample> samples;
    // One number gives a sample whose last field is false, which the group treats as a gap: {2}
    // becomes {2, 0, 0, false} and splits the run at x = 2. Two numbers give {x, y, 0, true}, with
    // y as the value of the HP series.
    for (const auto& p : xy) samples.push_back({p[0], p.size() > 1 ? p[1] : 0, 0, p.size() > 1});
    return samples;
}

void ExpectElement(const PathElement& e, cairo_path_data_type_t type, std::vector<double> xy) {
    EXPECT_EQ(type, e.type);
    ASSERT_EQ(xy.size(), e.xy.size());
    // The tolerance is far finer than the 1/256 pixel grid on which cairo keeps path points, so
    // expected points must lie on that grid, as whole canvas values do at scales 1 and 10.
    for (size_t i = 0; i < xy.size(); ++i) EXPECT_NEAR(xy[i], e.xy[i], 1e-9) << i;
}

TEST(ChartSeriesTest, StraightRunIsOneSubpathWithItsShadowLowerRight) {
    GroupSetup setup(Points({{20, 50}, {50, 50}, {80, 60}}));
    ChartDataPidSeries* series = setup.Add(kMarkerNone, true);
    EXPECT_EQ(128, series->GetShadowLineStyle().Color().alpha);
    TestSurface s(1000, 1000);
    // A white ground gives the half-transparent shadow a known result: 255 * (1 - 128 / 255) =
    // 127, or 0x7F in each colour channel.
    cairo_set_source_rgb(s.cr(), 1, 1, 1);
    cairo_paint(s.cr());
    cairo_scale(s.cr(), 10, 10);
    setup.group->Draw(s.cr(), 1000, 1000);
    // The shadow adds no run of its own, and the recorded path is that of the line, without the
    // shadow's shift.
    ASSERT_EQ(1u, setup.group->runs.size());
    const auto& run = setup.group->runs[0];
    ASSERT_EQ(3u, run.size());
    ExpectElement(run[0], CAIRO_PATH_MOVE_TO, {20, 50});
    ExpectElement(run[1], CAIRO_PATH_LINE_TO, {50, 50});
    ExpectElement(run[2], CAIRO_PATH_LINE_TO, {80, 60});
    // Line: 2.5 pixels about row 500, red. Shadow: 2.5 pixels about row 502.5 from column
    // 202.5, black at alpha 128 over white.
    EXPECT_EQ(0xFFFF0000u, s.Pixel(350, 499));
    // The line covers rows 498.75 to 501.25 and the shadow 501.25 to 503.75. Rows 499 and 502 are
    // therefore covered whole and show unblended edges, while 496 and 505 lie clear of both.
    EXPECT_EQ(0xFF7F7F7Fu, s.Pixel(350, 502));
    EXPECT_EQ(0xFF7F7F7Fu, s.Pixel(204, 502));
    EXPECT_EQ(0xFFFFFFFFu, s.Pixel(201, 502));  // the shadow starts 0.25 further right
    EXPECT_EQ(0xFFFFFFFFu, s.Pixel(350, 505));
    EXPECT_EQ(0xFFFFFFFFu, s.Pixel(350, 496));
    std::string path = std::string(ORV_TEST_BINARY_DIR) + "/chart_series_shadow.png";
    EXPECT_TRUE(s.WritePng(path.c_str())) << path;
}

TEST(ChartSeriesTest, LineModesRunsAndGaps) {
    struct Case {
        const char* name;
        int mode;
        std::vector<std::vector<double>> samples;  // {x} alone is a gap
        std::vector<std::vector<PathElement>> runs;
    };
    const auto M = CAIRO_PATH_MOVE_TO;
    const auto L = CAIRO_PATH_LINE_TO;
    const auto C = CAIRO_PATH_CURVE_TO;
    // Steps hold the old value up to the next x and then jump: (0, 0) to (1, 1) goes by way of (1,
    // 0). A curve lists both control points and then its end; with two points the controls are the
    // end points themselves, so (10, 20) to (40, 80) is straight. A point left alone by gaps, such
    // as (3, 3) in the last case, yields no run.
    const Case cases[] = {
        {"steps",
         kLineModeSteps,
         {{0, 0}, {1, 1}, {2, 0}},
         {{{M, {0, 0}}, {L, {1, 0}}, {L, {1, 1}}, {L, {2, 1}}, {L, {2, 0}}}}},
        {"gap splits",
         kLineModeStraight,
         {{0, 10}, {1, 11}, {2}, {3, 13}, {4, 14}},
         {{{M, {0, 10}}, {L, {1, 11}}}, {{M, {3, 13}}, {L, {4, 14}}}}},
        {"one-point run",
         kLineModeStraight,
         {{0, 10}, {1}, {2, 12}, {3, 13}, {4}, {5, 15}},
         {{{M, {2, 12}}, {L, {3, 13}}}}},
        {"smooth two points",
         kLineModeSmooth,
         {{10, 20}, {40, 80}},
         {{{M, {10, 20}}, {C, {10, 20, 40, 80, 40, 80}}}}},
        {"smooth gap",
         kLineModeSmooth,
         {{0, 0}, {1, 1}, {2}, {3, 3}},
         {{{M, {0, 0}}, {C, {0, 0, 1, 1, 1, 1}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh setup, because the recorded runs are not cleared between draws.
        GroupSetup setup(Points(c.samples));
        setup.Add();
        setup.group->SetLineMode(c.mode);
        TestSurface s(100, 100);
        setup.group->Draw(s.cr(), 100, 100);
        ASSERT_EQ(c.runs.size(), setup.group->runs.size());
        for (size_t r = 0; r < c.runs.size(); ++r) {
            ASSERT_EQ(c.runs[r].size(), setup.group->runs[r].size()) << r;
            for (size_t e = 0; e < c.runs[r].size(); ++e) {
                ExpectElement(setup.group->runs[r][e], c.runs[r][e].type, c.runs[r][e].xy);
            }
        }
    }
}

TEST(ChartSeriesTest, AreaFillReachesDownToTheXAxisLineInsteadOfTheShadow) {
    GroupSetup setup(Points({{20, 40}, {80, 40}}));
    ChartDataPidSeries* series = setup.Add(kMarkerNone, true);
    series->GetFillStyle().SetColor(RgbaColor(0, 160, 0, 255));
    // The axis is moved off the plot area's lower edge at 100, so that a fill stopping at the axis
    // (row 700) can be told from one running on to the edge (row 1000).
    static_cast<ChartAxis*>(setup.area->FindAxis("X0"))->SetPosition(70);
    setup.group->SetAreaFill(true);
    WhiteCanvas c;
    setup.group->Draw(c.s.cr(), 1000, 1000);
    ASSERT_EQ(1u, setup.group->runs.size());
    EXPECT_EQ(0xFFFF0000u, c.s.Pixel(500, 399));  // the line over the area
    EXPECT_EQ(0xFF00A000u, c.s.Pixel(500, 600));  // the area down to the axis line at 70
    EXPECT_EQ(0xFF00A000u, c.s.Pixel(202, 690));
    EXPECT_EQ(0xFFFFFFFFu, c.s.Pixel(500, 705));
    EXPECT_EQ(0xFFFFFFFFu, c.s.Pixel(195, 600));
    // A shadow like the one in the straight-run test would cover rows 401.25 to 403.75, so row 402
    // would be darkened if it were drawn along with the area.
    EXPECT_EQ(0xFF00A000u, c.s.Pixel(500, 402));  // no shadow under the line
}

TEST(ChartSeriesTest, OnePointRunLeavesNoMark) {
    // The second sample is a gap, so the run holds (50, 50) alone. With the marker off and the
    // shadow on, any ink would come from the line or its shadow, such as a cap on a stroke of no
    // length.
    GroupSetup setup(Points({{50, 50}, {60}}));
    setup.Add(kMarkerNone, true);
    TestSurface s(100, 100);
    setup.group->Draw(s.cr(), 100, 100);
    EXPECT_TRUE(InkBounds(s, 0.01).empty);
}

// A context whose user units are 1/1000 of a pixel, so the path's fixed-point device
// coordinates keep the marker's points to 1e-5 units.
struct SeriesFinePath {
    // Cairo's path step of 1/256 pixel is about 0.000004 units at this scale, against 0.004 at
    // scale 1. Nothing is painted, so the surface can be tiny although the points lie near device
    // position 50000.
    SeriesFinePath() : s(4, 4) { cairo_scale(s.cr(), 1000, 1000); }
    TestSurface s;
};

// The vertices of a closed marker path before its close: the start, then the end point of
// every segment, without a last line back onto the start.
std::vector<std::vector<double>> Vertices(const std::vector<PathElement>& path) {
    std::vector<std::vector<double>> points;
    for (const PathElement& e : path) {
        if (e.type == CAIRO_PATH_CLOSE_PATH) break;
        // The last pair is the end point of a move, a line and a curve alike; for a curve this
        // skips the control points. A close has no end point, hence the break before this.
        points.push_back({e.xy[e.xy.size() - 2], e.xy[e.xy.size() - 1]});
    }
    // Each element before the close gave one point, so the same index finds the element that made
    // the last one. Only a line is dropped: a curve that returns to the start stays counted. The
    // limit of 1e-4 leaves room for the path's rounding.
    if (points.size() > 1 && path[points.size() - 1].type == CAIRO_PATH_LINE_TO &&
        std::hypot(points.back()[0] - points[0][0], points.back()[1] - points[0][1]) < 1e-4) {
        points.pop_back();
    }
    return points;
}

TEST(ChartSeriesTest, MarkerTable) {
    struct Case {
        int kind;
        size_t vertices;
        double firstX;
        double firstY;
    };
    // Size 2 at (50, 50).
    const double third = 1.0 / 3;
    // Half of size 2 is 1, so the square starts at (49, 49). The diagonal cross is the plus turned
    // by 45 degrees: the corner (-1/3, -1) moves to about (0.471, -0.943), which puts the first
    // vertex at (50.471, 49.057). The circle counts 5 points because Vertices keeps the end of its
    // closing curve.
    const Case cases[] = {
        {kMarkerSquare, 4, 49, 49},
        {kMarkerCircle, 5, 51, 50},
        {kMarkerDiamond, 4, 50, 49},
        {kMarkerTriangle, 3, 50, 49},
        {kMarkerDiagonalCross, 12, 50 + (-third + 1) / std::sqrt(2.0),
         50 + (-third - 1) / std::sqrt(2.0)},
        {kMarkerPlus, 12, 50 - third, 49},
        {kMarkerHorizontalBar, 4, 49, 50 - third},
        {kMarkerVerticalBar, 4, 50 - third, 49},
        {kMarkerStar4, 8, 50, 49},
        {kMarkerStar5, 10, 50, 49},
        {kMarkerStar6, 12, 50, 49},
        {kMarkerStar10, 20, 50, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SeriesFinePath f;
        ASSERT_TRUE(ChartDataPidSeries::AppendMarkerPath(f.s.cr(), c.kind, 50, 50, 2));
        std::vector<PathElement> path = CopyPathElements(f.s.cr());
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(CAIRO_PATH_MOVE_TO, path[0].type);
        std::vector<std::vector<double>> points = Vertices(path);
        ASSERT_EQ(c.vertices, points.size());
        EXPECT_LT(points.size(), path.size());  // closed
        EXPECT_NEAR(c.firstX, points[0][0], 1e-5);
        EXPECT_NEAR(c.firstY, points[0][1], 1e-5);
        // Every point within the marker's square, the cross's corners within its circle.
        for (const auto& p : points) {
            EXPECT_LE(std::fabs(p[0] - 50), 1.0 + 1e-5);
            EXPECT_LE(std::fabs(p[1] - 50), 1.0 + 1e-5);
        }
    }
    // Kinds outside the table are refused and must leave the path empty, so a fill or stroke that
    // follows has nothing to draw.
    for (int kind : {0, 13, 99, -1}) {
        SeriesFinePath f;
        EXPECT_FALSE(ChartDataPidSeries::AppendMarkerPath(f.s.cr(), kind, 50, 50, 2)) << kind;
        EXPECT_TRUE(CopyPathElements(f.s.cr()).empty()) << kind;
    }
}

TEST(ChartSeriesTest, StarVerticesAlternateInnerAndOuter) {
    struct Case {
        int kind;
        int points;
        double inner;
    };
    const Case cases[] = {
        {kMarkerStar5, 5, 0.4}, {kMarkerStar6, 6, 0.5}, {kMarkerStar10, 10, 2.0 * 2 / 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SeriesFinePath f;
        ChartDataPidSeries::AppendMarkerPath(f.s.cr(), c.kind, 50, 50, 2);
        std::vector<std::vector<double>> points = Vertices(CopyPathElements(f.s.cr()));
        ASSERT_EQ(size_t(2 * c.points), points.size());
        for (int i = 0; i < 2 * c.points; ++i) {
            double dx = points[i][0] - 50;
            double dy = points[i][1] - 50;
            // Even vertices are the tips on the outer circle of radius 1, half the marker size;
            // odd ones lie on the inner circle.
            EXPECT_NEAR(i % 2 ? c.inner : 1.0, std::hypot(dx, dy), 1e-5) << i;
            // Clockwise from straight up by 180 / points per vertex.
            double angle = std::atan2(dx, -dy) * 180 / 3.14159265358979;
            // With -dy as its second argument, atan2 gives 0 for straight up and grows clockwise,
            // as y runs downwards. Its results end at 180, so vertex 7 of the five-pointed star,
            // due at 252, is measured as -108; remainder turns the difference of -360 into 0.
            EXPECT_NEAR(0, std::remainder(angle - 180.0 / c.points * i, 360.0), 1e-3) << i;
        }
    }
    // Kind 10's bottom inner vertex, the 5th vertex (0, 36, 72, 108, 144, 180 degrees).
    SeriesFinePath f;
    ChartDataPidSeries::AppendMarkerPath(f.s.cr(), kMarkerStar5, 50, 50, 2);
    std::vector<std::vector<double>> points = Vertices(CopyPathElements(f.s.cr()));
    EXPECT_NEAR(50, points[5][0], 1e-5);
    EXPECT_NEAR(50.4, points[5][1], 1e-5);
}

TEST(ChartSeriesTest, MarkersLieOnTopOfEveryLine) {
    // Both value fields are 50, so the two lines coincide and the drawing order alone decides a
    // pixel's colour.
    std::vector<DynoTestSample> samples = {{20, 50, 50, true}, {80, 50, 50, true}};
    GroupSetup setup(samples);
    TestSeries* marked = setup.Add(kMarkerSquare, false);
    marked->GetMarkerLineStyle().SetStyle(kLineNone);
    auto* second = new TestSeries("TQ", kMarkerNone, false);
    second->GetLineStyle().SetColor(RgbaColor(0, 0, 255, 255));
    setup.group->AddSeries(second);
    TestSurface s(1000, 1000);
    cairo_scale(s.cr(), 10, 10);
    setup.group->Draw(s.cr(), 1000, 1000);
    // If each series drew its markers together with its line, the second series' blue line, which
    // also starts at column 200, would cover this marker.
    EXPECT_EQ(0xFFFF00FFu, s.Pixel(200, 500));  // the marker over the blue line
    EXPECT_EQ(0xFF0000FFu, s.Pixel(500, 500));  // the blue line over the red one
    EXPECT_EQ(0u, s.Pixel(200, 505));           // marker 0.6 wide: 3 pixels each way
}

TEST(ChartSeriesTest, GroupDrawsNothingWithoutItsAxesOrData) {
    class NoData : public ChartDataSource {
    public:
        ChartDataSet* CreateDataSet(double, double, int) override { return nullptr; }
    };
    // Variant 0 names a missing x axis, variant 1 a missing y axis, and variant 2 has a source
    // that returns no data set. The samples lie within the plot area, so the first two would leave
    // ink if the axis lookup were ignored.
    for (int variant = 0; variant < 3; ++variant) {
        GroupSetup setup(Points({{20, 50}, {80, 50}}));
        NoData none;
        ChartSeriesGroup* group = setup.group;
        if (variant == 2) {
            group = new ChartSeriesGroup(setup.area, &none);
            setup.area->AddSeriesGroup(group);
        }
        group->AddSeries(new TestSeries("HP", kMarkerSquare, true));
        if (variant == 0) group->GetXAxisName() = "X9";
        if (variant == 1) group->SetYAxisName("Y9");
        TestSurface s(100, 100);
        group->Draw(s.cr(), 100, 100);
        EXPECT_TRUE(InkBounds(s, 0.01).empty) << variant;
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(s.cr()));
    }
}

TEST(ChartSeriesTest, DataSetGetsTheXAxisRange) {
    GroupSetup setup(Points({{1000, 10}}));
    // The marker gives the group a second use for the data besides the line; a data set made for
    // each would show up as two requests.
    setup.Add(kMarkerSquare);
    auto* x = static_cast<ChartAxis*>(setup.area->FindAxis("x0"));
    ASSERT_NE(nullptr, x);
    x->SetMinimum(0);
    x->SetMaximum(6000);
    TestSurface s(100, 100);
    setup.group->Draw(s.cr(), 100, 100);
    ASSERT_EQ(1u, setup.source.requested.size());  // one data set for lines and markers
    EXPECT_EQ(0, setup.source.requested[0].start);
    // The request carries the axis maximum, not the 100 that the setup passed to SetEnd.
    EXPECT_EQ(6000, setup.source.requested[0].end);
    EXPECT_EQ(0, setup.source.requested[0].flags);
}

TEST(ChartSeriesTest, LegendEntriesGoToTheLegendNamedIgnoringCase) {
    GroupSetup setup(Points({{10, 10}}));
    ChartDataPidSeries* a = setup.Add();
    a->SetLegendName("L1");
    a->SetLabel("Power");
    ChartDataPidSeries* b = setup.Add();
    // No legend has this name, so the series must yield no entry, and both counts below stay at 1.
    b->SetLegendName("nowhere");
    auto* legend = new ChartLegend;
    legend->SetName("l1");
    setup.chart.AddLegend(legend);
    auto* manual = new ChartLegend;
    manual->SetName("L2");
    manual->SetAutomatic(2);
    manual->AddEntry(new ChartLegendEntry);
    setup.chart.AddLegend(manual);
    // The second round shows that a rebuild replaces the automatic entries: if it only appended,
    // the count would be 2.
    for (int round = 0; round < 2; ++round) {
        setup.chart.RebuildLegendEntries();
        ASSERT_EQ(1u, legend->GetEntryCount());
        const ChartLegendEntry& e = *legend->GetEntry(0);
        EXPECT_TRUE(e.symbol);
        EXPECT_EQ(kLegendSymbolLine, e.symbolKind);
        EXPECT_EQ(a, e.series);
        EXPECT_STREQ("Power", e.label.c_str());
        EXPECT_EQ(1u, manual->GetEntryCount());  // a manual legend is left alone
    }
}

}  // namespace
