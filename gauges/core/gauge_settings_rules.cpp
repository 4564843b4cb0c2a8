/*
 * Converts between the gauge settings dialog's controls and the fields of GaugeInfo, and loads and
 * saves gauge templates. Typed numbers pass through GaugeLeadingNumber, which finds the numeric
 * prefix before converting it, and GaugeNumberEdit reports only a changed value. The arc start,
 * justification and multiplier conversions come in pairs, one for each direction, that have to
 * stay in step. The template functions hand a callback to the shared settings file functions,
 * which supply the XML root.
 */
#include "gauges/core/gauge_settings_rules.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "gauges/core/settings_template_file.h"

namespace {

const char kGaugeTemplateRoot[] = "virtual_gauge_template";
constexpr int32_t kGaugeJustifyLeft = 0, kGaugeJustifyRight = 1, kGaugeJustifyTop = 2,
                  kGaugeJustifyBottom = 3, kGaugeJustifyCentre = 4;

// The length of the decimal number at text[start]: sign, digits with at most one point (at
// least one digit), then an exponent only when digits follow it; 0 when none is there.
size_t GaugeRulesNumberLength(const std::string& text, size_t start) {
    size_t i = start;
    // isdigit needs an unsigned char value, as a negative char from a UTF-8 byte would be
    // undefined.
    const auto digit = [&](size_t at) {
        return at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (digit(i)) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (digit(i)) ++i, ++digits;
    }
    // A lone sign or point has no digits and is no number.
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is tried on a separate index, so "12.5e+ rpm" keeps length 4 and leaves the
        // e out.
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        if (digit(e)) {
            while (digit(e)) ++e;
            i = e;
        }
    }
    return i - start;
}

}  // namespace

double GaugeLeadingNumber(const wxString& text) {
    const std::string bytes(text.utf8_str());
    size_t start = 0;
    while (start < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[start])) != 0)
        ++start;
    const size_t length = GaugeRulesNumberLength(bytes, start);
    if (length == 0) return 0;
    // The process keeps the "C" numeric locale, so strtod reads the point.
    const double value = std::strtod(bytes.substr(start, length).c_str(), nullptr);
    // An overflow such as 1e999 comes back infinite from strtod and is read as 0.
    return std::isfinite(value) ? value : 0;
}

bool GaugeNumberEdit(const wxString& text, double stored, double& value) {
    const double typed = GaugeLeadingNumber(text);
    if (typed == stored) return false;
    value = typed;
    return true;
}

wxString GaugeNumberText(double value) { return wxString::Format("%g", value); }

int GaugeSpinValue(double value) {
    if (std::isnan(value)) return 0;
    const double truncated = std::trunc(value);
    // The ends are tested before the cast because converting an out-of-range double to int is
    // undefined.
    if (truncated <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (truncated >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(truncated);
}

uint32_t GaugeUnsignedValue(int value) { return value < 0 ? 0u : static_cast<uint32_t>(value); }

double GaugeBandFromValue(double typed, double rangeMinimum) {
    return typed < rangeMinimum ? rangeMinimum : typed;
}

double GaugeBandToValue(double typed, double rangeMaximum) {
    return typed > rangeMaximum ? rangeMaximum : typed;
}

double GaugeNeedlePercent(int value) { return value < 0 ? 0 : value > 100 ? 100 : value; }

// A stored -90 shows as 0; a fraction is dropped, so 10.7 shows as 100.
int GaugeArcStartShown(double arcStart) { return GaugeSpinValue(arcStart + 90); }

double GaugeArcStartFromShown(int shown) { return static_cast<double>(shown) - 90; }

int32_t GaugeHorzJustificationCode(int item) {
    return item == 0 ? kGaugeJustifyLeft : item == 1 ? kGaugeJustifyRight : kGaugeJustifyCentre;
}

int GaugeHorzJustificationItem(int32_t code) {
    return code == kGaugeJustifyLeft ? 0 : code == kGaugeJustifyRight ? 1 : 2;
}

int32_t GaugeVertJustificationCode(int item) {
    return item == 0 ? kGaugeJustifyTop : item == 1 ? kGaugeJustifyBottom : kGaugeJustifyCentre;
}

int GaugeVertJustificationItem(int32_t code) {
    return code == kGaugeJustifyTop ? 0 : code == kGaugeJustifyBottom ? 1 : 2;
}

uint32_t GaugeMultiplierFromText(const wxString& text) {
    // strtol stops at the first character that does not fit, so "100x" gives 100 and text without
    // a leading number 0.
    const long value = std::strtol(text.utf8_str(), nullptr, 10);
    return value < 0 ? 0u : static_cast<uint32_t>(value);
}

wxString GaugeMultiplierText(uint32_t multiplier) {
    return wxString::Format("%d", static_cast<int>(multiplier));
}

void SetGaugeTypeAndValueFormat(GaugeInfo& gauge, uint32_t type) {
    // The old type decides which format applies, so it is kept before the assignment; picking the
    // same type again leaves an edited format alone.
    const uint32_t before = gauge.gauge_type;
    gauge.gauge_type = type;
    if (type == before) return;
    wxString& format = gauge.text_areas[kGaugeAreaValue].format;
    if (type == kGaugeTypeDigital)
        format = "%s";
    else if (before == kGaugeTypeDigital)
        format = "%.0f";
}

void ClearGaugeHighlights(GaugeInfo& gauge) {
    for (bool& highlighted : gauge.text_area_highlighted) highlighted = false;
    gauge.highlight_all_text_areas = false;
}

void HighlightOnlyGaugeTextArea(GaugeInfo& gauge, int area) {
    // An area outside the valid indexes matches nothing and so clears every highlight.
    for (int i = 0; i < kGaugeTextAreaCount; ++i) gauge.text_area_highlighted[i] = i == area;
}

bool LoadGaugeTemplateFile(const wxString& path, GaugeInfo& gauge) {
    return LoadSettingsTemplateFile(path, kGaugeTemplateRoot, [&gauge](XmlElementHandle root) {
        // The file is read into a separate gauge and assigned whole at the end, so values of the
        // old gauge do not mix with the loaded ones.
        GaugeInfo loaded;
        SetGaugeDefaults(loaded);
        ReadGaugeInfoXml(root, loaded);
        gauge = loaded;
    });
}

bool SaveGaugeTemplateFile(const wxString& path, const GaugeInfo& gauge) {
    return SaveSettingsTemplateFile(path, kGaugeTemplateRoot, [&gauge](XmlElementHandle root) {
        WriteGaugeInfoXml(root, gauge);
    });
}
