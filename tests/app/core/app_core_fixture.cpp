#include "tests/app/core/app_core_fixture.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <wx/init.h>
#include <wx/thread.h>

#include "app/core/obdii_command_events.h"

namespace apptest {

namespace {

std::mutex gLinesMutex;
std::vector<std::pair<ObdiiMessageKind, std::string>> gLines;

void RecordLine(ObdiiMessageKind kind, const wxString& line) {
    std::lock_guard<std::mutex> guard(gLinesMutex);
    gLines.emplace_back(kind, std::string(line.utf8_str()));
}

}  // namespace

void StartToolkit() {
    // Never undone: a detached worker may still be in the toolkit's thread epilogue when the
    // test program ends, and wxUninitialize would pull the thread module from under it.
    static bool started = wxInitialize();
    (void)started;
}

MessageRecorder::MessageRecorder() {
    {
        std::lock_guard<std::mutex> guard(gLinesMutex);
        gLines.clear();
    }
    SetObdiiMessageSink(&RecordLine);
}

MessageRecorder::~MessageRecorder() { SetObdiiMessageSink(nullptr); }

std::vector<std::pair<ObdiiMessageKind, std::string>> MessageRecorder::Lines() const {
    std::lock_guard<std::mutex> guard(gLinesMutex);
    return gLines;
}

int MessageRecorder::Count(ObdiiMessageKind kind, const std::string& line) const {
    int count = 0;
    for (const auto& entry : Lines()) count += entry.first == kind && entry.second == line;
    return count;
}

void FakeEngineLog::Reset() {
    std::lock_guard<std::mutex> guard(mutex);
    created = destroyed = 0;
    destroyedOnMainThread = initializedOnMainThread = false;
    language.clear();
    initializeCalls = uninitializeCalls = unloadCalls = 0;
    loads.clear();
    options.clear();
    steps = 0;
    initializeResult = kObdiiSuccess;
    connected = false;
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
    return FakeLog().initializeResult;
}

ObdiiResultCode FakeWorkerEngine::Uninitialize() {
    std::lock_guard<std::mutex> guard(FakeLog().mutex);
    ++FakeLog().uninitializeCalls;
    return kObdiiSuccess;
}

ObdiiResultCode FakeWorkerEngine::SetCallback(uint32_t, ObdiiEventCallbacks::Function) {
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
    held_ = released_ = false;
}

void StepGate::WaitHeld() {
    std::unique_lock<std::mutex> guard(mutex_);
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
    armed_ = false;
    held_ = true;
    heldStep_ = step;
    changed_.notify_all();
    changed_.wait(guard, [this] { return released_; });
}

bool WaitUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool StopWorker() {
    PostObdiiCommand(QuitCommandEvent());
    return WaitUntil([] { return !IsObdiiThreadRunning(); });
}

namespace {

std::atomic<long> gWorkerThread{0};

}  // namespace

void NoteWorkerThread() {
    if (!wxThread::IsMain()) gWorkerThread.store(syscall(SYS_gettid));
}

bool WaitForWorkerThreadGone() {
    const long tid = gWorkerThread.exchange(0);
    if (tid == 0) return true;
    const std::string task = "/proc/self/task/" + std::to_string(tid);
    return WaitUntil([&task] { return access(task.c_str(), F_OK) != 0; });
}

}  // namespace apptest
