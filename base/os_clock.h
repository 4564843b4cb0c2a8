// System clocks of the Linux layer. Only os_clock.cpp calls clock_gettime, localtime_r and the
// sleeps.
#ifndef ORV_BASE_OS_CLOCK_H
#define ORV_BASE_OS_CLOCK_H

#include <cstdint>

// CLOCK_REALTIME in milliseconds since 1970-01-01 00:00 UTC.
int64_t OsRealtimeMs();
int64_t OsRealtimeNs();
// CLOCK_MONOTONIC in milliseconds and in nanoseconds (an arbitrary origin, never steps).
int64_t OsMonotonicMs();
int64_t OsMonotonicNs();
// Offset of local time from UTC, in milliseconds, at the given UTC instant (daylight saving
// included), following the current TZ setting.
int64_t OsLocalOffsetMs(int64_t utcMs);
// Suspends the calling thread for ms milliseconds on the monotonic clock; 0 yields.
void OsSleepMs(uint32_t ms);

#endif
