/*
 * Moves logs between files and the fleet database and lists what the database holds. Record
 * details are read by key through one guarded helper, and text crosses to and from the database as
 * UTF-8. An import checks the file as a log first, then copies its raw bytes through memory into a
 * new record; an export goes from the record's stream to a replaced file. Renames and deletes go
 * to the database first, and the log file manager hears of them only once they are accepted, so
 * that the current log stays in step with its record.
 */
#include "logging/core/stored_log_records.h"

#include <cstdio>
#include <memory>

#include <wx/intl.h>

#include "app/core/log_file.h"
#include "app/core/obdii_messages.h"
#include "app/core/status_scope.h"
#include "base/byte_stream.h"
#include "base/safe_file_writer.h"
#include "lib/fleetdb/fleetdb.h"
#include "logging/core/log_file_manager.h"
#include "session/core/vehicle_manager_rules.h"
#include "storage/log_format_v40.h"

namespace {

constexpr double kBytesPerMegabyte = 1048576.0;
constexpr int32_t kRecordsProgressRange = 100;

BaseString RecordsToBase(const wxString& text) { return BaseString(text.utf8_str().data()); }
wxString RecordsFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }

// A negative key names no vehicle; the database stores that as its unsigned form.
uint32_t RowKey(int32_t key) { return static_cast<uint32_t>(key); }

struct StoredLogInfo {
    uint32_t vehicle = 0;
    BaseString name;
    uint64_t time = 0;
    BaseString comment;
    uint64_t size = 0;
};

// The key is tested before the cast, as -1 would otherwise ask for row 4294967295. Callers may
// therefore pass a null database or a key of -1 and just get false.
bool ReadInfo(FleetDatabase* fleet, int32_t key, StoredLogInfo& info) {
    return fleet != nullptr && key >= 0 &&
           fleet->GetLogFileInfo(RowKey(key), info.vehicle, info.name, info.time, info.comment,
                                 info.size) == kFleetOk;
}

// The last whole percent the import reported, apart from the manager's own.
int gLastImportPercent = 0;

int ImportProgressCallback(double percent, void* user) {
    auto* scope = static_cast<StatusScope*>(user);
    const int whole = static_cast<int>(percent);
    // Calls with 12.3 and 12.9 both give 12 and update the status once. The cancel state is still
    // looked at on each call, so a cancel does not wait for the next whole percent.
    if (whole != gLastImportPercent) {
        gLastImportPercent = whole;
        if (scope != nullptr) scope->SetProgress(whole, kRecordsProgressRange);
    }
    return scope != nullptr && scope->IsCancelled() ? 0 : 1;
}

// The console line carries the code, the box does not.
void ReportImportFailure(LogFilePrompts& prompts, const char* line, const char* text, int code,
                         const wxString& path) {
    // The line must hold one %u for the code, while the text is shown without formatting. Both
    // arrive as untranslated ids and are looked up here.
    PrintErrorMessage(wxGetTranslation(line), static_cast<unsigned>(code));
    prompts.ShowError(wxGetTranslation(text), path);
}

}  // namespace

StoredLogHost::~StoredLogHost() = default;

wxString StoredLogListing::CountText() const {
    return wxString::Format(wxGetTranslation("%u log files"), static_cast<unsigned>(keyCount));
}

wxString StoredLogListing::SizeText() const { return FormatMegabytes(totalBytes); }

wxString FormatMegabytes(uint64_t bytes) {
    return wxString::Format("%.2f MB", static_cast<double>(bytes) / kBytesPerMegabyte);
}

