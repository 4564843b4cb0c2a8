/*
 * Works out what is displayed round a selected object and which handle lies under the pointer.
 * BuildSelection takes the object's path into canvas units, derives the bounding box and the
 * rotation data from it, and ends by calling BuildHandles, which can also be run alone after the
 * bounds have changed. HitTestHandle and HandleCentre then read the stored handle paths. All
 * geometry in the selection is in canvas units, and the scratch's current path is overwritten
 * along the way.
 */
#include "designer/core/canvas_selection.h"

#include <algorithm>
#include <cmath>

#include "graphics/path_helpers.h"
#include "vector/core/vector_container.h"

namespace {

// Kinds shown by their bounding box unless every child is to be outlined.
bool CanvasSelOutlinedByBox(uint32_t type) {
    switch (type) {
        case kZandelLayer:
        case kZandelContainer:
        case kZandelNeedle:
        case kZandelCondition:
        case kZandelStateTracker:
        case kZandelStateItem: return true;
        default: return false;
    }
}

// Toward zero, held inside the int range (a far-off point of a stray document included).
int CanvasSelTruncate(double value) {
    // std::clamp does not catch NaN, and casting NaN to int is undefined.
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, -2.0e9, 2.0e9));
}

// Only the closed figures of a handle: cairo counts a point on an open line as inside.
void CanvasSelAppendClosedFigures(cairo_t* cr, const cairo_path_t* path) {
    int start = -1;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_type_t type = path->data[i].header.type;
        // A new move replaces the start of a figure that was not closed, which is how open lines
        // drop out.
        if (type == CAIRO_PATH_MOVE_TO) start = i;
        if (type != CAIRO_PATH_CLOSE_PATH || start < 0) continue;
        // This borrows a slice of the caller's path and must not be destroyed. For a rectangle
        // with its move at 0, lines at 2, 4 and 6 and its close at 8, the slice has 8 + 1 - 0 = 9
        // entries.
        cairo_path_t figure{CAIRO_STATUS_SUCCESS, path->data + start,
                            i + path->data[i].header.length - start};
        cairo_append_path(cr, &figure);
        start = -1;
    }
}

}  // namespace

// Handles 0 to 7 go row by row from the top left: 0, 1, 2 above, 3 and 4 at the sides, 5, 6, 7
// below. HandleCursor and BuildHandles use the same numbering, so the three must change together.
CanvasHandleFlags HandleFlags(int handle) {
    CanvasHandleFlags f;
    switch (handle) {
        case 0: f.left = f.top = true; break;
        case 1: f.top = true; break;
        case 2: f.right = f.top = true; break;
        case 3: f.left = true; break;
        case 4: f.right = true; break;
        case 5: f.left = f.bottom = true; break;
        case 6: f.bottom = true; break;
        case 7: f.right = f.bottom = true; break;
        case kCanvasMoveHandle: f.move = true; break;
        case kCanvasRotationHandle: f.rotate = true; break;
        default: break;
    }
    return f;
}

// Opposite handles share a cursor; their numbers add up to 7.
CanvasCursor HandleCursor(int handle) {
    switch (handle) {
        case 0:
        case 7: return CanvasCursor::kSizeNWSE;
        case 1:
        case 6: return CanvasCursor::kSizeNS;
        case 2:
        case 5: return CanvasCursor::kSizeNESW;
        case 3:
        case 4: return CanvasCursor::kSizeWE;
        case kCanvasMoveHandle: return CanvasCursor::kSizing;
        case kCanvasRotationHandle: return CanvasCursor::kHand;
        default: return CanvasCursor::kArrow;
    }
}

bool CanvasSelection::HasHandles() const {
    for (const CanvasPath& handle : handles) {
        if (handle != nullptr) return true;
    }
    return false;
}

bool CanvasSelection::IsAnimated() const {
    // Handles are only ever built round a box of some width and height.
    return outline != nullptr || bounds.IsShown();
}

