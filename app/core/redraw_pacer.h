// When the windows that follow live values redraw. A redraw runs at once when the last one is
// at least one interval old, else once at the end of the interval (the frame's timer), so
// however fast frames complete the windows redraw about 30 times a second at most.
//
// The pacer also watches how late the GUI thread handles the worker's notifications: when one
// is handled more than the lag bound after it was posted, the view has fallen behind and
// redraws are dropped (values still reach every tab) until a notification is handled within
// half the bound again, or a timer tick finds that none came since the previous tick (the
// stream ended or paused). Times are milliseconds of the monotonic clock; no display needed.
#ifndef ORV_APP_CORE_REDRAW_PACER_H
#define ORV_APP_CORE_REDRAW_PACER_H

#include <cstdint>

class RedrawPacer {
public:
    static constexpr int64_t kIntervalMs = 33;
    static constexpr int64_t kLagBoundMs = 3000;

    enum class Decision { kNow, kLater, kDropped };
    enum class LagChange { kNone, kFellBehind, kCaughtUp };

    explicit RedrawPacer(int64_t lagBoundMs = kLagBoundMs) : lagBoundMs_(lagBoundMs) {}
    void SetLagBound(int64_t lagBoundMs) { lagBoundMs_ = lagBoundMs; }

    // A notification posted at postedMs is handled at nowMs.
    LagChange NoteNotification(int64_t postedMs, int64_t nowMs);
    // A redraw is wanted at nowMs: run it now, arm the timer for WaitMs, or (behind) dropped;
    // a dropped redraw stays wanted for the tick that finds the view caught up.
    Decision Request(int64_t nowMs);
    // The timer's tick at nowMs: whether the wanted redraw runs now. Behind, a tick with
    // notifications handled since the previous one drops the redraw; one without catches up.
    bool Tick(int64_t nowMs, LagChange* change);
    // The redraw ran at nowMs.
    void Ran(int64_t nowMs);

    // From nowMs until the wanted redraw may run (0: now).
    int64_t WaitMs(int64_t nowMs) const;
    bool IsWanted() const { return wanted_; }
    bool IsBehind() const { return behind_; }
    // Of the present (or the last) fall behind: the redraws dropped and the largest lag.
    uint64_t DroppedRedraws() const { return dropped_; }
    int64_t LargestLagMs() const { return largestLagMs_; }

private:
    void CatchUp();

    int64_t lagBoundMs_;
    bool wanted_ = false;
    bool ranOnce_ = false;
    int64_t lastRunMs_ = 0;
    bool behind_ = false;
    uint64_t dropped_ = 0;
    int64_t largestLagMs_ = 0;
    uint64_t notifications_ = 0;
    uint64_t notificationsAtTick_ = 0;
};

#endif
