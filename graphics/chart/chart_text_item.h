// ChartTextItem: text anchored at a point, justified about it, rotated about it and drawn as a
// filled and optionally stroked outline, in the caller's current user space.
#ifndef ORV_GRAPHICS_CHART_CHART_TEXT_ITEM_H
#define ORV_GRAPHICS_CHART_CHART_TEXT_ITEM_H

#include <cairo.h>

#include "base/base_string.h"
#include "graphics/chart/chart_geometry.h"
#include "graphics/fill_style.h"
#include "graphics/line_style.h"
#include "graphics/text_style.h"

class ChartTextItem {
public:
    // "Text String" centred on (30, 30), black glyphs without an outline.
    ChartTextItem();
    ChartTextItem(const ChartTextItem& other) = default;
    ChartTextItem& operator=(const ChartTextItem& other) = default;
    virtual ~ChartTextItem() = default;

    BaseString& GetText() { return text_; }
    TextStyle& GetTextStyle() { return textStyle_; }
    LineStyle& GetLineStyle() { return lineStyle_; }
    FillStyle& GetFillStyle() { return fillStyle_; }
    const ChartPoint& GetPosition() const { return position_; }
    int GetHorzJustification() const { return horzJustification_; }
    int GetVertJustification() const { return vertJustification_; }
    double GetRotation() const { return rotation_; }

    void SetPosition(const ChartPoint& position) { position_ = position; }
    void SetHorzJustification(int code) { horzJustification_ = code; }  // kJustify* codes
    void SetVertJustification(int code) { vertJustification_ = code; }
    void SetText(const BaseString& text) { text_ = text; }
    // Degrees; positive turns clockwise on a surface whose y axis points down.
    void SetRotation(double degrees) { rotation_ = degrees; }

    // Replaces the current path by the text's outlines. Width and height are the pixel size
    // of the target surface, passed to the text style.
    void BuildPath(cairo_t* cr, int width, int height);
    // Builds the path, fills it and strokes it (the outline lies over the fill).
    void Draw(cairo_t* cr, int width, int height);
    // The text block's size as the text style measures it at the item's anchor and rotation;
    // (0, 0) when no font can be loaded.
    ChartSize Measure(cairo_t* cr, int width, int height);

private:
    // Moves and turns the context to the anchor and returns its matrix there.
    cairo_matrix_t EnterAnchor(cairo_t* cr) const;

    ChartPoint position_{30.0, 30.0};
    int horzJustification_ = kJustifyCenter;
    int vertJustification_ = kJustifyCenter;
    BaseString text_ = "Text String";
    double rotation_ = 0.0;
    TextStyle textStyle_;
    LineStyle lineStyle_;
    FillStyle fillStyle_;
};

#endif
