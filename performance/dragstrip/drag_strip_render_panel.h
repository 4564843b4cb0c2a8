// The staging lights panel of the drag-strip tab: the staging tree with the light state and
// the red light of a false start that the tab sets. The static tree is drawn once per size;
// a repaint adds the lit lamps and the countdown number off screen and copies the result to
// the window in one piece. GUI thread only.
#ifndef ORV_PERFORMANCE_DRAGSTRIP_DRAG_STRIP_RENDER_PANEL_H
#define ORV_PERFORMANCE_DRAGSTRIP_DRAG_STRIP_RENDER_PANEL_H

#include <memory>

#include <wx/panel.h>

#include "graphics/cairo_image.h"

class DragLightsPicture;

class DragStripRenderPanel : public wxPanel {
public:
    DragStripRenderPanel();
    DragStripRenderPanel(wxWindow* parent, wxWindowID id,
                         const wxPoint& position = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~DragStripRenderPanel() override;

    int GetLightState() const { return lightState_; }
    bool GetRedLight() const { return redLight_; }
    // Each repaints the panel only when the value changes.
    void SetLightState(int state);
    void SetRedLight(bool on);

    // What a repaint shows now: the background with the lit lamps and the number.
    CairoImage RenderPicture();
    DragLightsPicture& GetPicture() { return *picture_; }

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    int lightState_ = 0;
    bool redLight_ = false;
    std::unique_ptr<DragLightsPicture> picture_;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DragStripRenderPanel);
    wxDECLARE_EVENT_TABLE();
};

#endif
