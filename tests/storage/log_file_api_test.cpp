/*
 * Exercises the log-file library through its free entry points on one thread. The fixture installs
 * a document factory, tests record small frames or prepare a file, and then read the shared
 * library document back through the getters. Save tests also check the target's contents or the
 * number of files in the folder, so a failed save shows on disk as well as in the result code.
 * Progress callbacks run test code in the middle of a save or an open.
 */
#include "storage/log_file_api.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/byte_stream.h"
#include "tests/storage/log_test_format.h"
#include "tests/storage/storage_fixture.h"

namespace {

using storagetest::TempFolder;

// Incremented by CountingFactory and reset in SetUp, so a count belongs to one test.
int gFactoryCalls = 0;

LogDocument* CountingFactory() {
    ++gFactoryCalls;
    return NewLogTestFormat();
}

// Each test starts with no library document; later documents are of the test format.
class LogFileApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogLibrarySetDocumentFactory(CountingFactory);
        gFactoryCalls = 0;
    }
    void TearDown() override { LogLibrarySetDocumentFactory(nullptr); }

    // Records frames k = first ... first + count - 1 with the values A, B, C.
    static void Record(uint32_t first, uint32_t count) {
        // Frame k gets the time 1000 + k, and its values carry k as time stamp and English value:
        // Record(0, 4) makes frames at 1000 to 1003. The order A, B, C fixes the value indexes 0,
        // 1 and 2.
        for (uint32_t k = first; k < first + count; ++k) {
            LogFileApiBeginFrame(1000 + k);
            for (const char* id : {"A", "B", "C"}) LogFileApiSetFrameValue(MakeLogTestValue(id, k));
            LogFileApiEndFrame();
        }
    }

    static std::string FileText(const std::string& path) {
        // Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as
        // an empty string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static size_t FilesIn(const std::string& folder) {
        // Counts direct entries without descending into subfolders. A temporary file left by a
        // save raises the count above the one target file.
        size_t n = 0;
        for (auto& entry : std::filesystem::directory_iterator(folder)) {
            (void)entry;
            ++n;
        }
        return n;
    }

    TempFolder folder_;
};

// A progress callback that runs a test's code.
int RunCallback(double percent, void* user) {
    // user must point to a live std::function of exactly this type, as the cast is unchecked. A
    // result of 0 cancels the operation, 1 lets it go on.
    return (*static_cast<std::function<int(double)>*>(user))(percent);
}

// The count reaches 1 with the first getter and stays there, so later getters reuse the document.
// An empty log answers with zero frames, an empty VIN and current frame 0.
TEST_F(LogFileApiTest, FirstCallOfAnyEntryPointCreatesTheDocumentOnce) {
    EXPECT_EQ(LogFileApiGetFrameCount(), 0u);
    EXPECT_EQ(gFactoryCalls, 1);
    EXPECT_STREQ(LogFileApiGetVin(), "");
    EXPECT_EQ(LogFileApiGetCurrentFrame(), 0u);
    EXPECT_EQ(gFactoryCalls, 1);
}

