/*
 * Looks after the current log: starts a new one, opens one from a file or the fleet database,
 * saves it to either, and tracks its name, origin and modified state. Both open paths first go
 * through NewLogFile, which stops the session and deals with unsaved changes, and end in OpenedAs;
 * both save paths end in SavedAs. Name, untitled flag, modified flag and change counter are read
 * and written under one lock, and events go out after it is released. Prompts, tab refreshes and
 * the database are reached through a host that may be null.
 */
#include "logging/core/log_file_manager.h"

#include <memory>

#include <wx/filename.h>
#include <wx/intl.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/status_scope.h"
#include "base/byte_stream.h"
#include "lib/fleetdb/fleetdb.h"
#include "session/core/vehicle_manager_rules.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "storage/log_file_api.h"

// wxTRANSLATE only marks the text for the message catalogue and leaves the literal as it is, so it
// has to be translated where it is shown.
const char kLogFileFilter[] = wxTRANSLATE("Log Files (*.lgf)|*.lgf|All Files (*.*)|*");

namespace {

constexpr uint32_t kFeatureVehicleManager = 14;
constexpr int32_t kLogManagerProgressRange = 100;

const FrameFileDialogDef kOpenLogFileDialog = {wxTRANSLATE("Open Log File"), kLogFileFilter, false,
                                               "lgf"};
const FrameFileDialogDef kSaveLogFileDialog = {wxTRANSLATE("Save Log File"), kLogFileFilter, true,
                                               "lgf"};

// The last whole percent the progress callback reported, shared by every operation.
int gLastPercent = 0;

BaseString LogManagerToBase(const wxString& text) { return BaseString(text.utf8_str().data()); }
wxString LogManagerFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }

// Holds the lock for a scope. If taking the lock fails, the destructor does not unlock, so a lock
// this object never got is not released.
class ManagerLock {
public:
    explicit ManagerLock(RecursiveLock* lock) : lock_(lock), held_(LockRecursiveLock(lock) == 0) {}
    ~ManagerLock() {
        if (held_) UnlockRecursiveLock(lock_);
    }
    ManagerLock(const ManagerLock&) = delete;
    ManagerLock& operator=(const ManagerLock&) = delete;

private:
    RecursiveLock* const lock_;
    const bool held_;
};

bool VehicleManagerFeature() { return IsEditionFeatureEnabled(kFeatureVehicleManager); }

}  // namespace

LogFilePrompts::~LogFilePrompts() = default;
LogFileManagerHost::~LogFileManagerHost() = default;

LogFileManager::LogFileManager() : logFile_(this), lock_(CreateRecursiveLock(1)) {}

LogFileManager::~LogFileManager() { FreeLockMember(&lock_); }

wxString LogFileManager::GetFileName() const {
    ManagerLock lock(lock_);
    return fileName_;
}

void LogFileManager::SetFileName(const wxString& name) {
    ManagerLock lock(lock_);
    fileName_ = name;
}

bool LogFileManager::IsUntitled() const {
    ManagerLock lock(lock_);
    return untitled_;
}

void LogFileManager::SetUntitled(bool untitled) {
    ManagerLock lock(lock_);
    untitled_ = untitled;
}

bool LogFileManager::IsModified() const {
    ManagerLock lock(lock_);
    return modified_;
}

// Each call with true raises the counter, even when the log is modified already; that is how a
// save notices changes made while it runs. The event is posted only when the flag really flips,
// and outside the lock.
void LogFileManager::SetModified(bool modified) {
    bool changed = false;
    {
        ManagerLock lock(lock_);
        if (modified) ++changes_;
        changed = modified_ != modified;
        modified_ = modified;
    }
    if (changed) PostModifiedChange();
}

uint64_t LogFileManager::ChangeMark() const {
    ManagerLock lock(lock_);
    return changes_;
}

// Called after a save with the counter value taken before it. If the mark was 7 and a frame
// recorded meanwhile made it 8, the log stays modified, because the saved bytes lack that frame.
void LogFileManager::ClearModifiedUnlessChangedSince(uint64_t mark) {
    bool changed = false;
    {
        ManagerLock lock(lock_);
        if (changes_ == mark && modified_) {
            modified_ = false;
            changed = true;
        }
    }
    if (changed) PostModifiedChange();
}

