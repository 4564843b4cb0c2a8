// PIDs per second through the ELM32x driver: one Mode $01 PID per request (vehicle speed, with
// the response-count digit), against the simulated ELM327 on a pseudo-terminal at 38400 and at
// 115200 baud, the vehicle answering at once. The simulator is the stand-alone elm327_sim
// program (built beside this one), so the adaptor runs in a process of its own as a real one
// would. It paces what it writes at the line rate, so the link itself is the limit: each
// exchange needs the bytes the adaptor sends back (the echo of the request, the answer line and
// the "\r>" after it; the request itself travels the other way while the echo comes back), at
// baud / 10 bytes a second. The counters report the rate, that limit and their ratio; the goal
// is at least 0.8 of the limit.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "adaptors/elm32x_driver.h"
#include "bench/adaptors/sim_process.h"
#include "adaptors/ports/serial_port.h"
#include "engine/core/obdii_log.h"

namespace {

using benchsim::Exchange;
using benchsim::SimulatorProcess;

std::atomic<uint32_t> g_received_bytes{0};

// Counts the bytes the port traces as received (level 9): "<port>: RECV: 0x.." per byte.
void CountReceived(uint32_t, const char* text) {
    if (std::strstr(text, ": RECV: 0x") != nullptr) ++g_received_bytes;
}

void BM_Elm32xPidsPerSecond(benchmark::State& state) {
    const unsigned baud = static_cast<unsigned>(state.range(0));
    // A v1.5 on 11-bit CAN at 500 kbit/s, 38400 baud after power-up; the driver switches to
    // 115200 with ATBRD where the adaptor allows it.
    std::vector<std::string> args = {"--latency", "0"};
    if (baud != 115200) args.push_back("--no-brd");
    SimulatorProcess simulator;
    const std::string device = simulator.Start(args);
    if (device.empty()) {
        state.SkipWithError("elm327_sim could not be started (is it built beside this program?)");
        return;
    }
    ObdiiInterfaceElm32x driver(BaseString("ELM"),
                                CreateSerialDataPort(BaseString(device.c_str())));
    if (driver.OpenConnection(kProtocolAllObdii) != kObdiiSuccess ||
        driver.GetDetectedBaudRate() != baud || !Exchange(&driver)) {
        state.SkipWithError("no connection at the rate");
        return;
    }
    // One exchange in the steady state, its received bytes counted from the port's trace.
    g_received_bytes = 0;
    ObdiiSetLogCallback(&CountReceived);
    ObdiiSetLogLevel(9);
    const bool counted = Exchange(&driver);
    ObdiiSetLogLevel(0);
    ObdiiSetLogCallback(nullptr);
    const double bytes_per_exchange = g_received_bytes.load();
    if (!counted || bytes_per_exchange == 0) {
        state.SkipWithError("no answer");
        return;
    }

    for (auto _ : state) {
        if (!Exchange(&driver)) {
            state.SkipWithError("no answer");
            break;
        }
    }
    const double limit = (baud / 10.0) / bytes_per_exchange;  // exchanges a second
    const double done = static_cast<double>(state.iterations());
    state.counters["pids_per_s"] = benchmark::Counter(done, benchmark::Counter::kIsRate);
    state.counters["limit_per_s"] = limit;
    state.counters["ratio_to_limit"] =
        benchmark::Counter(done / limit, benchmark::Counter::kIsRate);
    state.counters["bytes_per_pid"] = bytes_per_exchange;
}

BENCHMARK(BM_Elm32xPidsPerSecond)
    ->Arg(38400)
    ->Arg(115200)
    ->UseRealTime()
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
