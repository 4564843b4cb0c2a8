/*
 * Puts a caption or a live value through a checked format and turns the result into glyph
 * outlines, either painted or handed back as a path. Draw and CreatePath both ask WhatIsShown for
 * the source, then go through the matching ...At method to DrawString or BuildStringPath. The
 * ...At methods also take a position from outside, so another object can reuse this text's format,
 * font and colours for its labels. Changes set the dirty mark and DrawString clears it once the
 * text is painted.
 */
#include "vector/core/vector_text.h"

#include <wx/intl.h>

#include <cstring>

#include "base/numeric_helpers.h"
#include "base/xml/xml_helper_api.h"
#include "base/xml/xml_settings_node.h"
#include "graphics/path_helpers.h"
#include "vector/core/vector_xml.h"

namespace {

constexpr double kTextRadians = 0.017453292519943295;

bool TextIsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips up to two digits; false when a third follows.
bool TextSkipShortNumber(const char*& p) {
    // No digits at all is accepted as well, so "%f" and "%.f" both pass. On success p stands on
    // the first character that is not a digit.
    int digits = 0;
    while (TextIsDigit(*p)) {
        if (++digits > 2) return false;
        ++p;
    }
    return true;
}

bool TextSameBytes(const BaseString& a, const BaseString& b) {
    // The lengths are compared first, so memcmp does not read beyond the shorter string.
    return a.Length() == b.Length() && std::memcmp(a.c_str(), b.c_str(), a.Length()) == 0;
}

}  // namespace

bool ZandelFormatFits(const BaseString& format, bool number) {
    // "%5.1lf km" passes for a number: width 5, precision 1, the "l" skipped, then "f". "%d" and
    // "%*f" fail, because neither "d" nor "*" is among the accepted kinds. A string without a
    // conversion passes too.
    int conversions = 0;
    for (const char* p = format.c_str(); *p != '\0'; ++p) {
        if (*p != '%') continue;
        ++p;
        // p is on the second "%" here and the loop steps past it, so "%%" does not count as a
        // conversion.
        if (*p == '%') continue;
        // Only one argument is passed to Format, so a second conversion would read one that is not
        // there.
        if (++conversions > 1) return false;
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) ++p;
        if (!TextSkipShortNumber(p)) return false;
        if (*p == '.') {
            ++p;
            if (!TextSkipShortNumber(p)) return false;
        }
        // An "l" changes nothing for a double, but "%ls" would expect a wide string, so it is
        // refused for texts.
        if (number && *p == 'l') ++p;
        // strchr also finds the terminating null, so without this test "50%" would pass and the
        // loop's ++p would run beyond the end of the string.
        if (*p == '\0') return false;
        const char* kinds = number ? "aefgAEFG" : "s";
        if (std::strchr(kinds, *p) == nullptr) return false;
    }
    return true;
}

BaseString ZandelFormatNumber(const BaseString& format, double number) {
    // "%.1f" turns 12.34 into "12.3", while "%d" does not fit and comes back as the literal "%d".
    if (!ZandelFormatFits(format, true)) return format;
    BaseString result;
    result.Format(format.c_str(), number);
    return result;
}

BaseString ZandelFormatText(const BaseString& format, const BaseString& text) {
    // The text goes in as an argument, so percent signs inside it are not read as conversions.
    if (!ZandelFormatFits(format, false)) return format;
    BaseString result;
    result.Format(format.c_str(), text.c_str());
    return result;
}

ZandelText::ZandelText() {
    GetPen().SetWidth(0.1);
    GetPen().SetStyle(kPenTransparent);
    GetBrush().SetColor(RgbaColor(0, 0, 0, 255));
}

