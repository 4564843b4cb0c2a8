// A dashboard view of 12 table boxes (one of 20 rows, one of 1, ten of 3) over a log whose PIDs change
// in every frame: the tab's work for one completed frame (every item's UpdateData, the view's
// redraw and the paints they cause) as a fraction of the 50 ms frame interval at 20 frames a
// second, the same with a forced redraw (every table rebuilt), and the rebuild of the 20-row
// table against that of a 1-row table. Fastest of five runs each. Run under xvfb-run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "bench/bench_timing.h"
#include "bench/bench_toolkit.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dash_board.h"
#include "dashboards/dash_table_info.h"
#include "dashboards/dashboard_box.h"
#include "engine/core/obdii_pid_info.h"
#include "engine/core/obdii_pid_value.h"
#include "session/core/pid_configuration.h"
#include "storage/log_file_api.h"

namespace {

constexpr int kTableBenchPids = 20;
constexpr double kTableBenchFrameSeconds = 0.05;

double gUnpaintedSeconds = 0, gFrameSeconds = 0, gForcedSeconds = 0, gRebuild20Seconds = 0,
       gRebuild1Seconds = 0;

std::string TableBenchPid(int i) { return "BENCH.PID" + std::to_string(i); }

class TableFrameBench {
public:
    TableFrameBench() {
        auto* table = new ObdiiPidInfo[kTableBenchPids];
        for (int i = 0; i < kTableBenchPids; ++i) {
            const std::string id = TableBenchPid(i);
            ObdiiCopyPidInfoText(table[i].UniqueId, sizeof table[i].UniqueId, id.c_str());
            ObdiiCopyPidInfoText(table[i].Name, sizeof table[i].Name, ("Parameter " + id).c_str());
            ObdiiCopyPidInfoText(table[i].MetricUnits, sizeof table[i].MetricUnits, "km/h");
            ObdiiCopyPidInfoText(table[i].EnglishUnits, sizeof table[i].EnglishUnits, "mph");
            table[i].MetricPrecision = 1;
        }
        configuration_.SetPidInfoTable(kTableBenchPids, table);
        SetPidConfiguration(&configuration_);
        log_.SetStartTime(1700000000000ll);
        SetCurrentLogFile(&log_);
        AddFrame();

        frame_ = new wxFrame(nullptr, wxID_ANY, "tables", wxPoint(0, 0), wxDefaultSize);
        view_ = new DashBoard(frame_);
        frame_->SetClientSize(1200, 900);
        view_->SetPreviewMode(true);
        // The big table on the left, the eleven small ones in a grid of 200 x 300 beside it,
        // the first of them with one row.
        AddTable(BoxRect{0, 0, 400, 600}, kTableBenchPids);
        for (int i = 0; i < 11; ++i)
            AddTable(BoxRect{400 + 200 * (i % 4), 300 * (i / 4), 200, 300}, i == 0 ? 1 : 3);
        big_ = view_->GetBoxAt(0);
        small_ = view_->GetBoxAt(1);
        frame_->Show();
        for (int i = 0; i < 50; ++i) wxTheApp->Yield(true);
        frame_->Update();
    }
    ~TableFrameBench() {
        frame_->Destroy();
        wxTheApp->Yield(true);
        SetCurrentLogFile(nullptr);
        SetPidConfiguration(nullptr);
        LogFileApiClear();
    }
    void AddFrame() {
        log_.BeginFrame(1700000000000ll + 50 * frames_);
        for (int i = 0; i < kTableBenchPids; ++i) {
            ObdiiPidValue value;
            value.UniqueId = TableBenchPid(i).c_str();
            value.PidValueType = ObdiiPidValue::kTypeNumber;
            value.MetricValue = value.EnglishValue = (frames_ * 7 + i * 13) % 200 + 0.5;
            log_.AddPidValue(value);
        }
        log_.EndFrame();
        ++frames_;
    }
    // A completed frame as the main frame passes it on: the tab's refresh, then its redraw.
    void CompletedFrame(bool force, bool paint = true) {
        AddFrame();
        view_->UpdateAllData();
        view_->RedrawAll(force);
        if (paint) frame_->Update();
    }
    void Paint() { frame_->Update(); }
    void RebuildBig() { dynamic_cast<DashTableInfo*>(big_->GetItemInfo())->RefreshWindow(); }
    void RebuildSmall() { dynamic_cast<DashTableInfo*>(small_->GetItemInfo())->RefreshWindow(); }

private:
    void AddTable(const BoxRect& rect, int rows) {
        DashboardBox* box = view_->AddBox(kDashKindTable);
        box->SetPixelRect(rect, true, true);
        DashTableInfo edited = *dynamic_cast<DashTableInfo*>(box->GetItemInfo());
        for (int i = 0; i < rows; ++i)
            edited.GetTable().parameters.push_back(
                DashboardParameter{wxString(TableBenchPid(i)), 0});
        box->SetItemInfo(edited);
    }

    PidConfiguration configuration_;
    LogFile log_;
    int frames_ = 0;
    wxFrame* frame_ = nullptr;
    DashBoard* view_ = nullptr;
    DashboardBox* big_ = nullptr;
    DashboardBox* small_ = nullptr;
};

TableFrameBench* gBench = nullptr;

void BM_TableCompletedFrame(benchmark::State& state) {
    BenchTimeFastest(state, gFrameSeconds, [] { gBench->CompletedFrame(false); });
}

// The same without the paints: what the cells' texts cost.
void BM_TableCompletedFrameUnpainted(benchmark::State& state) {
    BenchTimeFastest(state, gUnpaintedSeconds, [] { gBench->CompletedFrame(false, false); });
    gBench->Paint();
}

void BM_TableCompletedFrameForced(benchmark::State& state) {
    BenchTimeFastest(state, gForcedSeconds, [] { gBench->CompletedFrame(true); });
}

void BM_TableRebuild20Rows(benchmark::State& state) {
    BenchTimeFastest(state, gRebuild20Seconds, [] { gBench->RebuildBig(); });
}

void BM_TableRebuild1Row(benchmark::State& state) {
    BenchTimeFastest(state, gRebuild1Seconds, [] { gBench->RebuildSmall(); });
}

BENCHMARK(BM_TableCompletedFrame)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableCompletedFrameUnpainted)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableCompletedFrameForced)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableRebuild20Rows)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableRebuild1Row)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!StartBenchToolkit("table_frame_bench")) return 1;
    RegisterTableItemKind();
    benchmark::Initialize(&argc, argv);
    gBench = new TableFrameBench;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete gBench;
    if (gFrameSeconds > 0 && gForcedSeconds > 0 && gRebuild1Seconds > 0) {
        std::printf("completed frame: %.1f us = %.4f of the 50 ms interval\n", gFrameSeconds * 1e6,
                    gFrameSeconds / kTableBenchFrameSeconds);
        std::printf("  of which without the paints: %.1f us = %.4f\n", gUnpaintedSeconds * 1e6,
                    gUnpaintedSeconds / kTableBenchFrameSeconds);
        std::printf("completed frame, every table rebuilt: %.1f us = %.4f of the interval\n",
                    gForcedSeconds * 1e6, gForcedSeconds / kTableBenchFrameSeconds);
        std::printf("rebuild 20 rows / 1 row = %.2f (%.1f us / %.1f us)\n",
                    gRebuild20Seconds / gRebuild1Seconds, gRebuild20Seconds * 1e6,
                    gRebuild1Seconds * 1e6);
    }
    wxEntryCleanup();
    return 0;
}
