// The current log in the running program: recorded by the real worker from the simulated
// ELM327 over a pseudo-terminal, saved and reopened through the frame's commands as an .lgf
// file and as records of a fleet database file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/checklst.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/utils.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "mainframe/command_prompts.h"
#include "mainframe/kestrix_frame.h"
#include "lib/fleetdb/fleetdb.h"
#include "logging/log_file_export_dialog.h"
#include "session/connection_prompt_dialogs.h"
#include "session/core/pid_configuration.h"
#include "session/core/vehicle_manager_rules.h"
#include "session/vehicle_manager.h"
#include "settings/core/global_settings.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/base/wait_until.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"
#include "tests/logging/core/log_file_manager_fixture.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"

namespace {

using logfiletest::DumpCurrentLog;
using logfiletest::Utf8;

const std::vector<std::string> kPids = {"SAE.RPM", "SAE.VSS"};
const char kLogFileVin[] = "1HGCM82633A004352";

// The frame's prompts: the log's questions answered from the script, everything else noted.
class ScriptedCommandPrompts : public CommandPrompts {
public:
    void ShowError(const wxString& text, const wxString& caption) override {
        asked.push_back("error: " + Utf8(caption) + ": " + Utf8(text));
    }
    void ShowNotice(const wxString&, const wxString&) override {}
    SaveAnswer AskSaveLog() override {
        asked.push_back("save log?");
        return saveAnswer;
    }
    bool ChooseFile(const FrameFileDialogDef&, wxString&) override { return false; }
    void PageSetup(wxPageSetupDialogData&) override {}
    void ShowPrintPreview(wxPrintout*, wxPrintout*, wxPrintData&, const wxString&) override {}
    void Print(wxPrintout&, wxPrintDialogData&) override {}
    bool AskDashPrintOptions(DashPrintOptions&) override { return false; }
    bool ChooseSwitcherItem(const PaneSwitcherItems&, int&) override { return false; }
    int RunConnectDialog(VehicleManager*, bool& auxOnly) override {
        auxOnly = false;
        return wxID_CANCEL;
    }
    int AskConnectionRequired() override { return wxID_CANCEL; }
    bool ChooseLogFile(const FrameFileDialogDef& def, const wxString&, wxWindow*,
                       wxString& path) override {
        asked.push_back(std::string("file: ") + def.Title);
        if (filePath.empty()) return false;
        path = wxString::FromUTF8(filePath.c_str());
        return true;
    }
    // No also cancels the file dialog that comes back.
    bool AskReplaceFile(const wxString& path, wxWindow*) override {
        asked.push_back("replace? " + Utf8(path));
        if (!replaceAnswer) filePath.clear();
        return replaceAnswer;
    }
    wxString PromptLogPassword() override { return wxString(); }
    int ShowSaveLogDialog(wxString& name, const wxString&) override {
        asked.push_back("save-log dialog [" + Utf8(name) + "]");
        if (saveLogResult == kLogDialogOk) name = wxString::FromUTF8(saveLogName.c_str());
        return saveLogResult;
    }
    int32_t ChooseVehicle(const wxString&) override {
        asked.push_back("vehicle?");
        return chosenVehicle;
    }

