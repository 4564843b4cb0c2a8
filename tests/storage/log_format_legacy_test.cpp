// The read-only formats 3.1, 2.0 and XML: fixtures written here, read through the reader
// chain as the library reads every file, and saved again as 4.0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/log_format_v20.h"
#include "storage/log_format_v31.h"
#include "storage/log_format_v40.h"
#include "storage/log_format_xml.h"
#include "storage/log_frame.h"
#include "tests/storage/log_format_fixture.h"

namespace {

using logtest::Bytes;

// Constructing the vector from the iterator pair converts each char to uint8_t, so a UTF-8 byte
// such as \xC3 arrives as 0xC3 whether char is signed or not.
Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

// What a reader of an older binary format gives back for doc: no descriptions, values
// without data ids; for 2.0 also numbers only, no time stamps and no notes.
void ExpectedLegacy(LogDocument& doc, int major, LogDocument& expected) {
    // The PID descriptions of doc are deliberately not carried over; start time, VIN, comment,
    // properties and frames are copied one by one after this, in the order doc gives them.
    expected.Clear();
    expected.SetStartTime(doc.GetStartTime());
    expected.SetVin(doc.GetVin().c_str());
    expected.SetComment(doc.GetComment().c_str());
    for (uint32_t i = 0; i < doc.GetExtraInfoCount(); ++i) {
        BaseString name, value;
        doc.GetExtraInfoAt(i, name, value);
        expected.AddExtraInfo(name.c_str(), value.c_str());
    }
    for (uint32_t i = 0; i < doc.GetFrameCount(); ++i) {
        // The edits below go to a new frame, because the test passes doc to WriteLayout afterwards
        // and it must still hold its own data ids, types and notes. Nothing here deletes the frame
        // once AddFrame has it.
        LogFrame* frame = new LogFrame(*doc.GetFrame(i));
        for (uint32_t v = 0; v < frame->GetValueCount(); ++v) {
            ObdiiPidValue* value = frame->ValueAt(v);
            value->DataId = "";
            // For 2.0 even the sample's text parameter is expected back as a number. Its two texts
            // stay in place, since 2.0 keeps texts beside the doubles.
            if (major == 2) {
                value->PidValueType = ObdiiPidValue::kTypeNumber;
                value->TimeStamp = 0;
            }
        }
        // The note goes but the frame's flags are left alone, so a bookmarked frame is still
        // expected to carry its bookmark bit.
        if (major == 2) frame->SetBookmarkNote("");
        expected.AddFrame(frame);
    }
}

// A dump in which numbers carry no texts: format 4.0 stores only the two doubles of a
// number, while 2.0 and XML also kept texts beside them.
std::string WithoutTextsOfNumbers(const std::string& dump) {
    std::string out;
    size_t at = 0;
    while (at < dump.size()) {
        // Each line of the dump must end in a newline: the next line is taken to start at end + 1.
        size_t end = dump.find('\n', at);
        std::string line = dump.substr(at, end - at);
        size_t texts = line.find(" mtext ");
        // The prefix test keeps notes and comments that happen to contain the same words from
        // being changed. The spaces around "type 1" stop a type such as 10 from matching.
        if (line.compare(0, 6, "value ") == 0 && line.find(" type 1 ") != std::string::npos &&
            texts != std::string::npos) {
            // Everything from " mtext " to the end of the line is replaced, so this relies on the
            // two texts being the last items of a value line. Both come out empty, hence the two
            // spaces before "etext".
            line = line.substr(0, texts) + " mtext  etext ";
        }
        out += line + "\n";
        at = end + 1;
    }
    return out;
}

// Saving a log read from an older format as 4.0 and reading it back changes nothing but
// the descriptions the writer adds (unique id, no data id, precisions 6) and the texts of
// numbers.
void ExpectSavesAs40(LogFileFormatV4& read, const char* what) {
    // A failed ASSERT in this helper ends the helper alone; the calling test goes on with its next
    // statement.
    int rc = -1;
    Bytes file = logtest::WriteBytes(read, &rc);
    ASSERT_EQ(rc, kLogOk) << what;
    LogFileFormatV4 back;
    ASSERT_EQ(logtest::ReadBytes(back, file), kLogOk) << what;
    // The dump of read is taken after WriteBytes on purpose. Writing adds the missing descriptions
    // to read itself, so both dumps contain them; a dump made before the save would lack them and
    // differ.
    EXPECT_EQ(logtest::DumpLog(back), WithoutTextsOfNumbers(logtest::DumpLog(read))) << what;
    // Equal dumps would also result if neither log had descriptions, so this checks that the
    // writer really stored some.
    EXPECT_GT(back.GetPidInfoList().GetCount(), 0u) << what;
}

// The parameter is the major version handed to WriteLayout, 3 for format 3.1 and 2 for format 2.0.
class LegacyBinary : public ::testing::TestWithParam<int> {};

// Compares what the reader chain returns with the log ExpectedLegacy derives from the same source,
// once for the bare logical stream and once for the same bytes in a block stream.
TEST_P(LegacyBinary, FixtureReadsRightAndSavesAs40) {
    const int major = GetParam();
    LogFileFormatV4 source;
    logtest::FillSample(source, 40);
    LogFileFormatV4 expected;
    ExpectedLegacy(source, major, expected);
    Bytes logical = logtest::WriteLayout(source, major);
    for (bool wrapped : {false, true}) {
        LogFileFormatV4 read;
        ASSERT_EQ(logtest::ReadBytes(read, wrapped ? logtest::Wrap(logical) : logical), kLogOk)
            << (wrapped ? "wrapped" : "bare");
        // This has to come before ExpectSavesAs40, whose save fills in the descriptions of read.
        EXPECT_EQ(read.GetPidInfoList().GetCount(), 0u);
        EXPECT_EQ(logtest::DumpLog(read), logtest::DumpLog(expected));
        EXPECT_EQ(read.GetCurrentFrame(), 0u);
        ExpectSavesAs40(read, wrapped ? "wrapped" : "bare");
    }
}

// One progress call per frame, after the 0 of every reader the input passed on its way.
TEST_P(LegacyBinary, ProgressPerFrame) {
    const int major = GetParam();
    LogFileFormatV4 source;
    logtest::FillSample(source, 5);
    Bytes file = logtest::Wrap(logtest::WriteLayout(source, major));
    logtest::ProgressLog progress;
    LogFileFormatV4 read;
    ASSERT_EQ(logtest::ReadBytes(read, file, nullptr, logtest::RecordProgress, &progress), kLogOk);
    // The zeros show how far the input travels: the 4.0 and 3.1 readers for version 3, and the 2.0
    // reader as a third for version 2.
    std::vector<double> expected(major == 3 ? 2 : 3, 0.0);
    // With five frames this gives 1, 20.6, 40.2, 59.8 and 79.4. The vectors are compared for exact
    // equality, so the formula must round just as the reader's does; rearranging it could change a
    // last bit.
    for (int i = 0; i < 5; ++i) expected.push_back(i / 5.0 * 98 + 1);
    expected.push_back(100.0);
    EXPECT_EQ(progress.calls, expected);

    progress = logtest::ProgressLog();
    // The percent of frame index 2, 40.2, written in the same order of operations as above so that
    // it equals the reported value.
    progress.cancelAt = 2.0 / 5 * 98 + 1;
    EXPECT_EQ(logtest::ReadBytes(read, file, nullptr, logtest::RecordProgress, &progress),
              kLogCancelled);
    // Frames 0, 1 and 2 are present although the call for index 2 cancelled, so a frame is added
    // before its progress call. The five frames of the first read are gone, because the second
    // read replaced them.
    EXPECT_EQ(read.GetFrameCount(), 3u);
}

// A missing password gives the same code as a wrong one, and "PW" against "pw" shows that case
// counts. The same document is read into again after each refusal.
TEST_P(LegacyBinary, StoredPassword) {
    LogFileFormatV4 source;
    logtest::FillSample(source, 3);
    logtest::WriteOptions options;
    options.password = "pw";
    Bytes file = logtest::WriteLayout(source, GetParam(), options);
    LogFileFormatV4 read;
    EXPECT_EQ(logtest::ReadBytes(read, file), kLogPasswordMismatch);
    EXPECT_EQ(logtest::ReadBytes(read, file, "PW"), kLogPasswordMismatch);
    EXPECT_EQ(logtest::ReadBytes(read, file, "pw"), kLogOk);
}

TEST_P(LegacyBinary, DamageGivesItsCode) {
    LogFileFormatV4 source;
    logtest::FillSample(source, 12);
    const Bytes good = logtest::WriteLayout(source, GetParam());
    // Finds the frame array by stepping over the 64-byte file header and the password, VIN and
    // comment records. A text record is a 4-byte tag, a 4-byte length and that many bytes. Reading
    // the low two length bytes is enough for texts shorter than 65536 bytes.
    const size_t frameArray = [&] {
        size_t at = 64;
        for (int i = 0; i < 3; ++i) at += 8 + (good[at + 4] | good[at + 5] << 8);
        return at;
    }();
    // Offsets follow from the record sizes. The footer takes the last 32 bytes, tag first and
    // checksum at size - 28. The array header and a frame header take 32 bytes each, so the first
    // value starts at frameArray + 64. The empty password record is 8 + 1 = 9 bytes, which puts
    // the VIN's length at 64 + 9 + 4 = 77. XOR with 0x77 always changes the byte, and a changed
    // start time still parses, so the checksum is what catches it.
    struct Case {
        const char* name;
        size_t offset;
        uint8_t value;
        int expected;
    } cases[] = {
        {"checksum", good.size() - 28, static_cast<uint8_t>(good[good.size() - 28] ^ 0x77),
         kLogChecksumMismatch},
        {"a start-time byte", 9, static_cast<uint8_t>(good[9] ^ 0x77), kLogChecksumMismatch},
        {"first value head tag", frameArray + 32 + 32, 'X', kLogBadTag},
        {"frame header tag", frameArray + 32, 'X', kLogBadTag},
        {"footer tag", good.size() - 32, 'X', kLogBadTag},
        {"VIN length 0", 64 + 9 + 4, 0, kLogZeroLength},
    };
    for (const Case& c : cases) {
        Bytes damaged = good;
        damaged[c.offset] = c.value;
        // The length is little-endian, so its second byte is cleared along with the first; the
        // upper two are already 0 for a short VIN.
        if (c.expected == kLogZeroLength) damaged[c.offset + 1] = 0;
        LogFileFormatV4 read;
        EXPECT_EQ(logtest::ReadBytes(read, damaged), c.expected) << c.name;
    }
    // Starting at 64 leaves the file header whole, so the format is recognised and the loss shows
    // as a read error. The step of 97 is 3 * 32 + 1, which moves each cut one byte further within
    // a 32-byte grid: 64, 161, 258 and so on.
    for (size_t cut = 64; cut < good.size(); cut += 97) {
        LogFileFormatV4 read;
        EXPECT_EQ(logtest::ReadBytes(read, Bytes(good.begin(), good.begin() + cut)), kLogReadError)
            << "cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, LegacyBinary, ::testing::Values(3, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // This becomes the last part of the test name, where gtest accepts
                             // letters and digits, so "3.1" is spelled V31.
                             return info.param == 3 ? std::string("V31") : std::string("V20");
                         });

// A log read from 3.1 whose earlier frames hold a parameter its last frame lacks can be
// saved as 4.0: every frame's parameters are described.
TEST(LegacyV31, VanishedParameterStillSavesAs40) {
    LogFileFormatV4 source;
    for (int f = 0; f < 3; ++f) {
        LogFrame* frame = new LogFrame;
        frame->SetTime(100 + f);
        ObdiiPidValue v;
        v.PidValueType = ObdiiPidValue::kTypeNumber;
        v.UniqueId = "SAE.RPM";
        v.EnglishValue = 800 + f;
        frame->AddValue(&v, false);
        // Frames 0 and 1 hold both parameters and frame 2 holds SAE.RPM alone. Describing just the
        // last frame's parameters would leave SAE.ECT without a description.
        if (f < 2) {
            v.UniqueId = "SAE.ECT";
            frame->AddValue(&v, false);
        }
        source.AddFrame(frame);
    }
    LogFileFormatV4 read;
    ASSERT_EQ(logtest::ReadBytes(read, logtest::WriteLayout(source, 3)), kLogOk);
    ExpectSavesAs40(read, "3.1 with a vanished parameter");
    // Asks read, not the log read back, because the save completes the descriptions in the
    // document being saved.
    EXPECT_TRUE(read.HasPidInfo("SAE.ECT"));
}

// A 2.0 frame with the bookmark bit has no note: the bytes after its header are its first
// value. Bytes 4 to 11 of a value head are not read.
TEST(LegacyV20, BookmarkBitWithoutNote) {
    logtest::LogBytes b;
    // The file header adds up to 4 + 2 + 2 + 8 + 48 = 64 bytes. The three texts after it are the
    // password, the VIN and the comment, in that order.
    b.Tag("KSTL").U16(2).U16(0).U64(777).Zeros(48).Text("").Text("VIN").Text("");
    b.Tag("FRMA").U32(1).Zeros(24);
    b.Tag("FRMH").U32(kLogFrameBookmark).U64(1234).U32(1).Zeros(12);
    // The eight 0xFF bytes fill bytes 4 to 11 of the head. A reader that took a type or time stamp
    // from them would fail the checks for kTypeNumber and time stamp 0 below. The metric double
    // comes before the English one.
    b.Tag("PIDV").U64(0xFFFFFFFFFFFFFFFFull).F64(2.5).F64(-1.25);
    b.Text("SAE.IAT").Text("2.5 C").Text("-1.25 F");
    // An empty property list still needs its header. Footer must be the last call, since it stores
    // the sum of the bytes appended so far.
    b.Tag("NVSH").U32(0).Zeros(8).Footer();
    LogFileFormatV2 read;
    ASSERT_EQ(logtest::ReadBytes(read, b.bytes()), kLogOk);
    ASSERT_EQ(read.GetFrameCount(), 1u);
    EXPECT_EQ(read.GetFrameFlags(0), static_cast<uint32_t>(kLogFrameBookmark));
    // Had the reader looked for a note, it would have met the PIDV tag in place of a text record,
    // and the read above would have failed.
    EXPECT_STREQ(read.GetBookmarkNote(0).c_str(), "");
    ObdiiPidValue v;
    ASSERT_TRUE(read.GetFrameValue(0, 0, v));
    EXPECT_STREQ(v.UniqueId.c_str(), "SAE.IAT");
    EXPECT_EQ(v.PidValueType, static_cast<uint32_t>(ObdiiPidValue::kTypeNumber));
    EXPECT_EQ(v.MetricValue, 2.5);
    EXPECT_EQ(v.EnglishValue, -1.25);
    EXPECT_STREQ(v.MetricValueString.c_str(), "2.5 C");
    EXPECT_STREQ(v.EnglishValueString.c_str(), "-1.25 F");
    EXPECT_EQ(v.TimeStamp, 0u);
    EXPECT_STREQ(v.DataId.c_str(), "");
}

// ---- XML ----

// A log in the XML form: two frames, one other element, and the start time.
std::string XmlLog(const std::string& rootName = "KST_Log_File", const std::string& password = "",
                   bool withExtraInfo = true) {
    // The literals are split after \xBC and \x9F because a hex escape swallows every hex digit
    // that follows, and the "f" of "fstand" and the final "e" are hex digits.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootName +
                      " major_version=\"1\" minor_version=\"0\" password=\"" + password +
                      "\">\n"
                      "  <vin>1FTRX18W1XKA00001</vin>\n"
                      "  <comment>Pr\xC3\xBC"
                      "fstand &amp; Stra\xC3\x9F"
                      "e</comment>\n";
    // The empty engine element should come back as a property with an empty value. Leaving the
    // whole block out makes the input one the reader refuses.
    if (withExtraInfo) {
        xml += "  <extra_info><owner_name>Zo\xC3\xAB</owner_name><vehicle_year>1999</vehicle_year>"
               "<engine/></extra_info>\n";
    }
    // The first frame has an unknown element between its two values, and its second value lacks
    // the English number and both texts. An unknown element also sits between the frames, so
    // skipping is exercised at both levels.
    xml += "  <log_file_data>\n"
           "    <log_file_start_time>1600000000000</log_file_start_time>\n"
           "    <log_data_frame>\n"
           "      <pause_frame>no</pause_frame><frame_time>1600000000100</frame_time>\n"
           "      <parameter_value><pid>SAE.RPM</pid><metric_value>812.5</metric_value>"
           "<english_value>812.5</english_value><metric_value_string>812</metric_value_string>"
           "<english_value_string>812 rpm</english_value_string></parameter_value>\n"
           "      <remark>skipped</remark>\n"
           "      <parameter_value><pid>SAE.VSS</pid><metric_value>-3</metric_value>"
           "</parameter_value>\n"
           "    </log_data_frame>\n"
           "    <something_else/>\n"
           "    <log_data_frame>\n"
           "      <pause_frame>yes</pause_frame><frame_time>1600000000200</frame_time>\n"
           "      <parameter_value><pid>SAE.RPM</pid><metric_value>900</metric_value>"
           "<english_value>900.25</english_value></parameter_value>\n"
           "    </log_data_frame>\n"
           "  </log_file_data>\n"
           "</" +
           rootName + ">\n";
    return xml;
}

TEST(LegacyXml, FixtureReadsRightAndSavesAs40) {
    for (bool wrapped : {false, true}) {
        Bytes input = FromText(XmlLog());
        if (wrapped) input = logtest::Wrap(input);
        LogFileFormatV4 read;
        ASSERT_EQ(logtest::ReadBytes(read, input), kLogOk) << wrapped;
        EXPECT_STREQ(read.GetVin().c_str(), "1FTRX18W1XKA00001");
        EXPECT_STREQ(read.GetComment().c_str(), "Pr\xC3\xBC"
                                                "fstand & Stra\xC3\x9F"
                                                "e");
        EXPECT_EQ(read.GetStartTime(), 1600000000000u);
        ASSERT_EQ(read.GetExtraInfoCount(), 3u);
        EXPECT_STREQ(read.GetExtraInfoString("owner_name").c_str(), "Zo\xC3\xAB");
        EXPECT_EQ(read.GetExtraInfoInt("vehicle_year"), 1999);
        BaseString name, value;
        // Asked by index, so that the name is checked along with the empty value.
        ASSERT_TRUE(read.GetExtraInfoAt(2, name, value));
        EXPECT_STREQ(name.c_str(), "engine");
        EXPECT_STREQ(value.c_str(), "");
        EXPECT_EQ(read.GetPidInfoList().GetCount(), 0u);
        ASSERT_EQ(read.GetFrameCount(), 2u);
        EXPECT_EQ(read.GetFrameTime(0), 1600000000100u);
        EXPECT_EQ(read.GetFrameFlags(0), 0u);
        EXPECT_EQ(read.GetFrameFlags(1), static_cast<uint32_t>(kLogFramePause));
        EXPECT_EQ(read.GetFrameValueCount(0), 2u) << "other children are skipped";
        ObdiiPidValue v;
        ASSERT_TRUE(read.GetFrameValue(0, 0, v));
        EXPECT_STREQ(v.UniqueId.c_str(), "SAE.RPM");
        EXPECT_EQ(v.PidValueType, static_cast<uint32_t>(ObdiiPidValue::kTypeNumber));
        EXPECT_EQ(v.MetricValue, 812.5);
        EXPECT_STREQ(v.EnglishValueString.c_str(), "812 rpm");
        EXPECT_EQ(v.TimeStamp, 0u);
        // Index 1 is SAE.VSS: the remark element before it takes up no place among the values.
        ASSERT_TRUE(read.GetFrameValue(0, 1, v));
        EXPECT_EQ(v.MetricValue, -3.0);
        EXPECT_EQ(v.EnglishValue, 0.0) << "a missing number reads as 0";
        EXPECT_STREQ(v.MetricValueString.c_str(), "");
        ASSERT_TRUE(read.GetFrameValue(1, 0, v));
        EXPECT_EQ(v.EnglishValue, 900.25);
        ExpectSavesAs40(read, wrapped ? "XML in a block stream" : "XML");
    }
}

TEST(LegacyXml, PauseFrameOnlyForYes) {
    std::string xml = XmlLog();
    // The 16 characters replaced are the 13 of the opening tag and the 3 of "yes". The second
    // frame is the one that has this text, so its flags are checked.
    xml.replace(xml.find("<pause_frame>yes"), 16, "<pause_frame>true");
    LogFileXmlFormat read;
    ASSERT_EQ(logtest::ReadBytes(read, FromText(xml)), kLogOk);
    EXPECT_EQ(read.GetFrameFlags(1), 0u);
}

// After 0 and a first 35, child i of the four is reported as 35 + i * 64 / 4, giving 35, 51, 67
// and 83 before the final 100.
TEST(LegacyXml, ProgressPerChildOfTheData) {
    // The data element has four children: its start time, two frames and one other.
    const std::vector<double> direct = {0, 35, 35, 51, 67, 83, 100};
    logtest::ProgressLog progress;
    LogFileXmlFormat xmlOnly;
    ASSERT_EQ(logtest::ReadBytes(xmlOnly, FromText(XmlLog()), nullptr, logtest::RecordProgress,
                                 &progress),
              kLogOk);
    EXPECT_EQ(progress.calls, direct);

    // Through the chain each binary reader first reports its own 0.
    progress = logtest::ProgressLog();
    LogFileFormatV4 chain;
    ASSERT_EQ(logtest::ReadBytes(chain, FromText(XmlLog()), nullptr, logtest::RecordProgress,
                                 &progress),
              kLogOk);
    // One 0 each for the 4.0, 3.1 and 2.0 readers; the XML reader's own 0 is the first item of
    // direct.
    std::vector<double> expected = {0, 0, 0};
    expected.insert(expected.end(), direct.begin(), direct.end());
    EXPECT_EQ(progress.calls, expected);

    progress = logtest::ProgressLog();
    // 67 belongs to child index 2, the second frame. One frame is left afterwards, so here the
    // call comes before its child is read, while the binary readers call after adding a frame.
    progress.cancelAt = 67;
    EXPECT_EQ(logtest::ReadBytes(chain, FromText(XmlLog()), nullptr, logtest::RecordProgress,
                                 &progress),
              kLogCancelled);
    EXPECT_EQ(chain.GetFrameCount(), 1u) << "the frame read before the cancel stays";
}

TEST(LegacyXml, WhatIsNotALogInThisForm) {
    std::string noData = XmlLog();
    size_t from = noData.find("  <log_file_data>");
    // The closing tag has 16 characters and the newline makes 17, so whole lines disappear and the
    // remaining XML is still well formed.
    noData.erase(from, noData.find("</log_file_data>") + 17 - from);
    // The root name matches in either case but must match in full. A stored password is compared
    // with case, while an empty one accepts whatever the caller gives. Text that cannot be parsed,
    // and XML without extra_info or log_file_data, end in kLogNotALogFile.
    struct Case {
        const char* name;
        std::string text;
        const char* password;
        int expected;
    } cases[] = {
        {"root in lower case", XmlLog("kst_log_file"), nullptr, kLogOk},
        {"root in upper case", XmlLog("KST_LOG_FILE"), nullptr, kLogOk},
        {"another root", XmlLog("kst_log_files"), nullptr, kLogNotALogFile},
        {"no extra_info, frames present", XmlLog("kst_log_file", "", false), nullptr,
         kLogNotALogFile},
        {"no log_file_data", noData, nullptr, kLogNotALogFile},
        {"not XML", "this is not XML at all\n", nullptr, kLogNotALogFile},
        {"cut in the middle", XmlLog().substr(0, 300), nullptr, kLogNotALogFile},
        {"password, none given", XmlLog("kst_log_file", "s3cret"), nullptr, kLogPasswordMismatch},
        {"password, another given", XmlLog("kst_log_file", "s3cret"), "S3cret",
         kLogPasswordMismatch},
        {"password given", XmlLog("kst_log_file", "s3cret"), "s3cret", kLogOk},
        {"no password stored, one given", XmlLog("kst_log_file", ""), "x", kLogOk},
    };
    // Each case gets a fresh document and goes through the whole chain, so the code checked is the
    // one the caller of the 4.0 reader sees after the binary readers have passed the input on.
    for (const Case& c : cases) {
        LogFileFormatV4 read;
        EXPECT_EQ(logtest::ReadBytes(read, FromText(c.text), c.password), c.expected) << c.name;
    }
}

}  // namespace
