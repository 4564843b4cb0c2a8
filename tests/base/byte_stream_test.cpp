/*
 * Exercises three ByteStream kinds, backed by a C FILE, by memory and by a nameless temporary
 * file, through the integer codes, positions and bytes they give back. The folder fixture supplies
 * a scratch directory whose files are read back on their own, so a result is judged by what
 * reached the disk as well as by the return code. Kind-specific tests come first, because the
 * kinds answer differently to the same call. The parameterized suite then runs the common text,
 * line and copy operations on all three. Code 0 means success, and a count argument tells how much
 * was transferred.
 */
#include "base/byte_stream.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/os_file.h"
#include "tests/base/stream_folder_fixture.h"

namespace {

// ---- FileStream ----

using FileStreamTest = StreamFolderTest;

// Append outranks write and write outranks read, so write, append and text together give "a+t".
// Write alone still gives "r+b", a mode that neither creates nor empties a file in C, so Open has
// to do both outside the mode string. Text without an access flag is refused with 12.
TEST(FileStreamMode, ModeStringTable) {
    struct Case {
        uint32_t access;
        int code;
        const char* mode;
    } const cases[] = {
        {kStreamRead | kStreamText, 0, "rt"},
        {kStreamWrite, 0, "r+b"},
        {kStreamAppend, 0, "a+b"},
        {kStreamRead, 0, "rb"},
        {kStreamRead | kStreamWrite, 0, "r+b"},
        {kStreamWrite | kStreamAppend | kStreamText, 0, "a+t"},
        {kStreamText, 12, nullptr},
        {0, 12, nullptr},
    };
    for (const Case& c : cases) {
        BaseString mode;
        EXPECT_EQ(c.code, FileStream::BuildModeString(c.access, mode)) << c.access;
        // For the refused rows only the code is compared; what the string then holds is left open.
        if (c.mode) {
            EXPECT_STREQ(c.mode, mode.c_str()) << c.access;
        }
    }
}

// Dispositions are separate bits: 1 wants a missing file, 2 creates or empties, 4 wants an
// existing file, 8 opens or creates, 16 empties an existing one. The rows with 3 fix the order of
// the tests: without write access the answer is 12, and only with write access is the value itself
// refused with 13.
TEST_F(FileStreamTest, OpenResultTable) {
    struct Case {
        const char* what;
        bool exists;  // the file exists before the call, holding "old"
        uint32_t access, disposition;
        int code;
        const char* contentAfter;  // null: the file must not exist afterwards
    } const cases[] = {
        {"create new on existing", true, kStreamWrite, 1, 15, "old"},
        {"create new on missing", false, kStreamWrite, 1, 0, ""},
        {"open existing on missing", false, kStreamRead, 4, 14, nullptr},
        {"open existing on existing", true, kStreamRead, 4, 0, "old"},
        {"create always, read only", false, kStreamRead, 2, 12, nullptr},
        {"create always truncates", true, kStreamWrite, 2, 0, ""},
        {"disposition 3 after write test", true, kStreamWrite, 3, 13, "old"},
        {"disposition 3 without write", true, kStreamRead, 3, 12, "old"},
        {"open always creates", false, kStreamRead | kStreamWrite, 8, 0, ""},
        {"open always keeps", true, kStreamRead | kStreamWrite, 8, 0, "old"},
        {"truncate existing on missing", false, kStreamWrite, 16, 14, nullptr},
        {"truncate existing truncates", true, kStreamWrite, 16, 0, ""},
        {"no access flags", true, 0, 4, 12, "old"},
        {"append keeps", true, kStreamAppend | kStreamWrite, 8, 0, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous row left. On a missing file this fails, which is harmless, so
        // the result is ignored.
        std::remove(PathOf("f").c_str());
        if (c.exists) WriteFile("f", "old");
        FileStream s;
        EXPECT_EQ(c.code, s.Open(PathOf("f").c_str(), c.access, c.disposition));
        if (c.code == 0) {
            EXPECT_EQ(0, s.Close());
        }
        // Checked for failing rows too: a refused open must neither alter an existing file, as
        // with "old" after code 15, nor create a missing one.
        if (c.contentAfter) {
            EXPECT_EQ(c.contentAfter, ReadFile("f"));
        } else {
            EXPECT_FALSE(Exists("f"));
        }
    }
}

// A missing parent folder gives 14 when the file had to exist, but 1 when it was to be created.
// The same stream object is used throughout, so a failed Open must leave it closed and usable
// again. The refused second Open (11) must not disturb the file already open, since the first
// Close still succeeds.
TEST_F(FileStreamTest, OpenFailuresOfTheFileSystem) {
    FileStream s;
    EXPECT_EQ(14, s.Open(PathOf("no/such/file").c_str(), kStreamRead, 4));
    EXPECT_EQ(1, s.Open(PathOf("no/such/file").c_str(), kStreamWrite, 2));
    WriteFile("f", "x");
    EXPECT_EQ(0, s.Open(PathOf("f").c_str(), kStreamRead, 4));
    EXPECT_EQ(11, s.Open(PathOf("f").c_str(), kStreamRead, 4));
    EXPECT_EQ(0, s.Close());
    EXPECT_EQ(10, s.Close());
}

// A short read is a success: asking for 10 of 4 bytes gives 0 with count 4. Code 18 comes only
// when nothing at all was read, so callers must look at count and not rely on the code to notice a
// cut.
TEST_F(FileStreamTest, ShortReadAtEndThenEndOfStream) {
    WriteFile("f", "abcd");
    FileStream s;
    ASSERT_EQ(0, s.Open(PathOf("f").c_str(), kStreamRead, 4));
    char buf[10];
    // Starts at a value no read here can produce, so a count left untouched would show.
    uint32_t count = 99;
    EXPECT_EQ(0, s.Read(buf, 10, count));
    EXPECT_EQ(4u, count);
    EXPECT_EQ(0, std::memcmp(buf, "abcd", 4));
    EXPECT_TRUE(s.AtEnd());
    EXPECT_EQ(18, s.Read(buf, 10, count));
    EXPECT_EQ(0u, count);
}

TEST_F(FileStreamTest, WritesAndReadsInTurnAndZeroByteWriteIs7) {
    FileStream s;
    ASSERT_EQ(0, s.Open(PathOf("f").c_str(), kStreamRead | kStreamWrite, 2));
    uint32_t count = 0;
    EXPECT_EQ(0, s.Write("hello world", 11, count));
    EXPECT_EQ(11u, count);
    // Only the file kind treats a zero-byte write as a failure; the memory and temporary kinds
    // answer 0. Code that works on a ByteStream of unknown kind has to skip empty writes itself.
    EXPECT_EQ(7, s.Write("", 0, count)) << "a write that takes nothing";
    EXPECT_EQ(0, s.Seek(6, kSeekBegin));
    char buf[5];
    EXPECT_EQ(0, s.Read(buf, 5, count));
    EXPECT_EQ(0, std::memcmp(buf, "world", 5));
    // A write straight after a read, and a read straight after a write.
    EXPECT_EQ(0, s.Seek(0, kSeekBegin));
    // C requires a reposition or flush between reading and writing on an update stream. None is
    // made here, so the stream must do it itself without losing its place: "he" is read, "LL"
    // lands on offsets 2 and 3, and the next read gives the 'o' at offset 4.
    EXPECT_EQ(0, s.Read(buf, 2, count));
    EXPECT_EQ(0, s.Write("LL", 2, count));
    EXPECT_EQ(0, s.Read(buf, 1, count));
    EXPECT_EQ('o', buf[0]);
    EXPECT_EQ(0, s.Close());
    EXPECT_EQ("heLLo world", ReadFile("f"));
}

TEST_F(FileStreamTest, WriteToReadOnlyFileFails) {
    WriteFile("f", "abc");
    FileStream s;
    ASSERT_EQ(0, s.Open(PathOf("f").c_str(), kStreamRead, 4));
    // Preset to nonzero to show that a failed write also resets count to 0.
    uint32_t count = 5;
    EXPECT_EQ(7, s.Write("x", 1, count));
    EXPECT_EQ(0u, count);
}

TEST_F(FileStreamTest, AppendWritesAtTheEnd) {
    WriteFile("f", "abc");
    FileStream s;
    ASSERT_EQ(0, s.Open(PathOf("f").c_str(), kStreamAppend | kStreamWrite, 4));
    // The seek succeeds but does not decide where the text goes: append mode moves each write to
    // the end, so "def" follows "abc" instead of replacing it.
    EXPECT_EQ(0, s.Seek(0, kSeekBegin));
    EXPECT_EQ(0, s.WriteText("def"));
    EXPECT_EQ(0, s.Close());
    EXPECT_EQ("abcdef", ReadFile("f"));
}

TEST_F(FileStreamTest, SixtyFourBitOffsetsAreKept) {
    // This is 4294967301, whose low 32 bits are 5. An offset cut to 32 bits anywhere on the way
    // would make the first Tell below answer 6.
    const int64_t far = (INT64_C(1) << 32) + 5;  // beyond what 32 bits hold
    FileStream s;
    ASSERT_EQ(0, s.Open(PathOf("big").c_str(), kStreamRead | kStreamWrite, 2));
    // A file stream may seek past its end and write there, leaving a gap, whereas a memory stream
    // clamps such a seek and reports 8.
    EXPECT_EQ(0, s.Seek(far, kSeekBegin));
    EXPECT_EQ(0, s.WriteByte('z'));
    int64_t pos = 0, size = 0;
    EXPECT_EQ(0, s.Tell(pos));
    EXPECT_EQ(far + 1, pos);
    EXPECT_EQ(0, s.GetSize(size));
    EXPECT_EQ(far + 1, size);
    EXPECT_EQ(0, s.Seek(-1, kSeekEnd));
    char ch = 0;
    EXPECT_EQ(0, s.ReadChar(ch));
    EXPECT_EQ('z', ch);
    // Reading the last byte left the position at far + 1, so going back by far ends at 1.
    EXPECT_EQ(0, s.Seek(-far, kSeekCurrent));
    EXPECT_EQ(0, s.Tell(pos));
    EXPECT_EQ(1, pos);
    EXPECT_EQ(0, s.Close());
}

TEST_F(FileStreamTest, SetSizeTruncatesThroughTheBuffer) {
    FileStream s;
    ASSERT_EQ(0, s.Open(PathOf("f").c_str(), kStreamRead | kStreamWrite, 2));
    std::string data(100, 'a');
    uint32_t count = 0;
    ASSERT_EQ(0, s.Write(data.data(), 100, count));  // still in the C buffer
    // The buffered bytes must be flushed before the file is cut. Otherwise all 100 would reach the
    // disk after the truncation and the size would not stay 10.
    EXPECT_EQ(0, s.SetSize(10));
    int64_t size = 0;
    EXPECT_EQ(0, s.GetSize(size));
    EXPECT_EQ(10, size);
    EXPECT_EQ(0, s.SetSize(20));  // grows with zeros
    // Negative sizes get their own code, 21, while 20 marks sizes from 2^31 upwards. The greatest
    // accepted value is 2147483647.
    EXPECT_EQ(21, s.SetSize(-1));
    EXPECT_EQ(20, s.SetSize(INT64_C(1) << 31));
    EXPECT_EQ(0, s.SetSize((INT64_C(1) << 31) - 1));  // the largest size allowed
    // Shrinks the file again before it is read back: the first 10 bytes are still 'a' and the next
    // 10 are the zeros added by growing.
    EXPECT_EQ(0, s.SetSize(20));
    EXPECT_EQ(0, s.Close());
    EXPECT_EQ(std::string(10, 'a') + std::string(10, '\0'), ReadFile("f"));
}

TEST_F(FileStreamTest, GetSizeKeepsThePositionAndFlushWorks) {
    WriteFile("f", "0123456789");
    FileStream s;
    ASSERT_EQ(0, s.Open(PathOf("f").c_str(), kStreamRead | kStreamWrite, 4));
    ASSERT_EQ(0, s.Seek(3, kSeekBegin));
    int64_t size = 0, pos = 0;
    // However the size is found, the position must be back at 3 afterwards; the write below
    // depends on it to turn "0123456789" into "012abc6789".
    EXPECT_EQ(0, s.GetSize(size));
    EXPECT_EQ(10, size);
    EXPECT_EQ(0, s.Tell(pos));
    EXPECT_EQ(3, pos);
    EXPECT_FALSE(s.AtEnd());
    EXPECT_EQ(0, s.WriteText("abc"));
    // The stream stays open while the file is read through another handle, so Flush has to push
    // the C buffer out to the system.
    EXPECT_EQ(0, s.Flush());
    EXPECT_EQ("012abc6789", ReadFile("f"));
    EXPECT_EQ(8, s.Seek(0, 7));  // an unknown origin
}

// The kind can be asked without opening anything. A closed stream claims to be at its end, so a
// loop that runs until AtEnd stops at once instead of spinning on code 10.
TEST(FileStreamClosed, EveryOperationSays10) {
    FileStream s;
    char buf[4];
    uint32_t count = 0;
    int64_t v = 0;
    EXPECT_EQ(kStreamKindFile, s.GetKind());
    EXPECT_EQ(10, s.Close());
    EXPECT_EQ(10, s.Read(buf, 4, count));
    EXPECT_EQ(10, s.Write(buf, 4, count));
    EXPECT_EQ(10, s.Seek(0, kSeekBegin));
    EXPECT_EQ(10, s.Tell(v));
    EXPECT_EQ(10, s.GetSize(v));
    EXPECT_EQ(10, s.SetSize(0));
    EXPECT_EQ(10, s.Flush());
    EXPECT_TRUE(s.AtEnd());
}

// A successful attach hands the FILE over: Close on the stream closes f, and the test must not do
// so again. A refused attach (11) leaves ownership with the caller, which is why g is closed here
// by hand.
TEST_F(FileStreamTest, AttachFileTakesOverAnOpenFile) {
    WriteFile("f", "xyz");
    FileStream s;
    FILE* f = std::fopen(PathOf("f").c_str(), "rb");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(0, s.AttachFile(f));
    FILE* g = std::fopen(PathOf("f").c_str(), "rb");
    EXPECT_EQ(11, s.AttachFile(g));
    std::fclose(g);
    char ch = 0;
    EXPECT_EQ(0, s.ReadChar(ch));
    EXPECT_EQ('x', ch);
    EXPECT_EQ(0, s.Close());
}

// ---- MemoryStream ----

TEST(MemoryStream, OpenResultTable) {
    // Memory streams demand read and write together and refuse text mode, with 12 in either case.
    // Disposition 4 gives 13, but 16 is accepted, unlike on a temporary file. The name passed to
    // Open plays no part in the result.
    struct Case {
        uint32_t access, disposition;
        int code;
    } const cases[] = {
        {kStreamRead | kStreamWrite, 1, 0},
        {kStreamRead | kStreamWrite, 2, 0},
        {kStreamRead | kStreamWrite, 8, 0},
        {kStreamRead | kStreamWrite, 16, 0},
        {kStreamRead | kStreamWrite, 0, 13},
        {kStreamRead | kStreamWrite, 4, 13},
        {kStreamRead, 2, 12},
        {kStreamWrite, 2, 12},
        {kStreamRead | kStreamWrite | kStreamText, 2, 12},
    };
    for (const Case& c : cases) {
        MemoryStream s;
        EXPECT_EQ(c.code, s.Open("ignored", c.access, c.disposition))
            << c.access << "/" << c.disposition;
        if (c.code == 0) {
            EXPECT_EQ(nullptr, s.GetData()) << "nothing allocated yet";
            EXPECT_EQ(11, s.Open("", c.access, c.disposition));
            EXPECT_EQ(0, s.Close());
        }
        // Reached on both paths: after a successful Close and after a refused Open the stream must
        // count as closed.
        EXPECT_EQ(10, s.Close());
    }
}

// Capacity is the size rounded up to a multiple of 65536, and writing nothing allocates nothing.
// The steps add up on one stream: after 1 + 65535 bytes the first block is exactly full, and the
// single byte after that brings the second, 131072.
TEST(MemoryStream, CapacityGrowsIn64KiBSteps) {
    struct Step {
        uint32_t write;    // bytes written at the end
        int64_t capacity;  // afterwards
    } const steps[] = {
        {0, 0}, {1, 65536}, {65535, 65536}, {1, 131072}, {65536, 196608}, {131072, 327680},
    };
    MemoryStream s;
    ASSERT_EQ(0, s.Open("", kStreamRead | kStreamWrite, 2));
    std::vector<char> data(131072, 'q');
    int64_t total = 0;
    for (const Step& st : steps) {
        uint32_t count = 99;
        EXPECT_EQ(0, s.Write(data.data(), st.write, count));
        EXPECT_EQ(st.write, count);
        total += st.write;
        EXPECT_EQ(st.capacity, s.GetCapacity()) << "after " << total << " bytes";
        int64_t size = 0;
        EXPECT_EQ(0, s.GetSize(size));
        EXPECT_EQ(total, size);
    }
    // One write across a block boundary must end at the same capacity as many small ones: 65537
    // bytes need two blocks.
    MemoryStream one;
    ASSERT_EQ(0, one.Open("", kStreamRead | kStreamWrite, 2));
    uint32_t count = 0;
    EXPECT_EQ(0, one.Write(data.data(), 65537, count));
    EXPECT_EQ(131072, one.GetCapacity());
}

// With 10 bytes stored, valid positions are 0 to 10. A target outside still moves the position to
// the nearer bound and reports 8, so a caller cannot take 8 to mean that nothing moved. Origin 3
// is ignored with code 0 and the position kept, where the other two kinds answer 8 to an unknown
// origin. The INT64_MAX row would overflow if 4 were simply added to the offset, so the range has
// to be tested without forming that sum.
TEST(MemoryStream, SeekClampsAndReports8) {
    struct Case {
        int64_t start;
        int64_t offset;
        int origin;
        int code;
        int64_t position;
    } const cases[] = {
        {0, 12, kSeekBegin, 8, 10},
        {0, -1, kSeekBegin, 8, 0},
        {0, 10, kSeekBegin, 0, 10},
        {4, 3, kSeekCurrent, 0, 7},
        {4, 7, kSeekCurrent, 8, 10},
        {4, -5, kSeekCurrent, 8, 0},
        {4, -3, kSeekEnd, 0, 7},
        {4, 1, kSeekEnd, 8, 10},
        {4, -11, kSeekEnd, 8, 0},
        {4, 2, 3, 0, 4},
        {4, INT64_MAX, kSeekCurrent, 8, 10},
        {4, INT64_MIN, kSeekCurrent, 8, 0},
    };
    MemoryStream s;
    ASSERT_EQ(0, s.Open("", kStreamRead | kStreamWrite, 2));
    ASSERT_EQ(0, s.WriteText("0123456789"));
    for (const Case& c : cases) {
        ASSERT_EQ(0, s.Seek(c.start, kSeekBegin));
        EXPECT_EQ(c.code, s.Seek(c.offset, c.origin)) << c.start << " " << c.offset;
        int64_t pos = -1;
        EXPECT_EQ(0, s.Tell(pos));
        EXPECT_EQ(c.position, pos) << c.start << " " << c.offset;
    }
}

// From offset 1 the first read takes "bc". The second asks for 8 bytes, gets only "d" and still
// succeeds; the one after it finds nothing and gives 18.
TEST(MemoryStream, ReadCutsAtTheEnd) {
    MemoryStream s;
    ASSERT_EQ(0, s.Open("", kStreamRead | kStreamWrite, 2));
    ASSERT_EQ(0, s.WriteText("abcd"));
    ASSERT_EQ(0, s.Seek(1, kSeekBegin));
    char buf[8];
    uint32_t count = 0;
    EXPECT_EQ(0, s.Read(buf, 2, count));
    EXPECT_EQ(2u, count);
    EXPECT_EQ(0, s.Read(buf, 8, count));
    EXPECT_EQ(1u, count);
    EXPECT_EQ('d', buf[0]);
    EXPECT_TRUE(s.AtEnd());
    EXPECT_EQ(18, s.Read(buf, 8, count));
    EXPECT_EQ(0u, count);
}

TEST(MemoryStream, SetSizeKeepsPositionAndNeverExposesStaleBytes) {
    MemoryStream s;
    ASSERT_EQ(0, s.Open("", kStreamRead | kStreamWrite, 2));
    ASSERT_EQ(0, s.WriteText("abcdefgh"));  // position 8
    EXPECT_EQ(20, s.SetSize(INT64_C(1) << 31));
    EXPECT_EQ(21, s.SetSize(-1));
    // Shrinking leaves the position at 8, beyond the new end at 3. A temporary file stream differs
    // here, as it pulls the position back to the new size.
    EXPECT_EQ(0, s.SetSize(3));
    int64_t pos = 0, size = 0;
    EXPECT_EQ(0, s.Tell(pos));
    EXPECT_EQ(8, pos);
    EXPECT_EQ(0, s.GetSize(size));
    EXPECT_EQ(3, size);
    char buf[4];
    uint32_t count = 7;
    EXPECT_EQ(18, s.Read(buf, 4, count)) << "position past the end reads nothing";
    EXPECT_EQ(0u, count);
    // Writing at position 8 of 3 bytes leaves zeros in between, not the old "defgh".
    EXPECT_EQ(0, s.WriteByte('Z'));
    // Bytes 0 to 2 survive, 3 to 7 must have been cleared, and 'Z' sits at offset 8, which makes
    // the size 9. Growing to 12 afterwards must likewise show zeros in bytes 9 to 11.
    EXPECT_EQ(0, std::memcmp(s.GetData(), "abc\0\0\0\0\0Z", 9));
    EXPECT_EQ(0, s.SetSize(12));
    EXPECT_EQ(0, std::memcmp(s.GetData() + 9, "\0\0\0", 3));
}

// Attached memory is used in place, as the equal pointer shows, so the lender must keep it alive
// until the stream is closed. Capacity equals the lent length, calls that would change or grow it
// answer 12, and a null pointer or zero length is refused with 17 before anything is attached.
TEST(MemoryStream, LentMemoryIsReadOnly) {
    static const char kBytes[] = "lent";
    MemoryStream s;
    EXPECT_EQ(17, s.AttachReadOnly(nullptr, 4));
    EXPECT_EQ(17, s.AttachReadOnly(kBytes, 0));
    ASSERT_EQ(0, s.AttachReadOnly(kBytes, 4));
    EXPECT_EQ(11, s.AttachReadOnly(kBytes, 4));
    EXPECT_EQ(11, s.Open("", kStreamRead | kStreamWrite, 2));
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(kBytes), s.GetData());
    EXPECT_EQ(4, s.GetCapacity());
    uint32_t count = 0;
    EXPECT_EQ(12, s.Write("x", 1, count));
    EXPECT_EQ(12, s.SetSize(5));
    EXPECT_EQ(12, s.EnsureCapacity(100));
    char buf[4];
    EXPECT_EQ(0, s.Read(buf, 4, count));
    EXPECT_EQ(0, std::memcmp(buf, "lent", 4));
    EXPECT_EQ(0, s.Close());  // must not free the static bytes
    EXPECT_EQ(nullptr, s.GetData());
}

TEST(MemoryStream, ClosedStreamSays10) {
    MemoryStream s;
    char buf[1];
    uint32_t count = 0;
    int64_t v = 0;
    EXPECT_EQ(kStreamKindMemory, s.GetKind());
    EXPECT_EQ(10, s.Read(buf, 1, count));
    EXPECT_EQ(10, s.Write(buf, 1, count));
    EXPECT_EQ(10, s.Seek(0, kSeekBegin));
    EXPECT_EQ(10, s.Tell(v));
    EXPECT_EQ(10, s.GetSize(v));
    EXPECT_EQ(10, s.SetSize(1));
    EXPECT_EQ(10, s.Flush());
    EXPECT_TRUE(s.AtEnd());
}

// ---- TempFileStream ----

class TempFileTest : public StreamFolderTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because dir_ is used below to point TMPDIR at the
        // scratch folder.
        StreamFolderTest::SetUp();
        const char* old = std::getenv("TMPDIR");
        hadTmp_ = old != nullptr;
        // Copied into a string, since the setenv that follows may invalidate the pointer from
        // getenv.
        if (hadTmp_) oldTmp_ = old;
        setenv("TMPDIR", dir_.c_str(), 1);
    }
    void TearDown() override {
        // The switch outlives a single test, so it is reset here, where it also runs after a test
        // left early through a failed ASSERT.
        OsForceTempFileFallback(false);
        if (hadTmp_) {
            setenv("TMPDIR", oldTmp_.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        StreamFolderTest::TearDown();
    }
    // Keeps an unset TMPDIR apart from one set to an empty string, so that the former is removed
    // again and not set to "".
    bool hadTmp_ = false;
    std::string oldTmp_;
};

// Unlike memory streams, temporary files accept read or write alone. Append, text mode or no
// access at all give 12, and dispositions that need an existing file, 4 and 16, give 13.
TEST_F(TempFileTest, OpenResultTable) {
    struct Case {
        uint32_t access, disposition;
        int code;
    } const cases[] = {
        {kStreamRead | kStreamWrite, 1, 0},
        {kStreamRead | kStreamWrite, 2, 0},
        {kStreamRead | kStreamWrite, 8, 0},
        {kStreamWrite, 2, 0},
        {kStreamRead, 2, 0},
        {kStreamRead | kStreamWrite, 4, 13},
        {kStreamRead | kStreamWrite, 16, 13},
        {kStreamRead | kStreamWrite, 0, 13},
        {0, 2, 12},
        {kStreamAppend, 2, 12},
        {kStreamRead | kStreamText, 2, 12},
    };
    for (const Case& c : cases) {
        TempFileStream s;
        EXPECT_EQ(c.code, s.Open("ignored", c.access, c.disposition))
            << c.access << "/" << c.disposition;
        if (c.code == 0) {
            EXPECT_EQ(11, s.Open("", c.access, c.disposition));
            EXPECT_EQ(0, s.Close());
        }
        EXPECT_EQ(10, s.Close());
    }
    // The folder is where TMPDIR points, so a name left behind by a successful or refused open
    // would show up here.
    EXPECT_TRUE(Names().empty());
}

// TMPDIR must be looked up on each Open, as it changes between calls on the same stream. A folder
// that does not exist gives 4 on both ways of creating the file, and a path of over 5000
// characters gives 2.
TEST_F(TempFileTest, NoTemporaryFolderGives4AndNoNameGives2) {
    TempFileStream s;
    setenv("TMPDIR", PathOf("missing").c_str(), 1);
    EXPECT_EQ(4, s.Open("", kStreamRead | kStreamWrite, 2));
    setenv("TMPDIR", ("/" + std::string(5000, 'x')).c_str(), 1);
    EXPECT_EQ(2, s.Open("", kStreamRead | kStreamWrite, 2));
    OsForceTempFileFallback(true);
    setenv("TMPDIR", PathOf("missing").c_str(), 1);
    EXPECT_EQ(4, s.Open("", kStreamRead | kStreamWrite, 2));
}

TEST_F(TempFileTest, ReadWriteSeekAndSizes) {
    for (bool fallback : {false, true}) {
        SCOPED_TRACE(fallback ? "mkstemp fallback" : "O_TMPFILE");
        OsForceTempFileFallback(fallback);
        TempFileStream s;
        ASSERT_EQ(0, s.Open("", kStreamRead | kStreamWrite, 2));
        EXPECT_EQ(kStreamKindTempFile, s.GetKind());
        // mkstemp creates a file with a name, so in the fallback that name must already be
        // unlinked when Open returns.
        EXPECT_TRUE(Names().empty()) << "an open temporary file has no name";
        uint32_t count = 0;
        EXPECT_EQ(0, s.Write("0123456789", 10, count));
        EXPECT_EQ(10u, count);
        EXPECT_EQ(0, s.Write("", 0, count));
        int64_t v = 0;
        EXPECT_EQ(0, s.GetSize(v));
        EXPECT_EQ(10, v);
        // Position 10 equals the size, and that alone counts as the end here; no read has to fail
        // first.
        EXPECT_TRUE(s.AtEnd());
        EXPECT_EQ(0, s.Seek(-4, kSeekEnd));
        char buf[8];
        EXPECT_EQ(0, s.Read(buf, 8, count));
        EXPECT_EQ(4u, count);
        EXPECT_EQ(0, std::memcmp(buf, "6789", 4));
        EXPECT_EQ(18, s.Read(buf, 8, count));
        EXPECT_EQ(8, s.Seek(-1, kSeekBegin));
        EXPECT_EQ(8, s.Seek(0, 5));
        // SetSize cuts the position to the new size and keeps it otherwise.
        EXPECT_EQ(0, s.SetSize(6));
        // The position was 10 after the reads, and the two refused seeks did not move it. Had the
        // seek to -1 clamped to 0, as in a memory stream, this would give 0 and not 6.
        EXPECT_EQ(0, s.Tell(v));
        EXPECT_EQ(6, v);
        EXPECT_EQ(0, s.Seek(2, kSeekBegin));
        EXPECT_EQ(0, s.SetSize(INT64_C(3) << 31));  // no 2^31 limit on temporary files
        EXPECT_EQ(0, s.Tell(v));
        EXPECT_EQ(2, v);
        EXPECT_EQ(0, s.GetSize(v));
        EXPECT_EQ(INT64_C(3) << 31, v);
        EXPECT_EQ(21, s.SetSize(-1));
        // An offset cut to 32 bits would come back as 1. The position lies inside the file, which
        // is 6442450944 bytes long by now.
        EXPECT_EQ(0, s.Seek((INT64_C(1) << 32) + 1, kSeekBegin));
        EXPECT_EQ(0, s.Tell(v));
        EXPECT_EQ((INT64_C(1) << 32) + 1, v);
        EXPECT_EQ(0, s.Flush());
        EXPECT_EQ(0, s.Close());
        EXPECT_TRUE(Names().empty());
    }
}

// A closed temporary stream answers with the failure code of the single operation, not with a
// common 10 as the other kinds do. Only Close and SetSize give 10, so shared code cannot recognise
// a closed stream by that value.
TEST(TempFileStreamClosed, CodesOfAClosedStream) {
    TempFileStream s;
    char buf[2];
    uint32_t count = 0;
    int64_t v = 0;
    EXPECT_EQ(10, s.Close());
    EXPECT_EQ(6, s.Read(buf, 2, count));
    EXPECT_EQ(6, s.Write(buf, 2, count)) << "a failed write reports 6";
    EXPECT_EQ(8, s.Seek(0, kSeekBegin));
    EXPECT_EQ(9, s.Tell(v));
    EXPECT_EQ(19, s.GetSize(v));
    EXPECT_EQ(10, s.SetSize(0));
    EXPECT_EQ(16, s.Flush());
    EXPECT_TRUE(s.AtEnd());
}

// A child opens a temporary file, writes to it and is killed; no name is left at any point.
TEST_F(TempFileTest, KilledProcessLeavesNoName) {
    for (bool fallback : {false, true}) {
        SCOPED_TRACE(fallback ? "mkstemp fallback" : "O_TMPFILE");
        OsForceTempFileFallback(fallback);
        int ready[2];
        // The pipe makes the parent wait until the child has the file open and flushed, with no
        // sleep or timing involved.
        ASSERT_EQ(0, pipe(ready));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            TempFileStream s;
            char ok = s.Open("", kStreamRead | kStreamWrite, 2) == 0 &&
                              s.WriteText("data that must vanish") == 0 && s.Flush() == 0
                          ? 'y'
                          : 'n';
            // _exit skips destructors and exit handlers, so the forked copy of the test program
            // does not run the parent's clean-up.
            if (write(ready[1], &ok, 1) != 1) _exit(2);
            // Keeps the stream open until the signal arrives. The loop is needed because pause
            // returns after a handled signal.
            for (;;) pause();
        }
        // With its own copy of the write end closed, the parent's read returns 0 if the child dies
        // early, where it would otherwise block for good.
        close(ready[1]);
        char ok = 0;
        ASSERT_EQ(1, read(ready[0], &ok, 1));
        close(ready[0]);
        EXPECT_EQ('y', ok);
        EXPECT_TRUE(Names().empty()) << "while the child holds the file open";
        // SIGKILL cannot be caught, so no code of the child gets a chance to delete the file; only
        // the absence of a name keeps the folder empty.
        ASSERT_EQ(0, kill(child, SIGKILL));
        int status = 0;
        // Reaping the child first guarantees that it is gone before the folder is listed again.
        ASSERT_EQ(child, waitpid(child, &status, 0));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_TRUE(Names().empty()) << "after the kill";
    }
}

