// The map settings dialog: each edit writing its one field of the working map and the page
// showing it back, the parameter list choosing which parameter the controls edit, the .vmt
// templates loaded, refused and saved, the reset, the four pages on screen, and the box's
// settings command applying the result only on OK.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "base/xml/xml_helper_api.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dash_board.h"
#include "dashboards/dash_map_info.h"
#include "dashboards/dash_map_window.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/map_settings_dialog.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/dashboards/dashboard_box_fixture.h"
#include "tests/dashboards/item_settings_dialog_fixture.h"
#include "tests/session/core/session_core_fixture.h"

namespace {

using MapDialog = MapSettingsDialog;

// Converted to UTF-8 so that gtest compares and prints plain std::string values, whatever the
// locale.
std::string MapDialogUtf8(const wxString& text) { return std::string(text.utf8_str()); }

// The stored form of a map, for comparing two of them whole.
std::vector<std::string> MapDialogLines(const DashMapInfo& map) {
    // doc is declared before root and lives until ElementLines has read the tree; the returned
    // strings no longer need it.
    sessiontest::XmlDoc doc;
    XmlElementHandle root = XmlCreateRootElement(doc.Handle(), "map");
    map.WriteXml(root);
    return sessiontest::ElementLines(root);
}

// ExpectAsked compares the whole style, so an additional or a lacking flag fails as well as a
// wrong icon.
constexpr long kMapDialogErrorStyle = wxOK | wxICON_ERROR | wxCENTRE;

// A dialog over a host frame with kind 4 registered, answering through scripted prompts, in a
// fresh folder for its templates.
class MapSettingsDialogTest : public ItemSettingsDialogTest {
protected:
    // The ASSERT checks in StartDialog only return from StartDialog itself.
    // ASSERT_NO_FATAL_FAILURE carries such a failure into SetUp, after which gtest skips the test
    // body but still calls TearDown.
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(
            StartDialog(kDashKindMap, RegisterMapItemKind, "/tmp/map_settings_test_XXXXXX",
                        [this](wxWindow* parent) {
                            // dialog_ is the same object as the window_ of the base class, kept
                            // with its own type for the map calls. TearDown destroys it through
                            // window_, so nothing here may delete it.
                            dialog_ = new MapDialog(parent, MapDialog::kDialogId, "Map Settings",
                                                    wxDefaultPosition, wxSize(400, 300),
                                                    kDashboardSettingsDialogStyle);
                            // The prompts are set before the dialog is handed back, so the first
                            // question a test provokes is already answered by the script.
                            dialog_->SetPrompts(&prompts_);
                            return dialog_;
                        }));
    }
    // The user types text into a text box or spin control: the control holds it, then tells.
    void Type(int id, const wxString& text) {
        // The spin control is probed with FindWindow, because Find would record a failure for a
        // text box. ChangeValue, unlike SetValue, sends no wxEVT_TEXT of its own, so for a text
        // box the edit reaches the dialog once, through Send.
        if (auto* spin = dynamic_cast<wxSpinCtrl*>(dialog_->FindWindow(id)))
            spin->SetValue(text);
        else
            Find<wxTextCtrl>(id)->ChangeValue(text);
        Send(id, wxEVT_TEXT, 0, text);
    }
    void Choose(int id, int index) {
        // SetSelection sends no event, so the control is changed first and the dialog told
        // afterwards. The handler finds the same index in the control and in the event.
        Find<wxChoice>(id)->SetSelection(index);
        Send(id, wxEVT_CHOICE, index);
    }
    void SelectParameter(int index) {
        Find<wxListBox>(MapDialog::ID_PARAMETER_LIST)->SetSelection(index);
        Send(MapDialog::ID_PARAMETER_LIST, wxEVT_LISTBOX, index);
    }
    void Radio(int id) {
        // Setting the value sends no event either; the 1 passed on is the checked state that the
        // toolkit gives in its own event.
        Find<wxRadioButton>(id)->SetValue(true);
        Send(id, wxEVT_RADIOBUTTON, 1);
    }
    const DashMapRecord& Working() {
        // The map is copied into working_, and the reference returned points into that copy. It
        // stays valid after the call, but the next Working() overwrites what it shows, so a test
        // that holds one must read its fields before calling again.
        working_ = dialog_->GetMapInfo();
        return working_.GetMap();
    }
    wxGrid* PreviewGrid() const {
        // The item is looked up at each call, so a test never keeps a grid pointer across an edit
        // that might give the preview another one.
        auto* map = dynamic_cast<DashMapInfo*>(dialog_->GetPreview()->GetBoxAt(0)->GetItemInfo());
        return map->GetMapWindow()->GetGrid();
    }
    std::string Text(int id) const { return MapDialogUtf8(Find<wxTextCtrl>(id)->GetValue()); }
    // A map unlike the default in its parameters, area, bins and scale.
    static DashMapInfo SampleMap() {
        // The numbers are picked to be told apart from the defaults: 6 columns against 19, 4 rows
        // against 20, a median of 22.25 against 15. 22.25 and 6400.5 are exact in binary, so they
        // survive being written and read without rounding. Only row_pid has unit system 1, which
        // shows whose unit the radio buttons display.
        DashMapInfo info;
        DashMapRecord& map = info.GetMap();
        map.column_pid = {"SAE.RPM", 0};
        map.row_pid = {"SAE.LOAD_PCT", 1};
        map.cell_value_pid = {"SAE.MAF", 0};
        map.area = {7, 8, 210, 90};
        map.column_count = 6;
        map.column_multiplier = 100;
        map.column_maximum_range = 6400.5;
        map.row_count = 4;
        map.row_size = 20;
        map.median_value = 22.25;
        map.show_value_type = 4;
        map.maximum_color = {1, 2, 3};
        map.cell_value_format_string = "%.0f";
        return info;
    }

