// The main frame's start-up (engine, worker, help, plugins, fleet database, vehicle,
// configuration, connection prompt) and its close, which stops logging, offers to save,
// disconnects and ends the worker, each wait bounded.
#include <unistd.h>

#include <ctime>
#include <string>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
// after msgdlg.h, which it builds on
#include <wx/generic/msgdlgg.h>
#include <wx/utils.h>

#include "app/child_frame.h"
#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "app/over_parent.h"
#include "mainframe/kestrix_frame.h"
#include "base/clock.h"
#include "base/recursive_lock.h"
#include "base/paths.h"
#include "session/connection_prompt_dialogs.h"
#include "session/vehicle_manager.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "vector/core/vector_entry.h"

namespace {

constexpr uint32_t kFeaturePlugins = 12;
constexpr uint32_t kStartupFeatureVehicleManager = 14;
constexpr int kConnectCommandId = 10022;
constexpr int kFleetOpenAttempts = 3;

wxString StartupFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }

// A help book of the program data folder: the folder holds the book "<last part>.hhp".
wxString HelpBookPath(const wxString& folder) {
    const wxString data = StartupFromBase(GetProgramDataFolder(true));
    const wxFileName name(folder, wxPATH_UNIX);
    return data + folder + "/" + name.GetFullName();
}

// Reads session flags only when the worker's lock is free at once: a worker held inside a
// command keeps the lock, and the close's waits must neither block on it nor run handlers that
// would. Answers true (busy) while the worker holds it.
bool WorkerBusy(bool (*busy)()) {
    RecursiveLock* lock = GetObdiiLock();
    if (LockRecursiveLockTimeout(lock, 0) != 0) return true;
    const bool result = busy();
    UnlockRecursiveLock(lock);
    return result;
}

wxHelpControllerBase* MakeHelpController(const wxString& folder, wxWindow* parent) {
    wxHtmlHelpController* help = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, parent);
    wxLogNull quiet;  // a missing book leaves an empty controller, as without help files
    help->Initialize(HelpBookPath(folder));
    return help;
}

}  // namespace

void KestrixFrame::SetConnectionPrompts(ConnectionPrompts* prompts) {
    connectionPrompts_ = prompts;
}

ConnectionPrompts& KestrixFrame::ConnectionNotices() {
    if (connectionPrompts_) return *connectionPrompts_;
    if (!windowConnectionPrompts_) windowConnectionPrompts_.reset(new WindowConnectionPrompts);
    return *windowConnectionPrompts_;
}

void KestrixFrame::SetCommandSink(std::function<void(const wxEvent&)> sink) {
    commandSink_ = std::move(sink);
    if (vehicleManager_) {
        VehicleManagerContext context = vehicleManager_->GetContext();
        context.postCommand = [this](const wxEvent& command) { PostCommand(command); };
        vehicleManager_->SetContext(context);
    }
}

void KestrixFrame::PostCommand(const wxEvent& command) {
    if (commandSink_) {
        commandSink_(command);
    } else {
        PostObdiiCommand(command);
    }
}

void KestrixFrame::SetForcedExitHandler(std::function<void()> handler) {
    forcedExitHandler_ = std::move(handler);
}

void KestrixFrame::Initialize() {
    RestoreWindowPlacement(true);
    Layout();
    // Painted before the worker starts; the events pending now wait for the event loop.
    Refresh();
    Update();

    GetSystemInformation();

    InitObdiiLibrary();
    if (!IsObdiiThreadRunning()) wxLogError("%s", _("Failed to create OBD-II worker thread!"));

    InitializeHelp();

    GlobalSettings* settings = GetGlobalSettings();
    if (IsEditionFeatureEnabled(kFeaturePlugins) && settings) {
        const uint32_t count = settings->GetPluginCount();
        for (uint32_t i = 0; i < count; ++i) {
            PostCommand(LoadPluginCommandEvent(settings->GetPluginPath(i), nullptr));
        }
    }

    if (IsEditionFeatureEnabled(kStartupFeatureVehicleManager)) {
        OpenFleetDatabase();
    } else {
        PostNoVehicleSelection();
        PostCommand(RequestPidInfoTableCommandEvent());
    }

    // The configuration built with the frame holds nothing of the user's yet (the vehicle's
    // selection may have marked it): it is replaced without a save question.
    configurationFile_.SetModified(false);
    const wxString defaultConfig = settings ? settings->GetDefaultConfigFile() : wxString();
    if (defaultConfig.empty() || !configurationFile_.Open(defaultConfig)) configurationFile_.New();

    UpdateTitle();
    RefreshAllTabs(false);

    if (ConnectionNotices().ShowConnectPrompt(this) == wxID_OK) {
        ProcessMenuCommand(kConnectCommandId);
    }
}