// testValue_ is not in the list, so a clone starts at the default of -1 and shows the live number.
// A new field has to be added here by hand or clones will lose it.
ZandelText::ZandelText(const ZandelText& other)
    : ZandelObject(other),
      position_(other.position_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      text_(other.text_),
      rotation_(other.rotation_),
      useValue_(other.useValue_),
      value_(other.value_),
      font_(other.font_) {}

wxString ZandelText::GetTypeName() const { return wxGetTranslation("Text"); }

void ZandelText::Change(bool changed) {
    if (changed) SetDirty(true);
}

void ZandelText::UpdateValues() {
    // Refresh reports whether the value changed, so an unchanged reading causes no redraw request.
    // A literal caption does not refresh its binding at all.
    if (useValue_) Change(value_.Refresh());
}

void ZandelText::SetTestNumber(double number) {
    if (useValue_) Change(value_.SetTestNumber(number));
}

void ZandelText::SetTestText(const BaseString& text) {
    if (useValue_) Change(value_.SetTestText(text));
}

void ZandelText::SetSmoothing(bool enabled, bool adaptive, uint32_t maxIntervalMs) {
    // Passed on even while the text shows a literal, so the setting already holds when the binding
    // is switched on.
    value_.SetSmoothing(enabled, adaptive, maxIntervalMs);
}

StringArray ZandelText::GetRequiredPids() const {
    StringArray pids;
    if (useValue_) pids.Add(value_.GetPid());
    return pids;
}

void ZandelText::SetTestPosition(double percent) {
    if (!useValue_ || !value_.IsNumberType()) return;
    // A repeated position leaves the text clean. Passing -1 brings the live number back, see
    // ShownNumber.
    if (DoublesAlmostEqual(percent, testValue_, 2)) return;
    testValue_ = percent;
    SetDirty(true);
}

ZandelText::Shown ZandelText::WhatIsShown() const {
    if (!useValue_) return Shown::kLiteral;
    return value_.IsTextType() ? Shown::kText : Shown::kNumber;
}

double ZandelText::ShownNumber() const {
    // -1 stands for "no test position", so that value itself cannot be shown as a test number.
    return DoublesAlmostEqual(testValue_, -1.0, 2) ? value_.GetNumber() : testValue_;
}

void ZandelText::Draw(const ZandelRenderContext& context) {
    switch (WhatIsShown()) {
        case Shown::kLiteral: DrawAt(context, position_); break;
        case Shown::kText: DrawTextAt(context, position_, value_.GetText()); break;
        case Shown::kNumber: DrawNumberAt(context, position_, ShownNumber(), rotation_); break;
    }
}

cairo_path_t* ZandelText::CreatePath(const ZandelRenderContext& context) {
    switch (WhatIsShown()) {
        case Shown::kLiteral: return PathAt(context, position_);
        case Shown::kText: return TextPathAt(context, position_, value_.GetText());
        case Shown::kNumber: break;
    }
    // The number case leaves the switch and returns here, which gives the function a result on
    // every path.
    return NumberPathAt(context, position_, ShownNumber(), rotation_);
}

void ZandelText::TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) {
    cairo_matrix_transform_point(&matrix, &position_.x, &position_.y);
    // SetSize takes the height first, hence scale y before scale x. The rotation angle is not
    // changed here, so a turning matrix moves the anchor without turning the glyphs.
    font_.SetSize(font_.GetHeight() * scaleY, font_.GetWidth() * scaleX);
    ZandelObject::TransformGeometry(matrix, scaleX, scaleY);
}

void ZandelText::DrawTextAt(const ZandelRenderContext& context, const ZandelPoint& at,
                            const BaseString& text) {
    DrawString(context, at, ZandelFormatText(text_, text), rotation_);
}

void ZandelText::DrawNumberAt(const ZandelRenderContext& context, const ZandelPoint& at,
                              double number, double angle) {
    // The caller's angle takes the place of rotation_: Draw passes rotation_ itself, tick marks
    // pass the angle worked out for each label.
    DrawString(context, at, ZandelFormatNumber(text_, number), angle);
}

void ZandelText::DrawAt(const ZandelRenderContext& context, const ZandelPoint& at) {
    DrawString(context, at, text_, rotation_);
}

cairo_path_t* ZandelText::TextPathAt(const ZandelRenderContext& context, const ZandelPoint& at,
                                     const BaseString& text) {
    return BuildStringPath(context, at, ZandelFormatText(text_, text), rotation_);
}

cairo_path_t* ZandelText::NumberPathAt(const ZandelRenderContext& context, const ZandelPoint& at,
                                       double number, double angle) {
    return BuildStringPath(context, at, ZandelFormatNumber(text_, number), angle);
}

cairo_path_t* ZandelText::PathAt(const ZandelRenderContext& context, const ZandelPoint& at) {
    return BuildStringPath(context, at, text_, rotation_);
}

void ZandelText::DrawString(const ZandelRenderContext& context, const ZandelPoint& at,
                            const BaseString& text, double angle) {
    cairo_t* cr = context.cr;
    cairo_save(cr);
    // With the origin moved to the anchor, the layout and the turn below both work about that
    // point.
    cairo_translate(cr, at.x, at.y);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    font_.DrawText(cr, context.width, context.height, matrix, text, horizontal_, vertical_);
    // The outlines are turned after layout: they are copied, rotated about the origin and put back
    // as the current path. At 90 degrees the point (10, 0) goes to (0, 10).
    if (angle != 0.0) {
        cairo_path_t* path = cairo_copy_path(cr);
        cairo_matrix_t turn;
        cairo_matrix_init_rotate(&turn, angle * kTextRadians);
        TransformPathPoints(path, turn);
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
    }
    // The fill comes first so that the outline lies on top of it.
    GetBrush().Fill(context);
    GetPen().Stroke(context);
    // Restored before the children are drawn, so they get the caller's coordinates and not ones
    // shifted to the text's anchor.
    cairo_restore(cr);
    DrawChildren(context, false);
    SetDirty(false);
}

