/*
 * Implements one stream interface over a buffered C file, a memory block and a temporary file's
 * descriptor. The line, character, text and copy helpers live in the base class and reach the data
 * through the virtual Read, Write, Seek, Tell and AtEnd, so a backend that supplies those gets the
 * helpers too. A closed stream is marked by its handle: file_ or state_ null, fd_ negative. A
 * successful Open or attach call sets that handle and Close clears it. The shared size query moves
 * the position and puts it back; the memory and temporary-file streams replace it with their own.
 */
#include "base/byte_stream.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "base/os_file.h"
#include "base/paths.h"

namespace {

// Exclusive bound for SetSize on file and memory streams: 2147483647 passes, 2147483648 gives
// kStreamSizeTooLarge. Writes to a memory stream are not held to it.
constexpr int64_t kMaxSetSize = INT64_C(0x80000000);  // 2^31
constexpr int64_t kMemoryGrain = 65536;
constexpr uint32_t kCopyChunk = 4096;

int ToStdioOrigin(int origin) {
    switch (origin) {
        case kSeekBegin: return SEEK_SET;
        case kSeekCurrent: return SEEK_CUR;
        case kSeekEnd: return SEEK_END;
        default: return -1;  // refused by the system: a failed seek
    }
}

}  // namespace

// ---- ByteStream: the shared operations -------------------------------------------------------

int ByteStream::GetSize(int64_t& size) {
    // The position has to be saved before the seek to the end, because that seek is what makes
    // Tell yield the size.
    int64_t saved = 0;
    int rc = Tell(saved);
    if (rc != 0) return rc;
    rc = Seek(0, kSeekEnd);
    if (rc != 0) return rc;
    rc = Tell(size);
    if (rc != 0) return rc;
    Seek(saved, kSeekBegin);
    return 0;
}

int ByteStream::ReadLineAlias(BaseString& line) { return ReadLine(line); }

int ByteStream::ReadLine(BaseString& line) {
    line.Clear();
    char ch = 0;
    // Only the first byte decides the result; a read that fails later just ends the line, which is
    // returned with 0. For the data "a\nb" three calls give "a\n", then "b", then kStreamEnd.
    if (ReadChar(ch) != 0) return AtEnd() ? kStreamEnd : kStreamReadError;
    line.AppendChar(ch);
    while (ch != '\n' && ReadChar(ch) == 0) line.AppendChar(ch);
    return 0;
}

int ByteStream::ReadLineWide(WideString& line) {
    line.Clear();
    char16_t ch = 0;
    if (ReadWideChar(ch) != 0) return AtEnd() ? kStreamEnd : kStreamReadError;
    line.AppendChar(ch);
    while (ch != u'\n' && ReadWideChar(ch) == 0) line.AppendChar(ch);
    return 0;
}

int ByteStream::ReadCharAlias(char& ch) { return ReadChar(ch); }

int ByteStream::ReadChar(char& ch) {
    uint32_t count = 0;
    int rc = Read(&ch, 1, count);
    if (rc != 0) return rc;
    if (count == 0) return AtEnd() ? kStreamEnd : kStreamReadError;
    return 0;
}

int ByteStream::ReadWideChar(char16_t& ch) {
    uint32_t count = 0;
    int rc = Read(&ch, 2, count);
    if (rc != 0) return rc;
    // A lone last byte counts as the end. From 5 bytes two characters are read; the third call
    // gets count 1, and AtEnd turns that into kStreamEnd with the odd byte already consumed.
    if (count < 2) return AtEnd() ? kStreamEnd : kStreamReadError;
    return 0;
}

int ByteStream::WriteTextAlias(const char* text) { return WriteText(text); }

// The text travels as a C string measured by strlen, so output stops at the first zero byte inside
// it.
int ByteStream::WriteString(const BaseString& text) { return WriteTextAlias(text.c_str()); }

// An empty text becomes a zero-byte write, which succeeds on an open writable MemoryStream but
// gives kStreamWriteError on a FileStream.
int ByteStream::WriteText(const char* text) {
    uint32_t count = 0;
    return Write(text, static_cast<uint32_t>(std::strlen(text)), count);
}

int ByteStream::WriteStringDirect(const BaseString& text) { return WriteText(text.c_str()); }

int ByteStream::WriteWideText(const char16_t* text) {
    uint32_t count = 0;
    // Write counts bytes while the text is made of 16-bit units, hence the doubling: three units
    // go out as six bytes.
    return Write(text, 2 * static_cast<uint32_t>(WideTextLength(text)), count);
}

