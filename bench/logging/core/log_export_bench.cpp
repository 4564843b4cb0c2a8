// Exporting a long log as CSV through the export table, against saving the same log in binary
// format 4.0.
//
// A log of 100,000 frames x 20 numbers is recorded into the current log the way the worker
// records it, with a PID configuration that describes every PID (English and metric units that
// differ, two decimals each). The export writes the English and the metric column of every
// PID (40 cells a row, each cell formatted with the PID's precision from the configuration),
// the 4.0 writer saves the log to a file. Reported: the time of each and the export's time
// divided by the save's (above 1: the save is faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <wx/init.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "bench/bench_timing.h"
#include "engine/core/obdii_pid_info.h"
#include "logging/core/log_export.h"
#include "session/core/pid_configuration.h"
#include "storage/log_file_api.h"

namespace fs = std::filesystem;

namespace {

const uint32_t kFrames = 100000;
const uint32_t kValues = 20;

std::string gFolder;
LogFile* gLog = nullptr;
PidConfiguration* gPids = nullptr;
double gSaveSeconds = 0;
double gExportSeconds = 0;

LogFile& RecordedLog() {
    if (gLog) return *gLog;
    gPids = new PidConfiguration;
    ObdiiPidInfo* table = new ObdiiPidInfo[kValues];
    char ids[kValues][16];
    for (uint32_t v = 0; v < kValues; ++v) {
        std::snprintf(ids[v], sizeof ids[v], "SAE.PID%02u", v);
        ObdiiCopyPidInfoText(table[v].UniqueId, sizeof table[v].UniqueId, ids[v]);
        ObdiiCopyPidInfoText(table[v].Name, sizeof table[v].Name, ids[v]);
        ObdiiCopyPidInfoText(table[v].EnglishUnits, sizeof table[v].EnglishUnits, "mph");
        ObdiiCopyPidInfoText(table[v].MetricUnits, sizeof table[v].MetricUnits, "km/h");
        table[v].EnglishPrecision = 2;
        table[v].MetricPrecision = 2;
    }
    gPids->SetPidInfoTable(kValues, table);
    SetPidConfiguration(gPids);
    gLog = new LogFile;
    SetCurrentLogFile(gLog);
    gLog->SetStartTime(1700000000000);
    ObdiiPidValue value;
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    std::mt19937 random(42);
    std::normal_distribution<double> noise(0.0, 1.0);
    for (uint32_t f = 0; f < kFrames; ++f) {
        gLog->BeginFrame(1700000000000 + 50 * static_cast<int64_t>(f));
        for (uint32_t v = 0; v < kValues; ++v) {
            value.UniqueId = ids[v];
            // Sensor-like numbers: a slow curve plus noise, rounded as adaptors report them.
            double english = 100.0 * v + 40.0 * std::sin(f / 500.0 + v) + noise(random);
            value.EnglishValue = std::round(english * 100.0) / 100.0;
            value.MetricValue = std::round(english * 160.9344) / 100.0;
            value.TimeStamp = 50 * f + v;
            gLog->AddPidValue(value);
        }
        gLog->EndFrame();
    }
    return *gLog;
}

void BM_Save40(benchmark::State& state) {
    RecordedLog();
    const std::string path = gFolder + "/bench.lgf";
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        const int rc = LogFileApiSaveFile(path.c_str(), "", nullptr, nullptr);
        gSaveSeconds = BenchSecondsSince(begin);
        if (rc != 0) state.SkipWithError("save failed");
    }
    state.counters["seconds"] = gSaveSeconds;
}
BENCHMARK(BM_Save40)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ExportCsv(benchmark::State& state) {
    LogFile& log = RecordedLog();
    const ExportParameterList list = BuildExportParameterList(log);
    std::vector<int> ticked;
    for (size_t i = 0; i < list.Columns.size(); ++i) {
        if (!list.Columns[i].IsFrameColumn && !list.Columns[i].TimeStamp) {
            ticked.push_back(static_cast<int>(i));
        }
    }
    LogExportTable table(log);
    table.Select(wxArrayString(), list, ticked);
    const std::string path = gFolder + "/bench.csv";
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        const CsvExportResult result =
            WriteLogExportCsv(table, wxString::FromUTF8(path.c_str()), nullptr);
        gExportSeconds = BenchSecondsSince(begin);
        if (result != CsvExportResult::kOk) state.SkipWithError("export failed");
    }
    state.counters["columns"] = static_cast<double>(ticked.size());
    state.counters["seconds"] = gExportSeconds;
    if (gSaveSeconds > 0) state.counters["export_over_save40"] = gExportSeconds / gSaveSeconds;
}
BENCHMARK(BM_ExportCsv)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    wxInitializer toolkit;
    char pattern[] = "/tmp/log_export_bench.XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    gFolder = pattern;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetCurrentLogFile(nullptr);
    SetPidConfiguration(nullptr);
    delete gLog;
    delete gPids;
    fs::remove_all(gFolder);
    return 0;
}
