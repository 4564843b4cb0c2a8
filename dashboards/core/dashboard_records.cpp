/*
 * Moves the dashboard records between memory and XML and maps stored font codes to the toolkit's
 * numbers. The text area functions sit on top: they handle their plain fields themselves and pass
 * the rectangle, colour and font to the smaller readers and writers through wrapper elements. A
 * reader and its writer are tied together only by the child names, so a name has to change in
 * both. What a missing element does differs: colours and integer rectangles are zeroed, while
 * fonts, parameters and text areas keep their values.
 */
#include "dashboards/core/dashboard_records.h"

#include <cmath>

#include "base/xml/xml_helper_api.h"

namespace {

// The toolkit's weights and styles that the stored legacy codes stand for.
constexpr int kRecordsWeightNormal = 400;
constexpr int kRecordsWeightLight = 300;
constexpr int kRecordsWeightBold = 700;
constexpr int32_t kRecordsStoredNormal = 90;
constexpr int32_t kRecordsStoredLight = 91;
constexpr int32_t kRecordsStoredBold = 92;
// The same number as the normal weight but a separate code, since style and weight are stored in
// different children.
constexpr int32_t kRecordsStyleNormal = 90;
constexpr int32_t kRecordsStyleItalic = 93;
constexpr int32_t kRecordsStyleSlant = 94;

// Integers travel as unsigned 32-bit values, and this cast restores the sign: 4294967291 becomes
// -5.
int32_t RecordsGetInt(XmlElementHandle parent, const char* name) {
    return static_cast<int32_t>(XmlGetChildUInt32(parent, name));
}

// Counterpart of RecordsGetInt: -5 is written as 4294967291, so negative positions survive a save
// and a load.
void RecordsSetInt(XmlElementHandle parent, const char* name, int32_t value) {
    XmlSetChildUInt32(parent, name, static_cast<uint32_t>(value));
}

// FromUTF8 yields an empty string when the bytes are not valid UTF-8.
wxString RecordsGetText(XmlElementHandle parent, const char* name) {
    return wxString::FromUTF8(XmlGetChildText(parent, name));
}

void RecordsSetText(XmlElementHandle parent, const char* name, const wxString& text) {
    XmlSetChildText(parent, name, text.utf8_str());
}

bool RecordsGetBool(XmlElementHandle parent, const char* name) {
    return XmlGetChildBool(parent, name) != 0;
}

void RecordsSetBool(XmlElementHandle parent, const char* name, bool value) {
    XmlSetChildBool(parent, name, value ? 1 : 0);
}

}  // namespace

// The legacy codes have to be matched before the range test, because 90 to 92 also lie within 1 to
// 1000: a stored 91 means light (300), not a weight of 91.
int FontWeightFromStored(int32_t stored) {
    switch (stored) {
        case kRecordsStoredNormal: return kRecordsWeightNormal;
        case kRecordsStoredLight: return kRecordsWeightLight;
        case kRecordsStoredBold: return kRecordsWeightBold;
        default: break;
    }
    if (stored >= 1 && stored <= 1000) return stored;
    return kRecordsWeightNormal;
}

// There is no range check here: a weight of 1200 is stored as 1200 and becomes 400 only when
// FontWeightFromStored reads it.
int32_t StoredFontWeight(int weight) {
    switch (weight) {
        case kRecordsWeightNormal: return kRecordsStoredNormal;
        case kRecordsWeightLight: return kRecordsStoredLight;
        case kRecordsWeightBold: return kRecordsStoredBold;
        default: return weight;
    }
}

// Italic and slant stay distinct; the default 0 of a new DashboardFont gives normal.
int FontStyleFromStored(int32_t stored) {
    if (stored == kRecordsStyleItalic || stored == kRecordsStyleSlant) return stored;
    return kRecordsStyleNormal;
}

void ReadColorXml(XmlElementHandle parent, DashColor& color) {
    XmlElementHandle element = XmlFindChildElement(parent, "color_rgb");
    // A missing element finds no children: every channel reads 0, black.
    color.red = static_cast<uint8_t>(XmlGetChildUInt32(element, "red") & 0xFF);
    // The mask wraps instead of clamping: 300 becomes 44, not 255.
    color.green = static_cast<uint8_t>(XmlGetChildUInt32(element, "green") & 0xFF);
    color.blue = static_cast<uint8_t>(XmlGetChildUInt32(element, "blue") & 0xFF);
}

