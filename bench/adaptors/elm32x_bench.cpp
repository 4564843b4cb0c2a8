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
#include "adaptors/ports/serial_port.h"
#include "engine/obdii_log.h"

extern char** environ;

namespace {

// The simulator program, started with its arguments; it prints the pseudo-terminal it listens
// on and runs until it is told to stop.
class SimulatorProcess {
 public:
  ~SimulatorProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }

  // The device path, or empty when the program could not be started.
  std::string Start(const std::vector<std::string>& args) {
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return std::string();
    self[n] = '\0';
    std::string program = std::string(self);
    program = program.substr(0, program.rfind('/') + 1) + "elm327_sim";
    if (access(program.c_str(), X_OK) != 0) return std::string();

    int fds[2];
    if (pipe(fds) != 0) return std::string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
    if (spawned != 0) {
      pid_ = -1;
      return std::string();
    }
    // The first line names the device.
    std::string text;
    pollfd p = {out_, POLLIN, 0};
    while (text.find('\n') == std::string::npos && poll(&p, 1, 5000) > 0) {
      char buffer[256];
      ssize_t got = read(out_, buffer, sizeof buffer);
      if (got <= 0) break;
      text.append(buffer, static_cast<size_t>(got));
    }
    const size_t at = text.find("/dev/");
    if (at == std::string::npos) return std::string();
    return text.substr(at, text.find_first_of(" \n", at) - at);
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

std::atomic<uint32_t> g_received_bytes{0};

// Counts the bytes the port traces as received (level 9): "<port>: RECV: 0x.." per byte.
void CountReceived(uint32_t, const char* text) {
  if (std::strstr(text, ": RECV: 0x") != nullptr) ++g_received_bytes;
}

bool Exchange(ObdiiInterfaceElm32x* driver) {
  ObdiiJ1979Message request(0x01, 0x0D);
  request.SetValidProtocolsFromCode(kProtocolAllObdii);
  ObdiiMessage answer;
  driver->SetExpectedResponseCount(1);
  return driver->SendObdiiMessage(request, true) != 0 &&
         driver->ReceiveResponse(request, &answer, 1000) == 1;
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
  ObdiiInterfaceElm32x driver(BaseString("ELM"), CreateSerialDataPort(BaseString(device.c_str())));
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
  state.counters["ratio_to_limit"] = benchmark::Counter(done / limit, benchmark::Counter::kIsRate);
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
