// The graph settings dialog on the display, its prompts scripted: the window it opens as and
// its five pages (a screenshot of each), which record each list edits, what the handlers store
// and show, the pickers, the templates loaded, refused and saved, the highlights in the
// preview, Reset, and the ending through a graph box's settings command.
#include "gauges/graph_settings_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/utils.h>

#include "dashboards/core/box_element.h"
#include "gauges/core/graph_settings_rules.h"
#include "tests/gauges/core/graph_stored_text.h"
#include "tests/gauges/settings_dialog_fixture.h"

namespace {

using GraphDialog = GraphSettingsDialog;

// The graph counterpart of a reference text: defaults set on a fresh GraphInfo and written out, so
// that Reset and an empty template can be checked with one comparison.
std::string GraphDialogDefaults() {
    GraphInfo graph;
    SetGraphDefaults(graph);
    return GraphStoredText(graph);
}

// The pixels of the image in exactly this colour.
int GraphDialogCount(const wxImage& image, const wxColour& colour) {
    // The match is exact, so blended edge pixels do not count. Tests therefore choose a colour
    // that the rest of the picture is unlikely to contain.
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            count += image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                     image.GetBlue(x, y) == colour.Blue();
        }
    }
    return count;
}

// The sizes are compared first, and the bytes only when they agree, so the comparison stays inside
// both buffers. Each pixel has three bytes.
bool GraphDialogSameImage(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// Adds graph access to the shared dialog fixture: Working() reads the dialog's copy,
// PreviewGraph() reads the preview's, and Edit() puts a changed copy back into the dialog.
class GraphSettingsDialogTest : public SettingsDialogFixture<GraphSettingsDialog> {
protected:
    // The display check stands before the call that opens windows, and the register function goes
    // along with the kind it belongs to.
    void SetUp() override {
        ORV_NEED_DISPLAY();
        SetUpDialog(kDashKindGraph, RegisterGraphItemKind);
    }
    // A copy of the dialog's working copy.
    GraphInfo& Working(GraphDialog* dialog = nullptr) {
        // A second dialog can be named; without one the fixture's is read. Both share the one
        // member, so a result for one dialog is overwritten by the next call for either.
        working_ = (dialog ? dialog : dialog_)->GetGraphInfo();
        return working_.GetGraphInfo();
    }
    // Returned by value, so it can be kept while the preview changes. The first box must hold a
    // VirtualGraph, as the cast is used without a check.
    GraphInfo PreviewGraph() {
        return dynamic_cast<VirtualGraph*>(dialog_->GetPreview()->GetBoxAt(0)->GetItemInfo())
            ->GetGraphInfo();
    }
    // The working copy changed by edit, handed back to the dialog.
    void Edit(const std::function<void(GraphInfo&)>& edit) {
        // Reaches fields and values that the controls cannot give, such as a pen style that is in
        // no list. SetGraphInfo then makes the dialog show the changed graph.
        VirtualGraph graph = dialog_->GetGraphInfo();
        edit(graph.GetGraphInfo());
        dialog_->SetGraphInfo(graph);
    }

    // Keeps the copy alive behind the reference that Working() returns.
    VirtualGraph working_;
};

// The four controls that apply to Y axes and not to the X axis; the first test checks them in both
// states.
constexpr int kGraphDialogRangeControls[] = {GraphDialog::ID_RANGE_MINIMUM,
                                             GraphDialog::ID_RANGE_MAXIMUM,
                                             GraphDialog::ID_AUTO_ADJUST_RANGE,
                                             GraphDialog::ID_AUTO_ADJUST_INCREMENT};

// Checks what a new dialog shows and which entry each list starts on. It also goes from the X axis
// to a Y axis and back, as the first entry decides which range controls are available.
TEST_F(GraphSettingsDialogTest, OpensOnGeneralWithTheFirstEntriesAndOnePlainPreviewBox) {
    EXPECT_EQ(SettingsDialogUtf8(dialog_->GetClassInfo()->GetClassName()), "GraphSettingsDialog");
    EXPECT_TRUE(dialog_->GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
    // wxWidgets can build the class from its name through the default constructor. That makes the
    // object but no window, so the notebook pointer has to be null and not uninitialised.
    wxObject* byName = wxCreateDynamicObject("GraphSettingsDialog");
    ASSERT_NE(dynamic_cast<GraphDialog*>(byName), nullptr) << "created by its class name";
    EXPECT_EQ(dynamic_cast<GraphDialog*>(byName)->GetSettingsNotebook(), nullptr)
        << "with no window";
    // A plain delete is enough here, because no window was ever created for this object.
    delete byName;

    wxNotebook* pages = dialog_->GetSettingsNotebook();
    ASSERT_EQ(pages->GetPageCount(), 5u);
    EXPECT_EQ(pages->GetSelection(), 0);
    const char* const titles[] = {"General", "Metrics", "Grid Lines", "Text Areas", "Axis Info"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(SettingsDialogUtf8(pages->GetPageText(i)), titles[i]);
    EXPECT_EQ(Selected(GraphDialog::ID_PARAMETER_LIST), "Parameter 1");
    EXPECT_EQ(Selected(GraphDialog::ID_GRID_LINE_LIST), "Horizontal");
    EXPECT_EQ(Selected(GraphDialog::ID_TEXT_AREA_LIST), "X-Axis Tick Labels");
    EXPECT_EQ(Selected(GraphDialog::ID_AXIS_LIST), "X-Axis");
    const auto* areas = Find<wxListBox>(GraphDialog::ID_TEXT_AREA_LIST);
    // One X axis entry, eight Y axis entries and three entries for each of eight parameters: 1 + 8
    // + 24 = 33. Index 9 is therefore the first title and 32 the last value.
    ASSERT_EQ(areas->GetCount(), 33u);
    EXPECT_EQ(SettingsDialogUtf8(areas->GetString(8)), "Y-Axis Tick Labels PID8");
    EXPECT_EQ(SettingsDialogUtf8(areas->GetString(9)), "Title PID1");
    EXPECT_EQ(SettingsDialogUtf8(areas->GetString(32)), "Value PID8");
    // The axis list has the X axis first and then one Y axis for each of the eight lines.
    EXPECT_EQ(Find<wxListBox>(GraphDialog::ID_AXIS_LIST)->GetCount(), 9u);
    EXPECT_EQ(Selected(GraphDialog::ID_LINE_STYLE), "Solid");
    EXPECT_EQ(Selected(GraphDialog::ID_GRID_STYLE), "Dotted");
    EXPECT_EQ(SpinShown(GraphDialog::ID_ZOOM_FACTOR), 100);
    EXPECT_EQ(SpinShown(GraphDialog::ID_AXIS_POSITION), 90) << "the X axis";

    for (int id : kGraphDialogRangeControls) EXPECT_FALSE(Enabled(id)) << "X axis " << id;
    // With the X axis at entry 0, entry n belongs to line n - 1: entry 3 edits
    // line2d_parameter_info[2].
    Pick(GraphDialog::ID_AXIS_LIST, 3);
    for (int id : kGraphDialogRangeControls) EXPECT_TRUE(Enabled(id)) << "Y axis " << id;
    Type(GraphDialog::ID_RANGE_MAXIMUM, "321");
    SpinText(GraphDialog::ID_AXIS_SIZE, 17);
    EXPECT_EQ(Working().line2d_parameter_info[2].y_axis_info.range_maximum, 321);
    EXPECT_EQ(Working().line2d_parameter_info[2].y_axis_info.size, 17u);
    // The X axis is edited by the same control, so its size is read as well, to show that the 17
    // went to the selected axis alone.
    EXPECT_NE(Working().x_axis_info.size, 17u);
    Pick(GraphDialog::ID_AXIS_LIST, 0);
    for (int id : kGraphDialogRangeControls) EXPECT_FALSE(Enabled(id)) << "X axis again " << id;
    // The 321 typed for the Y axis must not stay in the field once the X axis is selected again.
    EXPECT_EQ(Shown(GraphDialog::ID_RANGE_MAXIMUM), "0") << "the X axis's own range";

    DashBoard* preview = dialog_->GetPreview();
    EXPECT_EQ(preview->GetId(), GraphDialog::ID_PREVIEW);
    ASSERT_EQ(preview->GetBoxCount(), 1);
    // The single box sits at the preview's origin with a size of 300 by 225. The page test relies
    // on this height when it checks that the preview is tall enough.
    const BoxRect box = preview->GetBoxAt(0)->GetPixelRect();
    EXPECT_EQ(box.X, 0);
    EXPECT_EQ(box.Y, 0);
    EXPECT_EQ(box.Width, 300);
    EXPECT_EQ(box.Height, 225);
    EXPECT_NE(dynamic_cast<VirtualGraph*>(preview->GetBoxAt(0)->GetItemInfo()), nullptr);
    EXPECT_TRUE(preview->IsPreview());
    EXPECT_FALSE(preview->GetShowInnerCaptionButton());
    EXPECT_FALSE(preview->GetShowOuterCaptionButton());
    EXPECT_FALSE(preview->IsContextMenuEnabled());
    EXPECT_FALSE(preview->GetBoxAutoLayout());
    for (int id : {GraphDialog::ID_HORZ_JUSTIFY, GraphDialog::ID_VERT_JUSTIFY})
        EXPECT_TRUE(Find<wxComboBox>(id)->HasFlag(wxCB_READONLY)) << id;
}

TEST_F(GraphSettingsDialogTest, SpinsStopAtTheirEndsAndSwatchesTakeNoTyping) {
    // No minimum is listed, because the controls in this table all start at 0.
    struct Range {
        int id, maximum;
    };
    // Three controls have a maximum of their own; the twenty ids below share 100, which makes 23.
    std::vector<Range> ranges = {{GraphDialog::ID_ZOOM_FACTOR, 1000},
                                 {GraphDialog::ID_MIN_DIGITS, 10},
                                 {GraphDialog::ID_ROTATION_ANGLE, 360}};
    for (int id : {GraphDialog::ID_LINE_WIDTH,        GraphDialog::ID_MARKER_SIZE,
                   GraphDialog::ID_OUTLINE_WIDTH,     GraphDialog::ID_GRAPH_AREA_LEFT,
                   GraphDialog::ID_GRAPH_AREA_TOP,    GraphDialog::ID_GRAPH_AREA_WIDTH,
                   GraphDialog::ID_GRAPH_AREA_HEIGHT, GraphDialog::ID_HIGHLIGHTER_WIDTH,
                   GraphDialog::ID_GRID_COUNT,        GraphDialog::ID_GRID_WIDTH,
                   GraphDialog::ID_TEXT_AREA_LEFT,    GraphDialog::ID_TEXT_AREA_TOP,
                   GraphDialog::ID_TEXT_AREA_WIDTH,   GraphDialog::ID_TEXT_AREA_HEIGHT,
                   GraphDialog::ID_AXIS_POSITION,     GraphDialog::ID_AXIS_SIZE,
                   GraphDialog::ID_TICK_COUNT,        GraphDialog::ID_TICK_LENGTH,
                   GraphDialog::ID_TICK_WIDTH,        GraphDialog::ID_LABEL_DISTANCE}) {
        ranges.push_back({id, 100});
    }
    ASSERT_EQ(ranges.size(), 23u);
    for (const Range& r : ranges) {
        wxSpinCtrl* spin = Find<wxSpinCtrl>(r.id);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->GetMin(), 0) << r.id;
        EXPECT_EQ(spin->GetMax(), r.maximum) << r.id;
        // The tries lie 50 beyond both ends. The zoom control gets 1050 and stays at 1000, then
        // gets -50 and stays at 0.
        spin->SetValue(r.maximum + 50);
        EXPECT_EQ(spin->GetValue(), r.maximum) << r.id;
        spin->SetValue(-50);
        EXPECT_EQ(spin->GetValue(), 0) << r.id;
    }

    // Taken after the spin controls were moved, so that the comparison below covers the typing
    // alone.
    const std::string before = GraphStoredText(Working());
    // Seven swatches and two display fields are text controls as well and can report text. The
    // handlers must not read "255" as a colour, a parameter or a sample.
    for (int id : {GraphDialog::ID_LINE_COLOR_SWATCH, GraphDialog::ID_MARKER_COLOR_SWATCH,
                   GraphDialog::ID_BACKGROUND_SWATCH, GraphDialog::ID_GRAPH_AREA_SWATCH,
                   GraphDialog::ID_OUTLINE_SWATCH, GraphDialog::ID_GRID_COLOR_SWATCH,
                   GraphDialog::ID_TICK_COLOR_SWATCH, GraphDialog::ID_PID_TEXT,
                   GraphDialog::ID_SAMPLE_TEXT}) {
        Type(id, "255");
        EXPECT_EQ(GraphStoredText(Working()), before) << "typed into " << id;
    }
}

// Unlike the height alone, both directions are enlarged in one step here: the preview takes the
// 100 and the 120, and the notebook keeps its height.
TEST_F(GraphSettingsDialogTest, EveryPageIsShownAndTheDialogGrowsThePreview) {
    // A graph with its first line on, so that the pages show more than the defaults.
    Edit([](GraphInfo& g) {
        g.parameters[0].unique_id = "SAE.RPM";
        g.line2d_parameter_info[0].active = true;
    });
    dialog_->Show();
    // Sizes are read after the first paint, when the dialog has its final layout.
    ASSERT_TRUE(guitest::WaitUntilPainted(dialog_));
    const wxSize notebook = dialog_->GetSettingsNotebook()->GetSize();
    const wxSize preview = dialog_->GetPreview()->GetSize();
    EXPECT_GE(preview.y, 225) << "the preview box fits";
    const wxSize size = dialog_->GetSize();
    dialog_->SetSize(size.x + 100, size.y + 120);
    // Done directly, so that the sizes below are up to date without handling the size event first.
    dialog_->Layout();
    EXPECT_EQ(dialog_->GetSettingsNotebook()->GetSize().y, notebook.y);
    EXPECT_EQ(dialog_->GetPreview()->GetSize(), preview + wxSize(100, 120));
    // The screenshots are taken at the opening size, not at the enlarged one.
    dialog_->SetSize(size);
    dialog_->Layout();

    const char* const names[] = {"general", "metrics", "grid_lines", "text_areas", "axis_info"};
    for (int page = 0; page < 5; ++page) {
        ShowPage(page);
        // A page just chosen may not be painted yet, and the capture would then show the page
        // before it.
        ASSERT_TRUE(guitest::WaitUntilPainted(dialog_));
        const std::string name =
            std::string(ORV_TEST_BINARY_DIR "/graph_dialog_") + names[page] + ".png";
        EXPECT_TRUE(SaveWindowScreenshotAs(dialog_, name)) << name;
    }
}

// Parameters, grid lines, text areas and axes each have a list whose selection decides the record
// that the page's controls edit. Each part also reads a neighbouring record, which must stay as it
// was.
TEST_F(GraphSettingsDialogTest, EachListSelectionEditsItsOwnRecord) {
    // One entry stands for two records with the same index: the line in line2d_parameter_info[3]
    // and its parameter in parameters[3].
    Pick(GraphDialog::ID_PARAMETER_LIST, 3);
    Check(GraphDialog::ID_PARAMETER_ACTIVE, true);
    Spin(GraphDialog::ID_LINE_WIDTH, 4);
    SpinText(GraphDialog::ID_MARKER_SIZE, 13);
    Check(GraphDialog::ID_SHOW_MARKER, true);
    Pick(GraphDialog::ID_MARKER_TYPE, 5);
    Choose(GraphDialog::ID_ENGLISH);
    // This reference leads into the fixture's working copy. It is read before the next call of
    // Working() overwrites that copy.
    const GraphParameterInfo& line = Working().line2d_parameter_info[3];
    EXPECT_TRUE(line.active);
    EXPECT_EQ(line.line_width, 4u);
    EXPECT_EQ(line.marker_size, 13u);
    EXPECT_TRUE(line.show_marker);
    EXPECT_EQ(line.marker_type, 5u);
    EXPECT_EQ(Working().parameters[3].unit_system, 1);
    EXPECT_EQ(Working().parameters[0].unit_system, 0) << "only the selected slot";
    EXPECT_FALSE(Working().line2d_parameter_info[0].active);
    // Going back has to load the controls from slot 1 again: width 1 in place of the 4 just
    // entered, and Metric in place of English.
    Pick(GraphDialog::ID_PARAMETER_LIST, 0);
    EXPECT_EQ(SpinShown(GraphDialog::ID_LINE_WIDTH), 1) << "slot 1 shown again";
    EXPECT_TRUE(Find<wxRadioButton>(GraphDialog::ID_METRIC)->GetValue());

    // Entry 0 is the horizontal grid and entry 1 the vertical one; the horizontal count keeps its
    // 3.
    Pick(GraphDialog::ID_GRID_LINE_LIST, 1);
    SpinText(GraphDialog::ID_GRID_COUNT, 4);
    Spin(GraphDialog::ID_GRID_WIDTH, 3);
    EXPECT_EQ(Working().vertical_grid_lines.count, 4u);
    EXPECT_EQ(Working().vertical_grid_lines.width, 3u);
    EXPECT_EQ(Working().horizontal_grid_lines.count, 3u);

    // Every text area places itself: the X axis's tick labels take Left and Top too.
    ShowPage(3);
    for (int id : {GraphDialog::ID_TEXT_AREA_VISIBLE, GraphDialog::ID_TEXT_AREA_LEFT,
                   GraphDialog::ID_TEXT_AREA_TOP})
        EXPECT_TRUE(Enabled(id)) << id;
    SpinText(GraphDialog::ID_TEXT_AREA_LEFT, 7);
    Check(GraphDialog::ID_TEXT_AREA_VISIBLE, false);
    EXPECT_EQ(Working().text_areas[kGraphAreaXTickLabels].area.x, 7);
    EXPECT_FALSE(Working().text_areas[kGraphAreaXTickLabels].active);
    // GraphValueArea(7) is the last of the 33 areas, index 32, which the checks below use
    // directly.
    Pick(GraphDialog::ID_TEXT_AREA_LIST, GraphValueArea(7));
    Type(GraphDialog::ID_FORMAT_STRING, "%.2f V");
    SpinText(GraphDialog::ID_ROTATION_ANGLE, 90);
    EXPECT_EQ(SettingsDialogUtf8(Working().text_areas[32].format), "%.2f V");
    EXPECT_EQ(Working().text_areas[32].rotation_angle, 90);

    // The last axis entry, 8, belongs to the eighth line at index 7. The X axis is read afterwards
    // and keeps its direction of 0.
    Pick(GraphDialog::ID_AXIS_LIST, 8);
    Pick(GraphDialog::ID_DIRECTION, 1);
    Pick(GraphDialog::ID_ORDER, 1);
    Check(GraphDialog::ID_KEEP_LABELS_INSIDE, false);
    const AxisInfo& axis = Working().line2d_parameter_info[7].y_axis_info;
    EXPECT_EQ(axis.direction, 1u);
    EXPECT_EQ(axis.order, 1u);
    EXPECT_EQ(Working().x_axis_info.direction, 0u);
}

// Covers the conversions between controls and record: pen style names, justification codes,
// percentages and typed numbers. Edit() sets a value to see how it is shown, and the controls set
// one to see how it is stored.
TEST_F(GraphSettingsDialogTest, HandlersStoreAndShowWhatTheRulesGive) {
    // Pen styles: an unknown code shows "Solid"; each name stores its code.
    Edit([](GraphInfo& g) {
        // 106 is not among the codes listed below, so no name belongs to it and the lists fall
        // back to "Solid".
        g.line2d_parameter_info[0].line_style = 106;
        g.horizontal_grid_lines.style = 106;
    });
    EXPECT_EQ(Selected(GraphDialog::ID_LINE_STYLE), "Solid");
    EXPECT_EQ(Selected(GraphDialog::ID_GRID_STYLE), "Solid");
    // The codes in the order of the list. They are not consecutive: entry 4 is 104 and entry 5 is
    // 111, so a code cannot be worked out by adding 100 to the position.
    const uint32_t codes[] = {100, 101, 102, 103, 104, 111, 112, 113, 114, 115, 116};
    for (int i = 0; i < kGraphPenStyleCount; ++i) {
        Pick(GraphDialog::ID_LINE_STYLE, i);
        // The grid list is kept one entry ahead of the line list, so that a handler writing to the
        // wrong record is noticed. At the last entry the remainder takes it back to entry 0, code
        // 100.
        Pick(GraphDialog::ID_GRID_STYLE, (i + 1) % kGraphPenStyleCount);
        EXPECT_EQ(Working().line2d_parameter_info[0].line_style, codes[i]) << i;
        EXPECT_EQ(Working().horizontal_grid_lines.style, codes[(i + 1) % kGraphPenStyleCount]);
    }

    // Justification: Center stores 4; codes that are no item of a list show Center.
    Pick(GraphDialog::ID_TEXT_AREA_LIST, GraphTitleArea(1));
    // Another entry is chosen first, so that the 4 checked below comes from the pick that follows
    // and was not there before.
    Pick(GraphDialog::ID_HORZ_JUSTIFY, 0);
    Pick(GraphDialog::ID_HORZ_JUSTIFY, 2);
    Pick(GraphDialog::ID_VERT_JUSTIFY, 2);
    EXPECT_EQ(Working().text_areas[GraphTitleArea(1)].horz_justification, 4);
    EXPECT_EQ(Working().text_areas[GraphTitleArea(1)].vert_justification, 4);
    // The two directions use different codes: 0 is left and 1 is right, while 2 is top and 3 is
    // bottom. A code of the other direction is no entry of the list, so the first two rows show
    // "Center" twice.
    const struct {
        int32_t horz, vert;
        const char *horzShown, *vertShown;
    } shown[] = {{2, 0, "Center", "Center"},
                 {3, 1, "Center", "Center"},
                 {1, 3, "Right", "Bottom"},
                 {0, 2, "Left", "Top"}};
    for (const auto& c : shown) {
        Edit([&](GraphInfo& g) {
            g.text_areas[GraphTitleArea(1)].horz_justification = c.horz;
            g.text_areas[GraphTitleArea(1)].vert_justification = c.vert;
        });
        EXPECT_EQ(Selected(GraphDialog::ID_HORZ_JUSTIFY), c.horzShown) << c.horz;
        EXPECT_EQ(Selected(GraphDialog::ID_VERT_JUSTIFY), c.vertShown) << c.vert;
    }

    // Zoom in percent.
    const struct {
        double zoom;
        int shown;
    } zooms[] = {{1.0, 100}, {0.456, 45}, {1.5, 150}};
    for (const auto& z : zooms) {
        Edit([&](GraphInfo& g) { g.zoom_factor = z.zoom; });
        EXPECT_EQ(SpinShown(GraphDialog::ID_ZOOM_FACTOR), z.shown) << z.zoom;
    }
    // The way back divides by 100: 75 is stored as 0.75.
    SpinText(GraphDialog::ID_ZOOM_FACTOR, 75);
    EXPECT_DOUBLE_EQ(Working().zoom_factor, 0.75);
    // Gives the graph area a colour of its own, so that its pixels can be counted as a sign that
    // the graph is drawn.
    Prompts().colours = {wxColour(0, 0, 200)};
    Click(GraphDialog::ID_GRAPH_AREA_BUTTON);
    const int filled = GraphDialogCount(PreviewImage(), wxColour(0, 0, 200));
    EXPECT_GT(filled, 1000) << "the graph area";
    // A zoom of 0 is accepted and reaches the preview. The count of coloured pixels has to stay
    // the same, so a factor of 0 must not keep the graph area from being drawn.
    Spin(GraphDialog::ID_ZOOM_FACTOR, 0);
    EXPECT_EQ(Working().zoom_factor, 0);
    EXPECT_EQ(PreviewGraph().zoom_factor, 0);
    EXPECT_EQ(GraphDialogCount(PreviewImage(), wxColour(0, 0, 200)), filled)
        << "the preview still draws";

    // Range texts of the third line's Y axis.
    Pick(GraphDialog::ID_AXIS_LIST, 3);
    // The lambda returns a copy of the axis as it is at that moment, so each check reads the
    // current state.
    const auto axis = [this]() { return Working().line2d_parameter_info[2].y_axis_info; };
    // The flag is set by hand, since the test needs it on to see it cleared. Handlers that change
    // the range have to clear it, as the current range no longer fits.
    Edit([](GraphInfo& g) {
        g.line2d_parameter_info[2].y_axis_info.range_minimum = 5;
        g.line2d_parameter_info[2].y_axis_info.current_range_valid = true;
    });
    EXPECT_EQ(Shown(GraphDialog::ID_RANGE_MINIMUM), "5");
    // No number counts as 0. That differs from the stored 5, so the value is stored, the flag is
    // cleared and the field is rewritten.
    Type(GraphDialog::ID_RANGE_MINIMUM, "abc");
    EXPECT_EQ(axis().range_minimum, 0);
    EXPECT_FALSE(axis().current_range_valid);
    EXPECT_EQ(Shown(GraphDialog::ID_RANGE_MINIMUM), "0");
    Type(GraphDialog::ID_RANGE_MINIMUM, "1");
    // Typing "1" cleared the flag, so it is set again before the next text.
    Edit([](GraphInfo& g) { g.line2d_parameter_info[2].y_axis_info.current_range_valid = true; });
    // "1." has the value already stored. Nothing is written, so the flag stays on and the field
    // keeps its decimal point for further typing.
    Type(GraphDialog::ID_RANGE_MINIMUM, "1.");
    EXPECT_EQ(axis().range_minimum, 1);
    EXPECT_TRUE(axis().current_range_valid) << "nothing stored, nothing cleared";
    EXPECT_EQ(Shown(GraphDialog::ID_RANGE_MINIMUM), "1.");
    Type(GraphDialog::ID_AUTO_ADJUST_INCREMENT, "2.5");
    EXPECT_EQ(axis().auto_adjust_increment, 2.5);
    EXPECT_FALSE(axis().current_range_valid);
    // Each state comes twice, so the second and fourth rounds tick the box to the state it already
    // has. The flag has to be cleared then too, unlike with an unchanged number.
    for (bool on : {true, true, false, false}) {
        Edit([](GraphInfo& g) {
            g.line2d_parameter_info[2].y_axis_info.current_range_valid = true;
        });
        Check(GraphDialog::ID_AUTO_ADJUST_RANGE, on);
        EXPECT_EQ(axis().auto_adjust_range, on);
        EXPECT_FALSE(axis().current_range_valid) << "ticked " << on;
    }

    // The metrics page's own fields.
    SpinText(GraphDialog::ID_GRAPH_AREA_WIDTH, 55);
    Check(GraphDialog::ID_SHOW_HIGHLIGHTER, false);
    Spin(GraphDialog::ID_HIGHLIGHTER_WIDTH, 6);
    // Only the width was entered, so the other three numbers of the rectangle are the defaults.
    EXPECT_EQ(Working().graph_area_percent_rect, (DashRect{20, 0, 55, 100}));
    EXPECT_FALSE(Working().show_highlighter);
    EXPECT_EQ(Working().highlight_width, 6u);
}

// Cancel and a real choice are scripted for the parameter, colour and font dialogs, and each
// Cancel has to leave the record as it was.
TEST_F(GraphSettingsDialogTest, ThePickersTakeWhatTheRulesSay) {
    ScriptedBoxPrompts& prompts = Prompts();
    // A PID for an inactive line with English units switches the line on and keeps the units.
    Pick(GraphDialog::ID_PARAMETER_LIST, 5);
    Choose(GraphDialog::ID_ENGLISH);
    // The line must be off at this point, or the test could not show that choosing a parameter
    // switches it on.
    ASSERT_FALSE(Working().line2d_parameter_info[5].active);
    const std::string before = GraphStoredText(Working());
    // The empty text cancels the first dialog. The second gives the parameter, and the unit system
    // of 1 set before has to survive it.
    prompts.parameters = {"", "SAE.MAP"};
    Click(GraphDialog::ID_SELECT_PID);
    EXPECT_EQ(GraphStoredText(Working()), before) << "Cancel changes nothing";
    Click(GraphDialog::ID_SELECT_PID);
    EXPECT_EQ(SettingsDialogUtf8(Working().parameters[5].unique_id), "SAE.MAP");
    EXPECT_TRUE(Working().line2d_parameter_info[5].active);
    EXPECT_EQ(Working().parameters[5].unit_system, 1);
    EXPECT_TRUE(Find<wxCheckBox>(GraphDialog::ID_PARAMETER_ACTIVE)->GetValue());
    EXPECT_EQ(Shown(GraphDialog::ID_PID_TEXT), "SAE.MAP");
    ASSERT_EQ(prompts.parameterDialogs.size(), 2u);
    EXPECT_EQ(SettingsDialogUtf8(prompts.parameterDialogs[1].title), "Select Parameter");
    EXPECT_EQ(prompts.parameterDialogs[1].parent, dialog_);
    EXPECT_TRUE(prompts.parameterDialogs[1].busy) << "the busy cursor while it runs";
    EXPECT_FALSE(wxIsBusy()) << "and ended after";

    // A text background colour clears Transparent Background; Cancel does not.
    Pick(GraphDialog::ID_TEXT_AREA_LIST, GraphUnitsArea(0));
    // Switched on through its box, so that the flag is certain to be set before a colour is
    // chosen.
    Check(GraphDialog::ID_TRANSPARENT_BACKGROUND, true);
    prompts.colours = {std::nullopt, wxColour(10, 20, 30)};
    Click(GraphDialog::ID_TEXT_BACKGROUND);
    EXPECT_TRUE(Working().text_areas[GraphUnitsArea(0)].transparent_background) << "Cancel";
    Click(GraphDialog::ID_TEXT_BACKGROUND);
    EXPECT_FALSE(Working().text_areas[GraphUnitsArea(0)].transparent_background);
    EXPECT_FALSE(Find<wxCheckBox>(GraphDialog::ID_TRANSPARENT_BACKGROUND)->GetValue());
    EXPECT_EQ(Working().text_areas[GraphUnitsArea(0)].background_color, (DashColor{10, 20, 30}));

    // Each colour button reaches its own field of the selected record and repaints its swatch.
    Pick(GraphDialog::ID_GRID_LINE_LIST, 1);
    Pick(GraphDialog::ID_AXIS_LIST, 2);
    const struct {
        int button, swatch;
        std::function<DashColor(const GraphInfo&)> field;
    } buttons[] = {
        {GraphDialog::ID_LINE_COLOR_BUTTON, GraphDialog::ID_LINE_COLOR_SWATCH,
         [](const GraphInfo& g) { return g.line2d_parameter_info[5].line_color; }},
        {GraphDialog::ID_MARKER_COLOR_BUTTON, GraphDialog::ID_MARKER_COLOR_SWATCH,
         [](const GraphInfo& g) { return g.line2d_parameter_info[5].marker_color; }},
        {GraphDialog::ID_BACKGROUND_BUTTON, GraphDialog::ID_BACKGROUND_SWATCH,
         [](const GraphInfo& g) { return g.graph_background_color; }},
        {GraphDialog::ID_OUTLINE_BUTTON, GraphDialog::ID_OUTLINE_SWATCH,
         [](const GraphInfo& g) { return g.graph_area_outline_color; }},
        {GraphDialog::ID_GRID_COLOR_BUTTON, GraphDialog::ID_GRID_COLOR_SWATCH,
         [](const GraphInfo& g) { return g.vertical_grid_lines.color; }},
        {GraphDialog::ID_TICK_COLOR_BUTTON, GraphDialog::ID_TICK_COLOR_SWATCH,
         [](const GraphInfo& g) {
             return g.line2d_parameter_info[1].y_axis_info.large_tick_color;
         }},
    };
    for (const auto& b : buttons) {
        // All buttons get the same colour while each row reads its own field, so a mix-up of two
        // fields is found by the first of them.
        prompts.colours = {wxColour(1, 2, 3)};
        Click(b.button);
        EXPECT_EQ(b.field(Working()), (DashColor{1, 2, 3})) << b.button;
        EXPECT_EQ(Find<wxTextCtrl>(b.swatch)->GetBackgroundColour(), wxColour(1, 2, 3)) << b.button;
    }
    EXPECT_EQ(prompts.colourDialogs.back().parent, dialog_);

    // The font dialog's colour is not taken.
    const DashColor text = Working().text_areas[GraphUnitsArea(0)].font_info.font_color;
    wxFont chosen(wxFontInfo(15).FaceName("Monospace").Bold().Underlined());
    // One real choice and one Cancel, used up by the two clicks below. The magenta that comes with
    // the font must not reach the record.
    prompts.fonts = {ScriptedBoxPrompts::FontChoice{chosen, wxColour(255, 0, 255)}, std::nullopt};
    Click(GraphDialog::ID_FONT);
    const DashboardFont& font = Working().text_areas[GraphUnitsArea(0)].font_info;
    EXPECT_EQ(font.font_size, 15);
    // 92 is the old wxWidgets constant for bold, stored in place of the weight 700.
    EXPECT_EQ(font.font_weight, 92) << "bold";
    EXPECT_TRUE(font.is_underline);
    EXPECT_EQ(font.font_color, text);
    EXPECT_EQ(prompts.fontDialogs[0].colour, DashColour(text));
    Click(GraphDialog::ID_FONT);
    EXPECT_EQ(Working().text_areas[GraphUnitsArea(0)].font_info.font_size, 15) << "Cancel";
}

// Saves a graph with unusual values, checks the refusals, loads it into a second dialog and then
// tries files of other kinds. Highlights are on while saving, so the test can show that they do
// not travel with the template.
TEST_F(GraphSettingsDialogTest, TemplatesSaveLoadAndRefuseWhatIsNoTemplate) {
    SettingsDialogFolder folder;
    ScriptedBoxPrompts& prompts = Prompts();
    // Gives the graph values other than the defaults, so that a field lost in saving or loading
    // makes a difference in the text.
    Edit([](GraphInfo& g) { ScrambleGraph(g); });
    Pick(GraphDialog::ID_TEXT_AREA_LIST, 4);
    ShowPage(3);
    // The saved graph really has a highlight at this point, which gives the later check for none
    // its meaning.
    ASSERT_TRUE(Working().text_area_highlighted[4]);
    const std::string edited = GraphStoredText(Working());

    prompts.files = {folder.Path("mine")};
    Click(GraphDialog::ID_SAVE_AS);
    ASSERT_EQ(prompts.fileDialogs.size(), 1u);
    EXPECT_STREQ(prompts.fileDialogs[0].def.Title, "Save Graph");
    EXPECT_STREQ(prompts.fileDialogs[0].def.Filter,
                 "Virtual Graph Templates (*.vrt)|*.vrt|All Files (*)|*");
    EXPECT_TRUE(prompts.fileDialogs[0].def.Save);
    EXPECT_EQ(folder.Read("mine.vrt").substr(0, 4), "KSTF") << "\".vrt\" added";
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(GraphStoredText(Working()), edited) << "saving changes nothing";
    EXPECT_TRUE(Working().text_area_highlighted[4]);

    // Saving over it asks first; No writes nothing.
    const std::string saved = folder.Read("mine.vrt");
    // A change after the first save, so that a file overwritten in spite of No would differ.
    SpinText(GraphDialog::ID_TEXT_AREA_WIDTH, 44);
    // The save dialog opens again after No and is ended by the empty name.
    prompts.files = {folder.Path("mine"), ""};
    prompts.answers = {wxNO};
    Click(GraphDialog::ID_SAVE_AS);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(SettingsDialogUtf8(prompts.asked[0].caption), "Confirm");
    EXPECT_EQ(folder.Read("mine.vrt"), saved);
    prompts.asked.clear();
    // Writing fails because the folder is not there; wxOK answers the message about it.
    prompts.files = {folder.Path("missing/mine.vrt")};
    prompts.answers = {wxOK};
    Click(GraphDialog::ID_SAVE_AS);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(SettingsDialogUtf8(prompts.asked[0].text),
              "Error saving virtual graph template file!");
    EXPECT_EQ(SettingsDialogUtf8(prompts.asked[0].caption), "Error");
    EXPECT_EQ(prompts.asked[0].style, wxOK | wxICON_ERROR | wxCENTRE);
    prompts.asked.clear();

    // Loaded into a default dialog: the same graph with all eight parameters, no highlight.
    GraphDialog* second = Open();
    // Set directly, so that the seventh parameter is selected when the file is loaded. The
    // parameter field then has to show X.P6 and not that of the first slot.
    Find<wxListBox>(GraphDialog::ID_PARAMETER_LIST, second)->SetSelection(6);
    prompts.files = {folder.Path("mine.vrt")};
    Click(GraphDialog::ID_LOAD, second);
    EXPECT_STREQ(prompts.fileDialogs.back().def.Title, "Load Graph");
    EXPECT_FALSE(prompts.fileDialogs.back().def.Save);
    const GraphInfo& loaded = Working(second);
    // The texts agree although the saved graph had an area highlighted and this one has none: the
    // stored text leaves the highlights out, which is why they are checked on their own below.
    EXPECT_EQ(GraphStoredText(loaded), edited);
    for (int k = 0; k < kGraphSlotCount; ++k) {
        EXPECT_EQ(SettingsDialogUtf8(loaded.parameters[k].unique_id),
                  SettingsDialogUtf8(wxString::Format("X.P%d", k)));
        EXPECT_FALSE(loaded.line2d_parameter_info[k].y_axis_info.current_range_valid);
    }
    for (int i = 0; i < kGraphTextAreaCount; ++i) EXPECT_FALSE(loaded.text_area_highlighted[i]);
    EXPECT_EQ(Shown(GraphDialog::ID_PID_TEXT, second), "X.P6") << "the selected parameter's PID";
    second->Destroy();

    // Capitals in the root element's name do not matter, so this file counts as a graph template.
    folder.Write("capitals.vrt",
                 "<?xml version=\"1.0\"?><VIRTUAL_GRAPH_Template><graph_info>"
                 "<zoom_factor>3</zoom_factor></graph_info></VIRTUAL_GRAPH_Template>");
    folder.Write("bare.vrt", "<?xml version=\"1.0\"?><virtual_graph_template/>");
    // A proper template of the other kind. It is well-formed XML, so it has to be refused for its
    // root element.
    folder.Write("gauge.vgt", "<?xml version=\"1.0\"?><virtual_gauge_template><gauge_info/>"
                              "</virtual_gauge_template>");
    folder.Write("layout.vdl", "<?xml version=\"1.0\"?><virtual_dashboard_layout_file>"
                               "<virtual_dashboard_layout/></virtual_dashboard_layout_file>");
    const struct {
        const char* file;
        bool valid;
        // Read for the valid files alone; 3 comes from the file and 1 is the default for a
        // template without contents.
        double zoom;  // of the loaded graph
    } cases[] = {
        {"gauge.vgt", false, 0},
        {"layout.vdl", false, 0},
        {"capitals.vrt", true, 3},
        {"bare.vrt", true, 1},
    };
    for (const auto& c : cases) {
        // 777 percent is in none of the files. It stays after a refused file and is replaced after
        // a valid one.
        SpinText(GraphDialog::ID_ZOOM_FACTOR, 777);
        const std::string before = GraphStoredText(Working());
        prompts.files = {folder.Path(c.file)};
        prompts.answers = {wxOK};
        Click(GraphDialog::ID_LOAD);
        if (c.valid) {
            EXPECT_TRUE(prompts.asked.empty()) << c.file;
            EXPECT_EQ(Working().zoom_factor, c.zoom) << c.file;
            EXPECT_EQ(Shown(GraphDialog::ID_PID_TEXT), "") << c.file;
        } else {
            ASSERT_EQ(prompts.asked.size(), 1u) << c.file;
            EXPECT_EQ(SettingsDialogUtf8(prompts.asked[0].text),
                      "Invalid virtual graph template file!");
            EXPECT_EQ(SettingsDialogUtf8(prompts.asked[0].caption), "Error");
            EXPECT_EQ(prompts.asked[0].style, wxOK | wxICON_ERROR | wxCENTRE);
            EXPECT_EQ(GraphStoredText(Working()), before) << c.file;
        }
        prompts.asked.clear();
        // The answer prepared for a refused file is not used by a valid one and must not be left
        // for the next round.
        prompts.answers.clear();
    }
    // The loop ends with the bare template, so the working copy can be compared with the defaults
    // here.
    EXPECT_EQ(GraphStoredText(Working()), GraphDialogDefaults()) << "the bare template";
}

// Pictures of the preview are compared whole: one without highlights and one with a single
// outlined area serve as the references for the states reached later.
TEST_F(GraphSettingsDialogTest, HighlightsFollowTheTextAreasPageAndLeaveWithLoadAndReset) {
    // The first line's Y axis is on, and its tick labels drawn, without a parameter.
    const int area = GraphYTickLabelsArea(0);
    // Taken before the text areas page is shown, so it has no outline.
    const wxImage plain = PreviewImage();
    Pick(GraphDialog::ID_TEXT_AREA_LIST, area);
    ShowPage(3);
    EXPECT_TRUE(PreviewGraph().text_area_highlighted[area]);
    EXPECT_FALSE(PreviewGraph().text_area_highlighted[kGraphAreaXTickLabels]);
    const wxImage outlined = PreviewImage();
    EXPECT_FALSE(GraphDialogSameImage(plain, outlined)) << "the selected area is outlined";
    Check(GraphDialog::ID_HIGHLIGHT_ALL, true);
    // The two kinds of highlight are independent: choosing another area moves the single one and
    // leaves the one for all areas on.
    Pick(GraphDialog::ID_TEXT_AREA_LIST, GraphValueArea(1));
    EXPECT_TRUE(PreviewGraph().highlight_all_text_areas) << "kept while another area is chosen";
    EXPECT_FALSE(PreviewGraph().text_area_highlighted[area]);
    EXPECT_TRUE(PreviewGraph().text_area_highlighted[GraphValueArea(1)]);

    ShowPage(4);
    EXPECT_FALSE(Find<wxCheckBox>(GraphDialog::ID_HIGHLIGHT_ALL)->GetValue());
    EXPECT_FALSE(PreviewGraph().highlight_all_text_areas);
    for (int i = 0; i < kGraphTextAreaCount; ++i)
        EXPECT_FALSE(PreviewGraph().text_area_highlighted[i]);
    // The area is chosen while another page is shown. The picture then matches the one with a
    // single outline, so the highlight for all areas, cleared on leaving, did not come back.
    Pick(GraphDialog::ID_TEXT_AREA_LIST, area);
    ShowPage(3);
    EXPECT_TRUE(GraphDialogSameImage(PreviewImage(), outlined)) << "outlined again";

    // Load and Reset bring a working copy without highlights, even on this page.
    SettingsDialogFolder folder;
    ScriptedBoxPrompts& prompts = Prompts();
    // Saves the still unchanged graph while its areas are outlined, so loading it should give back
    // the first picture.
    prompts.files = {folder.Path("plain.vrt")};
    Click(GraphDialog::ID_SAVE_AS);
    Check(GraphDialog::ID_HIGHLIGHT_ALL, true);
    prompts.files = {folder.Path("plain.vrt")};
    Click(GraphDialog::ID_LOAD);
    ASSERT_TRUE(prompts.asked.empty());
    // Checks the box, the flag for all areas and each single flag together. The text areas page is
    // still open, so leaving it cannot have cleared them.
    const auto noneOutlined = [this](const char* after) {
        EXPECT_FALSE(Find<wxCheckBox>(GraphDialog::ID_HIGHLIGHT_ALL)->GetValue()) << after;
        EXPECT_FALSE(PreviewGraph().highlight_all_text_areas) << after;
        for (int i = 0; i < kGraphTextAreaCount; ++i)
            EXPECT_FALSE(PreviewGraph().text_area_highlighted[i]) << after << " " << i;
    };
    noneOutlined("Load");
    EXPECT_TRUE(GraphDialogSameImage(PreviewImage(), plain));
    // After loading, the highlights are switched on again by these steps, to give Reset something
    // to clear.
    Pick(GraphDialog::ID_TEXT_AREA_LIST, area);
    Check(GraphDialog::ID_HIGHLIGHT_ALL, true);
    prompts.answers = {wxYES};
    Click(GraphDialog::ID_RESET);
    noneOutlined("Reset");
}

// The pen styles and the page are matched by their translated names.
TEST_F(GraphSettingsDialogTest, TranslatedNamesAreTheOnesMatched) {
    // The lists and titles get their words when the dialog is built, so a dialog opened before the
    // translations would still have the English ones.
    dialog_->Destroy();
    ScopedTestTranslations translations(std::map<std::string, std::string>{
        {"Text Areas", "Textfelder"}, {"Dotted", "Punktiert"}, {"Solid", "Durchgehend"}});
    dialog_ = Open();
    ASSERT_EQ(SettingsDialogUtf8(dialog_->GetSettingsNotebook()->GetPageText(3)), "Textfelder");
    // The default grid style has to be found by its translated name. Had the match failed, the
    // list would show the fallback and not "Punktiert".
    EXPECT_EQ(Selected(GraphDialog::ID_GRID_STYLE), "Punktiert");
    EXPECT_EQ(Selected(GraphDialog::ID_LINE_STYLE), "Durchgehend");
    // The way back works with translated names too: entries 1 and 0 store the codes 101 and 100.
    Pick(GraphDialog::ID_LINE_STYLE, 1);
    EXPECT_EQ(Working().line2d_parameter_info[0].line_style, 101u);
    Pick(GraphDialog::ID_GRID_STYLE, 0);
    EXPECT_EQ(Working().horizontal_grid_lines.style, 100u);
    ShowPage(3);
    EXPECT_TRUE(Working().text_area_highlighted[kGraphAreaXTickLabels]);
}

// Both answers are tried on the same edited graph. No must keep it exactly, so the text taken
// before the question is the measure.
TEST_F(GraphSettingsDialogTest, ResetAsksAndOnlyYesGivesTheDefaults) {
    ScriptedBoxPrompts& prompts = Prompts();
    prompts.parameters = {"SAE.RPM"};
    Click(GraphDialog::ID_SELECT_PID);
    Choose(GraphDialog::ID_ENGLISH);
    SpinText(GraphDialog::ID_ZOOM_FACTOR, 250);
    const std::string edited = GraphStoredText(Working());

    prompts.answers = {wxNO};
    Click(GraphDialog::ID_RESET);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(SettingsDialogUtf8(prompts.asked[0].text),
              "Are you sure you want to reset this graph back to the defaults?");
    EXPECT_EQ(SettingsDialogUtf8(prompts.asked[0].caption), "Confirm");
    EXPECT_EQ(prompts.asked[0].style, wxYES_NO | wxICON_EXCLAMATION | wxCENTRE);
    EXPECT_EQ(GraphStoredText(Working()), edited);

    prompts.answers = {wxYES};
    Click(GraphDialog::ID_RESET);
    EXPECT_EQ(GraphStoredText(Working()), GraphDialogDefaults());
    EXPECT_EQ(Shown(GraphDialog::ID_PID_TEXT), "");
    EXPECT_TRUE(Find<wxRadioButton>(GraphDialog::ID_METRIC)->GetValue());
    EXPECT_FALSE(Find<wxCheckBox>(GraphDialog::ID_PARAMETER_ACTIVE)->GetValue());
    EXPECT_EQ(SpinShown(GraphDialog::ID_ZOOM_FACTOR), 100);
    // The preview holds a graph of its own and has to be reset along with the working copy.
    EXPECT_EQ(GraphStoredText(PreviewGraph()), GraphDialogDefaults());
}

// Through a graph box's settings command: OK takes the edit without highlights and marks the
// layout; Reset then OK gives the defaults; Cancel and the close box leave the box's graph.
TEST_F(GraphSettingsDialogTest, TheBoxTakesTheGraphOnlyOnOk) {
    dialog_->Destroy();
    dialog_ = nullptr;
    // Named endings, because resetting and then choosing OK cannot be told from a plain OK by the
    // button id.
    enum class End { kOk, kResetThenOk, kCancel, kCloseBox };
    const struct {
        const char* name;
        End end;
    } cases[] = {{"OK", End::kOk},
                 {"Reset and OK", End::kResetThenOk},
                 {"Cancel", End::kCancel},
                 {"close box", End::kCloseBox}};
    for (const auto& c : cases) {
        DashboardBox* box = frame_->AddBox(kDashKindGraph, BoxRect{20, 20, 320, 240});
        auto* graph = dynamic_cast<VirtualGraph*>(box->GetItemInfo());
        ASSERT_NE(graph, nullptr);
        // A reference into the box's own graph, so the two assignments below change the box
        // directly. They give Cancel something to keep and Reset something to remove.
        GraphInfo& info = graph->GetGraphInfo();
        info.parameters[1].unique_id = "SAE.ECT";
        info.line2d_parameter_info[1].active = true;
        // Drawing places the graph's area in the box.
        box->PaintBitmap();
        const std::string before = GraphStoredText(info);
        frame_->GetView()->modified = 0;
        // Answers the question of Reset. The other cases do not ask, and each round sets the list
        // anew.
        Prompts().answers = {wxYES};
        // Called while ShowSettings waits for the modal dialog, so it has to both make the edits
        // and end the dialog.
        ModalDialogUser user([&](wxDialog* shown) {
            auto* dialog = dynamic_cast<GraphDialog*>(shown);
            ASSERT_NE(dialog, nullptr);
            // Lets the fixture's helpers work on this dialog. The pointer is cleared before the
            // ending, so that nothing uses it once the dialog is gone.
            dialog_ = dialog;
            SpinText(GraphDialog::ID_ZOOM_FACTOR, 300);
            Pick(GraphDialog::ID_TEXT_AREA_LIST, GraphTitleArea(1));
            dialog->GetSettingsNotebook()->SetSelection(3);
            Check(GraphDialog::ID_HIGHLIGHT_ALL, true);
            if (c.end == End::kResetThenOk) Click(GraphDialog::ID_RESET);
            dialog_ = nullptr;
            if (c.end == End::kCloseBox)
                dialog->Close();
            else
                Click(c.end == End::kCancel ? wxID_CANCEL : wxID_OK, dialog);
        });
        box->ShowSettings();
        ASSERT_EQ(user.titles.size(), 1u) << c.name;
        EXPECT_EQ(SettingsDialogUtf8(user.titles[0]), "Graph Settings") << c.name;
        EXPECT_EQ(user.parents[0], box) << c.name;
        // The item is asked for again, since OK may have replaced the object that the earlier
        // pointer refers to.
        graph = dynamic_cast<VirtualGraph*>(box->GetItemInfo());
        ASSERT_NE(graph, nullptr);
        const GraphInfo& after = graph->GetGraphInfo();
        switch (c.end) {
            case End::kOk:
                // 300 percent entered is a factor of 3 in the record.
                EXPECT_EQ(after.zoom_factor, 3) << c.name;
                EXPECT_EQ(SettingsDialogUtf8(after.parameters[1].unique_id), "SAE.ECT");
                break;
            case End::kResetThenOk: {
                GraphInfo defaults;
                SetGraphDefaults(defaults);
                // Drawing sets this rectangle from the box, so it differs from the defaults. It is
                // copied over to compare the remaining fields alone.
                defaults.area = after.area;  // the box's own rectangle
                EXPECT_EQ(GraphStoredText(after), GraphStoredText(defaults)) << c.name;
                // The parameter and the active line given to the box before the dialog have to be
                // gone as well.
                for (int k = 0; k < kGraphSlotCount; ++k) {
                    EXPECT_TRUE(after.parameters[k].unique_id.empty()) << k;
                    EXPECT_FALSE(after.line2d_parameter_info[k].active) << k;
                }
                break;
            }
            default:
                // Cancel and the close box leave the graph's text as it was after painting, and
                // the layout is not marked.
                EXPECT_EQ(GraphStoredText(after), before) << c.name;
                EXPECT_EQ(frame_->GetView()->modified, 0) << c.name;
                break;
        }
        if (c.end == End::kOk || c.end == End::kResetThenOk) {
            // The counter started at 0, so the layout was marked once, also when Reset came before
            // OK.
            EXPECT_EQ(frame_->GetView()->modified, 1) << c.name;
            EXPECT_FALSE(after.highlight_all_text_areas) << c.name;
            for (int i = 0; i < kGraphTextAreaCount; ++i)
                EXPECT_FALSE(after.text_area_highlighted[i]) << c.name << " " << i;
        }
        box->Destroy();
        // Lets the destroyed box really go before the next case adds its own.
        PumpWindowEvents(true);
    }
}

}  // namespace
