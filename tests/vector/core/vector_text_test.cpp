// Texts: what a Text shows (the string as it stands, or a bound value through its format),
// compared glyph for glyph with a Text holding the expected words, the formats it refuses,
// turning and justification about the anchor, and the properties.
#include "vector/core/vector_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/vector/core/vector_test_fixture.h"

namespace {

using vectortest::CanvasSurface;
using vectortest::PropertyDoc;

constexpr int32_t kTextNumberType = 4;
constexpr int32_t kTextTextType = 1;

// A Text in the built-in face, so that every run lays out the same glyphs.
std::unique_ptr<ZandelText> MakeText(const char* string) {
    auto text = std::make_unique<ZandelText>();
    text->GetFont().SetFaceName("Default Internal");
    text->SetText(string);
    return text;
}

// A Text bound to a value of the type, holding the value given as a test value.
std::unique_ptr<ZandelText> BoundNumber(const char* format, double number) {
    auto text = MakeText(format);
    // The binding has to come before the value, since an unbound Text ignores SetTestNumber.
    text->SetUseObdiiValue(true);
    text->GetValue().SetValueType(kTextNumberType);
    text->SetTestNumber(number);
    return text;
}

std::unique_ptr<ZandelText> BoundText(const char* format, const char* value) {
    auto text = MakeText(format);
    text->SetUseObdiiValue(true);
    text->GetValue().SetValueType(kTextTextType);
    text->SetTestText(value);
    return text;
}

// The path's points in order, each element's type first.
std::vector<double> TextFlatten(cairo_path_t* path) {
    std::vector<double> out;
    if (path == nullptr) return out;
    // header.length counts the header along with its points: a curve has length 4 and yields its
    // type and six numbers, a close has length 1 and yields its type alone.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        out.push_back(path->data[i].header.type);
        for (int j = 1; j < path->data[i].header.length; ++j) {
            out.push_back(path->data[i + j].point.x);
            out.push_back(path->data[i + j].point.y);
        }
    }
    cairo_path_destroy(path);
    return out;
}

std::vector<double> GlyphsOf(ZandelText& text) {
    CanvasSurface canvas(200, 200);
    std::vector<double> out = TextFlatten(text.CreatePath(canvas.Context()));
    // A cairo context keeps its first error, so one check at the end covers all the calls before
    // it.
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr()));
    return out;
}

// The glyphs of an unbound Text holding the words.
std::vector<double> LiteralGlyphs(const char* words) {
    ZandelText literal;
    literal.GetFont().SetFaceName("Default Internal");
    literal.SetText(words);
    return GlyphsOf(literal);
}

// What Draw paints, pixel for pixel.
std::vector<uint32_t> PixelsOf(ZandelText& text) {
    CanvasSurface canvas(200, 200);
    text.Draw(canvas.Context());
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr()));
    return canvas.Pixels();
}

std::vector<uint32_t> LiteralPixels(const char* words) {
    auto literal = MakeText(words);
    return PixelsOf(*literal);
}

