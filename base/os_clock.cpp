// Linux layer: CLOCK_REALTIME, CLOCK_MONOTONIC, the local zone offset and sleeps.
#include "base/os_clock.h"

#include <sched.h>
#include <time.h>

#include <cerrno>

namespace {

int64_t ReadClockNs(clockid_t clock) {
    timespec ts;
    if (clock_gettime(clock, &ts) != 0) return 0;
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Floor division, so that instants before 1970 round towards the past.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

int64_t OsRealtimeMs() { return FloorDiv(ReadClockNs(CLOCK_REALTIME), 1000000); }

int64_t OsRealtimeNs() { return ReadClockNs(CLOCK_REALTIME); }

int64_t OsMonotonicMs() { return ReadClockNs(CLOCK_MONOTONIC) / 1000000; }

int64_t OsMonotonicNs() { return ReadClockNs(CLOCK_MONOTONIC); }

int64_t OsLocalOffsetMs(int64_t utcMs) {
    // localtime_r need not re-read TZ; tzset makes a changed TZ take effect.
    tzset();
    time_t seconds = static_cast<time_t>(FloorDiv(utcMs, 1000));
    tm local;
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    return static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

void OsSleepMs(uint32_t ms) {
    if (ms == 0) {
        sched_yield();
        return;
    }
    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += ms / 1000;
    until.tv_nsec += static_cast<long>(ms % 1000) * 1000000;
    if (until.tv_nsec >= 1000000000) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000;
    }
    // An absolute deadline: a signal that interrupts the sleep does not lengthen it.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}
