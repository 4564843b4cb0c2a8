// The main frame's keeper of the current log: it owns the one LogFile, remembers where the log
// came from (an .lgf file, a fleet-database record, or nowhere yet) and whether it has unsaved
// changes, and runs New, Open, Open from the database, Save, Save As and the autosave of new
// logs. What it needs of the main frame and of the user goes through LogFileManagerHost and
// LogFilePrompts, so that all of it runs without a display.
//
// Everything runs on the GUI thread except SetModified and the flag and name getters, which
// are safe from any thread (the worker marks the log modified while it records).
#ifndef ORV_LOGGING_CORE_LOG_FILE_MANAGER_H
#define ORV_LOGGING_CORE_LOG_FILE_MANAGER_H

#include <cstdint>

#include <wx/string.h>

#include "app/core/frame_file_dialogs.h"
#include "app/core/log_file.h"
#include "base/recursive_lock.h"

class FleetDatabase;
class wxWindow;

// The results of the save-log dialog and of the file chooser.
enum : int {
    kLogDialogOk = 5100,
    kLogDialogCancel = 5101,
    kLogDialogSaveToFile = 5104,
};

// What the manager asks the user. GUI thread.
class LogFilePrompts {
public:
    enum class SaveAnswer { kYes, kNo, kCancel };

    virtual ~LogFilePrompts();
    // OK button, error icon, centred.
    virtual void ShowError(const wxString& text, const wxString& caption) = 0;
    // "Do you want to save the current log file?", caption "Confirm".
    virtual SaveAnswer AskSaveLog() = 0;
    // The log file chooser (def.Title, def.Filter, def.Save) over parent with defaultName as
    // the proposed file; true with the full path chosen.
    virtual bool ChooseLogFile(const FrameFileDialogDef& def, const wxString& defaultName,
                               wxWindow* parent, wxString& path) = 0;
    // Whether the existing file at path may be replaced (the save dialogs' question, asked
    // for the completed name) over parent (null: the main frame); true for Yes.
    virtual bool AskReplaceFile(const wxString& path, wxWindow* parent) = 0;
    // The password of a protected log; empty when cancelled.
    virtual wxString PromptLogPassword() = 0;
    // The save-log dialog over name (in: proposed, out: entered) and the log's notes:
    // kLogDialogOk (Save), kLogDialogSaveToFile or kLogDialogCancel.
    virtual int ShowSaveLogDialog(wxString& name, const wxString& notes) = 0;
    // A vehicle of the fleet database picked from a list under the prompt; -1 for none.
    virtual int32_t ChooseVehicle(const wxString& prompt) = 0;
};

// What the manager needs of the main frame. GUI thread.
class LogFileManagerHost {
public:
    virtual ~LogFileManagerHost();
    virtual LogFilePrompts& Prompts() = 0;
    // The Stop command (it stops playback, or asks the worker to stop a session), then a
    // bounded wait until no session runs; false when the session was still running at the end.
    virtual bool StopAndWaitForSession() = 0;
    // The Stop command alone.
    virtual void SendStop() = 0;
    virtual void RefreshAllTabs() = 0;
    virtual void UpdateTitle() = 0;
    // The fleet database, null when there is none; the selected vehicle, -1 for none.
    virtual FleetDatabase* GetFleetDatabase() = 0;
    virtual int32_t GetSelectedVehicleKey() = 0;
};

class LogFileManager : public LogModifiedSink {
public:
    LogFileManager();
    ~LogFileManager() override;
    LogFileManager(const LogFileManager&) = delete;
    LogFileManager& operator=(const LogFileManager&) = delete;

    // Not owned; null until the frame sets it (then the manager asks nothing and does nothing
    // with the frame).
    void SetHost(LogFileManagerHost* host) { host_ = host; }

    LogFile& GetLogFile() { return logFile_; }

    wxString GetFileName() const;
    void SetFileName(const wxString& name);
    bool IsUntitled() const;
    void SetUntitled(bool untitled);
    bool IsModified() const;
    // Any thread. A change of the flag posts a configuration-modified notification to the main
    // frame (after the lock is released), so that the title follows. Every call with true
    // counts as a change of the log.
    void SetModified(bool modified) override;
    bool IsInDatabase() const { return inDatabase_; }
    int32_t GetLogFileKey() const { return logFileKey_; }
    int32_t GetVehicleKey() const { return vehicleKey_; }
    // A fleet-database record was renamed: when the current log came from it, the log takes
    // the new name (and the title follows), so that the next Save keeps it.
    void RecordRenamed(int32_t logFileKey, const wxString& name);
    // A fleet-database record was deleted: when the current log came from it, the log keeps
    // its name and data but is stored nowhere, so it is untitled and modified and the next
    // Save asks where it goes.
    void RecordDeleted(int32_t logFileKey);

    // A new empty log after the save question; false when the user cancelled, when the save
    // chosen with Yes failed or was cancelled, or when a running session did not end in time
    // (the log then left as it was).
    bool NewLogFile(bool announce);
    void AutosaveLogFile();
    bool OpenLogFile(const wxString& path);
    bool OpenLogFileFromDatabase(int32_t logFileKey);
    bool SaveLogFile(const wxString& path);
    // logFileKey -1 adds a new record.
    bool SaveLogFileToDatabase(int32_t logFileKey, const wxString& name, int32_t vehicleKey);
    bool SaveLogFileAs();
    bool Save();
    wxString PromptPassword();
    // The open or save file chooser; kLogDialogOk with the full path in path and the chosen
    // file's name without ".lgf" in fileName, else kLogDialogCancel. In save mode a name
    // typed without an extension gets ".lgf" before an existing file is asked about
    // (ChooseSavePath).
    int ChooseLogFile(wxString& path, wxString& fileName, bool save, wxWindow* parent);

    // The progress callback the manager hands the log-file library; user is a StatusScope.
    static int ProgressCallback(double percent, void* user);

private:
    // The count of changes so far; a save clears the flag only when none came after it.
    uint64_t ChangeMark() const;
    void ClearModifiedUnlessChangedSince(uint64_t mark);
    void PostModifiedChange();
    void ReportOpenFailure(int result, const wxString& caption);
    void OpenedAs(const wxString& name, bool inDatabase, int32_t logFileKey, int32_t vehicleKey);
    void ReportWriteFailure(int result, const wxString& caption);
    // A successful save: name, flags (modified cleared unless changed since mark) and keys.
    void SavedAs(const wxString& name, uint64_t mark, bool inDatabase, int32_t logFileKey,
                 int32_t vehicleKey);
    void ShowError(const wxString& text, const wxString& caption);
    void RefreshAndTitle();

    LogFile logFile_;
    RecursiveLock* lock_;
    LogFileManagerHost* host_ = nullptr;
    wxString fileName_;
    bool modified_ = false;
    bool untitled_ = true;
    uint64_t changes_ = 0;
    bool inDatabase_ = false;
    int32_t logFileKey_ = -1;
    int32_t vehicleKey_ = -1;
};

// The wildcard of the log file chooser, GTK style.
extern const char kLogFileFilter[];

#endif
