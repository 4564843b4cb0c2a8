/*
 * Holds a map's arithmetic apart from its drawing: x and y values pick a cell, the cell's running
 * statistics take the sample, and text and colour are then derived from the statistic the map
 * shows. The statistics lie in flat arrays indexed by row * column_count + column, so Reset must
 * follow a change of the row or column count before more samples are added. The rest carries the
 * map's settings to and from XML and turns typed text into numbers, limiting counts and sizes on
 * the way in.
 */
#include "dashboards/core/dash_map_rules.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include <locale.h>

#include "base/numeric_helpers.h"
#include "base/xml/xml_helper_api.h"
#include "dashboards/core/item_format.h"

namespace {

const char kMapInfoElement[] = "map_info";

bool MapIsDigit(char c) { return c >= '0' && c <= '9'; }

// Counts and sizes from a file pass the same limits as typed ones, so a negative number is read as
// 0.
int32_t MapReadSetting(XmlElementHandle info, const char* name) {
    return ClampMapSetting(XmlGetChildInt32(info, name));
}

wxString MapReadText(XmlElementHandle info, const char* name) {
    return wxString::FromUTF8(XmlGetChildText(info, name));
}

void MapWriteText(XmlElementHandle info, const char* name, const wxString& text) {
    // The UTF-8 buffer may be a temporary that ends with this statement, so its pointer must not
    // be kept for later use.
    XmlSetChildText(info, name, text.utf8_str().data());
}

void MapReadParameter(XmlElementHandle info, const char* name, DashboardParameter& parameter) {
    ReadParameterXml(XmlFindChildElement(info, name), parameter);
}

void MapWriteParameter(XmlElementHandle info, const char* name,
                       const DashboardParameter& parameter) {
    WriteParameterXml(AppendMemberXml(info, name), parameter);
}

// The lower edge of bin index of count bins from minimum to maximum, over the multiplier.
double MapBinEdge(double minimum, double maximum, int index, int32_t count, int32_t multiplier) {
    // Bin 3 of 16 from 0 to 8000 with multiplier 1000 gives 1500 / 1000 = 1.5. The division is
    // done in double, so a count or multiplier of 0 yields infinity or NaN instead of trapping,
    // and FormatMapNumber turns that into empty text.
    return (minimum + (maximum - minimum) * index / count) / multiplier;
}

double MapBlendChannel(uint8_t a, uint8_t b, double t) {
    const double value = (1.0 - t) * a + t * b;
    // The negated test sends NaN to 0 as well. Both limits matter because converting a double
    // outside the range of uint8_t is undefined.
    if (!(value > 0.0)) return 0.0;
    return value > 255.0 ? 255.0 : value;
}

// t within a half of the scale from bottom to top; a zero-width half is at its top.
double MapScalePosition(double value, double bottom, double top) {
    if (top == bottom) return 1.0;
    return (value - bottom) / (top - bottom);
}

}  // namespace

// From 0 to 8000 in 16 bins, 1600 gives q = 3.2 and bin 3. Truncation goes toward zero, so a value
// less than one bin width below the minimum lands in bin 0, while the maximum itself gives -1. An
// empty range makes q infinite or NaN, which also gives -1.
int MapBin(double value, double minimum, double maximum, int32_t count) {
    const double q = (value - minimum) / (maximum - minimum) * count;
    // Written so that NaN fails it as well.
    if (!(q > -1.0 && q < count)) return -1;
    const int bin = static_cast<int>(std::trunc(q));
    return bin < count ? bin : -1;
}

MapCell MapCurrentCell(const DashMapRecord& map, double x, double y) {
    MapCell cell;
    cell.column = MapBin(x, map.column_minimum_range, map.column_maximum_range, map.column_count);
    cell.row = MapBin(y, map.row_minimum_range, map.row_maximum_range, map.row_count);
    return cell;
}

