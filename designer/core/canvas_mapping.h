// The designer canvas's pixel mapping and the scratch context its arithmetic runs in.
//
// A point in canvas units (the 0..100 square of a dashboard) goes through the root's
// aspect-ratio letterbox (in effect only while the root keeps its ratio) and is then scaled by
// width / 100 and height / 100 to the canvas's client pixels: the root's ApplyWindowMapping.
// The designer applies no zoom of its own. Every outline, handle, hit test and drag
// computation of the canvas uses this mapping.
#ifndef ORV_DESIGNER_CORE_CANVAS_MAPPING_H
#define ORV_DESIGNER_CORE_CANVAS_MAPPING_H

#include <cairo.h>

#include <memory>

#include "vector/core/vector_dashboard.h"

// The accumulated transform of the object's parent: what maps the object's own coordinates (in
// which its geometry is stored) to canvas units; the identity for an object without a parent.
cairo_matrix_t ParentCanvasTransform(const ZandelObject& object);

// A copied cairo path, destroyed with its holder.
struct CanvasPathDeleter {
    void operator()(cairo_path_t* path) const { cairo_path_destroy(path); }
};
using CanvasPath = std::unique_ptr<cairo_path_t, CanvasPathDeleter>;

// A scratch context that carries the mapping of a client area (the canvas's client size, as
// the window passes it). Its surface is a 1 x 1 one-bit image: path extents, containment tests
// and matrix arithmetic do not depend on the surface, so a hit test per motion allocates
// nothing of the client's size.
class CanvasScratch {
public:
    CanvasScratch(const ZandelDashboard& root, int width, int height);
    ~CanvasScratch();
    CanvasScratch(const CanvasScratch&) = delete;
    CanvasScratch& operator=(const CanvasScratch&) = delete;

    cairo_t* cr() const { return cr_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // False for a client area under 1 x 1 pixel (a minimised window), whose mapping cannot be
    // inverted: the canvas then shows and hits nothing.
    bool Usable() const { return usable_; }
    // What the objects' path operations receive: this context at the client size.
    ZandelRenderContext Context() const { return ZandelRenderContext(cr_, width_, height_); }

    // Client pixels to canvas units and back, as points and as distances.
    ZandelPoint ToCanvas(double x, double y) const;
    ZandelPoint ToClient(double x, double y) const;
    ZandelPoint DistanceToCanvas(double dx, double dy) const;

    // A copy of the path, or null for none, an empty one or one in an error state.
    CanvasPath CopyPath(const cairo_path_t* path) const;
    // The current path of the context as a copy, or null when it is empty; clears the path.
    CanvasPath TakePath() const;
    // The path's extents in canvas units; false (and zeros) for none.
    bool PathExtents(const cairo_path_t* path, double* x1, double* y1, double* x2,
                     double* y2) const;

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    int width_;
    int height_;
    bool usable_;
};

#endif