// Without a main frame there is no window to take the event, so the change stays silent.
void LogFileManager::PostModifiedChange() {
    if (GetMainFrame() != nullptr) PostMainFrameEvent(ConfigurationModifiedEvent());
}

void LogFileManager::ShowError(const wxString& text, const wxString& caption) {
    if (host_ != nullptr) host_->Prompts().ShowError(text, caption);
}

void LogFileManager::RefreshAndTitle() {
    if (host_ == nullptr) return;
    host_->RefreshAllTabs();
    host_->UpdateTitle();
}

// The user pointer is the operation's StatusScope and may be null. The percent is cut to a whole
// number, so 41.2 and 41.9 move the display once. The result is 0 once the user has cancelled,
// else 1.
int LogFileManager::ProgressCallback(double percent, void* user) {
    auto* scope = static_cast<StatusScope*>(user);
    const int whole = static_cast<int>(percent);
    if (whole != gLastPercent) {
        gLastPercent = whole;
        if (scope != nullptr) scope->SetProgress(whole, kLogManagerProgressRange);
    }
    return scope != nullptr && scope->IsCancelled() ? 0 : 1;
}

// ---- New and autosave ----

bool LogFileManager::NewLogFile(bool announce) {
    // A session still running would record its last frames into the new log.
    if (host_ != nullptr && !host_->StopAndWaitForSession()) return false;
    // Runs before the question below: a successful autosave clears the modified flag, so the user
    // is asked only when it did not apply, failed, or the log changed meanwhile.
    AutosaveLogFile();
    if (IsModified() && host_ != nullptr) {
        switch (host_->Prompts().AskSaveLog()) {
            case LogFilePrompts::SaveAnswer::kCancel: return false;
            case LogFilePrompts::SaveAnswer::kYes:
                // A failed or cancelled save keeps the log rather than losing it.
                if (!Save()) return false;
                break;
            case LogFilePrompts::SaveAnswer::kNo: break;
        }
    }
    if (announce) PrintInfoMessage("%s", wxGetTranslation("Creating New Log File..."));
    logFile_.Clear();
    {
        ManagerLock lock(lock_);
        fileName_.clear();
        untitled_ = true;
    }
    // Follows the clearing, so that a change flagged while the log was being emptied does not
    // leave the new log modified.
    SetModified(false);
    // The negative keys go with inDatabase_ being false: the new log belongs to no record, and its
    // first save has to create one or go to a file.
    inDatabase_ = false;
    logFileKey_ = -1;
    vehicleKey_ = -1;
    RefreshAndTitle();
    return true;
}

// Applies only to a modified log that has no name yet; a log that came from a file or a record is
// left to the save question. The result of the save is not passed on, since a failure shows in the
// log still being modified.
void LogFileManager::AutosaveLogFile() {
    GlobalSettings* settings = GetGlobalSettings();
    if (settings == nullptr || !settings->GetAutoSaveNewLogFiles()) return;
    if (!VehicleManagerFeature() || !IsModified() || !IsUntitled()) return;
    const uint32_t number = settings->GetNextAutoSaveLogFileNumber();
    // The number is used up even when the save then fails.
    settings->SetNextAutoSaveLogFileNumber(number + 1);
    const wxString name = wxString::Format(wxGetTranslation("Autosaved log file #%u from %s"),
                                           number, logFile_.FormatStartTime());
    const int32_t vehicle = host_ != nullptr ? host_->GetSelectedVehicleKey() : kNoVehicleKey;
    // Notes the user wrote are kept. They are filled in before the save, because the save copies
    // them into the record's comment.
    if (logFile_.GetNotes().empty()) {
        FleetDatabase* fleet = host_ != nullptr ? host_->GetFleetDatabase() : nullptr;
        const wxString description = fleet != nullptr ? DescribeVehicle(*fleet, vehicle)
                                                      : wxGetTranslation("Invalid Vehicle");
        logFile_.SetNotes(name + "\n" + description);
    }
    SaveLogFileToDatabase(-1, name, vehicle);
}

// ---- Open ----

