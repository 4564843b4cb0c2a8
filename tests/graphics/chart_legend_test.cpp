// Chart legends: the grid places of both fill orders, the symbol and label areas of a cell,
// label fitting with "...", and the drawn box, symbols and labels.
#include "graphics/chart/chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/graphics/chart_dyno_fixture.h"
#include "tests/graphics/graphics_test_fixture.h"

namespace {

// Records the symbol rectangles it is asked to draw; the fill order is the test's.
class RecordingLegend : public ChartLegend {
public:
    explicit RecordingLegend(int fillOrder = 1) { fillOrder_ = fillOrder; }
    void DrawSymbol(cairo_t* cr, int width, int height, const ChartRect& rect,
                    const ChartLegendEntry& entry) override {
        symbols.push_back(rect);
        ChartLegend::DrawSymbol(cr, width, height, rect, entry);
    }
    std::vector<ChartRect> symbols;
};

void ExpectRect(const ChartRect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(x, r.x, 1e-9);
    EXPECT_NEAR(y, r.y, 1e-9);
    EXPECT_NEAR(w, r.width, 1e-9);
    EXPECT_NEAR(h, r.height, 1e-9);
}

TEST(ChartLegendTest, SevenAutomaticEntriesShowTheFirstFive) {
    Chart chart;
    ChartDataPidSeries series;
    auto* legend = new RecordingLegend;
    chart.AddLegend(legend);
    for (int i = 0; i < 7; ++i) {
        auto* entry = new ChartLegendEntry;
        entry->symbol = true;
        entry->series = &series;
        entry->label = "Entry";
        legend->AddEntry(entry);
    }
    TestSurface s(500, 500);
    cairo_scale(s.cr(), 5, 5);
    legend->DrawEntries(s.cr(), 500, 500);
    ASSERT_EQ(5u, legend->symbols.size());
    // One per row of a single column: cells 20 x 3 from (75, 5), inset 0.5: 19 x 2; the symbol
    // 2.8 x 2 shrunk by 20 % on every side.
    for (int i = 0; i < 5; ++i) {
        ExpectRect(legend->symbols[i], 75.5 + 0.56, 5.5 + 3 * i + 0.4, 1.68, 1.2);
    }
}

TEST(ChartLegendTest, GridWithoutRowsOrColumnsDrawsTheBoxOnly) {
    const uint32_t grids[][2] = {{0, 1}, {5, 0}, {0, 0}};
    for (const auto& grid : grids) {
        ChartDataPidSeries series;
        RecordingLegend legend;
        legend.SetRows(grid[0]);
        legend.SetColumns(grid[1]);
        auto* entry = new ChartLegendEntry;
        entry->symbol = true;
        entry->series = &series;
        entry->label = "Entry";
        legend.AddEntry(entry);
        WhiteCanvas c;
        legend.DrawEntries(c.s.cr(), 1000, 1000);
        EXPECT_TRUE(legend.symbols.empty());
        EXPECT_EQ(0xFFFFFFFFu, c.s.Pixel(850, 120));      // inside the white box: no label
        EXPECT_LT(c.Red(850, 50) + c.Red(850, 49), 400);  // its top border
    }
}

TEST(ChartLegendTest, PlacementTablesOfBothFillOrders) {
    struct Case {
        int fillOrder;
        uint32_t rows;
        uint32_t columns;
        std::vector<std::vector<int>> places;  // column, row of entries 0, 1, ...
    };
    const Case cases[] = {
        {1, 1, 2, {{0, 0}, {1, 0}}},
        {2, 2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {1, 2, 2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {1, 5, 1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
        {2, 1, 3, {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        RecordingLegend legend(c.fillOrder);
        legend.SetRows(c.rows);
        legend.SetColumns(c.columns);
        legend.SetX(10);
        legend.SetY(20);
        legend.SetWidth(40);
        legend.SetHeight(8);
        legend.SetCellMargin(0.5);
        double cw = 40.0 / c.columns;
        double ch = 8.0 / c.rows;
        for (size_t i = 0; i < c.places.size(); ++i) {
            SCOPED_TRACE(testing::Message()
                         << c.fillOrder << " " << c.rows << "x" << c.columns << " entry " << i);
            ExpectRect(legend.GetCellRect(static_cast<uint32_t>(i)), 10 + c.places[i][0] * cw + 0.5,
                       20 + c.places[i][1] * ch + 0.5, cw - 1, ch - 1);
        }
    }
}

TEST(ChartLegendTest, SymbolAndLabelAreasOfACell) {
    struct Case {
        ChartRect cell;
        double symbolWidth;
        double labelWidth;
    };
    const Case cases[] = {
        {{5, 6, 10, 2}, 2.8, 7.2},
        {{5, 6, 1.5, 2}, 1.5, 0},
        {{5, 6, 2, 2}, 2, 0},  // not wider than high: the whole width
    };
    for (const Case& c : cases) {
        ChartRect symbol = ChartLegend::GetSymbolRect(c.cell);
        ExpectRect(symbol, 5, 6, c.symbolWidth, 2);
        ChartRect label = ChartLegend::GetLabelRect(c.cell, symbol);
        ExpectRect(label, 5 + c.symbolWidth, 6, c.labelWidth, 2);
    }
}

TEST(ChartLegendTest, FitLabelShortensToAPrefixAndEllipsis) {
    TestSurface s(400, 400);
    cairo_scale(s.cr(), 4, 4);
    ChartTextItem item;
    item.GetTextStyle().SetSize(2, 2);
    item.SetHorzJustification(kJustifyLeft);
    const std::string full = "Maximum power of the run";
    item.SetText(full.c_str());
    double wide = item.Measure(s.cr(), 400, 400).width;
    ASSERT_GT(wide, 10);

    struct Case {
        const char* text;
        double width;
        bool shortened;
    };
    const Case cases[] = {
        {full.c_str(), wide + 0.01, false},
        {full.c_str(), wide / 2, true},
        {full.c_str(), 0, true},  // down to one character and "..."
        {"W", 0, false},          // one character stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        item.SetText(c.text);
        ChartLegend::FitLabel(s.cr(), 400, 400, &item, c.width);
        std::string shown = item.GetText().c_str();
        if (!c.shortened) {
            EXPECT_EQ(c.text, shown);
            continue;
        }
        ASSERT_GE(shown.size(), 4u);
        EXPECT_EQ("...", shown.substr(shown.size() - 3));
        std::string prefix = shown.substr(0, shown.size() - 3);
        EXPECT_EQ(0u, std::string(c.text).find(prefix));
        EXPECT_LT(prefix.size(), std::strlen(c.text));
        double measured = item.Measure(s.cr(), 400, 400).width;
        // It fits, or nothing shorter is left; one character more would not fit.
        if (prefix.size() > 1) {
            EXPECT_LE(measured, c.width);
        }
        if (c.width > 0) {
            item.SetText((std::string(c.text).substr(0, prefix.size() + 1) + "...").c_str());
            EXPECT_GT(item.Measure(s.cr(), 400, 400).width, c.width);
        }
    }
}

// The legend box over a white canvas of 1000 x 1000 (10 pixels per unit).
using LegendCanvas = WhiteCanvas;

TEST(ChartLegendTest, BoxShadowSymbolsAndTextOnlyLabels) {
    ChartDataPidSeries series;
    series.GetLineStyle().SetColor(RgbaColor(0, 0, 255, 255));
    series.GetLineStyle().SetWidth(0.5);
    RecordingLegend legend;
    legend.SetX(10);
    legend.SetY(10);
    legend.SetWidth(40);
    legend.SetHeight(10);
    legend.SetRows(2);
    auto* text = new ChartLegendEntry;
    text->label = "Text";
    legend.AddEntry(text);
    auto* line = new ChartLegendEntry;
    line->symbol = true;
    line->series = &series;
    line->label = "Line";
    legend.AddEntry(line);
    auto* box = new ChartLegendEntry;
    box->symbol = true;
    box->symbolKind = kLegendSymbolBox;
    box->series = &series;
    box->label = "Box";
    legend.AddEntry(box);
    auto* orphan = new ChartLegendEntry;  // a symbol entry without a series
    orphan->symbol = true;
    orphan->label = "Orphan";
    legend.AddEntry(orphan);
    legend.SetRows(4);
    legend.SetHeight(20);
    LegendCanvas c;
    legend.DrawEntries(c.s.cr(), 1000, 1000);
    std::string path = std::string(ORV_TEST_BINARY_DIR) + "/chart_legend.png";
    EXPECT_TRUE(c.s.WritePng(path.c_str())) << path;

    // Shadow strips below (rows 300..305 from column 105) and right (columns 500..505 from
    // row 105), black at alpha 96 over white; the border over the box's edge.
    EXPECT_EQ(159, c.Red(300, 302));
    EXPECT_EQ(159, c.Red(502, 200));
    EXPECT_EQ(255, c.Red(102, 302));
    EXPECT_EQ(255, c.Red(502, 102));
    EXPECT_LT(c.Red(300, 300) + c.Red(300, 299), 400);
    // The text-only label starts at the cell's left edge plus the margin, centred in the
    // cell: cell 0 is 10.5..49.5 x 10.5..14.5.
    int left = 1000;
    int top = 1000;
    int bottom = 0;
    for (int y = 101; y < 149; ++y) {
        for (int x = 101; x < 499; ++x) {
            if (c.Red(x, y) < 128) {
                left = std::min(left, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_NEAR(106, left, 3);
    EXPECT_NEAR(125, (top + bottom + 1) / 2.0, 4);
    // Only the entry with a series drew a symbol: a blue line in cell 1 (rows 155..195),
    // its middle at row 175, 0.2 x 5.6 from the cell's left.
    ASSERT_EQ(2u, legend.symbols.size());
    EXPECT_GT(c.Blue(120, 175), 200);
    EXPECT_LT(c.Red(120, 175), 60);
    EXPECT_GT(c.Red(120, 168), 200);
    // The box symbol in cell 2 (rows 205..245): filled with the series' red fill over its
    // middle, x 11.62..14.98, y 21.3..23.7.
    EXPECT_EQ(0xFFFF0000u, c.s.Pixel(130, 220));
    EXPECT_GT(c.Blue(130, 213), 200);  // its outline in the series' blue line style
    EXPECT_LT(c.Red(130, 213), 60);
    EXPECT_GT(c.Red(130, 207), 200);
}

}  // namespace
