// The gauge settings dialog on the display, its prompts scripted: the window it opens as and
// its pages (a screenshot of each), what the handlers store and show, the pickers, the
// templates loaded, refused and saved, the highlights in the preview, Reset, and the ending
// through a box's settings command.
#include "gauges/gauge_settings_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "base/base_string.h"
#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "dashboards/core/box_element.h"
#include "dashboards/core/dashboard_drawing.h"
#include "dashboards/dash_board.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_item_kinds.h"
#include "gauges/core/gauge_settings_rules.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/dashboards/dashboard_box_fixture.h"
#include "tests/gauges/core/gauge_stored_text.h"
#include "tests/gauges/settings_dialog_fixture.h"

namespace {

using Dialog = GaugeSettingsDialog;

// Gives the text of an untouched gauge: a fresh GaugeInfo goes through SetGaugeDefaults and is
// written out by GaugeStoredText. One string comparison then covers the stored fields together, as
// after Reset and after loading a template without contents.
std::string DialogDefaultText() {
    GaugeInfo gauge;
    SetGaugeDefaults(gauge);
    return GaugeStoredText(gauge);
}

// Counts a pixel as white when each channel is above 200, so slightly shaded line pixels still
// pass: 201, 201, 201 is accepted and 200, 255, 255 is not. The point has to lie inside the image.
bool DialogWhiteish(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) > 200 && image.GetBlue(x, y) > 200;
}

// Adds to the shared dialog fixture the two views the tests compare: Working() for what the dialog
// has stored and PreviewGauge() for what its preview box has been given. An edit is complete when
// both hold it.
class GaugeSettingsDialogTest : public SettingsDialogFixture<GaugeSettingsDialog> {
protected:
    // The display check comes first because SetUpDialog opens real windows. The register function
    // is handed over with the kind, so that boxes of this kind can be made.
    void SetUp() override {
        ORV_NEED_DISPLAY();
        SetUpDialog(kDashKindGauge, RegisterGaugeItemKind);
    }
    // A copy of the dialog's working copy.
    GaugeInfo& Working() {
        // The one member is overwritten on each call, so a reference kept from an earlier call
        // does not keep the earlier values. Writing to the result changes this copy and not the
        // dialog.
        working_ = dialog_->GetGaugeInfo();
        return working_.GetGaugeInfo();
    }
    // Returns a snapshot of the gauge in the preview's first box. The cast result is dereferenced
    // at once, so the preview must hold a VirtualGauge at index 0, which the first test checks.
    VirtualGauge PreviewGauge() {
        return *dynamic_cast<VirtualGauge*>(dialog_->GetPreview()->GetBoxAt(0)->GetItemInfo());
    }

    // Storage behind the reference that Working() returns; a local copy would be gone when the
    // function ends.
    VirtualGauge working_;
};

// Checks the state right after opening, before a handler has run: the selected pages and list
// entries, the preview's box and switches, and the limits of the spin controls.
TEST_F(GaugeSettingsDialogTest, OpensOnGeneralWithOnePlainPreviewBox) {
    EXPECT_EQ(SettingsDialogUtf8(dialog_->GetClassInfo()->GetClassName()), "GaugeSettingsDialog");
    // With this style command events stop at the dialog instead of travelling on to its parent
    // window, whose handlers could otherwise react to the ids of the dialog's controls.
    EXPECT_TRUE(dialog_->GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
    wxNotebook* pages = dialog_->GetSettingsNotebook();
    // An assertion that ends the test, because the calls below ask for page 0 and need it to
    // exist.
    ASSERT_EQ(pages->GetPageCount(), 6u);
    EXPECT_EQ(pages->GetSelection(), 0);
    EXPECT_EQ(SettingsDialogUtf8(pages->GetPageText(0)), "General");
    auto* metrics = Find<wxNotebook>(Dialog::ID_METRICS_NOTEBOOK);
    ASSERT_EQ(metrics->GetPageCount(), 4u);
    EXPECT_EQ(metrics->GetSelection(), 0);
    EXPECT_EQ(SettingsDialogUtf8(metrics->GetPageText(0)), "General");
    EXPECT_EQ(SettingsDialogUtf8(Find<wxListBox>(Dialog::ID_NEEDLE_LIST)->GetStringSelection()),
              "Main Needle");
    EXPECT_EQ(SettingsDialogUtf8(Find<wxListBox>(Dialog::ID_TEXT_AREA_LIST)->GetStringSelection()),
              "Tick Labels");

    // The preview is a full DashBoard holding a single box at its origin. The switches checked
    // below take away what a user could do with a box on a real dashboard: caption buttons, the
    // context menu and automatic layout.
    DashBoard* preview = dialog_->GetPreview();
    EXPECT_EQ(preview->GetId(), Dialog::ID_PREVIEW);
    ASSERT_EQ(preview->GetBoxCount(), 1);
    const BoxRect box = preview->GetBoxAt(0)->GetPixelRect();
    EXPECT_EQ(box.X, 0);
    EXPECT_EQ(box.Y, 0);
    EXPECT_EQ(box.Width, 300);
    EXPECT_EQ(box.Height, 225);
    EXPECT_NE(dynamic_cast<VirtualGauge*>(preview->GetBoxAt(0)->GetItemInfo()), nullptr);
    EXPECT_TRUE(preview->IsPreview());
    EXPECT_FALSE(preview->GetShowInnerCaptionButton());
    EXPECT_FALSE(preview->GetShowOuterCaptionButton());
    EXPECT_FALSE(preview->IsContextMenuEnabled());
    EXPECT_FALSE(preview->GetBoxAutoLayout());

    // Read-only combo boxes accept a listed entry and no typed text, so their handlers can work
    // from the position in the list.
    for (int id : {Dialog::ID_GAUGE_TYPE, Dialog::ID_MULTIPLIER, Dialog::ID_HORZ_JUSTIFY,
                   Dialog::ID_VERT_JUSTIFY}) {
        EXPECT_TRUE(Find<wxComboBox>(id)->HasFlag(wxCB_READONLY)) << "combo " << id;
    }
    struct Range {
        int id, minimum, maximum;
    };
    // Six controls have limits of their own. The loops below add fourteen with 0 to 100 and then
    // three for each tick set, which with three sets makes 6 + 14 + 9 = 29.
    std::vector<Range> ranges = {
        {Dialog::ID_METER_OFFSET_X, -50, 50}, {Dialog::ID_METER_OFFSET_Y, -50, 50},
        {Dialog::ID_MIN_DIGITS, 0, 10},       {Dialog::ID_ARC_START, 0, 360},
        {Dialog::ID_ARC_SWEEP, 0, 360},       {Dialog::ID_ROTATION_ANGLE, 0, 360}};
    for (int id : {Dialog::ID_OUTLINE_WIDTH, Dialog::ID_MARGIN, Dialog::ID_BORDER_OFFSET,
                   Dialog::ID_BAR_LEFT, Dialog::ID_BAR_TOP, Dialog::ID_BAR_WIDTH,
                   Dialog::ID_BAR_HEIGHT, Dialog::ID_NEEDLE_LENGTH, Dialog::ID_NEEDLE_WIDTH,
                   Dialog::ID_TEXT_AREA_LEFT, Dialog::ID_TEXT_AREA_TOP, Dialog::ID_TEXT_AREA_WIDTH,
                   Dialog::ID_TEXT_AREA_HEIGHT, Dialog::ID_TICK_LABEL_OFFSET}) {
        ranges.push_back({id, 0, 100});
    }
    for (int set = 0; set < kGaugeTickSetCount; ++set) {
        for (int id : {Dialog::kTickCountIds[set], Dialog::kTickLengthIds[set],
                       Dialog::kTickWidthIds[set]}) {
            ranges.push_back({id, 0, 100});
        }
    }
    // Guards the table itself: a tick set added or an id dropped changes the sum and fails here,
    // before the limits are looked at.
    ASSERT_EQ(ranges.size(), 29u);
    for (const Range& r : ranges) {
        wxSpinCtrl* spin = Find<wxSpinCtrl>(r.id);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->GetMin(), r.minimum) << r.id;
        EXPECT_EQ(spin->GetMax(), r.maximum) << r.id;
        // The spin stops at its ends; the refresh that follows puts the stored value back.
        spin->SetValue(r.maximum + 50);
        EXPECT_EQ(spin->GetValue(), r.maximum) << r.id;
        // Both tries lie 50 beyond an end. For the meter offset they are 100 and -100, ending at
        // 50 and -50; for a control from 0 to 100 they are 150 and -50, ending at 100 and 0.
        spin->SetValue(r.minimum - 50);
        EXPECT_EQ(spin->GetValue(), r.minimum) << r.id;
    }
}