TEST_F(LogFileApiTest, RecordingAndPlaybackThroughTheEntryPoints) {
    EXPECT_EQ(LogFileApiClear(), 0);
    LogFileApiSetStartTime(1000);
    Record(0, 4);
    // The GUI pauses: the current frame is stored once more as a pause frame.
    LogFileApiMarkPauseFrame();
    LogFileApiEndFrame();
    ASSERT_EQ(LogFileApiGetFrameCount(), 5u);
    // While recording, the current frame follows the newest one, here the pause frame at index 4.
    EXPECT_EQ(LogFileApiGetCurrentFrame(), 4u);
    EXPECT_TRUE(LogFileApiIsPauseFrame(4));
    EXPECT_FALSE(LogFileApiIsPauseFrame(3));
    EXPECT_EQ(LogFileApiGetStartTime(), 1000u);
    EXPECT_EQ(LogFileApiGetFrameTime(2), 1002u);
    // Relative time counts from the start time: 1002 - 1000 = 2. Delta time counts from the
    // previous frame: 1002 - 1001 = 1, and frame 0, which has none before it, gives 0.
    EXPECT_EQ(LogFileApiGetFrameRelativeTime(2), 2u);
    EXPECT_EQ(LogFileApiGetFrameDeltaTime(2), 1u);
    EXPECT_EQ(LogFileApiGetFrameDeltaTime(0), 0u);

    ASSERT_EQ(LogFileApiGetCurrentFrameValueCount(), 3u);
    ObdiiPidValue v;
    ASSERT_TRUE(LogFileApiGetCurrentFrameValue(2, v));
    EXPECT_TRUE(IsWholeLogTestValue(v, "C"));
    EXPECT_EQ(v.TimeStamp, 3u);
    EXPECT_FALSE(LogFileApiGetCurrentFrameValue(3, v));
    // Value lookup by PID ignores case, so "b" finds B; the statistics lookup below does not, and
    // "a" finds nothing.
    ASSERT_TRUE(LogFileApiGetCurrentFrameValueByPid("b", v));
    EXPECT_STREQ(v.UniqueId.c_str(), "B");
    ASSERT_TRUE(LogFileApiGetPidMinimum("A", v));
    EXPECT_EQ(v.EnglishValue, 0);
    ASSERT_TRUE(LogFileApiGetPidMaximum("A", v));
    EXPECT_EQ(v.EnglishValue, 3);
    // (0 + 1 + 2 + 3) / 4 = 1.5: the pause frame is left out, as counting its repeated 3 would
    // give 9 / 5 = 1.8.
    ASSERT_TRUE(LogFileApiGetPidAverage("A", v));
    EXPECT_DOUBLE_EQ(v.EnglishValue, 1.5);
    EXPECT_FALSE(LogFileApiGetPidAverage("a", v));

    LogFileApiSetCurrentFrame(1);
    EXPECT_EQ(LogFileApiGetCurrentFrame(), 1u);
    ASSERT_TRUE(LogFileApiGetCurrentFrameValueByPid("A", v));
    EXPECT_EQ(v.TimeStamp, 1u);
    // The argument is relative to the start time: 2 means the frame at 1002.
    LogFileApiSeekToTime(2);
    EXPECT_EQ(LogFileApiGetCurrentFrame(), 2u);
    LogFileApiSeekToTime(1);  // backwards: nothing
    EXPECT_EQ(LogFileApiGetCurrentFrame(), 2u);
    LogFileApiSeekToTime(3);  // the pause frame shares frame 3's time: the later one
    EXPECT_EQ(LogFileApiGetCurrentFrame(), 4u);

    EXPECT_EQ(LogFileApiGetFrameValueCount(2), 3u);
    // With five frames, index 9 is out of range: the count is 0 and the value getters return
    // false.
    EXPECT_EQ(LogFileApiGetFrameValueCount(9), 0u);
    ASSERT_TRUE(LogFileApiGetFrameValueByPid(2, "c", v));
    EXPECT_EQ(v.TimeStamp, 2u);
    ASSERT_TRUE(LogFileApiGetFrameValue(2, 0, v));
    EXPECT_STREQ(v.UniqueId.c_str(), "A");
    EXPECT_FALSE(LogFileApiGetFrameValue(9, 0, v));
    EXPECT_FALSE(LogFileApiGetFrameValueByPid(9, "A", v));
}