// ---- The shared operations, on every kind ----

enum class Kind { kFile, kMemory, kTemp };

// Builds on the temporary file fixture so that the kTemp runs stay inside the scratch folder; the
// other kinds merely inherit it.
class SharedOpsTest : public TempFileTest, public ::testing::WithParamInterface<Kind> {
protected:
    // The caller owns the returned stream, open for reading and writing. EXPECT is used because a
    // fatal ASSERT works only in functions that return void.
    std::unique_ptr<ByteStream> OpenEmpty() {
        std::unique_ptr<ByteStream> s;
        switch (GetParam()) {
            case Kind::kFile:
                s.reset(new FileStream);
                EXPECT_EQ(0, s->Open(PathOf("shared").c_str(), kStreamRead | kStreamWrite, 2));
                break;
            case Kind::kMemory:
                s.reset(new MemoryStream);
                EXPECT_EQ(0, s->Open("", kStreamRead | kStreamWrite, 2));
                break;
            case Kind::kTemp:
                s.reset(new TempFileStream);
                EXPECT_EQ(0, s->Open("", kStreamRead | kStreamWrite, 2));
                break;
        }
        return s;
    }
    std::unique_ptr<ByteStream> OpenWith(const std::string& bytes) {
        std::unique_ptr<ByteStream> s = OpenEmpty();
        uint32_t count = 0;
        // An empty write would give 7 on a FileStream, so it is skipped. The seek below is needed
        // since writing leaves the position at the end.
        if (!bytes.empty()) {
            EXPECT_EQ(0, s->Write(bytes.data(), bytes.size(), count));
        }
        EXPECT_EQ(0, s->Seek(0, kSeekBegin));
        return s;
    }
    // Moves the position: it rewinds, then reads up to the end. Empty streams skip the read, which
    // would answer 18.
    static std::string Contents(ByteStream& s) {
        int64_t size = 0;
        EXPECT_EQ(0, s.GetSize(size));
        std::string out(static_cast<size_t>(size), '\0');
        EXPECT_EQ(0, s.Seek(0, kSeekBegin));
        uint32_t count = 0;
        if (size > 0) {
            EXPECT_EQ(0, s.Read(&out[0], static_cast<uint32_t>(size), count));
        }
        return out;
    }
};

