// PID script files in a temporary folder: what a save writes, what a load accepts, and the
// result of files it cannot use.
#include "settings/scripts/pid_script_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "tests/base/xml/xml_test_fixture.h"
#include "tests/settings/scripts/settings_scripts_fixture.h"

namespace {

using scriptstest::ExpectSamePidScript;

// Writes PID script records to real files, reads them back and compares the result with what went
// in. AwkwardRecord builds the same value at each call, so it serves as the input of a save, as
// the expected result of a load, and as the filled record that a failed load must leave alone. The
// layout test goes below the record level: it checks raw bytes first, then opens the same file as
// an XML document and walks it with ChildNames. The failure tests start from a good save, either
// cutting its bytes up or trying to overwrite it under a file-size limit. The last test handles
// only names and touches no file.
const std::vector<std::string> kElementOrder = {
    "unique_id",    "name",     "category",          "manufacturer",     "english_units",
    "metric_units", "priority", "english_precision", "metric_precision", "execution_order",
    "pid_script"};

// Sets all eleven fields that the file stores. The four numbers differ from each other (3, 2, 4,
// 7), so a save or load that swaps two of them shows up in the comparison.
PidScriptInfo AwkwardRecord() {
    PidScriptInfo info;
    info.UniqueId = "SCRIPT.\"Q\"&<1>";
    info.Name = "Fuel & <air> \"ratio\" 'mix'";
    // A hex escape takes in as many hex digits as follow it. The letters b and e are such digits,
    // so they are written as \x62\x65 here; typed plainly after \xBC they would become part of
    // that escape. The r is no hex digit and can stand as it is.
    info.Category = "Kraftstoff \xC3\xBC\x62\x65r \xE2\x9C\x93";  // "über ✓"
    info.Manufacturer = "M\xC3\xBCller & S\xC3\xB6hne";
    // The literal is split because F is a hex digit: "\xB0F" would be read as one escape, while
    // two adjacent literals are joined only after their escapes are resolved.
    info.EnglishUnits = "\xC2\xB0"
                        "F";
    info.MetricUnits = "l/100 km";
    info.Priority = 3;
    info.EnglishPrecision = 2;
    info.MetricPrecision = 4;
    info.ExecutionOrder = 7;
    // Leading tab, blank line and trailing spaces with a newline must survive, so a load that
    // trims or normalises whitespace fails. The script also holds the five characters &amp;
    // literally; they must come back as those five and not as a single &.
    info.PidScript =
        "\tif (a < b && c > \"d\")\n\t{\n\t\tx = '\xC3\xA9' + \"&amp;\";\n\t}\n\n  // end  \n";
    return info;
}

// Names come out in document order and repeated names are kept, so comparing the vector with an
// expected one checks order, count and spelling together.
std::vector<std::string> ChildNames(XmlElementHandle parent) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < XmlCountChildElements(parent); ++i) {
        names.push_back(XmlGetElementName(XmlGetChildElement(parent, i)));
    }
    return names;
}

class PidScriptFileTest : public TempFolderTest {};

TEST_F(PidScriptFileTest, ARecordWithMarkupCharactersAndNonAsciiTextRoundTrips) {
    const std::string path = Path("awkward.psf");
    ASSERT_TRUE(WritePidScriptFile(path.c_str(), AwkwardRecord()));
    PidScriptInfo back;
    ASSERT_EQ(PidScriptFileResult::kOk, ReadPidScriptFile(path.c_str(), back));
    ExpectSamePidScript(AwkwardRecord(), back);
    EXPECT_EQ("awkward.psf", ListFolder(dir_)) << "no temporary file is left";
}

