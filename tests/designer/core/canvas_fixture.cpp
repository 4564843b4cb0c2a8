/*
 * Plays the part of the pointer and the canvas for the drag tests. A press finds a handle and
 * begins the drag, motions preview it and optionally commit it, and a release or escape finishes
 * it. The selection, the options and the drag are shared by these steps, so an object has to be
 * selected before the press. The free functions turn shapes, bounds and paths into plain boxes of
 * edges for comparison.
 */
#include "tests/designer/core/canvas_fixture.h"

#include <algorithm>

namespace canvastest {

CanvasBench::CanvasBench() : scratch_(root_, kSide, kSide) {}

// The cast is unchecked, so it relies on the root's second child being a layer.
ZandelLayer* CanvasBench::Foreground() { return static_cast<ZandelLayer*>(root_.GetChild(1)); }

ZandelContainer* CanvasBench::AddContainer(double offsetX, double offsetY, double scaleX,
                                           double scaleY) {
    auto* container = Add(new ZandelContainer);
    container->SetOffsetX(offsetX);
    container->SetOffsetY(offsetY);
    container->SetScaleX(scaleX);
    container->SetScaleY(scaleY);
    return container;
}

void CanvasBench::Select(ZandelObject* object) {
    BuildSelection(&selection, object, options, scratch_);
}

void CanvasBench::Rebuild() { Select(drag.Object()); }

bool CanvasBench::Press(int handle) {
    if (!HandleCentre(selection, handle, scratch_, &pressX_, &pressY_)) return false;
    if (handle == kCanvasRotationHandle) {
        const ZandelPoint c = selection.rotationCentre;
        const ZandelPoint pc = scratch_.ToClient(c.x, c.y);
        // The rotation handle is grabbed 200 pixels from the centre along the current angle; at
        // angle 0 with the centre at (200, 200) that is (400, 200).
        const ZandelPoint far = RotatePointDegrees(selection.rotationAngle, {pc.x + 200, pc.y}, pc);
        pressX_ = static_cast<int>(far.x);
        pressY_ = static_cast<int>(far.y);
    }
    // The hit test must find the same handle at that pixel, so a handle covered by another one
    // fails the press.
    if (HitTestHandle(selection, scratch_, pressX_, pressY_) != handle) return false;
    drag.Begin(selection, handle, pressX_, pressY_, scratch_);
    return drag.IsDragging();
}

void CanvasBench::MoveTo(int dx, int dy, bool shift) {
    drag.PreviewDrag(pressX_ + dx, pressY_ + dy, shift, options, scratch_, &selection);
    if (!options.immediateCommit) return;
    drag.CommitDrag(pressX_ + dx, pressY_ + dy, shift, options, scratch_);
    // The rebuild has to precede ContinueFrom, which takes the next step's starting state from the
    // selection.
    Rebuild();
    drag.ContinueFrom(selection, scratch_);
}

void CanvasBench::Release(int dx, int dy, bool shift) {
    drag.CommitDrag(pressX_ + dx, pressY_ + dy, shift, options, scratch_);
    Rebuild();
    drag.EndDrag();
}

bool CanvasBench::Escape() {
    // Fetched first because the selection is rebuilt only after the drag has ended.
    ZandelObject* object = drag.Object();
    const bool restored = drag.CancelDrag();
    drag.EndDrag();
    Select(object);
    return restored;
}

Box RectangleBox(const ZandelRectangle& r) {
    const ZandelPoint c = r.GetCenter();
    return {c.x - r.GetWidth() / 2, c.y - r.GetHeight() / 2, c.x + r.GetWidth() / 2,
            c.y + r.GetHeight() / 2};
}

// Two opposite corners are enough while the matrix only offsets and scales; a turned shape would
// need all four. Taking the minimum and maximum keeps the edges ordered under a negative scale.
Box RectangleCanvasBox(const ZandelRectangle& r) {
    const Box own = RectangleBox(r);
    const cairo_matrix_t m = r.GetTransform(true);
    double x1 = own.left, y1 = own.top, x2 = own.right, y2 = own.bottom;
    cairo_matrix_transform_point(&m, &x1, &y1);
    cairo_matrix_transform_point(&m, &x2, &y2);
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

Box BoundsBox(const CanvasBounds& b) { return {b.x, b.y, b.x + b.width, b.y + b.height}; }

Box PathBox(const cairo_path_t* path, const CanvasScratch& scratch) {
    Box box{0, 0, 0, 0};
    scratch.PathExtents(path, &box.left, &box.top, &box.right, &box.bottom);
    return box;
}

}  // namespace canvastest
