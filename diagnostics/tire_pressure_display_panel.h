// The owner-drawn panel in the middle of the tire management tab: the car picture of
// DrawTireCarOutline at 90% of the panel's size, centred on a dark background, with the four
// road tires in the colours the tab writes into the panel. Redrawn whole on every paint and
// size change. GUI thread only.
#ifndef ORV_DIAGNOSTICS_TIRE_PRESSURE_DISPLAY_PANEL_H
#define ORV_DIAGNOSTICS_TIRE_PRESSURE_DISPLAY_PANEL_H

#include <wx/panel.h>

#include "graphics/rgba_color.h"

class TirePressureDisplayPanel : public wxPanel {
public:
    // Only Init: the window is made by Create.
    TirePressureDisplayPanel();
    TirePressureDisplayPanel(wxWindow* parent, wxWindowID id,
                             const wxPoint& position = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    // The panel named "panel", painting every pixel itself.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    // All four tires grey.
    void Init();

    // The tire colours, written by the tab before it refreshes the panel.
    RgbaColor rightFrontColor;
    RgbaColor rightRearColor;
    RgbaColor leftRearColor;
    RgbaColor leftFrontColor;

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TirePressureDisplayPanel);
    wxDECLARE_EVENT_TABLE();
};

#endif
