// One Data View rebuild on a long log against the same on a short one.
//
// Records a log of 100 frames and one of 100,000 frames of 40 described PIDs each, then times
// the row model's rebuild from the current (last) frame: 40 values, their descriptions, their
// minimum, average and maximum and every cell text. The counter long_to_short_ratio is the
// time per rebuild on the long log over that on the short one; the goal is at most 1.2, since
// a rebuild reads the log's kept statistics and must not grow with the log.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "app/core/log_file.h"
#include "bench/bench_timing.h"
#include "engine/core/obdii_pid_info.h"
#include "engine/core/obdii_pid_value.h"
#include "logging/core/data_view_rows.h"
#include "session/core/pid_configuration.h"
#include "storage/log_file_api.h"

namespace {

const uint32_t kPids = 40;

void Id(char* out, size_t size, uint32_t pid) { std::snprintf(out, size, "SAE.PID%02u", pid); }

void Describe(PidConfiguration& configuration) {
    ObdiiPidInfo* table = new ObdiiPidInfo[kPids];
    for (uint32_t p = 0; p < kPids; ++p) {
        char id[16];
        Id(id, sizeof id, p);
        ObdiiCopyPidInfoText(table[p].UniqueId, sizeof table[p].UniqueId, id);
        ObdiiCopyPidInfoText(table[p].Name, sizeof table[p].Name, "Parameter");
        ObdiiCopyPidInfoText(table[p].EnglishUnits, sizeof table[p].EnglishUnits, "mph");
        ObdiiCopyPidInfoText(table[p].MetricUnits, sizeof table[p].MetricUnits, "km/h");
        table[p].UnitSystem = p % 2;
        table[p].EnglishPrecision = 1;
        table[p].MetricPrecision = 2;
    }
    configuration.SetPidInfoTable(kPids, table);
}

void Record(LogFile& log, uint32_t frames) {
    log.Clear();
    log.SetStartTime(1700000000000ll);
    ObdiiPidValue value;
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    char ids[kPids][16];
    // Recorded in the reverse order, so that every insertion goes to the top of the rows.
    for (uint32_t p = 0; p < kPids; ++p) Id(ids[p], sizeof ids[p], kPids - 1 - p);
    for (uint32_t f = 0; f < frames; ++f) {
        log.BeginFrame(1700000000000ll + 50ll * f);
        for (uint32_t p = 0; p < kPids; ++p) {
            value.UniqueId = ids[p];
            value.EnglishValue = f * 0.5 + p;
            value.MetricValue = f * 0.8 + p;
            log.AddPidValue(value);
        }
        log.EndFrame();
    }
}

// Seconds per rebuild over enough rebuilds to last about a fifth of a second.
double TimeRebuild(const LogFile& log, const PidConfiguration& configuration) {
    DataViewRows rows;
    uint32_t count = 0;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    do {
        rows.Rebuild(log, &configuration);
        benchmark::DoNotOptimize(rows.GetCount());
        ++count;
        elapsed = BenchSecondsSince(start);
    } while (elapsed < 0.2);
    return elapsed / count;
}

void BM_DataViewRebuildLongToShort(benchmark::State& state) {
    LogFile log;
    PidConfiguration configuration;
    Describe(configuration);
    for (auto _ : state) {
        // The short log before and after the long one, so that warming up favours neither.
        Record(log, 100);
        const double before = TimeRebuild(log, configuration);
        Record(log, 100000);
        const double longLog = TimeRebuild(log, configuration);
        Record(log, 100);
        const double shortLog = (before + TimeRebuild(log, configuration)) / 2;
        state.counters["short_us"] = shortLog * 1e6;
        state.counters["long_us"] = longLog * 1e6;
        state.counters["long_to_short_ratio"] = longLog / shortLog;
    }
}
BENCHMARK(BM_DataViewRebuildLongToShort)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