void DashMapStatistics::Reset(const DashMapRecord& map) {
    // The product is taken in 64 bits so that two large counts cannot overflow an int. All arrays
    // get the same length, which lets a single index check against Count() cover every statistic.
    const int64_t cells =
        static_cast<int64_t>(ClampMapSetting(map.row_count)) * ClampMapSetting(map.column_count);
    DoubleArray zeros;
    for (int64_t i = 0; i < cells; ++i) zeros.Add(0.0);
    for (DoubleArray& array : arrays_) array = zeros;
}

// Fills the inner cells with a ramp and leaves the outermost rows and columns as they were, so
// call Reset first if those should be empty. With 4 rows and 5 columns scaled 0 to 100, cell (1,
// 1) has index 6 and gets 6 / 20 * 100 = 30.
void DashMapStatistics::FillDemoData(const DashMapRecord& map) {
    const double cells = static_cast<double>(map.column_count) * map.row_count;
    for (int row = 1; row < map.row_count - 1; ++row) {
        for (int column = 1; column < map.column_count - 1; ++column) {
            const uint32_t i = static_cast<uint32_t>(row * map.column_count + column);
            // Indexes only grow in this loop order, so the first one past the end means no later
            // cell fits either.
            if (i >= Count()) return;
            const double value =
                map.minimum_value + i / cells * (map.maximum_value - map.minimum_value);
            // A nonzero sample count is what makes MapCellText and MapCellColour treat the cell as
            // filled.
            At(kMapSampleCount, i) = 1.0;
            for (int statistic = kMapLastValue; statistic < kMapStatisticCount; ++statistic)
                At(static_cast<MapStatistic>(statistic), i) = value;
        }
    }
}

MapCell DashMapStatistics::AddSample(const DashMapRecord& map, double x, double y, double v) {
    const MapCell cell = MapCurrentCell(map, x, y);
    if (!cell.Inside()) return cell;
    const uint32_t i = static_cast<uint32_t>(cell.row * map.column_count + cell.column);
    // Reached when the arrays are shorter than the map's counts imply; the sample is then dropped
    // and a default cell returned.
    if (i >= Count()) return MapCell{};
    At(kMapLastValue, i) = v;
    // Read before the count is raised. Without it the zeros left by Reset would act as samples,
    // and a first value of 50 would keep a minimum of 0.
    const bool first = At(kMapSampleCount, i) == 0.0;
    if (first || v < At(kMapMinimum, i)) At(kMapMinimum, i) = v;
    if (first || v > At(kMapMaximum, i)) At(kMapMaximum, i) = v;
    const double count = At(kMapSampleCount, i) + 1.0;
    At(kMapSampleCount, i) = count;
    // Up to the limit this is the plain mean: an average of 10 over two samples followed by 16
    // gives (2 * 10 + 16) / 3 = 12. Past it the weight stays fixed, so the average follows recent
    // samples.
    const double n = count > kMapAverageWeightLimit ? kMapAverageWeightLimit : count;
    At(kMapAverage, i) = ((n - 1.0) * At(kMapAverage, i) + v) / n;
    At(kMapSum, i) += v;
    At(kMapSumOfSquares, i) += v * v;
    // The deviation uses the true count and covers all samples since Reset, unlike the limited
    // average. Samples 2 and 4 give (20 - 36 / 2) / 2 = 1, so a deviation of 1.
    const double sum = At(kMapSum, i);
    const double radicand = (At(kMapSumOfSquares, i) - sum * sum / count) / count;
    // Rounding can take the radicand of equal samples just below zero.
    At(kMapDeviation, i) = radicand > 0.0 ? std::sqrt(radicand) : 0.0;
    return cell;
}

double DashMapStatistics::Get(MapStatistic statistic, const DashMapRecord& map, int row,
                              int column) const {
    // The column needs its own upper check because the index would otherwise run into the next
    // row: with 5 columns, (0, 5) and (1, 0) share index 5. A row too far down is caught by
    // Count() instead.
    if (row < 0 || column < 0 || column >= map.column_count) return 0.0;
    const uint32_t i = static_cast<uint32_t>(row * map.column_count + column);
    return i < Count() ? *arrays_[statistic].ItemPtr(i) : 0.0;
}

