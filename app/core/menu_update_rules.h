// When the main frame's commands are enabled and checked, and the arithmetic of the frame moves
// and the frame slider, as plain functions over one state record, so that they run without a
// display. The frame fills the record from the worker's session values and its own windows and
// applies the result to the menu item and the tool of the command's id.
#ifndef ORV_APP_CORE_MENU_UPDATE_RULES_H
#define ORV_APP_CORE_MENU_UPDATE_RULES_H

#include <cstdint>

#include "app/core/obdii_worker.h"

class LogFile;

struct FrameCommandState {
    // The worker's session values (an update can see them one notification old).
    bool Connected = false;
    uint32_t SessionType = kLogSessionNone;
    bool LoggingPaused = false;  // a logging pause is in force
    // Playback of the current log file.
    bool Playing = false;
    bool PlaybackPaused = false;
    uint32_t FrameCount = 0;
    uint32_t CurrentFrame = 0;
    bool CurrentFrameBookmarked = false;
    bool LogModified = false;
    // The configuration and the frame's windows.
    bool ConfigurationModified = false;
    bool ActiveTabHasReport = false;
    bool ToolBarShown = true;
    bool StatusBarShown = true;
    bool DataControlPanelShown = true;
    bool FullScreen = false;
    bool ProfileWindowShown = false;

    bool SessionActive() const { return SessionType != kLogSessionNone; }
};

// The session values through the worker's accessors, the frame count and current index of the
// log (none: an empty log). The other members keep their defaults.
FrameCommandState ReadSessionState(const LogFile* log);

// What an update sets; a property the rule does not cover keeps its state.
struct CommandUpdate {
    bool SetsEnable = false;
    bool Enable = false;
    bool SetsCheck = false;
    bool Check = false;
};

// The update of the command id in the state; false for an id without an update rule (the
// update then leaves the item as it is).
bool ComputeCommandUpdate(int commandId, const FrameCommandState& state, CommandUpdate& update);

// Move Backward Multiple Frames: back by 10, or to frame 0 when fewer precede.
uint32_t BackwardMultipleTarget(uint32_t current);
// Move Forward Multiple Frames: on by 10, or to the last frame when fewer follow (0 for an
// empty log).
uint32_t ForwardMultipleTarget(uint32_t current, uint32_t frameCount);

// Whether a frame-slider event at value moves the log: not when the log already stands at that
// frame (whichever command put it there), nor while playing or while a session is active.
bool SliderMovesLog(int value, uint32_t currentFrame, bool playing, bool sessionActive);

#endif
