/*
 * Tests how a log document records, replays and describes vehicle data. Values set between
 * BeginFrame and EndFrame update a current frame and the running minimum, maximum and average;
 * EndFrame stores the frame, and SetCurrentFrame or SeekToTime later bring a stored one back as
 * the current frame. The statistics tests feed values straight in, while the seeking tests share
 * one fixture of ten recorded frames with a pause among them. The remaining tests cover clearing,
 * bookmarks, text properties, and the copy and swap operations. Expected numbers depend on call
 * order, because loading a frame counts its values again.
 */
#include "storage/log_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <limits>
#include <vector>

namespace {

// Non-finite inputs for the table rows whose samples must stay out of the statistics.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sets both unit sides, since the statistics follow English and metric separately. The string
// fields keep their defaults, so a test that checks them fills them in itself.
ObdiiPidValue Number(const char* id, double english, double metric, uint32_t stamp = 0) {
    ObdiiPidValue v;
    v.UniqueId = id;
    v.PidValueType = ObdiiPidValue::kTypeNumber;
    v.EnglishValue = english;
    v.MetricValue = metric;
    v.TimeStamp = stamp;
    return v;
}

// The same text goes into both unit sides; the numeric fields are left at their defaults.
ObdiiPidValue DocumentText(const char* id, const char* text) {
    ObdiiPidValue v;
    v.UniqueId = id;
    v.PidValueType = ObdiiPidValue::kTypeText;
    v.EnglishValueString = text;
    v.MetricValueString = text;
    return v;
}

// ---- Statistics ----

struct DocumentSample {
    // Copied unchanged into PidValueType, so a row can feed something other than a number: rows
    // with 1 are counted, rows with 0 or 2 are not.
    uint32_t type;
    double english;
    double metric;
};

// The six expected numbers are compared only when counted is true; rows with counted false fill
// them with zeros as padding.
struct StatisticsCase {
    const char* name;
    std::vector<DocumentSample> samples;
    bool counted;
    double minEnglish, minMetric, maxEnglish, maxMetric, avgEnglish, avgMetric;
};

class LogStatisticsTest : public ::testing::TestWithParam<StatisticsCase> {};

// Feeds every sample of the row to one id inside a single open frame, then reads the three
// statistics. EndFrame is not called, so this also shows that statistics grow as values are set
// and not when a frame is stored.
TEST_P(LogStatisticsTest, FollowsTheCountedValues) {
    const StatisticsCase& c = GetParam();
    LogDocument doc;
    doc.BeginFrame(0);
    uint32_t stamp = 1;
    for (const DocumentSample& s : c.samples) {
        ObdiiPidValue v = Number("SAE.RPM", s.english, s.metric, stamp++);
        // Number() has just marked the value as a number; the row's own type must replace that
        // before the value is handed over, or the text and not-set rows would be counted.
        v.PidValueType = s.type;
        doc.SetCurrentFrameValue(v);
    }
    ObdiiPidValue min, max, avg;
    // The getters report through their result whether the id has any counted sample. ASSERT stops
    // the test here on a mismatch, so the comparisons below never read records that were not
    // filled.
    ASSERT_EQ(doc.GetPidMinimum("SAE.RPM", min), c.counted);
    ASSERT_EQ(doc.GetPidMaximum("SAE.RPM", max), c.counted);
    ASSERT_EQ(doc.GetPidAverage("SAE.RPM", avg), c.counted);
    if (!c.counted) return;
    EXPECT_DOUBLE_EQ(min.EnglishValue, c.minEnglish);
    EXPECT_DOUBLE_EQ(min.MetricValue, c.minMetric);
    EXPECT_DOUBLE_EQ(max.EnglishValue, c.maxEnglish);
    EXPECT_DOUBLE_EQ(max.MetricValue, c.maxMetric);
    EXPECT_DOUBLE_EQ(avg.EnglishValue, c.avgEnglish);
    EXPECT_DOUBLE_EQ(avg.MetricValue, c.avgMetric);
}

// Goes well past the weight cap of 100 before the one value that differs, so a capped and a plain
// average give different results: a plain mean of the 151 English values would be about 0.66, not
// 1.
std::vector<DocumentSample> ZerosThenHundred() {
    std::vector<DocumentSample> s(150, DocumentSample{1, 0, 0});
    s.push_back(DocumentSample{1, 100, 200});
    return s;
}

// SidesApart shows that each unit side keeps its own extremes: 10/50 then 20/40 gives an English
// minimum of 10 from the first sample but a metric minimum of 40 from the second. In the rows with
// an infinity or NaN, one bad side drops the whole sample: {1, 0, kNaN} would otherwise pull the
// English minimum to 0, where 10 is expected. The lambda turns each row's name into the test's
// name, so names must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, LogStatisticsTest,
    ::testing::Values(
        StatisticsCase{"TenTwentyThirty",
                       {{1, 10, 10}, {1, 20, 20}, {1, 30, 30}},
                       true,
                       10,
                       10,
                       30,
                       30,
                       20,
                       20},
        StatisticsCase{"SidesApart", {{1, 10, 50}, {1, 20, 40}}, true, 10, 40, 20, 50, 15, 45},
        StatisticsCase{"TextIgnored", {{2, 0, 0}, {2, 5, 5}}, false, 0, 0, 0, 0, 0, 0},
        StatisticsCase{"NotSetIgnored", {{0, 7, 7}}, false, 0, 0, 0, 0, 0, 0},
        StatisticsCase{"InfinityIgnored", {{1, kInf, 1}, {1, 1, -kInf}}, false, 0, 0, 0, 0, 0, 0},
        StatisticsCase{"NaNIgnored", {{1, kNaN, 1}, {1, 1, kNaN}}, false, 0, 0, 0, 0, 0, 0},
        StatisticsCase{"BadOnesSkippedAmongGood",
                       {{1, 10, 10}, {1, kInf, 0}, {2, 99, 99}, {1, 0, kNaN}, {1, 30, 30}},
                       true,
                       10,
                       10,
                       30,
                       30,
                       20,
                       20},
        // After 100 samples each new one weighs 1/100: (99 x 0 + 100) / 100.
        StatisticsCase{"WeightCappedAtHundred", ZerosThenHundred(), true, 0, 0, 100, 200, 1, 2}),
    [](const ::testing::TestParamInfo<StatisticsCase>& info) { return info.param.name; });

