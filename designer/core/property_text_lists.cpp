/*
 * Converts the list values of property rows to text and back, and compares them. The point, path
 * and colour stop parsers cut the text with SplitPropertyTokens, treating brackets, commas and
 * spaces alike as separators, then walk the flat token list with one index; grouping comes from
 * the order of the tokens, not from the brackets. They fill a local list and assign it to the
 * caller's only on success, so a refusal leaves the old value in place with the message set. The
 * number lists are read without refusals.
 */
#include "designer/core/property_text_lists.h"

#include <vector>

namespace {

// The path keywords, indexed by kind - 1.
const char* const kListTextPathKeywords[] = {"move_to", "line_to", "curve_to", "close_path"};

// The kind whose keyword the token is, regardless of case; 0 for any other token.
uint32_t ListTextPathKind(const wxString& token) {
    // Needs the kinds to run without gaps from 1, in the order of the keyword table.
    for (uint32_t kind = kPathMoveTo; kind <= kPathClose; ++kind) {
        if (token.IsSameAs(kListTextPathKeywords[kind - 1], false)) return kind;
    }
    return 0;
}

// Reads the next token into the coordinate, when there is one and it is not empty; false with
// the refusal when it is not a number.
bool ListTextReadCoordinate(const std::vector<wxString>& tokens, size_t& next, double& coordinate,
                            wxString& refusal) {
    // Running out of tokens is no error: the coordinate keeps the value the caller gave it.
    if (next >= tokens.size()) return true;
    const wxString& token = tokens[next++];
    if (token.empty() || ReadPropertyDouble(token, coordinate)) return true;
    refusal = NotFloatingPointMessage(token);
    return false;
}

bool ListTextReadPoint(const std::vector<wxString>& tokens, size_t& next, PGPoint& point,
                       wxString& refusal) {
    return ListTextReadCoordinate(tokens, next, point.x, refusal) &&
           ListTextReadCoordinate(tokens, next, point.y, refusal);
}

// Reads the next token as a colour number, keeping its low eight bits.
bool ListTextReadChannel(const std::vector<wxString>& tokens, size_t& next, uint8_t& channel,
                         wxString& refusal) {
    if (next >= tokens.size()) return true;
    const wxString& token = tokens[next++];
    if (token.empty()) return true;
    int32_t number = 0;
    if (!ReadPropertyInt32(token, number)) {
        refusal = NotNumberMessage(token);
        return false;
    }
    // 300 becomes 44 and -1 becomes 255.
    channel = static_cast<uint8_t>(static_cast<uint32_t>(number) & 0xFF);
    return true;
}

// Appends the separator before an item of a joined list and opens it.
void ListTextOpenItem(wxString& target, uint32_t index, const char* opening) {
    if (index > 0) target += " ";
    target += opening;
}

// Appends "x, y" of the point.
void ListTextAppendPoint(wxString& target, const PGPoint& point, int precision, bool removeZeros,
                         wxString& cache) {
    wxString number;
    FormatDoubleText(number, point.x, precision, removeZeros, &cache);
    target += number + ", ";
    FormatDoubleText(number, point.y, precision, removeZeros, &cache);
    target += number;
}

// Together with the space from ListTextOpenItem this puts two spaces between neighbouring items;
// the parsers skip runs of separators, so the text still reads back.
void ListTextCloseItem(wxString& target, uint32_t index, uint32_t count, const char* closing) {
    target += closing;
    if (index + 1 < count) target += " ";
}

// Same count, and item by item equal by the rule.
template <typename T, typename Same>
bool ListTextSameItems(const ZandelOwnedList<T>& a, const ZandelOwnedList<T>& b, Same same) {
    // Comparing the counts first keeps the index within b as well.
    if (a.Count() != b.Count()) return false;
    for (uint32_t i = 0; i < a.Count(); ++i) {
        if (!same(*a.Item(i), *b.Item(i))) return false;
    }
    return true;
}

// The number list's values printed one by one and joined by ",".
template <typename List, typename Print>
wxString ListTextJoinNumbers(const List& list, Print print) {
    wxString text;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        if (i > 0) text += ",";
        text += print(*list.ItemPtr(i));
    }
    return text;
}

