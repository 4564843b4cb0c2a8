/*
 * Exercises the writing and reading of version 4.0 logs, both as the bare logical stream and
 * wrapped in the block-stream container. Most tests build a V40Sample, which holds the document,
 * its written file and the unwrapped logical bytes. They then damage or cut a copy at offsets
 * taken from MapLayout or BlockEnds, read it into a fresh document, and compare the result code
 * and the DumpLog text. WriteLayout and a Python reader serve as second implementations, so an
 * error shared by the program's writer and reader still shows. The last group goes through the
 * log-file library, whose document factory has to be set before a test and reset after it.
 */
#include "storage/log_format_v40.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/byte_stream.h"
#include "storage/log_file_api.h"
#include "storage/log_frame.h"
#include "tests/storage/log_format_fixture.h"
#include "tests/storage/storage_fixture.h"

namespace {

using logtest::Bytes;
using logtest::LayoutMap;
using storagetest::TempFolder;

// Stores v little-endian over four existing bytes. It does not grow b, so at + 3 has to lie inside
// it. For example, 40000 is 0x9C40 and becomes 40 9C 00 00 in hex.
void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// The inverse of Put32. Each byte is widened to uint32_t before its shift, so that a top byte of
// 0x80 or more does not shift into the sign bit of an int.
uint32_t V40Get32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

// Returns the path so that a call can initialise the variable used later, or an empty string when
// the file cannot be opened. Empty input still creates the file; the check only keeps fwrite from
// being called without data.
std::string WriteFile(const std::string& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return "";
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

// Builds the string from the whole byte range, so NUL bytes inside a log survive. That is why it
// serves for comparing binary files as well as text dumps.
std::string FileText(const std::string& path) {
    Bytes b = storagetest::ReadFileBytes(path);
    return std::string(b.begin(), b.end());
}

// The sample log, written by the program's writer.
struct V40Sample {
    LogFileFormatV4 doc;
    Bytes file;     // as written (a block-stream file)
    Bytes logical;  // its plain logical stream
    // Writing comes before any comparison because the writer also adds parameter descriptions to
    // doc, and tests later dump that same doc. rc starts at -1 so that a writer that leaves it
    // unset is not taken for success. EXPECT is used because the ASSERT macros return from the
    // function, which a constructor does not allow.
    explicit V40Sample(uint32_t frames) {
        logtest::FillSample(doc, frames);
        int rc = -1;
        file = logtest::WriteBytes(doc, &rc);
        EXPECT_EQ(rc, kLogOk);
        logical = logtest::Unwrap(file);
    }
};

// ---- Round trip ----

TEST(LogFormatV40, RoundTripKeepsEverything) {
    V40Sample sample(100);
    // Stops here if the stream is no longer than its 64-byte header, before the code below looks
    // at fixed offsets.
    ASSERT_GT(sample.logical.size(), 64u);
    EXPECT_EQ(std::memcmp(sample.file.data(), "KSTF", 4), 0) << "written as a block stream";
    // The container's own header takes 64 bytes, so offset 69 is byte 5 of the first block's
    // header, just behind its KSTC tag and one more byte.
    EXPECT_EQ(sample.file[69], 6) << "of zlib blocks";
    EXPECT_EQ(std::memcmp(sample.logical.data(), "KSTL", 4), 0);

    LogFileFormatV4 back;
    ASSERT_EQ(logtest::ReadBytes(back, sample.file), kLogOk);
    // Comparing two dumps cannot reveal a field that the dump itself leaves out, so the checks
    // after this one pin single values through the getters.
    EXPECT_EQ(logtest::DumpLog(back), logtest::DumpLog(sample.doc));
    EXPECT_EQ(back.GetFrameCount(), 100u);
    EXPECT_EQ(back.GetCurrentFrame(), 0u);
    EXPECT_EQ(back.GetPidInfoList().GetCount(), 3u);
    LogPidInfo state;
    ASSERT_TRUE(back.GetPidInfo("USER.STATE", state)) << "the writer described the text PID";
    EXPECT_STREQ(state.data_id.c_str(), "script");
    EXPECT_EQ(state.english_precision, 6u);
    EXPECT_STREQ(back.GetBookmarkNote(10).c_str(), "Kickdown \xE2\x86\x92 full throttle");
    EXPECT_EQ(back.GetFrameFlags(99), static_cast<uint32_t>(kLogFrameBookmark));
    EXPECT_TRUE(back.IsPauseFrame(60));
    EXPECT_EQ(back.GetFrameFlags(50), 0x100u);
    EXPECT_STREQ(back.GetExtraInfoString("owner_name").c_str(), "J\xC3\xBCrgen \xC3\x98stergaard");
    EXPECT_EQ(back.GetExtraInfoInt("weight_kilograms"), 1320);
    ObdiiPidValue text;
    ASSERT_TRUE(back.GetFrameValueByPid(5, "USER.STATE", text));
    EXPECT_EQ(text.PidValueType, static_cast<uint32_t>(ObdiiPidValue::kTypeText));
    // The literal is split because a hex escape takes in every hex digit that follows. Unsplit,
    // the b and e of the word would be read as part of \x9C.
    EXPECT_STREQ(text.EnglishValueString.c_str(), "\xC3\x9C"
                                                  "berhitzung");
    EXPECT_STREQ(text.MetricValueString.c_str(), "m-\xC3\x9C"
                                                 "berhitzung");
    EXPECT_EQ(text.TimeStamp, 507u);
}

// The writer's bytes are the layout, record by record, as the test writes it on its own.
TEST(LogFormatV40, WriterProducesTheDocumentedLayout) {
    V40Sample sample(100);
    // Byte equality with a separately coded layout catches what a round trip cannot, such as a
    // field that writer and reader both put in the same wrong place.
    EXPECT_EQ(sample.logical, logtest::WriteLayout(sample.doc, 4));
}

// Runs the script on the wrapped and on the bare file and expects exit status 0 and a dump equal,
// character for character, to DumpLog. The script therefore has to follow any change in DumpLog's
// text format.
TEST(LogFormatV40, IndependentPythonReaderAgrees) {
    TempFolder folder;
    V40Sample sample(100);
    std::string file = WriteFile(folder.Path("sample.lgf"), sample.file);
    std::string bare = WriteFile(folder.Path("sample.bare"), sample.logical);
    const std::string script = std::string(ORV_TEST_SOURCE_DIR) + "/log_format_v40_reader.py";
    for (const std::string& input : {file, bare}) {
        std::string dump = folder.Path("dump.txt");
        // Both passes use the same dump path. Without this removal the second pass could succeed
        // on the text left by the first.
        std::remove(dump.c_str());
        std::string command = "/usr/bin/python3 " + script + " " + input + " " + dump;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(FileText(dump), logtest::DumpLog(sample.doc)) << input;
    }
    // And it notices a wrong checksum.
    Bytes bad = sample.logical;
    // The checksum follows the footer's four-byte tag, hence + 4. Changing its lowest bit leaves
    // the rest of the stream intact, so the checksum alone can make the script fail.
    bad[logtest::MapLayout(bad).footer + 4] ^= 1;
    std::string input = WriteFile(folder.Path("bad.bare"), bad);
    std::string command =
        "/usr/bin/python3 " + script + " " + input + " " + folder.Path("bad.txt") + " > /dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}

TEST(LogFormatV40, BareLogicalStreamReadsLikeWrapped) {
    V40Sample sample(30);
    LogFileFormatV4 back;
    ASSERT_EQ(logtest::ReadBytes(back, sample.logical), kLogOk);
    EXPECT_EQ(logtest::DumpLog(back), logtest::DumpLog(sample.doc));
}

TEST(LogFormatV40, LogWithoutFrames) {
    LogFileFormatV4 empty;
    empty.SetVin("VIN");
    int rc = -1;
    Bytes file = logtest::WriteBytes(empty, &rc);
    ASSERT_EQ(rc, kLogOk);
    // The layout is mapped on the unwrapped bytes, since the offsets of a LayoutMap refer to the
    // logical stream and not to the container.
    LayoutMap map = logtest::MapLayout(logtest::Unwrap(file));
    EXPECT_TRUE(map.frames.empty());
    LogFileFormatV4 back;
    ASSERT_EQ(logtest::ReadBytes(back, file), kLogOk);
    EXPECT_EQ(back.GetFrameCount(), 0u);
    EXPECT_STREQ(back.GetVin().c_str(), "VIN");

    // Descriptions without frames are written as they are.
    LogPidInfo info;
    info.unique_id = "SAE.MAF";
    info.name = "Air flow";
    empty.SetPidInfo("SAE.MAF", info);
    file = logtest::WriteBytes(empty, &rc);
    ASSERT_EQ(rc, kLogOk);
    ASSERT_EQ(logtest::ReadBytes(back, file), kLogOk);
    EXPECT_EQ(logtest::DumpLog(back), logtest::DumpLog(empty));
}

TEST(LogFormatV40, BookmarkWithEmptyNoteCarriesATextRecordOfOne) {
    V40Sample sample(20);
    LayoutMap map = logtest::MapLayout(sample.logical);
    // A frame's note record follows its 32-byte header. The expected record is a four-byte tag,
    // the length 1 in little-endian and a single NUL, nine bytes in all, so the first value starts
    // at the frame's offset + 41. An empty note thus still counts its NUL and has length 1,
    // because length 0 is an error to the reader.
    size_t note = map.frames[19] + 32;
    const uint8_t expected[] = {'U', 'T', 'F', '8', 1, 0, 0, 0, 0};
    // Checked first because the memcmp below reads nine bytes from this offset.
    ASSERT_LE(note + sizeof expected, sample.logical.size());
    EXPECT_EQ(std::memcmp(&sample.logical[note], expected, sizeof expected), 0);
    EXPECT_EQ(map.firstValues[19], note + sizeof expected);
}

// The program's writer never stores a password; other writers did.
TEST(LogFormatV40, StoredPasswordAdmitsOnlyItself) {
    V40Sample sample(15);
    logtest::WriteOptions options;
    options.password = "Geheim\xC3\x9F";
    Bytes file = logtest::Wrap(logtest::WriteLayout(sample.doc, 4, options));
    // The cases cover no password, an empty one, a difference in letter case only, a prefix and a
    // longer text. A comparison that ignored case or stopped at the shorter length would let one
    // of them in.
    struct Case {
        const char* given;
        int expected;
    } cases[] = {
        {nullptr, kLogPasswordMismatch},
        {"", kLogPasswordMismatch},
        {"geheim\xC3\x9F", kLogPasswordMismatch},
        {"Geheim", kLogPasswordMismatch},
        {"Geheim\xC3\x9F"
         "x",
         kLogPasswordMismatch},
        {"Geheim\xC3\x9F", kLogOk},
    };
    for (const Case& c : cases) {
        LogFileFormatV4 back;
        EXPECT_EQ(logtest::ReadBytes(back, file, c.given), c.expected)
            << (c.given ? c.given : "(none)");
        if (c.expected == kLogOk) {
            EXPECT_EQ(back.GetFrameCount(), 15u);
        } else {
            EXPECT_EQ(back.GetFrameCount(), 0u) << "refused before any frame";
        }
    }
    // An empty stored password needs none, and any given one is ignored.
    LogFileFormatV4 back;
    EXPECT_EQ(logtest::ReadBytes(back, sample.file, "whatever"), kLogOk);
}

// ---- Progress ----

TEST(LogFormatV40, ProgressCallsOnReadAndWrite) {
    V40Sample sample(25);
    // Frame i of n reports i / n * 98 + 1, here at every tenth frame: frame 0 gives 1, frame 10
    // gives 0.4 * 98 + 1 = 40.2 and frame 20 gives 79.4. The values 0 and 100 frame the run. The
    // doubles are compared exactly, so the formula here has to keep the same order of operations
    // as the code under test.
    const std::vector<double> expected = {0.0, 1.0, 10.0 / 25 * 98 + 1, 20.0 / 25 * 98 + 1, 100.0};

    logtest::ProgressLog write;
    int rc = -1;
    logtest::WriteBytes(sample.doc, &rc, logtest::RecordProgress, &write);
    EXPECT_EQ(rc, kLogOk);
    EXPECT_EQ(write.calls, expected);

    logtest::ProgressLog read;
    LogFileFormatV4 back;
    EXPECT_EQ(logtest::ReadBytes(back, sample.file, nullptr, logtest::RecordProgress, &read),
              kLogOk);
    EXPECT_EQ(read.calls, expected);
}

// A 0 at 100 % comes when everything is done: the log stays complete and the result 0.
TEST(LogFormatV40, ZeroAtTheEndDoesNotCancel) {
    V40Sample sample(25);
    logtest::ProgressLog progress;
    // Makes the callback answer 0 at the final call. The same object serves the write and the read
    // below, so both meet that answer.
    progress.cancelAt = 100.0;
    int rc = -1;
    Bytes file = logtest::WriteBytes(sample.doc, &rc, logtest::RecordProgress, &progress);
    EXPECT_EQ(rc, kLogOk);
    LogFileFormatV4 back;
    EXPECT_EQ(logtest::ReadBytes(back, file, nullptr, logtest::RecordProgress, &progress), kLogOk);
    EXPECT_EQ(back.GetFrameCount(), 25u);
}

TEST(LogFormatV40, CancelStopsAndKeepsWhatWasRead) {
    V40Sample sample(25);
    // With 25 frames this is 40.2, the value reported for frame 10. It must be computed just like
    // the reported one for cancelAt to meet it.
    const double atFrame10 = 10.0 / 25 * 98 + 1;
    logtest::ProgressLog read;
    read.cancelAt = atFrame10;
    LogFileFormatV4 back;
    EXPECT_EQ(logtest::ReadBytes(back, sample.file, nullptr, logtest::RecordProgress, &read),
              kLogCancelled);
    // The report for frame 10 comes after that frame is stored, so frames 0 to 10 remain, which
    // makes 11.
    EXPECT_EQ(back.GetFrameCount(), 11u);
    EXPECT_EQ(read.calls.back(), atFrame10);

    logtest::ProgressLog write;
    write.cancelAt = atFrame10;
    int rc = -1;
    logtest::WriteBytes(sample.doc, &rc, logtest::RecordProgress, &write);
    EXPECT_EQ(rc, kLogCancelled);

    logtest::ProgressLog first;
    // The call with 0.0 is the first one, made before any output, so cancelling there has to leave
    // the destination empty. A cancel at a later frame promises only the result code.
    first.cancelAt = 0.0;
    Bytes nothing = logtest::WriteBytes(sample.doc, &rc, logtest::RecordProgress, &first);
    EXPECT_EQ(rc, kLogCancelled);
    EXPECT_TRUE(nothing.empty()) << "a cancel at 0 % writes nothing";
}

// ---- Versions and the reader chain ----

TEST(LogFormatV40, VersionsFindTheirReader) {
    V40Sample sample(12);
    LogFileFormatV4 legacy;  // what a 3.1 or 2.0 file can hold: no descriptions
    legacy.SetStartTime(sample.doc.GetStartTime());
    legacy.SetVin(sample.doc.GetVin().c_str());
    for (uint32_t i = 0; i < sample.doc.GetFrameCount(); ++i) {
        // Each frame is copied with new, so legacy and sample.doc do not share frame objects.
        legacy.AddFrame(new LogFrame(*sample.doc.GetFrame(i)));
    }
    // The major version alone chooses the reader, and each case runs bare and wrapped to show that
    // the container does not affect the choice.
    struct Case {
        const char* name;
        Bytes logical;
        int expected;
    } cases[] = {
        {"major 4", logtest::WriteLayout(sample.doc, 4), kLogOk},
        {"major 3: the 3.1 reader", logtest::WriteLayout(legacy, 3), kLogOk},
        {"major 2: the 2.0 reader", logtest::WriteLayout(legacy, 2), kLogOk},
        {"major 1: 5 from the 2.0 reader", logtest::WriteLayout(legacy, 1), kLogUnsupportedVersion},
        {"major 0", logtest::WriteLayout(legacy, 0), kLogUnsupportedVersion},
        {"major 5", logtest::WriteLayout(sample.doc, 5), kLogUnsupportedVersion},
        {"major 3 with a 4.0 body",
         [&] {
             // Byte 4 is the low byte of the major version. Changing only that sends a 4.0 body to
             // the 3.1 reader, which meets a record it does not expect and reports a bad tag
             // before any checksum is compared.
             Bytes b = logtest::WriteLayout(sample.doc, 4);
             b[4] = 3;
             return b;
         }(),
         kLogBadTag},
    };
    for (const Case& c : cases) {
        for (bool wrapped : {false, true}) {
            LogFileFormatV4 back;
            EXPECT_EQ(logtest::ReadBytes(back, wrapped ? logtest::Wrap(c.logical) : c.logical),
                      c.expected)
                << c.name << (wrapped ? " (wrapped)" : " (bare)");
        }
    }
}

// ---- Damaged and foreign input ----

struct Corruption {
    const char* name;
    // Gets a copy of the logical bytes together with the layout of the undamaged stream, so
    // offsets have to be used before an edit moves them. The edits in this table keep the size
    // unchanged.
    std::function<void(Bytes&, const LayoutMap&)> damage;
    int expected;
};

// Exclusive-or with a nonzero value changes the byte whatever it held. Assigning a constant might
// store the value already there and leave the stream undamaged.
void Flip(Bytes& b, size_t at) { b[at] ^= 0x5A; }

// The expected codes also fix the order of checks. A wrong tag, length, terminator or version is
// reported as itself, although it spoils the checksum too; a mismatch is reported only when the
// structure still reads well. In a text record the tag and the length take eight bytes, so
// vinRecord + 9 is the second byte of the VIN.
const std::vector<Corruption>& Corruptions() {
    static const std::vector<Corruption> cases = {
        {"checksum", [](Bytes& b, const LayoutMap& m) { Flip(b, m.footer + 4); },
         kLogChecksumMismatch},
        {"a VIN byte", [](Bytes& b, const LayoutMap& m) { Flip(b, m.vinRecord + 9); },
         kLogChecksumMismatch},
        {"a frame time", [](Bytes& b, const LayoutMap& m) { Flip(b, m.frames[5] + 9); },
         kLogChecksumMismatch},
        {"a double", [](Bytes& b, const LayoutMap& m) { Flip(b, m.firstValues[5] + 15); },
         kLogChecksumMismatch},
        {"a reserved header byte", [](Bytes& b, const LayoutMap&) { b[40] = 1; },
         kLogChecksumMismatch},
        {"the minor version", [](Bytes& b, const LayoutMap&) { b[6] = 9; }, kLogChecksumMismatch},
        {"a property value byte",
         [](Bytes& b, const LayoutMap& m) { Flip(b, m.properties[1] + 17); }, kLogChecksumMismatch},
        {"frame header tag", [](Bytes& b, const LayoutMap& m) { b[m.frames[5]] = 'X'; },
         kLogBadTag},
        {"frame array tag", [](Bytes& b, const LayoutMap& m) { b[m.frameArray + 3] = 'B'; },
         kLogBadTag},
        {"comment record tag", [](Bytes& b, const LayoutMap& m) { b[m.commentRecord] = 'u'; },
         kLogBadTag},
        {"note record tag", [](Bytes& b, const LayoutMap& m) { b[m.frames[10] + 32] = 'X'; },
         kLogBadTag},
        {"property list tag", [](Bytes& b, const LayoutMap& m) { b[m.propertyList] = 'n'; },
         kLogBadTag},
        {"property tag", [](Bytes& b, const LayoutMap& m) { b[m.properties[2] + 1] = 0; },
         kLogBadTag},
        {"footer tag", [](Bytes& b, const LayoutMap& m) { b[m.footer] = 'l'; }, kLogBadTag},
        {"zero-length VIN", [](Bytes& b, const LayoutMap& m) { Put32(b, m.vinRecord + 4, 0); },
         kLogZeroLength},
        {"zero-length note", [](Bytes& b, const LayoutMap& m) { Put32(b, m.frames[10] + 36, 0); },
         kLogZeroLength},
        {"zero-length property name",
         [](Bytes& b, const LayoutMap& m) { Put32(b, m.properties[0] + 4, 0); }, kLogZeroLength},
        {"zero-length property value",
         [](Bytes& b, const LayoutMap& m) { Put32(b, m.properties[0] + 8, 0); }, kLogZeroLength},
        {"VIN without its NUL", [](Bytes& b, const LayoutMap& m) { b[m.commentRecord - 1] = 'X'; },
         kLogTextNotTerminated},
        {"property value without its NUL",
         [](Bytes& b, const LayoutMap& m) { b[m.properties[1] - 1] = 'X'; }, kLogTextNotTerminated},
        {"major version 5", [](Bytes& b, const LayoutMap&) { b[4] = 5; }, kLogUnsupportedVersion},
        {"major version 65535",
         [](Bytes& b, const LayoutMap&) {
             // Both bytes of the 16-bit major version are set, so a reader that looked at the low
             // byte alone would see 255 and not 65535.
             b[4] = 0xFF;
             b[5] = 0xFF;
         },
         kLogUnsupportedVersion},
        {"description index 99",
         [](Bytes& b, const LayoutMap& m) { Put32(b, m.firstValues[5], 99); }, kLogUnknownPid},
        {"descriptions that are not XML",
         [](Bytes& b, const LayoutMap& m) {
             // Overwrites the description text but spares its final NUL, so the record still reads
             // and the failure comes only when a value finds no description. If the record starts
             // at 200 and the frame array at 1209, the text fills 208 to 1208 and the 1000 bytes
             // before the NUL are replaced.
             std::memset(&b[m.descriptionRecord + 8], 'x', m.frameArray - m.descriptionRecord - 9);
         },
         kLogUnknownPid},
    };
    return cases;
}

TEST(LogFormatV40, CorruptionGivesItsResultCode) {
    V40Sample sample(30);
    const LayoutMap map = logtest::MapLayout(sample.logical);
    // The table uses properties up to index 2, and indexing past the vector's end would be
    // undefined behaviour.
    ASSERT_GE(map.properties.size(), 3u);
    for (const Corruption& c : Corruptions()) {
        Bytes damaged = sample.logical;
        c.damage(damaged, map);
        for (bool wrapped : {false, true}) {
            LogFileFormatV4 back;
            // The damaged bytes are wrapped anew, so the container itself is intact and the same
            // code has to come from the log inside it.
            EXPECT_EQ(logtest::ReadBytes(back, wrapped ? logtest::Wrap(damaged) : damaged),
                      c.expected)
                << c.name << (wrapped ? " (wrapped)" : " (bare)");
        }
    }
}

TEST(LogFormatV40, ForeignInputIsNotALog) {
    V40Sample sample(3);
    Bytes unsupported = sample.file;
    unsupported[4] = 3;  // a block-stream version no reader knows
    const std::string text = "Time,RPM\n0,700\n";
    const std::string otherXml = "<?xml version=\"1.0\"?><settings><a>1</a></settings>";
    Bytes random(3000);
    uint32_t x = 12345;
    // A linear congruential generator with a fixed seed gives the same bytes on every run, so a
    // failure can be repeated. The shift skips the low bits, which have short periods in such a
    // generator.
    for (uint8_t& b : random) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 16);
    struct Case {
        const char* name;
        Bytes bytes;
        int expected;
    } cases[] = {
        {"empty", Bytes(), kLogNotALogFile},
        {"CSV text", Bytes(text.begin(), text.end()), kLogNotALogFile},
        {"another XML document", Bytes(otherXml.begin(), otherXml.end()), kLogNotALogFile},
        {"random bytes", random, kLogNotALogFile},
        {"a block stream of random bytes", logtest::Wrap(random), kLogNotALogFile},
        {"a header tag that is not KSTL",
         [&] {
             // KSTL becomes KSTX, so no reader claims the stream. The unsupported container below
             // differs in that its KSTF tag is recognised, and it therefore gives the stream error
             // instead.
             Bytes b = sample.logical;
             b[3] = 'X';
             return b;
         }(),
         kLogNotALogFile},
        {"an unsupported block-stream version", unsupported, kLogStreamUnusable},
    };
    for (const Case& c : cases) {
        LogFileFormatV4 back;
        EXPECT_EQ(logtest::ReadBytes(back, c.bytes), c.expected) << c.name;
    }
}

// Where each block of a block-stream file ends.
std::vector<size_t> BlockEnds(const Bytes& file) {
    std::vector<size_t> ends;
    // The first block header follows the 64-byte file header. Each block is a 64-byte header, with
    // its encoded size at offset 12, plus the payload, so a first block of 1000 encoded bytes ends
    // at 64 + 64 + 1000 = 1128. The walk leaves room for the 64-byte trailer and needs a file of
    // at least that size.
    size_t at = 64;
    while (at + 64 <= file.size() - 64 && std::memcmp(&file[at], "KSTC", 4) == 0) {
        at += 64 + V40Get32(file, at + 12);
        ends.push_back(at);
    }
    return ends;
}

// A cut file: the bare stream gives 6 once the header is there (3 before, when no reader
// recognises it). A cut block-stream file is not a log while its first block is incomplete,
// gives 6 while blocks are missing, and is whole when only the container's trailer is cut.
TEST(LogFormatV40, TruncationAtEvery97thByte) {
    V40Sample sample(400);
    const std::vector<size_t> ends = BlockEnds(sample.file);
    ASSERT_GE(ends.size(), 2u) << "the sample needs several blocks";
    // The last block has to end exactly where the trailer begins. This proves that the walk met
    // every block, which the limits used below depend on.
    ASSERT_EQ(ends.back(), sample.file.size() - 64);
    // 97 is prime, so the cuts drift through the records and do not keep hitting the same field.
    // Of the cuts 0, 97, 194 and so on, only the first falls inside the 64-byte header.
    for (size_t cut = 0; cut < sample.logical.size(); cut += 97) {
        LogFileFormatV4 back;
        Bytes part(sample.logical.begin(), sample.logical.begin() + cut);
        EXPECT_EQ(logtest::ReadBytes(back, part), cut < 64 ? kLogNotALogFile : kLogReadError)
            << "bare, cut at " << cut;
    }
    for (size_t cut = 0; cut < sample.file.size(); cut += 97) {
        LogFileFormatV4 back;
        Bytes part(sample.file.begin(), sample.file.begin() + cut);
        // A cut exactly at a block's end counts that block as complete, hence the strict
        // comparisons.
        int expected = cut < ends.front()  ? kLogNotALogFile
                       : cut < ends.back() ? kLogReadError
                                           : kLogOk;
        EXPECT_EQ(logtest::ReadBytes(back, part), expected) << "wrapped, cut at " << cut;
    }
}

// Damage to one block of a written file. The plain-size field is not trusted, so changing it
// changes nothing; a bad block ends the log with 6, keeping the frames wholly inside the blocks
// before it and never reading on after the bad block.
TEST(LogFormatV40, DamagedBlockOfAWrittenLog) {
    V40Sample sample(3000);
    const LayoutMap map = logtest::MapLayout(sample.logical);
    const std::vector<size_t> ends = BlockEnds(sample.file);
    ASSERT_GE(ends.size(), 5u) << "the sample needs several blocks";
    // With at least five blocks this is index 2 or higher, so there are whole blocks on both sides
    // of the damaged one.
    const size_t middle = ends.size() / 2;
    struct Case {
        const char* name;
        size_t block;
        std::function<void(Bytes&, size_t at)> damage;  // at: the block's header
        int expected;
    } cases[] = {
        {"first block's plain size 0", 0, [](Bytes& f, size_t at) { Put32(f, at + 8, 0); }, kLogOk},
        {"first block's plain size 100", 0, [](Bytes& f, size_t at) { Put32(f, at + 8, 100); },
         kLogOk},
        {"middle block's plain size 40,000", middle,
         [](Bytes& f, size_t at) { Put32(f, at + 8, 40000); }, kLogOk},
        {"middle block's payload corrupted", middle,
         [](Bytes& f, size_t at) {
             // Changes 16 bytes from the middle of the encoded payload and leaves the header and
             // all sizes as they were, so the fault shows only when the block is decoded.
             for (size_t i = 0; i < 16; ++i) f[at + 64 + V40Get32(f, at + 12) / 2 + i] ^= 0xA5;
         },
         kLogReadError},
        {"middle block cut short", middle,
         [](Bytes& f, size_t at) {
             // Both sizes are taken before the erase. The header then gets the shorter size, so
             // the next block is still found where expected, and the test shows that it is not
             // read. For 1001 encoded bytes, 500 are kept and 501 removed.
             const uint32_t encoded = V40Get32(f, at + 12), kept = encoded / 2;
             f.erase(f.begin() + at + 64 + kept, f.begin() + at + 64 + encoded);
             Put32(f, at + 12, kept);
         },
         kLogReadError},
        {"middle block cut short, its header unchanged", middle,
         [](Bytes& f, size_t at) {
             // Here the header still claims the full size, so the payload as read runs on into the
             // bytes of the following block.
             const uint32_t encoded = V40Get32(f, at + 12);
             f.erase(f.begin() + at + 64 + encoded / 2, f.begin() + at + 64 + encoded);
         },
         kLogReadError},
    };
    for (const Case& c : cases) {
        // A block's header starts where the block before it ends; the first one follows the file
        // header.
        const size_t at = c.block == 0 ? 64 : ends[c.block - 1];
        // Plain bytes of the blocks before the damaged one, and the frames wholly inside them.
        size_t delivered = 0;
        // Adds up the plain sizes at offset 8 of the block headers. They come from sample.file and
        // not from the damaged copy, because some cases falsify that very field.
        for (size_t b = 64; b < at; b += 64 + V40Get32(sample.file, b + 12))
            delivered += V40Get32(sample.file, b + 8);
        uint32_t wholeFrames = 0;
        // A frame is whole when the start of the next one, or of the property list for the last
        // frame, lies within the delivered bytes. With frames at 1000, 1400 and 1800 and 1500
        // bytes delivered, only the first counts.
        while (wholeFrames < map.frames.size() &&
               (wholeFrames + 1 < map.frames.size() ? map.frames[wholeFrames + 1]
                                                    : map.propertyList) <= delivered)
            ++wholeFrames;
        Bytes damaged = sample.file;
        c.damage(damaged, at);
        LogFileFormatV4 back;
        ASSERT_EQ(logtest::ReadBytes(back, damaged), c.expected) << c.name;
        if (c.expected == kLogOk) {
            EXPECT_EQ(logtest::DumpLog(back), logtest::DumpLog(sample.doc)) << c.name;
        } else {
            // Makes sure that some frames precede the damage; otherwise a reader that kept nothing
            // would pass the next check.
            EXPECT_GT(wholeFrames, 0u) << c.name;
            EXPECT_EQ(back.GetFrameCount(), wholeFrames) << c.name;
        }
    }
}

// No single changed byte before the footer's reserved bytes goes unnoticed.
TEST(LogFormatV40, EveryChangedByteIsNoticed) {
    V40Sample sample(12);
    const LayoutMap map = logtest::MapLayout(sample.logical);
    // The bound takes in the footer's four-byte tag and its four-byte checksum. The sample is
    // small because every byte costs two complete reads.
    for (size_t at = 0; at < map.footer + 8; ++at) {
        for (uint8_t change : {0x01, 0xFF}) {
            Bytes damaged = sample.logical;
            damaged[at] ^= change;
            LogFileFormatV4 back;
            int rc = logtest::ReadBytes(back, damaged, nullptr);
            EXPECT_NE(rc, kLogOk) << "byte " << at << " ^ " << int(change);
            // The result also has to be one of the defined codes, whichever field the change
            // happened to hit.
            EXPECT_TRUE(rc >= kLogCancelled && rc <= kLogUnknownPid) << rc;
        }
    }
}

// Lengths and counts far beyond the file: result codes, no allocation of that size. Checked
// on the bare stream and in a block stream whose trailer claims a terabyte, where the reader
// cannot trust the size it is told.
TEST(LogFormatV40, HostileLengthsAndCounts) {
    V40Sample sample(12);
    const LayoutMap map = logtest::MapLayout(sample.logical);
    // Frame 11 is the last of the 12, so an excessive value count runs from its real values into
    // the property list, whose tag is then taken for a description index.
    struct Case {
        const char* name;
        size_t offset;
        uint32_t value;
        int expected;
    } cases[] = {
        {"VIN length 4 GiB", map.vinRecord + 4, 0xFFFFFFF0u, kLogReadError},
        {"VIN length 2 GiB", map.vinRecord + 4, 0x7FFFFF00u, kLogReadError},
        {"description length 1 GiB", map.descriptionRecord + 4, 0x40000000u, kLogReadError},
        {"note length 3 GiB", map.frames[10] + 36, 0xC0000000u, kLogReadError},
        {"property name length 4 GiB", map.properties[0] + 4, 0xFFFFFFFFu, kLogReadError},
        {"property value length 2 GiB", map.properties[0] + 8, 0x7FFFFFF0u, kLogReadError},
        // Past the real records the next tag is read as what the count promised.
        {"value count 4 G", map.frames[11] + 16, 0xFFFFFFFFu, kLogUnknownPid},
        {"frame count 4 G", map.frameArray + 4, 0xFFFFFFFFu, kLogBadTag},
        {"property count 4 G", map.propertyList + 4, 0xFFFFFFFFu, kLogBadTag},
    };
    for (const Case& c : cases) {
        Bytes damaged = sample.logical;
        Put32(damaged, c.offset, c.value);
        LogFileFormatV4 back;
        EXPECT_EQ(logtest::ReadBytes(back, damaged), c.expected) << c.name;
        Bytes lying = logtest::Wrap(damaged);
        // The trailer keeps the total size as a 64-bit little-endian number in the eight bytes
        // that start 16 before the end. Setting only byte 5 of it to 1 gives 1 << 40.
        for (int i = 0; i < 8; ++i) lying[lying.size() - 16 + i] = i == 5 ? 1 : 0;  // 2^40 bytes
        EXPECT_EQ(logtest::ReadBytes(back, lying), c.expected) << c.name << " (lying trailer)";
    }
}

// ---- Writing ----

// A log whose last frame lacks a parameter of earlier frames (as logs read from the older
// formats may be) is written with a description of every parameter.
TEST(LogFormatV40, DescriptionsComeFromEveryFrame) {
    LogFileFormatV4 doc;
    for (uint32_t f = 0; f < 3; ++f) {
        LogFrame* frame = new LogFrame;
        frame->SetTime(1000 + f);
        ObdiiPidValue v;
        v.PidValueType = ObdiiPidValue::kTypeNumber;
        // Frame 0 holds only ONLY.FIRST, frame 1 holds SAE.RPM and ONLY.MIDDLE, and frame 2 holds
        // SAE.RPM. Descriptions taken from the last frame alone would cover one of the three
        // parameters.
        v.UniqueId = f == 0 ? "ONLY.FIRST" : "SAE.RPM";
        v.EnglishValue = f;
        frame->AddValue(&v, false);
        if (f == 1) {
            v.UniqueId = "ONLY.MIDDLE";
            v.DataId = "0142";
            frame->AddValue(&v, false);
        }
        ASSERT_TRUE(doc.AddFrame(frame));
    }
    int rc = -1;
    Bytes file = logtest::WriteBytes(doc, &rc);
    ASSERT_EQ(rc, kLogOk);
    // Asks the document that was written, not the one read back: writing adds the missing
    // descriptions to its source.
    EXPECT_EQ(doc.GetPidInfoList().GetCount(), 3u);
    LogFileFormatV4 back;
    ASSERT_EQ(logtest::ReadBytes(back, file), kLogOk);
    EXPECT_EQ(logtest::DumpLog(back), logtest::DumpLog(doc));
    ObdiiPidValue v;
    ASSERT_TRUE(back.GetFrameValueByPid(1, "ONLY.MIDDLE", v));
    EXPECT_STREQ(v.DataId.c_str(), "0142");
}

// A destination that takes only so many bytes.
class ShortStream : public MemoryStream {
public:
    explicit ShortStream(uint32_t budget) : budget_(budget) {
        Open(BaseString(), kStreamRead | kStreamWrite, kStreamCreateAlways);
    }
    // Accepts a write whole or not at all, and a refusal leaves the budget as it was. With 5000
    // bytes, a write of 4990 passes, a following one of 64 is refused, and one of 10 would still
    // fit.
    int Write(const void* buffer, uint32_t length, uint32_t& count) override {
        if (length > budget_) {
            count = 0;
            return kStreamWriteError;
        }
        budget_ -= length;
        return MemoryStream::Write(buffer, length, count);
    }

private:
    uint32_t budget_;
};

TEST(LogFormatV40, WriteFailuresAreReported) {
    V40Sample sample(400);
    ShortStream none(0);
    EXPECT_EQ(sample.doc.Write(&none, nullptr, nullptr, nullptr), kLogStreamUnusable)
        << "the block stream cannot be attached";
    // Enough for the container to be attached but not for the whole sample, so the failure comes
    // in the middle of writing and has another code than the one above.
    ShortStream some(5000);
    EXPECT_EQ(sample.doc.Write(&some, nullptr, nullptr, nullptr), kLogWriteError);
    // One byte short of the full size lets everything through except the final write. The writer
    // therefore has to check the result of finishing the container as well.
    ShortStream almost(static_cast<uint32_t>(sample.file.size()) - 1);
    EXPECT_EQ(sample.doc.Write(&almost, nullptr, nullptr, nullptr), kLogWriteError)
        << "the last bytes (the container's trailer) fail";
}

// A frame store that keeps nothing: a read that cannot keep its frames must not succeed.
class RefusingFrames : public LogFrameContainer {
public:
    void Clear() override {}
    uint32_t GetCount() override { return 0; }
    LogFrame* GetFrame(uint32_t) override { return nullptr; }
    LogFrame* GetCachedFrame(uint32_t) override { return nullptr; }
    uint64_t GetFrameTime(uint32_t) override { return 0; }
    uint32_t GetFrameValueCount(uint32_t) override { return 0; }
    bool AppendFrame(LogFrame* frame, bool deleteAfter) override {
        // With deleteAfter set the frame belongs to the store even when it is refused, so it has
        // to be freed here or it would leak.
        if (deleteAfter) delete frame;
        return false;
    }
    void SetFrameFlags(uint32_t, uint32_t) override {}
    void SetFrameFlagBits(uint32_t, uint32_t) override {}
    void ClearFrameFlagBits(uint32_t, uint32_t) override {}
    uint32_t GetFrameFlags(uint32_t) override { return 0; }
    void SetBookmarkNote(uint32_t, const char*) override {}
    const BaseString& GetBookmarkNote(uint32_t) override { return note_; }

private:
    // GetBookmarkNote returns a reference, which needs a string that lives as long as the store.
    BaseString note_;
};

TEST(LogFormatV40, FramesTheStoreCannotKeepFailTheRead) {
    V40Sample sample(5);
    LogFileFormatV4 nothing;
    LogFileFormatV4 back;
    // The empty document has nothing to copy; the call serves to give back the refusing store
    // before it reads.
    back.CopyForWriting(nothing, new RefusingFrames);
    EXPECT_EQ(logtest::ReadBytes(back, sample.file), kLogWriteError);
}

// ---- Through the log-file library ----

LogDocument* NewV4() { return new LogFileFormatV4; }

// The library's functions work on a log that is not passed to them, so the tests share state
// through it. SetUp installs the factory for version 4 documents and TearDown withdraws it, so
// that later tests do not inherit it.
class LogFormatV40Library : public ::testing::Test {
protected:
    void SetUp() override { LogLibrarySetDocumentFactory(NewV4); }
    void TearDown() override { LogLibrarySetDocumentFactory(nullptr); }

    // Replaces the library's log by frames 10 time units apart from 5000 on. The value is k * 1000
    // + f, so logs made with different k can be told apart: k = 1 with 30 frames gives 1000 to
    // 1029, k = 2 with 40 frames gives 2000 to 2039. Each value has to be set between the begin
    // and the end of its frame.
    static void Record(uint32_t frames, uint32_t k) {
        LogFileApiClear();
        LogFileApiSetStartTime(5000);
        for (uint32_t f = 0; f < frames; ++f) {
            LogFileApiBeginFrame(5000 + 10 * f);
            ObdiiPidValue v;
            v.UniqueId = "SAE.RPM";
            v.PidValueType = ObdiiPidValue::kTypeNumber;
            v.EnglishValue = k * 1000.0 + f;
            LogFileApiSetFrameValue(v);
            LogFileApiEndFrame();
        }
    }

    // Counts the regular files directly in the folder and does not descend into subfolders. The
    // bool adds 0 or 1 for each entry.
    static size_t FilesIn(const std::string& folder) {
        size_t n = 0;
        for (auto& entry : std::filesystem::directory_iterator(folder))
            n += entry.is_regular_file();
        return n;
    }

    TempFolder folder_;
};

TEST_F(LogFormatV40Library, SavedFileOpensAgain) {
    Record(30, 1);
    LogFileApiSetExtraInfoString("owner_name", "\xC3\x85sa");
    std::string path = folder_.Path("trip.lgf");
    ASSERT_EQ(LogFileApiSaveFile(path.c_str(), nullptr, nullptr, nullptr), kLogOk);
    EXPECT_EQ(FileText(path).compare(0, 4, "KSTF"), 0);
    EXPECT_TRUE(LogFileApiHasPidInfo("SAE.RPM")) << "the description the writer made stays";
    // Empties the library first, so that the values checked below can only come from the file.
    LogFileApiClear();
    ASSERT_EQ(LogFileApiOpenFile(path.c_str(), nullptr, nullptr, nullptr), kLogOk);
    EXPECT_EQ(LogFileApiGetFrameCount(), 30u);
    EXPECT_EQ(LogFileApiGetStartTime(), 5000u);
    EXPECT_STREQ(LogFileApiGetExtraInfoString("owner_name"), "\xC3\x85sa");
    ObdiiPidValue v;
    ASSERT_TRUE(LogFileApiGetFrameValueByPid(29, "SAE.RPM", v));
    EXPECT_EQ(v.EnglishValue, 1029.0);
}

// A cancelled or failed save leaves the previous file as it was, and nothing beside it.
TEST_F(LogFormatV40Library, FailedSaveKeepsThePreviousFile) {
    Record(30, 1);
    std::string path = folder_.Path("trip.lgf");
    ASSERT_EQ(LogFileApiSaveFile(path.c_str(), nullptr, nullptr, nullptr), kLogOk);
    const std::string before = FileText(path);
    // A log with other values and another length, so that even a partial overwrite of the old file
    // would show in the comparison.
    Record(40, 2);
    // The cancels fall before any output, at the first frame and at frame 10 of 40, where the
    // formula gives 0.25 * 98 + 1 = 25.5.
    for (double cancelAt : {0.0, 1.0, 10.0 / 40 * 98 + 1}) {
        logtest::ProgressLog progress;
        progress.cancelAt = cancelAt;
        EXPECT_EQ(LogFileApiSaveFile(path.c_str(), nullptr, logtest::RecordProgress, &progress),
                  kLogCancelled);
        EXPECT_EQ(FileText(path), before) << "cancelled at " << cancelAt;
        // The one file is the earlier trip.lgf, so anything else a cancelled save had created
        // would raise the count.
        EXPECT_EQ(FilesIn(folder_.Path("")), 1u) << "no temporary file left";
    }
    std::string missing = folder_.Path("no/such/folder/trip.lgf");
    EXPECT_EQ(LogFileApiSaveFile(missing.c_str(), nullptr, nullptr, nullptr), kLogStreamUnusable);
    // The log itself is untouched by the failed saves and saves normally.
    EXPECT_EQ(LogFileApiGetFrameCount(), 40u);
    ASSERT_EQ(LogFileApiSaveFile(path.c_str(), nullptr, nullptr, nullptr), kLogOk);
    EXPECT_NE(FileText(path), before);
}

TEST_F(LogFormatV40Library, BlobsThroughStreams) {
    Record(12, 3);
    MemoryStream blob;
    blob.Open(BaseString(), kStreamRead | kStreamWrite, kStreamCreateAlways);
    ASSERT_EQ(LogFileApiWriteStream(&blob, nullptr, nullptr, nullptr), kLogOk);
    LogFileApiClear();
    // Nothing here rewinds the blob between writing and reading, so the two calls have to work
    // back to back on the same open stream.
    ASSERT_EQ(LogFileApiReadStream(&blob, nullptr, nullptr, nullptr), kLogOk);
    EXPECT_EQ(LogFileApiGetFrameCount(), 12u);
    ObdiiPidValue v;
    // The current frame after a read is frame 0, so its first value is 3 * 1000 + 0.
    ASSERT_TRUE(LogFileApiGetCurrentFrameValue(0, v));
    EXPECT_EQ(v.EnglishValue, 3000.0);
}

}  // namespace
