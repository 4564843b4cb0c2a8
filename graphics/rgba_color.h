// RgbaColor: the graphics layer's colour, four 8-bit channels with straight alpha.
#ifndef ORV_GRAPHICS_RGBA_COLOR_H
#define ORV_GRAPHICS_RGBA_COLOR_H

#include <cairo.h>

#include <cstdint>

class RgbaColor {
public:
    RgbaColor() = default;  // opaque black
    RgbaColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : red(r), green(g), blue(b), alpha(a) {}

    // Makes the colour the context's source, each channel scaled by 1/255; an opaque colour
    // goes in as RGB, any other as RGBA.
    void SetSource(cairo_t* cr) const;

    // first * (1 - t) + second * t for each channel, clamped to 0..255 and truncated. t itself
    // is not clamped, only the result.
    static RgbaColor Blend(double t, const RgbaColor& first, const RgbaColor& second);

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;
};

#endif