double MapShownValue(const DashMapRecord& map, const DashMapStatistics& statistics, int row,
                     int column) {
    switch (map.show_value_type) {
        case kMapShowCount: return statistics.Get(kMapSampleCount, map, row, column);
        case kMapShowLast: return statistics.Get(kMapLastValue, map, row, column);
        case kMapShowMinimum: return statistics.Get(kMapMinimum, map, row, column);
        case kMapShowMaximum: return statistics.Get(kMapMaximum, map, row, column);
        case kMapShowRange:
            return statistics.Get(kMapMaximum, map, row, column) -
                   statistics.Get(kMapMinimum, map, row, column);
        case kMapShowDeviation: return statistics.Get(kMapDeviation, map, row, column);
        // The type comes from XML without a range check, so an unknown number falls through to the
        // average.
        default: break;
    }
    return statistics.Get(kMapAverage, map, row, column);
}

wxString MapCellText(const DashMapRecord& map, const DashMapStatistics& statistics, int row,
                     int column) {
    // Tested on the count, not the shown value, so a cell whose real value is 0 still gets text.
    if (statistics.Get(kMapSampleCount, map, row, column) == 0.0) return wxString();
    return FormatMapNumber(map.cell_value_format_string,
                           MapShownValue(map, statistics, row, column));
}

// t = 0 gives a and t = 1 gives b. Fractions are dropped, so halfway between 0 and 255 is 127;
// only red, green and blue are set.
DashColor BlendMapColour(const DashColor& a, const DashColor& b, double t) {
    DashColor colour;
    colour.red = static_cast<uint8_t>(MapBlendChannel(a.red, b.red, t));
    colour.green = static_cast<uint8_t>(MapBlendChannel(a.green, b.green, t));
    colour.blue = static_cast<uint8_t>(MapBlendChannel(a.blue, b.blue, t));
    return colour;
}

DashColor MapCellColour(const DashMapRecord& map, const DashMapStatistics& statistics, int row,
                        int column) {
    // Counts have no place on the value scale, so showing them paints every cell in the empty
    // colour.
    if (statistics.Get(kMapSampleCount, map, row, column) == 0.0 ||
        map.show_value_type == kMapShowCount)
        return map.empty_cell_color;
    double b = MapShownValue(map, statistics, row, column);
    // NaN has to be replaced before the comparisons below, since it would fail each of them.
    if (std::isnan(b) || b < map.minimum_value) b = map.minimum_value;
    if (b > map.maximum_value) b = map.maximum_value;
    // With a scale of 0, 50, 100 a value of 75 lies halfway from the median to the maximum colour.
    // The median itself belongs to this half, at position 0; if median and maximum coincide, the
    // position is 1 and the maximum colour is used.
    if (b >= map.median_value) {
        return BlendMapColour(map.median_value_color, map.maximum_color,
                              MapScalePosition(b, map.median_value, map.maximum_value));
    }
    return BlendMapColour(map.minimum_value_color, map.median_value_color,
                          MapScalePosition(b, map.minimum_value, map.median_value));
}

wxString FormatMapNumber(const wxString& format, double value) {
    if (!std::isfinite(value)) return wxString();
    return FormatItemDouble(format, value);
}

// An index equal to column_count is valid too and labels the upper end of the range.
wxString MapColumnLabel(const DashMapRecord& map, int column) {
    return FormatMapNumber(map.column_label_format_string,
                           MapBinEdge(map.column_minimum_range, map.column_maximum_range, column,
                                      map.column_count, map.column_multiplier));
}

