// A whole scan through the facade with the T16 driver and the simulated T16 on a
// pseudo-terminal, as the program drives it: the program's definition databases, the generic
// vehicle, the connection (with its status reports), the trouble codes, validation, and 50
// logged frames of engine speed and vehicle speed on J1850 VPW, the vehicle changing before
// every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/obdii_internal_api.h"
#include "engine/obdii_pid.h"
#include "script/script_engine_host.h"
#include "tests/script/facade_sim_support.h"
#include "tests/sim/sim_link.h"
#include "tests/sim/sim_t16.h"

namespace {

using facade_sim::StateList;

const size_t kT16Frames = 50;

TEST(T16ScanEndToEnd, ConnectTroubleCodesAndFiftyFramesThroughTheFacade) {
    InstallScriptEngineHost();
    facade_sim::ResetRecorders();
    sim::PtyLink link;
    ASSERT_TRUE(link.Create());
    sim::Vehicle vehicle;
    facade_sim::gLoggedVehicle = &vehicle;
    vehicle.SetDtcs(0, {0x0143, 0x0301});
    sim::T16::Config config;
    config.bus = sim::T16::Bus::kJ1850Vpw;
    sim::T16 t16(&link, &vehicle, config);
    t16.Start();

    ObdiiInternalAPI api;
    ASSERT_EQ(kObdiiSuccess, api.Initialize("EN"));
    ASSERT_EQ(kObdiiSuccess,
              api.SetCallback(ObdiiEventCallbacks::kNotifyLogging, &facade_sim::OnLogging));
    ASSERT_EQ(kObdiiSuccess, api.SetCallback(ObdiiEventCallbacks::kReportValidationProgress,
                                             &facade_sim::OnValidationProgress));
    ASSERT_EQ(kObdiiSuccess, api.SetCallback(ObdiiEventCallbacks::kNotifyConnectionState,
                                             &facade_sim::OnConnectionState));
    ASSERT_EQ(kObdiiSuccess, facade_sim::LoadDefinitionDatabases(&api));
    ASSERT_EQ(kObdiiSuccess, facade_sim::SelectGenericVehicle(&api));
    ASSERT_EQ(kObdiiSuccess, api.LoadParameterSet());
    ASSERT_EQ(kObdiiSuccess, facade_sim::SetConnectionOptions(&api));

    ObdiiConnectionInfo connection;
    connection.InterfaceType = "T16";
    connection.InterfaceName = "T16";
    connection.PortName = link.DevicePath().c_str();
    connection.DiagnosticSystemId = "OBDII_GENERIC";
    ASSERT_EQ(kObdiiSuccess, api.OpenConnection(connection));
    // The driver reports the adaptor found, then the facade adaptor and vehicle.
    EXPECT_EQ(StateList({{1, 1}, {3, 3}}), facade_sim::gStates);
    EXPECT_EQ(kProtocolObdiiJ1850Vpw, api.GetActiveProtocol());

    ASSERT_EQ(kObdiiSuccess, api.ScanCurrentTroubleCodes());
    std::vector<std::string> codes;
    for (uint32_t i = 0; i < api.GetTroubleCodeCount(); ++i) {
        BaseString code, description;
        uint32_t status = 0;
        ASSERT_EQ(kObdiiSuccess, api.GetTroubleCode(i, &code, &description, &status));
        codes.push_back(code.c_str());
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ((std::vector<std::string>{"P0143", "P0301"}), codes);

    ASSERT_EQ(kObdiiSuccess, api.ValidateParameters(ObdiiPid::kValidationNormal, nullptr));
    ASSERT_NO_FATAL_FAILURE(facade_sim::LogAndCheckFrames(&api, kT16Frames));
    EXPECT_EQ(kObdiiSuccess, api.CloseConnection());
    EXPECT_EQ(StateList({{1, 1}, {3, 3}, {7, 0}}), facade_sim::gStates);
    facade_sim::gLoggedVehicle = nullptr;
    t16.Stop();
}

}  // namespace
