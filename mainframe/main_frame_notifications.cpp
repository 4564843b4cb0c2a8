// The main frame's handlers of the worker's notifications: they tell every tab through the tab
// base, hand the diagnostic tabs their results, store what the worker found in the fleet
// database and the frame's documents, and send the follow-up commands.
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>

#include "app/child_frame.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_callbacks.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "app/diagnostic_tab_view.h"
#include "mainframe/kestrix_frame.h"
#include "app/status_bar.h"
#include "base/clock.h"
#include "logging/log_file_control_panel.h"
#include "session/core/connection_info.h"
#include "session/core/pid_configuration.h"
#include "session/vehicle_manager.h"

namespace {

// FromUTF8 gives an empty string when the bytes are not valid UTF-8.
wxString NotificationsFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }

// The connection results that are the scan tool's fault rather than the vehicle's: the data
// port would not open, the interface did not answer, the port could not be set up, no
// interface was found.
bool IsScanToolError(ObdiiResultCode result) {
    return result == 100 || result == 101 || result == 105 || result == 109;
}

// Each part is looked up on its own, so a part must equal a catalogue entry exactly. Literals with
// no comma between them are one part; splitting or merging parts loses their translation.
wxString Join(std::initializer_list<const char*> parts) {
    wxString text;
    for (const char* part : parts) text += wxGetTranslation(part);
    return text;
}

// Gives null both for a null tab and for a tab of another class, so callers test only the result,
// and a notification for such a tab is dropped.
DiagnosticTabView* ViewOf(KestrixChildFrame* tab) { return dynamic_cast<DiagnosticTabView*>(tab); }

}  // namespace

// The device choice the engine asks for while a connection opens; the worker waits for it.
void PromptSingleChoice(const ChoiceRequestEvent& request, wxWindow* parent) {
    wxArrayString choices;
    const StringArray& list = request.GetChoices();
    for (uint32_t i = 0; i < list.Count(); ++i) choices.Add(NotificationsFromBase(*list.Item(i)));
    // A cancelled box gives -1. It is passed on like any other index, so the waiting worker gets
    // an answer in either case.
    const int index = wxGetSingleChoiceIndex(NotificationsFromBase(request.GetMessage()),
                                             NotificationsFromBase(request.GetCaption()), choices,
                                             parent, -1, -1, true, 200, 150);
    AnswerChoiceRequest(request, index);
}

