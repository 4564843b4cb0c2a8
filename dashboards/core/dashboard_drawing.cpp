/*
 * Works out where and how large dashboard text and shapes are drawn: it turns percent areas into
 * pixels, finds a font size that fits, and aligns and rotates text. TextAreaFitBox gives the box
 * that both FitFontSize and LayoutTextArea work with; the font search measures through a callback,
 * and the layout takes the text's size as input. Results computed in double pass through
 * DrawingTrunc and 64-bit integers through DrawingClamp, so extreme input ends at the 32-bit
 * bounds.
 */
#include "dashboards/core/dashboard_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int64_t kDrawingInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kDrawingInt32Max = std::numeric_limits<int32_t>::max();
// Sizes at and past this end the growth of a fitted font unmeasured.
constexpr int64_t kDrawingGrowLimit = 100;
// The toolkit reads a point size of 70 as its default size: 70 is never used.
constexpr int64_t kDrawingDefaultSize = 70;
// Replaces 70 wherever the search reaches it: a step down from 71 lands on 68.
constexpr int64_t kDrawingDefaultSizeStandIn = 68;

// Truncation toward zero, held to the 32-bit range (rectangles and angles come from files).
int32_t DrawingTrunc(double value) {
    // NaN compares false with both bounds and would reach the cast, whose result is then
    // undefined.
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(kDrawingInt32Min))
        return static_cast<int32_t>(kDrawingInt32Min);
    if (value >= static_cast<double>(kDrawingInt32Max))
        return static_cast<int32_t>(kDrawingInt32Max);
    return static_cast<int32_t>(value);
}

int32_t DrawingClamp(int64_t value) {
    return static_cast<int32_t>(std::clamp(value, kDrawingInt32Min, kDrawingInt32Max));
}

bool DrawingFits(const TextExtent& extent, int32_t fitWidth, int32_t fitHeight) {
    return extent.width < fitWidth && extent.height < fitHeight;
}

// Not the opposite of DrawingFits: a text exactly as wide as the box neither fits nor is too
// large. Growth therefore accepts it, while the first size and the shrinking steps reject it.
bool DrawingTooLarge(const TextExtent& extent, int32_t fitWidth, int32_t fitHeight) {
    return extent.width > fitWidth || extent.height > fitHeight;
}

}  // namespace

// The offset from the centre is truncated before the centre is added, so rounding pulls towards
// the centre on every side. With y growing downward a positive angle turns clockwise: (20, 10)
// turned by 90 degrees about (10, 10) becomes (10, 20).
DashPoint RotatePoint(double angle, DashPoint point, DashPoint centre) {
    const double a = angle * kDashDegreesToRadians;
    const double dx = static_cast<double>(point.x) - centre.x;
    const double dy = static_cast<double>(point.y) - centre.y;
    const double c = std::cos(a), s = std::sin(a);
    DashPoint result;
    result.x = DrawingTrunc(centre.x + std::trunc(c * dx - s * dy));
    result.y = DrawingTrunc(centre.y + std::trunc(c * dy + s * dx));
    return result;
}

// The product is formed in 64 bits before the division, so it can't overflow. The share is
// truncated before the origin is added: 25 percent of width 10 at x = -10 gives -10 + 2 = -8.
DashRect ScalePercentRect(const DashRect& rect, const DashRect& percent) {
    DashRect result;
    result.x = DrawingClamp(rect.x + int64_t{rect.width} * percent.x / 100);
    result.y = DrawingClamp(rect.y + int64_t{rect.height} * percent.y / 100);
    result.width = DrawingClamp(int64_t{rect.width} * percent.width / 100);
    result.height = DrawingClamp(int64_t{rect.height} * percent.height / 100);
    return result;
}

// Here the origin is added before truncation, so the same 25 percent of width 10 at x = -10 gives
// -7.5 and then -7, not -8.
DashRect ScalePercentRectDouble(const DashRect& rect, const DashRectDouble& percent) {
    DashRect result;
    result.x = DrawingTrunc(rect.width * percent.x * 0.01 + rect.x);
    result.y = DrawingTrunc(rect.height * percent.y * 0.01 + rect.y);
    result.width = DrawingTrunc(rect.width * percent.width * 0.01);
    result.height = DrawingTrunc(rect.height * percent.height * 0.01);
    return result;
}

// Pads short text with zeros, so "5" with three digits is measured as "500"; longer text stays as
// it is. A negative digit count is raised to 0 before the cast to an unsigned size.
wxString MeasuringText(const wxString& text, int32_t minDigits) {
    const size_t wanted =
        static_cast<size_t>(std::clamp<int32_t>(minDigits, 0, kMaxMeasuringDigits));
    wxString measuring = text;
    if (measuring.length() < wanted) measuring.append(wanted - measuring.length(), '0');
    return measuring;
}