void LogFileManager::ReportOpenFailure(int result, const wxString& caption) {
    if (result == kLogNotALogFile) {
        PrintErrorMessage("%s", wxGetTranslation("Invalid log file!"));
        ShowError(wxGetTranslation("Invalid log file!"), caption);
        return;
    }
    PrintErrorMessage(wxGetTranslation("Error opening log file! Error %u."),
                      static_cast<unsigned>(result));
    ShowError(wxGetTranslation("Error opening log file!"), caption);
}

// The common end of both open paths. The origin fields are set before the refresh, so that the
// tabs and the title are updated with the new log's state in place.
void LogFileManager::OpenedAs(const wxString& name, bool inDatabase, int32_t logFileKey,
                              int32_t vehicleKey) {
    logFile_.RebuildBookmarkList();
    PrintInfoMessage("%s", wxGetTranslation("Log file opened."));
    {
        ManagerLock lock(lock_);
        fileName_ = name;
        untitled_ = false;
    }
    SetModified(false);
    // Descriptions it completes from the configuration leave the log modified.
    logFile_.ResolvePidInfo();
    inDatabase_ = inDatabase;
    logFileKey_ = logFileKey;
    vehicleKey_ = vehicleKey;
    RefreshAndTitle();
}

bool LogFileManager::OpenLogFile(const wxString& path) {
    // The current log is saved or given up before the new path is tried, so a failed open does not
    // bring it back. When the user cancels here, nothing is opened and the log stays.
    if (!NewLogFile(false)) return false;
    StatusScope scope(wxString::Format(wxGetTranslation("Opening Log File: %s"), path),
                      kLogManagerProgressRange, 0, true);
    if (host_ != nullptr) host_->SendStop();
    const BaseString file = LogManagerToBase(path);
    int result = LogFileApiOpenFile(file.c_str(), nullptr, &ProgressCallback, &scope);
    // The first attempt goes without a password, so the user is asked only for a log that needs
    // one. There is a single retry; a second mismatch is reported like any other open error.
    if (result == kLogPasswordMismatch) {
        const BaseString password = LogManagerToBase(PromptPassword());
        result = LogFileApiOpenFile(file.c_str(), password.c_str(), &ProgressCallback, &scope);
    }
    if (result != kLogOk) {
        ReportOpenFailure(result, path);
        return false;
    }
    OpenedAs(path, false, -1, -1);
    return true;
}

bool LogFileManager::OpenLogFileFromDatabase(int32_t logFileKey) {
    if (!NewLogFile(false)) return false;
    FleetDatabase* fleet = host_ != nullptr ? host_->GetFleetDatabase() : nullptr;
    uint32_t vehicle = 0;
    BaseString name, comment;
    uint64_t time = 0, size = 0;
    // A missing host or database becomes an ordinary error code, so the one failure branch below
    // covers it as well.
    int error = fleet == nullptr ? kFleetNotOpen
                                 : fleet->GetLogFileInfo(static_cast<uint32_t>(logFileKey), vehicle,
                                                         name, time, comment, size);
    if (error != kFleetOk) {
        PrintErrorMessage(wxGetTranslation("Error getting log file information! Error %u."),
                          static_cast<unsigned>(error));
        ShowError(wxGetTranslation("Error getting log file information!"),
                  wxGetTranslation("Error"));
        return false;
    }
    const wxString logName = LogManagerFromBase(name);
    StatusScope scope(wxString::Format(wxGetTranslation("Opening Log File: %s"), logName),
                      kLogManagerProgressRange, 0, true);
    // The host needs no check here: without one, fleet is null and the error branch above has
    // returned.
    host_->SendStop();
    MemoryStream* raw = nullptr;
    error = fleet->GetLogFileData(static_cast<uint32_t>(logFileKey), raw);
    // Takes ownership of the stream at once, before the error check, so that it is freed on each
    // return.
    std::unique_ptr<MemoryStream> stream(raw);
    if (error != kFleetOk || stream == nullptr) {
        PrintErrorMessage(wxGetTranslation("Error getting log file data! Error %u."),
                          static_cast<unsigned>(error));
        ShowError(wxGetTranslation("Error getting log file data!"), logName);
        return false;
    }
    int result = LogFileApiReadStream(stream.get(), nullptr, &ProgressCallback, &scope);
    if (result == kLogPasswordMismatch) {
        const BaseString password = LogManagerToBase(PromptPassword());
        // The first attempt has already read from the stream, so it must go back to the start
        // before the second.
        stream->Seek(0, 0);
        result = LogFileApiReadStream(stream.get(), password.c_str(), &ProgressCallback, &scope);
    }
    // The raw bytes are no longer needed once the log has been read, so their memory is released
    // before the tabs are refreshed.
    stream.reset();
    if (result != kLogOk) {
        ReportOpenFailure(result, logName);
        return false;
    }
    OpenedAs(logName, true, logFileKey, static_cast<int32_t>(vehicle));
    return true;
}