// Must run once per frame: a second call would bind the handlers again and, for example, queue
// each value twice. The type tag ties each event type to its class, so a handler taking the wrong
// event class does not compile.
void KestrixFrame::BindNotificationHandlers() {
    Bind(wxEventTypeTag<ConnectionResultEvent>(EVT_CONNECTION_RESULT),
         &KestrixFrame::OnConnectionResult, this);
    Bind(wxEventTypeTag<ConnectionClosedEvent>(EVT_CONNECTION_CLOSED),
         &KestrixFrame::OnConnectionClosed, this);
    Bind(wxEventTypeTag<VinEvent>(EVT_VIN), &KestrixFrame::OnVehicleConnected, this);
    Bind(wxEventTypeTag<TroubleCodesEvent>(EVT_TROUBLE_CODES), &KestrixFrame::OnTroubleCodes, this);
    Bind(wxEventTypeTag<TroubleCodeInfoEvent>(EVT_TROUBLE_CODE_INFO),
         &KestrixFrame::OnTroubleCodeInfo, this);
    Bind(wxEventTypeTag<ParameterSetLoadedEvent>(EVT_PARAMETER_SET_LOADED),
         &KestrixFrame::OnParameterSetLoaded, this);
    Bind(wxEventTypeTag<PidInfoTableEvent>(EVT_PID_INFO_TABLE), &KestrixFrame::OnPidInfoTable,
         this);
    Bind(wxEventTypeTag<ConfigurationModifiedEvent>(EVT_CONFIGURATION_MODIFIED),
         &KestrixFrame::OnConfigurationModified, this);
    Bind(wxEventTypeTag<ErrorMessageEvent>(EVT_ERROR_MESSAGE), &KestrixFrame::OnErrorMessage, this);
    Bind(wxEventTypeTag<FreezeFrameDataEvent>(EVT_FREEZE_FRAME_DATA),
         &KestrixFrame::OnFreezeFrameData, this);
    Bind(wxEventTypeTag<TroubleCodeDescriptionEvent>(EVT_TROUBLE_CODE_DESCRIPTION),
         &KestrixFrame::OnTroubleCodeDescription, this);
    Bind(wxEventTypeTag<ObdiiMessageEvent>(EVT_OBDII_MESSAGE), &KestrixFrame::OnObdiiMessage, this);
    Bind(wxEventTypeTag<MonitorStatusEvent>(EVT_MONITOR_STATUS), &KestrixFrame::OnMonitorStatus,
         this);
    Bind(wxEventTypeTag<VehicleInfoDetectedEvent>(EVT_VEHICLE_INFO_DETECTED),
         &KestrixFrame::SetPrimaryEcuToLowestDetectedEcuAddress, this);
    Bind(wxEventTypeTag<ChoiceRequestEvent>(EVT_CHOICE_REQUEST), &KestrixFrame::OnChoiceRequest,
         this);
    Bind(wxEventTypeTag<LogFrameCompleteEvent>(EVT_LOG_FRAME_COMPLETE),
         &KestrixFrame::OnLogFrameComplete, this);
    Bind(wxEventTypeTag<PidValueEvent>(EVT_PID_VALUE), &KestrixFrame::OnPidValue, this);
    // Bound to this timer's id, so other timers owned by the frame do not trigger a refresh.
    Bind(wxEVT_TIMER, &KestrixFrame::OnRefreshTimer, this, refreshTimer_.GetId());
    Bind(wxEventTypeTag<LoggingStateEvent>(EVT_LOGGING_STATE), &KestrixFrame::OnLoggingState, this);
    Bind(wxEventTypeTag<O2SensorResultsEvent>(EVT_O2_SENSOR_RESULTS),
         &KestrixFrame::OnO2SensorResults, this);
    Bind(wxEventTypeTag<PidValidationDoneEvent>(EVT_PID_VALIDATION_DONE),
         &KestrixFrame::OnPidValidationDone, this);
    Bind(wxEventTypeTag<ConnectionStatusEvent>(EVT_CONNECTION_STATUS),
         &KestrixFrame::OnConnectionStatus, this);
    // The plugin's own settings window runs here, on the GUI thread, while the worker waits.
    Bind(wxEventTypeTag<PluginSettingsRequestEvent>(EVT_PLUGIN_SETTINGS_REQUEST),
         [](PluginSettingsRequestEvent& event) { AnswerPluginSettingsRequest(event); });
}

void KestrixFrame::OnConnectionResult(ConnectionResultEvent& event) {
    const ObdiiResultCode result = event.GetResult();
    if (result == kObdiiSuccess) {
        for (KestrixChildFrame* tab : GetAllTabs()) tab->OnConnected();
        return;
    }
    // Done before the modal box opens, so that the console output its text refers to is already up
    // to date behind it.
    ActivateTab(fixedTabs_[kConsoleTab]);
    FlushConsoleMessages();
    wxString caption, message;
    if (IsScanToolError(result)) {
        caption = _("Scan tool connection error!");
        message = Join({"The software could not establish a connection to the scan tool.\n", "\n",
                        "Please make sure that:\n", "\n", "1. Cables are securely plugged in.\n",
                        "2. Ignition key is in the \"ON\" position.\n",
                        "3. Scan tool's power indicator is lit.\n", "\n",
                        "If you are using a USB or wireless connection, make sure the proper "
                        "drivers are installed.\n",
                        "\n",
                        "You can check the console output for a more detailed description of "
                        "the error.\n"});
    } else {
        caption = _("Vehicle connection error!");
        message =
            Join({"The software could not establish a connection to the vehicle.\n", "\n",
                  "Please make sure that:\n", "\n", "1. OBD-II cable is securely plugged in.\n",
                  "2. Ignition key is in the \"ON\" position.\n",
                  "3. Settings in the \"OBD-II Settings\" tab are correct.\n",
                  "4. Check the emissions label or vehicle service information to confirm "
                  "that the vehicle is OBD equipped.\n",
                  "\n",
                  "You can check the console output for a more detailed description of "
                  "the error.\n"});
    }
    wxMessageBox(message, caption, wxOK | wxICON_ERROR | wxCENTRE, this);
    // The box runs its own event loop, in which the active tab can change, so the console is
    // brought to the front again.
    ActivateTab(fixedTabs_[kConsoleTab]);
}

