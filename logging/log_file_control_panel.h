// The data control panel docked under the notebook: a slider over the current log's frames
// with the bookmark strip above it, the first and last frame numbers, the current frame and
// its time, and a toolbar of the frame's playback, logging, log-file and bookmark commands.
// The tools' commands travel up to the main frame, which also enables and checks them; the
// panel moves the log itself only when the slider is dragged. Its background is green while
// monitoring and red while recording. GUI thread only.
#ifndef ORV_LOGGING_LOG_FILE_CONTROL_PANEL_H
#define ORV_LOGGING_LOG_FILE_CONTROL_PANEL_H

#include <cstdint>

#include <wx/colour.h>
#include <wx/panel.h>

class LogFileBookmarkWindow;
class LogModifiedSink;
class wxSlider;
class wxStaticText;
class wxToolBar;

class LogFileControlPanel : public wxPanel {
public:
    enum : int { kPanelId = 10038, kSliderId = 10039, kToolBarId = 10042 };

    LogFileControlPanel(wxWindow* parent, wxWindowID id,
                        const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxSize(100, 80),
                        long style = wxSUNKEN_BORDER | wxTAB_TRAVERSAL | wxCLIP_CHILDREN);

    // Slider, labels and bookmark strip from the current log file.
    void UpdateControls();
    // Who is told that the strip's note edits modified the log.
    void SetLogModifiedSink(LogModifiedSink* sink);

    LogFileBookmarkWindow* GetBookmarkWindow() const { return bookmarks_; }
    wxSlider* GetSlider() const { return slider_; }
    wxToolBar* GetToolBar() const { return toolBar_; }
    wxStaticText* GetLastFrameLabel() const { return lastFrameLabel_; }
    wxStaticText* GetCurrentFrameLabel() const { return currentFrameLabel_; }
    wxStaticText* GetTimeLabel() const { return timeLabel_; }
    int32_t GetLastSliderValue() const { return lastSliderValue_; }
    const wxColour& GetDefaultBackground() const { return defaultBackground_; }

private:
    void CreateControls();
    void CreateToolBar();
    void OnSize(wxSizeEvent& event);
    void OnUpdatePanelUI(wxUpdateUIEvent& event);
    void OnSliderChanged(wxCommandEvent& event);
    void OnUpdateSliderUI(wxUpdateUIEvent& event);
    void OnToolEnter(wxCommandEvent& event);

    LogFileBookmarkWindow* bookmarks_ = nullptr;
    wxSlider* slider_ = nullptr;
    wxStaticText* lastFrameLabel_ = nullptr;
    wxStaticText* currentFrameLabel_ = nullptr;
    wxToolBar* toolBar_ = nullptr;
    wxStaticText* timeLabel_ = nullptr;
    int32_t lastSliderValue_ = 0;
    wxColour defaultBackground_;
};

#endif
