// Where the status bar's two connection indicators go inside their field: a box as wide as
// the field is high and half as tall, its caption after it, then the second box and caption,
// spaced by the first caption's width so that captions of any length keep their spacing.
#ifndef ORV_APP_CORE_STATUS_BAR_LAYOUT_H
#define ORV_APP_CORE_STATUS_BAR_LAYOUT_H

#include <vector>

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

// The width of the indicator field that shows both boxes and both captions whole, for a field
// `fieldHeight` high (the bar's field, before the image's one-pixel inset).
int IndicatorFieldWidth(int fieldHeight, int scanToolWidth, int vehicleWidth);

// The widths of a bar `total` pixels wide. A negative request is a weight: the field gets its
// share of what the fixed fields leave, but never less than its minimum (what its text needs);
// a field held at its minimum leaves the rest to the others. A positive request is a fixed width,
// raised to the minimum when that is larger. The widths add up to the total while it holds the
// minimums; below that the weighted fields shrink to their minimums and the bar overflows.
std::vector<int> FitStatusFieldWidths(int total, const std::vector<int>& requests,
                                      const std::vector<int>& minimums);

#endif
