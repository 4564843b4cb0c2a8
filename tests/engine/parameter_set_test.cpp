// The parameter set: ownership, look-up by unique id (exact through the index, any case by
// index), removal with duplicate ids, the auxiliary-input PID lists and the walk of the
// validation XML.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/xml/xml_helper_api.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_pid.h"

namespace {

// Set back to 0 by SetUp, so the counts in a test start fresh; it outlives the PIDs it counts.
int gSetDeleted = 0;

// Counts its deletion; its validation result is a flag, written as the attribute "written"
// and read back by counting.
class SetTestPid : public ObdiiPid {
public:
    SetTestPid(ObdiiLibraryContext* context, const char* id, bool validated = false)
        : ObdiiPid(context), validated(validated) {
        SetUniqueId(id);
    }
    ~SetTestPid() override { ++gSetDeleted; }
    bool HasValidEcuList() const override { return validated; }
    void ResetValidation() override { ++resets; }
    // The PID writes its own id, so a test can tell which PID filled which element.
    void WriteValidEcusXml(XmlElementHandle element) override {
        XmlSetAttribute(element, "written", GetUniqueId().c_str());
    }
    // Keeps the element's name alone; empty text means the PID was not given an element.
    void ReadValidEcusXml(XmlElementHandle element) override {
        readFrom = XmlGetElementName(element);
    }
    bool validated;
    int resets = 0;
    std::string readFrom;
};

class ParameterSetTest : public ::testing::Test {
protected:
    void SetUp() override { gSetDeleted = 0; }
    // The factory is global. Without this, a later test that expects no factory would find the one
    // left behind.
    void TearDown() override { ObdiiSetAuxPidFactory(nullptr); }
    // The set takes ownership; the returned pointer is for looking only and dangles once the set
    // removes the PID.
    SetTestPid* Add(const char* id, bool validated = false) {
        auto* pid = new SetTestPid(&context_, id, validated);
        set_.AddParameter(pid);
        return pid;
    }

