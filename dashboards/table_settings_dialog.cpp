/*
 * Edits a working copy of a table, table_, through two notebook pages with a preview beneath them.
 * An editing handler changes table_ first and then calls RefreshParameterList or
 * RefreshColumnList, which rebuild the list, refill the controls of the selected row and push
 * table_ to the preview. The current row is kept nowhere but in the two list boxes, so a handler
 * that moves the selection must set it in the list before the refresh reads it back. refreshing_
 * is raised while controls are filled, so that the unit and width handlers ignore events caused by
 * the filling. Loading a template and resetting both replace table_ through SetTableInfo.
 */
#include "dashboards/table_settings_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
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
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_box_host.h"
#include "dashboards/item_settings_support.h"

// Provides run-time class information without dynamic creation, which would need a default
// constructor.
wxIMPLEMENT_CLASS(TableSettingsDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(TableSettingsDialog, wxDialog)
    EVT_LISTBOX(ID_PARAMETER_LIST, TableSettingsDialog::OnParameterSelected)
    EVT_BUTTON(ID_ADD_PARAMETER, TableSettingsDialog::OnAddParameter)
    EVT_BUTTON(ID_REMOVE_PARAMETER, TableSettingsDialog::OnRemoveParameter)
    EVT_BUTTON(ID_PARAMETER_UP, TableSettingsDialog::OnParameterUp)
    EVT_BUTTON(ID_PARAMETER_DOWN, TableSettingsDialog::OnParameterDown)
    EVT_BUTTON(ID_SELECT_PID, TableSettingsDialog::OnSelectPid)
    EVT_RADIOBUTTON(ID_ENGLISH, TableSettingsDialog::OnUnitSystem)
    EVT_RADIOBUTTON(ID_METRIC, TableSettingsDialog::OnUnitSystem)
    EVT_LISTBOX(ID_COLUMN_LIST, TableSettingsDialog::OnColumnSelected)
    EVT_CHECKBOX(ID_SHOW_COLUMN, TableSettingsDialog::OnShowColumn)
    EVT_CHOICE(ID_WIDTH_TYPE, TableSettingsDialog::OnWidthType)
    EVT_SPINCTRL(ID_WIDTH, TableSettingsDialog::OnWidthSpin)
    EVT_TEXT(ID_WIDTH, TableSettingsDialog::OnWidthText)
    EVT_CHOICE(ID_ALIGNMENT, TableSettingsDialog::OnAlignment)
    EVT_BUTTON(ID_COLUMN_UP, TableSettingsDialog::OnColumnUp)
    EVT_BUTTON(ID_COLUMN_DOWN, TableSettingsDialog::OnColumnDown)
    EVT_BUTTON(ID_LOAD, TableSettingsDialog::OnLoad)
    EVT_BUTTON(ID_SAVE_AS, TableSettingsDialog::OnSaveAs)
    EVT_BUTTON(ID_RESET, TableSettingsDialog::OnReset)
wxEND_EVENT_TABLE()
    // clang-format on

    namespace {
    // Passed to both the load and the save helper, so that saved templates carry the root name
    // that loading asks for.
    const char kTableTemplateRoot[] = "virtual_table_template";
    // Descriptions and patterns alternate, separated by bars. wxTRANSLATE merely marks the text
    // for extraction; it stays untranslated here, since these constants are set up before a locale
    // can be chosen.
    const char kTableTemplateFilter[] =
        wxTRANSLATE("Virtual Table Templates (*.vtt)|*.vtt|All Files (*.*)|*");
    // The load and save definitions share filter and extension; they differ in the caption and in
    // the flag, false for loading and true for saving.
    const FrameFileDialogDef kTableLoadDialog = {wxTRANSLATE("Load Table"), kTableTemplateFilter,
                                                 false, "vtt"};
    const FrameFileDialogDef kTableSaveDialog = {wxTRANSLATE("Save Table"), kTableTemplateFilter,
                                                 true, "vtt"};

    // Border in pixels, applied on all four sides by TableControlFlags.
    constexpr int kTableBorder = 5;

    // Returns a new flags object per call, so a caller can chain Expand or Proportion onto it
    // without changing the layout of other controls.
    wxSizerFlags TableControlFlags() { return wxSizerFlags().Border(wxALL, kTableBorder); }

}  // namespace

// Uses two-step creation: the extra style is set first, then Create makes the window. The controls
// must exist before SetUpPreview and RefreshAll run, because both use the member pointers that
// CreateControls fills in.
TableSettingsDialog::TableSettingsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& position, const wxSize& size, long style) {
    // Keeps command events of the dialog's controls from travelling on to the parent window, where
    // the same numeric ids could have other handlers.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, title, position, size, style, "dialog");
    CreateControls();
    // Sizes the window to its contents, and the next call makes that size the minimum, so the user
    // can't shrink the dialog until controls are cut off.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    SetUpPreview();
    RefreshAll();
}