// Extra height goes to the preview alone, while extra width goes to both the notebook and the
// preview. The sizes are differences from the opening size, so the test does not depend on the
// theme's fonts or borders.
TEST_F(GaugeSettingsDialogTest, ATallerDialogGrowsOnlyThePreviewAndEveryPageIsShown) {
    // The window is shown and painted before it is measured, so that the sizes taken as the base
    // are those of a laid out dialog.
    dialog_->Show();
    ASSERT_TRUE(guitest::WaitUntilPainted(dialog_));
    wxNotebook* pages = dialog_->GetSettingsNotebook();
    const wxSize notebook = pages->GetSize(), preview = dialog_->GetPreview()->GetSize();
    const wxSize dialog = dialog_->GetSize();
    // 225 is the height of the preview's box, so a smaller preview would cut the gauge off at the
    // bottom.
    EXPECT_GE(preview.y, 225) << "the preview box fits";
    dialog_->SetSize(dialog.x, dialog.y + 150);
    // Layout is called directly so that the new sizes can be read at once, without waiting for the
    // size event to be handled.
    dialog_->Layout();
    EXPECT_EQ(pages->GetSize().y, notebook.y);
    EXPECT_EQ(dialog_->GetPreview()->GetSize().y, preview.y + 150);
    // Width is now added to the height already added, and both are still counted from the opening
    // size; the notebook's 120 is therefore the effect of the width alone.
    dialog_->SetSize(dialog.x + 120, dialog.y + 150);
    dialog_->Layout();
    EXPECT_EQ(pages->GetSize().x, notebook.x + 120);
    EXPECT_EQ(dialog_->GetPreview()->GetSize().x, preview.x + 120);
    // Back to the opening size, so that the screenshots show the dialog as a user first sees it.
    dialog_->SetSize(dialog);
    dialog_->Layout();

    // A screenshot of every page and sub-page.
    auto* metrics = Find<wxNotebook>(Dialog::ID_METRICS_NOTEBOOK);
    const char* const names[] = {"general", "metrics",    "color_bands",
                                 "needles", "text_areas", "ticks"};
    const char* const metricNames[] = {"general", "dial", "bar", "analog_meter"};
    for (int page = 0; page < 6; ++page) {
        ShowPage(page);
        // Page 1 is the metrics page with its inner notebook, so it gives four pictures and each
        // other page one: nine files in all, named like gauge_dialog_metrics_dial.png and
        // gauge_dialog_ticks.png.
        const int subPages = page == 1 ? 4 : 1;
        for (int sub = 0; sub < subPages; ++sub) {
            if (page == 1) metrics->SetSelection(sub);
            // Each change of page needs a new paint before the capture; otherwise the picture
            // could still show the page before it.
            ASSERT_TRUE(guitest::WaitUntilPainted(dialog_));
            const std::string name =
                std::string(ORV_TEST_BINARY_DIR "/gauge_dialog_") + names[page] +
                (page == 1 ? std::string("_") + metricNames[sub] : std::string()) + ".png";
            EXPECT_TRUE(SaveWindowScreenshotAs(dialog_, name)) << name;
        }
    }
}

