// The designer's canvas: it owns the edited document and paints it through an off-screen
// buffer. The selection outline, the handles, the cross-hair and the drags come with the full
// canvas; for now a change of the selection only repaints.
#ifndef ORV_DESIGNER_ZANDELBOARD_VIEW_H
#define ORV_DESIGNER_ZANDELBOARD_VIEW_H

#include <wx/panel.h>

#include "vector/core/vector_dashboard.h"

class ZandelboardView : public wxPanel {
public:
    ZandelboardView() = default;
    ZandelboardView(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // The edited document: the library's defaults at first, replaced in place by New and Open.
    ZandelDashboard* GetDashboard() { return &root_; }
    // Re-reads the selection; here, a repaint.
    void UpdateSelection();

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    ZandelDashboard root_;

    wxDECLARE_DYNAMIC_CLASS(ZandelboardView);
};

#endif
