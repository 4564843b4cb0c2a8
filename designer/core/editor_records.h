// One record of a list editor's entry through its list's text form: the entry texts of paths
// and colour stops are the text form of a list of that one record.
#ifndef ORV_DESIGNER_CORE_EDITOR_RECORDS_H
#define ORV_DESIGNER_CORE_EDITOR_RECORDS_H

#include <wx/string.h>

#include "vector/core/vector_lists.h"

// The text form of the one-record list, zeros removed.
template <typename T>
wxString EditorRecordText(const T& record,
                          void (*build)(wxString&, const ZandelOwnedList<T>&, int, bool),
                          int precision) {
    ZandelOwnedList<T> single;
    single.Append(new T(record));
    wxString text;
    build(text, single, precision, true);
    return text;
}

// The first record the text parses to, or the fallback when it holds none.
template <typename T>
T EditorRecordRead(const wxString& text,
                   bool (*parse)(const wxString&, ZandelOwnedList<T>&, wxString&),
                   const T& fallback) {
    ZandelOwnedList<T> parsed;
    wxString refusal;
    if (parse(text, parsed, refusal) && !parsed.IsEmpty()) return *parsed.Item(0);
    return fallback;
}

#endif
