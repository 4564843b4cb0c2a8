// Moving, resizing and rotating the selected object by its handles: the drag matrix, the
// aspect lock, the preview of the selection display, the commit into the document and the
// undo of Esc.
//
// The window keeps one CanvasDrag beside its CanvasSelection and passes every pointer position
// in client pixels, with the Shift state, the options read from the menu bar and a
// CanvasScratch of the client size:
//   left press:   h = HitTestHandle(...); when h != kCanvasNoHandle: Begin(selection, h, x, y,
//                 scratch), then focus the canvas and capture the mouse.
//   motion:       PreviewDrag(...) (the display follows; the document does not change); with
//                 immediateCommit also CommitDrag(...), rebuild the properties and the
//                 selection (BuildSelection), mark the document modified and call
//                 ContinueFrom(selection, scratch).
//   left release: CommitDrag(...), rebuild as above, mark modified, then EndDrag.
//   Esc:          when CancelDrag() is true the document was restored: rebuild and mark
//                 modified; then EndDrag and BuildSelection.
//   capture lost: EndDrag (what was committed stays).
// The cross-hair is shown only while !IsDragging() and the pointer is over no handle.
#ifndef ORV_DESIGNER_CORE_CANVAS_DRAG_H
#define ORV_DESIGNER_CORE_CANVAS_DRAG_H

#include <cairo.h>

#include <vector>

#include "designer/core/canvas_selection.h"
#include "vector/core/vector_brush.h"
#include "vector/core/vector_pen.h"

// One step of a drag: the matrix (canvas units while previewing, the object's own
// coordinates when committing) and, for a rotation, the angle in degrees.
struct CanvasDragStep {
    cairo_matrix_t matrix;
    double angle;
};

// With the aspect lock: a corner's two deltas (canvas units) become equal in size, the
// larger one winning (top-right and bottom-left keep their opposite signs); a single left or
// right edge takes uy = ux, a single top or bottom edge ux = uy.
void ConstrainAspectDelta(const CanvasHandleFlags& flags, double* ux, double* uy);

// The canvas-unit matrix m as it acts on the object's stored geometry: A^-1 . m . A with A
// the accumulated transform of the object's parent, so that a shape inside a transformed
// container lands where the preview showed it; m itself when A cannot be inverted.
cairo_matrix_t CanvasToObjectMatrix(const ZandelObject& object, const cairo_matrix_t& m);

class CanvasDrag {
public:
    CanvasDrag();

    bool IsDragging() const { return handle_ != kCanvasNoHandle; }
    int Handle() const { return handle_; }
    ZandelObject* Object() const { return object_; }

    // Starts dragging the handle from the client point: the drag changes selection.object.
    void Begin(const CanvasSelection& selection, int handle, int x, int y,
               const CanvasScratch& scratch);
    // After an immediate commit: the display as it is now becomes the drag's start, and the
    // next motion is measured from the centre of the dragged handle in its new place.
    void ContinueFrom(const CanvasSelection& selection, const CanvasScratch& scratch);

    // The selection display for the pointer at (x, y), the handles rebuilt; the document does
    // not change.
    void PreviewDrag(int x, int y, bool shift, const CanvasOptions& options,
                     const CanvasScratch& scratch, CanvasSelection* selection) const;
    // Applies the step for (x, y) to the document; false when no object is dragged.
    bool CommitDrag(int x, int y, bool shift, const CanvasOptions& options,
                    const CanvasScratch& scratch);
    // Esc: undoes everything this drag applied to the document, the rotation angle included;
    // true when it did, false when nothing had been applied (the preview only is dropped).
    // Geometry comes back through the inverse of what was applied, with the sizes divided by
    // the factors they were multiplied by; pens and brushes, which scale by the mean of the
    // two factors (no inverse step undoes that after an uneven resize), are put back as they
    // were before the first commit.
    bool CancelDrag();
    // Forgets the drag and its snapshot.
    void EndDrag();

private:
    struct StyleSnapshot {
        ZandelObject* object;
        ZandelPen pen;
        ZandelBrush brush;
    };

    void Snapshot(const CanvasSelection& selection, const CanvasScratch& scratch);
    // The matrix and angle for the pointer at the client point (x, y).
    CanvasDragStep ComputeDragTransform(int x, int y, bool commit, bool shift,
                                        const CanvasOptions& options,
                                        const CanvasScratch& scratch) const;
    // Transforms the object's geometry by m (its scale factors m applied as a distance to
    // (1, 1)), sets a rotated Layer's or Container's angle, and adds m to what the drag has
    // applied.
    bool ApplyTransform(const cairo_matrix_t& m, double angle);
    bool Apply(const cairo_matrix_t& m, double fx, double fy, double angle);

    int handle_;
    CanvasHandleFlags flags_;
    ZandelObject* object_;
    bool containerSelected_;
    int startX_;
    int startY_;
    double startAngle_;
    CanvasPath snapshotOutline_;
    CanvasBounds snapshotBounds_;
    ZandelPoint snapshotCentre_;
    cairo_matrix_t applied_;  // what has been applied since Begin
    double appliedScaleX_;    // product of the factors handed to the geometry
    double appliedScaleY_;
    bool anyApplied_;
    std::vector<StyleSnapshot> styles_;  // the dragged subtree's, from before the first commit
};

#endif
