/*
 * Runs the modal choice of a vehicle over the fleet database that the vehicle manager holds.
 * Creation builds the controls, then the columns, then the rows, and that order matters because
 * each step writes into what the one before made. Each row carries its vehicle's key as item data,
 * and the button handlers work from that key, never from a row number. Adding, editing or removing
 * goes through the manager, and a success refills the whole list. Select Vehicle stores the
 * highlighted key in the dialog, and Cancel is refused while the manager's selected vehicle has no
 * row in the database.
 */
#include "session/vehicle_manager_dialog.h"

#include <vector>

#include <wx/button.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "app/list_columns.h"
#include "session/vehicle_manager.h"

wxIMPLEMENT_DYNAMIC_CLASS(VehicleManagerDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(VehicleManagerDialog, wxDialog)
    EVT_LIST_ITEM_ACTIVATED(VehicleManagerDialog::ID_VEHICLE_LIST,
                            VehicleManagerDialog::OnRowActivated)
    EVT_BUTTON(VehicleManagerDialog::ID_NEW_VEHICLE, VehicleManagerDialog::OnNewVehicle)
    EVT_BUTTON(VehicleManagerDialog::ID_REMOVE_VEHICLE, VehicleManagerDialog::OnRemoveVehicle)
    EVT_BUTTON(VehicleManagerDialog::ID_VEHICLE_SETTINGS, VehicleManagerDialog::OnVehicleSettings)
    EVT_BUTTON(wxID_OK, VehicleManagerDialog::OnSelectVehicle)
    EVT_BUTTON(wxID_CANCEL, VehicleManagerDialog::OnCancel)
    EVT_UPDATE_UI(VehicleManagerDialog::ID_REMOVE_VEHICLE, VehicleManagerDialog::OnUpdateNeedsRow)
    EVT_UPDATE_UI(VehicleManagerDialog::ID_VEHICLE_SETTINGS, VehicleManagerDialog::OnUpdateNeedsRow)
    EVT_UPDATE_UI(wxID_OK, VehicleManagerDialog::OnUpdateNeedsRow)
wxEND_EVENT_TABLE();
// clang-format on

namespace {

// The database's strings are read as UTF-8, so names with accented letters reach the list control
// intact.
wxString ManagerDialogFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }

struct Column {
    const char* title;
    int width;
};
// The position in this table is the column number that FillList passes to SetItem: Year is 0 and
// is set by InsertItem, Last Diagnostic Time is 6. Reordering the table without changing FillList
// would put values under the wrong titles. wxTRANSLATE only marks the titles for extraction;
// Create translates them when it inserts the columns.
const Column kColumns[] = {
    {wxTRANSLATE("Year"), 40},
    {wxTRANSLATE("Make"), 85},
    {wxTRANSLATE("Model"), 100},
    {wxTRANSLATE("Type"), 150},
    {wxTRANSLATE("VIN"), 120},
    {wxTRANSLATE("Owner Name"), 150},
    {wxTRANSLATE("Last Diagnostic Time"), 150},
};

}  // namespace

VehicleManagerDialog::VehicleManagerDialog(VehicleManager& manager, wxWindow* parent, wxWindowID id,
                                           const wxString& caption, const wxPoint& pos,
                                           const wxSize& size, long style)
    : manager_(&manager) {
    // manager_ is already set by the initializer, which Create relies on, because it fills the
    // list before it returns.
    Create(parent, id, caption, pos, size, style);
}

