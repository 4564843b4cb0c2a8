// The engine facade connected to the simulated ELM327 on 11-bit CAN: the connection's
// reports and what it says about itself, raw and SAE J1979 messages, single scans, trouble
// codes, vehicle information and monitors through the facade, selecting another vehicle while
// connected, and a connection that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_internal_api.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_pid.h"
#include "script/script_engine_host.h"
#include "tests/script/facade_sim_support.h"
#include "tests/engine/core/log_capture.h"

namespace {

using facade_sim::StateList;
using facade_sim::Transport;

// Gives each test its own simulator on a pseudo-terminal and its own facade, with the definitions
// loaded, the generic vehicle selected and the parameter set ready, but not yet connected. A test
// then connects through Connect(), or calls OpenConnection() itself when the reports made while
// connecting are what it checks. The recorded states live in facade_sim's globals and not in the
// fixture, so they would carry over between tests if they were not reset.
class FacadeConnectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallScriptEngineHost(); }

    // The recorders are emptied first because they outlive the fixture, and the state callback is
    // registered before any test can connect, so no report is missed. An assertion that fails here
    // skips the test body, but TearDown() still runs.
    void SetUp() override {
        facade_sim::ResetRecorders();
        ASSERT_TRUE(sim_.Start(Transport::kPty));
        ASSERT_EQ(kObdiiSuccess, api_.Initialize("EN"));
        ASSERT_EQ(kObdiiSuccess, api_.SetCallback(ObdiiEventCallbacks::kNotifyConnectionState,
                                                  &facade_sim::OnConnectionState));
        ASSERT_EQ(kObdiiSuccess, facade_sim::LoadDefinitionDatabases(&api_));
        ASSERT_EQ(kObdiiSuccess, facade_sim::SelectGenericVehicle(&api_));
        ASSERT_EQ(kObdiiSuccess, api_.LoadParameterSet());
        ASSERT_EQ(kObdiiSuccess, facade_sim::SetConnectionOptions(&api_));
    }

    // Runs after every test, including those that never connected or closed the connection
    // themselves, so CloseConnection() is also called with nothing open.
    void TearDown() override { api_.CloseConnection(); }

    // Connects and then drops what connecting itself produced, both the lines the simulator heard
    // and the reported states, so that a test sees only what it causes afterwards. The assertions
    // return from this method only, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE;
    // without that a test would go on unconnected.
    void Connect() {
        ASSERT_EQ(kObdiiSuccess, api_.OpenConnection(facade_sim::ElmConnection(sim_.port)));
        ASSERT_TRUE(api_.IsConnected());
        sim_.elm->ClearCommands();
        facade_sim::gStates.clear();
    }

    // The OBD-II requests the simulator heard (AT commands left out).
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        for (const std::string& line : sim_.elm->HeardLines()) {
            // Only the first two characters decide: "010D" is kept and anything starting with "AT"
            // is dropped. An empty line compares as different and would be kept too.
            if (line.compare(0, 2, "AT") != 0) out.push_back(line);
        }
        return out;
    }

    // Declared before api_ so that it is destroyed after it: the facade goes while the simulator
    // at the other end of the port still exists.
    facade_sim::SimulatedAdaptor sim_;
    ObdiiInternalAPI api_;
};

