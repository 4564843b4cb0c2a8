// The digital gauge's texts: its value area shows the current value's own text (a number with
// its precision, or a text value), whatever format a hand-edited layout holds, while the
// maximum, minimum and average areas format doubles as on the other types.
#include <gtest/gtest.h>

#include <string>

#include "gauges/core/gauge_rules.h"

namespace {

std::string DigitalUtf8(const wxString& text) { return std::string(text.utf8_str()); }

GaugeTextValues DigitalValues(const char* currentText) {
    GaugeTextValues values;
    values.currentText = wxString::FromUTF8(currentText);
    values.current = 13.5;
    values.maximum = 6000.4;
    values.minimum = 0.25;
    values.average = 2500.5;
    return values;
}

TEST(DigitalTextTest, ValueAreaShowsTheValueTextWhateverItsFormat) {
    const struct {
        const char* currentText;
        const char* format;
        const char* shown;
    } cases[] = {
        // A number PID keeps its precision, a text PID its text.
        {"13.50", "%s", "13.50"},
        {"OPEN LOOP", "%s", "OPEN LOOP"},
        {"", "%s", ""},
        {"13.50", "%s km/h", "13.50 km/h"},
        {"13.50", "%8s", "   13.50"},
        // Formats for a number are not applied to the text: drawn plainly.
        {"13.50", "%.0f", "13.50"},
        {"OPEN LOOP", "%f", "OPEN LOOP"},
        {"13.50", "%d rpm", "13.50"},
        {"13.50", "%s%s", "13.50"},
        {"13.50", "%n", "13.50"},
    };
    for (const auto& c : cases) {
        GaugeInfo gauge;
        SetGaugeDefaults(gauge);
        gauge.gauge_type = kGaugeTypeDigital;
        gauge.text_areas[kGaugeAreaValue].format = c.format;
        EXPECT_EQ(DigitalUtf8(GaugeAreaText(gauge, kGaugeAreaValue, DigitalValues(c.currentText))),
                  c.shown)
            << c.currentText << " with " << c.format;
    }
}

TEST(DigitalTextTest, StatisticsAreasFormatDoublesAndOnlyTheDigitalValueTakesText) {
    GaugeInfo gauge;
    SetGaugeDefaults(gauge);
    gauge.gauge_type = kGaugeTypeDigital;
    gauge.text_areas[kGaugeAreaValueMin].format = "Min: %.2f";
    gauge.text_areas[kGaugeAreaValueAverage].format = "Avg: %.1f";
    const GaugeTextValues values = DigitalValues("13.50");
    EXPECT_EQ(DigitalUtf8(GaugeAreaText(gauge, kGaugeAreaValueMax, values)), "Max: 6000");
    EXPECT_EQ(DigitalUtf8(GaugeAreaText(gauge, kGaugeAreaValueMin, values)), "Min: 0.25");
    EXPECT_EQ(DigitalUtf8(GaugeAreaText(gauge, kGaugeAreaValueAverage, values)), "Avg: 2500.5");

    // Every other type formats the current value as a double.
    for (uint32_t type : {kGaugeTypeDial, kGaugeTypeBar, kGaugeTypeAnalogMeter}) {
        gauge.gauge_type = type;
        gauge.text_areas[kGaugeAreaValue].format = "%.0f";
        EXPECT_EQ(DigitalUtf8(GaugeAreaText(gauge, kGaugeAreaValue, values)), "14") << type;
    }
}

}  // namespace
