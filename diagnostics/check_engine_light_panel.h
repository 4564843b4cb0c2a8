// The check-engine lamp of the trouble codes tab: a panel that paints the lamp picture of its
// state (0 grey, 1 orange "CHECK", 2 green "OK") into an off-screen image on every paint and
// copies it into its middle nine tenths, on black. GUI thread only.
#ifndef ORV_DIAGNOSTICS_CHECK_ENGINE_LIGHT_PANEL_H
#define ORV_DIAGNOSTICS_CHECK_ENGINE_LIGHT_PANEL_H

#include <wx/panel.h>

class CheckEngineLightPanel : public wxPanel {
public:
    CheckEngineLightPanel() = default;
    CheckEngineLightPanel(wxWindow* parent, wxWindowID id,
                          const wxPoint& position = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // The panel with the window name "panel".
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Stores the state and repaints the whole panel.
    void SetLampState(int state);
    int GetLampState() const { return lampState_; }

private:
    void OnPaint(wxPaintEvent& event);
    // Empty: the paint covers every pixel, so the panel never flickers.
    void OnEraseBackground(wxEraseEvent& event);

    int lampState_ = 0;

    wxDECLARE_DYNAMIC_CLASS(CheckEngineLightPanel);
    wxDECLARE_EVENT_TABLE();
};

#endif
