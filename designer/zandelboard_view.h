// The designer's canvas: it owns the edited document and paints it through a back buffer of
// its client size, with the editing aids on top: the selection's outline and bounding box in
// moving dashes, the transform control boxes ("handles"), the cross-hair at the pointer and the
// render time. Dragging a handle moves, resizes or rotates the selected object; the pointer's
// position goes to the XY position window. Which object is selected is the object tree's
// choice: a click on the canvas never selects.
//
// The dashes move only by repainting: a 100 ms timer runs while something dashed is shown and
// stops as soon as nothing is, so a canvas without a selection costs nothing while it waits.
#ifndef ORV_DESIGNER_ZANDELBOARD_VIEW_H
#define ORV_DESIGNER_ZANDELBOARD_VIEW_H

#include <cairo.h>
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <vector>

#include "designer/core/canvas_drag.h"
#include "designer/core/canvas_repaint.h"
#include "designer/core/canvas_selection.h"
#include "vector/core/vector_dashboard.h"

class DashEditFrame;
class wxRegion;

class ZandelboardView : public wxPanel {
public:
    ZandelboardView();
    ZandelboardView(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~ZandelboardView() override;
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // The edited document: the library's defaults at first, replaced in place by New and Open.
    ZandelDashboard* GetDashboard() { return &root_; }
    // Rebuilds the outline, bounds and handles for the object tree's selection and the Options
    // menu's state, and repaints. Nothing before the frame has its object tree.
    void UpdateSelection();
    // Puts the cross-hair at the client point and shows the point in the XY position window:
    // how point picking, which holds the mouse elsewhere, moves it over the canvas.
    void MoveCrosshair(const wxPoint& clientPoint);

    // What the canvas shows and does, for the windows that follow it.
    const CanvasSelection& GetSelectionDisplay() const { return selection_; }
    bool IsDragging() const { return drag_.IsDragging(); }
    int GetDraggedHandle() const { return drag_.Handle(); }
    CanvasCursor GetCursorKind() const { return cursor_; }
    bool IsCrosshairShown() const { return crosshairShown_; }
    // The last pointer position in client pixels; (-1, -1) before it first moved here.
    wxPoint GetPointerPosition() const { return pointer_; }
    // The dashes' timer runs.
    bool IsAnimating() const { return timer_.IsRunning(); }
    // The Options menu's items as they are checked now; their initial states without a frame.
    CanvasOptions ReadOptions() const;

private:
    void Init();
    DashEditFrame* GetEditFrame() const;
    CanvasScratch MakeScratch() const;
    void SetCursorKind(CanvasCursor kind);
    void ShowPointer(const wxPoint& clientPoint);
    // Starts or stops the dashes' timer for what is shown.
    void UpdateAnimation();
    void RefreshRects(const std::vector<DesignerRect>& rects);
    // The cross-hair's lines at the point, when it is shown there.
    void RefreshCrosshair(const wxPoint& point, bool shown);
    // Draws the picture into the back buffer, inside the context's clip: the update region, or
    // everything without one.
    void PaintBuffer(cairo_t* cr, int width, int height, const wxRegion* area);

    void BeginDrag(int handle, int x, int y, const CanvasScratch& scratch);
    void CommitDrag(int x, int y, bool shift, const CanvasOptions& options,
                    const CanvasScratch& scratch);
    // The document changed: the properties window and the selection display are rebuilt from
    // it and the document is marked modified.
    void DocumentChanged();
    // Releases the mouse, then ResetDrag.
    void EndDrag();
    // Forgets the drag, shows the cross-hair again and repaints.
    void ResetDrag();

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    ZandelDashboard root_;
    cairo_surface_t* backBuffer_ = nullptr;  // the last picture, where a repaint does not reach
    wxTimer timer_;
    CanvasSelection selection_;
    SelectionRepaintCache selectionRects_;  // of selection_, invalidated at each change of it
    CanvasDrag drag_;
    wxPoint pointer_{-1, -1};
    bool crosshairShown_ = true;
    CanvasCursor cursor_ = CanvasCursor::kArrow;
    wxFont guiFont_;
    wxString renderTimeText_;  // as last drawn, and where
    wxRect renderTimeArea_;

    wxDECLARE_DYNAMIC_CLASS(ZandelboardView);
};

#endif
