// LogFrameSnapshot: a read-only view of the first frames of a document whose other users may
// go on working on it, so that a long write can run outside the lock that guards the
// document.
//
// The view is made under the lock and remembers the frame count and the document's content
// generation at that moment. Every later call takes the lock for its own short duration and
// reads from the document's frame container; frames recorded meanwhile lie beyond the view's
// count and are not seen. Once the document has been cleared or its content exchanged, the
// view's frames are gone: reads answer null, 0 or "".
#ifndef ORV_STORAGE_LOG_FRAME_SNAPSHOT_H
#define ORV_STORAGE_LOG_FRAME_SNAPSHOT_H

#include <cstdint>

#include "base/base_string.h"
#include "base/recursive_lock.h"
#include "storage/log_frame_store.h"

class LogDocument;

class LogFrameSnapshot : public LogFrameContainer {
public:
    // Call with lock held; lock and document must outlive the view.
    LogFrameSnapshot(RecursiveLock* lock, LogDocument* document);
    LogFrameSnapshot(const LogFrameSnapshot&) = delete;
    LogFrameSnapshot& operator=(const LogFrameSnapshot&) = delete;
    ~LogFrameSnapshot() override;

    // Forgets the frames (the document keeps them).
    void Clear() override;
    uint32_t GetCount() override { return count_; }
    LogFrame* GetFrame(uint32_t index) override;
    LogFrame* GetCachedFrame(uint32_t index) override;
    uint64_t GetFrameTime(uint32_t index) override;
    uint32_t GetFrameValueCount(uint32_t index) override;
    // Read-only: nothing is stored (a frame handed over with deleteAfter is deleted).
    bool AppendFrame(LogFrame* frame, bool deleteAfter) override;
    void SetFrameFlags(uint32_t, uint32_t) override {}
    void SetFrameFlagBits(uint32_t, uint32_t) override {}
    void ClearFrameFlagBits(uint32_t, uint32_t) override {}
    uint32_t GetFrameFlags(uint32_t index) override;
    void SetBookmarkNote(uint32_t, const char*) override {}
    // A copy kept by the view until its next call.
    const BaseString& GetBookmarkNote(uint32_t index) override;

    // False once the document's frames are no longer those the view was made of.
    bool IsValid();

private:
    // The document's frames when they are still those of the view; call with the lock held.
    LogFrameContainer* Source(uint32_t index) const;

    RecursiveLock* lock_;
    LogDocument* document_;
    uint32_t count_;
    uint64_t generation_;
    LogFrame* cached_;
    int64_t cachedIndex_;
    BaseString note_;
};

#endif
