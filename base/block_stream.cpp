/*
 * Frames plain bytes into encoded blocks on top of another ByteStream and turns them back. A
 * single buffer_ serves either direction: when writing, position_ marks how far it is filled; when
 * reading, valid_ bounds the decoded bytes and position_ marks how many were delivered. Attach
 * fixes the direction and handles the headers, after which Read fetches a block whenever the
 * buffer runs dry and Write emits one whenever more bytes meet a full buffer. Close must follow
 * writing, because it alone adds the trailer and puts a file written by name in place. The free
 * functions at the end choose between a block stream and a plain one.
 */
#include "base/block_stream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/codec.h"
#include "base/paths.h"
#include "base/safe_file_writer.h"

namespace {

// These arrays have no terminating zero, so they are compared and copied as exactly 4 bytes.
const uint8_t kFileMagic[4] = {'K', 'S', 'T', 'F'};
const uint8_t kBlockMagic[4] = {'K', 'S', 'T', 'C'};
const uint8_t kTrailerMagic[4] = {'K', 'S', 'T', 'Z'};

// Each shifted byte is widened first, so a high top byte cannot run into the sign bit of an int.
// Working byte by byte also makes the host's byte order and the alignment of p irrelevant: 00 80
// 00 00 read with big false gives 0x80 << 8 = 32768.
uint32_t Get32(const uint8_t* p, bool big) {
    return big ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
               : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

uint64_t Get64(const uint8_t* p, bool big) {
    return big ? uint64_t(Get32(p, true)) << 32 | Get32(p + 4, true)
               : uint64_t(Get32(p + 4, false)) << 32 | Get32(p, false);
}

// Little-endian only, since version 2 is the only layout written; the big-endian branch exists
// just in the getters.
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void Put64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// A write of exactly length bytes: the stream's code, or 7 when it took fewer.
int WriteAll(ByteStream* stream, const void* data, uint32_t length) {
    uint32_t count = 0;
    int rc = stream->Write(data, length, count);
    if (rc != 0) return rc;
    return count < length ? kStreamWriteError : 0;
}

}  // namespace

// ---- BlockStreamV1: state and the version-1 reader -----------------------------------------------

BlockStreamV1::~BlockStreamV1() { Detach(); }

// Leaves the state as freshly constructed apart from the header arrays and scratch_, and may run
// again on an already detached stream, as the base destructor does. In a write by name inner_ lies
// inside replacement_ and is not owned, so it is merely forgotten here and goes away with
// replacement_.
void BlockStreamV1::Detach() {
    if (owned_) delete inner_;
    inner_ = nullptr;
    owned_ = false;
    reading_ = false;
    v1Active_ = false;
    FreeCodecBuffer(buffer_);
    buffer_ = nullptr;
    valid_ = 0;
    position_ = 0;
    total_ = 0;
    blocks_ = 0;
    encoding_ = kBlockStreamDefaultEncoding;
    innerPosition_ = 0;
    innerSize_ = 0;
    delete replacement_;  // cancels an uncommitted replacement
    replacement_ = nullptr;
}

int BlockStreamV1::ReadHeaderBytes(uint8_t out[64]) {
    uint32_t count = 0;
    int rc = inner_->Read(out, kBlockStreamHeaderSize, count);
    // Counted before the code is examined, so innerPosition_ stays true after a short read too.
    innerPosition_ += count;
    if (rc != 0) return rc;
    return count < kBlockStreamHeaderSize ? kStreamReadError : 0;
}

// Needs a seekable inner stream. The size is derived from the trailer's offset: in a 1000-byte
// file Tell gives 936, and 936 + 64 = 1000. The magic is not checked here; that is left to the
// callers.
int BlockStreamV1::ReadTrailer() {
    int rc = inner_->Seek(-int64_t(kBlockStreamHeaderSize), kSeekEnd);
    if (rc != 0) return rc;
    int64_t trailerAt = 0;
    rc = inner_->Tell(trailerAt);
    if (rc != 0) return rc;
    innerSize_ = trailerAt + kBlockStreamHeaderSize;
    innerPosition_ = trailerAt;
    rc = ReadHeaderBytes(trailer_);
    if (rc != 0) return rc;
    rc = inner_->Seek(kBlockStreamHeaderSize, kSeekBegin);
    if (rc != 0) return rc;
    innerPosition_ = kBlockStreamHeaderSize;
    return 0;
}

int BlockStreamV1::ReadHeadersV1() {
    int rc = ReadHeaderBytes(fileHeader_);
    if (rc != 0) return rc;
    if (memcmp(fileHeader_, kFileMagic, 4) != 0) return kStreamBadHeaderMagic;
    if (fileHeader_[4] != 1 || fileHeader_[5] != 0) return kStreamBadVersion;
    rc = ReadTrailer();
    if (rc != 0) return rc;
    return memcmp(trailer_ + 60, kTrailerMagic, 4) == 0 ? 0 : kStreamBadTrailerMagic;
}

int64_t BlockStreamV1::TotalFromHeaderV1() const {
    return static_cast<int64_t>(Get64(fileHeader_ + 8, true));
}

// Called once the current block is used up. After the last block the next 64 bytes are the
// trailer, which as written here starts with zero bytes, so the magic test below is what stops
// reading.
int BlockStreamV1::ReadNextBlock(bool byteOrderBig) {
    uint8_t header[kBlockStreamHeaderSize];
    int rc = ReadHeaderBytes(header);
    if (rc != 0) return rc;
    if (memcmp(header, kBlockMagic, 4) != 0) return kStreamBadBlockMagic;
    // The plain-size and sequence fields are not trusted: a block is what its payload decodes
    // to. Its payload cannot reach past the end of the file, refused before any allocation.
    uint32_t encodedSize = Get32(header + 12, byteOrderBig);
    // The subtraction is done in signed 64 bits and cannot wrap. For the first block of a
    // 1000-byte file innerPosition_ is 128, so 872 bytes remain and a claimed size of 873 is
    // refused.
    if (encodedSize > innerSize_ - innerPosition_) return kStreamReadError;
    // malloc(0) may return null, so one byte is requested for an empty payload; null then means
    // only that memory ran out.
    uint8_t* payload = static_cast<uint8_t*>(malloc(encodedSize ? encodedSize : 1));
    if (!payload) return kStreamNoMemory;
    if (encodedSize > 0) {
        uint32_t count = 0;
        rc = inner_->Read(payload, encodedSize, count);
        innerPosition_ += count;
        if (rc != 0 || count < encodedSize) {
            free(payload);
            return kStreamReadError;
        }
    }
    // Byte 5 of the block header names the encoding, so encoding_ plays no part in reading and
    // blocks of one file may differ.
    uint8_t* plain = nullptr;
    uint32_t plainLength = 0;
    // Never more than one block of plain bytes, whatever the header says: a payload that
    // inflates beyond it is refused without growing the buffer further.
    rc = DecodeData(payload, encodedSize, &plain, &plainLength, header[5], kBlockStreamBlockSize);
    free(payload);
    if (rc != 0) return kStreamDecodeFailed;
    // The old block is released only once the new one has decoded, so a failure leaves buffer_,
    // valid_ and position_ consistent with each other.
    FreeCodecBuffer(buffer_);
    buffer_ = plain;
    valid_ = plainLength;
    position_ = 0;
    return 0;
}

// ---- BlockStreamV2 -------------------------------------------------------------------------------

BlockStreamV2::~BlockStreamV2() {
    // A writing stream still writes its last block and trailer; if that fails the write is
    // dropped, never left half-done under the target's name.
    if (inner_) {
        Close();
        // Close detaches on success and also after a failed commit, so inner_ is still set only
        // when the last block or the trailer could not be written.
        if (inner_) Abandon();
    }
}

int BlockStreamV2::Open(const BaseString& name, uint32_t access, uint32_t disposition) {
    return OpenWithEncoding(name, access, disposition, kBlockStreamDefaultEncoding);
}

int BlockStreamV2::OpenWithEncoding(const BaseString& name, uint32_t access, uint32_t disposition,
                                    int encoding) {
    if (inner_) return kStreamAlreadyOpen;
    if (access == kStreamRead) {
        if (disposition != kStreamOpenExisting) return kStreamBadDisposition;
        FileStream* file = new (std::nothrow) FileStream;
        if (!file) return kStreamNoMemory;
        int rc = file->Open(name, access, disposition);
        if (rc != 0) {
            delete file;
            return rc;
        }
        // Ownership passes with this call: if the headers are refused, Attach deletes file itself.
        return Attach(file, true, true, encoding);
    }
    if (access != kStreamWrite) return kStreamAccessDenied;
    if (disposition != kStreamCreateNew && disposition != kStreamCreateAlways &&
        disposition != kStreamTruncateExisting)
        return kStreamBadDisposition;
    // The dispositions speak of the target; the bytes go to a temporary file beside it.
    if (disposition == kStreamCreateNew && FileExists(name)) return kStreamFileExists;
    if (disposition == kStreamTruncateExisting && !FileExists(name)) return kStreamFileMissing;
    SafeFileWriter* replacement = new (std::nothrow) SafeFileWriter;
    if (!replacement) return kStreamNoMemory;
    if (replacement->Begin(name.c_str()) != SafeWriteStatus::kOk) {
        delete replacement;
        return kStreamCreateFailed;
    }
    // Attached as not owned because the stream belongs to replacement. A failed Attach has already
    // dropped its pointer, so replacement can then be deleted.
    int rc = Attach(&replacement->Stream(), false, false, encoding);
    if (rc != 0) {
        delete replacement;
        return rc;
    }
    // Stored only after Attach succeeded. Were it set earlier, the Detach inside a failing Attach
    // would delete it and the delete above would do so a second time.
    replacement_ = replacement;
    return 0;
}

int BlockStreamV2::Attach(ByteStream* stream, bool owned, bool forReading, int encoding) {
    if (inner_) {
        Close();
        if (inner_) Abandon();
    }
    // Tested after the old stream was closed, so attaching null still ends the current one.
    if (!stream) return kStreamBadArguments;
    inner_ = stream;
    owned_ = owned;
    reading_ = forReading;
    int rc = forReading ? ReadHeaders() : StartWriting(encoding);
    if (rc != 0) {
        // Must come before Detach, which forgets or deletes inner_. WrapInputStream relies on this
        // rewind to hand the stream back as plain bytes.
        if (forReading) inner_->Seek(0, kSeekBegin);
        Detach();
    }
    return rc;
}

// Unlike Close, drops the bytes pending in buffer_ and writes no trailer. inner_ is nulled first
// so that Detach, which still sees owned_ set, does not delete it again.
void BlockStreamV2::Abandon() {
    if (owned_) delete inner_;
    inner_ = nullptr;
    Detach();
}

int BlockStreamV2::ReadHeaders() {
    v1Active_ = false;
    int rc = ReadHeaderBytes(fileHeader_);
    if (rc != 0) return rc;
    if (memcmp(fileHeader_, kFileMagic, 4) != 0) return kStreamBadHeaderMagic;
    // A missing trailer magic does not fail the open in version 2, whereas ReadHeadersV1 refuses
    // it; here it shows up only when the total is asked for.
    if (fileHeader_[4] == 2) return ReadTrailer();
    // Not version 2: perhaps version 1, read from the start again.
    rc = inner_->Seek(0, kSeekBegin);
    if (rc != 0) return rc;
    innerPosition_ = 0;
    rc = ReadHeadersV1();
    // From here on this flag selects big-endian block headers and the total in the file header. A
    // version other than 1 or 2 also comes this way and gets its kStreamBadVersion from
    // ReadHeadersV1.
    v1Active_ = rc == 0;
    return rc;
}

int BlockStreamV2::StartWriting(int encoding) {
    int rc = WriteFileHeader();
    if (rc != 0) return rc;
    buffer_ = static_cast<uint8_t*>(malloc(kBlockStreamBlockSize));
    if (!buffer_) return kStreamNoMemory;
    valid_ = 0;
    position_ = 0;
    total_ = 0;
    blocks_ = 0;
    encoding_ = encoding;
    return 0;
}

// Holds no total, which is not known yet; it goes into the trailer, so writing never has to seek
// back.
int BlockStreamV2::WriteFileHeader() {
    memset(fileHeader_, 0, sizeof fileHeader_);
    memcpy(fileHeader_, kFileMagic, 4);
    fileHeader_[4] = 2;
    return WriteAll(inner_, fileHeader_, kBlockStreamHeaderSize);
}

int BlockStreamV2::WriteBlock() {
    if (!inner_) return kStreamNotOpen;
    if (reading_) return kStreamAccessDenied;
    // An empty block is refused, which is why Close and Flush test position_ before calling.
    if (position_ == 0) return kStreamNotSupported;
    const uint8_t* encoded = nullptr;
    uint32_t encodedSize = 0;
    if (EncodeDataReusing(buffer_, position_, &scratch_, &encoded, &encodedSize, encoding_) != 0)
        return kStreamEncodeFailed;
    uint8_t header[kBlockStreamHeaderSize] = {};
    memcpy(header, kBlockMagic, 4);
    header[5] = static_cast<uint8_t>(encoding_);
    Put32(header + 8, position_);
    Put32(header + 12, encodedSize);
    Put32(header + 16, blocks_++);
    int rc = WriteAll(inner_, header, kBlockStreamHeaderSize);
    if (rc == 0) rc = WriteAll(inner_, encoded, encodedSize);
    if (rc != 0) return rc;
    // Reset only after header and payload were both accepted; on failure the plain bytes are still
    // pending in buffer_.
    position_ = 0;
    return 0;
}

int BlockStreamV2::WriteTrailer() {
    memset(trailer_, 0, sizeof trailer_);
    Put64(trailer_ + 48, static_cast<uint64_t>(total_));
    Put32(trailer_ + 56, blocks_);
    memcpy(trailer_ + 60, kTrailerMagic, 4);
    return WriteAll(inner_, trailer_, kBlockStreamHeaderSize);
}

// Blocks of both versions share one layout and differ only in the byte order of their numbers.
int BlockStreamV2::ReadBlock() { return ReadNextBlock(v1Active_); }

int BlockStreamV2::TotalFromTrailer(int64_t& total) const {
    if (!reading_) return kStreamAccessDenied;
    if (memcmp(trailer_ + 60, kTrailerMagic, 4) != 0) {
        total = -1;
        return kStreamBadTrailerMagic;
    }
    total = static_cast<int64_t>(Get64(trailer_ + 48, false));
    return 0;
}

int BlockStreamV2::Close() {
    if (!inner_) return kStreamNotOpen;
    if (!reading_) {
        int rc = position_ > 0 ? WriteBlock() : 0;
        if (rc == 0) rc = WriteTrailer();
        if (rc != 0) return rc;  // still attached: the caller may try again or abandon
        if (replacement_) {
            // The document is complete: now it may replace the target.
            const SafeWriteStatus status = replacement_->Commit();
            // Has to follow Commit, since deleting replacement_ before that would cancel the
            // write. The stream ends up detached even if the commit failed, so that failure cannot
            // be retried through Close, unlike one in the last block or trailer.
            Detach();
            if (status == SafeWriteStatus::kOk) return 0;
            return status == SafeWriteStatus::kWriteFailed ? kStreamFlushFailed
                                                           : kStreamCreateFailed;
        }
    }
    Detach();
    return 0;
}

int BlockStreamV2::Read(void* buffer, uint32_t length, uint32_t& count) {
    count = 0;
    if (!inner_) return kStreamNotOpen;
    if (!reading_) return kStreamAccessDenied;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t remaining = length;
    int rc = 0;
    // With 10 bytes left in the buffer and 15 wanted, the first pass takes 10, ReadBlock refills,
    // and the second pass takes 5. After Attach valid_ and position_ are both 0, so the first pass
    // fetches a block at once.
    while (remaining > 0) {
        uint32_t available = valid_ - position_;
        uint32_t take = available < remaining ? available : remaining;
        if (take > 0) {
            memcpy(out + count, buffer_ + position_, take);
            position_ += take;
            count += take;
            remaining -= take;
        }
        if (remaining == 0) break;
        rc = ReadBlock();
        if (rc != 0) break;
    }
    total_ += count;
    // A code met after some bytes were delivered gives way to a short count; it is returned only
    // when nothing was delivered. Callers therefore have to look at count as well.
    return count > 0 ? 0 : rc;
}

int BlockStreamV2::Write(const void* buffer, uint32_t length, uint32_t& count) {
    count = 0;
    if (!inner_) return kStreamNotOpen;
    if (reading_) return kStreamAccessDenied;
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    uint32_t remaining = length;
    while (remaining > 0) {
        // Writing 40,000 bytes to an empty buffer takes 32,768, emits a block, then keeps 7,232
        // pending. If an earlier call filled the buffer exactly, room is 0, nothing is copied, and
        // the waiting block goes out first.
        uint32_t room = kBlockStreamBlockSize - position_;
        uint32_t take = room < remaining ? room : remaining;
        memcpy(buffer_ + position_, in + count, take);
        position_ += take;
        count += take;
        total_ += take;
        remaining -= take;
        if (remaining == 0) break;  // a buffer filled exactly waits for more, a Flush or the Close
        int rc = WriteBlock();
        // count and total_ already include the bytes still held in buffer_, so they tell what was
        // accepted, not what reached the inner stream.
        if (rc != 0) return rc;
    }
    return 0;
}

int BlockStreamV2::Seek(int64_t, int) { return kStreamNotSupported; }
int BlockStreamV2::Tell(int64_t&) { return kStreamNotSupported; }
int BlockStreamV2::SetSize(int64_t) { return kStreamNotSupported; }

int BlockStreamV2::GetSize(int64_t& size) {
    if (!inner_) return kStreamNotOpen;
    if (!reading_) {
        size = total_;
        return 0;
    }
    if (v1Active_) {
        size = TotalFromHeaderV1();
        return 0;
    }
    return TotalFromTrailer(size);
}

bool BlockStreamV2::AtEnd() {
    if (!inner_ || !reading_) return true;
    int64_t total = 0;
    if (v1Active_)
        total = TotalFromHeaderV1();
    else if (TotalFromTrailer(total) != 0)
        return true;
    // total_ counts delivered bytes, so decoded bytes still waiting in buffer_ keep this false. A
    // file with a total of 0 is at its end before any block is read.
    return total_ >= total;
}

// Ends the current block early: 100 pending bytes become a block of their own with a full 64-byte
// header, so frequent calls enlarge the file. No trailer is written, and in a write by name the
// bytes reach only the temporary file.
int BlockStreamV2::Flush() {
    if (!inner_ || reading_) return 0;
    if (position_ > 0) {
        int rc = WriteBlock();
        if (rc != 0) return rc;
    }
    return inner_->Flush();
}

BlockStream::~BlockStream() = default;

// ---- free functions ------------------------------------------------------------------------------

ByteStream* OpenInputFile(const BaseString& name, int& code) {
    BlockStream* block = new (std::nothrow) BlockStream;
    if (!block) {
        code = kStreamNoMemory;
        return nullptr;
    }
    code = block->Open(name, kStreamRead, kStreamOpenExisting);
    if (code == 0) return block;
    delete block;
    // Any other failure, a missing file included, goes on to the plain open below, whose code
    // replaces this one.
    if (code == kStreamBadVersion) return nullptr;
    // Not a block-stream file: read it as it is.
    FileStream* file = new (std::nothrow) FileStream;
    if (!file) {
        code = kStreamNoMemory;
        return nullptr;
    }
    code = file->Open(name, kStreamRead, kStreamOpenExisting);
    if (code == 0) return file;
    delete file;
    return nullptr;
}

ByteStream* WrapInputStream(ByteStream* stream, bool deleteInputOnFailure, int& code) {
    if (!stream) {
        code = kStreamBadArguments;
        return nullptr;
    }
    BlockStream* block = new (std::nothrow) BlockStream;
    if (!block) {
        code = kStreamNoMemory;
        return nullptr;
    }
    code = block->Attach(stream, false, true, kBlockStreamDefaultEncoding);
    if (code == 0) return block;
    // The failed Attach has already let go of stream, so deleting the wrapper does not touch it.
    delete block;
    if (code == kStreamBadVersion) {
        if (deleteInputOnFailure) delete stream;
        return nullptr;
    }
    // code keeps the nonzero result of Attach here, so the caller must judge by the returned
    // pointer, not by code.
    return stream;  // rewound by the failed attach: plain bytes
}

int WriteBufferToFile(const BaseString& name, const void* data, uint32_t size, int encoding,
                      WriteProgressCallback progress) {
    constexpr int kOpenFailed = 2, kWriteFailed = 4;
    constexpr uint32_t kPiece = 4096;
    if (!data && size > 0) return kWriteFailed;
    // Both kinds write a temporary file and put it in place only when it is complete.
    BlockStream* block = nullptr;
    SafeFileWriter plain;
    if (encoding == 0) {
        if (plain.Begin(name.c_str()) != SafeWriteStatus::kOk) return kOpenFailed;
    } else {
        block = new (std::nothrow) BlockStream;
        if (!block) return kOpenFailed;
        if (block->OpenWithEncoding(name, kStreamWrite, kStreamCreateAlways, encoding) != 0) {
            delete block;
            return kOpenFailed;
        }
    }
    ByteStream* stream = block ? static_cast<ByteStream*>(block) : &plain.Stream();
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // With size 0 the loop is skipped, which also avoids dividing by zero below, yet the file is
    // still created; as a block stream it is header plus trailer, 128 bytes.
    for (uint32_t written = 0; written < size;) {
        // For 10,000 bytes this reports 0, 0.4096 and 0.8192; the final 1.0 comes only after the
        // file is in place.
        if (progress) progress(static_cast<double>(written) / size);
        // Comparing what remains, instead of written + kPiece, cannot overflow for sizes near the
        // 32-bit limit.
        uint32_t piece = size - written < kPiece ? size - written : kPiece;
        if (WriteAll(stream, bytes + written, piece) != 0) {
            if (block) {
                // Needed before the delete: the destructor would otherwise call Close, which could
                // complete the cut-off document and put it over the target.
                block->Abandon();
                delete block;
            }
            return kWriteFailed;  // plain's destructor removes its temporary file
        }
        written += piece;
    }
    int rc;
    if (block) {
        rc = block->Close();
        // Keeps the destructor from trying Close once more; after a failed commit the stream is
        // already detached and this changes nothing.
        if (rc != 0) block->Abandon();
        delete block;
    } else {
        rc = plain.Commit() == SafeWriteStatus::kOk ? 0 : kWriteFailed;
    }
    if (rc != 0) return kWriteFailed;
    if (progress) progress(1.0);
    return 0;
}
