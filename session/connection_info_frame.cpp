/*
 * Shows the state of the OBD-II connection in a child window and lets the user change the settings
 * behind it. CreateControls lays out empty controls, the Build methods add the grid rows, and the
 * Update methods refresh them from the connection state, the global settings and the selected
 * vehicle. Edits go the other way: the grid handlers read the rows back and pass them to the Store
 * functions, the two choices write through the vehicle manager, and Connect and Disconnect only
 * send menu commands to the parent frame. OnConnected starts the timer that counts the duration,
 * and OnDisconnected stops it.
 */
#include "session/connection_info_frame.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_worker.h"
#include "session/connect_dialog.h"
#include "session/connection_commands.h"
#include "session/core/connection_settings_rules.h"
#include "session/core/vehicle_manager_rules.h"
#include "session/module_tree_icons.h"
#include "session/vehicle_manager.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "storage/vehicle_info_xml.h"

namespace {

wxString InfoFrameFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }

// The rows the connection state disables, per grid.
const char* const kConnectionEditableRows[] = {"ObdiiInterfacePort", "InterfaceType",
                                               "IsoKwpKeepAliveInterval", "ObdiiResponseTimeout",
                                               "DisableObdiiMode09Support"};
// Connected1 is left out on purpose: it is disabled when the grid is built and must stay so,
// whatever the connection state.
const char* const kAuxEditableRows[] = {"Port1", "Type1"};

// Shared by all frames of this class and asked only when a frame has no manager of its own; see
// Manager.
ConnectionInfoFrame::VehicleManagerProvider g_managerProvider = nullptr;

wxPGProperty* ReadOnlyRow(const wxString& label, const wxString& name, const wxString& value) {
    return new wxStringProperty(label, name, value);
}

// Takes the table by reference so that its length N comes from the array itself; a row added to a
// table needs no other change here.
template <size_t N>
void EnableRows(wxPropertyGrid* grid, const char* const (&rows)[N], bool enable) {
    for (const char* row : rows) {
        wxPGProperty* property = grid->GetPropertyByName(row);
        // A row already in the wanted state is passed over, so the refresh on each timer tick does
        // not clear the grid's selection again and again. It is cleared only when a row really
        // changes from enabled to disabled.
        if (property == nullptr || property->IsEnabled() == enable) continue;
        // No editor may stay open on a row that is disabled.
        if (!enable) grid->ClearSelection();
        grid->EnableProperty(property, enable);
    }
}

// An editable list row's text: a shown text of the list, or a typed one.
void SetEditEnumText(wxPropertyGrid* grid, const char* row, const wxString& text) {
    // The row holds a string, not an index, so a typed device path that is missing from the list
    // can be shown as well.
    grid->SetPropertyValue(row, text);
}

