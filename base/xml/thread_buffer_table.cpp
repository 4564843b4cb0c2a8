/*
 * Finds the calling thread's id and returns the object at the same index, or makes and records a
 * new one; lookup, creation and Clear all run under one recursive lock.
 */
#include "base/xml/thread_buffer_table.h"

#include "base/os_thread.h"

ThreadBufferTable::ThreadBufferTable() : lock_(CreateRecursiveLock(1)) {}

ThreadBufferTable::~ThreadBufferTable() {
    int rc = LockRecursiveLock(lock_);
    if (rc == 0) UnlockRecursiveLock(lock_);
    FreeLockMember(&lock_);
}

void* ThreadBufferTable::GetForCurrentThread() {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return nullptr;

    int32_t id = static_cast<int32_t>(OsCurrentThreadId());
    uint32_t index = 0;
    if (threadIds_.Find(id, &index)) return *objects_.ItemPtr(index);

    void* object = CreateObject();
    if (object == nullptr) return nullptr;
    objects_.Add(object);
    threadIds_.Add(id);
    return object;
}

void ThreadBufferTable::Clear() {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return;
    while (!objects_.IsEmpty()) {
        void* object = *objects_.ItemPtr(0);
        // Both entries go before DeleteObject runs, so a call back into the table, which the
        // recursive lock admits, finds no pointer to the dying object.
        objects_.RemoveAt(0);
        threadIds_.RemoveAt(0);
        DeleteObject(object);
    }
}
