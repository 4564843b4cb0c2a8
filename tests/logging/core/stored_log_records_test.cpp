// The log manager's record operations on a real fleet database file: the listing by vehicle,
// import and export of .lgf files byte for byte, rename and delete.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/global_accessors.h"
#include "base/byte_stream.h"
#include "lib/fleetdb/fleetdb.h"
#include "logging/core/stored_log_records.h"
#include "session/core/vehicle_manager_rules.h"
#include "settings/core/global_settings.h"
#include "storage/log_file_api.h"
#include "storage/log_format_v40.h"
#include "tests/logging/core/log_file_manager_fixture.h"
#include "tests/logging/core/stored_logs_fixture.h"
#include "tests/storage/log_format_fixture.h"

namespace {

using logfiletest::DumpCurrentLog;
using logfiletest::FolderEntries;
using logfiletest::ReadFile;
using logfiletest::Utf8;

// The before and after dumps of a test use this same list, so that their strings can be compared.
const std::vector<std::string> kRecordsPids = {"SAE.RPM", "SAE.VSS"};
constexpr uint64_t kRecordsStart = 1700000000000ull;  // Nov 14 2023 22:13:20 UTC

// The fixture is itself the host that the record functions get as *this. It hands them a real
// database in a temporary folder, a log manager and scripted prompts, so a test sets the answers
// first, runs an operation, and then checks the database, the files and the questions asked.
class StoredLogRecordsTest : public ::testing::Test, public StoredLogHost {
protected:
    void SetUp() override {
        apptest::StartToolkit();
        // mkdtemp writes the final name into this buffer, so it has to be a writable array and not
        // a string literal.
        char pattern[] = "/tmp/stored_log_records.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
        settings_.Reset("test_settings");
        SetGlobalSettings(&settings_);
        logHost_ = std::make_unique<logfiletest::RecordingLogHost>();
        manager_ = std::make_unique<LogFileManager>();
        manager_->SetHost(logHost_.get());
        // The database lies in the same folder as the exported files, which is why "fleet.db"
        // appears in the folder listings the tests expect.
        ASSERT_EQ(0, fleet_.Open(BaseString(Path("fleet.db").c_str()),
                                 kFleetOpenCreate | kFleetOpenUpgrade));
        logHost_->fleet = &fleet_;
    }
    void TearDown() override {
        // The manager goes first because it was given a plain pointer to the host, and the host
        // goes before the database it points to is closed.
        manager_.reset();
        logHost_.reset();
        fleet_.Close();
        SetGlobalSettings(nullptr);
        apptest::DiscardConsoleMessages();
        // folder_ is empty when mkdtemp failed; TearDown still runs then, and there is nothing to
        // remove.
        if (!folder_.empty()) {
            EXPECT_EQ(0, system(("rm -rf '" + folder_ + "'").c_str()));
        }
    }

    FleetDatabase* GetFleetDatabase() override { return &fleet_; }
    LogFileManager& GetLogFileManager() override { return *manager_; }
    // The same object that Asked() returns, so answers scripted there reach the operations and
    // their questions are recorded there.
    LogFilePrompts& Prompts() override { return logHost_->prompts; }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    LogFile& Log() { return manager_->GetLogFile(); }
    logfiletest::ScriptedLogPrompts& Asked() { return logHost_->prompts; }