void BuildSelection(CanvasSelection* selection, ZandelObject* selected,
                    const CanvasOptions& options, const CanvasScratch& scratch) {
    *selection = CanvasSelection();
    // The pointer was passed by value, so the caller may hand in selection->object itself although
    // the selection has just been reset.
    ZandelObject* object = selected;
    // A tick-mark template line or text stands for its scale.
    if (object != nullptr && object->GetParent() != nullptr &&
        object->GetParent()->GetTypeId() == kZandelTickMarks) {
        object = object->GetParent();
    }
    if (object == nullptr || object->GetTypeId() == kZandelDashboard || !scratch.Usable()) {
        return;
    }
    // This may be the scale rather than the object passed in, and a drag started from this
    // selection acts on it.
    selection->object = object;

    cairo_t* cr = scratch.cr();
    CanvasPath outline(object->CreatePath(scratch.Context()));
    // Clears anything CreatePath may have left in the shared context.
    cairo_new_path(cr);
    if (outline != nullptr && (outline->status != CAIRO_STATUS_SUCCESS || outline->num_data <= 0)) {
        outline.reset();
    }
    // The path is in the parent's coordinates; the display is in the root's.
    const cairo_matrix_t toCanvas = ParentCanvasTransform(*object);
    if (outline != nullptr) TransformPathPoints(outline.get(), toCanvas);

    double x1, y1, x2, y2;
    // Measured after the transform, so a shape in a rotated container gets an upright box on the
    // canvas. Without an outline the bounds keep their reset value.
    if (scratch.PathExtents(outline.get(), &x1, &y1, &x2, &y2)) {
        selection->bounds = {x1, y1, x2 - x1, y2 - y1};
    }
    if (outline != nullptr && CanvasSelOutlinedByBox(object->GetTypeId()) && !options.children) {
        const CanvasBounds& b = selection->bounds;
        cairo_rectangle(cr, b.x, b.y, b.width, b.height);
        outline = scratch.TakePath();
    }

    const uint32_t type = object->GetTypeId();
    if (type == kZandelLayer || type == kZandelContainer) {
        const auto* container = static_cast<const ZandelContainer*>(object);
        selection->containerSelected = true;
        selection->rotationAngle = container->GetRotationAngle();
        // The rotation point is stored in the parent's coordinates.
        ZandelPoint centre = container->GetRotationPoint();
        cairo_matrix_transform_point(&toCanvas, &centre.x, &centre.y);
        selection->rotationCentre = centre;
    }

    // Cleared only now, because the box outline above is made from the bounds. BuildHandles
    // receives empty bounds and makes no handles.
    if (!options.handles) selection->bounds = CanvasBounds();
    if (options.highlight) selection->outline = std::move(outline);
    BuildHandles(selection, options, scratch);
}

