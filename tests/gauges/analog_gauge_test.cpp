// The analog meter on a memory DC: the band outside the arc, the arc, the needle swinging about
// the pivot below the area's centre, everything cut at the area's edge (and the DC's clipping
// given back), the print options, and the screenshot of a meter.
#include <gtest/gtest.h>

#include <cmath>

#include "gauges/analog_gauge.h"
#include "gauges/core/analog_geometry.h"
#include "gauges/core/gauge_rules.h"
#include "gauges/virtual_gauge.h"
#include "tests/gauges/gauge_canvas_fixture.h"

namespace {

// The pixel at the screen angle and radius about the default pivot (250, 449).
wxPoint AnalogAt(double degrees, double radius) {
    const double a = degrees * M_PI / 180;
    return wxPoint(static_cast<int>(250 + radius * std::cos(a)),
                   static_cast<int>(449 + radius * std::sin(a)));
}

// Pixels of the image outside the rectangle that are not white.
int AnalogChangedOutside(const wxImage& image, const wxRect& inside) {
    int changed = 0;
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = 0; y < image.GetHeight(); ++y)
            if (!inside.Contains(x, y)) changed += !GaugeNear(image, x, y, kWhite, 0);
    return changed;
}

// The default gauge made an analog meter, on engine speed 0..8000 with band 0 on the first 30
// percent.
class AnalogGaugeTest : public GaugeItemFixture {
protected:
    void SetUp() override {
        GaugeItemFixture::SetUp();
        if (IsSkipped()) return;
        OnRpm();
        GaugeInfo& info = gauge_.GetGaugeInfo();
        info.gauge_type = kGaugeTypeAnalogMeter;
        info.color_bands[0].range_maximum = 2400;
    }
};

TEST_F(AnalogGaugeTest, BandOutsideTheArcAndTheNeedleAboutThePivot) {
    Frame(4000);
    const wxImage image = Draw();
    // Band 0 (0 to 2400 of 8000) from 225 to 252 degrees, between 200 and 220 pixels out;
    // inside the arc the background.
    const wxPoint band = AnalogAt(236, 210), inside = AnalogAt(236, 180);
    EXPECT_TRUE(GaugeNear(image, band.x, band.y, kGreen)) << GaugePixel(image, band.x, band.y);
    EXPECT_TRUE(GaugeNear(image, inside.x, inside.y, kBlack))
        << GaugePixel(image, inside.x, inside.y);
    const wxPoint past = AnalogAt(260, 210);
    EXPECT_TRUE(GaugeNear(image, past.x, past.y, kBlack)) << GaugePixel(image, past.x, past.y);
    // The arc in the outline colour between two ticks.
    const wxPoint arc = AnalogAt(281, 200);
    EXPECT_GT(GaugeCount(image, wxRect(arc.x - 2, arc.y - 2, 5, 5), kOutline, 30), 2);
    // 4000 points the main needle straight up from the pivot, over the value texts.
    EXPECT_TRUE(GaugeNear(image, 250, 350, kNeedleFill)) << GaugePixel(image, 250, 350);
    EXPECT_TRUE(GaugeNear(image, 250, 400, kNeedleFill)) << GaugePixel(image, 250, 400);
    const wxPoint aside = AnalogAt(250, 120);
    EXPECT_FALSE(GaugeNear(image, aside.x, aside.y, kNeedleFill, 60))
        << GaugePixel(image, aside.x, aside.y);
    // The pivot disc, cut at the area's bottom edge.
    EXPECT_TRUE(GaugeNear(image, 250, 440, kNeedleFill)) << GaugePixel(image, 250, 440);
    EXPECT_EQ(AnalogChangedOutside(image, wxRect(50, 50, 400, 400)), 0);
    EXPECT_TRUE(SaveGaugeScreenshot(image, "analog_meter.png"));
}