bool VehicleManagerDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                  const wxPoint& pos, const wxSize& size, long style) {
    // Keeps command events that this dialog does not handle from travelling on to the parent
    // window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog")) return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre();
    // The columns have to exist before FillList runs, since it writes cells 1 to 6 of each row and
    // measures the columns at its end.
    for (size_t i = 0; i < sizeof kColumns / sizeof kColumns[0]; ++i) {
        list_->InsertColumn(static_cast<long>(i), wxGetTranslation(kColumns[i].title),
                            wxLIST_FORMAT_LEFT, kColumns[i].width);
    }
    // The dialog opens with the manager's current vehicle highlighted. Without a manager the key
    // is -1 and the list stays empty.
    FillList(manager_ != nullptr ? manager_->GetSelectedVehicleKey() : -1);
    // The box opens as wide as the listed columns, within the screen.
    WidenListToColumns(list_, columnsWidth_, wxGetClientDisplayRect().width * 3 / 4);
    // The first sizing in this method came before the columns and rows were there, so the fit, the
    // minimum size and the centring are done again for the final list width.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void VehicleManagerDialog::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    list_ = new wxListCtrl(this, ID_VEHICLE_LIST, wxDefaultPosition, wxSize(600, 300),
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    // The list is the only item with a vertical proportion, so it takes the extra height when the
    // dialog is resized.
    top->Add(list_, 1, wxEXPAND | wxALL, 5);
    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
             0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxEXPAND | wxALL, 5);
    row->Add(new wxButton(this, ID_NEW_VEHICLE, _("&New Vehicle")), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxButton(this, ID_REMOVE_VEHICLE, _("&Remove Vehicle")), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxButton(this, ID_VEHICLE_SETTINGS, _("&Vehicle Settings")), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // A spacer with proportion 1 takes the spare width and pushes Select and Cancel to the right
    // edge.
    row->Add(5, 5, 1);
    row->Add(new wxButton(this, wxID_OK, _("&Select Vehicle")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
             5);
    row->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void VehicleManagerDialog::FillList(int32_t highlightKey) {
    // Drawing is held back until Thaw, so that deleting and inserting the rows one by one does not
    // flicker.
    list_->Freeze();
    list_->DeleteAllItems();
    IntArray keys;
    long highlighted = -1;
    // If the key list cannot be read, the old rows are already gone and the list simply stays
    // empty; the steps after the loop still run.
    if (manager_ != nullptr && manager_->GetFleetDatabase().GetVehicleKeyList(keys) == kFleetOk) {
        FleetDatabase& db = manager_->GetFleetDatabase();
        for (uint32_t i = 0; i < keys.Count(); ++i) {
            const int32_t key = *keys.ItemPtr(i);
            const uint32_t rowKey = static_cast<uint32_t>(key);
            BaseString year, make, model, type, vin, owner;
            db.GetYear(rowKey, year);
            db.GetMake(rowKey, make);
            db.GetModel(rowKey, model);
            db.GetType(rowKey, type);
            db.GetVin(rowKey, vin);
            db.GetOwnerName(rowKey, owner);
            // Inserting at the current item count appends the row, which keeps the database's
            // order. The other cells use the row number that the control returns.
            const long row = list_->InsertItem(list_->GetItemCount(), ManagerDialogFromBase(year));
            // GetHighlightedVehicleKey reads this value back; it is the only link from a row to
            // its vehicle.
            list_->SetItemData(row, key);
            list_->SetItem(row, 1, ManagerDialogFromBase(make));
            list_->SetItem(row, 2, ManagerDialogFromBase(model));
            list_->SetItem(row, 3, ManagerDialogFromBase(type));
            list_->SetItem(row, 4, ManagerDialogFromBase(vin));
            list_->SetItem(row, 5, ManagerDialogFromBase(owner));
            list_->SetItem(row, 6, manager_->FormatLastDiagnosticTime(key));
            if (key == highlightKey) highlighted = row;
        }
    }
    // With no matching key, highlighted is still -1 and no row is selected, which leaves the
    // buttons that need a row disabled.
    if (highlighted >= 0) {
        list_->EnsureVisible(highlighted);
        list_->SetItemState(highlighted, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    std::vector<int> widths;
    for (const Column& column : kColumns) widths.push_back(column.width);
    columnsWidth_ = FitListColumns(list_, widths);
    list_->Thaw();
    list_->Refresh();
}

int32_t VehicleManagerDialog::GetHighlightedVehicleKey() const {
    // Starting from -1 makes the search include row 0. The list is single-selection, so the first
    // hit is the only one.
    const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0) return -1;
    return static_cast<int32_t>(list_->GetItemData(row));
}

void VehicleManagerDialog::OnRowActivated(wxListEvent& event) {
    (void)event;
    // A double click or Enter on a row is turned into a click on the affirmative button, so it
    // passes through OnSelectVehicle like a real click and the choice is stored in one place.
    wxCommandEvent click(wxEVT_BUTTON, GetAffirmativeId());
    click.SetEventObject(FindWindow(GetAffirmativeId()));
    GetEventHandler()->ProcessEvent(click);
}

void VehicleManagerDialog::OnNewVehicle(wxCommandEvent& event) {
    (void)event;
    int32_t key = -1;
    // The key starts at -1 because no vehicle exists yet. After a successful edit the refill
    // highlights the vehicle whose key the variable then holds.
    if (manager_ != nullptr && manager_->EditVehicle(this, key, true)) FillList(key);
}

void VehicleManagerDialog::OnRemoveVehicle(wxCommandEvent& event) {
    (void)event;
    // The key is read once, before the questions, and used for the deletion after them.
    const int32_t key = GetHighlightedVehicleKey();
    if (manager_ == nullptr || key < 0) return;
    const wxString question =
        wxGetTranslation("Are you sure you want to permanently remove this vehicle from the "
                         "database?\n") +
        "\n" + wxGetTranslation("Doing this will delete all vehicle specific information.\n");
    if (wxMessageBox(question, _("Confirm"), wxYES_NO | wxICON_EXCLAMATION | wxCENTRE, this) !=
        wxYES) {
        return;
    }
    // This second answer does not stop the removal: No removes the vehicle but asks the manager to
    // keep its stored files.
    const bool deleteData =
        wxMessageBox(_("Would you also like to delete all data associated with this vehicle such "
                       "as stored log files, vehicle reports, etc.?\n"),
                     _("Confirm"), wxYES_NO | wxICON_EXCLAMATION | wxCENTRE, this) == wxYES;
    // The removed key can no longer be highlighted, so nothing is selected until the user picks a
    // row.
    if (manager_->DeleteVehicle(this, key, deleteData)) FillList(-1);
}

void VehicleManagerDialog::OnVehicleSettings(wxCommandEvent& event) {
    (void)event;
    int32_t key = GetHighlightedVehicleKey();
    if (manager_ != nullptr && key >= 0 && manager_->EditVehicle(this, key, false)) FillList(key);
}

void VehicleManagerDialog::OnSelectVehicle(wxCommandEvent& event) {
    const int32_t key = GetHighlightedVehicleKey();
    if (key < 0) return;  // the button is disabled without a row
    // The key is stored before the event goes on, so it is in place when the modal loop ends and
    // the caller asks for it.
    chosenKey_ = key;
    event.Skip();  // the dialog's own handler ends it with OK
}

void VehicleManagerDialog::OnCancel(wxCommandEvent& event) {
    (void)event;
    // The row is looked up in the database because the selected key may be stale: if the user
    // removes the selected vehicle here and then presses Cancel, the lookup fails and the dialog
    // stays open with the message.
    if (manager_ != nullptr &&
        VehicleRowExists(manager_->GetFleetDatabase(), manager_->GetSelectedVehicleKey())) {
        EndModal(wxID_CANCEL);
        return;
    }
    wxMessageBox(_("You must select a vehicle!"), _("Error"), wxOK | wxICON_ERROR | wxCENTRE, this);
}

void VehicleManagerDialog::OnUpdateNeedsRow(wxUpdateUIEvent& event) {
    // wxWidgets sends this again and again while idle, so Remove, Settings and Select follow the
    // selection without any code in the handlers that change it.
    event.Enable(list_->GetSelectedItemCount() > 0);
}
