/*
 * Paints the selection display and the cross-hair on a cairo context the caller supplies, and
 * formats the texts shown with them. The selection is drawn under the root's window mapping,
 * because its paths are in canvas units, while the cross-hair works directly in pixels. Nothing is
 * kept between calls: the dash movement comes from the time passed in.
 */
#include "designer/core/canvas_overlay.h"

#include <wx/intl.h>

#include <algorithm>

#include "graphics/line_style.h"
#include "graphics/rgba_color.h"

namespace {

void CanvasOverlayAnts(cairo_t* cr, int64_t nowMs) {
    DrawMarchingAntsAt(cr, RgbaColor(0, 0, 0, 208), RgbaColor(255, 255, 255, 208),
                       kCanvasAntsStepMs, nowMs);
}

}  // namespace

void DrawSelectionOverlay(cairo_t* cr, const ZandelDashboard& root, int width, int height,
                          const CanvasSelection& selection, int64_t nowMs) {
    if (width < 1 || height < 1) return;
    cairo_save(cr);
    root.ApplyWindowMapping(cr, width, height);
    cairo_new_path(cr);
    if (selection.outline != nullptr) cairo_append_path(cr, selection.outline.get());
    const CanvasBounds& b = selection.bounds;
    if (b.IsShown()) cairo_rectangle(cr, b.x, b.y, b.width, b.height);
    CanvasOverlayAnts(cr, nowMs);

    // A second pass after the outline, so that the white fill of a handle covers any dashes
    // beneath it.
    cairo_new_path(cr);
    bool anyHandle = false;
    for (const CanvasPath& handle : selection.handles) {
        if (handle == nullptr) continue;
        cairo_append_path(cr, handle.get());
        anyHandle = true;
    }
    if (anyHandle) {
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        // Preserving the path lets the dashes follow the same handle edges.
        cairo_fill_preserve(cr);
        CanvasOverlayAnts(cr, nowMs);
    }
    // cairo_restore does not touch the current path, so it has to be cleared separately.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void DrawCanvasCrosshair(cairo_t* cr, int x, int y, int width, int height) {
    if (x == -1 || y == -1 || width < 1 || height < 1) return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    // Difference with 224 turns white (255) into 31 and black (0) into 224.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, 224 / 255.0, 224 / 255.0, 224 / 255.0);
    cairo_set_line_width(cr, 1.0);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // On pixel centres, so that each line covers exactly one column or row.
    cairo_move_to(cr, x + 0.5, 0);
    cairo_line_to(cr, x + 0.5, height);
    cairo_stroke(cr);
    // This is a separate stroke, so the pixel where the lines cross is differenced twice: white
    // becomes 31, then 193.
    cairo_move_to(cr, 0, y + 0.5);
    cairo_line_to(cr, width, y + 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

bool CanvasPointerTexts(const ZandelDashboard& root, int x, int y, int width, int height,
                        wxString* xText, wxString* yText) {
    if (x == -1 || y == -1) return false;
    const ZandelPoint p = root.WindowToLogical(x, y, 0, 0, width, height);
    *xText = wxString::Format("%.3f", p.x);
    *yText = wxString::Format("%.3f", p.y);
    return true;
}

wxString CanvasRenderTimeText(int64_t renderTimeMs) {
    // Held to what %u can print; a negative time shows as 0.
    const int64_t shown = std::clamp<int64_t>(renderTimeMs, 0, UINT32_MAX);
    return wxString::Format(wxGetTranslation("Dashboard render time: %u ms"),
                            static_cast<unsigned>(shown));
}

wxString CanvasRegeneratingText() { return wxGetTranslation(" Re-generating dashboard... "); }

int CanvasRegeneratingPointSize(int width, int height) {
    // For 800 x 600 this is 700 * 3 / 100 = 21; for 20 x 20 the division gives 0 and the minimum
    // of 1 applies.
    return std::max(1, ((width + height) / 2) * 3 / 100);
}
