// The long-text field of the Text page holds its text in the escaped form that the toolkit's
// multi-line editor reads and writes: a backslash followed by "n", "t", "r" or a second
// backslash stands for a line feed, a tab, a carriage return or one backslash. The page shows
// the stored text escaped and stores the field expanded, so a text goes through the field
// unchanged and an escape typed into the row is expanded exactly once.
#ifndef ORV_DESIGNER_CORE_PAGE_LONG_TEXT_H
#define ORV_DESIGNER_CORE_PAGE_LONG_TEXT_H

#include <wx/string.h>

// The field's text for a stored text.
wxString PageEscapeLongText(const wxString& stored);
// The stored text for the field's text: the four escapes become their characters; a backslash
// before any other character, or at the end, is kept as typed.
wxString PageExpandLongText(const wxString& field);

#endif