TEST_F(LogFileApiTest, BookmarksDescriptionsAndProperties) {
    Record(0, 3);
    LogFileApiSetFrameFlagBits(1, kLogFrameBookmark);
    LogFileApiSetBookmarkNote(1, "overtake");
    // Only frames 0 to 2 exist, so this call has no effect: the getters below give no flags and an
    // empty note for frame 7.
    LogFileApiSetFrameFlagBits(7, kLogFrameBookmark);
    EXPECT_TRUE(LogFileApiIsBookmarkFrame(1));  // takes the lock twice on this thread
    EXPECT_FALSE(LogFileApiIsBookmarkFrame(0));
    EXPECT_FALSE(LogFileApiIsBookmarkFrame(7));
    EXPECT_EQ(LogFileApiGetFrameFlags(1), kLogFrameBookmark);
    EXPECT_EQ(LogFileApiGetFrameFlags(7), 0u);
    EXPECT_STREQ(LogFileApiGetBookmarkNote(1), "overtake");
    EXPECT_STREQ(LogFileApiGetBookmarkNote(7), "");

    LogPidInfo info;
    info.name = "Alpha";
    EXPECT_FALSE(LogFileApiHasPidInfo("A"));
    LogFileApiSetPidInfo("A", info);
    EXPECT_TRUE(LogFileApiHasPidInfo("A"));
    LogPidInfo out;
    ASSERT_TRUE(LogFileApiGetPidInfo("A", out));
    EXPECT_STREQ(out.name.c_str(), "Alpha");
    EXPECT_FALSE(LogFileApiGetPidInfo("B", out));

    LogFileApiSetComment("comment");
    LogFileApiSetVin("1FAFP40634F000000");
    LogFileApiSetExtraInfoString("vehicle_make", "Make");
    LogFileApiSetExtraInfoInt("weight_pounds", -5);
    EXPECT_STREQ(LogFileApiGetComment(), "comment");
    EXPECT_STREQ(LogFileApiGetVin(), "1FAFP40634F000000");
    EXPECT_STREQ(LogFileApiGetExtraInfoString("vehicle_make"), "Make");
    // Integers are kept as unsigned decimal text: -5 becomes 2^32 - 5 = 4294967291, and the
    // integer getter turns that back into -5.
    EXPECT_STREQ(LogFileApiGetExtraInfoString("weight_pounds"), "4294967291");
    EXPECT_EQ(LogFileApiGetExtraInfoInt("weight_pounds"), -5);
    EXPECT_STREQ(LogFileApiGetExtraInfoString("absent"), "");
    EXPECT_EQ(LogFileApiGetExtraInfoInt("absent"), 0);

    LogFileApiClear();
    EXPECT_EQ(LogFileApiGetFrameCount(), 0u);
    EXPECT_STREQ(LogFileApiGetComment(), "");
    EXPECT_FALSE(LogFileApiHasPidInfo("A"));
    // After Clear there is no frame to record into until the next BeginFrame.
    LogFileApiSetFrameValue(MakeLogTestValue("A", 1));
    LogFileApiEndFrame();
    EXPECT_EQ(LogFileApiGetFrameCount(), 0u);
    EXPECT_EQ(LogFileApiGetCurrentFrameValueCount(), 0u);
}

TEST_F(LogFileApiTest, SaveAndOpenRoundTrip) {
    LogFileApiSetStartTime(1000);
    Record(0, 25);
    LogFileApiSetFrameFlagBits(3, kLogFrameBookmark);
    LogFileApiSetBookmarkNote(3, "note");
    LogFileApiSetVin("VIN");
    LogFileApiSetComment("trip");
    LogFileApiSetExtraInfoString("owner_name", "Owner");
    std::string path = folder_.Path("trip.lgf");
    ASSERT_EQ(LogFileApiSaveFile(path.c_str(), nullptr, nullptr, nullptr), kLogOk);
    EXPECT_EQ(FilesIn(folder_.Path("")), 1u);  // no temporary file left

    // Emptying the log first makes sure that what is checked below came from the file.
    LogFileApiClear();
    ASSERT_EQ(LogFileApiOpenFile(path.c_str(), nullptr, nullptr, nullptr), kLogOk);
    ASSERT_EQ(LogFileApiGetFrameCount(), 25u);
    EXPECT_EQ(LogFileApiGetCurrentFrame(), 0u);
    ObdiiPidValue v;
    ASSERT_TRUE(LogFileApiGetCurrentFrameValueByPid("A", v));  // frame 0 was loaded
    EXPECT_EQ(v.TimeStamp, 0u);
    EXPECT_EQ(LogFileApiGetStartTime(), 1000u);
    EXPECT_STREQ(LogFileApiGetVin(), "VIN");
    EXPECT_STREQ(LogFileApiGetComment(), "trip");
    EXPECT_STREQ(LogFileApiGetExtraInfoString("owner_name"), "Owner");
    EXPECT_TRUE(LogFileApiIsBookmarkFrame(3));
    EXPECT_STREQ(LogFileApiGetBookmarkNote(3), "note");
    for (uint32_t i = 0; i < 25; ++i) {
        ASSERT_TRUE(LogFileApiGetFrameValueByPid(i, "C", v)) << i;
        EXPECT_TRUE(IsWholeLogTestValue(v, "C"));
        EXPECT_EQ(v.TimeStamp, i);
        EXPECT_EQ(LogFileApiGetFrameTime(i), 1000u + i);
    }
    // The writer described every PID of the log; the descriptions were kept.
    EXPECT_TRUE(LogFileApiHasPidInfo("A"));
    EXPECT_TRUE(LogFileApiHasPidInfo("C"));
}

