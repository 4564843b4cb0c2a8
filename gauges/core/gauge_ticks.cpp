/*
 * Computes where ticks subdivide an angle interval and where a label's box sits in percent of the
 * area.
 */
#include "gauges/core/gauge_ticks.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kGaugeLabelPercentLimit = 10000;

}  // namespace

double GaugeAngleBetween(double a, double b, uint32_t k, uint32_t count) {
    // Two ticks between 0 and 30 make three steps, at 10 and 20.
    return a + k * (std::fabs(a - b) / (count + 1.0));
}

double GaugeLabelPercent(double percent) {
    if (std::isnan(percent)) return 0;
    return std::max(-kGaugeLabelPercentLimit, std::min(kGaugeLabelPercentLimit, percent));
}

void GaugeLabelCorner(const GaugeInfo& gauge, double centreX, double centreY, double& x,
                      double& y) {
    const DashRect& area = gauge.area;
    const DashRectDouble& box = gauge.text_areas[kGaugeAreaTickLabels].area;
    // For a centre 50 pixels into a width of 200, a box 10 percent wide starts at 20.
    x = area.width != 0 ? GaugeLabelPercent((centreX - area.x) * 100 / area.width - box.width / 2)
                        : 0;
    y = area.height != 0
            ? GaugeLabelPercent((centreY - area.y) * 100 / area.height - box.height / 2)
            : 0;
}
