// Dyno pull files: what is written and read back, the forms that load (block stream, plain XML,
// a root in other letter case), the files that do not and leave the outputs alone, and the
// elements that may be missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "performance/core/dyno_calculator.h"
#include "performance/core/dyno_pull_file.h"
#include "tests/app/core/app_core_fixture.h"

namespace {

using apptest::Utf8;

// Gives a test its own temporary folder, made in SetUp and removed in TearDown. The test framework
// builds a new fixture object for each test, so files left by one test cannot reach another.
class DynoPullFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::StartToolkit();
        // mkdtemp overwrites the X characters in place, so the template has to be a writable array
        // rather than a pointer to a literal. If it fails, the fatal assertion in SetUp keeps the
        // test body from running.
        char pattern[] = "/tmp/orv-dyno-file.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + folder_ + "'";
        EXPECT_EQ(0, std::system(command.c_str()));
    }
    std::string Path(const char* name) const { return folder_ + "/" + name; }
    void Write(const std::string& path, const std::string& text) {
        // The unnamed stream is closed at the end of this statement, so the bytes are on file
        // before a loader opens the path. Opening also truncates, which lets a test write the same
        // name again with a shorter text. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Holds the path without a trailing slash; Path() adds the separator.
    std::string folder_;
};

// A pull at uneven steps of speed and time, with the texts a record may carry. The values
// have six decimals at most, as the XML layer writes doubles, so that they come back exactly.
PidValueArray DynoFileSamples() {
    PidValueArray samples;
    for (int i = 0; i < 40; ++i) {
        ObdiiPidValue value;
        value.UniqueId = "SAE.VSS";
        value.PidValueType = ObdiiPidValue::kTypeNumber;
        // The square term makes the speed steps grow, and three decimals are enough for it: i = 3
        // gives 6 + 5.1 + 0.117 = 11.217, and the last sample, i = 39, gives 92.073.
        value.EnglishValue = 6.0 + 1.7 * i + 0.013 * i * i;
        // The conversion yields more than six decimals, so it is rounded here: 11.217 mph is
        // 18.052011648 km/h and becomes 18.052012. Without this the stored text could not hold the
        // value.
        value.MetricValue = std::round(value.EnglishValue * 1.609344 * 1e6) / 1e6;
        // One sample carries texts and the others have empty ones, so a round trip covers both
        // forms.
        value.EnglishValueString = i == 3 ? "text one" : "";
        value.MetricValueString = i == 3 ? "text two" : "";
        // The remainder makes the gaps uneven, 98, 98 and 95 in turn (1000, 1098, 1196, 1291),
        // while the stamps still rise.
        value.TimeStamp = 1000 + 97 * i + (i % 3);
        samples.Add(value, 1);
    }
    return samples;
}

DynoPullSpecs DynoFileSpecs() {
    DynoPullSpecs specs;
    specs.DynoTime = 1765000000;
    // Not zero, because zero is what a missing section reads as; a lost unit system would
    // otherwise go unnoticed.
    specs.UnitSystem = 1;
    specs.TireWidth = "255";
    specs.TireRatio = "40";
    specs.RimDiameter = "17";
    specs.TireDiameter = "25.031";
    specs.FinalDriveRatio = "3.73";
    specs.VehicleMassPounds = "3000";
    return specs;
}

void ExpectSameSamples(const PidValueArray& expected, const PidValueArray& actual) {
    // The fatal check returns from this helper before the loop could index past the shorter array.
    // It does not end the calling test, which goes on with its next statement.
    ASSERT_EQ(expected.Count(), actual.Count());
    for (uint32_t i = 0; i < expected.Count(); ++i) {
        const ObdiiPidValue& a = expected.Item(i);
        const ObdiiPidValue& b = actual.Item(i);
        EXPECT_STREQ(a.UniqueId.c_str(), b.UniqueId.c_str()) << i;
        EXPECT_EQ(a.PidValueType, b.PidValueType) << i;
        EXPECT_NEAR(a.EnglishValue, b.EnglishValue, 1e-6) << i;
        EXPECT_NEAR(a.MetricValue, b.MetricValue, 1e-6) << i;
        EXPECT_STREQ(a.EnglishValueString.c_str(), b.EnglishValueString.c_str()) << i;
        EXPECT_STREQ(a.MetricValueString.c_str(), b.MetricValueString.c_str()) << i;
        EXPECT_EQ(a.TimeStamp, b.TimeStamp) << i;
    }
}