    int32_t AddVehicle(const char* year, const char* make, const char* owner) {
        return logfiletest::AddNamedVehicle(fleet_, year, make, owner);
    }
    int32_t AddRecord(int32_t vehicle, const char* name, uint64_t time, const std::string& bytes) {
        return logfiletest::AddStoredLog(fleet_, vehicle, name, time, bytes);
    }
    // The unique_ptr takes over the stream the database hands out. The string is built with an
    // explicit length because log data may contain zero bytes; a missing stream gives an empty
    // string.
    std::string StoredData(int32_t key) {
        MemoryStream* raw = nullptr;
        EXPECT_EQ(0, fleet_.GetLogFileData(static_cast<uint32_t>(key), raw));
        std::unique_ptr<MemoryStream> data(raw);
        if (data == nullptr) return std::string();
        int64_t size = 0;
        data->GetSize(size);
        return std::string(reinterpret_cast<const char*>(data->GetData()),
                           static_cast<size_t>(size));
    }
    std::vector<int32_t> AllKeys() {
        IntArray keys;
        EXPECT_EQ(0, fleet_.GetLogFileKeyList(keys));
        std::vector<int32_t> out;
        for (uint32_t i = 0; i < keys.Count(); ++i) out.push_back(*keys.ItemPtr(i));
        return out;
    }
    // The one record added since before.
    int32_t NewKey(const std::vector<int32_t>& before) {
        // Returns the first key not in the earlier list, or -1 if there is none, so callers should
        // add just one record in between.
        for (int32_t key : AllKeys()) {
            bool old = false;
            for (int32_t b : before) old = old || b == key;
            if (!old) return key;
        }
        return -1;
    }
    // The current log, recorded and saved as the record "Morning" of a vehicle, and another
    // record of that vehicle.
    struct StoredPair {
        int32_t vehicle = -1, current = -1, other = -1;
    };
    StoredPair SaveCurrentBesideAnother() {
        StoredPair pair;
        pair.vehicle = AddVehicle("2004", "Make", "Ada");
        logfiletest::RecordSampleLog(Log(), 20, kRecordsStart);
        EXPECT_TRUE(manager_->SaveLogFileToDatabase(-1, "Morning", pair.vehicle));
        // The key is read from the manager, which has adopted the new record as that of the
        // current log; AddRecord below goes straight to the database.
        pair.current = manager_->GetLogFileKey();
        pair.other = AddRecord(pair.vehicle, "Other", kRecordsStart, "bytes");
        return pair;
    }
    // trip.lgf as the sample recording saves it (the library's document is the current log,
    // which is then left modified and different from the file); its notes.
    std::string WriteTripFile(const std::string& name) {
        logfiletest::RecordSampleLog(Log(), 30, kRecordsStart);
        const std::string notes = Utf8(Log().GetNotes());
        EXPECT_EQ(0, LogFileApiSaveFile(Path(name).c_str(), "", nullptr, nullptr));
        // The extra frames make the current log differ from the file, so an import that loaded the
        // file into it would change the dump.
        logfiletest::AppendFrames(Log(), 5);
        return notes;
    }
    // A 4.0 log with a password record.
    void WriteProtectedFile(const std::string& name) {
        // The document is built apart from the current log, so writing this file does not disturb
        // what the tests compare.
        LogFileFormatV4 doc;
        logtest::FillSample(doc, 12);
        logtest::WriteOptions options;
        options.password = "s3cret";
        const logtest::Bytes bytes = logtest::Wrap(logtest::WriteLayout(doc, 4, options));
        logfiletest::WriteFile(Path(name), std::string(bytes.begin(), bytes.end()));
    }