TEST_F(PidScriptFileTest, TheFileIsACompressedBlockStreamWithTheElementsInOrder) {
    const std::string path = Path("order.psf");
    ASSERT_TRUE(WritePidScriptFile(path.c_str(), AwkwardRecord()));
    const std::string bytes = ReadFileBytes(path);
    // Stops the test before the fixed offsets below are used: substr throws when its start lies
    // past the end, and bytes[69] needs at least 70 bytes.
    ASSERT_GT(bytes.size(), 200u);
    EXPECT_EQ("KSTF", bytes.substr(0, 4));
    EXPECT_EQ("KSTC", bytes.substr(64, 4));
    EXPECT_EQ(6, static_cast<uint8_t>(bytes[69])) << "zlib";
    EXPECT_EQ("KSTZ", bytes.substr(bytes.size() - 4));
    EXPECT_EQ(std::string::npos, bytes.find("pid_script_file")) << "the XML is compressed";

    // The general XML loader opens the same file, so the elements are checked without relying on
    // ReadPidScriptFile.
    XmlDocumentHandle document = LoadXmlDocument(path.c_str());
    ASSERT_NE(nullptr, document);
    XmlElementHandle root = XmlGetRootElement(document);
    EXPECT_STREQ("orvanetessold_pid_script_file", XmlGetElementName(root));
    EXPECT_EQ(std::vector<std::string>{"pid_script_file"}, ChildNames(root));
    XmlElementHandle script = XmlFindChildElement(root, "pid_script_file");
    EXPECT_EQ(kElementOrder, ChildNames(script));
    EXPECT_STREQ("3", XmlGetChildText(script, "priority"));
    EXPECT_STREQ("7", XmlGetChildText(script, "execution_order"));
    BaseString text;
    ASSERT_TRUE(SaveXmlDocumentToText(text, document));
    // Position 0 means that the text begins with the declaration. Finding it further on, or not at
    // all, fails alike.
    EXPECT_EQ(0u, std::string(text.c_str())
                      .find("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"));
    XmlDeleteDocument(document);
}

TEST_F(PidScriptFileTest, PlainXmlAndAnyRootHoldingTheScriptLoad) {
    const std::string body =
        "<pid_script_file><unique_id>SCRIPT.PLAIN</unique_id><name>Plain &amp; simple</name>"
        "<priority>2</priority><english_precision>1</english_precision>"
        "<pid_script>Obdii.PidValue.English = 1 &lt; 2;</pid_script></pid_script_file>";
    // In the last case a note precedes the script and an empty pid_script_file follows it. The
    // first element of that name must win: taking the first child, or the last match, would give
    // an empty id instead of SCRIPT.PLAIN.
    const struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"the edition's root", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
                               "<orvanetessold_pid_script_file>" +
                                   body + "</orvanetessold_pid_script_file>\n"},
        {"another root, no declaration", "<some_other_tool>" + body + "</some_other_tool>"},
        {"a root with other children first",
         "<scripts><note>x</note>" + body + "<pid_script_file/></scripts>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("plain.psf");
        WriteFileBytes(path, c.text);
        // A new record for each case, so values read in the previous pass cannot satisfy the
        // checks of this one.
        PidScriptInfo info;
        ASSERT_EQ(PidScriptFileResult::kOk, ReadPidScriptFile(path.c_str(), info));
        EXPECT_STREQ("SCRIPT.PLAIN", info.UniqueId.c_str());
        EXPECT_STREQ("Plain & simple", info.Name.c_str());
        EXPECT_EQ(2, info.Priority);
        EXPECT_EQ(1, info.EnglishPrecision);
        EXPECT_STREQ("Obdii.PidValue.English = 1 < 2;", info.PidScript.c_str());
    }
}

TEST_F(PidScriptFileTest, MissingElementsReadEmptyAndZero) {
    const std::string path = Path("sparse.psf");
    WriteFileBytes(path, "<r><pid_script_file><name>Only a name</name></pid_script_file></r>");
    PidScriptInfo info = AwkwardRecord();  // every field set beforehand
    ASSERT_EQ(PidScriptFileResult::kOk, ReadPidScriptFile(path.c_str(), info));
    // A default record with only the name set. The load must therefore clear the other ten fields;
    // one that stored just the elements it found would leave, for example, Priority at 3 from
    // AwkwardRecord.
    PidScriptInfo expected;
    expected.Name = "Only a name";
    ExpectSamePidScript(expected, info);
}

