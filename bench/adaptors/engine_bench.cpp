// Live PIDs per second of the whole engine: the facade's logging (scan mode, database PIDs with
// their conversion scripts, ELM32x driver, serial port) against the stand-alone simulated
// ELM327 on a pseudo-terminal at 115200 baud, the vehicle answering at once, driven as the
// shell's worker drives it (one engine step, a zero-length yield, again). The same run first
// measures the driver alone on a simulator of its own, one Mode $01 request and its answer at a
// time, as the driver's own benchmark does; the ratio of the two is what the engine costs. The
// two (and the scan mode on its own) take turns, so that the other load of the machine meets
// them alike.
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

const std::vector<std::string> kSimulatorArgs = {"--latency", "0"};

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

// The driver, the engine and the scan mode on its own take turns of kSliceMs, kRounds times,
// so that a change in the load of the machine meets all three alike.
const int kRounds = 8;
const uint32_t kSliceMs = 500;

struct Turns {
    uint64_t done = 0;
    double ms = 0;
    double cpuMs = 0;
    double PerSecond() const { return ms > 0 ? done * 1000.0 / ms : 0; }
};

// Runs `once` (one exchange, or one step returning the values it logged) for a slice; false
// when it failed.
template <typename F>
bool Slice(Turns* turns, F once) {
    const double cpuBefore = ThreadCpuMs();
    Stopwatch watch;
    watch.Start();
    while (watch.ElapsedMs() < kSliceMs) {
        const int64_t n = once();
        if (n < 0) return false;
        turns->done += static_cast<uint64_t>(n);
    }
    turns->ms += watch.ElapsedMs();
    turns->cpuMs += ThreadCpuMs() - cpuBefore;
    return true;
}

void BM_EnginePidsPerSecond(benchmark::State& state) {
    const int pidCount = static_cast<int>(state.range(0));
    Turns driver, engine, scanModeOnly;
    for (auto _ : state) {
        SimulatorProcess driverSimulator, engineSimulator;
        const std::string driverDevice = driverSimulator.Start(kSimulatorArgs);
        const std::string engineDevice = engineSimulator.Start(kSimulatorArgs);
        if (driverDevice.empty() || engineDevice.empty()) {
            state.SkipWithError(
                "elm327_sim could not be started (is it built beside this program?)");
            return;
        }
        ObdiiInterfaceElm32x elm(BaseString("ELM"),
                                 CreateSerialDataPort(BaseString(driverDevice.c_str())));
        if (elm.OpenConnection(kProtocolAllObdii) != kObdiiSuccess ||
            elm.GetDetectedBaudRate() != 115200 || !Exchange(&elm)) {
            state.SkipWithError("the driver alone did not connect at 115200 baud");
            return;
        }
        ObdiiInternalAPI api;
        const char* error = benchsim::OpenEngine(&api, engineDevice);
        if (error) {
            state.SkipWithError(error);
            return;
        }
        api.SetCallback(ObdiiEventCallbacks::kNotifyLogging, &CountValues);
        api.ValidateParameters(ObdiiPid::kValidationNormal, nullptr);
        StringArray ids;
        const char* const all[] = {"SAE.VSS", "SAE.RPM", "SAE.ECT"};
        for (int i = 0; i < pidCount && i < 3; ++i) ids.Add(BaseString(all[i]));
        if (api.StartLogging(ObdiiScanMode::kLoggingModeSinglePid, ids) != kObdiiSuccess) {
            state.SkipWithError("logging did not start");
            return;
        }
        ObdiiScanMode* scanMode = api.GetContext()->GetScanMode();
        // As the shell's worker loop runs it: one engine step, a zero-length yield, again.
        auto step = [&api]() -> int64_t {
            const uint64_t before = gValues;
            api.ObdiiWorker();
            std::this_thread::yield();
            return static_cast<int64_t>(gValues - before);
        };
        // The same loop on the scan mode alone: what the facade's own part of the step costs.
        auto scanStep = [scanMode]() -> int64_t {
            const uint64_t before = gValues;
            scanMode->Worker();
            std::this_thread::yield();
            return static_cast<int64_t>(gValues - before);
        };
        Turns warmUp;
        Slice(&warmUp, step);  // past the first frames
        for (int round = 0; round < kRounds; ++round) {
            if (!Slice(&driver, [&elm] { return Exchange(&elm) ? 1 : -1; }) ||
                !Slice(&engine, step) || !Slice(&scanModeOnly, scanStep)) {
                state.SkipWithError("an exchange failed");
                return;
            }
        }
        api.StopLogging();
        api.CloseConnection();
    }
    if (driver.done == 0 || engine.done == 0 || scanModeOnly.done == 0) {
        state.SkipWithError("nothing was measured");
        return;
    }
    state.counters["driver_pids_per_s"] = driver.PerSecond();
    state.counters["engine_pids_per_s"] = engine.PerSecond();
    state.counters["ratio_to_driver"] = engine.PerSecond() / driver.PerSecond();
    state.counters["worker_cpu_percent"] = engine.cpuMs / engine.ms * 100.0;
    state.counters["worker_cpu_us_per_value"] = engine.cpuMs * 1000.0 / engine.done;
    state.counters["ratio_to_scan_mode"] = engine.PerSecond() / scanModeOnly.PerSecond();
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
