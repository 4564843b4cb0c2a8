// The main frame's menu and toolbar commands: their handlers, their update rules (worked out
// by app/core/menu_update_rules.h) and the command operations other windows call. What needs
// the vehicle is posted to the worker queue; what the user is shown goes through
// CommandPrompts.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/cmndata.h>
#include <wx/helpbase.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/htmprint.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/slider.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/core/frame_file_dialogs.h"
#include "app/core/frame_logging_commands.h"
#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "dashboards/dash_board.h"
#include "dashboards/dashboard_frame.h"
#include "mainframe/command_prompts.h"
#include "mainframe/kestrix_app.h"
#include "mainframe/kestrix_frame.h"
#include "mainframe/pane_switcher.h"
#include "app/open_url.h"
#include "app/status_bar.h"
#include "app/status_dialog.h"
#include "logging/log_file_control_panel.h"
#include "logging/log_file_export_dialog.h"
#include "logging/log_file_properties_dialog.h"
#include "session/connection_commands.h"
#include "session/vehicle_manager.h"
#include "settings/about_dialog.h"
#include "settings/config/plugin_manager_rules.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "settings/plugin_manager_dialog.h"
#include "settings/preferences_dialog.h"
#include "settings/profile_window.h"
#include "settings/script_list_dialog.h"
#include "tools/calculator/pcalc.h"
#include "vector/core/vector_entry.h"

namespace {

// The installed prompts, else the real dialogs over the frame.
class CommandPromptsOf {
public:
    // The window prompts are built over the frame even when installed ones exist; which of the two
    // answers is decided at each use.
    explicit CommandPromptsOf(wxWindow* frame) : windows_(frame) {}
    // Looks up the installed prompts on every use, so installing or removing them takes effect at
    // the next call. The pointer may aim at windows_ inside this object and must not outlive it.
    // In CommandPromptsOf(this)->X() the temporary lives to the end of the full expression, which
    // covers a modal dialog run by X.
    CommandPrompts* operator->() {
        CommandPrompts* installed = GetInstalledCommandPrompts();
        return installed != nullptr ? installed : &windows_;
    }

private:
    WindowCommandPrompts windows_;
};

// Null when there is no application object or it is of another class; callers test the result and
// skip their step.
KestrixApp* App() { return dynamic_cast<KestrixApp*>(wxTheApp); }

// The save dialog of the frame's commands, through ChooseSavePath.
bool ChooseSaveFile(wxWindow* frame, const FrameFileDialogDef& def, wxString& path) {
    // A local object, because both lambdas below use it by reference while ChooseSavePath runs.
    CommandPromptsOf prompts(frame);
    // The path dialog and the replace question are handed over as callbacks, so ChooseSavePath
    // decides when each is asked. On false the callers write nothing and leave path unused.
    return ChooseSavePath(
        def, [&](wxString& typed) { return prompts->ChooseFile(def, typed); },
        [&](const wxString& file) { return prompts->AskReplaceFile(file, nullptr); }, path);
}

// Lets the logging commands act on the frame through a narrow interface. Handlers make one on the
// stack for a single command; it holds nothing but a reference to the frame.
class FrameLogging : public FrameLoggingHost {
public:
    explicit FrameLogging(KestrixFrame& frame) : frame_(frame) {}
    void RefreshAllTabs() override { frame_.RefreshAllTabs(false); }
    void NotifyLogFileChanged() override { frame_.NotifyLogFileChanged(); }
    // Unlike CreateNewLogFile, this neither notifies nor refreshes: the interface has separate
    // calls for those two steps.
    bool NewLogFileWithPrompt() override { return frame_.GetLogFileManager().NewLogFile(true); }
    void CopyVehicleInfoToLog() override {
        VehicleManager* vehicles = frame_.GetVehicleManager();
        // Without a vehicle manager the log gets a null manager together with kNoVehicleKey, so
        // the two arguments always agree.
        frame_.GetLogFileManager().GetLogFile().CopyVehicleInfo(
            vehicles, vehicles != nullptr ? vehicles->GetSelectedVehicleKey() : kNoVehicleKey);
    }

private:
    KestrixFrame& frame_;
};

}  // namespace

