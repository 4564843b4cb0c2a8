/*
 * Checks that frames put into a LogFrameStore come back unchanged, and how LogFrame itself finds
 * and copies values. Small helpers build the values and frames, AppendFrame hands them to the
 * store, and the tests read them back by index. GetFrame gives a frame the caller must delete, so
 * it goes into a unique_ptr, while GetCachedFrame gives one that stays with the store. The second
 * argument of AppendFrame says whether the store deletes the frame it was given.
 */
#include "storage/log_frame_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "storage/log_frame.h"

namespace {

// Leaves DataId and both texts as a new value has them; the type tells readers that the numbers
// count.
ObdiiPidValue NumberValue(const char* id, double english, double metric, uint32_t stamp) {
    ObdiiPidValue v;
    v.UniqueId = id;
    v.PidValueType = ObdiiPidValue::kTypeNumber;
    v.EnglishValue = english;
    v.MetricValue = metric;
    v.TimeStamp = stamp;
    return v;
}

// The counterpart for texts: the two numbers stay as constructed, yet ExpectSameValue compares
// them too.
ObdiiPidValue TextValue(const char* id, const char* dataId, const char* english, const char* metric,
                        uint32_t stamp) {
    ObdiiPidValue v;
    v.UniqueId = id;
    v.DataId = dataId;
    v.PidValueType = ObdiiPidValue::kTypeText;
    v.EnglishValueString = english;
    v.MetricValueString = metric;
    v.TimeStamp = stamp;
    return v;
}

void ExpectSameValue(const ObdiiPidValue& a, const ObdiiPidValue& b) {
    EXPECT_STREQ(a.UniqueId.c_str(), b.UniqueId.c_str());
    EXPECT_STREQ(a.DataId.c_str(), b.DataId.c_str());
    EXPECT_EQ(a.PidValueType, b.PidValueType);
    // NaN is unequal even to itself, so EXPECT_EQ would fail on a correct copy. The metric value
    // has no such branch, so test data must put NaN in the English value.
    if (std::isnan(a.EnglishValue)) {
        EXPECT_TRUE(std::isnan(b.EnglishValue));
    } else {
        EXPECT_EQ(a.EnglishValue, b.EnglishValue);
    }
    EXPECT_EQ(a.MetricValue, b.MetricValue);
    EXPECT_STREQ(a.EnglishValueString.c_str(), b.EnglishValueString.c_str());
    EXPECT_STREQ(a.MetricValueString.c_str(), b.MetricValueString.c_str());
    EXPECT_EQ(a.TimeStamp, b.TimeStamp);
}

// The frame is allocated with new and belongs to the caller, who passes it to AppendFrame with
// true or holds it in a unique_ptr.
LogFrame* MakeFrame(uint64_t time, uint32_t flags, const char* note,
                    std::initializer_list<ObdiiPidValue> values) {
    LogFrame* frame = new LogFrame;
    frame->SetTime(time);
    frame->SetFlags(flags);
    frame->SetBookmarkNote(note);
    // With false the frame must not delete the values: they are elements of an initializer list,
    // not made with new, and are gone before the frame is used.
    for (const ObdiiPidValue& v : values) frame->AddValue(const_cast<ObdiiPidValue*>(&v), false);
    return frame;
}

TEST(LogFrameTest, FindsValuesWithoutRegardToCaseAndCopiesDeeply) {
    std::unique_ptr<LogFrame> frame(MakeFrame(
        5, 2, "n", {NumberValue("SAE.RPM", 1, 2, 3), TextValue("SAE.VIN", "d", "a", "b", 4)}));
    // Starts at a value no lookup here can give, so the check for 1 proves that FindValue wrote
    // it.
    uint32_t index = 99;
    EXPECT_TRUE(frame->FindValue("sae.vin", &index));
    EXPECT_EQ(index, 1u);
    EXPECT_FALSE(frame->FindValue("SAE.VSS", &index));
    ObdiiPidValue out;
    EXPECT_TRUE(frame->GetValueByPid("Sae.Rpm", out));
    EXPECT_EQ(out.EnglishValue, 1);
    // Index 2 is one past the last of the two values.
    EXPECT_FALSE(frame->GetValue(2, out));

    // The original is changed and then cleared after the copy is made; a copy that shared its
    // values would show 77 or lose them.
    LogFrame copy(*frame);
    frame->ValueAt(0)->EnglishValue = 77;
    frame->Clear();
    EXPECT_EQ(frame->GetValueCount(), 0u);
    EXPECT_EQ(frame->GetTime(), 0u);
    EXPECT_EQ(frame->GetFlags(), 0u);
    ASSERT_EQ(copy.GetValueCount(), 2u);
    EXPECT_EQ(copy.ValueAt(0)->EnglishValue, 1);
    EXPECT_EQ(copy.GetTime(), 5u);
    EXPECT_EQ(copy.GetFlags(), 2u);
    EXPECT_STREQ(copy.GetBookmarkNote().c_str(), "n");
}

TEST(LogFrameStoreTest, FramesReadBackWithEveryField) {
    LogFrameStore store;
    // Values that a careless round trip would lose: negative zero, infinity, NaN, the largest
    // 32-bit time stamp, and a value whose texts are all empty.
    const ObdiiPidValue values[] = {
        NumberValue("SAE.RPM", 812.5, 812.5, 10),
        TextValue("SAE.FUELSYS", "FS1", "Open loop", "Offen", 11),
        NumberValue("SAE.VSS", -0.0, std::numeric_limits<double>::infinity(), 0xFFFFFFFFu),
        NumberValue("X.NAN", std::numeric_limits<double>::quiet_NaN(), 1e300, 1),
        TextValue("", "", "", "", 0),
    };
    LogFrame* frame = new LogFrame;
    // Needs more than 32 bits, so a time cut to 32 bits on the way would be noticed.
    frame->SetTime(0x123456789ABCull);
    frame->SetFlags(0x80000003u);
    frame->SetBookmarkNote("bookmark \xC3\xA9");
    for (const ObdiiPidValue& v : values) frame->AddValue(const_cast<ObdiiPidValue*>(&v), false);
    uint32_t size = 0;
    // The size has to be taken before AppendFrame, which deletes the frame when given true.
    ASSERT_TRUE(LogFrameStore::SerializedSize(*frame, &size));
    uint32_t texts = 0;
    for (const ObdiiPidValue& v : values) {
        texts += v.UniqueId.Length() + v.DataId.Length() + v.EnglishValueString.Length() +
                 v.MetricValueString.Length();
    }
    // Each value takes 28 bytes besides its texts. Here the texts add up to 47 bytes, so the frame
    // takes 47 + 140 = 187. Time, flags and bookmark note are not part of this size.
    EXPECT_EQ(size, texts + 28u * 5);
    ASSERT_TRUE(store.AppendFrame(frame, true));
    EXPECT_EQ(store.GetFileSize(), static_cast<int64_t>(size));

    std::unique_ptr<LogFrame> back(store.GetFrame(0));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetTime(), 0x123456789ABCull);
    EXPECT_EQ(back->GetFlags(), 0x80000003u);
    EXPECT_STREQ(back->GetBookmarkNote().c_str(), "bookmark \xC3\xA9");
    ASSERT_EQ(back->GetValueCount(), 5u);
    for (uint32_t i = 0; i < 5; ++i) ExpectSameValue(values[i], *back->ValueAt(i));
    // Negative zero equals positive zero under EXPECT_EQ, so the sign needs a check of its own.
    EXPECT_TRUE(std::signbit(back->ValueAt(2)->EnglishValue));
    EXPECT_EQ(store.GetFrameValueCount(0), 5u);
    EXPECT_EQ(store.GetFrameTime(0), 0x123456789ABCull);
}

