// The fields whose page rules go beyond showing and storing a value: choices outside their
// mappings and chosen by label, 8-bit opacities, colours that keep their alpha, lists that are
// copied, the typed format string and state ids, the face names, the condition's two bindings,
// the layer's page and the translated category the rounded rectangle goes in before.
#include <gtest/gtest.h>

#include <wx/fontenum.h>
#include <wx/propgrid/props.h>

#include <functional>
#include <string>
#include <vector>

#include "designer/core/page_face_names.h"
#include "tests/designer/page_fixture.h"
#include "vector/core/vector_choice.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_needle.h"
#include "vector/core/vector_picture.h"
#include "vector/core/vector_shapes.h"
#include "vector/core/vector_text.h"
#include "vector/core/vector_tick_marks.h"

namespace pagetest {
namespace {

using PageFieldsTest = PageTest;

// A field read back from the object.
using StoredField = std::function<int(ZandelObject&)>;

// These readers share one signature so that the tables below can hold them next to a row name and
// compare the stored number.
int PenCap(ZandelObject& o) { return o.GetPen().GetCap(); }
int PenStyle(ZandelObject& o) { return o.GetPen().GetStyle(); }
int BrushStyle(ZandelObject& o) { return o.GetBrush().GetStyle(); }
int GradientStyle(ZandelObject& o) { return o.GetBrush().GetGradientStyle(); }
int HatchStyle(ZandelObject& o) { return o.GetBrush().GetHatchStyle(); }
// The cast is unchecked, so a table entry must pair this reader with a needle. The same holds for
// the two tick mark readers below.
int NeedleType(ZandelObject& o) { return static_cast<ZandelNeedle&>(o).GetNeedleType(); }
int CircularDirection(ZandelObject& o) {
    return static_cast<ZandelTickMarks&>(o).GetCircularDirection();
}
int StraightDirection(ZandelObject& o) {
    return static_cast<ZandelTickMarks&>(o).GetStraightDirection();
}

// Each object starts with a number that its row has no label for. The row falls back to its
// default label, and an apply without any edit then replaces the unknown number with that label's
// value.
TEST_F(PageFieldsTest, AValueOutsideItsMappingShowsTheDefaultLabelAndStoresItsValue) {
    ZandelRectangle rectangle;
    rectangle.GetPen().SetCap(7);
    ZandelEllipse ellipse;
    ellipse.GetBrush().SetHatchStyle(60);
    ZandelNeedle needle;
    needle.SetNeedleType(5);
    ZandelTickMarks circular;
    // The two directions use constants from the same class but have separate mappings. Each object
    // gets a constant that the mapping of its own row does not contain.
    circular.SetCircularDirection(ZandelTickMarks::kFirstSide);
    ZandelTickMarks straight;
    straight.SetStraightDirection(ZandelTickMarks::kOutside);
    // The last column is the value of the default label, which need not be zero or the first
    // choice: the hatch falls from 60 to 5, and the circular direction goes to 3.
    const struct {
        ZandelObject* object;
        const char* row;
        StoredField stored;
        const char* shown;
        int after;
    } cases[] = {
        {&rectangle, "Pen_Cap", PenCap, "Butt", 0},
        {&ellipse, "Brush_HatchStyle", HatchStyle, "Diagonal Cross", 5},
        {&needle, "Needle_Type", NeedleType, "Circular", 0},
        {&circular, "TickMarks_Circular_Direction", CircularDirection, "Inside", 3},
        {&straight, "TickMarks_Straight_Direction", StraightDirection, "First Side", 1},
    };
    for (const auto& c : cases) {
        Build(c.object);
        EXPECT_EQ(c.shown, RowText(c.row)) << c.row;
        Apply(c.object);
        EXPECT_EQ(c.after, c.stored(*c.object)) << c.row;
    }
}

TEST_F(PageFieldsTest, AChosenLabelStoresItsValueNotItsPosition) {
    // The same label can stand for different numbers: "Solid" is 1 for a pen and 2 for a brush,
    // and "Transparent" is the other way round. Storing a position in the list would go furthest
    // wrong for "Solid Diamond", which is 52.
    const struct {
        const char* row;
        const char* label;
        StoredField stored;
        int value;
    } cases[] = {
        {"Pen_Style", "Transparent", PenStyle, 2},
        {"Pen_Style", "Solid", PenStyle, 1},
        {"Pen_Cap", "Round", PenCap, 1},
        {"Pen_Cap", "Square", PenCap, 2},
        {"Brush_Style", "Solid", BrushStyle, 2},
        {"Brush_Style", "Transparent", BrushStyle, 1},
        {"Brush_Style", "Image Pattern", BrushStyle, 5},
        {"Brush_GradientStyle", "Linear", GradientStyle, 2},
        {"Brush_HatchStyle", "Solid Diamond", HatchStyle, 52},
    };
    for (const auto& c : cases) {
        // A new rectangle for each case keeps a value stored by the case before from passing for
        // this one.
        ZandelRectangle rectangle;
        Build(&rectangle);
        ASSERT_TRUE(SelectLabel(c.row, c.label)) << c.label;
        Apply(&rectangle);
        EXPECT_EQ(c.value, c.stored(rectangle)) << c.row << " " << c.label;
    }
}

TEST_F(PageFieldsTest, TypedOpacitiesKeepTheLowEightBitsOnlyInEightBitFields) {
    ZandelText text;
    Build(&text);
    for (const char* row :
         {"Pen_Opacity", "Brush_Opacity", "Brush_HatchOpacity", "Brush_ImageOpacity"}) {
        EXPECT_TRUE(TypeIntoRow(row, "300")) << row;
    }
    Apply(&text);
    // An eight-bit alpha keeps the remainder after 256, so 300 becomes 300 - 256 = 44. The entry
    // is neither refused nor capped at 255.
    EXPECT_EQ(44, text.GetPen().GetColor().alpha);
    EXPECT_EQ(44, text.GetBrush().GetColor().alpha);
    EXPECT_EQ(44, text.GetBrush().GetHatchColor().alpha);
    // The image opacity is held in a wider field, so 300 stays whole, as it does for the picture
    // below.
    EXPECT_EQ(300, text.GetBrush().GetImageOpacity());

    ZandelPicture picture;
    Build(&picture);
    EXPECT_TRUE(TypeIntoRow("Picture_Opacity", "300"));
    Apply(&picture);
    EXPECT_EQ(300, picture.GetOpacity());
}

TEST_F(PageFieldsTest, AColourRowChangesRedGreenAndBlueAndKeepsTheAlpha) {
    ZandelDashboard root;
    // An alpha of 128 differs from the 255 that the row shows, so an apply that copied the row's
    // alpha would be noticed.
    root.SetBackgroundColor(RgbaColor(10, 20, 30, 128));
    // This odd pen colour is a marker: an apply that wrote pen values for a root would change its
    // alpha from 1.
    root.GetPen().SetColor(RgbaColor(1, 1, 1, 1));
    Build(&root);
    // The row shows the colour opaque, as no row shows the background's alpha.
    wxColour shown;
    shown << Row("Dashboard_BackgroundColor")->GetValue();
    EXPECT_EQ(255, shown.Alpha());
    wxVariant changed;
    // The colour is packed into a variant and set on the row directly, without going through an
    // editor control.
    changed << wxColour(200, 100, 50, 255);
    Row("Dashboard_BackgroundColor")->SetValue(changed);
    Apply(&root);
    const RgbaColor background = root.GetBackgroundColor();
    EXPECT_EQ(200, background.red);
    EXPECT_EQ(100, background.green);
    EXPECT_EQ(50, background.blue);
    // Red, green and blue come from the row and the alpha from the object, so an opaque 255 in the
    // row does not make the background opaque.
    EXPECT_EQ(128, background.alpha);
    // A root shows no pen: an apply leaves it as it was.
    EXPECT_EQ(1, root.GetPen().GetColor().alpha);
}

TEST_F(PageFieldsTest, AnUneditedPolygonGetsAnEqualListOfNewPoints) {
    ZandelPolygon polygon;
    // These are kept as addresses to compare. They must not be read through after the apply, which
    // puts other points in the list.
    std::vector<const ZandelPoint*> before;
    for (uint32_t i = 0; i < polygon.GetPoints().Count(); ++i) {
        before.push_back(polygon.GetPoints().Item(i));
    }
    ASSERT_EQ(5u, before.size());
    Build(&polygon);
    Apply(&polygon);
    const ZandelPointList& after = polygon.GetPoints();
    ASSERT_EQ(5u, after.Count());
    // These are the five points a newly made polygon starts with. The values must match exactly,
    // since no edit took place.
    const ZandelPoint expected[] = {{10, 10}, {15, 5}, {20, 10}, {18, 20}, {12, 20}};
    for (uint32_t i = 0; i < after.Count(); ++i) {
        EXPECT_EQ(expected[i].x, after.Item(i)->x) << i;
        EXPECT_EQ(expected[i].y, after.Item(i)->y) << i;
        // A different address at each index shows that the polygon received copies. Were a point
        // shared between the row and the polygon, a change or deletion on one side would reach the
        // other.
        EXPECT_NE(before[i], after.Item(i)) << i;
    }
}

TEST_F(PageFieldsTest, TypedTextsAreStoredAsTyped) {
    ZandelText text;
    Build(&text);
    // The doubled backslashes make the typed text contain a backslash and a letter, seven
    // characters in all. The apply turns each pair into one control character, which leaves five:
    // A, newline, B, tab, C.
    EXPECT_TRUE(TypeIntoRow("Text_FormatString", "A\\nB\\tC"));
    Apply(&text);
    EXPECT_STREQ("A\nB\tC", text.GetText().c_str());
    // Shown again, the text reads back as it is, however often the page is applied.
    Build(&text);
    Apply(&text);
    Apply(&text);
    EXPECT_STREQ("A\nB\tC", text.GetText().c_str());

    ZandelStateItem item;
    ZandelStateTracker tracker;
    Build(&item);
    EXPECT_TRUE(TypeIntoRow("StateItem_StateId", "Half Open"));
    Apply(&item);
    EXPECT_STREQ("Half Open", item.GetStateId().c_str());
    Build(&tracker);
    // The choices are read in order, so swapping the two built-in states would fail as well as
    // renaming them.
    EXPECT_EQ((std::vector<std::string>{"Depressed", "NotDepressed"}),
              (std::vector<std::string>{
                  Utf8(Row("StateTracker_DefaultState")->GetChoices().GetLabel(0)),
                  Utf8(Row("StateTracker_DefaultState")->GetChoices().GetLabel(1))}));
    // This text is neither of the two states offered, so the row must accept free text besides its
    // choices.
    EXPECT_TRUE(TypeIntoRow("StateTracker_CurrentState", "Pressed Twice"));
    Apply(&tracker);
    EXPECT_STREQ("Pressed Twice", tracker.GetCurrentState().c_str());
    // The current state is kept in the object but left out of its document text, so it does not
    // travel with a saved tracker.
    EXPECT_EQ(std::string::npos, Document(&tracker).find("Pressed Twice"));
}

TEST_F(PageFieldsTest, AFaceNameNotInstalledIsOfferedInSortedPlaceForTheRestOfTheRun) {
    const wxString missing = "Fz Missing Face 94";
    // If the system had this face, the page would list it anyway and the rest would prove nothing,
    // so the test stops here.
    ASSERT_EQ(wxNOT_FOUND, wxFontEnumerator::GetFacenames().Index(missing));
    ZandelText first;
    first.GetFont().SetFaceName(BaseString(missing.utf8_str().data()));
    Build(&first);
    EXPECT_EQ(Utf8(missing), RowText("Font_FaceName"));
    // This refers to the choices of the row just built and is used only before the next Build.
    // Later checks fetch the row again.
    const wxPGChoices& faces = Row("Font_FaceName")->GetChoices();
    const int place = faces.Index(missing);
    ASSERT_NE(wxNOT_FOUND, place);
    // Between "Default Internal" and "LCD" at least, whatever the system has.
    ASSERT_GT(place, 0);
    // Both neighbours must exist before they are read at place - 1 and place + 1 below.
    ASSERT_LT(place + 1, static_cast<int>(faces.GetCount()));
    EXPECT_LT(faces.GetLabel(place - 1).Cmp(missing), 0);
    EXPECT_GT(faces.GetLabel(place + 1).Cmp(missing), 0);
    Apply(&first);
    EXPECT_STREQ("Fz Missing Face 94", first.GetFont().GetFaceName().c_str());

    // Another text's page still offers it, and it can be chosen there.
    ZandelText second;
    // The second text never had the missing face. It is offered because the list of names is
    // shared between pages and keeps what an earlier page added, so it also remains for later
    // tests in the same process.
    Build(&second);
    ASSERT_TRUE(SelectLabel("Font_FaceName", Utf8(missing)));
    Apply(&second);
    EXPECT_STREQ("Fz Missing Face 94", second.GetFont().GetFaceName().c_str());
    // The built-in faces are always offered.
    for (const char* builtin : {"LCD", "LCD (Alternate)", "Default Internal"}) {
        EXPECT_NE(wxNOT_FOUND, Row("Font_FaceName")->GetChoices().Index(builtin)) << builtin;
    }
}

TEST_F(PageFieldsTest, AnEmptyFaceNameSelectsNoneAndStaysEmpty) {
    ZandelText text;
    text.GetFont().SetFaceName("");
    Build(&text);
    // The count is taken after one build, so a page that added an entry on every build would make
    // it grow. The search for an empty name at the end covers the first build.
    const size_t listed = GetPageFaceNames().GetNames().GetCount();
    Build(&text);
    wxPGProperty* row = Row("Font_FaceName");
    // The row starts on no entry at all, not on the first one.
    EXPECT_TRUE(row->IsValueUnspecified());
    EXPECT_EQ("", Utf8(row->GetValueAsString()));
    // With no value in the row, the apply has to leave the face name empty and not store the first
    // name in the list.
    Apply(&text);
    EXPECT_STREQ("", text.GetFont().GetFaceName().c_str());
    EXPECT_EQ(listed, GetPageFaceNames().GetNames().GetCount());
    EXPECT_EQ(wxNOT_FOUND, GetPageFaceNames().GetNames().Index(""));
}

TEST_F(PageFieldsTest, TheConditionsTwoComparisonsAndBindingsAreReadByTheirOwnNames) {
    ZandelCondition condition;
    condition.GetValue1().SetPid("SAE.RPM");
    condition.GetValue2().SetPid("SAE.VSS");
    Build(&condition);
    EXPECT_EQ((std::vector<std::string>{"Object", "Condition 1", "Condition 2", "OBD-II Value 1",
                                        "OBD-II Value 2"}),
              Categories());
    // Both comparison rows carry the same label, so a lookup by label could not tell them apart.
    // The number at the end of the row name does.
    EXPECT_EQ(Utf8(Row("Condition_Operator1")->GetLabel()),
              Utf8(Row("Condition_Operator2")->GetLabel()));
    // Edits go to the second comparison and binding alone. If the rows were mixed up, the first
    // pid, operator or unit system would change with them.
    EXPECT_TRUE(TypeIntoRow("Obdii_Pid2", "SAE.MAF"));
    ASSERT_TRUE(SelectLabel("Condition_Operator2", "Less Than"));
    ASSERT_TRUE(SelectLabel("Obdii_UnitSystem2", "English"));
    Apply(&condition);
    EXPECT_STREQ("SAE.RPM", condition.GetValue1().GetPid().c_str());
    EXPECT_STREQ("SAE.MAF", condition.GetValue2().GetPid().c_str());
    EXPECT_EQ(ZandelCondition::kEqual, condition.GetOperator1());
    EXPECT_EQ(ZandelCondition::kLessThan, condition.GetOperator2());
    // The first unit system keeps its 1 while the second takes 2 for "English".
    EXPECT_EQ(1, condition.GetValue1().GetUnitSystem());
    EXPECT_EQ(2, condition.GetValue2().GetUnitSystem());
}

// Every row's name, label and shown value, in order.
std::vector<std::string> RowsWithValues(wxPropertyGrid* grid) {
    std::vector<std::string> rows;
    // This iteration steps over the categories, so the differing "Layer" and "Container" headings
    // do not enter the comparison. They are checked separately through Categories().
    for (auto it = grid->GetIterator(wxPG_ITERATE_PROPERTIES); !it.AtEnd(); ++it) {
        rows.push_back(Utf8((*it)->GetName() + " " + (*it)->GetLabel() + " = " +
                            (*it)->GetValueAsString(wxPG_FULL_VALUE)));
    }
    return rows;
}

TEST_F(PageFieldsTest, ALayersPageIsAContainersPageButForItsLabel) {
    std::unique_ptr<ZandelObject> layer = MakeChangedObject(kZandelLayer);
    std::unique_ptr<ZandelObject> container = MakeChangedObject(kZandelContainer);
    // Both objects get the same id and description, so that a difference in those two values is
    // not taken for a difference between the pages.
    layer->SetId("same");
    container->SetId("same");
    layer->SetDescription("same");
    container->SetDescription("same");
    Build(container.get());
    // The rows are copied out as strings because the same grid is filled again for the layer.
    const std::vector<std::string> containerRows = RowsWithValues(grid_);
    EXPECT_EQ((std::vector<std::string>{"Object", "Container"}), Categories());
    Build(layer.get());
    EXPECT_EQ(containerRows, RowsWithValues(grid_));
    EXPECT_EQ((std::vector<std::string>{"Object", "Layer"}), Categories());
    // And it reads back through the container's row names.
    EXPECT_TRUE(TypeIntoRow("Container_OffsetX", "-7.5"));
    Apply(layer.get());
    EXPECT_EQ(-7.5, static_cast<ZandelLayer*>(layer.get())->GetOffsetX());
}

TEST_F(PageFieldsTest, CategoriesAreFoundByTheirTranslatedLabels) {
    // The translations have to be in place before Build, as the page takes its labels from them.
    // "Brush" has no entry on purpose and keeps its own text in the expected list.
    ScopedTestTranslations german({{"Object", "Objekt"},
                                   {"Rectangle", "Rechteck"},
                                   {"Rounded Rectangle", "Abgerundetes Rechteck"},
                                   {"Pen", "Stift"},
                                   {"Radius", "Eckenradius"}});
    ZandelRoundRectangle rectangle;
    Build(&rectangle);
    // The rounded rectangle's category must land before "Stift". Searching for the untranslated
    // "Pen" would not find that category, and the place would be lost.
    EXPECT_EQ(
        (std::vector<std::string>{"Objekt", "Rechteck", "Abgerundetes Rechteck", "Stift", "Brush"}),
        Categories());
    EXPECT_EQ("Eckenradius", Utf8(Row("RoundRectangle_Radius")->GetLabel()));
    EXPECT_EQ("Abgerundetes Rechteck", Utf8(Row("RoundRectangle_Radius")->GetParent()->GetLabel()));
    // Row names are not translated, so reading and applying work the same in every language.
    EXPECT_TRUE(TypeIntoRow("RoundRectangle_Radius", "9.25"));
    Apply(&rectangle);
    EXPECT_EQ(9.25, rectangle.GetRadius());
}

}  // namespace
}  // namespace pagetest
