/*
 * Builds the application's main MDI window and acts as the hub its tabs, console, playback and
 * configuration code go through. Construction publishes the frame and its members through global
 * accessors, then creates menus, bars and tabs before handing them to the pane manager and
 * restoring the saved geometry. Fixed tabs live as long as the frame and are only taken out of the
 * notebook when closed, while dynamic tabs are destroyed and belong to the configuration. Once the
 * window is on the screen, a timer-driven settle loop brings it to its saved placement and then
 * runs one pending action. Idle events drive log playback.
 */
#include "mainframe/kestrix_frame.h"

#include <algorithm>

#include <wx/aui/auibook.h>
#include <wx/cmndata.h>
#include <wx/helpbase.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "app/child_frame.h"
#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/main_frame_rules.h"
#include "app/core/obdii_worker.h"
#include "app/core/status_scope.h"
#include "mainframe/frame_on_screen.h"
#include "mainframe/frame_prompts.h"
#include "mainframe/kestrix_app.h"
#include "mainframe/placeholder_tabs.h"
#include "app/status_bar.h"
#include "dashboards/dashboard_frame.h"
#include "app/status_dialog.h"
#include "base/clock.h"
#include "diagnostics/core/vehicle_owner_records.h"
#include "logging/data_view_frame.h"
#include "logging/data_view_overlay.h"
#include "logging/log_file_control_panel.h"
#include "resources/builtin_images.h"
#include "settings/config/plugin_manager_rules.h"
#include "settings/core/edition_profile.h"
#include "settings/profile_window.h"
#include "settings/core/global_settings.h"
#include "session/vehicle_manager.h"
#include "settings/edition_pictures.h"
#include "tools/alerts/alerts_frame.h"
#include "tools/core/alerts_list.h"
#include "tools/console/console_frame.h"
#include "vector/gaugix_frame.h"

wxIMPLEMENT_CLASS(KestrixFrame, wxAuiMDIParentFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(KestrixFrame, wxAuiMDIParentFrame)
    EVT_CLOSE(KestrixFrame::OnClose)
    EVT_SIZE(KestrixFrame::OnSize)
    EVT_MOVE(KestrixFrame::OnMove)
    EVT_ERASE_BACKGROUND(KestrixFrame::OnEraseBackground)
    EVT_IDLE(KestrixFrame::OnIdle)
    EVT_AUINOTEBOOK_ALLOW_DND(wxID_ANY, KestrixFrame::OnNotebookAllowDnd)
wxEND_EVENT_TABLE();
// clang-format on

namespace {

// This and the reverse conversion below copy the four fields unscaled and unclipped, so a
// rectangle survives the trip through the placement rules unchanged.
ScreenRect KestrixScreenRect(const wxRect& rect) {
    return ScreenRect(rect.x, rect.y, rect.width, rect.height);
}

wxRect KestrixWxRect(const ScreenRect& rect) {
    return wxRect(rect.X, rect.Y, rect.Width, rect.Height);
}

}  // namespace

// Null when no main frame is registered or when the registered one is of another class, so callers
// have to check the result.
KestrixFrame* GetKestrixFrame() { return dynamic_cast<KestrixFrame*>(GetMainFrame()); }

// The base class is default constructed here and its window is created later, in CreateFrame. The
// globals are set first because the tabs are built inside that call and may look up the frame, the
// log file or the vehicle tables. configurationFile_ receives the address of
// configurationPrompts_, so the prompts have to be declared before it in the class.
KestrixFrame::KestrixFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxPoint& position, const wxSize& size, long style)
    : configurationPrompts_(this), configurationFile_(this, &configurationPrompts_) {
    SetMainFrame(this);
    if (KestrixApp* app = dynamic_cast<KestrixApp*>(wxTheApp)) app->SetFrame(this);
    SetCurrentLogFile(&logFileManager_.GetLogFile());
    InstallLogFileHost();
    SetVehicleModuleInfo(&vehicleModuleInfo_);
    SetVehiclePidInfo(&vehiclePidInfo_);
    // Prompts() falls back to this object and CloseTab already runs while the tabs are being
    // created, so it has to exist before CreateFrame.
    windowPrompts_ = std::make_unique<WindowFramePrompts>(this);
    InitPageSetup();
    CreateFrame(parent, id, title, position, size, style);
}

