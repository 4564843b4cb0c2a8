/*
 * Computes pixel positions for the indicators and widths for the bar's fields. IndicatorFieldWidth
 * repeats the offsets of ComputeIndicatorLayout, so the two must change together.
 * FitStatusFieldWidths works apart from both, on plain lists of widths.
 */
#include "app/core/status_bar_layout.h"

#include <algorithm>
#include <cstddef>

IndicatorLayout ComputeIndicatorLayout(const LayoutRect& field, int scanToolWidth,
                                       int scanToolHeight, int vehicleHeight) {
    IndicatorLayout layout;
    layout.Image = {field.X + 1, field.Y + 1, field.Width - 2, field.Height - 2};
    const int h = layout.Image.Height;
    layout.ScanToolBox = {2, h / 4, h, h / 2};
    layout.ScanToolCaption = {h + 7, (h - scanToolHeight) / 2};
    layout.VehicleBox = {h + scanToolWidth + 12, h / 4, h, h / 2};
    layout.VehicleCaption = {2 * h + scanToolWidth + 17, (h - vehicleHeight) / 2};
    return layout;
}

int IndicatorFieldWidth(int fieldHeight, int scanToolWidth, int vehicleWidth) {
    // For a field 22 high and captions 50 and 60 wide, h is 20, the second caption runs from 107
    // to 167, and the field needs 171.
    const int h = fieldHeight - 2;
    // The vehicle caption's end in the image, a margin as wide as the first box's, the inset.
    return 2 * h + scanToolWidth + 17 + vehicleWidth + 2 + 2;
}

std::vector<int> FitStatusFieldWidths(int total, const std::vector<int>& requests,
                                      const std::vector<int>& minimums) {
    const size_t n = requests.size();
    // A missing or negative minimum counts as 0.
    auto minimumOf = [&](size_t i) { return i < minimums.size() ? std::max(0, minimums[i]) : 0; };
    std::vector<int> widths(n, 0);
    std::vector<bool> held(n, false);
    for (size_t i = 0; i < n; ++i) {
        if (requests[i] >= 0) {
            widths[i] = std::max(requests[i], minimumOf(i));
            held[i] = true;
        }
    }
    // Holds every weighted field whose share falls below its minimum, until none does.
    long long free = 0, weight = 0;
    // Ends because each repeated round has held at least one more field.
    for (bool changed = true; changed;) {
        changed = false;
        free = total;
        weight = 0;
        for (size_t i = 0; i < n; ++i) {
            if (held[i]) {
                free -= widths[i];
            } else {
                weight -= requests[i];
            }
        }
        for (size_t i = 0; i < n; ++i) {
            if (held[i]) continue;
            // Total 300, requests 100, -1, -3 and a minimum of 80 for the second: its share is 200
            // * 1 / 4 = 50, so it is held at 80 and the third gets 120.
            const long long share = weight > 0 && free > 0 ? free * -requests[i] / weight : 0;
            if (share < minimumOf(i)) {
                widths[i] = minimumOf(i);
                held[i] = true;
                changed = true;
            }
        }
    }
    long long left = std::max(0LL, free);
    size_t last = n;
    for (size_t i = 0; i < n; ++i) {
        if (held[i]) continue;
        widths[i] = weight > 0 ? static_cast<int>(std::max(0LL, free) * -requests[i] / weight) : 0;
        left -= widths[i];
        last = i;
    }
    // Division drops fractions; 100 over three equal weights gives 33, 33 and 34.
    if (last < n) widths[last] += static_cast<int>(left);
    return widths;
}