// The minimum and maximum records start as a copy of the first value, and later samples change
// only their numbers. So the minimum of 10, which arrived with stamp 8, is still reported with
// stamp 7 and the text "first". A caller cannot use the stamp to find when the extreme occurred.
TEST(LogStatisticsRecordTest, MinimumAndMaximumKeepTheFirstValuesOtherFields) {
    LogDocument doc;
    doc.BeginFrame(0);
    ObdiiPidValue first = Number("SAE.VSS", 50, 80, 7);
    first.EnglishValueString = "first";
    doc.SetCurrentFrameValue(first);
    doc.SetCurrentFrameValue(Number("SAE.VSS", 10, 16, 8));
    doc.SetCurrentFrameValue(Number("SAE.VSS", 90, 144, 9));
    ObdiiPidValue min, max;
    ASSERT_TRUE(doc.GetPidMinimum("SAE.VSS", min));
    ASSERT_TRUE(doc.GetPidMaximum("SAE.VSS", max));
    EXPECT_EQ(min.EnglishValue, 10);
    EXPECT_EQ(max.MetricValue, 144);
    EXPECT_EQ(min.TimeStamp, 7u);
    EXPECT_EQ(max.TimeStamp, 7u);
    EXPECT_STREQ(min.EnglishValueString.c_str(), "first");
    // Statistics are found by the exact id only.
    EXPECT_FALSE(doc.GetPidMinimum("sae.vss", min));
}

