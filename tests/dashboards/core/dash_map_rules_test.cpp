// The map item's rules without a display: the bin of a value, the statistics of a cell, the
// preview's ramp, the text and colour of a cell, the bin-edge labels, the map_info XML and the
// settings dialog's number and spin readings.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/xml/xml_helper_api.h"
#include "dashboards/core/dash_map_rules.h"
#include "tests/logging/core/pid_values_fixture.h"
#include "tests/session/core/session_core_fixture.h"

namespace {

using logviewtest::Utf8;
using sessiontest::ElementLines;
using sessiontest::XmlDoc;

// NaN makes each ordered comparison false, so a range test written as "below or above means
// outside" would let it through. The cases with this value guard against that.
constexpr double kMapNaN = std::numeric_limits<double>::quiet_NaN();

// Gives a colour as "red,green,blue", so that a failed comparison shows readable numbers.
std::string MapColourText(const DashColor& c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

// The statistics of a default map after each sample of values lands in the cell of (x, y).
DashMapStatistics MapSamples(const DashMapRecord& map, double x, double y,
                             const std::vector<double>& values) {
    // Reset comes first, as it sizes the arrays for this map's rows and columns. The values are
    // then added in their given order, which matters for the last value and for the running
    // average.
    DashMapStatistics statistics;
    statistics.Reset(map);
    for (double v : values) statistics.AddSample(map, x, y, v);
    return statistics;
}

TEST(DashMapBinTest, ValuesFallIntoTheirColumnsOrOutside) {
    const DashMapRecord map;  // 19 columns of 400 from 400 to 8000
    const struct {
        double x;
        int column;
    } cases[] = {
        {400.0, 0},
        {399.9, 0},
        {0.0, -1},
        {799.9, 0},
        {800.0, 1},
        {7999.9, 18},
        {8000.0, -1},
        {7600.0, 18},
        {1e300, -1},
        {-1e300, -1},
        {kMapNaN, -1},
        {8e9, -1},
        {std::numeric_limits<double>::infinity(), -1},
    };
    // The huge and non-finite inputs have to be turned away before the conversion to an integer,
    // because converting a double that does not fit is undefined behaviour in C++.
    for (const auto& c : cases) {
        EXPECT_EQ(c.column,
                  MapBin(c.x, map.column_minimum_range, map.column_maximum_range, map.column_count))
            << c.x;
    }
    // Over a zero-width range nothing is inside, the edge itself included.
    for (double x : {-1.0, 5.0, 5.0000001, 100.0}) EXPECT_EQ(-1, MapBin(x, 5.0, 5.0, 10)) << x;
    // No bins: nothing is inside.
    EXPECT_EQ(-1, MapBin(-0.1, 0.0, 10.0, 0));
    // Rows with the defaults: 20 rows of 5 from 0 to 100.
    const MapCell cell = MapCurrentCell(map, 1000.0, 37.0);
    // The column is (1000 - 400) / 400 = 1.5, cut to 1, and the row is 37 / 5 = 7.4, cut to 7.
    EXPECT_EQ(1, cell.column);
    EXPECT_EQ(7, cell.row);
    // The column is still valid here, but row 100 / 5 = 20 lies past the last row, 19. One axis
    // outside is enough to put the cell outside.
    EXPECT_FALSE(MapCurrentCell(map, 1000.0, 100.0).Inside());
}

TEST(DashMapStatisticsTest, SamplesOfOneCell) {
    const DashMapRecord map;
    // These are the indices that x = 1000 and y = 37 fall into; changing the position below means
    // changing them too.
    const int row = 7, column = 1;
    std::vector<double> values;
    // A hundred samples of 10 are followed by fifty that climb from 121 to 170. The jump right
    // after the hundredth sample makes a capped average differ clearly from a plain one.
    for (int i = 1; i <= 150; ++i) values.push_back(i <= 100 ? 10.0 : 20.0 + i);
    const DashMapStatistics statistics = MapSamples(map, 1000.0, 37.0, values);

    EXPECT_EQ(150.0, statistics.Get(kMapSampleCount, map, row, column)) << "never capped";
    EXPECT_EQ(170.0, statistics.Get(kMapLastValue, map, row, column));
    EXPECT_EQ(10.0, statistics.Get(kMapMinimum, map, row, column));
    EXPECT_EQ(170.0, statistics.Get(kMapMaximum, map, row, column));
    // Repeats the expected arithmetic sample by sample and in the same order, since rounding
    // depends on the order of the additions.
    double sum = 0, squares = 0, average = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        sum += values[i];
        squares += values[i] * values[i];
        // The first 100 give the exact mean; each later one weighs 1/100.
        const double n = i + 1 > 100 ? 100.0 : static_cast<double>(i + 1);
        // Sample 101 is the first with the fixed weight: (99 × 10 + 121) / 100 = 11.11. An
        // uncapped mean would give (1000 + 121) / 101 = 11.10, so the gap opens slowly and needs
        // the many samples that follow.
        average = ((n - 1) * average + values[i]) / n;
    }
    EXPECT_DOUBLE_EQ(sum, statistics.Get(kMapSum, map, row, column));
    EXPECT_DOUBLE_EQ(squares, statistics.Get(kMapSumOfSquares, map, row, column));
    EXPECT_DOUBLE_EQ(average, statistics.Get(kMapAverage, map, row, column));
    // Not the plain mean of all 150 samples, which weights them equally.
    EXPECT_GT(std::fabs(average - sum / 150.0), 1.0);
    // The deviation is the population form, built from the stored sum and sum of squares and
    // divided by the count itself, not by the count less one.
    EXPECT_DOUBLE_EQ(std::sqrt((squares - sum * sum / 150.0) / 150.0),
                     statistics.Get(kMapDeviation, map, row, column))
        << "the deviation divides by the uncapped count";
    // Every other cell is untouched.
    EXPECT_EQ(0.0, statistics.Get(kMapSampleCount, map, row, column + 1));
    EXPECT_EQ(0.0, statistics.Get(kMapSampleCount, map, row + 1, column));
}

TEST(DashMapStatisticsTest, FirstSamplesSetTheExtremesAndOutsideRecordsNothing) {
    const DashMapRecord map;
    // A first sample must set both extremes. If they merely competed with a cell that starts at 0,
    // -5 would leave the maximum at 0 and 3.5 would leave the minimum at 0.
    for (double first : {-5.0, 0.0, 3.5}) {
        const DashMapStatistics statistics = MapSamples(map, 500.0, 1.0, {first});
        EXPECT_EQ(first, statistics.Get(kMapMinimum, map, 0, 0)) << first;
        EXPECT_EQ(first, statistics.Get(kMapMaximum, map, 0, 0)) << first;
        EXPECT_EQ(0.0, statistics.Get(kMapDeviation, map, 0, 0)) << first;
    }
    // Equal samples whose radicand rounds below zero still have a deviation of 0.
    const DashMapStatistics equal = MapSamples(map, 500.0, 1.0, {0.1, 0.1, 0.1});
    // The square root of a slightly negative radicand would be NaN, which compares unequal to 0
    // and would also reach the cell's text.
    EXPECT_EQ(0.0, equal.Get(kMapDeviation, map, 0, 0));

    DashMapStatistics statistics;
    statistics.Reset(map);
    // The last value is -1 and not 399, because 399 still cuts to column 0. For -1 the bin is -401
    // / 400, which cuts to -1 and is outside.
    for (double x : {8000.0, kMapNaN, 1e300, 399.0 - 400.0}) {
        EXPECT_FALSE(statistics.AddSample(map, x, 1.0, 9.0).Inside()) << x;
    }
    // Here the column is valid and the row is not: -5 / 5 is exactly -1. A y of -4.9 would still
    // fall into row 0.
    EXPECT_FALSE(statistics.AddSample(map, 500.0, -5.0, 9.0).Inside());
    // Adds up the counts of all cells, so a rejected sample that landed in some other cell would
    // be noticed as well.
    double recorded = 0;
    for (int row = 0; row < map.row_count; ++row) {
        for (int column = 0; column < map.column_count; ++column)
            recorded += statistics.Get(kMapSampleCount, map, row, column);
    }
    EXPECT_EQ(0.0, recorded);
    // The cell count is 19 × 20 = 380 and comes from Reset alone; the rejected samples do not
    // change it.
    EXPECT_EQ(380u, statistics.Count());
}

// The demo fill leaves the outer ring of cells empty and gives the inner ones a value that rises
// with the cell's number, counted row by row from the minimum to the maximum value.
TEST(DashMapStatisticsTest, DemoDataRampsTheInnerCells) {
    DashMapRecord map;
    map.column_count = 5;
    map.row_count = 4;
    map.minimum_value = 10.0;
    map.maximum_value = 50.0;
    DashMapStatistics statistics;
    statistics.Reset(map);
    // Filling comes after Reset, which lays out the cells for the changed size of 5 by 4.
    statistics.FillDemoData(map);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column) {
            const bool inner = row >= 1 && row <= 2 && column >= 1 && column <= 3;
            // Cell (1, 1) has number 1 × 5 + 1 = 6, so its value is 10 + 6 / 20 × 40 = 22. The
            // divisor is the number of all cells, not of the inner ones.
            const double value = 10.0 + (row * 5 + column) / 20.0 * 40.0;
            EXPECT_EQ(inner ? 1.0 : 0.0, statistics.Get(kMapSampleCount, map, row, column))
                << row << "," << column;
            // Runs over the statistics from the last value on and leaves out the sample count,
            // which is checked above. All of them receive the same value, even the sum and the
            // deviation, so any statistic chosen for display shows the ramp. A new enumerator has
            // to stay before kMapStatisticCount to be covered.
            for (int s = kMapLastValue; s < kMapStatisticCount; ++s) {
                EXPECT_DOUBLE_EQ(inner ? value : 0.0,
                                 statistics.Get(static_cast<MapStatistic>(s), map, row, column))
                    << row << "," << column << " array " << s;
            }
        }
    }
    EXPECT_EQ("", Utf8(MapCellText(map, statistics, 0, 2))) << "outer rows stay empty";
    EXPECT_EQ("22.0", Utf8(MapCellText(map, statistics, 1, 1)));
}

