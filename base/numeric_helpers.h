// Small numeric helpers: comparison of doubles by units in the last place, snapping to a grid,
// and the C locale that numbers are read and printed in.
#ifndef ORV_BASE_NUMERIC_HELPERS_H
#define ORV_BASE_NUMERIC_HELPERS_H

#include <locale.h>

#include <cstdint>

// True when a and b are at most maxUlps representable doubles apart (+0 and -0 coincide).
bool DoublesAlmostEqual(double a, double b, int32_t maxUlps);
// offset + step * trunc((value + step / 2) / step), truncating to a 64-bit integer.
double SnapToStep(double step, double offset, double value);
// The "C" locale, made once for the run: for strtod_l and for printing under uselocale, so that
// a number reads and prints with a point whatever the process's locale is.
locale_t CNumericLocale();

#endif
