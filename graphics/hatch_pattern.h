// The 53 hatch tiles: small two-colour tiles drawn in tile pixels and repeated over a shape.
#ifndef ORV_GRAPHICS_HATCH_PATTERN_H
#define ORV_GRAPHICS_HATCH_PATTERN_H

#include <cairo.h>

#include "graphics/rgba_color.h"

// Hatch styles 0..52 (5 is "Diagonal Cross").
enum : int {
    kHatchStyleCount = 53,
    kHatchDiagonalCross = 5,
};

struct HatchStyleInfo {
    const char* name;  // as offered to the user
    double width;      // tile size and line width in tile pixels; the surface is
    double height;     // trunc(width) x trunc(height) pixels
    double lineWidth;
};

// The style's record, or null outside 0..52.
const HatchStyleInfo* GetHatchStyleInfo(int style);

// A new repeating pattern (the caller destroys it) whose source is the style's tile, in
// hatch colour `hatch` on `background`, in tile pixels at the origin of pattern space; the
// caller sets the pattern matrix. Null for a style outside 0..52 or when the tile surface or
// pattern cannot be made. The tile surface is similar to the context's target.
cairo_pattern_t* CreateHatchPattern(cairo_t* cr, int style, const RgbaColor& hatch,
                                    const RgbaColor& background);

// A context on the tile surface with the line cap set and, unless keepAntialias, no
// antialiasing. The caller destroys it.
cairo_t* CreateTileContext(cairo_surface_t* surface, cairo_line_cap_t cap, bool keepAntialias);

#endif
