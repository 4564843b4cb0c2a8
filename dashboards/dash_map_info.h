// The map item of a classic dashboard box (kind 4): a DashboardItemInfo holding the map's
// record and its per-cell statistics, which every refresh feeds one sample, and, for a box,
// the DashMapWindow that shows the map as a child of the box window. A box on a preview
// dashboard shows the demonstration ramp instead of logged values. Copies and items without a
// box have no window and skip every window operation. GUI thread only.
#ifndef ORV_DASHBOARDS_DASH_MAP_INFO_H
#define ORV_DASHBOARDS_DASH_MAP_INFO_H

#include <vector>

#include <wx/colour.h>

#include "dashboards/core/dash_map_rules.h"
#include "dashboards/dashboard_item_info.h"

class DashMapWindow;
class wxWindow;

class DashMapInfo : public DashboardItemInfo {
public:
    // Kind 4 with the default map and empty statistics; no box, no window.
    DashMapInfo();
    // The same, then its window on the box window, built at once.
    explicit DashMapInfo(wxWindow* box);
    // The base fields and the record; no box, no window, empty statistics.
    DashMapInfo(const DashMapInfo& other);
    // The base fields and the record; the item keeps its own box and window, and its
    // statistics start again.
    DashMapInfo& operator=(const DashMapInfo& other);
    // The window goes with the item: a box that replaces its item must not keep a window
    // that shows nothing.
    ~DashMapInfo() override;

    DashMapRecord& GetMap() { return map_; }
    const DashMapRecord& GetMap() const { return map_; }
    const DashMapStatistics& GetStatistics() const { return statistics_; }
    DashMapWindow* GetMapWindow() const { return window_; }

    wxString GetCellText(int row, int column) const;
    wxColour GetCellColour(int row, int column) const;

    // One column and one row more than the map for the labels, plus one pixel.
    wxSize GetBestSize() const override;
    // The area takes the rectangle; only a new size marks the item dirty and moves the window,
    // a pure move reaches the window at the next draw.
    void SetRect(const DashRect& rect) override;
    // "cell x column x row [cell name x column name x row name]"; "(none)" for a parameter
    // without unique id.
    wxString GetDescription() const override;
    // The column, row and cell unique ids, empty ones included.
    std::vector<wxString> GetParameterList() const override;
    // Empty statistics (the ramp on a preview dashboard), then the window's rebuild.
    void ResetData() override;
    // One sample of the cell parameter in the cell of the column and row parameters' current
    // values, and that cell rewritten on the window.
    void UpdateData() override;
    // The area in the background colour.
    void DrawStaticLayer(wxDC& dc) override;
    // Puts a displaced window back on the area; while printing, draws the grid onto dc.
    void DrawDynamicLayer(wxDC& dc) override;
    // The box element's map_info; then ResetData.
    void ReadXml(XmlElementHandle element) override;
    void WriteXml(XmlElementHandle element) const override;

private:
    bool OnPreview() const;

    DashMapRecord map_;
    DashMapStatistics statistics_;
    wxWindow* box_ = nullptr;
    DashMapWindow* window_ = nullptr;
};

// Registers kind 4 with the dashboard boxes, with its settings dialog: the program's start and
// the tests call it.
void RegisterMapItemKind();

#endif
