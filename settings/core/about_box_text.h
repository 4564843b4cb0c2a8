// The about box's texts, which need no display: its title line and its legal warning.
#ifndef ORV_SETTINGS_CORE_ABOUT_BOX_TEXT_H
#define ORV_SETTINGS_CORE_ABOUT_BOX_TEXT_H

#include <wx/string.h>

// The product name, one blank, then the version string.
wxString FormatAboutTitleLine(const wxString& productName, const wxString& version);
// The title line of this edition.
wxString GetAboutTitleLine();
// The legal warning under the product lines (English; the box translates it).
const char* GetAboutLegalWarning();

#endif