// Opens the connection directly, since Connect() would clear the very states and heard lines that
// are checked here.
TEST_F(FacadeConnectionTest, ConnectionReportsAndDescribesItself) {
    ASSERT_EQ(kObdiiSuccess, api_.OpenConnection(facade_sim::ElmConnection(sim_.port)));
    // The driver's report of the adaptor, then the facade's of adaptor and vehicle.
    EXPECT_EQ(StateList({{1, 1}, {3, 3}}), facade_sim::gStates);
    EXPECT_EQ(kProtocolObdiiIso15765_11Bit500, api_.GetActiveProtocol());
    BaseString port;
    EXPECT_STREQ(sim_.port.c_str(), api_.GetDataPortName(&port).c_str());
    ASSERT_NE(nullptr, api_.GetContext()->GetDiagnosticSystem());
    EXPECT_STREQ("OBDII_GENERIC", api_.GetContext()->GetDiagnosticSystem()->GetSystemId().c_str());
    // The connection ended with the generic system's ECU ping.
    const std::vector<std::string> heard = sim_.elm->HeardLines();
    ASSERT_FALSE(heard.empty());
    // A position of 0 means the line starts with 0100, so a digit after the request, as in
    // "01001", is accepted.
    EXPECT_EQ(0u, heard.back().find("0100"));

    EXPECT_EQ(kObdiiSuccess, api_.CloseConnection());
    // The states were not cleared after connecting, so closing must add exactly one entry, {7, 0},
    // to the two already there.
    EXPECT_EQ(StateList({{1, 1}, {3, 3}, {7, 0}}), facade_sim::gStates);
    EXPECT_FALSE(api_.IsConnected());
    EXPECT_EQ(kProtocolNone, api_.GetActiveProtocol());
}

TEST_F(FacadeConnectionTest, RawMessagesOnCan) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    // Four header bytes on ISO 15765: four bytes carry no data.
    const uint8_t message[] = {0x00, 0x00, 0x07, 0xDF, 0x01, 0x0D};
    // The length argument, not the array's size, sets where the message ends: of the six bytes
    // only 00 00 07 DF count here. The refusal comes before anything is sent, as the empty request
    // list shows.
    EXPECT_EQ(kObdiiMessageTooShort, api_.SendCustomMessage(4, message));
    EXPECT_TRUE(Requests().empty());
    // Five bytes send the one data byte to the header's identifier.
    ASSERT_EQ(kObdiiSuccess, api_.SendCustomMessage(5, message));
    std::vector<std::string> requests = Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("01", requests[0].substr(0, 2));
    // The sixth byte, 0D, lies beyond the given length. Had it been sent, the request would read
    // "010D", four characters, and fail this limit.
    EXPECT_LE(requests[0].size(), 3u);  // perhaps the response-count digit
    EXPECT_TRUE(sim_.elm->HeaderText().find("7DF") != std::string::npos) << sim_.elm->HeaderText();

    sim_.elm->ClearCommands();
    ASSERT_EQ(kObdiiSuccess, api_.SendJ1979Message(0x01, 0x0D));
    requests = Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("010D", requests[0].substr(0, 4));
}

TEST_F(FacadeConnectionTest, SingleScansReadTheVehicle) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    sim_.vehicle.SetSpeed(88);
    sim_.vehicle.SetCoolant(97);
    ObdiiPidValue value;
    ASSERT_EQ(kObdiiSuccess, api_.ScanParameter("SAE.VSS", &value, false, 0));
    EXPECT_STREQ("SAE.VSS", value.UniqueId.c_str());
    EXPECT_EQ(ObdiiPidValue::kTypeNumber, value.PidValueType);
    EXPECT_DOUBLE_EQ(88.0, value.MetricValue);
    // 88 km/h gives 88 * 0.621371 = 54.680648 mph; the tolerance allows for floating-point
    // rounding in the conversion.
    EXPECT_NEAR(88 * 0.621371, value.EnglishValue, 1e-9);
    ObdiiPidInfo info;
    ASSERT_EQ(kObdiiSuccess, api_.GetParameterInfo("SAE.ECT", &info));
    // By index: the PID at the index of SAE.ECT.
    uint32_t index = 0;
    for (; index < api_.GetParameterCount(); ++index) {
        ObdiiPidInfo at;
        api_.GetParameterInfoByIndex(index, &at);
        if (std::string(at.UniqueId) == "SAE.ECT") break;
    }
    // If the search finds nothing, index ends equal to the count. Stopping here keeps the next
    // scan from being tried with an index that is out of range.
    ASSERT_LT(index, api_.GetParameterCount());
    ASSERT_EQ(kObdiiSuccess, api_.ScanParameterByIndex(index, &value, false, 0));
    // The same value object held SAE.VSS before, so this also shows that the scan replaced its
    // contents.
    EXPECT_STREQ("SAE.ECT", value.UniqueId.c_str());
    EXPECT_DOUBLE_EQ(97.0, value.MetricValue);
    EXPECT_EQ(kObdiiParameterNotFound, api_.ScanParameter("SAE.NOPE", &value, false, 0));
    // The count is the first index past the end; the last valid one is the count minus one.
    EXPECT_EQ(kObdiiParameterNotFound,
              api_.ScanParameterByIndex(api_.GetParameterCount(), &value, false, 0));
    EXPECT_EQ(kObdiiParameterNotFound, api_.ScanParameterByDataId("NO.SUCH.DATA", &value));
}

