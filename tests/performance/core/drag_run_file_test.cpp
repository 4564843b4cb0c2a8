// The .drg run file in a folder of its own: the eighteen fields round-trip in slip order, the
// plain XML form and a root in other letter case load, a wrong root or a missing slip element
// is invalid, an unreadable file is told apart, a failed save keeps the previous file and a
// slip of zeros is written as such.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "performance/core/drag_run_file.h"
#include "settings/core/edition_profile.h"

namespace {

// The element names in the order they stand in the file. Entry 0 is the time stamp and the other
// seventeen are the measured values, so entry i + 1 names value i of RunFileDoubles.
const char* const kRunFileFieldNames[] = {
    "time_slip_time",           "reaction_time",           "sixty_foot_time",
    "zero_to_sixty_time",       "three_thirty_foot_time",  "eighth_mile_time",
    "eighth_mile_speed",        "thousand_foot_time",      "quarter_mile_time",
    "quarter_mile_speed",       "twenty_meter_time",       "zero_to_one_hundred_time",
    "one_hundred_meter_time",   "two_hundred_meter_time",  "two_hundred_meter_speed",
    "three_hundred_meter_time", "four_hundred_meter_time", "four_hundred_meter_speed",
};

// Every field a value of its own.
TimeSlip RunFileSlip() {
    TimeSlip slip;
    slip.TimeSlipTime = 4000000000u;  // above the signed 32-bit range
    // The same order as kRunFileFieldNames without its first entry. A new field has to be added at
    // the same place in the names, here and in RunFileDoubles, and the counts 17 and 18 in this
    // file adjusted.
    double* fields[] = {
        &slip.ReactionTime,         &slip.SixtyFootTime,         &slip.ZeroToSixtyTime,
        &slip.ThreeThirtyFootTime,  &slip.EighthMileTime,        &slip.EighthMileSpeed,
        &slip.ThousandFootTime,     &slip.QuarterMileTime,       &slip.QuarterMileSpeed,
        &slip.TwentyMeterTime,      &slip.ZeroToOneHundredTime,  &slip.OneHundredMeterTime,
        &slip.TwoHundredMeterTime,  &slip.TwoHundredMeterSpeed,  &slip.ThreeHundredMeterTime,
        &slip.FourHundredMeterTime, &slip.FourHundredMeterSpeed,
    };
    // The values rise with i (0.5, 1.623458, 2.7469186 and so on), so two fields swapped on the
    // way to the file or back cannot pass as equal. Their decimals also show whether the text
    // keeps enough digits.
    for (size_t i = 0; i < 17; ++i) *fields[i] = 0.5 + i * 1.1234567 + i * i * 0.0000013;
    return slip;
}

// Leaves out TimeSlipTime, which is an integer and is checked separately where it matters.
std::vector<double> RunFileDoubles(const TimeSlip& s) {
    return {s.ReactionTime,         s.SixtyFootTime,        s.ZeroToSixtyTime,
            s.ThreeThirtyFootTime,  s.EighthMileTime,       s.EighthMileSpeed,
            s.ThousandFootTime,     s.QuarterMileTime,      s.QuarterMileSpeed,
            s.TwentyMeterTime,      s.ZeroToOneHundredTime, s.OneHundredMeterTime,
            s.TwoHundredMeterTime,  s.TwoHundredMeterSpeed, s.ThreeHundredMeterTime,
            s.FourHundredMeterTime, s.FourHundredMeterSpeed};
}

// Gives each test a new folder under /tmp and removes it afterwards, so no test sees another's
// files. The helpers read and write raw bytes, or list a saved file's elements through the XML
// functions.
class DragRunFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/orv-drag-run-file.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }
    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
    // A file that cannot be opened reads as an empty string, the same as an empty file; a test
    // that compares contents should first check that it got some.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const std::string& path, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before a test loads it.
        std::ofstream(path, std::ios::binary) << text;
    }
    // The names of the children of time_slip_data, in file order, with the root's name.
    static std::vector<std::string> ElementNames(const std::string& path, std::string& root) {
        // The names are copied into strings while the document exists. The element handles belong
        // to it and must not be used after the delete below.
        XmlDocumentHandle document = LoadXmlDocument(path.c_str());
        const XmlElementHandle rootElement = XmlGetRootElement(document);
        root = XmlGetElementName(rootElement);
        std::vector<std::string> names;
        const XmlElementHandle data = XmlFindChildElement(rootElement, "time_slip_data");
        for (uint32_t i = 0; i < XmlCountChildElements(data); ++i) {
            names.push_back(XmlGetElementName(XmlGetChildElement(data, i)));
        }
        XmlDeleteDocument(document);
        return names;
    }
    // A plain XML file of the root and the slip children given as "<name>text</name>".
    std::string PlainFile(const std::string& root, const std::string& data) {
        // Every call writes the same file, so a case must load it before the next one is made.
        const std::string path = PathOf("plain.drg");
        Write(path, "<?xml version=\"1.0\"?>\n<" + root + ">" + data + "</" + root + ">\n");
        return path;
    }

    std::string folder_;
};

