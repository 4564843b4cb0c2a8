// Timing of the benchmarks that print their own figures beside the library's table.
#ifndef ORV_BENCH_BENCH_TIMING_H
#define ORV_BENCH_BENCH_TIMING_H

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>

// Seconds from begin to now on the steady clock.
inline double BenchSecondsSince(std::chrono::steady_clock::time_point begin) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// The reading of a POSIX clock (CPU time of the thread or the process, or the monotonic clock)
// in seconds.
inline double BenchClockSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Keeps the fastest of the repetitions in kept, which is 0 before the first.
inline void BenchKeepFastest(double& kept, double seconds) {
    kept = kept == 0 ? seconds : std::min(kept, seconds);
}

// Calls run once per iteration of state and keeps its seconds per call, the fastest of the
// repetitions, in kept.
template <typename Run>
void BenchTimeFastest(benchmark::State& state, double& kept, Run run) {
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) run();
    BenchKeepFastest(kept, BenchSecondsSince(begin) / static_cast<double>(state.iterations()));
}

#endif
