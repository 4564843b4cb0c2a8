/*
 * Converts between a zoom factor, its place in the choice list and its entry text: from index 1
 * on, index i stands for 40 + 10 * i percent, while index 0 and factor 0 both mean automatic.
 */
#include "vector/core/vector_tab_rules.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

std::string GaugixZoomEntryText(int index) {
    if (index <= 0) return "Auto";
    return std::to_string(40 + index * 10) + "%";
}

int GaugixZoomIndexOf(double factor) {
    if (std::isnan(factor)) factor = 1.0;
    // Limiting comes before the cast because converting an infinite or huge double to int is
    // undefined. A factor of 1.25 gives 12 tenths, index 8 and so "120%".
    if (factor < -100.0) factor = -100.0;
    if (factor > 100.0) factor = 100.0;
    int tenths = static_cast<int>(factor * 10.0);
    if (tenths == 0) return 0;
    if (tenths < 5) tenths = 5;
    if (tenths > 20) tenths = 20;
    return tenths - 4;
}

namespace {

bool GaugixTabTextEqualsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

double GaugixZoomFactorOfText(const std::string& text, const std::string& autoText) {
    if (GaugixTabTextEqualsIgnoringCase(text, autoText)) return 0.0;
    std::string number;
    for (char c : text) {
        if (c != '%') number += c;
    }
    return std::strtod(number.c_str(), nullptr) * 0.01;
}