// The samples 4, 10 and 7 give a range of 10 - 4 = 6 and a deviation of the root of (165 - 441 /
// 3) / 3 = 6, which is 2.449 and prints as 2.4. The out-of-range types 7 and -3 must still show a
// number; 7.0 is both the last value and the average here.
TEST(DashMapCellTest, TextsOfEachShownStatistic) {
    DashMapRecord map;
    const DashMapStatistics statistics = MapSamples(map, 500.0, 1.0, {4.0, 10.0, 7.0});
    const struct {
        int32_t type;
        const char* text;
    } cases[] = {
        {kMapShowCount, "3.0"},
        {kMapShowLast, "7.0"},
        {kMapShowAverage, "7.0"},
        {kMapShowMinimum, "4.0"},
        {kMapShowMaximum, "10.0"},
        {kMapShowRange, "6.0"},
        {kMapShowDeviation, "2.4"},
        {7, "7.0"},
        {-3, "7.0"},
    };
    for (const auto& c : cases) {
        // The choice of statistic takes effect when the text is made, so the samples collected
        // before need no second pass.
        map.show_value_type = c.type;
        EXPECT_EQ(c.text, Utf8(MapCellText(map, statistics, 0, 0))) << c.type;
        // A cell without samples is blank even when the count is shown, instead of reading "0.0".
        EXPECT_EQ("", Utf8(MapCellText(map, statistics, 0, 1))) << "no samples: " << c.type;
    }

    // The format strings are data from the map and must not reach a printf-style call unchecked. A
    // conversion that does not fit one double, such as %d, %s or the starred width, would read a
    // wrong or absent argument. Those formats give a plain "7" instead. Text around a fitting
    // conversion is kept, and "100%%" has no conversion at all, so it prints as it stands.
    map.show_value_type = kMapShowAverage;
    const struct {
        const char* format;
        const char* text;
    } formats[] = {
        {"%1.1f", "7.0"}, {"100%%", "100%"}, {"%d", "7"},           {"%s%s", "7"},
        {"%*f", "7"},     {"%", "7"},        {"%.3e", "7.000e+00"}, {"v=%5.2f", "v= 7.00"},
    };
    for (const auto& f : formats) {
        map.cell_value_format_string = f.format;
        EXPECT_EQ(f.text, Utf8(MapCellText(map, statistics, 0, 0))) << f.format;
    }
    // A value that is not finite shows nothing.
    const DashMapStatistics infinite =
        MapSamples(map, 500.0, 1.0, {std::numeric_limits<double>::infinity()});
    map.cell_value_format_string = "%g";
    map.show_value_type = kMapShowLast;
    EXPECT_EQ("", Utf8(MapCellText(map, infinite, 0, 0)));
    // The same cell has one sample, and the count is finite although the stored value is not. The
    // rule applies to the number shown, not to the cell.
    map.show_value_type = kMapShowCount;
    EXPECT_EQ("1", Utf8(MapCellText(map, infinite, 0, 0)));
}

