// The Data View tab: the PIDs of the current log frame in a grid, one row per PID with its
// name, value, units and its minimum, average and maximum over the log, rebuilt from the log
// at every redraw; live values of a recording or monitoring session go into their rows as
// they arrive. While the grid has no rows the overlay stands in its place. The tab prints
// its grid as a report. The rows live in DataViewRows; the grid shows them. GUI thread only.
#ifndef ORV_LOGGING_DATA_VIEW_FRAME_H
#define ORV_LOGGING_DATA_VIEW_FRAME_H

#include "app/child_frame.h"
#include "logging/core/data_view_rows.h"

class DataViewGridTable;
class DataViewOverlay;
class wxGrid;
class wxSizeEvent;

class DataViewFrame : public KestrixChildFrame {
public:
    enum : int { kTabId = 17000, kGridId = 17004 };

    DataViewFrame() = default;
    DataViewFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                  const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_FRAME_STYLE);
    ~DataViewFrame() override;
    bool Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_FRAME_STYLE);
    // The fixed tab table's maker.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);

    void OnPidValue(const ObdiiPidValue* value) override;
    void OnPidInfoTable() override;
    void OnRedraw(bool invalidate) override;
    bool HasReport() override { return true; }
    wxHtmlPrintout* BuildPrintHtml() override;

    // Zero rows: the view is empty.
    int GetRowCount() const;
    const DataViewRows& GetRows() const { return rows_; }
    wxGrid* GetGrid() const { return grid_; }
    DataViewOverlay* GetOverlay() const { return overlay_; }

    // The value of a live PID in its row, framed as the last cell updated.
    void UpdatePidValue(const ObdiiPidValue& value);

private:
    void CreateControls();
    void RebuildGrid();
    // Exactly one of grid and overlay is shown: the grid while it has rows.
    void UpdateOverlay();
    void OnSize(wxSizeEvent& event);

    DataViewRows rows_;
    DataViewGridTable* table_ = nullptr;  // owned by the grid
    wxGrid* grid_ = nullptr;
    DataViewOverlay* overlay_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DataViewFrame);
};

#endif