// Frame lookup ignores case, but statistics and PID infos are keyed by the exact spelling. The
// second value therefore overwrites the first in the frame, while each spelling keeps its own
// maximum, 1000 and 3000.
TEST(LogStatisticsRecordTest, IdsDifferingInCaseShareAFrameSlotButNotStatisticsOrInfos) {
    LogDocument doc;
    doc.BeginFrame(0);
    doc.SetCurrentFrameValue(Number("SAE.RPM", 1000, 1000));
    doc.SetCurrentFrameValue(Number("sae.rpm", 3000, 3000));
    EXPECT_EQ(doc.GetCurrentFrameValueCount(), 1u);
    ObdiiPidValue v;
    ASSERT_TRUE(doc.GetCurrentFrameValueByPid("SAE.RPM", v));
    EXPECT_STREQ(v.UniqueId.c_str(), "sae.rpm");  // every field replaced, the id too
    EXPECT_EQ(v.EnglishValue, 3000);
    ObdiiPidValue upper, lower;
    ASSERT_TRUE(doc.GetPidMaximum("SAE.RPM", upper));
    ASSERT_TRUE(doc.GetPidMaximum("sae.rpm", lower));
    EXPECT_EQ(upper.EnglishValue, 1000);
    EXPECT_EQ(lower.EnglishValue, 3000);

    // Two infos under spellings that differ only in case must both survive; a third spelling finds
    // neither.
    LogPidInfo a;
    a.name = "upper";
    LogPidInfo b;
    b.name = "lower";
    doc.SetPidInfo("SAE.RPM", a);
    doc.SetPidInfo("sae.rpm", b);
    LogPidInfo out;
    ASSERT_TRUE(doc.GetPidInfo("SAE.RPM", out));
    EXPECT_STREQ(out.name.c_str(), "upper");
    ASSERT_TRUE(doc.GetPidInfo("sae.rpm", out));
    EXPECT_STREQ(out.name.c_str(), "lower");
    EXPECT_FALSE(doc.HasPidInfo("Sae.Rpm"));
}

// ---- Recording, current frame, seeking ----

// Frame i holds K = i (English), "K" of the frame's own number; relative times below.
const uint64_t kStart = 5000;
// Offsets from kStart, so frame 4 is stored with time 5400. Frames 2 and 3 share 250 on purpose,
// to fix which one a seek picks and to give a delta of 0. The uneven gaps leave room for seek
// times that fall between frames.
const uint64_t kRelative[] = {0, 100, 250, 250, 400, 1000, 1100, 1200, 1300, 1400};
const uint32_t kPauseFrame = 5;

// Ten recorded frames, of which frame 5 is a pause. gtest builds a new fixture for each test, so a
// test may add frames or move the current one without affecting the others.
class RecordedLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc_.SetStartTime(kStart);
        for (uint32_t i = 0; i < 10; ++i) {
            doc_.BeginFrame(kStart + kRelative[i]);
            // The pause frame gets no new value, so the statistics see nine samples after
            // recording: 0 to 4 and 6 to 9, with a sum of 40. LoadedFramesAccumulateStatistics
            // relies on that count.
            if (i != kPauseFrame) doc_.SetCurrentFrameValue(Number("K", i, i, i));
            if (i == kPauseFrame) doc_.MarkPauseFrame();
            doc_.EndFrame();
        }
    }
    // K of the current frame, -1 when there is none.
    double CurrentK() {
        // The recorded K values run from 0 to 9, so -1 cannot be mistaken for one of them.
        ObdiiPidValue v;
        return doc_.GetCurrentFrameValueByPid("K", v) ? v.EnglishValue : -1;
    }
    LogDocument doc_;
};

