// The colour-stop editor under a display, driven through its controls: its controls, the
// entries that the fields make, Pick Color through the colour prompt, and what the colour-stop
// row takes from it on OK.
#include "designer/editors/color_stop_editor_dialog.h"

#include <gtest/gtest.h>

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "designer/editors/designer_list_editors.h"
#include "designer/properties/list_properties.h"
#include "tests/designer/core/editor_fixture.h"
#include "tests/designer/editor_dialog_fixture.h"

namespace editordialogtest {
namespace {

using editortest::StopList;
using StopDialog = ColorStopEditorDialog;

// The order is that of the numbers in an entry: offset, red, green, blue, opacity. The typed texts
// and the expected texts of the tests below are matched to it by position.
const std::vector<int> kStopFields{StopDialog::kOffsetFieldId, StopDialog::kRedFieldId,
                                   StopDialog::kGreenFieldId, StopDialog::kBlueFieldId,
                                   StopDialog::kOpacityFieldId};

// Fills the fields from the first on and stops at the shorter of the two lists, so a short list
// leaves the later fields as they were. An empty text clears its field.
void TypeStop(wxWindow* dialog, const std::vector<const char*>& texts) {
    for (size_t i = 0; i < texts.size() && i < kStopFields.size(); ++i) {
        Type(dialog, kStopFields[i], texts[i]);
    }
}

class ColorStopEditorDialogTest : public EditorDialogTest {
protected:
    // The dialog is a child of frame_ and goes with it in TearDown, so the tests do not delete it.
    // The size asked for is one that ExpectListEditor expects to be replaced by the fitted size.
    StopDialog* OpenOn(const ZandelColorStopArray& stops) {
        return Open(new StopDialog(stops, frame_, 10013, "Color Stop Editor", wxDefaultPosition,
                                   wxSize(400, 300)));
    }
};

TEST_F(ColorStopEditorDialogTest, ControlsAndFittedLayout) {
    StopDialog* dialog = OpenOn(StopList({{0, RgbaColor(255, 0, 0, 255)},
                                          {0.5, RgbaColor(0, 128, 255, 200)},
                                          {1, RgbaColor(0, 0, 0, 128)}}));
    ExpectListEditor(dialog, "ColorStopEditorDialog",
                     {{StopDialog::kPickColorId, "Pick Color"},
                      {StopDialog::kAddColorStopId, "Add Color Stop"}},
                     {"Offset:", "Red:", "Green:", "Blue:", "Opacity:"});
    // Asserted first, since the layout checks below dereference what FindWindow returns for these
    // ids.
    for (int id : kStopFields) {
        ASSERT_NE(nullptr, dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id))) << id;
    }
    for (int id : {StopDialog::kRedFieldId, StopDialog::kGreenFieldId, StopDialog::kBlueFieldId}) {
        EXPECT_EQ(40, dialog->FindWindow(id)->GetSize().GetWidth()) << id;
    }
    // Offset, then the colour with Pick Color, then the opacity with Add Color Stop.
    auto top = [dialog](int id) { return dialog->FindWindow(id)->GetRect().GetTop(); };
    EXPECT_LT(top(StopDialog::kOffsetFieldId), top(StopDialog::kRedFieldId));
    EXPECT_LT(top(StopDialog::kRedFieldId), top(StopDialog::kOpacityFieldId));
    EXPECT_LT(dialog->FindWindow(StopDialog::kBlueFieldId)->GetRect().GetRight(),
              dialog->FindWindow(StopDialog::kPickColorId)->GetRect().GetLeft());
    EXPECT_LT(dialog->FindWindow(StopDialog::kOpacityFieldId)->GetRect().GetRight(),
              dialog->FindWindow(StopDialog::kAddColorStopId)->GetRect().GetLeft());
    EXPECT_TRUE(SaveWindowScreenshot(dialog, "color_stop_editor_dialog.png"));
}

TEST_F(ColorStopEditorDialogTest, TheFieldsMakeTheEntries) {
    StopDialog* dialog = OpenOn(ZandelColorStopArray());
    const struct {
        std::vector<const char*> fields;
        const char* entry;
    } cases[] = {
        {{"0.25", "255", "128", "0", "255"}, "[0.25, (255, 128, 0), 255]"},
        {{"0.1234567", "256", "-1", "300", ""}, "[0.123457, (0, 255, 44), 0]"},
        {{"1x", "12.7", "", "abc", "128"}, "[1, (12, 0, 0), 128]"},
    };
    Strings expected;
    // The whole list is compared each round, which shows that earlier entries stay as they were.
    // In the second case 0.1234567 is rounded to 0.123457, 256 wraps to 0, -1 to 255 and 300 to
    // 44, and the empty opacity reads as 0. In the third, 1x reads as 1, 12.7 is cut to 12, and
    // the empty text and abc both read as 0.
    for (const auto& c : cases) {
        TypeStop(dialog, c.fields);
        Click(dialog, StopDialog::kAddColorStopId);
        expected.push_back(c.entry);
        EXPECT_EQ(expected, Entries(dialog));
    }
    // The selected entry is shown back: the offset to six decimals, the components as numbers.
    ChooseEntry(dialog, 1);
    EXPECT_EQ((Strings{"0.123457", "0", "255", "44", "0"}), FieldTexts(dialog, kStopFields));

    // A duplicate selects the earlier entry.
    TypeStop(dialog, {"0.25", "255", "128", "0", "255"});
    // Entry 1 was selected until now, so index 0 shows that the selection moved to the equal
    // entry.
    Click(dialog, StopDialog::kAddColorStopId);
    EXPECT_EQ(0, SelectedEntry(dialog));

    // Update keeps the fields as typed.
    TypeStop(dialog, {"0.50", "1", "2", "3", "4"});
    // Works on entry 0, which the duplicate left selected. The entry is rewritten with 0.5 while
    // the field still reads 0.50.
    Click(dialog, EntryListDialog::kUpdateId);
    EXPECT_EQ("[0.5, (1, 2, 3), 4]", Entries(dialog)[0]);
    EXPECT_EQ("0.50", FieldText(dialog, StopDialog::kOffsetFieldId));
}

