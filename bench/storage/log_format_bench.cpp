// Writing and reading a long log in binary format 4.0, against CSV text written with stdio.
//
// A log of 100,000 frames x 20 numbers is recorded the way the worker thread records it. The
// 4.0 writer saves it to a file (block stream, zlib), the reader opens it again, and as the
// baseline the same frames are fetched from the same document and written as CSV with
// fprintf: once with both numbers of every value (what 4.0 stores) and once with the English
// number only. Reported: frames per second, bytes per value, and the time of each CSV
// writer divided by the time of the 4.0 writer (above 1: the 4.0 writer is faster).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "base/byte_stream.h"
#include "bench/bench_timing.h"
#include "engine/core/obdii_pid_value.h"
#include "storage/log_format_v40.h"
#include "storage/log_frame.h"

namespace fs = std::filesystem;

namespace {

const uint32_t kFrames = 100000;
const uint32_t kValues = 20;
const double kValueCount = static_cast<double>(kFrames) * kValues;

std::string gFolder;
LogFileFormatV4* gLog = nullptr;
double gWriteSeconds = 0;
double gCsvSeconds = 0;
double gCsvEnglishSeconds = 0;

std::string LogPath() { return gFolder + "/bench.lgf"; }

int64_t FileSize(const std::string& path) {
    std::error_code ec;
    return static_cast<int64_t>(fs::file_size(path, ec));
}

LogFileFormatV4& RecordedLog() {
    if (gLog) return *gLog;
    gLog = new LogFileFormatV4;
    gLog->SetStartTime(1700000000000ull);
    ObdiiPidValue value;
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    char ids[kValues][16];
    for (uint32_t v = 0; v < kValues; ++v) std::snprintf(ids[v], sizeof ids[v], "SAE.PID%02u", v);
    std::mt19937 random(42);
    std::normal_distribution<double> noise(0.0, 1.0);
    for (uint32_t f = 0; f < kFrames; ++f) {
        gLog->BeginFrame(1700000000000ull + 50ull * f);
        for (uint32_t v = 0; v < kValues; ++v) {
            value.UniqueId = ids[v];
            // Sensor-like numbers: a slow curve plus noise, rounded as adaptors report them.
            double english = 100.0 * v + 40.0 * std::sin(f / 500.0 + v) + noise(random);
            value.EnglishValue = std::round(english * 100.0) / 100.0;
            value.MetricValue = std::round(english * 160.9344) / 100.0;
            value.TimeStamp = 50 * f + v;
            gLog->SetCurrentFrameValue(value);
        }
        gLog->EndFrame();
    }
    return *gLog;
}

void BM_Write40(benchmark::State& state) {
    LogFileFormatV4& log = RecordedLog();
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        FileStream file;
        file.Open(BaseString(LogPath().c_str()), kStreamWrite, kStreamCreateAlways);
        int rc = log.Write(&file, nullptr, nullptr, nullptr);
        file.Close();
        gWriteSeconds = BenchSecondsSince(begin);
        if (rc != kLogOk) state.SkipWithError("write failed");
    }
    state.counters["frames_per_s"] = kFrames / gWriteSeconds;
    state.counters["bytes_per_value"] = FileSize(LogPath()) / kValueCount;
}
BENCHMARK(BM_Write40)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Read40(benchmark::State& state) {
    RecordedLog();
    if (FileSize(LogPath()) <= 0) {
        FileStream file;
        file.Open(BaseString(LogPath().c_str()), kStreamWrite, kStreamCreateAlways);
        gLog->Write(&file, nullptr, nullptr, nullptr);
        file.Close();
    }
    double seconds = 0;
    for (auto _ : state) {
        LogFileFormatV4 back;
        auto begin = std::chrono::steady_clock::now();
        FileStream file;
        file.Open(BaseString(LogPath().c_str()), kStreamRead, kStreamOpenExisting);
        int rc = back.Read(&file, nullptr, nullptr, nullptr);
        file.Close();
        seconds = BenchSecondsSince(begin);
        if (rc != kLogOk || back.GetFrameCount() != kFrames) state.SkipWithError("read failed");
    }
    state.counters["frames_per_s"] = kFrames / seconds;
}
BENCHMARK(BM_Read40)->Iterations(3)->Unit(benchmark::kMillisecond);

// The CSV baseline: a header of unique ids, then per frame its relative time and the values
// with six decimals, fetched from the same document as the 4.0 writer fetches them.
double WriteCsv(bool bothNumbers, const std::string& path) {
    LogFileFormatV4& log = RecordedLog();
    auto begin = std::chrono::steady_clock::now();
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return 0;
    std::fputs("time", out);
    LogFrame* first = log.GetFrame(0);
    for (uint32_t v = 0; v < first->GetValueCount(); ++v) {
        const char* id = first->ValueAt(v)->UniqueId.c_str();
        if (bothNumbers) {
            std::fprintf(out, ",%s (English),%s (metric)", id, id);
        } else {
            std::fprintf(out, ",%s", id);
        }
    }
    std::fputc('\n', out);
    const uint64_t start = log.GetStartTime();
    for (uint32_t i = 0; i < log.GetFrameCount(); ++i) {
        LogFrame* frame = log.GetFrame(i);
        std::fprintf(out, "%llu", static_cast<unsigned long long>(frame->GetTime() - start));
        for (uint32_t v = 0; v < frame->GetValueCount(); ++v) {
            const ObdiiPidValue* value = frame->ValueAt(v);
            if (bothNumbers) {
                std::fprintf(out, ",%.6f,%.6f", value->EnglishValue, value->MetricValue);
            } else {
                std::fprintf(out, ",%.6f", value->EnglishValue);
            }
        }
        std::fputc('\n', out);
    }
    std::fclose(out);
    return BenchSecondsSince(begin);
}

void BM_WriteCsvBothNumbers(benchmark::State& state) {
    std::string path = gFolder + "/bench.csv";
    for (auto _ : state) gCsvSeconds = WriteCsv(true, path);
    state.counters["frames_per_s"] = kFrames / gCsvSeconds;
    state.counters["bytes_per_value"] = FileSize(path) / kValueCount;
}
BENCHMARK(BM_WriteCsvBothNumbers)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_WriteCsvEnglishOnly(benchmark::State& state) {
    std::string path = gFolder + "/bench-english.csv";
    for (auto _ : state) gCsvEnglishSeconds = WriteCsv(false, path);
    state.counters["frames_per_s"] = kFrames / gCsvEnglishSeconds;
    state.counters["bytes_per_value"] = FileSize(path) / kValueCount;
}
BENCHMARK(BM_WriteCsvEnglishOnly)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::random_device random;
    fs::path folder =
        fs::temp_directory_path() / ("orv-log-format-bench-" + std::to_string(random()));
    fs::create_directories(folder);
    gFolder = folder.string();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Times of the last iteration of each; ratios above 1 mean the 4.0 writer is faster.
    if (gWriteSeconds > 0 && gCsvSeconds > 0) {
        std::printf("CSV (both numbers) time / 4.0 write time: %.2f\n",
                    gCsvSeconds / gWriteSeconds);
    }
    if (gWriteSeconds > 0 && gCsvEnglishSeconds > 0) {
        std::printf("CSV (English only) time / 4.0 write time: %.2f\n",
                    gCsvEnglishSeconds / gWriteSeconds);
    }
    delete gLog;
    fs::remove_all(folder);
    return 0;
}
