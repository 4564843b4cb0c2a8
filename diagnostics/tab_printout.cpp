/*
 * Builds a tab's HTML printout, taking the page header and margins from the tab's host when it has
 * one; without a host the header describes an empty vehicle and the margins keep their defaults.
 */
#include "diagnostics/tab_printout.h"

#include <wx/cmndata.h>
#include <wx/html/htmprint.h>

#include "app/child_frame.h"
#include "app/core/main_frame_rules.h"
#include "app/tab_host.h"

wxHtmlPrintout* MakeTabPrintout(const KestrixChildFrame* tab, const wxString& title,
                                const wxString& html) {
    auto* printout = new wxHtmlPrintout(title);
    KestrixTabHost* host = TabHostOf(tab);
    printout->SetHeader(host != nullptr ? host->GetReportHeaderHtml()
                                        : BuildReportHeaderHtml(ReportVehicle()),
                        wxPAGE_ALL);
    printout->SetFooter(BuildReportFooterHtml(), wxPAGE_ALL);
    if (const wxPageSetupDialogData* setup = host != nullptr ? host->GetPageSetupData() : nullptr) {
        const wxPoint topLeft = setup->GetMarginTopLeft();
        const wxPoint bottomRight = setup->GetMarginBottomRight();
        // SetMargins takes top, bottom, left, right, so each corner point's y goes before its x.
        printout->SetMargins(topLeft.y, bottomRight.y, topLeft.x, bottomRight.x, 5);
    }
    printout->SetHtmlText(html, wxEmptyString, true);
    return printout;
}
