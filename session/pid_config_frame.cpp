/*
 * Shows the PID configuration as a filterable, sortable list in a tab and turns clicks, keys,
 * searches and menu choices into changes of it. The list is virtual: it stores no cells but asks
 * the frame, which asks the row model, for each text and picture. Filters and sorting go to the
 * row model, after which the frame sets the new row count and redraws. Edits go to the command
 * object, which is given a sink leading to the worker and the other tabs. The row model, sink and
 * commands are built before the windows, and the windows are destroyed before them.
 */
#include "session/pid_config_frame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "app/tab_host.h"
#include "session/core/pid_configuration.h"
#include "session/pid_config_images.h"
#include "session/search_control.h"
#include "session/validate_pids_dialog.h"
#include "storage/vehicle_info_xml.h"

namespace {

// The status text vectors are indexed up to this count without a check, so the row model must
// supply at least four texts.
const int kStatusFieldCount = 4;

// Keeps the order, because the search list pairs its texts and ids by index.
wxArrayString PidConfigToArray(const std::vector<wxString>& texts) {
    wxArrayString out;
    out.reserve(texts.size());
    for (const wxString& text : texts) out.Add(text);
    return out;
}

void ShowError(wxWindow* parent, const wxString& text) {
    wxMessageBox(text, _("Error"), wxOK | wxICON_ERROR | wxCENTRE, parent);
}

}  // namespace

// The commands' road to the worker and the main frame.
class PidConfigFrame::Sink : public PidConfigCommandSink {
public:
    explicit Sink(PidConfigFrame& tab) : tab_(tab) {}

    void PostSetPidOptions(const ObdiiPidInfo& record) override {
        PostObdiiCommand(SetPidOptionsCommandEvent(record));
    }
    void PostRequestPidInfoTable() override { PostObdiiCommand(RequestPidInfoTableCommandEvent()); }
    void PostRestartLogging() override { PostObdiiCommand(RestartLoggingCommandEvent()); }
    void PostDetectSupportedPids(uint32_t scanType, const BaseString& pidInfo) override {
        PostObdiiCommand(DetectSupportedPidsCommandEvent(scanType, pidInfo));
    }
    void RefreshAllTabs(bool reset) override {
        // A tab outside a tab host has no others to refresh, so the request is dropped.
        if (KestrixTabHost* host = TabHostOf(&tab_)) host->RefreshAllTabs(reset);
    }
    // The host decides when there is one. Without it, the answer is yes only while the adapter is
    // connected and no logging runs.
    bool CheckConnectionRequired() override {
        KestrixTabHost* host = TabHostOf(&tab_);
        return host != nullptr ? host->CheckConnectionRequired(false)
                               : IsObdiiConnected() && !IsLoggingActive();
    }
    bool RunValidateDialog(uint32_t& scanType) override {
        wxWindow* parent = tab_.GetMDIParentFrame();
        ValidatePidsDialog dialog(parent != nullptr ? parent : &tab_, ValidatePidsDialog::ID_DIALOG,
                                  _("Validate Parameters"), wxDefaultPosition, wxSize(400, 300),
                                  wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
        // scanType is written only after OK, so a cancelled dialog leaves the caller's value
        // untouched.
        if (dialog.ShowModal() != wxID_OK) return false;
        scanType = dialog.GetScanType();
        return true;
    }
    BaseString GetVehiclePidInfoText() override {
        // Without a document the command carries an empty text instead of failing.
        VehiclePidInfoXml* document = GetVehiclePidInfo();
        return document != nullptr ? document->ToString() : BaseString();
    }

private:
    // The tab owns this sink through sink_, so the reference stays valid for the sink's life.
    PidConfigFrame& tab_;
};

// ---- PidConfigCheckedListCtrl ----

wxIMPLEMENT_DYNAMIC_CLASS(PidConfigCheckedListCtrl, wxListCtrl);

// clang-format off
wxBEGIN_EVENT_TABLE(PidConfigCheckedListCtrl, wxListCtrl)
    EVT_LEFT_DOWN(PidConfigCheckedListCtrl::OnLeftDown)
wxEND_EVENT_TABLE()
    // clang-format on