TEST_F(FacadeConnectionTest, TroubleCodesVinModulesAndMonitors) {
    // The top two bits of a code choose its letter and the rest are its digits: 0x0143 has 00 and
    // reads P0143, while 0xC100 has 11, which is U, and leaves 0100, so it reads U0100.
    sim_.vehicle.SetDtcs(0, {0x0143, 0xC100});
    sim_.vehicle.SetDtcs(1, {0x0143});
    ASSERT_NO_FATAL_FAILURE(Connect());

    ASSERT_EQ(kObdiiSuccess, api_.ScanCurrentTroubleCodes());
    std::vector<std::string> codes;
    for (uint32_t i = 0; i < api_.GetTroubleCodeCount(); ++i) {
        BaseString code, description;
        // Starts at a value other than the expected 0, so the check below passes only if
        // GetTroubleCode() wrote the status.
        uint32_t status = 7;
        uint32_t ecu = 0;
        ASSERT_EQ(kObdiiSuccess, api_.GetTroubleCode(i, &code, &description, &status, &ecu));
        // Each code with the module that reported it (CAN 11-bit: 7E8 engine, 7E9 the other).
        codes.push_back(std::string(code.c_str()) + (ecu == 0x7E8 ? "@7E8" : "@7E9"));
        // The label above calls every address other than 7E8 "@7E9", so this check is what catches
        // a third address.
        EXPECT_TRUE(ecu == 0x7E8 || ecu == 0x7E9) << ecu;
        EXPECT_EQ(0u, status);
        if (code.EqualsText("P0143")) {
            EXPECT_STREQ("O2 Sensor Circuit Low Voltage (Bank 1 Sensor 3)", description.c_str());
        }
    }
    // The same code from two modules is listed for each.
    std::sort(codes.begin(), codes.end());
    // Sorted before comparing, so the test does not depend on the order in which the modules'
    // codes are listed.
    EXPECT_EQ((std::vector<std::string>{"P0143@7E8", "P0143@7E9", "U0100@7E8"}), codes);
    BaseString code, description;
    uint32_t status = 0;
    EXPECT_EQ(kObdiiIndexOutOfRange, api_.GetTroubleCode(3, &code, &description, &status));

    // Clearing leaves the list; the next read finds nothing.
    ASSERT_EQ(kObdiiSuccess, api_.ClearTroubleCodes());
    EXPECT_EQ(3u, api_.GetTroubleCodeCount());
    EXPECT_TRUE(sim_.vehicle.Dtcs(0).empty());
    ASSERT_EQ(kObdiiSuccess, api_.ScanCurrentTroubleCodes());
    // A vehicle that answers with no codes gives success and an empty list, unlike the silent
    // vehicle further down, which gives kObdiiNoResponse.
    EXPECT_EQ(0u, api_.GetTroubleCodeCount());
    EXPECT_EQ(kObdiiSuccess, api_.ScanPendingTroubleCodes());
    EXPECT_EQ(0u, api_.GetTroubleCodeCount());
    sim_.vehicle.SetPendingDtcs(1, {0x0171});
    ASSERT_EQ(kObdiiSuccess, api_.ScanPendingTroubleCodes());
    ASSERT_EQ(1u, api_.GetTroubleCodeCount());
    uint32_t pendingEcu = 0;
    ASSERT_EQ(kObdiiSuccess, api_.GetTroubleCode(0, &code, &description, &status, &pendingEcu));
    EXPECT_STREQ("P0171", code.c_str());
    EXPECT_EQ(0x7E9u, pendingEcu);

    // A vehicle silent on both reads is no vehicle without codes: the reads fail.
    sim_.vehicle.SetSilentModes({0x03, 0x07});
    EXPECT_EQ(kObdiiNoResponse, api_.ScanCurrentTroubleCodes());
    // The list still held P0171 from the pending read, so a failed read must also empty it;
    // otherwise old codes would pass for current ones.
    EXPECT_EQ(0u, api_.GetTroubleCodeCount());
    EXPECT_EQ(kObdiiNoResponse, api_.ScanPendingTroubleCodes());
    sim_.vehicle.SetSilentModes({});

    BaseString vin;
    ASSERT_EQ(kObdiiSuccess, api_.ReadVin(&vin));
    EXPECT_STREQ(sim_.vehicle.Vin().c_str(), vin.c_str());

    ASSERT_EQ(kObdiiSuccess, api_.ReadModuleInfo());
    ASSERT_GE(api_.GetModuleCount(), 1u);
    bool vinRecorded = false;
    for (uint32_t m = 0; m < api_.GetModuleCount(); ++m) {
        // Modules are numbered by index, but their data is looked up by address, so the index is
        // turned into an address first. GetModuleName() still takes the index.
        const uint32_t address = api_.GetModule(m);
        BaseString name;
        api_.GetModuleName(&name, m);
        EXPECT_FALSE(name.IsEmpty());
        for (uint32_t i = 0; i < api_.GetModuleDataCount(address); ++i) {
            uint32_t type = 0;
            BaseString item, value;
            ASSERT_EQ(kObdiiSuccess, api_.GetModuleData(address, i, &type, &item, &value));
            // Each type 1 item overwrites the flag, so the last one read decides the check after
            // the loops.
            if (type == 1) vinRecorded = value.EqualsText(sim_.vehicle.Vin().c_str());
        }
        EXPECT_EQ(kObdiiModuleInfoValueNotFound,
                  api_.GetModuleData(address, api_.GetModuleDataCount(address), nullptr, nullptr,
                                     nullptr));
    }
    EXPECT_TRUE(vinRecorded);

    // The simulated engine module answers 01 01 with B = 07, C = E5, D = 00.
    ObdiiMonitorStatus monitors;
    ASSERT_EQ(kObdiiSuccess, api_.ReadMonitorStatus(&monitors));
    // Traced from the bytes: B = 07 has bit 0 set and bit 4 clear, so misfire is supported and
    // complete, while bit 3 is clear, so the reserved monitor is not supported. C = E5 is 1110
    // 0101: bits 0 and 7 support catalyst and EGR, and the clear bit 1 leaves out the heated
    // catalyst. D = 00 marks none of the supported ones as incomplete.
    EXPECT_EQ(ObdiiMonitorStatus::kComplete, monitors.State[ObdiiMonitorStatus::kMisfire]);
    EXPECT_EQ(ObdiiMonitorStatus::kNotSupported,
              monitors.State[ObdiiMonitorStatus::kContinuousReserved]);
    EXPECT_EQ(ObdiiMonitorStatus::kComplete, monitors.State[ObdiiMonitorStatus::kCatalyst]);
    EXPECT_EQ(ObdiiMonitorStatus::kNotSupported,
              monitors.State[ObdiiMonitorStatus::kHeatedCatalyst]);
    EXPECT_EQ(ObdiiMonitorStatus::kComplete, monitors.State[ObdiiMonitorStatus::kEgrSystem]);
}