// What the log-file manager needs of the frame.
class KestrixFrame::LogFileHost : public LogFileManagerHost {
public:
    // Lives on the heap from InstallLogFileHost to RemoveLogFileHost, unlike FrameLogging, which
    // lasts for one command. That is why the window prompts are a member here.
    explicit LogFileHost(KestrixFrame& frame) : frame_(frame), windows_(&frame) {}
    // Returns a reference to the installed prompts or to the member, chosen anew at each call, so
    // callers should ask again rather than keep it.
    LogFilePrompts& Prompts() override {
        CommandPrompts* installed = GetInstalledCommandPrompts();
        return installed != nullptr ? *installed : windows_;
    }
    bool StopAndWaitForSession() override { return frame_.StopSessionAndWait(); }
    // Sent as the menu command, so a stop asked for by the log-file manager takes the same road as
    // the user's own Stop.
    void SendStop() override { frame_.ProcessMenuCommand(kCmdStop); }
    void RefreshAllTabs() override { frame_.RefreshAllTabs(false); }
    void UpdateTitle() override { frame_.UpdateTitle(); }
    // The vehicle manager doubles as the fleet database; the result is null while the frame has no
    // vehicle manager.
    FleetDatabase* GetFleetDatabase() override { return frame_.GetVehicleManager(); }
    int32_t GetSelectedVehicleKey() override {
        VehicleManager* vehicles = frame_.GetVehicleManager();
        return vehicles != nullptr ? vehicles->GetSelectedVehicleKey() : kNoVehicleKey;
    }

private:
    KestrixFrame& frame_;
    WindowCommandPrompts windows_;
};

// The frame owns the host through a raw pointer, so each call needs a matching RemoveLogFileHost
// before the next one.
void KestrixFrame::InstallLogFileHost() {
    logFileHost_ = new LogFileHost(*this);
    logFileManager_.SetHost(logFileHost_);
}

// The manager lets go of the host before it is deleted; the other way round it would hold a
// dangling pointer for a moment. With the pointer reset, a second call deletes null, which does
// nothing.
void KestrixFrame::RemoveLogFileHost() {
    logFileManager_.SetHost(nullptr);
    delete logFileHost_;
    logFileHost_ = nullptr;
}

namespace {

// Gets the path after a configuration is opened or saved, and an empty path after New. Without
// global settings nothing is remembered.
void SetDefaultConfigFile(const wxString& path) {
    if (GlobalSettings* settings = GetGlobalSettings()) settings->SetDefaultConfigFile(path);
}

// The ids of the menu's items (and its submenus' items) that have an update rule, each once.
void CollectRuledCommands(const MenuDef& menu, std::vector<int>& ids) {
    // A default state is enough here: the only question is whether the id has a rule, and the
    // computed update is thrown away.
    const FrameCommandState any;
    CommandUpdate unused;
    for (size_t i = 0; i < menu.Count; ++i) {
        const MenuItemDef& item = menu.Items[i];
        if (item.Kind == MenuItemKind::kSeparator) continue;
        // Goes into the submenu first and then tests the item itself, so the ids come out depth
        // first. The shared vector lets the duplicate test below see ids from other menus too.
        if (item.Submenu != nullptr) CollectRuledCommands(*item.Submenu, ids);
        if (ComputeCommandUpdate(item.Id, any, unused) &&
            std::find(ids.begin(), ids.end(), item.Id) == ids.end())
            ids.push_back(item.Id);
    }
}

}  // namespace