    MapDialog* dialog_ = nullptr;
    DashMapInfo working_;
};

TEST_F(MapSettingsDialogTest, ControlsShowTheDefaultMap) {
    EXPECT_EQ(0, Find<wxListBox>(MapDialog::ID_PARAMETER_LIST)->GetSelection());
    EXPECT_EQ(3u, Find<wxListBox>(MapDialog::ID_PARAMETER_LIST)->GetCount());
    EXPECT_TRUE(Find<wxRadioButton>(MapDialog::ID_METRIC)->GetValue());
    EXPECT_EQ(2, Find<wxChoice>(MapDialog::ID_HORIZONTAL_ALIGNMENT)->GetSelection());
    EXPECT_EQ(1, Find<wxChoice>(MapDialog::ID_VERTICAL_ALIGNMENT)->GetSelection());
    EXPECT_EQ(2, Find<wxChoice>(MapDialog::ID_SHOW_VALUE_TYPE)->GetSelection());
    EXPECT_EQ(7u, Find<wxChoice>(MapDialog::ID_SHOW_VALUE_TYPE)->GetCount());
    EXPECT_EQ(1, Find<wxSpinCtrl>(MapDialog::ID_CURSOR_SIZE)->GetValue());
    EXPECT_EQ("0", Text(MapDialog::ID_MINIMUM_VALUE));
    EXPECT_EQ("15", Text(MapDialog::ID_MEDIAN_VALUE));
    EXPECT_EQ("40", Text(MapDialog::ID_MAXIMUM_VALUE));
    EXPECT_EQ("%1.1f", Text(MapDialog::ID_CELL_FORMAT));
    // The swatches have consecutive ids counted from ID_COLOUR_SWATCH, and the offset picks the
    // colour. The pick buttons use the same offsets: further down, offset 2 edits empty_cell_color
    // and offset 5 maximum_color.
    EXPECT_EQ(wxColour(255, 255, 0),
              Find<wxTextCtrl>(MapDialog::ID_COLOUR_SWATCH + 4)->GetBackgroundColour());
    EXPECT_EQ(19, Find<wxSpinCtrl>(MapDialog::ID_COLUMN_COUNT)->GetValue());
    EXPECT_EQ(25, Find<wxSpinCtrl>(MapDialog::ID_COLUMN_SIZE)->GetValue());
    EXPECT_EQ("400", Text(MapDialog::ID_COLUMN_MINIMUM));
    EXPECT_EQ("8000", Text(MapDialog::ID_COLUMN_MAXIMUM));
    // The entry's text is compared rather than its index, because the list holds the multipliers
    // themselves: indices 1, 2 and 3 are 10, 100 and 1000.
    EXPECT_EQ("1000",
              MapDialogUtf8(Find<wxChoice>(MapDialog::ID_COLUMN_MULTIPLIER)->GetStringSelection()));
    EXPECT_EQ(20, Find<wxSpinCtrl>(MapDialog::ID_ROW_COUNT)->GetValue());
    EXPECT_EQ("%g", Text(MapDialog::ID_ROW_FORMAT));
    EXPECT_EQ("1",
              MapDialogUtf8(Find<wxChoice>(MapDialog::ID_ROW_MULTIPLIER)->GetStringSelection()));
    // The preview is a map box of 300 × 225 with the ramp.
    EXPECT_EQ(20, PreviewGrid()->GetNumberRows());
    // wxGrid takes the row first, so these two lines look at rows 1 and 0 of column 1: the ramp
    // fills the one and leaves the other empty.
    EXPECT_FALSE(PreviewGrid()->GetCellValue(1, 1).empty());
    EXPECT_TRUE(PreviewGrid()->GetCellValue(0, 1).empty());
    EXPECT_EQ(wxRect(0, 0, 300, 225), dialog_->GetPreview()->GetBoxAt(0)->GetRect());
}

