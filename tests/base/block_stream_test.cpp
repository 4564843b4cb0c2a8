/*
 * Tests a stream that stores a document as a 64-byte file header, encoded blocks holding up to
 * 32768 plain bytes, and a 64-byte trailer. Writing tests send a generated document through
 * BlockStream, then check the raw bytes, the sizes or what a reopened stream gives back. Reading
 * tests mostly use files put together byte by byte by the helpers below, so the reader is judged
 * against the layout and not only against its own writer. The fixture's private folder also lets
 * tests count files, which shows whether a temporary one was left behind.
 */
#include "base/block_stream.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/codec.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Alternates 700 pseudo-random bytes with 1400 bytes of a repeating 23-letter run, so the content
// has both hard and easy stretches for a compressor. Byte 650 is random (650 / 700 = 0), byte 700
// is 'a' + 10 = 'k'. The same n and seed give the same bytes again, which lets a test rebuild its
// expected data.
Bytes Document(size_t n, uint32_t seed = 1) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] =
            (i / 700) % 3 == 0 ? static_cast<uint8_t>(gen()) : static_cast<uint8_t>('a' + i % 23);
    return b;
}

// Assembles the number byte by byte, so the result does not depend on the host's byte order. Each
// byte is widened before its shift; the caller must make sure that at + 3 is inside b.
uint32_t Le32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

uint64_t Le64(const Bytes& b, size_t at) { return Le32(b, at) | uint64_t(Le32(b, at + 4)) << 32; }

// The range is half open: to itself is not looked at, and an empty range counts as zero.
bool AllZero(const Bytes& b, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (b[i] != 0) return false;
    return true;
}

// ---- hand-built files, for the reader's tests -------------------------------------------------

void PutNumber(Bytes& b, size_t at, uint64_t v, int width, bool big) {
    // Stores the lowest byte first, or last when big is set. With v = 0x01020304 and width 4,
    // b[at] becomes 4 in little-endian order and 1 in big-endian order. The bytes are overwritten
    // in place, so b must already reach at + width.
    for (int i = 0; i < width; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * (big ? width - 1 - i : i)));
}

// Only version 1 keeps the document's total size in the header, big-endian at byte 8. For other
// versions totalV1 is ignored and the bytes after the version stay zero, since version 2 has its
// total in the trailer.
Bytes FileHeader(uint8_t version, uint64_t totalV1 = 0) {
    Bytes h(64, 0);
    memcpy(h.data(), "KSTF", 4);
    h[4] = version;
    if (version == 1) PutNumber(h, 8, totalV1, 8, true);
    return h;
}