void KestrixFrame::BindCommandHandlers() {
    using Handler = void (KestrixFrame::*)(wxCommandEvent&);
    // Commands that share a handler, such as the six frame moves and the debug levels, are told
    // apart there by the event's id. An id added here also needs a rule in ComputeCommandUpdate if
    // it is to be enabled or checked by state.
    const struct {
        int Id;
        Handler Function;
    } bindings[] = {
        {kCmdNewConfiguration, &KestrixFrame::OnNewConfiguration},
        {kCmdOpenConfiguration, &KestrixFrame::OnOpenConfiguration},
        {kCmdSaveConfiguration, &KestrixFrame::OnSaveConfiguration},
        {kCmdSaveConfigurationAs, &KestrixFrame::OnSaveConfigurationAs},
        {kCmdPageSetup, &KestrixFrame::OnPageSetup},
        {kCmdPrintPreview, &KestrixFrame::OnPrintPreview},
        {kCmdPrint, &KestrixFrame::OnPrint},
        {kCmdExit, &KestrixFrame::OnExit},
        {kCmdToolBar, &KestrixFrame::OnToggleToolbar},
        {kCmdStatusBar, &KestrixFrame::OnToggleStatusBar},
        {kCmdDataControlPanel, &KestrixFrame::OnToggleDataControlPanel},
        {kCmdSwitchWindow, &KestrixFrame::OnSwitchWindow},
        {kCmdFullScreen, &KestrixFrame::OnFullScreen},
        {kCmdDisconnect, &KestrixFrame::OnDisconnect},
        {kCmdMoveToStart, &KestrixFrame::OnFrameMove},
        {kCmdMoveBackwardMultiple, &KestrixFrame::OnFrameMove},
        {kCmdMoveToPrevious, &KestrixFrame::OnFrameMove},
        {kCmdMoveToNext, &KestrixFrame::OnFrameMove},
        {kCmdMoveForwardMultiple, &KestrixFrame::OnFrameMove},
        {kCmdMoveToEnd, &KestrixFrame::OnFrameMove},
        {kCmdMonitor, &KestrixFrame::OnMonitor},
        {kCmdRecord, &KestrixFrame::OnRecord},
        {kCmdPause, &KestrixFrame::OnPause},
        {kCmdPlay, &KestrixFrame::OnPlay},
        {kCmdStop, &KestrixFrame::OnStop},
        {kCmdNewLogFile, &KestrixFrame::OnNewLogFile},
        {kCmdSaveLogFile, &KestrixFrame::OnSaveLogFile},
        {kCmdSaveLogFileAs, &KestrixFrame::OnSaveLogFileAs},
        {kCmdAddBookmark, &KestrixFrame::OnAddBookmark},
        {kCmdExport, &KestrixFrame::OnExportLogFile},
        {kCmdLogProperties, &KestrixFrame::OnLogFileProperties},
        {kCmdHelp, &KestrixFrame::OnHelp},
        {kCmdScriptApiReference, &KestrixFrame::OnScriptApiReference},
        {kCmdOnlineSupport, &KestrixFrame::OnOnlineSupport},
        {kCmdDebuggingOff, &KestrixFrame::OnDebugLevel},
        {kCmdDebugLevel1, &KestrixFrame::OnDebugLevel},
        {kCmdDebugLevel3, &KestrixFrame::OnDebugLevel},
        {kCmdDebugLevel5, &KestrixFrame::OnDebugLevel},
        {kCmdDebugLevel7, &KestrixFrame::OnDebugLevel},
        {kCmdDebugLevel9, &KestrixFrame::OnDebugLevel},
        {kCmdDebugTracing, &KestrixFrame::OnDebugTracing},
        {kCmdStartSequentialWriting, &KestrixFrame::OnStartSequentialWriting},
        {kCmdSaveTechLog, &KestrixFrame::OnSaveTechLog},
        {kCmdPreferences, &KestrixFrame::OnPreferences},
        {kCmdPluginManager, &KestrixFrame::OnPluginManager},
        {kCmdProfileWindow, &KestrixFrame::OnProfileWindow},
        {kCmdScriptEditor, &KestrixFrame::OnScriptEditor},
        {kCmdCalculator, &KestrixFrame::OnCalculator},
        {kCmdGaugixEditor, &KestrixFrame::OnGaugixEditor},
        {kCmdClearConsole, &KestrixFrame::OnClearConsole},
        {kCmdVehicleManager, &KestrixFrame::OnVehicleManagerCommand},
    };
    // Toolbar clicks arrive here as well, since wxEVT_TOOL is the same event type as wxEVT_MENU;
    // one binding per id serves both.
    for (const auto& binding : bindings) Bind(wxEVT_MENU, binding.Function, this, binding.Id);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ShowAboutBox(this); }, kCmdAbout);
    // Connect, Open Log File, Log File Manager and Data Import are missing from the table because
    // these two calls bind them.
    BindConnectCommand();
    BindLogManagerCommands();
    for (const int id : {kCmdLanguageEnglish, kCmdLanguageGerman, kCmdLanguagePortuguese,
                         kCmdLanguageDutch, kCmdLanguagePolish, kCmdLanguageItalian,
                         kCmdLanguageSpanish, kCmdLanguageGreek, kCmdLanguageSwedish}) {
        Bind(wxEVT_MENU, &KestrixFrame::OnLanguage, this, id);
    }
    Bind(wxEVT_SLIDER, &KestrixFrame::OnFrameSlider, this, kCmdFrameSlider);

    // One update handler for every command with a rule.
    std::vector<int> ruled;
    for (size_t m = 0; m < FrameMenuCount(); ++m) CollectRuledCommands(FrameMenus()[m], ruled);
    // The walk over the menus sees menu items alone, so the slider's id is added by hand.
    ruled.push_back(kCmdFrameSlider);
    for (int id : ruled) Bind(wxEVT_UPDATE_UI, &KestrixFrame::OnUpdateCommand, this, id);
    Bind(wxEventTypeTag<StatusEvent>(EVT_STATUS), &KestrixFrame::OnStatusEvent, this);
}

