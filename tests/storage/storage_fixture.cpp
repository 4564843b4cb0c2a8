/*
 * Gives the storage tests a temporary folder, raw file reads and small SQL helpers over the
 * database wrapper. TempFolder owns its directory from construction to destruction, so whatever
 * uses files in it should be declared after it. The query helpers turn results into plain strings
 * that tests can compare directly.
 */
#include "tests/storage/storage_fixture.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace storagetest {

TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/orv-storage-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (mkdtemp(buffer.data()) == nullptr) std::abort();
    path_ = buffer.data();
}

TempFolder::~TempFolder() {
    // With an error code passed in, a failed removal is dropped and does not throw out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string KeyTextFor(int keyType, const char* passPhrase) {
    return PSqlDatabase::MakeKeyText(keyType, passPhrase).c_str();
}

std::vector<std::string> QueryRows(PSqlDatabase& db, const char* sql) {
    std::vector<std::string> rows;
    PSqlResultSet rs = db.ExecuteQuery(sql);
    while (rs.NextRow()) {
        std::string row;
        for (int i = 0; i < rs.GetColumnCount(); ++i) {
            if (i > 0) row += "|";
            row += rs.GetString(i, "NULL").c_str();
        }
        rows.push_back(row);
    }
    return rows;
}

std::string IntegrityCheck(PSqlDatabase& db) {
    PSqlResultSet rs = db.ExecuteQuery("PRAGMA integrity_check;");
    // SQLite answers "ok" for a sound database; no row at all gives an empty string.
    return rs.NextRow() ? rs.GetString(0).c_str() : "";
}

void CreateSampleTable(PSqlDatabase& db, int count) {
    db.ExecuteUpdate("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, payload TEXT);"
                     "CREATE INDEX t_name ON t(name);");
    PSqlStatement insert = db.PrepareStatement("INSERT INTO t(id, name, payload) VALUES(?, ?, ?);");
    // One transaction covers all rows, which spares a commit for each insert.
    db.Begin(1);
    for (int i = 1; i <= count; ++i) {
        insert.BindInt(1, i);
        insert.BindString(2, BaseString::Formatted("Z\xC3\xBCndung %d", i));
        std::string payload;
        // Row lengths vary from one to seven pieces: row 6 gets payload-186 to payload-192, row 7
        // only payload-217.
        for (int k = 0; k < 1 + i % 7; ++k)
            payload += "payload-" + std::to_string(i * 31 + k) + ";";
        insert.BindString(3, payload.c_str());
        insert.ExecuteUpdate();
    }
    db.Commit();
}

}  // namespace storagetest