// The line end stays in the result, and a last line without one still counts as a line. Code 18
// comes only when no byte is left, and the string is then emptied, not left with the previous
// line.
TEST_P(SharedOpsTest, ReadLineKeepsLineEnds) {
    auto s = OpenWith("ab\r\nc");
    BaseString line("stale");
    EXPECT_EQ(0, s->ReadLine(line));
    EXPECT_STREQ("ab\r\n", line.c_str());
    EXPECT_EQ(0, s->ReadLineAlias(line));
    EXPECT_STREQ("c", line.c_str());
    EXPECT_EQ(18, s->ReadLine(line));
    EXPECT_TRUE(line.IsEmpty());
}

TEST_P(SharedOpsTest, ReadLineWideAndWideCharacters) {
    const char16_t text[] = u"x\u20ac\r\ny";
    // Five 16-bit units make 10 bytes, and "z" adds an eleventh. The line takes 8 bytes and 'y'
    // two more, so a single byte remains, too few for another wide character.
    auto s = OpenWith(std::string(reinterpret_cast<const char*>(text), 10) + "z");
    WideString line;
    EXPECT_EQ(0, s->ReadLineWide(line));
    ASSERT_EQ(4, line.Length());
    EXPECT_EQ(0, std::memcmp(text, line.c_str(), 8));
    char16_t ch = 0;
    EXPECT_EQ(0, s->ReadWideChar(ch));
    EXPECT_EQ(u'y', ch);
    EXPECT_EQ(18, s->ReadWideChar(ch)) << "one odd byte left";
    EXPECT_EQ(18, s->ReadLineWide(line));
}