// Teardown runs in the reverse sense: the global pointers are withdrawn first, so code that runs
// while the tabs die no longer finds a half-destroyed frame through them.
KestrixFrame::~KestrixFrame() {
    SetMainFrame(nullptr);
    SetConsoleView(nullptr);
    SetStatusList(nullptr);
    // Cleared only when the global still points at this frame's own log. A log registered by
    // someone else in the meantime stays in place. The two vehicle tables below follow the same
    // rule.
    if (GetCurrentLogFile() == &logFileManager_.GetLogFile()) SetCurrentLogFile(nullptr);
    RemoveLogFileHost();
    if (::GetVehicleModuleInfo() == &vehicleModuleInfo_) SetVehicleModuleInfo(nullptr);
    if (::GetVehiclePidInfo() == &vehiclePidInfo_) SetVehiclePidInfo(nullptr);
    // The loop walks the addresses of the two members, so setting the entry to null after the
    // delete clears the member itself and not a copy.
    for (wxHelpControllerBase** help : {&userHelp_, &scriptApiHelp_}) {
        if (*help) {
            (*help)->Quit();
            delete *help;
            *help = nullptr;
        }
    }
    pageSetupData_.reset();
    delete vehicleManager_;
    vehicleManager_ = nullptr;
    // wxAUI requires UnInit before the managed window goes away, because the manager has hooked
    // itself into the frame's event handling.
    paneManager_.UnInit();
    // A child frame's destructor asks the notebook for its page: every tab goes while the
    // notebook is whole (a frame destroyed without its close, or a tab the frame never listed).
    DestroyTabs();
    if (wxAuiMDIClientWindow* client = GetClientWindow()) {
        // Deleting a child window removes it from its parent's child list, so the loop runs over a
        // copy of that list.
        std::vector<wxWindow*> children(client->GetChildren().begin(), client->GetChildren().end());
        for (wxWindow* child : children) {
            if (wxDynamicCast(child, wxAuiMDIChildFrame)) delete child;
        }
    }
}

// The order matters: the feature filter and the panes need the menus, bars and tabs that
// CreateMenus builds, and the saved geometry is applied after Centre so that it wins over the
// centred default.
void KestrixFrame::CreateFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style) {
    wxAuiMDIParentFrame::Create(parent, id, title, position, size, style, "frame");
    // The notebook's own close button goes through the tab rules.
    GetNotebook()->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &KestrixFrame::OnNotebookPageClose, this);
    CreateMenus();

    SetIcon(LoadIconFromArchive("kestrix16x16.png", wxBITMAP_TYPE_PNG));
    Centre(wxBOTH);
    // The icon loaded above stays in use when the edition brings no icons of its own.
    const wxIconBundle icons = GetEditionIconBundle();
    if (!icons.IsEmpty()) SetIcons(icons);

    RemoveDisabledFeatureItems();

    CreatePanes();
    // First of two passes: it applies size or maximized state only. Full screen is left to a later
    // call with true.
    RestoreWindowPlacement(false);
    RegisterEngineLogCallbacks();
    SetDebugLevel1();
    CheckDebugLevelItem();
    SetTitle(GetEditionApplicationTitle());
    SetConsoleView(this);
    BindNotificationHandlers();
}

// Also creates the status dialog, both toolbars, the status bar, the data control panel and the
// tabs. The tabs come last, so the other parts already exist when their constructors run.
void KestrixFrame::CreateMenus() {
    statusDialog_ = new StatusDialog(this, wxID_ANY, _("Status"), wxDefaultPosition, wxDefaultSize,
                                     wxCAPTION | wxSYSTEM_MENU);
    SetStatusList(&statusDialog_->GetStatusList());

    CreateMenuBar();
    CreateMainToolbar();

    statusBar_ = new KestrixStatusBar(this, kStatusBarId,
                                      wxST_SIZEGRIP | wxFULL_REPAINT_ON_RESIZE | wxNO_BORDER |
                                          wxCLIP_CHILDREN | wxCLIP_SIBLINGS);
    // Negative widths are proportional shares in wxWidgets. They add up to 40 here, so 800 pixels
    // of field space are split into about 260, 220, 160 and 160.
    const int widths[] = {-13, -11, -8, -8};
    statusBar_->SetFieldsCount(4, widths);
    SetStatusBar(statusBar_);

    dataControlPanel_ =
        new LogFileControlPanel(this, LogFileControlPanel::kPanelId, wxDefaultPosition,
                                wxSize(100, 80),
                                wxSUNKEN_BORDER | wxTAB_TRAVERSAL | wxCLIP_CHILDREN);
    // Changes made through the panel are reported to the log file manager, whose modified state
    // UpdateTitle reads.
    dataControlPanel_->SetLogModifiedSink(&logFileManager_);

    CreateFullScreenToolbar();
    BindCommandHandlers();
    CreateTabs();
}

void KestrixFrame::CheckDebugLevelItem() {
    wxMenuBar* bar = GetMenuBar();
    // The item is looked up first because wxMenuBar::Check asserts on an unknown id, and
    // RemoveDisabledFeatureItems has already run by this point.
    if (bar && bar->FindItem(kDebugLevel1CommandId)) bar->Check(kDebugLevel1CommandId, true);
}

