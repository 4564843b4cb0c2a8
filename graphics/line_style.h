// LineStyle: a stroke description whose width and dashes keep their size in every direction,
// however unevenly the user space is stretched; and the conversions of user lengths to device
// lengths that every such stroke uses.
//
// Widths and dash lengths are in user units of the context at stroke time. They are converted
// with the mean scale of the current matrix and the stroke runs under the identity matrix, so
// the pen is a circle on the device.
#ifndef ORV_GRAPHICS_LINE_STYLE_H
#define ORV_GRAPHICS_LINE_STYLE_H

#include <cairo.h>

#include <cstdint>

#include "base/arrays.h"
#include "graphics/rgba_color.h"

// Line styles.
enum : int {
    kLineSolid = 1,
    kLineNone = 2,
};

class LineStyle {
public:
    LineStyle() = default;
    LineStyle(const LineStyle& other) = default;
    LineStyle& operator=(const LineStyle& other) = default;
    virtual ~LineStyle() = default;

    void SetWidth(double width) { width_ = width; }
    void SetColor(const RgbaColor& color) { color_ = color; }
    void SetCap(int cap) { cap_ = cap; }  // cairo_line_cap_t: 0 butt, 1 round, 2 square
    void SetStyle(int style) { style_ = style; }
    // Copies both arrays; gap i follows dash i.
    void SetDashes(const DoubleArray& dashes, const DoubleArray& gaps);

    double Width() const { return width_; }
    const RgbaColor& Color() const { return color_; }
    int Cap() const { return cap_; }
    int Style() const { return style_; }
    const DoubleArray& Dashes() const { return dashes_; }
    const DoubleArray& Gaps() const { return gaps_; }
    bool IsNone() const { return style_ == kLineNone; }

    // Strokes the current path; with preserve the path stays on the context. Style 2 draws
    // nothing (and clears the path without preserve). Only dash/gap pairs that are both
    // non-zero enter the pattern. Afterwards the context has the style's colour as source, its
    // cap and width (in user units), its own matrix, and no dash pattern.
    void Apply(cairo_t* cr, bool preserve) const;

private:
    double width_ = 0.25;
    DoubleArray dashes_;
    DoubleArray gaps_;
    RgbaColor color_;
    int cap_ = 0;
    int style_ = kLineSolid;
};

// The major and minor axis lengths of the ellipse into which the matrix's linear part maps the
// unit circle.
void MatrixAxisLengths(const cairo_matrix_t& matrix, double* major, double* minor);

// length * (major + minor) / 2 under the context's current matrix: |sx| + |sy| over 2 for a
// plain scale, the length itself under the identity.
double UserLengthToDevice(cairo_t* cr, double length);

// Strokes the current path as a two-colour dashed outline (10 on, 10 off, about one device
// pixel wide) that moves by 2 device pixels each period, and consumes the path. The offset
// follows CurrentTimeMs; DrawMarchingAntsAt takes the time instead.
void DrawMarchingAnts(cairo_t* cr, const RgbaColor& first, const RgbaColor& second,
                      uint32_t periodMs);
void DrawMarchingAntsAt(cairo_t* cr, const RgbaColor& first, const RgbaColor& second,
                        uint32_t periodMs, int64_t nowMs);
// The dash offset of the first colour at a time: ((now / period) * 2) mod 20. A period of 0
// stands still (offset 0).
double MarchingAntsOffset(int64_t nowMs, uint32_t periodMs);

#endif
