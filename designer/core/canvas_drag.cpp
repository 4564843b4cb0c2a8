/*
 * Turns the movement of a selection handle into a cairo matrix and either previews it on the
 * selection or applies it to the object. Begin records the start and a snapshot; PreviewDrag
 * computes from that snapshot and changes just the selection, while CommitDrag transforms the
 * object and adds the step to an undo record. After a commit, ContinueFrom takes a new snapshot so
 * that the next step is measured from there. CancelDrag reverses the committed steps together and
 * must come before EndDrag, which discards the record.
 */
#include "designer/core/canvas_drag.h"

#include <algorithm>
#include <cmath>

#include "designer/core/canvas_tree_walk.h"
#include "graphics/path_helpers.h"
#include "vector/core/vector_container.h"

namespace {

// Pi divided by 180; cairo takes radians, while the angles kept here are in degrees.
constexpr double kCanvasDragRadiansPerDegree = 0.017453292519943295;

cairo_matrix_t CanvasDragIdentity() {
    cairo_matrix_t m;
    cairo_matrix_init_identity(&m);
    return m;
}

// True for the middle handle of a side; a corner counts two edges, and moving or rotating counts
// none.
bool CanvasDragSingleEdge(const CanvasHandleFlags& f) {
    return (f.left ? 1 : 0) + (f.right ? 1 : 0) + (f.top ? 1 : 0) + (f.bottom ? 1 : 0) == 1;
}

// A factor the undo can divide by.
bool CanvasDragUsableFactor(double factor) { return std::isfinite(factor) && factor != 0.0; }

// The edge at the origin moves by the delta while the far one stays, leaving at least the
// minimum size: the scale and translation along that axis.
void CanvasDragNearEdge(double origin, double size, double delta, double minimum, double* scale,
                        double* translate) {
    *scale = (size - delta) / size;
    // Also catches an edge dragged past the opposite one: the scale turns negative, which is below
    // the minimum, so the box is never mirrored.
    if (*scale * size < minimum) {
        *scale = minimum / size;
        // The delta must follow the limited scale or the far edge would shift. With origin 100,
        // size 50, delta 45 and minimum 10, the scale 0.1 becomes 0.2, delta 40 and the
        // translation 120: the near edge lands on 140 and the far one stays at 150.
        delta = size - minimum;
    }
    *translate = (1 - *scale) * origin + delta;
}

// The far edge moves by the delta while the one at the origin stays.
void CanvasDragFarEdge(double origin, double size, double delta, double minimum, double* scale,
                       double* translate) {
    *scale = delta / size + 1;
    // Without the limit, origin 100, size 50 and delta 30 give scale 1.6 and translation -60, so
    // the near edge stays at 100 and the far one goes from 150 to 180.
    if (*scale * size < minimum) *scale = minimum / size;
    *translate = origin - *scale * origin;
}

}  // namespace

// Gives both deltas the same length, with signs that fit the handle. A single edge copies its own
// delta to the other axis; with no edge flag set, the deltas stay as they are.
void ConstrainAspectDelta(const CanvasHandleFlags& f, double* ux, double* uy) {
    if ((f.right && f.bottom) || (f.left && f.top)) {
        const double m = std::max(*ux, *uy);
        *ux = m;
        *uy = m;
    } else if (f.right && f.top) {
        // Growing means positive x but negative y here, so the signs differ: (4, -9) becomes (9,
        // -9).
        const double m = std::max(*ux, -*uy);
        *ux = m;
        *uy = -m;
    } else if (f.left && f.bottom) {
        // The mirrored case: (-6, 2) becomes (-6, 6).
        const double m = std::max(*uy, -*ux);
        *uy = m;
        *ux = -m;
    } else if (f.left || f.right) {
        *uy = *ux;
    } else if (f.top || f.bottom) {
        *ux = *uy;
    }
}

