// Frame containers: where a log document keeps its stored frames.
//
// LogFrameStore serialises each frame's values into a delete-on-close temporary file and keeps
// one small index entry per frame in memory (offset, size, time, value count, flags, note), so
// a recording of hours stays small in memory. One frame is cached for repeated access.
//
// Serialised frame (little-endian, no header, no padding), per value in order: unique id NUL,
// data id NUL, value type u32, English value f64, metric value f64, English text NUL, metric
// text NUL, time stamp u32. A frame's size is its four text lengths plus 28 per value; frames
// lie end to end.
//
// No operation reports an error except through its bool or null result; indexes past the end
// give 0, "" or null, and setters ignore them. Not thread-safe: the document's users serialise
// every access.
#ifndef ORV_STORAGE_LOG_FRAME_STORE_H
#define ORV_STORAGE_LOG_FRAME_STORE_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "base/byte_stream.h"
#include "base/data_buffer.h"
#include "storage/log_frame.h"

class LogFrameContainer {
public:
    virtual ~LogFrameContainer() = default;

    virtual void Clear() = 0;
    virtual uint32_t GetCount() = 0;
    // A new frame that the caller owns; null past the end or when it cannot be read.
    virtual LogFrame* GetFrame(uint32_t index) = 0;
    // A frame the container keeps (the caller must not delete it); valid until the next call
    // that caches another frame or clears the container.
    virtual LogFrame* GetCachedFrame(uint32_t index) = 0;
    virtual uint64_t GetFrameTime(uint32_t index) = 0;
    virtual uint32_t GetFrameValueCount(uint32_t index) = 0;
    // Stores the frame; with deleteAfter the frame is deleted whatever the result.
    virtual bool AppendFrame(LogFrame* frame, bool deleteAfter) = 0;
    virtual void SetFrameFlags(uint32_t index, uint32_t flags) = 0;
    virtual void SetFrameFlagBits(uint32_t index, uint32_t bits) = 0;
    virtual void ClearFrameFlagBits(uint32_t index, uint32_t bits) = 0;
    virtual uint32_t GetFrameFlags(uint32_t index) = 0;
    virtual void SetBookmarkNote(uint32_t index, const char* note) = 0;
    // The note ("" past the end); valid until the container changes.
    virtual const BaseString& GetBookmarkNote(uint32_t index) = 0;
};

// What the store keeps in memory of one frame; its values lie in the temporary file.
struct LogFrameIndexEntry {
    int64_t offset = 0;
    uint32_t size = 0;
    uint64_t time = 0;
    uint32_t valueCount = 0;
    uint32_t flags = 0;
    BaseString note;
};

class LogFrameStore : public LogFrameContainer {
public:
    // Opens the temporary file (read and write, create always) and starts empty.
    LogFrameStore();
    LogFrameStore(const LogFrameStore&) = delete;
    LogFrameStore& operator=(const LogFrameStore&) = delete;
    // Closes the temporary file, which disappears with it.
    ~LogFrameStore() override;

    // Empties the temporary file and the index and drops the cached frame.
    void Clear() override;
    uint32_t GetCount() override { return index_.Count(); }
    LogFrame* GetFrame(uint32_t index) override { return ReadFrame(index); }
    LogFrame* GetCachedFrame(uint32_t index) override;
    uint64_t GetFrameTime(uint32_t index) override;
    uint32_t GetFrameValueCount(uint32_t index) override;
    // Appends the values at the end of the file; the frame is indexed only when every byte
    // was written.
    bool AppendFrame(LogFrame* frame, bool deleteAfter) override;
    void SetFrameFlags(uint32_t index, uint32_t flags) override;
    void SetFrameFlagBits(uint32_t index, uint32_t bits) override;
    void ClearFrameFlagBits(uint32_t index, uint32_t bits) override;
    uint32_t GetFrameFlags(uint32_t index) override;
    void SetBookmarkNote(uint32_t index, const char* note) override;
    const BaseString& GetBookmarkNote(uint32_t index) override;

    // Frame index reads back from the file: a new frame, null past the end, on a read error,
    // a short read or bytes that do not parse.
    LogFrame* ReadFrame(uint32_t index);
    // Bytes of the temporary file in use (the end of the last frame).
    int64_t GetFileSize();
    // The serialised size of a frame's values; false when it does not fit in 32 bits.
    static bool SerializedSize(const LogFrame& frame, uint32_t* size);

private:
    static const uint32_t kIndexGrowStep = 1000;

    LogFrameIndexEntry* Entry(uint32_t index) const;
    // Writes the frame's values into the scratch buffer; false when it cannot be made big
    // enough.
    bool SerializeFrameValues(const LogFrame& frame, uint32_t* size);
    // Builds a frame of count values from size bytes of the scratch buffer.
    LogFrame* DeserializeFrame(uint32_t size, uint32_t count);
    void DeleteEntries();

    TempFileStream* file_;
    DataBuffer scratch_;  // grows to the largest frame seen, never shrinks
    PtrArray index_;      // owned LogFrameIndexEntry, one per frame in order
    LogFrame* cached_;
    int64_t cachedIndex_;
};

#endif
