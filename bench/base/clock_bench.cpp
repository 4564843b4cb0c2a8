// SleepMs(0) only yields the rest of the time slice: it should cost a small fraction of the
// baseline, a SleepMs(1) in the same run, which sleeps at least a millisecond.
#include <benchmark/benchmark.h>

#include "base/clock.h"

namespace {

void BM_SleepZero(benchmark::State& state) {
    for (auto _ : state) SleepMs(0);
}

void BM_SleepOneBaseline(benchmark::State& state) {
    for (auto _ : state) SleepMs(1);
}

BENCHMARK(BM_SleepZero)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SleepOneBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
