/*
 * Lists the logs stored in the fleet database and lets the user load, rename, delete, import or
 * export them. The filter controls decide what RefreshList asks the database for, and each row
 * carries its log's key as item data, from which the commands work. The host supplies the
 * database, the selected vehicle and the opening of logs; without a host the list stays empty and
 * the commands do nothing. Opening a log successfully ends the dialog with wxID_OK, while the
 * other commands leave it open. Questions to the user go through a replaceable object, with
 * message boxes as the default.
 */
#include "logging/log_file_manager_dialog.h"

#include <iterator>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "app/list_columns.h"
#include "base/arrays.h"
#include "lib/fleetdb/fleetdb.h"
#include "session/core/vehicle_manager_rules.h"

wxIMPLEMENT_DYNAMIC_CLASS(LogFileManagerDialog, wxDialog);

namespace {

// The columns' widths when their texts need no more.
constexpr int kColumnWidths[] = {220, 170, 130, 60};

// The questions as real modal boxes, used while no replacement is set.
class BoxQuestions : public LogManagerQuestions {
public:
    // Cancelling returns an empty string, the same as an emptied field; OnRename takes both as no
    // rename.
    wxString AskNewName(wxWindow* parent, const wxString& current) override {
        return wxGetTextFromUser(_("Please enter the new name for this log file:"),
                                 _("Rename Log File"), current, parent, wxDefaultCoord,
                                 wxDefaultCoord, true);
    }
    // Only Yes confirms; No or closing the box returns false.
    bool ConfirmDelete(wxWindow* parent) override {
        return wxMessageBox(_("Are you sure you want to delete the selected log files? This "
                              "action cannot be undone."),
                            _("Confirm"), wxYES_NO | wxICON_EXCLAMATION | wxCENTRE,
                            parent) == wxYES;
    }
};

// Not owned: the object must stay alive until another pointer, or null, is set.
LogManagerQuestions* gQuestions = nullptr;

// Chosen anew at each question, so a replacement takes effect from the next question on. The boxes
// object is built at the first call and then reused.
LogManagerQuestions& Questions() {
    static BoxQuestions boxes;
    return gQuestions != nullptr ? *gQuestions : boxes;
}

}  // namespace

LogManagerQuestions::~LogManagerQuestions() = default;

// Null brings the message boxes back.
void SetLogManagerQuestions(LogManagerQuestions* questions) { gQuestions = questions; }