    // Declared first, so the time zone is set before the other members are built and restored
    // after they are gone. The expected clock times depend on it.
    logfiletest::ScopedUtcTimeZone utc_;
    std::string folder_;
    GlobalSettings settings_;
    FleetDatabase fleet_;
    std::unique_ptr<logfiletest::RecordingLogHost> logHost_;
    std::unique_ptr<LogFileManager> manager_;
};

// Joins the four shown columns of each row into one line, keeping the order of the listing, so
// that a failed comparison prints readable rows.
std::vector<std::string> RowTexts(const StoredLogListing& listing) {
    std::vector<std::string> rows;
    for (const StoredLogRow& row : listing.rows) {
        rows.push_back(Utf8(row.name) + " | " + Utf8(row.vehicle) + " | " + Utf8(row.time) + " | " +
                       Utf8(row.size));
    }
    return rows;
}

TEST_F(StoredLogRecordsTest, FiltersListTheirVehiclesRowsWithCountAndTotalSize) {
    const int32_t first = AddVehicle("2004", "Make", "Ada");
    const int32_t second = AddVehicle("1999", "Other", "Bo");
    // The sizes are shown in units of 1048576 bytes: 1572864 / 1048576 = 1.50 and 524288 / 1048576
    // = 0.50. The ten bytes of "Evening" show as 0.00 and leave the total at 2.00.
    AddRecord(first, "Morning", kRecordsStart, std::string(1572864, 'a'));  // 1.5 MB
    AddRecord(second, "Noon", 0, std::string(524288, 'b'));                 // 0.5 MB
    AddRecord(first, "Evening", kRecordsStart + 3600000, std::string(10, 'c'));
    const std::string morning = "Morning | 2004 Make Model Sedan (Ada) | Nov 14 2023 10:13 PM";
    const std::string evening = "Evening | 2004 Make Model Sedan (Ada) | Nov 14 2023 11:13 PM";
    const std::string noon = "Noon | 1999 Other Model Sedan (Bo) | Never | 0.50 MB";
    // With all vehicles the rows come in the order they were added, not grouped by vehicle, and
    // the vehicle passed along has no effect: Noon is listed although first is given. Without a
    // selected vehicle the current-vehicle filter lists nothing instead of everything.
    const struct {
        const char* name;
        StoredLogFilter filter;
        int32_t vehicle;
        std::vector<std::string> rows;
        const char* count;
        const char* size;
    } cases[] = {
        {"current vehicle",
         StoredLogFilter::kCurrentVehicle,
         first,
         {morning + " | 1.50 MB", evening + " | 0.00 MB"},
         "2 log files",
         "1.50 MB"},
        {"all vehicles",
         StoredLogFilter::kAllVehicles,
         first,
         {morning + " | 1.50 MB", noon, evening + " | 0.00 MB"},
         "3 log files",
         "2.00 MB"},
        {"specific vehicle",
         StoredLogFilter::kSpecificVehicle,
         second,
         {noon},
         "1 log files",
         "0.50 MB"},
        {"no vehicle selected",
         StoredLogFilter::kCurrentVehicle,
         kNoVehicleKey,
         {},
         "0 log files",
         "0.00 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StoredLogListing listing = ListStoredLogs(&fleet_, c.filter, c.vehicle);
        EXPECT_EQ(c.rows, RowTexts(listing));
        EXPECT_EQ(c.count, Utf8(listing.CountText()));
        EXPECT_EQ(c.size, Utf8(listing.SizeText()));
    }
    // A closed database lists nothing.
    fleet_.Close();
    // The same call gave three rows while the database was open; now it returns an empty listing
    // and does not fail.
    EXPECT_EQ("0 log files",
              Utf8(ListStoredLogs(&fleet_, StoredLogFilter::kAllVehicles, first).CountText()));
}

TEST_F(StoredLogRecordsTest, ImportKeepsTheFilesBytesAndExportAndReimportGiveThemBack) {
    const int32_t vehicle = AddVehicle("2004", "Make", "Ada");
    const std::string notes = WriteTripFile("trip.lgf");
    const std::string file = ReadFile(Path("trip.lgf"));
    const std::string current = DumpCurrentLog(Log(), kRecordsPids);
    // Needed for the later check that the flag is still set: an import that cleared it would go
    // unnoticed if it were clear already.
    ASSERT_TRUE(manager_->IsModified());

    Asked().filePath = Path("trip.lgf");
    Asked().chosenVehicle = vehicle;
    apptest::MessageRecorder messages;
    ASSERT_TRUE(ImportStoredLog(*this, nullptr));
    const std::vector<int32_t> keys = AllKeys();
    ASSERT_EQ(1u, keys.size());
    uint32_t storedVehicle = 0;
    BaseString name, comment;
    uint64_t time = 0, size = 0;
    ASSERT_EQ(0, fleet_.GetLogFileInfo(keys[0], storedVehicle, name, time, comment, size));
    // The record takes its name from the file name without folder and extension; its time and
    // comment come from the start time and notes inside the log.
    EXPECT_STREQ("trip", name.c_str());
    EXPECT_EQ(kRecordsStart, time);
    EXPECT_EQ(notes, comment.c_str());
    EXPECT_EQ(file.size(), size);
    EXPECT_EQ(static_cast<uint32_t>(vehicle), storedVehicle);
    // Compared with == inside EXPECT_TRUE so that a failure does not print the binary contents.
    EXPECT_TRUE(StoredData(keys[0]) == file) << "the file's bytes, not re-encoded";
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Log file imported successfully."));
    // The file chooser comes first, with no proposed name, and the question about the vehicle
    // follows.
    EXPECT_EQ((std::vector<std::string>{
                  "file: Open Log File []",
                  "vehicle? Do you want to associate this log file with a vehicle?"}),
              Asked().asked);
    // The current log is another log, untouched.
    EXPECT_EQ(current, DumpCurrentLog(Log(), kRecordsPids));
    EXPECT_TRUE(manager_->IsModified());

    // Export over an older file, proposed under the record's name; replaced once agreed.
    logfiletest::WriteFile(Path("out.lgf"), "old bytes");
    Asked().asked.clear();
    Asked().filePath = Path("out.lgf");
    Asked().replaceAnswer = true;
    ASSERT_TRUE(ExportStoredLog(*this, keys[0], nullptr));
    EXPECT_EQ(
        (std::vector<std::string>{"file: Save Log File [trip]", "replace? " + Path("out.lgf")}),
        Asked().asked);
    EXPECT_TRUE(ReadFile(Path("out.lgf")) == file);
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Log file export completed."));
    // The exact listing also shows that replacing out.lgf left no temporary file behind.
    EXPECT_EQ((std::vector<std::string>{"fleet.db", "out.lgf", "trip.lgf"}),
              FolderEntries(folder_));

    // Importing the same bytes again adds a second record instead of finding the first one; its
    // name "out" comes from the new file name.
    Asked().filePath = Path("out.lgf");
    ASSERT_TRUE(ImportStoredLog(*this, nullptr));
    const int32_t again = NewKey(keys);
    ASSERT_NE(-1, again);
    EXPECT_TRUE(StoredData(again) == file);
    wxString againName;
    ASSERT_TRUE(StoredLogName(&fleet_, again, againName));
    EXPECT_EQ("out", Utf8(againName));
    EXPECT_EQ(current, DumpCurrentLog(Log(), kRecordsPids));
}

TEST_F(StoredLogRecordsTest, ImportFailuresStoreNothingAndReportTheirCode) {
    WriteProtectedFile("locked.lgf");
    WriteTripFile("trip.lgf");
    logfiletest::WriteFile(Path("text.lgf"), "not a log at all");
    const std::string current = DumpCurrentLog(Log(), kRecordsPids);
    // The console line carries the error code, while the message box names the file and leaves the
    // code out. A file that cannot be opened has its own text, apart from one that opens but
    // cannot be imported.
    const struct {
        const char* name;
        std::string path;
        std::string line;
        std::string box;
    } cases[] = {
        {"protected", Path("locked.lgf"), "Error importing log file! Error 4.",
         "error: " + Path("locked.lgf") + ": Error importing log file!"},
        {"not a log", Path("text.lgf"), "Error importing log file! Error 3.",
         "error: " + Path("text.lgf") + ": Error importing log file!"},
        {"missing", Path("gone.lgf"), "Error opening log file for import! Error 14.",
         "error: " + Path("gone.lgf") + ": Error opening log file for import!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Asked().asked.clear();
        apptest::MessageRecorder messages;
        const int result = ImportLogFileToDatabase(&fleet_, Asked(), wxString::FromUTF8(c.path),
                                                   "x", kNoVehicleKey);
        EXPECT_NE(0, result);
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError, c.line));
        EXPECT_EQ(std::vector<std::string>{c.box}, Asked().asked);
        // Checked after each case, so a record left by one failure is not blamed on the next.
        EXPECT_TRUE(AllKeys().empty());
    }
    // The returned value is the code that the console line shows, here 4 for the protected file.
    EXPECT_EQ(4, ImportLogFileToDatabase(&fleet_, Asked(), wxString::FromUTF8(Path("locked.lgf")),
                                         "x", kNoVehicleKey));
    // A closed database refuses the last step.
    fleet_.Close();
    // trip.lgf is a readable log, so this import gets past opening and checking the file and fails
    // only when it stores the record. A fresh recorder and a cleared question list keep the
    // earlier failures out of the counts.
    apptest::MessageRecorder messages;
    Asked().asked.clear();
    EXPECT_EQ(kFleetNotOpen,
              ImportLogFileToDatabase(&fleet_, Asked(), wxString::FromUTF8(Path("trip.lgf")), "x",
                                      kNoVehicleKey));
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError,
                                "Error importing log file to database! Error 107."));
    EXPECT_EQ(std::vector<std::string>{"error: " + Path("trip.lgf") +
                                       ": Error importing log file to database!"},
              Asked().asked);
    EXPECT_EQ(current, DumpCurrentLog(Log(), kRecordsPids));
    EXPECT_TRUE(manager_->IsModified());
}