// Takes a fresh snapshot on each call. ReadSessionState supplies the starting values from the
// session and the log; the lines after it set the parts the frame knows itself. A toolbar, status
// bar, panel or window that does not exist counts as not shown.
FrameCommandState KestrixFrame::GetCommandState() {
    FrameCommandState state = ReadSessionState(&logFileManager_.GetLogFile());
    state.Playing = playback_.IsPlaying();
    state.PlaybackPaused = playback_.IsPaused();
    state.LogModified = logFileManager_.IsModified();
    state.ConfigurationModified = configurationFile_.IsModified();
    state.ActiveTabHasReport = TabHasReport(GetActiveTab());
    state.ToolBarShown = mainToolbar_ != nullptr && paneManager_.GetPane(mainToolbar_).IsShown();
    state.StatusBarShown = statusBar_ != nullptr && statusBar_->IsShown();
    state.DataControlPanelShown =
        dataControlPanel_ != nullptr && paneManager_.GetPane(dataControlPanel_).IsShown();
    state.FullScreen = IsFullScreen();
    state.ProfileWindowShown = profileWindow_ != nullptr && profileWindow_->IsShown();
    return state;
}

// Runs for one command at a time and builds the whole state each time, so GetCommandState has to
// stay cheap and free of side effects.
void KestrixFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
    CommandUpdate update;
    // Returning without touching the event leaves the item as it is.
    if (!ComputeCommandUpdate(event.GetId(), GetCommandState(), update)) return;
    // Enable and check are set separately: a rule that sets only one of them must not disturb the
    // other, for instance by unchecking an item whose mark is kept by the menu.
    if (update.SetsEnable) event.Enable(update.Enable);
    if (update.SetsCheck) event.Check(update.Check);
}

// ---- Operations other windows use ----

// Without a vehicle manager the command names no diagnostic system, and the worker takes its
// default.
void KestrixFrame::OnConnect(bool dummyConnection) {
    if (vehicleManager_ == nullptr) {
        PostObdiiCommand(OpenConnectionCommandEvent(BaseString(), dummyConnection));
        return;
    }
    // This only posts the request to the worker; the connection need not be open when OnConnect
    // returns.
    PostObdiiCommand(MakeOpenConnectionCommand(
        *vehicleManager_, vehicleManager_->GetSelectedVehicleKey(), dummyConnection));
}

// Monitor and Record both end here and differ only in the session type. Whether playback is
// running is read now and passed along, since the command itself has no access to playback_.
void KestrixFrame::StartLoggingSession(uint32_t sessionType) {
    FrameLogging host(*this);
    StartLoggingSessionCommand(sessionType, playback_.IsPlaying(), host);
}

// Not connected, the connection-required question; its OK runs Connect and answers
// connectAfter, whether or not the Connect dialog then connects.
bool KestrixFrame::CheckConnectionRequired(bool connectAfter) {
    if (!IsObdiiConnected()) {
        if (CommandPromptsOf(this)->AskConnectionRequired() != wxID_OK) return false;
        ProcessMenuCommand(kCmdConnect);
        return connectAfter;
    }
    // From here on the connection is open, and only a running logging session can still stand in
    // the way. The user is told why before false is returned.
    if (!IsLoggingActive()) return true;
    CommandPromptsOf(this)->ShowError(
        _("You cannot perform this operation while data logging is active!"), _("Error"));
    return false;
}

bool KestrixFrame::CreateNewLogFile() {
    // When no new log file is made, for whatever reason, listeners are not notified and the tabs
    // are not redrawn. The two open functions below keep the same order: change the log, notify,
    // then refresh.
    if (!logFileManager_.NewLogFile(true)) return false;
    NotifyLogFileChanged();
    RefreshAllTabs(false);
    return true;
}

bool KestrixFrame::OpenLogFileFromFile(wxWindow* parent) {
    wxString path, name;
    // Only path is used afterwards; name is there because ChooseLogFile fills both. The caller's
    // window is the dialog's parent, so that it can appear over another dialog rather than over
    // the frame.
    if (logFileManager_.ChooseLogFile(path, name, false, parent) != kLogDialogOk) return false;
    if (!logFileManager_.OpenLogFile(path)) return false;
    NotifyLogFileChanged();
    RefreshAllTabs(false);
    return true;
}

bool KestrixFrame::OpenLogFileFromDatabase(int32_t logFileKey) {
    if (!logFileManager_.OpenLogFileFromDatabase(logFileKey)) return false;
    NotifyLogFileChanged();
    RefreshAllTabs(false);
    return true;
}

