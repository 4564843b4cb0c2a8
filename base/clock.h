// Millisecond clocks, the stopwatch and sleeps.
//
// Wall-clock times are 64-bit milliseconds since 1970-01-01 00:00 of the clock they come from:
// CurrentTimeMs counts local date and time (UTC plus the zone offset, daylight saving included),
// CurrentUtcTimeMs counts UTC. Elapsed time (Stopwatch) runs on the monotonic clock, so a step of
// the wall clock or a daylight-saving change never disturbs a time-out.
#ifndef ORV_BASE_CLOCK_H
#define ORV_BASE_CLOCK_H

#include <cstdint>

int64_t CurrentTimeMs();
int64_t CurrentUtcTimeMs();
// value + (CurrentUtcTimeMs - CurrentTimeMs), read now.
int64_t LocalMsToUtcMs(int64_t localMs);
// value + (CurrentTimeMs - CurrentUtcTimeMs), read now.
int64_t UtcMsToLocalMs(int64_t utcMs);
// Milliseconds of the monotonic clock (arbitrary origin): for time stamps that are only ever
// subtracted from one another.
int64_t MonotonicTimeMs();
// Suspends the calling thread; 0 yields the rest of its time slice.
void SleepMs(uint32_t milliseconds);

class Stopwatch {
public:
    Stopwatch() = default;
    ~Stopwatch() = default;

    // Running from now; elapsed 0.
    void Start();
    // When running: elapsed = now - start, returned; when stopped: 0, elapsed unchanged.
    uint32_t Update();
    // Update, then stopped; returns the elapsed time.
    uint32_t Stop();
    // When running: Start; when stopped: start and elapsed 0, still stopped.
    void Restart();
    // Update, then the elapsed time (after Stop: the value Stop measured).
    uint32_t ElapsedMs();
    // The start reading of the monotonic clock, in milliseconds.
    int64_t StartTime() const { return start_; }
    // 0 when timeoutMs < ElapsedMs, else timeoutMs - ElapsedMs.
    uint32_t RemainingMs(uint32_t timeoutMs);

private:
    int64_t start_ = 0;
    bool running_ = false;
    uint32_t elapsed_ = 0;
};

// Test seam: replaces the system's readings of the UTC wall clock and of the monotonic clock
// (milliseconds). A null source, or a null member, restores the system clock.
struct ClockSource {
    int64_t (*utcMs)();
    int64_t (*monotonicMs)();
};
void SetClockSource(const ClockSource* source);

#endif
