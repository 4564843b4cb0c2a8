// The "Monitor Status" tab: on demand, the readiness state of the four continuous and the
// eight non-continuous emission monitors, in two grids, and their printable page. The main
// frame hands it the worker's MonitorStatusEvent; connecting, disconnecting and vehicle,
// configuration or logging changes leave the shown states as they are. GUI thread only.
#ifndef ORV_DIAGNOSTICS_MONITOR_STATUS_FRAME_H
#define ORV_DIAGNOSTICS_MONITOR_STATUS_FRAME_H

#include <cstdint>

#include "app/child_frame.h"
#include "app/diagnostic_tab_view.h"

class MonitorStatusEvent;
class wxGrid;

class MonitorStatusFrame : public KestrixChildFrame, public DiagnosticTabView {
public:
    enum : int {
        kPanelId = 18501,
        kReadButtonId = 18502,
        kContinuousGridId = 18505,
        kNonContinuousGridId = 18506,
    };

    MonitorStatusFrame() = default;
    MonitorStatusFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    // The tab base's Create, the controls, centring, then both grids' set-up.
    bool Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE);
    void CreateControls();

    // Writes the event's twelve states into the grids (the main frame's handler calls it).
    void ShowMonitorStatus(const MonitorStatusEvent& event) override;
    // The text and background of one status cell; the column's alignment still applies.
    void SetStatusCell(wxGrid* grid, int row, int column, int32_t state);

    bool HasReport() override { return true; }
    wxHtmlPrintout* BuildPrintHtml() override;
    // The printable page of the grids as shown.
    wxString BuildReportHtml() const;

    wxGrid* GetContinuousGrid() const { return continuous_; }
    wxGrid* GetNonContinuousGrid() const { return nonContinuous_; }

    // A FixedTabFactory.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);

private:
    void OnReadMonitorStatus(wxCommandEvent& event);
    void OnUpdateReadMonitorStatus(wxUpdateUIEvent& event);
    // Titles, rows with their names and "N/A", widths, heights and alignment.
    void SetUpGrid(wxGrid* grid, uint32_t firstMonitor, uint32_t rows);

    wxGrid* continuous_ = nullptr;
    wxGrid* nonContinuous_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(MonitorStatusFrame);
    wxDECLARE_EVENT_TABLE();
};

#endif
