// Where the status bar's two connection indicators go inside their field: a box as wide as
// the field is high and half as tall, its caption after it, then the second box and caption,
// spaced by the first caption's width so that captions of any length keep their spacing.
#ifndef ORV_APP_CORE_STATUS_BAR_LAYOUT_H
#define ORV_APP_CORE_STATUS_BAR_LAYOUT_H

struct LayoutRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

struct LayoutPoint {
    int X = 0;
    int Y = 0;
};

struct IndicatorLayout {
    LayoutRect Image;  // in the bar: the field shrunk by one pixel on every side
    // In the image:
    LayoutRect ScanToolBox;
    LayoutPoint ScanToolCaption;
    LayoutRect VehicleBox;
    LayoutPoint VehicleCaption;
};

// field: the indicator field's rectangle; the captions' measured widths and heights.
IndicatorLayout ComputeIndicatorLayout(const LayoutRect& field, int scanToolWidth,
                                       int scanToolHeight, int vehicleHeight);

#endif
