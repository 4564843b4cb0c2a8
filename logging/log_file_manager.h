// The main frame's log-file manager: it owns the current log file and keeps its file name and
// its untitled and modified flags. Creating, opening and saving log files come with the
// logging windows; until then the log stays the new, untitled one. GUI thread, except that the
// log file itself is safe from any thread.
#ifndef ORV_LOGGING_LOG_FILE_MANAGER_H
#define ORV_LOGGING_LOG_FILE_MANAGER_H

#include <wx/string.h>

#include "app/core/log_file.h"

class LogFileManager {
public:
    LogFileManager() = default;
    LogFileManager(const LogFileManager&) = delete;
    LogFileManager& operator=(const LogFileManager&) = delete;

    LogFile& GetLogFile() { return logFile_; }

    wxString GetFileName() const { return fileName_; }
    void SetFileName(const wxString& name) { fileName_ = name; }
    bool IsUntitled() const { return untitled_; }
    void SetUntitled(bool untitled) { untitled_ = untitled; }
    bool IsModified() const { return modified_; }
    // A change of the flag queues a configuration-modified notification to the main frame, so
    // that the title follows.
    void SetModified(bool modified);

private:
    LogFile logFile_;
    wxString fileName_;
    bool untitled_ = true;
    bool modified_ = false;
};

#endif