// Stacks the notebook above the preview and the buttons. The pages are built before they are
// added, with the notebook as their parent, as wxNotebook requires.
void TableSettingsDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* notebook = new wxNotebook(this, ID_NOTEBOOK);
    notebook->AddPage(CreateGeneralPage(notebook), _("General"), true);
    notebook->AddPage(CreateColumnsPage(notebook), _("Columns"), false);
    top->Add(notebook, TableControlFlags().Expand());

    // The ids given here are the ones the event table binds to OnLoad, OnSaveAs and OnReset, so
    // the helper's buttons reach this dialog without further wiring.
    preview_ = AddItemPreviewAndButtons(this, top, ID_PREVIEW, ID_LOAD, ID_SAVE_AS, ID_RESET);
}

// Builds the list on the left and the controls on the right. Controls that RefreshParameterList
// has to fill or disable are kept in members; the others belong to their parent window alone.
wxWindow* TableSettingsDialog::CreateGeneralPage(wxNotebook* notebook) {
    auto* page = new wxPanel(notebook, ID_GENERAL_PAGE);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    page->SetSizer(row);

    auto* listColumn = new wxBoxSizer(wxVERTICAL);
    listColumn->Add(new wxStaticText(page, wxID_ANY, _("Parameter List:")), TableControlFlags());
    parameterList_ = new wxListBox(page, ID_PARAMETER_LIST, wxDefaultPosition, wxDefaultSize, 0,
                                   nullptr, wxLB_SINGLE);
    listColumn->Add(parameterList_, TableControlFlags().Proportion(1).Expand());
    // Proportion 1 gives the list the spare width, while the right side, added with proportion 0,
    // keeps its natural width.
    row->Add(listColumn, wxSizerFlags(1).Expand());

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* control = new wxStaticBoxSizer(wxVERTICAL, page, _("Parameter Control"));
    auto* grid = new wxGridSizer(2, 2, 0, 0);
    grid->Add(new wxButton(control->GetStaticBox(), ID_ADD_PARAMETER, _("Add Parameter")),
              TableControlFlags().Expand());
    // The remove and move buttons are kept because they are disabled when there is no parameter to
    // act on. The add button needs no member, as it stays usable with an empty list.
    removeParameter_ =
        new wxButton(control->GetStaticBox(), ID_REMOVE_PARAMETER, _("Remove Parameter"));
    grid->Add(removeParameter_, TableControlFlags().Expand());
    parameterUp_ = new wxButton(control->GetStaticBox(), ID_PARAMETER_UP, _("Move Up"));
    grid->Add(parameterUp_, TableControlFlags().Expand());
    parameterDown_ = new wxButton(control->GetStaticBox(), ID_PARAMETER_DOWN, _("Move Down"));
    grid->Add(parameterDown_, TableControlFlags().Expand());
    control->Add(grid, wxSizerFlags().Expand());
    right->Add(control, TableControlFlags().Expand());

    // Controls in this group take the static box as their parent, not the page, so that the box
    // properly contains them.
    auto* info = new wxStaticBoxSizer(wxVERTICAL, page, _("Parameter Info"));
    wxWindow* infoBox = info->GetStaticBox();
    auto* pidRow = new wxBoxSizer(wxHORIZONTAL);
    pidRow->Add(new wxStaticText(infoBox, wxID_ANY, _("PID:")), TableControlFlags().Centre());
    // Read-only because the id is changed through the picker in OnSelectPid; typing here would
    // have no handler to store it.
    pidText_ = new wxTextCtrl(infoBox, ID_PID_TEXT, wxString(), wxDefaultPosition, wxSize(150, -1),
                              wxTE_READONLY);
    pidRow->Add(pidText_, TableControlFlags().Centre());
    selectPid_ = new wxButton(infoBox, ID_SELECT_PID, _("Select &PID"));
    pidRow->Add(selectPid_, TableControlFlags().Centre());
    info->Add(pidRow);
    auto* unitsRow = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a new radio group, and the metric button joins it because it is created
    // next without that flag. Keep the two creations in this order.
    english_ = new wxRadioButton(infoBox, ID_ENGLISH, _("English"), wxDefaultPosition,
                                 wxDefaultSize, wxRB_GROUP);
    metric_ = new wxRadioButton(infoBox, ID_METRIC, _("Metric"));
    unitsRow->Add(english_, TableControlFlags());
    unitsRow->Add(metric_, TableControlFlags());
    info->Add(unitsRow);
    right->Add(info, TableControlFlags().Expand());
    row->Add(right, wxSizerFlags().Expand());
    return page;
}