TEST(LogFrameStoreTest, FrameWithoutValuesKeepsOnlyTimeFlagsAndNote) {
    LogFrameStore store;
    ASSERT_TRUE(store.AppendFrame(MakeFrame(42, 1, "empty", {}), true));
    // The file holds values alone, so a frame without them adds no bytes, and its time, flags and
    // note must come from elsewhere in the store.
    EXPECT_EQ(store.GetFileSize(), 0);
    std::unique_ptr<LogFrame> back(store.GetFrame(0));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetValueCount(), 0u);
    EXPECT_EQ(back->GetTime(), 42u);
    EXPECT_EQ(back->GetFlags(), 1u);
    EXPECT_STREQ(back->GetBookmarkNote().c_str(), "empty");
}

TEST(LogFrameStoreTest, FramesLieEndToEndAndKeepTheirOwnValues) {
    LogFrameStore store;
    for (uint32_t i = 0; i < 50; ++i) {
        // Growing frames make the scratch buffer grow between appends.
        LogFrame* frame = new LogFrame;
        frame->SetTime(1000 + i);
        // Frame i gets i % 7 + 1 values, so sizes climb from one to seven and then drop back.
        // Frame 13 has seven values and frame 14 has one.
        for (uint32_t v = 0; v <= i % 7; ++v) {
            ObdiiPidValue value = NumberValue(BaseString::Formatted("P%u", v).c_str(), i, v, i);
            frame->AddValue(&value, false);
        }
        ASSERT_TRUE(store.AppendFrame(frame, true));
    }
    EXPECT_EQ(store.GetCount(), 50u);
    // Read out of order, so each frame must be found by its own offset and not by where the last
    // read ended. Frames 13 and 14 are neighbours of very different length, where a wrong offset
    // or length would show.
    for (uint32_t i : {49u, 0u, 13u, 14u, 7u}) {
        std::unique_ptr<LogFrame> frame(store.GetFrame(i));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetTime(), 1000u + i);
        ASSERT_EQ(frame->GetValueCount(), i % 7 + 1);
        EXPECT_EQ(frame->ValueAt(i % 7)->MetricValue, i % 7);
        EXPECT_EQ(frame->ValueAt(0)->EnglishValue, i);
    }
}

