// What the canvas paints over the rendered dashboard, and its texts: the selection display
// with moving two-colour dashes, the cross-hair at the pointer with its read-out in canvas
// units, the render-time line and the notice shown while the dashboard is redrawn.
//
// The window's paint handler renders the dashboard into its back buffer and then, on the
// buffer's cairo context (whose matrix maps client pixels), calls DrawSelectionOverlay with the
// client size and the wall clock in milliseconds (CurrentTimeMs) and DrawCanvasCrosshair with
// the last pointer position, (-1, -1) before the pointer first moved over the canvas.
#ifndef ORV_DESIGNER_CORE_CANVAS_OVERLAY_H
#define ORV_DESIGNER_CORE_CANVAS_OVERLAY_H

#include <cairo.h>
#include <wx/string.h>

#include <cstdint>

#include "designer/core/canvas_selection.h"

// The dashes' step: they advance 2 pixels every 100 ms.
constexpr uint32_t kCanvasAntsStepMs = 100;

// The outline and the bounding box, stroked black and white (alpha 208) with the moving
// dashes; then the handles, filled opaque white and stroked the same way. The context is as
// it was afterwards.
void DrawSelectionOverlay(cairo_t* cr, const ZandelDashboard& root, int width, int height,
                          const CanvasSelection& selection, int64_t nowMs);
// A vertical and a horizontal 1-pixel line through the client point across the whole client
// area, in (224, 224, 224) by difference with what is below, so that the cross stays visible
// on any colour; nothing when x or y is -1.
void DrawCanvasCrosshair(cairo_t* cr, int x, int y, int width, int height);

// The read-out of the XY position window for the client point: x and y in canvas units as
// "%.3f"; false (texts untouched) when x or y is -1, so the window keeps what it shows, "0.000"
// after it was built.
bool CanvasPointerTexts(const ZandelDashboard& root, int x, int y, int width, int height,
                        wxString* xText, wxString* yText);

// "Dashboard render time: %u ms", translated, for the root's last render time.
wxString CanvasRenderTimeText(int64_t renderTimeMs);
// " Re-generating dashboard... ", translated, and the point size of the GUI font it is drawn
// in: ((width + height) / 2) * 3 / 100 in whole numbers, at least 1.
wxString CanvasRegeneratingText();
int CanvasRegeneratingPointSize(int width, int height);

#endif
