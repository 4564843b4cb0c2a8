// The worker's logging-session commands: start, stop, pause and restart of the session in
// which the engine scans PIDs (or runs the terminal) and the values flow to the tabs and the
// current log file.
#include <wx/intl.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_worker.h"
#include "base/clock.h"
#include "session/core/pid_configuration.h"

namespace {

wxString LoggingFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }
wxString LoggingTr(const char* text) { return wxGetTranslation(text); }

const char* StartedLine(uint32_t sessionType) {
    switch (sessionType) {
        case kLogSessionRecording: return "OBD-II data recording started.";
        case kLogSessionMonitoring: return "OBD-II data monitoring started.";
        case kLogSessionTerminal: return "OBD-II terminal started.";
        case kLogSessionDynoPull: return "OBD-II dyno pull started.";
        case kLogSessionDragStripRun: return "OBD-II drag strip run started.";
        case kLogSessionDataImport: return "Data import started.";
        default: return "OBD-II logging started.";
    }
}

// The engine's start time of the session just started, kept in the session values that
// GetLoggerStartTime reads, with its UTC and monotonic forms. Under ObdiiLock.
void NoteEngineStart(ObdiiWorkerEngine* engine) {
    ObdiiSession& session = GetObdiiSession();
    session.LoggingStartTime = engine->GetLoggingStartTime();
    session.LoggingStartUtcTime = LocalMsToUtcMs(session.LoggingStartTime);
    session.LoggingMonotonicStartTime = engine->GetLoggingMonotonicStartTime();
}

// The session's start times once it has ended. Under ObdiiLock.
void ClearEngineStart() {
    ObdiiSession& session = GetObdiiSession();
    session.LoggingStartTime = 0;
    session.LoggingStartUtcTime = 0;
    session.LoggingMonotonicStartTime = 0;
}

// The start time goes only into an empty log: a session over a log that holds frames (an
// opened one, monitoring, the terminal, a dyno pull) must not move their relative times.
void NoteLoggingStart(ObdiiWorkerEngine* engine) {
    NoteEngineStart(engine);
    LogFile* log = GetCurrentLogFile();
    if (log != nullptr && log->GetFrameCount() == 0) {
        log->SetStartTime(GetObdiiSession().LoggingStartUtcTime);
    }
}

}  // namespace

StringArray GetSessionPidSelection() {
    PidConfiguration* configuration = GetPidConfiguration();
    return configuration != nullptr ? configuration->GetSelectedPids() : StringArray();
}

void StartLogging(uint32_t sessionType, uint32_t scanMode, const StringArray& uniqueIds) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    if (engine == nullptr) return;
    ObdiiScopedLock lock;
    ObdiiSession& session = GetObdiiSession();
    if (session.SessionType != kLogSessionNone) return;
    // A pause request left from the previous session would make this one sleep.
    session.PauseRequest = 0;
    session.SessionType = sessionType;
    session.SessionScanMode = scanMode;
    const ObdiiResultCode result = engine->StartLogging(scanMode, uniqueIds);
    if (result != kObdiiSuccess) {
        session.SessionType = kLogSessionNone;
        session.SessionScanMode = 0;
        PrintErrorMessage(LoggingTr("Failed to initialize OBD-II data logger! Error %u: %s"),
                          result, LoggingFromBase(FormatObdiiError(result)));
        return;
    }
    PrintInfoMessage(LoggingTr(StartedLine(sessionType)));
    NoteLoggingStart(engine);
    PostMainFrameEvent(LoggingStateEvent(1));
}

void StopLogging() {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    if (engine == nullptr) return;
    ObdiiScopedLock lock;
    ObdiiSession& session = GetObdiiSession();
    if (session.SessionType == kLogSessionNone) return;
    session.PauseRequest = 0;
    session.SessionType = kLogSessionNone;
    session.SessionScanMode = 0;
    ClearEngineStart();
    const ObdiiResultCode result = engine->StopLogging();
    if (result != kObdiiSuccess) {
        PrintErrorMessage(LoggingTr("Failed to stop OBD-II logging! Error %u: %s"), result,
                          LoggingFromBase(FormatObdiiError(result)));
    } else {
        PrintInfoMessage(LoggingTr("OBD-II logging stopped."));
    }
    // The session is over also when the engine reported an error.
    PostMainFrameEvent(LoggingStateEvent(2));
}

void PauseLogging(uint32_t pauseRequest) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    if (engine == nullptr) return;
    ObdiiScopedLock lock;
    const bool pause = pauseRequest != 0;
    const ObdiiResultCode result = pause ? engine->PauseLogging() : engine->ResumeLogging();
    if (result != kObdiiSuccess) {
        PrintErrorMessage(LoggingTr(pause ? "Failed to pause OBD-II logging! Error %u: %s"
                                          : "Failed to resume OBD-II logging! Error %u: %s"),
                          result, LoggingFromBase(FormatObdiiError(result)));
        return;
    }
    PrintInfoMessage(LoggingTr(pause ? "OBD-II logging paused." : "OBD-II logging resumed."));
    PostMainFrameEvent(LoggingStateEvent(pause ? 3 : 4));
}

void RestartLogging() {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    if (engine == nullptr) return;
    ObdiiScopedLock lock;
    ObdiiSession& session = GetObdiiSession();
    if (session.SessionType != kLogSessionRecording &&
        session.SessionType != kLogSessionMonitoring) {
        return;
    }
    ObdiiResultCode result = engine->StopLogging();
    if (result == kObdiiSuccess) {
        result = engine->StartLogging(session.SessionScanMode, GetSessionPidSelection());
    }
    if (result == kObdiiSuccess) {
        // The log file goes on with its own start; new frames are stamped from the new one.
        NoteEngineStart(engine);
        return;
    }
    session.SessionType = kLogSessionNone;
    session.SessionScanMode = 0;
    ClearEngineStart();
    PrintErrorMessage(LoggingTr("Failed to restart OBD-II data logging! Error %u: %s"), result,
                      LoggingFromBase(FormatObdiiError(result)));
}