// Nothing is checked for consistency: type, sizes, sequence and magic are written as given, so
// that a test can state one thing and store another. The default UINT32_MAX for encodedSize means
// "use the payload's real size", so that one value cannot itself be put into the field.
Bytes Block(bool big, uint8_t type, uint32_t plainSize, const Bytes& payload, uint32_t sequence,
            const char* magic = "KSTC", uint32_t encodedSize = UINT32_MAX) {
    Bytes b(64, 0);
    memcpy(b.data(), magic, 4);
    b[5] = type;
    PutNumber(b, 8, plainSize, 4, big);
    PutNumber(b, 12, encodedSize == UINT32_MAX ? payload.size() : encodedSize, 4, big);
    PutNumber(b, 16, sequence, 4, big);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// The total at byte 48 is written for little-endian files only, because version 1 has it in the
// file header. With magic false the last four bytes stay zero, which gives a trailer that cannot
// be recognised.
Bytes Trailer(bool big, uint64_t total, uint32_t count, bool magic = true) {
    Bytes t(64, 0);
    if (!big) PutNumber(t, 48, total, 8, false);
    PutNumber(t, 56, count, 4, big);
    if (magic) memcpy(t.data() + 60, "KSTZ", 4);
    return t;
}

Bytes Zlib(const Bytes& plain) {
    // n goes in as the room available, the worst case for this input, and comes back as the length
    // used; the resize then drops the unused tail. The check is an EXPECT because ASSERT macros
    // cannot be used in a function that returns a value.
    uLongf n = compressBound(plain.size());
    Bytes out(n);
    EXPECT_EQ(compress2(out.data(), &n, plain.data(), plain.size(), Z_DEFAULT_COMPRESSION), Z_OK);
    out.resize(n);
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// ---- fixture: a fresh folder per test -----------------------------------------------------------

class BlockStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orv_block_XXXXXX").string();
        // mkdtemp replaces the X characters in place and creates the folder, so it needs a
        // writable buffer, and dir_ may be set only after it has succeeded.
        ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }

    static void WriteFile(const std::string& path, const Bytes& data) {
        // An existing file is cut to nothing first, so a shorter content leaves no old tail. The
        // data is flushed and the file closed when f goes out of scope, before the caller opens
        // the path again.
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data.data()),
                static_cast<std::streamsize>(data.size()));
    }
    static Bytes ReadFile(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    size_t FilesInFolder() const {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    // Writes plain through a block stream opened on path, in pieces of the given size.
    static void WriteDocument(const std::string& path, const Bytes& plain, int encoding,
                              size_t piece = 1000) {
        // Empty input skips the loop, and opening and closing alone still produce a valid file. A
        // failing ASSERT leaves only this helper, not the test that called it; the test goes on
        // with the failure recorded.
        BlockStream s;
        ASSERT_EQ(s.OpenWithEncoding(path.c_str(), kStreamWrite, kStreamCreateAlways, encoding), 0);
        for (size_t at = 0; at < plain.size(); at += piece) {
            // The last piece may be shorter: 70000 bytes in pieces of 777 make 90 full writes and
            // one of 70. Neither 777 nor 1000 divides 32768, so some writes straddle a block
            // boundary.
            uint32_t n = static_cast<uint32_t>(std::min(piece, plain.size() - at)), count = 0;
            ASSERT_EQ(s.Write(plain.data() + at, n, count), 0);
            ASSERT_EQ(count, n);
        }
        ASSERT_EQ(s.Close(), 0);
    }

    // Reads a stream to its end in pieces; returns the code of the read that got nothing.
    // (A read that meets a bad block after some bytes delivers those with 0; the next read
    // reports.)
    static int ReadAll(ByteStream& s, Bytes& out, uint32_t pieceSize = 5000) {
        std::vector<uint8_t> piece(pieceSize);
        for (;;) {
            uint32_t count = 0;
            int rc = s.Read(piece.data(), pieceSize, count);
            // The bytes are kept before the code is looked at, so data delivered together with an
            // error is not lost. A count of 0 with code 0 also ends the loop, which would
            // otherwise never stop.
            out.insert(out.end(), piece.begin(), piece.begin() + count);
            if (rc != 0 || count == 0) return rc;
        }
    }

    fs::path dir_;
};

// ---- layout ---------------------------------------------------------------------------------------

TEST_F(BlockStreamTest, SeventyThousandBytesMakeThreeBlocksAndATrailer) {
    // 70000 = 2 * 32768 + 4464, hence two full blocks and a short one. The test first walks the
    // raw file with its own offsets and zlib calls, then reads the same file through
    // OpenInputFile.
    const Bytes plain = Document(70000);
    WriteDocument(Path("doc.kst"), plain, kEncodingZlib);
    const Bytes file = ReadFile(Path("doc.kst"));
    ASSERT_GE(file.size(), 128u);

    EXPECT_EQ(memcmp(file.data(), "KSTF", 4), 0);
    EXPECT_EQ(file[4], 2);
    EXPECT_TRUE(AllZero(file, 5, 64));
    const uint32_t expectedSizes[] = {32768, 32768, 4464};
    size_t at = 64;
    Bytes document;
    for (uint32_t seq = 0; seq < 3; ++seq) {
        SCOPED_TRACE(seq);
        // Makes sure that a whole block header fits in front of the 64-byte trailer before its
        // fields are read, so a file that is too short fails here and is not read past its end.
        ASSERT_LE(at + 64, file.size() - 64);
        EXPECT_EQ(memcmp(file.data() + at, "KSTC", 4), 0);
        EXPECT_EQ(file[at + 4], 0);
        EXPECT_EQ(file[at + 5], kEncodingZlib);
        EXPECT_TRUE(AllZero(file, at + 6, at + 8));
        EXPECT_EQ(Le32(file, at + 8), expectedSizes[seq]);
        uint32_t encoded = Le32(file, at + 12);
        EXPECT_EQ(Le32(file, at + 16), seq);
        EXPECT_TRUE(AllZero(file, at + 20, at + 64));
        Bytes part(expectedSizes[seq]);
        // uncompress takes the size of the output buffer in n and returns the length produced. The
        // buffer has exactly the expected size, so a block holding more would fail and one holding
        // less would show in n.
        uLongf n = part.size();
        ASSERT_EQ(uncompress(part.data(), &n, file.data() + at + 64, encoded), Z_OK);
        EXPECT_EQ(n, expectedSizes[seq]);
        document.insert(document.end(), part.begin(), part.end());
        // Blocks follow each other without padding: the next header starts right after the 64
        // header bytes and the encoded payload of this one.
        at += 64 + encoded;
    }
    ASSERT_EQ(at + 64, file.size());  // the trailer follows the last block directly
    EXPECT_TRUE(AllZero(file, at, at + 48));
    EXPECT_EQ(Le64(file, at + 48), 70000u);
    EXPECT_EQ(Le32(file, at + 56), 3u);
    EXPECT_EQ(memcmp(file.data() + at + 60, "KSTZ", 4), 0);
    EXPECT_EQ(document, plain);

    // Starts at a value that is not success, so that the 0 checked below must have been stored by
    // the call.
    int code = -1;
    ByteStream* in = OpenInputFile(Path("doc.kst").c_str(), code);
    ASSERT_EQ(code, 0);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->GetKind(), kStreamKindBlock);
    int64_t size = 0;
    EXPECT_EQ(in->GetSize(size), 0);
    EXPECT_EQ(size, 70000);
    Bytes back;
    EXPECT_EQ(ReadAll(*in, back), kStreamBadBlockMagic);  // reading on meets the trailer
    EXPECT_EQ(back, plain);
    EXPECT_TRUE(in->AtEnd());
    delete in;
}

// The same file, checked by a reader written with nothing but Python's standard library.
TEST_F(BlockStreamTest, IndependentPythonReaderAgrees) {
    const Bytes plain = Document(70000);
    WriteDocument(Path("doc.kst"), plain, kEncodingZlib, 777);
    WriteFile(Path("doc.plain"), plain);
    const std::string script = std::string(ORV_TEST_SOURCE_DIR) + "/block_stream_reader.py";
    const std::string command = "/usr/bin/python3 " + script + " " + Path("doc.kst") + " " +
                                Path("doc.plain") + " --blocks 32768,32768,4464 > " +
                                Path("reader.out") + " 2>&1";
    // Both output streams of the script go to reader.out, so its report can be printed with any
    // failure and searched for the expected lines.
    int status = std::system(command.c_str());
    Bytes out = ReadFile(Path("reader.out"));
    std::string report(out.begin(), out.end());
    ASSERT_EQ(status, 0) << report;
    EXPECT_NE(report.find("block 0: plain 32768"), std::string::npos) << report;
    EXPECT_NE(report.find("block 2: plain 4464"), std::string::npos) << report;
    EXPECT_NE(report.find("trailer: total 70000, blocks 3"), std::string::npos) << report;
    EXPECT_NE(report.find("OK"), std::string::npos) << report;

    // The reader really checks: a wrong sequence number fails it.
    Bytes file = ReadFile(Path("doc.kst"));
    // Start of the second block: 64 bytes of file header, 64 of block header, then the first
    // payload, whose length is read from byte 12 of its header. At offset 16 is the sequence
    // number, which is 1 there; changing its lowest byte makes it 7.
    size_t second = 64 + 64 + Le32(file, 64 + 12);
    file[second + 16] = 7;
    WriteFile(Path("bad.kst"), file);
    const std::string bad = "/usr/bin/python3 " + script + " " + Path("bad.kst") + " " +
                            Path("doc.plain") + " > /dev/null 2>&1";
    EXPECT_NE(std::system(bad.c_str()), 0);
}

