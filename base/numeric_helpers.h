// Small numeric helpers: comparison of doubles by units in the last place, snapping to a grid.
#ifndef ORV_BASE_NUMERIC_HELPERS_H
#define ORV_BASE_NUMERIC_HELPERS_H

#include <cstdint>

// True when a and b are at most maxUlps representable doubles apart (+0 and -0 coincide).
bool DoublesAlmostEqual(double a, double b, int32_t maxUlps);
// offset + step * trunc((value + step / 2) / step), truncating to a 64-bit integer.
double SnapToStep(double step, double offset, double value);

#endif