// Read from the settings at each call, so a changed factor counts from the next Play or Pause.
// Without settings the factor is 1.0.
double KestrixFrame::PlaybackSpeedFactor() const {
    GlobalSettings* settings = GetGlobalSettings();
    return settings != nullptr ? settings->GetPlaybackSpeedFactor() : 1.0;
}

// ---- File ----

void KestrixFrame::OnNewConfiguration(wxCommandEvent&) {
    configurationFile_.New();
    // The empty path replaces the remembered default, so the settings stop naming the file that
    // was open before.
    SetDefaultConfigFile(wxString());
    RefreshAllTabs(false);
}

void KestrixFrame::OnOpenConfiguration(wxCommandEvent&) {
    wxString path;
    if (!CommandPromptsOf(this)->ChooseFile(OpenConfigurationDialog(), path)) return;
    configurationFile_.Open(path);
    SetDefaultConfigFile(path);
    RefreshAllTabs(false);
}

void KestrixFrame::OnSaveConfiguration(wxCommandEvent&) {
    if (configurationFile_.IsUntitled()) {
        // An untitled configuration has no path to write to, so the command is passed on to Save
        // As, which asks for one and remembers it.
        ProcessMenuCommand(kCmdSaveConfigurationAs);
        return;
    }
    const wxString path = configurationFile_.GetFileName();
    // The default is changed only after a successful save, so a failed write does not make the
    // settings point to this path. Save As follows the same rule.
    if (configurationFile_.Save(path)) SetDefaultConfigFile(path);
}

void KestrixFrame::OnSaveConfigurationAs(wxCommandEvent&) {
    wxString path;
    if (!ChooseSaveFile(this, SaveConfigurationDialog(), path)) return;
    if (configurationFile_.Save(path)) SetDefaultConfigFile(path);
}

void KestrixFrame::OnPageSetup(wxCommandEvent&) {
    CommandPromptsOf(this)->PageSetup(*pageSetupData_);
}

void KestrixFrame::OnPrintPreview(wxCommandEvent&) { PrintActiveTab(true); }

void KestrixFrame::OnPrint(wxCommandEvent&) { PrintActiveTab(false); }

// A classic dashboard tab first asks for its print options: Cancel prints nothing.
void KestrixFrame::PrintActiveTab(bool preview) {
    wxWindow* tab = GetActiveTab();
    // Tabs without a report end here; the same test feeds ActiveTabHasReport in GetCommandState.
    if (!TabHasReport(tab)) return;
    if (auto* dashboard = dynamic_cast<DashboardFrame*>(tab)) {
        // The dialog works on a local set of options that goes back to the view only on
        // acceptance. This happens before the printouts are made, for preview as well as for
        // print.
        DashPrintOptions options = dashboard->GetView()->GetPrintOptions();
        if (!CommandPromptsOf(this)->AskDashPrintOptions(options)) return;
        dashboard->GetView()->SetPrintOptions(options);
    }
    wxPrintData& printData = pageSetupData_->GetPrintData();
    if (preview) {
        // A preview takes two printouts, one to draw on screen and one to print from the preview
        // window, because a printout is tied to its output while in use.
        std::unique_ptr<wxPrintout> shown(CreateTabPrintout(tab));
        std::unique_ptr<wxPrintout> printing(CreateTabPrintout(tab));
        // Tested while both are still held here, so if only one could be made it is freed on
        // return. The release calls below then hand both over to the preview.
        if (!shown || !printing) return;
        CommandPromptsOf(this)->ShowPrintPreview(shown.release(), printing.release(), printData,
                                                 wxString::Format(_("%s Print Preview"),
                                                                  GetEditionProductName()));
        return;
    }
    std::unique_ptr<wxPrintout> printout(CreateTabPrintout(tab));
    if (!printout) return;
    wxPrintDialogData dialogData(printData);
    // Here the printout is only lent: it is passed by reference and freed at the end of this
    // function, unlike the preview's pair.
    CommandPromptsOf(this)->Print(*printout, dialogData);
}

// The false lets a close handler veto the exit; true would force the window shut.
void KestrixFrame::OnExit(wxCommandEvent&) { Close(false); }

// ---- View ----

void KestrixFrame::OnToggleToolbar(wxCommandEvent&) {
    if (mainToolbar_ == nullptr) return;
    wxAuiPaneInfo& pane = paneManager_.GetPane(mainToolbar_);
    pane.Show(!pane.IsShown());
    // The pane's flag alone changes nothing on screen; the layout follows it when Update runs.
    paneManager_.Update();
}