// The colour runs from minimum to median and from median to maximum as two separate blends, and
// values beyond the ends take the end colours. For 27.5 the position is (27.5 - 15) / (40 - 15) =
// 0.5, so green is 255 × 0.5 = 127.5, cut to 127. NaN takes the minimum colour.
TEST(DashMapCellTest, ColoursOnTheThreeColourScale) {
    DashMapRecord map;  // green 0, yellow 15, red 40
    map.show_value_type = kMapShowLast;
    const struct {
        double value;
        const char* colour;
    } cases[] = {
        {27.5, "255,127,0"}, {-5.0, "0,255,0"},  {kMapNaN, "0,255,0"}, {0.0, "0,255,0"},
        {15.0, "255,255,0"}, {7.5, "127,255,0"}, {40.0, "255,0,0"},    {1e9, "255,0,0"},
    };
    for (const auto& c : cases) {
        // Starts fresh statistics for each value, so that no earlier sample is left in the cell.
        const DashMapStatistics statistics = MapSamples(map, 500.0, 1.0, {c.value});
        EXPECT_EQ(c.colour, MapColourText(MapCellColour(map, statistics, 0, 0))) << c.value;
    }
    const DashMapStatistics one = MapSamples(map, 500.0, 1.0, {27.5});
    // An unusual colour is needed here, because the default empty colour is white and a wrong
    // fallback to white would pass.
    map.empty_cell_color = {9, 8, 7};
    EXPECT_EQ("9,8,7", MapColourText(MapCellColour(map, one, 0, 1))) << "no samples";
    map.show_value_type = kMapShowCount;
    // A count is not on the scale of the measured values, so the cell keeps the empty colour
    // although it has a sample.
    EXPECT_EQ("9,8,7", MapColourText(MapCellColour(map, one, 0, 0))) << "counts are shown";

    // A zero-width upper half gives its top colour, the maximum colour.
    map.show_value_type = kMapShowLast;
    map.median_value = map.maximum_value = 20.0;
    const DashMapStatistics top = MapSamples(map, 500.0, 1.0, {25.0});
    // The position within the upper half would divide by 20 - 20 = 0, so the case has to be
    // settled before the blend.
    EXPECT_EQ("255,0,0", MapColourText(MapCellColour(map, top, 0, 0)));

    // Positions outside 0 to 1 are held at the ends; -2 would otherwise push a channel out of its
    // range.
    EXPECT_EQ("0,0,0", MapColourText(BlendMapColour({0, 0, 0}, {255, 255, 255}, -2.0)));
    EXPECT_EQ("255,255,255", MapColourText(BlendMapColour({0, 0, 0}, {255, 255, 255}, 3.0)));
    // Channels are cut and not rounded: 20 × 0.495 = 9.9 gives 9.
    EXPECT_EQ("99,0,9", MapColourText(BlendMapColour({200, 0, 20}, {0, 0, 0}, 0.505)));
}