TEST_F(FacadeConnectionTest, ReselectingKeepsOrClosesTheConnection) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    // The same vehicle again: its new systems include the current one.
    ASSERT_EQ(kObdiiSuccess, facade_sim::SelectGenericVehicle(&api_));
    EXPECT_TRUE(api_.IsConnected());
    ASSERT_NE(nullptr, api_.GetContext()->GetDiagnosticSystem());
    EXPECT_STREQ("OBDII_GENERIC", api_.GetContext()->GetDiagnosticSystem()->GetSystemId().c_str());
    // Connect() emptied the list, so this shows that selecting the same vehicle again reported no
    // state change at all.
    EXPECT_TRUE(facade_sim::gStates.empty());
    ObdiiPidValue value;
    EXPECT_EQ(kObdiiSuccess, api_.LoadParameterSet());
    // A real scan proves that the link still carries requests, which IsConnected() alone would not
    // show.
    EXPECT_EQ(kObdiiSuccess, api_.ScanParameter("SAE.RPM", &value, false, 0));

    // A vehicle without it: the warnings, and the connection goes.
    LogCapture log(1);
    // The selection succeeds even though it costs the connection, so a caller learns of the loss
    // from IsConnected() or the state callback and not from this result.
    EXPECT_EQ(kObdiiSuccess, api_.SelectVehicle("", "", "", "", "NO_SUCH_KEY", 0));
    EXPECT_TRUE(log.Has("Warning: You have changed the vehicle selection to an incompatible "
                        "vehicle."));
    EXPECT_TRUE(log.Has("Warning: You will have to reconnect to the vehicle now."));
    EXPECT_FALSE(api_.IsConnected());
    EXPECT_EQ(nullptr, api_.GetContext()->GetDiagnosticSystem());
    EXPECT_EQ(StateList({{7, 0}}), facade_sim::gStates);
}