    std::vector<std::string> asked;
    SaveAnswer saveAnswer = SaveAnswer::kNo;
    std::string filePath;
    bool replaceAnswer = false;
    int saveLogResult = kLogDialogCancel;
    std::string saveLogName;
    int32_t chosenVehicle = -1;
};

class MainFrameLogFileTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(StartProgram(&prompts_, "/tmp/frame_log_file.XXXXXX"));
        settings_->SetPrivatizeVin(true);
        settings_->SetSaveVehicleInfo(true);
        settings_->SetAutoSaveNewLogFiles(false);
    }
    void TearDown() override { EndProgram(); }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    int32_t AddVehicle() {
        FleetDatabase db;
        EXPECT_EQ(0, db.Open(BaseString(Path("fleet.db").c_str()),
                             kFleetOpenCreate | kFleetOpenUpgrade));
        const int32_t key = logfiletest::AddFleetVehicle(db, kLogFileVin);
        EXPECT_NE(kNoVehicleKey, key);
        return key;
    }
    // Start-up with the vehicle selected, then a connection to the simulator through the
    // frame, until the parameter table asked for after it has been handled.
    void ConnectToSimulator() {
        const int32_t key = AddVehicle();
        settings_->SetLastSelectedVehicleKey(key);
        vehicle_.SetVin(kLogFileVin);
        ASSERT_NO_FATAL_FAILURE(StartSimulator(6));
        NewFrame(&notices_);
        ASSERT_NO_FATAL_FAILURE(ShowFrameAndConnect(&notices_));
    }
    LogFileManager& Manager() { return frame_->GetLogFileManager(); }
    LogFile& Log() { return Manager().GetLogFile(); }
    std::string State() {
        return std::string(Manager().IsUntitled() ? "U" : "-") +
               (Manager().IsInDatabase() ? "D" : "-") + (Manager().IsModified() ? "M " : "- ") +
               Utf8(Manager().GetFileName());
    }
    void Command(int id) {
        frame_->ProcessMenuCommand(id);
        Pump();
    }
    // Records until the log holds frames, pausing once on the way: the pause frame is the
    // one the frame commits at the paused state.
    void RecordWithAPause(uint32_t frames) {
        Command(kCmdRecord);
        ASSERT_TRUE(PumpUntil([&] { return IsRecording() && Log().GetFrameCount() >= 20; }));
        Command(kCmdPause);
        ASSERT_TRUE(PumpUntil([&] { return PauseFrames() == 1; }));
        Command(kCmdPause);
        ASSERT_TRUE(PumpUntil([&] { return Log().GetFrameCount() >= frames; }));
        Command(kCmdStop);
        ASSERT_TRUE(PumpUntil([&] { return !IsLoggingActive(); }));
        Pump();
    }
    // Pause frames; a pause that came in the middle of a frame also flags that frame's
    // completion after the resume, next to it.
    uint32_t PauseFrames() {
        uint32_t count = 0, first = 0;
        for (uint32_t i = 0; i < Log().GetFrameCount(); ++i) {
            if (!Log().IsPauseFrame(i)) continue;
            if (count++ == 0) first = i;
            EXPECT_LE(i, first + 1) << "one pause, one place";
        }
        return count;
    }
    uint32_t StoredLogCount() {
        IntArray keys;
        EXPECT_EQ(0, frame_->GetVehicleManager()->GetLogFileKeyList(keys));
        return keys.Count();
    }

    ScriptedCommandPrompts prompts_;
    progtest::CountingConnectionPrompts notices_;
};