// Drives the controls one after another on the same dialog, so later steps build on earlier ones.
// Most steps check the stored value and, where the rules change the input, the text the control
// shows afterwards.
TEST_F(GaugeSettingsDialogTest, HandlersStoreWhatTheRulesGiveAndShowIt) {
    // Band row 1 from 10 to 30 on a range of 0 to 100.
    Type(Dialog::kBandFromIds[0], "10");
    EXPECT_EQ(Working().color_bands[0].range_minimum, 10);
    // A limit is below the gauge's range here: -5 is stored as 0 and the field is rewritten to
    // match. The upper end works the same way, with 150 becoming 100.
    Type(Dialog::kBandFromIds[0], "-5");
    EXPECT_EQ(Working().color_bands[0].range_minimum, 0);
    EXPECT_EQ(Shown(Dialog::kBandFromIds[0]), "0");
    Type(Dialog::kBandToIds[0], "150");
    EXPECT_EQ(Working().color_bands[0].range_maximum, 100);
    EXPECT_EQ(Shown(Dialog::kBandToIds[0]), "100");

    Type(Dialog::ID_RANGE_MINIMUM, "5");
    EXPECT_EQ(Working().range_minimum, 5);
    // Text that is no number counts as 0. The 5 stored just before makes the change visible, as an
    // ignored input would leave 5.
    Type(Dialog::ID_RANGE_MINIMUM, "abc");
    EXPECT_EQ(Working().range_minimum, 0);
    EXPECT_EQ(Shown(Dialog::ID_RANGE_MINIMUM), "0");
    Type(Dialog::ID_RANGE_MINIMUM, "1");
    // "1." reads as 1, the value already stored, so nothing changes and the field is left alone.
    // Rewriting it to "1" would take away the decimal point while someone is typing 1.5.
    Type(Dialog::ID_RANGE_MINIMUM, "1.");
    EXPECT_EQ(Working().range_minimum, 1);
    EXPECT_EQ(Shown(Dialog::ID_RANGE_MINIMUM), "1.") << "the field is not rewritten";
    // The leading number counts and the rest is dropped, and the field is then rewritten to what
    // was stored.
    Type(Dialog::ID_METER_SWEEP, "45deg");
    EXPECT_EQ(Working().analog_meter_sweep, 45);
    EXPECT_EQ(Shown(Dialog::ID_METER_SWEEP), "45");

    // Values past the ends are stored as the nearest end: 150 becomes 100 and -3 becomes 0.
    Spin(Dialog::ID_NEEDLE_LENGTH, 150);
    EXPECT_EQ(Working().needles[0].length, 100);
    EXPECT_EQ(SpinShown(Dialog::ID_NEEDLE_LENGTH), 100);
    Spin(Dialog::ID_NEEDLE_LENGTH, -3);
    EXPECT_EQ(Working().needles[0].length, 0);
    // List positions are record indexes, so entry 2 sends the width to needles[2]. Needle 0 is
    // read as well, to show that its 30 was not touched.
    Pick(Dialog::ID_NEEDLE_LIST, 2);
    SpinText(Dialog::ID_NEEDLE_WIDTH, 44);
    EXPECT_EQ(Working().needles[2].width, 44);
    EXPECT_EQ(Working().needles[0].width, 30) << "the selected needle only";

    EXPECT_EQ(SpinShown(Dialog::ID_ARC_START), 135);
    // The control shows the arc start from another zero than the record: 0 entered is stored as
    // -90. Shown and stored numbers therefore cannot be compared directly.
    SpinText(Dialog::ID_ARC_START, 0);
    EXPECT_EQ(Working().arc_start, -90);
    SpinText(Dialog::ID_BAR_LEFT, 12);
    EXPECT_EQ(Working().bar_area.x, 12);
    // The multiplier's value is stored and not its position in the list: entry 3 gives 1000.
    Pick(Dialog::ID_MULTIPLIER, 3);
    EXPECT_EQ(Working().gauge_multiplier, 1000u);

    // The order of the rows matters, since each type is chosen from the one before. Type 1 brings
    // in "%s", going from 1 to 0 brings back "%.0f", and going from 0 to 2 leaves that as it is.
    const struct {
        int type;
        const char* format;
    } types[] = {{1, "%s"}, {0, "%.0f"}, {2, "%.0f"}};
    for (const auto& t : types) {
        Pick(Dialog::ID_GAUGE_TYPE, t.type);
        EXPECT_EQ(Working().gauge_type, static_cast<uint32_t>(t.type));
        EXPECT_EQ(SettingsDialogUtf8(Working().text_areas[kGaugeAreaValue].format), t.format)
            << t.type;
    }
    // Dial to bar leaves a typed format; the controls of every type stay available.
    Pick(Dialog::ID_GAUGE_TYPE, 0);
    // The format field edits the selected text area, so the value area has to be chosen before
    // typing.
    Pick(Dialog::ID_TEXT_AREA_LIST, kGaugeAreaValue);
    Type(Dialog::ID_FORMAT_STRING, "%.1f rpm");
    Pick(Dialog::ID_GAUGE_TYPE, 2);
    EXPECT_EQ(SettingsDialogUtf8(Working().text_areas[kGaugeAreaValue].format), "%.1f rpm");
    EXPECT_TRUE(Enabled(Dialog::ID_ARC_START));
    // Changing to type 1 replaces even a typed format, here "%.1f rpm". The change is made from
    // the type control, so the text areas page has to be looked at to see that its field follows.
    Pick(Dialog::ID_GAUGE_TYPE, 1);
    ShowPage(4);
    EXPECT_EQ(Shown(Dialog::ID_FORMAT_STRING), "%s") << "the text areas page shows it";

    // The records hold codes and not list positions: horizontal entry 2 is stored as 4 and
    // vertical entry 0 as 2.
    Pick(Dialog::ID_HORZ_JUSTIFY, 2);
    Pick(Dialog::ID_VERT_JUSTIFY, 0);
    EXPECT_EQ(Working().text_areas[kGaugeAreaValue].horz_justification, 4);
    EXPECT_EQ(Working().text_areas[kGaugeAreaValue].vert_justification, 2);
    // English is stored as 1. Both radio buttons belong to one choice, so Metric has to go off
    // with it.
    Choose(Dialog::ID_ENGLISH);
    EXPECT_EQ(Working().parameter.unit_system, 1);
    EXPECT_FALSE(Find<wxRadioButton>(Dialog::ID_METRIC)->GetValue());
}

