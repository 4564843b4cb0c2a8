/*
 * Checks a printf-style format before it reaches wxString::Format, where a conversion that does
 * not match its argument must not arrive. The three formatting functions each ask
 * IsItemFormatUsable with their own argument kind and fall back to a fixed output when it refuses.
 */
#include "dashboards/core/item_format.h"

namespace {

constexpr int kFormatMaxNumber = 99;

bool FormatIsDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

// Zero is a flag here, so leading zeros of a width are consumed before the number is read.
bool FormatIsFlag(wxUniChar c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }

bool FormatTypeMatches(wxUniChar c, ItemFormatArgument argument) {
    switch (argument) {
        case ItemFormatArgument::Double:
            return c == 'f' || c == 'e' || c == 'E' || c == 'g' || c == 'G';
        case ItemFormatArgument::Integer: return c == 'd' || c == 'i';
        case ItemFormatArgument::Text: return c == 's';
    }
    return false;
}

// Skips the digits at i; false when their number is above the bound.
bool FormatSkipNumber(const wxString& format, size_t& i) {
    int number = 0;
    while (i < format.length() && FormatIsDigit(format[i])) {
        number = number * 10 + static_cast<int>(format[i].GetValue() - '0');
        // Testing after each digit keeps number at 999 or less, so a long run of digits cannot
        // overflow it.
        if (number > kFormatMaxNumber) return false;
        ++i;
    }
    return true;
}

}  // namespace

bool IsItemFormatUsable(const wxString& format, ItemFormatArgument argument) {
    int conversions = 0;
    const size_t length = format.length();
    for (size_t i = 0; i < length; ++i) {
        if (format[i] != '%') continue;
        ++i;
        if (i < length && format[i] == '%') continue;
        while (i < length && FormatIsFlag(format[i])) ++i;
        if (!FormatSkipNumber(format, i)) return false;
        if (i < length && format[i] == '.') {
            ++i;
            if (!FormatSkipNumber(format, i)) return false;
        }
        // A lone "%" at the end, a "*" width and a length modifier as in "%ld" all fail here,
        // since none is an accepted type.
        if (i >= length || !FormatTypeMatches(format[i], argument)) return false;
        // Only one argument is passed, so a second conversion would have nothing to read.
        if (++conversions > 1) return false;
    }
    return true;
}

wxString FormatItemDouble(const wxString& format, double value) {
    if (!IsItemFormatUsable(format, ItemFormatArgument::Double))
        return wxString::Format("%g", value);
    return wxString::Format(format, value);
}

wxString FormatItemInteger(const wxString& format, int32_t value) {
    if (!IsItemFormatUsable(format, ItemFormatArgument::Integer)) {
        return wxString::Format("%d", static_cast<int>(value));
    }
    return wxString::Format(format, static_cast<int>(value));
}

wxString FormatItemText(const wxString& format, const wxString& text) {
    if (!IsItemFormatUsable(format, ItemFormatArgument::Text)) return text;
    return wxString::Format(format, text);
}
