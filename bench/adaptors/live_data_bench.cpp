// Where the time of live data goes besides the link itself, each against the stand-alone
// simulated ELM327 started for the case:
// - Unpaced: the simulator on a pseudo-terminal at 115200 baud with pacing off, answering at
//   once. A raw client (write "010D1", read to the prompt, again) gives the ceiling; the driver
//   alone and the whole engine logging four PIDs round robin are given as ratios to it, with
//   the CPU time (user and system apart) per exchange of the raw client and per engine value.
//   The three take turns, so that the other load of the machine meets them alike.
// - NoDataPid: the engine logging four PIDs at 115200 (paced), once with every PID answered and
//   once with the fourth answered "NO DATA": the values per second of the other three in the
//   second run over those in the first.
// - Validation: the generic vehicle's ValidateParameters.
// - VinAndTroubleCodes: ReadVin and ScanCurrentTroubleCodes, with the time from the last answer
//   line (its "Received OBD-II message" log line) to the return of the call.
// - TcpLatency: the driver over TCP, the median time of one request and its answer of 100.
// - Disconnect: CloseConnection of the driver after its switch from 38400 to 115200 baud.
// - KilledSimulator: the engine logging while the simulator process is killed, on a
//   pseudo-terminal and over TCP: the time from the kill to the lost-link question (answered
//   "stop"), the log lines at level 9 that mention a failure, and the logging calls after it.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "adaptors/elm32x_driver.h"
#include "adaptors/ports/os_serial.h"
#include "adaptors/ports/serial_port.h"
#include "adaptors/ports/socket_ports.h"
#include "base/clock.h"
#include "bench/adaptors/engine_session.h"
#include "bench/adaptors/sim_process.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_pid_value.h"
#include "engine/obdii_pid.h"
#include "engine/obdii_scan_mode.h"
#include "script/script_engine_host.h"

