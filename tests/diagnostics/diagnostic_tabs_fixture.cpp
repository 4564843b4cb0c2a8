/*
 * Gives the diagnostic tab tests a host window and ways to observe the tabs in it. The host
 * records each connection check and returns the answer the test chose, so a button's effect can be
 * read from the queue. Grid cells are reduced to text with a colour, and windows to PNG files.
 */
#include "tests/diagnostics/diagnostic_tabs_fixture.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>

#include "app/child_frame.h"
#include "app/core/obdii_worker.h"
#include "tests/app/app_gui_fixture.h"

namespace diagtest {

TabsHostFrame::TabsHostFrame()
    : wxAuiMDIParentFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(900, 700)) {}

TabsHostFrame::~TabsHostFrame() {
    if (wxAuiMDIClientWindow* client = GetClientWindow()) {
        // Works on a copy, because deleting a child takes it out of the client window's own list
        // during the loop.
        std::vector<wxWindow*> children(client->GetChildren().begin(), client->GetChildren().end());
        for (wxWindow* child : children) {
            if (wxDynamicCast(child, wxAuiMDIChildFrame)) delete child;
        }
    }
}

bool TabsHostFrame::CheckConnectionRequired(bool connectAfter) {
    connectionChecks.push_back(connectAfter);
    return connectionAnswer;
}

void TabsHostFrame::ActivateTab(wxWindow* tab) {
    if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(tab)) child->Activate();
}

std::string Rgb(const wxColour& colour) {
    return std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," +
           std::to_string(colour.Blue());
}

std::vector<std::string> StatusColumn(wxGrid* grid) {
    std::vector<std::string> out;
    for (int row = 0; row < grid->GetNumberRows(); ++row) {
        out.push_back(grid->GetCellValue(row, 1).utf8_string() + "/" +
                      Rgb(grid->GetCellBackgroundColour(row, 1)));
    }
    return out;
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
        // The inner scope ends both drawing contexts before the save, since a bitmap should not
        // stay selected into a memory DC while it is used elsewhere.
        wxWindowDC source(window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &source, 0, 0);
    }
    return bitmap.SaveFile(std::string(ORV_TEST_BINARY_DIR) + "/" + fileName, wxBITMAP_TYPE_PNG);
}

// Empties the queue until it returns null. With a list given, the caller owns the events and must
// delete them; without one they are deleted here.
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
