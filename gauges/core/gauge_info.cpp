/*
 * Fills a gauge with the settings of a new one and moves its stored fields to and from a
 * gauge_info XML element. Bands, needles, tick sets and text areas are handled in loops, where
 * tables of element names tie each array index to its place in the XML. Bands, needles and tick
 * sets are nested twice: a numbered or named wrapper holds a generic inner element, which holds
 * the fields. Reading does not apply defaults itself, so whatever the gauge held before shows
 * through where a wrapped record is missing. Each reader and its writer must therefore agree on
 * names and nesting.
 */
#include "gauges/core/gauge_info.h"

#include "base/xml/xml_helper_api.h"

namespace {

// The position in each of these tables is the array index in GaugeInfo, and the strings are the
// stored form. Changing a string makes existing layouts lose that record on reading, and swapping
// two loads them into each other's slots.
const char* const kGaugeInfoBandNames[kGaugeBandCount] = {
    "color_band_0", "color_band_1", "color_band_2", "color_band_3", "color_band_4"};
// Same order as GaugeNeedleIndex: minimum before maximum.
const char* const kGaugeInfoNeedleNames[kGaugeNeedleCount] = {
    "gauge_needle_current", "gauge_needle_min", "gauge_needle_max", "gauge_needle_average"};
// Same order as GaugeTickSetIndex.
const char* const kGaugeInfoTickNames[kGaugeTickSetCount] = {"large_ticks", "medium_ticks",
                                                             "small_ticks"};
// Same order as GaugeTextAreaIndex. Here the maximum comes before the minimum, the reverse of the
// needles, so a needle's index cannot be turned into its text area's by adding a constant.
const char* const kGaugeInfoAreaNames[kGaugeTextAreaCount] = {
    "gauge_text_area_tick_labels", "gauge_text_area_title",        "gauge_text_area_multiplier",
    "gauge_text_area_units",       "gauge_text_area_value",        "gauge_text_area_value_max",
    "gauge_text_area_value_min",   "gauge_text_area_value_average"};

// Only the settings that differ between text areas; those they share are set in the loop of
// SetGaugeDefaults. The table below fills it by position, so a new or moved field means changing
// every row.
struct GaugeInfoAreaDefault {
    bool active;
    DashRectDouble area;
    int32_t horz, vert, minDigits;
    const char* format;
    bool transparent;
    DashColor background, text;
};

// One row per GaugeTextAreaIndex, boxes in percent of the gauge's area. Value and units share the
// bottom strip, left and right half. The average's box overlaps the value's, but it starts
// inactive. The tick-label row has no useful x and y, since the dial takes only its width and
// height and works out the corner for each tick. The formats expect a floating-point number for
// %.0f, a string for %s and an integer for %d.
const GaugeInfoAreaDefault kGaugeInfoAreaDefaults[kGaugeTextAreaCount] = {
    {true, {0, 0, 15, 10}, 4, 4, 3, "%.0f", true, {0, 0, 0}, {255, 255, 255}},
    {true, {25, 20, 50, 15}, 4, 3, 0, "%s", true, {0, 0, 0}, {255, 255, 255}},
    {true, {25, 35, 50, 10}, 4, 2, 0, "x%d", true, {0, 0, 0}, {255, 255, 255}},
    {true, {50, 80, 50, 20}, 0, 4, 0, "%s", true, {0, 0, 0}, {176, 176, 176}},
    {true, {0, 80, 50, 20}, 1, 4, 3, "%.0f", true, {0, 0, 0}, {255, 255, 255}},
    {true, {35, 70, 30, 10}, 4, 4, 3, "Max: %.0f", false, {128, 0, 0}, {255, 0, 0}},
    {false, {0, 0, 20, 8}, 4, 4, 3, "Min: %.0f", false, {0, 128, 0}, {0, 255, 0}},
    {false, {0, 80, 20, 8}, 4, 4, 3, "Avg: %.0f", false, {0, 0, 128}, {0, 0, 255}},
};

uint32_t GaugeInfoGetUInt(XmlElementHandle parent, const char* name) {
    return XmlGetChildUInt32(parent, name);
}

// Any non-zero stored value counts as true, while GaugeInfoSetBool writes only 1 or 0.
bool GaugeInfoGetBool(XmlElementHandle parent, const char* name) {
    return XmlGetChildBool(parent, name) != 0;
}

void GaugeInfoSetBool(XmlElementHandle parent, const char* name, bool value) {
    XmlSetChildBool(parent, name, value ? 1 : 0);
}

// The member's wrapper element holding what write puts into it, appended to parent.
template <typename Write>
void GaugeInfoWrapped(XmlElementHandle parent, const char* name, Write write) {
    // write runs before this call returns, which is why the callers' lambdas can capture loop
    // counters and records by reference.
    write(AppendMemberXml(parent, name));
}

}  // namespace

