/*
 * Supplies test objects filled with known values, and a grid fixture that carries such an object
 * through its property page and back. MakeChangedObject creates an object by type id, sets the
 * common fields, then those of its kind. A test hands the object to Build, edits rows by name, and
 * hands the same object to Apply, which writes the grid back into it. Document turns the object
 * into text, and FirstDifference reduces two such texts to one telling line. The steps share only
 * the inherited grid and frame, so Build has to come before rows are read or applied.
 */
#include "tests/designer/page_fixture.h"

#include <wx/propgrid/props.h>

#include "designer/pages/object_pages.h"
#include "tests/designer/core/property_text_fixture.h"
#include "tests/vector/core/vector_document_fixture.h"
#include "vector/core/vector_choice.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_document.h"
#include "vector/core/vector_line.h"
#include "vector/core/vector_needle.h"
#include "vector/core/vector_password.h"
#include "vector/core/vector_picture.h"
#include "vector/core/vector_shapes.h"
#include "vector/core/vector_text.h"
#include "vector/core/vector_tick_marks.h"

namespace pagetest {

namespace {

using propertytext::ListOfPoints;
using propertytext::PathItem;
using propertytext::PathOf;

// Turns a braced list into the array type the setters take, in the same order; an empty list gives
// an empty array.
DoubleArray PageFixtureDoubles(std::initializer_list<double> values) {
    DoubleArray array;
    for (double value : values) array.Add(value);
    return array;
}

CairoImage PageFixtureImage(int width, int height, int seed) {
    return CairoImage::CairoImageFromWx(MakeTestPicture(width, height, seed));
}

// Sets the fields that do not depend on the kind. The type id goes into the id and the
// description, so type 7 would get "id-7" and "described 7", and a document shows which kind it
// came from. Pen and brush are changed in place through references, and no call hands them back.
// Kinds whose page has no pen or brush rows, such as the container, are treated the same way.
void PageFixtureChangeBase(ZandelObject& object, uint32_t typeId) {
    object.SetVisible(false);
    object.SetId(BaseString(("id-" + std::to_string(typeId)).c_str()));
    object.SetDescription(BaseString(("described " + std::to_string(typeId)).c_str()));
    ZandelPen& pen = object.GetPen();
    pen.SetWidth(0.75);
    pen.SetUniformWidth(false);
    // Two dashes against a single gap, so lists of unequal length have to survive the page and the
    // document.
    pen.SetDashes(PageFixtureDoubles({1.5, 2.5}), PageFixtureDoubles({0.5}));
    pen.SetColor(RgbaColor(11, 22, 33, 200));
    pen.SetCap(CAIRO_LINE_CAP_ROUND);
    pen.SetStyle(kPenTransparent);
    ZandelBrush& brush = object.GetBrush();
    brush.SetColor(RgbaColor(44, 55, 66, 128));
    // Gradient is the chosen style, yet the hatch and image fields are filled too: the page lists
    // the rows of all these groups together, and an apply that dropped the unused ones would
    // otherwise go unnoticed.
    brush.SetStyle(kBrushGradient);
    brush.SetGradientStyle(kGradientLinear);
    brush.SetGradientPoint1({12.0, 13.0});
    brush.SetGradientPoint2({14.0, 15.0});
    brush.SetGradientRadius1(2.5);
    brush.SetGradientRadius2(30.5);
    ZandelColorStopArray stops;
    AppendColorStop(stops, 0.0, RgbaColor(255, 0, 0, 255));
    // The middle stop is partly transparent and sits at 40, not halfway, so a lost alpha or evenly
    // respaced stops would change the document.
    AppendColorStop(stops, 40.0, RgbaColor(0, 255, 0, 100));
    AppendColorStop(stops, 100.0, RgbaColor(0, 0, 255, 255));
    brush.SetColorStops(stops);
    brush.SetHatchStyle(12);
    brush.SetHatchColor(RgbaColor(77, 88, 99, 150));
    brush.SetHatchScale(1.5);
    brush.SetImagePattern(PageFixtureImage(3, 2, 1));
    brush.SetImageOpacity(300);
    brush.SetImageScale(0.5);
    brush.SetImageRotation(15.0);
}

// The seed shifts the offsets, the angle and the rotation point's x. Seed 1 gives offsets 2.5 and
// -3.5 and angle 13; seed 2 gives 3.5, -4.5 and 14. The scales and the clipping flag do not depend
// on it.
void PageFixtureChangeContainer(ZandelContainer& container, double seed) {
    container.SetOffsetX(1.5 + seed);
    container.SetOffsetY(-2.5 - seed);
    container.SetRotationAngle(12.0 + seed);
    container.SetRotationPoint({40.0 + seed, 45.0});
    container.SetScaleX(1.25);
    container.SetScaleY(0.75);
    container.SetClipping(true);
}

// Works on the caller's binding in place, so what is passed must be the object's own value and not
// a copy.
void PageFixtureChangeBinding(ZandelObdiiValue& value, const char* pid, int32_t type,
                              int32_t units) {
    value.SetPid(pid);
    value.SetValueType(type);
    value.SetUnitSystem(units);
}

// The static_casts check nothing at run time, so the type id must agree with the object's real
// class. Related kinds share a case: the object is cast to the common base first and then further
// down for the kinds that have more fields.
void PageFixtureChangeKind(ZandelObject& object) {
    switch (object.GetTypeId()) {
        case kZandelDashboard: {
            auto& root = static_cast<ZandelDashboard&>(object);
            root.SetOpenPassword(ZandelHashPassword("opening"));
            root.SetEditPassword(ZandelHashPassword("editing"));
            root.SetBackgroundColor(RgbaColor(1, 2, 3, 128));
            root.SetMaintainAspectRatio(true);
            root.SetAspectRatioX(4.0);
            root.SetAspectRatioY(3.0);
            break;
        }
        case kZandelLayer:
        case kZandelContainer:
            PageFixtureChangeContainer(static_cast<ZandelContainer&>(object), 1.0);
            break;
        case kZandelStateItem:
            PageFixtureChangeContainer(static_cast<ZandelContainer&>(object), 2.0);
            static_cast<ZandelStateItem&>(object).SetStateId("NotDepressed");
            break;
        case kZandelLine: {
            auto& line = static_cast<ZandelLine&>(object);
            line.SetStartPoint({5.0, 6.0});
            line.SetEndPoint({70.0, 80.0});
            line.SetWidths(PageFixtureDoubles({1.0, 2.0}));
            line.SetDashList(PageFixtureDoubles({3.0, 1.0}));
            line.SetGapList(PageFixtureDoubles({1.5}));
            break;
        }
        case kZandelEllipse:
        case kZandelArc:
        case kZandelWedge: {
            auto& figure = static_cast<ZandelEllipticFigure&>(object);
            figure.SetCenter({33.0, 34.0});
            figure.SetHorzRadius(11.0);
            figure.SetVertRadius(12.5);
            // An ellipse leaves here, before the cast to the swept type; only arc and wedge go on
            // to angle and sweep.
            if (object.GetTypeId() == kZandelEllipse) break;
            auto& swept = static_cast<ZandelSweptFigure&>(object);
            swept.SetAngle(45.0);
            swept.SetSweep(120.0);
            if (object.GetTypeId() == kZandelArc) static_cast<ZandelArc&>(object).SetWidth(3.25);
            break;
        }
        case kZandelRectangle:
        case kZandelRoundRectangle: {
            auto& rectangle = static_cast<ZandelRectangle&>(object);
            rectangle.SetCenter({21.0, 22.0});
            rectangle.SetWidth(31.0);
            rectangle.SetHeight(17.0);
            // A plain rectangle leaves before the cast to the rounded type, which would be
            // undefined behaviour for it.
            if (object.GetTypeId() == kZandelRectangle) break;
            auto& round = static_cast<ZandelRoundRectangle&>(object);
            round.SetRadius(3.5);
            round.SetUniformRadius(true);
            break;
        }
        case kZandelPolygon:
            static_cast<ZandelPolygon&>(object).SetPoints(
                ListOfPoints({{10.0, 10.0}, {30.0, 12.0}, {25.0, 30.0}, {8.0, 22.0}}));
            break;
        case kZandelCurve: {
            auto& curve = static_cast<ZandelCurve&>(object);
            curve.SetStartPoint({1.0, 2.0});
            curve.SetFirstControlPoint({3.0, 4.0});
            curve.SetSecondControlPoint({5.0, 6.0});
            curve.SetEndPoint({7.0, 8.0});
            break;
        }
        case kZandelPath: {
            // Covers each item shape with a different number of points: one for the move and the
            // line, three for the curve and none for the close.
            static_cast<ZandelPath&>(object).SetPathItems(PathOf({
                PathItem(kPathMoveTo, {{10.0, 10.0}}),
                PathItem(kPathLineTo, {{20.0, 10.0}}),
                PathItem(kPathCurveTo, {{25.0, 15.0}, {25.0, 25.0}, {20.0, 30.0}}),
                PathItem(kPathClose, {}),
            }));
            break;
        }
        case kZandelPicture: {
            auto& picture = static_cast<ZandelPicture&>(object);
            picture.SetCenterPoint({44.0, 45.0});
            picture.SetSize(12.0, 13.0);
            picture.SetImage(PageFixtureImage(4, 3, 2));
            picture.SetOpacity(77);
            break;
        }
        case kZandelTickMarks: {
            auto& ticks = static_cast<ZandelTickMarks&>(object);
            // The straight type is chosen, but the circular fields below are set as well, since
            // the page shows both groups whatever the type and an apply has to keep both.
            ticks.SetTickMarksType(ZandelTickMarks::kStraight);
            ticks.SetTickCount(11);
            IntArray skip;
            skip.Add(1);
            skip.Add(3);
            ticks.SetSkipTickList(skip);
            ticks.SetShowTickLabels(false);
            ticks.SetLabelStartRange(10.0);
            ticks.SetLabelEndRange(90.0);
            ticks.SetLabelStartRotation(5.0);
            ticks.SetLabelEndRotation(-5.0);
            ticks.SetCircularDirection(ZandelTickMarks::kOutside);
            ticks.SetCircularCenterPoint({41.0, 42.0});
            ticks.SetCircularHorzRadius(19.0);
            ticks.SetCircularVertRadius(18.0);
            ticks.SetCircularAngle(120.0);
            ticks.SetCircularSweep(300.0);
            ticks.SetCircularLength(15.0);
            ticks.SetCircularLabelPosition(25.0);
            ticks.SetStraightDirection(ZandelTickMarks::kSecondSide);
            ticks.SetStraightStartPoint({15.0, 35.0});
            ticks.SetStraightEndPoint({85.0, 36.0});
            ticks.SetStraightLength(4.0);
            ticks.SetStraightLabelPosition(6.0);
            break;
        }
        case kZandelText: {
            auto& text = static_cast<ZandelText&>(object);
            text.SetTextPosition({33.0, 44.0});
            text.SetHorzJustification(kJustifyLeft);
            text.SetVertJustification(kJustifyBottom);
            // Holds a real tab, a real line break and a literal backslash followed by a t. If a
            // row's text escapes such characters, it must tell the tab from the backslash and
            // letter when it is read back.
            text.SetText("Speed\t%.1f\nkm/h C:\\temp");
            text.SetRotationAngle(15.0);
            text.SetUseObdiiValue(true);
            PageFixtureChangeBinding(text.GetValue(), "SAE.VSS", 3, 2);
            TextStyle& font = text.GetFont();
            font.SetFaceName("Default Internal");
            font.SetBold(true);
            font.SetItalic(true);
            font.SetSize(3.5, 2.5);
            font.SetLayoutMethod(kLayoutRectangleSize);
            break;
        }
        case kZandelNeedle: {
            auto& needle = static_cast<ZandelNeedle&>(object);
            needle.SetNeedleType(ZandelNeedle::kLinear);
            needle.SetCircularCenterPoint({45.0, 46.0});
            needle.SetCircularSweep(240.0);
            needle.SetCircularRangeStart(10.0);
            needle.SetCircularRangeEnd(200.0);
            // As with the tick marks, both the circular and the linear group get values although
            // only the linear type is active.
            needle.SetLinearType(ZandelNeedle::kClip);
            needle.SetLinearStartPoint({11.0, 12.0});
            needle.SetLinearEndPoint({88.0, 13.0});
            needle.SetLinearRangeStart(5.0);
            needle.SetLinearRangeEnd(50.0);
            needle.SetLinearClipPoint({50.0, 14.0});
            PageFixtureChangeBinding(needle.GetValue(), "SAE.MAP", 5, 2);
            break;
        }
        case kZandelCondition: {
            auto& condition = static_cast<ZandelCondition&>(object);
            condition.SetOperator1(ZandelCondition::kGreaterThan);
            condition.SetConditionValue1("12.5");
            condition.SetCaseSensitive1(true);
            condition.SetLogicOperator(ZandelCondition::kLogicOr);
            condition.SetOperator2(ZandelCondition::kLessThanOrEqual);
            condition.SetConditionValue2("abc");
            condition.SetCaseSensitive2(true);
            // The two bindings differ in PID and type, so a page that swapped or merged them would
            // be caught.
            PageFixtureChangeBinding(condition.GetValue1(), "SAE.RPM", 7, 2);
            PageFixtureChangeBinding(condition.GetValue2(), "SAE.ECT", 2, 2);
            break;
        }
        case kZandelStateTracker: {
            auto& tracker = static_cast<ZandelStateTracker&>(object);
            tracker.SetDefaultState("Depressed");
            // The row edit test relies on this exact text: it appends an x and expects
            // "Somewherex".
            tracker.SetCurrentState("Somewhere");
            break;
        }
        // A type id without a case keeps just the common changes, and nothing here reports it.
        default: break;
    }
}

}  // namespace

// The list is built on the first call and shared afterwards. A kind added here also needs a case
// in PageFixtureChangeKind to get values of its own.
const std::vector<uint32_t>& EveryKind() {
    static const std::vector<uint32_t> kinds = {
        kZandelDashboard, kZandelLayer,        kZandelContainer,      kZandelLine,
        kZandelEllipse,   kZandelRectangle,    kZandelRoundRectangle, kZandelArc,
        kZandelPolygon,   kZandelCurve,        kZandelWedge,          kZandelPath,
        kZandelPicture,   kZandelTickMarks,    kZandelText,           kZandelNeedle,
        kZandelCondition, kZandelStateTracker, kZandelStateItem,
    };
    return kinds;
}

// Returns null when no object could be created for the id, so callers with an id of their own
// should check before use.
std::unique_ptr<ZandelObject> MakeChangedObject(uint32_t typeId) {
    std::unique_ptr<ZandelObject> object(ZandelCreateObject(typeId));
    if (object == nullptr) return object;
    PageFixtureChangeBase(*object, typeId);
    PageFixtureChangeKind(*object);
    return object;
}

wxImage MakeTestPicture(int width, int height, int seed) {
    wxImage image(width, height);
    // Allocates the alpha plane; without it the per-pixel SetAlpha below would have nothing to
    // write to.
    image.SetAlpha();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The casts keep the low eight bits, so large pictures wrap round instead of failing.
            // With seed 1, pixel (2, 1) is red 81, green 63, blue 199.
            image.SetRGB(x, y, static_cast<unsigned char>(40 * x + seed),
                         static_cast<unsigned char>(60 * y + 3 * seed),
                         static_cast<unsigned char>(200 - seed));
            // Alpha steps through 255, 205, 155 and 105 along the diagonals. With seed 1, pixel
            // (0, 0) gets 205 and pixel (2, 1) gets 255.
            image.SetAlpha(x, y, static_cast<unsigned char>(255 - 50 * ((x + y + seed) % 4)));
        }
    }
    return image;
}