// Builds the column list and the fields of the selected column. The move buttons need no members,
// since the number of columns is fixed and RefreshColumnList disables nothing.
wxWindow* TableSettingsDialog::CreateColumnsPage(wxNotebook* notebook) {
    auto* page = new wxPanel(notebook, ID_COLUMNS_PAGE);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    page->SetSizer(row);

    auto* listColumn = new wxBoxSizer(wxVERTICAL);
    listColumn->Add(new wxStaticText(page, wxID_ANY, _("Column List:")), TableControlFlags());
    columnList_ = new wxListBox(page, ID_COLUMN_LIST, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxLB_SINGLE);
    listColumn->Add(columnList_, TableControlFlags().Proportion(1).Expand());
    row->Add(listColumn, wxSizerFlags(1).Expand());

    auto* info = new wxStaticBoxSizer(wxVERTICAL, page, _("Column Info"));
    wxWindow* box = info->GetStaticBox();
    showColumn_ = new wxCheckBox(box, ID_SHOW_COLUMN, _("Show Column"));
    info->Add(showColumn_, TableControlFlags());
    // Two columns, with rows added as needed; the second column, index 1, takes the extra width so
    // the fields stretch and the labels don't.
    auto* fields = new wxFlexGridSizer(2, 0, 0);
    fields->AddGrowableCol(1);
    // The position in this array is the value stored in column_width_type: 0 for Percent, 1 for
    // Pixels. Reordering the entries would change the meaning of existing tables.
    const wxString widthTypes[] = {_("Percent"), _("Pixels")};
    // As with the width types, the index is the stored value: 0 Left, 1 Center, 2 Right.
    const wxString alignments[] = {_("Left"), _("Center"), _("Right")};
    fields->Add(new wxStaticText(box, wxID_ANY, _("Width Type:")), TableControlFlags().Centre());
    widthType_ = new wxChoice(box, ID_WIDTH_TYPE, wxDefaultPosition, wxDefaultSize, 2, widthTypes);
    fields->Add(widthType_, TableControlFlags().Expand());
    fields->Add(new wxStaticText(box, wxID_ANY, _("Width:")), TableControlFlags().Centre());
    // The control's range ends at the same limit that names the largest column width, and starts
    // at 0.
    width_ = new wxSpinCtrl(box, ID_WIDTH, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                            0, kTableColumnWidthLimit, 0);
    fields->Add(width_, TableControlFlags().Expand());
    fields->Add(new wxStaticText(box, wxID_ANY, _("Alignment:")), TableControlFlags().Centre());
    alignment_ = new wxChoice(box, ID_ALIGNMENT, wxDefaultPosition, wxDefaultSize, 3, alignments);
    fields->Add(alignment_, TableControlFlags().Expand());
    info->Add(fields, wxSizerFlags().Expand());
    auto* moves = new wxBoxSizer(wxHORIZONTAL);
    moves->Add(new wxButton(box, ID_COLUMN_UP, _("Move Up")), TableControlFlags());
    moves->Add(new wxButton(box, ID_COLUMN_DOWN, _("Move Down")), TableControlFlags());
    info->Add(moves);
    row->Add(info, TableControlFlags().Expand());
    return page;
}

