// The data control panel docked under the notebook. Its frame slider, frame labels, frame time
// and bookmark strip come with the playback windows; until then it is an empty panel.
#ifndef ORV_LOGGING_LOG_FILE_CONTROL_PANEL_H
#define ORV_LOGGING_LOG_FILE_CONTROL_PANEL_H

#include <wx/panel.h>

class LogFileControlPanel : public wxPanel {
public:
    enum : int { kPanelId = 10038 };

    LogFileControlPanel(wxWindow* parent, wxWindowID id,
                        const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxSize(100, 80),
                        long style = wxSUNKEN_BORDER | wxTAB_TRAVERSAL | wxCLIP_CHILDREN);

    // Brings the controls up to date with the current log file.
    void UpdateControls() {}
};

#endif