// ---- Save ----

bool LogFileManager::SaveLogFile(const wxString& path) {
    StatusScope scope(wxString::Format(wxGetTranslation("Saving log File: %s"), path),
                      kLogManagerProgressRange, 0, true);
    // Must come before the mark is taken. Completing descriptions can itself flag the log as
    // modified, and counted after the mark that would keep the log modified after a good save.
    logFile_.ResolvePidInfo();
    // Changes from here on (frames recorded while the bytes are written) are not in the file.
    const uint64_t mark = ChangeMark();
    const int result =
        LogFileApiSaveFile(LogManagerToBase(path).c_str(), "", &ProgressCallback, &scope);
    if (result != kLogOk) {
        ReportWriteFailure(result, path);
        return false;
    }
    SavedAs(path, mark, false, -1, -1);
    return true;
}

// A negative key adds a record, any other updates that record. The log is first written to memory
// in full, so a failed write never reaches the database.
bool LogFileManager::SaveLogFileToDatabase(int32_t logFileKey, const wxString& name,
                                           int32_t vehicleKey) {
    StatusScope scope(wxString::Format(wxGetTranslation("Saving log File: %s"), name),
                      kLogManagerProgressRange, 0, true);
    logFile_.ResolvePidInfo();
    const uint64_t mark = ChangeMark();
    MemoryStream stream;
    int result = stream.Open(BaseString(), 3, 2);
    if (result == 0) result = LogFileApiWriteStream(&stream, "", &ProgressCallback, &scope);
    if (result != kLogOk) {
        ReportWriteFailure(result, name);
        return false;
    }
    int64_t size = 0;
    stream.GetSize(size);
    // Writing left the position at the end, so the stream is rewound before its data is handed
    // over.
    stream.Seek(0, 0);
    FleetDatabase* fleet = host_ != nullptr ? host_->GetFleetDatabase() : nullptr;
    const uint64_t time = static_cast<uint64_t>(logFile_.GetStartTime());
    const BaseString comment = LogManagerToBase(logFile_.GetNotes());
    // A negative vehicle key is stored as the database's "no vehicle" (its unsigned form).
    const uint32_t vehicle = static_cast<uint32_t>(vehicleKey);
    uint32_t key = static_cast<uint32_t>(logFileKey);
    int error = kFleetNotOpen;
    if (fleet != nullptr) {
        error = logFileKey < 0
                    ? fleet->AddLogFile(key, vehicle, LogManagerToBase(name), time, comment,
                                        static_cast<uint64_t>(size), stream.GetData())
                    : fleet->UpdateLogFile(key, vehicle, LogManagerToBase(name), time, comment,
                                           static_cast<uint64_t>(size), stream.GetData());
    }
    if (error != kFleetOk) {
        PrintErrorMessage(wxGetTranslation("Failed to save log file to database! Error %u."),
                          static_cast<unsigned>(error));
        ShowError(wxGetTranslation("Failed to save log file to database!"), name);
        return false;
    }
    // Passes on key and not the logFileKey argument, which is negative for a new record. The mark
    // from before the write decides whether the modified flag may be cleared.
    SavedAs(name, mark, true, static_cast<int32_t>(key), vehicleKey);
    return true;
}

void LogFileManager::ReportWriteFailure(int result, const wxString& caption) {
    PrintErrorMessage(wxGetTranslation("Failed to save log file! Error %u."),
                      static_cast<unsigned>(result));
    ShowError(wxGetTranslation("Failed to save log file!"), caption);
}

