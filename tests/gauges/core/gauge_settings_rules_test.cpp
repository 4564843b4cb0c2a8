// The gauge settings dialog's rules without a display: the number text of the double fields,
// the band clamps, the needle limits, the arc offset, the justification codes, the value
// format that follows the gauge type, the highlights, and the template files read, refused and
// written (a failed write keeps the previous file).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <string>

#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "gauges/core/gauge_settings_rules.h"
#include "tests/gauges/core/gauge_stored_text.h"
#include "tests/gauges/core/limited_save.h"
#include "tests/base/stream_folder_fixture.h"

namespace {

// Tries the settings rules on plain values and the template functions on real files, with no
// window involved. The rule tests mostly walk a table of inputs and expected results. The file
// tests build on GaugeTemplateFileTest, whose base class supplies the folder and the helpers that
// read, write and list its files. They compare gauges through GaugeStoredText, and highlights
// separately. SettingsEditedGauge serves both as a gauge to save and as a load target whose old
// values show what a load replaced or left alone.
std::string SettingsRulesUtf8(const wxString& text) { return std::string(text.utf8_str()); }

GaugeInfo SettingsDefaultGauge() {
    GaugeInfo gauge;
    SetGaugeDefaults(gauge);
    return gauge;
}

// A gauge unlike the defaults in every kind of field, the parameter included.
GaugeInfo SettingsEditedGauge() {
    // Built afresh on each call with the same values, so a test can change one copy and compare it
    // with another.
    GaugeInfo gauge = SettingsDefaultGauge();
    gauge.parameter.unique_id = "SAE.RPM";
    gauge.parameter.unit_system = 1;
    gauge.gauge_type = kGaugeTypeBar;
    gauge.range_maximum = 8000;
    gauge.color_bands[3].active = true;
    gauge.color_bands[3].color = DashColor{1, 2, 3};
    gauge.needles[kGaugeNeedleMax].needle_type = 1;
    gauge.ticks[kGaugeTicksSmall].tick_count = 4;
    gauge.text_areas[kGaugeAreaTitle].format = "T: %s";
    gauge.text_areas[kGaugeAreaTitle].font_info.font_weight = 92;
    gauge.arc_start = -90;
    gauge.analog_meter_offset_y = -12;
    // The highlights are on so that the tests can see a successful load clear them and a refused
    // one leave them.
    gauge.highlight_all_text_areas = true;
    gauge.text_area_highlighted[2] = true;
    return gauge;
}

// Leading white space is skipped, then the longest run that forms a decimal number counts and the
// rest is ignored. An exponent without digits is dropped, so 1e gives 1. Unlike strtod,
// hexadecimal, inf and nan are not taken: 0x1A stops after its 0. No number at all gives 0, and so
// does one too large for a double, such as 1e999.
TEST(GaugeSettingsRulesTest, NumberTextTakesTheLongestLeadingDecimalNumber) {
    const struct {
        const char* text;
        double number;
    } cases[] = {
        {"", 0},    {"abc", 0},  {"  12.5kg", 12.5}, {"-5", -5},   {"+3", 3},
        {"1.", 1},  {".5", 0.5}, {"1e3", 1000},      {"1e", 1},    {"2.5E-1x", 0.25},
        {"1e+", 1}, {"-", 0},    {".", 0},           {"-.e5", 0},  {"0x1A", 0},
        {"inf", 0}, {"nan", 0},  {"\t7 8", 7},       {"1e999", 0}, {"--1", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GaugeLeadingNumber(c.text), c.number) << c.text;
}

TEST(GaugeSettingsRulesTest, ANumberEditStoresOnlyANewValue) {
    // The typed number is compared with the stored one, not the text: -0 equals 0 and changes
    // nothing. Text without a number counts as 0, so abc replaces a stored 5 by 0.
    const struct {
        const char* text;
        double stored;
        bool changes;
        double value;
    } cases[] = {
        {"1.", 1, false, 0},  // typing on after a number stores nothing
        {"abc", 5, true, 0}, {"150", 100, true, 150}, {"100", 100, false, 0},
        {"-0", 0, false, 0}, {"1e2", 50, true, 100},
    };
    for (const auto& c : cases) {
        // No case yields -1, so finding it afterwards proves that the output was left untouched
        // when the edit reports no change.
        double value = -1;
        EXPECT_EQ(GaugeNumberEdit(c.text, c.stored, value), c.changes) << c.text;
        EXPECT_EQ(value, c.changes ? c.value : -1) << c.text;
    }
    EXPECT_EQ(SettingsRulesUtf8(GaugeNumberText(0)), "0");
    EXPECT_EQ(SettingsRulesUtf8(GaugeNumberText(12.5)), "12.5");
    // Large numbers are shown with an exponent, a form that GaugeLeadingNumber accepts when the
    // text is read again.
    EXPECT_EQ(SettingsRulesUtf8(GaugeNumberText(1e7)), "1e+07");
}

TEST(GaugeSettingsRulesTest, ClampsLimitsAndOffsets) {
    // From is held only from below and To only from above, the second argument being the limit. So
    // a From of 200 and a To of -50 both stay, and code using a band cannot rely on From being the
    // smaller one.
    EXPECT_EQ(GaugeBandFromValue(-5, 0), 0);
    EXPECT_EQ(GaugeBandFromValue(10, 0), 10);
    EXPECT_EQ(GaugeBandFromValue(200, 0), 200) << "From is not held by To or the maximum";
    EXPECT_EQ(GaugeBandToValue(150, 100), 100);
    EXPECT_EQ(GaugeBandToValue(-50, 100), -50);

    const struct {
        int typed;
        double stored;
    } needles[] = {{150, 100}, {-3, 0}, {0, 0}, {100, 100}, {42, 42}};
    for (const auto& c : needles) EXPECT_EQ(GaugeNeedlePercent(c.typed), c.stored) << c.typed;

    // The shown angle is the stored one plus 90, and the way back subtracts 90. Nothing wraps
    // around: a shown 360 is stored as 270, not as -90.
    EXPECT_EQ(GaugeArcStartShown(45), 135);
    EXPECT_EQ(GaugeArcStartShown(-90), 0);
    EXPECT_EQ(GaugeArcStartFromShown(0), -90);
    EXPECT_EQ(GaugeArcStartFromShown(360), 270);

    // Fractions are cut towards zero, so -12.9 gives -12. Values beyond the range of int stop at
    // its ends and NAN gives 0; a plain cast of such values would be undefined behaviour.
    const struct {
        double value;
        int shown;
    } spins[] = {{12.9, 12},       {-12.9, -12}, {NAN, 0},           {1e20, INT_MAX},
                 {-1e20, INT_MIN}, {99.999, 99}, {INFINITY, INT_MAX}};
    for (const auto& c : spins) EXPECT_EQ(GaugeSpinValue(c.value), c.shown) << c.value;
    // A plain conversion would turn -1 into 4294967295.
    EXPECT_EQ(GaugeUnsignedValue(-1), 0u);
    EXPECT_EQ(GaugeUnsignedValue(7), 7u);
}

TEST(GaugeSettingsRulesTest, JustificationItemsAndCodes) {
    // The two directions use different codes: items 0, 1 and 2 stand for 0, 1 and 4 horizontally,
    // but for 2, 3 and 4 vertically. Item -1, which wxWidgets reports when nothing is selected, is
    // treated like item 2.
    const struct {
        int item;
        int32_t horz, vert;
    } items[] = {{0, 0, 2}, {1, 1, 3}, {2, 4, 4}, {-1, 4, 4}};
    for (const auto& c : items) {
        EXPECT_EQ(GaugeHorzJustificationCode(c.item), c.horz) << c.item;
        EXPECT_EQ(GaugeVertJustificationCode(c.item), c.vert) << c.item;
    }
    // A code that the direction does not use is shown as item 2. The way back is therefore not
    // exact: a stored 7 appears as item 2, and storing that item gives 4.
    const struct {
        int32_t code;
        int horzItem, vertItem;
    } codes[] = {{0, 0, 2}, {1, 1, 2}, {2, 2, 0}, {3, 2, 1}, {4, 2, 2}, {7, 2, 2}, {-1, 2, 2}};
    for (const auto& c : codes) {
        EXPECT_EQ(GaugeHorzJustificationItem(c.code), c.horzItem) << c.code;
        EXPECT_EQ(GaugeVertJustificationItem(c.code), c.vertItem) << c.code;
    }
    EXPECT_EQ(GaugeMultiplierFromText("1000"), 1000u);
    EXPECT_EQ(GaugeMultiplierFromText("x"), 0u);
    EXPECT_EQ(SettingsRulesUtf8(GaugeMultiplierText(10000)), "10000");
}

// A digital gauge formats its value as text, the other types format it as a number, so a change
// across that border replaces the whole format, even one like V=%s! with text of its own. Going
// from a meter with %.2f to digital and back thus ends at %.0f. Changes between the other types
// leave the format alone, whatever it holds.
TEST(GaugeSettingsRulesTest, TheValueFormatFollowsChangesToAndFromDigital) {
    const struct {
        uint32_t from, to;
        const char* format;
        const char* after;
    } cases[] = {
        {kGaugeTypeDial, kGaugeTypeDigital, "%.0f", "%s"},
        {kGaugeTypeDigital, kGaugeTypeDial, "%s", "%.0f"},
        {kGaugeTypeDigital, kGaugeTypeBar, "V=%s!", "%.0f"},
        {kGaugeTypeAnalogMeter, kGaugeTypeDigital, "%.2f", "%s"},
        {kGaugeTypeDial, kGaugeTypeBar, "%.1f km", "%.1f km"},
        {kGaugeTypeBar, kGaugeTypeAnalogMeter, "abc", "abc"},
        {kGaugeTypeDigital, kGaugeTypeDigital, "%8s", "%8s"},  // chosen again: no change
    };
    for (const auto& c : cases) {
        GaugeInfo gauge = SettingsDefaultGauge();
        gauge.gauge_type = c.from;
        gauge.text_areas[kGaugeAreaValue].format = c.format;
        // The maximum area gets the same format, so a change that reached beyond the value area
        // would show.
        gauge.text_areas[kGaugeAreaValueMax].format = c.format;
        SetGaugeTypeAndValueFormat(gauge, c.to);
        EXPECT_EQ(gauge.gauge_type, c.to);
        EXPECT_EQ(SettingsRulesUtf8(gauge.text_areas[kGaugeAreaValue].format), c.after)
            << c.from << " to " << c.to;
        EXPECT_EQ(SettingsRulesUtf8(gauge.text_areas[kGaugeAreaValueMax].format), c.format)
            << "only the value area follows";
    }
}

TEST(GaugeSettingsRulesTest, HighlightsOnlyOneAreaOrNone) {
    GaugeInfo gauge = SettingsDefaultGauge();
    gauge.highlight_all_text_areas = true;
    // With all areas highlighted at the start, the call must switch the others off and not merely
    // switch area 3 on.
    for (bool& h : gauge.text_area_highlighted) h = true;
    HighlightOnlyGaugeTextArea(gauge, 3);
    for (int i = 0; i < kGaugeTextAreaCount; ++i)
        EXPECT_EQ(gauge.text_area_highlighted[i], i == 3) << i;
    EXPECT_TRUE(gauge.highlight_all_text_areas) << "Highlight All is its own check box";
    ClearGaugeHighlights(gauge);
    for (int i = 0; i < kGaugeTextAreaCount; ++i) EXPECT_FALSE(gauge.text_area_highlighted[i]);
    EXPECT_FALSE(gauge.highlight_all_text_areas);
}

class GaugeTemplateFileTest : public StreamFolderTest {
protected:
    // Adds nothing to the text, so these templates reach the loader as plain XML and not in the
    // block form that SaveGaugeTemplateFile writes.
    void WriteXml(const std::string& name, const std::string& xml) { WriteFile(name, xml); }
};

TEST_F(GaugeTemplateFileTest, ASavedTemplateIsABlockStreamThatLoadsBackEqual) {
    const GaugeInfo edited = SettingsEditedGauge();
    const std::string path = PathOf("edited.vgt");
    ASSERT_TRUE(SaveGaugeTemplateFile(path, edited));
    const std::string bytes = ReadFile("edited.vgt");
    // An ASSERT, because the checks below look at offsets up to 69 and substr throws when it
    // starts beyond the end.
    ASSERT_GT(bytes.size(), 200u);
    EXPECT_EQ(bytes.substr(0, 4), "KSTF");
    EXPECT_EQ(bytes.substr(64, 4), "KSTC");
    EXPECT_EQ(static_cast<uint8_t>(bytes[69]), 6) << "encoding 6";
    EXPECT_EQ(bytes.find("gauge_info"), std::string::npos) << "the XML is compressed";

    // Opens the file with the general XML loader first, so that the root's name and the place of
    // gauge_info are checked apart from the template reader. The root belongs to the document and
    // must not be used after the delete.
    XmlDocumentHandle document = LoadXmlDocument(path.c_str());
    ASSERT_NE(document, nullptr);
    XmlElementHandle root = XmlGetRootElement(document);
    EXPECT_STREQ(XmlGetElementName(root), "virtual_gauge_template");
    EXPECT_NE(XmlFindChildElement(root, "gauge_info"), nullptr);
    XmlDeleteDocument(document);

    // The target starts from the defaults, so the edited values can come only from the file.
    GaugeInfo loaded = SettingsDefaultGauge();
    ASSERT_TRUE(LoadGaugeTemplateFile(path, loaded));
    EXPECT_EQ(GaugeStoredText(loaded), GaugeStoredText(edited));
    EXPECT_EQ(SettingsRulesUtf8(loaded.parameter.unique_id), "SAE.RPM");
    EXPECT_FALSE(loaded.highlight_all_text_areas);
    EXPECT_FALSE(loaded.text_area_highlighted[2]);
    EXPECT_EQ(Names(), std::vector<std::string>{"edited.vgt"}) << "no temporary file is left";
}

TEST_F(GaugeTemplateFileTest, RootsInAnyCaseLoadAndAnEmptyRootGivesTheDefaults) {
    WriteXml("capitals.vgt",
             "<?xml version=\"1.0\"?><VIRTUAL_GAUGE_TEMPLATE><gauge_info>"
             "<range_maximum>8000</range_maximum></gauge_info></VIRTUAL_GAUGE_TEMPLATE>");
    // The target starts with edited values to show that a load falls back to the defaults and not
    // to what the gauge held before: the id SAE.RPM must be gone and the needle type back from 1
    // to 0. ReadGaugeInfoXml on its own would keep such records.
    GaugeInfo gauge = SettingsEditedGauge();
    ASSERT_TRUE(LoadGaugeTemplateFile(PathOf("capitals.vgt"), gauge));
    EXPECT_EQ(gauge.range_maximum, 8000);
    // A sparse gauge_info keeps the defaults of the records it leaves out.
    EXPECT_EQ(SettingsRulesUtf8(gauge.parameter.unique_id), "");
    EXPECT_EQ(gauge.needles[kGaugeNeedleMax].needle_type, 0u);

    WriteXml("empty.vgt", "<?xml version=\"1.0\"?><virtual_gauge_template/>");
    gauge = SettingsEditedGauge();
    // A template root without a gauge_info still counts as a template, so the load succeeds and
    // resets the gauge instead of leaving it as it was.
    ASSERT_TRUE(LoadGaugeTemplateFile(PathOf("empty.vgt"), gauge));
    EXPECT_EQ(GaugeStoredText(gauge), GaugeStoredText(SettingsDefaultGauge()));
}

TEST_F(GaugeTemplateFileTest, FilesThatAreNoTemplateChangeNothing) {
    ASSERT_TRUE(SaveGaugeTemplateFile(PathOf("whole.vgt"), SettingsDefaultGauge()));
    const std::string whole = ReadFile("whole.vgt");
    // Half of a real template keeps the correct start, so it has to be refused for what is missing
    // further on.
    WriteFile("truncated.vgt", whole.substr(0, whole.size() / 2));
    WriteXml("layout.vdl",
             "<?xml version=\"1.0\"?><virtual_dashboard_layout_file><virtual_dashboard_layout/>"
             "</virtual_dashboard_layout_file>");
    WriteFile("notes.txt", "gauge settings for the dyno run\n");
    WriteFile("nothing.vgt", "");
    // The names cover a cut template, well-formed XML with a different root, plain text, an empty
    // file and one that was not created at all.
    const char* const names[] = {"truncated.vgt", "layout.vdl", "notes.txt", "nothing.vgt",
                                 "missing.vgt"};
    for (const char* name : names) {
        GaugeInfo gauge = SettingsEditedGauge();
        EXPECT_FALSE(LoadGaugeTemplateFile(PathOf(name), gauge)) << name;
        EXPECT_EQ(GaugeStoredText(gauge), GaugeStoredText(SettingsEditedGauge())) << name;
        // The highlights are checked on their own, as a load that succeeds clears them and a
        // refused one must not.
        EXPECT_TRUE(gauge.highlight_all_text_areas) << name;
    }
}

TEST_F(GaugeTemplateFileTest, AFailedSaveKeepsThePreviousFile) {
    // The folder named missing does not exist, and the save reports failure rather than creating
    // it.
    EXPECT_FALSE(SaveGaugeTemplateFile(PathOf("missing/gauge.vgt"), SettingsDefaultGauge()));

    const std::string path = PathOf("gauge.vgt");
    ASSERT_TRUE(SaveGaugeTemplateFile(path, SettingsDefaultGauge()));
    const std::string previous = ReadFile("gauge.vgt");
    // A gauge whose template is far longer than the limit: texts compress poorly when random.
    GaugeInfo large = SettingsEditedGauge();
    for (int i = 0; i < kGaugeTextAreaCount; ++i) {
        wxString format;
        // Steps through the alphabet by 7, shifted by the area's index: area 0 starts A, H, O, V,
        // C and area 1 starts B, I, P. The remainder keeps the result within A to Z.
        for (int k = 0; k < 400; ++k) format += wxString::Format("%c", 'A' + (k * 7 + i) % 26);
        large.text_areas[i].format = format;
    }
    // The limit of 200 bytes lies below the size that the first template test demands of a saved
    // file, so the write breaks off partway. The helper's 0 stands for a save that returned false,
    // not for success.
    EXPECT_EQ(SaveWithFileSizeLimit([&] { return SaveGaugeTemplateFile(path, large); }, 200), 0)
        << "the limited save answered failure";
    EXPECT_EQ(ReadFile("gauge.vgt"), previous);
    EXPECT_EQ(Names(), std::vector<std::string>{"gauge.vgt"}) << "no temporary file is left";

    // The same gauge saves without the limit, which shows that the limit caused the failure above
    // and that a good save does replace an existing file.
    ASSERT_TRUE(SaveGaugeTemplateFile(path, large));
    EXPECT_NE(ReadFile("gauge.vgt"), previous);
}

}  // namespace
