/*
 * Puts recorders and fakes in the places where the worker code meets its surroundings: message
 * sink, clock, console view, main frame and engine. Most of them install themselves in the
 * constructor and put null back in the destructor. What the worker thread reports lands in globals
 * behind a mutex, because sinks and clocks are plain functions and the engine is deleted before a
 * test reads its record. A test ends its worker with StopWorker and then waits with
 * WaitForWorkerThreadGone until the system thread has left.
 */
#include "tests/app/core/app_core_fixture.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <wx/init.h>
#include <wx/thread.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "base/block_stream.h"
#include "base/byte_stream.h"
#include "base/clock.h"
#include "tests/base/wait_until.h"

// The leak checker's switch, present only in a sanitizer build (the test code itself is not
// instrumented there, but the runtime is linked in).
extern "C" void __lsan_disable() __attribute__((weak));
// Weak symbols let the program link without the checker's runtime; their address is then null and
// must be tested before a call.
extern "C" void __lsan_enable() __attribute__((weak));

namespace apptest {

namespace {

// Guards both lists, as messages can arrive on the worker while the test reads. The lists are
// shared by all recorders, so only one may be in use at a time.
std::mutex gLinesMutex;
std::vector<std::pair<ObdiiMessageKind, std::string>> gLines;
std::vector<std::pair<ObdiiMessageKind, std::string>> gRawLines;

// The message as printed: every line without its stamp and tag.
std::string StripPrefixes(const std::string& text) {
    std::string message;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        const size_t stamp = line.find("] ");
        // Only a line that starts with '[' loses its text up to the first "] ": "[10:15] TRACE:
        // on" becomes "TRACE: on" here and "on" after the tag loop.
        if (!line.empty() && line[0] == '[' && stamp != std::string::npos) line.erase(0, stamp + 2);
        for (const char* tag : {"TRACE: ", "\tDEBUG: "}) {
            if (line.compare(0, std::char_traits<char>::length(tag), tag) == 0) {
                line.erase(0, std::char_traits<char>::length(tag));
            }
        }
        message += line;
        // A text ending in a newline gives one last empty line, so its newline is kept and nothing
        // is added after it.
        if (end == std::string::npos) break;
        message += '\n';
        start = end + 1;
    }
    return message;
}

void RecordLine(ObdiiMessageKind kind, const wxString& line) {
    const std::string text(line.utf8_str());
    // One lock covers both additions, so the same index means the same message in both lists.
    std::lock_guard<std::mutex> guard(gLinesMutex);
    gLines.emplace_back(kind, StripPrefixes(text));
    gRawLines.emplace_back(kind, text);
}

}  // namespace

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

void StartToolkit() {
    // Never undone: a detached worker may still be in the toolkit's thread epilogue when the
    // test program ends, and wxUninitialize would pull the thread module from under it. What
    // it makes is meant to live to the end, so the leak check does not count it (the
    // toolkit's own list of its modules may be gone before the check runs, for instance when
    // a plugin library stays mapped to the end).
    struct LeakCheckOff {
        LeakCheckOff() {
            if (__lsan_disable != nullptr) __lsan_disable();
        }
        ~LeakCheckOff() {
            if (__lsan_enable != nullptr) __lsan_enable();
        }
    };
    // The static runs this once, however often the function is called. The temporary lives to the
    // end of the full expression, so wxInitialize runs with the leak check off, and its destructor
    // switches the check on again.
    static bool started = (LeakCheckOff(), wxInitialize());
    (void)started;
}

MessageRecorder::MessageRecorder() {
    {
        // Emptied before the sink is installed, so no line of an earlier recorder is counted and
        // no new one is lost.
        std::lock_guard<std::mutex> guard(gLinesMutex);
        gLines.clear();
        gRawLines.clear();
    }
    SetObdiiMessageSink(&RecordLine);
}

MessageRecorder::~MessageRecorder() { SetObdiiMessageSink(nullptr); }

std::vector<std::pair<ObdiiMessageKind, std::string>> MessageRecorder::Lines() const {
    // Returns a copy made under the lock; the test can walk through it while the worker goes on
    // logging.
    std::lock_guard<std::mutex> guard(gLinesMutex);
    return gLines;
}

std::vector<std::pair<ObdiiMessageKind, std::string>> MessageRecorder::RawLines() const {
    std::lock_guard<std::mutex> guard(gLinesMutex);
    return gRawLines;
}

int MessageRecorder::Count(ObdiiMessageKind kind, const std::string& line) const {
    int count = 0;
    for (const auto& entry : Lines()) count += entry.first == kind && entry.second == line;
    return count;
}

namespace {
std::atomic<int64_t> gFixedUtcMs{0};
int64_t FixedUtcMs() { return gFixedUtcMs.load(); }
const ClockSource kFixedClock = {&FixedUtcMs, nullptr};
}  // namespace

