// TextStyle: turns text into glyph outlines on a cairo path, from FreeType faces the style
// loads itself (a built-in family or an installed TrueType file), so text is filled and
// stroked like any shape and scales with the user space it is drawn in.
//
// The style caches the font built for its last drawing and rebuilds it only when one of its
// fields, the drawing area's aspect or the linear part of the transformation has changed.
#ifndef ORV_GRAPHICS_TEXT_STYLE_H
#define ORV_GRAPHICS_TEXT_STYLE_H

#include <cairo.h>

#include "base/base_string.h"
#include "base/data_buffer.h"

// Justification codes: horizontal 1 left, 2 right, 5 centre (any other value is left);
// vertical 3 top, 4 bottom, 5 centre (any other value is top).
enum : int {
    kJustifyLeft = 1,
    kJustifyRight = 2,
    kJustifyTop = 3,
    kJustifyBottom = 4,
    kJustifyCenter = 5,
};

// Layout methods: height and width are the size of one character, or of the box the whole
// text block is scaled to fit without distortion.
enum : int {
    kLayoutCharacterSize = 0,
    kLayoutRectangleSize = 1,
};

// A text block's size in user units.
struct TextExtent {
    double width = 0.0;
    double height = 0.0;
};

class TextStyle {
public:
    TextStyle() = default;
    // Copies the face name, bold, italic, size and layout method; the copy builds its own font.
    TextStyle(const TextStyle& other);
    TextStyle& operator=(const TextStyle& other);
    virtual ~TextStyle();

    const BaseString& GetFaceName() const { return faceName_; }
    bool IsBold() const { return bold_; }
    bool IsItalic() const { return italic_; }
    double GetHeight() const { return height_; }
    double GetWidth() const { return width_; }
    int GetLayoutMethod() const { return layoutMethod_; }

    // Each setter marks the font for rebuilding only when the value changes (the face name
    // compared exactly, the sizes within 2 units in the last place).
    void SetFaceName(const BaseString& faceName);
    void SetBold(bool bold);
    void SetItalic(bool italic);
    void SetLayoutMethod(int method);
    void SetSize(double height, double width);
    void SetHeight(double height) { SetSize(height, width_); }
    void SetWidth(double width) { SetSize(height_, width); }

    // Width (widest line, ink or advance) and height (line heights summed) of the text, whose
    // lines are separated by "\n" (a trailing one adds no line). The area is the pixel size of
    // the surface drawn on (only its aspect counts); the matrix is the context's current one.
    // (0, 0) when no font could be loaded. Makes the style's font the context's.
    TextExtent MeasureText(cairo_t* cr, unsigned areaWidth, unsigned areaHeight,
                           const cairo_matrix_t& matrix, const BaseString& text);
    // Replaces the context's path by the outlines of the text, the block anchored at the
    // user-space origin by the justification codes; each line is justified by itself.
    void DrawText(cairo_t* cr, unsigned areaWidth, unsigned areaHeight,
                  const cairo_matrix_t& matrix, const BaseString& text, int horizontal,
                  int vertical);

    // Keeps the cached font when it still fits, otherwise builds it; false without a font.
    bool EnsureScaledFont(unsigned areaWidth, unsigned areaHeight, const cairo_matrix_t& matrix);
    // Drops the cached font; the next drawing builds it again.
    void ReleaseFont();

    // True until a font has been built for the current fields.
    bool IsDirty() const { return dirty_; }
    // The number of fonts this style has built.
    int BuildCount() const { return buildCount_; }

private:
    // The character height and width the font is built with.
    void EffectiveSize(unsigned areaWidth, unsigned areaHeight, double* height,
                       double* width) const;
    bool BuildScaledFont(unsigned areaWidth, unsigned areaHeight, const cairo_matrix_t& matrix);
    void CopyFields(const TextStyle& other);

    BaseString faceName_ = "Arial";
    bool bold_ = false;
    bool italic_ = false;
    double height_ = 2.0;
    double width_ = 2.0;
    int layoutMethod_ = kLayoutCharacterSize;

    DataBuffer fontData_;  // attached to a built-in file's bytes while one is in use
    cairo_font_face_t* fontFace_ = nullptr;
    cairo_font_options_t* fontOptions_ = nullptr;
    cairo_scaled_font_t* scaledFont_ = nullptr;
    cairo_matrix_t fontMatrix_{};
    cairo_matrix_t transform_{};
    double builtHeight_ = 0.0;
    double builtWidth_ = 0.0;
    bool dirty_ = true;
    int buildCount_ = 0;
};

#endif
