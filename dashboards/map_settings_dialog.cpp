/*
 * Edits a map item's settings on the dialog's own copy, map_, and shows the result live. An edit
 * in a control goes through its handler into a field of map_, then the refresh of that page writes
 * the stored values back into the controls and passes map_ to the preview. While a refresh fills
 * controls, refreshing_ is set and the edit handlers return at once, which keeps a refresh from
 * triggering itself. The controls and the preview must therefore exist before the first refresh.
 * Loading a template and resetting replace the whole copy through SetMapInfo, and the columns and
 * rows pages share one builder and one refresh, told apart by the fields they reach.
 */
#include "dashboards/map_settings_dialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/core/frame_file_dialogs.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dash_board.h"
#include "dashboards/dashboard_box_host.h"
#include "dashboards/item_settings_support.h"

// Pairs with wxDECLARE_CLASS in the header. The plain form without dynamic creation is used, as
// the class has no default constructor.
wxIMPLEMENT_CLASS(MapSettingsDialog, wxDialog);

namespace {

// Written as the root's name by SaveTemplateFile and required by LoadTemplateFile, so changing it
// makes templates saved earlier unreadable.
const char kMapTemplateRoot[] = "virtual_map_template";
// wxTRANSLATE only marks the text for the catalogue. These constants are built before a locale is
// chosen, so the lookup has to happen where they are used.
const char kMapTemplateFilter[] =
    wxTRANSLATE("Virtual Map Templates (*.vmt)|*.vmt|All Files (*.*)|*");
const FrameFileDialogDef kMapLoadDialog = {wxTRANSLATE("Load Map"), kMapTemplateFilter, false,
                                           "vmt"};
const FrameFileDialogDef kMapSaveDialog = {wxTRANSLATE("Save Map"), kMapTemplateFilter, true,
                                           "vmt"};

constexpr int kMapBorder = 5;
constexpr int kMapPidTextWidth = 150;

// The parameter list's entries, in the order of their selection codes.
const char* const kMapParameterEntries[] = {wxTRANSLATE("Column PID"), wxTRANSLATE("Row PID"),
                                            wxTRANSLATE("Cell Value PID")};
// Indexed by the same number as Colour(), swatches_ and the two colour id ranges; a change of
// order must be made in Colour() as well.
const char* const kMapColourLabels[MapSettingsDialog::kColourCount] = {
    wxTRANSLATE("Background Color:"),   wxTRANSLATE("Grid Text Color:"),
    wxTRANSLATE("Empty Cell Color:"),   wxTRANSLATE("Minimum Value Color:"),
    wxTRANSLATE("Median Value Color:"), wxTRANSLATE("Maximum Value Color:")};
// The map stores the number itself and not the entry's index: choosing the third entry stores 100.
// The shown text is parsed and searched for, so a translation of these entries must remain a plain
// decimal number.
const char* const kMapMultipliers[] = {"1", "10", "100", "1000"};

wxSizerFlags MapControlFlags() { return wxSizerFlags().Border(wxALL, kMapBorder); }

// Looks the texts up at the time of the call, so the entries follow the language in use when the
// dialog is built.
wxArrayString MapTranslated(std::initializer_list<const char*> entries) {
    wxArrayString translated;
    for (const char* entry : entries) translated.Add(wxGetTranslation(entry));
    return translated;
}

// Two columns, label then control, with the control column taking the extra width.
wxFlexGridSizer* MapFieldGrid() {
    auto* fields = new wxFlexGridSizer(2, 0, 0);
    fields->AddGrowableCol(1);
    return fields;
}

// Fills the label cell of the next row. The caller must add exactly one control or sizer right
// after it, or the later labels slip into the control column.
void MapAddLabel(wxWindow* parent, wxFlexGridSizer* fields, const wxString& label) {
    fields->Add(new wxStaticText(parent, wxID_ANY, label), MapControlFlags().CentreVertical());
}

// The entry of a stored code; none for a code from a file that has no entry.
void MapSelectStored(wxChoice* choice, int32_t code) {
    // A negative code is ruled out before the cast, since -1 as unsigned would be a huge number.
    // With seven entries, codes 0 to 6 are listed and 7 selects nothing.
    const bool listed = code >= 0 && static_cast<unsigned>(code) < choice->GetCount();
    choice->SetSelection(listed ? code : wxNOT_FOUND);
}

}  // namespace

