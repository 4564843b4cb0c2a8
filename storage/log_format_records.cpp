/*
 * Turns buffered stream bytes into log records and back, keeping the byte sum that the footer is
 * checked against. LogInput picks the stream, LogRecordReader hands out its bytes from a chunk
 * read ahead, and the shared functions check each record's tag before passing its fields to a
 * document, a frame or the caller. LogRecordWriter gathers output in a buffer until more bytes
 * need the room or Flush is called. Records must be read in stream order, as nothing seeks back,
 * with ReadFooter after everything the sum covers. A failed read can leave the document partly
 * filled.
 */
#include "storage/log_format_records.h"

#include <cstdlib>
#include <new>

#include "base/block_stream.h"
#include "base/byte_stream.h"
#include "base/text_conversion.h"
#include "storage/log_frame.h"

namespace logformat {

// The tags have no terminating NUL, so they are compared and copied as 4 bytes and cannot serve as
// C strings. The extern declarations in the header make these constants visible to other sources;
// a namespace-scope const is otherwise local to its own.
const char kTagFile[4] = {'K', 'S', 'T', 'L'};
const char kTagText[4] = {'U', 'T', 'F', '8'};
const char kTagFrames[4] = {'F', 'R', 'M', 'A'};
const char kTagFrame[4] = {'F', 'R', 'M', 'H'};
const char kTagValue[4] = {'P', 'I', 'D', 'V'};
const char kTagProperties[4] = {'N', 'V', 'S', 'H'};
const char kTagProperty[4] = {'U', 'N', 'V', 'H'};
const char kTagFooter[4] = {'L', 'O', 'G', 'F'};

namespace {

constexpr uint32_t kChunkSize = 64 * 1024;
constexpr uint32_t kWriteBufferSize = 64 * 1024;
// A text body is read in pieces of this size, so its buffer follows the bytes that arrive.
constexpr uint32_t kTextPiece = 1024 * 1024;
// A first text buffer of 100 bytes; a longer text grows it to its length + 16.
constexpr size_t kTextInitial = 100;
constexpr size_t kTextSlack = 16;
// The longest text a BaseString holds.
constexpr uint32_t kMaxTextLength = 0x7FFFFFF0u;
// Reservations when the stream cannot tell how much it holds, and at most in any case (a
// block stream's size is only what its trailer claims).
constexpr uint32_t kBlindReserve = 4096;
constexpr uint64_t kMaxReserve = 65536;

// A plain sum of unsigned bytes, so it comes out the same however the data is split into chunks.
uint32_t AddBytes(uint32_t sum, const uint8_t* p, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) sum += p[i];
    return sum;
}

}  // namespace

bool Progress(LogProgressCallback callback, void* user, double percent) {
    return !callback || callback(percent, user) != 0;
}

void FinalProgress(LogProgressCallback callback, void* user) {
    if (callback) callback(100.0, user);
}

// ---- LogInput ----------------------------------------------------------------------------------

LogInput::LogInput(ByteStream* source) : source_(source), stream_(nullptr) {
    int code = 0;
    if (source_) stream_ = WrapInputStream(source_, false, code);
}

void LogInput::Release() {
    // For anything but a block stream, stream_ is the caller's own source, which must be neither
    // closed nor deleted here. Clearing stream_ afterwards makes a second Release, such as the
    // destructor's, do nothing.
    if (stream_ && stream_ != source_) {
        stream_->Close();
        delete stream_;
    }
    stream_ = nullptr;
}

// ---- LogRecordReader ---------------------------------------------------------------------------

LogRecordReader::LogRecordReader(ByteStream* stream)
    : stream_(stream),
      chunk_(static_cast<uint8_t*>(std::malloc(kChunkSize))),
      chunkUsed_(0),
      chunkFill_(0),
      ended_(stream == nullptr || chunk_ == nullptr),
      sum_(0),
      left_(-1),
      delivered_(0),
      text_(static_cast<char*>(std::malloc(kTextInitial))),
      textCapacity_(text_ ? kTextInitial : 0) {
    if (ended_) return;
    // A block stream knows its plain size from its trailer and is read from its start; any
    // other stream is read from where it stands.
    int64_t size = -1;
    // On this return left_ stays -1: Exceeds then rejects nothing and Plausible falls back to its
    // fixed bound.
    if (stream_->GetSize(size) != 0 || size < 0) return;
    if (stream_->GetKind() == kStreamKindBlock) {
        left_ = size;
        return;
    }
    // A 1,000-byte stream standing at position 200 gives a left_ of 800.
    int64_t position = 0;
    if (stream_->Tell(position) == 0 && position >= 0 && position <= size) left_ = size - position;
}

