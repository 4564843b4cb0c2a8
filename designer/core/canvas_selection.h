// The canvas's selection display: the outline of the selected object, its bounding box, and
// the ten transform control boxes ("handles") around it, all in canvas units; with the handle
// table (drag flags and cursor of each handle) and the hit test.
//
// The window keeps one CanvasSelection. After the object tree's selection, an Options item or
// the document changes, it calls BuildSelection with the tree's selected object (or null), the
// options read from the frame's menu bar and a CanvasScratch of the canvas's client size; it
// paints the result with DrawSelectionOverlay (canvas_overlay.h). On every motion it asks
// HitTestHandle with the pointer in client pixels and sets HandleCursor of the answer.
// The selection holds copies of paths only; its object pointer is a reference into the tree
// that is valid until the tree changes, when the window builds the selection again.
#ifndef ORV_DESIGNER_CORE_CANVAS_SELECTION_H
#define ORV_DESIGNER_CORE_CANVAS_SELECTION_H

#include <cairo.h>

#include "designer/core/canvas_mapping.h"
#include "vector/core/vector_object.h"

// The designer's Options menu as the canvas reads it (item ids 10027, 10007, 10035, 10008 and
// 10009 of the frame's menu bar); the defaults are the items' initial check states.
struct CanvasOptions {
    bool highlight = true;         // "&Highlight Selected Object"
    bool children = false;         // "Highlight &All Children of Selected Object"
    bool handles = true;           // "&Show Transform Control Boxes"
    bool immediateCommit = false;  // "&Commit Transformation Changes Immediately"
    bool aspectLock = true;        // "&Lock Aspect Ratio While Transforming"
};

// Handle numbers: 0 top left, 1 top middle, 2 top right, 3 left middle, 4 right middle,
// 5 bottom left, 6 bottom middle, 7 bottom right, 8 move, 9 rotation.
enum : int {
    kCanvasNoHandle = -1,
    kCanvasMoveHandle = 8,
    kCanvasRotationHandle = 9,
    kCanvasHandleCount = 10,
};

// What dragging a handle changes.
struct CanvasHandleFlags {
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    bool move = false;
    bool rotate = false;
};
// All clear for a number outside 0..9.
CanvasHandleFlags HandleFlags(int handle);

// The cursor over a handle; the window maps each to its stock cursor (arrow, the four sizing
// directions, four-way sizing, hand).
enum class CanvasCursor { kArrow, kSizeNWSE, kSizeNS, kSizeNESW, kSizeWE, kSizing, kHand };
// kArrow for kCanvasNoHandle (and any other number outside 0..9).
CanvasCursor HandleCursor(int handle);

struct CanvasBounds {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    // The box is drawn: it has a width or a height.
    bool IsShown() const { return width != 0.0 || height != 0.0; }
};

struct CanvasSelection {
    // The object the display shows and a drag changes: the tree's selection, or the Tick
    // Marks whose template line or text is selected; null for nothing or the root.
    ZandelObject* object = nullptr;
    CanvasPath outline;   // null when none is shown
    CanvasBounds bounds;  // all zero when no handles can be shown
    // A Layer or a Container is selected: the rotation handle exists and the drag rotates it.
    bool containerSelected = false;
    double rotationAngle = 0.0;  // degrees, as shown; follows the pointer in a rotation drag
    ZandelPoint rotationCentre{0.0, 0.0};
    CanvasPath handles[kCanvasHandleCount];  // null entries are absent handles

    bool HasHandles() const;
    // Something of the display is stroked with the moving dashes: the canvas then repaints at
    // the dashes' step; otherwise it need not repaint by itself.
    bool IsAnimated() const;
};

// Rebuilds the whole display for the tree's selected object (null for none).
void BuildSelection(CanvasSelection* selection, ZandelObject* selected,
                    const CanvasOptions& options, const CanvasScratch& scratch);
// Rebuilds only the handles from the selection's bounds, rotation angle and centre.
void BuildHandles(CanvasSelection* selection, const CanvasOptions& options,
                  const CanvasScratch& scratch);
// The handle under the client point: the lowest-numbered one whose filled area (the move
// handle's cross and the rotation handle's line do not count) holds it; kCanvasNoHandle for
// none.
int HitTestHandle(const CanvasSelection& selection, const CanvasScratch& scratch, int x, int y);
// The centre of the handle's box in client pixels, truncated to whole pixels; false for an
// absent handle.
bool HandleCentre(const CanvasSelection& selection, int handle, const CanvasScratch& scratch,
                  int* x, int* y);

#endif