FixedLocalClock::FixedLocalClock(int64_t localMs) {
    // A first guess stored before the clock is installed, so that no reader sees the initial 0;
    // Set then corrects it by the zone offset.
    gFixedUtcMs.store(localMs);
    SetClockSource(&kFixedClock);
    Set(localMs);
}

FixedLocalClock::~FixedLocalClock() { SetClockSource(nullptr); }

// Each step moves the UTC value by the error that CurrentTimeMs still shows. At an offset of +2 h
// the first step goes from L to L - 2 h, which reads as L, and the second changes nothing. If the
// offset there is only +1 h, it reads L - 1 h and the second step moves to L - 1 h.
void FixedLocalClock::Set(int64_t localMs) {
    // The zone offset at the target itself: two steps settle it across a change of offset.
    for (int i = 0; i < 2; ++i) gFixedUtcMs.store(gFixedUtcMs.load() + localMs - CurrentTimeMs());
}

ConsoleRecorder::ConsoleRecorder() { SetConsoleView(this); }
ConsoleRecorder::~ConsoleRecorder() { SetConsoleView(nullptr); }
void ConsoleRecorder::FreezeConsole() { ++freezes; }
void ConsoleRecorder::ThawConsole() { ++thaws; }
void ConsoleRecorder::AppendConsoleLine(const wxString& text, bool info, bool trace, bool error,
                                        bool debug) {
    // Exactly one freeze must be open at this moment. One line added outside it, or inside two,
    // clears the flag for good.
    if (freezes != thaws + 1) frozenDuringAppend = false;
    lines.push_back({std::string(text.utf8_str()), info, trace, error, debug});
}

bool DecodeBlockStreamFile(const std::string& path, std::string& out) {
    int code = 0;
    std::unique_ptr<ByteStream> stream(OpenInputFile(path.c_str(), code));
    // A file opened as a plain one is not a block stream. The caller's text is left as it was.
    if (!stream || stream->GetKind() == kStreamKindFile) return false;
    out.clear();
    char buffer[256];
    for (;;) {
        uint32_t count = 0;
        const int rc = stream->Read(buffer, sizeof buffer, count);
        // Appended before the result is looked at, so bytes that come with the last, non-zero
        // result are kept.
        out.append(buffer, count);
        if (rc != 0 || count == 0) break;
    }
    return true;
}

std::string StripStamp(const std::string& text) { return StripPrefixes(text); }

void DiscardConsoleMessages() {
    ConsoleMessage message;
    while (PopConsoleMessage(message)) {
    }
}

StatusRouter::StatusRouter() {
    SetMainFrame(this);
    SetStatusList(&list);
}

StatusRouter::~StatusRouter() {
    SetStatusList(nullptr);
    SetMainFrame(nullptr);
}

// Returning true ends the event's processing here. Status events go to the list and are counted by
// what they changed; they are not cloned, unlike the rest.
bool StatusRouter::TryBefore(wxEvent& event) {
    if (event.GetEventType() != EVT_STATUS) return EventRecorder::TryBefore(event);
    const auto& status = static_cast<StatusEvent&>(event);
    const StatusList::Change change = list.Apply(status.GetStatusInfo(), status.IsActive());
    busyEntered += change.enterBusy;
    busyLeft += change.leaveBusy;
    if (change.show) shown.push_back(change.shown.Text.c_str());
    return true;
}

void FakeEngineLog::Reset() {
    std::lock_guard<std::mutex> guard(mutex);
    created = destroyed = 0;
    destroyedOnMainThread = initializedOnMainThread = false;
    language.clear();
    initializeCalls = uninitializeCalls = unloadCalls = 0;
    loads.clear();
    options.clear();
    callbacks.clear();
    steps = 0;
    initializeResult = kObdiiSuccess;
    connected = false;
    // The hook may hold references to locals of the test that set it, so it must not survive into
    // the next one.
    onStep = nullptr;
}

FakeEngineLog& FakeLog() {
    static FakeEngineLog log;
    return log;
}

FakeWorkerEngine::FakeWorkerEngine() {
    std::lock_guard<std::mutex> guard(FakeLog().mutex);
    ++FakeLog().created;
}

FakeWorkerEngine::~FakeWorkerEngine() {
    // Noted before the destruction is counted, so a test that sees the count can already wait for
    // this thread.
    NoteWorkerThread();
    {
        std::lock_guard<std::mutex> guard(FakeLog().mutex);
        ++FakeLog().destroyed;
        FakeLog().destroyedOnMainThread = wxThread::IsMain();
    }
    FakeLog().changed.notify_all();
}

ObdiiResultCode FakeWorkerEngine::Initialize(const char* language) {
    std::lock_guard<std::mutex> guard(FakeLog().mutex);
    ++FakeLog().initializeCalls;
    FakeLog().initializedOnMainThread = wxThread::IsMain();
    FakeLog().language = language;
    // The test chooses this result beforehand, which lets it play a failing start.
    return FakeLog().initializeResult;
}

