#include "tests/diagnostics/diagnostic_tabs_fixture.h"

#include "app/child_frame.h"
#include "app/core/obdii_worker.h"

namespace diagtest {

HostFrame::HostFrame()
    : wxAuiMDIParentFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(900, 700)) {}

HostFrame::~HostFrame() {
    if (wxAuiMDIClientWindow* client = GetClientWindow()) {
        std::vector<wxWindow*> children(client->GetChildren().begin(), client->GetChildren().end());
        for (wxWindow* child : children) {
            if (wxDynamicCast(child, wxAuiMDIChildFrame)) delete child;
        }
    }
}

bool HostFrame::CheckConnectionRequired(bool connectAfter) {
    connectionChecks.push_back(connectAfter);
    return connectionAnswer;
}

void HostFrame::ActivateTab(wxWindow* tab) {
    if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(tab)) child->Activate();
}

std::vector<wxEventType> TakeQueuedCommands(std::vector<wxEvent*>* commands) {
    std::vector<wxEventType> types;
    while (wxEvent* command = PopObdiiCommand()) {
        types.push_back(command->GetEventType());
        if (commands != nullptr) {
            commands->push_back(command);
        } else {
            delete command;
        }
    }
    return types;
}

}  // namespace diagtest