// Re-expresses a canvas matrix in the object's own coordinates: go to the canvas, apply m, come
// back. Under a parent scaled by 2, a canvas shift of 10 becomes a shift of 5. If the parent
// transform can't be inverted, m is returned unchanged.
cairo_matrix_t CanvasToObjectMatrix(const ZandelObject& object, const cairo_matrix_t& m) {
    const cairo_matrix_t a = ParentCanvasTransform(object);
    cairo_matrix_t inverse = a;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return m;
    cairo_matrix_t result;
    cairo_matrix_multiply(&result, &a, &m);
    // cairo allows the result to be one of the operands, so no second temporary is needed.
    cairo_matrix_multiply(&result, &result, &inverse);
    return result;
}

CanvasDrag::CanvasDrag() { EndDrag(); }

// Clears the previous drag and its undo record first, so a handle out of range leaves no drag
// active.
void CanvasDrag::Begin(const CanvasSelection& selection, int handle, int x, int y,
                       const CanvasScratch& scratch) {
    EndDrag();
    if (handle < 0 || handle >= kCanvasHandleCount) return;
    handle_ = handle;
    flags_ = HandleFlags(handle);
    object_ = selection.object;
    containerSelected_ = selection.containerSelected;
    startX_ = x;
    startY_ = y;
    startAngle_ = selection.rotationAngle;
    Snapshot(selection, scratch);
}

void CanvasDrag::Snapshot(const CanvasSelection& selection, const CanvasScratch& scratch) {
    // A copy is needed because PreviewDrag replaces the selection's outline.
    snapshotOutline_ = scratch.CopyPath(selection.outline.get());
    snapshotBounds_ = selection.bounds;
    snapshotCentre_ = selection.rotationCentre;
}

// Keeps the handle, the start angle and the undo record, so CancelDrag still goes back to the
// state at Begin. If the handle's centre can't be found, the old start point stays.
void CanvasDrag::ContinueFrom(const CanvasSelection& selection, const CanvasScratch& scratch) {
    if (!IsDragging()) return;
    Snapshot(selection, scratch);
    int x = 0;
    int y = 0;
    if (HandleCentre(selection, handle_, scratch, &x, &y)) {
        startX_ = x;
        startY_ = y;
    }
}

