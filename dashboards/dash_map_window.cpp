/*
 * Turns a map item's record and statistics into grid content. RebuildMap is the full path: it
 * applies the settings, removes every row and column and builds them again. UpdateCell is the
 * short path for one sample and relies on the shape the last rebuild gave the grid. Both do
 * nothing once DetachItem has cleared item_, while the private build steps expect RebuildMap to
 * have checked it.
 */
#include "dashboards/dash_map_window.h"

#include <algorithm>

#include "dashboards/core/dash_map_rules.h"
#include "dashboards/dash_map_info.h"

wxIMPLEMENT_DYNAMIC_CLASS(DashMapGrid, wxGrid);
wxIMPLEMENT_DYNAMIC_CLASS(DashMapWindow, wxPanel);

namespace {

// 0 is left and 1 is centred; any other code, 2 or a stray 7, is right.
int MapHorizontalAlignment(int32_t code) {
    if (code == 0) return wxALIGN_LEFT;
    return code == 1 ? wxALIGN_CENTRE : wxALIGN_RIGHT;
}

// 0 is top and 2 is bottom; an unknown code falls to the centre here, not to the far side as in
// MapHorizontalAlignment.
int MapVerticalAlignment(int32_t code) {
    if (code == 0) return wxALIGN_TOP;
    return code == 2 ? wxALIGN_BOTTOM : wxALIGN_CENTRE;
}

}  // namespace

DashMapWindow::DashMapWindow(DashMapInfo* item, wxWindow* parent, wxWindowID id,
                             const wxPoint& position, const wxSize& size, long style)
    : item_(item) {
    Create(parent, id, position, size, style);
}

bool DashMapWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& position,
                           const wxSize& size, long style) {
    return CreateWithGrid(new DashMapGrid, parent, id, position, size, style);
}

void DashMapWindow::RebuildMap() {
    wxGrid* grid = GetGrid();
    if (item_ == nullptr || grid == nullptr) return;
    const DashMapRecord& map = item_->GetMap();
    // Taken before the deletions below, which would lose the cursor and the selected blocks.
    const GridSelection saved = SaveSelection();
    grid->BeginBatch();
    grid->DisableDragRowSize();
    grid->DisableDragColSize();
    grid->DisableDragGridSize();
    grid->SetDefaultCellAlignment(MapHorizontalAlignment(map.horizontal_alignment),
                                  MapVerticalAlignment(map.vertical_alignment));
    grid->SetDefaultCellBackgroundColour(DashColour(map.empty_cell_color));
    grid->SetDefaultCellTextColour(DashColour(map.grid_text_color));
    // A text wider than its cell is cut at the cell: spilling into the next cell would put it
    // under a neighbour's value on a colour that is not its own.
    grid->SetDefaultCellOverflow(false);
    // wxGrid frames the current cell with one of two pens, depending on whether the cell is
    // read-only; equal widths make the cursor look the same either way.
    grid->SetCellHighlightPenWidth(map.cursor_size);
    grid->SetCellHighlightROPenWidth(map.cursor_size);
    // The grid cannot lay out rows or columns of no size: a size of 0 draws them one pixel
    // wide, while its labels disappear.
    const int rowSize = std::max(1, map.row_size), columnSize = std::max(1, map.column_size);
    // The minimum goes first, because SetDefaultRowSize does not go below it: a row size of 5
    // would otherwise come out at the grid's own larger minimum. The columns follow the same
    // order.
    grid->SetRowMinimalAcceptableHeight(rowSize);
    grid->SetDefaultRowSize(rowSize, true);
    grid->SetColLabelSize(std::max(0, map.row_size));
    grid->SetColMinimalAcceptableWidth(columnSize);
    grid->SetDefaultColSize(columnSize, true);
    grid->SetRowLabelSize(std::max(0, map.column_size));
    grid->ClearGrid();
    // Down to an empty grid, so that the appends in BuildColumns and BuildRows end at exactly the
    // record's counts.
    if (grid->GetNumberCols() > 0) grid->DeleteCols(0, grid->GetNumberCols());
    if (grid->GetNumberRows() > 0) grid->DeleteRows(0, grid->GetNumberRows());
    BuildColumns();
    BuildRows();
    FillCells();
    RestoreSelection(saved);
    // Paints at once, so RebuildMap must not be called from inside the box's paint.
    EndRebuild(true);
}

void DashMapWindow::BuildColumns() {
    wxGrid* grid = GetGrid();
    const DashMapRecord& map = item_->GetMap();
    // A count of zero or less leaves the grid without columns, and FillCells then finds no cell to
    // visit.
    if (map.column_count <= 0) return;
    grid->AppendCols(map.column_count);
    for (int k = 0; k < map.column_count; ++k) grid->SetColLabelValue(k, MapColumnLabel(map, k));
}

void DashMapWindow::BuildRows() {
    wxGrid* grid = GetGrid();
    const DashMapRecord& map = item_->GetMap();
    if (map.row_count <= 0) return;
    grid->AppendRows(map.row_count);
    for (int r = 0; r < map.row_count; ++r) grid->SetRowLabelValue(r, MapRowLabel(map, r));
}

void DashMapWindow::FillCells() {
    wxGrid* grid = GetGrid();
    for (int r = 0; r < grid->GetNumberRows(); ++r) {
        for (int k = 0; k < grid->GetNumberCols(); ++k) {
            grid->SetCellBackgroundColour(r, k, item_->GetCellColour(r, k));
            grid->SetCellValue(r, k, item_->GetCellText(r, k));
        }
    }
}

void DashMapWindow::UpdateCell(int row, int column) {
    wxGrid* grid = GetGrid();
    if (item_ == nullptr || grid == nullptr) return;
    // Checked against the grid, not the record: the record can be changed through GetMap before
    // the next rebuild gives the grid its new shape.
    if (row < 0 || column < 0 || row >= grid->GetNumberRows() || column >= grid->GetNumberCols())
        return;
    // The colour first: writing the text repaints the cell.
    grid->SetCellBackgroundColour(row, column, item_->GetCellColour(row, column));
    grid->SetCellValue(row, column, item_->GetCellText(row, column));
    grid->SetGridCursor(row, column);
}