// Assigns every field of GaugeInfo, so it also resets a gauge that was in use. Call it before
// ReadGaugeInfoXml when records missing from the XML should end up at their defaults; called
// afterwards it would wipe what was read.
void SetGaugeDefaults(GaugeInfo& gauge) {
    gauge.parameter = DashboardParameter();
    gauge.gauge_type = kGaugeTypeDial;
    gauge.range_minimum = 0.0;
    gauge.range_maximum = 100.0;
    gauge.area = DashRect{50, 50, 400, 400};

    // Fields in order: active, range minimum and maximum, colour, inner and outer width. The
    // active bands cover 0 to 30, 80 to 90 and 90 to 100 of the scale and fill the outer tenth of
    // the radius, 180 to 200 pixels on a radius of 200. The two spare bands are empty but already
    // have widths, so they only need a range, a colour and the active flag.
    const ColorBandInfo bands[kGaugeBandCount] = {
        {true, 0, 30, {0, 192, 0}, 90, 100},   {true, 80, 90, {255, 160, 0}, 90, 100},
        {true, 90, 100, {255, 0, 0}, 90, 100}, {false, 0, 0, {0, 0, 0}, 90, 100},
        {false, 0, 0, {0, 0, 0}, 90, 100},
    };
    // Fields in order: active, width, length, fill, outline, type. Only the current value's needle
    // starts active; it is wider and longer than the other three, and all four are triangles.
    const NeedleInfo needles[kGaugeNeedleCount] = {
        {true, 30, 80, {128, 128, 0}, {255, 255, 0}, 0},
        {false, 20, 75, {0, 128, 0}, {0, 255, 0}, 0},
        {false, 20, 75, {128, 0, 0}, {255, 0, 0}, 0},
        {false, 20, 75, {0, 0, 128}, {0, 0, 255}, 0},
    };
    // Fields in order: count, length, width, colour. Ten large intervals with one medium tick in
    // each and no small ones make 11 large and 10 medium ticks.
    const TickInfo ticks[kGaugeTickSetCount] = {
        {10, 15, 2, {255, 255, 255}}, {1, 10, 1, {255, 255, 255}}, {0, 5, 1, {255, 255, 255}}};
    for (int i = 0; i < kGaugeBandCount; ++i) gauge.color_bands[i] = bands[i];
    for (int i = 0; i < kGaugeNeedleCount; ++i) gauge.needles[i] = needles[i];
    for (int i = 0; i < kGaugeTickSetCount; ++i) gauge.ticks[i] = ticks[i];

    for (int i = 0; i < kGaugeTextAreaCount; ++i) {
        const GaugeInfoAreaDefault& d = kGaugeInfoAreaDefaults[i];
        // A fresh record on each pass, assigned whole below, so a member not set here gets its own
        // initial value and nothing is left from the gauge's earlier text area.
        DashboardTextArea area;
        area.active = d.active;
        area.area = d.area;
        area.horz_justification = d.horz;
        area.vert_justification = d.vert;
        area.min_digits = d.minDigits;
        area.format = d.format;
        area.transparent_background = d.transparent;
        area.background_color = d.background;
        area.auto_size_font = true;
        area.rotation_angle = 0;
        area.font_info.face_name = "Arial";
        area.font_info.font_size = 24;
        area.font_info.font_color = d.text;
        area.font_info.font_style = 90;
        area.font_info.font_weight = 90;
        area.font_info.is_underline = false;
        gauge.text_areas[i] = area;
        gauge.text_area_highlighted[i] = false;
    }

    // For the dial this is a diameter in percent: half of it, 37.5, is the distance of the label
    // centres from the middle.
    gauge.tick_number_width = 75;
    gauge.gauge_background_color = DashColor{0, 0, 0};
    gauge.gauge_face_color = DashColor{64, 64, 64};
    gauge.gauge_outline_color = DashColor{224, 224, 224};
    gauge.gauge_outline_width = 2;
    // With the range of 0 to 100 the ten large intervals are labelled 0 to 10 instead of 0 to 100.
    gauge.gauge_multiplier = 10;
    gauge.margin = 10;
    gauge.highlight_all_text_areas = false;
    // Start 45 and sweep 270 run from screen angle 135, lower left, over the top to 405, lower
    // right. The open quarter is centred on straight down.
    gauge.arc_start = 45.0;
    gauge.arc_sweep = 270.0;
    gauge.border_offset = 0;
    gauge.show_pivot = true;
    // Bar and meter settings are filled in although the new gauge is a dial, so changing
    // gauge_type alone does not leave them at zero. This box is centred in the area: 120 by 360
    // pixels at (140, 20) within the default 400 by 400.
    gauge.bar_area = DashRectDouble{35, 5, 30, 90};
    gauge.bar_orientation = 1;
    gauge.direction = 0;
    gauge.bar_label_position = 0;
    gauge.bar_start_position = 0.0;
    gauge.analog_meter_radius = 100.0;
    gauge.center_point_angle = 90.0;
    gauge.analog_meter_sweep = 90.0;
    gauge.draw_outer_border = false;
    gauge.analog_meter_offset_x = 0;
    gauge.analog_meter_offset_y = 0;
}