TEST_P(SharedOpsTest, ReadCharAtEnd) {
    auto s = OpenWith("q");
    char ch = 0;
    EXPECT_EQ(0, s->ReadCharAlias(ch));
    EXPECT_EQ('q', ch);
    EXPECT_EQ(18, s->ReadChar(ch));
}

TEST_P(SharedOpsTest, WritersPutTheExactBytes) {
    auto s = OpenEmpty();
    EXPECT_EQ(0, s->WriteText("ab"));
    EXPECT_EQ(0, s->WriteTextAlias("c"));
    EXPECT_EQ(0, s->WriteString(BaseString("d")));
    EXPECT_EQ(0, s->WriteStringDirect(BaseString("e")));
    EXPECT_EQ(0, s->WriteByte(0xFF));
    EXPECT_EQ(0, s->WriteByteAlias(0));
    EXPECT_EQ(0, s->WriteWideChar(u'\u1234'));
    EXPECT_EQ(0, s->WriteWideText(u"\u00e9A"));
    WideString w;
    w.AppendChar(u'Z');
    EXPECT_EQ(0, s->WriteWideString(w));
    // Wide characters go out low byte first, so 0x1234 becomes 34 12, and no writer adds a
    // terminator. The data holds zero bytes, so the length is given explicitly: sizeof less one
    // drops just the literal's own terminator and leaves 15 bytes.
    const char expected[] = "abcde\xFF\0\x34\x12\xE9\0A\0Z\0";
    EXPECT_EQ(std::string(expected, sizeof expected - 1), Contents(*s));
}

