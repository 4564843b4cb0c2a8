// One slider step and one playback step on a long log against the same on a short one.
//
// A slider step is what the data control panel does when the slider moves: the log's current
// frame, the panel's range, page and labels, and every bookmark marker's rectangle. A playback
// step is the idle step at the fastest speed step (1.5^10) with loop on, on a clock that moves
// 10 ms a step. Both logs hold 20 PIDs a frame, 50 ms apart, and 100 bookmarks. Reported: the
// time of each step on 100,000 frames divided by the time on 1,000 frames (goal: at most 1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include "app/core/log_file.h"
#include "app/core/playback_clock.h"
#include "base/clock.h"
#include "bench/bench_timing.h"
#include "logging/core/bookmark_markers.h"
#include "logging/core/control_panel_rules.h"
#include "storage/log_file_api.h"

namespace {

constexpr int64_t kStart = 1700000000000ll;
constexpr uint32_t kPids = 20;
constexpr uint32_t kBookmarks = 100;
constexpr int kStripWidth = 1200;
constexpr int kStripHeight = 8;

int64_t gNowMs = 0;
int64_t BenchUtc() { return kStart + gNowMs; }
int64_t BenchMonotonic() { return gNowMs; }
const ClockSource kBenchClock = {&BenchUtc, &BenchMonotonic};

// Seconds per step, by benchmark and frame count.
std::map<int, double> gSliderSeconds, gPlaybackSeconds;

void BuildLog(LogFile& log, uint32_t frames) {
    LogFileApiClear();
    log.SetStartTime(kStart);
    char ids[kPids][16];
    for (uint32_t p = 0; p < kPids; ++p) std::snprintf(ids[p], sizeof ids[p], "SAE.PID%02u", p);
    for (uint32_t f = 0; f < frames; ++f) {
        log.BeginFrame(kStart + 50ll * f);
        for (uint32_t p = 0; p < kPids; ++p) {
            ObdiiPidValue value;
            value.UniqueId = ids[p];
            value.PidValueType = ObdiiPidValue::kTypeNumber;
            value.EnglishValue = value.MetricValue = std::sin(f * 0.01 + p);
            value.TimeStamp = 50u * f;
            log.AddPidValue(value);
        }
        log.EndFrame();
    }
    for (uint32_t b = 0; b < kBookmarks; ++b) log.AddBookmark(b * (frames / kBookmarks), "mark");
}

// Each case runs several times; the fastest run counts, so a burst of other load on the machine
// during one run does not move the ratio.
void KeepFastest(std::map<int, double>& seconds, uint32_t frames, double run) {
    const int key = static_cast<int>(frames);
    if (seconds.count(key) == 0 || run < seconds[key]) seconds[key] = run;
}

void BM_SliderStep(benchmark::State& state) {
    const uint32_t frames = static_cast<uint32_t>(state.range(0));
    LogFile log;
    BuildLog(log, frames);
    uint32_t frame = 0;
    int64_t sum = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame = (frame + 7919) % frames;
        log.SetCurrentFrameIndex(frame);
        const ControlPanelState panel = ComputeControlPanelState(log);
        sum += panel.SliderValue + static_cast<int64_t>(panel.TimeLabel.length());
        const IntArray& marks = log.GetBookmarkList();
        for (uint32_t i = 0; i < marks.Count(); ++i)
            sum += BookmarkMarkerRect(static_cast<uint32_t>(*marks.ItemPtr(i)), frames, kStripWidth,
                                      kStripHeight)
                       .X;
    }
    KeepFastest(gSliderSeconds, frames,
                BenchSecondsSince(begin) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(sum);
}

class Sink : public PlaybackHandler {
public:
    void RefreshAllTabs() override { ++refreshes; }
    void StopPlayback() override {}
    int64_t refreshes = 0;
};

void BM_PlaybackStep(benchmark::State& state) {
    const uint32_t frames = static_cast<uint32_t>(state.range(0));
    LogFile log;
    BuildLog(log, frames);
    SetClockSource(&kBenchClock);
    PlaybackSettings settings;
    settings.SpeedFactor = std::pow(1.5, 10);
    settings.Loop = true;
    PlaybackClock clock;
    log.SetCurrentFrameIndex(0);
    clock.Start(0, settings.SpeedFactor);
    Sink sink;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        gNowMs += 10;
        clock.Step(log, settings, sink);
    }
    KeepFastest(gPlaybackSeconds, frames,
                BenchSecondsSince(begin) / static_cast<double>(state.iterations()));
    state.counters["frames_moved"] = static_cast<double>(sink.refreshes);
    SetClockSource(nullptr);
}

BENCHMARK(BM_SliderStep)->Arg(1000)->Arg(100000)->Repetitions(5);
BENCHMARK(BM_PlaybackStep)->Arg(1000)->Arg(100000)->Repetitions(5);

void PrintRatio(const char* name, std::map<int, double>& seconds) {
    if (seconds.count(1000) == 0 || seconds.count(100000) == 0) return;
    std::printf(
        "%s: 100,000 frames / 1,000 frames = %.2f, fastest of five runs each (goal: at most 1.5)\n",
        name, seconds[100000] / seconds[1000]);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatio("slider step", gSliderSeconds);
    PrintRatio("playback step", gPlaybackSeconds);
    LogFileApiClear();
    return 0;
}
