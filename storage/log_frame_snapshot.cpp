/*
 * Serves frames of a document by index while others may append to it, taking the lock anew for
 * each read that reaches the document. Such a read passes through Source, which compares the
 * remembered count and generation before it hands out the container, and the lock is kept until
 * the container's answer has been taken.
 */
#include "storage/log_frame_snapshot.h"

#include "storage/log_document.h"

LogFrameSnapshot::LogFrameSnapshot(RecursiveLock* lock, LogDocument* document)
    : lock_(lock),
      document_(document),
      count_(document->GetFrameCount()),
      generation_(document->GetContentGeneration()),
      cached_(nullptr),
      cachedIndex_(-1) {}

LogFrameSnapshot::~LogFrameSnapshot() { delete cached_; }

void LogFrameSnapshot::Clear() {
    count_ = 0;
    delete cached_;
    cached_ = nullptr;
    cachedIndex_ = -1;
}

// The generation is compared on every call because it can change between two locked reads, when
// another user holds the lock.
LogFrameContainer* LogFrameSnapshot::Source(uint32_t index) const {
    if (index >= count_ || document_->GetContentGeneration() != generation_) return nullptr;
    return document_->GetFrameContainer();
}

bool LogFrameSnapshot::IsValid() {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    return rc == 0 && document_->GetContentGeneration() == generation_;
}

LogFrame* LogFrameSnapshot::GetFrame(uint32_t index) {
    if (index >= count_) return nullptr;
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    LogFrameContainer* source = rc == 0 ? Source(index) : nullptr;
    // A new frame read from the file, so the document's own cached frame stays as it is.
    return source ? source->GetFrame(index) : nullptr;
}

// The lock is not taken here, since GetFrame does that itself. A failed read leaves cached_ null,
// so the next call for the same index tries again instead of answering from the cache.
LogFrame* LogFrameSnapshot::GetCachedFrame(uint32_t index) {
    if (index >= count_) return nullptr;
    if (cached_ && cachedIndex_ == static_cast<int64_t>(index)) return cached_;
    delete cached_;
    cached_ = GetFrame(index);
    cachedIndex_ = index;
    return cached_;
}

uint64_t LogFrameSnapshot::GetFrameTime(uint32_t index) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    LogFrameContainer* source = rc == 0 ? Source(index) : nullptr;
    return source ? source->GetFrameTime(index) : 0;
}

uint32_t LogFrameSnapshot::GetFrameValueCount(uint32_t index) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    LogFrameContainer* source = rc == 0 ? Source(index) : nullptr;
    return source ? source->GetFrameValueCount(index) : 0;
}

bool LogFrameSnapshot::AppendFrame(LogFrame* frame, bool deleteAfter) {
    if (deleteAfter) delete frame;
    return false;
}

uint32_t LogFrameSnapshot::GetFrameFlags(uint32_t index) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    LogFrameContainer* source = rc == 0 ? Source(index) : nullptr;
    return source ? source->GetFrameFlags(index) : 0;
}

// The text is copied into note_ under the lock, because a reference into the container could
// change as soon as another user gets the lock.
const BaseString& LogFrameSnapshot::GetBookmarkNote(uint32_t index) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    LogFrameContainer* source = rc == 0 ? Source(index) : nullptr;
    note_ = source ? source->GetBookmarkNote(index).c_str() : "";
    return note_;
}
