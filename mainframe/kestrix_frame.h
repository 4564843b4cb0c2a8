// The main window and the hub the rest of the program reaches through GetMainFrame: an AUI MDI
// parent frame whose notebook pages are the tabs, with the data control panel and the
// toolbars docked around it by the pane manager. It owns the open configuration file, the
// log-file manager, the status dialog and every tab: the twenty fixed tabs built once at
// start (of which only the five start pages stay in the notebook) and the dynamic dashboard
// tabs the user or the configuration adds. Idle time drives log playback and drains the
// console queue. GUI thread only; the worker reaches the frame through posted events.
#ifndef ORV_MAINFRAME_KESTRIX_FRAME_H
#define ORV_MAINFRAME_KESTRIX_FRAME_H

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <wx/defs.h>
// (tabmdi.h needs the toolkit settings of defs.h first)
#include <wx/aui/framemanager.h>
#include <wx/aui/tabmdi.h>
#include <wx/timer.h>

#include "app/core/menu_update_rules.h"
#include "app/core/frame_placement.h"
#include "app/core/frame_shutdown.h"
#include "app/core/obdii_messages.h"
#include "app/core/playback_clock.h"
#include "app/core/redraw_pacer.h"
#include "engine/core/obdii_pid_value.h"
#include "mainframe/fixed_tabs.h"
#include "app/tab_host.h"
#include "logging/core/log_file_manager.h"
#include "session/connection_prompt_dialogs.h"
#include "settings/config/configuration_file.h"
#include "settings/config/configuration_frame.h"
#include "settings/config/configuration_stand_ins.h"
#include "settings/configuration_prompts.h"
#include "storage/vehicle_info_xml.h"

class AlertsFrame;
class ChoiceRequestEvent;
class ConnectionClosedEvent;
class ConnectionResultEvent;
class ConnectionStatusEvent;
class ConfigurationModifiedEvent;
class ConsoleFrame;
class ErrorMessageEvent;
class FramePrompts;
class FreezeFrameDataEvent;
class LogFrameCompleteEvent;
class LoggingStateEvent;
class MonitorStatusEvent;
class O2SensorResultsEvent;
class ObdiiMessageEvent;
class ParameterSetLoadedEvent;
class PidInfoTableEvent;
class PidValidationDoneEvent;
class PidValueEvent;
class TroubleCodeDescriptionEvent;
class TroubleCodeInfoEvent;
class TroubleCodesEvent;
class VehicleInfoDetectedEvent;
class VinEvent;
class StatusEvent;
class KestrixChildFrame;
class ProfileWindow;
class KestrixStatusBar;
class LogFileControlPanel;
class StatusDialog;
class VehicleManager;
class wxAuiNotebookEvent;
class wxHelpControllerBase;
class wxMenu;
class wxPageSetupDialogData;
class wxSlider;
class wxStaticText;
class wxToolBar;