void KestrixFrame::OnToggleStatusBar(wxCommandEvent&) {
    if (statusBar_ == nullptr) return;
    statusBar_->Show(!statusBar_->IsShown());
    // Showing or hiding the bar changes the room left for the other windows, so a size event is
    // sent to have the frame laid out again before it is redrawn.
    SendSizeEvent();
    Layout();
    Refresh();
    Update();
}

void KestrixFrame::OnToggleDataControlPanel(wxCommandEvent&) {
    if (dataControlPanel_ == nullptr) return;
    wxAuiPaneInfo& pane = paneManager_.GetPane(dataControlPanel_);
    pane.Show(!pane.IsShown());
    paneManager_.Update();
}

void KestrixFrame::OnSwitchWindow(wxCommandEvent&) {
    const PaneSwitcherItems items = CollectSwitcherPages(paneManager_);
    if (items.Items.empty()) return;
    int selection = -1;
    if (!CommandPromptsOf(this)->ChooseSwitcherItem(items, selection)) return;
    // selection starts at -1, so a prompt that accepts without choosing, or gives an index past
    // the end, is turned away before the list is indexed.
    if (selection < 0 || selection >= static_cast<int>(items.Items.size())) return;
    const PaneSwitcherItem& item = items.Items[static_cast<size_t>(selection)];
    if (item.Window == nullptr) return;
    // A page index of -1 marks a pane of its own. It may be hidden, so it is shown and laid out
    // before it gets the focus.
    if (item.PageIndex == -1) {
        paneManager_.GetPane(item.Window).Show();
        paneManager_.Update();
        item.Window->SetFocus();
        return;
    }
    if (wxAuiNotebook* notebook = wxDynamicCast(item.Window->GetParent(), wxAuiNotebook)) {
        // The index is asked of the notebook again by window instead of taken from the item. If
        // the parent is not a notebook, or no longer has the page, only the focus is set.
        const int index = notebook->GetPageIndex(item.Window);
        if (index != wxNOT_FOUND) notebook->SetSelection(static_cast<size_t>(index));
    }
    item.Window->SetFocus();
}

void KestrixFrame::OnFullScreen(wxCommandEvent&) {
    if (IsFullScreen()) {
        ShowFullScreen(false, wxFULLSCREEN_ALL);
        if (mainToolbar_) paneManager_.GetPane(mainToolbar_).Show();
        if (dataControlPanel_) paneManager_.GetPane(dataControlPanel_).Show();
        if (fullScreenToolbar_) paneManager_.GetPane(fullScreenToolbar_).Hide();
    } else {
        ShowFullScreen(true, wxFULLSCREEN_ALL);
        if (mainToolbar_) paneManager_.GetPane(mainToolbar_).Hide();
        if (dataControlPanel_) paneManager_.GetPane(dataControlPanel_).Hide();
        // The hidden panes are taken out of the layout before the full-screen toolbar is measured;
        // the Update at the end then places the toolbar.
        paneManager_.Update();
        if (fullScreenToolbar_) {
            // A toolbar never shown yet has no height of its own: its best height then.
            const int height = std::max(fullScreenToolbar_->GetSize().GetHeight(),
                                        fullScreenToolbar_->GetBestSize().GetHeight());
            // The bar spans the display. With a display 1920 wide, a current height of 0 and a
            // best height of 32, the pane's best size becomes 1920 by 32.
            paneManager_.GetPane(fullScreenToolbar_)
                .BestSize(wxGetDisplaySize().GetWidth(), height)
                .Show();
        }
    }
    paneManager_.Update();
}

// ---- OBD-II and logging ----

void KestrixFrame::OnDisconnect(wxCommandEvent&) {
    // Without a connection no command is posted.
    if (IsObdiiConnected()) PostObdiiCommand(CloseConnectionCommandEvent());
}

void KestrixFrame::OnFrameMove(wxCommandEvent& event) {
    FrameLogging host(*this);
    // The event's id says which of the six moves is meant; the target frame is worked out in
    // RunFrameMoveCommand.
    RunFrameMoveCommand(event.GetId(), logFileManager_.GetLogFile(), host);
}

void KestrixFrame::OnMonitor(wxCommandEvent&) { StartLoggingSession(kLogSessionMonitoring); }

void KestrixFrame::OnRecord(wxCommandEvent&) { StartLoggingSession(kLogSessionRecording); }

