/*
 * Keeps recorded frames in a temporary file, with a small index record per frame in memory.
 * Appending turns the values into bytes in the scratch buffer, writes them at the end of the file
 * and only then adds the index entry; reading goes the other way, from entry to file position to
 * scratch buffer to a new frame. Time, flags and note live only in the index, so changing them
 * does not touch the file. Both directions share the scratch buffer and the file position, so
 * calls must not overlap.
 */
#include "storage/log_frame_store.h"

#include <cstring>
#include <new>

namespace {

// Handed out by reference for an index past the end, so it has to outlive the call.
const BaseString kEmptyNote;

// Bytes of one value besides its four texts: four NULs, type, two doubles, time stamp.
const uint32_t kValueFixedBytes = 28;

// Shifting puts the low byte first on any host: 0x01020304 becomes 04 03 02 01. p is a reference
// and ends up behind the field, ready for the next one.
void PutU32(uint8_t*& p, uint32_t v) {
    for (int i = 0; i < 4; ++i) *p++ = static_cast<uint8_t>(v >> (8 * i));
}

// Copies the bit pattern of the double; a cast would convert the number to an integer instead.
void PutF64(uint8_t*& p, double d) {
    uint64_t v = 0;
    std::memcpy(&v, &d, sizeof v);
    for (int i = 0; i < 8; ++i) *p++ = static_cast<uint8_t>(v >> (8 * i));
}

// The reader takes the first NUL as the end of a text, so the text itself must not contain one.
void PutText(uint8_t*& p, const BaseString& s) {
    std::memcpy(p, s.c_str(), static_cast<size_t>(s.Length()));
    p += s.Length();
    *p++ = 0;
}

// Reads from [p, end); every getter fails once a field would run past the end.
class FrameReader {
public:
    FrameReader(const uint8_t* p, const uint8_t* end) : p_(p), end_(end) {}

    bool U32(uint32_t& v) {
        if (end_ - p_ < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p_[i]) << (8 * i);
        p_ += 4;
        return true;
    }
    bool F64(double& d) {
        if (end_ - p_ < 8) return false;
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p_[i]) << (8 * i);
        std::memcpy(&d, &v, sizeof d);
        p_ += 8;
        return true;
    }
    // The NUL is looked for only up to end_ and before s is assigned, so an unterminated text
    // fails instead of being read beyond the buffer.
    bool Text(BaseString& s) {
        if (p_ == end_) return false;
        const void* nul = std::memchr(p_, 0, static_cast<size_t>(end_ - p_));
        if (!nul) return false;
        s = reinterpret_cast<const char*>(p_);
        p_ = static_cast<const uint8_t*>(nul) + 1;
        return true;
    }
    bool AtEnd() const { return p_ == end_; }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

}  // namespace

LogFrameStore::LogFrameStore() : file_(new TempFileStream), cached_(nullptr), cachedIndex_(-1) {
    // A store whose file could not be made stays usable; it simply keeps no frames.
    file_->Open(BaseString(), kStreamRead | kStreamWrite, kStreamCreateAlways);
    index_.SetGrowBy(kIndexGrowStep);
    Clear();
}

LogFrameStore::~LogFrameStore() {
    DeleteEntries();
    delete cached_;
    file_->Close();
    delete file_;
}

void LogFrameStore::DeleteEntries() {
    for (uint32_t i = 0; i < index_.Count(); ++i) delete Entry(i);
    index_.FreeStorage();
}

void LogFrameStore::Clear() {
    file_->Seek(0, kSeekBegin);
    file_->SetSize(0);
    DeleteEntries();
    index_.SetGrowBy(kIndexGrowStep);
    delete cached_;
    cached_ = nullptr;
    cachedIndex_ = -1;
}

LogFrameIndexEntry* LogFrameStore::Entry(uint32_t index) const {
    if (index >= index_.Count()) return nullptr;
    return static_cast<LogFrameIndexEntry*>(*index_.ItemPtr(index));
}

