/*
 * Implements the helpers that open a fleet database file, add a vehicle to it and read single
 * columns back as text. The key returned when a vehicle is added is what the column readers take.
 */
#include "tests/session/core/fleet_file_fixture.h"

namespace sessiontest {

namespace {

// An error becomes a text of its own, so a failed read cannot be confused with an empty column.
std::string Text(int rc, const BaseString& value) {
    return rc == kFleetOk ? std::string(value.c_str()) : "<error " + std::to_string(rc) + ">";
}

}  // namespace

bool FleetFile::Open(FleetDatabase& db) const {
    return db.Open(path_.c_str(), kFleetOpenCreate) == kFleetOk;
}

int32_t AddFleetVehicle(FleetDatabase& db, const FleetVehicle& vehicle) {
    uint32_t key = 0;
    // The row comes first because the owner and VIN are set through the key it yields. The chain
    // stops at the first call that fails.
    if (db.AddVehicle(key, vehicle.obdiiKey, 1, vehicle.year, vehicle.make, vehicle.model,
                      vehicle.type) != kFleetOk ||
        db.SetOwnerName(key, vehicle.owner) != kFleetOk ||
        db.SetVin(key, vehicle.vin) != kFleetOk) {
        return -1;
    }
    return static_cast<int32_t>(key);
}

std::string StoredVin(FleetDatabase& db, int32_t key) {
    BaseString value;
    const int rc = db.GetVin(static_cast<uint32_t>(key), value);
    return Text(rc, value);
}

std::string StoredDefaultSystem(FleetDatabase& db, int32_t key) {
    BaseString value;
    const int rc = db.GetDefaultDiagnosticSystem(static_cast<uint32_t>(key), value);
    return Text(rc, value);
}

}  // namespace sessiontest
