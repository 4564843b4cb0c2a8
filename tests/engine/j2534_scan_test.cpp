// A whole scan through the engine facade over the pass-through driver: the device file in a
// temporary home folder, the tests' pass-through library on 11-bit CAN, the connection reports,
// trouble codes, 50 frames of live values that follow the vehicle, and closing; a connection
// whose ECU ping fails still leaves the device closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "adaptors/j2534_types.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_database_pid.h"
#include "engine/obdii_internal_api.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_scan_mode.h"
#include "engine/obdii_vehicle.h"
#include "storage/pass_phrases.h"
#include "tests/adaptors/passthru_sim_fixture.h"
#include "tests/engine/linear_pid.h"

namespace {

using passthru_test::DeviceFolders;
using passthru_test::DeviceJson;
using passthru_test::Sim;
using passthru_test::SimLibrary;

// Only this many frames are compared in full. The scan may already have begun one more by the time
// the loop notices.
const size_t kJ2534Frames = 50;

// One logging frame: the three settings given to the simulated vehicle when it began, then the id
// and English value pairs in the order the engine reported them.
struct ScanFrame {
    double rpm, speed, coolant;
    std::vector<std::pair<std::string, double>> values;
    bool ended = false;
};
// The callbacks are plain function pointers without a user argument, so what they record and the
// vehicle they drive live at file level. SetUp clears both lists, so one test does not see
// another's records.
std::vector<ScanFrame> gJ2534Frames;
sim::Vehicle* gJ2534Vehicle = nullptr;
std::vector<std::pair<uint32_t, uint32_t>> gJ2534States;

int32_t OnState(uint32_t changed, uint32_t state) {
    gJ2534States.emplace_back(changed, state);
    return 1;
}

// Drives the vehicle and records the result. A frame start changes the vehicle and opens a new
// entry, and later values and the end mark go to the newest entry. gJ2534Vehicle must be set
// before the first frame start, which uses it unchecked.
int32_t J2534OnLogging(uint32_t flags, void* record) {
    if (flags == ObdiiEventCallbacks::kLoggingFrameStart) {
        const size_t k = gJ2534Frames.size();
        ScanFrame f;
        // 41.5 is a whole number of 0.25 steps, so the scaled reading can equal this exactly.
        // Frame 3 gets 924.5, which is 3698 quarter steps.
        f.rpm = 800.0 + 41.5 * static_cast<double>(k);
        // The remainder keeps the speed within one byte: frame 24 would reach 264 and gets 8.
        f.speed = static_cast<double>((k * 11) % 256);
        // The remainder is 0 to 254, giving -40 to 214. The cast to int must come before the
        // subtraction, because an unsigned 0 minus 40 would wrap. Frame 3 gets 15 - 40 = -25.
        f.coolant = static_cast<double>(static_cast<int>((k * 5) % 255) - 40);
        gJ2534Vehicle->SetRpm(f.rpm);
        gJ2534Vehicle->SetSpeed(static_cast<int>(f.speed));
        gJ2534Vehicle->SetCoolant(static_cast<int>(f.coolant));
        gJ2534Frames.push_back(f);
    } else if (flags == ObdiiEventCallbacks::kLoggingFrameEnd && !gJ2534Frames.empty()) {
        gJ2534Frames.back().ended = true;
    } else if (flags == ObdiiEventCallbacks::kLoggingPidValue && !gJ2534Frames.empty()) {
        const ObdiiPidValue* v = static_cast<const ObdiiPidValue*>(record);
        // The id is copied into a std::string, so the entry does not depend on the record after
        // the callback returns.
        gJ2534Frames.back().values.emplace_back(v->UniqueId.c_str(), v->EnglishValue);
    }
    return 0;
}

class J2534FacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        gJ2534States.clear();
        gJ2534Frames.clear();
        sim_ = &Sim(ORV_PASSTHRU_0404);
        folders_.AddHome("sim.json", DeviceJson("Sim", sim_->path));
        ASSERT_EQ(kObdiiSuccess, api_.Initialize("EN"));
        // Registered before any connection is opened, so the first state change is recorded too.
        api_.SetCallback(ObdiiEventCallbacks::kNotifyConnectionState, &OnState);
        const BaseString pass = GetDefinitionDatabasePassPhrase();
        for (const char* name : {"pobdii.000", "pobdii.001", "pobdii.002", "pobdii.003"}) {
            const std::string path = std::string(ORV_DATA_DIR) + "/" + name;
            ASSERT_EQ(kObdiiSuccess, api_.LoadDatabase(path.c_str(), pass.c_str()));
        }
        ASSERT_EQ(kObdiiSuccess,
                  api_.SelectVehicle("", "", "", "", "", ObdiiVehicle::kFlagGenericObdii));
        ASSERT_EQ(kObdiiSuccess, api_.SetOption(ObdiiOptions::kResponseTimeout, 300));
        ASSERT_EQ(kObdiiSuccess, api_.SetOption(ObdiiOptions::kWorkerTimeout, 10));
    }
    // Runs after a failed assertion as well, so it repeats the stop and close that a test may have
    // done. Logging stops before the vehicle pointer is cleared, since a frame start would still
    // use it.
    void TearDown() override {
        api_.StopLogging();
        api_.CloseConnection();
        gJ2534Vehicle = nullptr;
    }

    ObdiiConnectionInfo Connection() const {
        ObdiiConnectionInfo c;
        c.InterfaceType = "J2534";
        // Must equal the name given to DeviceJson in SetUp.
        c.InterfaceName = "Sim";
        c.DiagnosticSystemId = "OBDII_GENERIC";
        return c;
    }

    DeviceFolders folders_;
    SimLibrary* sim_ = nullptr;
    ObdiiInternalAPI api_;
};

