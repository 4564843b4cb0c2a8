/*
 * Turns a gauge's settings and a parameter's readings into the numbers and texts that get drawn.
 * ReadGaugeTextValues takes one snapshot of the parameter, from which GaugeNeedleValue and
 * GaugeAreaText then pick, so needles and texts built from the same snapshot agree. The other
 * functions keep counts, fractions, bands and coordinates within bounds, even for zero ranges or
 * values that are not numbers.
 */
#include "gauges/core/gauge_rules.h"

#include <algorithm>
#include <cmath>

#include "dashboards/core/item_format.h"

uint32_t BoundedTickCount(uint32_t count) { return std::min(count, kGaugeMaxTickCount); }

GaugeTextValues ReadGaugeTextValues(const DashboardParameter& parameter) {
    GaugeTextValues values;
    values.title = parameter.GetTitleText();
    values.units = parameter.GetUnitsText();
    values.currentText = parameter.GetCurrentValueText();
    values.current = parameter.GetCurrentValue();
    values.minimum = parameter.GetMinimumValue();
    values.maximum = parameter.GetMaximumValue();
    values.average = parameter.GetAverageValue();
    return values;
}

bool GaugeAreaHasSize(const GaugeInfo& gauge) {
    return gauge.area.width > 0 && gauge.area.height > 0;
}

double GaugeNeedleValue(const GaugeTextValues& values, int needle) {
    switch (needle) {
        case kGaugeNeedleMin: return values.minimum;
        case kGaugeNeedleMax: return values.maximum;
        case kGaugeNeedleAverage: return values.average;
        default: return values.current;
    }
}

double GaugeNeedleFraction(const GaugeInfo& gauge, double value) {
    const double range = gauge.range_maximum - gauge.range_minimum;
    // Leaving here keeps the division below from running on a zero or infinite range.
    if (!std::isfinite(range) || range == 0) return 0;
    if (value > gauge.range_maximum) value = gauge.range_maximum;
    // The negated test also catches a value that is not a number, which fails every ordered
    // comparison. With the minimum above the maximum it pulls all values to the minimum, giving 0.
    if (!(value >= gauge.range_minimum)) value = gauge.range_minimum;
    const double fraction = (value - gauge.range_minimum) / range;
    return std::isfinite(fraction) ? fraction : 0;
}

bool GaugeBandIsDrawn(const GaugeInfo& gauge, int band) {
    const ColorBandInfo& b = gauge.color_bands[band];
    const double range = gauge.range_maximum - gauge.range_minimum;
    if (!std::isfinite(range) || !(range > 0)) return false;
    return b.active && b.range_maximum > b.range_minimum &&
           b.range_minimum >= gauge.range_minimum && b.range_maximum <= gauge.range_maximum;
}

double GaugeTickLabelValue(const GaugeInfo& gauge, uint32_t i, uint32_t count) {
    if (count == 0) return gauge.range_minimum;
    // For 0 to 8000 with count 8 and multiplier 1000, tick 3 is 3000 and its label value 3.
    const double value =
        gauge.range_minimum + i * (gauge.range_maximum - gauge.range_minimum) / count;
    if (gauge.gauge_multiplier == 0) return value;
    return value / gauge.gauge_multiplier;
}

wxString GaugeAreaText(const GaugeInfo& gauge, int area, const GaugeTextValues& values) {
    const wxString& format = gauge.text_areas[area].format;
    switch (area) {
        case kGaugeAreaTitle: return FormatItemText(format, values.title);
        case kGaugeAreaMultiplier:
            return FormatItemInteger(format, static_cast<int32_t>(gauge.gauge_multiplier));
        case kGaugeAreaUnits: return FormatItemText(format, values.units);
        case kGaugeAreaValue:
            // The digital gauge's format takes text, so it gets the value's text rather than the
            // double.
            if (gauge.gauge_type == kGaugeTypeDigital)
                return FormatItemText(format, values.currentText);
            return FormatItemDouble(format, values.current);
        case kGaugeAreaValueMax: return FormatItemDouble(format, values.maximum);
        case kGaugeAreaValueMin: return FormatItemDouble(format, values.minimum);
        case kGaugeAreaValueAverage: return FormatItemDouble(format, values.average);
        default: return wxString();
    }
}

wxString GaugeTickLabelText(const GaugeInfo& gauge, double labelValue) {
    return FormatItemDouble(gauge.text_areas[kGaugeAreaTickLabels].format, labelValue);
}

int32_t GaugeCoordinate(double value) {
    // A value that is not a number has to leave first, since converting it to an integer is
    // undefined. Infinities are caught by the limits below.
    if (std::isnan(value)) return 0;
    const double limit = kGaugeCoordinateLimit;
    return static_cast<int32_t>(std::max(-limit, std::min(limit, std::trunc(value))));
}