TEST(DashMapLabelTest, DefaultLabelsAndTheirFormats) {
    DashMapRecord map;
    std::vector<std::string> columns, rows;
    for (int k = 0; k < map.column_count; ++k) columns.push_back(Utf8(MapColumnLabel(map, k)));
    for (int r = 0; r < map.row_count; ++r) rows.push_back(Utf8(MapRowLabel(map, r)));
    const std::vector<std::string> expectedColumns = {"0.4", "0.8", "1.2", "1.6", "2.0",
                                                      "2.4", "2.8", "3.2", "3.6", "4.0",
                                                      "4.4", "4.8", "5.2", "5.6", "6.0",
                                                      "6.4", "6.8", "7.2", "7.6"};
    EXPECT_EQ(expectedColumns, columns);
    std::vector<std::string> expectedRows;
    // The default row format is %g, which prints whole numbers of this size without a decimal
    // point, just as std::to_string does for an int.
    for (int r = 0; r < 20; ++r) expectedRows.push_back(std::to_string(5 * r));
    EXPECT_EQ(expectedRows, rows);

    // The whole format is given up, not just its conversion, so the " rpm" disappears as well.
    map.column_label_format_string = "%d rpm";
    EXPECT_EQ("0.4", Utf8(MapColumnLabel(map, 0))) << "an integer conversion is replaced";
    // The multiplier is a divisor, so zero has to be caught before the division.
    map.column_multiplier = 0;
    EXPECT_EQ("", Utf8(MapColumnLabel(map, 1))) << "a zero multiplier shows nothing";
    // Row 19 starts at 19 × 5 = 95. The width of 3 pads it with one space, and the doubled percent
    // sign prints a single one.
    map.row_label_format_string = "%3.0f%%";
    EXPECT_EQ(" 95%", Utf8(MapRowLabel(map, 19)));
}

