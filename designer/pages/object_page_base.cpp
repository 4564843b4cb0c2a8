// The base page, the shared sub-pages (pen, brush, live-value binding, font) and the Text page
// that uses all of them.
#include <wx/fontenum.h>
#include <wx/intl.h>

#include "designer/core/page_face_names.h"
#include "designer/core/page_long_text.h"
#include "designer/pages/object_pages.h"
#include "designer/pages/page_rows.h"
#include "vector/core/vector_text.h"

namespace {

// The binding's row name or category label with the index, when there is one.
wxString PageBaseIndexed(const wxString& text, uint32_t index, const char* separator) {
    // With index 2, "Obdii_Pid" and an empty separator give the row name "Obdii_Pid2", and "OBD-II
    // Value" with a space gives the label "OBD-II Value 2". With kNoPageIndex the text comes back
    // unchanged.
    wxString indexed(text);
    if (index != kNoPageIndex) indexed << separator << index;
    return indexed;
}

}  // namespace

// The rows every object kind on these pages begins with. The second argument of each append is the
// row's name, by which ApplyPropertyPage finds it again, so a name must be changed in both
// functions together and stay unique within the grid.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelObject& object) {
    AppendPageCategory(grid, wxTRANSLATE("Object"));
    AppendBoolRow(grid, wxTRANSLATE("Visible"), "Object_Visible", object.GetVisible());
    AppendTextRow(grid, wxTRANSLATE("Object ID"), "Object_Id", object.GetId());
    AppendTextRow(grid, wxTRANSLATE("Description"), "Object_Description", object.GetDescription());
}

// Reads back the rows that the matching build function appended; that page must therefore have
// been built in this grid before.
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelObject& object) {
    object.SetVisible(ReadPageBool(grid, "Object_Visible"));
    object.SetId(ReadPageText(grid, "Object_Id"));
    object.SetDescription(ReadPageText(grid, "Object_Description"));
    // The flag is set on every apply, even when all rows hold their old values, as nothing here
    // compares them. The pen, brush, binding and font functions do not set it themselves: the page
    // of the object that owns them does so through this function.
    object.SetDirty(true);
}

// The labels "Color", "Opacity" and "Style" also occur on the brush page, which can stand in the
// same grid. The "Pen_" prefix of the names keeps the rows apart.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelPen& pen) {
    AppendPageCategory(grid, wxTRANSLATE("Pen"));
    AppendDoubleRow(grid, wxTRANSLATE("Width"), "Pen_Width", pen.GetWidth());
    AppendBoolRow(grid, wxTRANSLATE("Uniform Width"), "Pen_UniformWidth", pen.IsUniformWidth());
    // The row name is "Pen_DashSize", without a final s, while the gap row is "Pen_GapSizes".
    // ApplyPropertyPage uses the same two spellings.
    AppendFloat64ListRow(grid, wxTRANSLATE("Dash Sizes"), "Pen_DashSize", pen.GetDashSizes());
    AppendFloat64ListRow(grid, wxTRANSLATE("Gap Sizes"), "Pen_GapSizes", pen.GetGapSizes());
    AppendColorAndOpacityRows(grid, wxTRANSLATE("Color"), "Pen_Color", wxTRANSLATE("Opacity"),
                              "Pen_Opacity", pen.GetColor());
    AppendChoiceRow(grid, wxTRANSLATE("Cap"), "Pen_Cap", PageChoice::kPenCap, pen.GetCap());
    AppendChoiceRow(grid, wxTRANSLATE("Style"), "Pen_Style", PageChoice::kPenStyle, pen.GetStyle());
}

void ApplyPropertyPage(wxPropertyGrid* grid, ZandelPen& pen) {
    pen.SetWidth(ReadPageDouble(grid, "Pen_Width"));
    pen.SetUniformWidth(ReadPageBool(grid, "Pen_UniformWidth"));
    // Both lists start from the pen's present values, so a list that the read leaves untouched
    // goes back as it was. They are read first and set afterwards because the pen takes dashes and
    // gaps in one call.
    DoubleArray dashes = pen.GetDashSizes();
    DoubleArray gaps = pen.GetGapSizes();
    ReadPageFloat64List(grid, "Pen_DashSize", dashes);
    ReadPageFloat64List(grid, "Pen_GapSizes", gaps);
    pen.SetDashes(dashes, gaps);
    // Two rows make one color: the color row and the opacity row are read together, just as the
    // build function made both from the one value of GetColor.
    pen.SetColor(ReadPageColorAndOpacity(grid, "Pen_Color", "Pen_Opacity", pen.GetColor()));
    // A choice must be read with the same PageChoice that its row was built with, here kPenCap and
    // below kPenStyle.
    pen.SetCap(ReadPageChoice(grid, "Pen_Cap", PageChoice::kPenCap));
    pen.SetStyle(ReadPageChoice(grid, "Pen_Style", PageChoice::kPenStyle));
}