// Registers the notebook as the centre pane with the panel and toolbars around it. Each optional
// part is tested for null, and nothing is laid out until Update at the end.
void KestrixFrame::CreatePanes() {
    paneManager_.SetManagedWindow(this);
    wxAuiNotebook* notebook = GetNotebook();
    // Tabs may be moved and split by the user, so a page's index says nothing about which tab it
    // is. The code below finds pages by window pointer.
    notebook->SetWindowStyleFlag(wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE |
                                 wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_WINDOWLIST_BUTTON |
                                 wxAUI_NB_CLOSE_BUTTON | wxNO_BORDER);
    notebook->Refresh();
    paneManager_.AddPane(notebook, wxAuiPaneInfo().Centre().Layer(0).CaptionVisible(false));
    if (dataControlPanel_) {
        paneManager_.AddPane(dataControlPanel_,
                             wxAuiPaneInfo().Caption(_("Data Control Panel")).Bottom().Layer(1));
    }
    if (mainToolbar_) {
        // The pane manager alone places the toolbar.
        SetToolBar(nullptr);
        paneManager_.AddPane(mainToolbar_,
                             wxAuiPaneInfo().Caption(_("Toolbar")).ToolbarPane().Top().Layer(10));
    }
    if (fullScreenToolbar_) {
        // Added hidden and without close button, gripper or floating, so the user can neither drag
        // it away nor dismiss it.
        paneManager_.AddPane(fullScreenToolbar_, wxAuiPaneInfo()
                                                     .Caption(_("Full Screen Toolbar"))
                                                     .ToolbarPane()
                                                     .Top()
                                                     .Layer(10)
                                                     .CloseButton(false)
                                                     .Floatable(false)
                                                     .Movable(false)
                                                     .Gripper(false)
                                                     .Hide());
    }
    paneManager_.Update();
}

void KestrixFrame::CreateTabs() {
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const FixedTabDef* table = GetFixedTabTable();
    // Each tab is stored twice: in fixedTabs_ under its enum value for direct lookup, and in
    // fixedTabList_ in table order for loops over the tabs.
    for (int i = 0; i < kFixedTabCount; ++i) {
        const FixedTabDef& def = table[i];
        KestrixChildFrame* tab =
            def.Factory(this, def.WindowId, wxGetTranslation(def.Title), def.Size);
        fixedTabs_[def.Tab] = tab;
        fixedTabList_.push_back(tab);
        tab->SetBackgroundColour(background);
    }
    size_t count = 0;
    const FixedTab* closed = GetInitiallyClosedTabs(count);
    // Tabs that start closed are still created, then taken out of the notebook again. They exist
    // from the beginning, keep receiving notifications and can be reopened by ActivateTab.
    for (size_t i = 0; i < count; ++i) CloseTab(fixedTabs_[closed[i]], false);
    ShowDiagnosticsStartPage();
    profileWindow_ = new ProfileWindow(
        this, ProfileWindow::kFrameId, _("Profile Window"), wxDefaultPosition, wxDefaultSize,
        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT);
    profileWindow_->Hide();
}

// Can be called again without harm, since the entries are set to null and both lists are emptied.
void KestrixFrame::DestroyTabs() {
    for (KestrixChildFrame*& tab : fixedTabs_) {
        delete tab;
        tab = nullptr;
    }
    fixedTabList_.clear();
    std::vector<KestrixChildFrame*> dynamic;
    // The list is swapped out before the deletes because a dying tab's destroy handler calls
    // ForgetDynamicTab, which would otherwise erase from the vector this loop is walking.
    dynamic.swap(dynamicTabs_);
    for (KestrixChildFrame* tab : dynamic) delete tab;
}

// The frame does not own the object, so the caller keeps it alive while it is set. Null brings
// back the frame's own window prompts.
void KestrixFrame::SetPrompts(FramePrompts* prompts) { prompts_ = prompts; }

FramePrompts& KestrixFrame::Prompts() { return prompts_ ? *prompts_ : *windowPrompts_; }

bool KestrixFrame::IsStartPage(const wxWindow* tab) const {
    if (tab == nullptr) return false;
    if (mainStartPage_ != nullptr && tab == mainStartPage_) return true;
    // Relies on the start tabs having consecutive enum values from the diagnostics one to the
    // settings one. A tab inserted between them would become impossible to close.
    for (int i = kDiagnosticsStartTab; i <= kSettingsStartTab; ++i) {
        if (fixedTabs_[i] != nullptr && tab == fixedTabs_[i]) return true;
    }
    return false;
}

bool KestrixFrame::IsDynamicTab(const wxWindow* tab) const {
    return std::find(dynamicTabs_.begin(), dynamicTabs_.end(), tab) != dynamicTabs_.end();
}

// Also the way to reopen a closed fixed tab: if the window has no page, one is added under its
// title before it is selected. Windows that are not MDI children are ignored.
void KestrixFrame::ActivateTab(wxWindow* tab) {
    if (tab == nullptr) return;
    wxAuiNotebook* notebook = GetNotebook();
    int index = notebook->GetPageIndex(tab);
    if (index == wxNOT_FOUND) {
        wxAuiMDIChildFrame* child = dynamic_cast<wxAuiMDIChildFrame*>(tab);
        if (child == nullptr) return;
        notebook->AddPage(child, child->GetTitle(), false);
        index = notebook->GetPageIndex(tab);
        if (index == wxNOT_FOUND) return;
    }
    notebook->SetSelection(index);
    tab->SetFocus();
    // Runs after the selection is made, so the modal question appears over the Data View tab it
    // concerns.
    if (tab == fixedTabs_[kDataViewTab]) OfferDataViewPrompt();
}

