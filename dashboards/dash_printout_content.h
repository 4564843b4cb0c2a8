// What a dashboard printout shows: its HTML text and the pictures that text refers to in the
// toolkit's memory file system. The printout holds it as its reference data, so the pictures
// leave the memory file system when the printout is destroyed. GUI thread only.
#ifndef ORV_DASHBOARDS_DASH_PRINTOUT_CONTENT_H
#define ORV_DASHBOARDS_DASH_PRINTOUT_CONTENT_H

#include <vector>

#include <wx/object.h>
#include <wx/string.h>

class wxBitmap;
class wxPrintout;

class DashPrintoutContent : public wxObjectRefData {
public:
    wxString Html;
    // The memory file system names of the pictures, in the order the HTML shows them.
    std::vector<wxString> Pictures;

    // Registers the picture as a BMP file under the name and keeps the name.
    void AddPicture(const wxString& name, const wxBitmap& picture);

protected:
    ~DashPrintoutContent() override;
};

// Attaches the content to the printout, which takes it.
void AttachDashPrintoutContent(wxPrintout& printout, DashPrintoutContent* content);
// The content a dashboard printout was built with, or null for another printout.
const DashPrintoutContent* GetDashPrintoutContent(const wxPrintout& printout);

#endif