int ByteStream::WriteWideString(const WideString& text) { return WriteWideText(text.c_str()); }

int ByteStream::WriteByteAlias(uint8_t byte) { return WriteByte(byte); }

int ByteStream::WriteByte(uint8_t byte) {
    uint32_t count = 0;
    return Write(&byte, 1, count);
}

int ByteStream::WriteWideChar(char16_t ch) {
    uint32_t count = 0;
    return Write(&ch, 2, count);
}

int ByteStream::CopyTo(ByteStream& destination) {
    int64_t remaining = 0;
    int rc = GetSize(remaining);
    if (rc != 0) return rc;
    // GetSize put the old position back, so the source must be rewound here. The destination is
    // not: it is written from wherever it stands.
    rc = Seek(0, kSeekBegin);
    if (rc != 0) return rc;
    if (remaining <= 0) return 0;
    char* buffer = new (std::nothrow) char[kCopyChunk];
    if (buffer == nullptr) return kStreamNoMemory;
    while (remaining > 0) {
        // For 10,000 bytes the requests are 4,096, 4,096 and 1,808 when each is met in full. A
        // Read may deliver less, which is why remaining falls by got and not by want.
        uint32_t want = remaining < kCopyChunk ? static_cast<uint32_t>(remaining) : kCopyChunk;
        uint32_t got = 0;
        rc = Read(buffer, want, got);
        // A successful read of nothing would leave remaining unchanged and the loop would never
        // finish, so it becomes an error.
        if (rc == 0 && got == 0) rc = kStreamReadError;
        if (rc != 0) break;
        uint32_t put = 0;
        rc = destination.Write(buffer, got, put);
        if (rc == 0 && put < got) rc = kStreamWriteError;
        if (rc != 0) break;
        remaining -= got;
    }
    delete[] buffer;
    return rc;
}

// ---- FileStream -------------------------------------------------------------------------------

FileStream::~FileStream() {
    // The result of fclose is lost here, so a caller that must learn whether the last buffered
    // bytes were written has to call Close itself.
    if (file_ != nullptr) fclose(file_);
}

int FileStream::BuildModeString(uint32_t access, BaseString& mode) {
    // The strongest flag wins: append, then write, then read. Read and write together (3) give
    // "r+b", and so does write alone, since no mode here is write-only.
    if (access & kStreamAppend) {
        mode = "a+";
    } else if (access & kStreamWrite) {
        mode = "r+";
    } else if (access & kStreamRead) {
        mode = "r";
    } else {
        return kStreamAccessDenied;
    }
    mode.AppendChar((access & kStreamText) ? 't' : 'b');
    return 0;
}

int FileStream::Open(const BaseString& name, uint32_t access, uint32_t disposition) {
    if (file_ != nullptr) return kStreamAlreadyOpen;
    // Every disposition but kStreamOpenExisting may create or empty a file, so the write flag is
    // demanded before the disk is touched. kStreamAppend without kStreamWrite does not satisfy it.
    if (disposition != kStreamOpenExisting && !(access & kStreamWrite)) return kStreamAccessDenied;
    switch (disposition) {
        case kStreamCreateNew:
            if (FileExists(name)) return kStreamFileExists;
            if (!CreateOrTruncateFile(name)) return kStreamCreateFailed;
            break;
        case kStreamCreateAlways:
            if (!CreateOrTruncateFile(name)) return kStreamCreateFailed;
            break;
        case kStreamOpenExisting:
            if (!FileExists(name)) return kStreamFileMissing;
            break;
        case kStreamOpenAlways:
            if (!FileExists(name) && !CreateOrTruncateFile(name)) return kStreamCreateFailed;
            break;
        case kStreamTruncateExisting:
            if (!FileExists(name)) return kStreamFileMissing;
            if (!CreateOrTruncateFile(name)) return kStreamCreateFailed;
            break;
        default: return kStreamBadDisposition;
    }
    // The file has been found or made by now, as "r" and "r+" require. Neither mode creates or
    // empties a file, so the switch above had to do that first.
    BaseString mode;
    if (BuildModeString(access, mode) != 0) return kStreamAccessDenied;
    file_ = fopen(name.c_str(), mode.c_str());
    if (file_ == nullptr) return kStreamOpenFailed;
    lastOp_ = LastOp::kNone;
    return 0;
}

int FileStream::AttachFile(FILE* file) {
    if (file_ != nullptr) return kStreamAlreadyOpen;
    file_ = file;
    lastOp_ = LastOp::kNone;
    return 0;
}

