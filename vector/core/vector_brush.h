// ZandelBrush: how a vector object fills its area.
#ifndef ORV_VECTOR_CORE_VECTOR_BRUSH_H
#define ORV_VECTOR_CORE_VECTOR_BRUSH_H

#include <cairo.h>

#include "base/xml/xml_handles.h"
#include "graphics/cairo_image.h"
#include "graphics/rgba_color.h"
#include "vector/core/vector_lists.h"

class XmlSettingsNode;
struct ZandelRenderContext;

// Brush styles; every value other than 1, 3, 4 and 5 fills solid.
enum : int {
    kBrushTransparent = 1,
    kBrushSolid = 2,
    kBrushGradient = 3,
    kBrushHatch = 4,
    kBrushImagePattern = 5,
};

// Gradient styles; every value other than 2 is radial.
enum : int {
    kGradientRadial = 1,
    kGradientLinear = 2,
};

class ZandelBrush {
public:
    ZandelBrush();
    ZandelBrush(const ZandelBrush& other) = default;
    ZandelBrush& operator=(const ZandelBrush& other) = default;
    virtual ~ZandelBrush() = default;

    // Each fills the context's current path and keeps it. Fill dispatches on the style. A
    // pattern that cairo could not use (a matrix without an inverse or with a value that is
    // not finite) fills nothing, and the context stays usable.
    virtual void Fill(const ZandelRenderContext& context);
    virtual void FillSolid(const ZandelRenderContext& context);
    // Reflected; a first stop at 0 with the brush colour, then the stops (percent / 100).
    virtual void FillGradient(const ZandelRenderContext& context);
    // One tile pixel covers 0.2 * hatch scale user units; the tile is the hatch colour on the
    // brush colour. A style outside 0..52 fills nothing.
    virtual void FillHatch(const ZandelRenderContext& context);
    // One image pixel covers 0.1 * image scale user units, the tiling turned by the image
    // rotation about a tile corner, painted at image opacity / 255; an empty image fills
    // solid instead.
    virtual void FillImagePattern(const ZandelRenderContext& context);
    // Follows a geometry change: the gradient points are mapped by the matrix (a linear
    // gradient's axis then turned half-way back to its former direction); radii, hatch scale
    // and image scale times (scale x + scale y) / 2.
    virtual void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY);

    const RgbaColor& GetColor() const { return color_; }
    void SetColor(const RgbaColor& color) { color_ = color; }
    int GetStyle() const { return style_; }
    void SetStyle(int style) { style_ = style; }
    int GetGradientStyle() const { return gradientStyle_; }
    void SetGradientStyle(int style) { gradientStyle_ = style; }
    const ZandelPoint& GetGradientPoint1() const { return gradientPoint1_; }
    void SetGradientPoint1(const ZandelPoint& point) { gradientPoint1_ = point; }
    const ZandelPoint& GetGradientPoint2() const { return gradientPoint2_; }
    void SetGradientPoint2(const ZandelPoint& point) { gradientPoint2_ = point; }
    double GetGradientRadius1() const { return gradientRadius1_; }
    void SetGradientRadius1(double radius) { gradientRadius1_ = radius; }
    double GetGradientRadius2() const { return gradientRadius2_; }
    void SetGradientRadius2(double radius) { gradientRadius2_ = radius; }
    const ZandelColorStopArray& GetColorStops() const { return colorStops_; }
    void SetColorStops(const ZandelColorStopArray& stops) { colorStops_ = stops; }
    const RgbaColor& GetHatchColor() const { return hatchColor_; }
    void SetHatchColor(const RgbaColor& color) { hatchColor_ = color; }
    double GetHatchScale() const { return hatchScale_; }
    void SetHatchScale(double scale) { hatchScale_ = scale; }
    int GetHatchStyle() const { return hatchStyle_; }
    void SetHatchStyle(int style) { hatchStyle_ = style; }
    const CairoImage& GetImagePattern() const { return image_; }
    void SetImagePattern(const CairoImage& image) { image_.Assign(image); }
    int GetImageOpacity() const { return imageOpacity_; }
    void SetImageOpacity(int opacity) { imageOpacity_ = opacity; }
    double GetImageScale() const { return imageScale_; }
    void SetImageScale(double scale) { imageScale_ = scale; }
    double GetImageRotation() const { return imageRotation_; }
    void SetImageRotation(double degrees) { imageRotation_ = degrees; }
    void Assign(const ZandelBrush& other) { *this = other; }

    // The element "color", "opacity", "style", "gradient_style", "gradient_point_1",
    // "gradient_point_2", "gradient_radius_1", "gradient_radius_2", "gradient_color_stops",
    // "hatch_style", "hatch_color", "hatch_opacity", "hatch_scale", "image_scale",
    // "image_rotation"; the opacities replace the alphas on reading. The image and its opacity
    // are children of the parent itself ("image_pattern", "image_opacity"), written before the
    // brush element.
    void SaveXml(XmlElementHandle parent, const char* name);
    void LoadXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name);

private:
    RgbaColor color_{255, 255, 255, 255};
    int style_ = kBrushSolid;
    int gradientStyle_ = kGradientRadial;
    ZandelPoint gradientPoint1_{40.0, 40.0};
    ZandelPoint gradientPoint2_{40.0, 40.0};
    double gradientRadius1_ = 1.0;
    double gradientRadius2_ = 40.0;
    ZandelColorStopArray colorStops_;
    RgbaColor hatchColor_{255, 0, 0, 255};
    double hatchScale_ = 1.0;
    int hatchStyle_ = 5;
    CairoImage image_;
    int imageOpacity_ = 255;
    double imageScale_ = 1.0;
    double imageRotation_ = 0.0;
};

// True when cairo can take the matrix: every value finite and an inverse that exists.
bool ZandelMatrixUsable(const cairo_matrix_t& matrix);

#endif