void KestrixFrame::OfferDataViewPrompt() {
    auto* dataView = dynamic_cast<DataViewFrame*>(fixedTabs_[kDataViewTab]);
    if (dataView == nullptr ||
        !ShouldOfferDataViewPrompt(IsObdiiConnected(), IsLoggingActive(),
                                   static_cast<size_t>(dataView->GetRowCount())))
        return;
    DataViewPromptDialog prompt;
    prompt.Create(this, DataViewPromptDialog::kDialogId, _("Data View"), wxDefaultPosition,
                  wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
    // Monitoring and recording go through the menu commands, so they take the same path as a
    // user's choice from the menu. Selecting PIDs activates a different tab, so the prompt does
    // not call itself again. A dismissed dialog changes nothing.
    switch (prompt.ShowModal()) {
        case DataViewPromptDialog::kSelectPids: ActivateTab(fixedTabs_[kPidConfigTab]); break;
        case DataViewPromptDialog::kMonitorData: ProcessMenuCommand(kCmdMonitor); break;
        case DataViewPromptDialog::kRecordData: ProcessMenuCommand(kCmdRecord); break;
        default: break;
    }
}

// Three cases: a start page is refused with an error, a dynamic tab is destroyed and marks the
// configuration modified, and a fixed tab is only removed from the notebook and hidden. The
// confirm flag matters for dynamic tabs alone.
void KestrixFrame::CloseTab(wxWindow* tab, bool confirm) {
    if (tab == nullptr) return;
    if (IsStartPage(tab)) {
        Prompts().ShowError(_("You cannot close this tab!"), _("Error"));
        return;
    }
    if (IsDynamicTab(tab)) {
        if (confirm &&
            !Prompts().AskYesNo(
                _("This operation cannot be undone. Are you sure you want to close this tab?"),
                _("Confirm"))) {
            return;
        }
        // Taken off the list before closing, so nothing that runs during the close still finds the
        // tab among the dynamic ones.
        ForgetDynamicTab(tab);
        tab->Close(true);
        configurationFile_.SetModified(true);
        return;
    }
    wxAuiNotebook* notebook = GetNotebook();
    const int index = notebook->GetPageIndex(tab);
    if (index != wxNOT_FOUND && index == notebook->GetSelection()) {
        // Selection moves to the first page before the removal. Closing selected page 3 leaves
        // page 0 active. If the closed page is itself page 0, which is possible once tabs have
        // been dragged, the old page 1 slides into its place and is selected explicitly.
        notebook->SetSelection(0);
        notebook->RemovePage(index);
        if (index == 0 && notebook->GetPageCount() > 0) notebook->SetSelection(0);
    } else if (index != wxNOT_FOUND) {
        notebook->RemovePage(index);
    }
    // RemovePage detaches the window without destroying it, so it has to be hidden or it would
    // stay visible as a loose child.
    tab->Hide();
}

void KestrixFrame::AddDynamicTab(KestrixChildFrame* tab) {
    // Ignoring duplicates also keeps a tab from getting a second destroy handler.
    if (tab == nullptr || IsDynamicTab(tab)) return;
    dynamicTabs_.push_back(tab);
    // A tab closed with force goes without asking the frame: it leaves the list as it goes.
    tab->Bind(wxEVT_DESTROY, [this, tab](wxWindowDestroyEvent& event) {
        // Destroy events travel up from child windows, so the handler would also see the tab's own
        // controls go. Only the tab itself is to leave the list.
        if (event.GetEventObject() == tab) ForgetDynamicTab(tab);
        event.Skip();
    });
    configurationFile_.SetModified(true);
}

// Unknown tabs are ignored. That is needed because a tab closed by CloseTab is forgotten there and
// again by its destroy handler. Only the pointer is compared, so the call works during
// destruction.
void KestrixFrame::ForgetDynamicTab(wxWindow* tab) {
    const auto found = std::find(dynamicTabs_.begin(), dynamicTabs_.end(), tab);
    if (found != dynamicTabs_.end()) dynamicTabs_.erase(found);
}

// Closes without asking and without marking the configuration modified, unlike CloseTab. Each pass
// removes the front entry before closing it, so the loop ends even if the window's destruction is
// delayed.
void KestrixFrame::CloseDynamicTabs() {
    while (!dynamicTabs_.empty()) {
        KestrixChildFrame* tab = dynamicTabs_.front();
        ForgetDynamicTab(tab);
        tab->Hide();
        tab->Close(true);
    }
    ShowDiagnosticsStartPage();
}

// Fixed tabs first, then dynamic ones, including fixed tabs that are currently closed. The result
// is a copy, so lists may change while a caller loops, but a callback must not destroy a tab that
// is still to be visited.
std::vector<KestrixChildFrame*> KestrixFrame::GetAllTabs() const {
    std::vector<KestrixChildFrame*> tabs;
    tabs.reserve(fixedTabList_.size() + dynamicTabs_.size());
    tabs.insert(tabs.end(), fixedTabList_.begin(), fixedTabList_.end());
    tabs.insert(tabs.end(), dynamicTabs_.begin(), dynamicTabs_.end());
    return tabs;
}

std::vector<KestrixChildFrame*> KestrixFrame::GetDynamicTabList() const { return dynamicTabs_; }

wxWindow* KestrixFrame::GetActiveTab() const {
    wxAuiNotebook* notebook = GetNotebook();
    const int selection = notebook->GetSelection();
    return selection == wxNOT_FOUND ? nullptr : notebook->GetPage(selection);
}

void KestrixFrame::ShowDiagnosticsStartPage() { ActivateTab(fixedTabs_[kDiagnosticsStartTab]); }

void KestrixFrame::ShowObdiiSettingsTab() { ActivateTab(fixedTabs_[kObdiiSettingsTab]); }

void KestrixFrame::RefreshAllTabs(bool reset) {
    if (dataControlPanel_) dataControlPanel_->UpdateControls();
    UpdateFrameSlider();
    if (KestrixChildFrame* dataView = fixedTabs_[kDataViewTab]) dataView->OnRedraw(false);
    for (KestrixChildFrame* tab : GetAllTabs()) {
        tab->OnRefresh();
        tab->OnRedraw(reset);
    }
    if (profileWindow_) profileWindow_->OnFrame();
    Refresh();
}

void KestrixFrame::NotifyLogFileChanged() {
    for (KestrixChildFrame* tab : GetAllTabs()) tab->OnLogFileChanged();
}

bool KestrixFrame::TabHasReport(wxWindow* window) const {
    // The cast gives null for a null window or one of another class, so callers can pass whatever
    // GetActiveTab returned.
    KestrixChildFrame* tab = wxDynamicCast(window, KestrixChildFrame);
    return tab != nullptr && tab->HasReport();
}

wxPrintout* KestrixFrame::CreateTabPrintout(wxWindow* window) const {
    KestrixChildFrame* tab = wxDynamicCast(window, KestrixChildFrame);
    return tab != nullptr ? tab->BuildPrintHtml() : nullptr;
}

// The selected vehicle's row of the fleet database; without a vehicle manager, a selected
// vehicle or a readable row the fields stay empty.
ReportVehicle KestrixFrame::GetReportVehicle() const {
    ReportVehicle vehicle;
    if (vehicleManager_ == nullptr) return vehicle;
    const VehicleInfoValues values = ReadVehicleInfo(vehicleManager_->GetFleetDatabase(),
                                                     vehicleManager_->GetSelectedVehicleKey());
    vehicle.OwnerName = values.OwnerName;
    vehicle.Year = values.Year;
    vehicle.Make = values.Make;
    vehicle.Model = values.Model;
    vehicle.Type = values.Type;
    vehicle.Registration = values.Registration;
    return vehicle;
}

bool KestrixFrame::IsPlaybackActive() const { return playback_.IsPlaying(); }

void KestrixFrame::UpdateTitle() {
    FrameTitleState state;
    state.ConfigurationUntitled = configurationFile_.IsUntitled();
    state.ConfigurationPath = configurationFile_.GetFileName();
    state.ConfigurationModified = configurationFile_.IsModified();
    state.LogUntitled = logFileManager_.IsUntitled();
    state.LogName = logFileManager_.GetFileName();
    state.LogModified = logFileManager_.IsModified();
    SetFrameTitle(BuildFrameTitleText(state));
}

void KestrixFrame::SetFrameTitle(const wxString& text) {
    SetTitle(BuildFrameWindowTitle(GetEditionApplicationTitle(), text));
}

bool KestrixFrame::IsStatusCancelled(const StatusInfo& status) const {
    return statusDialog_ != nullptr && statusDialog_->GetStatus(status).Cancelled;
}

// Dynamic tabs that do not implement ConfigurationTab are left out, so the result can be shorter
// than the list from GetDynamicTabList.
std::vector<ConfigurationTab*> KestrixFrame::GetDynamicTabs() {
    std::vector<ConfigurationTab*> tabs;
    for (KestrixChildFrame* tab : dynamicTabs_) {
        if (ConfigurationTab* stored = dynamic_cast<ConfigurationTab*>(tab)) tabs.push_back(stored);
    }
    return tabs;
}

// Returns null for an unknown tab type. The new tab is not yet listed; it has to be passed to
// AddDynamicTab for that.
ConfigurationTab* KestrixFrame::CreateDynamicTab(uint32_t tabType, int windowId,
                                                 const wxString& title) {
    if (tabType == kClassicDashboardTabType) {
        return new DashboardFrame(this, windowId, title, wxDefaultPosition, wxSize(400, 300));
    }
    if (tabType != kVectorDashboardTabType) return nullptr;
    return new GaugixFrame(this, windowId, title, wxDefaultPosition, wxSize(400, 300));
}

void KestrixFrame::AddDynamicTab(ConfigurationTab* tab) {
    // Casts sideways from the configuration interface to the window class. Null, or an object that
    // is not a child frame, becomes null and is ignored by the other overload.
    AddDynamicTab(dynamic_cast<KestrixChildFrame*>(tab));
}

void KestrixFrame::NotifyTabsConfigurationChanged() {
    for (KestrixChildFrame* tab : GetAllTabs()) tab->OnConfigurationChanged();
}

// ProcessEvent is synchronous: the command's handler has finished when this returns, including any
// modal dialog it opened.
void KestrixFrame::ProcessMenuCommand(int commandId) {
    wxCommandEvent command(wxEVT_MENU, commandId);
    command.SetEventObject(this);
    GetEventHandler()->ProcessEvent(command);
}

AlertsFrame* KestrixFrame::GetAlertsTab() const {
    return dynamic_cast<AlertsFrame*>(fixedTabs_[kAlertsTab]);
}

void KestrixFrame::ReadAlerts(XmlElementHandle alertsData) {
    if (AlertsFrame* alerts = GetAlertsTab()) alerts->ReadXml(alertsData);
}

XmlElementHandle KestrixFrame::WriteAlerts() {
    AlertsFrame* alerts = GetAlertsTab();
    // Without an Alerts tab the caller still gets a list element to store.
    return alerts != nullptr ? alerts->WriteXml() : CreateAlertsListElement();
}

void KestrixFrame::DeleteAllAlerts() {
    if (AlertsFrame* alerts = GetAlertsTab()) alerts->DeleteAllAlerts();
}

// The PID settings go to the worker again. The configuration's New and Open and the plugin
// manager's close ask only for that (load false, reapply true), so no PID information text
// goes with them; the vehicle manager sends the vehicle's text when it selects a vehicle.
void KestrixFrame::ReloadVehiclePidInfo(bool loadPidInfo, bool reapplyPidSettings) {
    PostVehiclePidInfoReload(loadPidInfo, reapplyPidSettings);
}

// The console view forwards to the Console tab while it exists.
ConsoleFrame* KestrixFrame::GetConsoleFrame() const {
    return dynamic_cast<ConsoleFrame*>(fixedTabs_[kConsoleTab]);
}

void KestrixFrame::FreezeConsole() {
    if (ConsoleFrame* console = GetConsoleFrame()) console->FreezeText();
}

void KestrixFrame::ThawConsole() {
    if (ConsoleFrame* console = GetConsoleFrame()) console->ThawText();
}

void KestrixFrame::AppendConsoleLine(const wxString& text, bool info, bool trace, bool error,
                                     bool debug) {
    if (ConsoleFrame* console = GetConsoleFrame())
        console->AppendLine(text, info, trace, error, debug);
}

void KestrixFrame::ClearConsole() {
    if (ConsoleFrame* console = GetConsoleFrame()) console->ClearText();
}

// Settings are read again for each step, so a changed speed, loop flag or pause delay takes effect
// during playback. Without global settings the defaults of PlaybackSettings apply. OnIdle uses the
// result to decide whether to ask for another idle event.
bool KestrixFrame::PlaybackStep() {
    PlaybackSettings settings;
    if (GlobalSettings* global = GetGlobalSettings()) {
        settings.SpeedFactor = global->GetPlaybackSpeedFactor();
        settings.Loop = global->GetLoopPlayback();
        settings.PauseDelayMs = global->GetPauseDelayTime();
    }
    return playback_.Step(logFileManager_.GetLogFile(), settings, *this);
}

void KestrixFrame::StopPlayback() { ProcessMenuCommand(kStopCommandId); }

void KestrixFrame::UpdateFrameSlider() {
    if (frameSlider_ == nullptr) return;
    LogFile& log = logFileManager_.GetLogFile();
    const FrameSliderState state =
        ComputeFrameSlider(log.GetFrameCount(), log.GetCurrentFrameIndex());
    // Compared before SetRange overwrites the old maximum. The toolbar is laid out again only when
    // the maximum changes, not on each step through the frames.
    const bool relayout = frameSlider_->GetMax() != state.Maximum;
    frameSlider_->SetRange(state.Minimum, state.Maximum);
    frameSlider_->SetValue(state.Position);
    frameSlider_->SetLineSize(state.LineSize);
    frameSlider_->SetPageSize(state.PageSize);
    if (frameLabel_) frameLabel_->SetLabel(state.RightLabel);
    if (relayout && fullScreenToolbar_) fullScreenToolbar_->Realize();
}

// With false it applies size or maximized state; with true it only enters full screen, through the
// menu command, if that was saved. The current geometry is passed in as the starting values.
void KestrixFrame::RestoreWindowPlacement(bool fullScreenPass) {
    GlobalSettings* settings = GetGlobalSettings();
    if (settings == nullptr) return;
    const wxPoint position = GetPosition();
    const wxSize size = GetSize();
    int32_t x = position.x, y = position.y, width = size.x, height = size.y;
    bool maximized = true, fullScreen = false;
    settings->LoadMainFrameWindow(x, y, width, height, maximized, fullScreen);
    if (!fullScreenPass) {
        if (!maximized) {
            SetSize(x, y, width, height);
        } else if (!IsMaximized()) {
            Maximize(true);
        }
    } else if (fullScreen) {
        ProcessMenuCommand(kFullScreenCommandId);
    }
    Layout();
}

void KestrixFrame::SaveWindowPlacement() {
    GlobalSettings* settings = GetGlobalSettings();
    // An iconized window has no useful geometry, so the values saved earlier are kept.
    if (settings == nullptr || IsIconized()) return;
    RememberNormalPlacement();
    // A hidden window (the close hides it first) keeps what it had on the screen.
    const ScreenRect rect =
        PlacementToSave(settler_, !normalPlacement_.IsEmpty(), KestrixScreenRect(normalPlacement_),
                        KestrixScreenRect(GetRect()));
    settings->SaveMainFrameWindow(rect.X, rect.Y, rect.Width, rect.Height, IsMaximized(),
                                  IsFullScreen());
}

bool KestrixFrame::ShowDeferred() const {
#ifdef __WXGTK__
    // wxGTK can hold back the real showing until it knows the size of the window decorations.
    // IsShown is already true during that time although nothing is on the screen.
    return m_deferShow;
#else
    return false;
#endif
}

// True only while the rectangle is one the user could have chosen: a maximized, iconized or
// full-screen size must not replace the size to return to.
bool KestrixFrame::HasNormalPlacement() const {
    return IsShown() && !ShowDeferred() && !IsMaximized() && !IsIconized() && !IsFullScreen();
}

bool KestrixFrame::KeepsNormalPlacement() const {
    // While it is brought back, the window has not yet been where the user put it.
    return !settler_.Settling() && HasNormalPlacement();
}

void KestrixFrame::RememberNormalPlacement() {
    // Tested before LookAtFrame so that a size or move event in the wrong state does not query the
    // display. NoteNormalPlacement tests again because StepSettle calls it directly.
    if (!KeepsNormalPlacement()) return;
    bool fromDisplay = false;
    NoteNormalPlacement(LookAtFrame(fromDisplay));
}

void KestrixFrame::NoteNormalPlacement(const FrameSighting& sighting) {
    if (!KeepsNormalPlacement()) return;
    if (sighting.Placed && !sighting.Special) normalPlacement_ = KestrixWxRect(sighting.Frame);
}

// Prefers what the display reports and falls back to the toolkit's own view. fromDisplay tells the
// caller which it was, since only a display sighting is used to place the window by its outer
// frame.
FrameSighting KestrixFrame::LookAtFrame(bool& fromDisplay) const {
    FrameSighting sighting;
    fromDisplay = LookAtFrameOnScreen(*this, sighting);
    if (!fromDisplay) {
        sighting.Placed = IsShown() && !ShowDeferred();
        sighting.Maximized = IsMaximized();
        sighting.Frame = KestrixScreenRect(GetRect());
    }
    // The toolkit's states are added to whatever the display reported, so either source is enough
    // to mark the window as special.
    sighting.Special = sighting.Special || IsMaximized() || IsIconized() || IsFullScreen();
    return sighting;
}

// Holds one action; a second call before it has run replaces the first. If the toolkit is still
// deferring the show, settling waits for the show event, otherwise it begins at once.
void KestrixFrame::WhenShownOnScreen(std::function<void()> action) {
    afterShown_ = std::move(action);
    if (IsShown() && ShowDeferred()) {
        Bind(wxEVT_SHOW, &KestrixFrame::OnFirstShow, this);
    } else {
        SettlePlacement();
    }
}

void KestrixFrame::ShowBeforeFrameExtents() {
#ifdef __WXGTK__
    // Has an effect only before Show: with the flag cleared, wxGTK does not wait for the
    // decoration sizes.
    if (!IsShown()) m_deferShow = false;
#endif
}

void KestrixFrame::OnFirstShow(wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown()) return;
    // Unbound after the first real show, so hiding and showing the window later does not start the
    // settling again.
    Unbind(wxEVT_SHOW, &KestrixFrame::OnFirstShow, this);
    // From the event loop, not from inside the toolkit's notification.
    CallAfter([this] { SettlePlacement(); });
}