void KestrixFrame::OnConnectionClosed(ConnectionClosedEvent&) {
    for (KestrixChildFrame* tab : GetAllTabs()) tab->OnDisconnected();
}

// Without a selected vehicle an empty string is still posted. The test of the key also stands in
// for the null check of vehicleManager_, which works only while kNoVehicleKey is negative.
void KestrixFrame::PostModuleInfoToWorker() {
    BaseString moduleInfo;
    const int32_t key = vehicleManager_ ? vehicleManager_->GetSelectedVehicleKey() : kNoVehicleKey;
    if (key >= 0) vehicleManager_->GetModuleInfo(static_cast<uint32_t>(key), moduleInfo);
    PostCommand(ModuleInfoEvent(moduleInfo));
}

void KestrixFrame::OnVehicleConnected(VinEvent& event) {
    // Comes first, so that the steps below read the vehicle selection as this check leaves it.
    CheckConnectedVehicle(NotificationsFromBase(event.GetVin()));
    if (vehicleManager_) {
        vehicleManager_->SetLastDiagnosticTime(vehicleManager_->GetSelectedVehicleKey());
    }
    const BaseString system = GetDiagnosticSystemId();
    if (!vehicleModuleInfo_.HasDetectedSystem(system)) PostModuleInfoToWorker();

    ConnectionNotices().ShowConnectionMessage(this);

    // Detection is requested only for a diagnostic system that the frame's record does not list as
    // validated. OnPidValidationDone replaces that record when a validation ends, so a later
    // connection to a listed system skips this step.
    if (!vehiclePidInfo_.HasValidatedSystem(system)) {
        PostCommand(DetectSupportedPidsCommandEvent(1, vehiclePidInfo_.ToString()));
    }
    if (DiagnosticTabView* view = ViewOf(fixedTabs_[kVehicleInfoTab])) view->UpdateInfo();
    PostCommand(RequestPidInfoTableCommandEvent());
    RefreshAllTabs(false);
}

void KestrixFrame::OnTroubleCodes(TroubleCodesEvent& event) {
    KestrixChildFrame* troubleCodes = fixedTabs_[kTroubleCodesTab];
    // The question is asked only when there are stored codes and their tab is not already in
    // front.
    if (event.GetStoredCodes().Count() > 0 && GetActiveTab() != troubleCodes) {
        if (wxMessageBox(_("Diagnostic Trouble Codes were detected!\n\nWould you like to view "
                           "them now?"),
                         _("Trouble Codes Detected"), wxYES_NO | wxICON_WARNING | wxCENTRE,
                         this) == wxYES) {
            ActivateTab(troubleCodes);
        }
    }
    // The view gets the event whatever the answer was, and also when no codes are stored. When the
    // box was shown, this happens only after it closes.
    if (DiagnosticTabView* view = ViewOf(troubleCodes)) view->ShowTroubleCodes(event);
}

void KestrixFrame::OnTroubleCodeInfo(TroubleCodeInfoEvent& event) {
    if (DiagnosticTabView* view = ViewOf(fixedTabs_[kTroubleCodesTab]))
        view->ShowTroubleCodeInfo(event);
}

void KestrixFrame::OnParameterSetLoaded(ParameterSetLoadedEvent& event) {
    if (event.IsOk()) {
        PostCommand(RequestPidInfoTableCommandEvent());
    } else {
        // A failed load requests no new table, but the manufacturers the event carries are still
        // handed to the view below.
        PrintErrorMessage(
            "%s", _("There was an error while loading the OBD-II configuration information!"));
    }
    if (DiagnosticTabView* view = ViewOf(fixedTabs_[kTroubleCodesTab]))
        view->SetManufacturers(event.GetTroubleCodeManufacturers());
}