namespace {

using benchsim::Exchange;
using benchsim::OpenEngine;
using benchsim::SimulatorProcess;

const uint32_t kMeasureMs = 4000;
const std::vector<std::string> kUnpaced = {"--no-pace", "--latency", "0", "--baud", "115200"};
const std::vector<std::string> kPaced = {"--latency", "0"};
const char* const kFourPids[] = {"SAE.VSS", "SAE.RPM", "SAE.ECT", "SAE.OBDSUP"};

// The calling thread's CPU time so far, user and system apart, in microseconds.
struct CpuUs {
    double user = 0;
    double system = 0;
};

CpuUs ThreadCpu() {
    rusage usage;
    CpuUs cpu;
    if (getrusage(RUSAGE_THREAD, &usage) != 0) return cpu;
    cpu.user = usage.ru_utime.tv_sec * 1e6 + usage.ru_utime.tv_usec;
    cpu.system = usage.ru_stime.tv_sec * 1e6 + usage.ru_stime.tv_usec;
    return cpu;
}

// ---- The raw client ----

// Reads until the prompt; false on a time-out or an error.
bool ReadToPrompt(int fd, int wait_ms) {
    char buffer[256];
    const int64_t deadline = MonotonicTimeMs() + wait_ms;
    for (;;) {
        int error = 0;
        const int n = os_serial::Read(fd, buffer, sizeof buffer, 50, &error);
        if (n < 0) return false;
        if (n > 0 && std::find(buffer, buffer + n, '>') != buffer + n) return true;
        if (MonotonicTimeMs() > deadline) return false;
    }
}

bool Command(int fd, const char* text, int wait_ms) {
    int error = 0;
    const unsigned size = static_cast<unsigned>(std::strlen(text));
    return os_serial::Write(fd, text, size, 50, &error) == static_cast<int>(size) &&
           ReadToPrompt(fd, wait_ms);
}

// The three clients of the unpaced case, each on its own simulator.
struct RawClient {
    int fd = -1;
    ~RawClient() { os_serial::Close(fd); }
    bool Open(const std::string& device) {
        int error = 0;
        fd = os_serial::Open(device.c_str(), &error);
        return fd >= 0 && os_serial::SetLine(fd, 115200, os_serial::Parity::kNone, &error) &&
               Command(fd, "ATE0\r", 1000) && Command(fd, "0100\r", 5000);
    }
    bool Exchange() { return Command(fd, "010D1\r", 1000); }
};

// ---- The whole engine ----

std::atomic<uint64_t> gValues{0};
std::atomic<uint64_t> gFourthValues{0};  // of the fourth PID

int32_t CountValues(uint32_t flags, void* data) {
    if (flags != ObdiiEventCallbacks::kLoggingPidValue) return 0;
    ++gValues;
    const ObdiiPidValue* value = static_cast<const ObdiiPidValue*>(data);
    if (value != nullptr && std::strcmp(value->UniqueId.c_str(), kFourPids[3]) == 0) {
        ++gFourthValues;
    }
    return 0;
}

// Logged values per second of the four PIDs (in *others those of the first three); 0 with
// *error set when the engine did not log.
double EnginePerSecond(const std::string& device, const char** error, double* others = nullptr) {
    ObdiiInternalAPI api;
    *error = OpenEngine(&api, device);
    if (*error) return 0;
    api.SetCallback(ObdiiEventCallbacks::kNotifyLogging, &CountValues);
    api.ValidateParameters(ObdiiPid::kValidationNormal, nullptr);
    StringArray ids;
    for (const char* id : kFourPids) ids.Add(BaseString(id));
    if (api.StartLogging(ObdiiScanMode::kLoggingModeSinglePid, ids) != kObdiiSuccess) {
        *error = "logging did not start";
        return 0;
    }
    gValues = 0;
    Stopwatch warmUp;
    warmUp.Start();
    while (gValues < 20 && warmUp.ElapsedMs() < 10000) {
        api.ObdiiWorker();
        std::this_thread::yield();
    }
    const uint64_t first = gValues;
    const uint64_t firstFourth = gFourthValues;
    Stopwatch watch;
    watch.Start();
    while (watch.ElapsedMs() < kMeasureMs) {
        api.ObdiiWorker();
        std::this_thread::yield();
    }
    const double rate = (gValues - first) * 1000.0 / watch.ElapsedMs();
    if (others) {
        *others = ((gValues - first) - (gFourthValues - firstFourth)) * 1000.0 / watch.ElapsedMs();
    }
    api.StopLogging();
    api.CloseConnection();
    return rate;
}

std::string StartSimulator(SimulatorProcess* simulator, const std::vector<std::string>& args,
                           benchmark::State& state) {
    const std::string device = simulator->Start(args);
    if (device.empty()) state.SkipWithError("elm327_sim could not be started");
    return device;
}

// The raw client, the driver and the engine take turns of kSliceMs, kRounds times, so that a
// change in the load of the machine meets all three alike.
const int kRounds = 8;
const uint32_t kSliceMs = 500;

struct Turns {
    uint64_t done = 0;
    double ms = 0;
    CpuUs cpu;
    double PerSecond() const { return ms > 0 ? done * 1000.0 / ms : 0; }
};

// Runs `once` (one exchange, or one engine step returning the values it logged) for a slice.
template <typename F>
bool Slice(Turns* turns, F once) {
    const CpuUs before = ThreadCpu();
    Stopwatch watch;
    watch.Start();
    while (watch.ElapsedMs() < kSliceMs) {
        const int64_t n = once();
        if (n < 0) return false;
        turns->done += static_cast<uint64_t>(n);
    }
    turns->ms += watch.ElapsedMs();
    const CpuUs after = ThreadCpu();
    turns->cpu.user += after.user - before.user;
    turns->cpu.system += after.system - before.system;
    return true;
}

void BM_Unpaced(benchmark::State& state) {
    Turns raw, driver, engine;
    for (auto _ : state) {
        SimulatorProcess a, b, c;
        const std::string rawDevice = StartSimulator(&a, kUnpaced, state);
        const std::string driverDevice = StartSimulator(&b, kUnpaced, state);
        const std::string engineDevice = StartSimulator(&c, kUnpaced, state);
        if (rawDevice.empty() || driverDevice.empty() || engineDevice.empty()) return;
        RawClient client;
        ObdiiInterfaceElm32x elm(BaseString("ELM"),
                                 CreateSerialDataPort(BaseString(driverDevice.c_str())));
        ObdiiInternalAPI api;
        const char* error = OpenEngine(&api, engineDevice);
        if (!error && !client.Open(rawDevice)) error = "the raw client did not run";
        if (!error && (elm.OpenConnection(kProtocolAllObdii) != kObdiiSuccess || !Exchange(&elm)))
            error = "the driver did not run";
        StringArray ids;
        for (const char* id : kFourPids) ids.Add(BaseString(id));
        if (!error) {
            api.SetCallback(ObdiiEventCallbacks::kNotifyLogging, &CountValues);
            api.ValidateParameters(ObdiiPid::kValidationNormal, nullptr);
            if (api.StartLogging(ObdiiScanMode::kLoggingModeSinglePid, ids) != kObdiiSuccess)
                error = "logging did not start";
        }
        if (error) {
            state.SkipWithError(error);
            return;
        }
        auto step = [&api]() -> int64_t {
            const uint64_t before = gValues;
            api.ObdiiWorker();
            std::this_thread::yield();
            return static_cast<int64_t>(gValues - before);
        };
        Turns warmUp;
        Slice(&warmUp, step);
        for (int round = 0; round < kRounds; ++round) {
            if (!Slice(&raw, [&client] { return client.Exchange() ? 1 : -1; }) ||
                !Slice(&driver, [&elm] { return Exchange(&elm) ? 1 : -1; }) ||
                !Slice(&engine, step)) {
                state.SkipWithError("an exchange failed");
                return;
            }
        }
        api.StopLogging();
        api.CloseConnection();
    }
    if (raw.done == 0 || driver.done == 0 || engine.done == 0) {
        state.SkipWithError("nothing was measured");
        return;
    }
    state.counters["raw_per_s"] = raw.PerSecond();
    state.counters["driver_per_s"] = driver.PerSecond();
    state.counters["engine_per_s"] = engine.PerSecond();
    state.counters["driver_ratio_to_raw"] = driver.PerSecond() / raw.PerSecond();
    state.counters["engine_ratio_to_raw"] = engine.PerSecond() / raw.PerSecond();
    state.counters["raw_user_us"] = raw.cpu.user / raw.done;
    state.counters["raw_sys_us"] = raw.cpu.system / raw.done;
    state.counters["engine_user_us"] = engine.cpu.user / engine.done;
    state.counters["engine_sys_us"] = engine.cpu.system / engine.done;
}

void BM_NoDataPid(benchmark::State& state) {
    double all = 0, withNoData = 0;
    const char* error = nullptr;
    for (auto _ : state) {
        SimulatorProcess a, b;
        std::vector<std::string> silent = kPaced;
        silent.insert(silent.end(), {"--no-data", "1C"});
        const std::string allDevice = StartSimulator(&a, kPaced, state);
        const std::string silentDevice = StartSimulator(&b, silent, state);
        if (allDevice.empty() || silentDevice.empty()) return;
        EnginePerSecond(allDevice, &error, &all);
        if (!error) EnginePerSecond(silentDevice, &error, &withNoData);
    }
    if (error || all == 0) {
        state.SkipWithError(error ? error : "nothing logged");
        return;
    }
    const double others = all;
    state.counters["others_per_s_all_answer"] = others;
    state.counters["others_per_s_one_no_data"] = withNoData;
    state.counters["others_ratio"] = withNoData / others;
}

void BM_Validation(benchmark::State& state) {
    double ms = 0;
    for (auto _ : state) {
        SimulatorProcess simulator;
        const std::string device = StartSimulator(&simulator, kPaced, state);
        if (device.empty()) return;
        ObdiiInternalAPI api;
        const char* error = OpenEngine(&api, device);
        if (error) {
            state.SkipWithError(error);
            return;
        }
        Stopwatch watch;
        watch.Start();
        api.ValidateParameters(ObdiiPid::kValidationNormal, nullptr);
        ms = watch.ElapsedMs();
        api.CloseConnection();
    }
    state.counters["validation_ms"] = ms;
}

// The time of the last answer message the link layer logged.
std::atomic<int64_t> gLastAnswerMs{0};

void NoteAnswers(uint32_t, const char* text) {
    if (std::strstr(text, "Received OBD-II message") != nullptr) gLastAnswerMs = MonotonicTimeMs();
}

void BM_VinAndTroubleCodes(benchmark::State& state) {
    double vinAfter = 0, dtcAfter = 0;
    for (auto _ : state) {
        SimulatorProcess simulator;
        std::vector<std::string> args = kPaced;
        args.insert(args.end(), {"--dtc", "P0133,P0420"});
        const std::string device = StartSimulator(&simulator, args, state);
        if (device.empty()) return;
        ObdiiInternalAPI api;
        const char* error = OpenEngine(&api, device);
        if (error) {
            state.SkipWithError(error);
            return;
        }
        ObdiiSetLogCallback(&NoteAnswers);
        ObdiiSetLogLevel(5);
        BaseString vin;
        gLastAnswerMs = 0;
        const ObdiiResultCode vinResult = api.ReadVin(&vin);
        vinAfter = static_cast<double>(MonotonicTimeMs() - gLastAnswerMs);
        gLastAnswerMs = 0;
        const ObdiiResultCode dtcResult = api.ScanCurrentTroubleCodes();
        dtcAfter = static_cast<double>(MonotonicTimeMs() - gLastAnswerMs);
        ObdiiSetLogLevel(0);
        ObdiiSetLogCallback(nullptr);
        if (vinResult != kObdiiSuccess || dtcResult != kObdiiSuccess ||
            api.GetTroubleCodeCount() != 2) {
            state.SkipWithError("the VIN or the trouble codes were not read");
            return;
        }
        api.CloseConnection();
    }
    state.counters["vin_ms_after_last_line"] = vinAfter;
    state.counters["dtc_ms_after_last_line"] = dtcAfter;
}

void BM_TcpLatency(benchmark::State& state) {
    double median = 0;
    for (auto _ : state) {
        SimulatorProcess simulator;
        const std::string where = simulator.Start({"--tcp", "--latency", "0"});
        const size_t colon = where.rfind(':');
        if (where.empty() || colon == std::string::npos) {
            state.SkipWithError("elm327_sim could not be started");
            return;
        }
        const uint16_t port = static_cast<uint16_t>(std::stoi(where.substr(colon + 1)));
        ObdiiInterfaceElm32x driver(
            BaseString("ELM"),
            CreateTcpDataPort(SocketAddress(BaseString("127.0.0.1"), port, 1), 1000));
        if (driver.OpenConnection(kProtocolAllObdii) != kObdiiSuccess || !Exchange(&driver)) {
            state.SkipWithError("no connection over TCP");
            return;
        }
        std::vector<double> times;
        for (int i = 0; i < 100; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (!Exchange(&driver)) {
                state.SkipWithError("an exchange failed");
                return;
            }
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        std::sort(times.begin(), times.end());
        median = (times[49] + times[50]) / 2;
    }
    state.counters["median_ms_per_request"] = median;
}

void BM_Disconnect(benchmark::State& state) {
    double ms = 0;
    for (auto _ : state) {
        SimulatorProcess simulator;
        const std::string device = StartSimulator(&simulator, kPaced, state);
        if (device.empty()) return;
        ObdiiInterfaceElm32x driver(BaseString("ELM"),
                                    CreateSerialDataPort(BaseString(device.c_str())));
        if (driver.OpenConnection(kProtocolAllObdii) != kObdiiSuccess ||
            driver.GetDetectedBaudRate() != 115200) {
            state.SkipWithError("the driver did not connect at 115200 baud");
            return;
        }
        Stopwatch watch;
        watch.Start();
        driver.CloseConnection();
        ms = watch.ElapsedMs();
    }
    state.counters["disconnect_ms"] = ms;
}

std::atomic<int64_t> gAskedMs{0};
std::atomic<uint64_t> gFailureLines{0};
std::atomic<uint64_t> gLoggingCalls{0};

int32_t StopAtTheQuestion(uint32_t, uint32_t state) {
    if ((state & ObdiiEventCallbacks::kReconnecting) && gAskedMs == 0) gAskedMs = MonotonicTimeMs();
    return 0;
}

void CountFailures(uint32_t, const char* text) {
    if (std::strstr(text, "failed") != nullptr) ++gFailureLines;
}

int32_t CountLogging(uint32_t flags, void* data) {
    ++gLoggingCalls;
    return CountValues(flags, data);
}

void BM_KilledSimulator(benchmark::State& state) {
    const bool tcp = state.range(0) != 0;
    double reportedMs = 0, failures = 0, callsAfter = 0;
    for (auto _ : state) {
        SimulatorProcess simulator;
        std::vector<std::string> args = kPaced;
        if (tcp) args.push_back("--tcp");
        const std::string where = StartSimulator(&simulator, args, state);
        if (where.empty()) return;
        ObdiiInternalAPI api;
        const char* error = OpenEngine(&api, where);
        if (error) {
            state.SkipWithError(error);
            return;
        }
        api.SetCallback(ObdiiEventCallbacks::kNotifyLogging, &CountLogging);
        api.SetCallback(ObdiiEventCallbacks::kNotifyConnectionState, &StopAtTheQuestion);
        StringArray ids;
        for (const char* id : kFourPids) ids.Add(BaseString(id));
        api.ValidateParameters(ObdiiPid::kValidationNormal, nullptr);
        if (api.StartLogging(ObdiiScanMode::kLoggingModeSinglePid, ids) != kObdiiSuccess) {
            state.SkipWithError("logging did not start");
            return;
        }
        gValues = 0;
        while (gValues < 40) api.ObdiiWorker();
        gAskedMs = 0;
        gFailureLines = 0;
        ObdiiSetLogCallback(&CountFailures);
        ObdiiSetLogLevel(9);
        simulator.Kill();
        const int64_t killedMs = MonotonicTimeMs();
        uint64_t callsAtQuestion = 0;
        while (api.IsConnected() && MonotonicTimeMs() - killedMs < 20000) {
            api.ObdiiWorker();
            if (gAskedMs != 0 && callsAtQuestion == 0) callsAtQuestion = gLoggingCalls;
        }
        ObdiiSetLogLevel(0);
        ObdiiSetLogCallback(nullptr);
        if (gAskedMs == 0) {
            state.SkipWithError("the lost link was not reported");
            return;
        }
        reportedMs = static_cast<double>(gAskedMs - killedMs);
        failures = static_cast<double>(gFailureLines);
        callsAfter = static_cast<double>(gLoggingCalls - callsAtQuestion);
        api.StopLogging();
    }
    state.counters["lost_link_reported_ms"] = reportedMs;
    state.counters["log_lines_with_failed"] = failures;
    state.counters["logging_calls_after_report"] = callsAfter;
}

#define ONCE Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Unpaced)->ONCE;
BENCHMARK(BM_NoDataPid)->ONCE;
BENCHMARK(BM_Validation)->ONCE;
BENCHMARK(BM_VinAndTroubleCodes)->ONCE;
BENCHMARK(BM_TcpLatency)->ONCE;
BENCHMARK(BM_Disconnect)->ONCE;
BENCHMARK(BM_KilledSimulator)->ArgName("tcp")->Arg(0)->Arg(1)->ONCE;

}  // namespace

int main(int argc, char** argv) {
    InstallScriptEngineHost();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