// Starts the settler on the saved placement unless there are no settings or the window is hidden
// or full screen. StepSettle is called in either case because the pending action is run from
// there.
void KestrixFrame::SettlePlacement() {
    GlobalSettings* settings = GetGlobalSettings();
    settler_.Stop();
    if (settings != nullptr && IsShown() && !IsFullScreen()) {
        const wxPoint position = GetPosition();
        const wxSize size = GetSize();
        int32_t x = position.x, y = position.y, width = size.x, height = size.y;
        bool maximized = true, fullScreen = false;
        settings->LoadMainFrameWindow(x, y, width, height, maximized, fullScreen);
        settler_.Start(maximized, ScreenRect(x, y, width, height), MonotonicTimeMs());
    }
    StepSettle();
}

// One round of the loop: look at the window, ask the settler, then act. A place request also falls
// through to waiting, so its outcome is checked on the next tick.
void KestrixFrame::StepSettle() {
    bool fromDisplay = false;
    const FrameSighting sighting = LookAtFrame(fromDisplay);
    switch (settler_.Next(sighting, MonotonicTimeMs())) {
        case SettleAction::kPlace:
            // A window manager may place or size a window by its own rules when it first
            // shows it, or frame it around the size the toolkit gave before it knew the frame.
            if (!fromDisplay || !RequestFrameOnScreen(*this, settler_.Wanted(), sighting.Extents)) {
                SetSize(KestrixWxRect(settler_.Wanted()));
            }
            [[fallthrough]];
        case SettleAction::kWait:
            // The owner test makes this happen once. Binding again on a later round would call the
            // handler twice per tick.
            if (settleTimer_.GetOwner() != this) {
                settleTimer_.SetOwner(this);
                Bind(wxEVT_TIMER, &KestrixFrame::OnSettleTimer, this, settleTimer_.GetId());
            }
            if (!settleTimer_.IsRunning()) settleTimer_.Start(kSettleCheckMs);
            return;
        case SettleAction::kDone: break;
    }
    // The timer repeats, so it has to be stopped here. The placement is noted before the action
    // runs, because the action may change the window, for instance to full screen.
    settleTimer_.Stop();
    NoteNormalPlacement(sighting);
    RunAfterShown();
}

