/*
 * Compresses a byte stream block by block on worker threads and writes the blocks to a sink in
 * their original order, with functions for the container around them. Write fills block_; Submit
 * turns it into a Job and lists it in inFlight_ and, for the workers, in queue_. A worker encodes
 * what it takes from queue_, while Drain, on the caller's thread, writes jobs from the front of
 * inFlight_. mutex_ guards both lists, the done marks and stopping_; the sink and error_ stay with
 * the caller's thread. Finish has to come last, since the destructor drops blocks not yet written.
 */
#include "storage/log_format_blocks.h"

#include <cstring>

#include "base/block_stream.h"
#include "base/codec.h"
#include "storage/log_format_records.h"

namespace logformat {

namespace {

constexpr uint32_t kBlockHeader = 64;
// Blocks waiting or being encoded per worker before the producer waits.
constexpr size_t kInFlightPerWorker = 4;
constexpr unsigned kMaxWorkers = 4;

int WriteAll(ByteStream* sink, const void* data, uint32_t length) {
    uint32_t count = 0;
    int rc = sink->Write(data, length, count);
    return rc != 0 || count < length ? kLogWriteError : kLogOk;
}

int ReadAll(ByteStream* source, void* data, uint32_t length) {
    uint32_t count = 0;
    int rc = source->Read(data, length, count);
    return rc != 0 || count < length ? kLogReadError : kLogOk;
}

}  // namespace

// Owned through inFlight_; the pointer in queue_ is only borrowed. From leaving queue_ until done
// is set, the job belongs to one worker, afterwards to the caller's thread again.
struct LogBlockEncoder::Job {
    uint32_t sequence = 0;
    std::vector<uint8_t> plain;
    uint8_t* encoded = nullptr;
    uint32_t encodedLength = 0;
    int rc = 0;
    bool done = false;
    ~Job() { FreeCodecBuffer(encoded); }
};

LogBlockEncoder::LogBlockEncoder(ByteStream* sink, int encoding, uint32_t firstSequence,
                                 unsigned workers)
    : sink_(sink),
      encoding_(encoding),
      sequence_(firstSequence),
      plainBytes_(0),
      error_(sink ? kLogOk : kLogWriteError),
      stopping_(false) {
    block_.reserve(kBlockStreamBlockSize);
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back(&LogBlockEncoder::Work, this);
}

LogBlockEncoder::~LogBlockEncoder() {
    // Joined before the jobs are deleted, because a worker may still be encoding one of them.
    StopWorkers();
    for (Job* job : inFlight_) delete job;
}

void LogBlockEncoder::StopWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& worker : workers_) worker.join();
    // Emptied so that the destructor's call after Finish finds no thread to join a second time.
    workers_.clear();
}

void LogBlockEncoder::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        workAvailable_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, nothing left to do
        Job* job = queue_.front();
        queue_.pop_front();
        // Encoding runs unlocked; under the mutex the workers would take turns instead of
        // compressing side by side.
        lock.unlock();
        int rc = EncodeData(job->plain.data(), static_cast<uint32_t>(job->plain.size()),
                            &job->encoded, &job->encodedLength, encoding_);
        lock.lock();
        job->rc = rc;
        job->done = true;
        jobDone_.notify_all();
    }
}

int LogBlockEncoder::Write(const void* buffer, uint32_t length, uint32_t& count) {
    count = 0;
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    while (length > 0 && error_ == 0) {
        // With 32,000 bytes in block_, a write of 1,000 puts 768 into it, submits the full block
        // and starts the next one with the other 232.
        uint32_t room = kBlockStreamBlockSize - static_cast<uint32_t>(block_.size());
        uint32_t take = length < room ? length : room;
        block_.insert(block_.end(), in, in + take);
        in += take;
        length -= take;
        count += take;
        plainBytes_ += take;
        if (block_.size() == kBlockStreamBlockSize) Submit();
    }
    return error_;
}

int LogBlockEncoder::Submit() {
    Job* job = new Job;
    job->sequence = sequence_++;
    // The swap hands the bytes over without a copy and leaves block_ empty and without capacity,
    // hence the new reserve.
    job->plain.swap(block_);
    block_.reserve(kBlockStreamBlockSize);
    if (workers_.empty()) {
        job->rc = EncodeData(job->plain.data(), static_cast<uint32_t>(job->plain.size()),
                             &job->encoded, &job->encodedLength, encoding_);
        job->done = true;
        inFlight_.push_back(job);
    } else {
        std::lock_guard<std::mutex> lock(mutex_);
        inFlight_.push_back(job);
        queue_.push_back(job);
        workAvailable_.notify_one();
    }
    return Drain(false);
}