int FileStream::Close() {
    if (file_ == nullptr) return kStreamNotOpen;
    // fclose writes out the buffer; if that fails the data is lost and the caller must know.
    int rc = fclose(file_);
    // The FILE is gone even when fclose reports a failure. Keeping the pointer would let the
    // destructor close it a second time.
    file_ = nullptr;
    return rc == 0 ? 0 : kStreamFlushFailed;
}

void FileStream::SwitchTo(LastOp op) {
    // Seeking by 0 from the current position moves nothing but meets the C rule for changing
    // direction. After kNone no such call is needed, so runs of reads or of writes keep their
    // buffering.
    if (lastOp_ != LastOp::kNone && lastOp_ != op) OsSeekFile(file_, 0, SEEK_CUR);
    lastOp_ = op;
}

int FileStream::Read(void* buffer, uint32_t length, uint32_t& count) {
    count = 0;
    if (file_ == nullptr) return kStreamNotOpen;
    SwitchTo(LastOp::kRead);
    size_t n = fread(buffer, 1, length, file_);
    count = static_cast<uint32_t>(n);
    // An error can come with partial data, and count still tells how much arrived. A short read at
    // the end of the file returns 0; the following one returns kStreamEnd.
    if (n < length && ferror(file_)) return kStreamReadError;
    if (n > 0) return 0;
    return feof(file_) ? kStreamEnd : kStreamReadError;
}

int FileStream::Write(const void* buffer, uint32_t length, uint32_t& count) {
    count = 0;
    if (file_ == nullptr) return kStreamNotOpen;
    SwitchTo(LastOp::kWrite);
    size_t n = fwrite(buffer, 1, length, file_);
    count = static_cast<uint32_t>(n);
    if (n < length && ferror(file_)) return kStreamWriteError;
    return n > 0 ? 0 : kStreamWriteError;
}

int FileStream::Seek(int64_t offset, int origin) {
    if (file_ == nullptr) return kStreamNotOpen;
    // This seek is itself the positioning call between reading and writing, so SwitchTo need not
    // add another.
    lastOp_ = LastOp::kNone;
    return OsSeekFile(file_, offset, ToStdioOrigin(origin)) ? 0 : kStreamSeekFailed;
}

int FileStream::Tell(int64_t& position) {
    if (file_ == nullptr) return kStreamNotOpen;
    position = OsTellFile(file_);
    return position == -1 ? kStreamTellFailed : 0;
}

int FileStream::SetSize(int64_t size) {
    if (file_ == nullptr) return kStreamNotOpen;
    if (size < 0) return kStreamNegativeSize;
    if (size >= kMaxSetSize) return kStreamSizeTooLarge;
    return OsTruncateFile(file_, size) ? 0 : kStreamSetSizeFailed;
}

bool FileStream::AtEnd() {
    if (file_ == nullptr) return true;
    int64_t size = 0;
    int64_t position = 0;
    // Positions are compared because feof turns true only after a read has run into the end. A
    // failed query counts as the end, so loops that run until AtEnd stop.
    if (GetSize(size) != 0 || Tell(position) != 0) return true;
    return position >= size;
}

int FileStream::Flush() {
    if (file_ == nullptr) return kStreamNotOpen;
    return fflush(file_) == 0 ? 0 : kStreamFlushFailed;
}

// ---- MemoryStream -----------------------------------------------------------------------------

MemoryStream::~MemoryStream() { Close(); }

int MemoryStream::Open(const BaseString&, uint32_t access, uint32_t disposition) {
    if (state_ != nullptr) return kStreamAlreadyOpen;
    if (!(access & kStreamRead) || !(access & kStreamWrite) || (access & kStreamText)) {
        return kStreamAccessDenied;
    }
    if (disposition == 0 || disposition == kStreamOpenExisting) return kStreamBadDisposition;
    // No block is allocated yet: data stays null until the first write or SetSize that needs room,
    // so GetData can return null on an open stream.
    state_ = new (std::nothrow) State{nullptr, 0, 0, 0};
    if (state_ == nullptr) return kStreamNoMemory;
    readOnly_ = false;
    return 0;
}

int MemoryStream::AttachReadOnly(const void* data, int64_t size) {
    if (state_ != nullptr) return kStreamAlreadyOpen;
    if (data == nullptr || size <= 0) return kStreamBadArguments;
    // The lent bytes are only ever read: readOnly_ keeps every writer away from them.
    state_ =
        new (std::nothrow) State{static_cast<uint8_t*>(const_cast<void*>(data)), size, 0, size};
    if (state_ == nullptr) return kStreamNoMemory;
    readOnly_ = true;
    return 0;
}