// A map that differs from the defaults in every stored member.
DashMapRecord MapSample() {
    DashMapRecord map;
    map.column_pid = {"SAE.RPM", 1};
    map.row_pid = {"SAE.LOAD_PCT", 0};
    map.cell_value_pid = {"SAE.MAF", 1};
    map.area = {3, 4, 250, 120};
    map.horizontal_alignment = 0;
    map.vertical_alignment = 2;
    map.cursor_size = 3;
    map.column_count = 12;
    map.column_size = 30;
    // The fractions used here, such as -1.25 and 90.125, are exact in binary and short in decimal,
    // so writing them as text and reading them back loses nothing.
    map.column_minimum_range = -1.25;
    map.column_maximum_range = 6000.5;
    map.column_multiplier = 100;
    map.column_label_format_string = "%.2f";
    map.row_count = 8;
    map.row_size = 18;
    map.row_minimum_range = 10.0;
    map.row_maximum_range = 90.125;
    map.row_multiplier = 10;
    map.row_label_format_string = "%e";
    // The colour channels run from 1 to 18 without a repeat, so swapped colours or swapped
    // channels cannot cancel out.
    map.background_color = {1, 2, 3};
    map.grid_text_color = {4, 5, 6};
    map.empty_cell_color = {7, 8, 9};
    map.minimum_value_color = {10, 11, 12};
    map.median_value_color = {13, 14, 15};
    map.maximum_color = {16, 17, 18};
    map.minimum_value = -3.5;
    map.median_value = 2.25;
    map.maximum_value = 77.0;
    map.show_value_type = 6;
    // The angle bracket has to be escaped in XML, which makes this string a test of the escaping
    // too.
    map.cell_value_format_string = "<%g>";
    return map;
}

// Turns a map into its written elements, one string per element, so that two maps can be compared
// without an equality operator for the record. A member that WriteMapInfoXml leaves out is
// invisible to this comparison.
std::vector<std::string> MapLines(const DashMapRecord& map) {
    XmlDoc doc;
    XmlElementHandle root = XmlCreateRootElement(doc.Handle(), "map");
    WriteMapInfoXml(root, map);
    return ElementLines(root);
}