void KestrixFrame::OnPidInfoTable(PidInfoTableEvent& event) {
    // The event carries a raw array whose ownership passes to the receiver. With no configuration
    // to take it, it is freed here, so an event must be handled only once and its table not read
    // after this block.
    if (PidConfiguration* pids = GetPidConfiguration()) {
        pids->SetPidInfoTable(event.GetCount(), event.GetTable());
    } else {
        delete[] event.GetTable();
    }
    // The tabs are told after the table has been stored, so that what they look up is the new one.
    for (KestrixChildFrame* tab : GetAllTabs()) tab->OnPidInfoTable();
    RefreshAllTabs(true);
}

void KestrixFrame::OnConfigurationModified(ConfigurationModifiedEvent&) { UpdateTitle(); }

void KestrixFrame::OnErrorMessage(ErrorMessageEvent& event) {
    wxMessageBox(event.GetMessage(), event.GetCaption(), wxOK | wxICON_ERROR | wxCENTRE, this);
}

void KestrixFrame::OnFreezeFrameData(FreezeFrameDataEvent& event) {
    if (DiagnosticTabView* view = ViewOf(fixedTabs_[kFreezeFrameDataTab]))
        view->ShowFreezeFrame(event);
}

void KestrixFrame::OnTroubleCodeDescription(TroubleCodeDescriptionEvent& event) {
    if (DiagnosticTabView* view = ViewOf(fixedTabs_[kTroubleCodesTab]))
        view->ShowDescription(event);
}

void KestrixFrame::OnObdiiMessage(ObdiiMessageEvent& event) {
    for (KestrixChildFrame* tab : GetAllTabs()) tab->OnObdiiMessage(event);
}

void KestrixFrame::OnMonitorStatus(MonitorStatusEvent& event) {
    if (DiagnosticTabView* view = ViewOf(fixedTabs_[kMonitorStatusTab]))
        view->ShowMonitorStatus(event);
}

// Does two jobs: it records the detected modules for the selected vehicle and in the frame, then
// picks a primary address if none is set. Without a selected vehicle only the frame's copy is
// updated.
void KestrixFrame::SetPrimaryEcuToLowestDetectedEcuAddress(VehicleInfoDetectedEvent& event) {
    const int32_t key = vehicleManager_ ? vehicleManager_->GetSelectedVehicleKey() : kNoVehicleKey;
    if (key >= 0) vehicleManager_->SetModuleInfo(static_cast<uint32_t>(key), event.GetModuleInfo());
    vehicleModuleInfo_.FromString(event.GetModuleInfo());

    ConnectionInfo* connection = GetConnectionInfo();
    // Address 0 counts as not set, and so does a missing connection object. An address that is
    // already there is kept, even if a lower one was detected.
    if (connection == nullptr || connection->GetPrimaryEcuAddress() == 0) {
        // The search starts from the first module rather than from 0, which would beat any real
        // address. With $11, $10 and $18 it goes from $11 to $10 and stays there.
        uint32_t lowest = vehicleModuleInfo_.GetEcuAddress(0);
        const uint32_t count = vehicleModuleInfo_.GetEcuCount();
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t address = vehicleModuleInfo_.GetEcuAddress(i);
            if (address < lowest) lowest = address;
        }
        PrintDebugMessage(
            "SetPrimaryEcuToLowestDetectedEcuAddress(): Setting the Primary ECU Address to $%02X.",
            lowest);
        // Stored with the vehicle before the connection settings are applied, so that applying
        // them can take up the new address.
        if (key >= 0) vehicleManager_->SetPrimaryEcuAddress(static_cast<uint32_t>(key), lowest);
        if (vehicleManager_) vehicleManager_->ApplyVehicleConnectionSettings();
    }
    // Last, so that the tabs see the new module list and the chosen address.
    for (KestrixChildFrame* tab : GetAllTabs()) tab->OnVehicleInfoDetected();
}

void KestrixFrame::OnChoiceRequest(ChoiceRequestEvent& event) { PromptSingleChoice(event, this); }

