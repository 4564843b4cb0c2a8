// The arithmetic of drawing a dashboard item without a display: point rotation, percent
// scaling, a text area's pixel rectangle and text position, and the font-size fitting over a
// text measure passed in. All truncations go toward zero.
#ifndef ORV_DASHBOARDS_CORE_DASHBOARD_DRAWING_H
#define ORV_DASHBOARDS_CORE_DASHBOARD_DRAWING_H

#include <cstdint>
#include <functional>

#include <wx/string.h>

#include "dashboards/core/dashboard_records.h"

struct DashPoint {
    int32_t x = 0, y = 0;
    bool operator==(const DashPoint& other) const { return x == other.x && y == other.y; }
};

// Degrees to radians with pi taken as 3.1415, as the stored dashboards were drawn.
constexpr double kDashDegreesToRadians = 0.01745277777777778;

// Turns point about centre by angle degrees; positive turns clockwise with y downwards.
DashPoint RotatePoint(double angle, DashPoint point, DashPoint centre);
// Integer percents: products first, then a truncating division by 100.
DashRect ScalePercentRect(const DashRect& rect, const DashRect& percent);
DashRect ScalePercentRectDouble(const DashRect& rect, const DashRectDouble& percent);

// The measuring text's padding is bounded: a min_digits from a file pads to at most this.
constexpr int32_t kMaxMeasuringDigits = 64;
// text with "0" appended up to min(minDigits, kMaxMeasuringDigits) characters.
wxString MeasuringText(const wxString& text, int32_t minDigits);

struct TextExtent {
    int32_t width = 0, height = 0;
};
// Makes the area's font at the point size (always above 0), selects it and measures the
// measuring text.
using MeasureAtSize = std::function<TextExtent(int32_t pointSize)>;

// The point size a text area is drawn at, from its stored size: fitted to fitWidth × fitHeight
// when autoSize (grow up to 100, or shrink skipping 70 and 69), else the stored size; a final
// 70 becomes 68. 0 (or less) means no text is drawn and the stored size is kept. Only sizes
// above 0 are measured, each at most once.
int32_t FitFontSize(int32_t storedSize, bool autoSize, int32_t fitWidth, int32_t fitHeight,
                    const MeasureAtSize& measure);

// Where a text area and its text go inside the item rect, for a text of tw × th.
struct TextAreaLayout {
    int32_t fitWidth = 0, fitHeight = 0;  // W and H: the box the font is fitted to
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    DashPoint text;  // the text's top-left, rotated about the centre when the area is
    bool rotated = false;
    DashPoint corners[4];  // (x0,y0), (x1,y0), (x1,y1), (x0,y1), rotated when the area is
};
// The fit box alone (W and H), before a font is chosen.
void TextAreaFitBox(const DashRect& itemRect, const DashRectDouble& area, int32_t& fitWidth,
                    int32_t& fitHeight);
TextAreaLayout LayoutTextArea(const DashRect& itemRect, const DashboardTextArea& area,
                              int32_t textWidth, int32_t textHeight);
// Whether a text area may be restored from its cache instead of being drawn.
bool CanUseTextAreaCache(const DashboardTextArea& area, const wxString& text, bool printing,
                         bool dirty);

#endif