// One value per token that is not empty, each the token's leading number.
template <typename List, typename Read>
List ListTextReadNumbers(const wxString& text, Read read) {
    List list;
    for (const wxString& token : SplitPropertyTokens(text, ", ")) {
        // A token is empty when it held only white space that is not a separator, such as a tab.
        if (!token.empty()) list.Add(read(token));
    }
    return list;
}

}  // namespace

void BuildPointListText(wxString& target, const wxArrayPGPoint& list, int precision,
                        bool removeZeros) {
    target.clear();
    // Shared by all items so that the format is built once; this works because precision stays the
    // same through the loop.
    wxString cache;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        ListTextOpenItem(target, i, "[");
        ListTextAppendPoint(target, *list.Item(i), precision, removeZeros, cache);
        ListTextCloseItem(target, i, list.Count(), "]");
    }
}

bool ParsePointListText(const wxString& text, wxArrayPGPoint& list, wxString& refusal) {
    const std::vector<wxString> tokens = SplitPropertyTokens(text, "[], ");
    wxArrayPGPoint parsed;
    size_t next = 0;
    while (next < tokens.size()) {
        // A fresh point for every pair, so a missing or empty coordinate is 0: [1, 2] [3] gives
        // (1, 2) and (3, 0).
        PGPoint point{0.0, 0.0};
        if (!ListTextReadPoint(tokens, next, point, refusal)) return false;
        AppendPointToList(parsed, point);
    }
    list = parsed;
    return true;
}

bool PropertyValuesEqual(const wxArrayPGPoint& a, const wxArrayPGPoint& b) {
    return ListTextSameItems(a, b, [](const PGPoint& x, const PGPoint& y) {
        return PropertyValuesEqual(x, y);
    });
}

// Copies the items that can be drawn: one whose kind has a negative point count, or that holds too
// few points, is left out, and points beyond the needed number are dropped.
ZandelPathStructArray DrawnPathItems(const ZandelPathStructArray& list) {
    ZandelPathStructArray drawn;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        const ZandelPathStruct* item = list.Item(i);
        const int needed = PathKindPointCount(item->type);
        if (needed < 0 || item->points.Count() < static_cast<uint32_t>(needed)) continue;
        ZandelPathStruct kept;
        kept.type = item->type;
        for (int p = 0; p < needed; ++p) {
            AppendPointToList(kept.points, *item->points.Item(static_cast<uint32_t>(p)));
        }
        AppendPathItem(drawn, kept);
    }
    return drawn;
}

void BuildPathText(wxString& target, const ZandelPathStructArray& list, int precision,
                   bool removeZeros) {
    target.clear();
    const ZandelPathStructArray drawn = DrawnPathItems(list);
    wxString cache;
    for (uint32_t i = 0; i < drawn.Count(); ++i) {
        const ZandelPathStruct* item = drawn.Item(i);
        // type - 1 must fall within the four keywords, so this loop runs over the filtered copy
        // and not over list.
        ListTextOpenItem(target, i, kListTextPathKeywords[item->type - 1]);
        target += "(";
        for (uint32_t p = 0; p < item->points.Count(); ++p) {
            if (p > 0) target += ", ";
            ListTextAppendPoint(target, *item->points.Item(p), precision, removeZeros, cache);
        }
        ListTextCloseItem(target, i, drawn.Count(), ");");
    }
}

bool ParsePathText(const wxString& text, ZandelPathStructArray& list, wxString& refusal) {
    const std::vector<wxString> tokens = SplitPropertyTokens(text, "(),; ");
    ZandelPathStructArray parsed;
    size_t next = 0;
    while (next < tokens.size()) {
        const uint32_t kind = ListTextPathKind(tokens[next++]);
        // Where a keyword is expected, any other token is skipped without a refusal: with one
        // point per line_to, the 9 in line_to(1, 2, 9) is dropped.
        if (kind == 0) continue;
        ZandelPathStruct item;
        item.type = kind;
        // Declared outside the loop, so a coordinate that is missing or empty repeats the previous
        // point's; for the item's first point it is 0. A keyword standing in a coordinate's place
        // is refused, not taken as the start of the next item.
        PGPoint point{0.0, 0.0};
        for (int p = 0; p < PathKindPointCount(kind); ++p) {
            if (!ListTextReadPoint(tokens, next, point, refusal)) return false;
            AppendPointToList(item.points, point);
        }
        AppendPathItem(parsed, item);
    }
    list = parsed;
    return true;
}

