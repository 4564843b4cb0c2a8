// The check-engine lamp picture: an engine-shaped band in the lamp colour over the
// background, with a word under it, drawn into an image on a 0..100 logical box.
#ifndef ORV_DIAGNOSTICS_CORE_CHECK_ENGINE_LAMP_H
#define ORV_DIAGNOSTICS_CORE_CHECK_ENGINE_LAMP_H

#include "base/base_string.h"
#include "graphics/cairo_image.h"
#include "graphics/chart/chart_text_item.h"
#include "graphics/rgba_color.h"

// The lamp's colour and word of a state: 1 orange "CHECK", 2 green "OK", any other grey
// without a word. The word is translated.
struct LampLook {
    RgbaColor Color;
    BaseString Word;
};
LampLook LampLookOf(int state);
// Black, behind the picture and around it.
RgbaColor LampBackground();

// Where a panel of w x h pixels puts its picture: margins of a tenth (integer arithmetic),
// the picture (w - mx) x (h - my) at (mx / 2, my / 2).
struct LampPlacement {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};
LampPlacement PlaceLamp(int width, int height);

// Draws the whole picture into the image (which must be allocated; an empty one is left as it
// is). The text item gives the word and its fill colour; it is copied, never changed.
void DrawCheckEngineLamp(CairoImage& image, const RgbaColor& lamp, const RgbaColor& background,
                         const ChartTextItem& text);

// The picture of a state at the size, as the panel paints it.
CairoImage RenderCheckEngineLamp(int state, int width, int height);

#endif