// The host has to be set before this call, because the vehicle choice and the list are filled here
// and both stay empty without one.
bool LogFileManagerDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                  const wxPoint& pos, const wxSize& size, long style) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, pos, size, style, "dialog")) return false;
    CreateControls();
    // The columns must exist before RefreshList, which writes texts to columns 1 to 3 and fits the
    // widths.
    list_->InsertColumn(0, _("Name"), wxLIST_FORMAT_LEFT, kColumnWidths[0]);
    list_->InsertColumn(1, _("Vehicle"), wxLIST_FORMAT_LEFT, kColumnWidths[1]);
    list_->InsertColumn(2, _("Time"), wxLIST_FORMAT_LEFT, kColumnWidths[2]);
    list_->InsertColumn(3, _("Size"), wxLIST_FORMAT_RIGHT, kColumnWidths[3]);
    FillVehicleChoice();
    RefreshList();
    UpdateNotes();
    // The box opens as wide as the listed columns, within the screen.
    WidenListToColumns(list_, columnsWidth_, wxGetClientDisplayRect().width * 3 / 4);
    // Fit follows the widening above, so the dialog takes on the list's new width. The limit
    // passed there is three quarters of the client display: 1440 pixels on a display 1920 wide.
    // SetSizeHints then makes the fitted size the smallest one.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void LogFileManagerDialog::CreateControls() {
    constexpr int kBorder = 5;
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    row->Add(left, 1, wxEXPAND | wxALL, kBorder);
    list_ = new wxListCtrl(this, kLogManagerListId, wxDefaultPosition, wxSize(600, 300),
                           wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    left->Add(list_, 1, wxEXPAND | wxALL, kBorder);

    wxBoxSizer* lower = new wxBoxSizer(wxHORIZONTAL);
    left->Add(lower, 0, wxEXPAND | wxALL, kBorder);
    wxBoxSizer* notesColumn = new wxBoxSizer(wxVERTICAL);
    lower->Add(notesColumn, 1, wxEXPAND | wxALL, kBorder);
    notesColumn->Add(new wxStaticText(this, wxID_STATIC, _("Log File Notes/Comments:")), 0, wxALL,
                     kBorder);
    notes_ =
        new wxTextCtrl(this, kLogManagerNotesId, wxString(), wxDefaultPosition, wxSize(200, 100),
                       wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxSUNKEN_BORDER);
    notesColumn->Add(notes_, 1, wxEXPAND | wxALL, kBorder);

    wxBoxSizer* settingsColumn = new wxBoxSizer(wxVERTICAL);
    lower->Add(settingsColumn, 0, wxEXPAND | wxALL, kBorder);
    wxStaticBoxSizer* filter = new wxStaticBoxSizer(wxVERTICAL, this, _("Filter Settings"));
    settingsColumn->Add(filter, 0, wxEXPAND | wxALL, kBorder);
    // wxRB_GROUP starts the group and the next two radio buttons join it, so turning one on turns
    // the others off. Filter relies on this.
    currentVehicle_ = new wxRadioButton(this, kLogManagerCurrentVehicleId,
                                        _("Show log files from the &current vehicle"),
                                        wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    // Set before the handlers are bound; the first RefreshList in Create therefore lists the
    // current vehicle's logs.
    currentVehicle_->SetValue(true);
    filter->Add(currentVehicle_, 0, wxALL, kBorder);
    allVehicles_ =
        new wxRadioButton(this, kLogManagerAllVehiclesId, _("Show log files from &all vehicles"));
    filter->Add(allVehicles_, 0, wxALL, kBorder);
    specificVehicle_ = new wxRadioButton(this, kLogManagerSpecificVehicleId,
                                         _("Show log files from a &specific vehicle"));
    filter->Add(specificVehicle_, 0, wxALL, kBorder);
    wxBoxSizer* vehicleRow = new wxBoxSizer(wxHORIZONTAL);
    filter->Add(vehicleRow, 0, wxEXPAND | wxALL, kBorder);
    vehicleRow->Add(new wxStaticText(this, kLogManagerVehicleLabelId, _("Vehicle:")), 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    vehicleChoice_ =
        new wxComboBox(this, kLogManagerVehicleChoiceId, wxString(), wxDefaultPosition,
                       wxDefaultSize, 0, nullptr, wxCB_READONLY | wxCB_SORT | wxCB_DROPDOWN);
    vehicleRow->Add(vehicleChoice_, 1, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);

    wxStaticBoxSizer* statistics = new wxStaticBoxSizer(wxVERTICAL, this, _("Log File Statistics"));
    settingsColumn->Add(statistics, 0, wxEXPAND | wxALL, kBorder);
    // Two columns, so the controls are added in pairs: caption, then value.
    wxFlexGridSizer* grid = new wxFlexGridSizer(2);
    statistics->Add(grid, 0, wxEXPAND | wxALL, kBorder);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Log File Count:")), 0, wxALL, kBorder);
    countLabel_ = new wxStaticText(this, wxID_STATIC, _("0 log files"));
    grid->Add(countLabel_, 0, wxALL, kBorder);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("Total Size:")), 0, wxALL, kBorder);
    sizeLabel_ = new wxStaticText(this, wxID_STATIC, _("0 MB"));
    grid->Add(sizeLabel_, 0, wxALL, kBorder);

    wxBoxSizer* buttons = new wxBoxSizer(wxVERTICAL);
    row->Add(buttons, 0, wxEXPAND | wxALL, kBorder);
    // wxTRANSLATE only marks the texts for the message catalogue; the translation itself happens
    // in the loop, when each button is made.
    const struct {
        int id;
        const char* label;
    } buttonDefs[] = {
        {kLogManagerLoadId, wxTRANSLATE("&Load")},
        {kLogManagerLoadFromFileId, wxTRANSLATE("Load From &File")},
        {kLogManagerRenameId, wxTRANSLATE("&Rename")},
        {kLogManagerDeleteId, wxTRANSLATE("&Delete")},
        {kLogManagerImportId, wxTRANSLATE("&Import Log File")},
        {kLogManagerExportId, wxTRANSLATE("&Export Log File")},
    };
    for (const auto& def : buttonDefs) {
        buttons->Add(new wxButton(this, def.id, wxGetTranslation(def.label)), 0, wxEXPAND | wxALL,
                     kBorder);
    }
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Close")), 0, wxEXPAND | wxALL, kBorder);
    SetSizer(row);

    // Selecting, deselecting and moving the focus each lead to UpdateNotes, so the notes also
    // clear when a second row joins the selection.
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, &LogFileManagerDialog::OnListSelectionChanged, this);
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, &LogFileManagerDialog::OnListSelectionChanged, this);
    list_->Bind(wxEVT_LIST_ITEM_FOCUSED, &LogFileManagerDialog::OnListSelectionChanged, this);
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &LogFileManagerDialog::OnListItemActivated, this);
    Bind(wxEVT_BUTTON, &LogFileManagerDialog::OnLoad, this, kLogManagerLoadId);
    Bind(wxEVT_BUTTON, &LogFileManagerDialog::OnLoadFromFile, this, kLogManagerLoadFromFileId);
    Bind(wxEVT_BUTTON, &LogFileManagerDialog::OnRename, this, kLogManagerRenameId);
    Bind(wxEVT_BUTTON, &LogFileManagerDialog::OnDelete, this, kLogManagerDeleteId);
    Bind(wxEVT_BUTTON, &LogFileManagerDialog::OnImport, this, kLogManagerImportId);
    Bind(wxEVT_BUTTON, &LogFileManagerDialog::OnExport, this, kLogManagerExportId);
    for (int id :
         {kLogManagerCurrentVehicleId, kLogManagerAllVehiclesId, kLogManagerSpecificVehicleId}) {
        Bind(wxEVT_RADIOBUTTON, &LogFileManagerDialog::OnFilterChanged, this, id);
    }
    Bind(wxEVT_COMBOBOX, &LogFileManagerDialog::OnFilterChanged, this, kLogManagerVehicleChoiceId);
    // These three commands work on one log and need exactly one selected row, whereas Delete takes
    // several. Load From File and Import do not depend on the selection and have no such rule
    // here.
    for (int id : {kLogManagerLoadId, kLogManagerRenameId, kLogManagerExportId}) {
        Bind(wxEVT_UPDATE_UI, &LogFileManagerDialog::OnUpdateSingleSelection, this, id);
    }
    Bind(wxEVT_UPDATE_UI, &LogFileManagerDialog::OnUpdateDelete, this, kLogManagerDeleteId);
    for (int id : {kLogManagerVehicleLabelId, kLogManagerVehicleChoiceId}) {
        Bind(wxEVT_UPDATE_UI, &LogFileManagerDialog::OnUpdateVehicleFilter, this, id);
    }
}