int MemoryStream::Close() {
    if (state_ == nullptr) return kStreamNotOpen;
    // Lent memory stays with its owner. A writable stream that never grew holds a null pointer,
    // which free accepts.
    if (!readOnly_) std::free(state_->data);
    delete state_;
    state_ = nullptr;
    readOnly_ = false;
    return 0;
}

int MemoryStream::EnsureCapacity(int64_t needed) {
    if (state_ == nullptr) return kStreamNotOpen;
    if (state_->capacity >= needed) return 0;
    if (readOnly_) return kStreamAccessDenied;
    // Keeps the addition in the rounding below from overflowing.
    if (needed > INT64_MAX - kMemoryGrain) return kStreamNoMemory;
    // Rounds up to whole grains: 1 byte needs 65,536, and 65,537 bytes need 131,072.
    int64_t capacity = (needed + kMemoryGrain - 1) / kMemoryGrain * kMemoryGrain;
    if (static_cast<uint64_t>(capacity) > SIZE_MAX) return kStreamNoMemory;
    uint8_t* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(capacity)));
    if (block == nullptr) return kStreamNoMemory;
    // Only the first size bytes are carried over, so the rest of the new block is uninitialised
    // and must be filled before size covers it. The old block is freed after the copy, and
    // pointers taken from GetData before then become invalid.
    if (state_->size > 0) std::memcpy(block, state_->data, static_cast<size_t>(state_->size));
    std::free(state_->data);
    state_->data = block;
    state_->capacity = capacity;
    return 0;
}

int MemoryStream::Read(void* buffer, uint32_t length, uint32_t& count) {
    count = 0;
    if (state_ == nullptr) return kStreamNotOpen;
    int64_t n = length;
    // With size 10 and position 8, a request for 4 bytes is cut to 2 and returns 0; the next
    // request returns kStreamEnd.
    if (state_->position + n >= state_->size) {
        // A position past the end (after SetSize shrank the data) reads nothing.
        n = state_->position < state_->size ? state_->size - state_->position : 0;
        if (n == 0) return kStreamEnd;
    }
    std::memcpy(buffer, state_->data + state_->position, static_cast<size_t>(n));
    state_->position += n;
    count = static_cast<uint32_t>(n);
    return 0;
}

int MemoryStream::Write(const void* buffer, uint32_t length, uint32_t& count) {
    count = 0;
    if (state_ == nullptr) return kStreamNotOpen;
    if (readOnly_) return kStreamAccessDenied;
    int64_t end = state_->position + length;
    // Overwriting inside the data must not shorten it: with size 10 and position 4, writing 3
    // bytes ends at 7 and size stays 10.
    int64_t size = end > state_->size ? end : state_->size;
    // Room is secured before anything changes, so a failed allocation leaves data, size and
    // position as they were.
    int rc = EnsureCapacity(size);
    if (rc != 0) return rc;
    if (state_->position > state_->size) {
        // Writing past the end: the gap reads as zeros, never as stale heap bytes.
        std::memset(state_->data + state_->size, 0,
                    static_cast<size_t>(state_->position - state_->size));
    }
    // A zero-byte write to a fresh stream finds data still null, and memcpy must not be given a
    // null pointer.
    if (length > 0) std::memcpy(state_->data + state_->position, buffer, length);
    state_->size = size;
    state_->position = end;
    count = length;
    return 0;
}

int MemoryStream::Seek(int64_t offset, int origin) {
    if (state_ == nullptr) return kStreamNotOpen;
    int64_t base;
    switch (origin) {
        case kSeekBegin: base = 0; break;
        case kSeekCurrent: base = state_->position; break;
        case kSeekEnd: base = state_->size; break;
        default: return 0;  // the position stays
    }
    int64_t target;
    // A sum too large for 64 bits saturates, so it falls into the ordinary clamping below instead
    // of wrapping to a wrong position.
    if (__builtin_add_overflow(base, offset, &target)) target = offset < 0 ? -1 : INT64_MAX;
    if (target < 0) {
        state_->position = 0;
        return kStreamSeekFailed;
    }
    // A target equal to size is valid and means the end. Because larger ones are clamped, only
    // shrinking through SetSize can leave the position past the data.
    if (target > state_->size) {
        state_->position = state_->size;
        return kStreamSeekFailed;
    }
    state_->position = target;
    return 0;
}

int MemoryStream::Tell(int64_t& position) {
    if (state_ == nullptr) return kStreamNotOpen;
    position = state_->position;
    return 0;
}