// Once the inner element is found every field is replaced, not merged. An element holding nothing
// but an active flag turns a default band of 0 to 30 with widths 90 and 100 into one with zero
// range and zero widths.
void ReadColorBandXml(XmlElementHandle wrapper, ColorBandInfo& band) {
    XmlElementHandle element = XmlFindChildElement(wrapper, "color_band");
    if (element == nullptr) return;
    band.active = GaugeInfoGetBool(element, "active");
    band.range_minimum = XmlGetChildDouble(element, "range_minimum");
    band.range_maximum = XmlGetChildDouble(element, "range_maximum");
    ReadColorMemberXml(element, "color", band.color);
    band.inner_width = GaugeInfoGetUInt(element, "inner_width");
    band.outer_width = GaugeInfoGetUInt(element, "outer_width");
}

// Nothing is skipped for an inactive band, so its range, colour and widths survive being stored
// and read back.
void WriteColorBandXml(XmlElementHandle wrapper, const ColorBandInfo& band) {
    GaugeInfoWrapped(wrapper, "color_band", [&](XmlElementHandle e) {
        GaugeInfoSetBool(e, "active", band.active);
        XmlSetChildDouble(e, "range_minimum", band.range_minimum);
        XmlSetChildDouble(e, "range_maximum", band.range_maximum);
        WriteColorMemberXml(e, "color", band.color);
        XmlSetChildUInt32(e, "inner_width", band.inner_width);
        XmlSetChildUInt32(e, "outer_width", band.outer_width);
    });
}

// width matters beyond the needle itself: for the main needle DialPivotBox derives the pivot's
// size from it, so an element without a width also shrinks the pivot to nothing.
void ReadNeedleXml(XmlElementHandle wrapper, NeedleInfo& needle) {
    XmlElementHandle element = XmlFindChildElement(wrapper, "needle_info");
    if (element == nullptr) return;
    needle.active = GaugeInfoGetBool(element, "active");
    needle.width = XmlGetChildDouble(element, "width");
    needle.length = XmlGetChildDouble(element, "length");
    ReadColorMemberXml(element, "color", needle.color);
    ReadColorMemberXml(element, "outline_color", needle.outline_color);
    // Stored as the plain number, so a value above 1 is kept, though it counts as a line like 1
    // does.
    needle.needle_type = GaugeInfoGetUInt(element, "needle_type");
}

void WriteNeedleXml(XmlElementHandle wrapper, const NeedleInfo& needle) {
    GaugeInfoWrapped(wrapper, "needle_info", [&](XmlElementHandle e) {
        GaugeInfoSetBool(e, "active", needle.active);
        XmlSetChildDouble(e, "width", needle.width);
        XmlSetChildDouble(e, "length", needle.length);
        WriteColorMemberXml(e, "color", needle.color);
        WriteColorMemberXml(e, "outline_color", needle.outline_color);
        XmlSetChildUInt32(e, "needle_type", needle.needle_type);
    });
}

void ReadTickXml(XmlElementHandle wrapper, TickInfo& ticks) {
    XmlElementHandle element = XmlFindChildElement(wrapper, "tick_info");
    if (element == nullptr) return;
    // Taken as stored, without a limit; the dial bounds the count when it walks the ticks. A
    // missing count reads as 0, which for the large set means the dial draws no ticks at all.
    ticks.tick_count = GaugeInfoGetUInt(element, "tick_count");
    ticks.tick_length = GaugeInfoGetUInt(element, "tick_length");
    ticks.tick_width = GaugeInfoGetUInt(element, "tick_width");
    ReadColorMemberXml(element, "tick_color", ticks.tick_color);
}