// The order matters: the controls are created first, then the preview gets its box, then the
// parameter is selected, and only then does RefreshAll fill everything from the default map.
MapSettingsDialog::MapSettingsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& position, const wxSize& size, long style) {
    // Command events that nothing in the dialog handles stop here and do not climb to the parent
    // window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, title, position, size, style, "dialog");
    CreateControls();
    // The size passed in is replaced by what the pages and the preview's minimum need, and
    // SetSizeHints makes that the smallest size the user can drag to.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    SetUpItemPreview(preview_, kDashKindMap);
    // Selecting from code raises no list event, so the parameter's text and units appear only
    // through the RefreshAll that follows.
    parameterList_->SetSelection(0);
    RefreshAll();
}

// The same builder makes the columns and the rows page. Passing columns_ or rows_ decides both
// where the control pointers are kept and which fields of the map they edit.
void MapSettingsDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* notebook = new wxNotebook(this, ID_NOTEBOOK);
    notebook->AddPage(CreateGeneralPage(notebook), _("General"), true);
    notebook->AddPage(CreateMetricsPage(notebook), _("Metrics"), false);
    notebook->AddPage(CreateAxisPage(notebook, ID_COLUMNS_PAGE, ID_COLUMN_COUNT, _("Column Count:"),
                                     _("Column Size:"), columns_),
                      _("Columns"), false);
    notebook->AddPage(CreateAxisPage(notebook, ID_ROWS_PAGE, ID_ROW_COUNT, _("Row Count:"),
                                     _("Row Size:"), rows_),
                      _("Rows"), false);
    // Added without a proportion, so the notebook keeps its height and the preview below it grows
    // with the dialog.
    top->Add(notebook, MapControlFlags().Expand());

    preview_ = AddItemPreviewAndButtons(this, top, ID_PREVIEW, ID_LOAD, ID_SAVE_AS, ID_RESET);

    // Button events climb from the button to the dialog, so binding here by id is enough and the
    // button pointers need not be kept.
    Bind(wxEVT_BUTTON, &MapSettingsDialog::OnLoad, this, ID_LOAD);
    Bind(wxEVT_BUTTON, &MapSettingsDialog::OnSaveAs, this, ID_SAVE_AS);
    Bind(wxEVT_BUTTON, &MapSettingsDialog::OnReset, this, ID_RESET);
}

// The controls on the right show the parameter selected in the list on the left; one set of them
// serves the three parameters.
wxWindow* MapSettingsDialog::CreateGeneralPage(wxNotebook* notebook) {
    auto* page = new wxPanel(notebook, ID_GENERAL_PAGE);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    page->SetSizer(row);

    auto* listColumn = new wxBoxSizer(wxVERTICAL);
    listColumn->Add(new wxStaticText(page, wxID_ANY, _("Parameter List:")), MapControlFlags());
    // The positions are the codes SelectedParameter switches on: 0 column, 1 row, 2 cell value.
    const wxArrayString entries =
        MapTranslated({kMapParameterEntries[0], kMapParameterEntries[1], kMapParameterEntries[2]});
    parameterList_ = new wxListBox(page, ID_PARAMETER_LIST, wxDefaultPosition, wxDefaultSize,
                                   entries, wxLB_SINGLE);
    listColumn->Add(parameterList_, MapControlFlags().Proportion(1).Expand());
    row->Add(listColumn, wxSizerFlags(1).Expand());

    auto* info = new wxStaticBoxSizer(wxVERTICAL, page, _("Parameter Info"));
    // The controls inside the group are children of the static box itself, as wxWidgets
    // recommends, and not of the page.
    wxWindow* infoBox = info->GetStaticBox();
    auto* pidRow = new wxBoxSizer(wxHORIZONTAL);
    pidRow->Add(new wxStaticText(infoBox, wxID_ANY, _("PID:")), MapControlFlags().Centre());
    // Read-only, since the id is changed through the picker in OnSelectPid.
    pidText_ = new wxTextCtrl(infoBox, ID_PID_TEXT, wxString(), wxDefaultPosition,
                              wxSize(kMapPidTextWidth, -1), wxTE_READONLY);
    pidRow->Add(pidText_, MapControlFlags().Centre());
    pidRow->Add(new wxButton(infoBox, ID_SELECT_PID, _("Select &PID")), MapControlFlags().Centre());
    info->Add(pidRow);
    auto* unitsRow = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a new group and the next radio button joins it, so choosing one clears the
    // other.
    english_ = new wxRadioButton(infoBox, ID_ENGLISH, _("English"), wxDefaultPosition,
                                 wxDefaultSize, wxRB_GROUP);
    metric_ = new wxRadioButton(infoBox, ID_METRIC, _("Metric"));
    unitsRow->Add(english_, MapControlFlags());
    unitsRow->Add(metric_, MapControlFlags());
    info->Add(unitsRow);
    row->Add(info, MapControlFlags().Expand());

    // A new selection changes nothing in the map; it only shows another parameter.
    Bind(
        wxEVT_LISTBOX, [this](wxCommandEvent&) { RefreshParameterPage(); }, ID_PARAMETER_LIST);
    Bind(wxEVT_BUTTON, &MapSettingsDialog::OnSelectPid, this, ID_SELECT_PID);
    Bind(wxEVT_RADIOBUTTON, &MapSettingsDialog::OnUnitSystem, this, ID_ENGLISH);
    Bind(wxEVT_RADIOBUTTON, &MapSettingsDialog::OnUnitSystem, this, ID_METRIC);
    return page;
}

