// Opens a web address in the default browser and a document in the application the desktop
// associates with it. Neither goes through a shell command line.
#ifndef ORV_APP_OPEN_URL_H
#define ORV_APP_OPEN_URL_H

#include <wx/string.h>

// Whether the text starts with a scheme of at least two characters and a colon ("https:",
// "mailto:"): a web address, not a path.
bool IsWebAddress(const wxString& target);
// GUI thread. The result is not examined.
void OpenUrl(const wxString& target);

#endif
