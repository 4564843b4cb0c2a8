/*
 * Paints the staging tree with cairo in two stages that share DrawLamp and the same 100-unit
 * scaling. RebuildBackground stores the unlit tree in background_, and Render paints lit lamps
 * exactly over the dark ones in a copy of it. RebuildBackground therefore has to succeed before
 * Render gives a picture, and has to run again whenever the size changes.
 */
#include "performance/core/drag_lights_picture.h"

#include <string>

#include "graphics/path_helpers.h"

namespace {

// The ambers come first, in the order they light, so amber state n lights the indices 0 to n - 1.
const int kDragLampRows[5] = {kDragLampRowFirstAmber, kDragLampRowSecondAmber,
                              kDragLampRowThirdAmber, kDragLampRowGreen, kDragLampRowRed};
const double kDragLightsGround = 128.0 / 255.0;

void LightsAddGreyStop(cairo_pattern_t* pattern, double offset, int grey) {
    cairo_pattern_add_color_stop_rgb(pattern, offset, grey / 255.0, grey / 255.0, grey / 255.0);
}

// Light grey to black, mirrored beyond the pattern's end.
void LightsFillShaded(cairo_t* cr, cairo_pattern_t* pattern, int grey) {
    // The grey holds for the first quarter of the axis, then fades to black. The reflection lets
    // an axis over half a shape shade both halves.
    LightsAddGreyStop(pattern, 0.0, grey);
    LightsAddGreyStop(pattern, 0.25, grey);
    LightsAddGreyStop(pattern, 1.0, 0);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REFLECT);
    cairo_set_source(cr, pattern);
    // Keeps the path, so that the LightsStrokeBlack call that follows can outline the same shape.
    cairo_fill_preserve(cr);
    // Takes over the caller's reference to the pattern; the context holds its own from
    // cairo_set_source.
    cairo_pattern_destroy(pattern);
}

void LightsStrokeBlack(cairo_t* cr, double width) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

}  // namespace

// The row is a canvas height from the kDragLampRow values, not an index; a value other than green
// or red gets the amber colours.
RgbaColor DragLampColour(int row, bool lit) {
    switch (row) {
        case kDragLampRowGreen: return lit ? RgbaColor(0, 235, 35, 255) : RgbaColor(0, 75, 0, 255);
        case kDragLampRowRed: return lit ? RgbaColor(255, 0, 0, 255) : RgbaColor(96, 0, 0, 255);
        default: return lit ? RgbaColor(255, 225, 0, 255) : RgbaColor(96, 96, 0, 255);
    }
}

DragLightsPicture::DragLightsPicture() {
    countdown_.GetTextStyle().SetSize(60.0, 60.0);
    countdown_.GetTextStyle().SetBold(true);
    countdown_.SetPosition(ChartPoint{50.0, 50.0});
    LineStyle& outline = countdown_.GetLineStyle();
    outline.SetColor(RgbaColor(255, 255, 255, 255));
    outline.SetStyle(kLineSolid);
    outline.SetWidth(2.0);
}

