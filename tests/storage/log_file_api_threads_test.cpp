// The log-file library shared by a recording worker thread and a reading GUI thread.
#include "storage/log_file_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "base/byte_stream.h"
#include "tests/base/wait_until.h"
#include "tests/storage/log_test_format.h"
#include "tests/storage/storage_fixture.h"

namespace {

using storagetest::TempFolder;

const char* const kIds[] = {"SAE.RPM", "SAE.VSS", "SAE.ECT"};

void RecordFrame(uint32_t k) {
    LogFileApiBeginFrame(10000 + k);
    for (const char* id : kIds) LogFileApiSetFrameValue(MakeLogTestValue(id, k));
    LogFileApiEndFrame();
}

class LogFileApiThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogLibrarySetDocumentFactory(NewLogTestFormat);
        LogFileApiSetStartTime(10000);
    }
    void TearDown() override { LogLibrarySetDocumentFactory(nullptr); }
};

// Records frames from first on until stop is set (or count frames are done). With a gate it
// starts once the gate opens. Paced, it records a frame a millisecond, as a fast vehicle
// delivers them.
class Recorder {
public:
    Recorder(uint32_t first, uint32_t count, bool pace, const std::atomic<bool>* gate = nullptr)
        : next_(first), last_(first + count), pace_(pace), gate_(gate), thread_([this] {
              Run();
          }) {}
    ~Recorder() { Join(); }

