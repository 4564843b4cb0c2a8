// The bar gauge's geometry without a display, in the coordinates of the gauge's area: the bar's
// rectangle and the pixel positions of the range's two ends along it, every tick's lines on
// both long sides with the large ticks' label centres per side, the value bar's polygon and the
// needle markers across the bar. Integer arithmetic truncates toward zero throughout.
#ifndef ORV_GAUGES_CORE_BAR_GEOMETRY_H
#define ORV_GAUGES_CORE_BAR_GEOMETRY_H

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "dashboards/core/dashboard_drawing.h"
#include "gauges/core/gauge_info.h"

// The bar in the area. Along a horizontal bar positions are x, along a vertical one y; the
// first side is above or left of the bar, the second below or right.
struct BarFrame {
    DashRect bar;
    bool horizontal = false;
    int32_t thickness = 0;  // the bar's extent across its length
    int32_t margin = 0;     // pixels left free at each end, margin percent of the length
    int32_t p0 = 0;         // where range_minimum lies
    int32_t p1 = 0;         // where range_maximum lies
};
BarFrame BarFrameOf(const GaugeInfo& gauge);
// p0 plus the fraction of the way to p1, truncated toward p0; a fraction that is not finite is
// taken as 0.
int32_t BarPosition(const BarFrame& frame, double fraction);

// Sides of the bar a large tick's label goes to.
enum BarLabelSides { kBarLabelFirst = 1, kBarLabelSecond = 2 };
// bar_label_position for large tick i: 0 first, 1 second, 2 both, 3 first for even i and
// second for odd, 4 (and any value above) the other way round.
int BarLabelSidesFor(uint32_t labelPosition, uint32_t i);

struct BarTick {
    int set = kGaugeTicksLarge;
    int32_t position = 0;
    // The tick outwards from each long side of the bar, tick_length percent of the thickness.
    DashPoint firstFrom, firstTo, secondFrom, secondTo;
    // Large ticks while the tick-labels area is active: the value, the sides it goes to, each
    // side's label centre in pixels and label box corner in percent of the area.
    bool label = false;
    double labelValue = 0;
    int sides = 0;  // BarLabelSides
    DashPoint firstCentre, secondCentre;
    double firstX = 0, firstY = 0, secondX = 0, secondY = 0;
    bool autoSize = false;  // the first label fits the font
};
// Every tick in drawing order: large tick i, then (from i = 1) the medium and small ticks of
// the interval before it. No large intervals: no ticks and no labels.
void ForEachBarTick(const GaugeInfo& gauge, const std::function<void(const BarTick&)>& visit);
std::vector<BarTick> BarTickList(const GaugeInfo& gauge);

// The value bar from bar_start_position to the current value, inset by half the outline's width
// (at least 1) across the bar: value end, start end, then the far side back. Not drawn while
// the main needle is inactive. With a zero or non-finite range both ends lie at p0.
struct BarValueBar {
    bool drawn = false;
    int32_t value = 0, start = 0;  // positions along the bar
    std::array<DashPoint, 4> points;
};
BarValueBar BarValueBarGeometry(const GaugeInfo& gauge, double current);

// A needle's marker at its clamped value: a diamond across the bar (needle_type 0) or a line
// across it lineWidth wide; both sized by the needle's width percent of the thickness.
struct BarMarker {
    double fraction = 0;
    int32_t position = 0;
    bool line = false;
    std::array<DashPoint, 4> points;  // the diamond; a line runs from points[0] to points[1]
    int32_t lineWidth = 0;
};
BarMarker BarMarkerGeometry(const GaugeInfo& gauge, int needle, double value);

#endif
