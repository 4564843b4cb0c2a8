// A default dial on SAE.RPM (0..8000, 400 x 400) over a log whose current frame holds a value:
// its repaint at a refresh (the cached static layer copied, then the value texts, needles and
// pivot) against its full redraw (the static layer of background, face, bands, 22 ticks with
// 11 labels, title, multiplier and units rendered afresh, then the same dynamic layer).
// Reported: repaint time / full redraw time, fastest of five runs each. Run under xvfb-run.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "bench/bench_timing.h"
#include "bench/bench_toolkit.h"
#include "engine/core/obdii_pid_value.h"
#include "gauges/virtual_gauge.h"
#include "storage/log_file_api.h"

namespace {

double gRepaintSeconds = 0, gRedrawSeconds = 0;

class DialBench {
public:
    DialBench() : bitmap_(500, 500, 24) {
        ObdiiPidValue value;
        value.UniqueId = "SAE.RPM";
        value.PidValueType = ObdiiPidValue::kTypeNumber;
        value.EnglishValue = 3000;
        value.MetricValue = 3000;
        log_.BeginFrame(1700000000000ll);
        log_.AddPidValue(value);
        log_.EndFrame();
        SetCurrentLogFile(&log_);
        GaugeInfo& info = gauge_.GetGaugeInfo();
        info.parameter.unique_id = "SAE.RPM";
        info.range_maximum = 8000;
        info.gauge_multiplier = 1000;
        gauge_.SetRect(DashRect{50, 50, 400, 400});
        dc_.SelectObject(bitmap_);
        gauge_.Draw(dc_, false, false, false);
    }
    ~DialBench() {
        dc_.SelectObject(wxNullBitmap);
        SetCurrentLogFile(nullptr);
    }
    void Repaint() { gauge_.Draw(dc_, false, false, false); }
    void Redraw() {
        gauge_.SetDirty(true);
        gauge_.Draw(dc_, false, false, false);
    }

private:
    LogFile log_;
    VirtualGauge gauge_;
    wxBitmap bitmap_;
    wxMemoryDC dc_;
};

void BM_DialRepaint(benchmark::State& state) {
    DialBench bench;
    BenchTimeFastest(state, gRepaintSeconds, [&bench] { bench.Repaint(); });
}

void BM_DialFullRedraw(benchmark::State& state) {
    DialBench bench;
    BenchTimeFastest(state, gRedrawSeconds, [&bench] { bench.Redraw(); });
}

BENCHMARK(BM_DialRepaint)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DialFullRedraw)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!StartBenchToolkit("dial_repaint_bench")) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gRedrawSeconds > 0) {
        std::printf("dial repaint / full redraw = %.3f (%.1f us / %.1f us), fastest of five runs\n",
                    gRepaintSeconds / gRedrawSeconds, gRepaintSeconds * 1e6, gRedrawSeconds * 1e6);
    }
    LogFileApiClear();
    wxEntryCleanup();
    return 0;
}
