/*
 * Converts between stored text and its escaped field form, character by character; expanding an
 * escaped text gives the stored text back.
 */
#include "designer/core/page_long_text.h"

wxString PageEscapeLongText(const wxString& stored) {
    wxString field;
    field.reserve(stored.length());
    for (const wxUniChar c : stored) {
        switch (c.GetValue()) {
            // Doubled so that a stored backslash followed by n does not expand to a line feed.
            case '\\': field += "\\\\"; break;
            case '\n': field += "\\n"; break;
            case '\t': field += "\\t"; break;
            case '\r': field += "\\r"; break;
            default: field += c; break;
        }
    }
    return field;
}

wxString PageExpandLongText(const wxString& field) {
    wxString stored;
    stored.reserve(field.length());
    for (auto it = field.begin(); it != field.end(); ++it) {
        const wxUniChar c = *it;
        auto next = it + 1;
        if (c != '\\' || next == field.end()) {
            stored += c;
            continue;
        }
        switch ((*next).GetValue()) {
            case 'n': stored += '\n'; break;
            case 't': stored += '\t'; break;
            case 'r': stored += '\r'; break;
            case '\\': stored += '\\'; break;
            default: stored += c; continue;  // the next character is taken as it stands
        }
        // Steps over the pair's second character: in two backslashes and an n, the second
        // backslash opens no new escape.
        it = next;
    }
    return stored;
}