    // Declared before set_, so it is destroyed after it: the PIDs the set deletes were built on
    // this context.
    ObdiiLibraryContext context_;
    ObdiiParameterSet set_{&context_};
};

// Find goes by exact spelling and gives null on a miss, while FindIndex ignores case and gives -1,
// so a hit by index does not imply a hit by Find.
TEST_F(ParameterSetTest, FindIsExactAndFindIndexIgnoresCase) {
    SetTestPid* rpm = Add("SAE.RPM");
    Add("SAE.VSS");
    EXPECT_EQ(2u, set_.GetCount());
    EXPECT_EQ(rpm, set_.Find("SAE.RPM"));
    EXPECT_EQ(nullptr, set_.Find("sae.rpm"));
    EXPECT_EQ(0, set_.FindIndex("sae.rpm"));
    EXPECT_EQ(1, set_.FindIndex("Sae.Vss"));
    EXPECT_EQ(-1, set_.FindIndex("SAE.MAF"));
    EXPECT_EQ(nullptr, set_.Find("SAE.MAF"));
}

TEST_F(ParameterSetTest, DuplicateIdsFindTheFirstAndRemovalKeepsTheIndexSound) {
    SetTestPid* first = Add("SAE.RPM");
    SetTestPid* second = Add("SAE.RPM");
    Add("SAE.VSS");
    EXPECT_EQ(first, set_.Find("SAE.RPM"));

    // Removing the second of two equal ids must not leave the index pointing at it.
    set_.RemoveAt(1);
    EXPECT_EQ(1, gSetDeleted);
    EXPECT_EQ(first, set_.Find("SAE.RPM"));
    EXPECT_EQ(2u, set_.GetCount());
    EXPECT_NE(nullptr, set_.Find("SAE.VSS"));

    // The order is now first, SAE.VSS, second. Removing the first leaves SAE.VSS at 0 and second
    // at 1, and Find has to move on to the remaining duplicate.
    second = Add("SAE.RPM");
    set_.RemoveParameter("sae.rpm");  // the first match in any case: the first one added
    EXPECT_EQ(2, gSetDeleted);
    EXPECT_EQ(second, set_.Find("SAE.RPM"));
    EXPECT_EQ(second, set_.GetAt(1));

    set_.RemoveAt(7);  // past the end: nothing
    set_.RemoveParameter("SAE.MAF");
    EXPECT_EQ(2u, set_.GetCount());

    set_.Clear();
    // Two were deleted one by one before, and the two left are deleted by Clear.
    EXPECT_EQ(4, gSetDeleted);
    EXPECT_EQ(0u, set_.GetCount());
    EXPECT_EQ(nullptr, set_.Find("SAE.RPM"));
}

TEST_F(ParameterSetTest, DestroyingTheSetDeletesItsPids) {
    {
        ObdiiParameterSet set(&context_);
        set.AddParameter(new SetTestPid(&context_, "A"));
        set.AddParameter(new SetTestPid(&context_, "B"));
    }
    EXPECT_EQ(2, gSetDeleted);
}

// ---- Auxiliary-input PIDs ----

struct MadeAuxPid {
    uint32_t type;
    uint32_t code;
    uint32_t kind;
};
std::vector<MadeAuxPid> gMade;
ObdiiAuxInput* gInput = nullptr;

ObdiiPid* MakeAuxPid(ObdiiLibraryContext* context, ObdiiAuxInput* input, uint32_t type,
                     uint32_t code, uint32_t kind) {
    EXPECT_EQ(gInput, input);
    gMade.push_back({type, code, kind});
    // Every PID gets the same id, so the test reads them back by position.
    auto* pid = new SetTestPid(context, "AUX");
    pid->SetParameterType(type);
    return pid;
}

// Both ends are included: Codes(1, 5) gives five codes.
std::vector<uint32_t> Codes(uint32_t first, uint32_t last) {
    std::vector<uint32_t> codes;
    for (uint32_t c = first; c <= last; ++c) codes.push_back(c);
    return codes;
}

TEST_F(ParameterSetTest, AuxInputDeviceTypesCreateTheirListsInOrder) {
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<uint32_t> codes;
        std::vector<uint32_t> kinds;  // empty: all 0
    };
    // Six listed codes and the 19 from 1000 to 1018 make the 25 checked below.
    std::vector<uint32_t> ravko = {100, 101, 200, 201, 300, 301};
    for (uint32_t c : Codes(1000, 1018)) ravko.push_back(c);
    std::vector<uint32_t> zeitronix = Codes(1, 5);
    for (uint32_t c : Codes(11, 20)) zeitronix.push_back(c);
    const Case cases[] = {
        {"lm-1", ObdiiPid::kParameterTypeAuxLm1, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}, {}},
        {"AEM", ObdiiPid::kParameterTypeAuxAem, {1, 2}, {}},
        {"techedge", ObdiiPid::kParameterTypeAuxTechEdge, Codes(1, 5), {}},
        {"RAVKO", ObdiiPid::kParameterTypeAuxRavko, ravko, {}},
        {"Zeitronix", ObdiiPid::kParameterTypeAuxZeitronix, zeitronix, {}},
        {"TempDAQ",
         ObdiiPid::kParameterTypeAuxJ2534Analog,
         {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6},
         {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}},
        {"EEPOD", ObdiiPid::kParameterTypeAuxJ2534Analog, {1, 2, 3, 4}, {3, 3, 3, 3}},
    };
    ObdiiSetAuxPidFactory(&MakeAuxPid);
    gInput = reinterpret_cast<ObdiiAuxInput*>(&gMade);  // only compared, never used
    EXPECT_EQ(25u, ravko.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gMade.clear();
        // The set would otherwise keep the PIDs of the case before, and the count and positions
        // would be off.
        set_.Clear();
        ASSERT_TRUE(set_.AddAuxInputParameters(gInput, c.name));
        // Stops on a wrong length, because the loop indexes codes and kinds by position in gMade.
        ASSERT_EQ(c.codes.size(), gMade.size());
        EXPECT_EQ(c.codes.size(), set_.GetCount());
        for (size_t i = 0; i < gMade.size(); ++i) {
            EXPECT_EQ(c.type, gMade[i].type);
            EXPECT_EQ(c.codes[i], gMade[i].code);
            EXPECT_EQ(c.kinds.empty() ? 0u : c.kinds[i], gMade[i].kind);
            EXPECT_EQ(c.type, set_.GetAt(static_cast<uint32_t>(i))->GetParameterType());
        }
    }
    gMade.clear();
    set_.Clear();
    // An unknown or empty name is refused before the factory is called, so nothing is half added.
    EXPECT_FALSE(set_.AddAuxInputParameters(gInput, "LM-2"));
    EXPECT_FALSE(set_.AddAuxInputParameters(gInput, ""));
    EXPECT_TRUE(gMade.empty());
    EXPECT_EQ(0u, set_.GetCount());
}

