// The map item of a classic dashboard without a display: its record (three parameters, area,
// alignments, cursor, column and row bins, colours and value scale) with the map_info XML, the
// bin of a value, the per-cell statistics with their demonstration ramp, what a cell shows
// (text and colour on the three-colour scale), the bin-edge labels, and the map settings
// dialog's reading of its number and spin boxes.
#ifndef ORV_DASHBOARDS_CORE_DASH_MAP_RULES_H
#define ORV_DASHBOARDS_CORE_DASH_MAP_RULES_H

#include <array>
#include <cstdint>

#include <wx/string.h>

#include "base/arrays.h"
#include "base/xml/xml_handles.h"
#include "dashboards/core/dashboard_records.h"

// The statistic a cell shows, in its stored codes; any other code shows the average.
enum : int32_t {
    kMapShowCount = 0,
    kMapShowLast = 1,
    kMapShowAverage = 2,
    kMapShowMinimum = 3,
    kMapShowMaximum = 4,
    kMapShowRange = 5,
    kMapShowDeviation = 6,
};
// The largest count, size and cursor width the settings dialog and the readers accept.
constexpr int32_t kMapSettingLimit = 100;
// Beyond this many samples each new one enters the average with this weight's inverse.
constexpr double kMapAverageWeightLimit = 100.0;

// What a map item stores; the defaults describe an engine-speed by load map.
struct DashMapRecord {
    DashboardParameter column_pid;
    DashboardParameter row_pid;
    DashboardParameter cell_value_pid;
    DashRect area{50, 50, 400, 400};
    int32_t horizontal_alignment = 2;  // 0 left, 1 centred, else right
    int32_t vertical_alignment = 1;    // 0 top, 2 bottom, else centred
    int32_t cursor_size = 1;
    int32_t column_count = 19;
    int32_t column_size = 25;
    double column_minimum_range = 400.0;
    double column_maximum_range = 8000.0;
    int32_t column_multiplier = 1000;
    wxString column_label_format_string = "%1.1f";
    int32_t row_count = 20;
    int32_t row_size = 15;
    double row_minimum_range = 0.0;
    double row_maximum_range = 100.0;
    int32_t row_multiplier = 1;
    wxString row_label_format_string = "%g";
    DashColor background_color{255, 255, 255};
    DashColor grid_text_color{0, 0, 0};
    DashColor empty_cell_color{255, 255, 255};
    DashColor minimum_value_color{0, 255, 0};
    DashColor median_value_color{255, 255, 0};
    DashColor maximum_color{255, 0, 0};
    double minimum_value = 0.0;
    double median_value = 15.0;
    double maximum_value = 40.0;
    int32_t show_value_type = kMapShowAverage;
    wxString cell_value_format_string = "%1.1f";
};

// The bin of value among count bins from minimum to maximum: q = (value − minimum) /
// (maximum − minimum) × count, computed in double, is a bin only when −1 < q < count, and then
// bin trunc(q); -1 otherwise (NaN, an overflow and any value over a zero-width range included).
int MapBin(double value, double minimum, double maximum, int32_t count);

struct MapCell {
    int row = -1, column = -1;
    bool Inside() const { return row >= 0 && column >= 0; }
};
// The cell of a column value x and a row value y; a coordinate outside its bins is -1.
MapCell MapCurrentCell(const DashMapRecord& map, double x, double y);

// The eight per-cell arrays, one double per cell at row × column_count + column.
enum MapStatistic : int {
    kMapSampleCount = 0,
    kMapLastValue = 1,
    kMapAverage = 2,
    kMapMinimum = 3,
    kMapMaximum = 4,
    kMapSum = 5,
    kMapSumOfSquares = 6,
    kMapDeviation = 7,
};
constexpr int kMapStatisticCount = 8;

class DashMapStatistics {
public:
    // Every array refilled with row_count × column_count zeros.
    void Reset(const DashMapRecord& map);
    // The preview's ramp: each inner cell (not in the outermost rows and columns) has one
    // sample and the value minimum_value + i / cells × (maximum_value − minimum_value) in
    // every other array.
    void FillDemoData(const DashMapRecord& map);
    // Records v in the cell of x and y; the cell, or an outside one that recorded nothing.
    MapCell AddSample(const DashMapRecord& map, double x, double y, double v);

    // The value of one array at a cell; 0 outside the arrays.
    double Get(MapStatistic statistic, const DashMapRecord& map, int row, int column) const;
    uint32_t Count() const { return arrays_[0].Count(); }

private:
    double& At(MapStatistic statistic, uint32_t index) {
        return *arrays_[statistic].ItemPtr(index);
    }

    std::array<DoubleArray, kMapStatisticCount> arrays_;
};

// The shown statistic of a cell (the range for kMapShowRange, the average for unknown codes).
double MapShownValue(const DashMapRecord& map, const DashMapStatistics& statistics, int row,
                     int column);
// Empty without samples or for a value that is not finite; else the shown statistic (the
// count too, as a double) through the cell format.
wxString MapCellText(const DashMapRecord& map, const DashMapStatistics& statistics, int row,
                     int column);
// Each channel (1 − t) × a + t × b, limited to 0 … 255, truncated toward zero.
DashColor BlendMapColour(const DashColor& a, const DashColor& b, double t);
// The empty cell colour without samples or while counts are shown; else the shown value,
// limited to the scale (NaN at its minimum), blended within its half of the scale. A half of
// zero width gives the colour at its top.
DashColor MapCellColour(const DashMapRecord& map, const DashMapStatistics& statistics, int row,
                        int column);

// A format applied to one double, as the item formatter does (one double conversion or none,
// else "%g"); a value that is not finite shows nothing.
wxString FormatMapNumber(const wxString& format, double value);
// The lower edge of column bin k or row bin r divided by the multiplier, through the label
// format.
wxString MapColumnLabel(const DashMapRecord& map, int column);
wxString MapRowLabel(const DashMapRecord& map, int row);

// map_info inside parent; true when there was one. Each member comes from its element:
// missing parameters keep theirs, a missing area is zeros, numbers 0, texts empty and colours
// black; counts, sizes and the cursor are limited to 0 … kMapSettingLimit.
bool ReadMapInfoXml(XmlElementHandle parent, DashMapRecord& map);
// Appends map_info with its thirty members in the stored order.
void WriteMapInfoXml(XmlElementHandle parent, const DashMapRecord& map);

// The settings dialog's number boxes: leading white space skipped, the longest prefix that is
// a decimal number (sign, digits, point and fraction, exponent) read without the locale; 0 when
// the text does not start with one.
double ReadMapNumber(const wxString& text);
// "%g" of a number, without the locale's decimal mark.
wxString MapNumberText(double value);
// A count, size or cursor width limited to 0 … kMapSettingLimit.
int32_t ClampMapSetting(double value);
// What a typed spin-control text stores: the number it starts with, limited to the bounds.
int32_t MapSpinValue(const wxString& text);

#endif