void WriteTickXml(XmlElementHandle wrapper, const TickInfo& ticks) {
    GaugeInfoWrapped(wrapper, "tick_info", [&](XmlElementHandle e) {
        XmlSetChildUInt32(e, "tick_count", ticks.tick_count);
        XmlSetChildUInt32(e, "tick_length", ticks.tick_length);
        XmlSetChildUInt32(e, "tick_width", ticks.tick_width);
        WriteColorMemberXml(e, "tick_color", ticks.tick_color);
    });
}

// Children are looked up by name, so their order in the XML does not matter. When gauge_info is
// missing the return comes before anything is touched, and then the highlights are not cleared
// either.
void ReadGaugeInfoXml(XmlElementHandle element, GaugeInfo& gauge) {
    XmlElementHandle info = XmlFindChildElement(element, "gauge_info");
    if (info == nullptr) return;
    ReadParameterXml(XmlFindChildElement(info, "parameter_info"), gauge.parameter);
    gauge.gauge_type = GaugeInfoGetUInt(info, "gauge_type");
    gauge.range_minimum = XmlGetChildDouble(info, "range_minimum");
    gauge.range_maximum = XmlGetChildDouble(info, "range_maximum");
    // Unlike bar_area further down, which keeps its old value when missing, a missing area becomes
    // zeros, so a caller that needs a size has to set one afterwards.
    ReadRectXml(XmlFindChildElement(info, "area"), gauge.area);
    for (int i = 0; i < kGaugeBandCount; ++i)
        ReadColorBandXml(XmlFindChildElement(info, kGaugeInfoBandNames[i]), gauge.color_bands[i]);
    for (int i = 0; i < kGaugeNeedleCount; ++i)
        ReadNeedleXml(XmlFindChildElement(info, kGaugeInfoNeedleNames[i]), gauge.needles[i]);
    for (int i = 0; i < kGaugeTickSetCount; ++i)
        ReadTickXml(XmlFindChildElement(info, kGaugeInfoTickNames[i]), gauge.ticks[i]);
    for (int i = 0; i < kGaugeTextAreaCount; ++i) {
        ReadTextAreaXml(XmlFindChildElement(info, kGaugeInfoAreaNames[i]), gauge.text_areas[i]);
        // Cleared for every index, even when that text area's own element is missing and the rest
        // of the record stays.
        gauge.text_area_highlighted[i] = false;
    }
    // From here on plain values have no "missing" state: an element without arc_sweep, for
    // instance, gives a sweep of 0 and not the default 270. Writers therefore have to store each
    // of them.
    gauge.tick_number_width = GaugeInfoGetUInt(info, "tick_number_width");
    ReadColorMemberXml(info, "gauge_background_color", gauge.gauge_background_color);
    ReadColorMemberXml(info, "gauge_face_color", gauge.gauge_face_color);
    ReadColorMemberXml(info, "gauge_outline_color", gauge.gauge_outline_color);
    gauge.gauge_outline_width = GaugeInfoGetUInt(info, "gauge_outline_width");
    gauge.gauge_multiplier = GaugeInfoGetUInt(info, "gauge_multiplier");
    gauge.arc_start = XmlGetChildDouble(info, "arc_start");
    gauge.arc_sweep = XmlGetChildDouble(info, "arc_sweep");
    gauge.margin = GaugeInfoGetUInt(info, "margin");
    gauge.border_offset = GaugeInfoGetUInt(info, "border_offset");
    gauge.show_pivot = GaugeInfoGetBool(info, "show_pivot");
    ReadRectDoubleXml(XmlFindChildElement(info, "bar_area"), gauge.bar_area);
    gauge.bar_orientation = GaugeInfoGetUInt(info, "bar_orientation");
    gauge.direction = GaugeInfoGetUInt(info, "direction");
    gauge.bar_label_position = GaugeInfoGetUInt(info, "bar_label_position");
    gauge.bar_start_position = XmlGetChildDouble(info, "bar_start_position");
    gauge.analog_meter_radius = XmlGetChildDouble(info, "analog_meter_radius");
    gauge.center_point_angle = XmlGetChildDouble(info, "center_point_angle");
    gauge.analog_meter_sweep = XmlGetChildDouble(info, "analog_meter_sweep");
    gauge.draw_outer_border = GaugeInfoGetBool(info, "draw_outer_border");
    // The offsets are signed, unlike the other whole-number settings, because the meter can be
    // moved either way; the writer uses the signed call to match.
    gauge.analog_meter_offset_x = XmlGetChildInt32(info, "analog_meter_offset_x");
    gauge.analog_meter_offset_y = XmlGetChildInt32(info, "analog_meter_offset_y");
    gauge.highlight_all_text_areas = false;
}