void WriteColorXml(XmlElementHandle parent, const DashColor& color) {
    XmlElementHandle element = XmlCreateElement("color_rgb");
    XmlSetChildUInt32(element, "red", color.red);
    XmlSetChildUInt32(element, "green", color.green);
    XmlSetChildUInt32(element, "blue", color.blue);
    XmlLinkChildElement(parent, element);
}

// There is no early return for a missing element, so the previous values are overwritten with 0
// and not kept.
void ReadRectXml(XmlElementHandle parent, DashRect& rect) {
    XmlElementHandle element = XmlFindChildElement(parent, "rect");
    rect.x = RecordsGetInt(element, "x");
    rect.y = RecordsGetInt(element, "y");
    rect.width = RecordsGetInt(element, "width");
    rect.height = RecordsGetInt(element, "height");
}

void WriteRectXml(XmlElementHandle parent, const DashRect& rect) {
    XmlElementHandle element = XmlCreateElement("rect");
    RecordsSetInt(element, "x", rect.x);
    RecordsSetInt(element, "y", rect.y);
    RecordsSetInt(element, "width", rect.width);
    RecordsSetInt(element, "height", rect.height);
    XmlLinkChildElement(parent, element);
}

// Takes the wrapper itself, not its parent, so the caller looks the wrapper up first. That is how
// a missing wrapper, which keeps the rectangle, is told from an empty one, which zeroes it.
void ReadRectDoubleXml(XmlElementHandle wrapper, DashRectDouble& rect) {
    if (wrapper == nullptr) return;
    XmlElementHandle element = XmlFindChildElement(wrapper, "rect");
    // Truncation moves negative values up, so -3.7 reads as -3.
    rect.x = std::trunc(XmlGetChildDouble(element, "x"));
    rect.y = std::trunc(XmlGetChildDouble(element, "y"));
    rect.width = std::trunc(XmlGetChildDouble(element, "width"));
    rect.height = std::trunc(XmlGetChildDouble(element, "height"));
}

// Writes the fraction in full; it is dropped on reading, so a width of 12.5 comes back as 12 after
// a save and a load.
void WriteRectDoubleXml(XmlElementHandle parent, const DashRectDouble& rect) {
    XmlElementHandle element = XmlCreateElement("rect");
    XmlSetChildDouble(element, "x", rect.x);
    XmlSetChildDouble(element, "y", rect.y);
    XmlSetChildDouble(element, "width", rect.width);
    XmlSetChildDouble(element, "height", rect.height);
    XmlLinkChildElement(parent, element);
}

// The wrapper is linked while still empty, the reverse of the record writers, so the handle
// returned already belongs to the tree and the caller must not delete it.
XmlElementHandle AppendMemberXml(XmlElementHandle parent, const char* member) {
    XmlElementHandle wrapper = XmlCreateElement(member);
    if (XmlLinkChildElement(parent, wrapper) != nullptr) return wrapper;
    // An unlinked wrapper has no parent to free it, so it is deleted here and null is returned in
    // place of the dead handle.
    XmlDeleteElement(wrapper);
    return nullptr;
}

// Two lookups, first the wrapper, then color_rgb inside it. A missing wrapper passes null on to
// ReadColorXml, which sets black and does not keep the old colour.
void ReadColorMemberXml(XmlElementHandle parent, const char* member, DashColor& color) {
    ReadColorXml(XmlFindChildElement(parent, member), color);
}

void WriteColorMemberXml(XmlElementHandle parent, const char* member, const DashColor& color) {
    WriteColorXml(AppendMemberXml(parent, member), color);
}