LogRecordReader::~LogRecordReader() {
    std::free(chunk_);
    std::free(text_);
}

// Replaces the chunk, so it may be called only when every byte in it has been handed out. A stream
// of 100,000 bytes gives 65,536, then 34,464; that short count sets ended_, and the next call
// answers false without touching the stream.
bool LogRecordReader::Fill() {
    if (ended_) return false;
    uint32_t count = 0;
    int rc = stream_->Read(chunk_, kChunkSize, count);
    // A short count is the end of what the stream can give: a block stream delivers the
    // blocks before a bad one that way, and reading on would skip the bad block's bytes.
    ended_ = rc != 0 || count < kChunkSize;
    if (rc != 0 || count == 0) return false;
    chunkUsed_ = 0;
    chunkFill_ = count;
    return true;
}

// Meaningful only when left_ is not -1, which callers check first. The comparison before the
// subtraction gives 0, not a wrapped huge number, if the stream delivers more than the size it
// stated.
uint64_t LogRecordReader::Remaining() const {
    uint64_t left = static_cast<uint64_t>(left_);
    return delivered_ < left ? left - delivered_ : 0;
}

bool LogRecordReader::Exceeds(uint64_t length) const { return left_ >= 0 && length > Remaining(); }

int LogRecordReader::Take(void* data, uint32_t length, bool summed) {
    uint8_t* out = static_cast<uint8_t*>(data);
    while (length > 0) {
        // A record may straddle two chunks: with 10 bytes left, a 64-byte header takes those 10,
        // refills and takes 54 more. On failure the bytes already copied stay in data and in the
        // sum.
        if (chunkUsed_ == chunkFill_ && !Fill()) return kLogReadError;
        uint32_t take = chunkFill_ - chunkUsed_;
        if (take > length) take = length;
        const uint8_t* from = chunk_ + chunkUsed_;
        std::memcpy(out, from, take);
        if (summed) sum_ = AddBytes(sum_, from, take);
        chunkUsed_ += take;
        delivered_ += take;
        out += take;
        length -= take;
    }
    return kLogOk;
}

int LogRecordReader::Read(void* data, uint32_t length) { return Take(data, length, true); }

int LogRecordReader::ReadUnsummed(void* data, uint32_t length) { return Take(data, length, false); }

int LogRecordReader::ReadText(BaseString& text) {
    uint8_t head[kTextHeadSize];
    int rc = Read(head, sizeof head);
    if (rc != 0) return rc;
    if (!HasTag(head, kTagText)) return kLogBadTag;
    uint32_t n = Get32(head + 4);
    // The length counts the NUL, so even an empty text has length 1 and 0 is never valid.
    if (n == 0) return kLogZeroLength;
    return ReadTextBody(n, text);
}

int LogRecordReader::ReadTextBody(uint32_t n, BaseString& text) {
    text.Clear();
    if (n == 0) return kLogZeroLength;
    // More than the stream still holds is a short read, known before anything is allocated.
    if (Exceeds(n) || n > kMaxTextLength) return kLogReadError;
    uint32_t have = 0;
    while (have < n) {
        // A text of 2,500,000 bytes arrives in pieces of 1,048,576, 1,048,576 and 402,848, and the
        // buffer grows before each piece only as far as that piece needs.
        uint32_t piece = n - have < kTextPiece ? n - have : kTextPiece;
        size_t needed = static_cast<size_t>(have) + piece;
        if (textCapacity_ < needed) {
            size_t grown = needed + kTextSlack;
            char* bigger = static_cast<char*>(std::realloc(text_, grown));
            // A failed realloc leaves the old block allocated, so text_ keeps its pointer until
            // the new one is known to be good, and the destructor still frees it.
            if (!bigger) return kLogReadError;
            text_ = bigger;
            textCapacity_ = grown;
        }
        int rc = Read(text_ + have, piece);
        if (rc != 0) return rc;
        have += piece;
    }
    // n is at least 1 here, so the index is valid. The conversion gets the length without the NUL,
    // and the kMaxTextLength check above keeps that within int32_t.
    if (text_[n - 1] != 0) return kLogTextNotTerminated;
    Utf8ToAnsiCore(text_, text, static_cast<int32_t>(n - 1));
    return kLogOk;
}