// Only builds the row. Unlike the other Add functions it binds no handler, because the callers
// store either the entry's index or its number.
wxChoice* MapSettingsDialog::AddChoice(wxWindow* parent, wxFlexGridSizer* fields, int id,
                                       const wxString& label, const wxArrayString& entries) {
    MapAddLabel(parent, fields, label);
    auto* choice = new wxChoice(parent, id, wxDefaultPosition, wxDefaultSize, entries);
    fields->Add(choice, MapControlFlags().Expand());
    return choice;
}

// field is called anew at each edit and returns the place to store in, so the control itself holds
// no address within the map.
wxSpinCtrl* MapSettingsDialog::AddSpin(wxWindow* parent, wxFlexGridSizer* fields, int id,
                                       const wxString& label, std::function<int32_t&()> field,
                                       std::function<void()> refresh) {
    MapAddLabel(parent, fields, label);
    auto* spin = new wxSpinCtrl(parent, id, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                0, kMapSettingLimit, 0);
    fields->Add(spin, MapControlFlags().Expand());
    // Shared by both events below. The refresh afterwards puts the stored value back into the
    // control, so a value changed by the clamp is shown as it was kept.
    const auto store = [this, field, refresh](int32_t value) {
        // A refresh sets this control's value; an event raised by that must not store and refresh
        // again.
        if (refreshing_) return;
        field() = ClampMapSetting(value);
        refresh();
    };
    // The arrows and typing report through different events. Handling the text event too makes
    // typed digits count at once, without leaving the field.
    spin->Bind(wxEVT_SPINCTRL, [store](wxSpinEvent& event) { store(event.GetPosition()); });
    spin->Bind(wxEVT_TEXT,
               [store](wxCommandEvent& event) { store(MapSpinValue(event.GetString())); });
    return spin;
}

// Edits a floating-point field as free text, parsed again at each change of the text.
wxTextCtrl* MapSettingsDialog::AddNumber(wxWindow* parent, wxFlexGridSizer* fields, int id,
                                         const wxString& label, std::function<double&()> field,
                                         std::function<void()> refresh) {
    MapAddLabel(parent, fields, label);
    auto* text = new wxTextCtrl(parent, id);
    fields->Add(text, MapControlFlags().Expand());
    text->Bind(wxEVT_TEXT, [this, field, refresh](wxCommandEvent& event) {
        if (refreshing_) return;
        const double value = ReadMapNumber(event.GetString());
        // Text that still reads as the stored value is left alone. With 5 stored, typing on to
        // "5.0" leads to no refresh if it reads as 5, so the text is not rewritten before "5.05"
        // can be completed.
        if (value == field()) return;
        field() = value;
        refresh();
    });
    return text;
}

