// Test support for the gauge geometry: points printed as (x, y) in failures, and the default
// gauge made one of the types.
#ifndef ORV_TESTS_GAUGES_CORE_GAUGE_GEOMETRY_FIXTURE_H
#define ORV_TESTS_GAUGES_CORE_GAUGE_GEOMETRY_FIXTURE_H

#include <cstdint>
#include <ostream>

#include "dashboards/core/dashboard_drawing.h"
#include "gauges/core/gauge_info.h"

inline void PrintTo(const DashPoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

// The defaults on (50, 50, 400, 400), of the type.
inline GaugeInfo DefaultGaugeOfType(uint32_t type) {
    GaugeInfo gauge;
    SetGaugeDefaults(gauge);
    gauge.gauge_type = type;
    return gauge;
}

#endif
