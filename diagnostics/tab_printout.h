// The printout of a diagnostic tab's page: its title, the frame's report header and footer on
// every page, the margins of the frame's page set-up (header and footer spacing 5) and the
// page text with an empty base path.
#ifndef ORV_DIAGNOSTICS_TAB_PRINTOUT_H
#define ORV_DIAGNOSTICS_TAB_PRINTOUT_H

#include <wx/string.h>

class KestrixChildFrame;
class wxHtmlPrintout;

// A new printout, owned by the caller.
wxHtmlPrintout* MakeTabPrintout(const KestrixChildFrame* tab, const wxString& title,
                                const wxString& html);

#endif