ObdiiResultCode FakeWorkerEngine::Uninitialize() {
    std::lock_guard<std::mutex> guard(FakeLog().mutex);
    ++FakeLog().uninitializeCalls;
    return kObdiiSuccess;
}

ObdiiResultCode FakeWorkerEngine::SetCallback(uint32_t slot,
                                              ObdiiEventCallbacks::Function function) {
    std::lock_guard<std::mutex> guard(FakeLog().mutex);
    FakeLog().callbacks.emplace_back(slot, function);
    return kObdiiSuccess;
}

ObdiiResultCode FakeWorkerEngine::SetOption(uint32_t id, double value) {
    std::lock_guard<std::mutex> guard(FakeLog().mutex);
    FakeLog().options.emplace_back(id, value);
    return kObdiiSuccess;
}

ObdiiResultCode FakeWorkerEngine::LoadDatabase(const char* path, const char*) {
    std::lock_guard<std::mutex> guard(FakeLog().mutex);
    FakeLog().loads.emplace_back(path);
    return kObdiiSuccess;
}

ObdiiResultCode FakeWorkerEngine::UnloadDatabases() {
    std::lock_guard<std::mutex> guard(FakeLog().mutex);
    ++FakeLog().unloadCalls;
    return kObdiiSuccess;
}

ObdiiResultCode FakeWorkerEngine::ObdiiWorker() {
    std::function<void(int)> hook;
    int step;
    {
        std::lock_guard<std::mutex> guard(FakeLog().mutex);
        step = ++FakeLog().steps;
        // The hook is copied under the lock but runs without it. It may block, as StepGate::Pass
        // does, and the test must still be able to read the log meanwhile.
        hook = FakeLog().onStep;
    }
    FakeLog().changed.notify_all();
    if (hook) hook(step);
    return kObdiiSuccess;
}

bool FakeWorkerEngine::IsConnected() {
    std::lock_guard<std::mutex> guard(FakeLog().mutex);
    return FakeLog().connected;
}

ObdiiWorkerEngine* MakeFakeEngine() { return new FakeWorkerEngine; }

void StepGate::Arm() {
    std::lock_guard<std::mutex> guard(mutex_);
    armed_ = true;
    // Clears the last round, so one gate can hold several steps one after another.
    held_ = released_ = false;
}

void StepGate::WaitHeld() {
    std::unique_lock<std::mutex> guard(mutex_);
    // Has no deadline: it returns only once a step has begun after Arm. held_ stays set, so
    // calling it late does no harm.
    changed_.wait(guard, [this] { return held_; });
}

void StepGate::Release() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

void StepGate::Pass(int step) {
    std::unique_lock<std::mutex> guard(mutex_);
    if (!armed_) return;
    // Disarmed at once, so only this step is held and later ones pass through until the next Arm.
    armed_ = false;
    held_ = true;
    heldStep_ = step;
    changed_.notify_all();
    // The wait gives up the mutex, which lets WaitHeld and Release in. A Release that came between
    // Arm and this step lets it pass without stopping.
    changed_.wait(guard, [this] { return released_; });
}

bool WaitUntil(const std::function<bool()>& condition) { return testwait::WaitUntil(condition); }

bool StopWorker() {
    PostObdiiCommand(QuitCommandEvent());
    return WaitUntil([] { return !IsObdiiThreadRunning(); });
}

namespace {

// The system's id of the last worker thread noted; 0 stands for none.
std::atomic<long> gWorkerThread{0};

}  // namespace

void NoteWorkerThread() {
    // The main thread is left out: it does not end during a test, so waiting for it would run to
    // the deadline.
    if (!wxThread::IsMain()) gWorkerThread.store(syscall(SYS_gettid));
}

bool WaitForWorkerThreadGone() {
    // Takes the id out, so a second call returns true at once instead of looking for a thread
    // already waited for.
    const long tid = gWorkerThread.exchange(0);
    if (tid == 0) return true;
    // Linux keeps a folder here for each live thread of the process, for instance
    // /proc/self/task/4711, and it disappears when the thread has really ended.
    const std::string task = "/proc/self/task/" + std::to_string(tid);
    return WaitUntil([&task] { return access(task.c_str(), F_OK) != 0; });
}

void SetSessionState(bool connected, uint32_t sessionType, uint32_t pauseRequest) {
    // Held over all three writes, so code that takes the same lock never sees a half-changed
    // session.
    ObdiiScopedLock lock;
    ObdiiSession& session = GetObdiiSession();
    session.Connected = connected;
    session.SessionType = sessionType;
    session.PauseRequest = pauseRequest;
}

std::vector<std::unique_ptr<wxEvent>> TakeQueuedCommands() {
    // The caller owns the popped events; a null result marks the empty queue and ends the loop.
    std::vector<std::unique_ptr<wxEvent>> commands;
    while (wxEvent* command = PopObdiiCommand()) commands.emplace_back(command);
    return commands;
}

}  // namespace apptest