    PidConfigCheckedListCtrl::PidConfigCheckedListCtrl(PidConfigFrame* tab, wxWindow* parent,
                                                       wxWindowID id, const wxPoint& position,
                                                       const wxSize& size, long style)
    : wxListCtrl(parent, id, position, size, style, wxDefaultValidator, "listCtrl"), tab_(tab) {}

// wxWidgets asks for the cells it draws, because the list is virtual. Nothing is cached here, so a
// redraw is enough to show changed data.
wxString PidConfigCheckedListCtrl::OnGetItemText(long item, long column) const {
    return tab_ != nullptr ? tab_->GetItemText(item, column) : wxString();
}

// Forwards to the per-column form, so that both ways of asking give the same picture for column 0.
int PidConfigCheckedListCtrl::OnGetItemImage(long item) const {
    return OnGetItemColumnImage(item, 0);
}

int PidConfigCheckedListCtrl::OnGetItemColumnImage(long item, long column) const {
    return tab_ != nullptr ? tab_->GetItemImage(item, column) : kPidImageNone;
}

// The row under the press is found by the list's hit test; a press on its state image toggles
// it and goes no further, so the selection stays as it is.
void PidConfigCheckedListCtrl::OnLeftDown(wxMouseEvent& event) {
    int flags = 0;
    const long row = HitTest(event.GetPosition(), flags);
    if (tab_ != nullptr && row != wxNOT_FOUND && (flags & wxLIST_HITTEST_ONITEMICON) != 0) {
        tab_->ToggleRow(row);
        return;
    }
    // Presses elsewhere must be passed on, or the list's own handling would never select a row.
    event.Skip();
}

// ---- PidConfigFrame ----

wxIMPLEMENT_DYNAMIC_CLASS(PidConfigFrame, KestrixChildFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(PidConfigFrame, KestrixChildFrame)
    EVT_BUTTON(PidConfigFrame::ID_ENGLISH, PidConfigFrame::OnEnglishUnits)
    EVT_BUTTON(PidConfigFrame::ID_METRIC, PidConfigFrame::OnMetricUnits)
    EVT_BUTTON(PidConfigFrame::ID_SELECT_ALL, PidConfigFrame::OnSelectAll)
    EVT_BUTTON(PidConfigFrame::ID_VALIDATE, PidConfigFrame::OnValidatePids)
    EVT_BUTTON(PidConfigFrame::ID_CHECK, PidConfigFrame::OnCheck)
    EVT_BUTTON(PidConfigFrame::ID_UNCHECK, PidConfigFrame::OnUncheck)
    EVT_UPDATE_UI(PidConfigFrame::ID_ENGLISH, PidConfigFrame::OnUpdateNeedsSelection)
    EVT_UPDATE_UI(PidConfigFrame::ID_METRIC, PidConfigFrame::OnUpdateNeedsSelection)
    EVT_UPDATE_UI(PidConfigFrame::ID_CHECK, PidConfigFrame::OnUpdateNeedsSelection)
    EVT_UPDATE_UI(PidConfigFrame::ID_UNCHECK, PidConfigFrame::OnUpdateNeedsSelection)
    EVT_CHECKBOX(PidConfigFrame::ID_SUPPORTED_ONLY, PidConfigFrame::OnFilterChanged)
    EVT_COMBOBOX(PidConfigFrame::ID_CATEGORY, PidConfigFrame::OnFilterChanged)
    EVT_COMBOBOX(PidConfigFrame::ID_TYPE, PidConfigFrame::OnFilterChanged)
    EVT_COMBOBOX(PidConfigFrame::ID_MANUFACTURER, PidConfigFrame::OnFilterChanged)
    EVT_RADIOBUTTON(PidConfigFrame::ID_SEARCH_ALL, PidConfigFrame::OnSearchScope)
    EVT_RADIOBUTTON(PidConfigFrame::ID_SEARCH_SHOWN, PidConfigFrame::OnSearchScope)
    EVT_PWSEARCH(PidConfigFrame::ID_SEARCH, PidConfigFrame::OnSearchMatch)
    EVT_LIST_COL_CLICK(PidConfigFrame::ID_LIST, PidConfigFrame::OnColumnClick)
    EVT_LIST_ITEM_RIGHT_CLICK(PidConfigFrame::ID_LIST, PidConfigFrame::OnItemRightClick)
    EVT_MENU(PidConfigFrame::ID_MENU_ENGLISH, PidConfigFrame::OnEnglishUnits)
    EVT_MENU(PidConfigFrame::ID_MENU_METRIC, PidConfigFrame::OnMetricUnits)
    EVT_MENU(PidConfigFrame::ID_MENU_CHECK, PidConfigFrame::OnCheck)
    EVT_MENU(PidConfigFrame::ID_MENU_UNCHECK, PidConfigFrame::OnUncheck)
    EVT_MENU_RANGE(PidConfigFrame::ID_MENU_PRIORITY_1, PidConfigFrame::ID_MENU_PRIORITY_3,
                   PidConfigFrame::OnPriority)
wxEND_EVENT_TABLE()
    // clang-format on

    PidConfigFrame::PidConfigFrame() = default;

PidConfigFrame::PidConfigFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style,
                               PidConfiguration* configuration)
    : configuration_(configuration != nullptr ? configuration : GetPidConfiguration()) {
    // With neither a passed nor a global configuration the tab owns one of its own, so
    // configuration_ is not null from here on.
    if (configuration_ == nullptr) {
        ownConfiguration_ = std::make_unique<PidConfiguration>();
        configuration_ = ownConfiguration_.get();
    }
    // The order matters: the commands take references to the rows and the sink, and Create comes
    // last because its list draws from rows_ and its handlers use commands_.
    rows_ = std::make_unique<PidConfigRows>(*configuration_);
    sink_ = std::make_unique<Sink>(*this);
    commands_ = std::make_unique<PidConfigCommands>(*configuration_, *rows_, *sink_);
    Create(parent, id, title, position, size, style);
}

// The list asks the rows for its cells and draws from the image list until it is gone: the
// windows go before the members they use.
PidConfigFrame::~PidConfigFrame() { DestroyChildren(); }

// The new frame is handed over as a plain pointer; as with other wxWidgets child windows, the
// parent destroys it.
KestrixChildFrame* PidConfigFrame::Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                        const wxSize& size) {
    return new PidConfigFrame(frame, id, title, wxDefaultPosition, size);
}

