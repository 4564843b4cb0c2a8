// Linux layer: recursive pthread mutexes and thread ids.
#include "base/os_thread.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <new>

#include "base/os_clock.h"

struct OsMutex {
    pthread_mutex_t mutex;
};

OsMutex* OsCreateRecursiveMutex() {
    OsMutex* m = new (std::nothrow) OsMutex;
    if (m == nullptr) return nullptr;
    pthread_mutexattr_t attr;
    bool ok = pthread_mutexattr_init(&attr) == 0;
    if (ok) {
        ok = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE) == 0 &&
             pthread_mutex_init(&m->mutex, &attr) == 0;
        pthread_mutexattr_destroy(&attr);
    }
    if (!ok) {
        delete m;
        return nullptr;
    }
    return m;
}

void OsDestroyMutex(OsMutex* m) {
    if (m == nullptr) return;
    pthread_mutex_destroy(&m->mutex);
    delete m;
}

namespace {

timespec ToTimespec(int64_t ns) {
    timespec ts;
    ts.tv_sec = static_cast<time_t>(ns / 1000000000);
    ts.tv_nsec = static_cast<long>(ns % 1000000000);
    return ts;
}

}  // namespace

OsLockResult OsLockMutex(OsMutex* m, int64_t timeoutMs) {
    int rc;
    if (timeoutMs < 0) {
        rc = pthread_mutex_lock(&m->mutex);
    } else {
#if defined(__SANITIZE_THREAD__)
        // ThreadSanitizer does not intercept pthread_mutex_clocklock, so its builds wait
        // against the wall clock; that differs only when the clock steps during the wait.
        timespec deadline = ToTimespec(OsRealtimeNs() + timeoutMs * 1000000);
        rc = pthread_mutex_timedlock(&m->mutex, &deadline);
#else
        timespec deadline = ToTimespec(OsMonotonicNs() + timeoutMs * 1000000);
        rc = pthread_mutex_clocklock(&m->mutex, CLOCK_MONOTONIC, &deadline);
#endif
    }
    if (rc == 0) return kOsLockAcquired;
    if (rc == ETIMEDOUT) return kOsLockTimedOut;
    return kOsLockFailed;
}

void OsUnlockMutex(OsMutex* m) { pthread_mutex_unlock(&m->mutex); }

uint32_t OsCurrentThreadId() {
    // gettid is a system call; the id never changes for the life of the thread.
    thread_local const uint32_t id = static_cast<uint32_t>(gettid());
    return id;
}