wxString MapRowLabel(const DashMapRecord& map, int row) {
    return FormatMapNumber(map.row_label_format_string,
                           MapBinEdge(map.row_minimum_range, map.row_maximum_range, row,
                                      map.row_count, map.row_multiplier));
}

// Returns false with the map untouched when the parent has no map_info. Counts and sizes are
// limited, while multipliers, alignments and the shown type are taken as stored. The statistics
// are separate, so reset them after new counts are read.
bool ReadMapInfoXml(XmlElementHandle parent, DashMapRecord& map) {
    XmlElementHandle info = XmlFindChildElement(parent, kMapInfoElement);
    if (info == nullptr) return false;
    MapReadParameter(info, "column_pid", map.column_pid);
    MapReadParameter(info, "row_pid", map.row_pid);
    MapReadParameter(info, "cell_value_pid", map.cell_value_pid);
    ReadRectXml(XmlFindChildElement(info, "area"), map.area);
    map.horizontal_alignment = XmlGetChildInt32(info, "horizontal_alignment");
    map.vertical_alignment = XmlGetChildInt32(info, "vertical_alignment");
    map.cursor_size = MapReadSetting(info, "cursor_size");
    map.column_count = MapReadSetting(info, "column_count");
    map.column_size = MapReadSetting(info, "column_size");
    map.column_minimum_range = XmlGetChildDouble(info, "column_minimum_range");
    map.column_maximum_range = XmlGetChildDouble(info, "column_maximum_range");
    map.column_multiplier = XmlGetChildInt32(info, "column_multiplier");
    map.column_label_format_string = MapReadText(info, "column_label_format_string");
    map.row_count = MapReadSetting(info, "row_count");
    map.row_size = MapReadSetting(info, "row_size");
    map.row_minimum_range = XmlGetChildDouble(info, "row_minimum_range");
    map.row_maximum_range = XmlGetChildDouble(info, "row_maximum_range");
    map.row_multiplier = XmlGetChildInt32(info, "row_multiplier");
    map.row_label_format_string = MapReadText(info, "row_label_format_string");
    ReadColorMemberXml(info, "background_color", map.background_color);
    ReadColorMemberXml(info, "grid_text_color", map.grid_text_color);
    ReadColorMemberXml(info, "empty_cell_color", map.empty_cell_color);
    ReadColorMemberXml(info, "minimum_value_color", map.minimum_value_color);
    ReadColorMemberXml(info, "median_value_color", map.median_value_color);
    ReadColorMemberXml(info, "maximum_color", map.maximum_color);
    map.minimum_value = XmlGetChildDouble(info, "minimum_value");
    map.median_value = XmlGetChildDouble(info, "median_value");
    map.maximum_value = XmlGetChildDouble(info, "maximum_value");
    map.show_value_type = XmlGetChildInt32(info, "show_value_type");
    map.cell_value_format_string = MapReadText(info, "cell_value_format_string");
    return true;
}