TEST_F(J2534FacadeTest, WholeScan) {
    sim::Vehicle* vehicle = sim_->Vehicle();
    // The top two bits of a raw code choose the letter: 0x0143 starts with 00 and reads P0143,
    // while 0xC100 starts with 11 and reads U0100.
    vehicle->SetDtcs(0, {0x0143, 0xC100});
    vehicle->SetDtcs(1, {0x0143});
    ASSERT_EQ(kObdiiSuccess, api_.OpenConnection(Connection()));
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{1, 1}, {3, 3}}), gJ2534States);
    EXPECT_EQ(kProtocolObdiiIso15765_11Bit500, api_.GetActiveProtocol());

    ASSERT_EQ(kObdiiSuccess, api_.ScanCurrentTroubleCodes());
    std::vector<std::string> codes;
    for (uint32_t i = 0; i < api_.GetTroubleCodeCount(); ++i) {
        BaseString code, description;
        uint32_t status = 0;
        ASSERT_EQ(kObdiiSuccess, api_.GetTroubleCode(i, &code, &description, &status));
        codes.push_back(code.c_str());
    }
    // Sorting leaves the order of the answers out of the check, but P0143 must still appear twice,
    // once for each list that holds it.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ((std::vector<std::string>{"P0143", "P0143", "U0100"}), codes);

    ObdiiLibraryContext* context = api_.GetContext();
    ObdiiParameterSet* set = context->GetParameterSet();
    ASSERT_NE(nullptr, set);
    // Factor and offset undo the coding of each reading: a raw 3698 times 0.25 is 924.5 rpm, and a
    // raw 15 for TEST.ECT is 15 - 40 = -25.
    set->AddParameter(new LinearPid(context, "TEST.RPM", 0x0C, 16, 0.25, 0.0));
    set->AddParameter(new LinearPid(context, "TEST.VSS", 0x0D, 8, 1.0, 0.0));
    set->AddParameter(new LinearPid(context, "TEST.ECT", 0x05, 8, 1.0, -40.0));
    // The order of the ids here is the order in which the values of each frame are expected below.
    StringArray ids;
    for (const char* id : {"TEST.RPM", "TEST.VSS", "TEST.ECT"}) {
        ids.Add(BaseString(id));
        ObdiiPid* pid = set->Find(id);
        ASSERT_NE(nullptr, pid) << id;
        pid->SetValidationMode(ObdiiPid::kValidationNormal);
        ASSERT_EQ(kObdiiSuccess, pid->PrimaryValidate()) << id;
    }
    gJ2534Vehicle = vehicle;
    api_.SetCallback(ObdiiEventCallbacks::kNotifyLogging, &J2534OnLogging);
    ASSERT_EQ(kObdiiSuccess, api_.StartLogging(ObdiiScanMode::kLoggingModeSinglePid, ids));
    // The step limit turns a stalled scan into a failed assertion below instead of an endless
    // loop.
    for (int step = 0; step < 100000; ++step) {
        if (gJ2534Frames.size() > kJ2534Frames ||
            (gJ2534Frames.size() == kJ2534Frames && gJ2534Frames.back().ended))
            break;
        api_.ObdiiWorker();
    }
    ASSERT_GE(gJ2534Frames.size(), kJ2534Frames);
    EXPECT_EQ(kObdiiSuccess, api_.StopLogging());
    for (size_t k = 0; k < kJ2534Frames; ++k) {
        SCOPED_TRACE(k);
        const ScanFrame& f = gJ2534Frames[k];
        EXPECT_TRUE(f.ended);
        // Has to be fatal, because the next lines index three values.
        ASSERT_EQ(3u, f.values.size());
        EXPECT_EQ(std::make_pair(std::string("TEST.RPM"), f.rpm), f.values[0]);
        EXPECT_EQ(std::make_pair(std::string("TEST.VSS"), f.speed), f.values[1]);
        EXPECT_EQ(std::make_pair(std::string("TEST.ECT"), f.coolant), f.values[2]);
    }

    EXPECT_EQ(kObdiiSuccess, api_.CloseConnection());
    const std::vector<std::string> calls = sim_->Calls();
    ASSERT_GE(calls.size(), 2u);
    // find returning 0 means the call starts with this text, so the channel number is left open.
    EXPECT_EQ(0u, calls[calls.size() - 2].find("PassThruDisconnect("));
    EXPECT_EQ("PassThruClose(1)", calls.back());
    EXPECT_EQ(0, sim_->DeviceOpen());
}

TEST_F(J2534FacadeTest, FailedEcuPingStillClosesTheDevice) {
    // The raw-CAN search and the probe get through; the facade's ECU ping does not.
    sim_->FailAfter("PassThruWriteMsgs", 2, J2534_ERR_FAILED);
    // The channel is already connected when the ping fails, so the open has to undo its own work:
    // disconnect the channel first, then close the device.
    EXPECT_NE(kObdiiSuccess, api_.OpenConnection(Connection()));
    EXPECT_FALSE(api_.IsConnected());
    const std::vector<std::string> calls = sim_->Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ("PassThruDisconnect(101)", calls[calls.size() - 2]);
    EXPECT_EQ("PassThruClose(1)", calls.back());
    // The call list shows what was asked of the library; these two checks show that its device and
    // channels really ended up closed.
    EXPECT_EQ(0, sim_->DeviceOpen());
    EXPECT_EQ(0u, sim_->OpenChannelCount());
}

}  // namespace