// The rows of every brush style are shown, whichever style is chosen. The gradient, hatch and
// image settings can thus be edited before the style that uses them is selected.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelBrush& brush) {
    AppendPageCategory(grid, wxTRANSLATE("Brush"));
    AppendColorAndOpacityRows(grid, wxTRANSLATE("Color"), "Brush_Color", wxTRANSLATE("Opacity"),
                              "Brush_Opacity", brush.GetColor());
    AppendChoiceRow(grid, wxTRANSLATE("Style"), "Brush_Style", PageChoice::kBrushStyle,
                    brush.GetStyle());
    AppendChoiceRow(grid, wxTRANSLATE("Gradient Style"), "Brush_GradientStyle",
                    PageChoice::kGradientStyle, brush.GetGradientStyle());
    AppendPointRow(grid, wxTRANSLATE("Gradient Point 1"), "Brush_GradientPoint1",
                   brush.GetGradientPoint1());
    AppendPointRow(grid, wxTRANSLATE("Gradient Point 2"), "Brush_GradientPoint2",
                   brush.GetGradientPoint2());
    AppendDoubleRow(grid, wxTRANSLATE("Gradient Radius 1"), "Brush_GradientRadius1",
                    brush.GetGradientRadius1());
    AppendDoubleRow(grid, wxTRANSLATE("Gradient Radius 2"), "Brush_GradientRadius2",
                    brush.GetGradientRadius2());
    AppendColorStopsRow(grid, wxTRANSLATE("Gradient Color Stops"), "Brush_GradientColorStops",
                        brush.GetColorStops());
    AppendChoiceRow(grid, wxTRANSLATE("Hatch Style"), "Brush_HatchStyle", PageChoice::kHatchStyle,
                    brush.GetHatchStyle());
    AppendColorAndOpacityRows(grid, wxTRANSLATE("Hatch Color"), "Brush_HatchColor",
                              wxTRANSLATE("Hatch Opacity"), "Brush_HatchOpacity",
                              brush.GetHatchColor());
    AppendDoubleRow(grid, wxTRANSLATE("Hatch Scale"), "Brush_HatchScale", brush.GetHatchScale());
    AppendImageRow(grid, wxTRANSLATE("Image Pattern"), "Brush_ImagePattern",
                   brush.GetImagePattern());
    // The image's opacity is an integer row and a brush property of its own, unlike the color and
    // hatch opacities, which are parts of their colors and share a call with them.
    AppendIntRow(grid, wxTRANSLATE("Image Opacity"), "Brush_ImageOpacity", brush.GetImageOpacity());
    AppendDoubleRow(grid, wxTRANSLATE("Image Scale"), "Brush_ImageScale", brush.GetImageScale());
    AppendDoubleRow(grid, wxTRANSLATE("Image Rotation"), "Brush_ImageRotation",
                    brush.GetImageRotation());
}