void KestrixFrame::OnSettleTimer(wxTimerEvent&) { StepSettle(); }

void KestrixFrame::RunAfterShown() {
    // Moved out and cleared before the call, so it runs once and may itself register a new action
    // through WhenShownOnScreen.
    std::function<void()> action = std::move(afterShown_);
    afterShown_ = nullptr;
    if (action) action();
}

void KestrixFrame::InitPageSetup() {
    pageSetupData_ = std::make_unique<wxPageSetupDialogData>();
    pageSetupData_->SetDefaultMinMargins(true);
    // wxWidgets takes page margins in millimetres, so this is 10 mm on each side.
    pageSetupData_->SetMarginTopLeft(wxPoint(10, 10));
    pageSetupData_->SetMarginBottomRight(wxPoint(10, 10));
}

wxSize KestrixFrame::GetPrintablePageSize() const {
    const wxSize paper = pageSetupData_->GetPaperSize();
    const wxPoint topLeft = pageSetupData_->GetMarginTopLeft();
    const wxPoint bottomRight = pageSetupData_->GetMarginBottomRight();
    // Margins are passed in pairs, left and right before top and bottom, not corner by corner as
    // the dialog data stores them.
    const PrintablePageSize size = ComputePrintablePageSize(
        paper.x, paper.y, topLeft.x, bottomRight.x, topLeft.y, bottomRight.y);
    return wxSize(size.Width, size.Height);
}

