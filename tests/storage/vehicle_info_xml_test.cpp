/*
 * Checks two XML records, one for a vehicle's modules and one for its PID data, through their
 * getters and through the exact text they produce. Records are filled by Add calls or parsed with
 * FromString, and the result is compared with ToString output. Many checks concern side effects:
 * looking into an empty record must not alter it, reading an incomplete data item fills it in, and
 * a failed parse leaves an empty record. Sections appear on first use, so the order of calls shows
 * in the text.
 */
#include "storage/vehicle_info_xml.h"

#include <gtest/gtest.h>

#include <string>

#include "base/xml/xml_helper_api.h"

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n";
// Compared as a whole, spacing and final newline included, so a change in the printed layout fails
// these tests too.
const std::string kEmptyRecord = std::string(kDeclaration) + "<root_element />\n";

// Copies the characters while the string returned by ToString is still alive.
std::string XmlText(const VehicleInfoXmlDocument& record) { return record.ToString().c_str(); }

// The item is dereferenced directly, so the index must be below Count(); callers assert the count
// first.
std::string Item(const StringArray& items, uint32_t i) { return items.Item(i)->c_str(); }

// A module record text with one module whose address attribute is given as written.
std::string ModuleRecord(const std::string& ecuAttributes, const std::string& items) {
    // Both arguments are pasted in as raw markup, which lets a test leave attributes out or spell
    // them in ways the record itself would not write.
    return std::string(kDeclaration) + "<root_element><vehicle_module_info_v1><ecu_list><ecu " +
           ecuAttributes + ">" + items +
           "</ecu></ecu_list></vehicle_module_info_v1></root_element>";
}

TEST(VehicleInfoXmlTest, NewAndClearedRecordsHoldOnlyTheDeclarationAndAnEmptyRoot) {
    VehicleModuleInfoXml modules;
    VehiclePidInfoXml pids;
    EXPECT_EQ(kEmptyRecord, XmlText(modules));
    EXPECT_EQ(kEmptyRecord, XmlText(pids));

    modules.AddEcu(0x7E8, "ECM", 6);
    modules.AddDetectedSystem("Generic");
    // Makes sure the additions reached the text; otherwise the check after Clear would also pass
    // on a record that had never changed.
    ASSERT_NE(kEmptyRecord, XmlText(modules));
    modules.Clear();
    EXPECT_EQ(kEmptyRecord, XmlText(modules));
    EXPECT_EQ(0u, modules.GetEcuCount());
    EXPECT_EQ(0u, modules.GetDetectedSystems().Count());
}

TEST(VehicleInfoXmlTest, ReadingAnEmptyRecordLeavesItsTextAlone) {
    VehicleModuleInfoXml modules;
    VehiclePidInfoXml pids;
    // Starts at 1 so that the zero expected below proves that a failed GetEcuDataInfo resets it.
    uint32_t kind = 1;
    BaseString name, value;
    // A module without an address reads as address 0, so a lookup of 0 has to tell such a module
    // from no module at all.
    EXPECT_FALSE(modules.HasEcu(0));
    EXPECT_EQ(0u, modules.GetEcuAddress(0));
    EXPECT_EQ("", std::string(modules.GetEcuName(0).c_str()));
    EXPECT_EQ(0u, modules.GetEcuDataInfoCount(0));
    EXPECT_FALSE(modules.GetEcuDataInfo(0, 0, kind, name, value));
    EXPECT_EQ(0u, kind);
    EXPECT_FALSE(modules.HasDetectedSystem(""));
    EXPECT_FALSE(pids.HasValidatedSystem("Generic"));
    // The lookups above must not create the sections they search.
    EXPECT_EQ(kEmptyRecord, XmlText(modules));
    EXPECT_EQ(kEmptyRecord, XmlText(pids));
}

TEST(VehicleInfoXmlTest, PidSettingsNodeIsMadeOnceAndKeepsWhatIsWrittenUnderIt) {
    VehiclePidInfoXml pids;
    // Although named as a getter, this call creates the section and the settings node when they
    // are absent.
    XmlElementHandle settings = pids.GetPidSettingsNode();
    ASSERT_NE(nullptr, settings);
    EXPECT_EQ(std::string(kDeclaration) +
                  "<root_element>\n    <pid_info_v1>\n        <pid_settings />\n"
                  "    </pid_info_v1>\n</root_element>\n",
              XmlText(pids));
    // The second call finds the existing node and returns the same handle, so no second
    // pid_settings is added.
    EXPECT_EQ(settings, pids.GetPidSettingsNode());

    // Writes through the handle, past the record's own methods, and the value still has to appear
    // in the record's text.
    XmlSetChildText(settings, "units", "metric");
    pids.AddValidatedSystem("Generic OBD-II");
    VehiclePidInfoXml copy;
    ASSERT_TRUE(copy.FromString(pids.ToString()));
    // The copy has a tree of its own, so the node is fetched from the copy; the handle held in
    // settings belongs to pids.
    EXPECT_EQ(std::string("metric"), XmlGetChildText(copy.GetPidSettingsNode(), "units"));
    EXPECT_TRUE(copy.HasValidatedSystem("Generic OBD-II"));
    EXPECT_EQ(XmlText(pids), XmlText(copy));
}

