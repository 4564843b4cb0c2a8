// What the tests of the engine facade against the simulated ELM327 share: the simulator on a
// pseudo-terminal or a 127.0.0.1 TCP port, the program's definition databases, the connection
// options the shell sets, and recorders of the connection-state and validation callbacks.
// Header only: every test program of this folder links the fixtures, and only the facade's
// tests link the storage and script libraries.
#ifndef ORV_TESTS_SCRIPT_FACADE_SIM_SUPPORT_H
#define ORV_TESTS_SCRIPT_FACADE_SIM_SUPPORT_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/clock.h"
#include "engine/obdii_internal_api.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_pid.h"
#include "engine/obdii_scan_mode.h"
#include "engine/obdii_vehicle.h"
#include "storage/pass_phrases.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"
#include "tests/sim/sim_vehicle.h"

namespace facade_sim {

enum class Transport { kPty, kTcp };

inline const char* TransportName(Transport transport) {
    return transport == Transport::kPty ? "Pty" : "Tcp";
}

// A v1.5 ELM327 on 11-bit CAN at 500 kbit/s, on one transport, answering from its vehicle.
struct SimulatedAdaptor {
    sim::Vehicle vehicle;
    std::unique_ptr<sim::Link> link;
    std::unique_ptr<sim::Elm327> elm;
    std::string port;  // the port name for OpenConnection

    // later_ecu_ms: the second ECU answers this much after the first.
    bool Start(Transport transport, int protocol = 6, int later_ecu_ms = 0) {
        sim::Elm327::Config config;
        config.identity = "ELM327 v1.5";
        config.protocol = protocol;
        config.later_ecu_ms = later_ecu_ms;
        if (transport == Transport::kPty) {
            auto pty = std::make_unique<sim::PtyLink>();
            if (!pty->Create()) return false;
            port = pty->DevicePath();
            link = std::move(pty);
        } else {
            auto tcp = std::make_unique<sim::TcpLink>();
            if (!tcp->Listen()) return false;
            port = "tcp://127.0.0.1:" + std::to_string(tcp->Port());
            link = std::move(tcp);
        }
        elm = std::make_unique<sim::Elm327>(link.get(), &vehicle, config);
        elm->Start();
        return true;
    }

