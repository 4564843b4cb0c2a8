// The three example script PIDs run unchanged in the script engine, through the facade's test
// request, and compute what their statements say from the values the data callback gives.
#include "settings/core/example_pid_scripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "engine/core/obdii_event_callbacks.h"
#include "engine/obdii_internal_api.h"
#include "script/obdii_public_script_context.h"
#include "script/script_engine_host.h"

namespace {

// English and metric values the callback answers, by unique id.
std::map<std::string, std::pair<double, double>> gValues;

// Answers the engine's data request from gValues. A return of 1 means that number and answerKind
// were filled in; an unknown id or another kind of request returns 0 and leaves both untouched.
int32_t OnScriptData(int32_t kind, const BaseString* uniqueId, int32_t, uint32_t* answerKind,
                     int32_t*, double* number, BaseString*) {
    auto found = gValues.find(uniqueId->c_str());
    if (found == gValues.end()) return 0;
    if (kind == ObdiiPublicScriptContext::kRequestValueEnglish) {
        *number = found->second.first;
    } else if (kind == ObdiiPublicScriptContext::kRequestValueMetric) {
        *number = found->second.second;
    } else {
        return 0;
    }
    *answerKind = ObdiiEventCallbacks::kScriptDataNumber;
    return 1;
}

// The tests share one facade, created once for the suite; between tests only the callback's values
// are cleared.
class ExamplePidScriptsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InstallScriptEngineHost();
        api_ = new ObdiiInternalAPI;
        initialized_ = api_->Initialize("EN");
        api_->SetCallback(ObdiiEventCallbacks::kRequestScriptData, &OnScriptData);
    }
    static void TearDownTestSuite() {
        // The facade goes before the script host is unset, the reverse of the order in which they
        // were set up.
        delete api_;
        api_ = nullptr;
        ObdiiSetScriptHost(nullptr);
    }
    void SetUp() override {
        // The result was stored during suite setup, so a failed initialization stops each test
        // here, before its body runs.
        ASSERT_EQ(kObdiiSuccess, initialized_);
        gValues.clear();
    }

    // The English and metric texts of one test run: "PidValue.English = %s\nPidValue.Metric = %s".
    static std::pair<std::string, std::string> Run(const PidScriptInfo& info) {
        BaseString text;
        EXPECT_EQ(kObdiiSuccess, api_->ParameterTestPidScript(info, &text)) << text.c_str();
        const std::string all = text.c_str();
        const std::string english = "PidValue.English = ", metric = "\nPidValue.Metric = ";
        size_t e = all.find(english), m = all.find(metric);
        EXPECT_EQ(0u, e) << all;
        EXPECT_NE(std::string::npos, m) << all;
        // This function returns a value, so it can't use ASSERT; the early return keeps substr
        // from being called with a position that was not found.
        if (e != 0 || m == std::string::npos) return {};
        // For "PidValue.English = 1.5" followed by the metric line, the prefix takes 19 characters
        // and m is 22, so the English text is the 3 characters "1.5".
        return {all.substr(english.size(), m - english.size()), all.substr(m + metric.size())};
    }
    static double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }
    // The test text shows six significant digits.
    static void ExpectShown(double expected, const std::string& shown) {
        // Rounding to six digits shifts a value by at most 5 parts in a million, so a relative
        // tolerance of 1e-5 leaves room for it.
        EXPECT_NEAR(expected, Number(shown), std::fabs(expected) * 1e-5) << shown;
    }

    static ObdiiInternalAPI* api_;
    static ObdiiResultCode initialized_;
};

ObdiiInternalAPI* ExamplePidScriptsTest::api_ = nullptr;
ObdiiResultCode ExamplePidScriptsTest::initialized_ = 99;

TEST_F(ExamplePidScriptsTest, FuelFlowFromMassAirFlowAndLambda) {
    gValues["SAE.LAMBDA"] = {0.9, 0.9};
    gValues["SAE.MAF"] = {1.3, 10.0};  // g/s as the metric value
    const auto values = Run(ExampleFuelFlowScript());
    // Both results start from the metric air flow: 10 / 13.176 / 720 is about 0.001054 l/s, which
    // gives 3.795 l/hr and 1.002 gal./hr. The English value 1.3 plays no part.
    const double litresPerSecond = 10.0 / (14.64 * 0.9) / 720;
    ExpectShown(litresPerSecond * 0.26417 * 3600, values.first);
    ExpectShown(litresPerSecond * 3600, values.second);
}

TEST_F(ExamplePidScriptsTest, FuelEconomyOrNotAvailableWithoutFlow) {
    gValues["SAE.LAMBDA"] = {1.0, 1.0};
    gValues["SAE.MAF"] = {1.3, 10.0};
    gValues["SAE.VSS"] = {37.28, 60.0};
    auto values = Run(ExampleFuelEconomyScript());
    // This comes to about 3.415 l/hr, so 60 / 3.415 gives 17.568 km/l; the English side is 37.28 /
    // 0.9022, about 41.32 mi/gal.
    const double litresPerHour = 10.0 / 14.64 / 720 * 3600;
    const double gallonsPerHour = 10.0 / 14.64 / 720 * 0.26417 * 3600;
    ExpectShown(37.28 / gallonsPerHour, values.first);
    ExpectShown(60.0 / litresPerHour, values.second);

    // Without air flow the computed fuel flow is zero, and the script must give a text instead of
    // dividing by it.
    gValues["SAE.MAF"] = {0.0, 0.0};
    values = Run(ExampleFuelEconomyScript());
    EXPECT_EQ("N/A", values.first);
    EXPECT_EQ("N/A", values.second);
}

TEST_F(ExamplePidScriptsTest, BoostIsManifoldMinusBarometricPressure) {
    gValues["SAE.MAP"] = {59.0, 199.8};  // inHg as the English value
    gValues["SAE.BARO"] = {29.5, 99.9};
    const auto values = Run(ExampleBoostScript());
    // Both results derive from the English pressures: 28.92 - 14.46 gives 14.46, and dividing by
    // 14.50 gives about 0.997.
    const double boost = 59.0 / 2.04 - 29.5 / 2.04;
    ExpectShown(boost, values.first);
    ExpectShown(boost / 14.50, values.second);
}

}  // namespace