TEST(VehicleInfoXmlTest, ModuleAddressesAreLowerCaseHexAndReadInEitherCase) {
    VehicleModuleInfoXml modules;
    modules.AddEcu(0x7E8, "ECM", 0x6A);
    // Address and protocol are both written in hex without "0x" or leading zeros: 0x7E8 becomes
    // "7e8" and 0x6A becomes "6a".
    EXPECT_NE(std::string::npos,
              XmlText(modules).find(
                  "<ecu module_address=\"7e8\" module_name=\"ECM\" protocol=\"6a\" />"));
    EXPECT_EQ(0x7E8u, modules.GetEcuAddress(0));
    EXPECT_TRUE(modules.HasEcu(0x7E8));

    // An empty or missing address reads as 0, and HasEcu(0) then finds that module. The
    // eight-digit case needs all 32 bits of the address.
    struct Case {
        const char* attributes;
        uint32_t address;
    } const cases[] = {
        {"module_address=\"7E8\"", 0x7E8},           {"module_address=\"7e8\"", 0x7E8},
        {"module_address=\"18daf110\"", 0x18DAF110}, {"module_address=\"\"", 0},
        {"module_name=\"no address\"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        VehicleModuleInfoXml parsed;
        ASSERT_TRUE(parsed.FromString(ModuleRecord(c.attributes, "").c_str()));
        EXPECT_EQ(1u, parsed.GetEcuCount());
        EXPECT_EQ(c.address, parsed.GetEcuAddress(0));
        EXPECT_TRUE(parsed.HasEcu(c.address));
    }
}

TEST(VehicleInfoXmlTest, AddingAModuleAgainOnlyRenamesIt) {
    VehicleModuleInfoXml modules;
    modules.AddEcu(0x7E8, "First", 0x11);
    modules.AddEcu(0x7E9, "Other", 0x22);
    // The address identifies a module, so this call changes only the name of the first entry; its
    // position and its protocol 0x11 stay.
    modules.AddEcu(0x7E8, "Second", 0x33);
    EXPECT_EQ(2u, modules.GetEcuCount());
    EXPECT_EQ(std::string("Second"), modules.GetEcuName(0).c_str());
    EXPECT_EQ(std::string("Other"), modules.GetEcuName(1).c_str());
    EXPECT_NE(
        std::string::npos,
        XmlText(modules).find("module_address=\"7e8\" module_name=\"Second\" protocol=\"11\""));
    EXPECT_EQ(std::string::npos, XmlText(modules).find("protocol=\"33\""));
}

TEST(VehicleInfoXmlTest, DataItemsAreKeptOncePerModule) {
    VehicleModuleInfoXml modules;
    modules.AddEcu(0x7E8, "ECM", 6);
    modules.AddEcu(0x7E9, "TCM", 6);
    // An item is a repeat only if kind, name and value all match, so these four additions to 0x7E8
    // leave three items.
    modules.AddEcuDataInfo(0x7E8, 2, "CAL ID", "ABC123");
    modules.AddEcuDataInfo(0x7E8, 2, "CAL ID", "ABC123");  // the same item
    modules.AddEcuDataInfo(0x7E8, 3, "CAL ID", "ABC123");  // another kind
    modules.AddEcuDataInfo(0x7E8, 2, "CAL ID", "abc123");  // another value
    modules.AddEcuDataInfo(0x7E9, 4, "CVN", "1234ABCD");
    // Here the argument is a module address, whereas GetEcuAddress and GetEcuName take a position
    // in the list.
    EXPECT_EQ(3u, modules.GetEcuDataInfoCount(0x7E8));
    EXPECT_EQ(1u, modules.GetEcuDataInfoCount(0x7E9));
    EXPECT_NE(std::string::npos,
              XmlText(modules).find(
                  "<ecu_data_info data_name=\"CAL ID\" data_type=\"2\" data_value=\"ABC123\" />"));

    // Lookups compare exactly, letter case included, and stay within the module asked for: the CVN
    // item of 0x7E9 is not found under 0x7E8. An unknown module such as 0x7EA simply gives false.
    struct Case {
        uint32_t address, kind;
        const char *name, *value;
        bool present;
    } const cases[] = {
        {0x7E8, 2, "CAL ID", "ABC123", true},  {0x7E8, 3, "CAL ID", "ABC123", true},
        {0x7E8, 2, "CAL ID", "abc123", true},  {0x7E8, 2, "cal id", "ABC123", false},
        {0x7E8, 4, "CVN", "1234ABCD", false},  {0x7E9, 4, "CVN", "1234ABCD", true},
        {0x7EA, 2, "CAL ID", "ABC123", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.present, modules.HasEcuDataInfo(c.address, c.kind, c.name, c.value));
    }

    uint32_t kind = 0;
    BaseString name, value;
    // Position 1 holds the item of kind 3, because the repeated addition took no place in the
    // list.
    ASSERT_TRUE(modules.GetEcuDataInfo(0x7E8, 1, kind, name, value));
    EXPECT_EQ(3u, kind);
    EXPECT_EQ(std::string("CAL ID"), name.c_str());
    EXPECT_EQ(std::string("ABC123"), value.c_str());
    // Position 3 is the first one past the three items.
    EXPECT_FALSE(modules.GetEcuDataInfo(0x7E8, 3, kind, name, value));
}

TEST(VehicleInfoXmlTest, DataItemForAMissingModuleChangesNothing) {
    VehicleModuleInfoXml empty;
    // Adding an item never creates its module, nor the sections that would hold it.
    empty.AddEcuDataInfo(0x7E8, 2, "CAL ID", "ABC123");
    EXPECT_EQ(kEmptyRecord, XmlText(empty));

    VehicleModuleInfoXml modules;
    modules.AddEcu(0x7E9, "TCM", 6);
    std::string before = XmlText(modules);
    // With another module present, the item must not end up there either.
    modules.AddEcuDataInfo(0x7E8, 2, "CAL ID", "ABC123");
    EXPECT_EQ(before, XmlText(modules));
    EXPECT_EQ(0u, modules.GetEcuDataInfoCount(0x7E9));
}

TEST(VehicleInfoXmlTest, ReadingAnIncompleteItemCompletesIt) {
    // Missing attributes get the defaults "Unknown", 0 and "None", and are written back into the
    // element behind those it already has. In the last case value and type come first, so the
    // added name stands at the end.
    struct Case {
        const char* item;
        uint32_t kind;
        const char *name, *value, *completed;
    } const cases[] = {
        {"<ecu_data_info data_name=\"RPM\" />", 0, "RPM", "None",
         "<ecu_data_info data_name=\"RPM\" data_type=\"0\" data_value=\"None\" />"},
        {"<ecu_data_info />", 0, "Unknown", "None",
         "<ecu_data_info data_name=\"Unknown\" data_type=\"0\" data_value=\"None\" />"},
        {"<ecu_data_info data_value=\"42\" data_type=\"7\" />", 7, "Unknown", "42",
         "<ecu_data_info data_value=\"42\" data_type=\"7\" data_name=\"Unknown\" />"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        VehicleModuleInfoXml modules;
        ASSERT_TRUE(modules.FromString(ModuleRecord("module_address=\"7e8\"", c.item).c_str()));
        // Starts at a value no case expects, so the default 0 has to be really stored.
        uint32_t kind = 99;
        BaseString name, value;
        ASSERT_TRUE(modules.GetEcuDataInfo(0x7E8, 0, kind, name, value));
        EXPECT_EQ(c.kind, kind);
        EXPECT_EQ(std::string(c.name), name.c_str());
        EXPECT_EQ(std::string(c.value), value.c_str());
        // Reading alone has changed the record: the text now contains the completed element.
        EXPECT_NE(std::string::npos, XmlText(modules).find(c.completed)) << XmlText(modules);
    }
}

TEST(VehicleInfoXmlTest, SystemNamesMatchExactly) {
    VehicleModuleInfoXml modules;
    modules.AddDetectedSystem("Generic");
    modules.AddDetectedSystem("GENERIC");
    // An exact repeat is dropped, while "GENERIC" counts as another name; the list keeps the order
    // of first addition.
    modules.AddDetectedSystem("Generic");
    StringArray systems = modules.GetDetectedSystems();
    ASSERT_EQ(2u, systems.Count());
    EXPECT_EQ("Generic", Item(systems, 0));
    EXPECT_EQ("GENERIC", Item(systems, 1));
    EXPECT_TRUE(modules.HasDetectedSystem("GENERIC"));
    EXPECT_FALSE(modules.HasDetectedSystem("generic"));

    // The PID record follows the same rules for its validated systems.
    VehiclePidInfoXml pids;
    pids.AddValidatedSystem("Ford");
    pids.AddValidatedSystem("ford");
    pids.AddValidatedSystem("Ford");
    StringArray validated = pids.GetValidatedSystems();
    ASSERT_EQ(2u, validated.Count());
    EXPECT_EQ("Ford", Item(validated, 0));
    EXPECT_EQ("ford", Item(validated, 1));
    EXPECT_FALSE(pids.HasValidatedSystem("FORD"));
}

TEST(VehicleInfoXmlTest, SystemListsReadEveryElementChild) {
    VehicleModuleInfoXml modules;
    // The reader goes by position, not by tag: the other element counts like a system, the loose
    // text between them is skipped, and the empty element gives an empty string.
    ASSERT_TRUE(modules.FromString(
        (std::string(kDeclaration) +
         "<root_element><vehicle_module_info_v1><module_info_detected_systems>"
         "<system>A</system>text<other>B</other><system/></module_info_detected_systems>"
         "</vehicle_module_info_v1></root_element>")
            .c_str()));
    StringArray systems = modules.GetDetectedSystems();
    ASSERT_EQ(3u, systems.Count());
    EXPECT_EQ("A", Item(systems, 0));
    EXPECT_EQ("B", Item(systems, 1));
    EXPECT_EQ("", Item(systems, 2));
}

TEST(VehicleInfoXmlTest, SectionsFollowTheOrderOfFirstUse) {
    VehicleModuleInfoXml modules;
    // Using the module list first puts it ahead of the detected systems in the text.
    modules.AddEcu(1, "A", 1);
    modules.AddDetectedSystem("S");
    std::string text = XmlText(modules);
    ASSERT_NE(std::string::npos, text.find("<ecu_list>"));
    EXPECT_LT(text.find("<ecu_list>"), text.find("<module_info_detected_systems>"));

    VehiclePidInfoXml pids;
    pids.AddValidatedSystem("S");
    // Called only for its effect of creating the settings node, here after the validated systems.
    pids.GetPidSettingsNode();
    text = XmlText(pids);
    EXPECT_LT(text.find("<validated_systems>"), text.find("<pid_settings />"));
}

TEST(VehicleInfoXmlTest, RecordsRoundTripThroughTheirText) {
    VehicleModuleInfoXml modules;
    // This name is stored as element text and the strings below as attributes, so markup
    // characters, both kinds of quotes and multi-byte UTF-8 are tried in both places.
    modules.AddDetectedSystem("Z\xC3\xBCndung & \"Diesel\" <2>");
    modules.AddEcu(0x18DAF110, "Motor O'Brien \xE2\x82\xAC", 0xFFFFFFFF);
    // 0xFFFFFFFF is the largest 32-bit value, so it survives only if numbers are written and
    // parsed as unsigned.
    modules.AddEcuDataInfo(0x18DAF110, 0xFFFFFFFF, "n\xC3\xA4me", "v<a>l&ue'\"");

    VehicleModuleInfoXml copy;
    ASSERT_TRUE(copy.FromString(modules.ToString()));
    EXPECT_EQ(XmlText(modules), XmlText(copy));
    EXPECT_TRUE(copy.HasDetectedSystem("Z\xC3\xBCndung & \"Diesel\" <2>"));
    EXPECT_EQ(0x18DAF110u, copy.GetEcuAddress(0));
    EXPECT_EQ(std::string("Motor O'Brien \xE2\x82\xAC"), copy.GetEcuName(0).c_str());
    EXPECT_TRUE(copy.HasEcuDataInfo(0x18DAF110, 0xFFFFFFFF, "n\xC3\xA4me", "v<a>l&ue'\""));
}

TEST(VehicleInfoXmlTest, TextThatDoesNotParseLeavesAnEmptyRecord) {
    // An empty text, one without markup, one with unclosed elements, and a declaration with no
    // root element.
    const char* const texts[] = {"", "not xml at all", "<root_element><open>",
                                 "<?xml version=\"1.0\" ?>"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        VehicleModuleInfoXml modules;
        // The record is filled first, so a failed parse must also discard what was there before.
        modules.AddEcu(0x7E8, "ECM", 6);
        EXPECT_FALSE(modules.FromString(text));
        EXPECT_EQ(kEmptyRecord, XmlText(modules));
        // The record still works after the failure.
        modules.AddDetectedSystem("Generic");
        EXPECT_TRUE(modules.HasDetectedSystem("Generic"));

        VehiclePidInfoXml pids;
        pids.AddValidatedSystem("Generic");
        EXPECT_FALSE(pids.FromString(text));
        EXPECT_EQ(kEmptyRecord, XmlText(pids));
    }
}

}  // namespace