// Builds the whole element apart from the document and attaches it at the end. It does not look
// for a gauge_info already under element, so the caller should pass one that has none.
void WriteGaugeInfoXml(XmlElementHandle element, const GaugeInfo& gauge) {
    XmlElementHandle info = XmlCreateElement("gauge_info");
    GaugeInfoWrapped(info, "parameter_info",
                     [&](XmlElementHandle w) { WriteParameterXml(w, gauge.parameter); });
    XmlSetChildUInt32(info, "gauge_type", gauge.gauge_type);
    XmlSetChildDouble(info, "range_minimum", gauge.range_minimum);
    XmlSetChildDouble(info, "range_maximum", gauge.range_maximum);
    GaugeInfoWrapped(info, "area", [&](XmlElementHandle w) { WriteRectXml(w, gauge.area); });
    // All five bands are written, active or not. Leaving one out would let the reading gauge keep
    // whatever band it had in that slot; the same holds for the needles, ticks and text areas
    // below.
    for (int i = 0; i < kGaugeBandCount; ++i) {
        GaugeInfoWrapped(info, kGaugeInfoBandNames[i],
                         [&](XmlElementHandle w) { WriteColorBandXml(w, gauge.color_bands[i]); });
    }
    for (int i = 0; i < kGaugeNeedleCount; ++i) {
        GaugeInfoWrapped(info, kGaugeInfoNeedleNames[i],
                         [&](XmlElementHandle w) { WriteNeedleXml(w, gauge.needles[i]); });
    }
    for (int i = 0; i < kGaugeTickSetCount; ++i) {
        GaugeInfoWrapped(info, kGaugeInfoTickNames[i],
                         [&](XmlElementHandle w) { WriteTickXml(w, gauge.ticks[i]); });
    }
    for (int i = 0; i < kGaugeTextAreaCount; ++i) {
        GaugeInfoWrapped(info, kGaugeInfoAreaNames[i],
                         [&](XmlElementHandle w) { WriteTextAreaXml(w, gauge.text_areas[i]); });
    }
    XmlSetChildUInt32(info, "tick_number_width", gauge.tick_number_width);
    WriteColorMemberXml(info, "gauge_background_color", gauge.gauge_background_color);
    WriteColorMemberXml(info, "gauge_face_color", gauge.gauge_face_color);
    WriteColorMemberXml(info, "gauge_outline_color", gauge.gauge_outline_color);
    XmlSetChildUInt32(info, "gauge_outline_width", gauge.gauge_outline_width);
    XmlSetChildUInt32(info, "gauge_multiplier", gauge.gauge_multiplier);
    XmlSetChildDouble(info, "arc_start", gauge.arc_start);
    XmlSetChildDouble(info, "arc_sweep", gauge.arc_sweep);
    XmlSetChildUInt32(info, "margin", gauge.margin);
    XmlSetChildUInt32(info, "border_offset", gauge.border_offset);
    GaugeInfoSetBool(info, "show_pivot", gauge.show_pivot);
    GaugeInfoWrapped(info, "bar_area",
                     [&](XmlElementHandle w) { WriteRectDoubleXml(w, gauge.bar_area); });
    XmlSetChildUInt32(info, "bar_orientation", gauge.bar_orientation);
    XmlSetChildUInt32(info, "direction", gauge.direction);
    XmlSetChildUInt32(info, "bar_label_position", gauge.bar_label_position);
    XmlSetChildDouble(info, "bar_start_position", gauge.bar_start_position);
    XmlSetChildDouble(info, "analog_meter_radius", gauge.analog_meter_radius);
    XmlSetChildDouble(info, "center_point_angle", gauge.center_point_angle);
    XmlSetChildDouble(info, "analog_meter_sweep", gauge.analog_meter_sweep);
    GaugeInfoSetBool(info, "draw_outer_border", gauge.draw_outer_border);
    XmlSetChildInt32(info, "analog_meter_offset_x", gauge.analog_meter_offset_x);
    XmlSetChildInt32(info, "analog_meter_offset_y", gauge.analog_meter_offset_y);
    // Until this call info belongs to no parent; without it everything written above would be
    // missing from the caller's tree.
    XmlLinkChildElement(element, info);
}