void TableSettingsDialog::SetUpPreview() { SetUpItemPreview(preview_, kDashKindTable); }

// Without prompts set through SetPrompts, falls back to the shared window prompts. The pointer is
// not owned, so an object passed in must outlive its use by the dialog.
DashboardBoxPrompts& TableSettingsDialog::Prompts() const {
    return prompts_ != nullptr ? *prompts_ : WindowDashboardBoxPrompts();
}

// Replaces the working table whole. The list selections are not reset first; the refresh passes
// the old ones through TableListSelection together with the new row count.
void TableSettingsDialog::SetTableInfo(DashTableInfo info) {
    table_ = info;
    RefreshAll();
    UpdatePreview();
}

void TableSettingsDialog::RefreshAll() {
    RefreshParameterList();
    RefreshColumnList();
    UpdatePreview();
}

void TableSettingsDialog::UpdatePreview() {
    // Box 0 is the one that shows the table; without it there is nothing to update.
    if (preview_->GetBoxAt(0) != nullptr) preview_->SetItemInfo(0, table_);
}

int TableSettingsDialog::ParameterSelection() const { return parameterList_->GetSelection(); }

int TableSettingsDialog::ColumnSelection() const { return columnList_->GetSelection(); }

// An index outside the list, such as -1, leaves the selection alone. The check is against the rows
// now in the list box, which can differ from the table until the next refresh.
void TableSettingsDialog::SelectParameter(int index) {
    if (index >= 0 && index < static_cast<int>(parameterList_->GetCount()))
        parameterList_->SetSelection(index);
}

void TableSettingsDialog::SelectColumn(int index) {
    if (index >= 0 && index < static_cast<int>(columnList_->GetCount()))
        columnList_->SetSelection(index);
}

// Rebuilds the list and the info fields from the table. The old selection is read before Clear,
// which would drop it, and is adjusted to the present number of parameters.
void TableSettingsDialog::RefreshParameterList() {
    refreshing_ = true;
    DashTableRecord& table = table_.GetTable();
    const int count = static_cast<int>(table.parameters.size());
    const int selection = TableListSelection(ParameterSelection(), count);
    // Freeze holds back repainting until Thaw, so the emptied list doesn't flicker while it is
    // refilled.
    parameterList_->Freeze();
    parameterList_->Clear();
    for (const wxString& entry : TableParameterListEntries(table)) parameterList_->Append(entry);
    if (selection >= 0) parameterList_->SetSelection(selection);
    const TableParameterControls controls = TableParameterControlsFor(table, selection);
    wxWindow* const guarded[] = {removeParameter_, parameterUp_, parameterDown_, pidText_,
                                 selectPid_,       english_,     metric_};
    for (wxWindow* control : guarded) control->Enable(controls.enabled);
    // ChangeValue, unlike SetValue, sends no text event.
    pidText_->ChangeValue(controls.pid);
    // With no usable parameter the radio buttons are merely disabled and keep their last state, as
    // there is no unit system to show.
    if (controls.enabled) {
        english_->SetValue(controls.english);
        metric_->SetValue(!controls.english);
    }
    parameterList_->Thaw();
    parameterList_->Refresh();
    refreshing_ = false;
    UpdatePreview();
}

// Counterpart of RefreshParameterList for the columns. Entries are appended in the order of the
// columns array, so a list index is also an array index, which SelectedColumn relies on.
void TableSettingsDialog::RefreshColumnList() {
    refreshing_ = true;
    const TableColumns& columns = table_.GetTable().columns;
    const int selection = TableListSelection(ColumnSelection(), kTableColumnCount);
    columnList_->Freeze();
    columnList_->Clear();
    for (const TableColumnInfo& column : columns)
        columnList_->Append(wxGetTranslation(TableColumnTypeLabel(column.column_type)));
    columnList_->SetSelection(selection);
    // The selection is used as an index directly, so TableListSelection has to yield a value from
    // 0 to kTableColumnCount - 1, even when the list had no selection, as on the first call.
    const TableColumnInfo& column = columns[static_cast<size_t>(selection)];
    showColumn_->SetValue(column.show_column != 0);
    widthType_->SetSelection(column.column_width_type);
    // This can raise a text event on the spin control; refreshing_ makes StoreWidth drop it, which
    // would otherwise call this method again.
    width_->SetValue(column.column_width);
    alignment_->SetSelection(column.column_alignment);
    columnList_->Thaw();
    columnList_->Refresh();
    refreshing_ = false;
    UpdatePreview();
}