// The sum is kept in 64 bits so that a total beyond 32 bits is rejected and does not wrap. A value
// with texts of 4, 0, 3 and 3 characters takes 28 + 10 = 38 bytes.
bool LogFrameStore::SerializedSize(const LogFrame& frame, uint32_t* size) {
    uint64_t total = 0;
    for (uint32_t i = 0; i < frame.GetValueCount(); ++i) {
        const ObdiiPidValue* v = frame.ValueAt(i);
        total += kValueFixedBytes;
        total += static_cast<uint64_t>(v->UniqueId.Length()) + v->DataId.Length() +
                 v->EnglishValueString.Length() + v->MetricValueString.Length();
    }
    if (total > UINT32_MAX) return false;
    *size = static_cast<uint32_t>(total);
    return true;
}

// SerializedSize must count exactly what the loop writes, since the Put helpers check no bounds.
// DeserializeFrame reads the fields in this same order, so the two have to change together.
bool LogFrameStore::SerializeFrameValues(const LogFrame& frame, uint32_t* size) {
    if (!SerializedSize(frame, size)) return false;
    if (*size == 0) return true;
    // A larger buffer from an earlier frame is reused, so only the first *size bytes belong to
    // this one.
    if (scratch_.Size() < *size && !scratch_.Allocate(*size)) return false;
    uint8_t* p = scratch_.Data();
    for (uint32_t i = 0; i < frame.GetValueCount(); ++i) {
        const ObdiiPidValue* v = frame.ValueAt(i);
        PutText(p, v->UniqueId);
        PutText(p, v->DataId);
        PutU32(p, v->PidValueType);
        PutF64(p, v->EnglishValue);
        PutF64(p, v->MetricValue);
        PutText(p, v->EnglishValueString);
        PutText(p, v->MetricValueString);
        PutU32(p, v->TimeStamp);
    }
    return true;
}

bool LogFrameStore::AppendFrame(LogFrame* frame, bool deleteAfter) {
    if (!frame) return false;
    bool stored = false;
    int64_t offset = 0;
    uint32_t size = 0;
    if (file_->Seek(0, kSeekEnd) == 0 && file_->Tell(offset) == 0 &&
        SerializeFrameValues(*frame, &size)) {
        uint32_t written = 0;
        // A frame without values is complete without a write and shares its offset with the next
        // frame: sizes 38, 0 and 66 in an empty file give offsets 0, 38 and 38.
        bool complete =
            size == 0 || (file_->Write(scratch_.Data(), size, written) == 0 && written == size);
        LogFrameIndexEntry* entry = complete ? new (std::nothrow) LogFrameIndexEntry : nullptr;
        if (entry) {
            entry->offset = offset;
            entry->size = size;
            entry->time = frame->GetTime();
            entry->valueCount = frame->GetValueCount();
            entry->flags = frame->GetFlags();
            entry->note = frame->GetBookmarkNote();
            index_.Add(entry);
            stored = true;
        }
    }
    if (deleteAfter) delete frame;
    return stored;
}

LogFrame* LogFrameStore::ReadFrame(uint32_t index) {
    LogFrameIndexEntry* entry = Entry(index);
    if (!entry) return nullptr;
    if (entry->size > 0) {
        if (file_->Seek(entry->offset, kSeekBegin) != 0) return nullptr;
        if (scratch_.Size() < entry->size && !scratch_.Allocate(entry->size)) return nullptr;
        uint32_t count = 0;
        if (file_->Read(scratch_.Data(), entry->size, count) != 0 || count != entry->size) {
            return nullptr;
        }
    }
    LogFrame* frame = DeserializeFrame(entry->size, entry->valueCount);
    if (!frame) return nullptr;
    frame->SetTime(entry->time);
    frame->SetFlags(entry->flags);
    frame->SetBookmarkNote(entry->note.c_str());
    return frame;
}