TEST_F(BlockStreamTest, FlushOfAFullBufferWritesOneBlockAndCloseOnlyTheTrailer) {
    MemoryStream mem;
    ASSERT_EQ(mem.Open("", kStreamRead | kStreamWrite, kStreamCreateAlways), 0);
    BlockStream s;
    // The copy encoding leaves the payload as long as the plain data, so file sizes can be worked
    // out exactly. mem is a local object that is still inspected after the stream has been closed.
    ASSERT_EQ(s.Attach(&mem, false, false, kEncodingCopy), 0);
    Bytes plain = Document(32768);
    uint32_t count = 0;
    ASSERT_EQ(s.Write(plain.data(), 32768, count), 0);
    int64_t size = 0;
    ASSERT_EQ(mem.GetSize(size), 0);
    EXPECT_EQ(size, 64);  // a buffer filled exactly is not written yet
    ASSERT_EQ(s.Flush(), 0);
    ASSERT_EQ(mem.GetSize(size), 0);
    // File header, block header and one full block: 32896 bytes. Close then adds 64 more, the
    // trailer alone, since the flush has left nothing in the buffer.
    EXPECT_EQ(size, 64 + 64 + 32768);
    ASSERT_EQ(s.Close(), 0);
    ASSERT_EQ(mem.GetSize(size), 0);
    EXPECT_EQ(size, 64 + 64 + 32768 + 64);
    Bytes file(mem.GetData(), mem.GetData() + size);
    // The trailer takes the last 64 bytes, so size - 16 is its offset 48, the total, and size - 8
    // its offset 56, the block count.
    EXPECT_EQ(Le64(file, size - 16), 32768u);
    EXPECT_EQ(Le32(file, size - 8), 1u);
}

TEST_F(BlockStreamTest, EmptyDocumentIsHeaderAndTrailer) {
    {
        BlockStream s;
        ASSERT_EQ(s.Open(Path("empty.kst").c_str(), kStreamWrite, kStreamCreateAlways), 0);
    }  // the destructor closes
    Bytes file = ReadFile(Path("empty.kst"));
    ASSERT_EQ(file.size(), 128u);
    EXPECT_EQ(Le64(file, 64 + 48), 0u);
    EXPECT_EQ(Le32(file, 64 + 56), 0u);

    BlockStream s;
    ASSERT_EQ(s.Open(Path("empty.kst").c_str(), kStreamRead, kStreamOpenExisting), 0);
    int64_t size = -1;
    EXPECT_EQ(s.GetSize(size), 0);
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(s.AtEnd());
    uint8_t byte;
    // Starts at 1 to show that a failing read sets the count to 0. The read fails because the
    // trailer stands where the first block would begin, and it does not carry a block's magic.
    uint32_t count = 1;
    EXPECT_EQ(s.Read(&byte, 1, count), kStreamBadBlockMagic);
    EXPECT_EQ(count, 0u);
}

TEST_F(BlockStreamTest, EveryEncodingRoundTripsThroughAStream) {
    // Type 4 is left out because it has no codec; other tests use it when they need an encoding
    // that fails.
    const int types[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 100, 101, 102, 103, 104};
    for (int type : types) {
        // The sizes cover no block at all, a block of one byte, one block filled exactly, and
        // 100000 = 3 * 32768 + 1696, which takes four blocks.
        for (size_t n : {0u, 1u, 32768u, 100000u}) {
            SCOPED_TRACE("type " + std::to_string(type) + ", " + std::to_string(n) + " bytes");
            Bytes plain = Document(n, static_cast<uint32_t>(type + n));
            MemoryStream mem;
            ASSERT_EQ(mem.Open("", kStreamRead | kStreamWrite, kStreamCreateAlways), 0);
            {
                // The writer gets a scope of its own and is closed before mem is rewound, because
                // the trailer is written only on Close.
                BlockStream out;
                ASSERT_EQ(out.Attach(&mem, false, false, type), 0);
                uint32_t count = 0;
                if (n > 0) {
                    ASSERT_EQ(out.Write(plain.data(), static_cast<uint32_t>(n), count), 0);
                }
                ASSERT_EQ(out.Close(), 0);
            }
            ASSERT_EQ(mem.Seek(0, kSeekBegin), 0);
            int code = -1;
            ByteStream* in = WrapInputStream(&mem, false, code);
            ASSERT_EQ(code, 0);
            // A different pointer shows that the header was recognised; plain content would have
            // come back as the input itself. mem is on the stack, so deleting the wrapper must not
            // delete it.
            ASSERT_NE(in, &mem);
            Bytes back;
            ReadAll(*in, back);
            EXPECT_EQ(back, plain);
            EXPECT_TRUE(in->AtEnd());
            delete in;
        }
    }
}

