/*
 * Maps the monotonic clock to log time and moves the log to match. Start and SetPosition place
 * base_, and Step seeks to the time TargetTime derives from it. Pausing leaves base_ alone, so a
 * caller that resumes must reposition first or the paused time is skipped over.
 */
#include "app/core/playback_clock.h"

#include <cmath>

#include "app/core/log_file.h"
#include "base/clock.h"

PlaybackHandler::~PlaybackHandler() = default;

void PlaybackClock::Start(int64_t positionMs, double factor) {
    playing_ = true;
    paused_ = false;
    SetPosition(MonotonicTimeMs(), positionMs, factor);
}

void PlaybackClock::SetPaused(bool paused) { paused_ = paused; }

void PlaybackClock::Stop() {
    playing_ = false;
    paused_ = false;
}

void PlaybackClock::SetPosition(int64_t nowMs, int64_t positionMs, double factor) {
    // The negated test catches NaN as well as zero and negative factors, ahead of the division.
    if (!(factor > 0.0)) {
        base_ = nowMs;
        return;
    }
    // For 1000 ms at factor 3, 334 gives a target of 1002; 333 would give 999 and miss the frame.
    base_ = nowMs - static_cast<int64_t>(std::ceil(static_cast<double>(positionMs) / factor));
}

int64_t PlaybackClock::TargetTime(int64_t nowMs, double factor) const {
    return static_cast<int64_t>(factor * static_cast<double>(nowMs - base_));
}

bool PlaybackClock::Step(LogFile& log, const PlaybackSettings& settings, PlaybackHandler& handler) {
    if (!playing_ || paused_) return false;
    // A handler call may lead back into Step; the guard's flag stops it here.
    if (stepping_) return true;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(stepping_);

    const int64_t now = MonotonicTimeMs();
    const int64_t target = TargetTime(now, settings.SpeedFactor);
    const uint32_t current = log.GetCurrentFrameIndex();
    log.SeekToTime(target);
    if (log.GetCurrentFrameIndex() == current) {
        if (log.IsPauseFrame(current) &&
            target >= log.GetFrameTime(current) + settings.PauseDelayMs)
            SetPosition(now, log.GetFrameTime(current + 1), settings.SpeedFactor);
    } else {
        handler.RefreshAllTabs();
    }
    if (log.GetCurrentFrameIndex() + 1 >= log.GetFrameCount()) {
        if (settings.Loop) {
            log.SetCurrentFrameIndex(0);
            SetPosition(now, 0, settings.SpeedFactor);
        } else {
            handler.StopPlayback();
        }
    }
    return true;
}
