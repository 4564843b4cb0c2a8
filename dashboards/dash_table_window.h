// The window of a table item: a grid panel on the item's box with one row per parameter of the
// item and one column per shown column record, rebuilt from the item on demand and its value
// cells rewritten from the current log file after every frame. GUI thread only.
#ifndef ORV_DASHBOARDS_DASH_TABLE_WINDOW_H
#define ORV_DASHBOARDS_DASH_TABLE_WINDOW_H

#include "dashboards/core/dash_table_rules.h"
#include "dashboards/dash_grid_window.h"

class DashTableInfo;

class DashTableGrid : public DashGrid {
public:
    DashTableGrid() = default;

private:
    wxDECLARE_DYNAMIC_CLASS(DashTableGrid);
};

class DashTableWindow : public DashGridWindow {
public:
    // No item, no grid.
    DashTableWindow() = default;
    // Stores the item, then Create.
    DashTableWindow(DashTableInfo* item, wxWindow* parent, wxWindowID id = wxID_ANY,
                    const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = wxCLIP_CHILDREN);
    // The grid panel, then the table's metrics: rows and labels as high as the text "0000"
    // plus 4 pixels, no row labels, cells left and vertically centred.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                long style);

    DashTableInfo* GetItem() const { return item_; }
    // The item is gone: the window shows nothing more of it.
    void DetachItem() { item_ = nullptr; }

    // Deletes every row and column and builds them again from the item, in one batch, keeping
    // the cursor and the selection where they still fit; paintNow paints the grid at once.
    // Without paintNow (from inside the box's paint) a grid already built for the same columns,
    // window width and number of rows only has its texts rewritten: deleting and adding rows
    // and columns resizes the grid, which would paint the box again, and so on for ever.
    void RebuildTable(bool paintNow = true);
    // Rewrites the Value, Min, Avg and Max cells of every row; no row is added or removed.
    void UpdateValues();

private:
    void SetupColumns();
    // Every row's seven texts, each written only when it differs.
    void WriteTexts();

    DashTableInfo* item_ = nullptr;
    // What the grid was last built for.
    bool built_ = false;
    TableColumns builtColumns_{};
    int builtWidth_ = 0;

    wxDECLARE_DYNAMIC_CLASS(DashTableWindow);
};

#endif