class KestrixFrame : public wxAuiMDIParentFrame,
                     public KestrixTabHost,
                     public ConfigurationFrame,
                     public ConsoleView,
                     public PlaybackHandler {
public:
    enum : int {
        kMainFrameId = 10249,
        kStatusBarId = 10263,
        kMainToolbarId = 10251,
        kFullScreenToolbarId = 10034,
        kFrameSliderLeftLabelId = 5105,
        kStopCommandId = 10025,
        kDebugLevel1CommandId = 10016,
        kFullScreenCommandId = 10087,
    };

    KestrixFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                 const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(600, 450),
                 long style = wxDEFAULT_FRAME_STYLE);
    ~KestrixFrame() override;

    // Brings the system to its working state after the frame is shown: placement, the
    // system information, engine and worker, help, plugins, fleet database and vehicle, the
    // default configuration and the start-up connection prompt (main_frame_startup.cpp).
    void Initialize();
    // Steps of Initialize that need no worker (tests run them on their own): the help
    // controllers of the locale, and the fleet database at the settings' path with the last
    // selected vehicle.
    void InitializeHelp();
    void OpenFleetDatabase();
    // The system-information lines to the technical log (the first two also to the console).
    void GetSystemInformation();
    // The VIN check of the connected vehicle over the vehicle manager's windows.
    void CheckConnectedVehicle(const wxString& vin);
    wxHelpControllerBase* GetUserHelp() const { return userHelp_; }
    wxHelpControllerBase* GetScriptApiHelp() const { return scriptApiHelp_; }
    // Replaces the two connection notices (tests); null restores the dialogs. Not owned.
    void SetConnectionPrompts(ConnectionPrompts* prompts);
    // Where the frame's own commands to the worker go (tests wrap it); empty restores the
    // worker's queue. The vehicle manager's commands go the same way.
    void SetCommandSink(std::function<void(const wxEvent&)> sink);
    // Where the Online Support command's web address goes (tests record it); empty restores
    // the desktop's browser.
    void SetUrlOpener(std::function<void(const wxString&)> opener);
    // The bound of each close wait (tests shorten it).
    void SetCloseWaitBound(int64_t milliseconds) { closeWaitBoundMs_ = milliseconds; }
    // What closing anyway runs after a wait ran past its bound; empty restores the default,
    // which saves the window placement and the global settings and ends the process at once,
    // without freeing what the worker may still use.
    void SetForcedExitHandler(std::function<void()> handler);
    // Destroys every fixed tab in build order, then every dynamic tab.
    void DestroyTabs();

    ConfigurationFile& GetConfigurationFile() { return configurationFile_; }
    LogFileManager& GetLogFileManager() { return logFileManager_; }
    KestrixStatusBar* GetKestrixStatusBar() const { return statusBar_; }
    StatusDialog* GetStatusDialog() const { return statusDialog_; }
    LogFileControlPanel* GetDataControlPanel() const { return dataControlPanel_; }
    wxAuiManager& GetPaneManager() { return paneManager_; }
    VehicleManager* GetVehicleManager() const { return vehicleManager_; }
    VehicleModuleInfoXml& GetVehicleModuleInfo() { return vehicleModuleInfo_; }
    VehiclePidInfoXml& GetVehiclePidInfo() { return vehiclePidInfo_; }
    // The fixed tab of the table, or null once destroyed.
    KestrixChildFrame* GetFixedTab(FixedTab tab) const { return fixedTabs_[tab]; }
    KestrixChildFrame* GetPidConfigFrame() const { return fixedTabs_[kPidConfigTab]; }
    KestrixChildFrame* GetAlertsFrame() const { return fixedTabs_[kAlertsTab]; }
    // The same as the alerts tab's class; null once destroyed.
    AlertsFrame* GetAlertsTab() const;
    // Replaces the message boxes of the tab rules (tests); null restores the windows' boxes.
    // Not owned.
    void SetPrompts(FramePrompts* prompts);

    // KestrixTabHost.
    void ActivateTab(wxWindow* tab) override;
    void CloseTab(wxWindow* tab, bool confirm) override;
    void AddDynamicTab(KestrixChildFrame* tab) override;
    void CloseDynamicTabs() override;
    std::vector<KestrixChildFrame*> GetAllTabs() const override;
    std::vector<KestrixChildFrame*> GetDynamicTabList() const override;
    wxWindow* GetActiveTab() const override;
    void ShowDiagnosticsStartPage() override;
    void ShowObdiiSettingsTab() override;
    void RefreshAllTabs(bool reset) override;
    void NotifyLogFileChanged() override;
    bool TabHasReport(wxWindow* window) const override;
    wxPrintout* CreateTabPrintout(wxWindow* window) const override;
    bool IsPlaybackActive() const override;
    void UpdateTitle() override;
    bool IsStatusCancelled(const StatusInfo& status) const override;
    const wxPageSetupDialogData* GetReportPageSetup() const override {
        return pageSetupData_.get();
    }
    // The owner and vehicle of the vehicle selected in the vehicle manager.
    ReportVehicle GetReportVehicle() const override;
    void OnLogBookmarkAdded() override;

    // ConfigurationFrame.
    std::vector<ConfigurationTab*> GetDynamicTabs() override;
    ConfigurationTab* CreateDynamicTab(uint32_t tabType, int windowId,
                                       const wxString& title) override;
    void AddDynamicTab(ConfigurationTab* tab) override;
    void NotifyTabsConfigurationChanged() override;
    void ProcessMenuCommand(int commandId) override;
    void ReadAlerts(XmlElementHandle alertsData) override;
    XmlElementHandle WriteAlerts() override;
    void DeleteAllAlerts() override;
    void ReloadVehiclePidInfo(bool loadPidInfo, bool reapplyPidSettings) override;

    // ConsoleView: the Console tab's side of the message queue.
    void FreezeConsole() override;
    void ThawConsole() override;
    void AppendConsoleLine(const wxString& text, bool info, bool trace, bool error,
                           bool debug) override;
    void ClearConsole();
    // The Console tab, or null once destroyed.
    ConsoleFrame* GetConsoleFrame() const;

    // Playback, driven by idle time. PlaybackHandler: RefreshAllTabs (through the pacer, as
    // the live data's refreshes) and StopPlayback.
    PlaybackClock& GetPlaybackClock() { return playback_; }
    // One step; true while playback goes on (another idle event is wanted).
    bool PlaybackStep();
    void RefreshAllTabs() override { RequestTabRefresh(); }
    void StopPlayback() override;
    // The full-screen toolbar's frame slider from the current log file (when the toolbar
    // exists).
    void UpdateFrameSlider();
    // Last slider position applied to the log file.
    int32_t GetLastFrameSliderValue() const { return lastFrameSliderValue_; }
    void SetLastFrameSliderValue(int32_t value) { lastFrameSliderValue_ = value; }

    // The command operations other windows use, and the state the commands' update rules read
    // (main_frame_commands.cpp).
    // Posts the open-connection command for the selected vehicle's diagnostic system.
    void OnConnect(bool dummyConnection);
    // 1 record, 2 monitor: starts a session, or lifts the pause of the running one.
    void StartLoggingSession(uint32_t sessionType);
    // True when connected and no session runs; else the reason is shown and false.
    bool CheckConnectionRequired(bool connectAfter) override;
    // A new empty log after the save prompt of a modified one; false when cancelled.
    bool CreateNewLogFile();
    // The log file chooser, then the open; false when cancelled or failed.
    bool OpenLogFileFromFile(wxWindow* parent);
    bool OpenLogFileFromDatabase(int32_t logFileKey);
    // The Stop command, then the close's bounded wait for a running session to end; false
    // when it still runs at the bound.
    bool StopSessionAndWait();
    FrameCommandState GetCommandState();

    // Window placement from and to the global settings: the place and size of the window with
    // its frame. The first pass comes before the window is shown, the second (full screen)
    // with the start-up. The saved place and size are those the display showed for the window
    // with its frame when last on the screen and neither maximised, iconised nor full screen
    // (the toolkit's own figures for a window never shown).
    void RestoreWindowPlacement(bool fullScreenPass);
    void SaveWindowPlacement();
    // Runs the action once the window is on the screen where the settings put it: when the
    // window manager has framed and shown it, and the frame has been brought back to the
    // settings' place and size where the manager placed or sized it by its own rules, or the
    // manager has maximised it (at most a bound later). A dialog shown before would come up
    // beneath the window or beside it.
    void WhenShownOnScreen(std::function<void()> action);
    // Keeps the first show from waiting until the window manager has told the size of its
    // frame, as wxGTK shows it when the manager answers late (a test seam).
    void ShowBeforeFrameExtents();

    // Page setup: 10 mm margins.
    wxPageSetupDialogData* GetPageSetupData() const { return pageSetupData_.get(); }
    // The printable area in report units.
    wxSize GetPrintablePageSize() const;

    // The window title: the application title, " - ", then the configuration and log parts.
    void SetFrameTitle(const wxString& text);

    // Whether the refresh after a completed log frame or a PID-value fan-out is running.
    bool IsTabRefreshRunning() const { return tabRefresh_; }
    void SetTabRefreshRunning(bool running) { tabRefresh_ = running; }
    // The lag of the worker's notifications past which redraws are dropped.
    void SetViewLagBoundMs(int64_t bound) { pacer_.SetLagBound(bound); }
    bool IsViewBehind() const { return pacer_.IsBehind(); }