TEST_F(MainFrameLogFileTest, ARecordingSavedAsFileAndIntoTheFleetDatabaseOpensAgainAsItWas) {
    ASSERT_NO_FATAL_FAILURE(ConnectToSimulator());
    ASSERT_NO_FATAL_FAILURE(RecordWithAPause(200));
    const uint32_t frames = Log().GetFrameCount();
    ASSERT_GE(frames, 200u);
    EXPECT_LE(1u, PauseFrames());
    Log().AddBookmark(150, "overtaking");
    Manager().SetModified(true);
    Log().SetNotes(wxString::FromUTF8("To the coast \xE2\x80\x93 and back"));
    // The vehicle's data went into the new log; the stop completed the descriptions.
    EXPECT_EQ("1HGCM82633Axxxxxx", Utf8(Log().GetVin()));
    EXPECT_EQ(1360, Log().GetWeightKilograms());
    EXPECT_EQ("2004", Utf8(Log().GetVehicleYear()));
    EXPECT_TRUE(Log().HasPidInfo("SAE.RPM"));
    EXPECT_EQ("U-M ", State());

    // Save (untitled: Save As) to a file.
    prompts_.saveLogResult = kLogDialogSaveToFile;
    prompts_.filePath = Path("trip");
    Command(kCmdSaveLogFile);
    const std::string file = Path("trip.lgf");
    EXPECT_EQ("--- " + file, State());
    EXPECT_EQ(std::string::npos, Utf8(frame_->GetTitle()).find('*'));
    const std::string recorded = DumpCurrentLog(Log(), kPids);
    EXPECT_NE(std::string::npos, recorded.find("pid SAE.RPM|"));
    EXPECT_NE(std::string::npos, recorded.find("'overtaking'"));

    // Save As into the database: a new record under the vehicle the user picks for a file log.
    prompts_.saveLogResult = kLogDialogOk;
    prompts_.saveLogName = "Coast run";
    prompts_.chosenVehicle = frame_->GetVehicleManager()->GetSelectedVehicleKey();
    Command(kCmdSaveLogFileAs);
    EXPECT_EQ("vehicle?", prompts_.asked.back());
    EXPECT_EQ("-D- Coast run", State());
    const int32_t key = Manager().GetLogFileKey();
    EXPECT_EQ(prompts_.chosenVehicle, Manager().GetVehicleKey());
    EXPECT_EQ(1u, StoredLogCount());
    // Save on a database log updates the same record; Save As makes a new one.
    Log().SetEngine("V6");
    EXPECT_TRUE(Manager().IsModified());
    Command(kCmdSaveLogFile);
    EXPECT_EQ(key, Manager().GetLogFileKey());
    EXPECT_EQ(1u, StoredLogCount());
    EXPECT_FALSE(Manager().IsModified());
    prompts_.saveLogName = "Coast run (copy)";
    Command(kCmdSaveLogFileAs);
    EXPECT_NE(key, Manager().GetLogFileKey());
    EXPECT_EQ(2u, StoredLogCount());
    const std::string withEngine = DumpCurrentLog(Log(), kPids);

    // Reopened from the file and from the record.
    ASSERT_TRUE(Manager().OpenLogFile(wxString::FromUTF8(file.c_str())));
    EXPECT_EQ("--- " + file, State());
    EXPECT_EQ(recorded, DumpCurrentLog(Log(), kPids));
    EXPECT_EQ("overtaking", Utf8(Log().GetBookmarkNote(150)));
    EXPECT_EQ(1u, Log().GetBookmarkList().Count());
    ASSERT_TRUE(frame_->OpenLogFileFromDatabase(key));
    EXPECT_EQ("-D- Coast run", State());
    EXPECT_EQ(withEngine, DumpCurrentLog(Log(), kPids));
    EXPECT_EQ(frames, Log().GetFrameCount());
    EXPECT_TRUE(prompts_.asked.end() ==
                std::find_if(prompts_.asked.begin(), prompts_.asked.end(),
                             [](const std::string& a) { return a.rfind("error", 0) == 0; }));
}

