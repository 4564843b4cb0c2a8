/*
 * Converts between canvas units and client pixels through the matrix of a private cairo context,
 * and uses that same context to copy and measure paths. The constructor sets the matrix once and
 * the later conversions rely on it staying unchanged. The path methods share the context's single
 * current path, so CopyPath and PathExtents discard a path the caller has begun there, while
 * TakePath hands it over.
 */
#include "designer/core/canvas_mapping.h"

cairo_matrix_t ParentCanvasTransform(const ZandelObject& object) {
    cairo_matrix_t m;
    cairo_matrix_init_identity(&m);
    if (object.GetParent() != nullptr) m = object.GetParent()->GetTransform(true);
    return m;
}

CanvasScratch::CanvasScratch(const ZandelDashboard& root, int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_A1, 1, 1)),
      cr_(cairo_create(surface_)),
      width_(width),
      height_(height),
      usable_(width >= 1 && height >= 1) {
    // A zero scale would leave the context in its error state for good; the identity keeps
    // the conversions harmless instead.
    if (usable_) root.ApplyWindowMapping(cr_, width, height);
    // A cairo context that has met an error ignores later drawing calls, so a failed mapping
    // counts as unusable too.
    usable_ = usable_ && cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

CanvasScratch::~CanvasScratch() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

ZandelPoint CanvasScratch::ToCanvas(double x, double y) const {
    cairo_device_to_user(cr_, &x, &y);
    return {x, y};
}

ZandelPoint CanvasScratch::ToClient(double x, double y) const {
    cairo_user_to_device(cr_, &x, &y);
    return {x, y};
}

ZandelPoint CanvasScratch::DistanceToCanvas(double dx, double dy) const {
    // A distance takes only the scale of the matrix, so an offset from the letterbox does not
    // alter a size.
    cairo_device_to_user_distance(cr_, &dx, &dy);
    return {dx, dy};
}

CanvasPath CanvasScratch::CopyPath(const cairo_path_t* path) const {
    if (path == nullptr || path->status != CAIRO_STATUS_SUCCESS || path->num_data <= 0) {
        return nullptr;
    }
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    return TakePath();
}

CanvasPath CanvasScratch::TakePath() const {
    CanvasPath copy(cairo_copy_path(cr_));
    cairo_new_path(cr_);
    // cairo_copy_path reports failure through the status of the path it returns, so a null check
    // alone would miss it.
    if (copy == nullptr || copy->status != CAIRO_STATUS_SUCCESS || copy->num_data <= 0) {
        return nullptr;
    }
    return copy;
}

bool CanvasScratch::PathExtents(const cairo_path_t* path, double* x1, double* y1, double* x2,
                                double* y2) const {
    *x1 = *y1 = *x2 = *y2 = 0.0;
    if (path == nullptr || path->num_data <= 0) return false;
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    // Line width is not counted: a horizontal line has extents of height 0.
    cairo_path_extents(cr_, x1, y1, x2, y2);
    cairo_new_path(cr_);
    return true;
}
