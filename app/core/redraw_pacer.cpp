/*
 * Spaces redraws out and drops them while notifications are handled too late. Request or Tick
 * gives leave, and the caller must then report the redraw through Ran, or wanted_ stays set and
 * the interval never starts.
 */
#include "app/core/redraw_pacer.h"

RedrawPacer::LagChange RedrawPacer::NoteNotification(int64_t postedMs, int64_t nowMs) {
    ++notifications_;
    const int64_t lag = nowMs - postedMs;
    if (behind_) {
        if (lag > largestLagMs_) largestLagMs_ = lag;
        // At a bound of 3000, falling behind takes a lag of 3001 and catching up one of 1500 or
        // less, so the state does not flicker.
        if (lag * 2 > lagBoundMs_) return LagChange::kNone;
        CatchUp();
        return LagChange::kCaughtUp;
    }
    if (lag <= lagBoundMs_) return LagChange::kNone;
    behind_ = true;
    // Reset on falling behind, not on catching up, so the last figures stay readable.
    dropped_ = 0;
    largestLagMs_ = lag;
    return LagChange::kFellBehind;
}

RedrawPacer::Decision RedrawPacer::Request(int64_t nowMs) {
    wanted_ = true;
    if (behind_) {
        ++dropped_;
        return Decision::kDropped;
    }
    return WaitMs(nowMs) == 0 ? Decision::kNow : Decision::kLater;
}

bool RedrawPacer::Tick(int64_t nowMs, LagChange* change) {
    if (change != nullptr) *change = LagChange::kNone;
    const bool quiet = notifications_ == notificationsAtTick_;
    notificationsAtTick_ = notifications_;
    if (behind_) {
        if (!quiet) {
            if (wanted_) ++dropped_;
            return false;
        }
        CatchUp();
        if (change != nullptr) *change = LagChange::kCaughtUp;
    }
    return wanted_ && WaitMs(nowMs) == 0;
}

void RedrawPacer::Ran(int64_t nowMs) {
    wanted_ = false;
    ranOnce_ = true;
    lastRunMs_ = nowMs;
}

int64_t RedrawPacer::WaitMs(int64_t nowMs) const {
    if (!ranOnce_) return 0;
    const int64_t due = lastRunMs_ + kIntervalMs;
    return due > nowMs ? due - nowMs : 0;
}

void RedrawPacer::CatchUp() { behind_ = false; }