TEST_F(LogFileApiTest, DescriptionsCompletedByTheWriterJoinTheLog) {
    Record(0, 2);
    MemoryStream stream;
    ASSERT_EQ(stream.Open(BaseString(), kStreamRead | kStreamWrite, kStreamCreateAlways), 0);
    EXPECT_FALSE(LogFileApiHasPidInfo("B"));
    // Writing also changes the log in memory: nothing here called SetPidInfo, yet B is described
    // afterwards.
    ASSERT_EQ(LogFileApiWriteStream(&stream, "", nullptr, nullptr), kLogOk);
    EXPECT_TRUE(LogFileApiHasPidInfo("B"));

    LogFileApiClear();
    // Reading starts at the stream's position, which the write has moved, so rewind first.
    ASSERT_EQ(stream.Seek(0, kSeekBegin), 0);
    ASSERT_EQ(LogFileApiReadStream(&stream, nullptr, nullptr, nullptr), kLogOk);
    EXPECT_EQ(LogFileApiGetFrameCount(), 2u);
    EXPECT_EQ(LogFileApiReadStream(nullptr, nullptr, nullptr, nullptr), kLogStreamUnusable);
    EXPECT_EQ(LogFileApiWriteStream(nullptr, nullptr, nullptr, nullptr), kLogStreamUnusable);
}

TEST_F(LogFileApiTest, OpeningAMissingFileLeavesTheLogUntouched) {
    Record(0, 3);
    // The open fails before the log is replaced, so the frames and the loaded current values both
    // remain.
    EXPECT_EQ(LogFileApiOpenFile(folder_.Path("missing.lgf").c_str(), nullptr, nullptr, nullptr),
              kLogStreamUnusable);
    EXPECT_EQ(LogFileApiOpenFile(nullptr, nullptr, nullptr, nullptr), kLogStreamUnusable);
    EXPECT_EQ(LogFileApiGetFrameCount(), 3u);
    EXPECT_EQ(LogFileApiGetCurrentFrameValueCount(), 3u);
}

TEST_F(LogFileApiTest, ReaderResultsPassThrough) {
    // The reader clears before it recognises anything, so the log is then empty.
    std::string path = folder_.Path("other.txt");
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the library opens it.
    std::ofstream(path) << "something else\n";
    Record(0, 3);
    // Unlike a missing file, one that opens but is not recognised costs the log its frames.
    EXPECT_EQ(LogFileApiOpenFile(path.c_str(), nullptr, nullptr, nullptr), kLogNotALogFile);
    EXPECT_EQ(LogFileApiGetFrameCount(), 0u);
}

TEST_F(LogFileApiTest, DocumentWithoutFormatsKeepsBothLogAndFile) {
    // The bare document: no reader, no writer.
    LogLibrarySetDocumentFactory([]() -> LogDocument* { return new LogDocument; });
    Record(0, 2);
    std::string path = folder_.Path("old.lgf");
    std::ofstream(path) << "previous";
    // Without a writer the save fails with the target untouched: old text and file count are
    // unchanged.
    EXPECT_EQ(LogFileApiSaveFile(path.c_str(), nullptr, nullptr, nullptr), kLogNotProvided);
    EXPECT_EQ(FileText(path), "previous");
    EXPECT_EQ(FilesIn(folder_.Path("")), 1u);
    EXPECT_EQ(LogFileApiOpenFile(path.c_str(), nullptr, nullptr, nullptr), kLogNotProvided);
    EXPECT_EQ(LogFileApiGetFrameCount(), 2u);
}

