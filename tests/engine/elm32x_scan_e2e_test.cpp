// End to end: database PIDs for engine speed, vehicle speed and coolant temperature are
// validated against the simulated ELM327's vehicle and then logged by the single-PID scan mode
// through the real ELM32x driver for 100 frames, the vehicle changing before every frame. Every
// frame must carry exactly the vehicle's values of that frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adaptors/elm32x_driver.h"
#include "base/clock.h"
#include "adaptors/ports/serial_port.h"
#include "engine/obdii_database_pid.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_scan_mode.h"
#include "tests/engine/linear_pid.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"

namespace {

const uint32_t kEngineEcu = 0x7E8;
const size_t kElmFrames = 100;

// The vehicle of frame k.
struct FrameValues {
    double rpm;
    double speed;
    double coolant;
};
FrameValues ValuesOf(size_t k) {
    return {750.0 + 37.25 * static_cast<double>(k), static_cast<double>((k * 7) % 256),
            static_cast<double>(static_cast<int>((k * 3) % 255) - 40)};
}

// What the logging callback saw: per frame, the vehicle set at its start and the values
// reported inside it.
struct SeenFrame {
    FrameValues set;
    std::vector<std::pair<std::string, double>> values;
    bool ended = false;
};
sim::Vehicle* gElmVehicle = nullptr;
std::vector<SeenFrame> gElmFrames;

int32_t ElmOnLogging(uint32_t flags, void* record) {
    if (flags == ObdiiEventCallbacks::kLoggingFrameStart) {
        // The frame's requests are sent after its start: change the vehicle now.
        const FrameValues v = ValuesOf(gElmFrames.size());
        gElmVehicle->SetRpm(v.rpm);
        gElmVehicle->SetSpeed(static_cast<int>(v.speed));
        gElmVehicle->SetCoolant(static_cast<int>(v.coolant));
        gElmFrames.push_back({v, {}, false});
    } else if (flags == ObdiiEventCallbacks::kLoggingFrameEnd) {
        if (!gElmFrames.empty()) gElmFrames.back().ended = true;
    } else if (flags == ObdiiEventCallbacks::kLoggingPidValue && !gElmFrames.empty()) {
        const ObdiiPidValue* value = static_cast<const ObdiiPidValue*>(record);
        gElmFrames.back().values.emplace_back(value->UniqueId.c_str(), value->EnglishValue);
    }
    return 0;
}

TEST(Elm32xScanEndToEnd, LoggedValuesFollowTheVehicleEveryFrame) {
    sim::PtyLink link;
    ASSERT_TRUE(link.Create());
    sim::Vehicle vehicle;
    sim::Elm327::Config config;
    config.identity = "ELM327 v1.5";
    config.protocol = 6;  // ISO 15765 11-bit 500 kbit/s
    sim::Elm327 elm(&link, &vehicle, config);
    elm.Start();

    ObdiiLibraryContext context;
    ASSERT_NE(nullptr, context.GetParameterSet());
    ASSERT_EQ(kObdiiSuccess,
              context.GetOptions()->SetOptionValue(ObdiiOptions::kWorkerTimeout, 10));
    std::unique_ptr<ObdiiInterfaceElm32x> driver(new ObdiiInterfaceElm32x(
        BaseString("ELM"), CreateSerialDataPort(BaseString(link.DevicePath().c_str()))));
    driver->SetContext(&context);
    ASSERT_EQ(kObdiiSuccess, driver->OpenConnection(kProtocolObdiiIso15765_11Bit500));
    context.SetInterface(driver.get());

    ObdiiParameterSet* set = context.GetParameterSet();
    set->AddParameter(new LinearPid(&context, "SAE.RPM", 0x0C, 16, 0.25, 0.0));
    set->AddParameter(new LinearPid(&context, "SAE.VSS", 0x0D, 8, 1.0, 0.0));
    set->AddParameter(new LinearPid(&context, "SAE.ECT", 0x05, 8, 1.0, -40.0));

    // Normal validation: the bitmaps of both ECUs, then each PID asked for.
    for (uint32_t i = 0; i < set->GetCount(); ++i) {
        ObdiiPid* pid = set->GetAt(i);
        SCOPED_TRACE(pid->GetUniqueId().c_str());
        pid->SetValidationMode(ObdiiPid::kValidationNormal);
        ASSERT_EQ(kObdiiSuccess, pid->PrimaryValidate());
        ASSERT_EQ(1u, pid->GetValidEcuCount());
        EXPECT_EQ(kEngineEcu, pid->GetValidEcuAddress(0));
    }

    gElmVehicle = &vehicle;
    gElmFrames.clear();
    SetObdiiCallback(*context.GetEventCallbacks(), ObdiiEventCallbacks::kNotifyLogging,
                     &ElmOnLogging);
    context.SetScanMode(CreateObdiiScanMode(&context, ObdiiScanMode::kLoggingModeSinglePid));
    StringArray ids;
    for (const char* id : {"SAE.RPM", "SAE.VSS", "SAE.ECT"}) ids.Add(BaseString(id));
    ASSERT_EQ(kObdiiSuccess, context.GetScanMode()->Start(ids));
    elm.ClearCommands();
    // Bounded by time, not by steps: a step that finds no answer yet returns at once.
    Stopwatch bound;
    bound.Start();
    while (bound.ElapsedMs() < 60000) {
        if (gElmFrames.size() > kElmFrames ||
            (gElmFrames.size() == kElmFrames && gElmFrames.back().ended))
            break;
        context.GetScanMode()->Worker();
    }
    ASSERT_GE(gElmFrames.size(), kElmFrames);
    EXPECT_EQ(kObdiiSuccess, context.GetScanMode()->Stop());

    for (size_t k = 0; k < kElmFrames; ++k) {
        SCOPED_TRACE(k);
        const SeenFrame& frame = gElmFrames[k];
        EXPECT_TRUE(frame.ended);
        ASSERT_EQ(3u, frame.values.size());
        EXPECT_EQ("SAE.RPM", frame.values[0].first);
        EXPECT_EQ(frame.set.rpm, frame.values[0].second);
        EXPECT_EQ("SAE.VSS", frame.values[1].first);
        EXPECT_EQ(frame.set.speed, frame.values[1].second);
        EXPECT_EQ("SAE.ECT", frame.values[2].first);
        EXPECT_EQ(frame.set.coolant, frame.values[2].second);
    }
    // One request per PID per frame, each with the count of valid ECUs as its answer digit.
    size_t requests = 0;
    for (const std::string& line : elm.HeardLines()) {
        if (line == "010C1" || line == "010D1" || line == "01051") ++requests;
    }
    EXPECT_GE(requests, 3 * kElmFrames);
    EXPECT_LE(requests, 3 * kElmFrames + 3);

    context.SetScanMode(nullptr);
    context.SetInterface(nullptr);
    driver->CloseConnection();
    driver.reset();
    elm.Stop();
    gElmVehicle = nullptr;
}

}  // namespace