// The base version would disturb a position past the end: with size 40 and position 70, its
// closing Seek would clamp to 40.
int MemoryStream::GetSize(int64_t& size) {
    if (state_ == nullptr) return kStreamNotOpen;
    size = state_->size;
    return 0;
}

int MemoryStream::SetSize(int64_t size) {
    if (state_ == nullptr) return kStreamNotOpen;
    if (size >= kMaxSetSize) return kStreamSizeTooLarge;
    if (size < 0) return kStreamNegativeSize;
    int rc = EnsureCapacity(size);
    if (rc != 0) return rc;
    // Spare capacity may hold bytes from before a shrink, or none ever set, so the gained range is
    // cleared. Shrinking keeps the block and its capacity.
    if (size > state_->size) {
        std::memset(state_->data + state_->size, 0, static_cast<size_t>(size - state_->size));
    }
    state_->size = size;
    return 0;
}

bool MemoryStream::AtEnd() { return state_ == nullptr || state_->position >= state_->size; }

int MemoryStream::Flush() { return state_ == nullptr ? kStreamNotOpen : 0; }

// The pointer holds only until the block next grows or the stream closes.
uint8_t* MemoryStream::GetData() const { return state_ == nullptr ? nullptr : state_->data; }

int64_t MemoryStream::GetCapacity() const { return state_ == nullptr ? 0 : state_->capacity; }

// ---- TempFileStream ---------------------------------------------------------------------------

TempFileStream::~TempFileStream() {
    if (fd_ >= 0) OsCloseFd(fd_);
}

int TempFileStream::Open(const BaseString&, uint32_t access, uint32_t disposition) {
    // Opening again would lose the descriptor of the open file.
    if (fd_ >= 0) return kStreamAlreadyOpen;
    if (!(access & (kStreamRead | kStreamWrite)) || (access & kStreamText)) {
        return kStreamAccessDenied;
    }
    // The three accepted dispositions act alike, since the file is new each time and there is no
    // existing one to keep or refuse.
    if (disposition != kStreamCreateNew && disposition != kStreamCreateAlways &&
        disposition != kStreamOpenAlways) {
        return kStreamBadDisposition;
    }
    return CreateTempFile();
}

// Replaces fd_ without looking at it, so no file may be open at the call; Open checks this first.
// On failure fd_ keeps its value.
int TempFileStream::CreateTempFile() {
    int fd = -1;
    int rc = OsCreateTempFile(&fd);
    if (rc != 0) return rc;
    fd_ = fd;
    return 0;
}

int TempFileStream::Close() {
    if (fd_ < 0) return kStreamNotOpen;
    OsCloseFd(fd_);  // the file had no name; closing frees it
    fd_ = -1;
    return 0;
}

int TempFileStream::Read(void* buffer, uint32_t length, uint32_t& count) {
    count = 0;
    if (!OsReadFd(fd_, buffer, length, &count)) return kStreamReadError;
    return count == 0 ? kStreamEnd : 0;
}

int TempFileStream::Write(const void* buffer, uint32_t length, uint32_t& count) {
    count = 0;
    return OsWriteFd(fd_, buffer, length, &count) ? 0 : kStreamReadError;
}

int TempFileStream::Seek(int64_t offset, int origin) {
    int64_t position = 0;
    return OsSeekFd(fd_, offset, ToStdioOrigin(origin), &position) ? 0 : kStreamSeekFailed;
}

int TempFileStream::Tell(int64_t& position) {
    return OsSeekFd(fd_, 0, SEEK_CUR, &position) ? 0 : kStreamTellFailed;
}

int TempFileStream::GetSize(int64_t& size) { return OsFdSize(fd_, &size) ? 0 : kStreamSizeFailed; }

int TempFileStream::SetSize(int64_t size) {
    if (fd_ < 0) return kStreamNotOpen;
    if (size < 0) return kStreamNegativeSize;
    int64_t position = 0;
    if (!OsSeekFd(fd_, 0, SEEK_CUR, &position)) return kStreamTellFailed;
    if (!OsTruncateFd(fd_, size)) return kStreamSetSizeFailed;
    // Shrinking pulls the position back to the new end: from 500, SetSize(200) leaves it at 200.
    // MemoryStream would keep 500.
    if (position > size) position = size;
    OsSeekFd(fd_, position, SEEK_SET, &position);
    return 0;
}

bool TempFileStream::AtEnd() {
    if (fd_ < 0) return true;
    int64_t size = 0;
    int64_t position = 0;
    if (GetSize(size) != 0 || Tell(position) != 0) return true;
    return position >= size;
}

int TempFileStream::Flush() { return OsSyncFd(fd_) ? 0 : kStreamFlushFailed; }
