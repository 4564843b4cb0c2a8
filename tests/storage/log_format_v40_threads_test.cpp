// The 4.0 writer compresses its blocks on worker threads: logs written that way, also by
// several writers at once and when cancelled half-way, read back whole (run under
// ThreadSanitizer too).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/byte_stream.h"
#include "storage/log_format_blocks.h"
#include "storage/log_format_v40.h"
#include "tests/storage/log_format_fixture.h"

namespace {

using logtest::Bytes;

// Four threads write and read back their own log at the same time, so state shared between
// encoders would show up as a wrong log or as a sanitizer report. The sizes include a log of one
// frame and one with none.
TEST(LogFormatV40Threads, ConcurrentWritersEachWriteTheirLog) {
    const uint32_t sizes[] = {400, 250, 1, 0};
    // Sized before the threads start, so each thread assigns its own element without a lock and
    // the vector does not reallocate under them.
    std::vector<std::string> results(4);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value because the loop goes on changing it while the thread
        // runs.
        writers.emplace_back([t, &sizes, &results] {
            LogFileFormatV4 doc;
            logtest::FillSample(doc, sizes[t]);
            int rc = -1;
            Bytes file = logtest::WriteBytes(doc, &rc);
            LogFileFormatV4 back;
            int read = logtest::ReadBytes(back, file);
            results[t] = rc != kLogOk || read != kLogOk                    ? "failed"
                         : logtest::DumpLog(back) == logtest::DumpLog(doc) ? "equal"
                                                                           : "different";
        });
    }
    // Joining first makes the results complete and visible to this thread before they are
    // compared.
    for (std::thread& w : writers) w.join();
    for (int t = 0; t < 4; ++t) EXPECT_EQ(results[t], "equal") << sizes[t] << " frames";
}

// Cancelled while blocks are still being compressed: the workers stop and nothing leaks.
TEST(LogFormatV40Threads, CancelWhileBlocksAreInFlight) {
    LogFileFormatV4 doc;
    logtest::FillSample(doc, 2000);
    // Progress runs as 1 + 98 * frame / count, so these points are 1, 25.5 and 98.51: at the first
    // frame, a quarter through, and just before the end.
    for (double at : {1.0, 500.0 / 2000 * 98 + 1, 1990.0 / 2000 * 98 + 1}) {
        logtest::ProgressLog progress;
        progress.cancelAt = at;
        int rc = -1;
        logtest::WriteBytes(doc, &rc, logtest::RecordProgress, &progress);
        EXPECT_EQ(rc, kLogCancelled) << at;
    }
}

// The encoder alone: many blocks through several workers arrive in order.
TEST(LogFormatV40Threads, EncodedBlocksKeepTheirOrder) {
    // 40 full blocks of 32768 bytes and a tail of 123 make the 41 blocks expected below.
    Bytes plain(40 * 32768 + 123);
    uint32_t x = 7;
    // A fixed seed gives the same varied bytes on each run, so blocks that swapped places would
    // not compare equal.
    for (uint8_t& b : plain) b = static_cast<uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
    MemoryStream file;
    file.Open(BaseString(), kStreamRead | kStreamWrite, kStreamCreateAlways);
    ASSERT_EQ(logformat::WriteContainerHeader(&file), 0);
    uint32_t blocks = 0;
    {
        logformat::LogBlockEncoder encoder(&file, 6, 0, 4);
        // Pieces of 1000 bytes do not line up with the block size, so blocks have to be filled
        // across calls; the last piece has 843 bytes.
        for (size_t at = 0; at < plain.size(); at += 1000) {
            uint32_t n = static_cast<uint32_t>(std::min<size_t>(1000, plain.size() - at));
            uint32_t count = 0;
            ASSERT_EQ(encoder.Write(&plain[at], n, count), 0);
        }
        // Finish comes before the counters are read, and the block count is copied out because the
        // trailer needs it after the encoder is gone.
        ASSERT_EQ(encoder.Finish(), 0);
        blocks = encoder.NextSequence();
        EXPECT_EQ(encoder.PlainBytes(), plain.size());
    }
    EXPECT_EQ(blocks, 41u);
    ASSERT_EQ(logformat::WriteContainerTrailer(&file, plain.size(), blocks), 0);
    int64_t size = 0;
    file.GetSize(size);
    EXPECT_EQ(logtest::Unwrap(Bytes(file.GetData(), file.GetData() + size)), plain);
}

}  // namespace
