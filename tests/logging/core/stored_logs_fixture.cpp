/*
 * Sets up the surroundings that log and import tests rely on: the process time zone, rows in a
 * fleet database, and the worker's shared session and command queue. The time zone goes back to
 * its former state when its object ends, while the session fields keep what was last written until
 * a test sets them again.
 */
#include "tests/logging/core/stored_logs_fixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "lib/fleetdb/fleetdb.h"
#include "session/core/vehicle_manager_rules.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/logging/core/log_file_manager_fixture.h"

namespace logfiletest {

ScopedUtcTimeZone::ScopedUtcTimeZone() {
    // The value is copied into a string, because the pointer from getenv may no longer be valid
    // after setenv.
    const char* tz = getenv("TZ");
    hadTz_ = tz != nullptr;
    if (hadTz_) oldTz_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
}

ScopedUtcTimeZone::~ScopedUtcTimeZone() {
    if (hadTz_) {
        // hadTz_ keeps an empty TZ apart from an unset one, which the C library may treat
        // differently.
        setenv("TZ", oldTz_.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

int32_t AddNamedVehicle(FleetDatabase& fleet, const char* year, const char* make,
                        const char* owner) {
    VehicleSettingsValues values;
    values.year = year;
    values.make = make;
    values.model = "Model";
    values.type = "Sedan";
    values.ownerName = owner;
    int32_t key = kNoVehicleKey;
    // EXPECT lets the test go on after a failed write, so the returned key may then still be
    // kNoVehicleKey.
    EXPECT_EQ(0, WriteVehicleSettings(fleet, key, true, values));
    return key;
}

int32_t AddStoredLog(FleetDatabase& fleet, int32_t vehicle, const char* name, uint64_t time,
                     const std::string& bytes, const char* comment) {
    uint32_t key = 0;
    EXPECT_EQ(0, fleet.AddLogFile(key, static_cast<uint32_t>(vehicle), BaseString(name), time,
                                  BaseString(comment), bytes.size(), bytes.data()));
    return static_cast<int32_t>(key);
}

void SetWorkerConnection(bool connected, const char* port, const char* auxPort) {
    // One lock spans the three writes, so a reader holding it cannot see a new port with an old
    // flag.
    ObdiiScopedLock lock;
    GetObdiiSession().Connected = connected;
    GetObdiiSession().ConnectedPortName = BaseString(port);
    GetObdiiSession().AuxInputPort = BaseString(auxPort);
}

std::vector<std::string> TakeQueuedImportCommands() {
    std::vector<std::string> out;
    for (const auto& command : apptest::TakeQueuedCommands()) {
        if (dynamic_cast<CloseConnectionCommandEvent*>(command.get()) != nullptr) {
            out.push_back("close");
        } else if (auto* import = dynamic_cast<DataImportCommandEvent*>(command.get())) {
            out.push_back("import " + Utf8(import->GetDeviceType()) + " " +
                          Utf8(import->GetDataPort()));
        } else {
            // Unexpected commands stay in the list, so a comparison of the whole list fails on
            // them.
            out.push_back("other");
        }
    }
    return out;
}

}  // namespace logfiletest