TEST_F(LogFileApiTest, CancelledOrFailedSaveLeavesThePreviousFile) {
    Record(0, 30);
    std::string path = folder_.Path("keep.lgf");
    std::ofstream(path) << "previous";
    std::function<int(double)> cancelMidway = [](double percent) { return percent < 50 ? 1 : 0; };
    EXPECT_EQ(LogFileApiSaveFile(path.c_str(), nullptr, RunCallback, &cancelMidway), kLogCancelled);
    EXPECT_EQ(FileText(path), "previous");
    EXPECT_EQ(FilesIn(folder_.Path("")), 1u);
    // A 0 at 100 % cancels as well, and the old file stays.
    std::function<int(double)> cancelAtEnd = [](double percent) { return percent < 100 ? 1 : 0; };
    // As a refusal at 100 still keeps the old text, the target is replaced only after the last
    // report has been accepted.
    EXPECT_EQ(LogFileApiSaveFile(path.c_str(), nullptr, RunCallback, &cancelAtEnd), kLogCancelled);
    EXPECT_EQ(FileText(path), "previous");
    // A missing parent folder and an empty path fail alike; the final count shows that none of the
    // four saves left a file behind.
    EXPECT_EQ(LogFileApiSaveFile(folder_.Path("no/such/folder.lgf").c_str(), nullptr, nullptr,
                                 nullptr),
              kLogStreamUnusable);
    EXPECT_EQ(LogFileApiSaveFile("", nullptr, nullptr, nullptr), kLogStreamUnusable);
    EXPECT_EQ(FilesIn(folder_.Path("")), 1u);
}

TEST_F(LogFileApiTest, ProgressCallbackMayCallEntryPoints) {
    Record(0, 20);
    std::string path = folder_.Path("a.lgf");
    uint32_t seen = 0;
    std::function<int(double)> look = [&](double) {
        // Each report overwrites seen, so it ends with the count at the last report: for the open,
        // the exchange of logs comes later still.
        seen = LogFileApiGetFrameCount();
        LogFileApiIsBookmarkFrame(0);
        return 1;
    };
    ASSERT_EQ(LogFileApiSaveFile(path.c_str(), nullptr, RunCallback, &look), kLogOk);
    EXPECT_EQ(seen, 20u);
    LogFileApiClear();
    Record(0, 5);
    ASSERT_EQ(LogFileApiOpenFile(path.c_str(), nullptr, RunCallback, &look), kLogOk);
    // While the file was read the library still showed the log that was open before.
    EXPECT_EQ(seen, 5u);
    EXPECT_EQ(LogFileApiGetFrameCount(), 20u);
}

TEST_F(LogFileApiTest, FramesRecordedDuringASaveStayInTheLogButNotInTheFile) {
    Record(0, 10);
    uint32_t next = 10;
    std::function<int(double)> recordMore = [&](double) {
        Record(next++, 1);
        return 1;
    };
    std::string path = folder_.Path("snap.lgf");
    ASSERT_EQ(LogFileApiSaveFile(path.c_str(), nullptr, RunCallback, &recordMore), kLogOk);
    uint32_t recorded = LogFileApiGetFrameCount();
    // Shows that the callback ran and its frames were kept; otherwise the 10 frames in the file
    // would prove little.
    EXPECT_GT(recorded, 10u);
    LogFileApiClear();
    ASSERT_EQ(LogFileApiOpenFile(path.c_str(), nullptr, nullptr, nullptr), kLogOk);
    EXPECT_EQ(LogFileApiGetFrameCount(), 10u);
}

TEST_F(LogFileApiTest, ClearingTheLogDuringASaveFailsTheSave) {
    Record(0, 30);
    std::string path = folder_.Path("cleared.lgf");
    std::ofstream(path) << "previous";
    std::function<int(double)> clear = [](double percent) {
        // The callback still returns 1, so the save ends because its frames are gone and gives
        // kLogReadError, not kLogCancelled.
        if (percent > 10 && percent < 100) LogFileApiClear();
        return 1;
    };
    EXPECT_EQ(LogFileApiSaveFile(path.c_str(), nullptr, RunCallback, &clear), kLogReadError);
    EXPECT_EQ(FileText(path), "previous");
}

}  // namespace
