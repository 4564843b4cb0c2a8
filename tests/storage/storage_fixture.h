// Shared helpers of the storage tests: a temporary folder, file bytes, rows.
#ifndef ORV_TESTS_STORAGE_STORAGE_FIXTURE_H
#define ORV_TESTS_STORAGE_STORAGE_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include "storage/psql.h"

namespace storagetest {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string Path(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::vector<uint8_t> ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);
std::string KeyTextFor(int keyType, const char* passPhrase);

// Every row of a query as "col|col|..." lines, read through the wrapper.
std::vector<std::string> QueryRows(PSqlDatabase& db, const char* sql);
std::string IntegrityCheck(PSqlDatabase& db);

// A table t(id INTEGER PRIMARY KEY, name TEXT, payload TEXT) with count rows whose texts
// span several pages.
void CreateSampleTable(PSqlDatabase& db, int count);

}  // namespace storagetest

#endif