// The scripted prompts answer in order, one entry for each dialog opened, and keep a record of how
// each dialog was called. The tests use that record to check presets and parents.
TEST_F(GaugeSettingsDialogTest, ColourAndFontPickersTakeWhatTheRulesSay) {
    ScriptedBoxPrompts& prompts = Prompts();
    Pick(Dialog::ID_TEXT_AREA_LIST, kGaugeAreaTitle);
    // The title has to start transparent, or the clearing of the flag by a chosen colour could not
    // be seen.
    ASSERT_TRUE(Working().text_areas[kGaugeAreaTitle].transparent_background);
    // An empty optional stands for Cancel. The first click therefore changes nothing, and the
    // second takes the colour 10, 20, 30.
    prompts.colours = {std::nullopt, wxColour(10, 20, 30)};
    Click(Dialog::ID_TEXT_BACKGROUND);
    EXPECT_TRUE(Working().text_areas[kGaugeAreaTitle].transparent_background) << "Cancel";
    // A background colour would stay invisible on a transparent area, so choosing one also clears
    // the flag and its check box.
    Click(Dialog::ID_TEXT_BACKGROUND);
    EXPECT_FALSE(Working().text_areas[kGaugeAreaTitle].transparent_background);
    EXPECT_FALSE(Find<wxCheckBox>(Dialog::ID_TRANSPARENT_BACKGROUND)->GetValue());
    EXPECT_EQ(Working().text_areas[kGaugeAreaTitle].background_color, (DashColor{10, 20, 30}));
    ASSERT_EQ(prompts.colourDialogs.size(), 2u);
    EXPECT_EQ(prompts.colourDialogs[0].preset, wxColour(0, 0, 0)) << "preset with the field";
    EXPECT_EQ(prompts.colourDialogs[0].parent, dialog_);

    // Colour buttons of every page reach their own field.
    const struct {
        int button, swatch;
        std::function<DashColor(const GaugeInfo&)> field;
    } buttons[] = {
        {Dialog::ID_FACE_BUTTON, Dialog::ID_FACE_SWATCH,
         [](const GaugeInfo& g) { return g.gauge_face_color; }},
        {Dialog::kBandButtonIds[2], Dialog::kBandSwatchIds[2],
         [](const GaugeInfo& g) { return g.color_bands[2].color; }},
        {Dialog::ID_NEEDLE_FILL_BUTTON, Dialog::ID_NEEDLE_FILL_SWATCH,
         [](const GaugeInfo& g) { return g.needles[0].color; }},
        {Dialog::kTickButtonIds[1], Dialog::kTickSwatchIds[1],
         [](const GaugeInfo& g) { return g.ticks[1].tick_color; }},
    };
    for (const auto& b : buttons) {
        // The same colour is used for each button, but each row reads a different field, so a
        // colour stored in the wrong place leaves the expected one unchanged.
        prompts.colours = {wxColour(1, 2, 3)};
        Click(b.button);
        EXPECT_EQ(b.field(Working()), (DashColor{1, 2, 3})) << b.button;
        EXPECT_EQ(Find<wxTextCtrl>(b.swatch)->GetBackgroundColour(), wxColour(1, 2, 3)) << b.button;
    }

    // The font dialog's weights (100 to 900) are stored by the records' weight rule.
    const DashColor text = Working().text_areas[kGaugeAreaTitle].font_info.font_color;
    // 700, 300 and 400 are stored as 92, 91 and 90, the old wxWidgets constants for bold, light
    // and normal. Weights without such a constant, such as 600 and 900, are stored as the number
    // itself.
    const struct {
        int weight;
        int32_t stored;
    } weights[] = {{700, 92}, {300, 91}, {400, 90}, {600, 600}, {900, 900}};
    for (const auto& w : weights) {
        wxFont chosen(wxFontInfo(14).FaceName("Monospace").Italic().Underlined());
        chosen.SetNumericWeight(w.weight);
        prompts.fonts = {ScriptedBoxPrompts::FontChoice{chosen, wxColour(255, 0, 0)}};
        Click(Dialog::ID_FONT);
        // This reference points into working_ and holds the values of this round until the next
        // call of Working().
        const DashboardFont& font = Working().text_areas[kGaugeAreaTitle].font_info;
        EXPECT_EQ(font.font_weight, w.stored) << w.weight;
        EXPECT_EQ(font.font_style, 93);
        EXPECT_EQ(font.font_size, 14);
        EXPECT_TRUE(font.is_underline);
        // Compared with the face the font really got, since the system may put another face in
        // place of the one asked for.
        EXPECT_EQ(SettingsDialogUtf8(font.face_name), SettingsDialogUtf8(chosen.GetFaceName()));
        EXPECT_EQ(font.font_color, text) << "the font dialog's colour is not taken";
    }
    // Five weights mean five font dialogs. The first was preset with the title's original 24
    // points, and the second with what the first round stored.
    ASSERT_EQ(prompts.fontDialogs.size(), 5u);
    EXPECT_EQ(prompts.fontDialogs[0].colour, DashColour(text));
    EXPECT_EQ(prompts.fontDialogs[0].preset.GetPointSize(), 24);
    // The first round stored 92 for bold. A preset of 700 in the second dialog shows that the
    // stored code is turned back into a weight on the way out.
    EXPECT_EQ(prompts.fontDialogs[1].preset.GetNumericWeight(), 700) << "the stored bold";
    EXPECT_TRUE(Find<wxTextCtrl>(Dialog::ID_SAMPLE_TEXT)->GetFont().GetUnderlined());

    prompts.fonts = {std::nullopt};
    Click(Dialog::ID_FONT);
    EXPECT_EQ(Working().text_areas[kGaugeAreaTitle].font_info.font_size, 14) << "Cancel";
}