// Stores the text as typed, with no check of the format.
wxTextCtrl* MapSettingsDialog::AddFormat(wxWindow* parent, wxFlexGridSizer* fields, int id,
                                         const wxString& label, std::function<wxString&()> field,
                                         std::function<void()> refresh) {
    MapAddLabel(parent, fields, label);
    auto* text = new wxTextCtrl(parent, id);
    fields->Add(text, MapControlFlags().Expand());
    text->Bind(wxEVT_TEXT, [this, field, refresh](wxCommandEvent& event) {
        // An unchanged text needs neither a store nor a new preview.
        if (refreshing_ || event.GetString() == field()) return;
        field() = event.GetString();
        refresh();
    });
    return text;
}

wxWindow* MapSettingsDialog::CreateMetricsPage(wxNotebook* notebook) {
    auto* page = new wxPanel(notebook, ID_METRICS_PAGE);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    page->SetSizer(row);
    // The callbacks below keep this reference for the life of the dialog, so GetMap() must go on
    // returning the same record after SetMapInfo assigns map_.
    DashMapRecord& map = map_.GetMap();
    const auto refresh = [this] { RefreshMetricsPage(); };

    wxFlexGridSizer* left = MapFieldGrid();
    // The entry's position is what the map stores, here and in the other two choices on this page,
    // so reordering entries changes the meaning of saved maps.
    horizontalAlignment_ = AddChoice(
        page, left, ID_HORIZONTAL_ALIGNMENT, _("Horizontal Alignment:"),
        MapTranslated({wxTRANSLATE("Left"), wxTRANSLATE("Center"), wxTRANSLATE("Right")}));
    verticalAlignment_ = AddChoice(
        page, left, ID_VERTICAL_ALIGNMENT, _("Vertical Alignment:"),
        MapTranslated({wxTRANSLATE("Top"), wxTRANSLATE("Center"), wxTRANSLATE("Bottom")}));
    cursorSize_ = AddSpin(
        page, left, ID_CURSOR_SIZE, _("Cursor Size:"),
        [&map]() -> int32_t& { return map.cursor_size; }, refresh);
    minimumValue_ = AddNumber(
        page, left, ID_MINIMUM_VALUE, _("Minimum Value:"),
        [&map]() -> double& { return map.minimum_value; }, refresh);
    medianValue_ = AddNumber(
        page, left, ID_MEDIAN_VALUE, _("Median Value:"),
        [&map]() -> double& { return map.median_value; }, refresh);
    maximumValue_ = AddNumber(
        page, left, ID_MAXIMUM_VALUE, _("Maximum Value:"),
        [&map]() -> double& { return map.maximum_value; }, refresh);
    cellFormat_ = AddFormat(
        page, left, ID_CELL_FORMAT, _("Cell Value Format String:"),
        [&map]() -> wxString& { return map.cell_value_format_string; }, refresh);
    row->Add(left, wxSizerFlags(1).Expand());

    wxFlexGridSizer* right = MapFieldGrid();
    // One index ties together label, swatch, button and colour: i = 2 gives the empty cell label,
    // swatch id 20132 and button id 20142.
    for (int i = 0; i < kColourCount; ++i) {
        MapAddLabel(page, right, wxGetTranslation(kMapColourLabels[i]));
        auto* cell = new wxBoxSizer(wxHORIZONTAL);
        // A read-only text control serves as the swatch; RefreshMetricsPage paints its background
        // in the stored colour.
        swatches_[i] = new wxTextCtrl(page, ID_COLOUR_SWATCH + i, wxString(), wxDefaultPosition,
                                      wxDefaultSize, wxTE_READONLY);
        cell->Add(swatches_[i], wxSizerFlags(1).CentreVertical());
        cell->Add(new wxButton(page, ID_PICK_COLOUR + i, _("Pick Color")),
                  MapControlFlags().CentreVertical());
        right->Add(cell, MapControlFlags().Expand());
    }
    showValueType_ =
        AddChoice(page, right, ID_SHOW_VALUE_TYPE, _("Show Value Type:"),
                  MapTranslated({wxTRANSLATE("Cell Count"), wxTRANSLATE("Last Value"),
                                 wxTRANSLATE("Average Value"), wxTRANSLATE("Minimum Value"),
                                 wxTRANSLATE("Maximum Value"), wxTRANSLATE("Range"),
                                 wxTRANSLATE("Standard Deviation")}));
    row->Add(right, wxSizerFlags(1).Expand());

    // Both the control and the field are captured for good: the choice by pointer, the field as a
    // reference into the map's record.
    const auto bindChoice = [this](wxChoice* choice, int32_t& field) {
        choice->Bind(wxEVT_CHOICE, [this, choice, &field](wxCommandEvent&) {
            if (refreshing_) return;
            field = choice->GetSelection();
            RefreshMetricsPage();
        });
    };
    bindChoice(horizontalAlignment_, map.horizontal_alignment);
    bindChoice(verticalAlignment_, map.vertical_alignment);
    bindChoice(showValueType_, map.show_value_type);
    // One handler takes the six consecutive ids 20140 to 20145 and derives the colour's index from
    // the id.
    Bind(wxEVT_BUTTON, &MapSettingsDialog::OnPickColour, this, ID_PICK_COLOUR,
         ID_PICK_COLOUR + kColourCount - 1);
    return page;
}

