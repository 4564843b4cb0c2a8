/*
 * Converts 8-bit colour channels to cairo's 0..1 range and mixes two colours channel by channel.
 */
#include "graphics/rgba_color.h"

namespace {

constexpr double kChannelScale = 0.00392156862745098;  // 1 / 255

// Clamps before the cast, because converting a double outside the target's range is undefined.
// Mixing 0 and 255 at t = 0.5 gives 127.5, truncated to 127.
uint8_t BlendChannel(double t, uint8_t a, uint8_t b) {
    double v = a * (1.0 - t) + b * t;
    if (!(v > 0.0)) return 0;  // also NaN
    if (v >= 255.0) return 255;
    return static_cast<uint8_t>(v);
}

}  // namespace

void RgbaColor::SetSource(cairo_t* cr) const {
    if (alpha == 255) {
        cairo_set_source_rgb(cr, red * kChannelScale, green * kChannelScale, blue * kChannelScale);
    } else {
        cairo_set_source_rgba(cr, red * kChannelScale, green * kChannelScale, blue * kChannelScale,
                              alpha * kChannelScale);
    }
}

// Alpha is mixed like the other channels and does not weight them.
RgbaColor RgbaColor::Blend(double t, const RgbaColor& first, const RgbaColor& second) {
    return RgbaColor(BlendChannel(t, first.red, second.red),
                     BlendChannel(t, first.green, second.green),
                     BlendChannel(t, first.blue, second.blue),
                     BlendChannel(t, first.alpha, second.alpha));
}
