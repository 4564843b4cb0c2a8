/*
 * Stands in for the user and the main frame, so that the log manager's tests run without dialogs.
 * Every prompt first appends a line to one shared list and then answers from fields the test has
 * set, which lets a test compare the order of the questions as well as the result. The host passes
 * status events on and then lets a hook act in the middle of a save. The other helpers build logs
 * with known contents and turn logs, files and folders into comparable values.
 */
#include "tests/logging/core/log_file_manager_fixture.h"

#include <dirent.h>

#include <algorithm>

#include <fstream>
#include <iterator>
#include <sstream>

#include "app/core/obdii_events.h"
#include "lib/fleetdb/fleetdb.h"
#include "session/core/vehicle_manager_rules.h"

namespace logfiletest {

void ScriptedLogPrompts::ShowError(const wxString& text, const wxString& caption) {
    asked.push_back("error: " + Utf8(caption) + ": " + Utf8(text));
}

LogFilePrompts::SaveAnswer ScriptedLogPrompts::AskSaveLog() {
    asked.push_back("save log?");
    return saveAnswer;
}

bool ScriptedLogPrompts::ChooseLogFile(const FrameFileDialogDef& def, const wxString& defaultName,
                                       wxWindow*, wxString& path) {
    asked.push_back(std::string("file: ") + def.Title + " [" + Utf8(defaultName) + "]");
    if (filePath.empty()) return false;
    path = wxString::FromUTF8(filePath.c_str());
    return true;
}

bool ScriptedLogPrompts::AskReplaceFile(const wxString& path, wxWindow*) {
    asked.push_back("replace? " + Utf8(path));
    // The path stays empty afterwards, so a test that answered No has to set filePath again before
    // its next save to a file.
    if (!replaceAnswer) filePath.clear();
    return replaceAnswer;
}

wxString ScriptedLogPrompts::PromptLogPassword() {
    asked.push_back("password?");
    return wxString::FromUTF8(password.c_str());
}

int ScriptedLogPrompts::ShowSaveLogDialog(wxString& name, const wxString& notes) {
    asked.push_back("save-log dialog [" + Utf8(name) + "|" + Utf8(notes) + "]");
    // Only Ok brings back a typed name; with Save to file or Cancel the caller keeps the name it
    // passed in.
    if (saveLogDialogResult == kLogDialogOk) name = wxString::FromUTF8(saveLogName.c_str());
    return saveLogDialogResult;
}

int32_t ScriptedLogPrompts::ChooseVehicle(const wxString& prompt) {
    asked.push_back("vehicle? " + Utf8(prompt));
    return chosenVehicle;
}

bool RecordingLogHost::StopAndWaitForSession() {
    calls.push_back("stop and wait");
    return sessionEnds;
}

int RecordingLogHost::ModifiedNotifications() {
    // Events still queued have to be handled before they can be counted. The count is never reset,
    // so tests compare it with an earlier reading.
    Drain();
    int count = 0;
    for (const auto& event : Events()) count += event->GetEventType() == EVT_CONFIGURATION_MODIFIED;
    return count;
}

bool RecordingLogHost::TryBefore(wxEvent& event) {
    if (event.GetEventType() == EVT_STATUS && onProgress) {
        const StatusInfo& status = static_cast<StatusEvent&>(event).GetStatusInfo();
        // The base class takes the update before the hook runs, so a hook that cancels the
        // displayed operation acts on a list that already has this update. The hook does not
        // change the result.
        const bool handled = StatusRouter::TryBefore(event);
        if (status.Position > 0) onProgress(status);
        return handled;
    }
    return StatusRouter::TryBefore(event);
}

namespace {

std::string ValueText(const ObdiiPidValue& value) {
    std::ostringstream out;
    out << value.UniqueId.c_str() << "/" << value.DataId.c_str() << "=" << value.PidValueType << ":"
        << value.EnglishValue << ":" << value.MetricValue << ":" << value.EnglishValueString.c_str()
        << ":" << value.MetricValueString.c_str() << "@" << value.TimeStamp;
    return out.str();
}

}  // namespace

std::string DumpCurrentLog(LogFile& log, const std::vector<std::string>& pids) {
    std::ostringstream out;
    out << "start " << log.GetStartTime() << "\n";
    out << "vin " << Utf8(log.GetVin()) << "\n";
    out << "notes " << Utf8(log.GetNotes()) << "\n";
    out << "properties " << Utf8(log.GetRegistration()) << "|" << Utf8(log.GetVehicleYear()) << "|"
        << Utf8(log.GetVehicleMake()) << "|" << Utf8(log.GetVehicleModel()) << "|"
        << Utf8(log.GetEngine()) << "|" << Utf8(log.GetTransmission()) << "|"
        << log.GetWeightPounds() << "|" << log.GetWeightKilograms() << "|"
        << Utf8(log.GetOwnerName()) << "|" << Utf8(log.GetOwnerAddress()) << "|"
        << Utf8(log.GetOwnerPhone()) << "|" << Utf8(log.GetOwnerFax()) << "|"
        << Utf8(log.GetOwnerEmail()) << "\n";
    for (const std::string& id : pids) {
        LogPidInfo info;
        // An id without a description gets its own wording, so that a missing description and an
        // empty one give different dumps.
        if (!log.GetPidInfo(id.c_str(), info)) {
            out << "pid " << id << " undescribed\n";
            continue;
        }
        out << "pid " << info.unique_id.c_str() << "|" << info.data_id.c_str() << "|"
            << info.name.c_str() << "|" << info.english_units.c_str() << "|"
            << info.metric_units.c_str() << "|" << info.english_precision << "|"
            << info.metric_precision << "\n";
    }
    const uint32_t frames = log.GetFrameCount();
    out << "frames " << frames << "\n";
    for (uint32_t i = 0; i < frames; ++i) {
        out << i << (log.IsPauseFrame(i) ? " P" : " -") << (log.IsBookmarkFrame(i) ? "B " : "- ")
            << log.GetFrameAbsoluteTime(i) << " '" << Utf8(log.GetBookmarkNote(i)) << "'";
        for (uint32_t v = 0; v < log.GetFramePidCount(i); ++v) {
            ObdiiPidValue value;
            if (log.GetFramePidValueByIndex(i, v, value)) out << " " << ValueText(value);
        }
        out << "\n";
    }
    return out.str();
}

// Frames begin at absolute times while their values carry times relative to start: frame 4 begins
// at start + 400 and its values are stamped 400, with RPM 804 and VSS 2 and 3.2. Only SAE.RPM is
// described, which leaves SAE.VSS as the PID without a description.
void RecordSampleLog(LogFile& log, uint32_t frames, uint64_t start) {
    log.SetStartTime(static_cast<int64_t>(start));
    for (uint32_t i = 0; i < frames; ++i) {
        log.BeginFrame(static_cast<int64_t>(start + i * 100));
        ObdiiPidValue rpm;
        rpm.UniqueId = "SAE.RPM";
        rpm.PidValueType = ObdiiPidValue::kTypeNumber;
        rpm.EnglishValue = rpm.MetricValue = 800 + i;
        rpm.TimeStamp = i * 100;
        log.AddPidValue(rpm);
        ObdiiPidValue vss = rpm;
        vss.UniqueId = "SAE.VSS";
        vss.EnglishValue = i * 0.5;
        vss.MetricValue = i * 0.8;
        log.AddPidValue(vss);
        if (i == 3) log.MarkPauseFrame();
        log.EndFrame();
    }
    // Frame 5 exists only from six frames on, so a sample of 5 frames has no bookmark.
    if (frames > 5) log.AddBookmark(5, "hard braking");
    log.SetNotes(wxString::FromUTF8("Morning run\nwith a \xC3\xBC"));
    log.SetVin("1HGCM82633Axxxxxx");
    log.SetVehicleYear("2004");
    log.SetVehicleMake("Make");
    log.SetWeightPounds(3000);
    log.SetWeightKilograms(1360);
    log.SetOwnerName("Ada");
    LogPidInfo info;
    info.unique_id = "SAE.RPM";
    info.name = "Engine RPM";
    info.english_units = "rpm";
    info.metric_units = "rpm";
    info.english_precision = 0;
    info.metric_precision = 1;
    log.SetPidInfo("SAE.RPM", info);
}

void AppendFrames(LogFile& log, uint32_t count) {
    const uint32_t frames = log.GetFrameCount();
    // An empty log has no last frame, so time runs from its start time and the first new frame
    // comes 100 ms later. After a 20-frame sample the last frame is at start + 1900 and the first
    // added one at start + 2000.
    uint64_t time = frames > 0 ? log.GetFrameAbsoluteTime(frames - 1)
                               : static_cast<uint64_t>(log.GetStartTime());
    for (uint32_t i = 0; i < count; ++i) {
        time += 100;
        log.BeginFrame(static_cast<int64_t>(time));
        ObdiiPidValue rpm;
        rpm.UniqueId = "SAE.RPM";
        rpm.PidValueType = ObdiiPidValue::kTypeNumber;
        rpm.EnglishValue = rpm.MetricValue = 1000 + i;
        log.AddPidValue(rpm);
        log.EndFrame();
    }
}

int32_t AddFleetVehicle(FleetDatabase& fleet, const std::string& vin) {
    VehicleSettingsValues values;
    values.year = "2004";
    values.make = "Make";
    values.model = "Model";
    values.type = "Sedan";
    values.ownerName = "Ada";
    values.vin = wxString::FromUTF8(vin.c_str());
    int32_t key = kNoVehicleKey;
    // The key goes in as kNoVehicleKey and is filled by the call. A non-zero result means failure
    // and gives kNoVehicleKey, whatever the key holds by then.
    if (WriteVehicleSettings(fleet, key, true, values) != 0) return kNoVehicleKey;
    fleet.SetWeightPounds(static_cast<uint32_t>(key), 3000);
    return key;
}

std::string ReadFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list. Hidden names are kept, so a temporary
    // file left by a save would show up.
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace logfiletest
