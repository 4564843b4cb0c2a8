// Vehicle information recorded in module-information documents: the context's document, a
// target document for the VIN read, the facade's VIN and module reads, and the ECU-information
// modes of a diagnostic system, over a scripted link.
#include "engine/obdii_vehicle_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/obdii_diagnostic_system.h"
#include "storage/vehicle_info_xml.h"
#include "tests/engine/services_fake_link.h"

namespace {

using servicestest::ServiceRig;
typedef std::vector<uint8_t> Bytes;

// The header 49 02 01 and 17 characters. Both ECUs send this same answer, so a VIN must show up
// under each address.
const Bytes kVinAnswer = {0x49, 0x02, 0x01, 'W', 'K', 'S', '0', 'T', 'E', 'R',
                          'N',  '4',  'A',  '1', '2', '3', '4', '5', '6', '7'};

// Every ECU of the document as "address name protocol: type/name=value ...".
std::vector<std::string> Dump(VehicleModuleInfoXml* document) {
    std::vector<std::string> out;
    for (uint32_t e = 0; e < document->GetEcuCount(); ++e) {
        const uint32_t address = document->GetEcuAddress(e);
        char head[32];
        snprintf(head, sizeof head, "%X ", address);
        std::string line = head + std::string(document->GetEcuName(e).c_str()) + ":";
        // Data items are looked up by ECU address, while the ECUs themselves are counted by index.
        for (uint32_t i = 0; i < document->GetEcuDataInfoCount(address); ++i) {
            uint32_t kind = 0;
            BaseString name;
            BaseString value;
            document->GetEcuDataInfo(address, i, kind, name, value);
            // Each item brings its own leading space, so an ECU without data ends at the colon, as
            // in "7E8 Engine:".
            line += " " + std::to_string(kind) + "/" + name.c_str() + "=" + value.c_str();
        }
        out.push_back(line);
    }
    return out;
}

// The ECU at 0x7E8 answers the supported PIDs, OBD compliance, VIN and CVN requests, the one at
// 0x7E9 only supported PIDs and VIN. Tests run a read through the rig and compare the resulting
// document, usually as text from Dump.
class VehicleInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        StringArray names;
        // The @ marks the entry as the name itself; it is not part of the recorded name, which is
        // "Engine".
        names.Add(BaseString("@Engine"));
        rig_.system->SetModuleNameTables(names);
        // Requests are compared whole. Anything not listed, such as 09 04 for the calibration ids,
        // gets no answer.
        rig_.link.responder = [this](const Bytes& request) {
            std::vector<ObdiiMessage> out;
            auto reply = [&](uint32_t ecu, Bytes data) {
                out.push_back(rig_.link.Reply(ecu, data));
            };
            if (request == Bytes{0x01, 0x00}) {
                reply(0x7E8, {0x41, 0x00, 0xBE, 0x1F, 0xA8, 0x13});
                reply(0x7E9, {0x41, 0x00, 0x80, 0x00, 0x00, 0x01});
            } else if (request == Bytes{0x01, 0x1C}) {
                reply(0x7E8, {0x41, 0x1C, 0x06});
            } else if (request == Bytes{0x09, 0x02}) {
                reply(0x7E8, kVinAnswer);
                reply(0x7E9, kVinAnswer);
            } else if (request == Bytes{0x09, 0x06}) {
                reply(0x7E8, {0x49, 0x06, 0x01, 0x12, 0x34, 0xAB, 0xCD});
            }
            return out;
        };
    }
    VehicleModuleInfoXml* ContextDocument() {
        return ObdiiVehicleInfo::GetContextDocument(&rig_.context);
    }

    ServiceRig rig_;
};

TEST_F(VehicleInfoTest, EverythingGoesToTheContextDocument) {
    ASSERT_NE(nullptr, rig_.context.GetModuleInfo());
    EXPECT_EQ(ContextDocument(), rig_.context.GetModuleInfo());
    EXPECT_EQ(0u, ContextDocument()->GetEcuCount());
    ObdiiVehicleInfo info(&rig_.context);
    // The read succeeds although nobody answers the calibration id request; that item, type 2, is
    // simply missing from the lists below.
    ASSERT_EQ(kObdiiSuccess, info.ReadAllVehicleInformation(rig_.system));
    // The engine ECU is named by the system's literal entry; the other address is unknown.
    EXPECT_EQ(
        (std::vector<std::string>{
            "7E8 Engine: 1/VIN=WKS0TERN4A1234567 3/CVN=1234ABCD 4/OBD Compliance=EOBD (Europe)",
            "7E9 Unknown Module: 1/VIN=WKS0TERN4A1234567"}),
        Dump(ContextDocument()));
    // A second read finds everything already recorded.
    ASSERT_EQ(kObdiiSuccess, info.ReadAllVehicleInformation(rig_.system));
    EXPECT_EQ(2u, ContextDocument()->GetEcuCount());
    // VIN, CVN and OBD compliance, each still present once after two reads.
    EXPECT_EQ(3u, ContextDocument()->GetEcuDataInfoCount(0x7E8));
}

TEST_F(VehicleInfoTest, VinReadIntoATargetDocument) {
    VehicleModuleInfoXml target;
    ObdiiVehicleInfo info(&rig_.context);
    ASSERT_EQ(kObdiiSuccess, info.ReadVin(rig_.system, &target));
    EXPECT_EQ(2u, target.GetEcuCount());
    // With a target given, nothing may reach the context's own document.
    EXPECT_EQ(0u, ContextDocument()->GetEcuCount());
    EXPECT_EQ(ContextDocument(), info.GetDocument());  // the target is forgotten afterwards
    BaseString vin;
    ASSERT_TRUE(ObdiiVehicleInfo::FindFirstVin(&target, &vin));
    EXPECT_STREQ("WKS0TERN4A1234567", vin.c_str());
}

