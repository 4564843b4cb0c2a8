// Block streams: the container of the program's document, settings, log and report files.
//
// Layout (version 2, numbers little-endian): a 64-byte file header ("KSTF", version 2), blocks
// of a 64-byte header ("KSTC", encoding type, plain size, encoded size, sequence number)
// followed by the block's bytes encoded by the codec, and a 64-byte trailer (total plain
// bytes, block count, "KSTZ"). Each block holds up to 32,768 plain bytes. Version 1 (numbers
// big-endian, total in the file header) is read, never written.
//
// BlockStream is a ByteStream that writes this layout on top of another stream while the
// caller writes plain bytes, and reads it back as plain bytes. It is one-directional between
// attach and close; Seek, Tell and SetSize are not supported (3).
//
// A file opened by name for writing is written to a temporary file in the same folder and
// renamed over the target only when Close has written everything, so a failed or abandoned
// write leaves the previous file as it was.
#ifndef ORV_BASE_BLOCK_STREAM_H
#define ORV_BASE_BLOCK_STREAM_H

#include <cstdint>

#include "base/base_string.h"
#include "base/byte_stream.h"
#include "base/codec.h"

class SafeFileWriter;

constexpr uint32_t kBlockStreamBlockSize = 32768;
constexpr uint32_t kBlockStreamHeaderSize = 64;
constexpr int kBlockStreamDefaultEncoding = 103;

// State and the version-1 reader. Not created on its own: BlockStream is.
class BlockStreamV1 : public ByteStream {
public:
    ~BlockStreamV1() override;
    BlockStreamV1(const BlockStreamV1&) = delete;
    BlockStreamV1& operator=(const BlockStreamV1&) = delete;

    int GetKind() const override { return kStreamKindBlock; }

protected:
    BlockStreamV1() = default;

    // Headers of a version-1 file from the inner stream's position 0: "KSTF", version 1,
    // byte 5 zero (else 53), the trailer magic (else 51); leaves the inner stream at offset 64.
    int ReadHeadersV1();
    // The total of a version-1 file, from its header.
    int64_t TotalFromHeaderV1() const;
    // Reads the next block into the buffer (version 1 or 2 by byteOrderBig). Its payload must
    // fit in what is left of the file (else 6) and decode into at most 32,768 bytes (else 54);
    // the header's plain size is ignored.
    int ReadNextBlock(bool byteOrderBig);
    // Reads exactly 64 bytes: the read's code, or 6 when fewer came.
    int ReadHeaderBytes(uint8_t out[64]);
    // Reads the last 64 bytes of the inner stream into trailer_ and notes its size, then
    // leaves the inner stream at offset 64, where the first block starts.
    int ReadTrailer();
    // Forgets the inner stream (deleting it when owned) and resets the state.
    void Detach();

    ByteStream* inner_ = nullptr;
    bool owned_ = false;
    bool reading_ = false;
    bool v1Active_ = false;
    uint8_t fileHeader_[64] = {};
    uint8_t trailer_[64] = {};
    uint8_t* buffer_ = nullptr;  // plain bytes of the current block
    uint32_t valid_ = 0;         // bytes of buffer_ in use
    uint32_t position_ = 0;      // next byte of buffer_ to deliver or fill
    int64_t total_ = 0;          // plain bytes delivered or accepted
    uint32_t blocks_ = 0;        // blocks written
    int encoding_ = kBlockStreamDefaultEncoding;
    CodecScratch scratch_;       // writing: the encoder's memory, reused from block to block
    int64_t innerPosition_ = 0;  // reading: where the inner stream stands
    int64_t innerSize_ = 0;      // reading: size of the inner stream
    SafeFileWriter* replacement_ = nullptr;  // writing by name: replaces the target on Close
};

// Writes version 2, reads versions 2 and 1.
class BlockStreamV2 : public BlockStreamV1 {
public:
    BlockStreamV2() = default;
    ~BlockStreamV2() override;

    // OpenWithEncoding with encoding 103.
    int Open(const BaseString& name, uint32_t access, uint32_t disposition) override;
    // 10 when nothing is attached. Writing: the pending block, then the trailer (the first
    // failing code, the stream staying attached); a file opened by name is then flushed,
    // closed and renamed over its target (on failure the temporary file is removed and the
    // target kept). Then detaches and resets; 0.
    int Close() override;
    int Read(void* buffer, uint32_t length, uint32_t& count) override;
    int Write(const void* buffer, uint32_t length, uint32_t& count) override;
    int Seek(int64_t offset, int origin) override;  // 3
    int Tell(int64_t& position) override;           // 3
    // Writing: plain bytes accepted so far. Reading: the total of the trailer (version 2;
    // 51 with size -1 when its magic is missing) or of the file header (version 1).
    int GetSize(int64_t& size) override;
    int SetSize(int64_t size) override;  // 3
    bool AtEnd() override;
    // Writing: the pending bytes as a block, then the inner stream's flush.
    int Flush() override;

    // Access 1 needs disposition 4, access 2 dispositions 1, 2 or 16 (else 13); other access
    // 12; 11 when attached. Opens a FileStream on the file and attaches it (owned).
    virtual int OpenWithEncoding(const BaseString& name, uint32_t access, uint32_t disposition,
                                 int encoding);
    // Closes the current state, then takes the stream: reading checks the headers (on failure
    // the stream is rewound to 0 and given back, deleted when owned), writing writes the file
    // header. 17 for a null stream.
    virtual int Attach(ByteStream* stream, bool owned, bool forReading, int encoding);
    // Drops the attached stream without completing a write: an owned inner stream is deleted
    // and a temporary file removed, so the target of a write by name stays as it was. Used
    // when a writer gives up, and by the destructor when Close could not finish.
    void Abandon();

protected:
    int ReadHeaders();
    int StartWriting(int encoding);
    int WriteFileHeader();
    int WriteBlock();
    int WriteTrailer();
    int ReadBlock();
    // The trailer's total: 12 when writing, 51 with -1 when the trailer magic is missing.
    int TotalFromTrailer(int64_t& total) const;
};

class BlockStream : public BlockStreamV2 {
public:
    BlockStream() = default;
    ~BlockStream() override;
};

// Opens a file for reading: a block-stream file as a BlockStream, any other file as a plain
// FileStream. Null for an unsupported block-stream version (53) or when the file cannot be
// opened; code is the last open's code.
ByteStream* OpenInputFile(const BaseString& name, int& code);

// A BlockStream reading from stream (not owned: the caller deletes the input after the
// wrapper) when stream holds a block stream; the input itself, rewound to 0, when it holds
// anything else; null for an unsupported version (53; the input deleted when asked).
ByteStream* WrapInputStream(ByteStream* stream, bool deleteInputOnFailure, int& code);

// Called before each piece of WriteBufferToFile with the fraction written so far (0 to 1),
// and with 1 once the file is complete.
typedef void (*WriteProgressCallback)(double fraction);

// Writes size bytes to a new or replaced file: plain with encoding 0, else a block stream
// with that encoding. 0; 2 when the file cannot be opened; 4 when a write (or completing the
// file) fails, the previous file then left as it was.
int WriteBufferToFile(const BaseString& name, const void* data, uint32_t size, int encoding,
                      WriteProgressCallback progress);

#endif
