// The main frame during a recording from the unpaced simulated ELM327 (in-process, on a
// pseudo-terminal): the real worker records four PIDs for ten seconds while the Data View is
// in front and 1 or 20 more tabs are open, the frame's handlers running in the toolkit's event
// loop. Reported per case: the GUI thread's CPU time per second of logging (as a share of one
// core), refreshes, frames and values per second, taken when the session is told to stop.
// Run under xvfb-run.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include "app/child_frame.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "bench/bench_timing.h"
#include "bench/bench_toolkit.h"
#include "mainframe/kestrix_frame.h"
#include "logging/data_view_frame.h"
#include "settings/core/global_settings.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"
#include "tests/resources/gui_test_fixture.h"

namespace {

constexpr int kRecordMs = 10000;
const char* const kFourPids[] = {"SAE.RPM", "SAE.VSS", "SAE.ECT", "SAE.OBDSUP"};

class CountingTab : public KestrixChildFrame {
public:
    CountingTab(wxAuiMDIParentFrame* parent, const wxString& name) {
        Create(parent, wxID_ANY, name);
    }
    void OnPidValue(const ObdiiPidValue*) override { ++values; }
    void OnLogFrameComplete(int32_t) override { ++frames; }
    void OnRefresh() override { ++refreshes; }
    long values = 0, frames = 0, refreshes = 0;
};

// The running program of the program tests, driven by the benchmark.
class Session : public progtest::RunningProgramTest {
public:
    void TestBody() override {}
    bool Open(int tabs) {
        StartProgram(&prompts_, "/tmp/orv-live-bench.XXXXXX");
        if (settings_ == nullptr) return false;
        settings_->SetAutoSaveNewLogFiles(false);
        settings_->SetShowDataViewPromptDialog(false);
        settings_->SetLastSelectedVehicleKey(AddVehicle("1HGCM82633A004352"));
        vehicle_.SetVin("1HGCM82633A004352");
        StartSimulator(6, false);
        NewFrame(&notices_);
        ShowFrame(wxSize(1000, 700));
        InitializeAndConnect([&] { return notices_.messages == 1 && IsObdiiConnected(); });
        WaitForValidatedSystem();
        if (!IsObdiiConnected()) return false;
        for (int i = 0; i < tabs; ++i) {
            tabs_.push_back(new CountingTab(frame_, wxString::Format("tab %d", i)));
            frame_->AddDynamicTab(tabs_.back());
        }
        for (KestrixChildFrame* tab : frame_->GetAllTabs()) {
            if (dynamic_cast<DataViewFrame*>(tab) != nullptr) frame_->ActivateTab(tab);
        }
        Pump();
        return true;
    }
    void Close() { EndProgram(); }

    struct Figures {
        double elapsedMs = 0, guiCpuMs = 0;
        long refreshes = 0, frames = 0, values = 0;
    };
    Figures Record() {
        StringArray ids;
        for (const char* id : kFourPids) ids.Add(BaseString(id));
        PostObdiiCommand(StartLoggingCommandEvent(kLogSessionRecording, 1, ids));
        PumpUntil([] { return IsRecording(); });
        wxGUIEventLoop loop;
        Figures figures;
        const double cpu0 = BenchClockSeconds(CLOCK_THREAD_CPUTIME_ID),
                     start = BenchClockSeconds(CLOCK_MONOTONIC);
        const long refreshes0 = tabs_[0]->refreshes, frames0 = tabs_[0]->frames,
                   values0 = tabs_[0]->values;
        bool stopPosted = false;
        // The figures are taken when the session is told to stop: a frame that never returns
        // to the event loop still gives them.
        progtest::Ticker stop([&] {
            figures.elapsedMs = (BenchClockSeconds(CLOCK_MONOTONIC) - start) * 1000;
            figures.guiCpuMs = (BenchClockSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu0) * 1000;
            figures.refreshes = tabs_[0]->refreshes - refreshes0;
            figures.frames = tabs_[0]->frames - frames0;
            figures.values = tabs_[0]->values - values0;
            std::fprintf(stderr,
                         "%zu tabs: %.0f ms, GUI thread %.0f ms CPU (%.2f of a core), %ld "
                         "refreshes (%.1f/s), %ld frames, %ld values reached the tabs\n",
                         tabs_.size(), figures.elapsedMs, figures.guiCpuMs,
                         figures.guiCpuMs / figures.elapsedMs, figures.refreshes,
                         figures.refreshes * 1000.0 / figures.elapsedMs, figures.frames,
                         figures.values);
            stopPosted = true;
            PostObdiiCommand(StopLoggingCommandEvent());
        });
        progtest::Ticker watch([&] {
            if (stopPosted && !IsLoggingActive()) loop.Exit();
        });
        stop.StartOnce(kRecordMs);
        watch.Start(50);
        loop.Run();
        watch.Stop();
        return figures;
    }

private:
    QuietCommandPrompts prompts_;
    progtest::CountingConnectionPrompts notices_;
    std::vector<CountingTab*> tabs_;
};

void BM_RecordingUnpaced(benchmark::State& state) {
    Session session;
    if (!session.Open(static_cast<int>(state.range(0)))) {
        state.SkipWithError("no connection to the simulator");
        session.Close();
        return;
    }
    Session::Figures figures;
    for (auto _ : state) figures = session.Record();
    session.Close();
    const double seconds = figures.elapsedMs / 1000.0;
    state.counters["gui_cpu_share"] = figures.guiCpuMs / figures.elapsedMs;
    state.counters["refreshes_per_s"] = figures.refreshes / seconds;
    state.counters["frames_per_s"] = figures.frames / seconds;
    state.counters["values_per_s"] = figures.values / seconds;
}
BENCHMARK(BM_RecordingUnpaced)->Arg(1)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!StartBenchToolkit("live_data_refresh_bench")) return 1;
    // The program fixture's event handling (its drains, the deletion of a closed frame) works
    // only once it knows the display is there.
    NoteDisplayToolkitStarted();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