TEST_F(DragRunFileTest, EighteenFieldsRoundTripInSlipOrder) {
    const std::string path = PathOf("run.drg");
    const TimeSlip saved = RunFileSlip();
    ASSERT_TRUE(SaveDragRunFile(path, saved));
    // A block stream, not plain text.
    EXPECT_NE(0u, Read(path).rfind("<?xml", 0)) << "the file is not plain XML";

    std::string root;
    const std::vector<std::string> names = ElementNames(path, root);
    EXPECT_EQ(std::string(GetEditionDragStripRunRoot().mb_str()), root);
    EXPECT_EQ(std::vector<std::string>(std::begin(kRunFileFieldNames),
                                       std::end(kRunFileFieldNames)),
              names);

    TimeSlip loaded;
    ASSERT_EQ(DragRunFileResult::kLoaded, LoadDragRunFile(path, loaded));
    // This value does not fit a signed 32-bit integer, so it would be lost if the time went
    // through one.
    EXPECT_EQ(4000000000u, loaded.TimeSlipTime);
    const std::vector<double> expected = RunFileDoubles(saved);
    const std::vector<double> actual = RunFileDoubles(loaded);
    for (size_t i = 0; i < expected.size(); ++i) {
        // The values pass through text, so they are compared within a tolerance. The name index is
        // one ahead because the doubles start after the time stamp.
        EXPECT_NEAR(expected[i], actual[i], 1e-6) << kRunFileFieldNames[i + 1];
    }
}

TEST_F(DragRunFileTest, PlainXmlAndRootInOtherLetterCaseLoad) {
    const std::string root(GetEditionDragStripRunRoot().Upper().mb_str());
    const std::string path =
        PlainFile(root,
                  "<time_slip_data><time_slip_time>1700000000</time_slip_time>"
                  "<quarter_mile_time>12.686</quarter_mile_time>"
                  "<four_hundred_meter_speed>228.5</four_hundred_meter_speed></time_slip_data>");
    // Starts with every field filled, so that the zeros expected below must have been written by
    // the load.
    TimeSlip slip = RunFileSlip();
    ASSERT_EQ(DragRunFileResult::kLoaded, LoadDragRunFile(path, slip));
    EXPECT_EQ(1700000000u, slip.TimeSlipTime);
    EXPECT_DOUBLE_EQ(12.686, slip.QuarterMileTime);
    EXPECT_DOUBLE_EQ(228.5, slip.FourHundredMeterSpeed);
    // A missing field reads as 0, not as what the slip held before.
    EXPECT_EQ(0.0, slip.ReactionTime);
    EXPECT_EQ(0.0, slip.EighthMileSpeed);
}