// A save while the worker records: the file holds the frames up to its start, the log keeps
// every frame and stays modified. New then stops the session before it clears the log.
TEST_F(MainFrameLogFileTest, ASaveDuringARecordingAndANewLogThatStopsIt) {
    ASSERT_NO_FATAL_FAILURE(ConnectToSimulator());
    Command(kCmdRecord);
    ASSERT_TRUE(PumpUntil([&] { return IsRecording() && Log().GetFrameCount() >= 100; }));
    // At the save's first progress update the worker records on: the update waits for a
    // frame recorded after it (the save itself runs on).
    bool recordedDuringSave = false;
    frame_->Bind(wxEventTypeTag<StatusEvent>(EVT_STATUS), [&](StatusEvent& event) {
        if (event.GetStatusInfo().Position > 0 && !recordedDuringSave) {
            const uint32_t frames = Log().GetFrameCount();
            recordedDuringSave =
                testwait::WaitUntil([&] { return Log().GetFrameCount() > frames; });
        }
        event.Skip();
    });
    const std::string file = Path("during.lgf");
    ASSERT_TRUE(Manager().SaveLogFile(wxString::FromUTF8(file.c_str())));
    const uint32_t atSave = Log().GetFrameCount();
    EXPECT_TRUE(recordedDuringSave) << "the worker recorded while the save ran";
    EXPECT_TRUE(Manager().IsModified());
    EXPECT_TRUE(IsRecording());

    // New while recording: stopped first, nothing lands in the new log afterwards.
    prompts_.saveAnswer = LogFilePrompts::SaveAnswer::kNo;
    Command(kCmdNewLogFile);
    EXPECT_FALSE(IsLoggingActive());
    EXPECT_EQ(0u, Log().GetFrameCount());
    PumpWindowEvents(true);
    EXPECT_EQ(0u, Log().GetFrameCount());
    EXPECT_EQ("U-- ", State());

    // The file: the first frames of the log as they were.
    ASSERT_TRUE(Manager().OpenLogFile(wxString::FromUTF8(file.c_str())));
    const uint32_t inFile = Log().GetFrameCount();
    EXPECT_GE(inFile, 100u);
    EXPECT_LT(inFile, atSave) << "frames recorded during the save are not in it";
    EXPECT_EQ((std::vector<std::string>{"save log?"}), prompts_.asked);
}

// Stands in for the user of the export dialog: from inside its modal loop, ticks the "PID" and
// "Units" rows and Select All, photographs it, exports to the path and to a missing folder,
// then closes it.
class ExportDialogUser : public wxModalDialogHook {
public:
    ExportDialogUser(ScriptedCommandPrompts& prompts, std::string path, std::string missing)
        : prompts_(prompts), path_(std::move(path)), missing_(std::move(missing)) {
        Register();
    }
    ~ExportDialogUser() override { Unregister(); }
    bool acted = false;
    bool openAfterFailure = false;
    int previewRows = 0, previewCols = 0;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* exporter = dynamic_cast<LogFileExportDialog*>(dialog)) {
            exporter->CallAfter([this, exporter] { Act(exporter); });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    static void Send(wxWindow* window, wxEventType type, int id) {
        wxCommandEvent event(type, id);
        event.SetEventObject(window->FindWindow(id));
        window->GetEventHandler()->ProcessEvent(event);
    }
    void Act(LogFileExportDialog* dialog) {
        acted = true;
        EXPECT_EQ("Log File Export", Utf8(dialog->GetTitle()));
        wxCheckListBox* special = dialog->GetSpecialRowsList();
        special->Check(0);  // PID
        special->Check(3);  // Units
        Send(dialog, wxEVT_CHECKLISTBOX, LogFileExportDialog::kSpecialRowsId);
        Send(dialog, wxEVT_BUTTON, LogFileExportDialog::kSelectAllId);
        // Wide enough to show the PID columns; the window system gives the size in later events.
        dialog->SetSize(1100, 560);
        guitest::WaitFor([&] { return dialog->GetSize().x == 1100; },
                         "the export dialog's new width");
        PumpWindowEvents(true);
        dialog->Layout();
        PumpWindowEvents(true);
        previewRows = dialog->GetPreviewGrid()->GetNumberRows();
        previewCols = dialog->GetPreviewGrid()->GetNumberCols();
        EXPECT_TRUE(SaveWindowScreenshot(dialog, "main_frame_log_export.png"));
        prompts_.filePath = missing_;
        Send(dialog, wxEVT_BUTTON, LogFileExportDialog::kExportId);
        openAfterFailure = dialog->IsShown() && dialog->IsModal();
        prompts_.filePath = path_;
        Send(dialog, wxEVT_BUTTON, LogFileExportDialog::kExportId);
        Send(dialog, wxEVT_BUTTON, wxID_CANCEL);
    }

    ScriptedCommandPrompts& prompts_;
    const std::string path_, missing_;
};

