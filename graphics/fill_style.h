// FillStyle: fills a closed path with nothing, a solid colour or a hatch.
#ifndef ORV_GRAPHICS_FILL_STYLE_H
#define ORV_GRAPHICS_FILL_STYLE_H

#include <cairo.h>

#include "graphics/hatch_pattern.h"
#include "graphics/rgba_color.h"

// Fill kinds; any value other than 1 and 3 fills solid.
enum : int {
    kFillNone = 1,
    kFillSolid = 2,
    kFillHatch = 3,
};

class FillStyle {
public:
    FillStyle() = default;
    FillStyle(const FillStyle& other) = default;
    FillStyle& operator=(const FillStyle& other) = default;
    virtual ~FillStyle() = default;

    // The solid colour, and the background of a hatch.
    void SetColor(const RgbaColor& color) { color_ = color; }
    const RgbaColor& Color() const { return color_; }
    void SetKind(int kind) { kind_ = kind; }
    int Kind() const { return kind_; }
    void SetHatchColor(const RgbaColor& color) { hatchColor_ = color; }
    const RgbaColor& HatchColor() const { return hatchColor_; }
    void SetHatchScale(double scale) { hatchScale_ = scale; }
    double HatchScale() const { return hatchScale_; }
    void SetHatchStyle(int style) { hatchStyle_ = style; }
    int HatchStyle() const { return hatchStyle_; }

    // Fills the current path by the kind; with preserve the path stays on the context.
    void Apply(cairo_t* cr, bool preserve) const;
    void FillSolid(cairo_t* cr, bool preserve) const;
    // One tile pixel covers 0.2 * hatch scale user units. When no pattern can be made (a
    // style outside 0..52, or a hatch scale of 0, which has no inverse) the shape stays
    // unfilled.
    void FillPattern(cairo_t* cr, bool preserve) const;

private:
    RgbaColor color_{255, 255, 255, 255};
    int kind_ = kFillSolid;
    RgbaColor hatchColor_{255, 0, 0, 255};
    double hatchScale_ = 1.0;
    int hatchStyle_ = kHatchDiagonalCross;
};

#endif
