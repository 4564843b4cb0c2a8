// The logs kept in the fleet database as the log manager dialog works on them: the listing by
// vehicle with its count and size texts, and the import, export, rename and delete of records.
// No window: the user's answers come through LogFilePrompts and the host, so that all of it
// runs without a display. GUI thread.
#ifndef ORV_LOGGING_CORE_STORED_LOG_RECORDS_H
#define ORV_LOGGING_CORE_STORED_LOG_RECORDS_H

#include <cstdint>
#include <vector>

#include <wx/string.h>

class ByteStream;
class FleetDatabase;
class LogFileManager;
class LogFilePrompts;
class wxWindow;

enum class StoredLogFilter { kCurrentVehicle, kAllVehicles, kSpecificVehicle };

// One listed record: its key and the texts of the four columns.
struct StoredLogRow {
    int32_t key = -1;
    wxString name;
    wxString vehicle;
    wxString time;
    wxString size;
};

struct StoredLogListing {
    std::vector<StoredLogRow> rows;
    // The keys the query gave, also those whose information could not be read.
    uint32_t keyCount = 0;
    uint64_t totalBytes = 0;

    wxString CountText() const;  // "%u log files"
    wxString SizeText() const;   // "%.2f MB"
};

// The records of the filter: the vehicle's for kCurrentVehicle and kSpecificVehicle (the
// selected vehicle or the one chosen in the dialog), every record for kAllVehicles, in the
// database's order. A failing query or no database lists nothing.
StoredLogListing ListStoredLogs(FleetDatabase* fleet, StoredLogFilter filter, int32_t vehicleKey);

// bytes / 1048576 as "%.2f MB".
wxString FormatMegabytes(uint64_t bytes);

// The record's comment; empty when it cannot be read.
wxString StoredLogComment(FleetDatabase* fleet, int32_t key);
// The record's name; false when it cannot be read.
bool StoredLogName(FleetDatabase* fleet, int32_t key, wxString& name);

// What the record operations need of the program.
class StoredLogHost {
public:
    virtual ~StoredLogHost();
    virtual FleetDatabase* GetFleetDatabase() = 0;
    // Its file chooser for import and export; it learns of renamed records.
    virtual LogFileManager& GetLogFileManager() = 0;
    // ShowError over the main frame and the vehicle chooser.
    virtual LogFilePrompts& Prompts() = 0;
};

// The file chooser over parent, the vehicle question, then ImportLogFileToDatabase; true when
// a record was added.
bool ImportStoredLog(StoredLogHost& host, wxWindow* parent);
// Stores the file's bytes unchanged as a new record named name, with the start time and
// comment the file holds, after checking it on a log document of its own (the current log is
// not touched). Each failure: a console line with the code and an error box with the path as
// caption. The result of the failing step (0 on success).
int ImportLogFileToDatabase(FleetDatabase* fleet, LogFilePrompts& prompts, const wxString& path,
                            const wxString& name, int32_t vehicleKey);

// The record's data, the file chooser over parent (the record's name proposed), then
// ExportLogDataToFile; nothing at all when the record or its data cannot be read.
bool ExportStoredLog(StoredLogHost& host, int32_t key, wxWindow* parent);
// Writes all of data into a temporary file beside path and renames it over path once every
// byte is written and the file closed; a failure leaves the old file and no temporary file.
// Reports on the console only.
bool ExportLogDataToFile(ByteStream& data, const wxString& path);

// An empty name changes nothing. Otherwise the record is renamed (a refusal is not reported)
// and, when the current log came from it, the current log too. True when the record was
// renamed.
bool RenameStoredLog(StoredLogHost& host, int32_t key, const wxString& newName);

// "Deleting %u log files from the database...", the deletes (refusals not reported), then
// "%u log files deleted." with the same number. When the current log came from a deleted
// record, the log-file manager lets go of it.
void DeleteStoredLogs(StoredLogHost& host, const std::vector<int32_t>& keys);

#endif
