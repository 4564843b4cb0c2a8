/*
 * Carries out the frame move, slider, playback and session commands against the log file, the
 * playback clock and the logging state. Playback does not begin while logging is active, and a
 * session does not begin while the caller reports playback. Starting or stopping a session only
 * posts an event, whereas pausing and resuming act directly. After a change of frame the host
 * refreshes the tabs, so the index has to be set first.
 */
#include "app/core/frame_logging_commands.h"

#include <wx/intl.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/log_file.h"
#include "app/core/menu_update_rules.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_worker.h"
#include "app/core/playback_clock.h"
#include "base/clock.h"

namespace {

// The text goes in through "%s" so that a percent sign in a translation is not read as a format.
void Print(const char* text) { PrintInfoMessage("%s", wxGetTranslation(text)); }

void MoveTo(LogFile& log, uint32_t index, const char* line, FrameLoggingHost& host) {
    Print(line);
    log.SetCurrentFrameIndex(index);
    host.RefreshAllTabs();
}

// Playing from the current frame's time at the factor.
void ResumeAtCurrentFrame(PlaybackClock& clock, LogFile& log, double factor) {
    clock.SetPaused(false);
    // The frame index is read at this moment, so moves made during a pause take effect, and the
    // frame's log time is paired with the present monotonic time.
    clock.SetPosition(MonotonicTimeMs(), log.GetFrameTime(log.GetCurrentFrameIndex()), factor);
}

}  // namespace

FrameLoggingHost::~FrameLoggingHost() = default;

void RunFrameMoveCommand(int commandId, LogFile& log, FrameLoggingHost& host) {
    const uint32_t current = log.GetCurrentFrameIndex();
    const uint32_t count = log.GetFrameCount();
    switch (commandId) {
        case kCmdMoveToStart:
            MoveTo(log, 0, wxTRANSLATE("Moving to first frame of log file."), host);
            break;
        case kCmdMoveBackwardMultiple:
            MoveTo(log, BackwardMultipleTarget(current),
                   wxTRANSLATE("Moving backward multiple frames."), host);
            break;
        case kCmdMoveToPrevious:
            if (current == 0) break;
            MoveTo(log, current - 1, wxTRANSLATE("Moving to previous frame."), host);
            break;
        case kCmdMoveToNext:
            // With no frames the unsigned count - 1 would wrap and let the move through, so zero
            // is tested first. With 5 frames the last move goes from 3 to 4.
            if (count == 0 || current >= count - 1) break;
            MoveTo(log, current + 1, wxTRANSLATE("Moving to next frame."), host);
            break;
        case kCmdMoveForwardMultiple:
            MoveTo(log, ForwardMultipleTarget(current, count),
                   wxTRANSLATE("Moving forward multiple frames."), host);
            break;
        case kCmdMoveToEnd:
            if (count == 0) break;
            MoveTo(log, count - 1, wxTRANSLATE("Moving to end of log file."), host);
            break;
        default: break;
    }
}

bool ApplyFrameSlider(int value, int& lastValue, bool playing, LogFile& log,
                      FrameLoggingHost& host) {
    if (!SliderMovesLog(value, log.GetCurrentFrameIndex(), playing, IsLoggingActive()))
        return false;
    // Only an accepted move gets here; a refused one leaves lastValue, the log and the tabs as
    // they were.
    lastValue = value;
    log.SetCurrentFrameIndex(static_cast<uint32_t>(value));
    host.RefreshAllTabs();
    return true;
}

void PlayCommand(PlaybackClock& clock, LogFile& log, double factor, FrameLoggingHost& host) {
    if (!clock.IsPlaying()) {
        const uint32_t count = log.GetFrameCount();
        if (IsLoggingActive() || count == 0) {
            host.RefreshAllTabs();
            return;
        }
        Print(wxTRANSLATE("Starting log file playback."));
        host.NotifyLogFileChanged();
        // Playing from the last frame starts over: with 5 frames, index 4 goes back to 0. The
        // return above for an empty log keeps count - 1 from wrapping.
        if (log.GetCurrentFrameIndex() == count - 1) {
            log.SetCurrentFrameIndex(0);
            host.RefreshAllTabs();
        }
        clock.Start(log.GetFrameTime(log.GetCurrentFrameIndex()), factor);
    } else if (!clock.IsPaused()) {
        host.RefreshAllTabs();
        return;
    } else {
        Print(wxTRANSLATE("Resuming log file playback."));
    }
    ResumeAtCurrentFrame(clock, log, factor);
    host.RefreshAllTabs();
}

void PauseCommand(PlaybackClock& clock, LogFile& log, double factor) {
    const bool playing = clock.IsPlaying();
    const bool active = IsLoggingActive();
    const bool loggingPaused = IsLoggingPaused();
    // One command toggles both. Whatever is running gets paused, playback before logging; only
    // when neither runs is something resumed, again playback first.
    if (playing && !clock.IsPaused()) {
        Print(wxTRANSLATE("Pausing log file playback."));
        clock.SetPaused(true);
    } else if (active && !loggingPaused) {
        Print(wxTRANSLATE("Pausing OBD-II logging."));
        SetLoggingPaused(1);
    } else if (playing) {
        Print(wxTRANSLATE("Resuming log file playback."));
        ResumeAtCurrentFrame(clock, log, factor);
    } else if (active) {
        Print(wxTRANSLATE("Resuming OBD-II logging."));
        SetLoggingPaused(0);
    }
}

void StopCommand(PlaybackClock& clock, FrameLoggingHost& host) {
    // An active session takes precedence: its stop event is posted and playback, if on, is left
    // alone.
    if (IsLoggingActive()) {
        PostObdiiCommand(StopLoggingCommandEvent());
    } else if (clock.IsPlaying()) {
        Print(wxTRANSLATE("Stopping log file playback."));
        clock.Stop();
    }
    host.RefreshAllTabs();
}

const char* SessionResumeLine(uint32_t sessionType) {
    switch (sessionType) {
        case kLogSessionRecording: return wxTRANSLATE("Resuming OBD-II recording.");
        case kLogSessionMonitoring: return wxTRANSLATE("Resuming OBD-II monitoring.");
        case kLogSessionTerminal: return wxTRANSLATE("Resuming OBD-II terminal.");
        case kLogSessionDynoPull: return wxTRANSLATE("Resuming dyno pull.");
        case kLogSessionDragStripRun: return wxTRANSLATE("Resuming drag strip run.");
        case kLogSessionDataImport: return wxTRANSLATE("Resuming data import.");
        default: return "";
    }
}

void StartLoggingSessionCommand(uint32_t sessionType, bool playing, FrameLoggingHost& host) {
    if (!IsObdiiConnected()) return;
    const uint32_t running = GetLoggingSessionType();
    if (running == kLogSessionNone && !playing) {
        if (sessionType == kLogSessionRecording) {
            // Declining the prompt ends the command before the start event is posted, so no
            // session begins.
            if (!host.NewLogFileWithPrompt()) return;
            host.CopyVehicleInfoToLog();
        }
        host.NotifyLogFileChanged();
        PostObdiiCommand(StartLoggingCommandEvent(sessionType, 1, GetSessionPidSelection()));
        return;
    }
    // The requested type plays no part here: asking for monitoring while a recording is paused
    // resumes the recording.
    if (IsLoggingPaused() && running != kLogSessionNone) {
        const char* line = SessionResumeLine(running);
        if (*line != '\0') Print(line);
        SetLoggingPaused(0);
    }
}