// ---- operations and their codes ----------------------------------------------------------------

TEST_F(BlockStreamTest, OperationCodes) {
    BlockStream s;
    uint8_t byte = 0;
    uint32_t count = 0;
    int64_t value = 0;
    EXPECT_EQ(s.GetKind(), kStreamKindBlock);
    // On a stream that was never opened the operations report kStreamNotOpen, while AtEnd answers
    // true, so a loop that runs until the end stops at once.
    EXPECT_EQ(s.Close(), kStreamNotOpen);
    EXPECT_EQ(s.Read(&byte, 1, count), kStreamNotOpen);
    EXPECT_EQ(s.Write(&byte, 1, count), kStreamNotOpen);
    EXPECT_TRUE(s.AtEnd());
    EXPECT_EQ(s.Attach(nullptr, false, true, 103), kStreamBadArguments);

    struct OpenCase {
        uint32_t access, disposition;
        int code;
    };
    // One stream goes through all the rows, so each refused open must leave it closed, or the next
    // row would get kStreamAlreadyOpen. Reading and writing together gives kStreamAccessDenied
    // although the file is missing too: the access mode is judged before the file is looked for.
    const OpenCase opens[] = {
        {kStreamRead, kStreamCreateAlways, kStreamBadDisposition},
        {kStreamWrite, kStreamOpenExisting, kStreamBadDisposition},
        {kStreamWrite, kStreamOpenAlways, kStreamBadDisposition},
        {kStreamRead | kStreamWrite, kStreamOpenExisting, kStreamAccessDenied},
        {kStreamAppend, kStreamCreateAlways, kStreamAccessDenied},
        {kStreamRead, kStreamOpenExisting, kStreamFileMissing},
        {kStreamWrite, kStreamTruncateExisting, kStreamFileMissing},
    };
    for (const OpenCase& c : opens)
        EXPECT_EQ(s.Open(Path("none.kst").c_str(), c.access, c.disposition), c.code)
            << c.access << "/" << c.disposition;
    // None of the refused opens may have created the file, not even the rows that asked for write
    // access.
    EXPECT_FALSE(fs::exists(Path("none.kst")));
    EXPECT_EQ(s.Open((dir_ / "no" / "such" / "x.kst").string().c_str(), kStreamWrite,
                     kStreamCreateAlways),
              kStreamCreateFailed);

    ASSERT_EQ(s.Open(Path("w.kst").c_str(), kStreamWrite, kStreamCreateNew), 0);
    // An open stream refuses a second open and keeps its file: the write and Close below still
    // succeed.
    EXPECT_EQ(s.Open(Path("w.kst").c_str(), kStreamWrite, kStreamCreateAlways), kStreamAlreadyOpen);
    EXPECT_EQ(s.Read(&byte, 1, count), kStreamAccessDenied);
    EXPECT_EQ(s.Seek(0, kSeekBegin), kStreamNotSupported);
    EXPECT_EQ(s.Tell(value), kStreamNotSupported);
    EXPECT_EQ(s.SetSize(0), kStreamNotSupported);
    EXPECT_TRUE(s.AtEnd());
    ASSERT_EQ(s.Write("abc", 3, count), 0);
    // While writing, the size is that of the plain data accepted so far, 3 bytes here, and
    // includes no headers.
    EXPECT_EQ(s.GetSize(value), 0);
    EXPECT_EQ(value, 3);
    ASSERT_EQ(s.Close(), 0);

    BlockStream again;
    // The file exists now, so kStreamCreateNew refuses it. The same object can be opened for
    // reading straight afterwards.
    EXPECT_EQ(again.Open(Path("w.kst").c_str(), kStreamWrite, kStreamCreateNew), kStreamFileExists);
    ASSERT_EQ(again.Open(Path("w.kst").c_str(), kStreamRead, kStreamOpenExisting), 0);
    EXPECT_EQ(again.Write(&byte, 1, count), kStreamAccessDenied);
    EXPECT_EQ(again.Seek(0, kSeekBegin), kStreamNotSupported);
    EXPECT_EQ(again.Tell(value), kStreamNotSupported);
    EXPECT_FALSE(again.AtEnd());
    // Four zeroed bytes for three characters, so the text is terminated for the string comparison.
    // AtEnd turns true as soon as the third byte is delivered, with no further read needed.
    char text[4] = {};
    ASSERT_EQ(again.Read(text, 3, count), 0);
    EXPECT_STREQ(text, "abc");
    EXPECT_TRUE(again.AtEnd());
    EXPECT_EQ(again.Close(), 0);
    EXPECT_EQ(again.Close(), kStreamNotOpen);
}

// ---- the error table --------------------------------------------------------------------------

struct BadFile {
    const char* name;
    std::function<Bytes()> build;
    int openCode;      // BlockStream::Open for reading
    size_t delivered;  // plain bytes read before the failure (when it opens)
    int readCode;      // the code of the first read that got nothing
    int inputKind;     // what OpenInputFile gives: a kind, or -1 for null
    int inputCode;
};