TEST(LogFrameStoreTest, CachedFrameIsKeptUntilAnotherIsAskedFor) {
    LogFrameStore store;
    for (uint64_t t : {1, 2, 3})
        store.AppendFrame(MakeFrame(t, 0, "", {NumberValue("A", 1, 1, 0)}), true);
    LogFrame* first = store.GetCachedFrame(1);
    ASSERT_TRUE(first);
    // Asking for the same index again must give the same object, so a caller may hold the pointer
    // across such calls.
    EXPECT_EQ(store.GetCachedFrame(1), first);
    LogFrame* other = store.GetCachedFrame(2);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetTime(), 3u);
    // After frame 2 was asked for, the old pointer may no longer be used. The frame is therefore
    // fetched again and judged by its time, not by its address.
    LogFrame* again = store.GetCachedFrame(1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetTime(), 2u);
    EXPECT_EQ(store.GetCachedFrame(3), nullptr);
}

TEST(LogFrameStoreTest, FlagAndNoteChangesReachTheCachedFrame) {
    // A writer takes frames through the cache; a bookmark set after the frame was cached
    // must still be written.
    LogFrameStore store;
    store.AppendFrame(MakeFrame(1, 0, "", {}), true);
    LogFrame* cached = store.GetCachedFrame(0);
    ASSERT_TRUE(cached);
    // The order matters: the frame is already cached here, so the change has to reach both the
    // store's own record and the cached copy.
    store.SetFrameFlagBits(0, kLogFrameBookmark);
    store.SetBookmarkNote(0, "later");
    EXPECT_EQ(store.GetCachedFrame(0)->GetFlags(), kLogFrameBookmark);
    EXPECT_STREQ(store.GetCachedFrame(0)->GetBookmarkNote().c_str(), "later");
    store.ClearFrameFlagBits(0, kLogFrameBookmark);
    EXPECT_EQ(store.GetCachedFrame(0)->GetFlags(), 0u);
    // SetFrameFlags replaces the whole word, where the two calls above change just the bits they
    // are given.
    store.SetFrameFlags(0, 0x10);
    EXPECT_EQ(store.GetFrameFlags(0), 0x10u);
    EXPECT_EQ(store.GetCachedFrame(0)->GetFlags(), 0x10u);
}

