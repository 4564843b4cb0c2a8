// The "Freeze Frame Data" tab: reads one freeze frame (the values a control module stored with
// a trouble code) and lists its parameters with English and metric values and units, and
// prints them. The main frame hands it the worker's FreezeFrameDataEvent; the grid keeps the
// last result across disconnects and vehicle changes. GUI thread only.
#ifndef ORV_DIAGNOSTICS_FREEZE_FRAME_DATA_FRAME_H
#define ORV_DIAGNOSTICS_FREEZE_FRAME_DATA_FRAME_H

#include "app/child_frame.h"
#include "app/diagnostic_tab_view.h"

class FreezeFrameDataEvent;
class wxGrid;
class wxSpinCtrl;

class FreezeFrameDataFrame : public KestrixChildFrame, public DiagnosticTabView {
public:
    enum : int {
        kPanelId = 18001,
        kReadButtonId = 18002,
        kFrameNumberId = 18003,
        kGridId = 18004,
    };

    FreezeFrameDataFrame() = default;
    FreezeFrameDataFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                         const wxPoint& position = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    // The tab base's Create, the controls, centring, then the grid's preparation.
    bool Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE);
    void CreateControls();

    // Replaces the grid's rows by the event's values, described by the open configuration.
    void OnFreezeFrameData(const FreezeFrameDataEvent& event);
    // DiagnosticTabView: the main frame's handler.
    void ShowFreezeFrame(const FreezeFrameDataEvent& event) override { OnFreezeFrameData(event); }

    bool HasReport() override { return true; }
    wxHtmlPrintout* BuildPrintHtml() override;
    // The printable page of the grid as shown.
    wxString BuildReportHtml() const;

    wxGrid* GetGrid() const { return grid_; }
    wxSpinCtrl* GetFrameNumberControl() const { return frameNumber_; }

    // A FixedTabFactory.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);

private:
    void OnReadFreezeFrame(wxCommandEvent& event);
    void OnUpdateReadButton(wxUpdateUIEvent& event);
    void OnUpdateFrameNumber(wxUpdateUIEvent& event);
    void PrepareGrid();

    wxSpinCtrl* frameNumber_ = nullptr;
    wxGrid* grid_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(FreezeFrameDataFrame);
    wxDECLARE_EVENT_TABLE();
};

#endif