// The base window must exist before it can parent the controls, and Init fills the controls that
// CreateControls made. A failing base creation ends it before either step.
bool PidConfigFrame::Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                            const wxPoint& position, const wxSize& size, long style) {
    if (!KestrixChildFrame::Create(parent, id, title, position, size, style)) return false;
    CreateControls();
    Init();
    return true;
}

// Builds the windows only; their contents come from Init. The panel stacks the button and search
// band, the filters, the list and the status bar, and only the list has a stretch factor, so it
// takes all the spare height.
void PidConfigFrame::CreateControls() {
    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(frameSizer);
    panel_ =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    frameSizer->Add(panel_, 1, wxEXPAND);

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    panel_->SetSizer(top);

    wxBoxSizer* band = new wxBoxSizer(wxHORIZONTAL);
    top->Add(band, 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* buttonRows = new wxBoxSizer(wxVERTICAL);
    band->Add(buttonRows, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxBoxSizer* firstRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRows->Add(firstRow, 0, wxALL, 0);
    english_ = new wxButton(panel_, ID_ENGLISH, _("English"));
    firstRow->Add(english_, 0, wxALL, 5);
    metric_ = new wxButton(panel_, ID_METRIC, _("Metric"));
    firstRow->Add(metric_, 0, wxALL, 5);
    selectAll_ = new wxButton(panel_, ID_SELECT_ALL, _("Select All"));
    firstRow->Add(selectAll_, 0, wxALL, 5);
    firstRow->Add(new wxButton(panel_, ID_VALIDATE, _("Validate PIDs")), 0, wxALL, 5);
    wxBoxSizer* secondRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRows->Add(secondRow, 0, wxALL, 0);
    check_ = new wxButton(panel_, ID_CHECK, _("Check"));
    secondRow->Add(check_, 0, wxALL, 5);
    uncheck_ = new wxButton(panel_, ID_UNCHECK, _("Uncheck"));
    secondRow->Add(uncheck_, 0, wxALL, 5);
    supportedOnly_ = new wxCheckBox(panel_, ID_SUPPORTED_ONLY, _("Show Only Supported PIDs"));
    secondRow->Add(supportedOnly_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxStaticBoxSizer* findBox = new wxStaticBoxSizer(wxVERTICAL, panel_, _("Find Parameter"));
    band->Add(findBox, 1, wxEXPAND | wxALL, 5);
    // Controls inside a static box have the box as parent. Their command events still climb
    // through the parents to this frame's event table.
    wxWindow* findParent = findBox->GetStaticBox();
    wxBoxSizer* searchRow = new wxBoxSizer(wxHORIZONTAL);
    findBox->Add(searchRow, 0, wxEXPAND | wxALL, 0);
    searchRow->Add(new wxStaticText(findParent, wxID_STATIC, _("Search Text:")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 5);
    search_ = new PWSearchControl(findParent, ID_SEARCH, wxEmptyString);
    searchRow->Add(search_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxBoxSizer* scopeRow = new wxBoxSizer(wxHORIZONTAL);
    findBox->Add(scopeRow, 0, wxALL, 0);
    // wxRB_GROUP starts the group, and the next radio button joins it by lacking the flag. Another
    // radio button created between the two would join it as well.
    searchAll_ = new wxRadioButton(findParent, ID_SEARCH_ALL, _("Search All PIDs"),
                                   wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    searchAll_->SetValue(true);
    scopeRow->Add(searchAll_, 0, wxALL, 5);
    searchShown_ = new wxRadioButton(findParent, ID_SEARCH_SHOWN,
                                     _("Search Only PIDs Shown In The List Below"));
    scopeRow->Add(searchShown_, 0, wxALL, 5);

    wxBoxSizer* filterRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(filterRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    // wxTRANSLATE only marks the labels for the message catalogue; the lookup happens in the loop
    // below.
    const struct {
        const char* label;
        int id;
    } filters[] = {{wxTRANSLATE("Category:"), ID_CATEGORY},
                   {wxTRANSLATE("Type:"), ID_TYPE},
                   {wxTRANSLATE("Manufacturer:"), ID_MANUFACTURER}};
    // The array position is the filter's identity: 0 category, 1 type, 2 manufacturer. RebuildList
    // and the added choices of a rebuild use the same numbers, so the order of the table above
    // must not change on its own.
    for (int i = 0; i < 3; ++i) {
        filterRow->Add(new wxStaticText(panel_, wxID_STATIC, wxGetTranslation(filters[i].label)), 0,
                       wxALIGN_CENTER_VERTICAL | wxALL, 5);
        // wxCB_SORT lets choices appended later land in sorted places, so entries are selected by
        // text and not by position.
        combos_[i] = new wxComboBox(panel_, filters[i].id, wxEmptyString, wxDefaultPosition,
                                    wxSize(150, -1), 0, nullptr, wxCB_READONLY | wxCB_SORT);
        filterRow->Add(combos_[i], 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }

    list_ = new PidConfigCheckedListCtrl(this, panel_, ID_LIST, wxDefaultPosition, wxSize(600, 300),
                                         wxLC_REPORT | wxLC_VIRTUAL | wxLC_HRULES | wxLC_VRULES |
                                             wxBORDER_SUNKEN);
    top->Add(list_, 1, wxEXPAND | wxALL, 5);
    // Key events do not climb to parent windows as command events do, so the handler is bound on
    // the list itself and not in the event table.
    list_->Bind(wxEVT_CHAR, &PidConfigFrame::OnListChar, this);

    statusBar_ = new wxStatusBar(panel_, ID_STATUS_BAR, 0);
    statusBar_->SetFieldsCount(kStatusFieldCount);
    top->Add(statusBar_, 0, wxEXPAND);
}

void PidConfigFrame::Init() {
    // The order of adding fixes each picture's index, from 0 for unchecked and supported to 3 for
    // checked and unsupported; the image numbers from the row model must agree with it.
    // SetImageList does not take ownership, so images_ has to outlive the list.
    images_ = std::make_unique<wxImageList>(32, 15, true, 4);
    for (const char* const* xpm : {kPidUncheckedSupportedXpm, kPidUncheckedUnsupportedXpm,
                                   kPidCheckedSupportedXpm, kPidCheckedUnsupportedXpm}) {
        images_->Add(wxBitmap(xpm));
    }
    list_->SetImageList(images_.get(), wxIMAGE_LIST_SMALL);

    // A column's position here is the number later passed to the row model for cell texts,
    // pictures and sorting, so the order must match the model's.
    const struct {
        const char* title;
        int width;
    } columns[kPidColumnCount] = {
        {wxTRANSLATE("PID"), 185},     {wxTRANSLATE("Name"), 300},
        {wxTRANSLATE("Units"), 120},   {wxTRANSLATE("Category"), 120},
        {wxTRANSLATE("Type"), 80},     {wxTRANSLATE("Manufacturer"), 120},
        {wxTRANSLATE("Priority"), 50},
    };
    for (int i = 0; i < kPidColumnCount; ++i) {
        list_->InsertColumn(i, wxGetTranslation(columns[i].title));
        list_->SetColumnWidth(i, columns[i].width);
    }

    // Each filter starts with the entry for all, so the first RebuildList already reads a usable
    // value before any choices have been added.
    for (wxComboBox* combo : combos_) {
        combo->Append(kParameterFilterAll);
        combo->SetStringSelection(kParameterFilterAll);
    }
    supportedOnly_->SetValue(true);
    const std::vector<wxString> initial = PidConfigRows::InitialStatusTexts();
    for (int i = 0; i < kStatusFieldCount; ++i) statusBar_->SetStatusText(initial[i], i);
}

// Relies on the enum values matching the positions in combos_.
wxComboBox* PidConfigFrame::GetFilterCombo(PidConfigFilter filter) const {
    return combos_[static_cast<int>(filter)];
}

// Even when the rebuild finds the same rows, their contents may have changed, so the list is
// redrawn and the counts renewed in any case.
void PidConfigFrame::OnPidInfoTable() {
    RebuildList();
    RefreshRows();
    Layout();
}

// The default constructor leaves rows_ empty, hence the test here and in GetItemImage.
wxString PidConfigFrame::GetItemText(long row, long column) const {
    return rows_ ? rows_->GetCellText(row, static_cast<int>(column)) : wxString();
}

int PidConfigFrame::GetItemImage(long row, long column) const {
    return rows_ ? rows_->GetCellImage(row, static_cast<int>(column)) : kPidImageNone;
}

// The controls hold the current filter state; it is copied to the row model before each rebuild,
// so a handler need not pass on which control changed.
void PidConfigFrame::RebuildList() {
    rows_->SetFilter(PidConfigFilter::kCategory, combos_[0]->GetValue());
    rows_->SetFilter(PidConfigFilter::kType, combos_[1]->GetValue());
    rows_->SetFilter(PidConfigFilter::kManufacturer, combos_[2]->GetValue());
    rows_->SetSupportedOnly(supportedOnly_->GetValue());
    ApplyRebuild(rows_->RebuildList());
}

// Brings the windows in line with a finished rebuild. Unchanged rows leave the list alone, which
// keeps its selection and the typed search text. Choices are only ever appended to the filters, so
// the selected entry remains, and freezing avoids a redraw for each one.
void PidConfigFrame::ApplyRebuild(const PidConfigRows::RebuildResult& result) {
    if (result.rowsChanged) {
        ApplyRows();
        BuildSearchList();
    }
    for (int i = 0; i < 3; ++i) {
        if (result.added[i].empty()) continue;
        combos_[i]->Freeze();
        for (const wxString& item : result.added[i]) combos_[i]->Append(item);
        combos_[i]->Thaw();
    }
    if (result.ChoicesAdded()) Layout();
}

void PidConfigFrame::SortByColumn(int column) {
    rows_->SortByColumn(column);
    ApplyRows();
}

// A virtual list remembers its selection by row number. Deleting all items drops it, as the same
// numbers may now stand for other parameters; the new count then tells the list how many rows to
// ask for.
void PidConfigFrame::ApplyRows() {
    list_->DeleteAllItems();
    list_->SetItemCount(static_cast<long>(rows_->GetRowCount()));
    list_->Refresh();
}

// For changes that leave the rows in their places: it does not touch the item count or the
// selection.
void PidConfigFrame::RefreshRows() {
    list_->Refresh();
    UpdateCounts();
}

void PidConfigFrame::UpdateCounts() {
    PidConfigCounts counts = rows_->GetCounts();
    // The visible count comes from the list itself, the other counts from the row model.
    counts.visible = list_->GetItemCount();
    const std::vector<wxString> texts = PidConfigRows::StatusTexts(counts);
    for (int i = 0; i < kStatusFieldCount; ++i) statusBar_->SetStatusText(texts[i], i);
}

// The radio buttons choose between all parameters and those shown. Each text is paired with its
// id, and the id of the chosen match comes back as the event's key for FindPid. The typed text is
// cleared, because it belonged to the former candidates.
void PidConfigFrame::BuildSearchList() {
    const ParameterListing candidates = rows_->SearchCandidates(searchAll_->GetValue());
    search_->SetCandidates(PidConfigToArray(candidates.texts), PidConfigToArray(candidates.ids));
    search_->SetFilterOption(0);
    search_->SetNoMatchText(_("(no PID found)"));
    search_->ChangeValue(wxEmptyString);
}

void PidConfigFrame::FindPid(const wxString& uniqueId) {
    const PidConfigRows::FindResult found = rows_->FindPid(uniqueId);
    // An invalid id ends the search before the filters, the rows or the selection are touched.
    if (found.outcome == PidConfigRows::FindOutcome::kInvalid) {
        ShowError(this, _("Invaid PID!"));
        return;
    }
    // The row model may have loosened the filters to bring the parameter into view, and the
    // controls follow it here. Setting them by code sends no events, so no second rebuild starts.
    if (found.switchCleared) supportedOnly_->SetValue(false);
    if (found.filtersReset) {
        for (wxComboBox* combo : combos_) combo->SetStringSelection(kParameterFilterAll);
    }
    // Must come before the selection is set: it may reset the list, and found.row counts in the
    // rebuilt rows.
    ApplyRebuild(found.rebuilt);
    // Leaves the found row as the only selected one. GetSelectedRows returns a finished copy, so
    // clearing states does not disturb the loop.
    for (long row : GetSelectedRows()) {
        list_->SetItemState(row, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    // The focus can rest on a row that is not selected, which the loop above does not reach.
    const long focused = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (focused != -1) list_->SetItemState(focused, 0, wxLIST_STATE_FOCUSED);
    if (found.outcome == PidConfigRows::FindOutcome::kFound) {
        list_->SetItemState(found.row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list_->EnsureVisible(found.row);
    } else {
        ShowError(this, _("Could not find PID!"));
    }
    UpdateCounts();
    list_->SetFocus();
}

// Starting at -1 includes row 0, and the rows come in ascending order: with 2 and 5 selected the
// steps are 2, 5, -1 and the result is {2, 5}. No selection gives an empty vector.
std::vector<long> PidConfigFrame::GetSelectedRows() const {
    std::vector<long> rows;
    for (long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = list_->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        rows.push_back(row);
    }
    return rows;
}

// Serves both the click on a row's picture and the space bar. One row changes, so only that row is
// redrawn, but the counts are always renewed.
void PidConfigFrame::ToggleRow(long row) {
    commands_->ToggleRow(row);
    list_->RefreshItem(row);
    UpdateCounts();
}

void PidConfigFrame::SetUnitSystem(uint32_t unitSystem) {
    const std::vector<long> rows = GetSelectedRows();
    list_->SetFocus();
    commands_->SetUnitSystem(rows, unitSystem);
}

void PidConfigFrame::SetSelectedPriority(uint32_t priority) {
    commands_->SetPriority(GetSelectedRows(), priority);
}

// Unit system 1 is English and 0 is metric; the buttons and the menu items share these two
// handlers.
void PidConfigFrame::OnEnglishUnits(wxCommandEvent&) { SetUnitSystem(1); }

void PidConfigFrame::OnMetricUnits(wxCommandEvent&) { SetUnitSystem(0); }

// The commands return the rows they changed, so only those are redrawn. The focus goes back to the
// list because a click on a button took it, and the arrow keys and space work only there.
void PidConfigFrame::SetSelectedChecked(bool checked) {
    const std::vector<long> rows = GetSelectedRows();
    const std::vector<long> changed = checked ? commands_->Check(rows) : commands_->Uncheck(rows);
    for (long row : changed) list_->RefreshItem(row);
    UpdateCounts();
    list_->SetFocus();
}

void PidConfigFrame::OnCheck(wxCommandEvent&) { SetSelectedChecked(true); }

void PidConfigFrame::OnUncheck(wxCommandEvent&) { SetSelectedChecked(false); }

void PidConfigFrame::OnSelectAll(wxCommandEvent&) {
    for (long row = 0; row < list_->GetItemCount(); ++row) {
        // The mask limits the change to the selection, so the focused row stays where it is.
        list_->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    list_->SetFocus();
}

void PidConfigFrame::OnValidatePids(wxCommandEvent&) { commands_->ValidatePids(); }

void PidConfigFrame::OnPriority(wxCommandEvent& event) {
    // The ids must stay consecutive: ID_MENU_PRIORITY_1 gives 0 + 1 = 1, and the id two above it
    // gives 3.
    SetSelectedPriority(static_cast<uint32_t>(event.GetId() - ID_MENU_PRIORITY_1 + 1));
}

// The caller owns the returned menu. It is built anew for each click, so its ticks and enabled
// state reflect the selection at that moment.
wxMenu* PidConfigFrame::BuildItemMenu() const {
    wxMenu* menu = new wxMenu;
    menu->AppendCheckItem(ID_MENU_ENGLISH, _("&English"), _("Display this item in English units"));
    menu->AppendCheckItem(ID_MENU_METRIC, _("&Metric"), _("Display this item in Metric units"));
    menu->AppendSeparator();
    menu->AppendCheckItem(ID_MENU_CHECK, _("&Check"), _("Check this parameter"));
    menu->AppendCheckItem(ID_MENU_UNCHECK, _("&Uncheck"), _("Uncheck this parameter"));
    menu->AppendSeparator();
    menu->AppendCheckItem(ID_MENU_PRIORITY_1, _("Priority &1"),
                          _("Set this parameter's priority to 1"));
    menu->AppendCheckItem(ID_MENU_PRIORITY_2, _("Priority &2"),
                          _("Set this parameter's priority to 2"));
    menu->AppendCheckItem(ID_MENU_PRIORITY_3, _("Priority &3"),
                          _("Set this parameter's priority to 3"));

    // One state describes the whole selection. It ticks units and priorities; Check and Uncheck
    // are plain actions here and get no tick.
    const PidConfigMenuState state = commands_->MenuState(GetSelectedRows());
    menu->Check(ID_MENU_ENGLISH, state.english);
    menu->Check(ID_MENU_METRIC, state.metric);
    menu->Check(ID_MENU_PRIORITY_1, state.priority1);
    menu->Check(ID_MENU_PRIORITY_2, state.priority2);
    menu->Check(ID_MENU_PRIORITY_3, state.priority3);
    // Covers all seven items, provided that their ids form one unbroken run from English to
    // priority 3.
    for (int id = ID_MENU_ENGLISH; id <= ID_MENU_PRIORITY_3; ++id) menu->Enable(id, state.enabled);
    return menu;
}

void PidConfigFrame::ShowItemMenu(const wxPoint& point) {
    // PopupMenu returns when the menu is dismissed and does not take ownership, so the pointer
    // frees the menu afterwards.
    std::unique_ptr<wxMenu> menu(BuildItemMenu());
    PopupMenu(menu.get(), point);
}

// Shared by the check box and the three filters. The refresh follows the rebuild because the
// visible count is read from the list's new item count.
void PidConfigFrame::OnFilterChanged(wxCommandEvent&) {
    RebuildList();
    RefreshRows();
}

void PidConfigFrame::OnColumnClick(wxListEvent& event) { SortByColumn(event.GetColumn()); }

void PidConfigFrame::OnSearchMatch(PWSearchControlEvent& event) { FindPid(event.GetKey()); }

// Only the candidates change with the scope; the rows in the list stay as they are.
void PidConfigFrame::OnSearchScope(wxCommandEvent&) { BuildSearchList(); }

// The event's point is in the coordinates of the list's row area, which the generic list keeps
// to itself below its header; the pointer's position is the same click point.
void PidConfigFrame::OnItemRightClick(wxListEvent&) {
    // PopupMenu expects coordinates relative to the window it is called on, which is this frame,
    // so the screen position is converted to it.
    ShowItemMenu(ScreenToClient(wxGetMousePosition()));
}

void PidConfigFrame::OnListChar(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        case WXK_SPACE:
            // Space flips each selected row by itself: a checked and an unchecked row swap states.
            // The left and right arrows instead give all selected rows the same state.
            for (long row : GetSelectedRows()) ToggleRow(row);
            break;
        case WXK_LEFT: SetSelectedChecked(false); break;
        case WXK_RIGHT: SetSelectedChecked(true); break;
        // Other keys must be passed on, or the list would lose its own keys such as up and down.
        default: event.Skip(); break;
    }
}

// Keeps the unit and check buttons disabled while no row is selected. Select All and Validate PIDs
// are not bound to it, as they need no selection.
void PidConfigFrame::OnUpdateNeedsSelection(wxUpdateUIEvent& event) {
    event.Enable(list_->GetSelectedItemCount() > 0);
}
