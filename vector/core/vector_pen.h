// ZandelPen: how a vector object strokes its outline.
#ifndef ORV_VECTOR_CORE_VECTOR_PEN_H
#define ORV_VECTOR_CORE_VECTOR_PEN_H

#include <cairo.h>

#include "base/arrays.h"
#include "base/xml/xml_handles.h"
#include "graphics/rgba_color.h"

class XmlSettingsNode;
struct ZandelRenderContext;

// Pen styles: 2 strokes nothing, every other value strokes solid.
enum : int {
    kPenSolid = 1,
    kPenTransparent = 2,
};

class ZandelPen {
public:
    ZandelPen();
    ZandelPen(const ZandelPen& other) = default;
    ZandelPen& operator=(const ZandelPen& other) = default;
    virtual ~ZandelPen() = default;

    // Strokes the context's current path and keeps it. Dash i pairs with gap i (a missing one
    // is 0) and a pair enters the pattern only when both lengths are positive and finite. With
    // uniform width the width and dashes are converted to device lengths by the mean scale of
    // the current matrix and stroked under the identity, so the outline is equally thick in
    // every direction; without it they are user lengths. Afterwards the context has no dash
    // pattern. Style 2, or a width that is not finite, changes nothing at all.
    virtual void Stroke(const ZandelRenderContext& context);
    // Follows a geometry change: width, dashes and gaps times (scale x + scale y) / 2.
    virtual void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY);

    double GetWidth() const { return width_; }
    void SetWidth(double width) { width_ = width; }
    bool IsUniformWidth() const { return uniformWidth_; }
    void SetUniformWidth(bool uniform) { uniformWidth_ = uniform; }
    const DoubleArray& GetDashSizes() const { return dashSizes_; }
    const DoubleArray& GetGapSizes() const { return gapSizes_; }
    void SetDashes(const DoubleArray& dashes, const DoubleArray& gaps);
    const RgbaColor& GetColor() const { return color_; }
    void SetColor(const RgbaColor& color) { color_ = color; }
    int GetCap() const { return cap_; }  // cairo_line_cap_t: 0 butt, 1 round, 2 square
    void SetCap(int cap) { cap_ = cap; }
    int GetStyle() const { return style_; }
    void SetStyle(int style) { style_ = style; }
    void Assign(const ZandelPen& other) { *this = other; }

    // The element: "width", "uniform_width", "dash_sizes", "gap_sizes", "color", "opacity"
    // (the colour's alpha, which replaces it on reading), "cap" ("butt", "round", "square";
    // anything else reads as butt) and "style".
    void SaveXml(XmlElementHandle parent, const char* name) const;
    void LoadXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name);

private:
    double width_ = 0.5;
    bool uniformWidth_ = true;
    DoubleArray dashSizes_;
    DoubleArray gapSizes_;
    RgbaColor color_{0, 0, 0, 255};
    int cap_ = CAIRO_LINE_CAP_BUTT;
    int style_ = kPenSolid;
};

#endif