// Fills the choice with one entry per vehicle and preselects the host's selected vehicle. Without
// a host or database, or when the key list cannot be read, the choice stays empty.
void LogFileManagerDialog::FillVehicleChoice() {
    vehicleChoice_->Clear();
    FleetDatabase* fleet = host_ != nullptr ? host_->GetFleetDatabase() : nullptr;
    if (fleet == nullptr) return;
    IntArray keys;
    if (fleet->GetVehicleKeyList(keys) != kFleetOk) return;
    // The preselection is found by text, so it has to come from DescribeVehicle just as the
    // entries do.
    const wxString selected = DescribeVehicle(*fleet, host_->GetSelectedVehicleKey());
    for (uint32_t i = 0; i < keys.Count(); ++i) {
        const int32_t key = *keys.ItemPtr(i);
        // The key itself travels in the client data pointer: key 7 is stored as the pointer value
        // 7, so nothing is allocated or freed, and it must not be dereferenced. The box sorts its
        // entries, so an entry's position says nothing about its place in keys.
        vehicleChoice_->Append(DescribeVehicle(*fleet, key),
                               reinterpret_cast<void*>(static_cast<intptr_t>(key)));
    }
    if (vehicleChoice_->IsListEmpty()) return;
    // The true makes the search case-sensitive. If the selected vehicle is not among the entries,
    // the first one in sorted order is taken.
    const int found = vehicleChoice_->FindString(selected, true);
    vehicleChoice_->SetSelection(found != wxNOT_FOUND ? found : 0);
}

