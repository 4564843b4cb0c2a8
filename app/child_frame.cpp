/*
 * Makes notebook pages that leave the decision about closing to the tab host instead of destroying
 * themselves.
 */
#include "app/child_frame.h"

#include "app/tab_host.h"

wxIMPLEMENT_DYNAMIC_CLASS(KestrixChildFrame, wxAuiMDIChildFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(KestrixChildFrame, wxAuiMDIChildFrame)
    EVT_CLOSE(KestrixChildFrame::OnClose)
wxEND_EVENT_TABLE();
// clang-format on

KestrixChildFrame::~KestrixChildFrame() = default;

bool KestrixChildFrame::Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style) {
    wxAuiMDIChildFrame::Create(parent, id, title, position, size, style, "frame");
    Centre(wxBOTH);
    return true;
}

void KestrixChildFrame::OnClose(wxCloseEvent& event) {
    KestrixTabHost* host = TabHostOf(this);
    // A page without a host falls through to Skip, as a forced close does; vetoing there would
    // leave a tab that nobody closes.
    if (event.CanVeto() && host != nullptr) {
        event.Veto();
        host->CloseTab(this, true);
        return;
    }
    event.Skip();
}