// The result is for reserving only; loops still have to run to the real count. With 64,000 bytes
// left and 32-byte items, a count of 1,000,000 gives 2,000.
uint32_t LogRecordReader::Plausible(uint32_t count, uint32_t minSize) const {
    uint64_t bound = kBlindReserve;
    if (left_ >= 0 && minSize > 0) bound = Remaining() / minSize;
    if (bound > kMaxReserve) bound = kMaxReserve;
    return count < bound ? count : static_cast<uint32_t>(bound);
}

// ---- LogRecordWriter ---------------------------------------------------------------------------

LogRecordWriter::LogRecordWriter(ByteStream* stream)
    : stream_(stream),
      buffer_(static_cast<uint8_t*>(std::malloc(kWriteBufferSize))),
      used_(0),
      error_(stream && buffer_ ? kLogOk : kLogWriteError),
      sum_(0) {}

// Frees the buffer without writing it: bytes not passed on by Flush are lost.
LogRecordWriter::~LogRecordWriter() { std::free(buffer_); }

int LogRecordWriter::Flush() {
    if (error_ != 0) return error_;
    if (used_ == 0) return kLogOk;
    uint32_t count = 0;
    int rc = stream_->Write(buffer_, used_, count);
    if (rc != 0 || count < used_) error_ = kLogWriteError;
    // The buffer is emptied even after a failure, when its bytes are dropped; error_ then stops
    // every later write.
    used_ = 0;
    return error_;
}

int LogRecordWriter::Put(const void* data, uint32_t length) {
    const uint8_t* in = static_cast<const uint8_t*>(data);
    while (length > 0 && error_ == 0) {
        // A full buffer is flushed only when more bytes follow, so a stream failure may show up in
        // a later call than the one that supplied the bytes, at the latest in Flush.
        if (used_ == kWriteBufferSize && Flush() != 0) break;
        uint32_t take = kWriteBufferSize - used_;
        if (take > length) take = length;
        std::memcpy(buffer_ + used_, in, take);
        used_ += take;
        in += take;
        length -= take;
    }
    return error_;
}

int LogRecordWriter::Write(const void* data, uint32_t length) {
    sum_ = AddBytes(sum_, static_cast<const uint8_t*>(data), length);
    return Put(data, length);
}

int LogRecordWriter::WriteUnsummed(const void* data, uint32_t length) { return Put(data, length); }

int LogRecordWriter::WriteText(const BaseString& text) {
    AnsiToUtf8Core(text.c_str(), utf8_, -1);
    // The text is converted first because the length in the head counts UTF-8 bytes, not narrow
    // characters. "abc" gives n = 4 and a record of 12 bytes.
    uint32_t n = static_cast<uint32_t>(utf8_.Length()) + 1;
    uint8_t head[kTextHeadSize];
    std::memcpy(head, kTagText, 4);
    Put32(head + 4, n);
    // The result can be ignored: error_ is kept, so the next Write reports a failure of this one.
    Write(head, sizeof head);
    return Write(utf8_.c_str(), n);  // with its NUL
}

// ---- shared reader pieces ----------------------------------------------------------------------

int ReadFileHeader(LogRecordReader& in, uint16_t* major, uint64_t* startTime) {
    uint8_t header[kFileHeaderSize];
    int rc = in.Read(header, sizeof header);
    if (rc != 0) return rc;
    // The outputs are set only after the tag matches. The header bytes not picked out below still
    // count in the sum, which is why the whole record is read.
    if (!HasTag(header, kTagFile)) return kLogBadTag;
    *major = Get16(header + 4);
    *startTime = Get64(header + 8);
    return kLogOk;
}

