#include "tests/diagnostics/diagnostic_tabs_fixture.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "app/child_frame.h"
#include "app/core/obdii_worker.h"
#include "tests/app/app_gui_fixture.h"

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

bool SaveScreenshot(wxWindow* window, const std::string& fileName) {
    window->Layout();
    for (wxWindow* child : window->GetChildren()) child->Layout();
    window->Raise();
    for (int i = 0; i < 3; ++i) {
        window->Refresh();
        window->Update();
        PumpWindowEvents();
    }
    const wxSize size = window->GetSize();
    wxBitmap bitmap(size.x, size.y);
    {
        wxWindowDC source(window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &source, 0, 0);
    }
    return bitmap.SaveFile(std::string(ORV_TEST_BINARY_DIR) + "/" + fileName, wxBITMAP_TYPE_PNG);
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
