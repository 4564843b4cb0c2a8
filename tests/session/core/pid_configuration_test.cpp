/*
 * Checks the configuration's selection, per-PID options and information table, their XML form, and
 * the lookup that falls back to an open log. Selected ids and table ids are compared exactly,
 * whereas options match an id in any case. Selecting, deselecting and setting options can set the
 * modified flag; loading, resetting and replacing the table leave it alone. The helpers turn
 * selections and options into plain strings, so a test can compare a whole state at once.
 */
#include "session/core/pid_configuration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/xml/xml_helper_api.h"
#include "storage/log_file_api.h"
#include "tests/session/core/session_core_fixture.h"
#include "tests/storage/storage_fixture.h"

namespace {

using sessiontest::ChildNames;
using sessiontest::ElementLines;
using sessiontest::ModifiedRecorder;
using sessiontest::OwnedElement;
using sessiontest::XmlDoc;
using ConfigurationIds = std::vector<std::string>;

// Sorted, so comparisons do not depend on the order in which the configuration returns the ids.
ConfigurationIds Selected(const PidConfiguration& config) {
    StringArray ids = config.GetSelectedPids();
    ConfigurationIds out;
    for (uint32_t i = 0; i < ids.Count(); ++i) out.push_back(ids.Item(i)->Text());
    std::sort(out.begin(), out.end());
    return out;
}

// The options as "id unit priority", in option order.
ConfigurationIds Options(const PidConfiguration& config) {
    // Not sorted, unlike the selection, because the order of the options is itself under test.
    ConfigurationIds out;
    for (uint32_t i = 0; i < config.GetPidOptionCount(); ++i) {
        PidOption option = config.GetPidOption(i);
        out.push_back(std::string(option.unique_id.Text()) + " " +
                      std::to_string(option.unit_system) + " " + std::to_string(option.priority));
    }
    return out;
}

PidOption Option(const char* id, uint32_t unitSystem, uint32_t priority) {
    PidOption option;
    option.unique_id = id;
    option.unit_system = unitSystem;
    option.priority = priority;
    return option;
}

// A table whose rows are the ids, each with supported and its row number as marks.
ObdiiPidInfo* Table(const std::vector<const char*>& ids, uint32_t supported) {
    // Allocated with new[] for SetPidInfoTable. The row number in ParameterType lets a test see
    // which row a lookup returned.
    ObdiiPidInfo* rows = new ObdiiPidInfo[ids.size()];
    for (size_t i = 0; i < ids.size(); ++i) {
        ObdiiCopyPidInfoText(rows[i].UniqueId, sizeof(rows[i].UniqueId), ids[i]);
        rows[i].Supported = supported;
        rows[i].ParameterType = static_cast<uint32_t>(i);
    }
    return rows;
}

// Gives the configuration a non-default selection, an option and a table first, so that Reset is
// seen to replace the selection and to clear the other two. Without defaults, it leaves nothing
// selected.
TEST(PidConfigurationTest, ResetWithDefaultsSelectsExactlyTheFiveDefaultPids) {
    PidConfiguration config;
    EXPECT_TRUE(Selected(config).empty());
    config.SelectPid("SAE.O2S11");
    config.SetPidOptions(Option("SAE.RPM", 1, 2));
    config.SetPidInfoTable(1, Table({"SAE.RPM"}, 1));
    config.Reset(true);
    EXPECT_EQ(Selected(config),
              (ConfigurationIds{"SAE.ECT", "SAE.IAT", "SAE.MAP", "SAE.RPM", "SAE.VSS"}));
    EXPECT_EQ(config.GetPidOptionCount(), 0u);
    EXPECT_EQ(config.GetPidInfoCount(), 0u);
    EXPECT_EQ(config.FindPidInfoIndex("SAE.RPM"), -1);
    config.Reset(false);
    EXPECT_TRUE(Selected(config).empty());
}

// A null element is valid input and does not mean "keep what is there": the default selection and
// the option set beforehand must both be gone.
TEST(PidConfigurationTest, NoElementLoadsNothing) {
    PidConfiguration config;
    config.Reset(true);
    config.SetPidOptions(Option("SAE.RPM", 1, 2));
    config.LoadXml(nullptr);
    EXPECT_TRUE(Selected(config).empty());
    EXPECT_EQ(config.GetPidOptionCount(), 0u);
}

// Saves one configuration, checks the elements written, then parses the text again and loads it
// into a second one. The options are set out of alphabetical order to show that their order
// survives.
TEST(PidConfigurationTest, SaveAndLoadRestoreTheSelectionAndTheOptionsInOrder) {
    PidConfiguration first;
    for (const char* id : {"SAE.RPM", "SAE.MAF", "SCRIPT.BOOST", "SAE.LOAD_PCT"})
        first.SelectPid(id);
    first.SetPidOptions(Option("SAE.VSS", 1, 3));
    first.SetPidOptions(Option("SAE.ECT", 0, 2));
    // A priority of 0 must be written and read back as such, not dropped as a missing value.
    first.SetPidOptions(Option("SCRIPT.BOOST", 1, 0));
    XmlDoc saved;
    XmlElementHandle root = XmlCreateRootElement(saved.Handle(), "configuration");
    XmlLinkChildElement(root, first.SaveXml());

    XmlElementHandle element = XmlFindChildElement(root, "pid_config_data");
    EXPECT_EQ(ChildNames(element),
              (ConfigurationIds{"vehicle_pid_info_v1", "selected_pid_list", "pid_config_list"}));
    EXPECT_STREQ(XmlGetChildText(element, "vehicle_pid_info_v1"), "");
    EXPECT_EQ(ElementLines(XmlFindChildElement(element, "pid_config_list")),
              (ConfigurationIds{"pid_config=", "pid_config/unique_id=SAE.VSS",
                                "pid_config/unit_system=1", "pid_config/priority=3",
                                "pid_config=", "pid_config/unique_id=SAE.ECT",
                                "pid_config/unit_system=0", "pid_config/priority=2",
                                "pid_config=", "pid_config/unique_id=SCRIPT.BOOST",
                                "pid_config/unit_system=1", "pid_config/priority=0"}));

    auto reread = saved.Reparsed();
    PidConfiguration second;
    // The second configuration starts with the default PIDs; SAE.ECT, SAE.IAT, SAE.MAP and SAE.VSS
    // must disappear, since loading replaces the selection instead of adding to it.
    second.Reset(true);
    second.LoadXml(XmlFindChildElement(reread->Root(), "pid_config_data"));
    EXPECT_EQ(Selected(second),
              (ConfigurationIds{"SAE.LOAD_PCT", "SAE.MAF", "SAE.RPM", "SCRIPT.BOOST"}));
    EXPECT_EQ(Options(second),
              (ConfigurationIds{"SAE.VSS 1 3", "SAE.ECT 0 2", "SCRIPT.BOOST 1 0"}));
}

// In the selection list each child counts, whatever its element name. In the options list only
// elements named pid_config are read, in any case but as a whole name, so "pid_configs" is
// skipped.
TEST(PidConfigurationTest, LoadReadsEverySelectedChildAndOnlyPidConfigOptions) {
    XmlDoc doc("<pid_config_data>"
               "<vehicle_pid_info_v1>ignored</vehicle_pid_info_v1>"
               "<selected_pid_list><pid>SAE.RPM</pid><item>SAE.VSS</item><PID>SAE.MAP</PID>"
               "<pid>SAE.RPM</pid><pid/></selected_pid_list>"
               "<pid_config_list>"
               "<pid_config><unique_id>A</unique_id><unit_system>1</unit_system>"
               "<priority>2</priority></pid_config>"
               "<PID_CONFIG><unique_id>B</unique_id><priority>3</priority></PID_CONFIG>"
               "<pid_configs><unique_id>skipped</unique_id></pid_configs>"
               "<Pid_Config><unique_id>C</unique_id><unit_system>1</unit_system></Pid_Config>"
               "<option><unique_id>skipped too</unique_id></option>"
               "<pid_config/>"
               "</pid_config_list></pid_config_data>");
    // Created before the load, so it would notice if reading the file set the modified flag.
    ModifiedRecorder recorder;
    PidConfiguration config;
    config.LoadXml(doc.Root());
    // An element without text selects the empty id, like any other.
    EXPECT_EQ(Selected(config), (ConfigurationIds{"", "SAE.MAP", "SAE.RPM", "SAE.VSS"}));
    // Five elements give four ids.
    EXPECT_EQ(config.GetSelectedPids().Count(), 4u) << "SAE.RPM is listed twice";
    // A missing child reads as zero: B has no unit system and C no priority. The empty pid_config
    // element still makes an option, with an empty id and two zeros.
    EXPECT_EQ(Options(config), (ConfigurationIds{"A 1 2", "B 0 3", "C 1 0", " 0 0"}));
    EXPECT_EQ(recorder.Marked(), 0);

    // Listed twice, selected once: one deselection removes it, also from the saved file.
    config.DeselectPid("SAE.RPM");
    EXPECT_FALSE(config.IsPidSelected("SAE.RPM"));
    OwnedElement saved(config.SaveXml());
    for (const std::string& line : ElementLines(saved.Get())) {
        EXPECT_EQ(line.find("SAE.RPM"), std::string::npos) << line;
    }
}

// Selecting a selected id or deselecting an unselected one is no change and sets no flag. Because
// case matters, "sae.rpm" and "SAE.RPM" are two entries that are selected and removed
// independently.
TEST(PidConfigurationTest, SelectionSetsTheModifiedFlagOnlyWhenItChanges) {
    ModifiedRecorder recorder;
    PidConfiguration config;
    config.Reset(true);
    config.SelectPid("SAE.RPM");  // a default: already selected
    EXPECT_EQ(recorder.Marked(), 0);
    config.DeselectPid("SAE.MAF");
    EXPECT_EQ(recorder.Marked(), 0);
    config.SelectPid("sae.rpm");  // ids are compared exactly
    EXPECT_EQ(recorder.Marked(), 1);
    EXPECT_TRUE(config.IsPidSelected("sae.rpm"));
    EXPECT_TRUE(config.IsPidSelected("SAE.RPM"));
    config.DeselectPid("SAE.RPM");
    EXPECT_EQ(recorder.Marked(), 2);
    EXPECT_FALSE(config.IsPidSelected("SAE.RPM"));
    EXPECT_TRUE(config.IsPidSelected("sae.rpm"));
    config.SetPidInfoTable(1, Table({"SAE.RPM"}, 1));
    config.Reset(false);
    EXPECT_EQ(recorder.Marked(), 2);
    EXPECT_EQ(recorder.Unmarked(), 0);
}

// The match ignores case, and the replacement keeps the old entry's position while taking over the
// new spelling: "sae.Rpm" stands first, where "SAE.RPM" was. Even an identical option sets the
// flag, hence four marks for four calls.
TEST(PidConfigurationTest, SetPidOptionsReplacesAnIdOfAnyCaseAndAlwaysMarksModified) {
    ModifiedRecorder recorder;
    PidConfiguration config;
    config.SetPidOptions(Option("SAE.RPM", 0, 1));
    config.SetPidOptions(Option("SAE.VSS", 1, 2));
    config.SetPidOptions(Option("sae.Rpm", 1, 3));
    EXPECT_EQ(Options(config), (ConfigurationIds{"sae.Rpm 1 3", "SAE.VSS 1 2"}));
    config.SetPidOptions(Option("SAE.VSS", 1, 2));  // no change
    EXPECT_EQ(Options(config), (ConfigurationIds{"sae.Rpm 1 3", "SAE.VSS 1 2"}));
    EXPECT_EQ(recorder.Marked(), 4);
}

// With one option stored, index 1 is the first invalid one. UINT32_MAX is included because adding
// 1 to it wraps round to 0, which would defeat a bounds check written that way.
TEST(PidConfigurationTest, AnOptionIndexAtOrPastTheCountGivesAnEmptyOption) {
    PidConfiguration config;
    config.SetPidOptions(Option("SAE.RPM", 1, 3));
    for (uint32_t index : {1u, 2u, 1000u, UINT32_MAX}) {
        PidOption option = config.GetPidOption(index);
        EXPECT_TRUE(option.unique_id.IsEmpty()) << index;
        EXPECT_EQ(option.unit_system, 0u) << index;
        EXPECT_EQ(option.priority, 0u) << index;
    }
    config.Reset(false);
    EXPECT_TRUE(config.GetPidOption(0).unique_id.IsEmpty());
}

// A new table replaces the old one entirely, its ids no longer being found. Rows are matched by
// exact case, and for a repeated id the first row is the one found.
TEST(PidConfigurationTest, TheTableIsFoundByIdAndReplacedWhole) {
    ModifiedRecorder recorder;
    PidConfiguration config;
    config.SetPidInfoTable(4, Table({"SAE.RPM", "SAE.VSS", "SAE.MAP", "SAE.VSS"}, 1));
    EXPECT_EQ(config.GetPidInfoCount(), 4u);
    EXPECT_EQ(config.FindPidInfoIndex("SAE.MAP"), 2);
    EXPECT_EQ(config.FindPidInfoIndex("SAE.VSS"), 1) << "the first row of an id";
    EXPECT_EQ(config.FindPidInfoIndex("sae.map"), -1);

    ObdiiPidInfo info;
    ASSERT_TRUE(config.GetPidInfo("SAE.MAP", info));
    EXPECT_STREQ(info.UniqueId, "SAE.MAP");
    EXPECT_EQ(info.ParameterType, 2u);
    EXPECT_TRUE(config.IsPidSupported("SAE.MAP"));

    // Rows out of range clear the record.
    for (int32_t row : {-1, 4, 100}) {
        ObdiiPidInfo junk;
        // Filled with junk first, so the test can tell a cleared record from one left untouched.
        std::strcpy(junk.Name, "junk");
        junk.Supported = 7;
        EXPECT_FALSE(config.GetPidInfoByIndex(row, junk)) << row;
        EXPECT_STREQ(junk.Name, "") << row;
        EXPECT_EQ(junk.Supported, 0u) << row;
    }

    config.SetPidInfoTable(2, Table({"SAE.ECT", "SAE.RPM"}, 0));
    EXPECT_EQ(config.GetPidInfoCount(), 2u);
    EXPECT_EQ(config.FindPidInfoIndex("SAE.MAP"), -1);
    EXPECT_EQ(config.FindPidInfoIndex("SAE.RPM"), 1);
    EXPECT_FALSE(config.IsPidSupported("SAE.RPM"));
    // A count of 0 with a null pointer is the way to remove the table.
    config.SetPidInfoTable(0, nullptr);
    EXPECT_EQ(config.GetPidInfoCount(), 0u);
    EXPECT_EQ(recorder.Marked(), 0);
}

// Numbers without a name, including those just beside named ones such as 101, 120 and 9999, must
// give an empty string and not a null pointer.
TEST(PidConfigurationTest, ParameterTypeNames) {
    const struct {
        uint32_t type;
        const char* name;
    } cases[] = {{2, "Script"},
                 {3, "Plugin"},
                 {100, "Generic"},
                 {110, "Engine"},
                 {114, "Tire Pressure"},
                 {115, "Generic Electronics"},
                 {116, "4x4"},
                 {119, "GPS"},
                 {10000, "Aux Input"},
                 {0, ""},
                 {1, ""},
                 {101, ""},
                 {120, ""},
                 {9999, ""},
                 {10001, ""}};
    for (const auto& c : cases) EXPECT_STREQ(GetParameterTypeName(c.type), c.name) << c.type;
}

// PIDs that are not in the table come from the log the log-file library has open.
LogPidInfo Description(const char* id, const char* name, const char* englishUnits,
                       const char* metricUnits, uint32_t englishPrecision,
                       uint32_t metricPrecision) {
    LogPidInfo info;
    info.unique_id = id;
    info.name = name;
    info.english_units = englishUnits;
    info.metric_units = metricUnits;
    info.english_precision = englishPrecision;
    info.metric_precision = metricPrecision;
    return info;
}

class PidConfigurationLogTest : public ::testing::Test {
protected:
    // The open log belongs to the library and not to the fixture, so it would still be there for
    // the next test if it were not cleared.
    void TearDown() override { LogFileApiClear(); }
    storagetest::TempFolder folder_;
};

// Writes a log file with three PID descriptions, opens it again and looks PIDs up through a
// configuration whose table knows only SAE.RPM. The table is asked first, then the log.
TEST_F(PidConfigurationLogTest, APidKnownOnlyToTheOpenLogComesFromItsDescription) {
    const std::string longName(200, 'n');
    LogFileApiClear();
    LogFileApiSetPidInfo("SCRIPT.BOOST",
                         Description("SCRIPT.BOOST", "Boost pressure", "psi", "kPa", 2, 1));
    LogFileApiSetPidInfo("SCRIPT.WIDE",
                         Description("SCRIPT.WIDE", longName.c_str(), "units-far-too-long",
                                     "metric-far-too-long", 0, 4));
    LogFileApiSetPidInfo("SAE.RPM", Description("SAE.RPM", "Engine speed", "rpm", "rpm", 0, 0));
    LogFileApiBeginFrame(1000);
    ObdiiPidValue value;
    value.UniqueId = "SCRIPT.BOOST";
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.EnglishValue = 14.5;
    value.MetricValue = 100.0;
    LogFileApiSetFrameValue(value);
    LogFileApiEndFrame();
    const std::string path = folder_.Path("boost.lgf");
    ASSERT_EQ(LogFileApiSaveFile(path.c_str(), nullptr, nullptr, nullptr), kLogOk);
    // Cleared before the file is opened, so the descriptions found below come from the file and
    // not from the calls above.
    LogFileApiClear();
    ASSERT_EQ(LogFileApiOpenFile(path.c_str(), nullptr, nullptr, nullptr), kLogOk);

    PidConfiguration config;
    config.SetPidInfoTable(1, Table({"SAE.RPM"}, 1));
    ObdiiPidInfo info;
    // Old values are left in the record on purpose: a log description fills only some fields, and
    // the others must come back as zero or empty.
    info.Priority = 3;
    std::strcpy(info.Category, "stale");
    ASSERT_TRUE(config.GetPidInfo("SCRIPT.BOOST", info));
    EXPECT_STREQ(info.UniqueId, "SCRIPT.BOOST");
    EXPECT_STREQ(info.Name, "Boost pressure");
    EXPECT_STREQ(info.EnglishUnits, "psi");
    EXPECT_STREQ(info.MetricUnits, "kPa");
    EXPECT_EQ(info.EnglishPrecision, 2u);
    EXPECT_EQ(info.MetricPrecision, 1u);
    EXPECT_EQ(info.Supported, 0u);
    EXPECT_EQ(info.Priority, 0u);
    EXPECT_STREQ(info.Category, "");
    // A description in the log does not make a PID supported.
    EXPECT_FALSE(config.IsPidSupported("SCRIPT.BOOST"));

    // Texts are cut to their fields.
    ASSERT_TRUE(config.GetPidInfo("SCRIPT.WIDE", info));
    // Of the 200 characters 127 remain, and of the units 15, which leaves room for the terminating
    // zero.
    EXPECT_EQ(std::string(info.Name), longName.substr(0, 127));
    EXPECT_STREQ(info.EnglishUnits, "units-far-too-l");
    EXPECT_STREQ(info.MetricUnits, "metric-far-too-");
    EXPECT_EQ(info.MetricPrecision, 4u);

    // The table comes first.
    ASSERT_TRUE(config.GetPidInfo("SAE.RPM", info));
    // The table row has no name while the log calls this PID "Engine speed", so the empty name
    // proves which source was used.
    EXPECT_STREQ(info.Name, "");
    EXPECT_EQ(info.Supported, 1u);
    EXPECT_TRUE(config.IsPidSupported("SAE.RPM"));

    // Found nowhere: false, the record not filled.
    std::strcpy(info.Name, "kept");
    // Unlike GetPidInfoByIndex, which clears the record on failure, a failed lookup by id leaves
    // it as it was.
    EXPECT_FALSE(config.GetPidInfo("SAE.NOWHERE", info));
    EXPECT_STREQ(info.Name, "kept");
    EXPECT_FALSE(config.IsPidSupported("SAE.NOWHERE"));
}

}  // namespace