// Returns a pointer into table_, or null without a valid selection. Use it at once: replacing the
// table or moving columns changes what it points at.
TableColumnInfo* TableSettingsDialog::SelectedColumn() {
    const int selection = ColumnSelection();
    if (selection < 0 || selection >= kTableColumnCount) return nullptr;
    return &table_.GetTable().columns[static_cast<size_t>(selection)];
}

// The list box already holds the new selection, so a refresh is enough to show that row. Selecting
// rows from code sends no event, so the refresh doesn't come back here.
void TableSettingsDialog::OnParameterSelected(wxCommandEvent&) { RefreshParameterList(); }

void TableSettingsDialog::OnAddParameter(wxCommandEvent&) {
    wxString id;
    bool chosen;
    {
        // The inner block ends the busy cursor as soon as the picker returns, before the table is
        // changed.
        wxBusyCursor busy;
        chosen = Prompts().ChooseParameter(this, _("Select Parameter"), id);
    }
    if (chosen) {
        const int added = TableAddParameter(table_.GetTable(), id);
        // The list still lacks a row for the new parameter, so a blank one is added to make its
        // index selectable. With three parameters and a new index of 3, the list needs a fourth
        // row; the refresh then replaces the blank with the real text.
        parameterList_->Append(wxString());
        parameterList_->SetSelection(added);
    }
    RefreshParameterList();
}

void TableSettingsDialog::OnRemoveParameter(wxCommandEvent&) {
    // The table is changed first and the helper returns the row to select. That row is set in the
    // old list, and the refresh carries it over to the rebuilt one.
    SelectParameter(TableRemoveParameter(table_.GetTable(), ParameterSelection()));
    RefreshParameterList();
}

void TableSettingsDialog::OnParameterUp(wxCommandEvent&) {
    SelectParameter(TableMoveParameterUp(table_.GetTable(), ParameterSelection()));
    RefreshParameterList();
}

void TableSettingsDialog::OnParameterDown(wxCommandEvent&) {
    SelectParameter(TableMoveParameterDown(table_.GetTable(), ParameterSelection()));
    RefreshParameterList();
}

void TableSettingsDialog::OnSelectPid(wxCommandEvent&) {
    const int selection = ParameterSelection();
    DashboardParameterArray& parameters = table_.GetTable().parameters;
    // The row must exist before the picker opens; if it doesn't, the controls are brought back in
    // line with the table and the user is not asked.
    if (selection < 0 || selection >= static_cast<int>(parameters.size())) {
        RefreshParameterList();
        return;
    }
    wxString id;
    bool chosen;
    {
        wxBusyCursor busy;
        chosen = Prompts().ChooseParameter(this, _("Select Parameter"), id);
    }
    // Replaces the id alone, so the row keeps its place and its unit system. Cancelling the picker
    // leaves the parameter as it was.
    if (chosen) parameters[static_cast<size_t>(selection)].unique_id = id;
    RefreshParameterList();
}

// Serves both radio buttons and tells them apart by the event's id, storing 1 for English and 0
// for Metric.
void TableSettingsDialog::OnUnitSystem(wxCommandEvent& event) {
    if (refreshing_) return;
    const int selection = ParameterSelection();
    DashboardParameterArray& parameters = table_.GetTable().parameters;
    if (selection >= 0 && selection < static_cast<int>(parameters.size()))
        parameters[static_cast<size_t>(selection)].unit_system =
            event.GetId() == ID_ENGLISH ? 1 : 0;
    RefreshParameterList();
}