TEST_F(MapSettingsDialogTest, SpinCountsAreLimitedAndShownBack) {
    // All cases run on one dialog, so each starts from what the one before left. The last edits of
    // the columns and rows, 12 and 7, are the sizes the preview is checked for after the loop, and
    // a case added at the end may change them.
    const struct {
        int id;
        const char* typed;
        int stored;
    } cases[] = {
        {MapDialog::ID_COLUMN_COUNT, "250", 100}, {MapDialog::ID_COLUMN_COUNT, "", 0},
        {MapDialog::ID_COLUMN_COUNT, "12", 12},   {MapDialog::ID_ROW_SIZE, "-4", 0},
        {MapDialog::ID_ROW_COUNT, "7", 7},        {MapDialog::ID_CURSOR_SIZE, "1000", 100},
    };
    for (const auto& c : cases) {
        Type(c.id, c.typed);
        const DashMapRecord& map = Working();
        // The last branch takes every id not named before it, here ID_CURSOR_SIZE. A case with a
        // new id needs a branch of its own, or it is compared with cursor_size.
        const int stored = c.id == MapDialog::ID_COLUMN_COUNT ? map.column_count
                           : c.id == MapDialog::ID_ROW_SIZE   ? map.row_size
                           : c.id == MapDialog::ID_ROW_COUNT  ? map.row_count
                                                              : map.cursor_size;
        EXPECT_EQ(c.stored, stored) << c.typed;
        // Both the number and the text are read. After "250" the map holds 100, and a control
        // could report the value 100 while the user still sees 250; an emptied box must likewise
        // show "0".
        EXPECT_EQ(c.stored, Find<wxSpinCtrl>(c.id)->GetValue()) << c.typed;
        EXPECT_EQ(std::to_string(c.stored), MapDialogUtf8(Find<wxSpinCtrl>(c.id)->GetTextValue()))
            << c.typed;
    }
    // The preview follows: 12 columns of 7 rows, rows 0 pixels high.
    EXPECT_EQ(12, PreviewGrid()->GetNumberCols());
    EXPECT_EQ(7, PreviewGrid()->GetNumberRows());
    // An arrow step stores the control's value.
    Find<wxSpinCtrl>(MapDialog::ID_COLUMN_SIZE)->SetValue(31);
    // An arrow step arrives as a wxSpinEvent, a different event type from the text event that Type
    // sends. Send builds a plain wxCommandEvent, so this one is made by hand and given to the
    // control's handler.
    wxSpinEvent step(wxEVT_SPINCTRL, MapDialog::ID_COLUMN_SIZE);
    step.SetEventObject(Find<wxSpinCtrl>(MapDialog::ID_COLUMN_SIZE));
    step.SetPosition(31);
    Find<wxSpinCtrl>(MapDialog::ID_COLUMN_SIZE)->GetEventHandler()->ProcessEvent(step);
    EXPECT_EQ(31, Working().column_size);
    // ProcessEvent has already run the handler, so the preview's first column is 31 pixels wide
    // without any event loop turning.
    EXPECT_EQ(31, PreviewGrid()->GetColSize(0));
}

