// Shared helpers of the worker tests: the toolkit's base library started once, an event
// handler that keeps what is queued in it, a recorder of message lines, a fake engine whose
// steps a test can hold, and the start and end of a worker.
#ifndef ORV_TESTS_APP_CORE_APP_CORE_FIXTURE_H
#define ORV_TESTS_APP_CORE_APP_CORE_FIXTURE_H

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <wx/event.h>
#include <wx/thread.h>

#include "app/core/obdii_messages.h"
#include "app/core/obdii_worker.h"
#include "app/core/status_scope.h"

namespace apptest {

// wxInitialize once for the process (a console application object, the thread module).
void StartToolkit();

// Keeps a clone of every event it handles; Drain handles what is pending (the toolkit's
// ProcessPendingEvents takes one event a call and must not be called without one).
class EventRecorder : public wxEvtHandler {
public:
    void Drain() {
        while (HasPending()) ProcessPendingEvents();
    }
    bool HasPending() {
        wxCriticalSectionLocker locker(m_pendingEventsLock);
        return m_pendingEvents != nullptr && !m_pendingEvents->IsEmpty();
    }
    const std::vector<std::unique_ptr<wxEvent>>& Events() const { return events_; }

protected:
    bool TryBefore(wxEvent& event) override {
        events_.emplace_back(event.Clone());
        return true;
    }

private:
    std::vector<std::unique_ptr<wxEvent>> events_;
};

// Installs itself as the technical-log sink for its lifetime and keeps every message: Lines
// without the stamp and tag of each line, RawLines as the sink received them.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;
    std::vector<std::pair<ObdiiMessageKind, std::string>> Lines() const;
    std::vector<std::pair<ObdiiMessageKind, std::string>> RawLines() const;
    int Count(ObdiiMessageKind kind, const std::string& line) const;
};

// Sets the base library's clock so that CurrentTimeMs reads the local time given, until the
// object ends (the system clock again). The monotonic clock is left alone.
class FixedLocalClock {
public:
    explicit FixedLocalClock(int64_t localMs);
    ~FixedLocalClock();
    FixedLocalClock(const FixedLocalClock&) = delete;
    FixedLocalClock& operator=(const FixedLocalClock&) = delete;
    void Set(int64_t localMs);
};

// A recording console view, installed for its lifetime.
class ConsoleRecorder : public ConsoleView {
public:
    struct Line {
        std::string text;
        bool info, trace, error, debug;
    };
    ConsoleRecorder();
    ~ConsoleRecorder() override;
    void FreezeConsole() override;
    void ThawConsole() override;
    void AppendConsoleLine(const wxString& text, bool info, bool trace, bool error,
                           bool debug) override;
    std::vector<Line> lines;
    int freezes = 0;
    int thaws = 0;
    bool frozenDuringAppend = true;  // every line was appended between freeze and thaw
};

// The decoded content of a block-stream file (technical reports, settings files); false when the
// file is missing or is not a block stream.
bool DecodeBlockStreamFile(const std::string& path, std::string& out);

// The text without the stamp and tag of each of its lines.
std::string StripStamp(const std::string& text);

// The text in UTF-8.
std::string Utf8(const wxString& text);

// Empties the console queue without showing anything.
void DiscardConsoleMessages();

// Stands in for the main frame for its lifetime: hands each status event to a status list as
// the status dialog does, on the thread that handles it, and keeps a clone of every other
// event. Installs the list for the scopes' Cancel.
class StatusRouter : public EventRecorder {
public:
    StatusRouter();
    ~StatusRouter() override;
    StatusList list;
    int busyEntered = 0;
    int busyLeft = 0;
    std::vector<std::string> shown;  // the text of every status shown

protected:
    bool TryBefore(wxEvent& event) override;
};

// What the fake engines of a test did; reset by Reset, kept after the engine is deleted.
struct FakeEngineLog {
    std::mutex mutex;
    std::condition_variable changed;
    int created = 0;
    int destroyed = 0;
    bool destroyedOnMainThread = false;
    bool initializedOnMainThread = false;
    std::string language;
    int initializeCalls = 0;
    int uninitializeCalls = 0;
    int unloadCalls = 0;
    std::vector<std::string> loads;
    std::vector<std::pair<uint32_t, double>> options;
    std::vector<std::pair<uint32_t, ObdiiEventCallbacks::Function>> callbacks;
    int steps = 0;
    // Answers and behaviour, set before the worker starts.
    ObdiiResultCode initializeResult = kObdiiSuccess;
    bool connected = false;
    // Runs on the worker at the start of every step, with the step's number (1 first).
    std::function<void(int step)> onStep;

    void Reset();
};

FakeEngineLog& FakeLog();

// An engine that records into FakeLog.
class FakeWorkerEngine : public ObdiiWorkerEngine {
public:
    FakeWorkerEngine();
    ~FakeWorkerEngine() override;
    ObdiiResultCode Initialize(const char* language) override;
    ObdiiResultCode Uninitialize() override;
    ObdiiResultCode SetCallback(uint32_t slot, ObdiiEventCallbacks::Function function) override;
    ObdiiResultCode SetOption(uint32_t id, double value) override;
    ObdiiResultCode LoadDatabase(const char* path, const char* password) override;
    ObdiiResultCode UnloadDatabases() override;
    ObdiiResultCode ObdiiWorker() override;
    bool IsConnected() override;
    ObdiiInternalAPI* GetFacade() override { return nullptr; }
};

ObdiiWorkerEngine* MakeFakeEngine();

// Holds the worker inside one step: Arm before the step, WaitHeld until the worker is in it,
// Release to let it go on.
class StepGate {
public:
    // The worker stops in the first step that begins after Arm.
    void Arm();
    void WaitHeld();
    void Release();
    // Called by the fake's step hook.
    void Pass(int step);
    int HeldStep() const { return heldStep_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    bool held_ = false;
    bool released_ = false;
    int heldStep_ = 0;
};

// testwait::WaitUntil for the fixtures' callers: false when the condition is still false at
// the generous deadline (a guard against hanging, not a measure of speed).
bool WaitUntil(const std::function<bool()>& condition);
// Posts EVT_CMD_QUIT and waits until the worker has ended.
bool StopWorker();
// The engines delete themselves on the worker thread: each engine of these tests notes that
// thread, and this waits until the system thread is gone, past the toolkit's own thread
// epilogue, so that a test program never ends while a worker is still finishing.
void NoteWorkerThread();
bool WaitForWorkerThreadGone();

// The worker's connection flag, session type and pause request, as the worker sets them.
void SetSessionState(bool connected, uint32_t sessionType, uint32_t pauseRequest);
// Every queued command, oldest first, taken off the queue.
std::vector<std::unique_ptr<wxEvent>> TakeQueuedCommands();

}  // namespace apptest

#endif
