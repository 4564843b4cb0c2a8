// The gauge's description: the parameter it shows, its scale, its type (dial, digital, bar or
// analog meter) with the settings of each, five colour bands, four needles, three tick sets and
// eight text areas, with the defaults of a new gauge and the gauge_info element of layouts and
// gauge templates. Plain data: the item and its renderers live in gauges/.
#ifndef ORV_GAUGES_CORE_GAUGE_INFO_H
#define ORV_GAUGES_CORE_GAUGE_INFO_H

#include <cstdint>

#include "base/xml/xml_handles.h"
#include "dashboards/core/dashboard_records.h"

constexpr uint32_t kGaugeTypeDial = 0;
constexpr uint32_t kGaugeTypeDigital = 1;
constexpr uint32_t kGaugeTypeBar = 2;
constexpr uint32_t kGaugeTypeAnalogMeter = 3;

constexpr int kGaugeBandCount = 5;
constexpr int kGaugeNeedleCount = 4;
constexpr int kGaugeTickSetCount = 3;
constexpr int kGaugeTextAreaCount = 8;

// Needles: the current value and the log's minimum, maximum and average.
enum GaugeNeedleIndex {
    kGaugeNeedleCurrent,
    kGaugeNeedleMin,
    kGaugeNeedleMax,
    kGaugeNeedleAverage
};
enum GaugeTickSetIndex { kGaugeTicksLarge, kGaugeTicksMedium, kGaugeTicksSmall };
enum GaugeTextAreaIndex {
    kGaugeAreaTickLabels,
    kGaugeAreaTitle,
    kGaugeAreaMultiplier,
    kGaugeAreaUnits,
    kGaugeAreaValue,
    kGaugeAreaValueMax,
    kGaugeAreaValueMin,
    kGaugeAreaValueAverage,
};

// A coloured section of the scale between two values; its edges lie at inner_width and
// outer_width percent of the radius.
struct ColorBandInfo {
    bool active = false;
    double range_minimum = 0, range_maximum = 0;
    DashColor color;
    uint32_t inner_width = 0, outer_width = 0;
};

struct NeedleInfo {
    bool active = false;
    double width = 0;   // percent: the base's width (the main needle's also sizes the pivot)
    double length = 0;  // percent of the radius
    DashColor color;    // fill
    DashColor outline_color;
    uint32_t needle_type = 0;  // 0 triangle, any other value a line
};

// Large: the number of intervals; medium: ticks between two large ones; small: ticks between
// two neighbouring medium or large ones.
struct TickInfo {
    uint32_t tick_count = 0;
    uint32_t tick_length = 0;  // percent of the radius
    uint32_t tick_width = 0;   // pen width in pixels
    DashColor tick_color;
};

struct GaugeInfo {
    DashboardParameter parameter;
    uint32_t gauge_type = 0;
    double range_minimum = 0, range_maximum = 0;
    DashRect area;  // the gauge's pixel rectangle; the item's SetRect replaces it
    ColorBandInfo color_bands[kGaugeBandCount];
    NeedleInfo needles[kGaugeNeedleCount];
    TickInfo ticks[kGaugeTickSetCount];
    DashboardTextArea text_areas[kGaugeTextAreaCount];
    // The settings dialog's frame around single text areas; editing state, never stored.
    bool text_area_highlighted[kGaugeTextAreaCount] = {};
    uint32_t tick_number_width = 0;  // percent; the label offset of each type
    DashColor gauge_background_color, gauge_face_color, gauge_outline_color;
    uint32_t gauge_outline_width = 0;
    uint32_t gauge_multiplier = 0;          // tick labels are divided by it
    uint32_t margin = 0;                    // dial: degrees; bar: percent of the length
    bool highlight_all_text_areas = false;  // editing state, never stored
    double arc_start = 0, arc_sweep = 0;    // dial, degrees
    uint32_t border_offset = 0;             // dial and analog meter: pixels off the radius
    bool show_pivot = false;
    DashRectDouble bar_area;  // percent of area
    uint32_t bar_orientation = 0, direction = 0, bar_label_position = 0;
    double bar_start_position = 0;
    double analog_meter_radius = 0, center_point_angle = 0, analog_meter_sweep = 0;
    bool draw_outer_border = false;
    int32_t analog_meter_offset_x = 0, analog_meter_offset_y = 0;
};

// The defaults of a new gauge: a 0 to 100 dial on (50, 50, 400, 400).
void SetGaugeDefaults(GaugeInfo& gauge);

// Each sub-record reader takes its wrapper element (color_band_2, gauge_needle_max, ...); a
// missing wrapper, or one without the inner element, leaves the record unchanged, and inside
// it a missing child reads as 0, false or black.
void ReadColorBandXml(XmlElementHandle wrapper, ColorBandInfo& band);
void WriteColorBandXml(XmlElementHandle wrapper, const ColorBandInfo& band);
void ReadNeedleXml(XmlElementHandle wrapper, NeedleInfo& needle);
void WriteNeedleXml(XmlElementHandle wrapper, const NeedleInfo& needle);
void ReadTickXml(XmlElementHandle wrapper, TickInfo& ticks);
void WriteTickXml(XmlElementHandle wrapper, const TickInfo& ticks);

// Reads the gauge_info child of element; none leaves the gauge unchanged. A missing scalar
// reads as 0 or false, a missing colour as black, a missing area as zeros; missing wrapped
// records (parameter, bands, needles, ticks, text areas, bar area) stay as they were. Every
// highlight is cleared.
void ReadGaugeInfoXml(XmlElementHandle element, GaugeInfo& gauge);
// Appends a gauge_info with every stored field to element; highlights are not written.
void WriteGaugeInfoXml(XmlElementHandle element, const GaugeInfo& gauge);

#endif
