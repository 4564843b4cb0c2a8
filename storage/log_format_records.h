// The tagged records of the binary log formats and the low-level reads and writes that the
// binary readers and the writer share.
//
// A binary log is a logical byte stream of records: integers little-endian, tags four ASCII
// bytes in reading order, texts UTF-8 ending in a NUL. Both directions keep the running byte
// sum (mod 2^32) of the footer's checksum over every byte they move, except the footer's own.
//
// LogRecordReader never trusts a length or count from the file: a text's buffer grows only as
// its bytes actually arrive, a length longer than what the stream still holds fails at once
// with 6, and Plausible bounds what a reader reserves for a count of items. A hostile file
// therefore costs a result code, never a huge allocation.
#ifndef ORV_STORAGE_LOG_FORMAT_RECORDS_H
#define ORV_STORAGE_LOG_FORMAT_RECORDS_H

#include <cstdint>
#include <cstring>

#include "base/base_string.h"
#include "storage/log_document.h"

class ByteStream;
class LogFrame;

namespace logformat {

// Record tags.
extern const char kTagFile[4];        // "KSTL", the file header
extern const char kTagText[4];        // "UTF8", a text record
extern const char kTagFrames[4];      // "FRMA", the frame-array header
extern const char kTagFrame[4];       // "FRMH", a frame header
extern const char kTagValue[4];       // "PIDV", a value head of formats 3.1 and 2.0
extern const char kTagProperties[4];  // "NVSH", the property-list header
extern const char kTagProperty[4];    // "UNVH", a property header
extern const char kTagFooter[4];      // "LOGF", the footer

// Record sizes.
constexpr uint32_t kFileHeaderSize = 64;
constexpr uint32_t kFrameArrayHeaderSize = 32;
constexpr uint32_t kFrameHeaderSize = 32;
constexpr uint32_t kPropertyListHeaderSize = 16;
constexpr uint32_t kPropertyHeaderSize = 16;
constexpr uint32_t kFooterSize = 32;
constexpr uint32_t kTextHeadSize = 8;

inline bool HasTag(const uint8_t* record, const char tag[4]) {
    return std::memcmp(record, tag, 4) == 0;
}
inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t Get64(const uint8_t* p) {
    return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32;
}
inline double GetDouble(const uint8_t* p) {
    uint64_t bits = Get64(p);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}
inline void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void Put64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutDouble(uint8_t* p, double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    Put64(p, bits);
}

// Calls the progress callback (none: go on). False when it asks to cancel.
bool Progress(LogProgressCallback callback, void* user, double percent);
// The last call of a read or write: the work is complete, so a 0 from the callback cancels
// nothing any more.
void FinalProgress(LogProgressCallback callback, void* user);

// The stream a reader reads: WrapInputStream over the source (a block-stream file gives a
// reading block stream, anything else the source itself). Released at the latest when the
// holder goes; Release may come earlier, before the source is handed to an older reader.
class LogInput {
public:
    explicit LogInput(ByteStream* source);
    ~LogInput() { Release(); }
    LogInput(const LogInput&) = delete;
    LogInput& operator=(const LogInput&) = delete;

    // Null for an unsupported block-stream version (the caller answers 12).
    ByteStream* Get() const { return stream_; }
    void Release();

private:
    ByteStream* source_;
    ByteStream* stream_;
};

class LogRecordReader {
public:
    explicit LogRecordReader(ByteStream* stream);
    ~LogRecordReader();
    LogRecordReader(const LogRecordReader&) = delete;
    LogRecordReader& operator=(const LogRecordReader&) = delete;

    // Exactly length bytes, added to the sum: 0, or 6 when the stream fails or ends first.
    // After a read of the stream that fails or delivers fewer bytes than asked for, the
    // stream is not read again: what it delivered is all there is.
    int Read(void* data, uint32_t length);
    // The same without adding to the sum (the footer).
    int ReadUnsummed(void* data, uint32_t length);
    // A text record: 0; 6; 8 when it is not "UTF8"; 9 for length 0; 10 without its NUL.
    int ReadText(BaseString& text);
    // n bytes (n > 0) of a text that ends in its NUL, converted from UTF-8: 0, 6 or 10.
    int ReadTextBody(uint32_t n, BaseString& text);

    uint32_t Sum() const { return sum_; }
    // count, or fewer: at most as many items of minSize bytes as the rest of the stream holds
    // (and never more than a fixed bound when the stream cannot tell), for reservations.
    uint32_t Plausible(uint32_t count, uint32_t minSize) const;

private:
    int Take(void* data, uint32_t length, bool summed);
    bool Fill();
    uint64_t Remaining() const;  // of left_, when known
    bool Exceeds(uint64_t length) const;

    ByteStream* stream_;
    uint8_t* chunk_;  // bytes read ahead from the stream
    uint32_t chunkUsed_;
    uint32_t chunkFill_;
    bool ended_;
    uint32_t sum_;
    int64_t left_;        // bytes the stream held at the start; -1 when it cannot tell
    uint64_t delivered_;  // bytes handed out so far
    char* text_;          // the read buffer of text bodies, reused and grown as needed
    size_t textCapacity_;
};

class LogRecordWriter {
public:
    explicit LogRecordWriter(ByteStream* stream);
    ~LogRecordWriter();
    LogRecordWriter(const LogRecordWriter&) = delete;
    LogRecordWriter& operator=(const LogRecordWriter&) = delete;

    // Adds the bytes to the sum and to the output: 0, or 7 once a write of the stream has
    // failed or taken fewer bytes (every later call then answers 7 too).
    int Write(const void* data, uint32_t length);
    int WriteUnsummed(const void* data, uint32_t length);
    // A text record of the text converted to UTF-8.
    int WriteText(const BaseString& text);
    // Hands everything buffered to the stream: 0 or 7.
    int Flush();

    uint32_t Sum() const { return sum_; }
    // 0, or 7 once a write has failed.
    int Error() const { return error_; }

private:
    int Put(const void* data, uint32_t length);

    ByteStream* stream_;
    uint8_t* buffer_;
    uint32_t used_;
    int error_;
    uint32_t sum_;
    BaseString utf8_;  // conversion scratch
};

// Pieces shared by the binary readers. Each answers 0 or the record's result code.
// The 64-byte file header: 6 when it cannot be read, 8 when it is not "KSTL".
int ReadFileHeader(LogRecordReader& in, uint16_t* major, uint64_t* startTime);
// A stored password (non-empty) admits only exactly the same password: 0 or 4.
int CheckPassword(const BaseString& stored, const char* given);
// Password, VIN and comment records into the document.
int ReadLeadingTexts(LogRecordReader& in, LogDocument& document, const char* password);
int ReadFrameArrayHeader(LogRecordReader& in, uint32_t* count);
// A frame header into the frame's flags and time.
int ReadFrameHeader(LogRecordReader& in, LogFrame& frame, uint32_t* valueCount);
// The property list and its properties, appended to the document.
int ReadProperties(LogRecordReader& in, LogDocument& document);
// The footer: 6, 8, or 11 when its checksum is not the sum of everything before it.
int ReadFooter(LogRecordReader& in);

}  // namespace logformat

#endif