TEST_F(StoredLogRecordsTest, AnExportThatFailsMidwayLeavesTheOldFileAndNoTemporaryFile) {
    // Three times the limit set below, so the write is sure to be cut short, while the old file of
    // 1000 bytes has different contents and any damage to it would show.
    const std::string bytes(300000, 'x');
    const int32_t key = AddRecord(kNoVehicleKey, "big", kRecordsStart, bytes);
    const std::string path = Path("out.lgf");
    const std::string previous(1000, 'p');
    logfiletest::WriteFile(path, previous);
    MemoryStream* raw = nullptr;
    // The data is read before the fork, so the child needs only its copy in memory and does not
    // use the database connection.
    ASSERT_EQ(0, fleet_.GetLogFileData(static_cast<uint32_t>(key), raw));
    std::unique_ptr<MemoryStream> data(raw);
    // A file-size limit in a child process makes the write fail after 100,000 bytes (it holds
    // for root too).
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going over the limit raises SIGXFSZ, which would end the child by default. With the
        // signal ignored, the write returns an error that the export has to handle.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {100000, 100000};
        setrlimit(RLIMIT_FSIZE, &limit);
        // _exit skips the exit handlers and buffers inherited from the test process. Status 0
        // means that the export returned false, which is the result wanted here.
        _exit(ExportLogDataToFile(*data, wxString::FromUTF8(path.c_str())) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // Tells a normal exit from death by a signal, in which case the exit status would mean
    // nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "the export reported failure";
    EXPECT_TRUE(ReadFile(path) == previous);
    EXPECT_EQ((std::vector<std::string>{"fleet.db", "out.lgf"}), FolderEntries(folder_));

    // A folder that does not exist, and a cancelled chooser, write nothing.
    apptest::MessageRecorder messages;
    EXPECT_FALSE(ExportLogDataToFile(*data, wxString::FromUTF8(Path("no/such/out.lgf").c_str())));
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError, "Log file export failed!"));
    // An empty path from the scripted chooser stands for a cancelled dialog.
    Asked().filePath.clear();
    EXPECT_FALSE(ExportStoredLog(*this, key, nullptr));
    EXPECT_TRUE(ReadFile(path) == previous);
    // An unknown record asks nothing.
    Asked().asked.clear();
    // The database holds a single record, so this key cannot exist; the lookup must fail before
    // the file chooser opens.
    EXPECT_FALSE(ExportStoredLog(*this, key + 100, nullptr));
    EXPECT_TRUE(Asked().asked.empty());
}