    ~SimulatedAdaptor() {
        if (elm) elm->Stop();
    }
};

// The program's definition databases, from the build's data folder.
inline ObdiiResultCode LoadDefinitionDatabases(ObdiiInternalAPI* api) {
    ObdiiResultCode result = api->UnloadDatabases();
    const BaseString passPhrase = GetDefinitionDatabasePassPhrase();
    for (const char* name : {"pobdii.000", "pobdii.001", "pobdii.002", "pobdii.003"}) {
        const std::string path = std::string(ORV_DATA_DIR) + "/" + name;
        if (result == kObdiiSuccess) result = api->LoadDatabase(path.c_str(), passPhrase.c_str());
    }
    return result;
}

// The options the shell sets before every connection, at its defaults.
inline ObdiiResultCode SetConnectionOptions(ObdiiInternalAPI* api) {
    const std::pair<uint32_t, double> options[] = {
        {ObdiiOptions::kKeepAliveInterval, 2500},
        {ObdiiOptions::kT16DestinationAddress, 34},
        {ObdiiOptions::kPriority2FrameWaitCount, 10},
        {ObdiiOptions::kPriority3FrameWaitCount, 5},
        {ObdiiOptions::kPrimaryEcuAddress, 0},
        {ObdiiOptions::kResponseTimeout, 300},
        {ObdiiOptions::kDisableMode09, 0},
        {ObdiiOptions::kWorkerTimeout, 10},
    };
    for (const auto& option : options) {
        const ObdiiResultCode result = api->SetOption(option.first, option.second);
        if (result != kObdiiSuccess) return result;
    }
    return kObdiiSuccess;
}

inline ObdiiResultCode SelectGenericVehicle(ObdiiInternalAPI* api) {
    return api->SelectVehicle("", "", "", "", "", ObdiiVehicle::kFlagGenericObdii);
}

inline ObdiiConnectionInfo ElmConnection(const std::string& port) {
    ObdiiConnectionInfo connection;
    connection.InterfaceType = "ELM";
    connection.InterfaceName = "ELM327";
    connection.PortName = port.c_str();
    connection.DiagnosticSystemId = "OBDII_GENERIC";
    return connection;
}

// Slot 7: every (changed mask, state) pair, answered by a hook (default: go on).
using StateList = std::vector<std::pair<uint32_t, uint32_t>>;
inline StateList gStates;
inline int32_t (*gStateHook)(uint32_t changed, uint32_t state) = nullptr;
inline int32_t OnConnectionState(uint32_t changed, uint32_t state) {
    gStates.emplace_back(changed, state);
    return gStateHook ? gStateHook(changed, state) : 1;
}

// Slot 3: every report, answered with gProgressAnswer.
struct ProgressReport {
    std::string uniqueId;
    double percent;
    void* user;
};
inline std::vector<ProgressReport> gProgress;
inline int32_t gProgressAnswer = 1;
inline int32_t OnValidationProgress(const BaseString* uniqueId, double percent, void* user) {
    gProgress.push_back({uniqueId ? uniqueId->c_str() : "", percent, user});
    return gProgressAnswer;
}

// Slot 1 while the whole-scan tests log engine speed and vehicle speed: before every frame the
// vehicle (gLoggedVehicle) takes that frame's values, and the values logged in it are kept.
struct FrameValues {
    double rpm;
    int speed;
};
inline FrameValues LoggedFrameValues(size_t k) {
    return {820.0 + 23.75 * static_cast<double>(k), static_cast<int>((k * 5) % 250)};
}
struct SeenFrame {
    FrameValues set;
    std::map<std::string, double> values;  // metric values by unique id
    bool ended = false;
};
inline sim::Vehicle* gLoggedVehicle = nullptr;
inline std::vector<SeenFrame> gFrames;
inline int32_t OnLogging(uint32_t flags, void* record) {
    if (flags == ObdiiEventCallbacks::kLoggingFrameStart) {
        const FrameValues v = LoggedFrameValues(gFrames.size());
        gLoggedVehicle->SetRpm(v.rpm);
        gLoggedVehicle->SetSpeed(v.speed);
        gFrames.push_back({v, {}, false});
    } else if (flags == ObdiiEventCallbacks::kLoggingFrameEnd) {
        if (!gFrames.empty()) gFrames.back().ended = true;
    } else if (flags == ObdiiEventCallbacks::kLoggingPidValue && !gFrames.empty()) {
        const ObdiiPidValue* value = static_cast<const ObdiiPidValue*>(record);
        gFrames.back().values[value->UniqueId.c_str()] = value->MetricValue;
    }
    return 0;
}

// Logs SAE.RPM and SAE.VSS until `count` frames are complete (at most a minute), then checks that
// every frame holds the two values the vehicle had.
inline void LogAndCheckFrames(ObdiiInternalAPI* api, size_t count) {
    gFrames.clear();
    StringArray ids;
    ids.Add(BaseString("SAE.RPM"));
    ids.Add(BaseString("SAE.VSS"));
    ASSERT_EQ(kObdiiSuccess, api->StartLogging(ObdiiScanMode::kLoggingModeSinglePid, ids));
    Stopwatch total;
    total.Start();
    while (total.ElapsedMs() < 60000 &&
           !(gFrames.size() > count || (gFrames.size() == count && gFrames.back().ended))) {
        api->ObdiiWorker();
    }
    ASSERT_EQ(kObdiiSuccess, api->StopLogging());
    ASSERT_GE(gFrames.size(), count);
    for (size_t k = 0; k < count; ++k) {
        SCOPED_TRACE(k);
        const SeenFrame& f = gFrames[k];
        EXPECT_TRUE(f.ended);
        ASSERT_EQ(2u, f.values.size());
        EXPECT_NEAR(f.set.rpm, f.values.at("SAE.RPM"), 1e-9);
        EXPECT_NEAR(static_cast<double>(f.set.speed), f.values.at("SAE.VSS"), 1e-9);
    }
}

inline void ResetRecorders() {
    gStates.clear();
    gStateHook = nullptr;
    gProgress.clear();
    gProgressAnswer = 1;
}

}  // namespace facade_sim

#endif  // ORV_TESTS_SCRIPT_FACADE_SIM_SUPPORT_H
