// The parts of the canvas's client area that the selection display and the cross-hair cover,
// in whole pixels: what the window repaints when only the dashes moved (its timer), when a drag
// changed the preview, or when the cross-hair moved, so that such a repaint costs what it
// changes rather than the whole canvas.
//
// The window asks RefreshRect for each rectangle of the display before and after the change
// (and of the cross-hair before and after) and, in its paint handler, draws only inside the
// region it is given. Every other change (the document, the options, the size) repaints all.
#ifndef ORV_DESIGNER_CORE_CANVAS_REPAINT_H
#define ORV_DESIGNER_CORE_CANVAS_REPAINT_H

#include <vector>

#include "designer/core/canvas_selection.h"
#include "designer/core/designer_pixels.h"

// An outline of more segments than this is covered by its extents as a whole.
constexpr int kCanvasRepaintMaxSegments = 256;

// Rectangles inside the client area that hold every pixel DrawSelectionOverlay changes: one
// round each segment of the outline and each edge of the bounding box (a curve by the box of
// its control points), one round each handle; none when nothing is shown.
std::vector<DesignerRect> SelectionRepaintRects(const CanvasSelection& selection,
                                                const CanvasScratch& scratch);
// The two lines DrawCanvasCrosshair draws through the client point; none when x or y is -1.
std::vector<DesignerRect> CrosshairRepaintRects(int x, int y, int width, int height);

// SelectionRepaintRects of the window's one selection display, computed again only when the
// display changed (the window calls Invalidate then) or the scratch maps differently (a new
// client size or aspect ratio): the dashes' timer and every motion of a drag ask for them.
class SelectionRepaintCache {
public:
    void Invalidate() { valid_ = false; }
    const std::vector<DesignerRect>& Rects(const CanvasSelection& selection,
                                           const CanvasScratch& scratch);

private:
    bool valid_ = false;
    int width_ = 0;
    int height_ = 0;
    cairo_matrix_t mapping_{};
    std::vector<DesignerRect> rects_;
};

#endif
