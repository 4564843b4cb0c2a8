// Rectangles and points in whole pixels, of the screen or of a window's client area.
#ifndef ORV_DESIGNER_CORE_DESIGNER_PIXELS_H
#define ORV_DESIGNER_CORE_DESIGNER_PIXELS_H

struct DesignerRect {
    int x;
    int y;
    int width;
    int height;
};

struct DesignerPlace {
    int x;
    int y;
};

#endif
