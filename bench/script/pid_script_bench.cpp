// Cost of a database CONVERSION script against the same scaling written in C++: the engine-speed
// script ((A * 256 + B) / 4 into both sides of the value) run 100,000 times the way the engine
// runs it (PID attached, status preset, fresh scope, run, status read), against the scaling done
// directly on the raw value. One run of the script should stay under 20 us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "engine/obdii_library_context.h"
#include "script/obdii_pid_scripts.h"
#include "engine/obdii_script_pid.h"
#include "script/script_engine_host.h"

namespace {

// The script takes both data bytes as one number, so A * 256 + B needs no spelling out: 0x1AF8 is
// 6904, and 6904 / 4 gives 1726.
const char kRpmScript[] = "var rpm = Obdii.RawValue.GetBytesAsUint32() / 4;"
                          "Obdii.PidValue.English = rpm;"
                          "Obdii.PidValue.Metric = rpm;"
                          "Obdii.ScriptStatus = Obdii.Status.Success;";

// A PID held wholly in memory. The script path reaches its state through the accessors, while the
// native path calls DefaultScaleValue directly. It reports no ECUs, and its other default steps
// return kObdiiNotImplemented.
class BenchPid : public ObdiiScriptPid {
public:
    BenchPid() : uniqueId_("SAE.RPM") {
        const uint8_t bytes[] = {0xF8, 0x1A};  // 41 0C 1A F8, least significant byte first
        raw_.Set(2, bytes, 16, ObdiiRawValue::kLeastSignificantFirst);
        texts_[kConversionScript] = kRpmScript;
    }
    const BaseString& GetUniqueId() const override { return uniqueId_; }
    const BaseString& GetScriptText(uint32_t kind) const override { return texts_[kind]; }
    ScriptObject* GetCompiledScript(uint32_t kind) const override { return compiled_[kind]; }
    // Keeps only the pointer, and the class has no destructor to free it, so whoever compiles the
    // scripts must also release them.
    void SetCompiledScript(uint32_t kind, ScriptObject* script) override {
        compiled_[kind] = script;
    }
    int32_t GetScriptStatus() const override { return status_; }
    void SetScriptStatus(int32_t status) override { status_ = status; }
    ObdiiPidValue* GetPidValue() override { return &value_; }
    void GetRawValue(ObdiiRawValue* value) const override { *value = raw_; }
    void SetRawValue(const ObdiiRawValue& value) override { raw_ = value; }
    uint32_t GetValidEcuCount() const override { return 0; }
    uint32_t GetValidEcuAddress(uint32_t) const override { return 0; }
    bool GetValidEcuRawValue(uint32_t, ObdiiRawValue*) const override { return false; }
    void RemoveValidEcu(uint32_t) override {}
    BaseString LookupEnumString(uint32_t) const override { return BaseString(); }
    ObdiiResultCode DefaultPreScan() override { return kObdiiNotImplemented; }
    ObdiiResultCode DefaultPostScan() override { return kObdiiNotImplemented; }
    ObdiiResultCode DefaultPrimaryValidate() override { return kObdiiNotImplemented; }
    // The same scaling in C++.
    ObdiiResultCode DefaultScaleValue() override {
        // Dividing by 4.0 keeps the quarters: a raw 6905 gives 1726.25, where an integer division
        // would drop the fraction.
        double rpm = raw_.GetBytesAsUint32() / 4.0;
        value_.UniqueId.AssignString(uniqueId_);
        value_.PidValueType = ObdiiPidValue::kTypeNumber;
        value_.EnglishValue = rpm;
        value_.MetricValue = rpm;
        // The value object is reused for every run, so text left from an earlier result is cleared
        // along with setting the numbers.
        value_.EnglishValueString.Clear();
        value_.MetricValueString.Clear();
        return kObdiiSuccess;
    }

private:
    BaseString uniqueId_;
    BaseString texts_[kScriptKindCount];
    ScriptObject* compiled_[kScriptKindCount] = {};
    int32_t status_ = kScriptError;
    ObdiiPidValue value_;
    ObdiiRawValue raw_;
};

// Mean times handed from the benchmarks to main; 0 means that benchmark stored no figure.
double gScriptNs = 0;
double gNativeNs = 0;

// Converts to fractional nanoseconds before dividing, so 0.5 s over 100,000 runs gives 5000. The
// count must not be zero.
double NsPerRun(std::chrono::steady_clock::duration elapsed, int64_t runs) {
    return std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(runs);
}

void BM_ConversionScript(benchmark::State& state) {
    InstallScriptEngineHost();
    ObdiiLibraryContext library;
    BenchPid pid;
    // Runtimes come first, then the compilation that uses them; both finish before the clock
    // starts, so the figure covers runs only.
    if (library.CreateScriptRuntimes() != kObdiiSuccess ||
        ObdiiCompilePidScripts(&library, &pid) != kObdiiSuccess) {
        state.SkipWithError("no script engine");
        return;
    }
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ObdiiResultCode rc = ObdiiRunPidStep(&library, &pid, ObdiiScriptPid::kConversionScript);
        // Comparing doubles exactly works here because 6904 / 4 is a whole number.
        if (rc != kObdiiSuccess || pid.GetPidValue()->EnglishValue != 1726.0) {
            state.SkipWithError("wrong result");
            // SkipWithError does not leave the loop by itself.
            break;
        }
    }
    gScriptNs = NsPerRun(std::chrono::steady_clock::now() - start, state.iterations());
    state.counters["runs_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Must come before the return, while the library and the PID, both locals, still exist.
    ObdiiReleasePidScripts(&library, &pid);
}

void BM_ConversionNative(benchmark::State& state) {
    BenchPid pid;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Without these the compiler could drop a result nobody reads and time an empty loop.
        benchmark::DoNotOptimize(pid.DefaultScaleValue());
        benchmark::DoNotOptimize(pid.GetPidValue()->EnglishValue);
    }
    gNativeNs = NsPerRun(std::chrono::steady_clock::now() - start, state.iterations());
    state.counters["runs_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The same fixed count for both, so each mean rests on equally many runs.
BENCHMARK(BM_ConversionScript)->Iterations(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConversionNative)->Iterations(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark filter or a failed setup can leave a time at 0, which would make the ratio
    // meaningless. With 5000 ns and 50 ns this prints 5.00 us and 100 times.
    if (gScriptNs > 0 && gNativeNs > 0)
        std::printf("script run %.2f us (limit 20 us), %.0f times the C++ scaling\n",
                    gScriptNs / 1000.0, gScriptNs / gNativeNs);
    return 0;
}
