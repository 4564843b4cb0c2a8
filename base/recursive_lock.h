// RecursiveLock: the program's one lock type, recursive in the ordinary way.
//
// LockRecursiveLock returns 0 when the caller holds the lock afterwards, whether it was free or
// already held by the same thread; a nonzero code means the wait failed and the caller must
// neither touch the guarded data nor unlock. Every successful lock call is matched by exactly one
// UnlockRecursiveLock; the lock is free again after the outermost unlock.
//
//     int rc = LockRecursiveLock(lock_);
//     ScopedUnlock unlock(&lock_, rc);
//     if (rc != 0) return rc;
#ifndef ORV_BASE_RECURSIVE_LOCK_H
#define ORV_BASE_RECURSIVE_LOCK_H

#include <atomic>
#include <cstdint>

struct OsMutex;

// Result codes of the lock calls.
enum : int {
    kLockAcquired = 0,
    kLockTimedOut = 3,
    kLockFailed = 5,
};

class RecursiveLock {
public:
    // Waits longer than any real time-out: the untimed form.
    static constexpr int64_t kInfinite = -1;

    // Fresh state: free, owner 0, recursion 0; false when the system mutex could not be made.
    bool Init(uint32_t kind);
    // Frees the system mutex.
    void CloseEvent();
    // Acquires, waiting at most timeoutMs (kInfinite: no limit): 0, 3 or 5.
    int Acquire(int64_t timeoutMs);
    // Releases one acquisition; only the owner calls it.
    void Release();

    // The holding thread's id (0 when free) and how often it has acquired the lock.
    uint32_t Owner() const { return owner_.load(std::memory_order_relaxed); }
    int32_t Recursion() const { return recursion_.load(std::memory_order_relaxed); }
    uint32_t Kind() const { return kind_; }

private:
    // A recursive system mutex does the waiting; owner and recursion mirror its state and are
    // atomic only so that other threads may read them.
    OsMutex* mutex_ = nullptr;
    std::atomic<uint32_t> owner_{0};
    std::atomic<int32_t> recursion_{0};
    uint32_t kind_ = 0;
};

// A new lock (every caller passes kind 1), or null when the system could not make one.
RecursiveLock* CreateRecursiveLock(uint32_t kind);
// Frees a lock that no thread holds. Null is ignored.
void DestroyRecursiveLock(RecursiveLock* lock);
// 0 when acquired; 5 when the wait failed (also for a null lock).
int LockRecursiveLock(RecursiveLock* lock);
// 0 acquired, 3 timed out, 5 failed.
int LockRecursiveLockTimeout(RecursiveLock* lock, uint32_t milliseconds);
// Releases one acquisition; always 0.
int UnlockRecursiveLock(RecursiveLock* lock);
// Destroys the lock held by the member and clears the member: the destructor step of the
// classes that own a lock.
void FreeLockMember(RecursiveLock** member);

// Placed right after a lock call: unlocks the lock held by *member when the scope ends
// (normally or by an exception) exactly when that call returned 0.
class ScopedUnlock {
public:
    ScopedUnlock(RecursiveLock* const* member, int lockResult)
        : locked_(lockResult == 0), member_(member) {}
    ~ScopedUnlock() {
        if (locked_) UnlockRecursiveLock(*member_);
    }
    ScopedUnlock(const ScopedUnlock&) = delete;
    ScopedUnlock& operator=(const ScopedUnlock&) = delete;

private:
    bool locked_;
    RecursiveLock* const* member_;
};

#endif
