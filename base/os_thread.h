// Thread primitives of the Linux layer: a recursive mutex with a timed lock on the monotonic
// clock, and the calling thread's id. Only os_thread.cpp includes <pthread.h>.
#ifndef ORV_BASE_OS_THREAD_H
#define ORV_BASE_OS_THREAD_H

#include <cstdint>

struct OsMutex;

enum OsLockResult {
    kOsLockAcquired = 0,
    kOsLockTimedOut = 1,
    kOsLockFailed = 2,
};

// A new recursive mutex, or null when the system could not make one.
OsMutex* OsCreateRecursiveMutex();
void OsDestroyMutex(OsMutex* mutex);
// Locks, waiting at most timeoutMs milliseconds (measured on the monotonic clock); a negative
// time-out waits without limit. The owning thread may lock again; each lock needs one unlock.
OsLockResult OsLockMutex(OsMutex* mutex, int64_t timeoutMs);
void OsUnlockMutex(OsMutex* mutex);

// The kernel's id of the calling thread (never 0).
uint32_t OsCurrentThreadId();

#endif
