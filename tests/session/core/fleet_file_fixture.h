// A fleet database file in a fresh temporary folder for the vehicle manager tests, and the
// vehicles written into it.
#ifndef ORV_TESTS_SESSION_CORE_FLEET_FILE_FIXTURE_H
#define ORV_TESTS_SESSION_CORE_FLEET_FILE_FIXTURE_H

#include <cstdint>
#include <string>

#include "lib/fleetdb/fleetdb.h"
#include "tests/storage/storage_fixture.h"

namespace sessiontest {

struct FleetVehicle {
    const char* year;
    const char* make;
    const char* model;
    const char* type;
    const char* owner = "";
    const char* vin = "";
    const char* obdiiKey = "";
};

// The folder lives as long as the object; Path() is the database file in it.
class FleetFile {
public:
    FleetFile() : path_(folder_.Path("fleet.vdb")) {}
    const std::string& Path() const { return path_; }
    // Opens (creating) the file in db; false on failure.
    bool Open(FleetDatabase& db) const;

private:
    storagetest::TempFolder folder_;
    std::string path_;
};

// Adds the vehicle (diagnostic type 1) with its owner and VIN; its key, -1 on failure.
int32_t AddFleetVehicle(FleetDatabase& db, const FleetVehicle& vehicle);

// A column of the row as text ("<error N>" when it cannot be read).
std::string StoredVin(FleetDatabase& db, int32_t key);
std::string StoredDefaultSystem(FleetDatabase& db, int32_t key);

}  // namespace sessiontest

#endif