std::string JsonText(const wxString& text) {
    std::string out = "\"";
    for (char c : Utf8(text)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string JsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    return Utf8(wxString::FromCDouble(value, 17));
}

// What the log holds of every frame, for the CSV check: times, and per PID of the last frame
// its time stamp and values; the PIDs' units.
std::string ExpectedExportJson(LogFile& log) {
    const uint32_t frames = log.GetFrameCount();
    std::vector<BaseString> ids;
    for (uint32_t i = 0; i < log.GetFramePidCount(frames - 1); ++i) {
        ObdiiPidValue value;
        if (log.GetFramePidValueByIndex(frames - 1, i, value)) ids.push_back(value.UniqueId);
    }
    std::string json = "{\"units\": {";
    for (size_t i = 0; i < ids.size(); ++i) {
        ObdiiPidInfo info;
        GetPidConfiguration()->GetPidInfo(ids[i], info);
        json += (i > 0 ? ", " : "") + JsonText(ids[i].c_str()) +
                ": {\"english\": " + JsonText(wxString::FromUTF8(info.EnglishUnits)) +
                ", \"metric\": " + JsonText(wxString::FromUTF8(info.MetricUnits)) + "}";
    }
    json += "}, \"frames\": [";
    for (uint32_t f = 0; f < frames; ++f) {
        json += (f > 0 ? ",\n" : "\n") + std::string("{\"index\": ") + std::to_string(f) +
                ", \"time\": " + std::to_string(static_cast<int32_t>(log.GetFrameTime(f))) +
                ", \"delta\": " + std::to_string(static_cast<int32_t>(log.GetFrameDeltaTime(f))) +
                ", \"clock\": " + JsonText(log.FormatFrameAbsoluteTime(f)) + ", \"values\": {";
        bool first = true;
        for (const BaseString& id : ids) {
            ObdiiPidValue value;
            if (!log.GetFramePidValue(f, id, value)) continue;
            const bool text = value.PidValueType != ObdiiPidValue::kTypeNumber;
            json += (first ? "" : ", ") + JsonText(id.c_str()) +
                    ": {\"stamp\": " + std::to_string(value.TimeStamp) +
                    ", \"text\": " + (text ? "true" : "false") +
                    ", \"english\": " + JsonNumber(value.EnglishValue) +
                    ", \"metric\": " + JsonNumber(value.MetricValue) +
                    ", \"english_text\": " + JsonText(value.EnglishValueString.c_str()) +
                    ", \"metric_text\": " + JsonText(value.MetricValueString.c_str()) + "}";
            first = false;
        }
        json += "}}";
    }
    return json + "\n]}\n";
}

// A recording exported through the running program's dialog reads back with Python's csv
// module as the log's values, frame by frame.
TEST_F(MainFrameLogFileTest, ARecordingExportedThroughTheDialogReadsBackAsTheLogsValues) {
    ASSERT_NO_FATAL_FAILURE(ConnectToSimulator());
    ASSERT_NO_FATAL_FAILURE(RecordWithAPause(60));
    const uint32_t frames = Log().GetFrameCount();
    ASSERT_GE(frames, 60u);

    const std::string csv = Path("export.csv");
    {
        ExportDialogUser user(prompts_, Path("export"), Path("missing/export.csv"));
        Command(kCmdExport);
        EXPECT_TRUE(user.acted);
        EXPECT_TRUE(user.openAfterFailure) << "the dialog stays open after the error";
        EXPECT_EQ(static_cast<int>(2 + frames), user.previewRows);
        EXPECT_GE(user.previewCols, 4 + 2 * 2) << "frame columns, two PIDs at least";
    }
    EXPECT_EQ((std::vector<std::string>{"file: Export Logged Data",
                                        "error: Error: Failed to open output file!",
                                        "file: Export Logged Data"}),
              prompts_.asked);

    const std::string expected = Path("expected.json");
    logfiletest::WriteFile(expected, ExpectedExportJson(Log()));
    const std::string check = "python3 '" + std::string(ORV_TEST_SOURCE_DIR) +
                              "/check_log_export.py' '" + csv + "' '" + expected + "'";
    EXPECT_EQ(0, system(check.c_str())) << check;
}

}  // namespace