void DragLightsPicture::RebuildBackground(int width, int height) {
    // Released before the checks, so a bad size or a failed allocation leaves no picture of the
    // old size behind.
    background_.Release();
    if (width <= 0 || height <= 0) return;
    if (!background_.Allocate(width, height, kPixelOrderBgraPremul)) return;
    cairo_surface_t* surface = background_.CreateSurface();
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, kDragLightsGround, kDragLightsGround, kDragLightsGround);
    cairo_paint(cr);
    // On a 300 x 150 picture a unit is 3 pixels wide and 1.5 high, so the lamp centre (30, 10)
    // lands on pixel (90, 15).
    cairo_scale(cr, width * 0.01, height * 0.01);
    DrawStaticTree(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

CairoImage DragLightsPicture::Render(int state, bool redLight) {
    CairoImage image(background_);
    if (image.IsEmpty()) return image;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    cairo_surface_t* surface = image.CreateSurface();
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, width * 0.01, height * 0.01);
    // The ambers lit so far, the latest first; green alone.
    const int litAmbers = state >= 1 && state <= 3 ? state : 0;
    // State 2 draws index 1 and then 0, the rows at 28 and 10; states outside 1 to 3 skip the
    // loop.
    for (int row = litAmbers - 1; row >= 0; --row) {
        for (int column : kDragLampColumns) {
            DrawLamp(cr, column, kDragLampRows[row], DragLampColour(kDragLampRows[row], true));
        }
    }
    if (state == 4) {
        for (int column : kDragLampColumns) {
            DrawLamp(cr, column, kDragLampRowGreen, DragLampColour(kDragLampRowGreen, true));
        }
    }
    // Does not depend on the state: a false start in DragRun sets green and red together, and then
    // both rows are lit.
    if (redLight) {
        for (int column : kDragLampColumns) {
            DrawLamp(cr, column, kDragLampRowRed, DragLampColour(kDragLampRowRed, true));
        }
    }
    // State -3 shows "3", and state 0 shows neither number nor lamp. The number is drawn last, so
    // it lies over the tree.
    if (state < 0) {
        countdown_.SetText(BaseString(std::to_string(-state).c_str()));
        countdown_.Draw(cr, width, height);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return image;
}

// The order hides the joints: the post covers the arms' inner ends at x 50, and the lamps cover
// the outer ends.
void DragLightsPicture::DrawStaticTree(cairo_t* cr) {
    for (int column : kDragLampColumns) {
        for (int row : kDragLampRows) DrawLampArm(cr, column, row);
    }
    DrawPost(cr);
    for (int column : kDragLampColumns) {
        for (int row : kDragLampRows) DrawLamp(cr, column, row, DragLampColour(row, false));
    }
}

void DragLightsPicture::DrawLampArm(cairo_t* cr, double x, double y) {
    cairo_new_path(cr);
    cairo_move_to(cr, 50, y - 1.5);
    cairo_line_to(cr, x, y - 1.5);
    cairo_line_to(cr, x, y + 1.5);
    cairo_line_to(cr, 50, y + 1.5);
    // The axis runs from the arm's middle to its upper edge only; the reflection shades the lower
    // half.
    LightsFillShaded(cr, cairo_pattern_create_linear(50, y, 50, y - 1.5), 196);
    LightsStrokeBlack(cr, 0.2);
}

void DragLightsPicture::DrawPost(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 45, 0);
    cairo_line_to(cr, 45, 86);
    cairo_line_to(cr, 55, 86);
    cairo_line_to(cr, 55, 0);
    LightsFillShaded(cr, cairo_pattern_create_linear(50, 0, 55, 0), 240);
    LightsStrokeBlack(cr, 0.2);
    // The foot: the lower half circle under the post.
    cairo_new_path(cr);
    // Angles grow clockwise on cairo's downward y axis, so going from pi down to 0 passes through
    // the lowest point, y 90. The foot starts at 85 and so covers the post's bottom line at 86.
    cairo_arc_negative(cr, 50, 85, 5, 3.14159265, 0.0);
    LightsFillShaded(cr, cairo_pattern_create_radial(50, 85, 0, 50, 85, 5), 240);
    LightsStrokeBlack(cr, 0.2);
}

void DragLightsPicture::DrawLamp(cairo_t* cr, double x, double y, const RgbaColor& colour) {
    cairo_new_path(cr);
    AppendEllipsePath(cr, x, y, 8, 8);
    cairo_pattern_t* pattern = cairo_pattern_create_radial(x, y, 0, x, y, 8);
    // Moves a channel halfway to white for the bright centre: 0 becomes 0.5, and 255 stays 1.0.
    const auto halfWhite = [](uint8_t channel) { return 1.0 - (1.0 - channel / 255.0) * 0.5; };
    cairo_pattern_add_color_stop_rgb(pattern, 0.0, halfWhite(colour.red), halfWhite(colour.green),
                                     halfWhite(colour.blue));
    cairo_pattern_add_color_stop_rgb(pattern, 0.7, colour.red / 255.0, colour.green / 255.0,
                                     colour.blue / 255.0);
    // With radius 8 the colour ends at 5.6, a black ring follows at 6.4 and a light grey rim
    // begins at 7.36.
    LightsAddGreyStop(pattern, 0.8, 0);
    LightsAddGreyStop(pattern, 0.92, 196);
    cairo_set_source(cr, pattern);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pattern);
    LightsStrokeBlack(cr, 0.35);
}