// Both modes share the edge arithmetic. A commit also accounts for the object's rotation and
// units, which a preview leaves out because it works on the canvas snapshot.
CanvasDragStep CanvasDrag::ComputeDragTransform(int x, int y, bool commit, bool shift,
                                                const CanvasOptions& options,
                                                const CanvasScratch& scratch) const {
    CanvasDragStep step{CanvasDragIdentity(), startAngle_};
    if (!IsDragging() || !scratch.Usable()) return step;

    const ZandelPoint p = scratch.ToCanvas(x, y);
    const ZandelPoint delta = scratch.DistanceToCanvas(x - startX_, y - startY_);
    double ux = delta.x;
    double uy = delta.y;
    CanvasHandleFlags f = flags_;
    if (options.aspectLock) {
        ConstrainAspectDelta(f, &ux, &uy);
        // Widened after the deltas are constrained, so that the dragged edge alone decides. For a
        // left edge with (-8, 3) both deltas are -8; widened first, it would count as a corner and
        // get 3. The change is made to a copy, so flags_ keeps the real handle.
        if (CanvasDragSingleEdge(f)) {
            if (f.left) f.top = true;
            if (f.top) f.left = true;
            if (f.right) f.bottom = true;
            if (f.bottom) f.right = true;
        }
    }
    // The smallest width and height a resize leaves.
    const ZandelPoint minimum = scratch.DistanceToCanvas(10, 10);
    // Converted from ten device units, so the limit follows the view's zoom.
    const double mw = minimum.x;
    const double mh = minimum.y;

    double sx = 1.0;
    double sy = 1.0;
    double tx = 0.0;
    double ty = 0.0;
    const CanvasBounds& b = snapshotBounds_;
    // The size checks keep the edge helpers from dividing by zero; a flat line with height 0 keeps
    // a vertical scale of 1.
    if (f.left && b.width > 0) CanvasDragNearEdge(b.x, b.width, ux, mw, &sx, &tx);
    if (f.top && b.height > 0) CanvasDragNearEdge(b.y, b.height, uy, mh, &sy, &ty);
    if (f.right && b.width > 0) CanvasDragFarEdge(b.x, b.width, ux, mw, &sx, &tx);
    if (f.bottom && b.height > 0) CanvasDragFarEdge(b.y, b.height, uy, mh, &sy, &ty);
    if (f.move) {
        tx = ux;
        ty = uy;
    }

    // A Layer, Container or State Item scales its offset by the factors of the commit, so its
    // translation is only brought into its children's units.
    const bool container = commit && dynamic_cast<ZandelContainer*>(object_) != nullptr;
    if (container) {
        cairo_matrix_t inverse = object_->GetTransform(true);
        if (cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS) {
            cairo_matrix_transform_distance(&inverse, &tx, &ty);
        }
    }
    const bool turned = commit && startAngle_ != 0.0;
    const double turn = startAngle_ * kCanvasDragRadiansPerDegree;
    const ZandelPoint c = snapshotCentre_;
    cairo_matrix_t& m = step.matrix;
    // cairo applies the operation added last to the points first. Read upwards, a turned commit
    // rotates by the angle about the centre, scales, rotates back and then translates.
    cairo_matrix_translate(&m, tx, ty);
    if (turned) {
        cairo_matrix_translate(&m, c.x, c.y);
        cairo_matrix_rotate(&m, -turn);
        cairo_matrix_translate(&m, -c.x, -c.y);
    }
    cairo_matrix_scale(&m, sx, sy);
    if (turned) {
        cairo_matrix_translate(&m, c.x, c.y);
        cairo_matrix_rotate(&m, turn);
        cairo_matrix_translate(&m, -c.x, -c.y);
    }
    if (commit && !container && object_ != nullptr) m = CanvasToObjectMatrix(*object_, m);

    if (f.rotate) {
        step.angle = AngleBetweenPoints(p, c);
        // Drops the remainder towards zero to reach a multiple of 15: 52 becomes 45, and -52
        // becomes -45.
        if (shift) step.angle -= std::fmod(step.angle, 15.0);
    }
    return step;
}

void CanvasDrag::PreviewDrag(int x, int y, bool shift, const CanvasOptions& options,
                             const CanvasScratch& scratch, CanvasSelection* selection) const {
    if (!IsDragging()) return;
    const CanvasDragStep step = ComputeDragTransform(x, y, false, shift, options, scratch);
    // Starts from the snapshot on each call; transforming the previous preview would add up the
    // movement.
    selection->outline = scratch.CopyPath(snapshotOutline_.get());
    if (selection->outline != nullptr) TransformPathPoints(selection->outline.get(), step.matrix);
    double bx = snapshotBounds_.x;
    double by = snapshotBounds_.y;
    double bw = snapshotBounds_.width;
    double bh = snapshotBounds_.height;
    // The corner is transformed as a point and the size as a distance, so that the translation
    // doesn't change the size. A preview matrix has no rotation, so the box stays upright.
    cairo_matrix_transform_point(&step.matrix, &bx, &by);
    cairo_matrix_transform_distance(&step.matrix, &bw, &bh);
    selection->bounds = {bx, by, bw, bh};
    if (flags_.rotate) selection->rotationAngle = step.angle;
    // Comes last, once the new outline, bounds and angle are in the selection.
    BuildHandles(selection, options, scratch);
}

bool CanvasDrag::CommitDrag(int x, int y, bool shift, const CanvasOptions& options,
                            const CanvasScratch& scratch) {
    if (!IsDragging()) return false;
    const CanvasDragStep step = ComputeDragTransform(x, y, true, shift, options, scratch);
    return ApplyTransform(step.matrix, step.angle);
}