// Checks each stored frame against the fixture's tables. The lookup uses "k" for a value recorded
// as "K", so stored frames ignore case in ids just as the current frame does.
TEST_F(RecordedLogTest, RecordingStoresFramesWithLatestValuesAndPauseFlag) {
    ASSERT_EQ(doc_.GetFrameCount(), 10u);
    EXPECT_EQ(doc_.GetCurrentFrame(), 9u);  // each EndFrame makes the new frame current
    for (uint32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(doc_.IsPauseFrame(i), i == kPauseFrame) << i;
        EXPECT_EQ(doc_.GetFrameFlags(i), i == kPauseFrame ? kLogFramePause : 0u) << i;
        EXPECT_EQ(doc_.GetFrameTime(i), kStart + kRelative[i]);
        EXPECT_EQ(doc_.GetFrameRelativeTime(i), kRelative[i]);
        EXPECT_EQ(doc_.GetFrameDeltaTime(i), i == 0 ? 0 : kRelative[i] - kRelative[i - 1]);
        ObdiiPidValue v;
        ASSERT_TRUE(doc_.GetFrameValueByPid(i, "k", v));
        // The pause frame repeats the values the frame before it held.
        EXPECT_EQ(v.EnglishValue, i == kPauseFrame ? kPauseFrame - 1 : i);
    }
    // Index 10 is one past the last frame: the time getters answer 0 and the value getters fail
    // instead of reading outside the log. Since frame 0 also has a relative time of 0, that result
    // alone does not tell a caller that the index was bad.
    EXPECT_EQ(doc_.GetFrameTime(10), 0u);
    EXPECT_EQ(doc_.GetFrameRelativeTime(10), 0u);
    EXPECT_EQ(doc_.GetFrameDeltaTime(10), 0u);
    EXPECT_EQ(doc_.GetFrameValueCount(3), 1u);
    EXPECT_EQ(doc_.GetFrameValueCount(10), 0u);
    ObdiiPidValue v;
    EXPECT_FALSE(doc_.GetFrameValue(10, 0, v));
    // Frame 3 holds one value, so value index 1 is already out of range while index 0 works.
    EXPECT_FALSE(doc_.GetFrameValue(3, 1, v));
    EXPECT_TRUE(doc_.GetFrameValue(3, 0, v));
}

// A new frame starts from the values of the current one, so frame 10 holds K = 9 from frame 9 next
// to the value added here, giving two values.
TEST_F(RecordedLogTest, BeginFrameKeepsValuesAndResetsFlags) {
    doc_.BeginFrame(kStart + 2000);
    doc_.SetCurrentFrameValue(Number("NEW", 1, 1));
    doc_.EndFrame();
    EXPECT_EQ(doc_.GetFrameValueCount(10), 2u);
    EXPECT_FALSE(doc_.IsPauseFrame(10));
    ObdiiPidValue v;
    ASSERT_TRUE(doc_.GetFrameValueByPid(10, "K", v));
    EXPECT_EQ(v.EnglishValue, 9);
}

struct CurrentStep {
    uint32_t request;
    uint32_t index;
    double k;  // K of the current frame afterwards
};

// An index past the end lands on the last frame: both 13 and 0xFFFFFFFF give 9. Selecting the
// pause frame moves the index but leaves the current values alone.
TEST_F(RecordedLogTest, SetCurrentFrameClampsAndSkipsLoadingPauseFrames) {
    // The order of the steps matters, because K on the pause frame is whatever the step before
    // loaded: 9 when coming from frame 9, and 4 when coming from frame 4.
    const CurrentStep steps[] = {
        {3, 3, 3},  {0, 0, 0},
        {13, 9, 9}, {kPauseFrame, kPauseFrame, 9},
        {4, 4, 4},  {kPauseFrame, kPauseFrame, 4},
        {6, 6, 6},  {0xFFFFFFFFu, 9, 9},
    };
    for (const CurrentStep& s : steps) {
        doc_.SetCurrentFrame(s.request);
        EXPECT_EQ(doc_.GetCurrentFrame(), s.index) << "request " << s.request;
        EXPECT_EQ(CurrentK(), s.k) << "request " << s.request;
    }
}

