/*
 * Works out, for a command id and a record of the frame's state, whether the item is enabled and
 * checked, and where the multiple-frame moves land. One function fills in the session values and
 * the log position; the caller supplies the rest before a switch picks the rule. Small builders
 * raise the Sets flags of just the properties a rule covers, so what it leaves out keeps its
 * state. Frame moves and the slider work only while neither playback nor a session runs.
 */
#include "app/core/menu_update_rules.h"

#include <algorithm>

#include "app/core/frame_menu_tables.h"
#include "app/core/log_file.h"

namespace {

constexpr uint32_t kMultipleFrames = 10;

CommandUpdate EnableOnly(bool enable) {
    CommandUpdate update;
    update.SetsEnable = true;
    update.Enable = enable;
    return update;
}

CommandUpdate CheckOnly(bool check) {
    CommandUpdate update;
    update.SetsCheck = true;
    update.Check = check;
    return update;
}

CommandUpdate EnableAndCheck(bool enable, bool check) {
    CommandUpdate update = EnableOnly(enable);
    update.SetsCheck = true;
    update.Check = check;
    return update;
}

// Monitor and Record: a running session of the item's own kind leaves the enabled state.
CommandUpdate SessionRule(const FrameCommandState& state, uint32_t ownType) {
    CommandUpdate update = CheckOnly(state.Connected && state.SessionType == ownType);
    // Playback disables the item even while its own session runs. During a recording on a live
    // connection without playback, Monitor is disabled, while Record meets neither branch and
    // keeps its enabled state.
    if (!state.Connected || state.Playing ||
        (state.SessionActive() && state.SessionType != ownType)) {
        update.SetsEnable = true;
        update.Enable = false;
    } else if (!state.SessionActive()) {
        update.SetsEnable = true;
        update.Enable = true;
    }
    return update;
}

// Stop is checked when nothing runs: with a connection that means no session and no playback,
// without one it means that frames are loaded and not playing. Offline with 200 frames at rest it
// is enabled and checked; offline with none it is neither.
CommandUpdate StopRule(const FrameCommandState& state) {
    const bool hasFrames = state.FrameCount > 0;
    const bool check =
        state.Connected ? !state.SessionActive() && !state.Playing : !state.Playing && hasFrames;
    return EnableAndCheck(state.Connected || hasFrames, check);
}

// A data import does not enable Pause. PlaybackPaused counts only while playing, whereas
// LoggingPaused checks the item by itself.
CommandUpdate PauseRule(const FrameCommandState& state) {
    const bool logging =
        state.SessionType == kLogSessionRecording || state.SessionType == kLogSessionMonitoring;
    return EnableAndCheck(state.Playing || logging,
                          (state.Playing && state.PlaybackPaused) || state.LoggingPaused);
}

bool BackwardMovesEnabled(const FrameCommandState& state) {
    return !state.Playing && !state.SessionActive() && state.CurrentFrame != 0;
}

// FrameCount > 0 must come before the subtraction, since 0 - 1 wraps to 4294967295 and would
// enable the moves in an empty log. With 10 frames, index 8 can move on and index 9 cannot.
bool ForwardMovesEnabled(const FrameCommandState& state) {
    return !state.Playing && !state.SessionActive() && state.FrameCount > 0 &&
           state.CurrentFrame < state.FrameCount - 1;
}

}  // namespace

FrameCommandState ReadSessionState(const LogFile* log) {
    FrameCommandState state;
    state.Connected = IsObdiiConnected();
    state.SessionType = GetLoggingSessionType();
    state.LoggingPaused = IsLoggingPaused();
    if (log != nullptr) {
        state.FrameCount = log->GetFrameCount();
        state.CurrentFrame = log->GetCurrentFrameIndex();
        state.CurrentFrameBookmarked =
            state.FrameCount > 0 && log->IsBookmarkFrame(state.CurrentFrame);
    }
    return state;
}

bool ComputeCommandUpdate(int commandId, const FrameCommandState& state, CommandUpdate& update) {
    switch (commandId) {
        case kCmdSaveConfiguration: update = EnableOnly(state.ConfigurationModified); return true;
        case kCmdPageSetup: update = EnableOnly(true); return true;
        case kCmdPrintPreview:
        case kCmdPrint: update = EnableOnly(state.ActiveTabHasReport); return true;
        case kCmdToolBar: update = CheckOnly(state.ToolBarShown); return true;
        case kCmdStatusBar: update = CheckOnly(state.StatusBarShown); return true;
        case kCmdDataControlPanel: update = CheckOnly(state.DataControlPanelShown); return true;
        case kCmdFullScreen: update = CheckOnly(state.FullScreen); return true;
        case kCmdConnect: update = EnableOnly(!state.Connected); return true;
        case kCmdDisconnect: update = EnableOnly(state.Connected); return true;
        case kCmdMoveToStart:
        case kCmdMoveBackwardMultiple:
        case kCmdMoveToPrevious: update = EnableOnly(BackwardMovesEnabled(state)); return true;
        case kCmdMonitor: update = SessionRule(state, kLogSessionMonitoring); return true;
        case kCmdRecord: update = SessionRule(state, kLogSessionRecording); return true;
        case kCmdPause: update = PauseRule(state); return true;
        case kCmdPlay:
            // Play stays enabled during playback, where its check mark shows that it runs.
            update = EnableAndCheck(!state.SessionActive() && state.FrameCount > 0, state.Playing);
            return true;
        case kCmdStop: update = StopRule(state); return true;
        case kCmdMoveToNext:
        case kCmdMoveForwardMultiple:
        case kCmdMoveToEnd: update = EnableOnly(ForwardMovesEnabled(state)); return true;
        case kCmdSaveLogFile: update = EnableOnly(state.LogModified); return true;
        // Also while recording: a bookmark may mark a moment of the drive.
        case kCmdAddBookmark:
            update = EnableOnly(state.FrameCount > 0 && !state.CurrentFrameBookmarked);
            return true;
        case kCmdScriptEditor: update = EnableOnly(!state.SessionActive()); return true;
        case kCmdProfileWindow: update = CheckOnly(state.ProfileWindowShown); return true;
        case kCmdFrameSlider:
            update = EnableOnly(!state.Playing && !state.SessionActive());
            return true;
        default: return false;
    }
}

uint32_t BackwardMultipleTarget(uint32_t current) {
    // The minimum keeps the unsigned subtraction from wrapping: 25 goes to 15, and 7 gives 7 - 7 =
    // 0.
    return current - std::min(current, kMultipleFrames);
}

uint32_t ForwardMultipleTarget(uint32_t current, uint32_t frameCount) {
    if (frameCount == 0) return 0;
    const uint32_t last = frameCount - 1;
    // The first test guards the subtraction in the second, and comparing the distance avoids an
    // overflow in current + 10. With 100 frames, 85 goes to 95, while 92 has 7 left and goes to
    // 99.
    if (current >= last || last - current < kMultipleFrames) return last;
    return current + kMultipleFrames;
}

bool SliderMovesLog(int value, uint32_t currentFrame, bool playing, bool sessionActive) {
    // Negative values are sorted out before the cast, which would turn -1 into 4294967295.
    return value >= 0 && static_cast<uint32_t>(value) != currentFrame && !playing && !sessionActive;
}
