// Log playback driven by idle time. The clock base is a reading of the monotonic clock
// (MonotonicTimeMs), so a step of the wall clock never jumps the playback; the log time
// reached is factor x (now - base). Every repositioning goes through SetPosition, which
// keeps that product equal to the wanted log time whatever the speed factor.
#ifndef ORV_APP_CORE_PLAYBACK_CLOCK_H
#define ORV_APP_CORE_PLAYBACK_CLOCK_H

#include <cstdint>

class LogFile;

struct PlaybackSettings {
    double SpeedFactor = 1.0;
    bool Loop = false;
    uint32_t PauseDelayMs = 500;
};

// What a step asks of the main frame.
class PlaybackHandler {
public:
    virtual ~PlaybackHandler();
    // The current frame changed.
    virtual void RefreshAllTabs() = 0;
    // The last frame was reached without looping: the Stop command.
    virtual void StopPlayback() = 0;
};

class PlaybackClock {
public:
    // Playing, not paused, from the log time at the factor.
    void Start(int64_t positionMs, double factor);
    void SetPaused(bool paused);
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }

    // base = now - positionMs / factor (rounded up, so that the position is reached at once).
    void SetPosition(int64_t nowMs, int64_t positionMs, double factor);
    int64_t Base() const { return base_; }
    // The log time reached at nowMs.
    int64_t TargetTime(int64_t nowMs, double factor) const;

    // One step: false when not playing or paused, true otherwise (also when re-entered,
    // which does nothing). Moves the log to the last frame at or before the target time,
    // passes a pause frame once the pause delay is over, and at the last frame restarts at
    // frame 0 (loop) or asks for the Stop command.
    bool Step(LogFile& log, const PlaybackSettings& settings, PlaybackHandler& handler);

private:
    bool playing_ = false;
    bool paused_ = false;
    bool stepping_ = false;
    int64_t base_ = 0;
};

#endif