// Records the lengths the copy asks for.
class RecordingStream : public MemoryStream {
public:
    // Notes the requested length, not the delivered one, before passing the call on. It sees the
    // copy only because CopyTo reads through the virtual Read.
    int Read(void* buffer, uint32_t length, uint32_t& count) override {
        reads.push_back(length);
        return MemoryStream::Read(buffer, length, count);
    }
    std::vector<uint32_t> reads;
};

TEST_P(SharedOpsTest, CopyToReadsIn4096ByteSteps) {
    RecordingStream source;
    ASSERT_EQ(0, source.Open("", kStreamRead | kStreamWrite, 2));
    std::string data(10000, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    uint32_t count = 0;
    ASSERT_EQ(0, source.Write(data.data(), 10000, count));  // position at the end
    auto dest = OpenEmpty();
    EXPECT_EQ(0, source.CopyTo(*dest));
    // 10000 splits into 4096 + 4096 + 1808. The source stood at its end, so CopyTo must rewind it
    // first, and the exact last length with no further read shows that it works from the size and
    // not until code 18.
    EXPECT_EQ((std::vector<uint32_t>{4096, 4096, 1808}), source.reads);
    EXPECT_EQ(data, Contents(*dest));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SharedOpsTest,
                         ::testing::Values(Kind::kFile, Kind::kMemory, Kind::kTemp),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             // The returned text becomes the suffix of the test name, so it must
                             // be unique and free of spaces. The default branch serves kTemp and
                             // gives the lambda a value on every path.
                             switch (info.param) {
                                 case Kind::kFile: return "File";
                                 case Kind::kMemory: return "Memory";
                                 default: return "TempFile";
                             }
                         });

