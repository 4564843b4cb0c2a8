// The printout of a tab's report: the tab's page under the frame's report header and footer
// on every page, with the page set-up's margins.
#ifndef ORV_APP_REPORT_PRINTOUT_H
#define ORV_APP_REPORT_PRINTOUT_H

#include <cstdint>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/html/htmprint.h>
#include <wx/string.h>

class KestrixTabHost;
class wxBitmap;

// A new printout the caller owns; a null host gives the default margins and no vehicle in the
// header.
wxHtmlPrintout* CreateReportPrintout(const KestrixTabHost* host, const wxString& title,
                                     const wxString& html);

// A report printout whose page shows pictures of the toolkit's memory file system. It
// registers them and removes them again when it is destroyed, so that no printout leaves its
// page-size bitmaps behind. GUI thread only.
class PictureReportPrintout : public wxHtmlPrintout {
public:
    explicit PictureReportPrintout(const wxString& title) : wxHtmlPrintout(title) {}
    ~PictureReportPrintout() override;

    // Registers the picture as a BMP file under the name, which no other printout alive uses.
    void AddPicture(const wxString& name, const wxBitmap& picture);
    // The page: the tab title as its heading over the body (BuildTitledReportHtml).
    void SetTitledPage(const wxString& tabTitle, const wxString& body);
    // The titled page of one picture, registered as ReportPictureName(nextStamp(), this,
    // owner); nextStamp is called only when the picture is ok. Without a picture the page has
    // the title alone.
    void SetPicturePage(const wxString& tabTitle, const wxBitmap& picture, uint64_t (*nextStamp)(),
                        const void* owner);

    const wxString& GetPageHtml() const { return html_; }
    // The pictures' names, in the order they were added.
    const std::vector<wxString>& GetPictures() const { return pictures_; }

private:
    wxString html_;
    std::vector<wxString> pictures_;
};

// CreateReportPrintout's header, footer and margins on a picture printout without a page yet.
PictureReportPrintout* CreatePictureReportPrintout(const KestrixTabHost* host,
                                                   const wxString& title);
// The size a page-size picture has: the printable page of the host's page set-up
// (ComputeReportPageSize), of the toolkit's defaults without a host or without a set-up.
wxSize GetReportPrintablePageSize(const KestrixTabHost* host);

#endif