int LogBlockEncoder::WriteJob(Job& job) {
    if (job.rc != 0) return kStreamEncodeFailed;
    uint8_t header[kBlockHeader] = {};
    std::memcpy(header, "KSTC", 4);
    header[5] = static_cast<uint8_t>(encoding_);
    Put32(header + 8, static_cast<uint32_t>(job.plain.size()));
    Put32(header + 12, job.encodedLength);
    Put32(header + 16, job.sequence);
    int rc = WriteAll(sink_, header, sizeof header);
    if (rc == 0 && job.encodedLength > 0) rc = WriteAll(sink_, job.encoded, job.encodedLength);
    return rc;
}

int LogBlockEncoder::Drain(bool waitForAll) {
    // With 4 workers the limit is 16: a 17th block in flight makes the caller wait for the oldest,
    // which bounds memory when encoding is slower than the producer.
    const size_t limit =
        waitForAll ? 0 : kInFlightPerWorker * (workers_.empty() ? 1 : workers_.size());
    for (;;) {
        Job* front = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (inFlight_.empty()) return error_;
            front = inFlight_.front();
            // Wait for the oldest block while too many are in flight; else take it if done.
            if (inFlight_.size() > limit) {
                jobDone_.wait(lock, [front] { return front->done; });
            } else if (!front->done) {
                return error_;
            }
            inFlight_.pop_front();
        }
        // Written without the mutex so that the workers can go on meanwhile. After an error the
        // remaining jobs are only deleted, so no block follows a failed one.
        if (error_ == 0) error_ = WriteJob(*front);
        delete front;
    }
}

int LogBlockEncoder::Finish() {
    // Input that is an exact multiple of the block size leaves block_ empty, and no empty block is
    // written. Drain runs even after an error, to release the jobs.
    if (error_ == 0 && !block_.empty()) Submit();
    int rc = Drain(true);
    StopWorkers();
    return rc;
}

int WriteContainerHeader(ByteStream* sink) {
    uint8_t header[kBlockHeader] = {};
    std::memcpy(header, "KSTF", 4);
    header[4] = 2;
    return WriteAll(sink, header, sizeof header);
}

int WriteContainerTrailer(ByteStream* sink, uint64_t plainBytes, uint32_t blocks) {
    uint8_t trailer[kBlockHeader] = {};
    Put64(trailer + 48, plainBytes);
    Put32(trailer + 56, blocks);
    std::memcpy(trailer + 60, "KSTZ", 4);
    return WriteAll(sink, trailer, sizeof trailer);
}

int CopyBlocks(ByteStream* spool, ByteStream* sink, uint32_t sequenceOffset, uint32_t* blocks) {
    *blocks = 0;
    int64_t size = 0;
    // The position found here is taken as the end of the blocks, so the spool must still stand
    // where its last write left it.
    if (spool->Tell(size) != 0 || spool->Seek(0, kSeekBegin) != 0) return kLogReadError;
    std::vector<uint8_t> payload;
    for (int64_t at = 0; at < size;) {
        uint8_t header[kBlockHeader];
        if (ReadAll(spool, header, sizeof header) != 0) return kLogReadError;
        uint32_t encoded = Get32(header + 12);
        // Only the sequence number changes; the encoded bytes are copied as they are. Blocks 0, 1
        // and 2 with an offset of 5 become 5, 6 and 7.
        Put32(header + 16, Get32(header + 16) + sequenceOffset);
        payload.resize(encoded);
        if (encoded > 0 && ReadAll(spool, payload.data(), encoded) != 0) return kLogReadError;
        if (WriteAll(sink, header, sizeof header) != 0) return kLogWriteError;
        if (encoded > 0 && WriteAll(sink, payload.data(), encoded) != 0) return kLogWriteError;
        at += kBlockHeader + encoded;
        ++*blocks;
    }
    return kLogOk;
}

unsigned EncodingWorkers() {
    // The core count may come back as 0, which gives 1 worker, as a single core does. 4 cores give
    // 3, leaving one for the producer; 8 give the maximum of 4.
    unsigned cores = std::thread::hardware_concurrency();
    unsigned workers = cores > 1 ? cores - 1 : 1;
    return workers < kMaxWorkers ? workers : kMaxWorkers;
}

}  // namespace logformat