TEST(CopyTo, EmptySourceAndFailingDestination) {
    RecordingStream empty;
    ASSERT_EQ(0, empty.Open("", kStreamRead | kStreamWrite, 2));
    MemoryStream dest;
    ASSERT_EQ(0, dest.Open("", kStreamRead | kStreamWrite, 2));
    EXPECT_EQ(0, empty.CopyTo(dest));
    // An empty source must not be read at all, as a read at the end answers 18 and the copy would
    // then look failed.
    EXPECT_TRUE(empty.reads.empty());

    MemoryStream source;
    ASSERT_EQ(0, source.Open("", kStreamRead | kStreamWrite, 2));
    ASSERT_EQ(0, source.WriteText("payload"));
    static const char kLent[] = "ro";
    MemoryStream readOnly;
    ASSERT_EQ(0, readOnly.AttachReadOnly(kLent, 2));
    // The write error 12 of lent memory comes back unchanged, and so does the 10 of a closed
    // stream on either side. The caller therefore cannot tell from the code alone which side
    // failed.
    EXPECT_EQ(12, source.CopyTo(readOnly)) << "the destination's code as is";
    FileStream closed;
    EXPECT_EQ(10, source.CopyTo(closed));
    EXPECT_EQ(10, closed.CopyTo(dest)) << "the source's code as is";
}

}  // namespace