// The common end of both save paths. From here on Save goes back to the same file or record
// without asking, because the log has a name and an origin.
void LogFileManager::SavedAs(const wxString& name, uint64_t mark, bool inDatabase,
                             int32_t logFileKey, int32_t vehicleKey) {
    PrintInfoMessage("%s", wxGetTranslation("Log file saved."));
    {
        ManagerLock lock(lock_);
        fileName_ = name;
        untitled_ = false;
    }
    ClearModifiedUnlessChangedSince(mark);
    inDatabase_ = inDatabase;
    logFileKey_ = logFileKey;
    vehicleKey_ = vehicleKey;
    if (host_ != nullptr) host_->UpdateTitle();
}

// With the vehicle manager the dialog has three outcomes: cancel stops, OK saves to the database,
// and any other answer falls through to the file chooser. Without the feature only the file
// chooser is used.
bool LogFileManager::SaveLogFileAs() {
    if (host_ == nullptr) return false;
    if (VehicleManagerFeature()) {
        wxString name = GetFileName();
        const int answer = host_->Prompts().ShowSaveLogDialog(name, logFile_.GetNotes());
        if (answer == kLogDialogCancel) return false;
        if (answer == kLogDialogOk) {
            int32_t vehicle = kNoVehicleKey;
            // An untitled log gets the vehicle selected now, a log from the database keeps its
            // own, and for a log from a file the user is asked.
            if (IsUntitled()) {
                vehicle = host_->GetSelectedVehicleKey();
            } else if (inDatabase_) {
                vehicle = vehicleKey_;
            } else {
                vehicle = host_->Prompts().ChooseVehicle(
                    wxGetTranslation("Do you want to associate this log file with a vehicle?"));
            }
            // The key is -1 even for a log that came from the database, so saving under a new name
            // adds a record and leaves the old one alone.
            return SaveLogFileToDatabase(-1, name, vehicle);
        }
    }
    wxString path;
    wxString fileName = IsUntitled() ? wxString() : GetFileName();
    if (ChooseLogFile(path, fileName, true, nullptr) != kLogDialogOk) return false;
    return SaveLogFile(path);
}

// The untitled check comes first, because such a log has neither a path nor a record to go back
// to.
bool LogFileManager::Save() {
    if (IsUntitled()) return SaveLogFileAs();
    if (inDatabase_) return SaveLogFileToDatabase(logFileKey_, GetFileName(), vehicleKey_);
    return SaveLogFile(GetFileName());
}

// Does nothing unless the open log is the renamed record. The modified flag stays as it is, since
// the log's content has not changed.
void LogFileManager::RecordRenamed(int32_t logFileKey, const wxString& name) {
    if (!inDatabase_ || logFileKey_ != logFileKey) return;
    SetFileName(name);
    if (host_ != nullptr) host_->UpdateTitle();
}

// When the open log's record is deleted, its content remains in memory only. Untitled and modified
// together make the next NewLogFile autosave it or ask, and make Save ask for a new place.
void LogFileManager::RecordDeleted(int32_t logFileKey) {
    if (!inDatabase_ || logFileKey_ != logFileKey) return;
    SetUntitled(true);
    inDatabase_ = false;
    logFileKey_ = -1;
    SetModified(true);
    if (host_ != nullptr) host_->UpdateTitle();
}

wxString LogFileManager::PromptPassword() {
    return host_ != nullptr ? host_->Prompts().PromptLogPassword() : wxString();
}

// fileName goes in as the proposed name and comes out as the chosen one without its folder. On
// cancel it is not reassigned here.
int LogFileManager::ChooseLogFile(wxString& path, wxString& fileName, bool save, wxWindow* parent) {
    if (host_ == nullptr) return kLogDialogCancel;
    const FrameFileDialogDef& def = save ? kSaveLogFileDialog : kOpenLogFileDialog;
    LogFilePrompts& prompts = host_->Prompts();
    const auto choose = [&](wxString& chosen) {
        return prompts.ChooseLogFile(def, fileName, parent, chosen);
    };
    const bool chosen =
        save ? ChooseSavePath(
                   def, choose,
                   [&](const wxString& file) { return prompts.AskReplaceFile(file, parent); }, path)
             : choose(path);
    if (!chosen) return kLogDialogCancel;
    const wxFileName file(path);
    fileName = file.GetFullName();
    // Removes the four characters of the extension: "trip.lgf" gives "trip". The comparison is
    // case-sensitive, so "trip.LGF" stays whole.
    if (fileName.EndsWith(".lgf")) fileName.RemoveLast(4);
    return kLogDialogOk;
}
