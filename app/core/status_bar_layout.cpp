#include "app/core/status_bar_layout.h"

IndicatorLayout ComputeIndicatorLayout(const LayoutRect& field, int scanToolWidth,
                                       int scanToolHeight, int vehicleHeight) {
    IndicatorLayout layout;
    layout.Image = {field.X + 1, field.Y + 1, field.Width - 2, field.Height - 2};
    const int h = layout.Image.Height;
    layout.ScanToolBox = {2, h / 4, h, h / 2};
    layout.ScanToolCaption = {h + 7, (h - scanToolHeight) / 2};
    layout.VehicleBox = {h + scanToolWidth + 12, h / 4, h, h / 2};
    layout.VehicleCaption = {2 * h + scanToolWidth + 17, (h - vehicleHeight) / 2};
    return layout;
}
