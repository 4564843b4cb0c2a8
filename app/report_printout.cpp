#include "app/report_printout.h"

#include <wx/cmndata.h>
#include <wx/html/htmprint.h>

#include "app/core/main_frame_rules.h"
#include "app/tab_host.h"

wxHtmlPrintout* CreateReportPrintout(const KestrixTabHost* host, const wxString& title,
                                     const wxString& html) {
    auto* printout = new wxHtmlPrintout(title);
    const ReportVehicle vehicle = host != nullptr ? host->GetReportVehicle() : ReportVehicle();
    printout->SetHeader(BuildReportHeaderHtml(vehicle), wxPAGE_ALL);
    printout->SetFooter(BuildReportFooterHtml(), wxPAGE_ALL);
    const wxPageSetupDialogData* setup = host != nullptr ? host->GetReportPageSetup() : nullptr;
    if (setup != nullptr) {
        const wxPoint topLeft = setup->GetMarginTopLeft();
        const wxPoint bottomRight = setup->GetMarginBottomRight();
        printout->SetMargins(topLeft.y, bottomRight.y, topLeft.x, bottomRight.x, 5);
    }
    printout->SetHtmlText(html, wxEmptyString, true);
    return printout;
}