// Availability depends on the entry selected in a list and on the Active box of a band row. The
// test goes through each rule in both states, disabled and enabled.
TEST_F(GaugeSettingsDialogTest, ControlsThatDoNotApplyAreDisabled) {
    VirtualGauge gauge;
    // Left and top are given values other than 0, so that the test can tell the 0 shown in the
    // disabled controls from the 33 and 44 in the record.
    gauge.GetGaugeInfo().text_areas[kGaugeAreaTickLabels].area = DashRectDouble{33, 44, 15, 10};
    dialog_->SetGaugeInfo(gauge);

    EXPECT_FALSE(Enabled(Dialog::ID_SHOW_NEEDLE)) << "the main needle";
    // The main needle cannot be hidden; the other needle chosen here can, and its box stores the
    // flag.
    Pick(Dialog::ID_NEEDLE_LIST, kGaugeNeedleMin);
    EXPECT_TRUE(Enabled(Dialog::ID_SHOW_NEEDLE));
    Check(Dialog::ID_SHOW_NEEDLE, true);
    EXPECT_TRUE(Working().needles[kGaugeNeedleMin].active);

    for (int id :
         {Dialog::ID_TEXT_AREA_VISIBLE, Dialog::ID_TEXT_AREA_LEFT, Dialog::ID_TEXT_AREA_TOP}) {
        EXPECT_FALSE(Enabled(id)) << "tick labels " << id;
    }
    EXPECT_EQ(SpinShown(Dialog::ID_TEXT_AREA_LEFT), 0);
    EXPECT_EQ(SpinShown(Dialog::ID_TEXT_AREA_TOP), 0);
    EXPECT_EQ(SpinShown(Dialog::ID_TEXT_AREA_WIDTH), 15);
    // The 0 shown is not stored when the control reports its text.
    SpinText(Dialog::ID_TEXT_AREA_LEFT, 0);
    SpinText(Dialog::ID_TEXT_AREA_WIDTH, 20);
    EXPECT_EQ(Working().text_areas[kGaugeAreaTickLabels].area, (DashRectDouble{33, 44, 20, 10}));
    Pick(Dialog::ID_TEXT_AREA_LIST, kGaugeAreaTitle);
    for (int id :
         {Dialog::ID_TEXT_AREA_VISIBLE, Dialog::ID_TEXT_AREA_LEFT, Dialog::ID_TEXT_AREA_TOP}) {
        EXPECT_TRUE(Enabled(id)) << "title " << id;
    }
    // The title shows its stored place, unlike the tick labels.
    EXPECT_EQ(SpinShown(Dialog::ID_TEXT_AREA_LEFT), 25);
    EXPECT_EQ(SpinShown(Dialog::ID_TEXT_AREA_TOP), 20);

    // Band rows 4 and 5 are inactive by default.
    const int row = 3;
    const int rowControls[] = {Dialog::kBandSwatchIds[row], Dialog::kBandFromIds[row],
                               Dialog::kBandToIds[row], Dialog::kBandButtonIds[row]};
    for (int id : rowControls) EXPECT_FALSE(Enabled(id)) << id;
    // The Active box of an inactive row stays available, because it is the one way shown here to
    // bring the other four controls back.
    EXPECT_TRUE(Enabled(Dialog::kBandActiveIds[row]));
    EXPECT_TRUE(Enabled(Dialog::kBandFromIds[0]));
    Check(Dialog::kBandActiveIds[row], true);
    EXPECT_TRUE(Working().color_bands[row].active);
    for (int id : rowControls) EXPECT_TRUE(Enabled(id)) << id;
}

// In printf terms "%n", "%s" and "%d %d" do not fit one floating-point number. For these the
// drawing has to match that of "%g" pixel by pixel.
TEST_F(GaugeSettingsDialogTest, AFormatThatDoesNotSuitTheValueDrawsThePlainValue) {
    Pick(Dialog::ID_TEXT_AREA_LIST, kGaugeAreaValue);
    // Types the format, checks that the preview's gauge has received it, and returns the picture
    // drawn with it. Without that check a format that never arrived would also give equal
    // pictures.
    const auto drawnWith = [this](const char* format) {
        Type(Dialog::ID_FORMAT_STRING, format);
        EXPECT_EQ(
            SettingsDialogUtf8(PreviewGauge().GetGaugeInfo().text_areas[kGaugeAreaValue].format),
            format)
            << "the preview has the edit";
        return PreviewImage();
    };
    const wxImage plain = drawnWith("%g");
    const wxImage none = drawnWith("");
    for (const char* format : {"%n", "%s", "%d %d"}) {
        const wxImage drawn = drawnWith(format);
        // The sizes must agree before the bytes are compared, since the length is worked out from
        // the plain picture: three bytes for each pixel.
        ASSERT_EQ(drawn.GetSize(), plain.GetSize());
        EXPECT_EQ(std::memcmp(drawn.GetData(), plain.GetData(),
                              3 * plain.GetWidth() * plain.GetHeight()),
                  0)
            << format;
    }
    // The counter-check: an empty format gives another picture. Without it the comparisons above
    // would also pass if the value were not drawn at all.
    EXPECT_NE(
        std::memcmp(none.GetData(), plain.GetData(), 3 * plain.GetWidth() * plain.GetHeight()), 0)
        << "the plain value is drawn";
}

// A caller's gauge already drawn at the preview's size hands in a clean static layer; every edit
// still shows, because the preview's copy is marked for a new one.
TEST_F(GaugeSettingsDialogTest, EditsShowOverAStaticLayerAlreadyDrawnAtThePreviewSize) {
    DashRect item;
    // Asks the preview where it places its gauge, so that the gauge below can be drawn at exactly
    // the same rectangle.
    PreviewImage(&item);
    ASSERT_GT(item.width, 200);
    VirtualGauge drawn;
    drawn.SetRect(item);
    {
        // The bitmap reaches to the rectangle's far corner. The inner block ends the device
        // context before its bitmap goes on to be released.
        wxBitmap bitmap(item.x + item.width, item.y + item.height, 24);
        wxMemoryDC dc(bitmap);
        drawn.Draw(dc, false, false, false);
    }
    // The precondition of the test: after drawing the gauge counts as up to date, so a dialog that
    // relied on this flag alone would go on showing the old layer.
    ASSERT_FALSE(drawn.IsDirty());
    dialog_->SetGaugeInfo(drawn);
    // A point on the bare face, given in thousandths of the rectangle so that it moves with the
    // size. The multiplication comes first, because the division drops the remainder: a width of
    // 300 gives 214.
    const int x = item.x + item.width * 715 / 1000, y = item.y + item.height * 625 / 1000;
    wxImage image = PreviewImage();
    // Shows that the point really lies on the face, before the colour is changed and the same
    // point is read again.
    EXPECT_EQ(image.GetRed(x, y), 64) << "the default face";
    Prompts().colours = {wxColour(0, 0, 200)};
    Click(Dialog::ID_FACE_BUTTON);
    image = PreviewImage();
    EXPECT_EQ(image.GetRed(x, y), 0);
    EXPECT_EQ(image.GetBlue(x, y), 200) << "the new face";
}

