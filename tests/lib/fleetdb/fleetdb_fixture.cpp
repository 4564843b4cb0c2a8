/*
 * Gives a test its own temporary folder, points the home and XDG variables into it, and gathers
 * the error sink's lines in one global list behind a mutex. SetUp has to run before Path gives a
 * usable name; TearDown undoes it by detaching the sink, restoring the environment and deleting
 * the folder. The raw helpers reach the database file through a PSqlDatabase of their own instead
 * of FleetDatabase, so a test can check or alter what is really stored.
 */
#include "tests/lib/fleetdb/fleetdb_fixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "storage/pass_phrases.h"

namespace fleettest {
namespace {

std::mutex g_sinkLock;
std::vector<std::string> g_sinkLines;

void CollectSinkLine(const char* line) {
    std::lock_guard<std::mutex> hold(g_sinkLock);
    g_sinkLines.push_back(line);
}

const char* const kEnvironment[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};

}  // namespace

std::vector<std::string> SinkLines() {
    std::lock_guard<std::mutex> hold(g_sinkLock);
    return g_sinkLines;
}

void ClearSinkLines() {
    std::lock_guard<std::mutex> hold(g_sinkLock);
    g_sinkLines.clear();
}

void FleetTest::SetUp() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/orv-fleetdb-XXXXXX";
    // mkdtemp overwrites the six X's in place, so it needs a writable, zero-terminated copy of the
    // pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    ASSERT_NE(nullptr, mkdtemp(buffer.data()));
    folder_ = buffer.data();
    database_ = Path("fleet.vdb");
    for (const char* name : kEnvironment) {
        const char* value = std::getenv(name);
        // A variable that was not set is left out of saved_; TearDown unsets all three names
        // first, so such a variable ends up unset again.
        if (value != nullptr) saved_.emplace_back(name, value);
    }
    setenv("HOME", folder_.c_str(), 1);
    setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    ClearSinkLines();
    SetFleetDatabaseErrorSink(CollectSinkLine);
}

void FleetTest::TearDown() {
    SetFleetDatabaseErrorSink(nullptr);
    for (const char* name : kEnvironment) unsetenv(name);
    for (const auto& entry : saved_) setenv(entry.first.c_str(), entry.second.c_str(), 1);
    // With an error_code, remove_all reports a failure there instead of throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void FleetTest::OpenRaw(PSqlDatabase& db, const std::string& path) {
    db.Open(path.c_str(), 0x02 | 0x04, PSqlDatabase::kEncryptionAny, GetFleetDatabasePassPhrase());
}

std::vector<std::string> FleetTest::Rows(PSqlDatabase& db, const std::string& sql) {
    std::vector<std::string> rows;
    PSqlResultSet rs = db.ExecuteQuery(sql.c_str());
    while (rs.NextRow()) {
        std::string row;
        for (int i = 0; i < rs.GetColumnCount(); ++i) {
            if (i > 0) row += "|";
            // The fallback text keeps a null column apart from an empty string: null and '' side
            // by side give "NULL|".
            row += rs.GetString(i, "NULL").c_str();
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> FleetTest::RowsOf(const std::string& path, const std::string& sql) {
    PSqlDatabase db;
    OpenRaw(db, path);
    return Rows(db, sql);
}

void FleetTest::Execute(const std::string& path, const std::string& sql) {
    PSqlDatabase db;
    OpenRaw(db, path);
    db.ExecuteUpdate(sql.c_str());
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

bool PathExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::vector<uint8_t> PatternBytes(size_t count, uint32_t seed) {
    std::vector<uint8_t> bytes(count);
    uint32_t state = seed;
    for (size_t i = 0; i < count; ++i) {
        // The state advances at the forced zeros too (i = 0, 97, 194, ...), and the top byte of
        // each state becomes the data, so equal seeds give equal bytes.
        state = state * 1664525u + 1013904223u;
        bytes[i] = (i % 97 == 0) ? 0 : static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

}  // namespace fleettest
