// A whole scan through the facade over each of the AVT, Ozen and Autotap drivers and its
// simulated adaptor on a pseudo-terminal, as the program drives it: the program's definition
// databases, the generic vehicle, the connection (with its status reports; the AVT found by the
// automatic port search), the trouble codes, validation, and 50 logged frames of engine speed
// and vehicle speed, the vehicle changing before every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/obdii_options.h"
#include "engine/obdii_internal_api.h"
#include "engine/obdii_pid.h"
#include "script/script_engine_host.h"
#include "tests/adaptors/port_search_fixture.h"
#include "tests/script/facade_sim_support.h"
#include "tests/sim/sim_autotap.h"
#include "tests/sim/sim_avt.h"
#include "tests/sim/sim_link.h"
#include "tests/sim/sim_ozen.h"

namespace {

using facade_sim::StateList;

const size_t kSerialFrames = 50;

struct ScanCase {
    const char* name;
    const char* type;
    bool auto_port;  // found by the port search
    ObdiiProtocolCode protocol;
    // The response time-out option, with room for a simulator that a busy machine holds up; the
    // Ozen driver's receives take all of it.
    double response_timeout;
    sim::Adaptor* (*make)(sim::Link* link, sim::Vehicle* vehicle);
};

class SerialScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(SerialScanTest, ConnectTroubleCodesAndFiftyFramesThroughTheFacade) {
    const ScanCase& c = GetParam();
    InstallScriptEngineHost();
    facade_sim::ResetRecorders();
    sim::PtyLink link;
    ASSERT_TRUE(link.Create());
    sim::Vehicle vehicle;
    facade_sim::gLoggedVehicle = &vehicle;
    vehicle.SetDtcs(0, {0x0171, 0x0420});
    std::unique_ptr<sim::Adaptor> adaptor(c.make(&link, &vehicle));
    adaptor->Start();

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
    ASSERT_EQ(kObdiiSuccess, api.SetOption(ObdiiOptions::kResponseTimeout, c.response_timeout));

    ObdiiConnectionInfo connection;
    connection.InterfaceType = c.type;
    connection.InterfaceName = c.type;
    connection.PortName = c.auto_port ? "AUTO" : link.DevicePath().c_str();
    connection.DiagnosticSystemId = "OBDII_GENERIC";
    {
        SearchPortList ports(c.auto_port ? link.DevicePath() : std::string());
        ASSERT_EQ(kObdiiSuccess, api.OpenConnection(connection));
    }
    // The driver reports the adaptor found, then the facade adaptor and vehicle.
    EXPECT_EQ(StateList({{1, 1}, {3, 3}}), facade_sim::gStates);
    EXPECT_EQ(c.protocol, api.GetActiveProtocol());
    BaseString port;
    EXPECT_STREQ(link.DevicePath().c_str(), api.GetDataPortName(&port).c_str());

    ASSERT_EQ(kObdiiSuccess, api.ScanCurrentTroubleCodes());
    std::vector<std::string> codes;
    for (uint32_t i = 0; i < api.GetTroubleCodeCount(); ++i) {
        BaseString code, description;
        uint32_t status = 0;
        ASSERT_EQ(kObdiiSuccess, api.GetTroubleCode(i, &code, &description, &status));
        codes.push_back(code.c_str());
    }
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ((std::vector<std::string>{"P0171", "P0420"}), codes);

    ASSERT_EQ(kObdiiSuccess, api.ValidateParameters(ObdiiPid::kValidationNormal, nullptr));
    ASSERT_NO_FATAL_FAILURE(facade_sim::LogAndCheckFrames(&api, kSerialFrames));
    EXPECT_EQ(kObdiiSuccess, api.CloseConnection());
    EXPECT_EQ(StateList({{1, 1}, {3, 3}, {7, 0}}), facade_sim::gStates);
    facade_sim::gLoggedVehicle = nullptr;
    adaptor->Stop();
}

const ScanCase kScanCases[] = {
    {"Avt841FoundByThePortSearch", "AVT841", true, kProtocolObdiiJ1850Vpw, 300,
     [](sim::Link* link, sim::Vehicle* vehicle) -> sim::Adaptor* {
         sim::Avt::Config config;
         config.model = 841;
         return new sim::Avt(link, vehicle, config);
     }},
    {"OzenOnCan", "Ozen", false, kProtocolObdiiIso15765_11Bit500, 300,
     [](sim::Link* link, sim::Vehicle* vehicle) -> sim::Adaptor* {
         return new sim::Ozen(link, vehicle, sim::Ozen::Config());
     }},
    {"AutotapOnCan29Bit", "Autotap", false, kProtocolObdiiIso15765_29Bit500, 300,
     [](sim::Link* link, sim::Vehicle* vehicle) -> sim::Adaptor* {
         sim::Autotap::Config config;
         config.protocol = 7;
         return new sim::Autotap(link, vehicle, config);
     }},
};

INSTANTIATE_TEST_SUITE_P(Adaptors, SerialScanTest, ::testing::ValuesIn(kScanCases),
                         [](const ::testing::TestParamInfo<ScanCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
