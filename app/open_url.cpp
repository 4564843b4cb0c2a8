/*
 * Tells web addresses from paths by their scheme and opens them accordingly.
 */
#include "app/open_url.h"

#include <wx/utils.h>

bool IsWebAddress(const wxString& target) {
    const int colon = target.Find(':');
    // Find gives -1 without a colon, and 1 for a drive letter as in "C:\a.pdf"; both are paths.
    if (colon < 2) return false;
    if (!wxIsalpha(target[0])) return false;
    for (int i = 1; i < colon; ++i) {
        const wxUniChar c = target[static_cast<size_t>(i)];
        if (!wxIsalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

void OpenUrl(const wxString& target) {
    if (IsWebAddress(target)) {
        wxLaunchDefaultBrowser(target);
    } else {
        wxLaunchDefaultApplication(target);
    }
}
