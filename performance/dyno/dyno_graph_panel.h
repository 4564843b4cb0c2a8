// The dyno graph in the dyno tab and the one-page dyno sheet: the panel draws the tab's chart
// over its client area on every paint, and the printout draws it over the page. GUI thread.
#ifndef ORV_PERFORMANCE_DYNO_DYNO_GRAPH_PANEL_H
#define ORV_PERFORMANCE_DYNO_DYNO_GRAPH_PANEL_H

#include <wx/panel.h>
#include <wx/print.h>

class DynoFrame;

class DynoFrameGraphPanel : public wxPanel {
public:
    DynoFrameGraphPanel() = default;
    // The tab whose chart it draws; a sunken border.
    DynoFrameGraphPanel(wxWindow* parent, DynoFrame* tab, wxWindowID id);

    DynoFrame* GetTab() const { return tab_; }

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    DynoFrame* tab_ = nullptr;  // not owned

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DynoFrameGraphPanel);
    wxDECLARE_EVENT_TABLE();
};

// Page 1 only; the printer context gets 5 logical units per millimetre, a preview keeps its
// own scaling.
class DynoPrintout : public wxPrintout {
public:
    DynoPrintout(DynoFrameGraphPanel* panel, const wxString& title);

    bool HasPage(int page) override { return page == 1; }
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) override;

    DynoFrameGraphPanel* GetPanel() const { return panel_; }

private:
    DynoFrameGraphPanel* panel_;  // not owned
};

#endif
