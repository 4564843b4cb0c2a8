// Memory of a long recording through the log-file library, and where its frames go.
//
// Records 200,000 frames of 20 values the way the worker thread does (BeginFrame, 20 x
// SetFrameValue, EndFrame) and reports the process's resident memory, the size of the
// frame store's temporary file and the recording rate; then plays the log back. Afterwards a
// child process records the same log and exits normally, and the parent checks that the
// temporary file left nothing behind: no name in the folder and its disk space returned.
//
// Runs with TMPDIR set to a fresh folder of its own, so only the store's file lives there.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/bench_timing.h"
#include "engine/core/obdii_pid_value.h"
#include "storage/log_file_api.h"

namespace fs = std::filesystem;

namespace {

const uint32_t kFrames = 200000;
const uint32_t kValues = 20;
std::string gTempDir;

// A field of /proc/self/status in kB (VmRSS, VmHWM), -1 when missing.
long StatusKb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::atol(line.c_str() + key.size() + 1);
    }
    return -1;
}

double Mib(double bytes) { return bytes / (1024.0 * 1024.0); }

// Descriptors of this process that lead to a file without a name in the benchmark's folder.
struct UnnamedFiles {
    int count = 0;
    uintmax_t bytes = 0;
};

UnnamedFiles FindUnnamedTempFiles() {
    UnnamedFiles found;
    std::error_code ec;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        std::string target = fs::read_symlink(fd.path(), linkError).string();
        if (linkError || target.compare(0, gTempDir.size(), gTempDir) != 0) continue;
        if (target.find("(deleted)") == std::string::npos) continue;
        ++found.count;
        std::error_code sizeError;
        uintmax_t size = fs::file_size(fd.path(), sizeError);
        if (!sizeError) found.bytes += size;
    }
    return found;
}

void RecordLog(uint32_t frames) {
    LogFileApiClear();
    LogFileApiSetStartTime(1700000000000ull);
    ObdiiPidValue value;
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    char ids[kValues][16];
    for (uint32_t v = 0; v < kValues; ++v) std::snprintf(ids[v], sizeof ids[v], "SAE.PID%02u", v);
    for (uint32_t f = 0; f < frames; ++f) {
        LogFileApiBeginFrame(1700000000000ull + 50ull * f);
        for (uint32_t v = 0; v < kValues; ++v) {
            value.UniqueId = ids[v];
            value.EnglishValue = f * 0.5 + v;
            value.MetricValue = f * 0.8 + v;
            value.TimeStamp = 50 * f;
            LogFileApiSetFrameValue(value);
        }
        LogFileApiEndFrame();
    }
}

void BM_Record200kFramesOf20Values(benchmark::State& state) {
    for (auto _ : state) {
        long before = StatusKb("VmRSS");
        auto begin = std::chrono::steady_clock::now();
        RecordLog(kFrames);
        double seconds = BenchSecondsSince(begin);
        long after = StatusKb("VmRSS");
        UnnamedFiles temp = FindUnnamedTempFiles();
        state.counters["frames_per_s"] = kFrames / seconds;
        state.counters["rss_MiB"] = after / 1024.0;
        state.counters["peak_rss_MiB"] = StatusKb("VmHWM") / 1024.0;
        state.counters["rss_growth_B_per_frame"] = (after - before) * 1024.0 / kFrames;
        state.counters["temp_file_MiB"] = Mib(static_cast<double>(temp.bytes));
        state.counters["temp_files"] = temp.count;
        state.counters["frames"] = LogFileApiGetFrameCount();
    }
}
BENCHMARK(BM_Record200kFramesOf20Values)->Iterations(1)->Unit(benchmark::kMillisecond);

// Playback over the recorded log: every frame loaded as the current one, one value read.
void BM_PlaybackFrames(benchmark::State& state) {
    if (LogFileApiGetFrameCount() != kFrames) RecordLog(kFrames);
    uint32_t i = 0;
    ObdiiPidValue value;
    for (auto _ : state) {
        LogFileApiSetCurrentFrame(i);
        benchmark::DoNotOptimize(LogFileApiGetCurrentFrameValue(7, value));
        i = (i + 1) % kFrames;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlaybackFrames);

// Charts reading one value of frames spread over the log (a new frame from the file each time).
void BM_RandomStoredFrameValue(benchmark::State& state) {
    if (LogFileApiGetFrameCount() != kFrames) RecordLog(kFrames);
    std::mt19937 random(7);
    ObdiiPidValue value;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LogFileApiGetFrameValue(random() % kFrames, 3, value));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RandomStoredFrameValue);

// The child: records, tells what it holds, and exits through the normal path.
int RecordAndExit() {
    const char* dir = std::getenv("TMPDIR");
    gTempDir = dir ? dir : "";
    RecordLog(kFrames);
    UnnamedFiles temp = FindUnnamedTempFiles();
    std::error_code ec;
    std::printf("child: %u frames, resident %.1f MiB (peak %.1f MiB), %d unnamed temporary "
                "file(s) of %.1f MiB\nfree=%ju\n",
                LogFileApiGetFrameCount(), StatusKb("VmRSS") / 1024.0, StatusKb("VmHWM") / 1024.0,
                temp.count, Mib(static_cast<double>(temp.bytes)),
                fs::space(gTempDir, ec).available);
    std::fflush(stdout);
    return 0;
}

bool FolderIsEmpty(const std::string& folder) {
    std::error_code ec;
    return fs::is_empty(folder, ec) && !ec;
}

// Runs the child and checks what is left of its temporary file once it has gone.
int CheckTemporaryFileAtExit(const char* self) {
    std::error_code ec;
    std::string command = std::string("'") + self + "' --record-and-exit";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return 1;
    char line[256];
    uintmax_t atPeak = 0;
    while (std::fgets(line, sizeof line, child)) {
        if (std::sscanf(line, "free=%ju", &atPeak) != 1) std::fputs(line, stdout);
    }
    int rc = pclose(child);
    uintmax_t after = fs::space(gTempDir, ec).available;
    bool empty = FolderIsEmpty(gTempDir);
    // Other processes share the disk, so the space figure is a sanity check, not a test.
    std::printf("exit check: child result %d, folder %s, %.1f MiB of disk space came back "
                "when the child exited\n",
                rc, empty ? "empty" : "NOT EMPTY",
                Mib(static_cast<double>(after) - static_cast<double>(atPeak)));
    return rc == 0 && empty ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--record-and-exit") return RecordAndExit();

    std::random_device random;
    fs::path folder = fs::temp_directory_path() / ("orv-log-bench-" + std::to_string(random()));
    fs::create_directories(folder);
    gTempDir = folder.string();
    setenv("TMPDIR", gTempDir.c_str(), 1);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The document goes as it does at exit: its temporary file must go with it.
    LogLibrarySetDocumentFactory(nullptr);
    UnnamedFiles left = FindUnnamedTempFiles();
    std::printf("after the document was deleted: %d unnamed temporary file(s) still open\n",
                left.count);
    int result = CheckTemporaryFileAtExit(argv[0]);
    fs::remove_all(folder);
    return left.count == 0 ? result : 1;
}