TEST_F(StoredLogRecordsTest, RenamingTheCurrentLogsRecordRenamesTheLogAndSurvivesASave) {
    const StoredPair stored = SaveCurrentBesideAnother();
    const int32_t key = stored.current, other = stored.other;

    // An empty name keeps the old one.
    EXPECT_FALSE(RenameStoredLog(*this, key, ""));
    wxString name;
    ASSERT_TRUE(StoredLogName(&fleet_, key, name));
    EXPECT_EQ("Morning", Utf8(name));

    // Another record leaves the current log's name alone.
    logHost_->calls.clear();
    // The calls were cleared just before, so the empty list shows that renaming a record other
    // than the current log's does not refresh the title either.
    EXPECT_TRUE(RenameStoredLog(*this, other, "Renamed other"));
    EXPECT_EQ("Morning", Utf8(manager_->GetFileName()));
    EXPECT_TRUE(logHost_->calls.empty());

    EXPECT_TRUE(RenameStoredLog(*this, key, "Trip to the coast"));
    EXPECT_EQ("Trip to the coast", Utf8(manager_->GetFileName()));
    EXPECT_EQ((std::vector<std::string>{"title"}), logHost_->calls);
    // Save writes the record again under the name the manager holds. Had the rename changed only
    // the database, this save would bring "Morning" back.
    Log().SetNotes("changed");
    ASSERT_TRUE(manager_->Save());
    ASSERT_TRUE(StoredLogName(&fleet_, key, name));
    EXPECT_EQ("Trip to the coast", Utf8(name));
}

