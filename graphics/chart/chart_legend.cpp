/*
 * Lays legend entries out in a grid of equal cells and draws each as an optional symbol followed
 * by a label shortened to fit. DrawEntries paints the box, then splits each cell into a symbol
 * part and a label part. The symbol takes its styles, shadow and marker from the entry's series,
 * so it follows the look of the plotted data. Entries beyond rows times columns are not drawn.
 */
#include "graphics/chart/chart_legend.h"

#include "graphics/chart/chart_box.h"
#include "graphics/chart/chart_series.h"

ChartLegend::ChartLegend() {
    fillStyle_.SetKind(kFillSolid);
    fillStyle_.SetColor(RgbaColor(255, 255, 255, 255));
    borderStyle_.SetWidth(0.1);
    borderStyle_.SetColor(RgbaColor(0, 0, 0, 255));
}

ChartRect ChartLegend::GetCellRect(uint32_t index) const {
    uint32_t column = 0;
    uint32_t row = 0;
    // Order 1 fills column by column, any other value row by row. With 2 rows and 3 columns, index
    // 3 lands in column 1, row 1 for the former and in column 0, row 1 for the latter. Both counts
    // must be nonzero, which DrawEntries checks before calling.
    if (fillOrder_ == 1) {
        column = index / rows_;
        row = index % rows_;
    } else {
        column = index % columns_;
        row = index / columns_;
    }
    double cellWidth = width_ / columns_;
    double cellHeight = height_ / rows_;
    return {x_ + column * cellWidth + cellMargin_, y_ + row * cellHeight + cellMargin_,
            cellWidth - 2 * cellMargin_, cellHeight - 2 * cellMargin_};
}

ChartRect ChartLegend::GetSymbolRect(const ChartRect& cell) {
    // In a cell wider than high the symbol's width follows the height: a 20 x 5 cell gives 7 to
    // the symbol and 13 to the label. Otherwise the symbol takes the full width and leaves the
    // label none.
    double width = cell.width > cell.height ? 1.4 * cell.height : cell.width;
    return {cell.x, cell.y, width, cell.height};
}

ChartRect ChartLegend::GetLabelRect(const ChartRect& cell, const ChartRect& symbol) {
    return {cell.x + symbol.width, cell.y, cell.width - symbol.width, cell.height};
}

void ChartLegend::FitLabel(cairo_t* cr, int width, int height, ChartTextItem* item,
                           double maxWidth) {
    ChartSize size = item->Measure(cr, width, height);
    BaseString remaining = item->GetText();
    // Drops one character at a time and measures again with the dots attached. The dots go onto a
    // copy, so they are never cut themselves. The first character always stays, so in a very
    // narrow cell the result can still be wider than the limit.
    while (remaining.Length() > 1 && size.width > maxWidth) {
        remaining.RemoveLast(1);
        BaseString shown = remaining;
        shown += "...";
        item->SetText(shown);
        size = item->Measure(cr, width, height);
    }
}

void ChartLegend::DrawEntries(cairo_t* cr, int width, int height) {
    ChartTextItem label;
    DrawBox(cr);
    // A grid without rows or columns has no cells.
    if (rows_ == 0 || columns_ == 0) return;
    uint32_t cells = rows_ * columns_;
    for (uint32_t i = 0; i < cells && i < entries_.Count(); ++i) {
        const ChartLegendEntry& entry = *entries_.Get(i);
        ChartRect cell = GetCellRect(i);
        ChartRect labelRect = cell;
        if (entry.symbol) {
            ChartRect symbol = GetSymbolRect(cell);
            labelRect = GetLabelRect(cell, symbol);
            // Insets the symbol by a fifth on each side: a 7 x 5 area shrinks to 4.2 x 3. The
            // label's rectangle was taken beforehand and keeps its place.
            symbol.x += 0.2 * symbol.width;
            symbol.y += 0.2 * symbol.height;
            symbol.width *= 0.6;
            symbol.height *= 0.6;
            // An entry without a series shows its label only.
            if (entry.series) DrawSymbol(cr, width, height, symbol, entry);
        }
        label.SetText(entry.label);
        label.SetPosition({labelRect.x, labelRect.y + labelRect.height / 2});
        label.SetHorzJustification(kJustifyLeft);
        label.SetVertJustification(kJustifyCenter);
        // The size must be set before FitLabel, which measures the text with it.
        label.GetTextStyle().SetSize(labelRect.height, labelRect.height);
        FitLabel(cr, width, height, &label, labelRect.width);
        label.Draw(cr, width, height);
    }
}

void ChartLegend::DrawBox(cairo_t* cr) {
    DrawChartBox(cr, {x_, y_, width_, height_}, shadow_, shadowOffset_, shadowColor_, fillStyle_,
                 borderStyle_);
}

void ChartLegend::DrawSymbol(cairo_t* cr, int width, int height, const ChartRect& r,
                             const ChartLegendEntry& entry) {
    ChartDataPidSeries* s = entry.series;
    if (!s) return;
    // Cairo transforms points as they are added and does not save the path with cairo_save, so the
    // shape is built afresh for the shadow, under the shifted matrix, and again for the symbol
    // itself.
    auto appendShape = [&]() {
        cairo_new_path(cr);
        if (entry.symbolKind == kLegendSymbolBox) {
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        } else {
            cairo_move_to(cr, r.x, r.y + r.height / 2);
            cairo_line_to(cr, r.x + r.width, r.y + r.height / 2);
        }
    };
    // The shadow goes first so that the symbol covers it.
    if (s->HasShadow()) {
        cairo_save(cr);
        cairo_translate(cr, s->GetShadowOffset(), s->GetShadowOffset());
        appendShape();
        if (entry.symbolKind == kLegendSymbolBox) s->GetShadowFillStyle().Apply(cr, true);
        s->GetShadowLineStyle().Apply(cr, false);
        cairo_restore(cr);
    }
    appendShape();
    // The fill keeps the path because the outline is stroked from it next.
    if (entry.symbolKind == kLegendSymbolBox) s->GetFillStyle().Apply(cr, true);
    s->GetLineStyle().Apply(cr, false);
    // Drawn last, the marker sits on top at the centre of the symbol.
    if (s->GetMarkerKind() != kMarkerNone) {
        s->DrawMarker(cr, width, height, r.x + r.width / 2, r.y + r.height / 2, s->GetMarkerSize());
    }
}
