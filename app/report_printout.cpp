/*
 * Builds two kinds of report printout, one from finished HTML and one whose HTML names bitmaps
 * held in the toolkit's memory file system. Both go through the same helper for header, footer and
 * margins before a page is set. The picture printout is created empty and gets its page
 * afterwards. Its bitmaps stay registered until it is destroyed, because the page refers to them
 * only by name.
 */
#include "app/report_printout.h"

#include <wx/bitmap.h>
#include <wx/cmndata.h>
#include <wx/fs_mem.h>

#include "app/core/main_frame_rules.h"
#include "app/tab_host.h"

namespace {

void SetUpReportPrintout(wxHtmlPrintout& printout, const KestrixTabHost* host) {
    const ReportVehicle vehicle = host != nullptr ? host->GetReportVehicle() : ReportVehicle();
    printout.SetHeader(BuildReportHeaderHtml(vehicle), wxPAGE_ALL);
    printout.SetFooter(BuildReportFooterHtml(), wxPAGE_ALL);
    const wxPageSetupDialogData* setup = host != nullptr ? host->GetReportPageSetup() : nullptr;
    if (setup != nullptr) {
        const wxPoint topLeft = setup->GetMarginTopLeft();
        const wxPoint bottomRight = setup->GetMarginBottomRight();
        // The toolkit wants top, bottom, left, right, so the points' y values come first: corners
        // (20, 10) and (25, 15) give 10, 15, 20, 25. Without a page set-up its default margins
        // stay.
        printout.SetMargins(topLeft.y, bottomRight.y, topLeft.x, bottomRight.x, 5);
    }
}

}  // namespace

wxHtmlPrintout* CreateReportPrintout(const KestrixTabHost* host, const wxString& title,
                                     const wxString& html) {
    auto* printout = new wxHtmlPrintout(title);
    SetUpReportPrintout(*printout, host);
    printout->SetHtmlText(html, wxEmptyString, true);
    return printout;
}

PictureReportPrintout::~PictureReportPrintout() {
    for (const wxString& name : pictures_) wxMemoryFSHandler::RemoveFile(name);
}

void PictureReportPrintout::AddPicture(const wxString& name, const wxBitmap& picture) {
    wxMemoryFSHandler::AddFile(name, picture, wxBITMAP_TYPE_BMP);
    pictures_.push_back(name);
}

void PictureReportPrintout::SetTitledPage(const wxString& tabTitle, const wxString& body) {
    html_ = BuildTitledReportHtml(tabTitle, body);
    SetHtmlText(html_, wxEmptyString, true);
}

void PictureReportPrintout::SetPicturePage(const wxString& tabTitle, const wxBitmap& picture,
                                           uint64_t (*nextStamp)(), const void* owner) {
    wxString body;
    if (picture.IsOk()) {
        // The stamp and the two object addresses go into the name to keep it apart from those of
        // other printouts.
        const wxString name = ReportPictureName(nextStamp(), reinterpret_cast<uintptr_t>(this),
                                                reinterpret_cast<uintptr_t>(owner));
        // Registered before the page is set, so that the name in the HTML already resolves when
        // the page is parsed.
        AddPicture(name, picture);
        body = ReportPictureHtml(name);
    }
    SetTitledPage(tabTitle, body);
}

PictureReportPrintout* CreatePictureReportPrintout(const KestrixTabHost* host,
                                                   const wxString& title) {
    auto* printout = new PictureReportPrintout(title);
    SetUpReportPrintout(*printout, host);
    return printout;
}

wxSize GetReportPrintablePageSize(const KestrixTabHost* host) {
    const wxPageSetupDialogData* given = host != nullptr ? host->GetReportPageSetup() : nullptr;
    // Kept at function scope because setup may refer to it until the end.
    const wxPageSetupDialogData defaults;
    const wxPageSetupDialogData& setup = given != nullptr ? *given : defaults;
    const wxSize paper = setup.GetPaperSize();
    const wxPoint topLeft = setup.GetMarginTopLeft();
    const wxPoint bottomRight = setup.GetMarginBottomRight();
    // Here the order is left, right, top, bottom, unlike SetMargins.
    const PrintablePageSize page =
        ComputeReportPageSize(paper.x, paper.y, topLeft.x, bottomRight.x, topLeft.y, bottomRight.y);
    return wxSize(page.Width, page.Height);
}