// All or nothing: without the element the font stays as it was, but once it is found every field
// is assigned.
void ReadFontXml(XmlElementHandle parent, DashboardFont& font) {
    XmlElementHandle element = XmlFindChildElement(parent, "dashboard_font");
    if (element == nullptr) return;
    font.face_name = RecordsGetText(element, "face_name");
    font.font_size = RecordsGetInt(element, "font_size");
    ReadColorMemberXml(element, "font_color", font.font_color);
    // Style and weight are kept as raw stored codes. Callers convert them with FontStyleFromStored
    // and FontWeightFromStored, so loading and saving again writes the same numbers.
    font.font_style = RecordsGetInt(element, "font_style");
    font.font_weight = RecordsGetInt(element, "font_weight");
    font.is_underline = RecordsGetBool(element, "is_underline");
}

void WriteFontXml(XmlElementHandle parent, const DashboardFont& font) {
    XmlElementHandle element = XmlCreateElement("dashboard_font");
    RecordsSetText(element, "face_name", font.face_name);
    RecordsSetInt(element, "font_size", font.font_size);
    WriteColorMemberXml(element, "font_color", font.font_color);
    RecordsSetInt(element, "font_style", font.font_style);
    RecordsSetInt(element, "font_weight", font.font_weight);
    RecordsSetBool(element, "is_underline", font.is_underline);
    XmlLinkChildElement(parent, element);
}

void ReadParameterXml(XmlElementHandle parent, DashboardParameter& parameter) {
    XmlElementHandle element = XmlFindChildElement(parent, "dashboard_parameter");
    if (element == nullptr) return;
    parameter.unique_id = RecordsGetText(element, "unique_id");
    // Kept as a number and not reduced to a bool, so a value such as 2 counts as English and is
    // still written back as 2.
    parameter.unit_system = RecordsGetInt(element, "unit_system");
}

void WriteParameterXml(XmlElementHandle parent, const DashboardParameter& parameter) {
    XmlElementHandle element = XmlCreateElement("dashboard_parameter");
    RecordsSetText(element, "unique_id", parameter.unique_id);
    RecordsSetInt(element, "unit_system", parameter.unit_system);
    XmlLinkChildElement(parent, element);
}

void ReadTextAreaXml(XmlElementHandle parent, DashboardTextArea& area) {
    XmlElementHandle element = XmlFindChildElement(parent, "dashboard_text_area");
    if (element == nullptr) return;
    area.active = RecordsGetBool(element, "active");
    // A missing area wrapper keeps the current rectangle, whereas a missing background_color below
    // turns the colour black.
    ReadRectDoubleXml(XmlFindChildElement(element, "area"), area.area);
    area.horz_justification = RecordsGetInt(element, "horz_justification");
    area.vert_justification = RecordsGetInt(element, "vert_justification");
    area.min_digits = RecordsGetInt(element, "min_digits");
    area.format = RecordsGetText(element, "format");
    area.transparent_background = RecordsGetBool(element, "transparent_background");
    ReadColorMemberXml(element, "background_color", area.background_color);
    area.auto_size_font = RecordsGetBool(element, "auto_size_font");
    area.rotation_angle = XmlGetChildDouble(element, "rotation_angle");
    // Without font_info, null goes down to ReadFontXml, which finds no dashboard_font and leaves
    // the font alone.
    ReadFontXml(XmlFindChildElement(element, "font_info"), area.font_info);
}

void WriteTextAreaXml(XmlElementHandle parent, const DashboardTextArea& area) {
    XmlElementHandle element = XmlCreateElement("dashboard_text_area");
    RecordsSetBool(element, "active", area.active);
    // Gives the nesting area > rect that ReadTextAreaXml expects; the font below is nested as
    // font_info > dashboard_font.
    WriteRectDoubleXml(AppendMemberXml(element, "area"), area.area);
    RecordsSetInt(element, "horz_justification", area.horz_justification);
    RecordsSetInt(element, "vert_justification", area.vert_justification);
    RecordsSetInt(element, "min_digits", area.min_digits);
    RecordsSetText(element, "format", area.format);
    RecordsSetBool(element, "transparent_background", area.transparent_background);
    WriteColorMemberXml(element, "background_color", area.background_color);
    RecordsSetBool(element, "auto_size_font", area.auto_size_font);
    XmlSetChildDouble(element, "rotation_angle", area.rotation_angle);
    WriteFontXml(AppendMemberXml(element, "font_info"), area.font_info);
    // Linked last, so the parent receives the finished subtree.
    XmlLinkChildElement(parent, element);
}