// Loading a stored frame feeds its values into the statistics again, so moving around a log
// changes the averages. Recording leaves nine samples with a sum of 40; loading frame 0 adds a 0,
// which makes the average 40 / 10 = 4; loading frame 9 then gives (4 x 10 + 9) / 11, about 4.45.
TEST_F(RecordedLogTest, LoadedFramesAccumulateStatistics) {
    ObdiiPidValue avg;
    doc_.SetCurrentFrame(0);  // recording saw 0,1,2,3,4,6..9: 10 samples so far with frame 0
    ASSERT_TRUE(doc_.GetPidAverage("K", avg));
    double before = avg.EnglishValue;
    doc_.SetCurrentFrame(kPauseFrame);  // not loaded, not counted
    ASSERT_TRUE(doc_.GetPidAverage("K", avg));
    EXPECT_EQ(avg.EnglishValue, before);
    doc_.SetCurrentFrame(9);
    ASSERT_TRUE(doc_.GetPidAverage("K", avg));
    EXPECT_DOUBLE_EQ(avg.EnglishValue, (before * 10 + 9) / 11);
}

struct SeekCase {
    // The seek starts from this frame, and the target time below is relative to the log's start
    // time, not absolute: 100 means frame 1, which is stored with time 5100.
    uint32_t from;
    uint64_t to;
    uint32_t index;
};

TEST_F(RecordedLogTest, SeekToTimeMovesForwardToTheLastFrameNotAfterTheTime) {
    const SeekCase cases[] = {
        {0, 0, 0},    // at the current frame's time
        {0, 50, 0},   // before the next frame
        {0, 100, 1},  // exactly the next frame
        {0, 260, 3},  // two frames share 250: the later one
        {1, 250, 3},   {0, 999, 4},
        {0, 1000, 5},   // onto the pause frame: index moves, values stay
        {0, 99999, 9},  // past the end: the last frame
        {3, 100, 3},    // backwards: nothing
        {9, 99999, 9},  // already the last frame
        {6, 1150, 6},  {6, 1250, 7},
    };
    // Each case sets its own starting frame first, because a seek only moves forward and its
    // result depends on where the previous case ended.
    for (const SeekCase& c : cases) {
        doc_.SetCurrentFrame(c.from);
        doc_.SeekToTime(c.to);
        EXPECT_EQ(doc_.GetCurrentFrame(), c.index) << c.from << " -> " << c.to;
    }
    // Frame 4 is loaded first, so K is known to be 4 before the seek lands on the pause frame at
    // 1000.
    doc_.SetCurrentFrame(4);
    doc_.SeekToTime(1000);
    EXPECT_EQ(CurrentK(), 4);  // the pause frame was not loaded
}

// With no frames there is nothing to clamp to, so the current index stays 0 and frame lookups
// answer 0 or null. Read and Write given only null arguments return kLogNotProvided.
TEST(LogDocumentTest, EmptyLog) {
    LogDocument doc;
    EXPECT_EQ(doc.GetFrameCount(), 0u);
    EXPECT_EQ(doc.GetCurrentFrame(), 0u);
    doc.SetCurrentFrame(5);
    EXPECT_EQ(doc.GetCurrentFrame(), 0u);
    EXPECT_EQ(doc.GetCurrentFrameValueCount(), 0u);
    EXPECT_EQ(doc.GetFrameRelativeTime(0), 0u);
    doc.SeekToTime(100);
    EXPECT_EQ(doc.GetCurrentFrame(), 0u);
    EXPECT_EQ(doc.GetFrame(0), nullptr);
    EXPECT_EQ(doc.Read(nullptr, nullptr, nullptr, nullptr), kLogNotProvided);
    EXPECT_EQ(doc.Write(nullptr, nullptr, nullptr, nullptr), kLogNotProvided);
}