int32_t FitFontSize(int32_t storedSize, bool autoSize, int32_t fitWidth, int32_t fitHeight,
                    const MeasureAtSize& measure) {
    // 64 bits: a stored size at the top of the range still has a successor; the result is held
    // to the 32-bit range.
    int64_t n = storedSize;
    if (autoSize) {
        // The search starts one above the stored size. If 11 is stored, 12 and 13 fit and 14 is
        // too large, the result is 13. A start of 0 or below is returned without measuring.
        n = std::min<int64_t>(n + 1, kDrawingInt32Max);
        const bool fits =
            n > 0 && DrawingFits(measure(static_cast<int32_t>(n)), fitWidth, fitHeight);
        // Size n has just been measured: both loops go on from the next size, so that no size
        // is measured twice.
        if (fits) {
            // Growth stops at the first size that is too large, or unmeasured at the limit; a
            // start at or past the limit does not grow.
            while (n < kDrawingGrowLimit) {
                // From 99 the size becomes 100 without a call to measure.
                if (n + 1 >= kDrawingGrowLimit) {
                    n = kDrawingGrowLimit;
                    break;
                }
                if (DrawingTooLarge(measure(static_cast<int32_t>(n + 1)), fitWidth, fitHeight))
                    break;
                ++n;
            }
        } else if (n > 0) {
            // Shrinking never tries 70 nor 69.
            n = n == kDrawingDefaultSize ? kDrawingDefaultSizeStandIn : n - 1;
            // Ends at 0 when no size fits.
            while (n > 0) {
                if (n == kDrawingDefaultSize) n = kDrawingDefaultSizeStandIn;
                if (DrawingFits(measure(static_cast<int32_t>(n)), fitWidth, fitHeight)) break;
                --n;
            }
        }
    }
    // Also catches a stored 70 without automatic sizing and a growth that stopped at 70.
    if (n == kDrawingDefaultSize) n = kDrawingDefaultSizeStandIn;
    return static_cast<int32_t>(n);
}

void TextAreaFitBox(const DashRect& itemRect, const DashRectDouble& area, int32_t& fitWidth,
                    int32_t& fitHeight) {
    fitWidth = DrawingTrunc(itemRect.width * area.width * 0.01);
    fitHeight = DrawingTrunc(itemRect.height * area.height * 0.01);
}

TextAreaLayout LayoutTextArea(const DashRect& itemRect, const DashboardTextArea& area,
                              int32_t textWidth, int32_t textHeight) {
    const DashRect& r = itemRect;
    const DashRectDouble& p = area.area;
    TextAreaLayout layout;
    TextAreaFitBox(r, p, layout.fitWidth, layout.fitHeight);
    layout.x0 = DrawingTrunc(r.width * p.x * 0.01 + r.x);
    layout.y0 = DrawingTrunc(r.height * p.y * 0.01 + r.y);
    // The far edges are truncated from their own sums, so x1 - x0 can differ from fitWidth by a
    // pixel: the right half of a 101 pixel item has x0 = 50, x1 = 101 and fitWidth = 50.
    layout.x1 = DrawingTrunc((p.x + p.width) * r.width * 0.01 + r.x);
    layout.y1 = DrawingTrunc((p.y + p.height) * r.height * 0.01 + r.y);

    // Negative when the text is larger than its box: a 100 pixel text in 80 pixels has -20 to
    // spare and, centred, starts 10 pixels left of x0.
    const int64_t spareWidth = int64_t{layout.fitWidth} - textWidth;
    const int64_t spareHeight = int64_t{layout.fitHeight} - textHeight;
    int64_t tx = layout.x0 + spareWidth / 2;
    // Horizontally 0 is left, 1 right and any other code centred; vertically 2 is top, 3 bottom
    // and any other code centred.
    if (area.horz_justification == 0) tx = layout.x0;
    if (area.horz_justification == 1) tx = layout.x0 + spareWidth;
    int64_t ty = layout.y0 + spareHeight / 2;
    if (area.vert_justification == 2) ty = layout.y0;
    if (area.vert_justification == 3) ty = layout.y0 + spareHeight;
    layout.text = {DrawingClamp(tx), DrawingClamp(ty)};

    layout.corners[0] = {layout.x0, layout.y0};
    layout.corners[1] = {layout.x1, layout.y0};
    layout.corners[2] = {layout.x1, layout.y1};
    layout.corners[3] = {layout.x0, layout.y1};
    layout.rotated = area.rotation_angle != 0;
    if (layout.rotated) {
        // Taken from the unrotated edges; the corners and the text position must turn about this
        // same point to stay together.
        const DashPoint centre = {DrawingClamp(layout.x0 + (int64_t{layout.x1} - layout.x0) / 2),
                                  DrawingClamp(layout.y0 + (int64_t{layout.y1} - layout.y0) / 2)};
        for (DashPoint& corner : layout.corners) {
            corner = RotatePoint(area.rotation_angle, corner, centre);
        }
        layout.text = RotatePoint(area.rotation_angle, layout.text, centre);
    }
    return layout;
}

// Text is the only content compared with the cache, so any other change to the area has to show up
// through dirty or cache.valid.
bool CanUseTextAreaCache(const DashboardTextArea& area, const wxString& text, bool printing,
                         bool dirty) {
    return !printing && !dirty && !area.transparent_background && area.cache.valid &&
           text == area.cache.text;
}
