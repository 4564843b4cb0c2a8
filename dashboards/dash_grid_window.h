// The grid windows of the grid-like dashboard items (tables, maps): a panel on the item's box
// that holds one read-only grid, raises its box above the other boxes on every click into
// the grid, keeps the grid's cursor and selection across a rebuild as far as they still fit,
// and draws the grid into a device context when the item is printed. GUI thread only.
#ifndef ORV_DASHBOARDS_DASH_GRID_WINDOW_H
#define ORV_DASHBOARDS_DASH_GRID_WINDOW_H

#include <vector>

#include <wx/grid.h>
#include <wx/panel.h>

#include "dashboards/core/dashboard_records.h"

class wxDC;

// The toolkit rectangle of an item's area.
wxRect DashAreaRect(const DashRect& area);

// A grid whose clicks, label clicks, edits, resizes and range selections first raise its
// panel's box (DashGridWindow::BringToFront), then take their default course.
class DashGrid : public wxGrid {
public:
    DashGrid() = default;

private:
    void OnRaisingGridEvent(wxGridEvent& event);
    void OnRaisingSizeEvent(wxGridSizeEvent& event);
    void OnRaisingRangeEvent(wxGridRangeSelectEvent& event);
    void OnRaisingEditorEvent(wxGridEditorCreatedEvent& event);
    void OnRaisingMouseEvent(wxMouseEvent& event);
    void OnSelectCell(wxGridEvent& event);
    void RaiseWindow();

    wxDECLARE_DYNAMIC_CLASS(DashGrid);
    wxDECLARE_EVENT_TABLE();
};

class DashGridWindow : public wxPanel {
public:
    DashGridWindow() = default;

    // The panel "panel" centred in parent with grid (not yet created, then owned by the panel)
    // as its child "grid": 200 × 150 with both scroll bars, 5 × 5 cells of 50 × 25 pixels, a
    // row-label width of 50 and a column-label height of 25, cell selection, not editable;
    // filling the panel through a vertical sizer.
    bool CreateWithGrid(DashGrid* grid, wxWindow* parent, wxWindowID id, const wxPoint& position,
                        const wxSize& size, long style);

    wxGrid* GetGrid() const { return grid_; }
    // The box (the parent) to the top of its siblings, then this window to the top of its own.
    void BringToFront();

    // The grid's cursor and selected blocks of cells before a rebuild.
    struct GridSelection {
        wxGridCellCoords cursor;
        std::vector<wxGridBlockCoords> blocks;
    };
    GridSelection SaveSelection() const;
    // The cursor when it still lies inside the grid; the selected cells that still do, added
    // to the selection.
    void RestoreSelection(const GridSelection& saved);
    // Ends the grid's batch, then refreshes the grid and the panel; paintNow also paints both
    // at once, which GTK cannot do from inside the parent's paint.
    void EndRebuild(bool paintNow);

    // The grid over area on dc as the screen shows it: the label areas in the label background
    // colour, the cells on the default cell background, the corner framed as the grid's own,
    // then the cells, grid lines, cursor highlight and labels; the window must be at least as
    // large as area for the grid to lay out every visible cell.
    void DrawGridInto(wxDC& dc, const DashRect& area);
    // The item's printed grid: the window enlarged beyond area for the time of DrawGridInto so
    // that every cell the area shows is laid out, then put back on area.
    void PrintGridInto(wxDC& dc, const DashRect& area);

private:
    DashGrid* grid_ = nullptr;
};

#endif
