// The program's four definition databases, as the shell loads them, for the facade tests that
// need a selected vehicle.
#ifndef ORV_TESTS_ENGINE_PROGRAM_DATABASES_H
#define ORV_TESTS_ENGINE_PROGRAM_DATABASES_H

#include <string>

#include "engine/obdii_internal_api.h"
#include "engine/obdii_vehicle.h"
#include "storage/pass_phrases.h"

// Loads the databases and selects the generic vehicle: 0, or the first failure.
inline ObdiiResultCode SelectGenericVehicle(ObdiiInternalAPI* api) {
    const BaseString pass = GetDefinitionDatabasePassPhrase();
    for (const char* name : {"pobdii.000", "pobdii.001", "pobdii.002", "pobdii.003"}) {
        const std::string path = std::string(ORV_DATA_DIR) + "/" + name;
        const ObdiiResultCode result = api->LoadDatabase(path.c_str(), pass.c_str());
        if (result != kObdiiSuccess) return result;
    }
    return api->SelectVehicle("", "", "", "", "", ObdiiVehicle::kFlagGenericObdii);
}

#endif
