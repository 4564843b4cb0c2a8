/*
 * Prints and reads the numbers of property rows, cuts typed lists into tokens, compares geometry
 * and maps canvas points. Printing and strtod share one numeric locale, so a decimal comma in the
 * user's locale cannot clash with the commas between list items. The tokens go to two families of
 * readers: the ReadProperty ones refuse a token that is not wholly a number and leave the output
 * untouched, while the ReadLeading ones take the number it begins with and fall back to 0.
 */
#include "designer/core/property_text.h"

#include <cairo.h>
#include <locale.h>
#include <wx/intl.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "base/numeric_helpers.h"
#include "designer/core/canvas_mapping.h"
#include "vector/core/vector_object.h"

namespace {

constexpr int32_t kPropertyTextUlps = 2;

// 0.1 + 0.2 and 0.3 are neighbouring doubles, one unit apart, so they count as equal here.
bool PropertyTextNear(double a, double b) { return DoublesAlmostEqual(a, b, kPropertyTextUlps); }

// strtod over the token's UTF-8 bytes: the value, how many bytes it used and whether it was
// out of range.
struct PropertyTextNumber {
    double value = 0.0;
    size_t used = 0;
    bool outOfRange = false;
};

PropertyTextNumber PropertyTextStrtod(const std::string& bytes) {
    PropertyTextNumber number;
    char* end = nullptr;
    // strtod does not clear errno on success, so an ERANGE left by an earlier call would be taken
    // for this one's.
    errno = 0;
    number.value = strtod_l(bytes.c_str(), &end, CNumericLocale());
    number.outOfRange = errno == ERANGE;
    number.used = static_cast<size_t>(end - bytes.c_str());
    return number;
}

std::string PropertyTextBytes(const wxString& token) { return std::string(token.utf8_str()); }

}  // namespace

std::string PrintPropertyDouble(const char* format, double value) {
    // The widest "%f" of a double is some 320 characters.
    char buffer[512];
    // snprintf takes no locale argument, so the calling thread's locale is switched for this one
    // call and put back straight after.
    const locale_t previous = uselocale(CNumericLocale());
    std::snprintf(buffer, sizeof buffer, format, value);
    uselocale(previous);
    return buffer;
}

bool PropertyValuesEqual(const PGPoint& a, const PGPoint& b) {
    return PropertyTextNear(a.x, b.x) && PropertyTextNear(a.y, b.y);
}

bool PropertyValuesEqual(const PGSize& a, const PGSize& b) {
    return PropertyTextNear(a.width, b.width) && PropertyTextNear(a.height, b.height);
}

bool PropertyValuesEqual(const PGRect& a, const PGRect& b) {
    return PropertyTextNear(a.x, b.x) && PropertyTextNear(a.y, b.y) &&
           PropertyTextNear(a.width, b.width) && PropertyTextNear(a.height, b.height);
}

bool PropertyValuesEqual(const wxVector3d& a, const wxVector3d& b) {
    return PropertyTextNear(a.x, b.x) && PropertyTextNear(a.y, b.y) && PropertyTextNear(a.z, b.z);
}

// A cached format is used whatever the precision asked for, so one cache must serve a single
// precision; a negative precision bypasses it.
void FormatDoubleText(wxString& target, double value, int precision, bool removeZeros,
                      wxString* formatCache) {
    std::string format = "%f";
    if (precision >= 0) {
        if (formatCache != nullptr && !formatCache->empty()) {
            format = std::string(formatCache->utf8_str());
        } else {
            format = "%." + std::to_string(precision) + "f";
            if (formatCache != nullptr) *formatCache = wxString::FromUTF8(format.c_str());
        }
    }
    std::string text = PrintPropertyDouble(format.c_str(), value);
    // Without a decimal point the zeros are part of the number: at precision 0, 100 would shrink
    // to 1.
    if (removeZeros && precision != 0) {
        size_t keep = text.size();
        while (keep > 1 && text[keep - 1] == '0') --keep;
        if (keep > 1 && text[keep - 1] == '.') --keep;
        text.resize(keep);
    }
    target = wxString::FromUTF8(text.c_str());
}

wxString FormatDoubleText(double value, int precision, bool removeZeros) {
    wxString text;
    FormatDoubleText(text, value, precision, removeZeros);
    return text;
}

