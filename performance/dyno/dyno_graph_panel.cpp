/*
 * Puts the dyno graph on screen and on paper through one routine, the tab's DrawDynoGraph. Neither
 * class keeps a picture: a paint or a print request goes to the tab, which draws into the given
 * context. The printout reaches the tab through the panel, so both must still exist when a page is
 * printed.
 */
#include "performance/dyno/dyno_graph_panel.h"

#include <wx/dcclient.h>
#include <wx/utils.h>

#include "performance/dyno/dyno_frame.h"

wxIMPLEMENT_DYNAMIC_CLASS(DynoFrameGraphPanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(DynoFrameGraphPanel, wxPanel)
    EVT_SIZE(DynoFrameGraphPanel::OnSize)
    EVT_PAINT(DynoFrameGraphPanel::OnPaint)
    EVT_ERASE_BACKGROUND(DynoFrameGraphPanel::OnEraseBackground)
wxEND_EVENT_TABLE();
// clang-format on

DynoFrameGraphPanel::DynoFrameGraphPanel(wxWindow* parent, DynoFrame* tab, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL),
      tab_(tab) {
    // The chart paints every pixel.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void DynoFrameGraphPanel::OnSize(wxSizeEvent& event) {
    // Skip lets the default size handling run too; the whole panel is then invalidated, because
    // the graph scales with its area.
    event.Skip();
    Refresh(false);
}

void DynoFrameGraphPanel::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (tab_ != nullptr) tab_->DrawDynoGraph(dc, wxRect(wxPoint(0, 0), GetClientSize()));
}

void DynoFrameGraphPanel::OnEraseBackground(wxEraseEvent&) {}

DynoPrintout::DynoPrintout(DynoFrameGraphPanel* panel, const wxString& title)
    : wxPrintout(title), panel_(panel) {}

bool DynoPrintout::OnPrintPage(int page) {
    wxBusyCursor busy;
    if (page != 1 || panel_ == nullptr || panel_->GetTab() == nullptr) return false;
    wxDC* dc = GetDC();
    if (dc == nullptr) return false;
    if (!IsPreview()) {
        int widthMm = 0;
        int heightMm = 0;
        GetPageSizeMM(&widthMm, &heightMm);
        // An A4 page of 210 x 297 mm becomes 1050 x 1485 units.
        FitThisSizeToPage(wxSize(widthMm * 5, heightMm * 5));
    }
    panel_->GetTab()->DrawDynoGraph(*dc, GetLogicalPageRect());
    return true;
}

void DynoPrintout::GetPageInfo(int* minPage, int* maxPage, int* fromPage, int* toPage) {
    *minPage = 1;
    *maxPage = 1;
    *fromPage = 1;
    *toPage = 1;
}