// With the first two buttons off, the third of the group must be on.
StoredLogFilter LogFileManagerDialog::Filter() const {
    if (currentVehicle_->GetValue()) return StoredLogFilter::kCurrentVehicle;
    if (specificVehicle_->GetValue()) return StoredLogFilter::kSpecificVehicle;
    return StoredLogFilter::kAllVehicles;
}

// Reads the filter and the database afresh and rebuilds the rows, the statistics and the notes. It
// runs after a filter change and after commands that may have changed the stored logs.
void LogFileManagerDialog::RefreshList() {
    if (host_ == nullptr) return;
    // Replaced below only for the specific-vehicle filter; otherwise the host's selected vehicle
    // is passed on.
    int32_t vehicle = host_->GetSelectedVehicleKey();
    if (Filter() == StoredLogFilter::kSpecificVehicle) {
        const int chosen = vehicleChoice_->GetSelection();
        // An empty choice gives kNoVehicleKey; otherwise the cast undoes the one in
        // FillVehicleChoice and recovers the key.
        vehicle = chosen == wxNOT_FOUND ? kNoVehicleKey
                                        : static_cast<int32_t>(reinterpret_cast<intptr_t>(
                                              vehicleChoice_->GetClientData(chosen)));
    }
    const StoredLogListing listing = ListStoredLogs(host_->GetFleetDatabase(), Filter(), vehicle);
    list_->DeleteAllItems();
    for (const StoredLogRow& row : listing.rows) {
        // Inserting at the present count appends, so the rows keep the listing's order.
        const long item = list_->InsertItem(list_->GetItemCount(), row.name);
        // SelectedKeys and OnListItemActivated read the key back from here, so the commands do not
        // depend on the displayed name, which two logs could share.
        list_->SetItemData(item, row.key);
        list_->SetItem(item, 1, row.vehicle);
        list_->SetItem(item, 2, row.time);
        list_->SetItem(item, 3, row.size);
    }
    // The widths depend on the texts, so they are fitted after the rows are in.
    columnsWidth_ = FitListColumns(list_, {std::begin(kColumnWidths), std::end(kColumnWidths)});
    countLabel_->SetLabel(listing.CountText());
    sizeLabel_->SetLabel(listing.SizeText());
    // Deleting the rows dropped the selection, so the notes of the previously selected log have to
    // go.
    UpdateNotes();
}

// The search starts at -1, before the first row, and each hit is the start of the next search
// until -1 comes back. The keys are in list order; without a selection the result is empty.
std::vector<int32_t> LogFileManagerDialog::SelectedKeys() const {
    std::vector<int32_t> keys;
    long item = -1;
    while ((item = list_->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) != -1) {
        keys.push_back(static_cast<int32_t>(list_->GetItemData(item)));
    }
    return keys;
}

// Returns -1 both for no selection and for several rows: with 3 rows selected there is no single
// log to show or load.
int32_t LogFileManagerDialog::GetSelectedLogFileKey() const {
    if (list_->GetSelectedItemCount() != 1) return -1;
    const std::vector<int32_t> keys = SelectedKeys();
    return keys.size() == 1 ? keys[0] : -1;
}