    void Stop() { stop_ = true; }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    uint32_t Next() const { return next_; }

private:
    void Run() {
        if (gate_) testwait::WaitUntil([this] { return gate_->load() || stop_.load(); });
        while (!stop_ && next_ < last_) {
            RecordFrame(next_);
            ++next_;
            if (pace_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::atomic<uint32_t> next_;
    uint32_t last_;
    bool pace_;
    const std::atomic<bool>* gate_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A progress callback that marks the start of a save or an open and, half-way through it,
// holds it until the worker has recorded enough frames: a worker held behind the save or the
// open never gets there, and the wait fails.
struct HalfWayHold {
    static constexpr uint32_t kFrames = 50;

    static int Callback(double percent, void* user) {
        auto* hold = static_cast<HalfWayHold*>(user);
        hold->started = true;
        if (percent > 40.0 && percent < 60.0 && hold->worker && !hold->held) {
            hold->held = true;
            const uint32_t before = hold->worker->Next();
            hold->recorded =
                testwait::WaitUntil([&] { return hold->worker->Next() >= before + kFrames; });
        }
        return 1;
    }

    std::atomic<bool> started{false};
    const Recorder* worker = nullptr;
    bool held = false;
    bool recorded = false;
};

TEST_F(LogFileApiThreadsTest, ReadersNeverSeeHalfWrittenValues) {
    const uint32_t kFrames = 1000;
    std::atomic<bool> done{false};
    std::atomic<uint32_t> reads{0};
    uint32_t torn = 0;
    std::thread reader([&] {
        uint32_t lastCount = 0;
        while (!done) {
            ObdiiPidValue v;
            for (uint32_t i = 0; i < 3; ++i) {
                if (LogFileApiGetCurrentFrameValue(i, v)) {
                    ++reads;
                    if (!IsWholeLogTestValue(v, kIds[i])) ++torn;
                }
            }
            if (LogFileApiGetCurrentFrameValueByPid("sae.vss", v) &&
                !IsWholeLogTestValue(v, "SAE.VSS")) {
                ++torn;
            }
            // Each statistics record is copied whole: its metric number is twice the English.
            ObdiiPidValue min, max, avg;
            if (LogFileApiGetPidMinimum("SAE.RPM", min) && min.EnglishValue != 0) ++torn;
            if (LogFileApiGetPidMaximum("SAE.RPM", max) &&
                max.MetricValue != 2 * max.EnglishValue) {
                ++torn;
            }
            if (LogFileApiGetPidAverage("SAE.ECT", avg) &&
                (avg.MetricValue != 2 * avg.EnglishValue || avg.EnglishValue < 0 ||
                 avg.EnglishValue > kFrames)) {
                ++torn;
            }
            uint32_t count = LogFileApiGetFrameCount();
            if (count < lastCount) ++torn;
            lastCount = count;
            if (count > 0 && LogFileApiGetFrameValue(count - 1, 2, v) &&
                !IsWholeLogTestValue(v, "SAE.ECT")) {
                ++torn;
            }
        }
    });
    // The second half is recorded only once the reader has read the first, so that reads and
    // writes overlap even on a machine too busy to run both threads at once.
    Recorder(0, kFrames / 2, false).Join();
    EXPECT_TRUE(testwait::WaitUntil([&] { return reads.load() > 0; }));
    Recorder(kFrames / 2, kFrames - kFrames / 2, false).Join();
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0u);
    EXPECT_GT(reads.load(), 0u);
    ASSERT_EQ(LogFileApiGetFrameCount(), kFrames);
    ObdiiPidValue v;
    ASSERT_TRUE(LogFileApiGetPidMaximum("SAE.RPM", v));
    EXPECT_EQ(v.EnglishValue, kFrames - 1);
    for (uint32_t i = 0; i < kFrames; i += 111) {
        ASSERT_TRUE(LogFileApiGetFrameValueByPid(i, "SAE.RPM", v));
        EXPECT_EQ(v.TimeStamp, i);
        EXPECT_TRUE(IsWholeLogTestValue(v, "SAE.RPM"));
    }
}

TEST_F(LogFileApiThreadsTest, RecordingDoesNotWaitForALongSave) {
    const uint32_t kSaved = 300;
    for (uint32_t k = 0; k < kSaved; ++k) RecordFrame(k);
    MemoryStream stream;
    ASSERT_EQ(stream.Open(BaseString(), kStreamRead | kStreamWrite, kStreamCreateAlways), 0);

    // The worker starts with the writer's first progress report, when the save has begun.
    HalfWayHold hold;
    Recorder worker(kSaved, 1000000, true, &hold.started);
    hold.worker = &worker;
    ASSERT_EQ(LogFileApiWriteStream(&stream, nullptr, &HalfWayHold::Callback, &hold), kLogOk);
    worker.Stop();
    worker.Join();

    ASSERT_TRUE(hold.held) << "the save reported no progress half-way";
    EXPECT_TRUE(hold.recorded) << "no frames recorded while the save ran";
    EXPECT_EQ(LogFileApiGetFrameCount(), worker.Next());

    // The file holds exactly the log as it was when the save began.
    LogTestFormat saved;
    ASSERT_EQ(stream.Seek(0, kSeekBegin), 0);
    ASSERT_EQ(saved.Read(&stream, nullptr, nullptr, nullptr), kLogOk);
    ASSERT_EQ(saved.GetFrameCount(), kSaved);
    for (uint32_t i = 0; i < kSaved; ++i) {
        ObdiiPidValue v;
        ASSERT_TRUE(saved.GetFrameValue(i, 1, v));
        EXPECT_EQ(v.TimeStamp, i);
        EXPECT_TRUE(IsWholeLogTestValue(v, "SAE.VSS"));
    }
}

TEST_F(LogFileApiThreadsTest, RecordingDoesNotWaitForALongOpen) {
    const uint32_t kInFile = 300;
    TempFolder folder;
    std::string path = folder.Path("old.lgf");
    for (uint32_t k = 0; k < kInFile; ++k) RecordFrame(k);
    ASSERT_EQ(LogFileApiSaveFile(path.c_str(), nullptr, nullptr, nullptr), kLogOk);
    LogFileApiClear();
    LogFileApiSetStartTime(10000);
    LogFileApiBeginFrame(10000);

    Recorder worker(100000, 1000000, true);
    HalfWayHold hold;
    hold.worker = &worker;
    ASSERT_EQ(LogFileApiOpenFile(path.c_str(), nullptr, &HalfWayHold::Callback, &hold), kLogOk);
    // The worker goes on recording into the opened log.
    const uint32_t opened = worker.Next();
    EXPECT_TRUE(testwait::WaitUntil([&] { return worker.Next() >= opened + 2; }));
    worker.Stop();
    worker.Join();

    ASSERT_TRUE(hold.held) << "the open reported no progress half-way";
    EXPECT_TRUE(hold.recorded) << "no frames recorded while the file was read";
    // The opened log, then whatever the worker recorded after the exchange.
    uint32_t count = LogFileApiGetFrameCount();
    ASSERT_GT(count, kInFile);
    ObdiiPidValue v;
    for (uint32_t i = 0; i < kInFile; ++i) {
        ASSERT_TRUE(LogFileApiGetFrameValueByPid(i, "SAE.ECT", v));
        ASSERT_EQ(v.TimeStamp, i);
    }
    for (uint32_t i = kInFile; i < count; ++i) {
        ASSERT_TRUE(LogFileApiGetFrameValueByPid(i, "SAE.ECT", v));
        EXPECT_GE(v.TimeStamp, 100000u);
        EXPECT_TRUE(IsWholeLogTestValue(v, "SAE.ECT"));
    }
}

}  // namespace
