// The order in which every gauge type draws its three tick sets, over positions of the type's
// own kind (screen degrees on the dial and the analog meter, integer pixels on the bar), and
// the tick labels' box corners in percent of the area.
#ifndef ORV_GAUGES_CORE_GAUGE_TICKS_H
#define ORV_GAUGES_CORE_GAUGE_TICKS_H

#include <cstdint>
#include <vector>

#include "dashboards/core/dashboard_drawing.h"
#include "gauges/core/gauge_info.h"
#include "gauges/core/gauge_rules.h"

// Large tick i = 0 to N lies at large(i, N); from i = 1 the interval before it gets its M medium
// ticks at between(a, b, j, M), each followed by the small ticks between its predecessor (the
// interval's start, then the previous medium tick) and it at between(c, d, k, S); after the last
// medium tick, only when M > 0, the small ticks up to the interval's end. visit(set, position,
// i) sees each tick in that order, i being the large index (0 for medium and small ticks). The
// counts are bounded by kGaugeMaxTickCount; no large intervals visit nothing.
template <typename Position, typename Large, typename Between, typename Visit>
void WalkGaugeTicks(const GaugeInfo& gauge, const Large& large, const Between& between,
                    const Visit& visit) {
    const uint32_t n = BoundedTickCount(gauge.ticks[kGaugeTicksLarge].tick_count);
    if (n == 0) return;
    const uint32_t m = BoundedTickCount(gauge.ticks[kGaugeTicksMedium].tick_count);
    const uint32_t s = BoundedTickCount(gauge.ticks[kGaugeTicksSmall].tick_count);
    auto smalls = [&](Position a, Position b) {
        for (uint32_t k = 1; k <= s; ++k) visit(kGaugeTicksSmall, between(a, b, k, s), 0u);
    };
    Position previous{};
    for (uint32_t i = 0; i <= n; ++i) {
        const Position at = large(i, n);
        visit(kGaugeTicksLarge, at, i);
        if (i >= 1) {
            Position last = previous;
            for (uint32_t j = 1; j <= m; ++j) {
                const Position medium = between(previous, at, j, m);
                visit(kGaugeTicksMedium, medium, 0u);
                smalls(last, medium);
                last = medium;
            }
            if (m > 0) smalls(last, at);
        }
        previous = at;
    }
}

// A tick of the dial or the analog meter at its screen angle, from its end on the dial's rim or
// the meter's arc to its other end (inwards on the dial, outwards on the meter).
struct GaugeRadialTick {
    int set = kGaugeTicksLarge;
    double angle = 0;
    DashPoint from, to;
    // Large ticks while the tick-labels area is active: the label's value, and its box's
    // top-left in percent of the area (held within +-10000 percent).
    bool label = false;
    double labelValue = 0;
    double labelX = 0, labelY = 0;
    bool autoSize = false;  // the first label fits the font
};

// The ticks forEach (gauge, visit) visits, as a list.
template <typename Tick, typename ForEach>
std::vector<Tick> CollectGaugeTicks(const GaugeInfo& gauge, const ForEach& forEach) {
    std::vector<Tick> ticks;
    forEach(gauge, [&](const Tick& tick) { ticks.push_back(tick); });
    return ticks;
}

// The dial's and the analog meter's subdivision of the angles a to b: a + k × |a - b| / (count + 1).
double GaugeAngleBetween(double a, double b, uint32_t k, uint32_t count);

// A label box's corner in percent of the area, held within +-10000 percent (where the area's
// pixels cannot overflow); not a number is 0.
double GaugeLabelPercent(double percent);
// The tick-labels box's top-left, in percent of the area, for a label centred at the pixel
// (centreX, centreY): 0 along a side the area does not have.
void GaugeLabelCorner(const GaugeInfo& gauge, double centreX, double centreY, double& x, double& y);

#endif