// Builds the page for either axis. firstId is the id of its count control, and the remaining ids
// follow from it at the same distances as on the columns page.
wxWindow* MapSettingsDialog::CreateAxisPage(wxNotebook* notebook, int pageId, int firstId,
                                            const wxString& count, const wxString& size,
                                            AxisControls& controls) {
    auto* page = new wxPanel(notebook, pageId);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    page->SetSizer(row);
    // Decided by the identity of the struct passed in, so controls has to be columns_ or rows_
    // itself and not a copy.
    const bool columns = &controls == &columns_;
    // Fetches the field addresses at each use. The getters below each pick one of them.
    const std::function<AxisFields()> fields = [this, columns] {
        return columns ? ColumnFields() : RowFields();
    };
    const std::function<void()> refresh = [this, columns] {
        if (columns)
            RefreshColumnsPage();
        else
            RefreshRowsPage();
    };
    // Zero for the columns. For the rows 20160 - 20150 = 10, so the row size control gets 20151 +
    // 10 = 20161.
    const int offset = firstId - ID_COLUMN_COUNT;

    wxFlexGridSizer* left = MapFieldGrid();
    controls.count = AddSpin(
        page, left, ID_COLUMN_COUNT + offset, count,
        [fields]() -> int32_t& { return *fields().count; }, refresh);
    controls.size = AddSpin(
        page, left, ID_COLUMN_SIZE + offset, size,
        [fields]() -> int32_t& { return *fields().size; }, refresh);
    controls.format = AddFormat(
        page, left, ID_COLUMN_FORMAT + offset, _("Label Format String:"),
        [fields]() -> wxString& { return *fields().format; }, refresh);
    row->Add(left, wxSizerFlags(1).Expand());

    wxFlexGridSizer* right = MapFieldGrid();
    controls.minimum = AddNumber(
        page, right, ID_COLUMN_MINIMUM + offset, _("Minimum Range:"),
        [fields]() -> double& { return *fields().minimum; }, refresh);
    controls.maximum = AddNumber(
        page, right, ID_COLUMN_MAXIMUM + offset, _("Maximum Range:"),
        [fields]() -> double& { return *fields().maximum; }, refresh);
    wxArrayString multipliers;
    for (const char* multiplier : kMapMultipliers) multipliers.Add(wxGetTranslation(multiplier));
    controls.multiplier =
        AddChoice(page, right, ID_COLUMN_MULTIPLIER + offset, _("Multiplier:"), multipliers);
    // The lambda needs its own copy of the pointer, since controls is a parameter and its members
    // cannot be captured by name.
    wxChoice* multiplier = controls.multiplier;
    multiplier->Bind(wxEVT_CHOICE, [this, multiplier, fields, refresh](wxCommandEvent&) {
        long value = 0;
        // With no selection the string is empty, ToLong fails and the stored multiplier stays.
        if (refreshing_ || !multiplier->GetStringSelection().ToLong(&value, 10)) return;
        *fields().multiplier = static_cast<int32_t>(value);
        refresh();
    });
    row->Add(right, wxSizerFlags(1).Expand());
    return page;
}

// The pointers lead into map_ and are meant for immediate use; callers ask again and do not keep
// them. The order must match the members of AxisFields, where several neighbours share a type and
// a swap would still compile.
MapSettingsDialog::AxisFields MapSettingsDialog::ColumnFields() {
    DashMapRecord& map = map_.GetMap();
    return {&map.column_count,         &map.column_size,          &map.column_label_format_string,
            &map.column_minimum_range, &map.column_maximum_range, &map.column_multiplier};
}