// Child names must match those in ReadMapInfoXml, or a setting is lost on reload. Values go out
// unlimited; limiting happens on reading.
void WriteMapInfoXml(XmlElementHandle parent, const DashMapRecord& map) {
    XmlElementHandle info = XmlCreateElement(kMapInfoElement);
    MapWriteParameter(info, "column_pid", map.column_pid);
    MapWriteParameter(info, "row_pid", map.row_pid);
    MapWriteParameter(info, "cell_value_pid", map.cell_value_pid);
    WriteRectXml(AppendMemberXml(info, "area"), map.area);
    XmlSetChildInt32(info, "horizontal_alignment", map.horizontal_alignment);
    XmlSetChildInt32(info, "vertical_alignment", map.vertical_alignment);
    XmlSetChildInt32(info, "cursor_size", map.cursor_size);
    XmlSetChildInt32(info, "column_count", map.column_count);
    XmlSetChildInt32(info, "column_size", map.column_size);
    XmlSetChildDouble(info, "column_minimum_range", map.column_minimum_range);
    XmlSetChildDouble(info, "column_maximum_range", map.column_maximum_range);
    XmlSetChildInt32(info, "column_multiplier", map.column_multiplier);
    MapWriteText(info, "column_label_format_string", map.column_label_format_string);
    XmlSetChildInt32(info, "row_count", map.row_count);
    XmlSetChildInt32(info, "row_size", map.row_size);
    XmlSetChildDouble(info, "row_minimum_range", map.row_minimum_range);
    XmlSetChildDouble(info, "row_maximum_range", map.row_maximum_range);
    XmlSetChildInt32(info, "row_multiplier", map.row_multiplier);
    MapWriteText(info, "row_label_format_string", map.row_label_format_string);
    WriteColorMemberXml(info, "background_color", map.background_color);
    WriteColorMemberXml(info, "grid_text_color", map.grid_text_color);
    WriteColorMemberXml(info, "empty_cell_color", map.empty_cell_color);
    WriteColorMemberXml(info, "minimum_value_color", map.minimum_value_color);
    WriteColorMemberXml(info, "median_value_color", map.median_value_color);
    WriteColorMemberXml(info, "maximum_color", map.maximum_color);
    XmlSetChildDouble(info, "minimum_value", map.minimum_value);
    XmlSetChildDouble(info, "median_value", map.median_value);
    XmlSetChildDouble(info, "maximum_value", map.maximum_value);
    XmlSetChildInt32(info, "show_value_type", map.show_value_type);
    MapWriteText(info, "cell_value_format_string", map.cell_value_format_string);
    // The element joins the parent only once complete, so a return added above would leave it
    // unattached.
    XmlLinkChildElement(parent, info);
}

// Reads the longest decimal number at the start of the text and ignores the rest: "12.5abc" gives
// 12.5, "-.5" gives -0.5 and "1,5" gives 1. Text without a leading number gives 0.
double ReadMapNumber(const wxString& text) {
    const std::string s(text.utf8_str().data());
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' ||
                            s[i] == '\f' || s[i] == '\v'))
        ++i;
    const size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < s.size() && MapIsDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && MapIsDigit(s[i])) ++i, ++digits;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." or a
    // lone sign does not.
    if (digits == 0) return 0.0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t exponent = i + 1;
        if (exponent < s.size() && (s[exponent] == '+' || s[exponent] == '-')) ++exponent;
        // The exponent is taken only when a digit follows, so "3e" and "3e+" both read as 3.
        if (exponent < s.size() && MapIsDigit(s[exponent])) {
            i = exponent;
            while (i < s.size() && MapIsDigit(s[i])) ++i;
        }
    }
    // Only the checked prefix reaches strtod, so that "inf", "nan" and hex forms never do.
    const std::string number = s.substr(start, i - start);
    // The locale is passed explicitly, so the process locale does not decide which decimal
    // separator is accepted.
    return strtod_l(number.c_str(), nullptr, CNumericLocale());
}

wxString MapNumberText(double value) {
    // "%g": six significant digits, the shorter of the fixed and the exponent form.
    char buffer[64];
    // to_chars ignores the locale and writes no terminating zero, hence the explicit length below.
    // 1234567 becomes "1.23457e+06", which ReadMapNumber reads back as 1234570.
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 6);
    return wxString::FromUTF8(buffer, static_cast<size_t>(result.ptr - buffer));
}

int32_t ClampMapSetting(double value) {
    // NaN fails the test and becomes 0, like negative values. Checking the limit before the cast
    // keeps huge or infinite values from an undefined conversion; fractions are cut, so 3.9 gives
    // 3.
    if (!(value > 0.0)) return 0;
    return value > kMapSettingLimit ? kMapSettingLimit : static_cast<int32_t>(value);
}

// Typed text always yields a usable setting: "12.7" gives 12, while "-4" and "abc" give 0.
int32_t MapSpinValue(const wxString& text) { return ClampMapSetting(ReadMapNumber(text)); }
