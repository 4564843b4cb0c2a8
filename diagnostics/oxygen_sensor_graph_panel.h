// The oxygen sensors tab's example picture as a panel: every paint renders the whole picture
// into an image of the client size and copies it to the window (nothing cached, the
// background never erased on its own). GUI thread only.
#ifndef ORV_DIAGNOSTICS_OXYGEN_SENSOR_GRAPH_PANEL_H
#define ORV_DIAGNOSTICS_OXYGEN_SENSOR_GRAPH_PANEL_H

#include <wx/panel.h>

class OxygenSensorGraphPanel : public wxPanel {
public:
    OxygenSensorGraphPanel() = default;
    // Window name "panel".
    OxygenSensorGraphPanel(wxWindow* parent, wxWindowID id,
                           const wxPoint& position = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // The picture at the client size, as a paint shows it; an invalid image for an empty area.
    wxImage RenderExample() const;

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(OxygenSensorGraphPanel);
    wxDECLARE_EVENT_TABLE();
};

#endif
