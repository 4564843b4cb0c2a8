// The printout of a tab's report: the tab's page under the frame's report header and footer
// on every page, with the page set-up's margins.
#ifndef ORV_APP_REPORT_PRINTOUT_H
#define ORV_APP_REPORT_PRINTOUT_H

#include <wx/string.h>

class KestrixTabHost;
class wxHtmlPrintout;

// A new printout the caller owns; a null host gives the default margins and no vehicle in the
// header.
wxHtmlPrintout* CreateReportPrintout(const KestrixTabHost* host, const wxString& title,
                                     const wxString& html);

#endif