cairo_path_t* ZandelText::BuildStringPath(const ZandelRenderContext& context, const ZandelPoint& at,
                                          const BaseString& text, double angle) {
    cairo_t* cr = context.cr;
    cairo_save(cr);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    font_.DrawText(cr, context.width, context.height, matrix, text, horizontal_, vertical_);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_matrix_t place;
    cairo_matrix_init_translate(&place, at.x, at.y);
    // cairo_matrix_rotate applies the turn before the translation already in the matrix. With the
    // anchor at (30, 30) and 90 degrees, (10, 0) first becomes (0, 10) and then (30, 40).
    if (angle != 0.0) cairo_matrix_rotate(&place, angle * kTextRadians);
    TransformPathPoints(path, place);
    cairo_restore(cr);
    return path;
}

void ZandelText::SaveFontXml(XmlElementHandle properties, const char* name) const {
    // Old elements of this name go first, so saving twice into the same properties does not leave
    // an earlier font behind.
    XmlRemoveChildElements(properties, name);
    WriteFontXml(properties, name, font_);
}

void ZandelText::LoadFontXml(XmlSettingsNode* node, XmlElementHandle properties, const char* name) {
    ReadFontXml(node, properties, name, font_);
}

void ZandelText::SaveProperties(XmlElementHandle properties) {
    // The element names here have to match those in LoadProperties. The test value is not written.
    ZandelObject::SaveProperties(properties);
    XmlRemoveChildElements(properties, "text_position");
    WritePointXml(properties, "text_position", position_);
    XmlSetChildUInt32(properties, "horz_justification", static_cast<uint32_t>(horizontal_));
    XmlSetChildUInt32(properties, "vert_justification", static_cast<uint32_t>(vertical_));
    XmlSetChildText(properties, "text_string", text_.c_str());
    XmlSetChildDouble(properties, "rotation_angle", rotation_);
    XmlSetChildBool(properties, "use_obdii_value", useValue_);
    XmlRemoveChildElements(properties, "obdii_value");
    value_.SaveXml(properties, "obdii_value");
    SaveFontXml(properties, "text_font");
    GetPen().SaveXml(properties, "text_pen");
    GetBrush().SaveXml(properties, "text_brush");
}

void ZandelText::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelObject::LoadProperties(node, properties);
    // Without a node the base class has had its turn and the fields of this class keep their
    // current values.
    if (node == nullptr) return;
    position_ = ReadPointXml(node, properties, "text_position");
    horizontal_ = static_cast<int32_t>(node->GetChildUInt32(properties, "horz_justification"));
    vertical_ = static_cast<int32_t>(node->GetChildUInt32(properties, "vert_justification"));
    text_ = node->GetChildText(properties, "text_string");
    rotation_ = node->GetChildDouble(properties, "rotation_angle");
    useValue_ = ReadBoolXml(node, properties, "use_obdii_value");
    value_.LoadXml(node, properties, "obdii_value");
    LoadFontXml(node, properties, "text_font");
    GetPen().LoadXml(node, properties, "text_pen");
    GetBrush().LoadXml(node, properties, "text_brush");
}

void ZandelText::SetTextPosition(const ZandelPoint& point) {
    Change(ZandelStorePoint(position_, point));
}

void ZandelText::SetHorzJustification(int32_t code) {
    // The comparison needs the old code, so it has to run before the assignment.
    Change(code != horizontal_);
    horizontal_ = code;
}

void ZandelText::SetVertJustification(int32_t code) {
    Change(code != vertical_);
    vertical_ = code;
}

void ZandelText::SetText(const BaseString& text) {
    if (TextSameBytes(text, text_)) return;
    text_ = text;
    SetDirty(true);
}

void ZandelText::SetRotationAngle(double degrees) { Change(ZandelStoreDouble(rotation_, degrees)); }

void ZandelText::SetUseObdiiValue(bool use) {
    Change(use != useValue_);
    useValue_ = use;
}

void ZandelText::SetValue(const ZandelObdiiValue& value) {
    value_ = value;
    // Set without comparing, so assigning an equal value still asks for a redraw.
    SetDirty(true);
}

void ZandelText::SetFont(const TextStyle& font) {
    font_ = font;
    // A font edited through the GetFont reference does not pass this point and so misses this
    // dirty mark.
    SetDirty(true);
}