void LogFileManagerDialog::UpdateNotes() {
    const int32_t key = GetSelectedLogFileKey();
    // ChangeValue, unlike SetValue, sends no text event. A negative key or a missing host empties
    // the field.
    notes_->ChangeValue(key < 0 || host_ == nullptr
                            ? wxString()
                            : StoredLogComment(host_->GetFleetDatabase(), key));
}

// Called only after a log was opened, so the caller of the modal dialog can tell from wxID_OK that
// the current log was replaced.
void LogFileManagerDialog::Finish(int code) {
    SetReturnCode(code);
    EndDialog(code);
}

// The checks run left to right, so the host is not asked to open a negative key. If opening fails,
// the dialog stays open for another choice.
void LogFileManagerDialog::OpenAndEnd(int32_t key) {
    if (host_ != nullptr && key >= 0 && host_->OpenLogFileFromDatabase(key)) Finish(wxID_OK);
}

void LogFileManagerDialog::OnListSelectionChanged(wxListEvent&) { UpdateNotes(); }

void LogFileManagerDialog::OnListItemActivated(wxListEvent& event) {
    // Takes the activated row from the event, not from the selection, so it also works while
    // several rows are selected.
    OpenAndEnd(static_cast<int32_t>(list_->GetItemData(event.GetIndex())));
}

void LogFileManagerDialog::OnLoad(wxCommandEvent&) { OpenAndEnd(GetSelectedLogFileKey()); }

void LogFileManagerDialog::OnLoadFromFile(wxCommandEvent&) {
    if (host_ != nullptr && host_->OpenLogFileFromFile(this)) Finish(wxID_OK);
}

void LogFileManagerDialog::OnRename(wxCommandEvent&) {
    const int32_t key = GetSelectedLogFileKey();
    wxString name;
    // Fetches the present name to offer as the default answer; if it cannot be read, the user is
    // not asked.
    if (host_ == nullptr || !StoredLogName(host_->GetFleetDatabase(), key, name)) return;
    const wxString answer = Questions().AskNewName(this, name);
    if (answer.empty()) return;
    RenameStoredLog(*host_, key, answer);
    // The list is read again from the database, so it shows the name that was really stored,
    // whatever RenameStoredLog did.
    RefreshList();
}

// One confirmation covers the whole selection, and the keys are collected only after it is given.
void LogFileManagerDialog::OnDelete(wxCommandEvent&) {
    if (host_ == nullptr || !Questions().ConfirmDelete(this)) return;
    DeleteStoredLogs(*host_, SelectedKeys());
    RefreshList();
}

void LogFileManagerDialog::OnImport(wxCommandEvent&) {
    // An import that was cancelled or failed returns false and leaves the list and its selection
    // alone.
    if (host_ != nullptr && ImportStoredLog(*host_, this)) RefreshList();
}

void LogFileManagerDialog::OnExport(wxCommandEvent&) {
    // No refresh follows, as an export adds no row to the list.
    if (host_ != nullptr) ExportStoredLog(*host_, GetSelectedLogFileKey(), this);
}

// Serves the three radio buttons and the vehicle choice alike, since RefreshList reads the
// controls and not the event.
void LogFileManagerDialog::OnFilterChanged(wxCommandEvent&) { RefreshList(); }

void LogFileManagerDialog::OnUpdateSingleSelection(wxUpdateUIEvent& event) {
    event.Enable(list_->GetSelectedItemCount() == 1);
}

void LogFileManagerDialog::OnUpdateDelete(wxUpdateUIEvent& event) {
    event.Enable(list_->GetSelectedItemCount() >= 1);
}

// The label and the choice are enabled together, and only for the filter that reads the choice.
void LogFileManagerDialog::OnUpdateVehicleFilter(wxUpdateUIEvent& event) {
    event.Enable(specificVehicle_->GetValue());
}