int CheckPassword(const BaseString& stored, const char* given) {
    if (stored.IsEmpty()) return kLogOk;
    // Reached only when the log has a password, so a missing one (null) is a mismatch. A log
    // without a password opens whatever the caller gives.
    if (!given || !stored.EqualsText(given)) return kLogPasswordMismatch;
    return kLogOk;
}

int ReadLeadingTexts(LogRecordReader& in, LogDocument& document, const char* password) {
    BaseString text;
    int rc = in.ReadText(text);
    if (rc != 0) return rc;
    // Checked before the VIN and comment are read, so a wrong password leaves the document
    // unchanged by this function.
    rc = CheckPassword(text, password);
    if (rc != 0) return rc;
    rc = in.ReadText(text);
    if (rc != 0) return rc;
    document.SetVin(text.c_str());
    rc = in.ReadText(text);
    if (rc != 0) return rc;
    document.SetComment(text.c_str());
    return kLogOk;
}

int ReadFrameArrayHeader(LogRecordReader& in, uint32_t* count) {
    uint8_t header[kFrameArrayHeaderSize];
    int rc = in.Read(header, sizeof header);
    if (rc != 0) return rc;
    // The count is passed on as the file states it, with no check against what the stream still
    // holds.
    if (!HasTag(header, kTagFrames)) return kLogBadTag;
    *count = Get32(header + 4);
    return kLogOk;
}

int ReadFrameHeader(LogRecordReader& in, LogFrame& frame, uint32_t* valueCount) {
    uint8_t header[kFrameHeaderSize];
    int rc = in.Read(header, sizeof header);
    if (rc != 0) return rc;
    if (!HasTag(header, kTagFrame)) return kLogBadTag;
    // The frame is changed only once the tag has matched. The 12 bytes after the value count are
    // read and summed but not used.
    frame.SetFlags(Get32(header + 4));
    frame.SetTime(Get64(header + 8));
    *valueCount = Get32(header + 16);
    return kLogOk;
}

int ReadProperties(LogRecordReader& in, LogDocument& document) {
    uint8_t header[kPropertyListHeaderSize];
    int rc = in.Read(header, sizeof header);
    if (rc != 0) return rc;
    if (!HasTag(header, kTagProperties)) return kLogBadTag;
    uint32_t count = Get32(header + 4);
    BaseString name;
    BaseString value;
    // The count reserves nothing, so one that is too large simply ends in a read error or a bad
    // tag. Properties added before a failure stay in the document.
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t head[kPropertyHeaderSize];
        rc = in.Read(head, sizeof head);
        if (rc != 0) return rc;
        if (!HasTag(head, kTagProperty)) return kLogBadTag;
        uint32_t nameLength = Get32(head + 4);
        uint32_t valueLength = Get32(head + 8);
        // Both lengths stand in the property's header and the bodies follow without text heads of
        // their own, hence ReadTextBody. A name "abc" with value "12" has lengths 4 and 3, 23
        // bytes with the header.
        if (nameLength == 0 || valueLength == 0) return kLogZeroLength;
        rc = in.ReadTextBody(nameLength, name);
        if (rc != 0) return rc;
        rc = in.ReadTextBody(valueLength, value);
        if (rc != 0) return rc;
        document.AddExtraInfo(name.c_str(), value.c_str());
    }
    return kLogOk;
}

int ReadFooter(LogRecordReader& in) {
    uint32_t sum = in.Sum();
    uint8_t footer[kFooterSize];
    // Read without summing, since the stored checksum cannot cover the record that holds it.
    int rc = in.ReadUnsummed(footer, sizeof footer);
    if (rc != 0) return rc;
    if (!HasTag(footer, kTagFooter)) return kLogBadTag;
    // A mismatch is found only now, when the earlier records are already in the document, so the
    // caller must look at this result before using what was read.
    return Get32(footer + 4) == sum ? kLogOk : kLogChecksumMismatch;
}

}  // namespace logformat
