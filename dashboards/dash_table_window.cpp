/*
 * Fills a grid from the table item's record. A full rebuild drops the columns and rows, sets up
 * the shown columns, appends one row per parameter and writes the texts; it then remembers the
 * columns and width it used, so that a later call without immediate painting can settle for
 * rewriting texts. Between rebuilds UpdateValues touches just the four measured columns. Texts are
 * held by column type and mapped to grid columns, since hidden types have no column, and a
 * detached item turns both entry points into no-ops.
 */
#include "dashboards/dash_table_window.h"

#include <wx/dcclient.h>
#include <wx/intl.h>

#include "dashboards/core/dash_table_rules.h"
#include "dashboards/dash_table_info.h"

wxIMPLEMENT_DYNAMIC_CLASS(DashTableGrid, wxGrid);
wxIMPLEMENT_DYNAMIC_CLASS(DashTableWindow, wxPanel);

namespace {

// Below and above the text in a row and in the label row.
constexpr int kTableRowTextMargin = 4;

int TableHorizontalAlignment(int32_t code) {
    switch (TableColumnAlignment(code)) {
        case TableCellAlignment::Left: return wxALIGN_LEFT;
        case TableCellAlignment::Centre: return wxALIGN_CENTRE;
        case TableCellAlignment::Right: break;
    }
    return wxALIGN_RIGHT;
}

// The grid column of each column type; -1 where the type has none.
std::array<int, kTableColumnCount> TableGridColumns(const TableColumns& columns) {
    std::array<int, kTableColumnCount> index{};
    for (int type = 0; type < kTableColumnCount; ++type)
        index[type] = TableColumnIndex(columns, type);
    return index;
}

}  // namespace

DashTableWindow::DashTableWindow(DashTableInfo* item, wxWindow* parent, wxWindowID id,
                                 const wxPoint& position, const wxSize& size, long style)
    : item_(item) {
    Create(parent, id, position, size, style);
}

bool DashTableWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& position,
                             const wxSize& size, long style) {
    if (!CreateWithGrid(new DashTableGrid, parent, id, position, size, style)) return false;
    wxGrid* grid = GetGrid();
    int textWidth = 0, textHeight = 0;
    {
        // The inner block releases the device context before the grid is resized. A text 16 pixels
        // high gives rows and labels of 16 + 4 = 20.
        wxClientDC dc(grid);
        dc.SetFont(grid->GetDefaultCellFont());
        dc.GetTextExtent("0000", &textWidth, &textHeight);
    }
    const int rowHeight = textHeight + kTableRowTextMargin;
    // The second argument makes rows that already exist take the new height too.
    grid->SetDefaultRowSize(rowHeight, true);
    grid->SetColLabelSize(rowHeight);
    grid->SetRowLabelSize(0);
    grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    return true;
}

void DashTableWindow::SetupColumns() {
    wxGrid* grid = GetGrid();
    const TableColumns& columns = item_->GetTable().columns;
    const int windowWidth = GetSize().GetWidth();
    for (const TableColumnInfo& column : columns) {
        // A hidden record adds no grid column, so later columns move left and a type's number
        // can't be used as its grid column.
        if (column.show_column == 0) continue;
        grid->AppendCols(1);
        const int at = grid->GetNumberCols() - 1;
        auto* attr = new wxGridCellAttr;
        attr->SetAlignment(TableHorizontalAlignment(column.column_alignment), wxALIGN_CENTRE);
        // The grid takes over the attribute's reference, so it must not be released here.
        grid->SetColAttr(at, attr);
        grid->SetColSize(at, TableColumnWidthPixels(column, windowWidth));
    }
    // Labels go in by type in a second pass, once the columns they are set on exist.
    for (int type = 0; type < kTableColumnCount; ++type) {
        const int at = TableColumnIndex(columns, type);
        if (at >= 0) grid->SetColLabelValue(at, wxGetTranslation(TableColumnTypeLabel(type)));
    }
}

void DashTableWindow::RebuildTable(bool paintNow) {
    wxGrid* grid = GetGrid();
    if (item_ == nullptr || grid == nullptr) return;
    const DashTableRecord& table = item_->GetTable();
    const int width = GetSize().GetWidth();
    // Width counts because the column widths are computed from it: with 5 rows and the same
    // columns, a window going from 200 to 240 pixels is rebuilt, while one still at 200 just gets
    // new texts.
    if (!paintNow && built_ && builtColumns_ == table.columns && builtWidth_ == width &&
        grid->GetNumberRows() == static_cast<int>(table.parameters.size())) {
        WriteTexts();
        return;
    }
    // Saved before the deletions, which would lose the cursor and selection, and restored once the
    // new rows and columns are there to receive them.
    const GridSelection saved = SaveSelection();
    grid->BeginBatch();
    grid->ClearGrid();
    if (grid->GetNumberCols() > 0) grid->DeleteCols(0, grid->GetNumberCols());
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    SetupColumns();
    if (!table.parameters.empty()) grid->AppendRows(static_cast<int>(table.parameters.size()));
    // Needs both the columns and the rows in place, as it writes to cells by position.
    WriteTexts();
    // These three record the state just built; a change to what the layout depends on must be
    // added here and to the test above.
    built_ = true;
    builtColumns_ = table.columns;
    builtWidth_ = width;
    RestoreSelection(saved);
    EndRebuild(paintNow);
}

void DashTableWindow::WriteTexts() {
    wxGrid* grid = GetGrid();
    const DashTableRecord& table = item_->GetTable();
    const auto index = TableGridColumns(table.columns);
    for (size_t i = 0; i < table.parameters.size(); ++i) {
        const TableRowTexts texts = MakeTableRowTexts(table.parameters[i]);
        const int row = static_cast<int>(i);
        for (int type = 0; type < kTableColumnCount; ++type) {
            const int column = index[type];
            // A hidden type has index -1 and is skipped; its text is made but goes nowhere.
            if (column >= 0 && grid->GetCellValue(row, column) != texts[type])
                grid->SetCellValue(row, column, texts[type]);
        }
    }
}

void DashTableWindow::UpdateValues() {
    wxGrid* grid = GetGrid();
    if (item_ == nullptr || grid == nullptr) return;
    const auto index = TableGridColumns(item_->GetTable().columns);
    const int types[] = {kTableColumnValue, kTableColumnMin, kTableColumnAvg, kTableColumnMax};
    const DashboardParameterArray& parameters = item_->GetTable().parameters;
    // The record can hold more parameters than the grid has rows until the next rebuild: with 5
    // parameters and 3 rows, the first 3 are updated and no missing row is written.
    for (size_t i = 0; i < parameters.size() && static_cast<int>(i) < grid->GetNumberRows(); ++i) {
        const TableRowTexts texts = MakeTableRowTexts(parameters[i]);
        const int row = static_cast<int>(i);
        for (int type : types) {
            // An unchanged text is not written: each write repaints its cell.
            const int column = index[type];
            if (column >= 0 && grid->GetCellValue(row, column) != texts[type])
                grid->SetCellValue(row, column, texts[type]);
        }
    }
}
