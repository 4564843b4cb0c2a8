// Byte streams: one interface for file, memory and temporary-file I/O, with 64-bit positions
// and numeric result codes (0 success, see StreamResult).
//
// FileStream sits on a buffered C file, MemoryStream on a growable heap block or on read-only
// memory lent by the caller, TempFileStream on an unnamed temporary file that disappears when it
// is closed (or when the process dies). Every operation leaves the stream usable; a failed Open
// leaves it closed. A stream object is used by one thread at a time.
#ifndef ORV_BASE_BYTE_STREAM_H
#define ORV_BASE_BYTE_STREAM_H

#include <cstdint>
#include <cstdio>

#include "base/base_string.h"

// Access flags (a bit set).
enum : uint32_t {
    kStreamRead = 1,
    kStreamWrite = 2,
    kStreamAppend = 4,
    kStreamText = 8,  // line-end translation; only FileStream accepts it
};

// Dispositions (one value).
enum : uint32_t {
    kStreamCreateNew = 1,     // fail if the file exists
    kStreamCreateAlways = 2,  // create or truncate
    kStreamOpenExisting = 4,
    kStreamOpenAlways = 8,         // create if missing, keep an existing file
    kStreamTruncateExisting = 16,  // fail if missing
};

// Seek origins.
enum : int {
    kSeekBegin = 0,
    kSeekCurrent = 1,
    kSeekEnd = 2,
};

// Kinds, as GetKind returns them.
enum : int {
    kStreamKindBase = 0,
    kStreamKindFile = 1,
    kStreamKindBlock = 2,
    kStreamKindMemory = 3,
    kStreamKindTempFile = 4,
};

// Result codes. 5 is not a stream code (it is the lock's failed wait).
enum StreamResult : int {
    kStreamOk = 0,
    kStreamCreateFailed = 1,
    kStreamNoMemory = 2,      // also: no temporary file name could be made
    kStreamNotSupported = 3,  // also: a block stream has nothing to write
    kStreamOpenFailed = 4,
    kStreamReadError = 6,   // or a short read; TempFileStream also reports failed writes
    kStreamWriteError = 7,  // or a short write
    kStreamSeekFailed = 8,  // or the target lay outside the data
    kStreamTellFailed = 9,
    kStreamNotOpen = 10,
    kStreamAlreadyOpen = 11,
    kStreamAccessDenied = 12,    // bad flags, write needed, read-only memory, wrong direction
    kStreamBadDisposition = 13,  // (the codec also uses it for an unknown encoding)
    kStreamFileMissing = 14,
    kStreamFileExists = 15,
    kStreamFlushFailed = 16,
    kStreamBadArguments = 17,
    kStreamEnd = 18,
    kStreamSizeFailed = 19,
    kStreamSizeTooLarge = 20,
    kStreamNegativeSize = 21,
    kStreamSetSizeFailed = 22,
    kStreamBadHeaderMagic = 50,  // 50-55: block streams only
    kStreamBadTrailerMagic = 51,
    kStreamBadBlockMagic = 52,
    kStreamBadVersion = 53,
    kStreamDecodeFailed = 54,
    kStreamEncodeFailed = 55,
};

class ByteStream {
public:
    virtual ~ByteStream() = default;

    virtual int GetKind() const { return kStreamKindBase; }
    virtual int Open(const BaseString& name, uint32_t access, uint32_t disposition) = 0;
    virtual int Close() = 0;
    // count = bytes delivered / taken.
    virtual int Read(void* buffer, uint32_t length, uint32_t& count) = 0;
    virtual int Write(const void* buffer, uint32_t length, uint32_t& count) = 0;
    virtual int Seek(int64_t offset, int origin) = 0;
    virtual int Tell(int64_t& position) = 0;
    // Tell, Seek to the end, Tell the size, Seek back (the seek back's result is ignored).
    virtual int GetSize(int64_t& size);
    virtual int SetSize(int64_t size) = 0;
    virtual bool AtEnd() = 0;
    virtual int Flush() = 0;