// Values and frame completions reach every tab in the order they were posted: the dyno and
// drag-strip tabs compute from every sample. Those that come while the refresh or a delivery
// runs are queued and delivered after it. A value only updates its tab's data; what it
// changes is painted with the next refresh, which the pacer holds to about 30 a second.
void KestrixFrame::OnLogFrameComplete(LogFrameCompleteEvent& event) {
    // Frames of an import only update the log file panel; they are not queued for the tabs and
    // cause no refresh.
    if (event.IsImport()) {
        if (dataControlPanel_) dataControlPanel_->UpdateControls();
        return;
    }
    // Frame completions share one queue with the values, which keeps a frame behind the values
    // posted before it. The empty value only fills the field.
    queuedTabUpdates_.push_back(
        {true, event.GetFrameIndex(), ObdiiPidValue(), event.GetPostedMs()});
    DeliverQueuedTabUpdates();
}

void KestrixFrame::OnPidValue(PidValueEvent& event) {
    queuedTabUpdates_.push_back({false, 0, event.GetPidValue(), event.GetPostedMs()});
    // Returns at once while a refresh or another delivery is running; the entry then stays queued,
    // and that outer call delivers it.
    DeliverQueuedTabUpdates();
}

// How late the tabs get what the worker posted (stamped with the monotonic time of posting).
void KestrixFrame::NoteNotificationLag(int64_t postedMs) {
    // A time of zero or less counts as no stamp and is left out of the measurement.
    if (postedMs <= 0) return;
    const int64_t now = MonotonicTimeMs();
    // The lag runs from posting to the start of delivery, time in the tab queue included: posted
    // at 5000 and taken out at 5240 makes 240 ms. Only a change between keeping up and falling
    // behind is printed, not each late value.
    const RedrawPacer::LagChange change = pacer_.NoteNotification(postedMs, now);
    if (change == RedrawPacer::LagChange::kFellBehind) {
        PrintDebugMessage("The view fell behind the live data by %lld ms: redraws are dropped "
                          "until it catches up; every value still reaches the tabs.",
                          static_cast<long long>(pacer_.LargestLagMs()));
    } else if (change == RedrawPacer::LagChange::kCaughtUp) {
        NoteCaughtUp();
    }
}

// The refresh dropped meanwhile is still wanted: the timer, armed while behind, runs it.
void KestrixFrame::NoteCaughtUp() {
    PrintDebugMessage("The view caught up with the live data after dropping %llu redraws "
                      "(at most %lld ms behind).",
                      static_cast<unsigned long long>(pacer_.DroppedRedraws()),
                      static_cast<long long>(pacer_.LargestLagMs()));
}

// Asks for a redraw without promising one now. The pacer's answer leads to a refresh at once, one
// on the timer, or a dropped one that the timer looks at again.
void KestrixFrame::RequestTabRefresh() {
    const int64_t now = MonotonicTimeMs();
    switch (pacer_.Request(now)) {
        case RedrawPacer::Decision::kNow:
            if (!tabRefresh_ && !deliveringTabUpdates_ && !deliveringAfterRefresh_) {
                RunGuardedRefresh();
                return;
            }
            // Asked from inside the refresh or a delivery, or by the frames delivered after a
            // refresh: the timer runs it from the event loop, so refreshes never chain.
            if (!refreshTimer_.IsRunning()) refreshTimer_.StartOnce(1);
            return;
        case RedrawPacer::Decision::kLater:
            // A timer that is already running is left alone. Restarting it on each request would
            // push the refresh back for as long as requests keep coming; this way they merge into
            // one.
            if (!refreshTimer_.IsRunning())
                refreshTimer_.StartOnce(static_cast<int>(pacer_.WaitMs(now)));
            return;
        case RedrawPacer::Decision::kDropped:
            // The timer is needed even for a dropped redraw: if no further value arrives, nothing
            // else would notice that the view has caught up.
            if (!refreshTimer_.IsRunning())
                refreshTimer_.StartOnce(static_cast<int>(RedrawPacer::kIntervalMs));
            return;
    }
}