// A pivot below the area with a large disc, long ticks and labels far out: whatever falls
// outside the area is cut, on both layers, and the DC's clipping is given back.
TEST_F(AnalogGaugeTest, NothingIsDrawnOutsideTheArea) {
    Frame(6000);
    GaugeInfo& info = gauge_.GetGaugeInfo();
    info.analog_meter_offset_y = 10;
    info.analog_meter_sweep = 160;
    info.needles[kGaugeNeedleCurrent].width = 100;
    info.ticks[kGaugeTicksLarge].tick_length = 80;
    info.tick_number_width = 0;
    info.draw_outer_border = true;
    // The pivot (250, 489) below the area, its disc across the area's bottom edge.
    ASSERT_EQ(GetAnalogMeterPivot(info), (DashPoint{250, 489}));
    ASSERT_EQ(AnalogPivotBox(info), (DashRect{200, 439, 100, 100}));

    wxMemoryDC& dc = canvas_->dc();
    DrawAnalogMeterStatic(dc, gauge_);
    DrawAnalogMeterDynamic(dc, gauge_);
    wxImage image = canvas_->Image();
    EXPECT_EQ(AnalogChangedOutside(image, wxRect(50, 50, 400, 400)), 0);
    // Inside, the arc, the needle and the disc are there.
    EXPECT_GT(GaugeCount(image, wxRect(50, 50, 400, 400), kOutline, 30), 100);
    EXPECT_GT(GaugeCount(image, wxRect(50, 50, 400, 400), kNeedleFill, 30), 100);
    EXPECT_TRUE(GaugeNear(image, 250, 445, kNeedleFill)) << GaugePixel(image, 250, 445);
    // A line outside the area drawn afterwards shows: the clipping is gone again.
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(10, 10, 10, 20);
    image = canvas_->Image();
    EXPECT_TRUE(GaugeNear(image, 10, 15, kBlack)) << GaugePixel(image, 10, 15);

    // Through the item on a fresh canvas, the same.
    canvas_ = std::make_unique<GaugeCanvas>(500, 500);
    image = Draw();
    EXPECT_EQ(AnalogChangedOutside(image, wxRect(50, 50, 400, 400)), 0);
}

TEST_F(AnalogGaugeTest, PrintOptionsWhitenTheBackgroundAndBlackenArcAndTicks) {
    const wxPoint arc = AnalogAt(281, 200);
    const wxRect arcBox(arc.x - 2, arc.y - 2, 5, 5);
    // Large tick 5 runs up from the arc's top, 30 pixels long.
    const wxRect tick(249, 222, 3, 26);
    const wxPoint band = AnalogAt(236, 210);
    wxImage image = Draw();
    EXPECT_GT(GaugeCount(image, tick, kWhite, 30), 40);

    image = Draw(true, true, false);
    EXPECT_TRUE(GaugeNear(image, 52, 52, kWhite)) << GaugePixel(image, 52, 52);
    const wxPoint inside = AnalogAt(236, 180);
    EXPECT_TRUE(GaugeNear(image, inside.x, inside.y, kWhite))
        << GaugePixel(image, inside.x, inside.y);
    EXPECT_TRUE(GaugeNear(image, band.x, band.y, kGreen)) << GaugePixel(image, band.x, band.y);

    image = Draw(true, false, true);
    EXPECT_TRUE(GaugeNear(image, 52, 52, kBlack)) << GaugePixel(image, 52, 52);
    EXPECT_EQ(GaugeCount(image, arcBox, kOutline, 30), 0);
    EXPECT_EQ(GaugeCount(image, tick, kWhite, 30), 0);
    // On white paper the black arc and tick show.
    image = Draw(true, true, true);
    EXPECT_GT(GaugeCount(image, arcBox, kBlack, 30), 2);
    EXPECT_GT(GaugeCount(image, tick, kBlack, 30), 40);

    image = Draw();
    EXPECT_GT(GaugeCount(image, arcBox, kOutline, 30), 2);
}

TEST_F(AnalogGaugeTest, PivotAboveTheAreaHangsTheArcBelow) {
    GaugeInfo& info = gauge_.GetGaugeInfo();
    info.center_point_angle = 270;
    info.draw_outer_border = true;
    Frame(2000);
    const wxImage image = Draw();
    // The arc's middle at (250, 250), the outer border 30 pixels further down; the band at the
    // scale's start lies on the right now, below the pivot (250, 51).
    EXPECT_GT(GaugeCount(image, wxRect(246, 247, 9, 7), kOutline, 30), 3);
    EXPECT_GT(GaugeCount(image, wxRect(246, 277, 9, 7), kOutline, 30), 3);
    const double a = (45 + 13) * M_PI / 180;
    const int bx = static_cast<int>(250 + 210 * std::cos(a)),
              by = static_cast<int>(51 + 210 * std::sin(a));
    EXPECT_TRUE(GaugeNear(image, bx, by, kGreen)) << GaugePixel(image, bx, by);
    EXPECT_TRUE(SaveGaugeScreenshot(image, "analog_meter_hanging.png"));
}

}  // namespace