protected:
    // Builds the status dialog, the menus and toolbars, the status bar and the data control
    // panel, then the tabs.
    void CreateMenus();
    // Menu bar, main toolbar and full-screen toolbar (with its slider and labels), and the
    // removal of the items of edition features that are off: filled by the menu code.
    void CreateMenuBar();
    void CreateMainToolbar();
    void CreateFullScreenToolbar();
    void RemoveDisabledFeatureItems();
    // Binds the menu and toolbar command handlers: filled by the menu code.
    void BindCommandHandlers();
    // Checks the Debug Level 1 menu item when the menu bar has one.
    void CheckDebugLevelItem();
    void CreatePanes();
    void CreateTabs();

    // The menus the frame keeps (owned by the menu bar); null until the menu bar exists.
    wxMenu* fileMenu_ = nullptr;
    wxMenu* viewMenu_ = nullptr;
    wxMenu* toolsMenu_ = nullptr;
    wxMenu* helpMenu_ = nullptr;
    wxToolBar* mainToolbar_ = nullptr;
    KestrixStatusBar* statusBar_ = nullptr;
    LogFileControlPanel* dataControlPanel_ = nullptr;
    wxToolBar* fullScreenToolbar_ = nullptr;
    wxSlider* frameSlider_ = nullptr;
    wxStaticText* frameLabel_ = nullptr;  // the right-hand label of the full-screen toolbar