// All rows are applied without regard to the chosen style, so changing the style does not by
// itself discard the settings of another one.
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelBrush& brush) {
    brush.SetColor(ReadPageColorAndOpacity(grid, "Brush_Color", "Brush_Opacity", brush.GetColor()));
    brush.SetStyle(ReadPageChoice(grid, "Brush_Style", PageChoice::kBrushStyle));
    brush.SetGradientStyle(ReadPageChoice(grid, "Brush_GradientStyle", PageChoice::kGradientStyle));
    // ApplyPagePoint gets the brush and a pointer to its setter instead of returning a point, so
    // reading the row and setting the value are both left to it.
    ApplyPagePoint(grid, "Brush_GradientPoint1", brush, &ZandelBrush::SetGradientPoint1);
    ApplyPagePoint(grid, "Brush_GradientPoint2", brush, &ZandelBrush::SetGradientPoint2);
    brush.SetGradientRadius1(ReadPageDouble(grid, "Brush_GradientRadius1"));
    brush.SetGradientRadius2(ReadPageDouble(grid, "Brush_GradientRadius2"));
    // The stops are set only when the read reports success. Otherwise the brush keeps its own,
    // instead of getting whatever the local array holds. The image pattern below follows the same
    // rule.
    ZandelColorStopArray stops;
    if (ReadPageColorStops(grid, "Brush_GradientColorStops", stops)) brush.SetColorStops(stops);
    brush.SetHatchStyle(ReadPageChoice(grid, "Brush_HatchStyle", PageChoice::kHatchStyle));
    brush.SetHatchColor(ReadPageColorAndOpacity(grid, "Brush_HatchColor", "Brush_HatchOpacity",
                                                brush.GetHatchColor()));
    brush.SetHatchScale(ReadPageDouble(grid, "Brush_HatchScale"));
    CairoImage image;
    if (ReadPageImage(grid, "Brush_ImagePattern", image)) brush.SetImagePattern(image);
    brush.SetImageOpacity(static_cast<int>(ReadPageInt(grid, "Brush_ImageOpacity")));
    brush.SetImageScale(ReadPageDouble(grid, "Brush_ImageScale"));
    brush.SetImageRotation(ReadPageDouble(grid, "Brush_ImageRotation"));
}

// For the object kinds that have both a pen and a brush. The two pages go into the grid in this
// order, pen first, after whatever rows the caller has already appended.
void BuildPenAndBrushPages(wxPropertyGrid* grid, ZandelObject& object) {
    BuildPropertyPage(grid, object.GetPen());
    BuildPropertyPage(grid, object.GetBrush());
}

// The pen and the brush are passed by non-const reference, so the edits go straight into the
// objects that GetPen and GetBrush refer to and nothing has to be set back.
void ApplyPenAndBrushPages(wxPropertyGrid* grid, ZandelObject& object) {
    ApplyPropertyPage(grid, object.GetPen());
    ApplyPropertyPage(grid, object.GetBrush());
}

// The index lets one grid hold several bindings: it becomes part of each row name, and
// ApplyPropertyPage must get the same index to find the rows.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelObdiiValue& value, uint32_t index) {
    // The label is translated before the index is appended; a lookup of the text with its number
    // would need a catalogue entry for each index.
    AppendPageCategoryLabel(grid, PageBaseIndexed(wxGetTranslation("OBD-II Value"), index, " "));
    AppendTextRow(grid, wxTRANSLATE("PID"), PageBaseIndexed("Obdii_Pid", index, ""),
                  value.GetPid());
    AppendChoiceRow(grid, wxTRANSLATE("Value Type"), PageBaseIndexed("Obdii_ValueType", index, ""),
                    PageChoice::kValueType, value.GetValueType());
    AppendChoiceRow(grid, wxTRANSLATE("Unit System"),
                    PageBaseIndexed("Obdii_UnitSystem", index, ""), PageChoice::kUnitSystem,
                    value.GetUnitSystem());
}

void ApplyPropertyPage(wxPropertyGrid* grid, ZandelObdiiValue& value, uint32_t index) {
    value.SetPid(ReadPageText(grid, PageBaseIndexed("Obdii_Pid", index, "")));
    value.SetValueType(ReadPageChoice(grid, PageBaseIndexed("Obdii_ValueType", index, ""),
                                      PageChoice::kValueType));
    value.SetUnitSystem(ReadPageChoice(grid, PageBaseIndexed("Obdii_UnitSystem", index, ""),
                                       PageChoice::kUnitSystem));
}

// The style is read through a const reference here, as building the page changes the list of faces
// but not the text.
void BuildFontPage(wxPropertyGrid* grid, ZandelText& text) {
    PageFaceNames& faces = GetPageFaceNames();
    // The system's faces are asked for once a run, at the first font page.
    if (!faces.IsFilled()) faces.Fill(wxFontEnumerator::GetFacenames());
    const TextStyle& font = text.GetFont();
    // The style's face name is taken as UTF-8, and the conversion makes it comparable with the
    // names in the list. Bytes that are not valid UTF-8 convert to an empty string, so the row
    // then selects no face.
    const wxString face = wxString::FromUTF8(font.GetFaceName().c_str());
    // A face the list lacks joins it, so that the row can select it; an empty one selects none.
    faces.Place(face);
    AppendPageCategory(grid, wxTRANSLATE("Font"));
    AppendLabelChoiceRow(grid, wxTRANSLATE("Face Name"), "Font_FaceName", faces.GetNames(), face);
    AppendBoolRow(grid, wxTRANSLATE("Bold"), "Font_Bold", font.IsBold());
    AppendBoolRow(grid, wxTRANSLATE("Italic"), "Font_Italic", font.IsItalic());
    AppendDoubleRow(grid, wxTRANSLATE("Height"), "Font_Height", font.GetHeight());
    AppendDoubleRow(grid, wxTRANSLATE("Width"), "Font_Width", font.GetWidth());
    AppendChoiceRow(grid, wxTRANSLATE("Layout Method"), "Font_LayoutMethod",
                    PageChoice::kLayoutMethod, font.GetLayoutMethod());
}