MapSettingsDialog::AxisFields MapSettingsDialog::RowFields() {
    DashMapRecord& map = map_.GetMap();
    return {&map.row_count,         &map.row_size,          &map.row_label_format_string,
            &map.row_minimum_range, &map.row_maximum_range, &map.row_multiplier};
}

// index must be 0 to kColourCount - 1; it is not checked. The returned reference is the map's own
// colour, so assigning to it edits the map.
DashColor& MapSettingsDialog::Colour(int index) {
    DashMapRecord& map = map_.GetMap();
    DashColor* const colours[kColourCount] = {&map.background_color,   &map.grid_text_color,
                                              &map.empty_cell_color,   &map.minimum_value_color,
                                              &map.median_value_color, &map.maximum_color};
    return *colours[index];
}

DashboardParameter* MapSettingsDialog::SelectedParameter() {
    DashMapRecord& map = map_.GetMap();
    switch (parameterList_->GetSelection()) {
        case 0: return &map.column_pid;
        case 1: return &map.row_pid;
        case 2: return &map.cell_value_pid;
        default: break;
    }
    return nullptr;
}

// Falls back to the toolkit's prompts until SetPrompts is given others, and again after it is
// given null.
DashboardBoxPrompts& MapSettingsDialog::Prompts() const {
    return prompts_ != nullptr ? *prompts_ : WindowDashboardBoxPrompts();
}

// Replaces the contents of map_ in place, then brings the controls and the preview in line. Used
// by the caller before the dialog is shown and by loading and resetting.
void MapSettingsDialog::SetMapInfo(DashMapInfo info) {
    map_ = info;
    RefreshAll();
}

// The page refreshes run one after another and must not be nested: each clears refreshing_ when it
// ends.
void MapSettingsDialog::RefreshAll() {
    RefreshParameterPage();
    RefreshMetricsPage();
    RefreshColumnsPage();
    RefreshRowsPage();
    UpdatePreview();
}

// Without a selection the id is shown empty and the units as Metric.
void MapSettingsDialog::RefreshParameterPage() {
    refreshing_ = true;
    const DashboardParameter* parameter = SelectedParameter();
    // ChangeValue, unlike SetValue, sends no text event.
    pidText_->ChangeValue(parameter != nullptr ? parameter->unique_id : wxString());
    // Only 1 means English; another stored value is shown as Metric.
    const bool english = parameter != nullptr && parameter->unit_system == 1;
    english_->SetValue(english);
    metric_->SetValue(!english);
    refreshing_ = false;
    UpdatePreview();
}

// Puts the stored values back into the controls after an edit on this page, or after the whole map
// has been replaced.
void MapSettingsDialog::RefreshMetricsPage() {
    refreshing_ = true;
    const DashMapRecord& map = map_.GetMap();
    MapSelectStored(horizontalAlignment_, map.horizontal_alignment);
    MapSelectStored(verticalAlignment_, map.vertical_alignment);
    MapSelectStored(showValueType_, map.show_value_type);
    cursorSize_->SetValue(map.cursor_size);
    minimumValue_->ChangeValue(MapNumberText(map.minimum_value));
    medianValue_->ChangeValue(MapNumberText(map.median_value));
    maximumValue_->ChangeValue(MapNumberText(map.maximum_value));
    cellFormat_->ChangeValue(map.cell_value_format_string);
    for (int i = 0; i < kColourCount; ++i) {
        // Setting the background does not by itself guarantee a repaint, hence the Refresh that
        // follows.
        swatches_[i]->SetBackgroundColour(DashColour(Colour(i)));
        swatches_[i]->Refresh();
    }
    refreshing_ = false;
    UpdatePreview();
}

// controls and fields must belong to the same axis; the two small functions below pair them.
void MapSettingsDialog::RefreshAxis(const AxisControls& controls, const AxisFields& fields) {
    refreshing_ = true;
    controls.count->SetValue(*fields.count);
    controls.size->SetValue(*fields.size);
    controls.format->ChangeValue(*fields.format);
    controls.minimum->ChangeValue(MapNumberText(*fields.minimum));
    controls.maximum->ChangeValue(MapNumberText(*fields.maximum));
    // Searches by the number's text, as the map stores the multiplier and not a position: 100
    // finds the entry "100".
    const int entry = controls.multiplier->FindString(wxString::Format("%d", *fields.multiplier));
    if (entry != wxNOT_FOUND) controls.multiplier->SetSelection(entry);
    refreshing_ = false;
    UpdatePreview();
}

