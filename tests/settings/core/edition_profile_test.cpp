// The edition profile's texts, names and tables.
#include "settings/core/edition_profile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares the literals and lookup answers of the edition profile's free functions with expected
// values written out here, so a change to a product text or table entry has to be made in both
// places. Wide strings pass through ProfileUtf8, which copies the bytes while the temporary UTF-8
// buffer still lives, so the comparison is made byte by byte. Names and lookups run from small
// tables, and a new case is one more row.
std::string ProfileUtf8(const wxString& text) { return std::string(text.utf8_str().data()); }

TEST(EditionProfileTest, ProductTexts) {
    // The three escaped bytes are the UTF-8 form of the trademark sign; the space after them also
    // ends the last hex escape.
    EXPECT_EQ("Orvane\xE2\x84\xA2 Tessold", ProfileUtf8(GetEditionProductName()));
    EXPECT_EQ(ProfileUtf8(GetEditionProductName()), ProfileUtf8(GetEditionApplicationTitle()));
    EXPECT_EQ("Orvane Tessold", ProfileUtf8(GetEditionProductNamePlain()));
    EXPECT_EQ("v1.0.0 (Build 100)", ProfileUtf8(GetEditionVersionString()));
    // The web address never leads to a real site.
    EXPECT_EQ(0u, GetEditionWebAddress().find("https://www.example.org/"));
    EXPECT_NE(wxNOT_FOUND, GetEditionNoticeLine().Find(GetEditionCompanyName()));
}

TEST(EditionProfileTest, NamesAndFolders) {
    const struct {
        wxString (*function)();
        const char* value;
    } names[] = {
        {GetEditionConfigFileName, "orvanetessold.cfg"},
        {GetEditionGlobalSettingsName, "orvanetessold_global_config_settings"},
        {GetEditionConfigurationRoot, "orvanetessold_configuration_file"},
        {GetEditionDynoPullRoot, "orvanetessold_dyno_pull"},
        {GetEditionDragStripRunRoot, "orvanetessold_drag_strip_run"},
        {GetEditionPidScriptRoot, "orvanetessold_pid_script_file"},
    };
    for (const auto& n : names) EXPECT_EQ(n.value, ProfileUtf8(n.function()));
    // The language code has no effect on the folder: even the empty code gives the English one.
    for (const char* code : {"EN", "DE", "RU", ""}) {
        EXPECT_EQ("help/en/hollin", ProfileUtf8(GetEditionHelpFolder(code))) << code;
        EXPECT_EQ("help/en/scriptapi", ProfileUtf8(GetEditionScriptApiHelpFolder(code))) << code;
    }
    EXPECT_EQ(0, GetEditionLogoMargin());
}

TEST(EditionProfileTest, InterfaceTableAndLookups) {
    EditionInterfaceArray table = GetEditionInterfaceTable();
    ASSERT_EQ(1u, table.size());
    EXPECT_EQ("Tessold", table[0].displayName);
    EXPECT_EQ("TESSOLD", table[0].key);
    EXPECT_EQ("ELM", table[0].interfaceType);
    EXPECT_NE(0, table[0].isDefault);
    ASSERT_EQ(1u, GetEditionInterfaceNames().size());
    EXPECT_EQ("Tessold", GetEditionInterfaceNames()[0]);
    EXPECT_EQ("TESSOLD", GetEditionDefaultInterface());

    const struct {
        const char* argument;
        const char* key;          // GetEditionInterfaceKey (by display name)
        const char* displayName;  // GetEditionInterfaceDisplayName (by key)
        const char* type;         // GetEditionInterfaceType (by key)
    } cases[] = {
        {"tessold", "TESSOLD", "Tessold", "ELM"},
        {"Tessold", "TESSOLD", "Tessold", "ELM"},
        {"TESSOLD", "TESSOLD", "Tessold", "ELM"},
        {"ELM", "", "", ""},
        {"", "", "", ""},
    };
    // Both lookups ignore letter case, and the key and display name differ only in case, so one
    // argument serves either direction. "ELM" is a type, neither key nor name, and gives empty
    // strings.
    for (const auto& c : cases) {
        EXPECT_EQ(c.key, GetEditionInterfaceKey(c.argument)) << c.argument;
        EXPECT_EQ(c.displayName, GetEditionInterfaceDisplayName(c.argument)) << c.argument;
        EXPECT_EQ(c.type, GetEditionInterfaceType(c.argument)) << c.argument;
    }
    EXPECT_TRUE(IsEditionInterfaceTypeSupported("ELM"));
    // Unlike the lookups above, the type check is case-sensitive.
    EXPECT_FALSE(IsEditionInterfaceTypeSupported("elm"));
    EXPECT_FALSE(IsEditionInterfaceTypeSupported("T16"));
    EXPECT_TRUE(EditionListsComPorts());
}

TEST(EditionProfileTest, EveryFeatureButTireManagementIsOn) {
    for (uint32_t feature = 0; feature <= 20; ++feature) {
        EXPECT_EQ(feature != 16, IsEditionFeatureEnabled(feature)) << feature;
    }
    // A number far beyond the tested range also counts as enabled.
    EXPECT_TRUE(IsEditionFeatureEnabled(1000));
}

}  // namespace
