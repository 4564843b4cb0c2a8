/*
 * Drives one log manager through saving, opening, replacing and autosaving a log, with real files
 * and a fleet database in a fresh temporary folder. A typical test records a known log, scripts
 * the user's answers in the host, calls the manager, and then checks the result, a short state
 * string, the questions asked and a text dump of the log. The failure tests check what is left of
 * the log, its name and the file on disk. Hooks on progress updates cancel or record while a save
 * is still running.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/core/global_accessors.h"
#include "lib/fleetdb/fleetdb.h"
#include "session/core/pid_configuration.h"
#include "session/core/vehicle_manager_rules.h"
#include "settings/core/global_settings.h"
#include "engine/core/obdii_pid_info.h"
#include "storage/log_file_api.h"
#include "storage/log_format_v40.h"
#include "tests/logging/core/log_file_manager_fixture.h"
#include "tests/storage/log_format_fixture.h"

namespace {

using logfiletest::AppendFrames;
using logfiletest::DumpCurrentLog;
using logfiletest::FolderEntries;
using logfiletest::ReadFile;
using logfiletest::RecordSampleLog;
using logfiletest::Utf8;
using SaveAnswer = LogFilePrompts::SaveAnswer;

const std::vector<std::string> kManagerPids = {"SAE.RPM", "SAE.VSS"};
constexpr uint64_t kManagerStart = 1700000000000ull;

// The manager is given a plain pointer to the host, and the host one to the fleet, so TearDown
// takes them apart in the order manager, host, fleet. The global pointers are cleared next,
// because what they point to belongs to a single test.
class LogFileManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::StartToolkit();
        // mkdtemp writes the final name into this array, so it has to be writable. If it fails,
        // SetUp returns with folder_ still empty, and TearDown then removes nothing.
        char pattern[] = "/tmp/log_file_manager.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
        settings_.Reset("test_settings");
        SetGlobalSettings(&settings_);
        host_ = std::make_unique<logfiletest::RecordingLogHost>();
        manager_ = std::make_unique<LogFileManager>();
        manager_->SetHost(host_.get());
    }
    void TearDown() override {
        manager_.reset();
        host_.reset();
        fleet_.Close();
        SetGlobalSettings(nullptr);
        SetPidConfiguration(nullptr);
        apptest::DiscardConsoleMessages();
        if (!folder_.empty()) {
            EXPECT_EQ(0, system(("rm -rf '" + folder_ + "'").c_str()));
        }
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    LogFile& Log() { return manager_->GetLogFile(); }
    // A fleet database file with one vehicle, selected.
    int32_t OpenFleetWithVehicle() {
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns one.
        EXPECT_EQ(0, fleet_.Open(BaseString(Path("fleet.db").c_str()),
                                 kFleetOpenCreate | kFleetOpenUpgrade));
        const int32_t key = logfiletest::AddFleetVehicle(fleet_, "");
        EXPECT_NE(kNoVehicleKey, key);
        host_->fleet = &fleet_;
        host_->selectedVehicle = key;
        return key;
    }
    // The state of the table: untitled, in database, name, modified.
    std::string State() {
        // Each flag has a fixed place, followed by a space and the name: a new log reads "U-- "
        // with the space at the end, a changed log from the database "-DM Morning".
        return std::string(manager_->IsUntitled() ? "U" : "-") +
               (manager_->IsInDatabase() ? "D" : "-") + (manager_->IsModified() ? "M " : "- ") +
               Utf8(manager_->GetFileName());
    }
    uint32_t StoredLogCount() {
        IntArray keys;
        EXPECT_EQ(0, fleet_.GetLogFileKeyList(keys));
        return keys.Count();
    }

    std::string folder_;
    GlobalSettings settings_;
    FleetDatabase fleet_;
    std::unique_ptr<logfiletest::RecordingLogHost> host_;
    std::unique_ptr<LogFileManager> manager_;
};

TEST_F(LogFileManagerTest, FileSaveAndOpenKeepTheLogAndFollowTheStateTable) {
    EXPECT_EQ("U-- ", State());
    RecordSampleLog(Log(), 40, kManagerStart);
    EXPECT_EQ("U-M ", State());
    const std::string path = Path("trip.lgf");
    ASSERT_TRUE(manager_->SaveLogFile(wxString::FromUTF8(path.c_str())));
    EXPECT_EQ("--- " + path, State());
    // (with the descriptions the writer completed)
    const std::string before = DumpCurrentLog(Log(), kManagerPids);
    // The four bars enclose an empty data id, name and English unit. Saving added this blank entry
    // for SAE.VSS, so a dump taken before the save would say "undescribed" and would not match the
    // log read back.
    EXPECT_NE(std::string::npos, before.find("pid SAE.VSS||||"));
    EXPECT_EQ(-1, manager_->GetLogFileKey());

    host_->calls.clear();
    ASSERT_TRUE(manager_->NewLogFile(true));
    EXPECT_EQ("U-- ", State());
    EXPECT_EQ(0u, Log().GetFrameCount());
    EXPECT_EQ((std::vector<std::string>{"stop and wait", "refresh", "title"}), host_->calls);
    EXPECT_TRUE(host_->prompts.asked.empty()) << "an unmodified log asks nothing";

    ASSERT_TRUE(manager_->OpenLogFile(wxString::FromUTF8(path.c_str())));
    EXPECT_EQ("--- " + path, State());
    EXPECT_EQ(before, DumpCurrentLog(Log(), kManagerPids));
    EXPECT_EQ(1u, Log().GetBookmarkList().Count());
    EXPECT_TRUE(Log().IsPauseFrame(3));
    EXPECT_EQ("hard braking", Utf8(Log().GetBookmarkNote(5)));
}

TEST_F(LogFileManagerTest, DatabaseSaveUpdatesItsRecordAndSaveAsMakesANewOne) {
    const int32_t vehicle = OpenFleetWithVehicle();
    RecordSampleLog(Log(), 30, kManagerStart);
    ASSERT_TRUE(manager_->SaveLogFileToDatabase(-1, "Morning", vehicle));
    EXPECT_EQ("-D- Morning", State());
    const std::string before = DumpCurrentLog(Log(), kManagerPids);
    const int32_t first = manager_->GetLogFileKey();
    EXPECT_EQ(vehicle, manager_->GetVehicleKey());

    // Save on a database log updates the same record.
    Log().SetNotes("changed");
    ASSERT_TRUE(manager_->Save());
    EXPECT_EQ(first, manager_->GetLogFileKey());
    EXPECT_EQ(1u, StoredLogCount());
    uint32_t storedVehicle = 0;
    BaseString name, comment;
    uint64_t time = 0, size = 0;
    ASSERT_EQ(0, fleet_.GetLogFileInfo(first, storedVehicle, name, time, comment, size));
    EXPECT_STREQ("Morning", name.c_str());
    EXPECT_STREQ("changed", comment.c_str());
    EXPECT_EQ(kManagerStart, time);
    EXPECT_EQ(static_cast<uint32_t>(vehicle), storedVehicle);

    // Save As with Save in the dialog: a new record under the record's vehicle.
    host_->prompts.saveLogDialogResult = kLogDialogOk;
    host_->prompts.saveLogName = "Copy";
    ASSERT_TRUE(manager_->SaveLogFileAs());
    // The dialog is offered the present name and notes. It is also the last question: a log that
    // has a record takes its vehicle from there, whereas a log from a file has to ask.
    EXPECT_EQ("save-log dialog [Morning|changed]", host_->prompts.asked.back());
    EXPECT_NE(first, manager_->GetLogFileKey());
    EXPECT_EQ(2u, StoredLogCount());
    EXPECT_EQ("-D- Copy", State());

    // The stored bytes open again as the same log.
    ASSERT_TRUE(manager_->OpenLogFileFromDatabase(first));
    EXPECT_EQ("-D- Morning", State());
    EXPECT_EQ(first, manager_->GetLogFileKey());
    EXPECT_EQ(vehicle, manager_->GetVehicleKey());
    // The first record was saved again with the notes "changed", so the original text is put back
    // before the dumps are compared. This does not disturb the comparison, as the dump leaves out
    // the modified flag.
    Log().SetNotes(wxString::FromUTF8("Morning run\nwith a \xC3\xBC"));
    EXPECT_EQ(before, DumpCurrentLog(Log(), kManagerPids));
}

TEST_F(LogFileManagerTest, SaveAsToAFileNamesTheChosenFileAndAFileLogAsksForAVehicle) {
    const int32_t vehicle = OpenFleetWithVehicle();
    RecordSampleLog(Log(), 10, kManagerStart);
    host_->prompts.saveLogDialogResult = kLogDialogSaveToFile;
    host_->prompts.filePath = Path("trip");  // typed without an extension
    ASSERT_TRUE(manager_->SaveLogFileAs());
    EXPECT_EQ("--- " + Path("trip.lgf"), State());
    EXPECT_EQ("file: Save Log File []", host_->prompts.asked.back());
    // A file log saved with Save in the dialog is filed under the vehicle the user picks.
    host_->prompts.saveLogDialogResult = kLogDialogOk;
    host_->prompts.saveLogName = "Filed";
    host_->prompts.chosenVehicle = vehicle;
    ASSERT_TRUE(manager_->SaveLogFileAs());
    EXPECT_EQ("vehicle? Do you want to associate this log file with a vehicle?",
              host_->prompts.asked.back());
    EXPECT_EQ(vehicle, manager_->GetVehicleKey());
    // Cancel in the dialog saves nothing.
    host_->prompts.saveLogDialogResult = kLogDialogCancel;
    // The change sets the flag, so a save made in spite of Cancel would show as a cleared flag.
    Log().SetNotes("more");
    EXPECT_FALSE(manager_->SaveLogFileAs());
    EXPECT_TRUE(manager_->IsModified());
}

TEST_F(LogFileManagerTest, SavingOverAnExistingFileAsksAboutTheCompletedName) {
    RecordSampleLog(Log(), 10, kManagerStart);
    const std::string file = Path("trip.lgf");
    logfiletest::WriteFile(file, "old");
    host_->prompts.saveLogDialogResult = kLogDialogSaveToFile;
    // What was asked after the save-log dialog.
    const auto asked = [this] {
        // Each round starts with the save-log dialog, which is left out here. The list has to be
        // cleared before a round, and the check for an empty list keeps begin() + 1 valid.
        const std::vector<std::string>& all = host_->prompts.asked;
        EXPECT_FALSE(all.empty());
        return all.empty() ? all : std::vector<std::string>(all.begin() + 1, all.end());
    };
    const std::string chooser = "file: Save Log File []";
    // No: nothing written, the chooser that comes back is cancelled, the log stays untitled.
    host_->prompts.filePath = Path("trip");
    host_->prompts.replaceAnswer = false;
    host_->prompts.asked.clear();
    EXPECT_FALSE(manager_->SaveLogFileAs());
    // The chooser returned "trip", yet the question names "trip.lgf": the extension is added
    // before the check. A check on the bare name would find no file, and the old one would be
    // overwritten without a question.
    EXPECT_EQ((std::vector<std::string>{chooser, "replace? " + file, chooser}), asked());
    EXPECT_EQ("old", ReadFile(file));
    EXPECT_TRUE(manager_->IsUntitled());
    // Yes: the log is written over it.
    host_->prompts.filePath = Path("trip");
    host_->prompts.replaceAnswer = true;
    host_->prompts.asked.clear();
    ASSERT_TRUE(manager_->SaveLogFileAs());
    EXPECT_EQ((std::vector<std::string>{chooser, "replace? " + file}), asked());
    EXPECT_EQ("--- " + file, State());
    EXPECT_NE("old", ReadFile(file));
}

TEST_F(LogFileManagerTest, TheChooserGivesThePathAndTheNameWithoutLgf) {
    // The name loses ".lgf" but keeps any other extension, and a path without an extension gains
    // ".lgf" for a save only. So "/data/trip" becomes "/data/trip.lgf" on a save and stays as it
    // is on an open, with the name "trip" both times.
    const struct {
        const char* chosen;
        bool save;
        const char* path;
        const char* name;
    } cases[] = {
        {"/data/trip.lgf", false, "/data/trip.lgf", "trip"},
        {"/data/trip.dat", false, "/data/trip.dat", "trip.dat"},
        {"/data/trip", true, "/data/trip.lgf", "trip"},
        {"/data/trip.dat", true, "/data/trip.dat", "trip.dat"},
        {"/data/trip", false, "/data/trip", "trip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        host_->prompts.filePath = c.chosen;
        wxString path, name = "proposed";
        EXPECT_EQ(kLogDialogOk, manager_->ChooseLogFile(path, name, c.save, nullptr));
        EXPECT_EQ(c.path, Utf8(path));
        EXPECT_EQ(c.name, Utf8(name));
        EXPECT_EQ(std::string("file: ") + (c.save ? "Save" : "Open") + " Log File [proposed]",
                  host_->prompts.asked.back());
    }
    host_->prompts.filePath.clear();
    wxString path, name;
    EXPECT_EQ(kLogDialogCancel, manager_->ChooseLogFile(path, name, false, nullptr));
}

// ---- Failures ----

TEST_F(LogFileManagerTest, AFileThatIsNoLogIsNamedByItsPathAndLeavesANewLog) {
    const std::string path = Path("notes.txt");
    logfiletest::WriteFile(path, "just some text, not a log\n");
    // The sample makes the present log modified, so the open asks first. After No the old log is
    // given up even though the open fails, which is why the test ends with an empty untitled log.
    RecordSampleLog(Log(), 5, kManagerStart);
    host_->prompts.saveAnswer = SaveAnswer::kNo;
    apptest::MessageRecorder messages;
    EXPECT_FALSE(manager_->OpenLogFile(wxString::FromUTF8(path.c_str())));
    EXPECT_EQ((std::vector<std::string>{"save log?", "error: " + path + ": Invalid log file!"}),
              host_->prompts.asked);
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError, "Invalid log file!"));
    EXPECT_EQ("U-- ", State());
    EXPECT_EQ(0u, Log().GetFrameCount());
}

TEST_F(LogFileManagerTest, AProtectedLogAsksOnceForItsPassword) {
    LogFileFormatV4 doc;
    logtest::FillSample(doc, 12);
    logtest::WriteOptions options;
    options.password = "s3cret";
    const logtest::Bytes bytes = logtest::Wrap(logtest::WriteLayout(doc, 4, options));
    const std::string path = Path("protected.lgf");
    logfiletest::WriteFile(path, std::string(bytes.begin(), bytes.end()));

    // The right password comes first and leaves 12 frames in the log, so the 0 frames after the
    // next row show that a failed open drops the log held before.
    const struct {
        const char* password;
        bool opens;
    } cases[] = {{"s3cret", true}, {"", false}, {"wrong", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        host_->prompts.asked.clear();
        host_->prompts.password = c.password;
        apptest::MessageRecorder messages;
        EXPECT_EQ(c.opens, manager_->OpenLogFile(wxString::FromUTF8(path.c_str())));
        const std::vector<std::string> failed = {"password?",
                                                 "error: " + path + ": Error opening log file!"};
        // A single "password?" in both lists means that a wrong or empty password is not asked for
        // again.
        EXPECT_EQ(c.opens ? std::vector<std::string>{"password?"} : failed, host_->prompts.asked);
        EXPECT_EQ(c.opens ? 12u : 0u, Log().GetFrameCount());
        EXPECT_EQ(c.opens ? 0 : 1,
                  messages.Count(ObdiiMessageKind::kError, "Error opening log file! Error 4."));
    }
}

// A Cancel in the progress dialog during a save over an earlier file.
TEST_F(LogFileManagerTest, ACancelledSaveLeavesThePreviousFileNameAndFlags) {
    const std::string path = Path("trip.lgf");
    RecordSampleLog(Log(), 20, kManagerStart);
    ASSERT_TRUE(manager_->SaveLogFile(wxString::FromUTF8(path.c_str())));
    const std::string previous = ReadFile(path);
    // The added frames make the log modified, so the state compared at the end holds both the old
    // name and the flag: "--M " and the path.
    AppendFrames(Log(), 300);
    const std::string state = State();
    // Cancels from inside the save, at its first update with a position above 0. The host has
    // passed that update on by then.
    host_->onProgress = [&](const StatusInfo&) { host_->list.CancelDisplayed(); };
    apptest::MessageRecorder messages;
    EXPECT_FALSE(manager_->SaveLogFile(wxString::FromUTF8(Path("other.lgf").c_str())));
    EXPECT_FALSE(manager_->SaveLogFile(wxString::FromUTF8(path.c_str())));
    EXPECT_EQ(2, messages.Count(ObdiiMessageKind::kError, "Failed to save log file! Error 2."));
    EXPECT_EQ(previous, ReadFile(path));
    // Only the first file may be left: neither other.lgf nor a temporary file remains after the
    // cancelled saves.
    EXPECT_EQ((std::vector<std::string>{"trip.lgf"}), FolderEntries(folder_));
    EXPECT_EQ(state, State());
}

// The write fails midway in a child whose file size is limited (root ignores permissions).
TEST_F(LogFileManagerTest, AWriteFailingMidwayLeavesThePreviousFileNameAndFlags) {
    const std::string path = Path("trip.lgf");
    RecordSampleLog(Log(), 10, kManagerStart);
    ASSERT_TRUE(manager_->SaveLogFile(wxString::FromUTF8(path.c_str())));
    const std::string previous = ReadFile(path);
    AppendFrames(Log(), 2000);
    const std::string state = State();
    // Buffered output would otherwise be copied into the child and could be printed twice.
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not return from the test, or it would run TearDown and remove the folder the
    // parent still checks; it leaves by _exit. Code 1 means the save went through, 2 that it
    // failed but changed the name or flags.
    if (child == 0) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write that passes the limit
        // fail with an error, which the save then has to handle.
        signal(SIGXFSZ, SIG_IGN);
        // The limit is the size of the 10-frame file, so a file with 2010 frames cannot be written
        // in full. It is set in the child because it would otherwise hold for the later tests as
        // well.
        const rlimit limit = {static_cast<rlim_t>(previous.size()),
                              static_cast<rlim_t>(previous.size())};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = manager_->SaveLogFile(wxString::FromUTF8(path.c_str()));
        // 0: failed with name and flags unchanged.
        _exit(saved ? 1 : (State() == state ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ(previous, ReadFile(path));
    EXPECT_EQ((std::vector<std::string>{"trip.lgf"}), FolderEntries(folder_));
}

TEST_F(LogFileManagerTest, NewWithAModifiedLogNoDiscardsCancelKeepsAFailedYesKeeps) {
    // The log may be cleared only after No or after a save that succeeded. An empty filePath
    // cancels the chooser, and the folder "missing/folder" is never created, so the save to it
    // fails.
    const struct {
        const char* name;
        SaveAnswer answer;
        int dialogResult;
        std::string filePath;
        bool cleared;
    } cases[] = {
        {"No", SaveAnswer::kNo, kLogDialogCancel, "", true},
        {"Cancel", SaveAnswer::kCancel, kLogDialogCancel, "", false},
        {"Yes, dialog cancelled", SaveAnswer::kYes, kLogDialogCancel, "", false},
        {"Yes, file chooser cancelled", SaveAnswer::kYes, kLogDialogSaveToFile, "", false},
        {"Yes, the save fails", SaveAnswer::kYes, kLogDialogSaveToFile,
         Path("missing/folder/trip.lgf"), false},
        {"Yes, saved", SaveAnswer::kYes, kLogDialogSaveToFile, Path("saved.lgf"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A row that keeps the log leaves it modified with 8 frames. Clearing the flag first lets
        // the next row start from an empty log without a question.
        manager_->SetModified(false);
        ASSERT_TRUE(manager_->NewLogFile(false));
        RecordSampleLog(Log(), 8, kManagerStart);
        host_->prompts.saveAnswer = c.answer;
        host_->prompts.saveLogDialogResult = c.dialogResult;
        host_->prompts.filePath = c.filePath;
        EXPECT_EQ(c.cleared, manager_->NewLogFile(true));
        EXPECT_EQ(c.cleared ? 0u : 8u, Log().GetFrameCount());
        EXPECT_EQ(c.cleared ? "U-- " : "U-M ", State());
    }
}

// New and the opens wait for a running session; a wait that runs out changes nothing.
TEST_F(LogFileManagerTest, ASessionThatDoesNotEndInTimeKeepsTheLog) {
    const std::string path = Path("trip.lgf");
    RecordSampleLog(Log(), 8, kManagerStart);
    ASSERT_TRUE(manager_->SaveLogFile(wxString::FromUTF8(path.c_str())));
    AppendFrames(Log(), 12);
    host_->sessionEnds = false;
    host_->prompts.saveAnswer = SaveAnswer::kNo;
    EXPECT_FALSE(manager_->NewLogFile(true));
    EXPECT_FALSE(manager_->OpenLogFile(wxString::FromUTF8(path.c_str())));
    EXPECT_FALSE(manager_->OpenLogFileFromDatabase(0));
    EXPECT_EQ(20u, Log().GetFrameCount());
    EXPECT_EQ("--M " + path, State());
    // The log is modified, so a question would be due; none was asked, because the wait comes
    // first. The No scripted above would otherwise have discarded the frames.
    EXPECT_TRUE(host_->prompts.asked.empty());
}

// ---- Modified ----

// Frames recorded while a save writes are not in the file: the log stays modified.
TEST_F(LogFileManagerTest, ASaveWhileRecordingKeepsTheFlagAndLosesNoFrame) {
    RecordSampleLog(Log(), 400, kManagerStart);
    const std::string path = Path("trip.lgf");
    uint32_t next = 400;
    // Adds one frame at each progress update to the same log that the save is writing, and stops
    // at 420, so at most 20 are added. The times go on from the sample: frame 400 begins at start
    // + 40000.
    host_->onProgress = [&](const StatusInfo&) {
        if (next >= 420) return;
        Log().BeginFrame(static_cast<int64_t>(kManagerStart + next * 100));
        ObdiiPidValue rpm;
        rpm.UniqueId = "SAE.RPM";
        Log().AddPidValue(rpm);
        Log().EndFrame();
        ++next;
    };
    ASSERT_TRUE(manager_->SaveLogFile(wxString::FromUTF8(path.c_str())));
    ASSERT_GT(next, 400u) << "the progress hook recorded while the save ran";
    EXPECT_TRUE(manager_->IsModified());
    EXPECT_EQ(next, Log().GetFrameCount());
    // The next save has to run without new frames, so that it can clear the flag and write all
    // that the log holds.
    host_->onProgress = nullptr;

    // The file holds the frames up to the save's start.
    const std::string whole = DumpCurrentLog(Log(), kManagerPids);
    ASSERT_TRUE(manager_->SaveLogFile(wxString::FromUTF8(Path("whole.lgf").c_str())));
    EXPECT_FALSE(manager_->IsModified()) << "nothing recorded meanwhile";
    ASSERT_TRUE(manager_->OpenLogFile(wxString::FromUTF8(path.c_str())));
    EXPECT_EQ(400u, Log().GetFrameCount());
    ASSERT_TRUE(manager_->OpenLogFile(wxString::FromUTF8(Path("whole.lgf").c_str())));
    EXPECT_EQ(whole, DumpCurrentLog(Log(), kManagerPids));
}

// A log of an older format whose text PID has no description, and a configuration that knows
// it.
TEST_F(LogFileManagerTest, AnOpenThatCompletesDescriptionsLeavesTheLogModified) {
    LogFileFormatV4 doc;
    logtest::FillSample(doc, 6);
    const logtest::Bytes bytes = logtest::Wrap(logtest::WriteLayout(doc, 3));
    const std::string path = Path("older.lgf");
    logfiletest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    // No configuration is installed yet, so nothing can complete the description and the open
    // leaves the flag clear.
    ASSERT_TRUE(manager_->OpenLogFile(wxString::FromUTF8(path.c_str())));
    EXPECT_FALSE(manager_->IsModified());
    EXPECT_FALSE(Log().HasPidInfo("USER.STATE"));

    PidConfiguration pids;
    ObdiiPidInfo* table = new ObdiiPidInfo[1];
    ObdiiCopyPidInfoText(table[0].UniqueId, sizeof table[0].UniqueId, "USER.STATE");
    ObdiiCopyPidInfoText(table[0].Name, sizeof table[0].Name, "Engine state");
    pids.SetPidInfoTable(1, table);
    SetPidConfiguration(&pids);
    ASSERT_TRUE(manager_->OpenLogFile(wxString::FromUTF8(path.c_str())));
    // The added description is in memory but not in the file, so the log counts as changed.
    EXPECT_TRUE(manager_->IsModified());
    LogPidInfo info;
    ASSERT_TRUE(Log().GetPidInfo("USER.STATE", info));
    EXPECT_STREQ("Engine state", info.name.c_str());
}

TEST_F(LogFileManagerTest, EveryChangeOfTheFlagNotifiesTheFrameOnce) {
    const int before = host_->ModifiedNotifications();
    manager_->SetModified(true);
    manager_->SetModified(true);
    Log().SetNotes("a");
    manager_->SetModified(false);
    manager_->SetModified(false);
    // Two changes count: the first true and the first false. The repeated calls bring none, nor do
    // the notes, which are set while the flag is already on.
    EXPECT_EQ(before + 2, host_->ModifiedNotifications());
}

// ---- Autosave ----

TEST_F(LogFileManagerTest, AutosaveStoresUnsavedRecordingsNumberedAndWithTheVehicle) {
    const int32_t vehicle = OpenFleetWithVehicle();
    settings_.SetAutoSaveNewLogFiles(true);
    settings_.SetNextAutoSaveLogFileNumber(1);
    const wxString description = DescribeVehicle(fleet_, vehicle);
    for (uint32_t number = 1; number <= 2; ++number) {
        SCOPED_TRACE(number);
        // The start times lie an hour apart (3600000 ms), so the names of the two logs differ in
        // more than their number.
        RecordSampleLog(Log(), 5, kManagerStart + number * 3600000);
        // With the sample's notes removed, the stored comment is just the name, a line break and
        // the vehicle's description.
        Log().SetNotes(wxString());
        // The name is built before NewLogFile, which replaces the log and with it the start time.
        const std::string name = "Autosaved log file #" + std::to_string(number) + " from " +
                                 Utf8(Log().FormatStartTime());
        host_->prompts.asked.clear();
        ASSERT_TRUE(manager_->NewLogFile(true));
        EXPECT_TRUE(host_->prompts.asked.empty()) << "the saved log is not modified";
        EXPECT_EQ(number + 1, settings_.GetNextAutoSaveLogFileNumber());
        IntArray keys;
        ASSERT_EQ(0, fleet_.GetLogFileKeyList(keys));
        ASSERT_EQ(number, keys.Count());
        uint32_t storedVehicle = 0;
        BaseString storedName, comment;
        uint64_t time = 0, size = 0;
        // The newest record comes last in the key list, so log 2 is item 1.
        ASSERT_EQ(0, fleet_.GetLogFileInfo(*keys.ItemPtr(number - 1), storedVehicle, storedName,
                                           time, comment, size));
        EXPECT_EQ(name, storedName.c_str());
        EXPECT_EQ(name + "\n" + Utf8(description), comment.c_str());
        EXPECT_EQ(static_cast<uint32_t>(vehicle), storedVehicle);
    }
    // A saved or opened log is not autosaved; a failed autosave still uses up its number.
    RecordSampleLog(Log(), 5, kManagerStart);
    // The closed database makes the autosave fail. The log then stays modified, so New needs the
    // scripted No to go on. The loop left the number at 3; this failure uses it, which leaves 4.
    fleet_.Close();
    host_->prompts.saveAnswer = SaveAnswer::kNo;
    apptest::MessageRecorder messages;
    ASSERT_TRUE(manager_->NewLogFile(true));
    EXPECT_EQ(4u, settings_.GetNextAutoSaveLogFileNumber());
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError,
                                "Failed to save log file to database! Error 107."));
    // Without the setting nothing is stored.
    settings_.SetAutoSaveNewLogFiles(false);
    // This log is modified too, and the No still scripted discards it.
    RecordSampleLog(Log(), 5, kManagerStart);
    ASSERT_TRUE(manager_->NewLogFile(true));
    EXPECT_EQ(4u, settings_.GetNextAutoSaveLogFileNumber());
}

}  // namespace
