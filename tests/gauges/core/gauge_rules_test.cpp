// The rules every gauge renderer shares: needle clamping, tick label values and the text of
// each text area through the checked formatter, whatever format a stored file holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gauges/core/dial_geometry.h"
#include "gauges/core/gauge_rules.h"

namespace {

GaugeInfo RulesDefaultGauge() {
    GaugeInfo gauge;
    SetGaugeDefaults(gauge);
    return gauge;
}

std::string RulesUtf8(const wxString& text) { return std::string(text.utf8_str()); }

TEST(GaugeRulesTest, NeedleValuesAreClampedIntoTheRange) {
    const GaugeInfo gauge = RulesDefaultGauge();
    const struct {
        double value, fraction;
    } cases[] = {{150, 1}, {-5, 0}, {0, 0}, {100, 1}, {25, 0.25}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(GaugeNeedleFraction(gauge, c.value), c.fraction) << c.value;
    EXPECT_EQ(DialNeedleGeometry(gauge, kGaugeNeedleCurrent, 150).points,
              DialNeedleGeometry(gauge, kGaugeNeedleCurrent, 100).points);
    EXPECT_EQ(DialNeedleGeometry(gauge, kGaugeNeedleCurrent, -5).points,
              DialNeedleGeometry(gauge, kGaugeNeedleCurrent, 0).points);

    GaugeTextValues values;
    values.current = 1;
    values.minimum = 2;
    values.maximum = 3;
    values.average = 4;
    EXPECT_EQ(GaugeNeedleValue(values, kGaugeNeedleCurrent), 1);
    EXPECT_EQ(GaugeNeedleValue(values, kGaugeNeedleMin), 2);
    EXPECT_EQ(GaugeNeedleValue(values, kGaugeNeedleMax), 3);
    EXPECT_EQ(GaugeNeedleValue(values, kGaugeNeedleAverage), 4);
}

TEST(GaugeRulesTest, TickLabelsAreDividedByTheMultiplier) {
    GaugeInfo gauge = RulesDefaultGauge();
    gauge.range_maximum = 8000;
    gauge.gauge_multiplier = 1000;
    std::vector<std::string> labels;
    for (const DialTick& tick : DialTickList(gauge))
        if (tick.label) labels.push_back(RulesUtf8(GaugeTickLabelText(gauge, tick.labelValue)));
    EXPECT_EQ(labels,
              (std::vector<std::string>{"0", "1", "2", "2", "3", "4", "5", "6", "6", "7", "8"}));

    // A multiplier of 0 labels the values undivided.
    gauge.gauge_multiplier = 0;
    std::vector<double> values;
    for (const DialTick& tick : DialTickList(gauge))
        if (tick.label) values.push_back(tick.labelValue);
    ASSERT_EQ(values.size(), 11u);
    for (size_t i = 0; i < values.size(); ++i) EXPECT_DOUBLE_EQ(values[i], 800.0 * i);

    // No labels while the tick-labels area is inactive.
    gauge.text_areas[kGaugeAreaTickLabels].active = false;
    for (const DialTick& tick : DialTickList(gauge)) EXPECT_FALSE(tick.label);
}

// Each area's format as a stored file may hold it: a format that suits the area's argument is
// applied, any other gives the plain value.
TEST(GaugeRulesTest, AreaTextsGoThroughTheCheckedFormatter) {
    GaugeTextValues values;
    values.title = "RPM";
    values.units = "rpm";
    values.currentText = "3012";
    values.current = 3012.4;
    values.maximum = 6000;
    values.minimum = 700;
    values.average = 2500.5;
    const struct {
        int area;
        const char* format;
        const char* text;
    } cases[] = {
        {kGaugeAreaValue, "%.0f", "3012"},
        {kGaugeAreaMultiplier, "x%d", "x10"},
        {kGaugeAreaTitle, "%s", "RPM"},
        {kGaugeAreaUnits, "(%s)", "(rpm)"},
        {kGaugeAreaValueMax, "Max: %.0f", "Max: 6000"},
        {kGaugeAreaValueMin, "Min: %.0f", "Min: 700"},
        {kGaugeAreaValueAverage, "Avg: %.1f", "Avg: 2500.5"},
        {kGaugeAreaValueMax, "100%%", "100%"},
        {kGaugeAreaTitle, "100%%", "100%"},
        // Formats that do not suit the argument: the plain value.
        {kGaugeAreaValue, "%s", "3012.4"},
        {kGaugeAreaValue, "%n", "3012.4"},
        {kGaugeAreaValue, "%f%f", "3012.4"},
        {kGaugeAreaValueMax, "%1$f", "6000"},
        {kGaugeAreaMultiplier, "%*d", "10"},
        {kGaugeAreaMultiplier, "%s", "10"},
        {kGaugeAreaMultiplier, "%f", "10"},
        {kGaugeAreaTitle, "%d", "RPM"},
        {kGaugeAreaTitle, "%s%s", "RPM"},
        {kGaugeAreaUnits, "%n", "rpm"},
        {kGaugeAreaValueAverage, "%.999f", "2500.5"},
    };
    for (const auto& c : cases) {
        GaugeInfo gauge = RulesDefaultGauge();
        gauge.text_areas[c.area].format = c.format;
        EXPECT_EQ(RulesUtf8(GaugeAreaText(gauge, c.area, values)), c.text)
            << "area " << c.area << " format " << c.format;
    }

    // The multiplier is formatted as a signed integer; the digital gauge's value area takes
    // the value's text.
    GaugeInfo gauge = RulesDefaultGauge();
    gauge.gauge_multiplier = 4294967295u;
    EXPECT_EQ(RulesUtf8(GaugeAreaText(gauge, kGaugeAreaMultiplier, values)), "x-1");
    gauge.gauge_type = kGaugeTypeDigital;
    gauge.text_areas[kGaugeAreaValue].format = "%s";
    EXPECT_EQ(RulesUtf8(GaugeAreaText(gauge, kGaugeAreaValue, values)), "3012");
    gauge.text_areas[kGaugeAreaValue].format = "%.0f";
    EXPECT_EQ(RulesUtf8(GaugeAreaText(gauge, kGaugeAreaValue, values)), "3012");

    // Tick labels: doubles.
    gauge = RulesDefaultGauge();
    for (const char* format : {"%s", "%n", "%f%f", "%*d", "%1$f"}) {
        gauge.text_areas[kGaugeAreaTickLabels].format = format;
        EXPECT_EQ(RulesUtf8(GaugeTickLabelText(gauge, 2.5)), "2.5") << format;
    }
    gauge.text_areas[kGaugeAreaTickLabels].format = "%.1f";
    EXPECT_EQ(RulesUtf8(GaugeTickLabelText(gauge, 2.5)), "2.5");
}

}  // namespace
