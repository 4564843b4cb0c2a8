#include "mainframe/placeholder_tabs.h"

PlaceholderTabFrame::PlaceholderTabFrame(wxAuiMDIParentFrame* parent, wxWindowID id,
                                         const wxString& title, const wxSize& size) {
    Create(parent, id, title, wxDefaultPosition, size);
}

KestrixChildFrame* PlaceholderTabFrame::Make(wxAuiMDIParentFrame* frame, int id,
                                             const wxString& title, const wxSize& size) {
    return new PlaceholderTabFrame(frame, id, title, size);
}

PlaceholderDashboardFrame::PlaceholderDashboardFrame(wxAuiMDIParentFrame* parent, uint32_t tabType,
                                                     wxWindowID id, const wxString& title)
    : state_(tabType, title) {
    KestrixChildFrame::Create(parent, id, title);
}

void PlaceholderDashboardFrame::SetTitle(const wxString& title) {
    KestrixChildFrame::SetTitle(title);
    state_.SetTitle(title);
}
