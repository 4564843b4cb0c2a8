// The analog inputs of pass-through devices as PIDs, through the tests' pass-through library:
// TempDAQ volts and thermocouple temperatures on the connection's channel, EEPod volts on the
// device, a count the device reports outside the reading array, and the answers without the
// pass-through driver.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "adaptors/j2534_types.h"
#include "engine/core/obdii_options.h"
#include "tests/aux_pids/aux_pid_fixture.h"
#include "tests/adaptors/passthru_sim_fixture.h"

namespace {

using passthru_test::DeviceFolders;
using passthru_test::DeviceJson;
using passthru_test::Sim;
using passthru_test::SimLibrary;

class J2534AnalogTest : public AuxPidTest {
protected:
    void SetUp() override {
        AuxPidTest::SetUp();
        sim_ = &Sim(ORV_PASSTHRU_0404);
        folders_.AddHome("sim.json", DeviceJson("Sim", sim_->path));
        ASSERT_EQ(kObdiiSuccess, api_.SetOption(ObdiiOptions::kResponseTimeout, 300));
        ASSERT_EQ(kObdiiSuccess, api_.SetOption(ObdiiOptions::kWorkerTimeout, 10));
    }
    ObdiiResultCode Connect(const char* type) {
        ObdiiConnectionInfo c;
        c.InterfaceType = type;
        c.InterfaceName = "Sim";
        c.DiagnosticSystemId = "OBDII_GENERIC";
        return api_.OpenConnection(c);
    }

    DeviceFolders folders_;
    SimLibrary* sim_ = nullptr;
};

TEST_F(J2534AnalogTest, ReadingsThroughTheDevice) {
    // Reading 0 is -15.5 mV, outside the thermocouple's ranges.
    const uint32_t tempdaq[6] = {6125, 0, 8000, 9000, 10000, 11000};
    const uint32_t eepod[4] = {1200, 3300, 5000, 12000};
    sim_->SetReadings(tempdaq, eepod);
    ASSERT_EQ(kObdiiSuccess, Connect("J2534"));
    struct Case {
        uint32_t channel, kind;
        double english, metric, tolerance;
    } cases[] = {
        {1, 2, 32.0, 0.0, 1e-9}, {1, 1, 6125, 6125, 0},     {2, 2, -9999.9, -9999.9, 0},
        {3, 1, 8000, 8000, 0},   {6, 1, 11000, 11000, 0},   {1, 3, 1.2, 1.2, 1e-12},
        {2, 3, 3.3, 3.3, 1e-12}, {4, 3, 12.0, 12.0, 1e-12},
    };
    for (const Case& c : cases) {
        ObdiiPidJ2534Analog pid(Context(), c.channel, c.kind);
        SCOPED_TRACE(pid.GetUniqueId().c_str());
        EXPECT_TRUE(pid.IsSupported());
        ASSERT_EQ(kObdiiSuccess, pid.ScanOnce(false, 0));
        EXPECT_NEAR(c.english, pid.PidValue().EnglishValue, c.tolerance);
        EXPECT_NEAR(c.metric, pid.PidValue().MetricValue, c.tolerance);
        EXPECT_EQ(ObdiiPidValue::kTypeNumber, pid.PidValue().PidValueType);
    }
    // A reading above the range's start converts by the polynomial: 8000 is 4.76 mV.
    ObdiiPidJ2534Analog hot(Context(), 3, 2);
    ASSERT_EQ(kObdiiSuccess, hot.ScanOnce(false, 0));
    const double celsius = ThermocoupleMillivoltsToCelsius((8000 - 6125) * 0.002538715410002539);
    EXPECT_DOUBLE_EQ(celsius, hot.PidValue().MetricValue);
    EXPECT_DOUBLE_EQ(celsius * 1.8 + 32, hot.PidValue().EnglishValue);
    EXPECT_NEAR(116.2, celsius, 0.5);
    EXPECT_EQ(kObdiiNoAuxFreezeFrameValue, hot.ScanOnce(true, 0));
}

// The device leaves the count of readings it wrote; one of 0 or above the array's 32 is no
// reading, never an index outside the array.
TEST_F(J2534AnalogTest, TempDaqCountOutsideTheArrayIsNotValid) {
    const uint32_t tempdaq[6] = {7000, 7000, 7000, 7000, 7000, 7000};
    sim_->SetReadings(tempdaq, nullptr);
    ASSERT_EQ(kObdiiSuccess, Connect("J2534"));
    struct Case {
        uint32_t count;
        ObdiiResultCode result;
    } cases[] = {{0, kObdiiAuxDataNotValid},
                 {33, kObdiiAuxDataNotValid},
                 {1000, kObdiiAuxDataNotValid},
                 {1, kObdiiSuccess},
                 {32, kObdiiSuccess}};
    for (const Case& c : cases) {
        sim_->SetTempDaqCount(c.count);
        ObdiiPidJ2534Analog pid(Context(), 2, 1);
        EXPECT_EQ(c.result, pid.ScanOnce(false, 0)) << c.count;
        if (c.result == kObdiiSuccess) {
            EXPECT_EQ(7000.0, pid.PidValue().EnglishValue) << c.count;
        }
    }
}

TEST_F(J2534AnalogTest, WithoutThePassThroughDriver) {
    ObdiiPidJ2534Analog pid(Context(), 1, 1);
    EXPECT_FALSE(pid.IsSupported());
    EXPECT_EQ(kObdiiInterfaceCommFailure, pid.ScanOnce(false, 0));
    ASSERT_EQ(kObdiiSuccess, Connect("DUMMY"));
    EXPECT_FALSE(pid.IsSupported());
    EXPECT_EQ(kObdiiInterfaceNotSupported, pid.ScanOnce(false, 0));
    api_.CloseConnection();
    ASSERT_EQ(kObdiiSuccess, Connect("J2534"));
    ObdiiPidJ2534Analog unknown(Context(), 1, 4);
    EXPECT_EQ(kObdiiInvalidParameterType, unknown.ScanOnce(false, 0));
    // A channel outside the device's range asks for control 0, which the device refuses.
    ObdiiPidJ2534Analog outside(Context(), 7, 1);
    EXPECT_EQ(kObdiiAuxDataNotValid, outside.ScanOnce(false, 0));
}

}  // namespace