private:
    void CreateFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                     const wxPoint& position, const wxSize& size, long style);
    void InitPageSetup();
    bool IsStartPage(const wxWindow* tab) const;
    bool IsDynamicTab(const wxWindow* tab) const;
    // Takes the tab off the dynamic tabs' list, when it is on it.
    void ForgetDynamicTab(wxWindow* tab);
    // The Data View prompt, when connected, not logging and the Data View is empty.
    void OfferDataViewPrompt();
    FramePrompts& Prompts();

    void OnClose(wxCloseEvent& event);
    // The close sequence; false when it stopped (vetoed, or closed anyway).
    bool RunCloseSequence(wxCloseEvent& event);
    // Waits, bounded, while busy answers true; past the bound asks to wait again or to close
    // anyway. False after closing anyway.
    bool WaitForWorker(CloseWaitStep step, const std::function<bool()>& busy);
    void ForcedExit();
    void PostCommand(const wxEvent& command);
    ConnectionPrompts& ConnectionNotices();

    // The worker's notifications (main_frame_notifications.cpp).
    void BindNotificationHandlers();
    void OnConnectionResult(ConnectionResultEvent& event);
    void OnConnectionClosed(ConnectionClosedEvent& event);
    void OnVehicleConnected(VinEvent& event);
    void OnTroubleCodes(TroubleCodesEvent& event);
    void OnTroubleCodeInfo(TroubleCodeInfoEvent& event);
    void OnParameterSetLoaded(ParameterSetLoadedEvent& event);
    void OnPidInfoTable(PidInfoTableEvent& event);
    void OnConfigurationModified(ConfigurationModifiedEvent& event);
    void OnErrorMessage(ErrorMessageEvent& event);
    void OnFreezeFrameData(FreezeFrameDataEvent& event);
    void OnTroubleCodeDescription(TroubleCodeDescriptionEvent& event);
    void OnObdiiMessage(ObdiiMessageEvent& event);
    void OnMonitorStatus(MonitorStatusEvent& event);
    void SetPrimaryEcuToLowestDetectedEcuAddress(VehicleInfoDetectedEvent& event);
    void OnChoiceRequest(ChoiceRequestEvent& event);
    void OnLogFrameComplete(LogFrameCompleteEvent& event);
    void OnPidValue(PidValueEvent& event);
    void OnLoggingState(LoggingStateEvent& event);
    void OnO2SensorResults(O2SensorResultsEvent& event);
    void OnPidValidationDone(PidValidationDoneEvent& event);
    void OnConnectionStatus(ConnectionStatusEvent& event);
    void OnVehicleManagerCommand(wxCommandEvent& event);
    // The selected vehicle's stored module information to the worker's module detection.
    void PostModuleInfoToWorker();
    // Hands the queued values and frame completions to every tab, in order; a delivered frame
    // asks for a refresh.
    void DeliverQueuedTabUpdates();
    // A refresh of every tab through the pacer: now, at the end of the display interval, or
    // dropped while the view is behind the live data.
    void RequestTabRefresh();
    void OnRefreshTimer(wxTimerEvent& event);
    // The refresh: the tabs, then the frame's notifications pending after it; never nested.
    void RunGuardedRefresh();
    // Shows the help's contents; a newly opened help window goes where it was last closed, or
    // over the main window the first time.
    void ShowHelpContents(wxHelpControllerBase* help, wxRect& place);
    // The pacer's watch on how late a worker's notification reaches the tabs; the technical log
    // says when the view falls behind and when it catches up.
    void NoteNotificationLag(int64_t postedMs);
    void NoteCaughtUp();
    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnFirstShow(wxShowEvent& event);
    void SettlePlacement();
    // The settle's next look at the display and what follows from it.
    void StepSettle();
    void OnSettleTimer(wxTimerEvent& event);
    void RunAfterShown();
    // Where the window is with its frame, as the display shows it; fromDisplay false where
    // the display cannot tell and these are the toolkit's own figures.
    FrameSighting LookAtFrame(bool& fromDisplay) const;
    // On the screen, shown by the window manager, and neither maximised, iconised nor full
    // screen: the place and size then are the ones to keep.
    bool HasNormalPlacement() const;
    // The toolkit still holds the first show back until the window manager tells the size of
    // its frame (wxGTK does).
    bool ShowDeferred() const;
    // Shown normally and not being brought back: a sighting then gives the place to keep.
    bool KeepsNormalPlacement() const;
    // Looks at the display for the place to keep.
    void RememberNormalPlacement();
    // Keeps the place of a sighting just taken.
    void NoteNormalPlacement(const FrameSighting& sighting);
    void OnEraseBackground(wxEraseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnNotebookAllowDnd(wxAuiNotebookEvent& event);
    void OnNotebookPageClose(wxAuiNotebookEvent& event);

    // The menu and toolbar command handlers (main_frame_commands.cpp).
    void OnNewConfiguration(wxCommandEvent& event);
    void OnOpenConfiguration(wxCommandEvent& event);
    void OnSaveConfiguration(wxCommandEvent& event);
    void OnSaveConfigurationAs(wxCommandEvent& event);
    void OnPageSetup(wxCommandEvent& event);
    void OnPrintPreview(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnToggleToolbar(wxCommandEvent& event);
    void OnToggleStatusBar(wxCommandEvent& event);
    void OnToggleDataControlPanel(wxCommandEvent& event);
    void OnSwitchWindow(wxCommandEvent& event);
    void OnFullScreen(wxCommandEvent& event);
    void OnDisconnect(wxCommandEvent& event);
    void OnFrameMove(wxCommandEvent& event);
    void OnMonitor(wxCommandEvent& event);
    void OnRecord(wxCommandEvent& event);
    void OnPause(wxCommandEvent& event);
    void OnPlay(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnNewLogFile(wxCommandEvent& event);
    void OnSaveLogFile(wxCommandEvent& event);
    void OnSaveLogFileAs(wxCommandEvent& event);
    void OnExportLogFile(wxCommandEvent& event);
    void OnLogFileProperties(wxCommandEvent& event);
    class LogFileHost;
    void InstallLogFileHost();
    void RemoveLogFileHost();
    void OnLanguage(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnScriptApiReference(wxCommandEvent& event);
    void OnOnlineSupport(wxCommandEvent& event);
    void OnDebugLevel(wxCommandEvent& event);
    void OnDebugTracing(wxCommandEvent& event);
    void OnStartSequentialWriting(wxCommandEvent& event);
    void OnSaveTechLog(wxCommandEvent& event);
    void OnPreferences(wxCommandEvent& event);
    void OnPluginManager(wxCommandEvent& event);
    void OnProfileWindow(wxCommandEvent& event);
    // The script list dialog of the Script Editor command.
    void OnScriptEditor(wxCommandEvent& event);
    // A new calculator window, shown.
    void OnCalculator(wxCommandEvent& event);
    void OnClearConsole(wxCommandEvent& event);
    // Opens the vector dashboard designer, or raises the open one.
    void OnGaugixEditor(wxCommandEvent& event);
    // The Connect command (main_frame_connect.cpp).
    void BindConnectCommand();
    // Open Log File and Log File Manager (the log manager dialog) and Data Import (the wizard);
    // main_frame_log_manager.cpp.
    void BindLogManagerCommands();
    void OnConnectMenu(wxCommandEvent& event);
    void OnFrameSlider(wxCommandEvent& event);
    // Add Bookmark: the bookmark dialog at the current frame; on OK the bookmark (a note
    // replaced on a marked frame), the log modified and the strip repainted.
    void OnAddBookmark(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnStatusEvent(StatusEvent& event);
    // Prints the active tab's report to a preview (true) or the printer.
    void PrintActiveTab(bool preview);
    double PlaybackSpeedFactor() const;

    // Before the configuration file, which keeps a pointer to it.
    WindowConfigurationPrompts configurationPrompts_;
    ConfigurationFile configurationFile_;
    LogFileManager logFileManager_;
    LogFileHost* logFileHost_ = nullptr;  // owned; made and freed in main_frame_commands.cpp
    wxHelpControllerBase* userHelp_ = nullptr;
    wxHelpControllerBase* scriptApiHelp_ = nullptr;
    // Where each help window was when it was last closed; empty before.
    wxRect userHelpPlace_;
    wxRect scriptApiHelpPlace_;
    std::unique_ptr<wxPageSetupDialogData> pageSetupData_;
    ProfileWindow* profileWindow_ = nullptr;  // the frame-timing window, made hidden with the tabs
    VehicleManager* vehicleManager_ = nullptr;
    VehicleModuleInfoXml vehicleModuleInfo_;
    VehiclePidInfoXml vehiclePidInfo_;
    int32_t lastFrameSliderValue_ = 0;
    // A main start page the frame may get: counts as a start page in the close rule.
    KestrixChildFrame* mainStartPage_ = nullptr;
    KestrixChildFrame* fixedTabs_[kFixedTabCount] = {};
    std::vector<KestrixChildFrame*> fixedTabList_;
    std::vector<KestrixChildFrame*> dynamicTabs_;
    StatusDialog* statusDialog_ = nullptr;
    PlaybackClock playback_;
    bool tabRefresh_ = false;
    wxAuiManager paneManager_;
    std::unique_ptr<FramePrompts> windowPrompts_;
    FramePrompts* prompts_ = nullptr;
    std::unique_ptr<ConnectionPrompts> windowConnectionPrompts_;
    ConnectionPrompts* connectionPrompts_ = nullptr;
    std::function<void(const wxEvent&)> commandSink_;
    std::function<void(const wxString&)> urlOpener_;
    int64_t closeWaitBoundMs_ = kCloseWaitBoundMs;
    std::function<void()> forcedExitHandler_;
    bool closeRunning_ = false;
    wxRect normalPlacement_;
    std::function<void()> afterShown_;
    PlacementSettler settler_;
    wxTimer settleTimer_;
    static constexpr int kSettleCheckMs = 20;
    // PID values (and frame completions) that came while the refresh or a delivery ran; they
    // reach the tabs after it, in arrival order.
    struct QueuedTabUpdate {
        bool FrameComplete;
        int32_t FrameIndex;
        ObdiiPidValue Value;
        int64_t PostedMs;  // 0: not stamped
    };
    std::deque<QueuedTabUpdate> queuedTabUpdates_;
    bool deliveringTabUpdates_ = false;
    bool deliveringAfterRefresh_ = false;
    RedrawPacer pacer_;
    wxTimer refreshTimer_{this, wxWindow::NewControlId()};

    wxDECLARE_CLASS(KestrixFrame);
    wxDECLARE_EVENT_TABLE();
};

// The main frame, or null before it exists.
KestrixFrame* GetKestrixFrame();

// Asks the user for the device choice the worker waits for, and wakes it with the answer.
void PromptSingleChoice(const ChoiceRequestEvent& request, wxWindow* parent);

#endif
