// The picture of the drag strip's staging tree: a post with five rows of lamp pairs (three
// amber, green, red) on a grey ground, and the countdown number. It is drawn on a canvas of
// 100 x 100 units stretched over the picture, so lamps become ellipses on a picture that is
// not square. The arms, the post and the dark lamps are drawn once per size into a background
// image; each rendering copies it and adds the lit lamps and the number.
#ifndef ORV_PERFORMANCE_CORE_DRAG_LIGHTS_PICTURE_H
#define ORV_PERFORMANCE_CORE_DRAG_LIGHTS_PICTURE_H

#include <cairo.h>

#include "graphics/cairo_image.h"
#include "graphics/chart/chart_text_item.h"
#include "graphics/rgba_color.h"

// The lamp rows' centres on the canvas; the columns are at x 30 and 70.
enum : int {
    kDragLampRowFirstAmber = 10,
    kDragLampRowSecondAmber = 28,
    kDragLampRowThirdAmber = 46,
    kDragLampRowGreen = 64,
    kDragLampRowRed = 82,
};
const int kDragLampColumns[2] = {30, 70};

// The colour of a lamp row, dark or lit.
RgbaColor DragLampColour(int row, bool lit);

class DragLightsPicture {
public:
    // The countdown text: 60 x 60 bold, centred at (50, 50), a white outline of width 2.
    DragLightsPicture();

    // Draws the static tree at the size; a size that is not positive leaves no background.
    void RebuildBackground(int width, int height);
    const CairoImage& GetBackground() const { return background_; }

    // The background with the lamps lit for the light state (1 to 3 the ambers so far, 4
    // green), the red row when redLight, and the number -state for a negative state. Empty
    // without a background.
    CairoImage Render(int state, bool redLight);

    ChartTextItem& GetCountdownText() { return countdown_; }

    // The pieces of the tree, on a context already scaled to the canvas.
    static void DrawStaticTree(cairo_t* cr);
    static void DrawLampArm(cairo_t* cr, double x, double y);
    static void DrawPost(cairo_t* cr);
    static void DrawLamp(cairo_t* cr, double x, double y, const RgbaColor& colour);

private:
    CairoImage background_;
    ChartTextItem countdown_;
};

#endif