// Stands outside the fixture, whose SetUp() starts a simulator that has a vehicle, and so repeats
// the steps it needs. The simulator is again declared before the facade, so that it outlives it.
TEST(FacadeConnectionFailure, NoVehicleOnTheBusLeavesNoConnection) {
    InstallScriptEngineHost();
    facade_sim::ResetRecorders();
    facade_sim::SimulatedAdaptor sim;
    ASSERT_TRUE(sim.Start(Transport::kPty, 0));  // an adaptor without a vehicle
    ObdiiInternalAPI api;
    ASSERT_EQ(kObdiiSuccess, api.Initialize("EN"));
    ASSERT_EQ(kObdiiSuccess, api.SetCallback(ObdiiEventCallbacks::kNotifyConnectionState,
                                             &facade_sim::OnConnectionState));
    ASSERT_EQ(kObdiiSuccess, facade_sim::LoadDefinitionDatabases(&api));
    ASSERT_EQ(kObdiiSuccess, facade_sim::SelectGenericVehicle(&api));
    ASSERT_EQ(kObdiiSuccess, facade_sim::SetConnectionOptions(&api));
    // Any error code will do; the test fixes only that opening fails and what state it leaves
    // behind.
    EXPECT_NE(kObdiiSuccess, api.OpenConnection(facade_sim::ElmConnection(sim.port)));
    EXPECT_FALSE(api.IsConnected());
    EXPECT_EQ(nullptr, api.GetContext()->GetDiagnosticSystem());
    ASSERT_FALSE(facade_sim::gStates.empty());
    // Only the last report is fixed, so others may come before it. The unsigned literals give the
    // pair the same type as the recorded entries.
    EXPECT_EQ(std::make_pair(3u, 0u), facade_sim::gStates.back());
    // A worker step without a connection is no error, so a caller may go on polling after a failed
    // attempt.
    EXPECT_EQ(kObdiiSuccess, api.ObdiiWorker());
}

}  // namespace
