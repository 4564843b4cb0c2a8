// ThreadBufferTable: one object per thread, created on the thread's first request.
//
// The table keeps the objects in an array parallel to the ids of their threads; entry i of both
// belongs together. The lock is held only while a thread's object is looked up or created, so
// afterwards each thread works on its own object without locking. Objects stay until Clear,
// also after their thread has ended (a later thread that gets the same id takes it over).
#ifndef ORV_BASE_XML_THREAD_BUFFER_TABLE_H
#define ORV_BASE_XML_THREAD_BUFFER_TABLE_H

#include "base/arrays.h"
#include "base/recursive_lock.h"

class ThreadBufferTable {
public:
    ThreadBufferTable();
    // Waits until no other thread is inside, then frees the arrays and the lock. It does not
    // delete the objects: a concrete table calls Clear in its own destructor.
    virtual ~ThreadBufferTable();

    // The calling thread's object, created on first use; null only when the lock could not
    // be taken or the concrete table could not make an object.
    void* GetForCurrentThread();
    // Deletes every object.
    void Clear();

    ThreadBufferTable(const ThreadBufferTable&) = delete;
    ThreadBufferTable& operator=(const ThreadBufferTable&) = delete;

protected:
    virtual void* CreateObject() = 0;
    virtual void DeleteObject(void* object) = 0;

private:
    RecursiveLock* lock_;
    PtrArray objects_;
    IntArray threadIds_;
};

#endif