// Sets an enumeration row to the entry with the text (no entry: left as it is).
void SetEnumText(wxPropertyGrid* grid, const char* row, const wxString& text) {
    wxPGProperty* property = grid->GetPropertyByName(row);
    if (property == nullptr) return;
    // The lookup goes by the shown text, so callers must pass a display name and not the stored
    // key.
    const int index = property->GetChoices().Index(text);
    if (index != wxNOT_FOUND) property->SetChoiceSelection(index);
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ConnectionInfoFrame, KestrixChildFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(ConnectionInfoFrame, KestrixChildFrame)
    EVT_BUTTON(ConnectionInfoFrame::ID_CONNECT, ConnectionInfoFrame::OnConnect)
    EVT_UPDATE_UI(ConnectionInfoFrame::ID_CONNECT, ConnectionInfoFrame::OnUpdateConnect)
    EVT_BUTTON(ConnectionInfoFrame::ID_DISCONNECT, ConnectionInfoFrame::OnDisconnect)
    EVT_UPDATE_UI(ConnectionInfoFrame::ID_DISCONNECT, ConnectionInfoFrame::OnUpdateDisconnect)
    EVT_BUTTON(ConnectionInfoFrame::ID_DETECT_MODULES, ConnectionInfoFrame::OnDetectModules)
    EVT_UPDATE_UI(ConnectionInfoFrame::ID_DETECT_MODULES, ConnectionInfoFrame::OnUpdateDetectModules)
    EVT_CHOICE(ConnectionInfoFrame::ID_PRIMARY_ECU, ConnectionInfoFrame::OnPrimaryEcuChanged)
    EVT_CHOICE(ConnectionInfoFrame::ID_DIAGNOSTIC_SYSTEM, ConnectionInfoFrame::OnDiagnosticSystemChanged)
    EVT_TIMER(ConnectionInfoFrame::ID_TIMER, ConnectionInfoFrame::OnTimer)
    EVT_PG_CHANGED(ConnectionInfoFrame::ID_CONNECTION_GRID, ConnectionInfoFrame::OnConnectionSettingChanged)
    EVT_PG_CHANGED(ConnectionInfoFrame::ID_AUX_INPUT_GRID, ConnectionInfoFrame::OnAuxInputSettingChanged)
wxEND_EVENT_TABLE();
// clang-format on

ConnectionInfoFrame::ConnectionInfoFrame(wxAuiMDIParentFrame* parent, wxWindowID id,
                                         const wxString& title, const wxPoint& position,
                                         const wxSize& size, long style) {
    Create(parent, id, title, position, size, style);
}

ConnectionInfoFrame::~ConnectionInfoFrame() {
    // Stopped first, so that no tick can reach a frame that is being taken apart.
    timer_.Stop();
    // The tree keeps a pointer to the list, which goes with this object.
    if (moduleTree_ != nullptr) moduleTree_->SetImageList(nullptr);
}

KestrixChildFrame* ConnectionInfoFrame::Make(wxAuiMDIParentFrame* frame, int id,
                                             const wxString& title, const wxSize& size) {
    // The parent frame owns the new window, as usual in wxWidgets, so the caller must not delete
    // it.
    return new ConnectionInfoFrame(frame, id, title, wxDefaultPosition, size);
}

bool ConnectionInfoFrame::Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position, const wxSize& size, long style) {
    // The base window has to exist before any control can be made with it as parent; on failure
    // nothing else is set up and the control pointers stay as they were.
    if (!KestrixChildFrame::Create(parent, id, title, position, size, style)) return false;
    CreateControls();
    Centre(wxBOTH);
    // The order of adding gives each icon its index: module 0, VIN 1, CALID 2, CVN 3. The image
    // numbers used in UpdateModuleTree must agree with it, so a new icon belongs at the end.
    images_.reset(new wxImageList(16, 16, true, 1));
    for (const char* const* xpm : {kModuleIconXpm, kVinIconXpm, kCalidIconXpm, kCvnIconXpm}) {
        images_->Add(wxBitmap(xpm));
    }
    // SetImageList leaves ownership with the caller, unlike AssignImageList, so images_ has to
    // live as long as the tree uses it.
    moduleTree_->SetImageList(images_.get());
    // Both Build methods fill grids that CreateControls has made, so they cannot run before it.
    BuildConnectionSettingsGrid();
    BuildAuxInputSettingsGrid();
    // Only binds the ticks to OnTimer through the event table; the timer does not run until
    // OnConnected starts it.
    timer_.SetOwner(this, ID_TIMER);
    return true;
}