// Fixes the element names, their nesting, their order and the text form of the defaults. Any
// change here alters the stored format that existing documents use.
TEST(DashMapXmlTest, WritesTheGoldenMapInfo) {
    // A parameter takes four lines: the member, its wrapper and the two values inside. The default
    // identifier is empty, so its line ends with the equals sign.
    const auto parameter = [](const std::string& member) {
        const std::string p = "map_info/" + member;
        return std::vector<std::string>{
            p + "=", p + "/dashboard_parameter=", p + "/dashboard_parameter/unique_id=",
            p + "/dashboard_parameter/unit_system=0"};
    };
    const auto colour = [](const std::string& member, int r, int g, int b) {
        const std::string p = "map_info/" + member;
        return std::vector<std::string>{
            p + "=", p + "/color_rgb=", p + "/color_rgb/red=" + std::to_string(r),
            p + "/color_rgb/green=" + std::to_string(g),
            p + "/color_rgb/blue=" + std::to_string(b)};
    };
    std::vector<std::string> expected = {"map_info="};
    // Appends in document order. The comparison is of whole lists, so the calls below have to
    // follow the order in which the members are written.
    const auto add = [&expected](const std::vector<std::string>& lines) {
        expected.insert(expected.end(), lines.begin(), lines.end());
    };
    add(parameter("column_pid"));
    add(parameter("row_pid"));
    add(parameter("cell_value_pid"));
    add({"map_info/area=",
         "map_info/area/rect=",
         "map_info/area/rect/x=50",
         "map_info/area/rect/y=50",
         "map_info/area/rect/width=400",
         "map_info/area/rect/height=400",
         "map_info/horizontal_alignment=2",
         "map_info/vertical_alignment=1",
         "map_info/cursor_size=1",
         "map_info/column_count=19",
         "map_info/column_size=25",
         "map_info/column_minimum_range=400",
         "map_info/column_maximum_range=8000",
         "map_info/column_multiplier=1000",
         "map_info/column_label_format_string=%1.1f",
         "map_info/row_count=20",
         "map_info/row_size=15",
         "map_info/row_minimum_range=0",
         "map_info/row_maximum_range=100",
         "map_info/row_multiplier=1",
         "map_info/row_label_format_string=%g"});
    add(colour("background_color", 255, 255, 255));
    add(colour("grid_text_color", 0, 0, 0));
    add(colour("empty_cell_color", 255, 255, 255));
    add(colour("minimum_value_color", 0, 255, 0));
    add(colour("median_value_color", 255, 255, 0));
    // This element is maximum_color, without the "value" that the names of the other two scale
    // colours carry.
    add(colour("maximum_color", 255, 0, 0));
    add({"map_info/minimum_value=0", "map_info/median_value=15", "map_info/maximum_value=40",
         "map_info/show_value_type=2", "map_info/cell_value_format_string=%1.1f"});
    EXPECT_EQ(expected, MapLines(DashMapRecord()));
}

TEST(DashMapXmlTest, RoundTripKeepsEveryMemberAreaIncluded) {
    const DashMapRecord written = MapSample();
    XmlDoc doc;
    XmlElementHandle root = XmlCreateRootElement(doc.Handle(), "map");
    WriteMapInfoXml(root, written);
    const std::unique_ptr<XmlDoc> reparsed = doc.Reparsed();
    // Starts from the defaults, from which the sample differs throughout, so an element that is
    // not read back leaves a visible difference.
    DashMapRecord read;
    // Ends the test if map_info was not found; the comparisons below would otherwise only report
    // the defaults.
    ASSERT_TRUE(ReadMapInfoXml(reparsed->Root(), read));
    EXPECT_EQ(written.area, read.area);
    EXPECT_EQ(MapLines(written), MapLines(read));
}