void KestrixFrame::OnRefreshTimer(wxTimerEvent&) {
    if (IsBeingDeleted()) return;
    const int64_t now = MonotonicTimeMs();
    RedrawPacer::LagChange change = RedrawPacer::LagChange::kNone;
    const bool due = pacer_.Tick(now, &change);
    if (change == RedrawPacer::LagChange::kCaughtUp) NoteCaughtUp();
    // The timer can fire in a nested event loop while a refresh or delivery is still on the stack.
    // The refresh is not started then; the branch below arms the timer again if one is still
    // wanted.
    if (due && !tabRefresh_ && !deliveringTabUpdates_) {
        RunGuardedRefresh();
    } else if (pacer_.IsWanted()) {
        // The timer is one-shot, so it must be armed again here or the wanted refresh would be
        // lost. While behind it checks at the full interval, otherwise after the time that is
        // left; a wait of 0 becomes 1 ms.
        const int64_t wait = pacer_.IsBehind() ? RedrawPacer::kIntervalMs : pacer_.WaitMs(now);
        refreshTimer_.StartOnce(static_cast<int>(wait > 0 ? wait : 1));
    }
}

namespace {

// The pending events of a handler: wxEvtHandler keeps its queue protected, and a member
// pointer taken in a derived class reaches it on any handler.
struct PendingQueue : wxEvtHandler {
    static size_t Count(wxEvtHandler* handler) {
        constexpr wxList* wxEvtHandler::*kEvents = &PendingQueue::m_pendingEvents;
        constexpr wxCriticalSection wxEvtHandler::*kLock = &PendingQueue::m_pendingEventsLock;
        // Other threads can queue events to a handler at any time, so the list is read under its
        // own lock. The count may already have grown when the caller uses it.
        wxCriticalSectionLocker lock(handler->*kLock);
        wxList* events = handler->*kEvents;
        // wxWidgets creates the list with the first queued event, so null means that nothing was
        // ever pending.
        return events != nullptr ? events->GetCount() : 0;
    }
};

}  // namespace

// The refresh lets through the events pending for the frame (its own and its pushed handlers')
// once it has drawn, and no more: the notifications among them are queued for the delivery
// after it, and anything posted meanwhile waits for the event loop. Inside a yield the yield's
// loop handles them.
void KestrixFrame::RunGuardedRefresh() {
    if (tabRefresh_ || deliveringTabUpdates_) return;
    // While this is set, values handled below are only queued and a request for a refresh goes to
    // the timer, so neither can start inside the drawing.
    tabRefresh_ = true;
    // Reported before drawing, so the pacer measures its interval from the start of one refresh to
    // the start of the next.
    pacer_.Ran(MonotonicTimeMs());
    RefreshAllTabs(false);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop == nullptr || !loop->IsYielding()) {
        std::vector<std::pair<wxEvtHandler*, size_t>> pending;
        // Walks from the topmost pushed handler down to the frame itself and stops there.
        for (wxEvtHandler* handler = GetEventHandler(); handler != nullptr;
             handler = handler == this ? nullptr : handler->GetNextHandler()) {
            // The counts are fixed before any event is handled. With 3 pending, each of which
            // posts another, 3 are handled here and 3 wait; without the limit a busy worker could
            // keep this loop going forever.
            pending.emplace_back(handler, PendingQueue::Count(handler));
        }
        // A handled event may close and delete the frame: then nothing of it may be touched.
        wxWeakRef<KestrixFrame> self(this);
        for (const auto& [handler, count] : pending) {
            for (size_t i = 0; i < count && self && !IsBeingDeleted(); ++i) {
                // Handling an event can run a nested loop that empties this queue, so the count
                // taken earlier is only an upper limit.
                if (PendingQueue::Count(handler) == 0) break;
                // Handles one event per call, which is why it is called once for each counted
                // event.
                handler->ProcessPendingEvents();
            }
        }
        // The weak reference is tested first, as IsBeingDeleted may not be called on a frame that
        // is gone. When the frame is only being deleted, tabRefresh_ stays set, which keeps
        // further refreshes and deliveries from starting.
        if (!self || IsBeingDeleted()) return;
    }
    // Has to be cleared before the delivery, which would otherwise return at once and leave the
    // queue as it is.
    tabRefresh_ = false;
    // A frame delivered now asks for a refresh. This flag sends that request to the timer instead
    // of back into this method, so the event loop gets its turn in between.
    deliveringAfterRefresh_ = true;
    DeliverQueuedTabUpdates();
    deliveringAfterRefresh_ = false;
}