// Makes the controls and stores the pointers the other methods work with. The tree and both
// choices stay empty until UpdateModuleTree runs, and the grids get their rows from the Build
// methods.
void ConnectionInfoFrame::CreateControls() {
    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(frameSizer);
    panel_ = new wxScrolledWindow(this, ID_PANEL, wxDefaultPosition, wxDefaultSize,
                                  wxVSCROLL | wxHSCROLL | wxSUNKEN_BORDER, "panel");
    // A scrolled window does not scroll until it has a rate above zero; one pixel per step gives
    // the finest movement.
    panel_->SetScrollRate(1, 1);
    frameSizer->Add(panel_, 1, wxEXPAND);
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    panel_->SetSizer(top);

    wxStaticBoxSizer* operations = new wxStaticBoxSizer(
        new wxStaticBox(panel_, wxID_STATIC, _("Connection Operations")), wxVERTICAL);
    top->Add(operations, 0, wxEXPAND | wxALL, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    operations->Add(buttons, 0, wxALL, 5);
    buttons->Add(new wxButton(panel_, ID_CONNECT, _("&Connect")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(panel_, ID_DISCONNECT, _("&Disconnect")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxStaticBoxSizer* information = new wxStaticBoxSizer(
        new wxStaticBox(panel_, wxID_STATIC, _("OBD-II Information")), wxVERTICAL);
    top->Add(information, 0, wxEXPAND | wxALL, 5);
    wxBoxSizer* informationRow = new wxBoxSizer(wxHORIZONTAL);
    information->Add(informationRow, 0, wxEXPAND | wxALL, 5);
    // Two columns, label and control. Column indexes start at 0, so growable column 1 is the one
    // with the controls, and it takes all extra width.
    wxFlexGridSizer* rows = new wxFlexGridSizer(2);
    rows->AddGrowableCol(1);
    informationRow->Add(rows, 1, wxEXPAND | wxALL, 5);
    const int labelFlags = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL;
    rows->Add(new wxStaticText(panel_, wxID_STATIC, _("On-Board Modules:")), 0, labelFlags, 5);
    wxBoxSizer* treeRow = new wxBoxSizer(wxHORIZONTAL);
    rows->Add(treeRow, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The root is hidden, so the modules appear as the top level, while the tree control still
    // gets the single root it requires.
    moduleTree_ =
        new wxTreeCtrl(panel_, ID_MODULE_TREE, wxDefaultPosition, wxSize(100, 100),
                       wxTR_HIDE_ROOT | wxTR_LINES_AT_ROOT | wxTR_HAS_BUTTONS | wxBORDER_SUNKEN);
    treeRow->Add(moduleTree_, 1, wxEXPAND | wxALL, 5);
    treeRow->Add(new wxButton(panel_, ID_DETECT_MODULES, _("Detect Modules")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    rows->Add(new wxStaticText(panel_, wxID_STATIC, _("Primary ECU:")), 0, labelFlags, 5);
    primaryEcu_ = new wxChoice(panel_, ID_PRIMARY_ECU);
    rows->Add(primaryEcu_, 0, wxEXPAND | wxALL, 5);
    rows->Add(new wxStaticText(panel_, wxID_STATIC, _("Diagnostic System:")), 0, labelFlags, 5);
    systems_ = new wxChoice(panel_, ID_DIAGNOSTIC_SYSTEM);
    rows->Add(systems_, 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* grids = new wxBoxSizer(wxHORIZONTAL);
    top->Add(grids, 1, wxEXPAND);
    const long gridStyle = wxPG_SPLITTER_AUTO_CENTER | wxBORDER_SIMPLE;
    // The two grids share one layout, so the table holds just what differs, with the address of
    // the member that receives the new grid. wxTRANSLATE only marks a caption for the message
    // catalogue; wxGetTranslation looks it up when the box is made.
    const struct {
        const char* caption;
        int id;
        wxSize size;
        wxPropertyGrid** grid;
    } boxes[] = {
        {wxTRANSLATE("OBD-II Connection Settings"), ID_CONNECTION_GRID, wxSize(350, 200),
         &connectionGrid_},
        {wxTRANSLATE("Aux. Input Settings"), ID_AUX_INPUT_GRID, wxSize(250, 170), &auxGrid_},
    };
    for (const auto& box : boxes) {
        wxStaticBoxSizer* group = new wxStaticBoxSizer(
            new wxStaticBox(panel_, wxID_STATIC, wxGetTranslation(box.caption)), wxVERTICAL);
        grids->Add(group, 1, wxEXPAND | wxALL, 5);
        wxBoxSizer* inner = new wxBoxSizer(wxVERTICAL);
        group->Add(inner, 1, wxEXPAND | wxALL, 5);
        *box.grid = new wxPropertyGrid(panel_, box.id, wxDefaultPosition, box.size, gridStyle);
        (*box.grid)->SetMinSize(box.size);
        inner->Add(*box.grid, 1, wxEXPAND | wxFIXED_MINSIZE);
    }
    // Sets the scrollable area from the sizer's needs without resizing the panel, so scroll bars
    // appear when the window is smaller than its content.
    panel_->FitInside();
}

// Adds the rows once; later refreshes find them by name. The names are therefore shared with
// kConnectionEditableRows, UpdateConnectionSettings and OnConnectionSettingChanged, and renaming
// one means changing it in all of them. The labels are translated and must not be used for lookup.
void ConnectionInfoFrame::BuildConnectionSettingsGrid() {
    wxPropertyGrid* grid = connectionGrid_;
    grid->Append(new wxPropertyCategory(_("OBD-II Connection Info"), "ObdiiConnectionInfo"));
    grid->Append(ReadOnlyRow(_("Connected"), "Connected", _("No")));
    grid->Append(ReadOnlyRow(_("Duration"), "Duration", "00:00:00"));
    grid->Append(ReadOnlyRow(_("Port"), "Port", _("N/A")));
    grid->Append(ReadOnlyRow(_("Diagnostic Protocol"), "DiagnosticProtocol", _("N/A")));
    // These rows only report, so they are disabled here for good; EnableRows never gets their
    // names.
    for (const char* row : {"Connected", "Duration", "Port", "DiagnosticProtocol"}) {
        grid->EnableProperty(row, false);
    }

    GlobalSettings* settings = GetGlobalSettings();
    grid->Append(new wxPropertyCategory(_("OBD-II Interface"), "ObdiiInterface"));
    // Without global settings the row starts with the automatic port.
    const wxString port = settings != nullptr ? settings->GetObdiiInterfacePort() : "AUTO";
    // The empty wxArrayInt lets each choice take its position as value. The last argument is the
    // initial text, which may be a typed port that is not among the choices.
    grid->Append(new wxEditEnumProperty(_("Interface Port"), "ObdiiInterfacePort",
                                        InterfacePortChoices(), wxArrayInt(),
                                        InterfacePortRowText(port)));
    grid->Append(
        new wxEnumProperty(_("Interface Type"), "InterfaceType", GetEditionInterfaceNames()));
    // Without settings, or with a type this edition does not list, the row keeps its initial
    // entry.
    if (settings != nullptr) {
        SetEnumText(grid, "InterfaceType",
                    GetEditionInterfaceDisplayName(settings->GetObdiiInterfaceType()));
    }

    grid->Append(new wxPropertyCategory(_("OBD-II Settings"), "ObdiiSettings"));
    // The starting values 3000, 200 and false equal the defaults of ConnectionGridRows;
    // UpdateConnectionSettings replaces them with the vehicle's.
    grid->Append(new wxUIntProperty(_("ISO/KWP Keep Alive Interval (milliseconds)"),
                                    "IsoKwpKeepAliveInterval", 3000));
    grid->Append(new wxUIntProperty(_("OBD-II Response Timeout (milliseconds)"),
                                    "ObdiiResponseTimeout", 200));
    grid->Append(new wxBoolProperty(_("Disable OBD-II Mode $09 Support"),
                                    "DisableObdiiMode09Support", false));
    // Reaches only the properties already in the grid, so it has to come after the last Append.
    grid->SetPropertyAttributeAll(wxPG_BOOL_USE_CHECKBOX, true);
    grid->Refresh();
}

void ConnectionInfoFrame::BuildAuxInputSettingsGrid() {
    wxPropertyGrid* grid = auxGrid_;
    grid->Append(new wxPropertyCategory(_("Aux. Input 1"), "AuxInput1"));
    grid->Append(ReadOnlyRow(_("Connected"), "Connected1", _("No")));
    grid->EnableProperty("Connected1", false);
    // Starts as "None", which stays if there are no global settings to read.
    grid->Append(
        new wxEditEnumProperty(_("Port"), "Port1", AuxPortChoices(), wxArrayInt(), _("None")));
    grid->Append(new wxEnumProperty(_("Type"), "Type1", AuxInputTypeChoices()));
    if (GlobalSettings* settings = GetGlobalSettings()) {
        SetEditEnumText(grid, "Port1", AuxPortRowText(settings->GetAuxInput1Port()));
        SetEnumText(grid, "Type1", AuxInputTypeDisplayName(settings->GetAuxInput1Type()));
    }
    // Like the call for the connection grid, it must follow the rows it applies to.
    grid->SetPropertyAttributeAll(wxPG_BOOL_USE_CHECKBOX, true);
    grid->Refresh();
}

void ConnectionInfoFrame::SetVehicleManagerProvider(VehicleManagerProvider provider) {
    g_managerProvider = provider;
}

// The frame's own manager wins; otherwise the provider is asked at each call, so nothing is cached
// and a manager that appears later is picked up. The result is null when there is neither, and
// callers have to check it.
VehicleManager* ConnectionInfoFrame::Manager() const {
    if (manager_ != nullptr) return manager_;
    return g_managerProvider != nullptr ? g_managerProvider() : nullptr;
}

// The document in the manager's context takes precedence over the global one. UpdateModuleTree
// checks the result for null.
VehicleModuleInfoXml* ConnectionInfoFrame::ModuleDocument() const {
    VehicleManager* manager = Manager();
    if (manager != nullptr && manager->GetContext().moduleInfo != nullptr) {
        return manager->GetContext().moduleInfo;
    }
    return GetVehicleModuleInfo();
}

int32_t ConnectionInfoFrame::SelectedKey() const {
    VehicleManager* manager = Manager();
    return manager != nullptr ? manager->GetSelectedVehicleKey() : kNoVehicleKey;
}

// The grids are refreshed in any case, the module tree only on request. The timer and the
// connection events pass false, because rebuilding the tree each second would throw away the
// user's selection and opened branches.
void ConnectionInfoFrame::UpdateTab(bool modules) {
    if (modules) UpdateModuleTree();
    UpdateConnectionSettings();
    UpdateAuxInputSettings();
}

void ConnectionInfoFrame::UpdateModuleTree() {
    // Stands in when there is no document, so the same code then clears the old contents instead
    // of leaving a previous vehicle's modules on show.
    VehicleModuleInfoXml empty;
    VehicleModuleInfoXml* document = ModuleDocument();
    if (document == nullptr) document = &empty;

    // Holds back repainting while the items are deleted and added again, which would flicker; the
    // Thaw below must match it.
    moduleTree_->Freeze();
    moduleTree_->DeleteAllItems();
    const wxTreeItemId root = moduleTree_->AddRoot("");
    for (const ModuleTreeModule& module : BuildModuleTree(*document)) {
        const wxTreeItemId item = moduleTree_->AppendItem(root, module.label, kModuleImage);
        for (const ModuleTreeItem& data : module.items) {
            moduleTree_->AppendItem(item, data.label, data.image);
        }
    }
    moduleTree_->Thaw();
    moduleTree_->Refresh();

    primaryEcu_->Clear();
    VehicleManager* manager = Manager();
    // Address 0 is passed when there is no manager to read the primary ECU from.
    const uint32_t primary =
        manager != nullptr ? ReadPrimaryEcuAddress(*manager, SelectedKey()) : 0;
    const PrimaryEcuEntries entries = BuildPrimaryEcuEntries(*document, primary);
    // Labels and addresses are parallel lists: entry i of one belongs to entry i of the other.
    for (size_t i = 0; i < entries.addresses.size(); ++i) {
        // The address is kept in the entry's client data as a plain number, not as a pointer to
        // memory, so nothing has to be freed. OnPrimaryEcuChanged reads it back from there and
        // need not parse the label.
        primaryEcu_->Append(entries.labels[i], wxUIntToPtr(entries.addresses[i]));
    }
    // A negative index means that no entry is the primary one, and the choice then stays without a
    // selection.
    if (entries.selected >= 0) primaryEcu_->SetSelection(entries.selected);

    FillDiagnosticSystemChoice(systems_, manager);
}

// Runs on every timer tick while connected, and on connect and disconnect. SetPropertyValue raises
// no changed event, so filling the rows here does not lead back into OnConnectionSettingChanged
// and store them again.
void ConnectionInfoFrame::UpdateConnectionSettings() {
    wxPropertyGrid* grid = connectionGrid_;
    // Without a manager the rows show the default values of this structure.
    VehicleGridValues values;
    if (VehicleManager* manager = Manager())
        values = ReadVehicleGridValues(*manager, SelectedKey());
    const bool connected = IsObdiiConnected();
    if (connected) {
        grid->SetPropertyValue("Connected", _("Yes"));
        // The count comes from the ticks in OnTimer, so this method shows the duration but does
        // not advance it.
        grid->SetPropertyValue("Duration", FormatConnectedDuration(connectedSeconds_));
        grid->SetPropertyValue("Port", InfoFrameFromBase(GetConnectedPortName()));
        grid->SetPropertyValue("DiagnosticProtocol", GetProtocolName());
        SetStatusBarText(ConnectionStatusText(true, InfoFrameFromBase(GetDiagnosticSystemName())));
    } else {
        grid->SetPropertyValue("Connected", _("No"));
        grid->SetPropertyValue("Duration", "00:00:00");
        grid->SetPropertyValue("Port", _("N/A"));
        grid->SetPropertyValue("DiagnosticProtocol", GetProtocolName());
        SetStatusBarText(ConnectionStatusText(false, wxString()));
        // Devices plugged in since the last refresh are offered too.
        if (wxPGProperty* port = grid->GetPropertyByName("ObdiiInterfacePort")) {
            // Done only while disconnected, when the row can be edited. It precedes the
            // SetEditEnumText call below, so the stored port is put back into the row after its
            // list was replaced.
            wxPGChoices choices(InterfacePortChoices());
            port->SetChoices(choices);
        }
    }
    if (GlobalSettings* settings = GetGlobalSettings()) {
        SetEditEnumText(grid, "ObdiiInterfacePort",
                        InterfacePortRowText(settings->GetObdiiInterfacePort()));
        SetEnumText(grid, "InterfaceType",
                    GetEditionInterfaceDisplayName(settings->GetObdiiInterfaceType()));
    }
    grid->SetPropertyValue("IsoKwpKeepAliveInterval",
                           static_cast<long>(values.isoKwpKeepAliveInterval));
    grid->SetPropertyValue("ObdiiResponseTimeout", static_cast<long>(values.obdiiResponseTimeout));
    grid->SetPropertyValue("DisableObdiiMode09Support", values.disableMode09Support);
    // The settings are locked during a connection and open again after it; the check in EnableRows
    // makes this cheap on each tick.
    EnableRows(grid, kConnectionEditableRows, !connected);
    grid->Refresh();
}

// Follows the pattern of UpdateConnectionSettings. Connected1 reports the auxiliary input itself,
// but the port and type rows are locked by the OBD-II connection, so they can be locked while
// Connected1 says "No".
void ConnectionInfoFrame::UpdateAuxInputSettings() {
    wxPropertyGrid* grid = auxGrid_;
    grid->SetPropertyValue("Connected1", IsAuxInputConnected() ? _("Yes") : _("No"));
    const bool connected = IsObdiiConnected();
    if (!connected) {
        if (wxPGProperty* port = grid->GetPropertyByName("Port1")) {
            wxPGChoices choices(AuxPortChoices());
            port->SetChoices(choices);
        }
    }
    if (GlobalSettings* settings = GetGlobalSettings()) {
        SetEditEnumText(grid, "Port1", AuxPortRowText(settings->GetAuxInput1Port()));
        SetEnumText(grid, "Type1", AuxInputTypeDisplayName(settings->GetAuxInput1Type()));
    }
    EnableRows(grid, kAuxEditableRows, !connected);
    grid->Refresh();
}

void ConnectionInfoFrame::OnConnected() {
    // Reset before UpdateTab, so the first refresh shows a duration of zero and not the end of the
    // last connection.
    connectedSeconds_ = 0;
    timer_.Start(1000, wxTIMER_CONTINUOUS);
    UpdateTab(false);
}

void ConnectionInfoFrame::OnDisconnected() {
    connectedSeconds_ = 0;
    // The timer stops before the refresh, which then fills the rows with their disconnected texts
    // and unlocks the editable ones.
    timer_.Stop();
    UpdateTab(false);
}

// Sends the command as if it had been picked from the frame's menu, so buttons and menu share one
// handler. ProcessEvent is synchronous: the handler has finished when this returns. Without a
// parent frame nothing happens.
void ConnectionInfoFrame::SendFrameCommand(int commandId) {
    wxFrame* frame = GetMDIParentFrame();
    if (frame == nullptr) return;
    wxCommandEvent command(wxEVT_MENU, commandId);
    command.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(command);
}

void ConnectionInfoFrame::SetStatusBarText(const wxString& text) {
    wxFrame* frame = GetMDIParentFrame();
    wxStatusBar* bar = frame != nullptr ? frame->GetStatusBar() : nullptr;
    // Field indexes start at 0, so the count must be greater than the index: field 1, for example,
    // needs at least two fields. A smaller status bar is left alone.
    if (bar != nullptr && bar->GetFieldsCount() > kStatusField) {
        bar->SetStatusText(text, kStatusField);
    }
}

void ConnectionInfoFrame::ShowInfo(const wxString& text) {
    wxWindow* parent = GetMDIParentFrame();
    // The box is modal, so the calling handler waits here until the user closes it.
    wxMessageBox(text, _("Info"), wxOK | wxCENTRE, parent != nullptr ? parent : this);
}

void ConnectionInfoFrame::OnConnect(wxCommandEvent&) { SendFrameCommand(kConnectMenuCommand); }

// wxWidgets asks again as the interface updates, so the button follows the connection state
// without a call from OnConnected or OnDisconnected.
void ConnectionInfoFrame::OnUpdateConnect(wxUpdateUIEvent& event) {
    event.Enable(!IsObdiiConnected());
}

void ConnectionInfoFrame::OnDisconnect(wxCommandEvent&) {
    SendFrameCommand(kDisconnectMenuCommand);
}

void ConnectionInfoFrame::OnUpdateDisconnect(wxUpdateUIEvent& event) {
    event.Enable(IsObdiiConnected());
}

void ConnectionInfoFrame::OnDetectModules(wxCommandEvent&) { PostModuleInfoToWorker(Manager()); }

void ConnectionInfoFrame::OnUpdateDetectModules(wxUpdateUIEvent& event) {
    // Needs an open connection and no logging in progress; either condition alone leaves the
    // button disabled.
    event.Enable(IsObdiiConnected() && !IsLoggingActive());
}

void ConnectionInfoFrame::OnPrimaryEcuChanged(wxCommandEvent&) {
    const int selected = primaryEcu_->GetSelection();
    // Without a selection there is no entry to take client data from.
    if (selected == wxNOT_FOUND) return;
    const uint32_t address = static_cast<uint32_t>(
        wxPtrToUInt(primaryEcu_->GetClientData(static_cast<unsigned int>(selected))));
    if (VehicleManager* manager = Manager()) {
        // The address is stored before the settings are applied, so that the manager works with
        // the new one.
        manager->SetPrimaryEcuAddress(static_cast<uint32_t>(SelectedKey()), address);
        manager->ApplyVehicleConnectionSettings();
    }
    // The change is saved in either case; the message appears only while a connection made with
    // the earlier address is open.
    if (IsObdiiConnected()) {
        ShowInfo(_("You have just set the primary ECU address.\nFor this change to take effect you "
                   "will need to reconnect to the vehicle."));
    }
}

void ConnectionInfoFrame::OnDiagnosticSystemChanged(wxCommandEvent&) {
    // The id comes from the selected entry and is empty without a selection. Unlike the primary
    // ECU, no ApplyVehicleConnectionSettings call follows: MakeOpenConnectionCommand reads the
    // default system when the next connection is opened.
    if (VehicleManager* manager = Manager()) {
        manager->SetDefaultDiagnosticSystem(
            static_cast<uint32_t>(SelectedKey()),
            BaseString(SelectedDiagnosticSystemId(systems_).utf8_str()));
    }
    if (IsObdiiConnected()) {
        ShowInfo(
            _("You have just changed the diagnostic system.\nFor this change to take effect you "
              "will need to reconnect to the vehicle."));
    }
}

void ConnectionInfoFrame::OnTimer(wxTimerEvent&) {
    // Each tick stands for one second: after 65 ticks UpdateConnectionSettings formats a count of
    // 65. The count has to rise before the refresh, or the row would lag one second behind.
    ++connectedSeconds_;
    UpdateTab(false);
}

// Works in two steps: first the edited number is brought into its range in the grid itself, then
// all rows are read back and stored together. Reading after the clamp makes sure that the stored
// value and the shown one are the same.
void ConnectionInfoFrame::OnConnectionSettingChanged(wxPropertyGridEvent& event) {
    wxPropertyGrid* grid = connectionGrid_;
    const wxString name = event.GetPropertyName();
    if (name == "IsoKwpKeepAliveInterval") {
        // Writing the row this way sends no further changed event, so the handler does not call
        // itself.
        grid->SetPropertyValue(name, static_cast<long>(ClampKeepAliveInterval(
                                         grid->GetPropertyValue(name).GetLongLong().GetValue())));
    } else if (name == "ObdiiResponseTimeout") {
        grid->SetPropertyValue(name, static_cast<long>(ClampResponseTimeout(
                                         grid->GetPropertyValue(name).GetLongLong().GetValue())));
    }
    ConnectionGridRows rows;
    // Taken as shown text, not as an index, since the port may have been typed;
    // StoreConnectionGridRows turns both texts into keys.
    rows.interfacePort = grid->GetPropertyValueAsString("ObdiiInterfacePort");
    rows.interfaceType = grid->GetPropertyValueAsString("InterfaceType");
    rows.isoKwpKeepAliveInterval = static_cast<uint32_t>(
        grid->GetPropertyValue("IsoKwpKeepAliveInterval").GetLongLong().GetValue());
    rows.obdiiResponseTimeout = static_cast<uint32_t>(
        grid->GetPropertyValue("ObdiiResponseTimeout").GetLongLong().GetValue());
    rows.disableMode09Support = grid->GetPropertyValueAsBool("DisableObdiiMode09Support");
    // A null settings object or manager is accepted: the part that belongs to it is then not
    // stored.
    StoreConnectionGridRows(rows, GetGlobalSettings(), Manager());
}

void ConnectionInfoFrame::OnAuxInputSettingChanged(wxPropertyGridEvent&) {
    // Both rows are stored whichever was edited. These are global settings, so no vehicle manager
    // is involved here.
    StoreAuxInputRows(auxGrid_->GetPropertyValueAsString("Port1"),
                      auxGrid_->GetPropertyValueAsString("Type1"), GetGlobalSettings());
}