TEST_F(DynoPullFileTest, ASavedPullLoadsBackWithItsSamplesSpecsAndCurve) {
    const PidValueArray samples = DynoFileSamples();
    const DynoPullSpecs specs = DynoFileSpecs();
    const std::string path = Path("pull.dyn");
    ASSERT_TRUE(SaveDynoPullFile(path, samples, specs));
    std::string decoded;
    ASSERT_TRUE(apptest::DecodeBlockStreamFile(path, decoded)) << "saved as a block stream";
    EXPECT_NE(std::string::npos, decoded.find("<orvanetessold_dyno_pull>"));
    EXPECT_LT(decoded.find("<dyno_data_samples>"), decoded.find("<dyno_user_specs>"));

    // Both outputs start without the saved values, so what the checks below find has come from the
    // file.
    PidValueArray loaded;
    DynoPullSpecs read;
    ASSERT_EQ(DynoPullLoad::kLoaded, LoadDynoPullFile(path, &loaded, &read));
    ExpectSameSamples(samples, loaded);
    EXPECT_EQ(specs.DynoTime, read.DynoTime);
    EXPECT_EQ(1u, read.UnitSystem);
    EXPECT_EQ("255", Utf8(read.TireWidth));
    EXPECT_EQ("40", Utf8(read.TireRatio));
    EXPECT_EQ("17", Utf8(read.RimDiameter));
    EXPECT_EQ("25.031", Utf8(read.TireDiameter));
    EXPECT_EQ("3.73", Utf8(read.FinalDriveRatio));
    EXPECT_EQ("3000", Utf8(read.VehicleMassPounds));

    // Both calculators get the same ratio, diameter, mass and last argument, the first three being
    // the numbers in DynoFileSpecs. The samples are the one difference, so a deviation in the
    // curve points to the file.
    DynoCalculator before;
    DynoCalculator after;
    before.CalculateDyno(samples, 3.73, 25.031, 3000, 1.0);
    after.CalculateDyno(loaded, 3.73, 25.031, 3000, 1.0);
    // Two empty curves would agree as well, so a minimum number of points is required before
    // comparing them.
    ASSERT_GT(before.GetPoints().Count(), 5u);
    ASSERT_EQ(before.GetPoints().Count(), after.GetPoints().Count());
    for (uint32_t i = 0; i < before.GetPoints().Count(); ++i) {
        EXPECT_NEAR(before.GetPoints().Item(i).Power, after.GetPoints().Item(i).Power, 1e-6);
        EXPECT_NEAR(before.GetPoints().Item(i).Torque, after.GetPoints().Item(i).Torque, 1e-6);
        EXPECT_NEAR(before.GetPoints().Item(i).EngineSpeed, after.GetPoints().Item(i).EngineSpeed,
                    1e-6);
    }
}

TEST_F(DynoPullFileTest, PlainXmlAndARootInOtherLetterCaseLoad) {
    const char* roots[] = {"orvanetessold_dyno_pull", "OrvaneTessold_Dyno_PULL"};
    for (const char* root : roots) {
        const std::string path = Path("plain.dyn");
        // The root name goes into the opening and the closing tag alike: XML names are
        // case-sensitive, and a mismatch would make the text malformed instead of testing the
        // root's letter case. The second round replaces the file of the first.
        Write(path, std::string("<?xml version=\"1.0\"?>\n<") + root +
                        ">\n  <dyno_data_samples>\n"
                        "    <dyno_data_sample_item><unique_id>SAE.VSS</unique_id>"
                        "<pid_value_type>1</pid_value_type><english_value>20.5</english_value>"
                        "<metric_value>33</metric_value><time_stamp>1200</time_stamp>"
                        "</dyno_data_sample_item>\n"
                        "    <other_item><metric_value>34</metric_value></other_item>\n"
                        "  </dyno_data_samples>\n  <dyno_user_specs><tire_width>245</tire_width>"
                        "<unit_system>0</unit_system></dyno_user_specs>\n</" +
                        root + ">\n");
        PidValueArray samples;
        DynoPullSpecs specs;
        ASSERT_EQ(DynoPullLoad::kLoaded, LoadDynoPullFile(path, &samples, &specs)) << root;
        ASSERT_EQ(2u, samples.Count()) << "any child element is a sample";
        EXPECT_STREQ("SAE.VSS", samples.Item(0).UniqueId.c_str());
        // Exact comparison works here because 20.5 and 33 have exact binary forms.
        EXPECT_EQ(20.5, samples.Item(0).EnglishValue);
        EXPECT_EQ(33.0, samples.Item(0).MetricValue);
        EXPECT_EQ(1200u, samples.Item(0).TimeStamp);
        EXPECT_EQ(34.0, samples.Item(1).MetricValue);
        EXPECT_STREQ("", samples.Item(1).UniqueId.c_str());
        EXPECT_EQ("245", Utf8(specs.TireWidth));
        // The specs section is present but has no such element; a missing field reads as empty
        // text and does not fail the load.
        EXPECT_EQ("", Utf8(specs.FinalDriveRatio));
    }
}

