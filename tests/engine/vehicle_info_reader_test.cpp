// Vehicle information (VIN, calibration ids, CVN, OBD compliance, the answering ECUs): the
// Mode $09 collection and assembly through the real ELM32x driver and the simulated ELM327 on
// each bus, and the manufacturer VIN methods over a scripted link.
#include "engine/obdii_vehicle_info_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "adaptors/elm32x_driver.h"
#include "adaptors/ports/serial_port.h"
#include "engine/core/obdii_options.h"
#include "tests/engine/core/log_capture.h"
#include "tests/engine/services_fake_link.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"

namespace {

using servicestest::ServiceRig;
typedef std::vector<uint8_t> Bytes;

struct Item {
    uint32_t ecu;
    uint32_t type;
    std::string name;
    std::string value;
    bool operator==(const Item& o) const {
        return ecu == o.ecu && type == o.type && name == o.name && value == o.value;
    }
};

std::ostream& operator<<(std::ostream& out, const Item& item) {
    return out << std::hex << item.ecu << std::dec << "/" << item.type << "/" << item.name << "="
               << item.value;
}

// Keeps what the reader records, as the module-information document would.
class RecordingInfo : public ObdiiVehicleInfoReader {
public:
    using ObdiiVehicleInfoReader::ObdiiVehicleInfoReader;

    std::vector<uint32_t> ecus;
    std::vector<Item> items;

protected:
    void RecordEcu(uint32_t address) override {
        if (std::find(ecus.begin(), ecus.end(), address) == ecus.end()) ecus.push_back(address);
    }
    void RecordEcuData(uint32_t address, uint32_t type, const char* name,
                       const BaseString& value) override {
        RecordEcu(address);
        Item item{address, type, name, value.c_str()};
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    uint32_t GetRecordedEcuCount() const override { return static_cast<uint32_t>(ecus.size()); }
};

// ---- Through the driver and the simulated ELM327 ----

struct InfoBus {
    int elm_protocol;
    ObdiiProtocolCode code;
    uint32_t engine_ecu;
    uint32_t transmission_ecu;
};

class SimulatedBus : public ::testing::TestWithParam<InfoBus> {
protected:
    void SetUp() override {
        ASSERT_TRUE(link_.Create());
        sim::Elm327::Config config;
        config.identity = "ELM327 v1.5";
        config.protocol = GetParam().elm_protocol;
        elm_.reset(new sim::Elm327(&link_, &vehicle_, config));
        elm_->Start();
        driver_.reset(new ObdiiInterfaceElm32x(
            BaseString("ELM"), CreateSerialDataPort(BaseString(link_.DevicePath().c_str()))));
        driver_->SetContext(&context_);
        ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(GetParam().code));
        context_.SetInterface(driver_.get());
        context_.GetVehicle()->SetVehicle("2004", "Kestrel", "Tern", "", "KEY", 0);
        system_ = new ObdiiDiagnosticSystem(&context_, nullptr);
        system_->SetSystemId("OBDII");
        system_->SetProtocolName("ALL_OBDII");
        system_->SetTargetAddressText("FUNC");
        context_.GetVehicle()->AddDiagnosticSystem(system_);
    }
    void TearDown() override {
        // (Closing resets the chip, which takes seconds and is not what these tests are about.)
        context_.SetInterface(nullptr);
        driver_.reset();
        if (elm_) elm_->Stop();
    }