std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a == b) return std::string();
    size_t start = 0;
    int line = 1;
    while (start < a.size() && start < b.size()) {
        const size_t endA = a.find('\n', start);
        const size_t endB = b.find('\n', start);
        // On a last line without a line break the end is npos, and npos minus start is a huge
        // count that compare and substr cut to the end of the text.
        if (a.compare(start, endA - start, b, start, endB - start) != 0) {
            return "line " + std::to_string(line) + ": " + a.substr(start, endA - start) + " | " +
                   b.substr(start, endB - start);
        }
        // Without this stop, npos + 1 would wrap to 0 and the walk would begin again at the first
        // line.
        if (endA == std::string::npos) break;
        start = endA + 1;
        ++line;
    }
    return "line " + std::to_string(line) + ": one text ends first";
}

void PageTest::SetUp() {
    PropertyGridTest::SetUp();
    // Tall enough for the longest page: scrolling the grid while its hidden editors are
    // children of it draws warnings from the toolkit.
    frame_->SetSize(wxSize(520, 1700));
}

void PageTest::Build(ZandelObject* object) { FillPropertyPage(grid_, object); }

// The fixture does not remember the object given to Build, so the caller has to pass the same one
// again.
void PageTest::Apply(ZandelObject* object) { ApplyPropertyPage(grid_, object); }