void KestrixFrame::OnSize(wxSizeEvent& event) {
    RememberNormalPlacement();
    // Skipping passes the event on to the base class, which still has to lay out the window's
    // contents.
    event.Skip();
}

void KestrixFrame::OnMove(wxMoveEvent& event) {
    RememberNormalPlacement();
    event.Skip();
}

// Deliberately empty and without Skip: the background is not painted, which avoids flicker behind
// the panes that cover it.
void KestrixFrame::OnEraseBackground(wxEraseEvent&) {}

void KestrixFrame::OnIdle(wxIdleEvent& event) {
    // wxWidgets sends idle events only after other events, so playback would stall without
    // RequestMore. When a step returns false, no further event is requested.
    if (IsPlaybackActive() && PlaybackStep()) event.RequestMore();
    FlushConsoleMessages();
    event.Skip();
}

// A notebook refuses pages dragged in from another notebook unless this event is allowed.
void KestrixFrame::OnNotebookAllowDnd(wxAuiNotebookEvent& event) { event.Allow(); }

void KestrixFrame::OnNotebookPageClose(wxAuiNotebookEvent& event) {
    // Left alone, the notebook would close the page itself. The veto leaves the decision to
    // CloseTab, which keeps start pages, asks about dynamic tabs and only hides fixed ones.
    event.Veto();
    CloseTab(GetNotebook()->GetPage(event.GetSelection()), true);
}
