// Live PIDs per second of the whole engine: the facade's logging (scan mode, database PIDs with
// their conversion scripts, ELM32x driver, serial port) against the stand-alone simulated
// ELM327 on a pseudo-terminal at 115200 baud, the vehicle answering at once, driven as the
// shell's worker drives it (one engine step, a zero-length yield, again). The same run first
// measures the driver alone on a simulator of its own, one Mode $01 request and its answer at a
// time, as the driver's own benchmark does; the ratio of the two is what the engine costs.
// The goal is a ratio of at least 0.9. The worker's CPU use while logging (user and system time
// of the thread over the wall time, and per logged value) is reported too, and the ratio to the scan mode's worker
// run on its own, which is the facade's share of the cost.
//
// Arguments: the number of PIDs logged (1: vehicle speed, as the driver's exchange; 3: engine
// speed, vehicle speed and coolant temperature).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "adaptors/elm32x_driver.h"
#include "bench/adaptors/engine_session.h"
#include "bench/adaptors/sim_process.h"
#include "adaptors/ports/serial_port.h"
#include "base/clock.h"
#include "engine/obdii_internal_api.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_pid.h"
#include "engine/obdii_scan_mode.h"
#include "engine/obdii_vehicle.h"
#include "script/script_engine_host.h"
#include "storage/pass_phrases.h"

namespace {

using benchsim::Exchange;
using benchsim::ProgramFolder;
using benchsim::SimulatorProcess;

const uint32_t kMeasureMs = 4000;

const std::vector<std::string> kSimulatorArgs = {"--latency", "0"};

// ---- The driver alone ----

// Exchanges per second over kMeasureMs; 0 when the driver could not connect at 115200.
double DriverPidsPerSecond() {
    SimulatorProcess simulator;
    const std::string device = simulator.Start(kSimulatorArgs);
    if (device.empty()) return 0;
    ObdiiInterfaceElm32x driver(BaseString("ELM"),
                                CreateSerialDataPort(BaseString(device.c_str())));
    if (driver.OpenConnection(kProtocolAllObdii) != kObdiiSuccess ||
        driver.GetDetectedBaudRate() != 115200 || !Exchange(&driver))
        return 0;
    uint64_t done = 0;
    Stopwatch watch;
    watch.Start();
    while (watch.ElapsedMs() < kMeasureMs) {
        if (!Exchange(&driver)) return 0;
        ++done;
    }
    return done * 1000.0 / watch.ElapsedMs();
}

// ---- The whole engine ----

uint64_t gValues = 0;

int32_t CountValues(uint32_t flags, void*) {
    if (flags == ObdiiEventCallbacks::kLoggingPidValue) ++gValues;
    return 0;
}

double ThreadCpuMs() {
    rusage usage;
    if (getrusage(RUSAGE_THREAD, &usage) != 0) return 0;
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

struct EngineFigures {
    double pidsPerSecond = 0;
    double cpuPercent = 0;
    double cpuUsPerValue = 0;              // the worker's CPU microseconds per logged value
    double scanModeOnlyPidsPerSecond = 0;  // the scan mode's worker called without the facade
    const char* error = nullptr;
};

EngineFigures EnginePidsPerSecond(int pidCount) {
    EngineFigures figures;
    SimulatorProcess simulator;
    const std::string device = simulator.Start(kSimulatorArgs);
    if (device.empty()) {
        figures.error = "elm327_sim could not be started (is it built beside this program?)";
        return figures;
    }
    ObdiiInternalAPI api;
    figures.error = benchsim::OpenEngine(&api, device);
    if (figures.error) return figures;
    api.SetCallback(ObdiiEventCallbacks::kNotifyLogging, &CountValues);
    api.ValidateParameters(ObdiiPid::kValidationNormal, nullptr);
    StringArray ids;
    const char* const all[] = {"SAE.VSS", "SAE.RPM", "SAE.ECT"};
    for (int i = 0; i < pidCount && i < 3; ++i) ids.Add(BaseString(all[i]));
    if (api.StartLogging(ObdiiScanMode::kLoggingModeSinglePid, ids) != kObdiiSuccess) {
        figures.error = "logging did not start";
        return figures;
    }
    // Past the first frames, then measured as the shell's worker loop runs it.
    gValues = 0;
    while (gValues < 20) {
        api.ObdiiWorker();
        std::this_thread::yield();
    }
    const uint64_t first = gValues;
    const double cpuBefore = ThreadCpuMs();
    Stopwatch watch;
    watch.Start();
    while (watch.ElapsedMs() < kMeasureMs) {
        api.ObdiiWorker();
        std::this_thread::yield();
    }
    const double wallMs = watch.ElapsedMs();
    figures.cpuPercent = (ThreadCpuMs() - cpuBefore) / wallMs * 100.0;
    figures.cpuUsPerValue =
        gValues > first ? (ThreadCpuMs() - cpuBefore) * 1000.0 / (gValues - first) : 0;
    figures.pidsPerSecond = (gValues - first) * 1000.0 / wallMs;
    // The same loop on the scan mode alone: what the facade's own part of the step costs.
    ObdiiScanMode* scanMode = api.GetContext()->GetScanMode();
    const uint64_t before = gValues;
    watch.Start();
    while (watch.ElapsedMs() < kMeasureMs) {
        scanMode->Worker();
        std::this_thread::yield();
    }
    figures.scanModeOnlyPidsPerSecond = (gValues - before) * 1000.0 / watch.ElapsedMs();
    api.StopLogging();
    api.CloseConnection();
    return figures;
}

void BM_EnginePidsPerSecond(benchmark::State& state) {
    const int pidCount = static_cast<int>(state.range(0));
    double driver = 0;
    EngineFigures engine;
    for (auto _ : state) {
        driver = DriverPidsPerSecond();
        engine = EnginePidsPerSecond(pidCount);
    }
    if (driver == 0) {
        state.SkipWithError("the driver alone did not connect at 115200 baud");
        return;
    }
    if (engine.error) {
        state.SkipWithError(engine.error);
        return;
    }
    state.counters["driver_pids_per_s"] = driver;
    state.counters["engine_pids_per_s"] = engine.pidsPerSecond;
    state.counters["ratio_to_driver"] = engine.pidsPerSecond / driver;
    state.counters["worker_cpu_percent"] = engine.cpuPercent;
    state.counters["worker_cpu_us_per_value"] = engine.cpuUsPerValue;
    state.counters["ratio_to_scan_mode"] = engine.pidsPerSecond / engine.scanModeOnlyPidsPerSecond;
}

BENCHMARK(BM_EnginePidsPerSecond)
    ->Arg(1)
    ->Arg(3)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    InstallScriptEngineHost();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