    sim::PtyLink link_;
    sim::Vehicle vehicle_;
    std::unique_ptr<sim::Elm327> elm_;
    ObdiiLibraryContext context_;
    std::unique_ptr<ObdiiInterfaceElm32x> driver_;
    ObdiiDiagnosticSystem* system_ = nullptr;
};

// One VIN item for the engine ECU, the same 17 characters on every bus: in one multi-frame
// answer on CAN, in five messages (three bytes of padding, a check byte on each line) on the
// others.
TEST_P(SimulatedBus, MultiFrameVinGivesTheSameSeventeenCharacters) {
    vehicle_.SetVin("WKS0TERN4A1234567");
    RecordingInfo info(&context_);
    ASSERT_EQ(kObdiiSuccess, info.ReadVin(system_));
    ASSERT_EQ(1u, info.items.size());
    EXPECT_EQ(
        (Item{GetParam().engine_ecu, ObdiiVehicleInfoReader::kDataVin, "VIN", "WKS0TERN4A1234567"}),
        info.items[0]);
    // The Ford and GM methods are for other buses, or the simulator refuses them.
    std::vector<std::string> heard = elm_->HeardLines();
    EXPECT_EQ(1, std::count(heard.begin(), heard.end(), "0902"));
}

TEST_P(SimulatedBus, DetectEcusAndObdCompliance) {
    RecordingInfo info(&context_);
    ASSERT_EQ(kObdiiSuccess, info.DetectEcus());
    EXPECT_EQ((std::vector<uint32_t>{GetParam().engine_ecu, GetParam().transmission_ecu}),
              info.ecus);
    // Only the engine ECU knows PID $1C; the simulator's value 1 is CARB OBD-II.
    ASSERT_EQ(kObdiiSuccess, info.ReadObdCompliance());
    ASSERT_EQ(1u, info.items.size());
    EXPECT_EQ((Item{GetParam().engine_ecu, ObdiiVehicleInfoReader::kDataObdCompliance,
                    "OBD Compliance", "OBD-II (California ARB)"}),
              info.items[0]);
    // The simulator has no calibration ids: nobody answers InfoType $04.
    EXPECT_EQ(kObdiiNoResponse, info.ReadCalibrationIds());
}

INSTANTIATE_TEST_SUITE_P(Buses, SimulatedBus,
                         ::testing::Values(InfoBus{6, kProtocolObdiiIso15765_11Bit500, 0x7E8,
                                                   0x7E9},
                                           InfoBus{7, kProtocolObdiiIso15765_29Bit500, 0x10, 0x18},
                                           InfoBus{1, kProtocolObdiiJ1850Pwm, 0x10, 0x18},
                                           InfoBus{2, kProtocolObdiiJ1850Vpw, 0x10, 0x18},
                                           InfoBus{3, kProtocolObdiiIso9141SlowInit, 0x10, 0x18}),
                         [](const ::testing::TestParamInfo<InfoBus>& info) {
                             return "ElmProtocol" + std::to_string(info.param.elm_protocol);
                         });

// ---- Over a scripted link ----

class VehicleInfoLinkTest : public ::testing::Test {
protected:
    // Requests starting with a key get the answers (ECU, data).
    void Answer(std::vector<std::pair<Bytes, std::vector<std::pair<uint32_t, Bytes>>>> answers) {
        rig_.link.pending.clear();
        rig_.link.responder = [=](const Bytes& request) {
            std::vector<ObdiiMessage> out;
            for (const auto& a : answers) {
                if (request.size() < a.first.size() ||
                    !std::equal(a.first.begin(), a.first.end(), request.begin()))
                    continue;
                for (const auto& m : a.second) out.push_back(rig_.link.Reply(m.first, m.second));
            }
            return out;
        };
    }
    std::vector<Bytes> Sent() { return rig_.link.SentData(); }