void BuildHandles(CanvasSelection* selection, const CanvasOptions& options,
                  const CanvasScratch& scratch) {
    // Old handles go first, so that the early return below cannot leave stale ones to be drawn or
    // hit.
    for (CanvasPath& handle : selection->handles) handle.reset();
    const CanvasBounds b = selection->bounds;
    // Written as a negated test so that NaN sizes are rejected as well.
    if (!(b.width > 0 && b.height > 0) || !options.handles || !scratch.Usable()) return;

    cairo_t* cr = scratch.cr();
    // Handles keep their pixel size whatever the client size. With a 700 x 350 area and no
    // letterbox, 7 pixels are d = 1 and e = 2 canvas units.
    const ZandelPoint size = scratch.DistanceToCanvas(7, 7);
    const double d = size.x;
    const double e = size.y;
    auto box = [&](int handle, double x, double y) {
        cairo_new_path(cr);
        cairo_rectangle(cr, x, y, d, e);
        selection->handles[handle] = scratch.TakePath();
    };
    // Every box lies one box size outside the bounding box.
    box(0, b.x - 2 * d, b.y - 2 * e);
    // With x = 20, width = 30 and d = 1, the left boxes span 18 to 19 and the right ones 51 to 52,
    // a gap of 1 on both sides.
    box(2, b.x + b.width + d, b.y - 2 * e);
    box(5, b.x - 2 * d, b.y + b.height + e);
    box(7, b.x + b.width + d, b.y + b.height + e);
    // With the aspect lock only the corner boxes are offered.
    if (!options.aspectLock) {
        box(1, b.x + b.width / 2 - d / 2, b.y - 2 * e);
        box(3, b.x - 2 * d, b.y + b.height / 2 - e / 2);
        box(4, b.x + b.width + d, b.y + b.height / 2 - e / 2);
        box(6, b.x + b.width / 2 - d / 2, b.y + b.height + e);
    }

    // The move handle stays on the canvas for an object at its edge.
    double cx = b.x + 2 * d;
    double cy = b.y + 2 * e;
    if (cx < d) cx = d;
    if (cy < e) cy = e;
    // The canvas ends at 100 units. With d = 1, an object at x = 98 gives cx = 100, which is
    // pulled back to 98; one at x = -10 gives -8, raised to 1 above.
    if (cx + d >= 100) cx = 100 - 2 * d;
    if (cy + e >= 100) cy = 100 - 2 * e;
    const double mx = cx + d / 2;
    const double my = cy + e / 2;
    cairo_new_path(cr);
    AppendEllipsePath(cr, mx, my, d / 2, e / 2);
    // The arms reach one box size from the centre in all four directions, so the middle of the
    // handle's extents is also the middle of the disc. They stay open lines, which the hit test
    // skips.
    cairo_move_to(cr, mx, my);
    cairo_line_to(cr, cx - d / 2, my);
    cairo_move_to(cr, mx, my);
    cairo_line_to(cr, cx + 3 * d / 2, my);
    cairo_move_to(cr, mx, my);
    cairo_line_to(cr, mx, cy - e / 2);
    cairo_move_to(cr, mx, my);
    cairo_line_to(cr, mx, cy + 3 * e / 2);
    selection->handles[kCanvasMoveHandle] = scratch.TakePath();

    if (selection->containerSelected) {
        const ZandelPoint c = selection->rotationCentre;
        const ZandelPoint pc = scratch.ToClient(c.x, c.y);
        // The far end is placed in client pixels and then converted back, so the line is 200
        // pixels long and its angle is right on screen even when the two axes scale differently.
        // At angle 0 it points to the right.
        const ZandelPoint farClient =
            RotatePointDegrees(selection->rotationAngle, {pc.x + 200, pc.y}, pc);
        const ZandelPoint far = scratch.ToCanvas(farClient.x, farClient.y);
        cairo_new_path(cr);
        AppendEllipsePath(cr, c.x, c.y, d / 2, e / 2);
        AppendEllipsePath(cr, far.x, far.y, d / 2, e / 2);
        cairo_move_to(cr, c.x, c.y);
        cairo_line_to(cr, far.x, far.y);
        selection->handles[kCanvasRotationHandle] = scratch.TakePath();
    }
}

int HitTestHandle(const CanvasSelection& selection, const CanvasScratch& scratch, int x, int y) {
    if (!scratch.Usable()) return kCanvasNoHandle;
    cairo_t* cr = scratch.cr();
    const ZandelPoint p = scratch.ToCanvas(x, y);
    // The lowest number wins where handles overlap, so on a small object a resize box is found
    // before the move handle.
    for (int i = 0; i < kCanvasHandleCount; ++i) {
        if (selection.handles[i] == nullptr) continue;
        cairo_new_path(cr);
        CanvasSelAppendClosedFigures(cr, selection.handles[i].get());
        // cairo_in_fill takes user coordinates, hence the pointer's conversion to canvas units
        // above.
        const bool inside = cairo_in_fill(cr, p.x, p.y);
        cairo_new_path(cr);
        if (inside) return i;
    }
    return kCanvasNoHandle;
}

bool HandleCentre(const CanvasSelection& selection, int handle, const CanvasScratch& scratch,
                  int* x, int* y) {
    if (handle < 0 || handle >= kCanvasHandleCount || selection.handles[handle] == nullptr) {
        return false;
    }
    double x1, y1, x2, y2;
    scratch.PathExtents(selection.handles[handle].get(), &x1, &y1, &x2, &y2);
    // The middle of the extents, which for the rotation handle is the middle of its line rather
    // than either disc.
    const ZandelPoint centre = scratch.ToClient((x1 + x2) / 2, (y1 + y2) / 2);
    *x = CanvasSelTruncate(centre.x);
    *y = CanvasSelTruncate(centre.y);
    return true;
}