TEST_F(ColorStopEditorDialogTest, OkAtOnceHandsBackAnEqualList) {
    StopDialog* dialog =
        OpenOn(StopList({{0.1234567, RgbaColor(255, 128, 0, 255)}, {1, RgbaColor(0, 0, 0, 128)}}));
    EXPECT_EQ((Strings{"[0.123457, (255, 128, 0), 255]", "[1, (0, 0, 0), 128]"}), Entries(dialog));
    // The dialog opens with the last entry selected, here index 1 of two, and the fields show it.
    EXPECT_EQ(1, SelectedEntry(dialog));
    EXPECT_EQ((Strings{"1", "0", "0", "0", "128"}), FieldTexts(dialog, kStopFields));
    Click(dialog, wxID_OK);
    const ZandelColorStopArray& stops = dialog->GetColorStops();
    ASSERT_EQ(2u, stops.Count());
    // The offset comes back with the six decimals of its entry text, so the list is equal only up
    // to that rounding.
    EXPECT_DOUBLE_EQ(0.123457, stops.Item(0)->offset);
    EXPECT_EQ(128, stops.Item(0)->color.green);
    EXPECT_EQ(255, stops.Item(0)->color.alpha);
    EXPECT_EQ(1.0, stops.Item(1)->offset);
    EXPECT_EQ(128, stops.Item(1)->color.alpha);
}

TEST_F(ColorStopEditorDialogTest, PickColorStartsFromTheFieldsAndLeavesOpacity) {
    StopDialog* dialog = OpenOn(ZandelColorStopArray());
    // Empty fields: the dialog starts from black.
    colors_.answers = true;
    // The alpha of 255 differs from the 77 typed as opacity, so a pick that wrote the opacity
    // would show.
    colors_.answer = RgbaColor(10, 20, 30, 255);
    Type(dialog, StopDialog::kOpacityFieldId, "77");
    Click(dialog, StopDialog::kPickColorId);
    EXPECT_EQ(1, colors_.dialogs);
    EXPECT_EQ(dialog, colors_.parentGiven);
    EXPECT_EQ(0, colors_.startGiven.red);
    EXPECT_EQ(0, colors_.startGiven.green);
    EXPECT_EQ(0, colors_.startGiven.blue);
    EXPECT_EQ(255, colors_.startGiven.alpha);
    EXPECT_EQ((Strings{"", "10", "20", "30", "77"}), FieldTexts(dialog, kStopFields));
    // A pick fills the colour fields and nothing else: without a press of the add button the list
    // stays empty and the dialog unmodified.
    EXPECT_TRUE(Entries(dialog).empty());
    EXPECT_FALSE(dialog->IsModified());

    // It starts from what the fields read as, wrapped to eight bits.
    TypeStop(dialog, {"0.5", "300", "12.7", "-1", "9"});
    // From here the scripted prompt still notes how it was opened but returns false, as a Cancel
    // does.
    colors_.answers = false;
    Click(dialog, StopDialog::kPickColorId);
    EXPECT_EQ(2, colors_.dialogs);
    // 300 less 256 gives 44, 12.7 is cut to 12, and -1 wraps to 255.
    EXPECT_EQ(44, colors_.startGiven.red);
    EXPECT_EQ(12, colors_.startGiven.green);
    EXPECT_EQ(255, colors_.startGiven.blue);
    // Cancelled: every field as it was.
    EXPECT_EQ((Strings{"0.5", "300", "12.7", "-1", "9"}), FieldTexts(dialog, kStopFields));
}

// The colour-stop row with the real dialog.
class ColorStopRowEditorTest : public propertytest::PropertyGridTest {
protected:
    void SetUp() override {
        PropertyGridTest::SetUp();
        SetListEditorFactory(&dialogs_);
    }
    DesignerListEditorFactory dialogs_;
};

TEST_F(ColorStopRowEditorTest, OkWithAnAddedStopChangesTheRow) {
    auto* row = Add(new ZandelColorStopArrayProperty("Gradient Color Stops", "Stops"));
    std::string caption;
    // Must exist before the button is pressed, because the action has to run inside the modal loop
    // that the press starts. The caption is copied there too, while the dialog is sure to exist.
    ModalUser add([&caption](wxDialog* dialog) {
        caption = Utf8(dialog->GetTitle());
        TypeStop(dialog, {"1", "0", "0", "255", "128"});
        Click(dialog, ColorStopEditorDialog::kAddColorStopId);
        Click(dialog, wxID_OK);
    });
    EXPECT_TRUE(PressButton(row));
    EXPECT_EQ("Color Stop Editor", caption);
    EXPECT_EQ("[1, (0, 0, 255), 128]", Utf8(row->GetValueAsString()));
    // A single name means a single change notice for the whole edit.
    EXPECT_EQ((Strings{"Stops"}), changed_);
}

}  // namespace
}  // namespace editordialogtest