TEST_F(GaugeSettingsDialogTest, TheParameterPickerStoresTheChosenId) {
    ScriptedBoxPrompts& prompts = Prompts();
    // English is chosen first, because a parameter that replaced the whole record would set the
    // unit system back.
    Choose(Dialog::ID_ENGLISH);
    // The empty text is the scripted Cancel, used up by the second click.
    prompts.parameters = {"SAE.RPM", ""};
    Click(Dialog::ID_SELECT_PID);
    EXPECT_EQ(SettingsDialogUtf8(Working().parameter.unique_id), "SAE.RPM");
    EXPECT_EQ(Working().parameter.unit_system, 1) << "the unit system stays";
    EXPECT_EQ(Shown(Dialog::ID_PID_TEXT), "SAE.RPM");
    Click(Dialog::ID_SELECT_PID);
    EXPECT_EQ(SettingsDialogUtf8(Working().parameter.unique_id), "SAE.RPM") << "Cancel";
    ASSERT_EQ(prompts.parameterDialogs.size(), 2u);
    EXPECT_EQ(SettingsDialogUtf8(prompts.parameterDialogs[0].title), "Select Parameter");
    EXPECT_EQ(prompts.parameterDialogs[0].parent, dialog_);
    // The prompt notes whether the busy cursor was on while it ran; wxIsBusy below shows that it
    // was switched off again.
    EXPECT_TRUE(prompts.parameterDialogs[0].busy) << "the busy cursor while it runs";
    EXPECT_FALSE(wxIsBusy()) << "and ended after";
    EXPECT_EQ(SettingsDialogUtf8(PreviewGauge().GetGaugeInfo().parameter.unique_id), "SAE.RPM");
}

// Goes once round with a template: save, refuse to overwrite, fail to write, load into another
// dialog, and then load files of other kinds. The stored text of the whole gauge is the measure
// for "same" and "unchanged".
TEST_F(GaugeSettingsDialogTest, TemplatesSaveLoadAndRefuseWhatIsNoTemplate) {
    SettingsDialogFolder folder;
    ScriptedBoxPrompts& prompts = Prompts();
    // An edited gauge saved under a name typed without extension.
    prompts.parameters = {"SAE.ECT"};
    Click(Dialog::ID_SELECT_PID);
    Type(Dialog::ID_RANGE_MAXIMUM, "8000");
    Pick(Dialog::ID_NEEDLE_LIST, kGaugeNeedleMax);
    Pick(Dialog::ID_NEEDLE_TYPE, 1);
    // Taken before saving, this text is compared twice: with the working copy after the save, and
    // with the gauge another dialog loads.
    const std::string edited = GaugeStoredText(Working());
    prompts.files = {folder.Path("mine")};
    Click(Dialog::ID_SAVE_AS);
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_STREQ(prompts.fileDialogs[0].def.Title, "Save Gauge");
    EXPECT_STREQ(prompts.fileDialogs[0].def.Filter,
                 "Virtual Gauge Templates (*.vgt)|*.vgt|All Files (*)|*");
    EXPECT_TRUE(prompts.fileDialogs[0].def.Save);
    // The extension was added to the typed name. The saved file begins with these four characters
    // and not with an XML declaration, while the loader accepts plain XML too, as the cases
    // further down show.
    EXPECT_EQ(folder.Read("mine.vgt").substr(0, 4), "KSTF");
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(GaugeStoredText(Working()), edited) << "saving changes nothing";

    // Saving over it asks first; No writes nothing and the dialog comes back.
    const std::string saved = folder.Read("mine.vgt");
    // Without a new edit an overwritten file would have the same contents, and the answer No could
    // not be checked.
    Type(Dialog::ID_RANGE_MAXIMUM, "9000");
    // Two names are needed: after No the file dialog opens again, and the empty name cancels it.
    prompts.files = {folder.Path("mine"), ""};
    prompts.answers = {wxNO};
    Click(Dialog::ID_SAVE_AS);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(SettingsDialogUtf8(prompts.asked[0].caption), "Confirm");
    EXPECT_EQ(folder.Read("mine.vgt"), saved);
    // Cleared so that the count of messages starts from 0 for the next step.
    prompts.asked.clear();
    // The folder does not exist, so the file cannot be written and the dialog has to report it.
    prompts.files = {folder.Path("missing/mine.vgt")};
    prompts.answers = {wxOK};
    Click(Dialog::ID_SAVE_AS);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(SettingsDialogUtf8(prompts.asked[0].text),
              "Error saving virtual gauge template file!");
    EXPECT_EQ(SettingsDialogUtf8(prompts.asked[0].caption), "Error");
    EXPECT_EQ(prompts.asked[0].style, wxOK | wxICON_ERROR | wxCENTRE);
    prompts.asked.clear();

    // Loaded into a default dialog: the same gauge, the parameter included.
    Dialog* second = Open();
    prompts.files = {folder.Path("mine.vgt")};
    Click(Dialog::ID_LOAD, second);
    EXPECT_STREQ(prompts.fileDialogs.back().def.Title, "Load Gauge");
    EXPECT_FALSE(prompts.fileDialogs.back().def.Save);
    EXPECT_EQ(GaugeStoredText(second->GetGaugeInfo().GetGaugeInfo()), edited);
    EXPECT_EQ(SettingsDialogUtf8(Find<wxTextCtrl>(Dialog::ID_PID_TEXT, second)->GetValue()),
              "SAE.ECT");
    second->Destroy();

    const std::string whole = folder.Read("mine.vgt");
    // The last 40 bytes are cut off, leaving a beginning that looks right. The file has to be
    // refused as a whole and not loaded in part.
    folder.Write("truncated.vgt", whole.substr(0, whole.size() - 40));
    folder.Write("layout.vdl", "<?xml version=\"1.0\"?><virtual_dashboard_layout_file>"
                               "<virtual_dashboard_layout/></virtual_dashboard_layout_file>");
    folder.Write("notes.txt", "not a gauge\n");
    // The root element is recognised whatever its capitals.
    folder.Write("capitals.vgt",
                 "<?xml version=\"1.0\"?><Virtual_Gauge_Template><gauge_info>"
                 "<range_maximum>50</range_maximum></gauge_info></Virtual_Gauge_Template>");
    folder.Write("bare.vgt", "<?xml version=\"1.0\"?><virtual_gauge_template/>");
    const struct {
        const char* file;
        bool valid;
        double rangeMaximum;  // of the loaded gauge
    } cases[] = {
        {"layout.vdl", false, 0},   {"notes.txt", false, 0}, {"truncated.vgt", false, 0},
        {"capitals.vgt", true, 50}, {"bare.vgt", true, 100},
    };
    for (const auto& c : cases) {
        // Each round starts from 777, which no file contains. After a refused file it must still
        // be there, and after an accepted one it must be gone: 50 from the file, or 100 as the
        // default where the file gives none.
        Type(Dialog::ID_RANGE_MAXIMUM, "777");
        const std::string before = GaugeStoredText(Working());
        prompts.files = {folder.Path(c.file)};
        prompts.answers = {wxOK};
        Click(Dialog::ID_LOAD);
        if (c.valid) {
            EXPECT_TRUE(prompts.asked.empty()) << c.file;
            EXPECT_EQ(Working().range_maximum, c.rangeMaximum) << c.file;
            EXPECT_EQ(Shown(Dialog::ID_PID_TEXT), "") << c.file;
        } else {
            ASSERT_EQ(prompts.asked.size(), 1u) << c.file;
            EXPECT_EQ(SettingsDialogUtf8(prompts.asked[0].text),
                      "Invalid virtual gauge template file!");
            EXPECT_EQ(SettingsDialogUtf8(prompts.asked[0].caption), "Error");
            EXPECT_EQ(prompts.asked[0].style, wxOK | wxICON_ERROR | wxCENTRE);
            EXPECT_EQ(GaugeStoredText(Working()), before) << c.file;
        }
        prompts.asked.clear();
        // A valid file asks nothing, so its prepared answer is left over and must not reach the
        // next round.
        prompts.answers.clear();
    }
    // The bare template is the last case, so the working copy now holds what it gave: a template
    // without a gauge counts as the defaults.
    EXPECT_EQ(GaugeStoredText(Working()), DialogDefaultText()) << "the bare template";
}