void MapSettingsDialog::RefreshColumnsPage() { RefreshAxis(columns_, ColumnFields()); }

void MapSettingsDialog::RefreshRowsPage() { RefreshAxis(rows_, RowFields()); }

// The end of each page refresh. The box is tested because the preview has none until
// SetUpItemPreview has run.
void MapSettingsDialog::UpdatePreview() {
    if (preview_->GetBoxAt(0) != nullptr) preview_->SetItemInfo(0, map_);
}

void MapSettingsDialog::OnSelectPid(wxCommandEvent&) {
    wxString id;
    bool chosen;
    {
        // The busy cursor lasts for this block, so it is gone before the controls are refreshed.
        wxBusyCursor busy;
        chosen = Prompts().ChooseParameter(this, _("Select Parameter"), id);
    }
    DashboardParameter* parameter = SelectedParameter();
    // A cancelled picker, or no selected parameter, leaves the map as it was.
    if (chosen && parameter != nullptr) parameter->unique_id = id;
    RefreshParameterPage();
}

// Both radio buttons report here; the id of the sender tells which unit system to store, 1 for
// English and 0 for Metric.
void MapSettingsDialog::OnUnitSystem(wxCommandEvent& event) {
    if (refreshing_) return;
    if (DashboardParameter* parameter = SelectedParameter())
        parameter->unit_system = event.GetId() == ID_ENGLISH ? 1 : 0;
    RefreshParameterPage();
}

void MapSettingsDialog::OnPickColour(wxCommandEvent& event) {
    // The third button has id 20142, and 20142 - 20140 gives index 2, the empty cell colour.
    const int index = event.GetId() - ID_PICK_COLOUR;
    // Goes in as the current colour, so the picker can start from it, and comes back as the chosen
    // one. Red, green and blue are stored; an alpha value is not.
    wxColour colour = DashColour(Colour(index));
    if (Prompts().ChooseColour(this, colour))
        Colour(index) = DashColor{colour.Red(), colour.Green(), colour.Blue()};
    RefreshMetricsPage();
}

bool MapSettingsDialog::LoadTemplateFile(const wxString& path) {
    return LoadItemTemplateFile(
        path, kMapTemplateRoot,
        [this](XmlElementHandle root) {
            // Read into a fresh default map, not into map_, so nothing of the previous settings
            // mixes with those of the file. The working map changes only when SetMapInfo takes the
            // result.
            DashMapInfo loaded;
            loaded.ReadXml(root);
            SetMapInfo(loaded);
        },
        Prompts(), this, wxTRANSLATE("Invalid virtual map template file!"));
}

bool MapSettingsDialog::SaveTemplateFile(const wxString& path) {
    // A copy made before writing; the working map itself is not handed to the writer.
    const DashMapInfo written = map_;
    return SaveItemTemplateFile(
        path, kMapTemplateRoot, [&written](XmlElementHandle root) { written.WriteXml(root); },
        Prompts(), this, wxTRANSLATE("Error saving virtual map template file!"));
}

// The loader's answer needs no handling here: a failure has already been shown and the controls
// still match the unchanged map.
void MapSettingsDialog::OnLoad(wxCommandEvent&) {
    ChooseItemTemplateToLoad(Prompts(), kMapLoadDialog, this,
                             [this](const wxString& path) { return LoadTemplateFile(path); });
}

// Writes the map as it stands in the dialog, including edits not yet confirmed with OK.
void MapSettingsDialog::OnSaveAs(wxCommandEvent&) {
    ChooseItemTemplateToSave(Prompts(), kMapSaveDialog, this,
                             [this](const wxString& path) { return SaveTemplateFile(path); });
}

// Resets the dialog's copy to a default map. The caller's map changes only if the dialog is then
// closed with OK, so Cancel still undoes a reset.
void MapSettingsDialog::OnReset(wxCommandEvent&) {
    if (ConfirmItemReset(
            Prompts(), this,
            wxTRANSLATE("Are you sure you want to reset this map back to the defaults?")))
        SetMapInfo(DashMapInfo());
}