TEST_F(DragRunFileTest, WrongOrMissingPartsAreInvalidAndLeaveTheSlip) {
    const std::string root(GetEditionDragStripRunRoot().mb_str());
    // Each case is well-formed XML, so parsing succeeds and the refusal must come from the
    // content: the first has the right child under the wrong root, the other two the right root
    // without the child.
    const struct {
        const char* name;
        std::string root, data;
    } cases[] = {
        {"another root", "dyno_pull",
         "<time_slip_data><reaction_time>1</reaction_time></time_slip_data>"},
        {"no time_slip_data", root, "<other><reaction_time>1</reaction_time></other>"},
        {"empty root", root, ""},
    };
    for (const auto& c : cases) {
        TimeSlip slip = RunFileSlip();
        EXPECT_EQ(DragRunFileResult::kInvalid, LoadDragRunFile(PlainFile(c.root, c.data), slip))
            << c.name;
        // Exact equality is right here, since a refused load must not have touched the values.
        EXPECT_EQ(RunFileDoubles(RunFileSlip()), RunFileDoubles(slip)) << c.name;
    }
}

TEST_F(DragRunFileTest, UnreadableFilesAreToldApart) {
    Write(PathOf("broken.drg"), "<not xml");
    Write(PathOf("empty.drg"), "");
    // Three ways to have no document at all: no file, text that does not parse, and no text. They
    // give kUnreadable, whereas a parsed file with the wrong content gives kInvalid.
    for (const std::string name : {"missing.drg", "broken.drg", "empty.drg"}) {
        TimeSlip slip = RunFileSlip();
        EXPECT_EQ(DragRunFileResult::kUnreadable, LoadDragRunFile(PathOf(name), slip)) << name;
        EXPECT_EQ(RunFileSlip().TimeSlipTime, slip.TimeSlipTime) << name;
    }
}

TEST_F(DragRunFileTest, FailedSaveKeepsThePreviousFile) {
    const std::string path = PathOf("run.drg");
    TimeSlip first;
    first.TimeSlipTime = 1;
    ASSERT_TRUE(SaveDragRunFile(path, first));
    const std::string previous = Read(path);
    // Guards the comparison at the end, which would mean nothing if both reads were empty.
    ASSERT_FALSE(previous.empty());

    // Empties the stdio buffers before the fork; otherwise the child would inherit pending output
    // and could write it a second time.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process when a file grows past its limit. Ignored, the
        // write fails with an error instead, which is what the save has to notice.
        signal(SIGXFSZ, SIG_IGN);
        // No file the child writes may grow beyond 40 bytes, too few for a whole run. The limit is
        // set in the child alone, so the parent's files are not affected.
        const rlimit limit = {40, 40};
        setrlimit(RLIMIT_FSIZE, &limit);
        // The exit code is 0 when the save reports failure, the wanted outcome. _exit leaves at
        // once, so the child does not run the rest of the tests or the parent's exit handlers.
        _exit(SaveDragRunFile(path, RunFileSlip()) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // False if a signal ended the child; its exit code would then have no meaning.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "the limited save answered success";
    // The old file must be the same byte for byte, and the element count below shows that it can
    // still be read.
    EXPECT_EQ(previous, Read(path));
    std::string root;
    EXPECT_EQ(18u, ElementNames(path, root).size());
}

TEST_F(DragRunFileTest, SlipOfARunNeverMadeIsWrittenAsZeros) {
    const std::string path = PathOf("zeros.drg");
    TimeSlip reset;
    reset.TimeSlipTime = 1700000123;
    ASSERT_TRUE(SaveDragRunFile(path, reset));
    XmlDocumentHandle document = LoadXmlDocument(path.c_str());
    const XmlElementHandle data =
        XmlFindChildElement(XmlGetRootElement(document), "time_slip_data");
    EXPECT_EQ(std::string("1700000123"), XmlGetChildText(data, "time_slip_time"));
    // Starts at 1 because entry 0, the time stamp, was checked above. The number must be 0 and its
    // text must not be empty, so a blank element does not pass for a written zero.
    for (size_t i = 1; i < 18; ++i) {
        EXPECT_EQ(0.0, XmlGetChildDouble(data, kRunFileFieldNames[i])) << kRunFileFieldNames[i];
        EXPECT_NE(std::string(), XmlGetChildText(data, kRunFileFieldNames[i]))
            << kRunFileFieldNames[i];
    }
    // Only now, as data points into this document.
    XmlDeleteDocument(document);
}

}  // namespace