// The builders capture by value because they run after this function has returned and its locals
// are gone. Most files carry 1000 plain bytes, so the delivered column shows how many blocks were
// read before the failure: 0 or 1.
std::vector<BadFile> BadFiles() {
    const Bytes part = Document(1000);
    const Bytes z = Zlib(part);
    const Bytes bomb = Zlib(Bytes(10 * 1000 * 1000, 0));
    // The text is 77 bytes long, more than the 64-byte header, so it fails on the magic. The
    // four-byte file further down ends inside the header and gives kStreamReadError instead.
    const char xml[] =
        "<?xml version=\"1.0\"?>\n<settings><key>value</key><more>text</more></settings>\n";
    return {
        {"version 1 without trailer magic",
         [=] {
             // Without the trailer magic a version-1 file is not accepted as a block stream, and
             // OpenInputFile then hands it out as a plain file with code 0. Version 2 is treated
             // differently: it still opens when its trailer magic is missing.
             return Cat(
                 {FileHeader(1, 1000), Block(true, 6, 1000, z, 0), Trailer(true, 0, 1, false)});
         },
         kStreamBadTrailerMagic, 0, 0, kStreamKindFile, 0},
        {"version 3",
         [=] {
             // Here the magic is right and only the version is unknown. OpenInputFile then refuses
             // the file and does not hand out the encoded bytes as if they were plain content.
             return Cat({FileHeader(3), Block(false, 6, 1000, z, 0), Trailer(false, 1000, 1)});
         },
         kStreamBadVersion, 0, 0, -1, kStreamBadVersion},
        {"bad block magic",
         [=] {
             return Cat(
                 {FileHeader(2), Block(false, 6, 1000, z, 0, "KSTX"), Trailer(false, 1000, 1)});
         },
         0, 0, kStreamBadBlockMagic, kStreamKindBlock, 0},
        {"truncated block",
         [=] {
             Bytes f = Cat({FileHeader(2), Block(false, 6, 1000, z, 0)});
             // Cuts into the payload of the only block, and there is no trailer either. The open
             // still succeeds; the damage shows when the block is read.
             f.resize(f.size() - 10);
             return f;
         },
         0, 0, kStreamReadError, kStreamKindBlock, 0},
        {"second block corrupt",
         [=] {
             // The captured z is const inside the lambda, so the damage is done to a copy. The
             // first block stays intact, and its 1000 bytes are delivered before the second one
             // fails.
             Bytes broken = z;
             broken[broken.size() / 2] ^= 0x55;
             return Cat({FileHeader(2), Block(false, 6, 1000, z, 0),
                         Block(false, 6, 1000, broken, 1), Trailer(false, 2000, 2)});
         },
         0, 1000, kStreamDecodeFailed, kStreamKindBlock, 0},
        {"plain XML", [=] { return Bytes(xml, xml + sizeof xml - 1); }, kStreamBadHeaderMagic, 0, 0,
         kStreamKindFile, 0},
        {"short plain file",
         [] {
             return Bytes{'<', 'a', '/', '>'};
         },
         kStreamReadError, 0, 0, kStreamKindFile, 0},
        {"empty file", [] { return Bytes(); }, kStreamEnd, 0, 0, kStreamKindFile, 0},
        {"bomb block",  // states 100 plain bytes, inflates to 10 MB
         [=] {
             return Cat({FileHeader(2), Block(false, 6, 100, bomb, 0), Trailer(false, 100, 1)});
         },
         0, 0, kStreamDecodeFailed, kStreamKindBlock, 0},
        {"plain size beyond a block",
         [=] {
             // The stated size is true this time, 10,000,000 bytes, but it is far beyond the 32768
             // a block may hold, so the block is refused all the same.
             return Cat(
                 {FileHeader(2), Block(false, 6, 10 * 1000 * 1000, bomb, 0), Trailer(false, 1, 1)});
         },
         0, 0, kStreamDecodeFailed, kStreamKindBlock, 0},
        {"plain size zero",  // the field is ignored: the block is what its payload holds
         [=] {
             return Cat({FileHeader(2), Block(false, 6, 0, z, 0), Trailer(false, 1000, 1)});
         },
         0, 1000, kStreamBadBlockMagic, kStreamKindBlock, 0},
        {"encoded size beyond the file",  // refused before anything is allocated
         [=] {
             return Cat({FileHeader(2), Block(false, 6, 1000, z, 0, "KSTC", 0xFFFFFFF0u),
                         Trailer(false, 1000, 1)});
         },
         0, 0, kStreamReadError, kStreamKindBlock, 0},
        {"unknown encoding",
         [=] {
             // The payload is the raw data, since nothing can encode it as type 4. The open
             // succeeds because the type matters only when the block is decoded.
             return Cat({FileHeader(2), Block(false, 4, 1000, part, 0), Trailer(false, 1000, 1)});
         },
         0, 0, kStreamDecodeFailed, kStreamKindBlock, 0},
    };
}

TEST_F(BlockStreamTest, ErrorTable) {
    for (const BadFile& c : BadFiles()) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("bad.kst");
        const Bytes bytes = c.build();
        WriteFile(path, bytes);

        BlockStream s;
        ASSERT_EQ(s.Open(path.c_str(), kStreamRead, kStreamOpenExisting), c.openCode);
        if (c.openCode == 0) {
            Bytes got;
            // Pieces of 1000 bytes match the blocks' content, so a good block fills one read and
            // the failure falls to the next.
            EXPECT_EQ(ReadAll(s, got, 1000), c.readCode);
            EXPECT_EQ(got.size(), c.delivered);
            EXPECT_EQ(s.Close(), 0);
        } else {
            EXPECT_EQ(s.Close(), kStreamNotOpen);  // a failed open leaves it closed
        }

        int code = -1;
        ByteStream* in = OpenInputFile(path.c_str(), code);
        EXPECT_EQ(code, c.inputCode);
        if (c.inputKind < 0) {
            EXPECT_EQ(in, nullptr);
        } else {
            ASSERT_NE(in, nullptr);
            EXPECT_EQ(in->GetKind(), c.inputKind);
            // OpenInputFile has already looked at the start of the file to choose the kind.
            // Comparing all the bytes shows that those are not missing from the plain stream.
            if (c.inputKind == kStreamKindFile) {  // read as plain bytes, all of them
                Bytes got;
                ReadAll(*in, got);
                EXPECT_EQ(got, bytes);
            }
        }
        delete in;
    }
    int code = -1;
    EXPECT_EQ(OpenInputFile(Path("missing.xml").c_str(), code), nullptr);
    EXPECT_EQ(code, kStreamFileMissing);
}