// The bytes carry no count, so the one from the index tells how many values to parse, and the
// parse must end exactly at size. Left-over bytes are refused just like missing ones.
LogFrame* LogFrameStore::DeserializeFrame(uint32_t size, uint32_t count) {
    const uint8_t* begin = size > 0 ? scratch_.Data() : nullptr;
    FrameReader in(begin, begin + size);
    LogFrame* frame = new LogFrame;
    frame->ReserveValues(count);
    for (uint32_t i = 0; i < count; ++i) {
        ObdiiPidValue* v = new ObdiiPidValue;
        // && evaluates left to right and stops at the first failure, which keeps the reads in file
        // order.
        bool ok = in.Text(v->UniqueId) && in.Text(v->DataId) && in.U32(v->PidValueType) &&
                  in.F64(v->EnglishValue) && in.F64(v->MetricValue) &&
                  in.Text(v->EnglishValueString) && in.Text(v->MetricValueString) &&
                  in.U32(v->TimeStamp);
        if (!ok) {
            // v has not been added to the frame yet, so deleting the frame would not free it.
            delete v;
            delete frame;
            return nullptr;
        }
        frame->AddValue(v, true);
    }
    if (!in.AtEnd()) {
        delete frame;
        return nullptr;
    }
    return frame;
}

// Asking for another index deletes the frame returned before. After a failed read cached_ is null,
// so the same index is read again next time.
LogFrame* LogFrameStore::GetCachedFrame(uint32_t index) {
    if (index >= index_.Count()) return nullptr;
    if (cached_ && cachedIndex_ == static_cast<int64_t>(index)) return cached_;
    delete cached_;
    cached_ = ReadFrame(index);
    cachedIndex_ = index;
    return cached_;
}

uint64_t LogFrameStore::GetFrameTime(uint32_t index) {
    LogFrameIndexEntry* entry = Entry(index);
    return entry ? entry->time : 0;
}

uint32_t LogFrameStore::GetFrameValueCount(uint32_t index) {
    LogFrameIndexEntry* entry = Entry(index);
    return entry ? entry->valueCount : 0;
}

// The cached frame has its own copy of the flags; without the second update GetCachedFrame would
// go on showing the old ones.
void LogFrameStore::SetFrameFlags(uint32_t index, uint32_t flags) {
    if (LogFrameIndexEntry* entry = Entry(index)) entry->flags = flags;
    if (cached_ && cachedIndex_ == static_cast<int64_t>(index)) cached_->SetFlags(flags);
}

// Goes through SetFrameFlags so that the cached frame follows. Flags 1 with bits 2 become 3.
void LogFrameStore::SetFrameFlagBits(uint32_t index, uint32_t bits) {
    if (LogFrameIndexEntry* entry = Entry(index)) SetFrameFlags(index, entry->flags | bits);
}

// The counterpart of SetFrameFlagBits: flags 3 with bits 1 become 2, and bits that were not set
// stay clear.
void LogFrameStore::ClearFrameFlagBits(uint32_t index, uint32_t bits) {
    if (LogFrameIndexEntry* entry = Entry(index)) SetFrameFlags(index, entry->flags & ~bits);
}

uint32_t LogFrameStore::GetFrameFlags(uint32_t index) {
    LogFrameIndexEntry* entry = Entry(index);
    return entry ? entry->flags : 0;
}

void LogFrameStore::SetBookmarkNote(uint32_t index, const char* note) {
    LogFrameIndexEntry* entry = Entry(index);
    if (!entry) return;
    entry->note = note ? note : "";
    if (cached_ && cachedIndex_ == static_cast<int64_t>(index)) cached_->SetBookmarkNote(note);
}

const BaseString& LogFrameStore::GetBookmarkNote(uint32_t index) {
    LogFrameIndexEntry* entry = Entry(index);
    return entry ? entry->note : kEmptyNote;
}

// A size that cannot be determined is reported as 0, the same as an empty file.
int64_t LogFrameStore::GetFileSize() {
    int64_t size = 0;
    return file_->GetSize(size) == 0 ? size : 0;
}
