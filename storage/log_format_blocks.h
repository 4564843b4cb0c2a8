// The container of a written log: a version-2 block-stream file of zlib blocks, put together
// from pieces written out of order.
//
// The 4.0 writer learns the PID descriptions, which come before the frames in the file, only
// while it walks the frames. So it encodes the frames into blocks of a spool (a temporary
// file) as it goes, then writes the container: the file header, the blocks of the head
// records (ending with the descriptions), the spool's blocks renumbered to follow them, the
// blocks of the tail records and the trailer. Every block holds at most 32,768 plain bytes,
// so any block-stream reader reads the result as one stream; only the block boundaries differ
// from those of a BlockStream writing the same bytes in one go.
//
// Blocks are compressed on worker threads while the caller goes on producing bytes, and are
// written in order.
#ifndef ORV_STORAGE_LOG_FORMAT_BLOCKS_H
#define ORV_STORAGE_LOG_FORMAT_BLOCKS_H

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "base/byte_stream.h"

namespace logformat {

// A write-only stream that cuts what it is given into blocks, encodes them and writes each
// (a 64-byte block header, then the encoded bytes) to the sink, numbered from a first
// sequence number.
class LogBlockEncoder : public ByteStream {
public:
    // workers 0 encodes on the caller's thread.
    LogBlockEncoder(ByteStream* sink, int encoding, uint32_t firstSequence, unsigned workers);
    ~LogBlockEncoder() override;
    LogBlockEncoder(const LogBlockEncoder&) = delete;
    LogBlockEncoder& operator=(const LogBlockEncoder&) = delete;

    // Takes all bytes (count = length) unless a block could not be encoded or written: then
    // 55 or 7, and every later call fails the same way.
    int Write(const void* buffer, uint32_t length, uint32_t& count) override;
    // Encodes the last partial block and writes every block still pending: 0 or the first
    // error. Nothing may be written afterwards.
    int Finish();

    uint32_t NextSequence() const { return sequence_; }
    uint64_t PlainBytes() const { return plainBytes_; }

    // A write-only stream: the rest is not supported (3).
    int Open(const BaseString&, uint32_t, uint32_t) override { return kStreamNotSupported; }
    int Close() override { return Finish(); }
    int Read(void*, uint32_t, uint32_t& count) override {
        count = 0;
        return kStreamNotSupported;
    }
    int Seek(int64_t, int) override { return kStreamNotSupported; }
    int Tell(int64_t&) override { return kStreamNotSupported; }
    int SetSize(int64_t) override { return kStreamNotSupported; }
    bool AtEnd() override { return true; }
    int Flush() override { return 0; }

private:
    struct Job;

    // Hands the filled block to a worker (or encodes it), then writes what is done in order.
    int Submit();
    // Writes finished jobs from the front; with wait, waits until none is left in flight.
    int Drain(bool waitForAll);
    int WriteJob(Job& job);
    void Work();
    void StopWorkers();

    ByteStream* sink_;
    int encoding_;
    uint32_t sequence_;
    uint64_t plainBytes_;
    int error_;
    std::vector<uint8_t> block_;  // plain bytes of the block being filled
    std::deque<Job*> inFlight_;   // in block order, owned
    std::deque<Job*> queue_;      // waiting for a worker (also in inFlight_)
    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable jobDone_;
    bool stopping_;
    std::vector<std::thread> workers_;
};

// The 64-byte file header of a version-2 block stream: 0 or 7.
int WriteContainerHeader(ByteStream* sink);
// The 64-byte trailer with the total of plain bytes and the block count: 0 or 7.
int WriteContainerTrailer(ByteStream* sink, uint64_t plainBytes, uint32_t blocks);
// Copies the blocks of a spool (read from its start) to sink, adding sequenceOffset to each
// block's number: 0, 6 when the spool cannot be read back, 7 when sink fails.
int CopyBlocks(ByteStream* spool, ByteStream* sink, uint32_t sequenceOffset, uint32_t* blocks);

// The number of encoding workers for a long write.
unsigned EncodingWorkers();

}  // namespace logformat

#endif
