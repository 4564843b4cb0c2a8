// Two repaints of graphs at a refresh, with their static layers cached:
// - a graph of SAE.RPM over a log of 10,000 frames, zoomed out so that its window spans the
//   whole log (10,000 points read from the log, placed and drawn as one polyline), against
//   one plain cairo line through the same 10,000 points on the same device context, and the
//   share of the log's value lookups in it;
// - a dashboard's worth of items at their defaults, four dials and one graph at 300 x 300
//   each, as their boxes repaint them, against the 50 ms between two refreshes.
// Reported: the ratios, fastest of five runs each. Run under xvfb-run.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "base/base_string.h"
#include "bench/bench_timing.h"
#include "bench/bench_toolkit.h"
#include "engine/core/obdii_pid_value.h"
#include "gauges/virtual_gauge.h"
#include "gauges/virtual_graph.h"
#include "storage/log_file_api.h"

namespace {

constexpr int kGraphBenchFrames = 10000;
constexpr double kGraphBenchRefreshSeconds = 0.050;

double gGraphSeconds = 0, gCairoSeconds = 0, gReadSeconds = 0, gDashboardSeconds = 0;

// A log of engine speed swinging between 800 and 6800, its last frame current.
class GraphBenchLog {
public:
    GraphBenchLog() {
        ObdiiPidValue value;
        value.UniqueId = "SAE.RPM";
        value.PidValueType = ObdiiPidValue::kTypeNumber;
        for (int i = 0; i < kGraphBenchFrames; ++i) {
            value.MetricValue = value.EnglishValue = 3800 + 3000 * std::sin(i * 0.01);
            log_.BeginFrame(1700000000000ll + 100ll * i);
            log_.AddPidValue(value);
            log_.EndFrame();
        }
        SetCurrentLogFile(&log_);
    }
    ~GraphBenchLog() { SetCurrentLogFile(nullptr); }

private:
    LogFile log_;
};

// The whole log in one graph of 600 x 400.
class WholeLogGraph {
public:
    WholeLogGraph() : bitmap_(600, 400, 24) {
        GraphInfo& info = graph_.GetGraphInfo();
        info.parameters[0].unique_id = "SAE.RPM";
        info.line2d_parameter_info[0].active = true;
        info.line2d_parameter_info[0].y_axis_info.range_maximum = 8000;
        info.zoom_factor = kGraphBenchFrames / 100.0;
        graph_.SetRect(DashRect{0, 0, 600, 400});
        dc_.SelectObject(bitmap_);
        graph_.Draw(dc_, false, false, false);
        const GraphWindow window = graph_.ReadWindow();
        const DashRect plot = GraphPlotRect(info);
        for (uint32_t i = 0; i < window.pointCount; ++i) {
            const double rpm = 3800 + 3000 * std::sin((window.start + i) * 0.01);
            points_.push_back(
                wxPoint(GraphPointX(info, plot, GraphPointPercent(window, i)),
                        GraphPointY(info.line2d_parameter_info[0].y_axis_info, plot, rpm)));
        }
    }
    ~WholeLogGraph() { dc_.SelectObject(wxNullBitmap); }
    void Repaint() { graph_.Draw(dc_, false, false, false); }
    // The same points as one cairo path, stroked once.
    void PlainLine() {
        auto* cr = static_cast<cairo_t*>(dc_.GetHandle());
        cairo_save(cr);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, points_[0].x + 0.5, points_[0].y + 0.5);
        for (const wxPoint& p : points_) cairo_line_to(cr, p.x + 0.5, p.y + 0.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    size_t PointCount() const { return points_.size(); }

private:
    VirtualGraph graph_;
    wxBitmap bitmap_;
    wxMemoryDC dc_;
    std::vector<wxPoint> points_;
};

// Four dials and a graph, each on its box's own 300 x 300 bitmap.
class DefaultDashboard {
public:
    DefaultDashboard() {
        for (int i = 0; i < 5; ++i) {
            std::unique_ptr<DashboardItemInfo> item;
            if (i < 4)
                item = std::make_unique<VirtualGauge>();
            else
                item = std::make_unique<VirtualGraph>();
            item->SetRect(DashRect{0, 0, 300, 300});
            boxes_.push_back(std::make_unique<wxBitmap>(300, 300, 24));
            items_.push_back(std::move(item));
        }
        Repaint();
    }
    void Repaint() {
        for (size_t i = 0; i < items_.size(); ++i) {
            wxMemoryDC dc(*boxes_[i]);
            items_[i]->Draw(dc, false, false, false);
        }
    }

private:
    std::vector<std::unique_ptr<DashboardItemInfo>> items_;
    std::vector<std::unique_ptr<wxBitmap>> boxes_;
};

void BM_WholeLogGraphRepaint(benchmark::State& state) {
    WholeLogGraph bench;
    BenchTimeFastest(state, gGraphSeconds, [&bench] { bench.Repaint(); });
    state.counters["points"] = static_cast<double>(bench.PointCount());
}

void BM_PlainCairoLine(benchmark::State& state) {
    WholeLogGraph bench;
    BenchTimeFastest(state, gCairoSeconds, [&bench] { bench.PlainLine(); });
}

// What the graph's repaint spends on the log alone: one value lookup per frame of the window.
void BM_LogReadsOfTheWindow(benchmark::State& state) {
    const LogFile* log = GetCurrentLogFile();
    const BaseString id("SAE.RPM");
    ObdiiPidValue value;
    BenchTimeFastest(state, gReadSeconds, [&] {
        double sum = 0;
        for (uint32_t i = 0; i < kGraphBenchFrames; ++i) {
            if (log->GetFramePidValue(i, id, value)) sum += value.MetricValue;
        }
        benchmark::DoNotOptimize(sum);
    });
}

void BM_FourDialsAndAGraph(benchmark::State& state) {
    DefaultDashboard bench;
    BenchTimeFastest(state, gDashboardSeconds, [&bench] { bench.Repaint(); });
}

BENCHMARK(BM_WholeLogGraphRepaint)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCairoLine)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogReadsOfTheWindow)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourDialsAndAGraph)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!StartBenchToolkit("graph_repaint_bench")) return 1;
    {
        // The current log file of every benchmark.
        GraphBenchLog log;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    if (gCairoSeconds > 0) {
        std::printf("graph repaint over %d frames / one cairo line = %.2f (%.0f us / %.0f us)\n",
                    kGraphBenchFrames, gGraphSeconds / gCairoSeconds, gGraphSeconds * 1e6,
                    gCairoSeconds * 1e6);
        std::printf("  of which the log's %d value lookups = %.0f us\n", kGraphBenchFrames,
                    gReadSeconds * 1e6);
    }
    if (gDashboardSeconds > 0) {
        std::printf("4 dials + 1 graph repaint / 50 ms refresh = %.2f %% (%.0f us)\n",
                    100 * gDashboardSeconds / kGraphBenchRefreshSeconds, gDashboardSeconds * 1e6);
    }
    LogFileApiClear();
    wxEntryCleanup();
    return 0;
}
