// The parameter display texts, the filter choices and the parameters a set of filters keeps.
#include "session/core/parameter_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/core/pid_configuration.h"
#include "tests/session/core/parameter_table_fixture.h"

namespace {

using sessiontest::InstallFixtureParameterTable;
using sessiontest::InstallParameterRows;
using sessiontest::ParameterRow;
using SelectionTexts = std::vector<std::string>;

// Turns the texts into UTF-8 strings so that they can be compared with the literals below.
SelectionTexts SelectionUtf8(const std::vector<wxString>& texts) {
    SelectionTexts out;
    for (const wxString& text : texts) out.push_back(text.utf8_string());
    return out;
}

// The units follow the name in brackets, English first. With both empty the brackets are left out.
// Texts that differ only in letter case, such as rpm and RPM, appear once in the English spelling.
// With just one of them empty the comma stays, as in (mph,).
TEST(ParameterSelectionTest, DisplayTextByUnitTexts) {
    const struct {
        const char* english;
        const char* metric;
        const char* text;
    } cases[] = {
        {"", "", "SAE.RPM: Engine RPM"},
        {"rpm", "RPM", "SAE.RPM: Engine RPM (rpm)"},
        {"mph", "km/h", "SAE.RPM: Engine RPM (mph,km/h)"},
        {"mph", "", "SAE.RPM: Engine RPM (mph,)"},
        {"", "km/h", "SAE.RPM: Engine RPM (,km/h)"},
    };
    for (const auto& c : cases) {
        ObdiiPidInfo info;
        ObdiiCopyPidInfoText(info.UniqueId, sizeof(info.UniqueId), "SAE.RPM");
        ObdiiCopyPidInfoText(info.Name, sizeof(info.Name), "Engine RPM");
        ObdiiCopyPidInfoText(info.EnglishUnits, sizeof(info.EnglishUnits), c.english);
        ObdiiCopyPidInfoText(info.MetricUnits, sizeof(info.MetricUnits), c.metric);
        EXPECT_EQ(c.text, ParameterDisplayText(info).utf8_string());
    }
    ObdiiPidInfo info;
    ObdiiCopyPidInfoText(info.UniqueId, sizeof(info.UniqueId), "X.T");
    // The percent sign must come out as written, so the name may not be used as a format string.
    // The accent and the degree signs check that the stored bytes are read as UTF-8.
    ObdiiCopyPidInfoText(info.Name, sizeof(info.Name), "Température %s");
    ObdiiCopyPidInfoText(info.EnglishUnits, sizeof(info.EnglishUnits), "°F");
    ObdiiCopyPidInfoText(info.MetricUnits, sizeof(info.MetricUnits), "°C");
    EXPECT_EQ("X.T: Température %s (°F,°C)", ParameterDisplayText(info).utf8_string());
}

// Just the first colon ends the id, so later colons in a name do no harm. A text without a colon
// is returned whole.
TEST(ParameterSelectionTest, IdIsTheTextBeforeTheFirstColon) {
    EXPECT_EQ("SAE.RPM", ParameterIdFromDisplayText("SAE.RPM: Engine RPM (rpm)").utf8_string());
    EXPECT_EQ("A", ParameterIdFromDisplayText("A: b: c").utf8_string());
    EXPECT_EQ("NOCOLON", ParameterIdFromDisplayText("NOCOLON").utf8_string());
}

// Each choice starts with All and then lists the table's values at their first occurrence. Engine
// is used by two rows and appears once. The rows with an empty manufacturer add no item.
TEST(ParameterSelectionTest, FilterChoicesHoldEachValueOnceInTableOrder) {
    PidConfiguration table;
    InstallFixtureParameterTable(table);
    const struct {
        ParameterFilterKind kind;
        SelectionTexts items;
    } cases[] = {
        // No "Internal" category; its GPS type and its maker Bolt do appear.
        {ParameterFilterKind::kCategory, {"All", "Speed", "Engine", "Transmission", "Brakes"}},
        {ParameterFilterKind::kType, {"All", "Generic", "Engine", "GPS"}},
        {ParameterFilterKind::kManufacturer, {"All", "Acme", "Bolt"}},
    };
    for (const auto& c : cases) {
        // No items are held and no earlier selection is given, so the list is built from the table
        // alone and the first item is selected.
        ParameterChoiceItems filled = FillParameterChoice(table, c.kind, {}, "");
        EXPECT_EQ(c.items, SelectionUtf8(filled.items));
        EXPECT_EQ(0, filled.selection);
    }
}

// Items already in the choice stay in front with their own spelling, and table values are added
// only if no held item equals them in any letter case. The earlier selection is then looked for in
// the same way.
TEST(ParameterSelectionTest, FilterChoiceKeepsHeldItemsIgnoresCaseAndReselects) {
    const ParameterRow rows[] = {
        {"A.1", "One", "engine", 4242, "", "", "", 1},
        {"A.2", "Two", "INTERNAL", 110, "", "", "", 1},
        {"A.3", "Three", "Body", 110, "", "", "", 1},
    };
    PidConfiguration table;
    InstallParameterRows(table, rows, 3);
    // Engine covers the row's engine and all covers the usual first item, so neither is added
    // again. INTERNAL is skipped in capitals too. Body is the one new item, at index 2, and the
    // earlier text body selects it.
    ParameterChoiceItems filled =
        FillParameterChoice(table, ParameterFilterKind::kCategory, {"Engine", "all"}, "body");
    EXPECT_EQ((SelectionTexts{"Engine", "all", "Body"}), SelectionUtf8(filled.items));
    EXPECT_EQ(2, filled.selection);
    // With nothing held, the table's own spelling engine is used. Gone is not in the list, so the
    // selection falls back to index 0.
    filled = FillParameterChoice(table, ParameterFilterKind::kCategory, {}, "Gone");
    EXPECT_EQ((SelectionTexts{"All", "engine", "Body"}), SelectionUtf8(filled.items));
    EXPECT_EQ(0, filled.selection);
    // An unknown type number counts as "All".
    filled = FillParameterChoice(table, ParameterFilterKind::kType, {}, "");
    EXPECT_EQ((SelectionTexts{"All", "Engine"}), SelectionUtf8(filled.items));
}

// A parameter is listed when it passes each of the filters, and the result keeps the table's
// order. Texts are compared in any letter case, and All lets everything through except the
// Internal category, which stays hidden.
TEST(ParameterSelectionTest, ListingFollowsTheFilters) {
    PidConfiguration table;
    InstallFixtureParameterTable(table);
    // The four values are given in one call so that each case below fits in a row.
    auto filter = [](const char* category, const char* type, const char* manufacturer,
                     bool supportedOnly) {
        ParameterFilter f;
        f.category = category;
        f.type = type;
        f.manufacturer = manufacturer;
        f.supportedOnly = supportedOnly;
        return f;
    };
    const struct {
        const char* what;
        ParameterFilter filter;
        SelectionTexts ids;
    } cases[] = {
        {"supported", ParameterFilter(), {"SAE.VSS", "SAE.RPM", "SAE.ECT"}},
        {"all",
         filter("All", "All", "All", false),
         {"SAE.VSS", "SAE.RPM", "ACME.TFT", "SAE.ECT", "BOLT.WSS"}},
        {"engine type", filter("All", "engine", "All", false), {"SAE.RPM", "ACME.TFT", "SAE.ECT"}},
        {"maker, any case", filter("all", "All", "bolt", false), {"BOLT.WSS"}},
        {"internal's own type", filter("All", "GPS", "All", false), {}},
        {"category and maker", filter("transmission", "All", "Acme", false), {"ACME.TFT"}},
        {"category and maker supported", filter("Transmission", "All", "Acme", true), {}},
        {"maker All also matches an empty maker",
         filter("Speed", "Generic", "All", true),
         {"SAE.VSS"}},
    };
    // BOLT.CNT is supported and is the only row of type GPS, yet it appears in no result because
    // its category is Internal. A default filter lists supported rows only, which leaves out
    // ACME.TFT and BOLT.WSS.
    for (const auto& c : cases) {
        ParameterListing listing = ListParameters(table, c.filter);
        EXPECT_EQ(c.ids, SelectionUtf8(listing.ids)) << c.what;
        // Both lists are indexed together in the loop below, so a difference in length has to stop
        // the test first.
        ASSERT_EQ(listing.ids.size(), listing.texts.size()) << c.what;
        for (size_t i = 0; i < listing.ids.size(); ++i) {
            // Each display text must lead back to the id at the same index, which ties the listing
            // to ParameterIdFromDisplayText.
            EXPECT_EQ(listing.ids[i], ParameterIdFromDisplayText(listing.texts[i])) << c.what;
        }
    }
    // The row has no units, so its text ends with the name. The markup characters stay as they
    // are, since the text is for display and not for XML.
    ParameterListing listing = ListParameters(table, filter("Brakes", "All", "All", false));
    EXPECT_EQ((SelectionTexts{"BOLT.WSS: Wheel Speed <front> & rear"}),
              SelectionUtf8(listing.texts));
    // A configuration that was given no table lists nothing, even with the widest filter.
    PidConfiguration empty;
    EXPECT_TRUE(ListParameters(empty, filter("All", "All", "All", false)).ids.empty());
}

}  // namespace
