// The plain half of the search control's popup: which candidates match a search text and how
// well, the HTML row of each match, the row shown when nothing matches, and where the popup
// goes beside its text box. No display: the popup window calls these.
#ifndef ORV_SESSION_CORE_SEARCH_ROWS_H
#define ORV_SESSION_CORE_SEARCH_ROWS_H

#include <vector>

#include <wx/string.h>

// The colours of the popup's list as red, green and blue.
struct SearchRowColour {
    unsigned char red, green, blue;
};

struct SearchRowColours {
    SearchRowColour background{0, 0, 0};
    SearchRowColour unmatched{141, 158, 76};
    SearchRowColour matched{255, 255, 255};
    SearchRowColour noMatch{96, 96, 96};
};

// How a candidate matches the search text: 0 not at all, 1 equal, 2 containing the text,
// 3 containing all its words (split at space, tab, CR and LF) in order without overlapping.
// Unless caseSensitive, both are compared in upper case.
int MatchSearchCandidate(const wxString& candidate, const wxString& text, bool caseSensitive);

// The HTML row of a candidate of category 1, 2 or 3 for the search text, with the matched
// characters in the matched colour and the others in the unmatched colour. The candidate's
// characters are HTML-escaped as they are written out, so "<" and "&" show as such.
wxString BuildSearchRow(const wxString& candidate, const wxString& text, int category,
                        bool caseSensitive, const SearchRowColours& colours);

// The single grey, bold, italic, centred row shown when nothing matches.
wxString BuildSearchNoMatchRow(const wxString& noMatchText, const SearchRowColours& colours);

// A rectangle in screen pixels.
struct SearchPopupRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Rows the popup's height counts at most.
constexpr size_t kSearchPopupMaxRows = 20;

// The list's height: the summed heights of its first rows, at most kSearchPopupMaxRows of
// them; 10 when the list is empty or the sum is 0.
int SearchPopupListHeight(const std::vector<int>& rowHeights);

// Where the popup goes for the box (its screen rectangle), the list height and the screen
// height: above the box when the list fits above it, else below when it fits below, else
// below clipped to the screen when there is more room below, else above from the top of the
// screen. Always as wide as the box.
SearchPopupRect PlaceSearchPopup(const SearchPopupRect& box, int listHeight, int screenHeight);

#endif
