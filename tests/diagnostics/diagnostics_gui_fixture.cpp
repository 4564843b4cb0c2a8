/*
 * Gives window tests of the diagnostic screens a frame to sit in and ways to look at the result.
 * HostFrame notes each connection check and answers it from a flag the test sets. TakeCommands
 * empties the queue the tabs post to and turns it into strings, so a second call returns just what
 * was posted after the first. The other helpers read a list's rows, redirect log output, copy a
 * window to a PNG and set the session's connected flag.
 */
#include "tests/diagnostics/diagnostics_gui_fixture.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/log.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "tests/app/app_gui_fixture.h"

namespace diagtest {

namespace {

std::string Names(const StringArray& list) {
    std::string out;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        if (i > 0) out += "|";
        out += list.Item(i)->c_str();
    }
    return out;
}

}  // namespace

HostFrame::HostFrame()
    : wxAuiMDIParentFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(800, 600)) {}

bool HostFrame::CheckConnectionRequired(bool connectAfter) {
    connectAfterAsked.push_back(connectAfter);
    return allowOperation;
}

std::vector<std::string> TakeCommands() {
    std::vector<std::string> out;
    while (wxEvent* command = PopObdiiCommand()) {
        // The popped event belongs to this loop; owned frees it at the end of the round, after its
        // text has been copied out.
        std::unique_ptr<wxEvent> owned(command);
        if (auto* scan = dynamic_cast<ScanTroubleCodesCommandEvent*>(command)) {
            out.push_back("scan:" + Names(scan->GetTroubleCodeManufacturers()));
        } else if (dynamic_cast<ReadTroubleCodeInfoCommandEvent*>(command) != nullptr) {
            out.push_back("info");
        } else if (dynamic_cast<ClearTroubleCodesCommandEvent*>(command) != nullptr) {
            out.push_back("clear");
        } else if (auto* lookup = dynamic_cast<LookupTroubleCodeCommandEvent*>(command)) {
            out.push_back(std::string("lookup:") + lookup->GetCode().c_str() + ":" +
                          Names(lookup->GetTroubleCodeManufacturers()));
        } else {
            out.push_back(
                command->GetClassInfo() != nullptr
                    ? std::string(wxString(command->GetClassInfo()->GetClassName()).utf8_str())
                    : "?");
        }
    }
    return out;
}

std::vector<std::string> Rows(wxListCtrl* list) {
    std::vector<std::string> out;
    for (long i = 0; i < list->GetItemCount(); ++i) {
        out.push_back(U(list->GetItemText(i, 0)) + "|" + U(list->GetItemText(i, 1)) + "|" +
                      U(list->GetItemText(i, 2)));
    }
    return out;
}

void LogToStderr() {
    if (dynamic_cast<wxLogStderr*>(wxLog::GetActiveTarget()) == nullptr) {
        // SetActiveTarget hands back the previous target, which the caller must delete. The check
        // above keeps repeated calls from replacing one stderr target with another.
        delete wxLog::SetActiveTarget(new wxLogStderr);
    }
}

std::string Screenshot(wxWindow* window, const std::string& name) {
    window->Raise();
    if (!guitest::WaitUntilPainted(window)) return std::string();
    // The window's own pixels: without a window manager the screen may still show a window
    // destroyed a moment ago where this one stands.
    const wxSize size = window->GetSize();
    wxBitmap shot(size.x, size.y, 24);
    {
        // The inner block ends the memory DC, which releases the bitmap before ConvertToImage
        // reads it.
        wxWindowDC source(window);
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, size.x, size.y, &source, 0, 0);
    }
    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/" + name;
    return shot.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG) ? path : std::string();
}

void SetConnected(bool connected) {
    // Held until the function returns, so the flag changes under the session's lock.
    ObdiiScopedLock lock;
    GetObdiiSession().Connected = connected;
}

}  // namespace diagtest
