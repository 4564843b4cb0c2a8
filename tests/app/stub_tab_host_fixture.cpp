/*
 * Activates the tabs of a test host frame and, at teardown, deletes its MDI children through a
 * copy of the client window's child list, because each deletion alters that list.
 */
#include "tests/app/stub_tab_host_fixture.h"

StubTabHostFrame::StubTabHostFrame(const wxSize& size)
    : wxAuiMDIParentFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, size) {}

StubTabHostFrame::~StubTabHostFrame() {
    if (wxAuiMDIClientWindow* client = GetClientWindow()) {
        std::vector<wxWindow*> children(client->GetChildren().begin(), client->GetChildren().end());
        for (wxWindow* child : children) {
            if (wxDynamicCast(child, wxAuiMDIChildFrame)) delete child;
        }
    }
}

void StubTabHostFrame::ActivateTab(wxWindow* tab) {
    if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(tab)) child->Activate();
}
