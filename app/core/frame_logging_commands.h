// The main frame's logging and playback commands without a display: the frame moves, the
// frame slider, Play, Pause, Stop and the start of a logging session. They read the worker's
// session values through its accessors, post to the worker queue, print their lines and reach
// the frame through FrameLoggingHost. Every repositioning of the playback clock goes through
// PlaybackClock::SetPosition, so that playback resumes at the current frame at any speed.
// GUI thread.
#ifndef ORV_APP_CORE_FRAME_LOGGING_COMMANDS_H
#define ORV_APP_CORE_FRAME_LOGGING_COMMANDS_H

#include <cstdint>

#include <wx/string.h>

class LogFile;
class PlaybackClock;

// What the commands ask of the main frame.
class FrameLoggingHost {
public:
    virtual ~FrameLoggingHost();
    // RefreshAllTabs without the reset flag.
    virtual void RefreshAllTabs() = 0;
    virtual void NotifyLogFileChanged() = 0;
    // The log-file manager's new log file with its save prompt for a modified log; false when
    // the user cancelled (nothing changed).
    virtual bool NewLogFileWithPrompt() = 0;
    // Copies the configuration's vehicle and owner record into the current log.
    virtual void CopyVehicleInfoToLog() = 0;
};

// One of the six frame-move commands (Move to Start ... Move to End) on the log; other ids do
// nothing.
void RunFrameMoveCommand(int commandId, LogFile& log, FrameLoggingHost& host);

// A frame-slider event at value: when SliderMovesLog from the log's current frame, remembers
// the value in lastValue, moves the log there and refreshes; true when it did.
bool ApplyFrameSlider(int value, int& lastValue, bool playing, LogFile& log,
                      FrameLoggingHost& host);

// Play: starts playback of a log with frames (from frame 0 when at the last frame), or resumes
// a paused playback, at the current frame.
void PlayCommand(PlaybackClock& clock, LogFile& log, double factor, FrameLoggingHost& host);
// Pause: pauses or resumes playback, else pauses or resumes the logging session.
void PauseCommand(PlaybackClock& clock, LogFile& log, double factor);
// Stop: posts the stop command while a session is active (playback left as it is), else stops
// playback; refreshes in both cases.
void StopCommand(PlaybackClock& clock, FrameLoggingHost& host);

// The start of a logging session of the type (1 record, 2 monitor): when connected, idle and
// not playing, a new log first for a recording (cancel: nothing), then the start command;
// when a session is paused, its resume line and the end of the pause; else nothing.
void StartLoggingSessionCommand(uint32_t sessionType, bool playing, FrameLoggingHost& host);

// "Resuming OBD-II recording." and the others by session type 1 to 6 (untranslated); empty
// for any other type.
const char* SessionResumeLine(uint32_t sessionType);

#endif