bool PropertyValuesEqual(const ZandelPathStructArray& a, const ZandelPathStructArray& b) {
    return ListTextSameItems(a, b, [](const ZandelPathStruct& x, const ZandelPathStruct& y) {
        // Items are compared as stored, including points the text leaves out, so two lists with
        // the same text can differ.
        return x.type == y.type && PropertyValuesEqual(x.points, y.points);
    });
}

// Writes a stop as [0.5, (255, 0, 0), 255]: alpha stands after the colour's parentheses, and only
// the offset follows precision and removeZeros.
void BuildColorStopText(wxString& target, const ZandelColorStopArray& list, int precision,
                        bool removeZeros) {
    target.clear();
    wxString cache;
    wxString number;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        const ZandelColorStop* stop = list.Item(i);
        ListTextOpenItem(target, i, "[");
        FormatDoubleText(number, stop->offset, precision, removeZeros, &cache);
        target += number;
        target +=
            wxString::Format(", (%d, %d, %d), %d", int{stop->color.red}, int{stop->color.green},
                             int{stop->color.blue}, int{stop->color.alpha});
        ListTextCloseItem(target, i, list.Count(), "]");
    }
}

bool ParseColorStopText(const wxString& text, ZandelColorStopArray& list, wxString& refusal) {
    const std::vector<wxString> tokens = SplitPropertyTokens(text, "[](), ");
    ZandelColorStopArray parsed;
    size_t next = 0;
    while (next < tokens.size()) {
        double offset = 0.0;
        // These values fill a last stop that is cut short: [0.5, (10, 20)] gives blue 0 and alpha
        // 255. In an earlier stop the gap is filled from the next stop's tokens instead.
        RgbaColor color(0, 0, 0, 255);
        const wxString& token = tokens[next++];
        if (!token.empty() && !ReadPropertyDouble(token, offset)) {
            refusal = NotFloatingPointMessage(token);
            return false;
        }
        if (!ListTextReadChannel(tokens, next, color.red, refusal) ||
            !ListTextReadChannel(tokens, next, color.green, refusal) ||
            !ListTextReadChannel(tokens, next, color.blue, refusal) ||
            !ListTextReadChannel(tokens, next, color.alpha, refusal)) {
            return false;
        }
        AppendColorStop(parsed, offset, color);
    }
    list = parsed;
    return true;
}

bool PropertyValuesEqual(const ZandelColorStopArray& a, const ZandelColorStopArray& b) {
    return ListTextSameItems(a, b, [](const ZandelColorStop& x, const ZandelColorStop& y) {
        // Offsets must match exactly, unlike the coordinates of points and paths.
        return x.offset == y.offset && x.color.red == y.color.red &&
               x.color.green == y.color.green && x.color.blue == y.color.blue &&
               x.color.alpha == y.color.alpha;
    });
}

wxString BuildUint32ListText(const PArrayUint32& list) {
    return ListTextJoinNumbers(list, [](int32_t value) { return wxString::Format("%d", value); });
}

PArrayUint32 ParseUint32ListText(const wxString& text) {
    // 12x, abc gives 12 and 0, and 4000000000 is held at 2147483647.
    return ListTextReadNumbers<PArrayUint32>(text, ReadLeadingInt32);
}

bool PropertyValuesEqual(const PArrayUint32& a, const PArrayUint32& b) { return a.Equals(b); }

wxString BuildFloat64ListText(const PArrayFloat64& list) {
    return ListTextJoinNumbers(list, [](double value) {
        // %g keeps six significant digits, so 0.1234567 is shown as 0.123457 and reading the text
        // back gives that shorter value.
        return wxString(PrintPropertyDouble("%g", value));
    });
}

PArrayFloat64 ParseFloat64ListText(const wxString& text) {
    // A token that is out of range or no number adds a 0 rather than nothing, so the later values
    // keep their positions.
    return ListTextReadNumbers<PArrayFloat64>(text, ReadLeadingDouble);
}

bool PropertyValuesEqual(const PArrayFloat64& a, const PArrayFloat64& b) { return a.Equals(b); }
