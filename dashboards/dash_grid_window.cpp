/*
 * Puts one read-only wxGrid in a panel on a dashboard box and lets it be raised, rebuilt and
 * printed. DashGrid catches the grid's events, finds its DashGridWindow through the parent, raises
 * it, and skips the event so that wxGrid still handles it. A rebuild calls SaveSelection, starts a
 * batch, changes the grid, then calls RestoreSelection and EndRebuild, in that order. For print,
 * PrintGridInto enlarges the window while DrawGridInto composes the picture in a bitmap and copies
 * it to the target. CreateWithGrid must have succeeded before the selection, rebuild and drawing
 * methods, which use grid_ unchecked.
 */
#include "dashboards/dash_grid_window.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(DashGrid, wxGrid);

// Bound by event type, whatever the control id.
// clang-format off
wxBEGIN_EVENT_TABLE(DashGrid, wxGrid)
    EVT_GRID_CELL_LEFT_CLICK(DashGrid::OnRaisingGridEvent)
    EVT_GRID_CELL_RIGHT_CLICK(DashGrid::OnRaisingGridEvent)
    EVT_GRID_CELL_LEFT_DCLICK(DashGrid::OnRaisingGridEvent)
    EVT_GRID_CELL_RIGHT_DCLICK(DashGrid::OnRaisingGridEvent)
    EVT_GRID_LABEL_LEFT_CLICK(DashGrid::OnRaisingGridEvent)
    EVT_GRID_LABEL_RIGHT_CLICK(DashGrid::OnRaisingGridEvent)
    EVT_GRID_LABEL_LEFT_DCLICK(DashGrid::OnRaisingGridEvent)
    EVT_GRID_LABEL_RIGHT_DCLICK(DashGrid::OnRaisingGridEvent)
    EVT_GRID_CELL_CHANGED(DashGrid::OnRaisingGridEvent)
    EVT_GRID_EDITOR_HIDDEN(DashGrid::OnRaisingGridEvent)
    EVT_GRID_EDITOR_SHOWN(DashGrid::OnRaisingGridEvent)
    EVT_GRID_COL_SIZE(DashGrid::OnRaisingSizeEvent)
    EVT_GRID_ROW_SIZE(DashGrid::OnRaisingSizeEvent)
    EVT_GRID_RANGE_SELECTED(DashGrid::OnRaisingRangeEvent)
    EVT_GRID_EDITOR_CREATED(DashGrid::OnRaisingEditorEvent)
    EVT_LEFT_DOWN(DashGrid::OnRaisingMouseEvent)
    EVT_MIDDLE_DOWN(DashGrid::OnRaisingMouseEvent)
    EVT_RIGHT_DOWN(DashGrid::OnRaisingMouseEvent)
    EVT_GRID_SELECT_CELL(DashGrid::OnSelectCell)
wxEND_EVENT_TABLE()
    // clang-format on

    namespace {
    // The grid's construction metrics; a rebuild sets the item's own.
    constexpr int kDashGridInitialWidth = 200;
    constexpr int kDashGridInitialHeight = 150;
    // Also the width of the row labels, just as kDashGridRowHeight is also the height of the
    // column labels: changing one changes both uses.
    constexpr int kDashGridColumnWidth = 50;
    constexpr int kDashGridRowHeight = 25;
    constexpr int kDashGridInitialCells = 5;
    // While printing, the window is made this much larger than the area so that the grid lays
    // out every cell the area shows.
    constexpr int kDashGridPrintMargin = 200;

}  // namespace

wxRect DashAreaRect(const DashRect& area) {
    return wxRect(area.x, area.y, area.width, area.height);
}

void DashGrid::RaiseWindow() {
    // On any other kind of parent the cast gives null and nothing is raised.
    if (auto* window = dynamic_cast<DashGridWindow*>(GetParent())) window->BringToFront();
}

void DashGrid::OnRaisingGridEvent(wxGridEvent& event) {
    RaiseWindow();
    // Without Skip the event would count as handled, and wxGrid would drop its own response to the
    // click, such as moving the cursor.
    event.Skip();
}

void DashGrid::OnRaisingSizeEvent(wxGridSizeEvent& event) {
    RaiseWindow();
    event.Skip();
}