StoredLogListing ListStoredLogs(FleetDatabase* fleet, StoredLogFilter filter, int32_t vehicleKey) {
    StoredLogListing listing;
    if (fleet == nullptr) return listing;
    IntArray keys;
    int result = kFleetOk;
    if (filter == StoredLogFilter::kAllVehicles) {
        result = fleet->GetLogFileKeyList(keys);
    } else if (vehicleKey >= 0) {
        // A negative vehicle runs no query: result stays kFleetOk with no keys, which gives an
        // empty listing.
        result = fleet->GetVehicleLogFileKeyList(RowKey(vehicleKey), keys);
    }
    if (result != kFleetOk) return listing;
    listing.keyCount = keys.Count();
    for (uint32_t i = 0; i < keys.Count(); ++i) {
        const int32_t key = *keys.ItemPtr(i);
        StoredLogInfo info;
        // An unreadable record loses its row and its bytes but stays in the count: 3 keys with one
        // unreadable give keyCount 3, two rows and the total size of those two.
        if (!ReadInfo(fleet, key, info)) continue;
        StoredLogRow row;
        row.key = key;
        row.name = RecordsFromBase(info.name);
        // The cast undoes the unsigned form: 4294967295, stored for a log without a vehicle,
        // becomes -1 again.
        row.vehicle = DescribeVehicle(*fleet, static_cast<int32_t>(info.vehicle));
        row.time = LogFile::FormatStartTimeOf(info.time);
        row.size = FormatMegabytes(info.size);
        listing.rows.push_back(row);
        listing.totalBytes += info.size;
    }
    return listing;
}

wxString StoredLogComment(FleetDatabase* fleet, int32_t key) {
    StoredLogInfo info;
    return ReadInfo(fleet, key, info) ? RecordsFromBase(info.comment) : wxString();
}

bool StoredLogName(FleetDatabase* fleet, int32_t key, wxString& name) {
    StoredLogInfo info;
    if (!ReadInfo(fleet, key, info)) return false;
    name = RecordsFromBase(info.name);
    return true;
}

// ---- Import ----

bool ImportStoredLog(StoredLogHost& host, wxWindow* parent) {
    wxString path, name;
    if (host.GetLogFileManager().ChooseLogFile(path, name, false, parent) != kLogDialogOk) {
        return false;
    }
    const int32_t vehicle = host.Prompts().ChooseVehicle(
        wxGetTranslation("Do you want to associate this log file with a vehicle?"));
    return ImportLogFileToDatabase(host.GetFleetDatabase(), host.Prompts(), path, name, vehicle) ==
           kFleetOk;
}

int ImportLogFileToDatabase(FleetDatabase* fleet, LogFilePrompts& prompts, const wxString& path,
                            const wxString& name, int32_t vehicleKey) {
    StatusScope scope(wxString::Format(wxGetTranslation("Importing Log File: %s"), path),
                      kRecordsProgressRange, 0, true);
    FileStream file;
    int error = file.Open(RecordsToBase(path), kStreamRead, kStreamOpenExisting);
    if (error != kStreamOk) {
        ReportImportFailure(prompts, wxTRANSLATE("Error opening log file for import! Error %u."),
                            wxTRANSLATE("Error opening log file for import!"), error, path);
        return error;
    }
    uint64_t time = 0;
    BaseString comment;
    int64_t size = 0;
    {
        // A document of its own: the library's one document is the current log.
        LogFileFormatV4 check;
        error = check.Read(&file, "", &ImportProgressCallback, &scope);
        if (error != kLogOk) {
            ReportImportFailure(prompts, wxTRANSLATE("Error importing log file! Error %u."),
                                wxTRANSLATE("Error importing log file!"), error, path);
            return error;
        }
        // The start time and comment are taken here because the bytes are copied below without
        // being parsed, and the document ends with this block.
        time = check.GetStartTime();
        comment = check.GetComment();
        // A failure here is not reported on the spot: it makes the copy steps below skip
        // themselves and ends in their shared report.
        error = file.GetSize(size);
    }
    MemoryStream data;
    if (error == kStreamOk) error = data.Open(BaseString(), kStreamRead | kStreamWrite, 2);
    // The check has read from this same stream, so the position must go back to 0; a copy from
    // further on would lack the start of the file while size still counts all of it.
    if (error == kStreamOk) error = file.Seek(0, kSeekBegin);
    if (error == kStreamOk) error = file.CopyTo(data);
    file.Close();
    if (error != kStreamOk) {
        ReportImportFailure(prompts, wxTRANSLATE("Error importing log file data! Error %u."),
                            wxTRANSLATE("Error importing log file data!"), error, path);
        return error;
    }
    uint32_t key = 0;
    // A null database is noticed only here, after the file has passed its check, and goes through
    // the same report as a refused record.
    error = fleet == nullptr
                ? kFleetNotOpen
                : fleet->AddLogFile(key, RowKey(vehicleKey), RecordsToBase(name), time, comment,
                                    static_cast<uint64_t>(size), data.GetData());
    if (error != kFleetOk) {
        ReportImportFailure(prompts, wxTRANSLATE("Error importing log file to database! Error %u."),
                            wxTRANSLATE("Error importing log file to database!"), error, path);
        return error;
    }
    PrintInfoMessage("%s", wxGetTranslation("Log file imported successfully."));
    return kFleetOk;
}