void KestrixFrame::OnPause(wxCommandEvent&) {
    PauseCommand(playback_, logFileManager_.GetLogFile(), PlaybackSpeedFactor());
}

void KestrixFrame::OnPlay(wxCommandEvent&) {
    FrameLogging host(*this);
    PlayCommand(playback_, logFileManager_.GetLogFile(), PlaybackSpeedFactor(), host);
}

void KestrixFrame::OnStop(wxCommandEvent&) {
    FrameLogging host(*this);
    StopCommand(playback_, host);
}

void KestrixFrame::OnNewLogFile(wxCommandEvent&) { CreateNewLogFile(); }
void KestrixFrame::OnSaveLogFile(wxCommandEvent&) { logFileManager_.Save(); }
void KestrixFrame::OnSaveLogFileAs(wxCommandEvent&) { logFileManager_.SaveLogFileAs(); }

void KestrixFrame::OnExportLogFile(wxCommandEvent&) {
    // Declared before the dialog on purpose: the dialog is given a pointer that may lead into this
    // object, and locals are destroyed in reverse order, so the prompts outlast it. The pointer is
    // fetched once, so the dialog keeps the prompts of this moment.
    CommandPromptsOf prompts(this);
    LogFileExportDialog dialog;
    dialog.SetPrompts(prompts.operator->());
    if (!dialog.Create(this, LogFileExportDialog::kDialogId, _("Log File Export"))) return;
    dialog.ShowModal();
}

void KestrixFrame::OnLogFileProperties(wxCommandEvent&) {
    LogFilePropertiesDialog dialog;
    dialog.Create(this, logFileManager_, LogFilePropertiesDialog::kDialogId,
                  _("Log File Properties"), wxDefaultPosition, wxSize(400, 300),
                  wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);
    dialog.ShowModal();
}

void KestrixFrame::OnFrameSlider(wxCommandEvent&) {
    if (frameSlider_ == nullptr) return;
    FrameLogging host(*this);
    // The position is read from the control, not from the event. lastFrameSliderValue_ belongs to
    // the frame and so carries over from one slider event to the next, while the host is made
    // anew.
    ApplyFrameSlider(frameSlider_->GetValue(), lastFrameSliderValue_, playback_.IsPlaying(),
                     logFileManager_.GetLogFile(), host);
}

void KestrixFrame::OnGaugixEditor(wxCommandEvent&) { ZandelOpenEditor(); }

// Every use opens another calculator.
void KestrixFrame::OnCalculator(wxCommandEvent&) {
    // No pointer is kept, because the window is modeless and must live on after this handler. As
    // its parent, the frame deletes it with its other children if it is still open then.
    auto* calculator = new PCalc(this, PCalc::kWindowId, wxEmptyString, wxDefaultPosition,
                                 wxSize(400, 300), PCalc::kStyle);
    calculator->Show();
}

void KestrixFrame::OnClearConsole(wxCommandEvent&) { ClearConsole(); }

void KestrixFrame::OnScriptEditor(wxCommandEvent&) {
    ScriptListDialog dialog(this, ScriptListDialog::kDialogId, _("Script List"), wxDefaultPosition,
                            wxSize(400, 300), wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER);
    // Without the script feature the dialog makes no window.
    if (dialog.GetHandle() != nullptr) dialog.ShowModal();
}

// ---- Settings windows ----

void KestrixFrame::OnPreferences(wxCommandEvent&) {
    PreferencesDialog dialog(this, PreferencesDialog::kDialogId, _("Preferences"),
                             wxDefaultPosition, wxSize(400, 300), wxDEFAULT_DIALOG_STYLE);
    dialog.ShowModal();
}

void KestrixFrame::OnPluginManager(wxCommandEvent&) {
    // Without plugins the dialog is not made (and the menu has no such item).
    if (!IsEditionFeatureEnabled(kPluginsFeature)) return;
    PluginManagerDialog dialog(this, PluginManagerDialog::kDialogId, _("Plugin Manager"),
                               wxDefaultPosition, wxSize(400, 300),
                               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER);
    dialog.ShowModal();
}

// Shows the frame-timing window when hidden, hides it when shown; the check mark follows.
void KestrixFrame::OnProfileWindow(wxCommandEvent&) {
    if (profileWindow_ == nullptr) return;
    profileWindow_->Show(!profileWindow_->IsShown());
}

// ---- Language and help ----