void TableSettingsDialog::OnColumnSelected(wxCommandEvent&) { RefreshColumnList(); }

void TableSettingsDialog::OnShowColumn(wxCommandEvent&) {
    if (TableColumnInfo* column = SelectedColumn()) column->show_column = showColumn_->GetValue();
    RefreshColumnList();
}

// Stores the index of the choice as it is, which is why the order of the entries in
// CreateColumnsPage matters.
void TableSettingsDialog::OnWidthType(wxCommandEvent&) {
    if (TableColumnInfo* column = SelectedColumn())
        column->column_width_type = widthType_->GetSelection();
    RefreshColumnList();
}

// Common end of the spin and text events. The value is clamped before it is stored, and the
// refresh writes the clamped number back into the control. If one user action delivers both events
// with the same number, the second merely stores it again.
void TableSettingsDialog::StoreWidth(int value) {
    if (refreshing_) return;
    if (TableColumnInfo* column = SelectedColumn())
        column->column_width = TableClampColumnWidth(value);
    RefreshColumnList();
}

void TableSettingsDialog::OnWidthSpin(wxSpinEvent& event) { StoreWidth(event.GetPosition()); }

void TableSettingsDialog::OnWidthText(wxCommandEvent& event) {
    long typed = 0;
    // ToLong accepts nothing but a complete number, so an empty field or text such as 12a leaves
    // the stored width unchanged while the user is still typing.
    if (event.GetString().ToLong(&typed)) StoreWidth(static_cast<int>(typed));
}

void TableSettingsDialog::OnAlignment(wxCommandEvent&) {
    if (TableColumnInfo* column = SelectedColumn())
        column->column_alignment = alignment_->GetSelection();
    RefreshColumnList();
}

void TableSettingsDialog::OnColumnUp(wxCommandEvent&) {
    // Selecting the index that the helper returns before refreshing keeps the fields on the row it
    // names.
    SelectColumn(TableMoveColumnUp(table_.GetTable(), ColumnSelection()));
    RefreshColumnList();
}

void TableSettingsDialog::OnColumnDown(wxCommandEvent&) {
    SelectColumn(TableMoveColumnDown(table_.GetTable(), ColumnSelection()));
    RefreshColumnList();
}

bool TableSettingsDialog::LoadTemplateFile(const wxString& path) {
    return LoadItemTemplateFile(
        path, kTableTemplateRoot,
        [this](XmlElementHandle root) {
            // Reads into a fresh table, so table_ and the controls are replaced after ReadXml has
            // finished rather than during it.
            DashTableInfo loaded;
            loaded.ReadXml(root);
            SetTableInfo(loaded);
        },
        Prompts(), this, wxTRANSLATE("Invalid virtual table template file!"));
}

bool TableSettingsDialog::SaveTemplateFile(const wxString& path) {
    // The lambda refers to this local copy, so the helper must call it before returning and not
    // keep it for later.
    const DashTableInfo written = table_;
    return SaveItemTemplateFile(
        path, kTableTemplateRoot, [&written](XmlElementHandle root) { written.WriteXml(root); },
        Prompts(), this, wxTRANSLATE("Error saving virtual table template file!"));
}

void TableSettingsDialog::OnLoad(wxCommandEvent&) {
    // The chooser hands the picked path to LoadTemplateFile, which keeps the file dialog apart
    // from the reading, so a known path can also be loaded directly.
    ChooseItemTemplateToLoad(Prompts(), kTableLoadDialog, this,
                             [this](const wxString& path) { return LoadTemplateFile(path); });
}

void TableSettingsDialog::OnSaveAs(wxCommandEvent&) {
    ChooseItemTemplateToSave(Prompts(), kTableSaveDialog, this,
                             [this](const wxString& path) { return SaveTemplateFile(path); });
}

// A confirmed reset goes through SetTableInfo with a default table, so lists, fields and preview
// follow just as after a load.
void TableSettingsDialog::OnReset(wxCommandEvent&) {
    if (ConfirmItemReset(
            Prompts(), this,
            wxTRANSLATE("Are you sure you want to reset this table back to the defaults?")))
        SetTableInfo(DashTableInfo());
}
