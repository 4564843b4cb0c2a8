// The digital gauge on a memory DC: the value area shows the current value's own text (a number
// with its precision, a text value), a number format from a hand-edited layout draws that text
// plainly, the statistics areas show doubles, and nothing but texts and the background is drawn.
#include <gtest/gtest.h>

#include <string>

#include "gauges/core/gauge_rules.h"
#include "gauges/virtual_gauge.h"
#include "tests/gauges/gauge_canvas_fixture.h"

namespace {

const Rgb kDigitalTicks{0, 200, 200}, kDigitalNeedleOutline{255, 255, 0};

std::string DigitalDrawn(const DashboardTextArea& area) {
    return std::string(area.cache.text.utf8_str());
}

// The default gauge made digital, every needle active and the ticks in a colour no text uses;
// the value and maximum areas opaque, so that their caches keep the texts drawn.
class DigitalGaugeTest : public GaugeItemFixture {
protected:
    void SetUp() override {
        GaugeItemFixture::SetUp();
        if (IsSkipped()) return;
        GaugeInfo& info = gauge_.GetGaugeInfo();
        info.gauge_type = kGaugeTypeDigital;
        info.text_areas[kGaugeAreaValue].format = "%s";
        info.text_areas[kGaugeAreaValue].transparent_background = false;
        for (NeedleInfo& needle : info.needles) needle.active = true;
        for (TickInfo& ticks : info.ticks) ticks.tick_color = DashColor{0, 200, 200};
    }
    DashboardTextArea& Area(int area) { return gauge_.GetGaugeInfo().text_areas[area]; }
};

TEST_F(DigitalGaugeTest, ValueAreaShowsTheValueTextOfNumberAndTextParameters) {
    GaugeInfo& info = gauge_.GetGaugeInfo();
    info.parameter.unique_id = "SAE.MAF";
    FrameOf({logviewtest::Number("SAE.MAF", 1.5, 13.5)});
    FrameOf({logviewtest::Number("SAE.MAF", 1.25, 11.25)});
    gauge_.SetDirty(true);
    Draw();
    // Metric with its two decimals; the maximum as a double through its own format.
    EXPECT_EQ(DigitalDrawn(Area(kGaugeAreaValue)), "11.25");
    EXPECT_EQ(DigitalDrawn(Area(kGaugeAreaValueMax)), "Max: 14");

    info.parameter.unit_system = 1;
    gauge_.SetDirty(true);
    Draw();
    EXPECT_EQ(DigitalDrawn(Area(kGaugeAreaValue)), "1.25");

    // A text parameter: its text unchanged; it has no maximum to show.
    info.parameter = DashboardParameter{"SAE.FUELSYS", 0};
    FrameOf({logviewtest::Text("SAE.FUELSYS", "OPEN LOOP", "OPEN LOOP")});
    gauge_.SetDirty(true);
    Draw();
    EXPECT_EQ(DigitalDrawn(Area(kGaugeAreaValue)), "OPEN LOOP");
    EXPECT_EQ(DigitalDrawn(Area(kGaugeAreaValueMax)), "Max: 0");
}

// A layout edited by hand: a number format on the value area draws the value's text plainly.
TEST_F(DigitalGaugeTest, NumberFormatOnTheValueAreaDrawsTheTextPlainly) {
    GaugeInfo& info = gauge_.GetGaugeInfo();
    info.parameter.unique_id = "SAE.MAF";
    FrameOf({logviewtest::Number("SAE.MAF", 1.5, 13.5)});
    for (const char* format : {"%.0f", "%f", "%d", "%.0f%s"}) {
        info.text_areas[kGaugeAreaValue].format = format;
        gauge_.SetDirty(true);
        Draw();
        EXPECT_EQ(DigitalDrawn(Area(kGaugeAreaValue)), "13.50") << format;
    }
    info.parameter = DashboardParameter{"SAE.FUELSYS", 0};
    FrameOf({logviewtest::Text("SAE.FUELSYS", "CLOSED", "CLOSED")});
    info.text_areas[kGaugeAreaValue].format = "%.0f";
    gauge_.SetDirty(true);
    Draw();
    EXPECT_EQ(DigitalDrawn(Area(kGaugeAreaValue)), "CLOSED");
}

TEST_F(DigitalGaugeTest, DrawsNoNeedleTickOrBand) {
    OnRpm();
    Frame(4000);
    const wxRect area(50, 50, 400, 400);
    wxImage image = Draw();
    EXPECT_EQ(GaugeCount(image, area, kGreen, 30), 0);
    EXPECT_EQ(GaugeCount(image, area, kNeedleFill, 30), 0);
    EXPECT_EQ(GaugeCount(image, area, kDigitalNeedleOutline, 30), 0);
    EXPECT_EQ(GaugeCount(image, area, kDigitalTicks, 30), 0);
    // No dial face where the dial's would be, only the background.
    EXPECT_TRUE(GaugeNear(image, 336, 300, kBlack)) << GaugePixel(image, 336, 300);
    // The background, and the value's text in its area.
    EXPECT_TRUE(GaugeNear(image, 52, 52, kBlack)) << GaugePixel(image, 52, 52);
    EXPECT_GT(GaugeCount(image, wxRect(50, 370, 200, 80), kWhite, 90), 100);
    EXPECT_EQ(DigitalDrawn(Area(kGaugeAreaValue)), "4000");
    EXPECT_TRUE(SaveGaugeScreenshot(image, "digital_gauge.png"));

    // The same settings as a dial draw all of them: the probes see what they look for.
    gauge_.GetGaugeInfo().gauge_type = kGaugeTypeDial;
    gauge_.GetGaugeInfo().color_bands[0].range_maximum = 2400;
    gauge_.SetDirty(true);
    image = Draw();
    EXPECT_GT(GaugeCount(image, area, kGreen, 30), 0);
    EXPECT_GT(GaugeCount(image, area, kNeedleFill, 30), 0);
    EXPECT_GT(GaugeCount(image, area, kDigitalTicks, 30), 0);
    EXPECT_TRUE(GaugeNear(image, 336, 300, kFace)) << GaugePixel(image, 336, 300);
}

TEST_F(DigitalGaugeTest, TransparentPrintoutWhitensTheBackground) {
    wxImage image = Draw(true, true, false);
    EXPECT_TRUE(GaugeNear(image, 52, 52, kWhite)) << GaugePixel(image, 52, 52);
    EXPECT_TRUE(GaugeNear(image, 250, 300, kWhite)) << GaugePixel(image, 250, 300);
    image = Draw();
    EXPECT_TRUE(GaugeNear(image, 52, 52, kBlack)) << GaugePixel(image, 52, 52);
}

}  // namespace