TEST_F(DynoPullFileTest, FilesThatDoNotLoadLeaveTheOutputsAlone) {
    // Well-formed XML with a samples section but a foreign root, so it is the root name that makes
    // it invalid. The next two files fail earlier, as text that is not a complete document, and
    // give the other result.
    Write(Path("other.dyn"), "<?xml version=\"1.0\"?>\n<orvanetessold_drag_strip_run>"
                             "<dyno_data_samples/></orvanetessold_drag_strip_run>\n");
    Write(Path("broken.dyn"), "<orvanetessold_dyno_pull><dyno_data_samples>");
    Write(Path("empty.dyn"), "");
    const struct {
        std::string path;
        DynoPullLoad result;
    } cases[] = {
        {Path("other.dyn"), DynoPullLoad::kInvalid},
        {Path("broken.dyn"), DynoPullLoad::kUnreadable},
        {Path("empty.dyn"), DynoPullLoad::kUnreadable},
        {Path("missing.dyn"), DynoPullLoad::kUnreadable},
    };
    for (const auto& c : cases) {
        // The outputs are filled anew for each case, so a loader that cleared or partly filled
        // them before failing would be caught.
        PidValueArray samples = DynoFileSamples();
        DynoPullSpecs specs = DynoFileSpecs();
        EXPECT_EQ(c.result, LoadDynoPullFile(c.path, &samples, &specs)) << c.path;
        ExpectSameSamples(DynoFileSamples(), samples);
        EXPECT_EQ("3.73", Utf8(specs.FinalDriveRatio)) << c.path;
        EXPECT_EQ(1u, specs.UnitSystem) << c.path;
    }
    // A document without a root element.
    XmlDocumentHandle document = XmlNewDocument();
    PidValueArray samples = DynoFileSamples();
    DynoPullSpecs specs = DynoFileSpecs();
    // The document is handed over directly, past the file reading step, and no root counts as
    // invalid just like a wrong one.
    EXPECT_EQ(DynoPullLoad::kInvalid, ReadDynoPullDocument(document, &samples, &specs));
    EXPECT_EQ(DynoFileSamples().Count(), samples.Count());
    XmlDeleteDocument(document);
}

TEST_F(DynoPullFileTest, MissingSectionsReadAsEmpty) {
    // The document is built in memory and edited through its handle, so no file is involved. The
    // test owns the handle and deletes it at the end.
    XmlDocumentHandle document = BuildDynoPullDocument(DynoFileSamples(), DynoFileSpecs());
    XmlElementHandle root = XmlGetRootElement(document);
    ASSERT_EQ(1, XmlRemoveChildElement(root, "dyno_user_specs"));
    PidValueArray samples;
    // Starts filled so that the zeros and empty texts below prove a reset. This is the counterpart
    // of a failed load: a successful one replaces the old specs even when the section is missing.
    DynoPullSpecs specs = DynoFileSpecs();
    ASSERT_EQ(DynoPullLoad::kLoaded, ReadDynoPullDocument(document, &samples, &specs));
    EXPECT_EQ(DynoFileSamples().Count(), samples.Count());
    EXPECT_EQ(0u, specs.DynoTime);
    EXPECT_EQ(0u, specs.UnitSystem);
    for (const wxString* text :
         {&specs.TireWidth, &specs.TireRatio, &specs.RimDiameter, &specs.TireDiameter,
          &specs.FinalDriveRatio, &specs.VehicleMassPounds}) {
        EXPECT_TRUE(text->empty()) << Utf8(*text);
    }

    ASSERT_EQ(1, XmlRemoveChildElement(root, "dyno_data_samples"));
    // Filled again, since a count of zero proves something only if the array held samples before
    // the call. Both sections are now gone from the document and it still loads.
    samples = DynoFileSamples();
    ASSERT_EQ(DynoPullLoad::kLoaded, ReadDynoPullDocument(document, &samples, &specs));
    EXPECT_EQ(0u, samples.Count()) << "no samples section empties the samples";
    XmlDeleteDocument(document);
}

}  // namespace
