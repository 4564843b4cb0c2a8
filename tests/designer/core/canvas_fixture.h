// Test helpers of the designer canvas: a 400 x 400 canvas (4 pixels a canvas unit) with its
// document, options, selection display and drag, driven the way the canvas window drives
// them, and the boxes of rectangles and paths in canvas units.
#ifndef ORV_TESTS_DESIGNER_CORE_CANVAS_FIXTURE_H
#define ORV_TESTS_DESIGNER_CORE_CANVAS_FIXTURE_H

#include <cairo.h>

#include "designer/core/canvas_drag.h"
#include "designer/core/canvas_selection.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_shapes.h"

namespace canvastest {

constexpr int kSide = 400;

struct Box {
    double left;
    double top;
    double right;
    double bottom;
};

class CanvasBench {
public:
    CanvasBench();

    ZandelDashboard& Root() { return root_; }
    ZandelLayer* Foreground();
    const CanvasScratch& Scratch() const { return scratch_; }
    CanvasOptions options;
    CanvasSelection selection;
    CanvasDrag drag;

    // Appends the object to the parent (the foreground layer by default) and returns it.
    template <typename T>
    T* Add(T* object, ZandelObject* parent = nullptr) {
        (parent != nullptr ? parent : static_cast<ZandelObject*>(Foreground()))->AddChild(object);
        return object;
    }
    // A container in the foreground layer with the offset and scale.
    ZandelContainer* AddContainer(double offsetX, double offsetY, double scaleX = 1,
                                  double scaleY = 1);

    // What the tree's selection change does: the display rebuilt for the object.
    void Select(ZandelObject* object);
    // A left press at the centre of the handle's box (for the rotation handle, of its far
    // end); false when the handle is absent there.
    bool Press(int handle);
    // The pointer moved by (dx, dy) pixels from the press: the preview, and with immediate
    // commit the commit and the rebuild that follows it.
    void MoveTo(int dx, int dy, bool shift = false);
    // The release at (dx, dy) from the press: commit, rebuild, end.
    void Release(int dx, int dy, bool shift = false);
    // Esc: true when the document was restored.
    bool Escape();
    int PressX() const { return pressX_; }
    int PressY() const { return pressY_; }

private:
    void Rebuild();

    ZandelDashboard root_;
    CanvasScratch scratch_;
    int pressX_ = 0;
    int pressY_ = 0;
};

// The rectangle's box in its own (parent) coordinates, and mapped to the canvas by its
// parent's accumulated transform.
Box RectangleBox(const ZandelRectangle& rectangle);
Box RectangleCanvasBox(const ZandelRectangle& rectangle);
Box BoundsBox(const CanvasBounds& bounds);
// The path's extents (canvas units); all zero for none.
Box PathBox(const cairo_path_t* path, const CanvasScratch& scratch);

}  // namespace canvastest

#endif
