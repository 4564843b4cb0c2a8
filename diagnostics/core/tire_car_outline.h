// The tire pressure display's picture: a top view of a car chassis, front at the top and the
// car's right side on the right, with the four road tires filled in their colours, on a
// background. Drawn on a logical box of 100 x 100 units kept at the proportions 1 : 1.4
// (width : height) and centred on the image; the drawing is symmetric about x = 49.3.
#ifndef ORV_DIAGNOSTICS_CORE_TIRE_CAR_OUTLINE_H
#define ORV_DIAGNOSTICS_CORE_TIRE_CAR_OUTLINE_H

#include "graphics/cairo_image.h"
#include "graphics/rgba_color.h"

// Paints the whole image: the background, then the car. An image without pixels is left as
// it is.
void DrawTireCarOutline(CairoImage& image, const RgbaColor& background, const RgbaColor& rightFront,
                        const RgbaColor& rightRear, const RgbaColor& leftRear,
                        const RgbaColor& leftFront);

// Where the display panel puts the picture in a client area of width x height pixels: an
// image 90% of the area (each side less a tenth, integer division) drawn at half the margin,
// so a side under 10 pixels keeps its full size at offset 0.
struct TireImagePlacement {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};
TireImagePlacement PlaceTireImage(int width, int height);

#endif