    // Text and character helpers, built once on Read and Write.
    virtual int ReadLineAlias(BaseString& line);
    // One line, its line feed (and any carriage return before it) kept; a last line without a
    // line feed is returned with 0; 18 (or 6) only when not even one byte could be read.
    virtual int ReadLine(BaseString& line);
    virtual int ReadLineWide(WideString& line);
    virtual int ReadCharAlias(char& ch);
    virtual int ReadChar(char& ch);
    // Two bytes in memory order (little-endian).
    virtual int ReadWideChar(char16_t& ch);
    virtual int WriteTextAlias(const char* text);
    virtual int WriteString(const BaseString& text);
    // The text's bytes without the terminator.
    virtual int WriteText(const char* text);
    virtual int WriteStringDirect(const BaseString& text);
    virtual int WriteWideText(const char16_t* text);
    virtual int WriteWideString(const WideString& text);
    virtual int WriteByteAlias(uint8_t byte);
    virtual int WriteByte(uint8_t byte);
    virtual int WriteWideChar(char16_t ch);
    // Copies this stream from its beginning into destination, 4,096 bytes at a time.
    virtual int CopyTo(ByteStream& destination);
};

class FileStream : public ByteStream {
public:
    FileStream() = default;
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    int GetKind() const override { return kStreamKindFile; }
    int Open(const BaseString& name, uint32_t access, uint32_t disposition) override;
    int Close() override;
    int Read(void* buffer, uint32_t length, uint32_t& count) override;
    // A write of zero bytes reports 7, as does any write that takes nothing.
    int Write(const void* buffer, uint32_t length, uint32_t& count) override;
    int Seek(int64_t offset, int origin) override;
    int Tell(int64_t& position) override;
    // Sizes of 2^31 bytes or more give 20.
    int SetSize(int64_t size) override;
    bool AtEnd() override;
    int Flush() override;

    // Takes over an open file (closed by Close); 11 when a file is open already.
    int AttachFile(FILE* file);
    // The fopen mode for the access flags: "a+", "r+" or "r", then "t" or "b"; 12 when the flags
    // hold none of append, write and read.
    static int BuildModeString(uint32_t access, BaseString& mode);

private:
    enum class LastOp { kNone, kRead, kWrite };
    // C streams need a positioning call between a write and a following read (and back).
    void SwitchTo(LastOp op);

    FILE* file_ = nullptr;
    LastOp lastOp_ = LastOp::kNone;
};

class MemoryStream : public ByteStream {
public:
    MemoryStream() = default;
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    int GetKind() const override { return kStreamKindMemory; }
    // The name is ignored. Access must be read and write without text; any disposition but 0
    // and 4 gives an empty writable buffer.
    int Open(const BaseString& name, uint32_t access, uint32_t disposition) override;
    int Close() override;
    int Read(void* buffer, uint32_t length, uint32_t& count) override;
    int Write(const void* buffer, uint32_t length, uint32_t& count) override;
    // Targets outside 0..size are clamped and reported with 8.
    int Seek(int64_t offset, int origin) override;
    int Tell(int64_t& position) override;
    int GetSize(int64_t& size) override;
    // The position is left as it is; bytes gained by growing read as zero.
    int SetSize(int64_t size) override;
    bool AtEnd() override;
    int Flush() override;

    // Reads the caller's memory (never freed by the stream, never written).
    int AttachReadOnly(const void* data, int64_t size);
    // Grows the block to needed rounded up to 65,536 bytes.
    int EnsureCapacity(int64_t needed);
    // The bytes (null when closed).
    uint8_t* GetData() const;
    int64_t GetCapacity() const;

private:
    struct State {
        uint8_t* data;
        int64_t capacity;
        int64_t position;
        int64_t size;
    };
    State* state_ = nullptr;
    bool readOnly_ = false;
};

class TempFileStream : public FileStream {
public:
    TempFileStream() = default;
    ~TempFileStream() override;

    int GetKind() const override { return kStreamKindTempFile; }
    // The name is ignored. Access must hold read or write and not text; dispositions 1, 2 and 8
    // create a new unnamed file in the temporary-files folder ($TMPDIR, else /tmp).
    int Open(const BaseString& name, uint32_t access, uint32_t disposition) override;
    int Close() override;
    int Read(void* buffer, uint32_t length, uint32_t& count) override;
    int Write(const void* buffer, uint32_t length, uint32_t& count) override;
    int Seek(int64_t offset, int origin) override;
    int Tell(int64_t& position) override;
    int GetSize(int64_t& size) override;
    int SetSize(int64_t size) override;
    bool AtEnd() override;
    int Flush() override;

    // 0, 2 (no temporary file name could be made) or 4 (the file could not be created).
    int CreateTempFile();

private:
    int fd_ = -1;
};

#endif