void KestrixFrame::DeliverQueuedTabUpdates() {
    // Only one delivery runs at a time. A nested call returns here and leaves its entry to the
    // loop below, which keeps the order of posting.
    if (deliveringTabUpdates_ || tabRefresh_) return;
    deliveringTabUpdates_ = true;
    bool frameDelivered = false;
    while (!queuedTabUpdates_.empty()) {
        // Copied and removed before any tab is called: a tab may cause further entries to be
        // queued, and the entry must stay valid until the last tab has seen it.
        const QueuedTabUpdate update = queuedTabUpdates_.front();
        queuedTabUpdates_.pop_front();
        NoteNotificationLag(update.PostedMs);
        // The tabs are asked for again for each update, so one opened or closed during the
        // delivery is taken into account from the next update on.
        for (KestrixChildFrame* tab : GetAllTabs()) {
            if (update.FrameComplete) {
                tab->OnLogFrameComplete(update.FrameIndex);
            } else {
                // The pointer leads to the local copy and is valid only during the call; a tab
                // that needs the value later must copy it.
                tab->OnPidValue(&update.Value);
            }
        }
        frameDelivered = frameDelivered || update.FrameComplete;
    }
    // Cleared before the refresh is requested, since a request made while it is set can only go to
    // the timer. However many frames were delivered, there is one request; values alone make none.
    deliveringTabUpdates_ = false;
    if (frameDelivered) RequestTabRefresh();
}

// A pause marks and commits a pause frame only while recording: when monitoring, the current
// log may be one the user opened, which a pause must not change.
void KestrixFrame::OnLoggingState(LoggingStateEvent& event) {
    const uint32_t state = event.GetState();
    for (KestrixChildFrame* tab : GetAllTabs()) tab->OnLoggingState(state);
    LogFile* log = GetCurrentLogFile();
    if (log == nullptr) return;
    // A pause while monitoring matches neither branch, so the log stays untouched. When recording,
    // the frame is marked first and then ended, which commits it with the mark.
    if (state == kLoggingPaused && IsRecording()) {
        log->MarkPauseFrame();
        log->EndFrame();
    } else if (state == kLoggingStopped) {
        log->ResolvePidInfo();
    }
}

void KestrixFrame::OnO2SensorResults(O2SensorResultsEvent& event) {
    for (KestrixChildFrame* tab : GetAllTabs()) tab->OnO2SensorResults(event);
}

// The result goes to the selected vehicle's record, if there is one, and always to the frame's own
// copy. The table is requested only after that, and OnPidInfoTable passes it on to the tabs.
void KestrixFrame::OnPidValidationDone(PidValidationDoneEvent& event) {
    PrintTraceMessage("PID validation completed! XML PID Info String = %s",
                      NotificationsFromBase(event.GetPidInfo()));
    const int32_t key = vehicleManager_ ? vehicleManager_->GetSelectedVehicleKey() : kNoVehicleKey;
    if (key >= 0) vehicleManager_->SetPidInfo(static_cast<uint32_t>(key), event.GetPidInfo());
    vehiclePidInfo_.FromString(event.GetPidInfo());
    PostCommand(RequestPidInfoTableCommandEvent());
}

void KestrixFrame::OnConnectionStatus(ConnectionStatusEvent& event) {
    if (statusBar_ == nullptr) return;
    // Bit 1 stands for the interface and bit 2 for the vehicle; the mask says which of them
    // changed, the state bits what they are now. Mask 3 with state 1 shows the interface connected
    // and the vehicle not; mask 2 with state 0 turns off the vehicle and leaves the interface
    // display alone.
    if (event.GetChangedMask() & 1u)
        statusBar_->SetInterfaceConnected((event.GetStateBits() & 1u) != 0);
    if (event.GetChangedMask() & 2u)
        statusBar_->SetVehicleConnected((event.GetStateBits() & 2u) != 0);
}
