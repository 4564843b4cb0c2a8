/*
 * Keeps a printout's pictures in wxWidgets' memory file system for as long as its reference data
 * lives: names are recorded as pictures are added, and the destructor removes them.
 */
#include "dashboards/dash_printout_content.h"

#include <wx/bitmap.h>
#include <wx/fs_mem.h>
#include <wx/prntbase.h>

void DashPrintoutContent::AddPicture(const wxString& name, const wxBitmap& picture) {
    wxMemoryFSHandler::AddFile(name, picture, wxBITMAP_TYPE_BMP);
    Pictures.push_back(name);
}

DashPrintoutContent::~DashPrintoutContent() {
    for (const wxString& name : Pictures) wxMemoryFSHandler::RemoveFile(name);
}

void AttachDashPrintoutContent(wxPrintout& printout, DashPrintoutContent* content) {
    // A printout keeps no reference data of its own; its destructor releases this one.
    wxASSERT(printout.GetRefData() == nullptr);
    // SetRefData adds no reference, so the caller's initial one passes to the printout.
    printout.SetRefData(content);
}

const DashPrintoutContent* GetDashPrintoutContent(const wxPrintout& printout) {
    return dynamic_cast<const DashPrintoutContent*>(printout.GetRefData());
}