// The highlight belongs to the page: it comes on with the page, follows the list and goes off when
// the page is left. The flags are checked in the preview's gauge and the frame also in its pixels.
TEST_F(GaugeSettingsDialogTest, HighlightsFollowTheTextAreasPage) {
    const auto highlighted = [this](int area) {
        return PreviewGauge().GetGaugeInfo().text_area_highlighted[area];
    };
    Pick(Dialog::ID_TEXT_AREA_LIST, kGaugeAreaTitle);
    ShowPage(4);
    ASSERT_EQ(SettingsDialogUtf8(dialog_->GetSettingsNotebook()->GetPageText(4)), "Text Areas");
    EXPECT_TRUE(Working().text_area_highlighted[kGaugeAreaTitle]);
    Check(Dialog::ID_HIGHLIGHT_ALL, true);
    EXPECT_TRUE(PreviewGauge().GetGaugeInfo().highlight_all_text_areas);

    // The left edge of the title's frame, drawn in its text colour.
    const auto frameColumn = [this]() {
        DashRect item;
        wxImage image = PreviewImage(&item);
        const TextAreaLayout at =
            LayoutTextArea(item, PreviewGauge().GetGaugeInfo().text_areas[kGaugeAreaTitle], 0, 0);
        int white = 0, total = 0;
        for (int y = at.y0 + 2; y < at.y1 - 2; ++y, ++total)
            white += DialogWhiteish(image, at.x0, y);
        return std::make_pair(white, total);
    };
    // Leaving the page clears both kinds of highlight, the box for all areas included, so that the
    // preview shows the plain gauge elsewhere.
    ShowPage(5);
    EXPECT_FALSE(Find<wxCheckBox>(Dialog::ID_HIGHLIGHT_ALL)->GetValue());
    EXPECT_FALSE(Working().highlight_all_text_areas);
    for (int i = 0; i < kGaugeTextAreaCount; ++i) EXPECT_FALSE(highlighted(i)) << i;
    const auto off = frameColumn();
    // The column must be long enough for a share of it to mean something. Some light pixels are
    // allowed without a frame, but fewer than half.
    ASSERT_GT(off.second, 5);
    EXPECT_LT(off.first, off.second / 2) << "no frame away from the page";

    // Coming back highlights the selected area again, while the box for all areas stays cleared:
    // the tick labels are not highlighted.
    ShowPage(4);
    EXPECT_TRUE(highlighted(kGaugeAreaTitle));
    EXPECT_FALSE(highlighted(kGaugeAreaTickLabels));
    const auto on = frameColumn();
    EXPECT_EQ(on.first, on.second) << "the selected area is framed";
    Pick(Dialog::ID_TEXT_AREA_LIST, kGaugeAreaUnits);
    EXPECT_FALSE(highlighted(kGaugeAreaTitle));
    EXPECT_TRUE(highlighted(kGaugeAreaUnits));

    // Switching inner pages is no page change of the dialog.
    ShowPage(1);
    // Page events of the inner notebook travel up to the dialog as well. The handler has to tell
    // the two notebooks apart, or this change could switch the highlight on again.
    Find<wxNotebook>(Dialog::ID_METRICS_NOTEBOOK)->SetSelection(2);
    guitest::DrainEvents(false);
    EXPECT_FALSE(Working().text_area_highlighted[kGaugeAreaUnits]);
}