TEST_F(StoredLogRecordsTest, DeletingThreeRecordsPrintsBothLinesWithThree) {
    std::vector<int32_t> keys;
    for (const char* name : {"a", "b", "c"}) keys.push_back(AddRecord(kNoVehicleKey, name, 0, "x"));
    // A fourth record left out of the list shows that only the given keys are deleted.
    const int32_t kept = AddRecord(kNoVehicleKey, "d", 0, "x");
    apptest::MessageRecorder messages;
    DeleteStoredLogs(*this, keys);
    EXPECT_EQ(1,
              messages.Count(ObdiiMessageKind::kInfo, "Deleting 3 log files from the database..."));
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "3 log files deleted."));
    EXPECT_EQ(std::vector<int32_t>{kept}, AllKeys());
    // The comment of a deleted record reads as empty text, not as an error.
    EXPECT_EQ("", Utf8(StoredLogComment(&fleet_, keys[0])));
}

TEST_F(StoredLogRecordsTest, DeletingTheCurrentLogsRecordLeavesALogThatSaveAsksAbout) {
    const StoredPair stored = SaveCurrentBesideAnother();
    const int32_t key = stored.current, other = stored.other;
    // Taken before anything is deleted, to be compared with the log read back at the very end.
    const std::string recorded = DumpCurrentLog(Log(), kRecordsPids);

    // Another record leaves the current log with its own.
    DeleteStoredLogs(*this, {other});
    EXPECT_TRUE(manager_->IsInDatabase());
    EXPECT_EQ(key, manager_->GetLogFileKey());
    EXPECT_FALSE(manager_->IsModified());

    logHost_->calls.clear();
    // Deleting the record detaches the log without clearing it: the key goes back to -1 and the
    // log counts as untitled and modified, but it keeps its frames and its name, and the title is
    // refreshed once.
    DeleteStoredLogs(*this, {key});
    EXPECT_TRUE(AllKeys().empty());
    EXPECT_FALSE(manager_->IsInDatabase());
    EXPECT_EQ(-1, manager_->GetLogFileKey());
    EXPECT_TRUE(manager_->IsUntitled());
    EXPECT_TRUE(manager_->IsModified()) << "its data is kept nowhere now";
    EXPECT_EQ("Morning", Utf8(manager_->GetFileName()));
    EXPECT_EQ((std::vector<std::string>{"title"}), logHost_->calls);

    // Save asks where it goes (the save-log dialog proposes the old name) and stores a new
    // record with the same log; nothing fails.
    Asked().asked.clear();
    // These answers are needed because a log without a record cannot be saved silently; the dialog
    // supplies the new name and the host the vehicle selected.
    Asked().saveLogDialogResult = kLogDialogOk;
    Asked().saveLogName = "Morning again";
    logHost_->selectedVehicle = stored.vehicle;
    const std::string notes = Utf8(Log().GetNotes());
    ASSERT_TRUE(manager_->Save());
    EXPECT_EQ((std::vector<std::string>{"save-log dialog [Morning|" + notes + "]"}), Asked().asked);
    const std::vector<int32_t> keys = AllKeys();
    ASSERT_EQ(1u, keys.size());
    EXPECT_EQ(keys[0], manager_->GetLogFileKey());
    EXPECT_TRUE(manager_->IsInDatabase());
    EXPECT_FALSE(manager_->IsModified());
    wxString name;
    ASSERT_TRUE(StoredLogName(&fleet_, keys[0], name));
    EXPECT_EQ("Morning again", Utf8(name));
    // Loading the record replaces the log in memory, so the comparison below tests what was stored
    // and not what was still held.
    ASSERT_TRUE(manager_->OpenLogFileFromDatabase(keys[0]));
    EXPECT_EQ(recorded, DumpCurrentLog(Log(), kRecordsPids));
}

}  // namespace
