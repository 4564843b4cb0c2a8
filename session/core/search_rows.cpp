/*
 * Scores candidates against a search text, turns the matches into HTML rows and works out the
 * popup's size and place. MatchSearchCandidate gives the category that BuildSearchRow needs, and
 * both must get the same text and case setting, because the row builder repeats the search to find
 * which characters to highlight. The functions keep no state.
 */
#include "session/core/search_rows.h"

#include <wx/tokenzr.h>

namespace {

wxString Folded(const wxString& text, bool caseSensitive) {
    return caseSensitive ? text : text.Upper();
}

std::vector<wxString> Words(const wxString& text) {
    std::vector<wxString> words;
    wxStringTokenizer tokens(text, " \t\r\n");
    while (tokens.HasMoreTokens()) {
        wxString word = tokens.GetNextToken();
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

// Applied to pieces already cut from the candidate. Escaping the whole candidate first would shift
// the match offsets, as "&" grows to five characters.
wxString Escaped(const wxString& text) {
    wxString out;
    out.reserve(text.length());
    for (wxUniChar c : text) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            out += c;
        }
    }
    return out;
}

wxString FontColour(const SearchRowColour& colour) {
    return wxString::Format("color=#%02x%02x%02x", colour.red, colour.green, colour.blue);
}

const char kRowStart[] = "<table border=0 cellspacing=0 cellpadding=0><td nowrap>";
const char kRowEnd[] = "</td></table>";

}  // namespace

// Tries the strictest match first. "eng temp" against "Engine Coolant Temperature" is neither
// equal nor contained; ENG is found at 0, so the search for TEMP starts at 3 and finds it at 15,
// giving 3. "temp eng" gives 0, because ENG is sought only from 19 on.
int MatchSearchCandidate(const wxString& candidate, const wxString& text, bool caseSensitive) {
    const wxString c = Folded(candidate, caseSensitive);
    const wxString t = Folded(text, caseSensitive);
    if (c == t) return 1;
    if (c.Find(t) != wxNOT_FOUND) return 2;
    size_t from = 0;
    for (const wxString& word : Words(t)) {
        size_t at = c.find(word, from);
        if (at == wxString::npos) return 0;
        from = at + word.length();
    }
    return 3;
}

wxString BuildSearchRow(const wxString& candidate, const wxString& text, int category,
                        bool caseSensitive, const SearchRowColours& colours) {
    wxString body = "<b>";
    if (category == 1) {
        body +=
            "<font size=+1 " + FontColour(colours.matched) + ">" + Escaped(candidate) + "</font>";
    } else {
        // Offsets found in the folded copies are used to cut the original candidate, so the row
        // keeps its own letter case. This relies on folding to replace characters one for one.
        const wxString c = Folded(candidate, caseSensitive);
        const wxString t = Folded(text, caseSensitive);
        const wxString matchedFont = "<font " + FontColour(colours.matched) + ">";
        body += "<font size=+1 " + FontColour(colours.unmatched) + ">";
        size_t from = 0;
        if (category == 2) {
            size_t at = c.find(t);
            if (at != wxString::npos) {
                body += Escaped(candidate.substr(0, at)) + matchedFont +
                        Escaped(candidate.substr(at, t.length())) + "</font>";
                from = at + t.length();
            }
        } else {
            for (const wxString& word : Words(t)) {
                size_t at = c.find(word, from);
                if (at == wxString::npos) break;
                body += Escaped(candidate.substr(from, at - from)) + matchedFont +
                        Escaped(candidate.substr(at, word.length())) + "</font>";
                from = at + word.length();
            }
        }
        // Writes what follows the last match. If nothing matched, from is still 0 and the whole
        // candidate appears in the unmatched colour.
        body += Escaped(candidate.substr(from)) + "</font>";
    }
    body += "</b>";
    return kRowStart + body + kRowEnd;
}

wxString BuildSearchNoMatchRow(const wxString& noMatchText, const SearchRowColours& colours) {
    return "<b><i><center><font " + FontColour(colours.noMatch) + ">" + Escaped(noMatchText) +
           "</font></center></i></b>";
}

int SearchPopupListHeight(const std::vector<int>& rowHeights) {
    int sum = 0;
    for (size_t i = 0; i < rowHeights.size() && i < kSearchPopupMaxRows; ++i) {
        sum += rowHeights[i];
    }
    return sum == 0 ? 10 : sum;
}

// For a box at y 100 with height 20 on a screen 1080 high, below is 961. A list of 80 goes above
// at y 20; one of 150 goes below at y 120; one of 1000 fits neither way and is cut to 961 below,
// the larger side.
SearchPopupRect PlaceSearchPopup(const SearchPopupRect& box, int listHeight, int screenHeight) {
    const int below = screenHeight + 1 - (box.y + box.height);
    SearchPopupRect popup;
    popup.x = box.x;
    popup.width = box.width;
    if (listHeight < box.y) {
        popup.y = box.y - listHeight;
        popup.height = listHeight;
    } else if (listHeight < below) {
        popup.y = box.y + box.height;
        popup.height = listHeight;
    } else if (below > box.y) {
        popup.y = box.y + box.height;
        popup.height = below;
    } else {
        popup.y = 0;
        popup.height = box.y;
    }
    return popup;
}
