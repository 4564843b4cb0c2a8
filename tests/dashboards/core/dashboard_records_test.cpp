// The shared records of the dashboard items: what their readers make of stored elements, the
// form their writers give them, round trips through a printed document, and the font codes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/xml/xml_helper_api.h"
#include "dashboards/core/dashboard_records.h"
#include "tests/session/core/session_core_fixture.h"

namespace {

using sessiontest::ChildNames;
using sessiontest::ElementLines;
using sessiontest::XmlDoc;

// Checks how colours, rectangles, fonts, parameters and text areas travel between their structs
// and XML elements, and how stored font codes map to the toolkit's. Most reader tests start from a
// target already filled with other values, so that a field reset by the reader can be told from
// one left alone. Writer tests compare the exact list of elements, and round trips print the
// document and parse it again before reading. The records differ in what a missing element means:
// a colour or integer rectangle becomes zero, while a font, parameter, text area or percent
// rectangle keeps what it had.
std::string RecordsUtf8(const wxString& text) { return std::string(text.utf8_str()); }

// Parsed from the text; the test fails when it does not parse.
std::unique_ptr<XmlDoc> RecordsParse(const std::string& text) {
    // A non-fatal check is used because the function returns a value, so after a failed parse the
    // caller still receives the document, with a null root.
    auto doc = std::make_unique<XmlDoc>(text.c_str());
    EXPECT_NE(nullptr, doc->Root()) << text;
    return doc;
}

// The sample serves both as something to write and as the earlier content of a target that a
// reader must keep or overwrite. The face name holds a two-byte UTF-8 character, so a lost
// encoding would show up in the comparisons.
DashboardFont RecordsSampleFont() {
    DashboardFont font;
    font.face_name = wxString::FromUTF8("Z\xC3\xBCndung Sans");
    font.font_size = 14;
    font.font_color = {10, 20, 30};
    font.font_style = 93;
    font.font_weight = 92;
    font.is_underline = true;
    return font;
}

// Compares field by field, so a failure names the field that differs, and where tells which case
// it belongs to.
void RecordsExpectSameFont(const DashboardFont& expected, const DashboardFont& actual,
                           const std::string& where) {
    EXPECT_EQ(RecordsUtf8(expected.face_name), RecordsUtf8(actual.face_name)) << where;
    EXPECT_EQ(expected.font_size, actual.font_size) << where;
    EXPECT_EQ(expected.font_color, actual.font_color) << where;
    EXPECT_EQ(expected.font_style, actual.font_style) << where;
    EXPECT_EQ(expected.font_weight, actual.font_weight) << where;
    EXPECT_EQ(expected.is_underline, actual.is_underline) << where;
}

// The tests rely on these values being unlike what a reader gives for missing children: the angle
// is 30.5 rather than 0, the flags are set and the format is not empty.
DashboardTextArea RecordsSampleArea() {
    DashboardTextArea area;
    area.active = true;
    area.area = {10, 20, 50, 30};
    area.horz_justification = 1;
    area.vert_justification = 3;
    area.min_digits = 4;
    area.format = "%5.1f km/h";
    area.transparent_background = true;
    area.background_color = {200, 100, 50};
    area.auto_size_font = true;
    area.rotation_angle = 30.5;
    area.font_info = RecordsSampleFont();
    return area;
}

// A channel is cut to its low byte, not clamped: 300 becomes 300 - 256 = 44, 256 becomes 0 and 511
// becomes 255.
TEST(DashColorXmlTest, ChannelsKeepTheirLowEightBitsAndAMissingRecordIsBlack) {
    const struct {
        const char* name;
        std::string inside;
        DashColor expected;
    } cases[] = {
        {"in range",
         "<color_rgb><red>1</red><green>128</green><blue>255</blue></color_rgb>",
         {1, 128, 255}},
        {"past 255",
         "<color_rgb><red>300</red><green>256</green><blue>511</blue></color_rgb>",
         {44, 0, 255}},
        {"missing child", "<color_rgb><red>9</red><blue>7</blue></color_rgb>", {9, 0, 7}},
        {"no color_rgb", "<colour><red>9</red></colour>", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto doc = RecordsParse("<parent>" + c.inside + "</parent>");
        // Starting from a colour that is not black shows that the reader resets it when color_rgb
        // is missing, and also resets a single missing channel.
        DashColor color = {5, 6, 7};
        ReadColorXml(doc->Root(), color);
        EXPECT_EQ(c.expected, color) << c.name;
    }
}

TEST(DashRectXmlTest, IntegerRectangleDefaultsToZero) {
    auto doc = RecordsParse(
        "<parent><rect><x>5</x><y>6</y><width>70</width></rect><other><rect><x>1</x></rect>"
        "</other></parent>");
    // The old height 4 must not survive: the record has no height child, so the reader gives 0.
    DashRect rect = {1, 2, 3, 4};
    ReadRectXml(doc->Root(), rect);
    EXPECT_EQ((DashRect{5, 6, 70, 0}), rect);
    // The lookup finds no such element, and reading from that result still has to zero the whole
    // rectangle.
    ReadRectXml(XmlFindChildElement(doc->Root(), "missing"), rect);
    EXPECT_EQ(DashRect{}, rect);
}

// Each value loses its fraction toward zero, so 7.99 gives 7 and -3.7 gives -3, not -4. Once the
// wrapper is there, a missing rect or child counts as 0; without the wrapper the target keeps its
// fractions.
TEST(DashRectXmlTest, PercentRectangleIsTruncatedAndNeedsItsWrapper) {
    const struct {
        const char* name;
        const char* wrapper;  // null: no wrapper at all
        DashRectDouble expected;
    } cases[] = {
        {"fractions cut toward zero",
         "<area><rect><x>12.5</x><y>7.99</y><width>-3.7</width><height>50</height></rect></area>",
         {12, 7, -3, 50}},
        {"missing child", "<area><rect><x>1.5</x><height>2</height></rect></area>", {1, 0, 0, 2}},
        {"wrapper without rect", "<area><rect_double><x>8</x></rect_double></area>", {0, 0, 0, 0}},
        {"no wrapper", nullptr, {1.5, 2.5, 3.5, 4.5}},
    };
    for (const auto& c : cases) {
        // The rect with x 99 lies beside the wrapper, as a decoy: if the reader looked in the
        // parent, 99 would turn up in the result.
        auto doc = RecordsParse(std::string("<parent>") + (c.wrapper ? c.wrapper : "") +
                                "<rect><x>99</x></rect></parent>");
        DashRectDouble rect = {1.5, 2.5, 3.5, 4.5};
        ReadRectDoubleXml(XmlFindChildElement(doc->Root(), "area"), rect);
        EXPECT_EQ(c.expected, rect) << c.name;
    }
}

// The outer elements carry other values than the inner ones, 45 against 30 for the angle and 9
// against 2000000000 for the digits, so each check also shows which level was read.
TEST(DashTextAreaXmlTest, EveryChildIsReadFromInsideTheTextArea) {
    // The item's own children of the same names (here rotation_angle and format) are not the
    // area's.
    auto doc = RecordsParse(
        "<item><rotation_angle>45</rotation_angle><format>outer</format><min_digits>9</min_digits>"
        "<dashboard_text_area><active>yes</active><rotation_angle>30</rotation_angle>"
        "<min_digits>2000000000</min_digits><format>%d rpm</format>"
        "<horz_justification>1</horz_justification><vert_justification>3</vert_justification>"
        "<transparent_background>true</transparent_background>"
        "<auto_size_font>yes</auto_size_font></dashboard_text_area></item>");
    // The target starts as the sample, which makes the fields kept by the reader visible next to
    // those it replaces.
    DashboardTextArea area = RecordsSampleArea();
    // The cache gets recognisable content because the reader has to leave it untouched, even
    // though the text area around it changes.
    area.cache.valid = true;
    area.cache.text = "cached";
    area.cache.width = 7;
    ReadTextAreaXml(doc->Root(), area);
    EXPECT_TRUE(area.active);
    EXPECT_EQ(30, area.rotation_angle);
    EXPECT_EQ(2000000000, area.min_digits) << "kept as read; the measuring text bounds its use";
    EXPECT_EQ("%d rpm", RecordsUtf8(area.format));
    EXPECT_EQ(1, area.horz_justification);
    EXPECT_EQ(3, area.vert_justification);
    // The sample had this flag set, so the stored "true" actively turned it off.
    EXPECT_FALSE(area.transparent_background) << "only \"yes\" is true";
    EXPECT_TRUE(area.auto_size_font);
    // Missing area and font_info keep theirs; a missing background_color is black.
    EXPECT_EQ(RecordsSampleArea().area, area.area);
    RecordsExpectSameFont(RecordsSampleFont(), area.font_info, "no font_info");
    // Unlike the area and the font, the background colour does not keep its old 200, 100, 50 when
    // its element is absent.
    EXPECT_EQ(DashColor{}, area.background_color);
    // The render cache is not the reader's.
    EXPECT_TRUE(area.cache.valid);
    EXPECT_EQ("cached", RecordsUtf8(area.cache.text));
    EXPECT_EQ(7, area.cache.width);

    // The same item without the area element: nothing changes, the outer values unread.
    auto other = RecordsParse("<item><rotation_angle>45</rotation_angle></item>");
    DashboardTextArea kept = RecordsSampleArea();
    // The item has no dashboard_text_area child, so the reader must return without touching the
    // sample values.
    ReadTextAreaXml(other->Root(), kept);
    EXPECT_EQ(30.5, kept.rotation_angle);
    EXPECT_EQ(4, kept.min_digits);

    // An area without rotation_angle reads 0, whatever its parent holds.
    auto upright =
        RecordsParse("<item><rotation_angle>45</rotation_angle><dashboard_text_area/></item>");
    // The same target is read again. This time an empty text area exists, so the sample's angle,
    // flag and format are reset instead of kept.
    ReadTextAreaXml(upright->Root(), kept);
    EXPECT_EQ(0, kept.rotation_angle);
    EXPECT_FALSE(kept.active);
    EXPECT_EQ("", RecordsUtf8(kept.format));
}

TEST(DashTextAreaXmlTest, WrittenFormHasTheWrappersInOrder) {
    XmlDoc doc;
    XmlElementHandle root = XmlCreateRootElement(doc.Handle(), "item");
    DashboardTextArea area = RecordsSampleArea();
    // Mixing whole and fractional numbers shows both written forms: 12.5 becomes "12.500000" with
    // six decimals, while 0 and 100 are written without a decimal point.
    area.area = {12.5, 0, 33.25, 100};
    WriteTextAreaXml(root, area);
    const std::vector<std::string> expected = {
        "dashboard_text_area=",
        "dashboard_text_area/active=yes",
        "dashboard_text_area/area=",
        "dashboard_text_area/area/rect=",
        "dashboard_text_area/area/rect/x=12.500000",
        "dashboard_text_area/area/rect/y=0",
        "dashboard_text_area/area/rect/width=33.250000",
        "dashboard_text_area/area/rect/height=100",
        "dashboard_text_area/horz_justification=1",
        "dashboard_text_area/vert_justification=3",
        "dashboard_text_area/min_digits=4",
        "dashboard_text_area/format=%5.1f km/h",
        "dashboard_text_area/transparent_background=yes",
        "dashboard_text_area/background_color=",
        "dashboard_text_area/background_color/color_rgb=",
        "dashboard_text_area/background_color/color_rgb/red=200",
        "dashboard_text_area/background_color/color_rgb/green=100",
        "dashboard_text_area/background_color/color_rgb/blue=50",
        "dashboard_text_area/auto_size_font=yes",
        "dashboard_text_area/rotation_angle=30.500000",
        "dashboard_text_area/font_info=",
        "dashboard_text_area/font_info/dashboard_font=",
        "dashboard_text_area/font_info/dashboard_font/face_name=Z\xC3\xBCndung Sans",
        "dashboard_text_area/font_info/dashboard_font/font_size=14",
        "dashboard_text_area/font_info/dashboard_font/font_color=",
        "dashboard_text_area/font_info/dashboard_font/font_color/color_rgb=",
        "dashboard_text_area/font_info/dashboard_font/font_color/color_rgb/red=10",
        "dashboard_text_area/font_info/dashboard_font/font_color/color_rgb/green=20",
        "dashboard_text_area/font_info/dashboard_font/font_color/color_rgb/blue=30",
        "dashboard_text_area/font_info/dashboard_font/font_style=93",
        "dashboard_text_area/font_info/dashboard_font/font_weight=92",
        "dashboard_text_area/font_info/dashboard_font/is_underline=yes",
    };
    // ElementLines gives one "path=value" line per element in document order, so this comparison
    // fixes the names, the nesting, the order and the number forms together.
    EXPECT_EQ(expected, ElementLines(root));
}

// Writing keeps the fractions of the rectangle and reading drops them, so a stored area loses
// precision on the way back while the other fields return unchanged.
TEST(DashTextAreaXmlTest, RoundTripKeepsEveryStoredFieldAndCutsTheRectangle) {
    // Weights as stored: 0 (none given), the legacy bold 92, a plain number, and the toolkit's
    // normal weight in its stored form.
    const int32_t weights[] = {0, 92, 700, StoredFontWeight(400)};
    for (int32_t weight : weights) {
        DashboardTextArea written = RecordsSampleArea();
        // Each side has a different fraction, and 20.75 and 12.5 would go up if the reader
        // rounded: the expected result is 12, 20, 50 and 30.
        written.area = {12.5, 20.75, 50, 30.2};
        written.font_info.font_weight = weight;
        XmlDoc doc;
        XmlElementHandle root = XmlCreateRootElement(doc.Handle(), "item");
        WriteTextAreaXml(root, written);
        // The document is printed and parsed again, so the check covers the text form and not just
        // the tree the writer built.
        const std::unique_ptr<XmlDoc> reparsed = doc.Reparsed();

        // A new text area is used for each weight, so nothing from the previous pass can hide a
        // field that was not read.
        DashboardTextArea read;
        ReadTextAreaXml(reparsed->Root(), read);
        const std::string where = "weight " + std::to_string(weight);
        EXPECT_EQ((DashRectDouble{12, 20, 50, 30}), read.area) << where;
        EXPECT_EQ(written.active, read.active) << where;
        EXPECT_EQ(written.horz_justification, read.horz_justification) << where;
        EXPECT_EQ(written.vert_justification, read.vert_justification) << where;
        EXPECT_EQ(written.min_digits, read.min_digits) << where;
        EXPECT_EQ(RecordsUtf8(written.format), RecordsUtf8(read.format)) << where;
        EXPECT_EQ(written.transparent_background, read.transparent_background) << where;
        EXPECT_EQ(written.background_color, read.background_color) << where;
        EXPECT_EQ(written.auto_size_font, read.auto_size_font) << where;
        // The angle passes through as 30.5; the cut to whole numbers applies to the rectangle
        // alone.
        EXPECT_EQ(written.rotation_angle, read.rotation_angle) << where;
        RecordsExpectSameFont(written.font_info, read.font_info, where);
    }
    // The last weight in the loop went through this function, and this line pins the number it
    // stood for.
    EXPECT_EQ(90, StoredFontWeight(400));
}

// There are two levels of absence: without a dashboard_font element the font is left alone, but an
// element that is present replaces the whole font, and its missing children fall back to the
// values of a new DashboardFont.
TEST(DashFontXmlTest, MissingRecordKeepsTheFontAndMissingChildrenAreEmpty) {
    auto doc =
        RecordsParse("<parent><font_info><dashboard_font><font_size>11</font_size></dashboard_font>"
                     "</font_info></parent>");
    DashboardFont font = RecordsSampleFont();
    ReadFontXml(doc->Root(), font);  // the record sits in the wrapper, not in the parent
    RecordsExpectSameFont(RecordsSampleFont(), font, "no dashboard_font");

    ReadFontXml(XmlFindChildElement(doc->Root(), "font_info"), font);
    // The expected font is a new one with just the size set, so the sample's face, colour, style,
    // weight and underline must all have been dropped.
    DashboardFont expected;
    expected.font_size = 11;
    RecordsExpectSameFont(expected, font, "only font_size");
}

// As with the font, a parameter without its own dashboard_parameter element stays as it was.
TEST(DashParameterXmlTest, RoundTripAndMissingRecord) {
    XmlDoc doc;
    XmlElementHandle root = XmlCreateRootElement(doc.Handle(), "parameter");
    DashboardParameter written;
    written.unique_id = "SAE.VSS";
    written.unit_system = 1;
    WriteParameterXml(root, written);
    EXPECT_EQ(
        (std::vector<std::string>{"dashboard_parameter=", "dashboard_parameter/unique_id=SAE.VSS",
                                  "dashboard_parameter/unit_system=1"}),
        ElementLines(root));

    DashboardParameter read;
    // The reparsed document is a temporary that lives until the end of this statement, long enough
    // for the read. Keeping its root for a later line would leave a dangling handle.
    ReadParameterXml(doc.Reparsed()->Root(), read);
    EXPECT_EQ("SAE.VSS", RecordsUtf8(read.unique_id));
    EXPECT_EQ(1, read.unit_system);

    // The unique_id sits directly in the parent instead of inside dashboard_parameter, so the
    // reader must not take it.
    auto empty = RecordsParse("<parameter><unique_id>X.Y</unique_id></parameter>");
    ReadParameterXml(empty->Root(), read);
    EXPECT_EQ("SAE.VSS", RecordsUtf8(read.unique_id));
    EXPECT_EQ(1, read.unit_system);
}

// Writers add a new element on each call and neither replace nor merge, so calling one twice on
// the same parent leaves two records.
TEST(DashRecordsXmlTest, WritersAppendBesideElementsOfTheSameName) {
    XmlDoc doc;
    XmlElementHandle root = XmlCreateRootElement(doc.Handle(), "item");
    WriteColorXml(root, {1, 2, 3});
    WriteColorXml(root, {4, 5, 6});
    WriteRectXml(root, {-1, 2, 3, 4});
    // The percent rectangle is also written as a plain rect element, the same name the integer
    // rectangle uses. Its own reader expects it inside an area wrapper, which is what tells the
    // two apart.
    WriteRectDoubleXml(root, {0.5, 1, 2, 3});
    DashboardParameter parameter;
    WriteParameterXml(root, parameter);
    WriteParameterXml(root, parameter);
    WriteFontXml(root, RecordsSampleFont());
    WriteTextAreaXml(root, RecordsSampleArea());
    EXPECT_EQ((std::vector<std::string>{"color_rgb", "color_rgb", "rect", "rect",
                                        "dashboard_parameter", "dashboard_parameter",
                                        "dashboard_font", "dashboard_text_area"}),
              ChildNames(root));
    // Readers take the first; a negative integer survives its unsigned form.
    DashColor color;
    ReadColorXml(root, color);
    EXPECT_EQ((DashColor{1, 2, 3}), color);
    DashRect rect;
    // The first rect is the integer one, so the percent rectangle written after it does not affect
    // the result. Reading from the reparsed text also covers the printed form of -1.
    ReadRectXml(doc.Reparsed()->Root(), rect);
    EXPECT_EQ((DashRect{-1, 2, 3, 4}), rect);
}

// Stored weights mix two scales: 90, 91 and 92 stand for 400, 300 and 700, and other numbers from
// 1 to 1000 are taken as the weight itself. Values outside that range, such as -5, 0 and 1001,
// read as 400.
TEST(DashFontCodesTest, StoredWeightsAndStylesToTheToolkitsAndBack) {
    const struct {
        int32_t stored;
        int weight;
    } weights[] = {{90, 400}, {91, 300},  {92, 700},    {0, 400},   {-5, 400},
                   {1, 1},    {550, 550}, {1000, 1000}, {1001, 400}};
    for (const auto& c : weights) EXPECT_EQ(c.weight, FontWeightFromStored(c.stored)) << c.stored;

    // The three weights that have a code are stored as that code and the others as plain numbers,
    // so 400 becomes 90 while 550 stays 550.
    const struct {
        int weight;
        int32_t stored;
    } stored[] = {{400, 90}, {300, 91}, {700, 92}, {100, 100}, {550, 550}, {900, 900}};
    for (const auto& c : stored) {
        EXPECT_EQ(c.stored, StoredFontWeight(c.weight)) << c.weight;
        // The way back has to end at the same weight. This holds for the listed ones; a plain
        // weight of 90, 91 or 92 would be read as a code.
        EXPECT_EQ(c.weight, FontWeightFromStored(StoredFontWeight(c.weight))) << c.weight;
    }

    const struct {
        int32_t stored;
        int style;
    } styles[] = {{90, 90}, {93, 93}, {94, 94}, {0, 90}, {91, 90}, {92, 90}, {95, 90}};
    // The styles 90, 93 and 94 pass through, and the other values tried here, among them the
    // weight codes 91 and 92, fall back to 90.
    for (const auto& c : styles) EXPECT_EQ(c.style, FontStyleFromStored(c.stored)) << c.stored;
}

}  // namespace