TEST(LogFrameStoreTest, IndexesPastTheEndGiveEmptyResultsAndChangeNothing) {
    LogFrameStore store;
    store.AppendFrame(MakeFrame(9, 2, "only", {}), true);
    // With one frame stored, index 1 is the first invalid one. Setters ignore it, and the getters
    // below answer with zero, an empty text or null.
    store.SetFrameFlagBits(1, 0xFF);
    store.SetFrameFlags(5, 0xFF);
    store.ClearFrameFlagBits(1, 0xFF);
    store.SetBookmarkNote(1, "x");
    EXPECT_EQ(store.GetFrameFlags(0), 2u);
    EXPECT_EQ(store.GetFrameFlags(1), 0u);
    EXPECT_STREQ(store.GetBookmarkNote(1).c_str(), "");
    EXPECT_STREQ(store.GetBookmarkNote(0).c_str(), "only");
    EXPECT_EQ(store.GetFrameTime(1), 0u);
    EXPECT_EQ(store.GetFrameValueCount(1), 0u);
    EXPECT_EQ(store.GetFrame(1), nullptr);
    EXPECT_EQ(store.GetCachedFrame(1), nullptr);
    EXPECT_FALSE(store.AppendFrame(nullptr, true));
}

TEST(LogFrameStoreTest, ClearEmptiesTheFileAndStartsAgainAtOffsetZero) {
    LogFrameStore store;
    for (int i = 0; i < 3; ++i) {
        store.AppendFrame(MakeFrame(i, 0, "", {NumberValue("SAE.RPM", i, i, i)}), true);
    }
    ASSERT_GT(store.GetFileSize(), 0);
    // Fills the cache before Clear, so the null check afterwards also proves that the cached frame
    // was dropped.
    ASSERT_TRUE(store.GetCachedFrame(2));
    store.Clear();
    EXPECT_EQ(store.GetCount(), 0u);
    EXPECT_EQ(store.GetFileSize(), 0);
    EXPECT_EQ(store.GetCachedFrame(0), nullptr);
    store.AppendFrame(MakeFrame(7, 0, "", {TextValue("T", "", "a", "b", 1)}), true);
    uint32_t size = 0;
    std::unique_ptr<LogFrame> back(store.GetFrame(0));
    ASSERT_TRUE(back);
    ASSERT_TRUE(LogFrameStore::SerializedSize(*back, &size));
    // The file is exactly as long as the one new frame, so nothing of the three earlier frames is
    // left in front of it.
    EXPECT_EQ(store.GetFileSize(), static_cast<int64_t>(size));
    EXPECT_STREQ(back->ValueAt(0)->EnglishValueString.c_str(), "a");
}

TEST(LogFrameStoreTest, AppendKeepsTheFrameUnlessAskedToDeleteIt) {
    LogFrameStore store;
    LogFrame frame;
    frame.SetTime(3);
    // The frame lives on the stack, so false is required. Changing its time afterwards must not
    // alter what was stored, which is why frame 0 still reads 3.
    ASSERT_TRUE(store.AppendFrame(&frame, false));
    frame.SetTime(4);  // still ours
    ASSERT_TRUE(store.AppendFrame(&frame, false));
    EXPECT_EQ(store.GetFrameTime(0), 3u);
    EXPECT_EQ(store.GetFrameTime(1), 4u);
}

}  // namespace
