#include "base/numeric_helpers.h"

#include <cstring>

namespace {

// Maps a double's bit pattern to an integer ordered like the doubles.
int64_t OrderedBits(double v) {
    int64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (bits < 0) {
        // 0x8000000000000000 - bits, computed without signed overflow.
        bits = static_cast<int64_t>(UINT64_C(0x8000000000000000) - static_cast<uint64_t>(bits));
    }
    return bits;
}

}  // namespace

bool DoublesAlmostEqual(double a, double b, int32_t maxUlps) {
    int64_t x = OrderedBits(a);
    int64_t y = OrderedBits(b);
    // |x - y| in unsigned arithmetic, saturated at the largest signed value.
    uint64_t distance = x > y ? static_cast<uint64_t>(x) - static_cast<uint64_t>(y)
                              : static_cast<uint64_t>(y) - static_cast<uint64_t>(x);
    if (distance > UINT64_C(0x7FFFFFFFFFFFFFFF)) distance = UINT64_C(0x7FFFFFFFFFFFFFFF);
    return static_cast<int64_t>(distance) <= static_cast<int64_t>(maxUlps);
}

locale_t CNumericLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

double SnapToStep(double step, double offset, double value) {
    return offset + step * static_cast<double>(static_cast<int64_t>((value + step / 2) / step));
}