    ServiceRig rig_;
};

TEST_F(VehicleInfoLinkTest, CvnAndCalibrationIds) {
    Answer(
        {{{0x09, 0x06},
          {{0x7E8, {0x49, 0x06, 0x01, 0x12, 0x34, 0xAB, 0xCD}},
           {0x7E9, {0x49, 0x06, 0x02, 0x00, 0x00, 0x00, 0x01, 0xDE, 0xAD, 0xBE, 0xEF}}}},
         {{0x09, 0x04},
          {{0x7E8,
            {0x49, 0x04, 0x01, 'C', 'A', 'L', '-', '1', '2', '3', 0, 0, 0, 0, 0, 0, 0, 0, 0}}}}});
    RecordingInfo info(&rig_.context);
    ASSERT_EQ(kObdiiSuccess, info.ReadCalibrationVerificationNumbers());
    EXPECT_EQ((std::vector<Item>{{0x7E8, 3, "CVN", "1234ABCD"},
                                 {0x7E9, 3, "CVN", "00000001"},
                                 {0x7E9, 3, "CVN", "DEADBEEF"}}),
              info.items);
    info.items.clear();
    ASSERT_EQ(kObdiiSuccess, info.ReadCalibrationIds());
    EXPECT_EQ((std::vector<Item>{{0x7E8, 2, "CALID", "CAL-123"}}), info.items);
}

TEST_F(VehicleInfoLinkTest, Mode09CanBeSwitchedOff) {
    LogCapture log(3);
    Answer({{{0x09}, {{0x7E8, {0x49, 0x06, 0x01, 0x12, 0x34, 0xAB, 0xCD}}}}});
    RecordingInfo info(&rig_.context);
    ASSERT_EQ(kObdiiSuccess,
              rig_.context.GetOptions()->SetOptionValue(ObdiiOptions::kDisableMode09, 1));
    EXPECT_EQ(kObdiiInvalidMessageType, info.ReadCalibrationIds());
    EXPECT_EQ(kObdiiInvalidMessageType, info.ReadCalibrationVerificationNumbers());
    EXPECT_EQ(kObdiiInvalidMessageType, info.ReadVinSae());
    EXPECT_TRUE(rig_.link.sent.empty());
    EXPECT_TRUE(log.Has("Mode $09 has been disabled for this vehicle!\n"));
    ASSERT_EQ(kObdiiSuccess,
              rig_.context.GetOptions()->SetOptionValue(ObdiiOptions::kDisableMode09, 0));
    rig_.context.GetVehicle()->AddVehicleVariable("no_obdii_mode_09", "");
    EXPECT_EQ(kObdiiInvalidMessageType, info.ReadCalibrationVerificationNumbers());
    EXPECT_TRUE(rig_.link.sent.empty());
    EXPECT_TRUE(info.items.empty());
}

TEST_F(VehicleInfoLinkTest, Mode09ValuesPerEcuInOrder) {
    // Two ECUs answering the same VIN each get an item; an ECU answering without a value gets
    // none, and nothing at all is 201.
    Answer({{{0x09, 0x02},
             {{0x7E9, {0x49, 0x02, 0x01, 'W', 'K', 'S', '0', 'T', 'E', 'R',
                       'N',  '4',  'A',  '1', '2', '3', '4', '5', '6', '7'}},
              {0x7E8, {0x49, 0x02, 0x01, 'W', 'K', 'S', '0', 'T', 'E', 'R',
                       'N',  '4',  'A',  '1', '2', '3', '4', '5', '6', '7'}},
              {0x7EA, {0x49, 0x02, 0x01}}}}});
    RecordingInfo info(&rig_.context);
    ASSERT_EQ(kObdiiSuccess, info.ReadVinSae());
    EXPECT_EQ((std::vector<Item>{{0x7E9, 1, "VIN", "WKS0TERN4A1234567"},
                                 {0x7E8, 1, "VIN", "WKS0TERN4A1234567"}}),
              info.items);
    Answer({{{0x09, 0x02}, {{0x7E8, {0x49, 0x02, 0x01}}}}});
    EXPECT_EQ(kObdiiModuleInfoValueNotFound, info.ReadVinSae());
    Answer({});
    EXPECT_EQ(kObdiiNoResponse, info.ReadVinSae());
    rig_.link.send_result = false;
    EXPECT_EQ(kObdiiCommunicationError, info.ReadVinSae());
}

TEST_F(VehicleInfoLinkTest, ManufacturerMethodsNeedTheirBus) {
    rig_.link.protocol = kProtocolObdiiIso9141SlowInit;
    Answer({});
    RecordingInfo info(&rig_.context);
    EXPECT_EQ(kObdiiWrongProtocolType, info.ReadVinGmMethod1());
    EXPECT_EQ(kObdiiWrongProtocolType, info.ReadVinGmMethod2());
    EXPECT_EQ(kObdiiWrongProtocolType, info.ReadVinGmMethod3());
    EXPECT_EQ(kObdiiWrongProtocolType, info.ReadVinFordVidBlock(true));
    EXPECT_EQ(kObdiiWrongProtocolType, info.ReadVinFordVidBlock(false));
    rig_.link.sent.clear();
    // Only the SAE method sends (the link's ISO keep-alive may ask 01 00 before it).
    EXPECT_EQ(kObdiiSuccess, info.ReadVin(rig_.system));
    std::vector<Bytes> sent = Sent();
    sent.erase(std::remove(sent.begin(), sent.end(), Bytes{0x01, 0x00}), sent.end());
    EXPECT_EQ((std::vector<Bytes>{{0x09, 0x02}}), sent);
}

TEST_F(VehicleInfoLinkTest, ReadVinChecksTheLinkAndTheSystem) {
    RecordingInfo info(&rig_.context);
    EXPECT_EQ(kObdiiInvalidDiagnosticSystem, info.ReadVin(nullptr));
    EXPECT_EQ(kObdiiInvalidDiagnosticSystem, info.ReadAllVehicleInformation(nullptr));
    rig_.context.SetInterface(nullptr);
    EXPECT_EQ(kObdiiInterfaceNotConnected, info.ReadVin(rig_.system));
    EXPECT_EQ(kObdiiInterfaceNotConnected, info.ReadAllVehicleInformation(rig_.system));
    EXPECT_EQ(kObdiiInterfaceNotConnected, info.DetectEcus());
    EXPECT_TRUE(rig_.link.sent.empty());
}

TEST_F(VehicleInfoLinkTest, GmMethods) {
    rig_.link.protocol = kProtocolObdiiJ1850Vpw;
    Answer({{{0x3C, 0x01}, {{0x10, {0x7C, 0x01, 0x00, 'W', 'K', 'S', '0', 'T'}}}},
            {{0x3C, 0x02}, {{0x10, {0x7C, 0x02, 'E', 'R', 'N', '4', 'A', '1'}}}},
            {{0x3C, 0x03}, {{0x10, {0x7C, 0x03, '2', '3', '4', '5', '6', '7'}}}},
            {{0x2A, 0x01, 0x6B}, {{0x10, {0x6A, 0x6B, 'W', 'K', 'S', '0', 'T', 'E'}}}},
            {{0x2A, 0x01, 0x6C}, {{0x10, {0x6A, 0x6C, 'R', 'N', '4', 'A', '1', '2'}}}},
            {{0x2A, 0x01, 0x6D}, {{0x10, {0x6A, 0x6D, '3', '4', '5', '6', '7', 0x00}}}}});
    RecordingInfo info(&rig_.context);
    ASSERT_EQ(kObdiiSuccess, info.ReadVinGmMethod1());
    EXPECT_EQ((std::vector<Item>{{0x10, 1, "VIN", "WKS0TERN4A1234567"}}), info.items);
    EXPECT_EQ(0x10u, rig_.link.sent.back().GetEcuAddress());
    // Method 2 asks for packets the vehicle does not answer; method 3 for those it does.
    EXPECT_EQ(kObdiiNoResponse, info.ReadVinGmMethod2());
    info.items.clear();
    ASSERT_EQ(kObdiiSuccess, info.ReadVinGmMethod3());
    EXPECT_EQ((std::vector<Item>{{0x10, 1, "VIN", "WKS0TERN4A1234567"}}), info.items);

    // A block of another length, or a refusal, ends method 1.
    Answer({{{0x3C, 0x01}, {{0x10, {0x7C, 0x01, 'W', 'K'}}}}});
    EXPECT_EQ(kObdiiUnrecognizedResponse, info.ReadVinGmMethod1());
    Answer({{{0x3C, 0x01}, {{0x10, {0x7F, 0x3C, 0x11}}}}});
    EXPECT_EQ(kObdiiGeneralResponse, info.ReadVinGmMethod1());
}

// A Ford PCM on J1850 PWM: 22 11 00 gives the block address 0x012340 (in bytes 3-5, or 4-6),
// and 23 reads four bytes of the block at a time.
class FordBlock {
public:
    explicit FordBlock(const std::string& vin) : block_(256, '.') {
        std::copy(vin.begin(), vin.end(), block_.begin() + 0x80);
    }
    std::vector<ObdiiMessage> Answer(const ServiceRig& rig, const Bytes& request) {
        std::vector<ObdiiMessage> out;
        if (request == Bytes{0x22, 0x11, 0x00}) {
            out.push_back(rig.link.Reply(0x10, {0x62, 0x11, 0x00, 0x01, 0x23, 0x40, 0x00}));
        } else if (request.size() == 4 && request[0] == 0x23) {
            const uint32_t address = (request[1] << 16) | (request[2] << 8) | request[3];
            requested.push_back(address);
            Bytes data = {0x63, request[2], request[3]};
            for (uint32_t i = 0; i < 4; ++i) {
                const uint32_t at = address - 0x012340 + i;
                data.push_back(at < block_.size() ? static_cast<uint8_t>(block_[at]) : 0);
            }
            out.push_back(rig.link.Reply(0x10, data));
        }
        return out;
    }
    std::vector<uint32_t> requested;

private:
    std::string block_;
};

TEST_F(VehicleInfoLinkTest, FordVidBlock) {
    rig_.link.protocol = kProtocolObdiiJ1850Pwm;
    FordBlock full("WKS0TERN4A1234567");
    rig_.link.responder = [&](const Bytes& request) { return full.Answer(rig_, request); };
    RecordingInfo info(&rig_.context);
    ASSERT_EQ(kObdiiSuccess, info.ReadVinFordVidBlock(true));
    EXPECT_EQ((std::vector<Item>{{0x10, 1, "VIN", "WKS0TERN4A1234567"}}), info.items);
    // Five reads of four bytes from 0x80 on, each expecting one answer.
    EXPECT_EQ((std::vector<uint32_t>{0x0123C0, 0x0123C4, 0x0123C8, 0x0123CC, 0x0123D0}),
              full.requested);
    EXPECT_EQ(1, rig_.link.expected_counts.back());

    // With the address in the low bytes the block starts at 0x234000: the reads go there.
    full.requested.clear();
    info.items.clear();
    EXPECT_EQ(kObdiiSuccess, info.ReadVinFordVidBlock(false));
    ASSERT_FALSE(full.requested.empty());
    EXPECT_EQ(0x234080u, full.requested[0]);
    EXPECT_TRUE(info.items.empty());

    // Sixteen letters and digits are no VIN.
    FordBlock short_vin("WKS0TERN4A123456-");
    rig_.link.responder = [&](const Bytes& request) { return short_vin.Answer(rig_, request); };
    EXPECT_EQ(kObdiiSuccess, info.ReadVinFordVidBlock(true));
    EXPECT_TRUE(info.items.empty());

    // With link detail logged the whole block is dumped first.
    LogCapture log(5);
    EXPECT_EQ(kObdiiSuccess, info.ReadVinFordVidBlock(true));
    EXPECT_TRUE(log.Has("Dumping Ford VID block..."));
    EXPECT_TRUE(log.Has("Got 256 bytes of Ford VID block data:\n"));

    // A short answer is 206.
    rig_.link.responder = [&](const Bytes& request) {
        if (request[0] == 0x23) return std::vector<ObdiiMessage>{rig_.link.Reply(0x10, {0x63, 1})};
        return full.Answer(rig_, request);
    };
    ByteArray bytes;
    EXPECT_EQ(kObdiiMessageTooShort, info.ReadFordVidBlockBytes(&bytes, 0, 4, true, false));
}

}  // namespace
