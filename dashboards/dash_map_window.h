// The window of a map item: a grid panel on the item's box with one column per column bin and
// one row per row bin, labelled with the bins' lower edges, each cell showing the item's chosen
// statistic on its scale colour; the grid's cursor marks the cell of the latest sample. GUI
// thread only.
#ifndef ORV_DASHBOARDS_DASH_MAP_WINDOW_H
#define ORV_DASHBOARDS_DASH_MAP_WINDOW_H

#include "dashboards/dash_grid_window.h"

class DashMapInfo;

class DashMapGrid : public DashGrid {
public:
    DashMapGrid() = default;

private:
    wxDECLARE_DYNAMIC_CLASS(DashMapGrid);
};

class DashMapWindow : public DashGridWindow {
public:
    // No item, no grid.
    DashMapWindow() = default;
    // Stores the item, then Create.
    DashMapWindow(DashMapInfo* item, wxWindow* parent, wxWindowID id = wxID_ANY,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxCLIP_CHILDREN);
    // The grid panel; the map's own metrics come with the first RebuildMap.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                long style);

    DashMapInfo* GetItem() const { return item_; }
    // The item is gone: the window shows nothing more of it.
    void DetachItem() { item_ = nullptr; }

    // Applies the item's settings (no resizing by dragging, alignment, colours, cursor width,
    // row and column sizes) and builds every column, row and cell again in one batch, keeping
    // the cursor and the selection where they still fit.
    void RebuildMap();
    // Rewrites one cell's text and colour and puts the cursor on it.
    void UpdateCell(int row, int column);

private:
    void BuildColumns();
    void BuildRows();
    void FillCells();

    DashMapInfo* item_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(DashMapWindow);
};

#endif
