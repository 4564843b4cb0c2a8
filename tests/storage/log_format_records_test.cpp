#include "storage/log_format_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/block_stream.h"
#include "base/byte_stream.h"
#include "tests/storage/log_format_fixture.h"

namespace {

using logformat::LogRecordReader;
using logformat::LogRecordWriter;
using logtest::Bytes;

// A stream that cannot tell its size, as some inputs cannot.
class SizelessStream : public MemoryStream {
public:
    int GetSize(int64_t&) override { return kStreamNotSupported; }
};

TEST(LogRecordReader, ReservationsFollowTheBytesLeft) {
    Bytes data(1000, 0);
    MemoryStream memory;
    memory.AttachReadOnly(data.data(), static_cast<int64_t>(data.size()));
    LogRecordReader in(&memory);
    EXPECT_EQ(in.Plausible(0xFFFFFFFFu, 28), 1000u / 28);
    EXPECT_EQ(in.Plausible(7, 28), 7u);
    uint8_t skip[500];
    ASSERT_EQ(in.Read(skip, sizeof skip), kLogOk);
    EXPECT_EQ(in.Plausible(0xFFFFFFFFu, 28), 500u / 28);

    SizelessStream sizeless;
    sizeless.AttachReadOnly(data.data(), static_cast<int64_t>(data.size()));
    LogRecordReader blind(&sizeless);
    EXPECT_EQ(blind.Plausible(0xFFFFFFFFu, 28), 4096u) << "a fixed bound when size is unknown";

    // A block stream whose trailer claims a terabyte is still bounded.
    Bytes lying = logtest::Wrap(data);
    for (int i = 0; i < 8; ++i) lying[lying.size() - 16 + i] = i == 5 ? 1 : 0;
    MemoryStream file;
    file.AttachReadOnly(lying.data(), static_cast<int64_t>(lying.size()));
    int code = 0;
    ByteStream* block = WrapInputStream(&file, false, code);
    ASSERT_NE(block, &file);
    {
        LogRecordReader wrapped(block);
        EXPECT_EQ(wrapped.Plausible(0xFFFFFFFFu, 28), 65536u);
    }
    delete block;
}

TEST(LogRecordReader, TextLongerThanTheRestFailsAtOnce) {
    logtest::LogBytes b;
    b.Tag("UTF8").U32(0x7FFFFF00u).Raw("abc", 3);
    MemoryStream memory;
    memory.AttachReadOnly(b.bytes().data(), static_cast<int64_t>(b.bytes().size()));
    LogRecordReader in(&memory);
    BaseString text("old");
    EXPECT_EQ(in.ReadText(text), kLogReadError);
    EXPECT_TRUE(text.IsEmpty());
    uint8_t rest[3];
    EXPECT_EQ(in.Read(rest, 3), kLogOk) << "the text's bytes were not consumed";

    // Without a known size the text is read piece by piece until the bytes run out.
    SizelessStream sizeless;
    sizeless.AttachReadOnly(b.bytes().data(), static_cast<int64_t>(b.bytes().size()));
    LogRecordReader blind(&sizeless);
    EXPECT_EQ(blind.ReadText(text), kLogReadError);
}

TEST(LogRecordReader, TextRecords) {
    struct Case {
        const char* name;
        Bytes bytes;
        int expected;
        const char* text;
    } cases[] = {
        {"empty text", logtest::LogBytes().Text("").bytes(), kLogOk, ""},
        {"UTF-8 text", logtest::LogBytes().Text("\xC3\xA9t\xC3\xA9").bytes(), kLogOk,
         "\xC3\xA9t\xC3\xA9"},
        {"other tag", logtest::LogBytes().Tag("UTF9").U32(1).Zeros(1).bytes(), kLogBadTag, ""},
        {"length 0", logtest::LogBytes().Tag("UTF8").U32(0).bytes(), kLogZeroLength, ""},
        {"no NUL", logtest::LogBytes().Tag("UTF8").U32(2).Raw("ab", 2).bytes(),
         kLogTextNotTerminated, ""},
        {"short head", logtest::LogBytes().Tag("UTF8").bytes(), kLogReadError, ""},
        {"short body", logtest::LogBytes().Tag("UTF8").U32(9).Raw("ab", 2).bytes(), kLogReadError,
         ""},
    };
    for (const Case& c : cases) {
        MemoryStream memory;
        memory.AttachReadOnly(c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
        LogRecordReader in(&memory);
        BaseString text;
        EXPECT_EQ(in.ReadText(text), c.expected) << c.name;
        if (c.expected == kLogOk) {
            EXPECT_STREQ(text.c_str(), c.text) << c.name;
        }
    }
}

// A stream whose first read delivers only the first `first` bytes, as a block stream does when
// the block after them is bad; a later read would go on after a gap of `gap` bytes.
class GappedStream : public MemoryStream {
public:
    GappedStream(uint32_t first, uint32_t gap) : first_(first), gap_(gap) {}
    int Read(void* buffer, uint32_t length, uint32_t& count) override {
        if (++reads_ == 1 && length > first_) length = first_;
        if (reads_ == 2) Seek(gap_, kSeekCurrent);
        return MemoryStream::Read(buffer, length, count);
    }
    int reads() const { return reads_; }

private:
    uint32_t first_;
    uint32_t gap_;
    int reads_ = 0;
};

// After a short delivery the stream is asked for nothing more: records inside what came still
// read, the first one that needs more is a short read.
TEST(LogRecordReader, ShortDeliveryIsTheEnd) {
    // Three text records: the first delivery is the first record, the gap is the second.
    const Bytes b = logtest::LogBytes().Text("first").Text("second").Text("third").bytes();
    const uint32_t firstRecord = 8 + 6, secondRecord = 8 + 7;
    GappedStream stream(firstRecord, secondRecord);
    stream.AttachReadOnly(b.data(), static_cast<int64_t>(b.size()));
    LogRecordReader in(&stream);
    BaseString text;
    ASSERT_EQ(in.ReadText(text), kLogOk);
    EXPECT_STREQ(text.c_str(), "first");
    EXPECT_EQ(in.ReadText(text), kLogReadError) << "not \"third\", after the gap";
    EXPECT_EQ(in.ReadText(text), kLogReadError);
    EXPECT_EQ(stream.reads(), 1);
}

TEST(LogRecordReader, SumLeavesOutUnsummedBytes) {
    const uint8_t data[] = {1, 2, 3, 200, 100};
    MemoryStream memory;
    memory.AttachReadOnly(data, sizeof data);
    LogRecordReader in(&memory);
    uint8_t out[3];
    ASSERT_EQ(in.Read(out, 3), kLogOk);
    ASSERT_EQ(in.ReadUnsummed(out, 1), kLogOk);
    ASSERT_EQ(in.Read(out, 1), kLogOk);
    EXPECT_EQ(in.Sum(), 106u);
    EXPECT_EQ(in.Read(out, 1), kLogReadError);
}

// The writer's sum wraps modulo 2^32 and follows every byte; a failed write sticks.
TEST(LogRecordWriter, SumAndFailures) {
    MemoryStream memory;
    memory.Open(BaseString(), kStreamRead | kStreamWrite, kStreamCreateAlways);
    {
        LogRecordWriter out(&memory);
        Bytes ones(70000, 0xFF);
        ASSERT_EQ(out.Write(ones.data(), static_cast<uint32_t>(ones.size())), kLogOk);
        ASSERT_EQ(out.WriteText("ab"), kLogOk);
        ASSERT_EQ(out.WriteUnsummed("zz", 2), kLogOk);
        EXPECT_EQ(out.Sum(), 70000u * 0xFF + 'U' + 'T' + 'F' + '8' + 3 + 'a' + 'b');
        ASSERT_EQ(out.Flush(), kLogOk);
    }
    int64_t size = 0;
    memory.GetSize(size);
    EXPECT_EQ(size, 70000 + 8 + 3 + 2);

    MemoryStream readOnly;
    const uint8_t nothing = 0;
    readOnly.AttachReadOnly(&nothing, 0);
    LogRecordWriter failing(&readOnly);
    EXPECT_EQ(failing.Write("abc", 3), kLogOk) << "buffered";
    EXPECT_EQ(failing.Flush(), kLogWriteError);
    EXPECT_EQ(failing.Write("abc", 3), kLogWriteError);
    EXPECT_EQ(failing.Error(), kLogWriteError);
}

}  // namespace