TEST_F(MapSettingsDialogTest, NumberBoxesReadTheirLeadingNumber) {
    // Reading stops at the first character that cannot belong to the number: "12abc" gives 12 and
    // "1e3x" gives 1000, as the exponent counts, while the blank before 9000 is skipped. The order
    // matters for "-": the empty text before it has stored 0, so reading 0 again is no change and
    // the box is left alone, which lets a user go on to type "-5".
    const struct {
        int id;
        const char* typed;
        double stored;
        const char* shown;  // the box afterwards
    } cases[] = {
        {MapDialog::ID_MINIMUM_VALUE, "12abc", 12.0, "12"},
        {MapDialog::ID_MINIMUM_VALUE, "", 0.0, "0"},
        {MapDialog::ID_MINIMUM_VALUE, "-", 0.0, "-"},  // reads 0 as stored: the text stays
        {MapDialog::ID_MEDIAN_VALUE, "2.50", 2.5, "2.5"},
        {MapDialog::ID_MAXIMUM_VALUE, "1e3x", 1000.0, "1000"},
        {MapDialog::ID_COLUMN_MINIMUM, " 9000", 9000.0, "9000"},  // above the maximum: accepted
        {MapDialog::ID_ROW_MAXIMUM, "abc", 0.0, "0"},
    };
    for (const auto& c : cases) {
        Type(c.id, c.typed);
        const DashMapRecord& map = Working();
        // The last branch stands for ID_ROW_MAXIMUM. The doubles can be compared exactly, since
        // 12, 2.5, 1000 and 9000 all have an exact binary form.
        const double stored = c.id == MapDialog::ID_MINIMUM_VALUE    ? map.minimum_value
                              : c.id == MapDialog::ID_MEDIAN_VALUE   ? map.median_value
                              : c.id == MapDialog::ID_MAXIMUM_VALUE  ? map.maximum_value
                              : c.id == MapDialog::ID_COLUMN_MINIMUM ? map.column_minimum_range
                                                                     : map.row_maximum_range;
        EXPECT_EQ(c.stored, stored) << c.typed;
        // The box is rewritten from the stored number, not from the typed text, which is why
        // "2.50" comes back as "2.5".
        EXPECT_EQ(c.shown, Text(c.id)) << c.typed;
    }
    // Format strings are stored as typed.
    Type(MapDialog::ID_CELL_FORMAT, "%s%s");
    // The text has two string conversions and none for a number, and it still reaches the map
    // unchanged.
    EXPECT_EQ("%s%s", MapDialogUtf8(Working().cell_value_format_string));
    Type(MapDialog::ID_ROW_FORMAT, "%.1f km/h");
    EXPECT_EQ("%.1f km/h", MapDialogUtf8(Working().row_label_format_string));
    // The value of row 0 is 0, and "%.1f km/h" turns it into "0.0 km/h": the text after the
    // conversion is part of the label.
    EXPECT_EQ("0.0 km/h", MapDialogUtf8(PreviewGrid()->GetRowLabelValue(0)));
}

TEST_F(MapSettingsDialogTest, TheListChoosesWhichParameterIsEdited) {
    // The sample gives each of the three parameters its own id, so a wrong one on show or edited
    // is noticed by name. List index 0 is the column parameter, 1 the row parameter and 2 the cell
    // value.
    dialog_->SetMapInfo(SampleMap());
    SelectParameter(1);
    EXPECT_EQ("SAE.LOAD_PCT", Text(MapDialog::ID_PID_TEXT));
    EXPECT_TRUE(Find<wxRadioButton>(MapDialog::ID_ENGLISH)->GetValue());
    // Unit system 0 is metric and 1 English. The other two parameters are at 0 already, so this
    // click alone could not show an edit that reached them too; the way back to English does,
    // where the column parameter has to stay at 0.
    Radio(MapDialog::ID_METRIC);
    EXPECT_EQ(0, Working().row_pid.unit_system);
    EXPECT_EQ(0, Working().column_pid.unit_system);
    EXPECT_EQ(0, Working().cell_value_pid.unit_system);
    Radio(MapDialog::ID_ENGLISH);
    EXPECT_EQ(1, Working().row_pid.unit_system);
    EXPECT_EQ(0, Working().column_pid.unit_system);

    // The answers are used up in order: the first click picks SAE.VSS, and the empty one stands
    // for a cancelled picker at the second click.
    prompts_.parameters = {"SAE.VSS", ""};
    Click(MapDialog::ID_SELECT_PID);
    ASSERT_EQ(1u, prompts_.parameterDialogs.size());
    EXPECT_EQ("Select Parameter", MapDialogUtf8(prompts_.parameterDialogs[0].title));
    EXPECT_EQ(dialog_, prompts_.parameterDialogs[0].parent);
    EXPECT_TRUE(prompts_.parameterDialogs[0].busy);
    EXPECT_EQ("SAE.VSS", MapDialogUtf8(Working().row_pid.unique_id));
    // Picking replaces the id alone. The row parameter was English before the pick, so a fresh
    // parameter put in its place would be noticed if its unit were metric.
    EXPECT_EQ(1, Working().row_pid.unit_system) << "the unit system is kept";
    EXPECT_EQ("SAE.RPM", MapDialogUtf8(Working().column_pid.unique_id));
    EXPECT_EQ("SAE.MAF", MapDialogUtf8(Working().cell_value_pid.unique_id));
    EXPECT_EQ("SAE.VSS", Text(MapDialog::ID_PID_TEXT));
    // A cancelled picker changes nothing.
    Click(MapDialog::ID_SELECT_PID);
    EXPECT_EQ("SAE.VSS", MapDialogUtf8(Working().row_pid.unique_id));

    // Going to another entry reloads the text box and the radio buttons: SAE.MAF is metric, while
    // the row parameter just left is English.
    SelectParameter(2);
    EXPECT_EQ("SAE.MAF", Text(MapDialog::ID_PID_TEXT));
    EXPECT_TRUE(Find<wxRadioButton>(MapDialog::ID_METRIC)->GetValue());
}