std::vector<std::string> PageTest::Categories() const {
    std::vector<std::string> labels;
    for (auto it = grid_->GetIterator(wxPG_ITERATE_CATEGORIES); !it.AtEnd(); ++it) {
        labels.push_back(Utf8((*it)->GetLabel()));
    }
    return labels;
}

// Starts each line with the category's label but lists its rows by name. Just the direct children
// are listed, so the parts of a composite row do not appear; a category without rows gives its
// label and a colon.
std::vector<std::string> PageTest::RowsByCategory() const {
    std::vector<std::string> rows;
    for (auto it = grid_->GetIterator(wxPG_ITERATE_CATEGORIES); !it.AtEnd(); ++it) {
        std::string line = Utf8((*it)->GetLabel()) + ":";
        for (unsigned i = 0; i < (*it)->GetChildCount(); ++i) {
            line += " " + Utf8((*it)->Item(i)->GetName());
        }
        rows.push_back(line);
    }
    return rows;
}

wxPGProperty* PageTest::Row(const std::string& name) const {
    wxPGProperty* row = grid_->GetPropertyByName(wxString::FromUTF8(name.c_str()));
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // The null is therefore still returned, and callers must handle it.
    EXPECT_NE(nullptr, row) << name;
    return row;
}

// Asks for the full value, so the text is the complete one even where a cell would show a
// shortened form. A missing row gives an empty string on top of the failure recorded by Row.
std::string PageTest::RowText(const std::string& name) const {
    wxPGProperty* row = Row(name);
    return row != nullptr ? Utf8(row->GetValueAsString(wxPG_FULL_VALUE)) : std::string();
}

bool PageTest::TypeIntoRow(const std::string& name, const wxString& text) {
    wxPGProperty* row = Row(name);
    if (row == nullptr) return false;
    return TypeInto(row, text);
}

// Sets the selection directly, without going through an editor as TypeIntoRow does. An unknown
// label just returns false, while an unknown row also fails the test through Row.
bool PageTest::SelectLabel(const std::string& name, const std::string& label) {
    wxPGProperty* row = Row(name);
    if (row == nullptr) return false;
    const int index = row->GetChoices().Index(wxString::FromUTF8(label.c_str()));
    if (index == wxNOT_FOUND) return false;
    row->SetChoiceSelection(index);
    return true;
}

std::string PageTest::Document(ZandelObject* object) { return vectortest::DocumentText(object); }

}  // namespace pagetest