// Clear must also drop the frame being recorded and its values. The generation has to change so
// that a holder of the old number can tell that the content was replaced.
TEST(LogDocumentTest, ClearEmptiesEverythingAndLeavesNoFrameToRecordInto) {
    LogDocument doc;
    doc.SetStartTime(10);
    doc.BeginFrame(20);
    doc.SetCurrentFrameValue(Number("A", 1, 1));
    doc.EndFrame();
    doc.SetVin("VIN");
    doc.SetComment("C");
    doc.SetExtraInfoString("n", "v");
    doc.SetPidInfo("A", LogPidInfo());
    uint64_t generation = doc.GetContentGeneration();
    doc.Clear();
    EXPECT_NE(doc.GetContentGeneration(), generation);
    EXPECT_EQ(doc.GetFrameCount(), 0u);
    EXPECT_EQ(doc.GetStartTime(), 0u);
    EXPECT_EQ(doc.GetCurrentFrameValueCount(), 0u);
    ObdiiPidValue v;
    EXPECT_FALSE(doc.GetPidMinimum("A", v));
    EXPECT_FALSE(doc.HasPidInfo("A"));
    EXPECT_STREQ(doc.GetVin().c_str(), "");
    EXPECT_STREQ(doc.GetComment().c_str(), "");
    EXPECT_EQ(doc.GetExtraInfoCount(), 0u);

    // No current frame until BeginFrame: these do nothing.
    doc.SetCurrentFrameValue(Number("A", 1, 1));
    doc.MarkPauseFrame();
    doc.EndFrame();
    EXPECT_EQ(doc.GetFrameCount(), 0u);
    EXPECT_EQ(doc.GetCurrentFrameValueCount(), 0u);
    EXPECT_FALSE(doc.GetPidMinimum("A", v));
    // BeginFrame normally carries the current values over, so a stored frame with no values proves
    // that "A" did not survive the clear. It also shows that recording works again afterwards.
    doc.BeginFrame(30);
    doc.EndFrame();
    EXPECT_EQ(doc.GetFrameCount(), 1u);
    EXPECT_EQ(doc.GetFrameValueCount(0), 0u);
}