TEST_F(MapSettingsDialogTest, ChoicesColoursAndMultipliers) {
    // For these three choices the map stores the index itself. The indices 0, 2 and 6 differ from
    // the defaults 2, 1 and 2 seen in the first test, so an edit that did nothing would fail.
    Choose(MapDialog::ID_HORIZONTAL_ALIGNMENT, 0);
    Choose(MapDialog::ID_VERTICAL_ALIGNMENT, 2);
    Choose(MapDialog::ID_SHOW_VALUE_TYPE, 6);
    EXPECT_EQ(0, Working().horizontal_alignment);
    EXPECT_EQ(2, Working().vertical_alignment);
    EXPECT_EQ(6, Working().show_value_type);
    // For a multiplier the entry's number is stored, not the index: index 2 gives 100. The row
    // label shows the value divided by it, 5 / 100 = 0.05.
    Choose(MapDialog::ID_ROW_MULTIPLIER, 2);
    EXPECT_EQ(100, Working().row_multiplier);
    EXPECT_EQ("0.05", MapDialogUtf8(PreviewGrid()->GetRowLabelValue(1)));

    // The colour dialog is preset with the stored colour; OK stores its answer, Cancel nothing.
    prompts_.colours = {wxColour(10, 20, 30), std::nullopt};
    // This button takes the first scripted colour. Its offset 2 is also that of the swatch checked
    // below, and both belong to empty_cell_color.
    Click(MapDialog::ID_PICK_COLOUR + 2);
    ASSERT_EQ(1u, prompts_.colourDialogs.size());
    EXPECT_EQ(*wxWHITE, prompts_.colourDialogs[0].preset);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((DashColor{10, 20, 30}), Working().empty_cell_color);
    EXPECT_EQ(wxColour(10, 20, 30),
              Find<wxTextCtrl>(MapDialog::ID_COLOUR_SWATCH + 2)->GetBackgroundColour());
    EXPECT_EQ(wxColour(10, 20, 30), PreviewGrid()->GetDefaultCellBackgroundColour());
    // The second scripted answer has no colour and acts as Cancel, so the preset red must still be
    // stored afterwards.
    Click(MapDialog::ID_PICK_COLOUR + 5);
    EXPECT_EQ(*wxRED, prompts_.colourDialogs[1].preset);
    EXPECT_EQ((DashColor{255, 0, 0}), Working().maximum_color);

    // A multiplier of 7 from a template leaves the choice on its entry and stays stored.
    DashMapInfo seven;
    seven.GetMap().column_multiplier = 7;
    seven.GetMap().column_count = 5;
    // The choice is put on "10" first, so that there is a known entry for it to stay on when the
    // map with 7 comes in.
    Choose(MapDialog::ID_COLUMN_MULTIPLIER, 1);
    dialog_->SetMapInfo(seven);
    EXPECT_EQ(7, Working().column_multiplier);
    EXPECT_EQ("10",
              MapDialogUtf8(Find<wxChoice>(MapDialog::ID_COLUMN_MULTIPLIER)->GetStringSelection()));
    // This edit is on the same page as the multiplier. Were the page's controls all read back into
    // the map, the 7 would turn into the 10 that the choice still shows.
    Type(MapDialog::ID_COLUMN_COUNT, "6");
    EXPECT_EQ(7, Working().column_multiplier) << "another edit of the page keeps it";
    // Choosing an entry by hand does replace the odd value: index 3 stores 1000.
    Choose(MapDialog::ID_COLUMN_MULTIPLIER, 3);
    EXPECT_EQ(1000, Working().column_multiplier);
}