TEST_F(VehicleInfoTest, FacadeVinRead) {
    // The old text shows that a good read replaces the string; the failing read further down must
    // empty it.
    BaseString vin("stale");
    ASSERT_EQ(kObdiiSuccess, ObdiiVehicleInfo::ReadVehicleVin(&rig_.context, &vin));
    EXPECT_STREQ("WKS0TERN4A1234567", vin.c_str());
    // The facade hands back only the string and leaves the context's document untouched.
    EXPECT_EQ(0u, ContextDocument()->GetEcuCount());

    // Without a responder the link stays silent.
    rig_.link.responder = nullptr;
    EXPECT_EQ(kObdiiNoResponse, ObdiiVehicleInfo::ReadVehicleVin(&rig_.context, &vin));
    EXPECT_TRUE(vin.IsEmpty());

    // No system, or no connection: nothing is sent.
    rig_.link.sent.clear();
    // The vehicle owns the system, so the context has to let go of it before the vehicle is
    // cleared.
    rig_.context.SetDiagnosticSystem(nullptr);
    rig_.context.GetVehicle()->Clear();
    EXPECT_EQ(kObdiiInvalidDiagnosticSystem, ObdiiVehicleInfo::ReadVehicleVin(&rig_.context, &vin));
    EXPECT_EQ(kObdiiInvalidDiagnosticSystem,
              ObdiiVehicleInfo::ReadVehicleModuleInfo(&rig_.context));
    // Now both the system and the interface are missing, and the result shows that the interface
    // is checked first.
    rig_.context.SetInterface(nullptr);
    EXPECT_EQ(kObdiiInterfaceNotConnected, ObdiiVehicleInfo::ReadVehicleVin(&rig_.context, &vin));
    EXPECT_EQ(kObdiiInterfaceNotConnected, ObdiiVehicleInfo::ReadVehicleModuleInfo(&rig_.context));
    EXPECT_TRUE(rig_.link.sent.empty());
}

TEST_F(VehicleInfoTest, FacadeModuleReadRunsTheEcuInformationModes) {
    // An entry from before, which must be gone after the module read.
    ContextDocument()->AddEcu(0x55, BaseString("Left over"), 0);
    rig_.system->SetEcuInfoModes(ServiceRig::List({"PING"}));
    // This ping mode sends 01 00, which both ECUs answer.
    rig_.system->SetEcuPingMode("01_00");
    ObdiiDiagnosticSystem* other = new ObdiiDiagnosticSystem(&rig_.context, nullptr);
    other->SetSystemId("J1850");
    other->SetProtocolName("OBDII_J1850VPW");  // not usable on this CAN link
    other->SetEcuInfoModes(ServiceRig::List({"OBDII"}));
    // The vehicle takes ownership here, so the test does not delete the system.
    rig_.context.GetVehicle()->AddDiagnosticSystem(other);
    rig_.link.sent.clear();
    ASSERT_EQ(kObdiiSuccess, ObdiiVehicleInfo::ReadVehicleModuleInfo(&rig_.context));
    // The document was emptied, then the ping's first answer named the engine ECU; the other
    // system was not asked.
    EXPECT_EQ((std::vector<std::string>{"7E8 Engine:"}), Dump(ContextDocument()));
    // One request in all: the ping ends with the first answer and no data is read, since PING is
    // the only mode listed.
    EXPECT_EQ((std::vector<Bytes>{{0x01, 0x00}}), rig_.link.SentData());

    // An unknown mode fails the system's read at that entry.
    rig_.system->SetEcuInfoModes(ServiceRig::List({"PING", "VIN_ONLY", "OBDII"}));
    ContextDocument()->Clear();
    // The ping above left the answer of 0x7E9 in the queue; the next ping would take it as its
    // first answer and record the wrong ECU.
    rig_.link.pending.clear();
    EXPECT_EQ(kObdiiInvalidDiagnosticSystem, rig_.system->ReadEcuInformation());
    // PING ran before the unknown entry and recorded its ECU. The missing data below shows that
    // OBDII, after the unknown entry, was not run.
    EXPECT_EQ(1u, ContextDocument()->GetEcuCount());
    EXPECT_EQ(0u, ContextDocument()->GetEcuDataInfoCount(0x7E8));
    // A system whose protocol does not fit the link fails too, although its mode is a known one.
    EXPECT_EQ(kObdiiInvalidDiagnosticSystem, other->ReadEcuInformation());
}

TEST_F(VehicleInfoTest, FunctionalPingNamesNoModule) {
    rig_.system->SetEcuPingMode("OBDII");
    ObdiiVehicleInfo info(&rig_.context);
    // With the OBDII ping mode an answer counts as success but is not tied to a module, so no ECU
    // is recorded.
    EXPECT_EQ(kObdiiSuccess, info.ReadPingEcuInfo(rig_.system));
    EXPECT_EQ(0u, ContextDocument()->GetEcuCount());
    rig_.system->SetEcuPingMode("01_00");
    rig_.link.pending.clear();  // the second ECU's answer, never read
    EXPECT_EQ(kObdiiSuccess, info.ReadPingEcuInfo(rig_.system));
    EXPECT_EQ((std::vector<std::string>{"7E8 Engine:"}), Dump(ContextDocument()));
    rig_.link.responder = nullptr;
    // The answer of 0x7E9 to the last ping is still queued and would turn the expected silence
    // into a success.
    rig_.link.pending.clear();
    EXPECT_EQ(kObdiiNoResponse, info.ReadPingEcuInfo(rig_.system));
}

}  // namespace