std::vector<wxString> SplitPropertyTokens(const wxString& text, const char* separators) {
    std::vector<wxString> tokens;
    wxString current;
    bool inToken = false;
    for (wxUniChar c : text) {
        // The ASCII test comes first because the cast to char could make another character look
        // like a separator.
        if (c.IsAscii() && std::strchr(separators, static_cast<char>(c.GetValue())) != nullptr) {
            if (inToken) tokens.push_back(current.Strip(wxString::both));
            current.clear();
            inToken = false;
        } else {
            current += c;
            inToken = true;
        }
    }
    if (inToken) tokens.push_back(current.Strip(wxString::both));
    return tokens;
}

bool ReadPropertyDouble(const wxString& token, double& value) {
    const std::string bytes = PropertyTextBytes(token);
    // strtod uses 0 bytes of an empty text, which would match its size and pass as the number 0.
    if (bytes.empty()) return false;
    const PropertyTextNumber number = PropertyTextStrtod(bytes);
    if (number.used != bytes.size() || number.outOfRange || !std::isfinite(number.value)) {
        return false;
    }
    value = number.value;
    return true;
}

bool ReadPropertyInt32(const wxString& token, int32_t& value) {
    const std::string bytes = PropertyTextBytes(token);
    size_t i = 0;
    bool negative = false;
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-')) negative = bytes[i++] == '-';
    if (i == bytes.size()) return false;
    int64_t magnitude = 0;
    for (; i < bytes.size(); ++i) {
        if (bytes[i] < '0' || bytes[i] > '9') return false;
        magnitude = magnitude * 10 + (bytes[i] - '0');
        // Stops long before the 64-bit sum can overflow, yet lets 2147483648 through, which is
        // valid with a minus sign; the test after the loop refuses it without one.
        if (magnitude > int64_t{1} << 31) return false;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

double ReadLeadingDouble(const wxString& token) {
    // 12.5mm gives 12.5; 1e400 and abc give 0.
    const PropertyTextNumber number = PropertyTextStrtod(PropertyTextBytes(token));
    if (number.used == 0 || number.outOfRange || !std::isfinite(number.value)) return 0.0;
    return number.value;
}

int32_t ReadLeadingInt32(const wxString& token) {
    const std::string bytes = PropertyTextBytes(token);
    // strtoll stops at the 64-bit limits for longer numbers, so the clamps below hold for any
    // count of digits.
    const long long number = std::strtoll(bytes.c_str(), nullptr, 10);
    if (number > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (number < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(number);
}

wxString NotFloatingPointMessage(const wxString& token) {
    wxString message = wxGetTranslation("\"%s\" is not a floating-point number.");
    // Plain replacement rather than a printf call, so a percent sign typed in the token has no
    // special meaning.
    message.Replace("%s", token);
    return message;
}

wxString NotNumberMessage(const wxString& token) {
    wxString message = wxGetTranslation("\"%s\" is not a number.");
    message.Replace("%s", token);
    return message;
}

PGPoint PickedPointInObjectSpace(const ZandelObject* selected, const PGPoint& picked) {
    if (selected == nullptr || selected->GetParent() == nullptr) return picked;
    cairo_matrix_t inverse = ParentCanvasTransform(*selected);
    // With a parent transform that doubles and then shifts by 10, a pick at x 30 maps to x 10.
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return picked;
    PGPoint mapped = picked;
    cairo_matrix_transform_point(&inverse, &mapped.x, &mapped.y);
    return mapped;
}

wxString BuildImageWildcard(const std::vector<wxString>& extensions) {
    wxString all;
    wxString each;
    // For png and jpg, all becomes *.png;*.jpg and each begins with PNG files (*.PNG)|*.png|; the
    // closing bar is there because another entry always follows.
    for (const wxString& ext : extensions) {
        const wxString upper = ext.Upper();
        if (!all.empty()) all += ";";
        all += "*." + ext;
        each += upper + " files (*." + upper + ")|*." + ext + "|";
    }
    each += "All Files (*)|*";
    if (all.empty()) return each;
    return wxGetTranslation("All Image Files") + "|" + all + "|" + each;
}
