// The frame-timing window ("Profile Window"): a small floating tool window showing the time
// between the main frame's last two refreshes of all tabs, the rate it stands for, and the
// refreshes counted per second. The main frame makes it once, hidden, and calls OnFrame on
// every refresh; closing it only hides it, and it keeps counting.
#ifndef ORV_SETTINGS_PROFILE_WINDOW_H
#define ORV_SETTINGS_PROFILE_WINDOW_H

#include <wx/frame.h>
#include <wx/timer.h>

#include "settings/core/frame_timing.h"

class wxTextCtrl;

class ProfileWindow : public wxFrame {
    wxDECLARE_DYNAMIC_CLASS(ProfileWindow);

public:
    enum : int {
        kFrameId = 10246,
        kMenuCommandId = 10286,  // the main frame's check item that shows and hides it
        kTimerId = 90,
        kTimePerFrameLabelId = 10094,
        kCalculatedFpsLabelId = 10000,
        kActualFpsLabelId = 10001,
        kTimePerFrameId = 10247,
        kCalculatedFpsId = 10248,
        kActualFpsId = 10264,
    };

    ProfileWindow();
    ProfileWindow(wxWindow* parent, wxWindowID id, const wxString& title,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW |
                               wxFRAME_FLOAT_ON_PARENT,
                  FrameTiming::Clock clock = FrameTiming::Clock());
    ~ProfileWindow() override;
    // Starts the one-second timer.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);

    // One refresh of all tabs, shown or hidden.
    void OnFrame();

private:
    void CreateControls();
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);

    FrameTiming timing_;
    wxTimer timer_;
    wxTextCtrl* timePerFrame_ = nullptr;
    wxTextCtrl* calculatedFps_ = nullptr;
    wxTextCtrl* actualFps_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
