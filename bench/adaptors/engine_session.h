// What the whole-engine benchmarks share: the facade set up as the shell sets it up (the
// definition databases of the build tree, the generic vehicle, the logging options) and
// connected to the simulated ELM327 on a device or socket name.
#ifndef ORV_BENCH_ADAPTORS_ENGINE_SESSION_H
#define ORV_BENCH_ADAPTORS_ENGINE_SESSION_H

#include <string>
#include <utility>

#include "bench/adaptors/sim_process.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_internal_api.h"
#include "engine/obdii_vehicle.h"
#include "storage/pass_phrases.h"

namespace benchsim {

// Null when connected, otherwise what went wrong.
inline const char* OpenEngine(ObdiiInternalAPI* api, const std::string& port) {
    if (api->Initialize("EN") != kObdiiSuccess) return "no script engine";
    const BaseString pass = GetDefinitionDatabasePassPhrase();
    for (const char* name : {"pobdii.000", "pobdii.001", "pobdii.002", "pobdii.003"}) {
        // The build tree's data folder, beside bin/ as when installed.
        const std::string path = ProgramFolder() + "../share/orvanetessold/" + name;
        if (api->LoadDatabase(path.c_str(), pass.c_str()) != kObdiiSuccess) {
            return "the definition databases are missing";
        }
    }
    api->SelectVehicle("", "", "", "", "", ObdiiVehicle::kFlagGenericObdii);
    api->LoadParameterSet();
    const std::pair<uint32_t, double> options[] = {{ObdiiOptions::kKeepAliveInterval, 2500},
                                                   {ObdiiOptions::kPriority2FrameWaitCount, 10},
                                                   {ObdiiOptions::kPriority3FrameWaitCount, 5},
                                                   {ObdiiOptions::kResponseTimeout, 300},
                                                   {ObdiiOptions::kWorkerTimeout, 10}};
    for (const auto& option : options) api->SetOption(option.first, option.second);
    ObdiiConnectionInfo connection;
    connection.InterfaceType = "ELM";
    connection.InterfaceName = "ELM327";
    connection.PortName = port.c_str();
    connection.DiagnosticSystemId = "OBDII_GENERIC";
    if (api->OpenConnection(connection) != kObdiiSuccess) return "no connection";
    return nullptr;
}

}  // namespace benchsim

#endif  // ORV_BENCH_ADAPTORS_ENGINE_SESSION_H
