// ZandelText: one piece of text, a fixed caption or a live value put through a printf-style
// format, drawn as glyph outlines filled with the brush and stroked with the pen. It is also
// the template a tick-mark kind writes its labels with.
#ifndef ORV_VECTOR_CORE_VECTOR_TEXT_H
#define ORV_VECTOR_CORE_VECTOR_TEXT_H

#include <cairo.h>

#include "graphics/text_style.h"
#include "vector/core/vector_object.h"
#include "vector/core/vector_value.h"

// Whether the string is safe to use as a format with one argument, a double (number) or a
// text: at most one conversion of a fitting kind (a, e, f, g or a capital for a number, s for
// a text) with flags, a width and a precision of at most two digits each and, for a number
// only, an "l" before it; "%%" anywhere. A string that is not is shown as it stands.
bool ZandelFormatFits(const BaseString& format, bool number);
// The string formatted with the argument when it fits, otherwise the string itself.
BaseString ZandelFormatNumber(const BaseString& format, double number);
BaseString ZandelFormatText(const BaseString& format, const BaseString& text);

class ZandelText : public ZandelObject {
public:
    // "Text String" at (30, 30), centred both ways, solid black without an outline.
    ZandelText();
    // The copy has no test value.
    ZandelText(const ZandelText& other);

    uint32_t GetTypeId() const override { return kZandelText; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelText(*this); }
    void UpdateValues() override;
    void SetTestNumber(double number) override;
    void SetTestText(const BaseString& text) override;
    void SetSmoothing(bool enabled, bool adaptive, uint32_t maxIntervalMs) override;
    StringArray GetRequiredPids() const override;
    // Shown in place of the live number; only for a Text bound to a number.
    void SetTestPosition(double percent) override;
    // The string as it stands, the binding's text or its number (or the test value) through
    // the format, at the text position.
    void Draw(const ZandelRenderContext& context) override;
    cairo_path_t* CreatePath(const ZandelRenderContext& context) override;
    // Maps the position; the font's height follows scale y and its width scale x.
    void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) override;
    void DrawTextAt(const ZandelRenderContext& context, const ZandelPoint& at,
                    const BaseString& text) override;
    void DrawNumberAt(const ZandelRenderContext& context, const ZandelPoint& at, double number,
                      double angle) override;
    void DrawAt(const ZandelRenderContext& context, const ZandelPoint& at) override;
    cairo_path_t* TextPathAt(const ZandelRenderContext& context, const ZandelPoint& at,
                             const BaseString& text) override;
    cairo_path_t* NumberPathAt(const ZandelRenderContext& context, const ZandelPoint& at,
                               double number, double angle) override;
    cairo_path_t* PathAt(const ZandelRenderContext& context, const ZandelPoint& at) override;
    void SaveProperties(XmlElementHandle properties) override;
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;

    // The text laid out about the point, turned by the angle in degrees about it, filled and
    // stroked; then the visible children. The text is clean afterwards.
    virtual void DrawString(const ZandelRenderContext& context, const ZandelPoint& at,
                            const BaseString& text, double angle);
    // The same outlines as a new path (the caller destroys it).
    cairo_path_t* BuildStringPath(const ZandelRenderContext& context, const ZandelPoint& at,
                                  const BaseString& text, double angle);
    void SaveFontXml(XmlElementHandle properties, const char* name) const;
    void LoadFontXml(XmlSettingsNode* node, XmlElementHandle properties, const char* name);

    ZandelPoint GetTextPosition() const { return position_; }
    void SetTextPosition(const ZandelPoint& point);
    int32_t GetHorzJustification() const { return horizontal_; }
    void SetHorzJustification(int32_t code);
    int32_t GetVertJustification() const { return vertical_; }
    void SetVertJustification(int32_t code);
    BaseString GetText() const { return text_; }
    // Marks the text dirty only when the string differs byte for byte.
    void SetText(const BaseString& text);
    double GetRotationAngle() const { return rotation_; }
    void SetRotationAngle(double degrees);
    bool GetUseObdiiValue() const { return useValue_; }
    void SetUseObdiiValue(bool use);
    ZandelObdiiValue& GetValue() { return value_; }
    const ZandelObdiiValue& GetValue() const { return value_; }
    void SetValue(const ZandelObdiiValue& value);
    double GetTestValue() const { return testValue_; }
    TextStyle& GetFont() { return font_; }
    const TextStyle& GetFont() const { return font_; }
    void SetFont(const TextStyle& font);

private:
    // What Draw and CreatePath show: the string, the text or the number.
    enum class Shown { kLiteral, kText, kNumber };
    Shown WhatIsShown() const;
    double ShownNumber() const;
    void Change(bool changed);

    ZandelPoint position_{30.0, 30.0};
    int32_t horizontal_ = kJustifyCenter;
    int32_t vertical_ = kJustifyCenter;
    BaseString text_ = "Text String";
    double rotation_ = 0.0;
    bool useValue_ = false;
    ZandelObdiiValue value_;
    double testValue_ = -1.0;
    TextStyle font_;
};

#endif
