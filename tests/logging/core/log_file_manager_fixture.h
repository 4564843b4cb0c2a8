// Helpers of the log-file manager's tests: a scripted user, a recording main frame, a text
// dump of the current log, a sample log as a session records it, and file helpers.
#ifndef ORV_TESTS_LOGGING_CORE_LOG_FILE_MANAGER_FIXTURE_H
#define ORV_TESTS_LOGGING_CORE_LOG_FILE_MANAGER_FIXTURE_H

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "logging/core/log_file_manager.h"
#include "tests/app/core/app_core_fixture.h"

namespace logfiletest {

using apptest::Utf8;

// Answers every prompt from its script and notes what was asked in `asked`.
class ScriptedLogPrompts : public LogFilePrompts {
public:
    void ShowError(const wxString& text, const wxString& caption) override;
    SaveAnswer AskSaveLog() override;
    bool ChooseLogFile(const FrameFileDialogDef& def, const wxString& defaultName, wxWindow* parent,
                       wxString& path) override;
    // Noted as "replace? <path>"; No also empties filePath, so that the chooser that comes
    // back is cancelled.
    bool AskReplaceFile(const wxString& path, wxWindow* parent) override;
    wxString PromptLogPassword() override;
    int ShowSaveLogDialog(wxString& name, const wxString& notes) override;
    int32_t ChooseVehicle(const wxString& prompt) override;

    std::vector<std::string> asked;
    SaveAnswer saveAnswer = SaveAnswer::kNo;
    std::string filePath;  // empty: the chooser is cancelled
    bool replaceAnswer = false;
    std::string password;
    int saveLogDialogResult = kLogDialogCancel;
    std::string saveLogName;  // entered in the save-log dialog on Save
    int32_t chosenVehicle = -1;
};

// The main frame's side: the status list (the scopes' Cancel) and the events posted to the
// frame, with a hook on every progress update; stop, refresh and title calls in `calls`.
class RecordingLogHost : public apptest::StatusRouter, public LogFileManagerHost {
public:
    LogFilePrompts& Prompts() override { return prompts; }
    bool StopAndWaitForSession() override;
    void SendStop() override { calls.push_back("stop"); }
    void RefreshAllTabs() override { calls.push_back("refresh"); }
    void UpdateTitle() override { calls.push_back("title"); }
    FleetDatabase* GetFleetDatabase() override { return fleet; }
    int32_t GetSelectedVehicleKey() override { return selectedVehicle; }
    // The number of configuration-modified notifications handled so far.
    int ModifiedNotifications();

    ScriptedLogPrompts prompts;
    std::vector<std::string> calls;
    bool sessionEnds = true;
    FleetDatabase* fleet = nullptr;
    int32_t selectedVehicle = -1;
    // Runs at each progress update of a long operation (position above 0).
    std::function<void(const StatusInfo&)> onProgress;

protected:
    bool TryBefore(wxEvent& event) override;
};

// Everything the current log holds, one line an item: start time, VIN, notes, properties,
// PID descriptions of the ids given, frames with flags, time, note and values.
std::string DumpCurrentLog(LogFile& log, const std::vector<std::string>& pids);

// A log as a recording makes it: frames of SAE.RPM and SAE.VSS 100 ms apart from start, frame
// 3 a pause frame, a bookmark with a note on frame 5, notes, VIN, properties, descriptions.
void RecordSampleLog(LogFile& log, uint32_t frames, uint64_t start);
// Frames of one RPM value each, 100 ms after the last frame.
void AppendFrames(LogFile& log, uint32_t count);

// A vehicle row (2004 Make Model Sedan of Ada, with the VIN and 3000 lb); its key.
int32_t AddFleetVehicle(FleetDatabase& fleet, const std::string& vin);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// The names in the folder.
std::vector<std::string> FolderEntries(const std::string& folder);

}  // namespace logfiletest

#endif