TEST_F(PidScriptFileTest, FilesItCannotUseGiveTheirResultAndLeaveTheRecord) {
    ASSERT_TRUE(WritePidScriptFile(Path("good.psf").c_str(), AwkwardRecord()));
    const std::string good = ReadFileBytes(Path("good.psf"));
    // The create flag tells a file that is absent from one that is empty. The broken block keeps
    // the first 140 and the last 64 bytes and fills the middle with x, so the length stays the
    // same: for 500 bytes, 140 + 296 + 64. Content that cannot be loaded gives kLoadFailed; XML
    // that loads but has no pid_script_file under a root gives kInvalid, even when the root itself
    // holds script fields.
    const struct Case {
        const char* name;
        bool create;
        std::string bytes;
        PidScriptFileResult result;
        const char* text;
    } cases[] = {
        {"no file", false, "", PidScriptFileResult::kLoadFailed, "Failed to load PID script file!"},
        {"an empty file", true, "", PidScriptFileResult::kLoadFailed,
         "Failed to load PID script file!"},
        {"text that is no XML", true, "<unclosed><pid_script_file>",
         PidScriptFileResult::kLoadFailed, "Failed to load PID script file!"},
        {"a block stream cut in half", true, good.substr(0, good.size() / 2),
         PidScriptFileResult::kLoadFailed, "Failed to load PID script file!"},
        {"a block stream with a broken block", true,
         good.substr(0, 140) + std::string(good.size() - 204, 'x') + good.substr(good.size() - 64),
         PidScriptFileResult::kLoadFailed, "Failed to load PID script file!"},
        {"a root without pid_script_file", true,
         "<orvanetessold_pid_script_file><name>x</name></orvanetessold_pid_script_file>",
         PidScriptFileResult::kInvalid, "Invalid PID script file!"},
        {"no root element", true, "<?xml version=\"1.0\" ?>\n<!-- nothing here -->\n",
         PidScriptFileResult::kInvalid, "Invalid PID script file!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("bad.psf");
        if (c.create) WriteFileBytes(path, c.bytes);
        PidScriptInfo info = AwkwardRecord();
        EXPECT_EQ(c.result, ReadPidScriptFile(path.c_str(), info));
        EXPECT_EQ(c.text, PidScriptLoadErrorText(c.result).ToStdString());
        ExpectSamePidScript(AwkwardRecord(), info);
        // The path is shared by the cases, so it is cleared after each one. In the "no file" case
        // there is nothing to remove and the ignored result does not matter.
        std::remove(path.c_str());
    }
    EXPECT_EQ("", PidScriptLoadErrorText(PidScriptFileResult::kOk).ToStdString());
    EXPECT_EQ("Failed to save PID script file!", PidScriptSaveErrorText().ToStdString());
}

TEST_F(PidScriptFileTest, ASaveThatCannotCompleteKeepsTheOldFile) {
    const std::string path = Path("kept.psf");
    ASSERT_TRUE(WritePidScriptFile(path.c_str(), AwkwardRecord()));
    const std::string old = ReadFileBytes(path);

    // A script that compresses badly and is far larger than the file-size limit.
    PidScriptInfo big = AwkwardRecord();
    std::string noise(400000, ' ');
    uint32_t x = 12345;
    for (char& ch : noise) {
        // Unsigned arithmetic wraps at 2^32, and the fixed seed gives the same text on every run.
        // The first step yields 3554416254; shifted right by 16 that is 54236, modulo 90 it is 56,
        // and '!' + 56 is 'Y'. The range is '!' to 'z'.
        x = x * 1103515245u + 12345u;
        ch = static_cast<char>('!' + (x >> 16) % 90);
        // These two characters would have to be escaped in XML text.
        if (ch == '<' || ch == '&') ch = '.';
    }
    big.PidScript = noise.c_str();
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that the save can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    rlimit small = saved;
    // Only the soft limit is lowered; the hard limit stays as copied, so the process may raise the
    // soft one again afterwards.
    small.rlim_cur = old.size() + 4096;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    // The result is kept and checked later, so that the limit and the signal handler are put back
    // before the expectations run and before further files are written.
    const bool ok = WritePidScriptFile(path.c_str(), big);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &saved));
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(ok);
    EXPECT_TRUE(old == ReadFileBytes(path));
    EXPECT_EQ("kept.psf", ListFolder(dir_));
    PidScriptInfo back;
    ASSERT_EQ(PidScriptFileResult::kOk, ReadPidScriptFile(path.c_str(), back));
    ExpectSamePidScript(AwkwardRecord(), back);

    // A folder that does not exist: nothing written, false.
    EXPECT_FALSE(WritePidScriptFile(Path("missing/x.psf").c_str(), AwkwardRecord()));
}

TEST(PidScriptFileNames, TheExtensionIsAddedOnlyWhenNoneWasTyped) {
    // Only a dot in the last path component counts as an extension: the one in /home/u.d does not
    // stop .psf from being added. A different extension such as .txt is kept, and an empty path
    // stays empty.
    const struct Case {
        const char* typed;
        const char* path;
    } cases[] = {
        {"/home/u/boost", "/home/u/boost.psf"},
        {"/home/u/boost.psf", "/home/u/boost.psf"},
        {"/home/u/boost.txt", "/home/u/boost.txt"},
        {"/home/u.d/boost", "/home/u.d/boost.psf"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.path, WithPidScriptExtension(c.typed).ToStdString()) << c.typed;
    }
    EXPECT_EQ("PID Script Files (*.psf)|*.psf|All Files (*)|*",
              PidScriptFileWildcard().ToStdString());
}

}  // namespace