TEST_F(GaugeSettingsDialogTest, TheTextAreasPageIsKnownByItsTranslatedTitle) {
    // The titles are translated while the dialog is built, so the first dialog goes and a new one
    // is opened with the translations in place.
    dialog_->Destroy();
    ScopedTestTranslations translations(
        std::map<std::string, std::string>{{"Text Areas", "Textfelder"}, {"Title", "Titel"}});
    dialog_ = Open();
    ASSERT_EQ(SettingsDialogUtf8(dialog_->GetSettingsNotebook()->GetPageText(4)), "Textfelder");
    EXPECT_EQ(SettingsDialogUtf8(Find<wxListBox>(Dialog::ID_TEXT_AREA_LIST)->GetString(1)),
              "Titel");
    // With a translated title the highlight still comes and goes with the page. A comparison with
    // the English words would never match here.
    ShowPage(4);
    EXPECT_TRUE(Working().text_area_highlighted[kGaugeAreaTickLabels]);
    ShowPage(0);
    EXPECT_FALSE(Working().text_area_highlighted[kGaugeAreaTickLabels]);
}

TEST_F(GaugeSettingsDialogTest, ResetAsksAndYesGivesTheDefaults) {
    ScriptedBoxPrompts& prompts = Prompts();
    prompts.parameters = {"SAE.RPM"};
    Click(Dialog::ID_SELECT_PID);
    Choose(Dialog::ID_ENGLISH);
    Type(Dialog::ID_RANGE_MAXIMUM, "8000");
    // Parameter, unit system and range all differ from the defaults, so No has something to keep
    // and Yes something to undo.
    const std::string edited = GaugeStoredText(Working());

    prompts.answers = {wxNO};
    Click(Dialog::ID_RESET);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(SettingsDialogUtf8(prompts.asked[0].text),
              "Are you sure you want to reset this gauge back to the defaults?");
    EXPECT_EQ(SettingsDialogUtf8(prompts.asked[0].caption), "Confirm");
    EXPECT_EQ(prompts.asked[0].style, wxYES_NO | wxICON_EXCLAMATION | wxCENTRE);
    EXPECT_EQ(GaugeStoredText(Working()), edited);

    prompts.answers = {wxYES};
    Click(Dialog::ID_RESET);
    EXPECT_EQ(GaugeStoredText(Working()), DialogDefaultText());
    EXPECT_EQ(Shown(Dialog::ID_PID_TEXT), "");
    EXPECT_TRUE(Find<wxRadioButton>(Dialog::ID_METRIC)->GetValue());
    EXPECT_EQ(Shown(Dialog::ID_RANGE_MAXIMUM), "100");
    // The preview is checked too, since the working copy and the preview's gauge are separate
    // objects.
    EXPECT_EQ(GaugeStoredText(PreviewGauge().GetGaugeInfo()).find("8000"), std::string::npos);
}

// Through a box's settings command: OK applies the edit and marks the layout, Cancel and the
// close box leave the box's gauge; OK hands back no highlight.
TEST_F(GaugeSettingsDialogTest, TheBoxTakesTheGaugeOnlyOnOk) {
    // ShowSettings opens a dialog of its own, so the fixture's is not needed.
    dialog_->Destroy();
    dialog_ = nullptr;
    const struct {
        const char* name;
        int end;  // wxID_OK, wxID_CANCEL, or 0 for the close box
    } cases[] = {{"OK", wxID_OK}, {"Cancel", wxID_CANCEL}, {"close box", 0}};
    for (const auto& c : cases) {
        DashboardBox* box = frame_->AddBox(kDashKindGauge, BoxRect{20, 20, 240, 180});
        auto* gauge = dynamic_cast<VirtualGauge*>(box->GetItemInfo());
        ASSERT_NE(gauge, nullptr);
        // Painted before the text is taken, so that what drawing sets in the gauge is not mistaken
        // for a change made by the dialog.
        box->PaintBitmap();
        const std::string before = GaugeStoredText(gauge->GetGaugeInfo());
        frame_->GetView()->modified = 0;
        // The function runs while the modal dialog is open. It has to end the dialog itself, or
        // ShowSettings would not return.
        ModalDialogUser user([&](wxDialog* shown) {
            auto* dialog = dynamic_cast<Dialog*>(shown);
            ASSERT_NE(dialog, nullptr);
            // Type, Pick and Check work on dialog_, so it points to the open dialog for these
            // steps. It is cleared before the ending, because the dialog does not outlive the
            // command.
            dialog_ = dialog;
            Type(Dialog::ID_RANGE_MAXIMUM, "8000");
            Pick(Dialog::ID_TEXT_AREA_LIST, kGaugeAreaTitle);
            dialog->GetSettingsNotebook()->SetSelection(4);
            Check(Dialog::ID_HIGHLIGHT_ALL, true);
            dialog_ = nullptr;
            if (c.end != 0)
                Click(c.end, dialog);
            else
                dialog->Close();
        });
        box->ShowSettings();
        ASSERT_EQ(user.titles.size(), 1u) << c.name;
        EXPECT_EQ(SettingsDialogUtf8(user.titles[0]), "Gauge Settings") << c.name;
        EXPECT_EQ(user.parents[0], box) << c.name;
        // Fetched again after the dialog, since the box may hold another item object by then and
        // the earlier pointer could be stale.
        gauge = dynamic_cast<VirtualGauge*>(box->GetItemInfo());
        ASSERT_NE(gauge, nullptr);
        const GaugeInfo& info = gauge->GetGaugeInfo();
        if (c.end == wxID_OK) {
            EXPECT_EQ(info.range_maximum, 8000) << c.name;
            // The counter was set to 0 before the dialog, so 1 means the layout was marked exactly
            // once.
            EXPECT_EQ(frame_->GetView()->modified, 1) << c.name;
            EXPECT_FALSE(info.highlight_all_text_areas) << c.name;
            for (int i = 0; i < kGaugeTextAreaCount; ++i)
                EXPECT_FALSE(info.text_area_highlighted[i]) << c.name << " " << i;
        } else {
            EXPECT_EQ(GaugeStoredText(info), before) << c.name;
            EXPECT_EQ(frame_->GetView()->modified, 0) << c.name;
        }
        box->Destroy();
        // Destroy may leave the window to be deleted later; handling the events here finishes that
        // before the next case adds its box.
        PumpWindowEvents(true);
    }
}

}  // namespace
