// The child window of a box layout view: a caption with up to four buttons (Close, Settings,
// Zoom In, Zoom Out), a framed content area that a subclass draws, and a resize border. The
// caption drags the box, the border resizes it, both snapped to the view's grid.
#ifndef ORV_DASHBOARDS_BOX_H
#define ORV_DASHBOARDS_BOX_H

#include <wx/bitmap.h>
#include <wx/window.h>

#include "dashboards/core/box_geometry.h"

class BoxLayoutView;
class wxDC;

class Box : public wxWindow {
public:
    Box();
    bool Create(BoxLayoutView* parent, wxWindowID id = wxID_ANY,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = "box");

    PercentRect GetPercentRect() const { return percent_; }
    // Stores the rectangle only: the box is neither moved nor repainted.
    void SetPercentRect(const PercentRect& rect) { percent_ = rect; }
    // Position in the view's client coordinates and outer size.
    BoxRect GetPixelRect() const;
    // Moves and sizes the box to the constrained, grid-snapped rectangle.
    void SetPixelRect(const BoxRect& rect, bool recomputePercent, bool notifyView);
    // Against the view's client size (the virtual size when a client side is 0); with no size
    // to divide by, the box's own percent rectangle is answered.
    PercentRect PixelToPercentRect(const BoxRect& rect) const;
    BoxRect PercentToPixelRect(const PercentRect& rect) const;

    virtual void RefreshContent(bool force);
    // Destroys the box once the handler that asked for it has returned.
    virtual void Remove();
    virtual void ShowSettings() {}
    virtual void ZoomIn() {}
    virtual void ZoomOut() {}
    virtual void OnGeometryChanged() {}
    virtual void DrawContent(wxDC& dc, const wxRect& rect, bool printing,
                             bool transparentBackground, bool blackText);
    virtual wxString GetCaption() const;
    virtual wxString GetKindName() const;
    virtual bool CanZoom() const { return false; }
    // The size at which the box is rendered for printing; (-1, -1) for none.
    virtual wxSize GetBestBoxSize() const { return wxSize(-1, -1); }

    // The parts at the current client size and the view's button flags.
    BoxParts GetParts() const;
    const BoxDragState& GetDragState() const { return drag_; }
    // The cursor shape last set from the pointer's position.
    BoxCursor GetCursorKind() const { return cursorKind_; }
    // The picture a repaint copies to the window, drawn afresh.
    wxBitmap PaintBitmap();

private:
    BoxLayoutView* GetView() const;
    bool IsViewLocked() const;
    void DrawBox(wxDC& dc);
    void DrawCaptionBar(wxDC& dc, const BoxParts& parts);
    void EndDrag();

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnSize(wxSizeEvent& event);

    PercentRect percent_;
    BoxDragState drag_;
    BoxCursor cursorKind_ = BoxCursor::Arrow;

    wxDECLARE_CLASS(Box);
};

#endif