// Missing elements follow two rules. A missing parameter keeps what the record held, while missing
// numbers, strings, colours and the area become zero or empty. They do not return to the defaults
// of a new map.
TEST(DashMapXmlTest, MissingElementsAndClampedCounts) {
    // Only the column parameter, a count of 250 and a row count of -1.
    XmlDoc doc("<map><map_info><column_pid><dashboard_parameter><unique_id>SAE.VSS</unique_id>"
               "<unit_system>1</unit_system></dashboard_parameter></column_pid>"
               "<column_count>250</column_count><row_count>-1</row_count>"
               "<column_size>100000</column_size><row_size>-7</row_size>"
               "<cursor_size>2147483647</cursor_size></map_info></map>");
    // Starting from the filled sample is what tells the rules apart: a kept member shows the
    // sample's value, a cleared one shows zero, and the defaults would show as neither.
    DashMapRecord read = MapSample();
    ASSERT_TRUE(ReadMapInfoXml(doc.Root(), read));
    EXPECT_EQ("SAE.VSS", Utf8(read.column_pid.unique_id));
    EXPECT_EQ(1, read.column_pid.unit_system);
    EXPECT_EQ("SAE.LOAD_PCT", Utf8(read.row_pid.unique_id)) << "a missing parameter keeps";
    EXPECT_EQ("SAE.MAF", Utf8(read.cell_value_pid.unique_id));
    // Counts, sizes and the cursor size are held to 0 to 100 on reading: 250 and 100000 become
    // 100, and -1 and -7 become 0.
    EXPECT_EQ(100, read.column_count);
    EXPECT_EQ(0, read.row_count);
    EXPECT_EQ(100, read.column_size);
    EXPECT_EQ(0, read.row_size);
    EXPECT_EQ(100, read.cursor_size);
    EXPECT_EQ((DashRect{0, 0, 0, 0}), read.area);
    EXPECT_EQ(0, read.horizontal_alignment);
    EXPECT_EQ(0, read.column_multiplier);
    EXPECT_EQ(0.0, read.column_maximum_range);
    EXPECT_EQ(0.0, read.median_value);
    EXPECT_EQ(0, read.show_value_type);
    EXPECT_EQ("", Utf8(read.column_label_format_string));
    EXPECT_EQ("", Utf8(read.cell_value_format_string));
    EXPECT_EQ("0,0,0", MapColourText(read.background_color));
    EXPECT_EQ("0,0,0", MapColourText(read.maximum_color));

    // The clamped counts size the statistics: 100 × 0 cells, nothing to crash on.
    DashMapStatistics statistics;
    // Reset and AddSample have to cope with a map that has no rows. There is no cell to record
    // into, so the sample is reported as outside.
    statistics.Reset(read);
    EXPECT_EQ(0u, statistics.Count());
    EXPECT_FALSE(statistics.AddSample(read, 0.0, 0.0, 1.0).Inside());

    XmlDoc none("<map><table_info/></map>");
    DashMapRecord untouched = MapSample();
    // Without a map_info element the reader returns false before changing the record, so the
    // caller keeps its old map whole.
    EXPECT_FALSE(ReadMapInfoXml(none.Root(), untouched));
    EXPECT_EQ(MapLines(MapSample()), MapLines(untouched));
}

// Reads the longest decimal number at the start, after leading white space, and ignores the rest.
// An exponent without digits is dropped, so "2.5e" is 2.5. Unlike strtod it takes neither inf, nan
// nor hexadecimal: "0x10" stops after the 0. The comma is not a decimal sign, so "1,5" is 1.
TEST(DashMapDialogRulesTest, NumberAndSpinReadings) {
    const struct {
        const char* text;
        double value;
    } numbers[] = {
        {"", 0.0},     {"12abc", 12.0},  {"  -3.5", -3.5},      {"+7", 7.0}, {"1e3", 1000.0},
        {"2.5e", 2.5}, {"4e+x", 4.0},    {".5", 0.5},           {"5.", 5.0}, {"abc", 0.0},
        {"inf", 0.0},  {"nan", 0.0},     {"0x10", 0.0},         {"-", 0.0},  {".", 0.0},
        {"1,5", 1.0},  {"\t42\n", 42.0}, {"-0.25e-2", -0.0025},
    };
    for (const auto& n : numbers) EXPECT_DOUBLE_EQ(n.value, ReadMapNumber(n.text)) << n.text;

    // The text has six significant digits, so 1234567 becomes 1.23457e+06 and does not read back
    // as the same number.
    const struct {
        double value;
        const char* text;
    } texts[] = {
        {0.0, "0"}, {12.0, "12"}, {-3.5, "-3.5"}, {1e-5, "1e-05"}, {1234567.0, "1.23457e+06"}};
    for (const auto& t : texts) EXPECT_EQ(t.text, Utf8(MapNumberText(t.value))) << t.value;

    // The text is first read as a number, then held to 0 to 100 and cut to a whole one. So "1e9"
    // gives 100 and not 1, and "7.9" gives 7.
    const struct {
        const char* text;
        int32_t value;
    } spins[] = {{"250", 100}, {"", 0}, {"-1", 0}, {"42", 42}, {"7.9", 7}, {"x", 0}, {"1e9", 100}};
    for (const auto& s : spins) EXPECT_EQ(s.value, MapSpinValue(s.text)) << s.text;
    // NaN passes through a clamp made of comparisons and must not be converted to an integer, so
    // it needs an answer of its own, 0.
    EXPECT_EQ(0, ClampMapSetting(kMapNaN));
}

}  // namespace
