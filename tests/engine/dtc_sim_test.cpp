// Trouble codes end to end: a diagnostic system reads, reads pending and clears the simulated
// vehicle's codes through the real ELM32x driver and the simulated ELM327, on CAN and on a
// J1850 line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adaptors/elm32x_driver.h"
#include "adaptors/ports/serial_port.h"
#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_dtc.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_vehicle.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"

namespace {

// One bus of the suite: the protocol number the simulated ELM327 is set to, and the addresses
// under which vehicle ECU 0 (engine) and ECU 1 (transmission) must appear in the code list.
struct DtcBus {
    int elm_protocol;
    ObdiiProtocolCode code;
    uint32_t engine_ecu;
    uint32_t transmission_ecu;
};

class DtcSimTest : public ::testing::TestWithParam<DtcBus> {
protected:
    // The link comes first because the simulator and the driver's serial port both use it, and the
    // simulator has to be running before OpenConnection, which needs an answer from it.
    void SetUp() override {
        ASSERT_TRUE(link_.Create());
        sim::Elm327::Config config;
        config.protocol = GetParam().elm_protocol;
        elm_.reset(new sim::Elm327(&link_, &vehicle_, config));
        elm_->Start();
        driver_.reset(new ObdiiInterfaceElm32x(
            BaseString("ELM"), CreateSerialDataPort(BaseString(link_.DevicePath().c_str()))));
        driver_->SetContext(&context_);
        context_.GetVehicle()->SetVehicle("2004", "Kestrel", "Tern", "", "KEY", 0);
        // The fixture keeps this raw pointer for its calls and never deletes it; it is handed to
        // the context's vehicle below.
        system_ = new ObdiiDiagnosticSystem(&context_, nullptr);
        system_->SetSystemId("OBDII");
        system_->SetProtocolName("ALL_OBDII");
        system_->SetTargetAddressText("FUNC");
        system_->SetEcuPingMode("OBDII");
        StringArray obdii;
        obdii.Add(BaseString("OBDII"));
        system_->SetReadDtcModes(obdii);
        system_->SetPendingDtcModes(obdii);
        system_->SetClearDtcModes(obdii);
        context_.GetVehicle()->AddDiagnosticSystem(system_);
        // The protocol asked for follows from the name ALL_OBDII and is the same for both buses,
        // so only the simulator's configuration decides which bus the driver meets.
        ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(system_->GetProtocolCode()));
        context_.SetInterface(driver_.get());
        context_.SetDiagnosticSystem(system_);
    }
    // The context lets go of the driver before the driver is destroyed. GoogleTest also runs this
    // after a failed SetUp, when elm_ may still be null.
    void TearDown() override {
        context_.SetDiagnosticSystem(nullptr);
        context_.SetInterface(nullptr);
        driver_.reset();
        if (elm_) elm_->Stop();
    }
    // Renders the context's list in its own order as code@ECU with the address in hex: code 0x0143
    // from 0x7E8 becomes P0143@7E8.
    std::vector<std::string> Listed() {
        std::vector<std::string> out;
        ObdiiDtcList* list = context_.GetDtcList();
        for (uint32_t i = 0; i < list->GetCount(); ++i) {
            const ObdiiDtc dtc = list->GetAt(i);
            char ecu[16];
            snprintf(ecu, sizeof ecu, "@%X", dtc.GetEcuAddress());
            out.push_back(std::string(dtc.GetCodeText().c_str()) + ecu);
        }
        return out;
    }
    // Builds an expected entry and must keep the same format as Listed(), or no comparison can
    // match.
    std::string At(const char* code, uint32_t ecu) {
        char text[32];
        snprintf(text, sizeof text, "%s@%X", code, ecu);
        return text;
    }

    // Members are destroyed in reverse order, so the simulator goes before the link and vehicle it
    // points to, and the driver before its context.
    sim::PtyLink link_;
    sim::Vehicle vehicle_;
    std::unique_ptr<sim::Elm327> elm_;
    ObdiiLibraryContext context_;
    std::unique_ptr<ObdiiInterfaceElm32x> driver_;
    ObdiiDiagnosticSystem* system_ = nullptr;
};

TEST_P(DtcSimTest, ReadPendingAndClear) {
    const DtcBus bus = GetParam();
    // Four codes take two messages outside CAN; the same code from both ECUs is listed twice.
    vehicle_.SetDtcs(0, {0x0143, 0xC100, 0x0301, 0x0420});
    vehicle_.SetDtcs(1, {0x0301});
    ASSERT_EQ(kObdiiSuccess, system_->PingEcu(nullptr));
    ASSERT_EQ(kObdiiSuccess, system_->ReadTroubleCodes());
    // Order counts: ECU 0's codes as they were stored, then ECU 1's. In 0xC100 the top two bits
    // are 11, which gives the letter U, and the rest gives 0100.
    EXPECT_EQ((std::vector<std::string>{At("P0143", bus.engine_ecu), At("U0100", bus.engine_ecu),
                                        At("P0301", bus.engine_ecu), At("P0420", bus.engine_ecu),
                                        At("P0301", bus.transmission_ecu)}),
              Listed());
    // A second read adds nothing new.
    ASSERT_EQ(kObdiiSuccess, system_->ReadTroubleCodes());
    EXPECT_EQ(5u, context_.GetDtcList()->GetCount());

    // Pending codes come from Mode $07, with the module that reported them.
    vehicle_.SetPendingDtcs(1, {0x0171});
    // Current and pending reads fill the same list, so without this the five codes from before
    // would still be in it.
    context_.GetDtcList()->Clear();
    ASSERT_EQ(kObdiiSuccess, system_->ReadPendingTroubleCodes());
    EXPECT_EQ((std::vector<std::string>{At("P0171", bus.transmission_ecu)}), Listed());

    // Silence on both reads fails them; the list stays empty.
    vehicle_.SetSilentModes({0x03, 0x07});
    context_.GetDtcList()->Clear();
    EXPECT_EQ(kObdiiNoResponse, system_->ReadTroubleCodes());
    EXPECT_EQ(kObdiiNoResponse, system_->ReadPendingTroubleCodes());
    EXPECT_EQ(0u, context_.GetDtcList()->GetCount());
    // Mode $03 must answer again, or the read after the clear would give kObdiiNoResponse.
    vehicle_.SetSilentModes({});

    ASSERT_EQ(kObdiiSuccess, system_->ClearTroubleCodes());
    EXPECT_TRUE(vehicle_.Dtcs(0).empty());
    EXPECT_TRUE(vehicle_.Dtcs(1).empty());
    // A vehicle without codes is a successful read of nothing, unlike the silence above.
    ASSERT_EQ(kObdiiSuccess, system_->ReadTroubleCodes());
    EXPECT_EQ(0u, context_.GetDtcList()->GetCount());
}

INSTANTIATE_TEST_SUITE_P(Buses, DtcSimTest,
                         ::testing::Values(DtcBus{6, kProtocolObdiiIso15765_11Bit500, 0x7E8, 0x7E9},
                                           DtcBus{2, kProtocolObdiiJ1850Vpw, 0x10, 0x18}),
                         [](const ::testing::TestParamInfo<DtcBus>& info) {
                             // Becomes the end of the test name, such as ElmProtocol6; GoogleTest
                             // requires it to be unique within the suite.
                             return "ElmProtocol" + std::to_string(info.param.elm_protocol);
                         });

}  // namespace