// A block is what its payload decodes to, whatever its plain-size field states.
TEST_F(BlockStreamTest, PlainSizeFieldIsIgnored) {
    // 100003 = 3 * 32768 + 1699, so the document takes four blocks and the single large read has
    // to cross three block boundaries.
    const Bytes plain = Document(100003);
    WriteDocument(Path("doc.kst"), plain, kEncodingZlib);
    const Bytes file = ReadFile(Path("doc.kst"));
    ASSERT_EQ(Le32(file, 64 + 8), kBlockStreamBlockSize) << "the first block is a full one";
    for (uint32_t stated : {0u, 100u, 32768u, 40000u}) {
        SCOPED_TRACE(stated);
        // Each round starts from the intact file, so only the size field of the first block
        // differs. The values are zero, too small, correct, and larger than a block.
        Bytes damaged = file;
        PutNumber(damaged, 64 + 8, stated, 4, false);
        WriteFile(Path("damaged.kst"), damaged);
        BlockStream s;
        ASSERT_EQ(s.Open(Path("damaged.kst").c_str(), kStreamRead, kStreamOpenExisting), 0);
        Bytes got;
        // One read of the whole document, then one that meets the trailer.
        EXPECT_EQ(ReadAll(s, got, static_cast<uint32_t>(plain.size())), kStreamBadBlockMagic);
        EXPECT_EQ(got.size(), plain.size());
        EXPECT_TRUE(got == plain);
        EXPECT_TRUE(s.AtEnd());
    }
}