TEST_F(ParameterSetTest, AuxInputParametersNeedTheFactory) {
    // SetUp installs no factory, and a known name such as AEM is not enough without one.
    EXPECT_FALSE(set_.AddAuxInputParameters(nullptr, "AEM"));
    EXPECT_EQ(0u, set_.GetCount());
}

// ---- Validation XML ----

class ValidationXmlTest : public ParameterSetTest {
protected:
    void SetUp() override {
        ParameterSetTest::SetUp();
        document_ = XmlNewDocument();
        root_ = XmlCreateRootElement(document_, "pid_settings");
    }
    void TearDown() override {
        XmlDeleteDocument(document_);
        ParameterSetTest::TearDown();
    }
    XmlElementHandle Child(const char* name, const char* id) {
        XmlElementHandle child = XmlAddChildElement(root_, name);
        XmlSetAttribute(child, "id", id);
        return child;
    }
    // "name:id:written" for every child, in order.
    std::vector<std::string> Children() {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < XmlCountChildElements(root_); ++i) {
            XmlElementHandle child = XmlGetChildElement(root_, i);
            std::string line = XmlGetElementName(child);
            line += ":";
            line += XmlGetAttribute(child, "id");
            line += ":";
            // A child that no PID wrote has no such attribute and shows as empty text, as in
            // "pid:UNKNOWN:".
            line += XmlGetAttribute(child, "written");
            out.push_back(line);
        }
        return out;
    }

    XmlDocumentHandle document_ = nullptr;
    XmlElementHandle root_ = nullptr;
};

TEST_F(ValidationXmlTest, WritingRewritesDropsKeepsAndAppends) {
    Add("A", true);
    Add("B", false);
    Add("C", true);
    Add("D", true);
    Add("E", false);
    Child("pid", "A");
    Child("pid", "UNKNOWN");
    Child("pid", "B");
    Child("pid", "C");
    // A and C are validated and present, so their elements are rewritten in place. B is present
    // but not validated and loses its element. UNKNOWN matches no PID and stays. D is validated
    // without an element and is appended; E has neither and adds nothing.
    set_.WriteValidationXml(root_);
    EXPECT_EQ((std::vector<std::string>{"pid:A:A", "pid:UNKNOWN:", "pid:C:C", "pid:D:D"}),
              Children());
    // Written again, nothing changes.
    set_.WriteValidationXml(root_);
    // D now has an element, so the second pass must find it instead of appending another.
    EXPECT_EQ((std::vector<std::string>{"pid:A:A", "pid:UNKNOWN:", "pid:C:C", "pid:D:D"}),
              Children());
}

// Each PID has one of two outcomes: an element with its id is handed to it, or its validation is
// reset. UNKNOWN is skipped.
TEST_F(ValidationXmlTest, ReadingGivesEachNamedPidItsChildAndResetsTheRest) {
    SetTestPid* a = Add("A");
    SetTestPid* b = Add("B");
    SetTestPid* c = Add("C");
    Child("pid", "A");
    Child("entry", "C");  // the element name does not matter
    Child("pid", "UNKNOWN");
    set_.ReadValidationXml(root_);
    EXPECT_EQ("pid", a->readFrom);
    EXPECT_EQ("entry", c->readFrom);
    EXPECT_EQ("", b->readFrom);
    EXPECT_EQ(0, a->resets);
    EXPECT_EQ(1, b->resets);
    EXPECT_EQ(0, c->resets);

    // An element without children resets every PID.
    XmlElementHandle empty = XmlAddChildElement(root_, "empty");
    set_.ReadValidationXml(empty);
    // The counters run on from the first read: A and C go from 0 to 1, B from 1 to 2.
    EXPECT_EQ(1, a->resets);
    EXPECT_EQ(2, b->resets);
    EXPECT_EQ(1, c->resets);
}

}  // namespace