TEST(LogDocumentTest, FramesThatCannotBeStoredAreDroppedAndTheLogStaysUsable) {
    // No temporary file can be made in a folder that does not exist.
    const char* old = std::getenv("TMPDIR");
    // The text is copied before setenv, because changing the variable may invalidate the pointer
    // getenv returned. After that, old is only compared with null, to tell a variable that was
    // unset from one that was empty.
    std::string saved = old ? old : "";
    setenv("TMPDIR", "/nonexistent/orv-no-such-folder", 1);
    LogDocument doc;
    // The bad folder is in place only while the document is constructed, and restoring it at once
    // keeps the other tests of this process unaffected. The frames below still cannot be stored,
    // although the variable is correct again by then.
    if (old) {
        setenv("TMPDIR", saved.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
    doc.BeginFrame(1);
    doc.SetCurrentFrameValue(Number("A", 4, 4));
    doc.EndFrame();
    // A second EndFrame stores nothing either. The current value and its statistics survive both
    // failures; only the stored frames are missing.
    doc.EndFrame();
    EXPECT_EQ(doc.GetFrameCount(), 0u);
    EXPECT_EQ(doc.GetCurrentFrame(), 0u);
    EXPECT_EQ(doc.GetCurrentFrameValueCount(), 1u);
    ObdiiPidValue v;
    EXPECT_TRUE(doc.GetPidMaximum("A", v));
    EXPECT_FALSE(doc.GetFrameValue(0, 0, v));
}

// Indexes follow the order in which ids were first set, so "B" is at 1. An unknown id, a null id
// and an index equal to the count all fail.
TEST(LogDocumentTest, CurrentFrameValuesByIndexAndId) {
    LogDocument doc;
    doc.BeginFrame(1);
    doc.SetCurrentFrameValue(Number("A", 1, 2));
    doc.SetCurrentFrameValue(DocumentText("B", "open"));
    ObdiiPidValue v;
    ASSERT_TRUE(doc.GetCurrentFrameValue(1, v));
    EXPECT_STREQ(v.EnglishValueString.c_str(), "open");
    EXPECT_FALSE(doc.GetCurrentFrameValue(2, v));
    EXPECT_TRUE(doc.GetCurrentFrameValueByPid("b", v));
    EXPECT_FALSE(doc.GetCurrentFrameValueByPid("C", v));
    EXPECT_FALSE(doc.GetCurrentFrameValueByPid(nullptr, v));
}

TEST(LogDocumentTest, BookmarksOnStoredFrames) {
    LogDocument doc;
    doc.BeginFrame(1);
    doc.EndFrame();
    doc.SetFrameFlagBits(0, kLogFrameBookmark);
    doc.SetBookmarkNote(0, "look here");
    // Frame 4 does not exist, so both calls must be ignored; its note reads back as empty.
    doc.SetFrameFlagBits(4, kLogFrameBookmark);
    doc.SetBookmarkNote(4, "nowhere");
    EXPECT_EQ(doc.GetFrameFlags(0), kLogFrameBookmark);
    EXPECT_STREQ(doc.GetBookmarkNote(0).c_str(), "look here");
    EXPECT_STREQ(doc.GetBookmarkNote(4).c_str(), "");
    // Bookmark and pause are separate flag bits, so setting one must not make the frame look like
    // the other.
    EXPECT_FALSE(doc.IsPauseFrame(0));
}

// ---- Properties ----

struct IntCase {
    const char* text;  // null: set with SetExtraInfoInt(value)
    int32_t value;
    const char* stored;
    int32_t read;
};

// Integers are written as unsigned 32-bit text, so -5 is stored as 2^32 - 5 = 4294967291 and read
// back as -5. Reading keeps the low 32 bits, which turns 4294967297 into 1. It also accepts a
// minus sign and gives 0 for text that is not a number, so 0 can mean zero, unreadable or absent.
TEST(LogPropertiesTest, IntegerPropertiesRoundTripAsUnsignedText) {
    const IntCase cases[] = {
        {nullptr, -5, "4294967291", -5},
        {nullptr, 0, "0", 0},
        {nullptr, INT32_MAX, "2147483647", INT32_MAX},
        {nullptr, INT32_MIN, "2147483648", INT32_MIN},
        {"4294967296", 0, "4294967296", 0},  // 2^32: low 32 bits
        {"4294967297", 0, "4294967297", 1},
        {"-7", 0, "-7", -7},
        {"abc", 0, "abc", 0},
        {"", 0, "", 0},
    };
    for (const IntCase& c : cases) {
        LogDocument doc;
        if (c.text) {
            doc.SetExtraInfoString("weight", c.text);
        } else {
            doc.SetExtraInfoInt("weight", c.value);
        }
        EXPECT_STREQ(doc.GetExtraInfoString("weight").c_str(), c.stored);
        EXPECT_EQ(doc.GetExtraInfoInt("weight"), c.read) << c.stored;
    }
    LogDocument doc;
    EXPECT_EQ(doc.GetExtraInfoInt("absent"), 0);
    EXPECT_STREQ(doc.GetExtraInfoString("absent").c_str(), "");
}

// Names are matched exactly, so two spellings make two entries, and setting a name again keeps its
// place in the list. After the append two entries share a name: lookup by name returns the first,
// "C" at index 0, and "D" can be reached only by its index 2.
TEST(LogPropertiesTest, SetReplacesByExactNameAndAddAppends) {
    LogDocument doc;
    doc.SetExtraInfoString("owner_name", "A");
    doc.SetExtraInfoString("Owner_Name", "B");
    doc.SetExtraInfoString("owner_name", "C");
    ASSERT_EQ(doc.GetExtraInfoCount(), 2u);
    EXPECT_STREQ(doc.GetExtraInfoString("owner_name").c_str(), "C");
    EXPECT_STREQ(doc.GetExtraInfoString("Owner_Name").c_str(), "B");
    doc.AddExtraInfo("owner_name", "D");  // readers append without a check
    ASSERT_EQ(doc.GetExtraInfoCount(), 3u);
    EXPECT_STREQ(doc.GetExtraInfoString("owner_name").c_str(), "C");
    BaseString name, value;
    ASSERT_TRUE(doc.GetExtraInfoAt(2, name, value));
    EXPECT_STREQ(name.c_str(), "owner_name");
    EXPECT_STREQ(value.c_str(), "D");
    EXPECT_FALSE(doc.GetExtraInfoAt(3, name, value));
}

// ---- What the library uses to read and write outside its lock ----

TEST(LogDocumentTest, CopyForWritingTakesWhatAWriterReads) {
    LogDocument source;
    source.SetStartTime(77);
    source.SetVin("1FTEST");
    source.SetComment("note");
    source.SetExtraInfoString("vehicle_make", "Make");
    LogPidInfo info;
    info.name = "Engine speed";
    source.SetPidInfo("SAE.RPM", info);
    source.BeginFrame(80);
    source.SetCurrentFrameValue(Number("SAE.RPM", 1, 1));
    source.EndFrame();

    LogDocument copy;
    LogFrameStore* frames = new LogFrameStore;
    copy.CopyForWriting(source, frames);
    EXPECT_EQ(copy.GetFrameContainer(), frames);
    EXPECT_EQ(copy.GetStartTime(), 77u);
    EXPECT_STREQ(copy.GetVin().c_str(), "1FTEST");
    EXPECT_STREQ(copy.GetComment().c_str(), "note");
    EXPECT_STREQ(copy.GetExtraInfoString("vehicle_make").c_str(), "Make");
    LogPidInfo out;
    ASSERT_TRUE(copy.GetPidInfo("SAE.RPM", out));
    EXPECT_STREQ(out.name.c_str(), "Engine speed");
    EXPECT_EQ(copy.GetFrameCount(), 0u);  // frames come from the container given
    // A later change to the source must not show through, since the copy is meant to be written
    // while the source may go on changing.
    source.SetComment("changed");
    EXPECT_STREQ(copy.GetComment().c_str(), "note");
}

// The two documents differ in frame count, start time, VIN, comment, properties, infos and
// statistics, so anything left behind by the swap shows up as a mismatch. Fields one side never
// set must arrive empty on the other, as a's VIN does.
TEST(LogDocumentTest, SwapContentsExchangesEverything) {
    LogDocument a;
    a.SetStartTime(1);
    a.SetVin("A");
    a.SetExtraInfoString("p", "a");
    a.SetPidInfo("PA", LogPidInfo());
    a.BeginFrame(2);
    a.SetCurrentFrameValue(Number("VA", 5, 5));
    a.EndFrame();
    LogDocument b;
    b.SetStartTime(10);
    b.SetComment("B");
    for (int i = 0; i < 3; ++i) {
        b.BeginFrame(20 + i);
        b.SetCurrentFrameValue(Number("VB", i, i));
        b.EndFrame();
    }
    // Taken just before the swap, because both documents have new content afterwards and so both
    // numbers must change.
    uint64_t ga = a.GetContentGeneration();
    uint64_t gb = b.GetContentGeneration();
    a.SwapContents(b);
    EXPECT_NE(a.GetContentGeneration(), ga);
    EXPECT_NE(b.GetContentGeneration(), gb);
    EXPECT_EQ(a.GetFrameCount(), 3u);
    // The current position travels with the frames: b ended on the last of its three, index 2, and
    // its highest VB was also 2.
    EXPECT_EQ(a.GetCurrentFrame(), 2u);
    EXPECT_EQ(a.GetStartTime(), 10u);
    EXPECT_STREQ(a.GetComment().c_str(), "B");
    EXPECT_STREQ(a.GetVin().c_str(), "");
    EXPECT_EQ(a.GetExtraInfoCount(), 0u);
    EXPECT_FALSE(a.HasPidInfo("PA"));
    ObdiiPidValue v;
    EXPECT_TRUE(a.GetCurrentFrameValueByPid("VB", v));
    EXPECT_TRUE(a.GetPidMaximum("VB", v));
    EXPECT_EQ(v.EnglishValue, 2);
    EXPECT_FALSE(a.GetPidMaximum("VA", v));

    EXPECT_EQ(b.GetFrameCount(), 1u);
    EXPECT_STREQ(b.GetVin().c_str(), "A");
    EXPECT_STREQ(b.GetExtraInfoString("p").c_str(), "a");
    EXPECT_TRUE(b.HasPidInfo("PA"));
    EXPECT_TRUE(b.GetPidMaximum("VA", v));
    EXPECT_TRUE(b.GetFrameValueByPid(0, "VA", v));
}

}  // namespace