// GetFont is held by reference, so each setter changes the text's own style. The face is read as
// text because its row was built from names, while the layout method is read through its
// PageChoice.
void ApplyFontPage(wxPropertyGrid* grid, ZandelText& text) {
    TextStyle& font = text.GetFont();
    font.SetFaceName(ReadPageText(grid, "Font_FaceName"));
    font.SetBold(ReadPageBool(grid, "Font_Bold"));
    font.SetItalic(ReadPageBool(grid, "Font_Italic"));
    font.SetHeight(ReadPageDouble(grid, "Font_Height"));
    font.SetWidth(ReadPageDouble(grid, "Font_Width"));
    font.SetLayoutMethod(ReadPageChoice(grid, "Font_LayoutMethod", PageChoice::kLayoutMethod));
}

void BuildPropertyPage(wxPropertyGrid* grid, ZandelText& text) {
    // The cast picks the overload for the base object. Without it the call would resolve to this
    // same function and recurse without end.
    BuildPropertyPage(grid, static_cast<ZandelObject&>(text));
    AppendPageCategory(grid, wxTRANSLATE("Text"));
    AppendPointRow(grid, wxTRANSLATE("Position"), "Text_Position", text.GetTextPosition());
    AppendChoiceRow(grid, wxTRANSLATE("Horz Justify"), "Text_HorzJustification",
                    PageChoice::kHorzJustification, text.GetHorzJustification());
    AppendChoiceRow(grid, wxTRANSLATE("Vert Justify"), "Text_VertJustification",
                    PageChoice::kVertJustification, text.GetVertJustification());
    AppendLongTextRow(grid, wxTRANSLATE("Format String"), "Text_FormatString", text.GetText());
    AppendDoubleRow(grid, wxTRANSLATE("Rotation Angle"), "Text_RotationAngle",
                    text.GetRotationAngle());
    AppendBoolRow(grid, wxTRANSLATE("Use OBD-II Value"), "Text_UseObdiiValue",
                  text.GetUseObdiiValue());
    // The text has a single binding, so no index is passed; the apply function leaves it out as
    // well, and the row names agree.
    BuildPropertyPage(grid, text.GetValue());
    BuildFontPage(grid, text);
    BuildPenAndBrushPages(grid, text);
}

// Works through the page in the order in which it was built. The base part comes first and marks
// the text dirty before the other values are set.
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelText& text) {
    ApplyPropertyPage(grid, static_cast<ZandelObject&>(text));
    ApplyPagePoint(grid, "Text_Position", text, &ZandelText::SetTextPosition);
    text.SetHorzJustification(
        ReadPageChoice(grid, "Text_HorzJustification", PageChoice::kHorzJustification));
    text.SetVertJustification(
        ReadPageChoice(grid, "Text_VertJustification", PageChoice::kVertJustification));
    // The row's string passes through PageExpandLongText before it is stored, the counterpart of
    // building the row with AppendLongTextRow. The other text rows need no such step and are read
    // with ReadPageText.
    const wxString format = PageExpandLongText(ReadPageString(grid, "Text_FormatString"));
    // The converted UTF-8 buffer may live only until the end of this statement, so its data
    // pointer must not be kept in a variable for later use.
    text.SetText(BaseString(format.utf8_str().data()));
    text.SetRotationAngle(ReadPageDouble(grid, "Text_RotationAngle"));
    text.SetUseObdiiValue(ReadPageBool(grid, "Text_UseObdiiValue"));
    ApplyPropertyPage(grid, text.GetValue());
    ApplyFontPage(grid, text);
    ApplyPenAndBrushPages(grid, text);
}
