// Helpers of the stored-log and data-import tests: the UTC time zone for a test's lifetime,
// vehicles and log records in a fleet database, and the worker's connection state and queue.
#ifndef ORV_TESTS_LOGGING_CORE_STORED_LOGS_FIXTURE_H
#define ORV_TESTS_LOGGING_CORE_STORED_LOGS_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

class FleetDatabase;

namespace logfiletest {

// TZ=UTC until the object ends (then the old value, or none).
class ScopedUtcTimeZone {
public:
    ScopedUtcTimeZone();
    ~ScopedUtcTimeZone();
    ScopedUtcTimeZone(const ScopedUtcTimeZone&) = delete;
    ScopedUtcTimeZone& operator=(const ScopedUtcTimeZone&) = delete;

private:
    bool hadTz_ = false;
    std::string oldTz_;
};

// A vehicle "year make Model Sedan" of owner; its key.
int32_t AddNamedVehicle(FleetDatabase& fleet, const char* year, const char* make,
                        const char* owner);
// A record holding bytes; its key.
int32_t AddStoredLog(FleetDatabase& fleet, int32_t vehicle, const char* name, uint64_t time,
                     const std::string& bytes, const char* comment = "");

// The worker's connection state as the data-import check reads it.
void SetWorkerConnection(bool connected, const char* port, const char* auxPort);
// Takes the queued commands: "close", "import <type> <port>" or "other" each.
std::vector<std::string> TakeQueuedImportCommands();

}  // namespace logfiletest

#endif