// ---- Export ----

bool ExportStoredLog(StoredLogHost& host, int32_t key, wxWindow* parent) {
    FleetDatabase* fleet = host.GetFleetDatabase();
    wxString name;
    if (!StoredLogName(fleet, key, name)) return false;
    MemoryStream* raw = nullptr;
    // The database cannot be null here, as StoredLogName has already returned false without one.
    const int error = fleet->GetLogFileData(RowKey(key), raw);
    // Ownership of the stream is taken before error is tested, so that each return below frees it.
    std::unique_ptr<MemoryStream> data(raw);
    if (error != kFleetOk || data == nullptr) return false;
    wxString path;
    if (host.GetLogFileManager().ChooseLogFile(path, name, true, parent) != kLogDialogOk) {
        return false;
    }
    return ExportLogDataToFile(*data, path);
}

bool ExportLogDataToFile(ByteStream& data, const wxString& path) {
    PrintInfoMessage(wxGetTranslation("Exporting log file: %s"), path);
    const int error = ReplaceFile(RecordsToBase(path).c_str(), kStreamCreateFailed,
                                  [&](SafeFileWriter& file) { return data.CopyTo(file.Stream()); });
    if (error != kStreamOk) {
        PrintErrorMessage("%s", wxGetTranslation("Log file export failed!"));
        return false;
    }
    PrintInfoMessage("%s", wxGetTranslation("Log file export completed."));
    return true;
}

// ---- Rename and delete ----

bool RenameStoredLog(StoredLogHost& host, int32_t key, const wxString& newName) {
    FleetDatabase* fleet = host.GetFleetDatabase();
    if (newName.empty() || fleet == nullptr || key < 0) return false;
    // A refused rename returns before the manager is told, so that the current log does not take a
    // name its record lacks.
    if (fleet->RenameLogFile(RowKey(key), RecordsToBase(newName)) != kFleetOk) return false;
    host.GetLogFileManager().RecordRenamed(key, newName);
    return true;
}

void DeleteStoredLogs(StoredLogHost& host, const std::vector<int32_t>& keys) {
    FleetDatabase* fleet = host.GetFleetDatabase();
    const unsigned count = static_cast<unsigned>(keys.size());
    PrintInfoMessage(wxGetTranslation("Deleting %u log files from the database..."), count);
    if (fleet != nullptr) {
        for (int32_t key : keys) {
            // A refused delete is passed over and the loop goes on. Telling the manager of it
            // would untie the current log from a record that still exists.
            if (fleet->DeleteLogFile(RowKey(key)) == kFleetOk) {
                host.GetLogFileManager().RecordDeleted(key);
            }
        }
    }
    PrintInfoMessage(wxGetTranslation("%u log files deleted."), count);
}