void DashGrid::OnRaisingRangeEvent(wxGridRangeSelectEvent& event) {
    RaiseWindow();
    event.Skip();
}

void DashGrid::OnRaisingEditorEvent(wxGridEditorCreatedEvent& event) {
    RaiseWindow();
    event.Skip();
}

void DashGrid::OnRaisingMouseEvent(wxMouseEvent& event) {
    RaiseWindow();
    event.Skip();
}

// Does not raise the window. SetGridCursor sends this event too, so raising here would lift a
// map's box above its neighbours with each sample that DashMapWindow::UpdateCell shows.
void DashGrid::OnSelectCell(wxGridEvent& event) { event.Skip(); }

bool DashGridWindow::CreateWithGrid(DashGrid* grid, wxWindow* parent, wxWindowID id,
                                    const wxPoint& position, const wxSize& size, long style) {
    if (!wxPanel::Create(parent, id, position, size, style, "panel")) {
        // The grid has no parent yet, so no window would delete it; grid_ stays null.
        delete grid;
        return false;
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    grid_ = grid;
    grid_->Create(this, wxID_ANY, wxDefaultPosition,
                  wxSize(kDashGridInitialWidth, kDashGridInitialHeight),
                  wxHSCROLL | wxVSCROLL | wxCLIP_CHILDREN, "grid");
    grid_->SetDefaultColSize(kDashGridColumnWidth);
    grid_->SetDefaultRowSize(kDashGridRowHeight);
    grid_->SetColLabelSize(kDashGridRowHeight);
    grid_->SetRowLabelSize(kDashGridColumnWidth);
    // wxGrid accepts CreateGrid once per grid, after Create; later changes of shape go through
    // deleting and appending rows and columns.
    grid_->CreateGrid(kDashGridInitialCells, kDashGridInitialCells, wxGrid::wxGridSelectCells);
    sizer->Add(grid_, 1, wxEXPAND, 0);
    // Fit replaces the size passed in by one computed from the grid, and CentreOnParent below
    // replaces the position. The item's real area arrives later through SetSize.
    sizer->Fit(this);
    sizer->SetSizeHints(this);
    CentreOnParent(wxBOTH);
    grid_->EnableEditing(false);
    return true;
}

void DashGridWindow::BringToFront() {
    // Raising the panel alone would reorder it among the box's own children and leave the box
    // under an overlapping neighbour.
    if (wxWindow* box = GetParent()) box->Raise();
    Raise();
}

DashGridWindow::GridSelection DashGridWindow::SaveSelection() const {
    GridSelection saved;
    saved.cursor = grid_->GetGridCursorCoords();
    // Copied block by block, because deleting rows and columns during the rebuild changes the
    // grid's live selection.
    for (const wxGridBlockCoords& block : grid_->GetSelectedBlocks()) saved.blocks.push_back(block);
    return saved;
}

void DashGridWindow::RestoreSelection(const GridSelection& saved) {
    const int rows = grid_->GetNumberRows(), columns = grid_->GetNumberCols();
    const wxGridCellCoords& cursor = saved.cursor;
    // A cursor that was never set is -1, -1 and fails the lower bounds; one beyond a grid that has
    // shrunk fails the upper bounds. Either way the grid's present cursor stays.
    if (cursor.GetRow() >= 0 && cursor.GetRow() < rows && cursor.GetCol() >= 0 &&
        cursor.GetCol() < columns) {
        grid_->SetGridCursor(cursor);
    }
    for (const wxGridBlockCoords& block : saved.blocks) {
        // Only the far edges are cut back. A block over rows 2 to 8 in a grid that now has 6 rows
        // gets bottom = min(8, 5) = 5 and keeps rows 2 to 5; with 2 rows left, bottom is 1, the
        // top row 2 lies below it, and the block is dropped.
        const int bottom = std::min(block.GetBottomRow(), rows - 1);
        const int right = std::min(block.GetRightCol(), columns - 1);
        if (block.GetTopRow() > bottom || block.GetLeftCol() > right) continue;
        // The last argument adds to the selection; with false each block would replace the one
        // before.
        grid_->SelectBlock(block.GetTopRow(), block.GetLeftCol(), bottom, right, true);
    }
}

void DashGridWindow::EndRebuild(bool paintNow) {
    // Closes the batch the caller opened. wxGrid ignores refreshes while a batch is open, so the
    // Refresh calls must follow.
    grid_->EndBatch();
    grid_->Refresh();
    if (paintNow) grid_->Update();
    Refresh();
    if (paintNow) Update();
}

void DashGridWindow::DrawGridInto(wxDC& dc, const DashRect& area) {
    if (area.width <= 0 || area.height <= 0) return;
    // Labels wider or higher than the area are cut to it, so the fills below never get a negative
    // size: a label width of 50 in an area 30 wide gives 30 and leaves 0 for the cells.
    const int labelWidth = std::min(grid_->GetRowLabelSize(), area.width);
    const int labelHeight = std::min(grid_->GetColLabelSize(), area.height);
    wxBitmap bitmap(area.width, area.height, 24);
    {
        // This DC has to be gone before source selects the bitmap, since a bitmap can be selected
        // into one memory DC at a time; hence the inner scope.
        wxMemoryDC memory(bitmap);
        memory.SetPen(*wxTRANSPARENT_PEN);
        memory.SetBrush(wxBrush(grid_->GetLabelBackgroundColour()));
        // These fills stay visible where the grid ends before the area does, to the right of the
        // last column and below the last row.
        memory.DrawRectangle(0, 0, area.width, labelHeight);
        memory.DrawRectangle(0, labelHeight, labelWidth, area.height - labelHeight);
        memory.SetBrush(wxBrush(grid_->GetDefaultCellBackgroundColour()));
        memory.DrawRectangle(labelWidth, labelHeight, area.width - labelWidth,
                             area.height - labelHeight);
        if (labelWidth > 0 && labelHeight > 0) {
            // The corner framed as the grid frames its own corner label.
            const int right = labelWidth - 1, bottom = labelHeight - 1;
            memory.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
            memory.DrawLine(right, 0, right, bottom);
            memory.DrawLine(0, bottom, right, bottom);
            memory.DrawLine(0, 0, right, 0);
            memory.DrawLine(0, 0, 0, bottom);
            memory.SetPen(*wxWHITE_PEN);
            memory.DrawLine(1, 1, right, 1);
            memory.DrawLine(1, 1, 1, bottom);
        }
        const int rows = grid_->GetNumberRows(), columns = grid_->GetNumberCols();
        if (rows > 0 || columns > 0) {
            // The grid at its own size from the bitmap's origin; what lies beyond is cut off.
            // Without a size the grid is scaled to fill the bitmap.
            wxSize own = wxDefaultSize;
            if (rows > 0 && columns > 0) {
                // GetRight and GetBottom are inclusive, hence the + 1: with row labels 50 wide and
                // a last cell ending at pixel 248, the width is 50 + 248 + 1 = 299.
                const wxRect last = grid_->CellToRect(rows - 1, columns - 1);
                own = wxSize(grid_->GetRowLabelSize() + last.GetRight() + 1,
                             grid_->GetColLabelSize() + last.GetBottom() + 1);
            }
            // The two -1, -1 pairs select the whole grid, from its first cell to its last.
            grid_->Render(memory, wxPoint(0, 0), own, wxGridCellCoords(-1, -1),
                          wxGridCellCoords(-1, -1),
                          wxGRID_DRAW_ROWS_HEADER | wxGRID_DRAW_COLS_HEADER |
                              wxGRID_DRAW_CELL_LINES | wxGRID_DRAW_SELECTION);
        }
    }
    wxMemoryDC source(bitmap);
    dc.Blit(area.x, area.y, area.width, area.height, &source, 0, 0);
}

void DashGridWindow::PrintGridInto(wxDC& dc, const DashRect& area) {
    // An area of 300 × 200 gives a window of 500 × 400 while the grid is drawn.
    SetSize(area.x, area.y, area.width + kDashGridPrintMargin, area.height + kDashGridPrintMargin);
    DrawGridInto(dc, area);
    // Back at once: the enlarged window would cover the whole box, whose paints over its
    // children are skipped, so no later draw would put it back.
    SetSize(DashAreaRect(area));
}