// Derives the size factors by sending the vector (1, 1) through the matrix: a plain scale by 2 and
// 3 gives 2 and 3, and a translation gives 1 and 1.
bool CanvasDrag::ApplyTransform(const cairo_matrix_t& m, double angle) {
    double fx = 1.0;
    double fy = 1.0;
    cairo_matrix_transform_distance(&m, &fx, &fy);
    return Apply(m, fx, fy, angle);
}

bool CanvasDrag::Apply(const cairo_matrix_t& m, double fx, double fy, double angle) {
    if (object_ == nullptr) return false;
    // Pens and brushes are saved once, before the first step alters the object, so they show the
    // state before the drag however many steps follow.
    if (!anyApplied_) {
        styles_.clear();
        VisitSubtree(object_, true, [this](ZandelObject* o) {
            styles_.push_back({o, o->GetPen(), o->GetBrush()});
        });
    }
    object_->TransformGeometry(m, fx, fy);
    // The cast relies on containerSelected_ being set just for an object that is a
    // ZandelContainer.
    if (containerSelected_ && flags_.rotate) {
        static_cast<ZandelContainer*>(object_)->SetRotationAngle(angle);
    }
    // Appends the step after the earlier ones, and the factors multiply likewise: 2 followed by
    // 1.5 is recorded as 3.
    cairo_matrix_multiply(&applied_, &applied_, &m);
    appliedScaleX_ *= fx;
    appliedScaleY_ *= fy;
    anyApplied_ = true;
    return true;
}

bool CanvasDrag::CancelDrag() {
    if (!IsDragging() || !anyApplied_ || object_ == nullptr) return false;
    cairo_matrix_t inverse = applied_;
    // Without an inverse the geometry matrix falls back to identity, while the angle and the saved
    // styles are still restored.
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) inverse = CanvasDragIdentity();
    // The sizes were multiplied by the factors of each step; dividing by their product
    // restores them also where the inverse matrix's own factors differ (a turned matrix).
    double fx = 1.0 / appliedScaleX_;
    double fy = 1.0 / appliedScaleY_;
    // A recorded factor of 0 gives an infinite reciprocal; the factors are then taken from the
    // inverse matrix instead.
    if (!CanvasDragUsableFactor(fx) || !CanvasDragUsableFactor(fy)) {
        fx = 1.0;
        fy = 1.0;
        cairo_matrix_transform_distance(&inverse, &fx, &fy);
    }
    // anyApplied_ is still true here, so Apply doesn't overwrite the saved styles with the current
    // ones. Clear the flag after this call, not before.
    Apply(inverse, fx, fy, startAngle_);
    // Restored after the geometry, so the saved pens and brushes replace whatever the transforms
    // left.
    for (const StyleSnapshot& style : styles_) {
        style.object->SetPen(style.pen);
        style.object->SetBrush(style.brush);
    }
    // Empties the undo record but leaves the drag active, so a later commit saves the styles
    // afresh.
    styles_.clear();
    applied_ = CanvasDragIdentity();
    appliedScaleX_ = 1.0;
    appliedScaleY_ = 1.0;
    anyApplied_ = false;
    return true;
}

// Forgets the drag without touching the object, so committed steps stay in place. The constructor
// uses it as well, to give the matrix and the other fields their starting values.
void CanvasDrag::EndDrag() {
    handle_ = kCanvasNoHandle;
    flags_ = CanvasHandleFlags();
    object_ = nullptr;
    containerSelected_ = false;
    startX_ = 0;
    startY_ = 0;
    startAngle_ = 0.0;
    snapshotOutline_.reset();
    snapshotBounds_ = CanvasBounds();
    snapshotCentre_ = {0.0, 0.0};
    applied_ = CanvasDragIdentity();
    appliedScaleX_ = 1.0;
    appliedScaleY_ = 1.0;
    anyApplied_ = false;
    styles_.clear();
}
