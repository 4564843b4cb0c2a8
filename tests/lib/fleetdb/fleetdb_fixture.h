// Shared helpers of the fleet database tests: a private home folder, the error-sink lines,
// raw access to a file with the fleet pass phrase, and file bytes.
#ifndef ORV_TESTS_LIB_FLEETDB_FLEETDB_FIXTURE_H
#define ORV_TESTS_LIB_FLEETDB_FLEETDB_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lib/fleetdb/fleetdb.h"
#include "storage/psql.h"

namespace fleettest {

// Every line the error sink received since the last Clear; safe from any thread.
std::vector<std::string> SinkLines();
void ClearSinkLines();

// HOME and XDG_DATA_HOME point into a fresh folder for the test, which is removed afterwards.
class FleetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    // Opens a file with the fleet pass phrase (creating it), as another program would.
    static void OpenRaw(PSqlDatabase& db, const std::string& path);
    // Every row of a query as "col|col|..." (NULL for null).
    static std::vector<std::string> Rows(PSqlDatabase& db, const std::string& sql);
    std::vector<std::string> RowsOf(const std::string& path, const std::string& sql);
    void Execute(const std::string& path, const std::string& sql);

    std::string folder_;
    std::string database_;  // Path("fleet.vdb")

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

std::vector<uint8_t> ReadBytes(const std::string& path);
bool PathExists(const std::string& path);
// Deterministic bytes, zeros included.
std::vector<uint8_t> PatternBytes(size_t count, uint32_t seed);

}  // namespace fleettest

#endif
