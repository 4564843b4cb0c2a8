// The table item of a classic dashboard box (kind 3): a DashboardItemInfo holding the table's
// record (rows, area, columns) and, for a box, the DashTableWindow that shows it as a child of
// the box window. Copies and items without a box have no window and skip every window
// operation. GUI thread only.
#ifndef ORV_DASHBOARDS_DASH_TABLE_INFO_H
#define ORV_DASHBOARDS_DASH_TABLE_INFO_H

#include <vector>

#include "dashboards/core/dash_table_rules.h"
#include "dashboards/dashboard_item_info.h"

class DashTableWindow;
class wxWindow;

class DashTableInfo : public DashboardItemInfo {
public:
    // Kind 3 with the default area and columns and no parameters; no box, no window.
    DashTableInfo();
    // The same, then its window on the box window, rebuilt at once.
    explicit DashTableInfo(wxWindow* box);
    // The base fields and the record; no box, no window.
    DashTableInfo(const DashTableInfo& other);
    // The base fields and the record; the item keeps its own box and window and rebuilds it.
    DashTableInfo& operator=(const DashTableInfo& other);
    // The window goes with the item: a box that replaces its item must not keep a window
    // that shows nothing.
    ~DashTableInfo() override;

    DashTableRecord& GetTable() { return table_; }
    const DashTableRecord& GetTable() const { return table_; }
    DashTableWindow* GetTableWindow() const { return window_; }
    // The window's full rebuild, painted at once; nothing without a window.
    void RefreshWindow();
    int GetColumnIndex(int32_t type) const { return TableColumnIndex(table_.columns, type); }

    // Half the grid's width; its rows and label row at the label height, plus one pixel.
    wxSize GetBestSize() const override;
    // The area takes the rectangle (a new size marks the item dirty); the window is put on it
    // and rebuilt, also when nothing changed. It is painted after the box's paint.
    void SetRect(const DashRect& rect) override;
    // "ID [Name], ID, ..." in row order, the name where the PID is described; "(none)".
    wxString GetDescription() const override;
    std::vector<wxString> GetParameterList() const override;
    // The window rewrites the value cells of every row.
    void UpdateData() override;
    void DrawStaticLayer(wxDC&) override {}
    // Puts a displaced window back on the area; while printing, draws the grid onto dc with
    // the window enlarged for the time of the drawing.
    void DrawDynamicLayer(wxDC& dc) override;
    // The box element's table_info; then the window's rebuild.
    void ReadXml(XmlElementHandle element) override;
    void WriteXml(XmlElementHandle element) const override;

private:
    DashTableRecord table_;
    wxWindow* box_ = nullptr;
    DashTableWindow* window_ = nullptr;
};

// Registers kind 3 with the dashboard boxes, with its settings dialog: the program's start and
// the tests call it.
void RegisterTableItemKind();

#endif