void KestrixFrame::InitializeHelp() {
    GlobalSettings* settings = GetGlobalSettings();
    const wxString locale = settings ? settings->GetLocale() : wxString("EN");
    for (wxHelpControllerBase** help : {&userHelp_, &scriptApiHelp_}) {
        if (*help) {
            (*help)->Quit();
            delete *help;
        }
    }
    userHelp_ = MakeHelpController(GetEditionHelpFolder(locale), this);
    scriptApiHelp_ = MakeHelpController(GetEditionScriptApiHelpFolder(locale), this);
}

void KestrixFrame::OpenFleetDatabase() {
    delete vehicleManager_;
    vehicleManager_ = new VehicleManager;
    VehicleManagerContext context;
    context.frame = this;
    context.moduleInfo = &vehicleModuleInfo_;
    context.pidInfo = &vehiclePidInfo_;
    context.notifyTabsVehicleChanged = [this] {
        for (KestrixChildFrame* tab : GetAllTabs()) tab->OnVehicleChanged();
    };
    context.postCommand = [this](const wxEvent& command) { PostCommand(command); };
    vehicleManager_->SetContext(context);

    GlobalSettings* settings = GetGlobalSettings();
    int rc = 0;
    for (int attempt = 0; attempt < kFleetOpenAttempts; ++attempt) {
        const wxString path = settings ? settings->GetVehicleDatabasePath() : wxString();
        rc = vehicleManager_->Open(BaseString(path.utf8_str()),
                                   kFleetOpenCreate | kFleetOpenUpgrade);
        if (rc == 0) break;
        SleepMs(1);
    }
    if (rc != 0) {
        wxMessageBox(wxString::Format(_("Failed to open vehicle manager database! Error: %u"),
                                      static_cast<unsigned>(rc)),
                     _("Error"), wxOK | wxICON_ERROR | wxCENTRE, this);
    }
    if (vehicleManager_->HasUnsupportedFeatures()) {
        wxMessageBox(_("Warning: Your vehicle database contains features which are unsupported "
                       "by this version of the software.\n") +
                         "\n" +
                         _("For best compatibility, please make sure you update to the latest "
                           "version of this software."),
                     _("Warning"), wxOK | wxICON_WARNING | wxCENTRE, this);
    }
    vehicleManager_->SelectVehicle(settings ? settings->GetLastSelectedVehicleKey()
                                            : kNoVehicleKey);
    const int32_t key = vehicleManager_->GetSelectedVehicleKey();
    if (rc == 0 && (key < 0 || vehicleManager_->VehicleExists(static_cast<uint32_t>(key)) != 0)) {
        // A box of the program's own, not the toolkit's native one, so that it can be moved
        // over the main window where the window manager put it elsewhere.
        wxGenericMessageDialog box(
            this,
            _("You have not yet selected a vehicle. Please select one now.\n") + "\n" +
                _("If this is your first time running the software, please create a new vehicle "
                  "then select it.\n"),
            _("Select Vehicle"), wxOK | wxICON_WARNING | wxCENTRE);
        KeepCentredOnParent(&box);
        box.ShowModal();
        vehicleManager_->ShowVehicleManager(true);
    }
}

void KestrixFrame::CheckConnectedVehicle(const wxString& vin) {
    if (vehicleManager_) ::CheckConnectedVehicle(*vehicleManager_, vin);
}

void KestrixFrame::OnVehicleManagerCommand(wxCommandEvent&) {
    if (vehicleManager_) vehicleManager_->ShowVehicleManager(true);
}

void KestrixFrame::GetSystemInformation() {
    SystemInformation info;
    info.dateTime = FormatCTime(static_cast<int64_t>(std::time(nullptr)));
    info.productName = GetEditionProductName();
    info.versionString = GetEditionVersionString();
    info.toolkitVersion = wxVERSION_STRING;
    info.osDescription = wxGetOsDescription();
    info.osDirectory = "/";
    info.freeMemoryBytes = ReadAvailableMemoryBytes();
    info.haveDiskSpace = ReadDiskSpace("/", info.diskTotalBytes, info.diskFreeBytes);
    info.currentDirectory = wxGetCwd();
    info.processId = wxGetProcessId();
    if (wxTheApp) {
        // The arguments the application object holds (argc can count more when the object
        // was not the one the toolkit started with).
        const wxArrayString& arguments = wxTheApp->argv.GetArguments();
        for (size_t i = 0; i < arguments.size(); ++i) info.arguments.push_back(arguments[i]);
        info.appName = wxTheApp->GetAppName();
        info.vendorName = wxTheApp->GetVendorName();
        info.className = wxTheApp->GetClassName();
    }
    info.fullHostName = wxGetFullHostName();
    info.hostName = wxGetHostName();
    info.userId = wxGetUserId();
    info.userName = wxGetUserName();
    info.homeDirectory = wxGetHomeDir();
    info.networkPresent = IsNetworkPresent();
    const wxRect screen = wxDisplay(0u).GetGeometry();
    info.screenWidth = screen.width;
    info.screenHeight = screen.height;

    size_t infoLines = 0;
    const std::vector<wxString> lines = FormatSystemInformation(info, &infoLines);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i < infoLines) {
            PrintInfoMessage("%s", lines[i]);
        } else {
            PrintDebugMessage("%s", lines[i]);
        }
    }
}