TEST_F(MapSettingsDialogTest, TemplatesSaveLoadAndRefuse) {
    dialog_->SetMapInfo(SampleMap());
    // Saved under the typed name with ".vmt" added; an existing file is asked about first.
    WriteFile(Path("kept.vmt"), "old");
    // One click on Save As uses both names. "kept" becomes kept.vmt, which exists, so the
    // overwrite question comes and is answered No; the file dialog then opens again and "map" is
    // written as map.vmt. That makes one question and two file dialogs.
    prompts_.files = {wxString::FromUTF8(Path("kept").c_str()),
                      wxString::FromUTF8(Path("map").c_str())};
    prompts_.answers = {wxNO};
    Click(MapDialog::ID_SAVE_AS);
    ASSERT_EQ(1u, prompts_.asked.size());
    EXPECT_EQ("old", FileBytes(Path("kept.vmt")));
    ASSERT_EQ(2u, prompts_.fileDialogs.size());
    EXPECT_STREQ("Save Map", prompts_.fileDialogs[0].def.Title);
    EXPECT_STREQ("Virtual Map Templates (*.vmt)|*.vmt|All Files (*.*)|*",
                 prompts_.fileDialogs[0].def.Filter);
    EXPECT_TRUE(prompts_.fileDialogs[0].def.Save);
    EXPECT_EQ("KSTF", FileBytes(Path("map.vmt")).substr(0, 4)) << "a block stream";

    // Loaded back: the whole description, area included.
    dialog_->SetMapInfo(DashMapInfo());
    // The dialog has just been set to the default map, so whatever equals the sample after this
    // load has come from the file.
    prompts_.files = {wxString::FromUTF8(Path("map.vmt").c_str())};
    Click(MapDialog::ID_LOAD);
    EXPECT_STREQ("Load Map", prompts_.fileDialogs.back().def.Title);
    EXPECT_FALSE(prompts_.fileDialogs.back().def.Save);
    EXPECT_EQ(MapDialogLines(SampleMap()), MapDialogLines(dialog_->GetMapInfo()));
    EXPECT_EQ((DashRect{7, 8, 210, 90}), Working().area);
    // The load has to reach the preview and the controls as well as the working map: 4 rows and a
    // median of 22.25 are the sample's, where the default map would show 20 and 15.
    EXPECT_EQ(4, PreviewGrid()->GetNumberRows());
    EXPECT_EQ("22.25", Text(MapDialog::ID_MEDIAN_VALUE));

    // A capitalised root loads; the right root without map_info is the default map.
    WriteFile(Path("capital.vmt"), "<Virtual_Map_Template><map_info><row_pid><dashboard_parameter>"
                                   "<unique_id>SAE.ECT</unique_id></dashboard_parameter></row_pid>"
                                   "<row_count>250</row_count></map_info></Virtual_Map_Template>");
    WriteFile(Path("bare.vmt"), "<virtual_map_template/>");
    // Plain XML text loads too, not only the block stream that a save writes. The row count of 250
    // is limited to 100, as it is when typed.
    ASSERT_TRUE(dialog_->LoadTemplateFile(wxString::FromUTF8(Path("capital.vmt").c_str())));
    EXPECT_EQ("SAE.ECT", MapDialogUtf8(Working().row_pid.unique_id));
    EXPECT_EQ(100, Working().row_count);
    // Once map_info is there, an element absent from it reads as 0 and not as its default of 19.
    // The defaults come back only when map_info itself is absent, which bare.vmt checks next.
    EXPECT_EQ(0, Working().column_count) << "a missing element reads 0";
    ASSERT_TRUE(dialog_->LoadTemplateFile(wxString::FromUTF8(Path("bare.vmt").c_str())));
    EXPECT_EQ(MapDialogLines(DashMapInfo()), MapDialogLines(dialog_->GetMapInfo()));

    // Another root, a truncated file and a missing one are refused; nothing changes.
    dialog_->SetMapInfo(SampleMap());
    const std::string saved = FileBytes(Path("map.vmt"));
    WriteFile(Path("table.vmt"), "<virtual_table_template/>");
    WriteFile(Path("cut.vmt"), saved.substr(0, saved.size() / 2));
    // Clearing the earlier questions makes indices 0 to 2 belong to the three refusals, in the
    // order of the names.
    prompts_.asked.clear();
    for (const char* name : {"table.vmt", "cut.vmt", "missing.vmt"}) {
        // Every refusal shows one error box, so one OK is supplied for each file.
        prompts_.answers = {wxOK};
        EXPECT_FALSE(dialog_->LoadTemplateFile(wxString::FromUTF8(Path(name).c_str()))) << name;
        // The whole map is compared after each file, so a load that changed some fields before
        // failing would be caught, the cut file being the likely case.
        EXPECT_EQ(MapDialogLines(SampleMap()), MapDialogLines(dialog_->GetMapInfo())) << name;
    }
    ASSERT_EQ(3u, prompts_.asked.size());
    for (size_t i = 0; i < 3; ++i)
        ExpectAsked(i, "Invalid virtual map template file!", "Error", kMapDialogErrorStyle);
    // An empty name stands for a cancelled file dialog. Like a refused file it leaves the sample
    // as it was.
    prompts_.files = {""};
    Click(MapDialog::ID_LOAD);
    EXPECT_EQ(MapDialogLines(SampleMap()), MapDialogLines(dialog_->GetMapInfo()));
}

