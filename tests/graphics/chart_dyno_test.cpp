// The dyno graph's chart over test samples with one gap, rendered at 1000 x 600 and probed
// where its axes put the curves, the gap, the legends and the logo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/graphics/chart_dyno_fixture.h"
#include "tests/graphics/graphics_test_fixture.h"

namespace {

std::vector<uint32_t> ReadPixels(const TestSurface& s) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) pixels.push_back(s.Pixel(x, y));
    }
    return pixels;
}

TEST(ChartDynoTest, ReferenceChartShowsCurvesGapLegendsAndLogo) {
    DynoTestSource source(DynoTestSamples());
    Chart chart;
    DynoChartParts parts = ConfigureDynoChart(&chart, &source, DynoTestLogo());
    TestSurface s(1000, 600);
    chart.Render(s.cr(), 1000, 600);
    std::string path = std::string(ORV_TEST_BINARY_DIR) + "/chart_dyno.png";
    EXPECT_TRUE(s.WritePng(path.c_str())) << path;

    for (const std::string& failure : ProbeDynoChart(ReadPixels(s), 1000, 600, parts, source)) {
        ADD_FAILURE() << failure;
    }
    // The series legend was filled from the two groups, in order.
    ASSERT_EQ(2u, parts.seriesLegend->GetEntryCount());
    EXPECT_EQ(parts.powerSeries, parts.seriesLegend->GetEntry(0)->series);
    EXPECT_EQ(parts.torqueSeries, parts.seriesLegend->GetEntry(1)->series);
    EXPECT_EQ(2u, parts.maximaLegend->GetEntryCount());
    // Each group asked for the engine-speed range once per render.
    ASSERT_EQ(2u, source.requested.size());
    EXPECT_EQ(6000, source.requested[1].end);
}

TEST(ChartDynoTest, ProbesNoticeAMissingCurveAndInkInTheGap) {
    // The probes themselves: without the power series and with the gap filled, they fail.
    std::vector<DynoTestSample> filled = DynoTestSamples();
    for (DynoTestSample& sample : filled) sample.hasValue = true;
    DynoTestSource source(filled);
    Chart chart;
    DynoChartParts parts = ConfigureDynoChart(&chart, &source, DynoTestLogo());
    parts.powerSeries->SetName("none");
    TestSurface s(1000, 600);
    chart.Render(s.cr(), 1000, 600);
    std::vector<std::string> failures = ProbeDynoChart(ReadPixels(s), 1000, 600, parts, source);
    int power = 0;
    int gap = 0;
    for (const std::string& f : failures) {
        if (f.find("no power curve") == 0) ++power;
        if (f.find("curve ink in the gap") == 0) ++gap;
    }
    EXPECT_EQ(2, power);
    EXPECT_EQ(1, gap);
}

}  // namespace