// zlib of n zero bytes, compressed piece by piece so the test never holds n bytes itself.
Bytes ZlibOfZeros(size_t n) {
    // The zeroed struct gives null allocator fields, which zlib takes as a request for its default
    // allocation functions; deflateInit requires them to be set.
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, Z_DEFAULT_COMPRESSION), Z_OK);
    Bytes zeros(1 << 16, 0), piece(1 << 16), out;
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        size_t take = std::min(n, zeros.size());
        n -= take;
        // The round that takes the last bytes must pass Z_FINISH, or the stream would have no
        // proper end. For 64 MiB that is round 1024 of 65536 bytes each; for n = 0 it is the first
        // round, with empty input.
        flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(take);
        // A completely filled output buffer may mean that deflate has more to give, so it is
        // called again until it leaves room. Only the part in front of the unused avail_out bytes
        // is appended.
        do {
            z.next_out = piece.data();
            z.avail_out = static_cast<uInt>(piece.size());
            deflate(&z, flush);
            out.insert(out.end(), piece.begin(), piece.end() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

// On Linux ru_maxrss is in KiB and is the highest value the process has reached so far; it does
// not fall when memory is released.
long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A payload that inflates far beyond one block is refused, whatever plain size its header
// states, and decoding it never holds much more than one block. The resident peak rises only
// above its earlier high, so the widest stated size goes first.
TEST_F(BlockStreamTest, BombBlockIsRefusedWithinOneBlockOfMemory) {
    const size_t inflated = size_t(64) << 20;
    const Bytes bomb = ZlibOfZeros(inflated);
    // The compressed form of 64 MiB of zeros has to stay below 1 MiB, or holding the payload
    // itself would use up a good part of the 8 MiB allowed further down.
    ASSERT_LT(bomb.size(), size_t(1) << 20);
    for (uint32_t stated : {0xFFFFFFFFu, 40000u, 32768u, 100u}) {
        SCOPED_TRACE(stated);
        WriteFile(Path("bomb.kst"), Cat({FileHeader(2), Block(false, 6, stated, bomb, 0),
                                         Trailer(false, inflated, 1)}));
        BlockStream s;
        ASSERT_EQ(s.Open(Path("bomb.kst").c_str(), kStreamRead, kStreamOpenExisting), 0);
        // Taken after the file has been built and opened, so that only the read counts. Asking for
        // a single byte is enough, because the block has to be decoded before any of it can be
        // delivered.
        const long before = PeakResidentKiB();
        uint8_t byte = 0;
        uint32_t count = 1;
        EXPECT_EQ(s.Read(&byte, 1, count), kStreamDecodeFailed);
        EXPECT_EQ(count, 0u);
        const long grown = PeakResidentKiB() - before;
        std::printf("bomb of %zu bytes in %zu, plain size stated %u: peak memory %ld KiB (+%ld)\n",
                    inflated, bomb.size(), stated, PeakResidentKiB(), grown);
        // 8 * 1024 KiB is 8 MiB: ample for a 32768-byte block and the decoder's own buffers, yet
        // far below the 64 MiB a full inflation would take.
        EXPECT_LT(grown, 8 * 1024) << "KiB: the decoder grew towards the inflated size";
    }
}

TEST_F(BlockStreamTest, VersionTwoWithoutTrailerMagicReadsButHasNoSize) {
    const Bytes part = Document(1000);
    WriteFile(Path("v2.kst"), Cat({FileHeader(2), Block(false, 6, 1000, Zlib(part), 0),
                                   Trailer(false, 1000, 1, false)}));
    BlockStream s;
    ASSERT_EQ(s.Open(Path("v2.kst").c_str(), kStreamRead, kStreamOpenExisting), 0);
    int64_t size = 0;
    // Without the magic the trailer's total is not used, although 1000 is written there: the size
    // comes back as -1 with an error. AtEnd is true even before the first read, so a caller has to
    // go by the read count to get the data.
    EXPECT_EQ(s.GetSize(size), kStreamBadTrailerMagic);
    EXPECT_EQ(size, -1);
    EXPECT_TRUE(s.AtEnd());
    Bytes got;
    ReadAll(s, got);
    EXPECT_EQ(got, part);
}

TEST_F(BlockStreamTest, VersionOneIsReadWithItsBigEndianNumbers) {
    // The total of 33068 = 32768 + 300 is in the file header, big-endian. The second block has
    // type 0 and stores b as it is, so a compressed and an uncompressed block follow each other in
    // one file.
    const Bytes a = Document(32768, 5), b = Document(300, 6);
    WriteFile(Path("v1.kst"),
              Cat({FileHeader(1, a.size() + b.size()), Block(true, 6, 32768, Zlib(a), 0),
                   Block(true, 0, 300, b, 1), Trailer(true, 0, 2)}));
    int code = -1;
    ByteStream* in = OpenInputFile(Path("v1.kst").c_str(), code);
    ASSERT_EQ(code, 0);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->GetKind(), kStreamKindBlock);
    int64_t size = 0;
    EXPECT_EQ(in->GetSize(size), 0);
    EXPECT_EQ(size, 33068);
    Bytes got;
    EXPECT_NE(ReadAll(*in, got), 0);
    EXPECT_EQ(got, Cat({a, b}));
    EXPECT_TRUE(in->AtEnd());
    delete in;

    // Byte 5 of a version-1 header must be zero.
    Bytes header = FileHeader(1, 0);
    // The magic still matches, so the file is refused with kStreamBadVersion and not passed on as
    // plain bytes.
    header[5] = 1;
    WriteFile(Path("v1bad.kst"), Cat({header, Trailer(true, 0, 0)}));
    EXPECT_EQ(OpenInputFile(Path("v1bad.kst").c_str(), code), nullptr);
    EXPECT_EQ(code, kStreamBadVersion);
}

// ---- wrapping a caller's stream ------------------------------------------------------------------

class TrackedStream : public MemoryStream {
public:
    explicit TrackedStream(bool* deleted) : deleted_(deleted) {}
    ~TrackedStream() override { *deleted_ = true; }

private:
    bool* deleted_;
};

TEST_F(BlockStreamTest, WrapInputStreamByKindOfContent) {
    struct Case {
        const char* name;
        Bytes content;
        bool deleteOnFailure;
        int code;
        int result;  // 0 the input itself, 1 a block stream, 2 null
        bool inputDeleted;
    };
    const Bytes plainText = {'h', 'e', 'l', 'l', 'o', '\n'};
    const Bytes v2 = Cat({FileHeader(2), Block(false, 0, 6, plainText, 0), Trailer(false, 6, 1)});
    const Bytes v3 = Cat({FileHeader(3), Trailer(false, 0, 0)});
    // For plain content the code is kStreamReadError, six bytes being too few for a header, and
    // yet the input comes back usable. Callers must therefore tell failure by the null pointer and
    // not by the code.
    const Case cases[] = {
        {"plain", plainText, true, kStreamReadError, 0, false},
        {"block stream", v2, true, 0, 1, false},
        {"version 3, input kept", v3, false, kStreamBadVersion, 2, false},
        {"version 3, input deleted", v3, true, kStreamBadVersion, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool deleted = false;
        TrackedStream* input = new TrackedStream(&deleted);
        ASSERT_EQ(input->Open("", kStreamRead | kStreamWrite, kStreamCreateAlways), 0);
        uint32_t count = 0;
        ASSERT_EQ(input->Write(c.content.data(), static_cast<uint32_t>(c.content.size()), count),
                  0);
        ASSERT_EQ(input->Seek(0, kSeekBegin), 0);
        int code = -1;
        ByteStream* got = WrapInputStream(input, c.deleteOnFailure, code);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(deleted, c.inputDeleted);
        if (c.result == 2) {
            EXPECT_EQ(got, nullptr);
        } else {
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got == input, c.result == 0);
            Bytes back;
            ReadAll(*got, back);
            EXPECT_EQ(back, plainText);  // the plain input comes back from its start
            // Deleting the wrapper may or may not delete the input with it. The flag, read again
            // below, decides whether the test still has to free the input, so it is released once
            // in either case.
            if (got != input) delete got;
        }
        if (!deleted) delete input;
    }
}

// ---- replacing files safely ---------------------------------------------------------------------

TEST_F(BlockStreamTest, TargetIsReplacedOnlyWhenTheDocumentIsComplete) {
    const Bytes old = {'o', 'l', 'd'};
    WriteFile(Path("doc.kst"), old);
    const Bytes plain = Document(50000);
    {
        BlockStream s;
        // kStreamTruncateExisting needs an existing target, but does not empty it at this point:
        // the new data goes to a second file in the same folder until Close.
        ASSERT_EQ(s.OpenWithEncoding(Path("doc.kst").c_str(), kStreamWrite, kStreamTruncateExisting,
                                     kEncodingZlibScrambleAIdea),
                  0);
        uint32_t count = 0;
        ASSERT_EQ(s.Write(plain.data(), 50000, count), 0);
        // The flush pushes out all 50000 bytes, and the target must still hold the old content:
        // only Close puts the new document in place.
        ASSERT_EQ(s.Flush(), 0);
        EXPECT_EQ(ReadFile(Path("doc.kst")), old);  // still the old file
        EXPECT_EQ(FilesInFolder(), 2u);             // and the one being written
        ASSERT_EQ(s.Close(), 0);
    }
    EXPECT_EQ(FilesInFolder(), 1u);
    int code = -1;
    ByteStream* in = OpenInputFile(Path("doc.kst").c_str(), code);
    ASSERT_NE(in, nullptr);
    Bytes back;
    ReadAll(*in, back);
    EXPECT_EQ(back, plain);
    delete in;
}

TEST_F(BlockStreamTest, FailedOrAbandonedWritesLeaveTheOldFile) {
    const Bytes old = {'o', 'l', 'd'};
    const Bytes plain = Document(40000);
    struct Case {
        const char* name;
        std::function<void(BlockStream&)> act;
    };
    const Case cases[] = {
        {"encoding fails, stream deleted",
         [&](BlockStream& s) {
             uint32_t count = 0;
             // The first 32768 bytes fill the buffer and are counted as accepted. To take the
             // other 7232 the block has to be encoded first, and that fails.
             EXPECT_EQ(s.Write(plain.data(), 40000, count), kStreamEncodeFailed);
             EXPECT_EQ(count, 32768u);
             EXPECT_EQ(s.Close(), kStreamEncodeFailed);  // stays attached
         }},
        {"abandoned",
         [&](BlockStream& s) {
             uint32_t count = 0;
             EXPECT_EQ(s.Write(plain.data(), 40000, count), 0);
             // Abandon drops the unfinished file and detaches the stream, so the Close after it
             // finds nothing open.
             s.Abandon();
             EXPECT_EQ(s.Close(), kStreamNotOpen);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path("doc.kst"), old);
        {
            BlockStream s;
            // The case's name picks the encoding: one that begins with "encoding" gets type 4,
            // which cannot be encoded. Renaming that case would change what it tests.
            int encoding = std::string(c.name).find("encoding") == 0 ? 4 : kEncodingZlib;
            ASSERT_EQ(s.OpenWithEncoding(Path("doc.kst").c_str(), kStreamWrite, kStreamCreateAlways,
                                         encoding),
                      0);
            c.act(s);
        }
        // Checked outside the inner scope, once the destructor has run. After a failed Close the
        // destructor has to remove the temporary file without replacing the target.
        EXPECT_EQ(ReadFile(Path("doc.kst")), old);
        EXPECT_EQ(FilesInFolder(), 1u);  // no temporary file left behind
    }
}

TEST_F(BlockStreamTest, DestroyingAWritingStreamCompletesTheFile) {
    const Bytes plain = Document(40000);
    {
        BlockStream s;
        ASSERT_EQ(s.Open(Path("doc.kst").c_str(), kStreamWrite, kStreamCreateAlways), 0);
        uint32_t count = 0;
        // One full block and 7232 bytes still in the buffer: the destructor has to write both the
        // rest and the trailer for the file to read back whole.
        ASSERT_EQ(s.Write(plain.data(), 40000, count), 0);
    }
    int code = -1;
    ByteStream* in = OpenInputFile(Path("doc.kst").c_str(), code);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->GetKind(), kStreamKindBlock);
    Bytes back;
    ReadAll(*in, back);
    EXPECT_EQ(back, plain);
    delete in;
}

// The progress callback is a plain function pointer and cannot carry any state, so the values are
// collected in a global that the test clears first.
std::vector<double> g_progress;
void RecordProgress(double fraction) { g_progress.push_back(fraction); }

TEST_F(BlockStreamTest, WriteBufferToFile) {
    const Bytes plain = Document(10000);
    g_progress.clear();
    ASSERT_EQ(
        WriteBufferToFile(Path("report.tr").c_str(), plain.data(), 10000, 103, &RecordProgress), 0);
    // Progress starts at 0 and moves in steps of 4096 bytes: 4096 / 10000, 8192 / 10000, then the
    // remaining 1808 bytes bring it to 1. Exact comparison works because such a quotient rounds to
    // the same double as the literal.
    EXPECT_EQ(g_progress, (std::vector<double>{0.0, 0.4096, 0.8192, 1.0}));
    int code = -1;
    ByteStream* in = OpenInputFile(Path("report.tr").c_str(), code);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->GetKind(), kStreamKindBlock);
    Bytes back;
    ReadAll(*in, back);
    EXPECT_EQ(back, plain);
    delete in;

    // Encoding 0 writes the bytes as they are, with no header, blocks or trailer, unlike type 0
    // given to a BlockStream. The second write shows that one byte replaces all 10000 and leaves
    // no tail.
    ASSERT_EQ(WriteBufferToFile(Path("plain.txt").c_str(), plain.data(), 10000, 0, nullptr), 0);
    EXPECT_EQ(ReadFile(Path("plain.txt")), plain);
    ASSERT_EQ(WriteBufferToFile(Path("plain.txt").c_str(), "x", 1, 0, nullptr), 0);
    EXPECT_EQ(ReadFile(Path("plain.txt")), Bytes{'x'});

    // A write that cannot complete reports 4 and keeps the previous file.
    EXPECT_EQ(WriteBufferToFile(Path("plain.txt").c_str(), plain.data(), 10000, 4, nullptr), 4);
    EXPECT_EQ(ReadFile(Path("plain.txt")), Bytes{'x'});
    // A missing folder gives 2 on both paths, plain and encoded, which keeps it apart from the 4
    // of a write that was started and could not be completed.
    EXPECT_EQ(WriteBufferToFile((dir_ / "no" / "x").string().c_str(), "x", 1, 0, nullptr), 2);
    EXPECT_EQ(WriteBufferToFile((dir_ / "no" / "x").string().c_str(), "x", 1, 103, nullptr), 2);
    // Only report.tr and plain.txt remain, so the failed writes have left no temporary file.
    EXPECT_EQ(FilesInFolder(), 2u);
}

}  // namespace