// Each case is compared with an unbound Text holding the expected words, once as path data and
// once as pixels, so no glyph coordinates are written down here. The unbound strings are not run
// through a format, which is why 100% and %.1f come out unchanged.
TEST(VectorText, ItShowsTheStringOrTheBoundValueThroughItsFormat) {
    struct Case {
        const char* what;
        std::unique_ptr<ZandelText> text;
        const char* shown;
    };
    // With %5.2lf the value 1.5 is padded to five characters, so the expected words start with a
    // space. A bound text whose format has no conversion shows the format alone.
    Case cases[] = {
        {"unbound percent", MakeText("100%"), "100%"},
        {"unbound conversion", MakeText("%.1f"), "%.1f"},
        {"one decimal", BoundNumber("%.1f", 12.34), "12.3"},
        {"unit word", BoundNumber("%.0f rpm", 2500), "2500 rpm"},
        {"escaped percent", BoundNumber("%.0f%%", 42), "42%"},
        {"long double spelled l", BoundNumber("%5.2lf", 1.5), " 1.50"},
        {"label and text", BoundText("Speed: %s", "88 km/h"), "Speed: 88 km/h"},
        {"text without conversion", BoundText("Speed", "88 km/h"), "Speed"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> glyphs = GlyphsOf(*c.text);
        // Two empty results would compare equal, so the glyphs are checked first.
        EXPECT_FALSE(glyphs.empty());
        EXPECT_EQ(LiteralGlyphs(c.shown), glyphs);
        EXPECT_EQ(LiteralPixels(c.shown), PixelsOf(*c.text));
        // PixelsOf has just drawn the text, which clears its mark; this has to stay after that
        // call.
        EXPECT_FALSE(c.text->IsDirty());
    }
    // The percent sign is drawn: it adds outlines.
    EXPECT_NE(LiteralGlyphs("100"), LiteralGlyphs("100%"));
}

// A format that does not suit the single argument must not reach a printf-style call: %s would
// read a number as a pointer, %n would write through one, and %*f or a second conversion would ask
// for arguments that are not there. The Text shows such a format literally instead.
TEST(VectorText, FormatsThatDoNotFitTheOneArgumentAreDrawnAsWritten) {
    struct Case {
        const char* what;
        std::unique_ptr<ZandelText> text;
        const char* format;
    };
    Case cases[] = {
        {"text conversion on a number", BoundNumber("%s", 12), "%s"},
        {"integer conversion on a number", BoundNumber("%d", 12), "%d"},
        {"number conversion on a text", BoundText("%f", "abc"), "%f"},
        {"two conversions", BoundNumber("%f %f", 12), "%f %f"},
        {"count store", BoundNumber("%n", 12), "%n"},
        {"width from an argument", BoundNumber("%*f", 12), "%*f"},
        {"positional argument", BoundNumber("%1$f", 12), "%1$f"},
        {"three-digit width", BoundNumber("%999f", 12), "%999f"},
        {"three-digit precision", BoundNumber("%.100f", 12), "%.100f"},
        {"long double modifier", BoundNumber("%Lf", 12), "%Lf"},
        {"wide text", BoundText("%ls", "abc"), "%ls"},
        {"conversion cut short", BoundNumber("value %", 12), "value %"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LiteralGlyphs(c.format), GlyphsOf(*c.text));
        EXPECT_EQ(LiteralPixels(c.format), PixelsOf(*c.text));
    }
}

// The rule by itself: at most one conversion besides %%, of the argument's own kind, with width
// and precision of two digits at most. So %12.12G fits a number, while %123f and %.123f do not; l
// is taken before f for a number, but h and ll are refused.
TEST(VectorText, TheFormatRuleTakesOneFittingConversionWithShortFields) {
    const struct {
        const char* format;
        bool number, fits;
    } cases[] = {
        {"plain", true, true},   {"100%%", true, true},   {"%.1f", true, true},
        {"%-+ #0e", true, true}, {"%12.12G", true, true}, {"%a %%", true, true},
        {"%lf", true, true},     {"%s", false, true},     {"%-20s", false, true},
        {"%.2s", false, true},   {"%s", true, false},     {"%f", false, false},
        {"%lf", false, false},   {"%f%f", true, false},   {"%123f", true, false},
        {"%.123f", true, false}, {"%hf", true, false},    {"%llf", true, false},
        {"%x", true, false},     {"%c", false, false},    {"%", true, false},
        {"%.*f", true, false},   {"%s %s", false, false}, {"%2$s", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.fits, ZandelFormatFits(c.format, c.number))
            << c.format << (c.number ? " number" : " text");
    }
}

// The test position lies over the live number without replacing it in store: 50 shows while it is
// set, 80 is kept underneath, and -1 takes the position away so that 80 appears.
TEST(VectorText, ATestPositionOnlyReplacesTheNumberOfANumberBoundText) {
    auto number = BoundNumber("%.0f", 17);
    number->SetTestPosition(50);
    EXPECT_EQ(LiteralGlyphs("50"), GlyphsOf(*number));
    // Only a path has been made so far, and that leaves the mark standing; Draw is what clears it.
    EXPECT_TRUE(number->IsDirty());
    number->SetTestNumber(80);  // the live value no longer shows
    EXPECT_EQ(LiteralGlyphs("50"), GlyphsOf(*number));
    number->SetTestPosition(-1);
    EXPECT_EQ(LiteralGlyphs("80"), GlyphsOf(*number));

    auto unbound = MakeText("%.0f");
    unbound->SetTestPosition(50);
    // Without a binding to a number the position is refused, so the value stays at -1, meaning
    // none, and the string shows as written.
    EXPECT_EQ(-1.0, unbound->GetTestValue());
    EXPECT_EQ(LiteralGlyphs("%.0f"), GlyphsOf(*unbound));

    auto text = BoundText("%s", "abc");
    text->SetTestPosition(50);
    EXPECT_EQ(-1.0, text->GetTestValue());
    EXPECT_EQ(LiteralGlyphs("abc"), GlyphsOf(*text));

    // A copy starts without a test value.
    number->SetTestPosition(50);
    std::unique_ptr<ZandelObject> copy(number->Clone());
    auto* textCopy = static_cast<ZandelText*>(copy.get());
    // The format and the binding are copied; the position set just before is not.
    EXPECT_EQ(-1.0, textCopy->GetTestValue());
    EXPECT_STREQ("%.0f", textCopy->GetText().c_str());
    EXPECT_TRUE(textCopy->GetUseObdiiValue());
}

// The bounding box of the glyph points (every second value after a type is x).
struct TextBox {
    // These start values form an inside-out box; cairo_path_extents overwrites all four, with
    // zeros for an empty path.
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
};

TextBox TextBoxOf(ZandelText& text) {
    CanvasSurface canvas(200, 200);
    cairo_path_t* path = text.CreatePath(canvas.Context());
    // The context is cleared first so that the extents cover the appended glyphs and nothing else.
    cairo_new_path(canvas.cr());
    cairo_append_path(canvas.cr(), path);
    cairo_path_destroy(path);
    TextBox box;
    cairo_path_extents(canvas.cr(), &box.left, &box.top, &box.right, &box.bottom);
    return box;
}

// The anchor is (30, 30), the position a new Text has here. Both texts hold the same glyphs, so
// their flattened paths match element by element and one index serves both.
TEST(VectorText, RotationTurnsAboutTheAnchorAndCentredJustificationCentresTheBlock) {
    auto upright = MakeText("HH");
    auto turned = MakeText("HH");
    turned->SetRotationAngle(90);
    const std::vector<double> a = GlyphsOf(*upright);
    const std::vector<double> b = GlyphsOf(*turned);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    // Every point (x, y) turns a quarter clockwise about (30, 30): (30 - (y - 30), 30 + x - 30).
    for (size_t i = 0; i < a.size();) {
        // The step depends on the element type, because the flattened list has no lengths: after
        // the type come three points for a curve, none for a close and one for a move or a line,
        // two numbers to a point.
        const int points = a[i] == CAIRO_PATH_CURVE_TO ? 3 : a[i] == CAIRO_PATH_CLOSE_PATH ? 0 : 1;
        ++i;
        for (int p = 0; p < points; ++p, i += 2) {
            // For example (35, 28) must land on (32, 35): five to the right becomes five down, two
            // up becomes two to the right.
            EXPECT_NEAR(30.0 - (a[i + 1] - 30.0), b[i], 1e-6);
            EXPECT_NEAR(30.0 + (a[i] - 30.0), b[i + 1], 1e-6);
        }
    }

    // "HH" has no descender: its ink box is centred on the anchor in both directions.
    const TextBox centred = TextBoxOf(*upright);
    EXPECT_NEAR(30.0, (centred.left + centred.right) / 2, 0.2);
    EXPECT_NEAR(30.0, (centred.top + centred.bottom) / 2, 0.3);
    auto leftTop = MakeText("HH");
    leftTop->SetHorzJustification(kJustifyLeft);
    leftTop->SetVertJustification(kJustifyTop);
    const TextBox corner = TextBoxOf(*leftTop);
    EXPECT_NEAR(30.0, corner.left, 0.3);
    EXPECT_GT(corner.top, 30.0 - 1e-6);
    EXPECT_LT(centred.left, corner.left - 1.0);
}

TEST(VectorText, TransformGeometryMapsTheAnchorAndScalesTheFontByAxis) {
    auto text = MakeText("Text");
    cairo_matrix_t matrix;
    // The matrix maps x to 2x + 5 and y to y / 2, which takes the anchor (30, 30) to (65, 15). The
    // font starts 2 high and 2 wide; the y scale halves the height and the x scale doubles the
    // width.
    cairo_matrix_init(&matrix, 2, 0, 0, 0.5, 5, 0);
    text->TransformGeometry(matrix, 2, 0.5);
    EXPECT_DOUBLE_EQ(1.0, text->GetFont().GetHeight());
    EXPECT_DOUBLE_EQ(4.0, text->GetFont().GetWidth());
    EXPECT_DOUBLE_EQ(65.0, text->GetTextPosition().x);
    EXPECT_DOUBLE_EQ(15.0, text->GetTextPosition().y);
}

TEST(VectorText, ANewTextIsBlackWithoutOutlineAndOnlyRealChangesMarkIt) {
    ZandelText text;
    EXPECT_EQ(kPenTransparent, text.GetPen().GetStyle());
    EXPECT_DOUBLE_EQ(0.1, text.GetPen().GetWidth());
    EXPECT_EQ(255, text.GetBrush().GetColor().alpha);
    EXPECT_EQ(0, text.GetBrush().GetColor().red);
    EXPECT_STREQ("Text String", text.GetText().c_str());
    EXPECT_EQ(kJustifyCenter, text.GetHorzJustification());
    EXPECT_EQ(kJustifyCenter, text.GetVertJustification());
    EXPECT_TRUE(text.GetRequiredPids().Count() == 0);

    EXPECT_STREQ("Arial", text.GetFont().GetFaceName().c_str());
    // The built-in face is set before drawing, so the result does not hang on whether Arial is
    // installed.
    text.GetFont().SetFaceName("Default Internal");
    CanvasSurface canvas(100, 100);
    text.Draw(canvas.Context());
    EXPECT_FALSE(text.IsDirty());
    // Setting the same string leaves the mark clear, while a change of one letter's case sets it.
    text.SetText("Text String");
    EXPECT_FALSE(text.IsDirty());
    text.SetText("Text string");
    EXPECT_TRUE(text.IsDirty());
    text.Draw(canvas.Context());
    text.SetTestNumber(5);  // unbound: ignored
    EXPECT_FALSE(text.IsDirty());
    text.SetUseObdiiValue(true);
    text.GetValue().SetPid("SAE.RPM");
    EXPECT_EQ(1u, text.GetRequiredPids().Count());
}

TEST(VectorText, PropertiesRoundTripInOrderWithoutTheTestValue) {
    ZandelText text;
    text.SetTextPosition({12, 34});
    text.SetHorzJustification(kJustifyRight);
    text.SetVertJustification(kJustifyBottom);
    text.SetText("RPM %.0f");
    text.SetRotationAngle(-45);
    text.SetUseObdiiValue(true);
    text.GetValue().SetPid("SAE.RPM");
    text.GetValue().SetValueType(kTextNumberType);
    text.GetFont().SetFaceName("Default Internal");
    text.GetFont().SetSize(3, 4);
    text.GetBrush().SetColor(RgbaColor(10, 20, 30, 255));
    // Set so that its absence can be seen: no element in the list below holds it, and the Text
    // read back has none.
    text.SetTestPosition(50);
    PropertyDoc doc;
    text.SaveProperties(doc.Root());
    XmlElementHandle root = doc.Reparse();
    EXPECT_EQ("visible object_id description text_position horz_justification "
              "vert_justification text_string rotation_angle use_obdii_value obdii_value "
              "text_font text_pen image_opacity text_brush ",
              doc.ChildNames(root));
    ZandelText read;
    read.LoadProperties(doc.Node(), root);
    EXPECT_EQ(12, read.GetTextPosition().x);
    EXPECT_EQ(34, read.GetTextPosition().y);
    EXPECT_EQ(kJustifyRight, read.GetHorzJustification());
    EXPECT_EQ(kJustifyBottom, read.GetVertJustification());
    EXPECT_STREQ("RPM %.0f", read.GetText().c_str());
    EXPECT_EQ(-45, read.GetRotationAngle());
    EXPECT_TRUE(read.GetUseObdiiValue());
    EXPECT_STREQ("SAE.RPM", read.GetValue().GetPid().c_str());
    EXPECT_STREQ("Default Internal", read.GetFont().GetFaceName().c_str());
    EXPECT_EQ(3, read.GetFont().GetHeight());
    EXPECT_EQ(4, read.GetFont().GetWidth());
    EXPECT_EQ(30, read.GetBrush().GetColor().blue);
    EXPECT_EQ(-1.0, read.GetTestValue());
}

}  // namespace
