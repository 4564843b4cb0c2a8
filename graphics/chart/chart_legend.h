// ChartLegend: a box on the chart canvas holding a grid of entries, each an optional series
// symbol and a one-line label shortened with "..." to fit its cell. An automatic legend is
// refilled from the chart's series at every render; a manual one keeps its owner's entries.
#ifndef ORV_GRAPHICS_CHART_CHART_LEGEND_H
#define ORV_GRAPHICS_CHART_CHART_LEGEND_H

#include <cairo.h>

#include <cstdint>

#include "base/base_string.h"
#include "graphics/chart/chart_geometry.h"
#include "graphics/chart/chart_owned_list.h"
#include "graphics/chart/chart_text_item.h"
#include "graphics/fill_style.h"
#include "graphics/line_style.h"
#include "graphics/rgba_color.h"

class ChartDataPidSeries;

// Symbol kinds of an entry; any kind but a box draws a line.
enum : int {
    kLegendSymbolLine = 1,
    kLegendSymbolBox = 2,
};

struct ChartLegendEntry {
    bool symbol = false;
    int symbolKind = kLegendSymbolLine;
    ChartDataPidSeries* series = nullptr;  // not owned
    BaseString label;
};

class ChartLegend {
public:
    ChartLegend();
    ChartLegend(const ChartLegend&) = delete;
    ChartLegend& operator=(const ChartLegend&) = delete;
    virtual ~ChartLegend() = default;

    // The box, then the entries that fit the grid.
    virtual void DrawEntries(cairo_t* cr, int width, int height);
    virtual void DrawBox(cairo_t* cr);
    // The entry's series symbol in the rectangle: a line or a box, with its shadow and marker.
    virtual void DrawSymbol(cairo_t* cr, int width, int height, const ChartRect& rect,
                            const ChartLegendEntry& entry);

    uint32_t GetEntryCount() const { return entries_.Count(); }
    ChartLegendEntry* GetEntry(uint32_t index) const { return entries_.Get(index); }
    void AddEntry(ChartLegendEntry* entry) { entries_.Add(entry); }
    void RemoveEntry(uint32_t index) { entries_.Remove(index); }
    void ClearEntries() { entries_.Clear(); }

    const BaseString& GetName() const { return name_; }
    void SetName(const BaseString& name) { name_ = name; }
    bool IsAutomatic() const { return automatic_ == 1; }
    void SetAutomatic(int automatic) { automatic_ = automatic; }
    int GetFillOrder() const { return fillOrder_; }
    uint32_t GetRows() const { return rows_; }
    void SetRows(uint32_t rows) { rows_ = rows; }
    uint32_t GetColumns() const { return columns_; }
    void SetColumns(uint32_t columns) { columns_ = columns; }
    double GetCellMargin() const { return cellMargin_; }
    void SetCellMargin(double margin) { cellMargin_ = margin; }
    double GetX() const { return x_; }
    void SetX(double x) { x_ = x; }
    double GetY() const { return y_; }
    void SetY(double y) { y_ = y; }
    double GetWidth() const { return width_; }
    void SetWidth(double width) { width_ = width; }
    double GetHeight() const { return height_; }
    void SetHeight(double height) { height_ = height; }
    FillStyle GetFillStyle() const { return fillStyle_; }
    void SetFillStyle(const FillStyle& style) { fillStyle_ = style; }

    // The cell of grid place i, inset by the margin.
    ChartRect GetCellRect(uint32_t index) const;
    // The left part of a cell: its height, and 1.4 x its height wide when the cell is wider
    // than high, else the whole width.
    static ChartRect GetSymbolRect(const ChartRect& cell);
    // The cell right of the symbol rectangle.
    static ChartRect GetLabelRect(const ChartRect& cell, const ChartRect& symbol);
    // Shortens the item's text to a prefix and "..." until it is no wider than the width; a
    // text of one character is never shortened.
    static void FitLabel(cairo_t* cr, int width, int height, ChartTextItem* item, double maxWidth);

protected:
    ChartOwnedList<ChartLegendEntry> entries_;
    BaseString name_ = "L0";
    int automatic_ = 1;
    int fillOrder_ = 1;
    uint32_t rows_ = 5;
    uint32_t columns_ = 1;
    double cellMargin_ = 0.5;
    double x_ = 75.0;
    double y_ = 5.0;
    double width_ = 20.0;
    double height_ = 15.0;
    FillStyle fillStyle_;
    LineStyle borderStyle_;
    bool shadow_ = true;
    double shadowOffset_ = 0.5;
    RgbaColor shadowColor_{0, 0, 0, 96};
};

#endif
