/*
 * Builds the about box's title from the edition profile and supplies its legal text as an
 * untranslated message key.
 */
#include "settings/core/about_box_text.h"

#include <wx/translation.h>

#include "settings/core/edition_profile.h"

wxString FormatAboutTitleLine(const wxString& productName, const wxString& version) {
    return wxString::Format("%s %s", productName, version);
}

wxString GetAboutTitleLine() {
    return FormatAboutTitleLine(GetEditionProductName(), GetEditionVersionString());
}

const char* GetAboutLegalWarning() {
    // wxTRANSLATE merely marks the literal for the message catalogue, so the wording, line break
    // included, must match the catalogue entry for the later lookup to succeed.
    return wxTRANSLATE("This program is protected by copyright law. Copying or passing on\n"
                       "the program or any part of it without permission is not allowed.");
}