// ---- Close ----

void KestrixFrame::OnClose(wxCloseEvent& event) {
    // A close that arrives while the sequence waits (the window manager, a second Exit).
    if (closeRunning_) {
        if (event.CanVeto()) event.Veto();
        return;
    }
    closeRunning_ = true;
    const bool closing = RunCloseSequence(event);
    closeRunning_ = false;
    if (closing) event.Skip();
}

bool KestrixFrame::RunCloseSequence(wxCloseEvent& event) {
    // Without a worker thread no flag of its session would ever clear: only a running worker
    // is waited for.
    if (IsLoggingActive()) {
        PostCommand(StopLoggingCommandEvent());
        if (!WaitForWorker(CloseWaitStep::kStopLogging, [] {
                return WorkerBusy([] { return IsLoggingActive() && IsObdiiThreadRunning(); });
            }))
            return false;
    }
    if (event.CanVeto()) {
        if (!CreateNewLogFile() || !configurationFile_.New()) {
            event.Veto();
            return false;
        }
    }
    configurationFile_.SetUntitled(false);
    logFileManager_.SetUntitled(false);
    if (IsObdiiConnected()) {
        PostCommand(CloseConnectionCommandEvent());
        if (!WaitForWorker(CloseWaitStep::kCloseConnection, [] {
                return WorkerBusy([] { return IsObdiiConnected() && IsObdiiThreadRunning(); });
            }))
            return false;
    }
    // The designer asks its own save question now, after the frame's; it cannot refuse.
    ZandelCloseEditor();
    // Where the window is, read while it is still on the screen.
    RememberNormalPlacement();
    Hide();
    if (IsObdiiThreadRunning()) {
        PostCommand(QuitCommandEvent());
        if (!WaitForWorker(CloseWaitStep::kQuitWorker,
                           [] { return WorkerBusy([] { return IsObdiiThreadRunning(); }); }))
            return false;
    }
    SaveWindowPlacement();
    refreshTimer_.Stop();
    DestroyTabs();
    return true;
}

namespace {

CloseWaitHooks FrameWaitHooks() {
    CloseWaitHooks hooks;
    // Only repaints: the frame's handlers and update rules read session values under the
    // worker's lock, which a worker held inside a command keeps. The notifications queued
    // meanwhile are handled by the next event loop (the save prompts, or the main loop).
    hooks.yield = [] {
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
    };
    hooks.nowMs = [] { return MonotonicTimeMs(); };
    hooks.sleepMs = [](uint32_t ms) { SleepMs(ms); };
    return hooks;
}

}  // namespace

bool KestrixFrame::StopSessionAndWait() {
    ProcessMenuCommand(kCmdStop);
    if (!IsLoggingActive()) return true;
    return WaitWhileBusy(
        [] { return WorkerBusy([] { return IsLoggingActive() && IsObdiiThreadRunning(); }); },
        FrameWaitHooks(), closeWaitBoundMs_);
}

bool KestrixFrame::WaitForWorker(CloseWaitStep step, const std::function<bool()>& busy) {
    const CloseWaitHooks hooks = FrameWaitHooks();
    while (!WaitWhileBusy(busy, hooks, closeWaitBoundMs_)) {
        wxMessageDialog box(IsShown() ? this : nullptr,
                            CloseWaitTimeoutText(step, closeWaitBoundMs_), _("Warning"),
                            wxYES_NO | wxYES_DEFAULT | wxICON_WARNING | wxCENTRE);
        box.SetYesNoLabels(_("&Wait Again"), _("&Close Anyway"));
        if (box.ShowModal() != wxID_YES) {
            ForcedExit();
            return false;
        }
    }
    return true;
}

void KestrixFrame::ForcedExit() {
    if (forcedExitHandler_) {
        forcedExitHandler_();
        return;
    }
    SaveWindowPlacement();
    if (GlobalSettings* settings = GetGlobalSettings()) settings->Save();
    // The worker may still be inside the engine: nothing it uses is freed.
    _exit(0);
}
