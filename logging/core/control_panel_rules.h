// What the data control panel shows, without a display: the slider's range, value and page,
// the frame labels, the background for the logging state and the toolbar's tools.
#ifndef ORV_LOGGING_CORE_CONTROL_PANEL_RULES_H
#define ORV_LOGGING_CORE_CONTROL_PANEL_RULES_H

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

class LogFile;

struct ControlPanelState {
    int SliderMaximum = 0;  // the minimum is always 0
    int SliderValue = 0;
    int LineSize = 1;
    int PageSize = 0;  // one fifteenth of the frames
    wxString LastFrameLabel = "0";
    wxString CurrentFrameLabel = "0";
    wxString TimeLabel;
};

ControlPanelState ComputeControlPanelState(uint32_t frameCount, uint32_t currentFrame,
                                           const wxString& frameTime);
// The same from the log's frame count, current index and that frame's relative time.
ControlPanelState ComputeControlPanelState(const LogFile& log);

// The panel's background: green while monitoring, red while recording, else its own colour.
struct PanelBackground {
    bool Default = true;
    uint8_t Red = 0, Green = 0, Blue = 0;
};
PanelBackground ComputePanelBackground(bool monitoring, bool recording);

enum class ControlPanelToolKind { kNormal, kCheck, kSeparator };

struct ControlPanelTool {
    int Id;  // a main-frame command; 0 for a separator
    ControlPanelToolKind Kind;
    const char* Label;  // untranslated, like the helps
    const char* ShortHelp;
    const char* LongHelp;
    const char* Image;  // entry of the built-in image archive
};

// The toolbar in order, separators included.
const ControlPanelTool* ControlPanelTools(size_t& count);

#endif
