// What the tests of the engine facade against the simulated ELM327 share: the simulator on a
// pseudo-terminal or a 127.0.0.1 TCP port, the program's definition databases, the connection
// options the shell sets, and recorders of the connection-state and validation callbacks.
// Header only: every test program of this folder links the fixtures, and only the facade's
// tests link the storage and script libraries.
#ifndef ORV_TESTS_SCRIPT_FACADE_SIM_SUPPORT_H
#define ORV_TESTS_SCRIPT_FACADE_SIM_SUPPORT_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/obdii_internal_api.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_vehicle.h"
#include "storage/pass_phrases.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"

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

    bool Start(Transport transport, int protocol = 6) {
        sim::Elm327::Config config;
        config.identity = "ELM327 v1.5";
        config.protocol = protocol;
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

inline void ResetRecorders() {
    gStates.clear();
    gStateHook = nullptr;
    gProgress.clear();
    gProgressAnswer = 1;
}

}  // namespace facade_sim

#endif  // ORV_TESTS_SCRIPT_FACADE_SIM_SUPPORT_H
