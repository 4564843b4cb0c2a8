/*
 * Turns text into outlines at an anchor, then fills and strokes them. Drawing and measuring enter
 * the anchor through the same helper, so both hand the text style the same matrix, and both
 * restore the caller's matrix afterwards.
 */
#include "graphics/chart/chart_text_item.h"

#include <algorithm>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// A negative size becomes 0; cast directly, -1 would turn into a huge unsigned value.
unsigned AreaSide(int pixels) { return static_cast<unsigned>(std::max(pixels, 0)); }

}  // namespace

ChartTextItem::ChartTextItem() {
    lineStyle_.SetWidth(0.1);
    lineStyle_.SetStyle(kLineNone);
    fillStyle_.SetKind(kFillSolid);
    fillStyle_.SetColor(RgbaColor(0, 0, 0, 255));
}

cairo_matrix_t ChartTextItem::EnterAnchor(cairo_t* cr) const {
    // Moving before rotating makes the text turn about its anchor, not about the caller's origin.
    cairo_translate(cr, position_.x, position_.y);
    cairo_rotate(cr, rotation_ * kRadiansPerDegree);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    return matrix;
}

void ChartTextItem::BuildPath(cairo_t* cr, int width, int height) {
    cairo_save(cr);
    cairo_matrix_t matrix = EnterAnchor(cr);
    textStyle_.DrawText(cr, AreaSide(width), AreaSide(height), matrix, text_, horzJustification_,
                        vertJustification_);
    // The path is kept in device space and survives the restore.
    cairo_restore(cr);
}

void ChartTextItem::Draw(cairo_t* cr, int width, int height) {
    BuildPath(cr, width, height);
    // True keeps the path for the outline.
    fillStyle_.Apply(cr, true);
    lineStyle_.Apply(cr, false);
}

ChartSize ChartTextItem::Measure(cairo_t* cr, int width, int height) {
    cairo_save(cr);
    cairo_matrix_t matrix = EnterAnchor(cr);
    TextExtent extent =
        textStyle_.MeasureText(cr, AreaSide(width), AreaSide(height), matrix, text_);
    cairo_restore(cr);
    return ChartSize{extent.width, extent.height};
}