// The limited write runs in a child, whose exit status tells what the save answered and asked.
TEST_F(MapSettingsDialogTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    const std::string path = Path("map.vmt");
    // The first save runs without a limit and puts the default map on disk. The dialog then gets
    // the sample, so the failing save has other content to write and the old bytes can be told
    // from the new.
    ASSERT_TRUE(dialog_->SaveTemplateFile(wxString::FromUTF8(path.c_str())));
    const std::string previous = FileBytes(path);
    dialog_->SetMapInfo(SampleMap());

    // The child works on its own copy of the dialog, so capturing by reference is enough, and the
    // question it is asked never shows up in this process's prompts_.
    const std::vector<std::string> entries = ExpectLimitedSaveReported(
        [&] { return dialog_->SaveTemplateFile(wxString::FromUTF8(path.c_str())); },
        "Error saving virtual map template file!");
    // Equal bytes mean that the old file was neither cut short nor partly overwritten. The folder
    // listing adds that no half-written second file stayed behind.
    EXPECT_EQ(previous, FileBytes(path));
    EXPECT_EQ(std::vector<std::string>{"map.vmt"}, entries);
}

TEST_F(MapSettingsDialogTest, ResetAsksAndOnYesGivesTheDefaults) {
    dialog_->SetMapInfo(SampleMap());
    // One answer for each of the two clicks: No must keep the sample whole, and Yes must bring the
    // defaults.
    prompts_.answers = {wxNO, wxYES};
    Click(MapDialog::ID_RESET);
    EXPECT_EQ(MapDialogLines(SampleMap()), MapDialogLines(dialog_->GetMapInfo()));
    ExpectAsked(0, "Are you sure you want to reset this map back to the defaults?", "Confirm",
                wxYES_NO | wxICON_EXCLAMATION | wxCENTRE);
    Click(MapDialog::ID_RESET);
    EXPECT_EQ(MapDialogLines(DashMapInfo()), MapDialogLines(dialog_->GetMapInfo()));
    // The default sizes must be back in the controls and in the preview: 19 columns instead of the
    // sample's 6, and 20 rows instead of 4.
    EXPECT_EQ(19, Find<wxSpinCtrl>(MapDialog::ID_COLUMN_COUNT)->GetValue());
    EXPECT_EQ(20, PreviewGrid()->GetNumberRows());
}

TEST_F(MapSettingsDialogTest, ScreenshotsOfTheFourPages) {
    dialog_->SetMapInfo(SampleMap());
    // The dialog was made at 400 by 300 and has not been shown so far. It gets its larger size
    // before Show, so the first painting already has the size of the pictures.
    dialog_->SetSize(wxSize(760, 640));
    dialog_->Show();
    ASSERT_TRUE(guitest::WaitUntilPainted(dialog_));
    const std::string folder = ORV_TEST_BINARY_DIR;
    const struct {
        int page;
        int pageId;
        const char* file;
    } pages[] = {{0, MapDialog::ID_GENERAL_PAGE, "map_settings_general.png"},
                 {1, MapDialog::ID_METRICS_PAGE, "map_settings_metrics.png"},
                 {2, MapDialog::ID_COLUMNS_PAGE, "map_settings_columns.png"},
                 {3, MapDialog::ID_ROWS_PAGE, "map_settings_rows.png"}};
    // Each page is selected, the events are handled and the page's own window is waited for before
    // the picture is taken; without the wait the picture could still show the page before.
    for (const auto& p : pages) {
        Find<wxNotebook>(MapDialog::ID_NOTEBOOK)->SetSelection(p.page);
        PumpWindowEvents();
        ASSERT_TRUE(guitest::WaitUntilPainted(dialog_->FindWindow(p.pageId))) << p.file;
        EXPECT_TRUE(SaveWindowScreenshotAs(dialog_, folder + "/" + p.file)) << p.file;
    }
    // Changing the page changes nothing.
    EXPECT_EQ(MapDialogLines(SampleMap()), MapDialogLines(dialog_->GetMapInfo()));
}

