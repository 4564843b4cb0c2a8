// The bar gauge on a memory DC: interior probes of the default vertical bar (body, value bar
// inside the outline, markers of each needle in their colours), a horizontal bar, the print
// options and the screenshots of both.
#include <gtest/gtest.h>

#include "gauges/core/bar_geometry.h"
#include "gauges/core/gauge_rules.h"
#include "gauges/virtual_gauge.h"
#include "tests/gauges/gauge_canvas_fixture.h"

namespace {

const Rgb kBarMainOutline{255, 255, 0}, kBarMaxFill{128, 0, 0}, kBarMinOutline{0, 255, 0},
    kBarAverageOutline{0, 0, 255};

// The default gauge made a bar, on engine speed 0..8000.
class BarGaugeTest : public GaugeItemFixture {
protected:
    void SetUp() override {
        GaugeItemFixture::SetUp();
        if (IsSkipped()) return;
        OnRpm();
        gauge_.GetGaugeInfo().gauge_type = kGaugeTypeBar;
    }
};

TEST_F(BarGaugeTest, BodyValueBarAndMarkersInTheirColours) {
    // No value yet: the value bar is empty, the body shows its face between the texts.
    wxImage image = Draw();
    EXPECT_TRUE(GaugeNear(image, 230, 300, kFace)) << GaugePixel(image, 230, 300);
    EXPECT_TRUE(GaugeNear(image, 52, 52, kBlack)) << GaugePixel(image, 52, 52);
    EXPECT_TRUE(GaugeNear(image, 45, 45, kWhite, 0)) << GaugePixel(image, 45, 45);

    // 2000, 6000, then 4000: current 4000 (y 250), minimum 2000 (y 322), maximum 6000 (y 178).
    Frame(2000);
    Frame(6000);
    Frame(4000);
    GaugeInfo& info = gauge_.GetGaugeInfo();
    info.needles[kGaugeNeedleMax].active = true;
    info.needles[kGaugeNeedleMin].active = true;
    info.needles[kGaugeNeedleMin].needle_type = 1;
    image = Draw();
    // The value bar fills from the bottom end to y 250 inside the outline.
    EXPECT_TRUE(GaugeNear(image, 230, 300, kNeedleFill)) << GaugePixel(image, 230, 300);
    EXPECT_TRUE(GaugeNear(image, 300, 270, kNeedleFill)) << GaugePixel(image, 300, 270);
    EXPECT_TRUE(GaugeNear(image, 200, 240, kFace)) << GaugePixel(image, 200, 240);
    EXPECT_GT(GaugeCount(image, wxRect(188, 290, 4, 20), kOutline), 10);
    EXPECT_GT(GaugeCount(image, wxRect(308, 290, 4, 20), kOutline), 10);
    // The maximum's diamond above the value bar, the minimum's line across it, the main
    // needle's yellow-edged diamond at its end.
    EXPECT_TRUE(GaugeNear(image, 250, 178, kBarMaxFill)) << GaugePixel(image, 250, 178);
    EXPECT_GT(GaugeCount(image, wxRect(200, 170, 100, 16), Rgb{255, 0, 0}), 8);
    EXPECT_TRUE(GaugeNear(image, 230, 322, kBarMinOutline)) << GaugePixel(image, 230, 322);
    EXPECT_GT(GaugeCount(image, wxRect(200, 310, 100, 24), kBarMinOutline), 100 * 20);
    EXPECT_GT(GaugeCount(image, wxRect(195, 232, 110, 36), kBarMainOutline), 20);
    EXPECT_TRUE(SaveGaugeScreenshot(image, "vertical_bar.png"));

    // The main needle inactive: no value bar, whatever the other needles do.
    info.needles[kGaugeNeedleCurrent].active = false;
    info.needles[kGaugeNeedleAverage].active = true;
    info.needles[kGaugeNeedleAverage].needle_type = 1;
    image = Draw();
    EXPECT_TRUE(GaugeNear(image, 230, 300, kFace)) << GaugePixel(image, 230, 300);
    EXPECT_EQ(GaugeCount(image, wxRect(195, 232, 110, 36), kBarMainOutline, 30), 0);
    // The average of 2000, 6000 and 4000 is 4000 too: its blue line lies at y 250.
    EXPECT_TRUE(GaugeNear(image, 230, 250, kBarAverageOutline)) << GaugePixel(image, 230, 250);
}

TEST_F(BarGaugeTest, HorizontalBarFillsFromTheLeft) {
    GaugeInfo& info = gauge_.GetGaugeInfo();
    info.bar_orientation = 0;
    info.bar_area = DashRectDouble{5, 40, 90, 20};
    info.bar_label_position = 2;
    // The value and units texts would share the lower labels' boxes.
    info.text_areas[kGaugeAreaValue].active = false;
    info.text_areas[kGaugeAreaUnits].active = false;
    Frame(4000);
    const BarFrame frame = BarFrameOf(info);
    ASSERT_EQ(frame.bar, (DashRect{70, 210, 360, 80}));
    ASSERT_EQ(frame.p0, 106);
    const wxImage image = Draw();
    // The value bar to x 249, then the face; the main marker's diamond edged in yellow at 249.
    EXPECT_TRUE(GaugeNear(image, 150, 260, kNeedleFill)) << GaugePixel(image, 150, 260);
    EXPECT_TRUE(GaugeNear(image, 350, 260, kFace)) << GaugePixel(image, 350, 260);
    EXPECT_TRUE(GaugeNear(image, 80, 260, kFace)) << GaugePixel(image, 80, 260);
    EXPECT_GT(GaugeCount(image, wxRect(229, 212, 40, 76), kBarMainOutline), 20);
    // Large ticks above and below the bar: tick 0 at x 106, 12 pixels each way.
    EXPECT_GT(GaugeCount(image, wxRect(105, 199, 3, 10), kWhite), 10);
    EXPECT_GT(GaugeCount(image, wxRect(105, 291, 3, 10), kWhite), 10);
    // Labels on both sides: white glyphs in the label boxes of tick 5 above and below the bar,
    // centred 75 percent of the 160-pixel gaps away.
    EXPECT_GT(GaugeCount(image, wxRect(220, 70, 60, 40), kWhite, 90), 0);
    EXPECT_GT(GaugeCount(image, wxRect(220, 390, 60, 40), kWhite, 90), 0);
    EXPECT_TRUE(SaveGaugeScreenshot(image, "horizontal_bar.png"));
}

TEST_F(BarGaugeTest, PrintOptionsWhitenBodyAndBlackenOutlineAndTicks) {
    // The bar's left outline and large tick 0 on its left side.
    const wxRect outline(188, 290, 4, 20), tick(173, 392, 15, 3);
    wxImage image = Draw();
    EXPECT_GT(GaugeCount(image, outline, kOutline), 10);
    EXPECT_GT(GaugeCount(image, tick, kWhite), 15);

    image = Draw(true, true, false);
    EXPECT_TRUE(GaugeNear(image, 230, 300, kWhite)) << GaugePixel(image, 230, 300);
    EXPECT_TRUE(GaugeNear(image, 52, 52, kWhite)) << GaugePixel(image, 52, 52);
    EXPECT_GT(GaugeCount(image, outline, kOutline), 10);

    image = Draw(true, false, true);
    EXPECT_TRUE(GaugeNear(image, 230, 300, kFace)) << GaugePixel(image, 230, 300);
    EXPECT_EQ(GaugeCount(image, outline, kOutline), 0);
    EXPECT_GT(GaugeCount(image, outline, kBlack), 10);
    EXPECT_EQ(GaugeCount(image, tick, kWhite), 0);
    EXPECT_GT(GaugeCount(image, tick, kBlack), 15);

    image = Draw();
    EXPECT_GT(GaugeCount(image, outline, kOutline), 10);
}

}  // namespace