// The radio item of the language is checked by the menu itself.
void KestrixFrame::OnLanguage(wxCommandEvent& event) {
    const char* code = LanguageCodeOfCommand(event.GetId());
    // An id without a language code changes nothing and shows no notice.
    if (code == nullptr) return;
    // The code is stored in the settings and also given to the running application. Either step is
    // skipped if its object is missing; the notice appears in any case.
    if (GlobalSettings* settings = GetGlobalSettings()) settings->SetLocale(code);
    if (KestrixApp* app = App()) app->SetLanguage(code);
    CommandPromptsOf(this)->ShowNotice(
        _("You have just changed the language. You will need to restart "
          "this application for this change to fully take effect."),
        _("Language Change"));
}

void KestrixFrame::OnHelp(wxCommandEvent&) { ShowHelpContents(userHelp_, userHelpPlace_); }

void KestrixFrame::OnScriptApiReference(wxCommandEvent&) {
    ShowHelpContents(scriptApiHelp_, scriptApiHelpPlace_);
}

void KestrixFrame::ShowHelpContents(wxHelpControllerBase* help, wxRect& place) {
    if (help == nullptr) return;
    auto* html = dynamic_cast<wxHtmlHelpController*>(help);
    // Has to be read before DisplayContents, which creates the window when there is none. A window
    // that was already open keeps its place and does not get a second close handler.
    const bool open = html != nullptr && html->GetFrame() != nullptr;
    help->DisplayContents();
    wxFrame* window = html != nullptr ? html->GetFrame() : nullptr;
    // Also ends here for a help controller that is not the HTML one, since it has no frame to
    // place.
    if (open || window == nullptr) return;
    // A new help window: over the main window the first time, then where it was closed.
    if (place.IsEmpty()) {
        window->CentreOnParent();
    } else {
        window->SetSize(place);
    }
    // The handler keeps a reference to place, a member of the main frame, so the main frame must
    // outlive the help window. An iconized or maximized window is not recorded, as its rectangle
    // is not the normal size; if that was the first close, place stays empty and the next window
    // is centred again.
    window->Bind(wxEVT_CLOSE_WINDOW, [window, &place](wxCloseEvent& event) {
        if (!window->IsIconized() && !window->IsMaximized()) place = window->GetRect();
        // Without Skip the event would stop here and the window's own close handling would not
        // run.
        event.Skip();
    });
}

// A set opener takes the place of OpenUrl for Online Support; an empty function brings OpenUrl
// back.
void KestrixFrame::SetUrlOpener(std::function<void(const wxString&)> opener) {
    urlOpener_ = std::move(opener);
}

void KestrixFrame::OnOnlineSupport(wxCommandEvent&) {
    if (urlOpener_) {
        urlOpener_(GetEditionWebAddress());
    } else {
        OpenUrl(GetEditionWebAddress());
    }
}

void KestrixFrame::OnDebugLevel(wxCommandEvent& event) {
    switch (event.GetId()) {
        case kCmdDebuggingOff: SetDebugLevelOff(); break;
        case kCmdDebugLevel1: SetDebugLevel1(); break;
        case kCmdDebugLevel3: SetDebugLevel3(); break;
        case kCmdDebugLevel5: SetDebugLevel5(); break;
        case kCmdDebugLevel7: SetDebugLevel7(); break;
        case kCmdDebugLevel9: SetDebugLevel9(); break;
        default: break;
    }
}

// For a check item the event carries the new state of the mark, so tracing follows the menu
// instead of being flipped here.
void KestrixFrame::OnDebugTracing(wxCommandEvent& event) { SetTracing(event.IsChecked()); }

void KestrixFrame::OnStartSequentialWriting(wxCommandEvent&) {
    wxString path;
    // Uses the same dialog definition as OnSaveTechLog. The difference lies in the application
    // call: this one switches sequential writing on, the other writes a report to the chosen path.
    if (!ChooseSaveFile(this, TechnicalReportDialog(), path)) return;
    if (KestrixApp* app = App()) app->EnableSequentialTechLog(path);
}

void KestrixFrame::OnSaveTechLog(wxCommandEvent&) {
    wxString path;
    if (!ChooseSaveFile(this, TechnicalReportDialog(), path)) return;
    if (KestrixApp* app = App()) app->WriteTechnicalReport(path, false);
}

void KestrixFrame::OnStatusEvent(StatusEvent& event) {
    if (statusDialog_ == nullptr) return;
    const StatusInfo status = event.GetStatusInfo();
    // An active event updates the dialog; an inactive one ends it, still passing the status along.
    // Events that arrive while there is no dialog are dropped.
    if (event.IsActive()) {
        statusDialog_->UpdateStatus(status);
    } else {
        statusDialog_->EndStatus(status);
    }
}