TEST_F(MapSettingsDialogTest, TheBoxTakesTheResultOnlyOnOk) {
    // The fixture's own dialog only serves to write the sample file here. ShowSettings opens
    // another dialog, the one the script works on.
    dialog_->SetMapInfo(SampleMap());
    ASSERT_TRUE(dialog_->SaveTemplateFile(wxString::FromUTF8(Path("sample.vmt").c_str())));
    DashboardBox* box = frame_->AddBox(kDashKindMap, {10, 10, 400, 300});
    DashboardHostView* view = frame_->GetView();
    ASSERT_TRUE(guitest::WaitUntilPainted(box));
    // The item is fetched anew at every use, because taking a result may put another item into the
    // box and leave an older pointer behind.
    const auto map = [&] { return dynamic_cast<DashMapInfo*>(box->GetItemInfo()); };
    DashMapInfo edited = *map();
    // Three column counts tell the maps apart: 9 is the box's own, 6 the sample's from the file,
    // and 19 that of the defaults after a reset.
    edited.GetMap().column_count = 9;
    box->SetItemInfo(edited);
    // Kept as strings, so later changes of the box's item cannot reach this copy.
    const std::vector<std::string> before = MapDialogLines(*map());

    // The cancelled runs come first. Each has to leave the box at 9 columns, which is what the
    // next run starts from; the OK run changes the box and so must be the last.
    const struct {
        const char* what;
        int answer;
    } runs[] = {{"load", wxID_CANCEL}, {"reset", wxID_CANCEL}, {"load", wxID_OK}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        // The hook is registered when script is made and removed when it goes out of scope, so
        // each run has its own and none outlasts its turn. ShowSettings must be called while
        // script is alive, as otherwise the dialog would wait for a user.
        SettingsDialogScript<MapSettingsDialog> script;
        script.answer = run.answer;
        script.act = [&](MapSettingsDialog& dialog) {
            EXPECT_EQ(9, dialog.GetMapInfo().GetMap().column_count) << "starts from the box";
            if (std::string(run.what) == "load") {
                // The box's dialog takes its answers from the view's prompts and not from the
                // fixture's prompts_.
                view->prompts.files = {wxString::FromUTF8(Path("sample.vmt").c_str())};
                // Click would look the button up in the fixture's dialog, so the event is built
                // here and sent to the button of the dialog under the script.
                wxCommandEvent load(wxEVT_BUTTON, MapDialog::ID_LOAD);
                dialog.FindWindow(MapDialog::ID_LOAD)->GetEventHandler()->ProcessEvent(load);
                EXPECT_EQ(6, dialog.GetMapInfo().GetMap().column_count);
            } else {
                view->prompts.answers = {wxYES};
                wxCommandEvent reset(wxEVT_BUTTON, MapDialog::ID_RESET);
                dialog.FindWindow(MapDialog::ID_RESET)->GetEventHandler()->ProcessEvent(reset);
                EXPECT_EQ(19, dialog.GetMapInfo().GetMap().column_count);
            }
        };
        // The loaded sample has an area of its own, {7, 8, 210, 90}. The rectangle is noted
        // beforehand to check that the box does not move there.
        const DashRect rect = map()->GetRect();
        box->ShowSettings();
        EXPECT_EQ("Map Settings", script.title);
        EXPECT_EQ(box, script.parent);
        // After Cancel the stored map, the modified count and the live grid with its 9 columns
        // must all be as before, though the dialog itself held 6 or 19 columns.
        if (run.answer == wxID_CANCEL) {
            EXPECT_EQ(before, MapDialogLines(*map()));
            EXPECT_EQ(0, view->modified);
            EXPECT_EQ(9, map()->GetMapWindow()->GetGrid()->GetNumberCols());
            continue;
        }
        // The count is never set back between the runs, so 1 means that only the OK run marked the
        // dashboard as modified.
        EXPECT_EQ(1, view->modified);
        EXPECT_EQ(rect, map()->GetRect());
        EXPECT_EQ("SAE.LOAD_PCT", MapDialogUtf8(map()->GetMap().row_pid.unique_id));
        EXPECT_EQ(box, map()->GetMapWindow()->GetParent());
        // The window inside the box has been rebuilt to the sample's 6 columns and 4 rows; the
        // stored map alone would not prove that.
        EXPECT_EQ(6, map()->GetMapWindow()->GetGrid()->GetNumberCols());
        EXPECT_EQ(4, map()->GetMapWindow()->GetGrid()->GetNumberRows());
    }
}

}  // namespace
