/*
 * Wraps a recursive system mutex and keeps the holder's thread id and lock depth beside it for
 * other threads to read. The free functions add null checks and pair creation with Init and
 * destruction with CloseEvent.
 */
#include "base/recursive_lock.h"

#include <new>

#include "base/os_thread.h"

// Overwrites mutex_ without freeing it, so a second call needs CloseEvent first.
bool RecursiveLock::Init(uint32_t kind) {
    owner_.store(0, std::memory_order_relaxed);
    recursion_.store(0, std::memory_order_relaxed);
    kind_ = kind;
    mutex_ = OsCreateRecursiveMutex();
    return mutex_ != nullptr;
}

void RecursiveLock::CloseEvent() {
    OsDestroyMutex(mutex_);
    mutex_ = nullptr;
}

int RecursiveLock::Acquire(int64_t timeoutMs) {
    switch (OsLockMutex(mutex_, timeoutMs)) {
        case kOsLockAcquired: break;
        case kOsLockTimedOut: return kLockTimedOut;
        default: return kLockFailed;
    }
    // Owner and recursion are written only by the thread that holds the mutex.
    if (recursion_.load(std::memory_order_relaxed) == 0) {
        owner_.store(OsCurrentThreadId(), std::memory_order_relaxed);
    }
    recursion_.fetch_add(1, std::memory_order_relaxed);
    return kLockAcquired;
}

void RecursiveLock::Release() {
    // fetch_sub answers the old depth, so 1 marks the outermost release. The owner must be cleared
    // before the unlock: afterwards another thread may already have stored its id.
    if (recursion_.fetch_sub(1, std::memory_order_relaxed) <= 1) {
        recursion_.store(0, std::memory_order_relaxed);
        owner_.store(0, std::memory_order_relaxed);
    }
    OsUnlockMutex(mutex_);
}

RecursiveLock* CreateRecursiveLock(uint32_t kind) {
    RecursiveLock* lock = new (std::nothrow) RecursiveLock;
    if (lock == nullptr) return nullptr;
    if (!lock->Init(kind)) {
        // No CloseEvent is needed, since a failed Init leaves mutex_ null.
        delete lock;
        return nullptr;
    }
    return lock;
}

void DestroyRecursiveLock(RecursiveLock* lock) {
    if (lock == nullptr) return;
    lock->CloseEvent();
    delete lock;
}

int LockRecursiveLock(RecursiveLock* lock) {
    if (lock == nullptr) return kLockFailed;
    return lock->Acquire(RecursiveLock::kInfinite);
}

int LockRecursiveLockTimeout(RecursiveLock* lock, uint32_t milliseconds) {
    if (lock == nullptr) return kLockFailed;
    // Widening to 64 bits keeps the value nonnegative: 0xFFFFFFFF waits about 49.7 days and is not
    // taken for kInfinite.
    return lock->Acquire(milliseconds);
}

int UnlockRecursiveLock(RecursiveLock* lock) {
    if (lock != nullptr) lock->Release();
    return 0;
}

void FreeLockMember(RecursiveLock** member) {
    if (member == nullptr) return;
    DestroyRecursiveLock(*member);
    *member = nullptr;
}
