/*
 * Checks the export of a log to CSV, from the list of offered columns through the table of cells
 * to the file on disk. BuildExportParameterList derives the columns from the log, LogExportTable
 * turns the ticked ones and the special header rows into cells, and WriteLogExportCsv writes that
 * table out. The fixture fills the log either by recording or by opening a file it has just
 * written, and keeps its output in a temporary folder of its own. The PID configuration is a
 * global pointer, which has to be set before a list or table is built and reset before its object
 * goes away.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "base/byte_stream.h"
#include "engine/core/obdii_pid_info.h"
#include "logging/core/log_export.h"
#include "session/core/pid_configuration.h"
#include "storage/log_file_api.h"
#include "storage/log_format_v40.h"
#include "storage/log_frame.h"
#include "tests/logging/core/log_file_manager_fixture.h"

namespace {

using logfiletest::FolderEntries;
using logfiletest::ReadFile;
using logfiletest::Utf8;

constexpr uint64_t kExportStart = 1700000000000ull;  // Nov 14 2023 22:13:20 UTC

// Frame times are shown in local time; the golden files are in UTC.
class ScopedUtc {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid afterwards. tzset makes the C library take over the changed variable.
    ScopedUtc() {
        const char* old = getenv("TZ");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // A variable that was not set before is removed again and not set to an empty text, which
    // would be a different state.
    ~ScopedUtc() {
        if (had_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

// stamp is in milliseconds and is counted from the start of the log in these tests, not from 1970.
ObdiiPidValue Number(const char* id, double english, double metric, uint32_t stamp) {
    ObdiiPidValue value;
    value.UniqueId = id;
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.EnglishValue = english;
    value.MetricValue = metric;
    value.TimeStamp = stamp;
    return value;
}

ObdiiPidValue Words(const char* id, const char* text, uint32_t stamp) {
    ObdiiPidValue value;
    value.UniqueId = id;
    value.PidValueType = ObdiiPidValue::kTypeText;
    value.EnglishValueString = text;
    value.MetricValueString = text;
    value.TimeStamp = stamp;
    return value;
}

class LogExportTest : public ::testing::Test {
protected:
    // mkdtemp writes the final name into its argument, so pattern has to be a writable array and
    // not a pointer to a literal.
    void SetUp() override {
        apptest::StartToolkit();
        char pattern[] = "/tmp/log_export.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
        SetPidConfiguration(&pids_);
    }
    void TearDown() override {
        // pids_ is destroyed with the fixture, so the global pointer must not outlive this call.
        SetPidConfiguration(nullptr);
        log_.Clear();
        apptest::DiscardConsoleMessages();
        // folder_ is still empty if SetUp stopped at mkdtemp, and then there is nothing to remove.
        if (!folder_.empty()) {
            EXPECT_EQ(0, system(("rm -rf '" + folder_ + "'").c_str()));
        }
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    // Four frames of SAE.RPM (described by the log: English "rpm", metric "RPM", precisions 0
    // and 1) and USER.NOTE (no description anywhere, text values); frame 1 holds a NaN and
    // the text a"b, frame 2 is a pause frame.
    void RecordFixture() {
        log_.SetStartTime(static_cast<int64_t>(kExportStart));
        const struct {
            uint64_t at;
            double rpm;
            const char* note;
            bool pause;
        } frames[] = {
            {0, 800.4, "idle", false},
            {100, std::nan(""), "a\"b", false},
            {250, 1500.26, "paused", true},
            {1400, 2000, "stop, go", false},
        };
        for (const auto& f : frames) {
            log_.BeginFrame(static_cast<int64_t>(kExportStart + f.at));
            log_.AddPidValue(Number("SAE.RPM", f.rpm, f.rpm, static_cast<uint32_t>(f.at)));
            // The note is stamped 7 ms after its frame, so a timestamp column that took the
            // frame's time or the stamp of SAE.RPM would give a wrong number.
            log_.AddPidValue(Words("USER.NOTE", f.note, static_cast<uint32_t>(f.at + 7)));
            // The mark applies to the frame being recorded, so it has to be set before EndFrame.
            if (f.pause) log_.MarkPauseFrame();
            log_.EndFrame();
        }
        // This description goes into the log itself, as pids_ is left without a table. The two
        // units differ only in case, which the column list has to treat as the same unit.
        LogPidInfo info;
        info.unique_id = "SAE.RPM";
        info.name = "Engine RPM";
        info.english_units = "rpm";
        info.metric_units = "RPM";
        info.english_precision = 0;
        info.metric_precision = 1;
        log_.SetPidInfo("SAE.RPM", info);
    }

    // A log read from a file whose frames hold different PIDs (a recording carries every
    // value on): frame 0 SAE.VSS and SAE.RPM, frame 1 SAE.RPM and USER.NOTE.
    void OpenLogWithChangingPids() {
        // The document is built by hand, written to a file and opened through the storage API.
        // That replaces the contents of the shared log, and log_ then sees the two frames without
        // having recorded them.
        LogFileFormatV4 doc;
        doc.SetStartTime(kExportStart);
        const std::vector<std::vector<ObdiiPidValue>> frames = {
            {Number("SAE.VSS", 10, 16, 0), Number("SAE.RPM", 800, 800, 0)},
            {Number("SAE.RPM", 900, 900, 100), Words("USER.NOTE", "end", 100)},
        };
        uint64_t at = kExportStart;
        for (const auto& values : frames) {
            // The frame is passed on to the document by AddFrame and is not deleted here.
            LogFrame* frame = new LogFrame;
            frame->SetTime(at);
            at += 100;
            for (const ObdiiPidValue& value : values) {
                // AddValue gets a pointer to a local copy because the listed values are const. The
                // copy lasts for this one pass of the loop.
                ObdiiPidValue copy = value;
                frame->AddValue(&copy, false);
            }
            ASSERT_TRUE(doc.AddFrame(frame));
        }
        const std::string path = Path("changing.lgf");
        FileStream file;
        ASSERT_EQ(0, file.Open(BaseString(path.c_str()), kStreamWrite, kStreamCreateAlways));
        ASSERT_EQ(kLogOk, doc.Write(&file, nullptr, nullptr, nullptr));
        // The stream is closed first, so that the whole file is on hand when it is opened again
        // for reading.
        file.Close();
        ASSERT_EQ(kLogOk, LogFileApiOpenFile(path.c_str(), nullptr, nullptr, nullptr));
        ASSERT_EQ(2u, log_.GetFrameCount());
    }

    std::vector<std::string> Entries(const ExportParameterList& list) {
        std::vector<std::string> texts;
        for (const wxString& text : list.Texts) texts.push_back(Utf8(text));
        return texts;
    }

    // The table of the ticked special rows and Parameter List entries (named by their text).
    void Select(LogExportTable& table, const std::vector<std::string>& rows,
                const std::vector<std::string>& columns) {
        // The list is built anew on each call, so it reflects the log and the configuration of
        // that moment. Columns are given by their text because their index shifts with the PIDs
        // and units present. An unknown text ends this helper before the table is touched, though
        // the calling test still goes on.
        list_ = BuildExportParameterList(log_);
        wxArrayString special;
        for (const std::string& row : rows) special.Add(wxString::FromUTF8(row.c_str()));
        std::vector<int> ticked;
        for (const std::string& column : columns) {
            const int index = list_.Texts.Index(wxString::FromUTF8(column.c_str()));
            ASSERT_NE(wxNOT_FOUND, index) << column;
            ticked.push_back(index);
        }
        table.Select(special, list_, ticked);
    }

    // Every call writes to the same out.csv, so a later export in one test replaces the earlier
    // one.
    std::string Export(const std::vector<std::string>& rows,
                       const std::vector<std::string>& columns) {
        LogExportTable table(log_);
        Select(table, rows, columns);
        const std::string path = Path("out.csv");
        EXPECT_EQ(CsvExportResult::kOk,
                  WriteLogExportCsv(table, wxString::FromUTF8(path.c_str()), nullptr));
        return ReadFile(path);
    }

    std::string folder_;
    PidConfiguration pids_;
    LogFile log_;
    ExportParameterList list_;
};

// The four frame columns come first, then for each PID of the last frame a timestamp entry and one
// entry per distinct unit. PIDs seen only in earlier frames are left out.
TEST_F(LogExportTest, TheParameterListOffersTheLastFramesPidsWithCaseBlindUnits) {
    EXPECT_EQ((std::vector<std::string>{"Frame Number", "Frame Time (h:m:s.ms)", "Frame Time (ms)",
                                        "Frame Time (delta)"}),
              Entries(BuildExportParameterList(log_)))
        << "an empty log offers the frame columns only";

    // SAE.VSS only in an earlier frame: not offered.
    OpenLogWithChangingPids();
    const ExportParameterList vssGone = BuildExportParameterList(log_);
    EXPECT_EQ(wxNOT_FOUND, vssGone.Texts.Index("SAE.VSS.(timestamp)"));
    // Four frame columns and two entries each for SAE.RPM and USER.NOTE, neither of which has a
    // description in this file.
    EXPECT_EQ(8u, vssGone.Texts.size());
    LogExportTable table(log_);
    // Entry 0 is the frame number and entry 7 the value of USER.NOTE. No special rows are ticked,
    // so table row 0 is frame 0.
    table.Select(wxArrayString(), vssGone, {0, 7});
    EXPECT_EQ("", Utf8(table.GetValue(0, 1))) << "frame 0 holds no USER.NOTE";
    EXPECT_EQ("end", Utf8(table.GetValue(1, 1)));

    log_.Clear();
    RecordFixture();
    const ExportParameterList list = BuildExportParameterList(log_);
    // "rpm" and "RPM" give a single entry with the English spelling. A PID without units keeps the
    // dot after its id, with nothing behind it.
    EXPECT_EQ((std::vector<std::string>{"Frame Number", "Frame Time (h:m:s.ms)", "Frame Time (ms)",
                                        "Frame Time (delta)", "SAE.RPM.(timestamp)", "SAE.RPM.rpm",
                                        "USER.NOTE.(timestamp)", "USER.NOTE."}),
              Entries(list));
    // Texts and Columns are parallel: the same index names an entry in both.
    ASSERT_EQ(list.Texts.size(), list.Columns.size());
    EXPECT_TRUE(list.Columns[3].IsFrameColumn);
    EXPECT_EQ(kExportFrameDeltaMs, list.Columns[3].FrameColumnKind);
    EXPECT_TRUE(list.Columns[4].TimeStamp);
    EXPECT_TRUE(list.Columns[5].English);
    EXPECT_STREQ("Engine RPM", list.Columns[5].PidInfo.Name);
    // The undescribed PID keeps its own id, its description stays empty.
    EXPECT_STREQ("USER.NOTE", list.Columns[7].UniqueId.c_str());
    EXPECT_STREQ("", list.Columns[7].PidInfo.UniqueId);

    // Units that differ give the metric entry too.
    LogPidInfo info;
    ASSERT_TRUE(log_.GetPidInfo("SAE.RPM", info));
    info.metric_units = "1/min";
    log_.SetPidInfo("SAE.RPM", info);
    const std::vector<std::string> entries = Entries(BuildExportParameterList(log_));
    // The English entry keeps its place, and the metric one is inserted right behind it, which
    // moves the entries of USER.NOTE down by one.
    EXPECT_EQ("SAE.RPM.rpm", entries[5]);
    EXPECT_EQ("SAE.RPM.1/min", entries[6]);
}

TEST_F(LogExportTest, GoldenFilesOfTheFixtureLog) {
    // The time zone has to be changed before the first export, since the h:m:s cells are made from
    // local time.
    ScopedUtc utc;
    RecordFixture();
    const std::string all[] = {"Frame Number", "Frame Time (h:m:s.ms)", "Frame Time (ms)",
                               "Frame Time (delta)"};
    const struct {
        const char* golden;
        std::vector<std::string> rows;
        std::vector<std::string> columns;
    } cases[] = {
        {"frame_number.csv", {}, {"Frame Number"}},
        {"pid_and_units_headers.csv", {"PID", "Units"}, {"Frame Number", "SAE.RPM.rpm"}},
        {"units_only.csv", {"Units"}, {"SAE.RPM.(timestamp)", "SAE.RPM.rpm", "USER.NOTE."}},
        {"nothing_ticked.csv", {}, {}},
        {"frame_columns.csv", {}, {all[0], all[1], all[2], all[3]}},
        {"undescribed_pid.csv",
         {"PID", "Name", "Title", "Units", "Title and Units"},
         {"USER.NOTE.(timestamp)", "USER.NOTE.", "SAE.RPM.rpm"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string expected =
            ReadFile(std::string(ORV_TEST_SOURCE_DIR) + "/golden/" + c.golden);
        // A golden file that reads as empty stops the test here, so it cannot match an export that
        // came out empty. This holds for nothing_ticked.csv too.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(expected, Export(c.rows, c.columns));
    }
}

// Header cells are worked out from the column's text, not from its PID. "SAE.RPM.rev.min" is split
// at the last dot into the PID "SAE.RPM.rev" and the units "min"; no such PID exists, so name and
// title stay empty and "Title and Units" is left with a space and the units.
TEST_F(LogExportTest, HeaderCellsSplitTheLabelAtItsLastDot) {
    RecordFixture();
    PidConfiguration pids;
    ObdiiPidInfo* table = new ObdiiPidInfo[1];
    ObdiiCopyPidInfoText(table[0].UniqueId, sizeof table[0].UniqueId, "SAE.RPM");
    ObdiiCopyPidInfoText(table[0].Name, sizeof table[0].Name, "Engine speed");
    ObdiiCopyPidInfoText(table[0].EnglishUnits, sizeof table[0].EnglishUnits, "rev.min");
    ObdiiCopyPidInfoText(table[0].MetricUnits, sizeof table[0].MetricUnits, "rev.min");
    pids.SetPidInfoTable(1, table);
    // The configuration's description takes precedence over the one in the log: the column
    // selected below is called "rev.min", although the log says "rpm". It has to be set before
    // Select builds the list.
    SetPidConfiguration(&pids);

    LogExportTable export_(log_);
    Select(export_, {"PID", "Name", "Title", "Units", "Title and Units"},
           {"SAE.RPM.rev.min", "Frame Number"});
    // A frame column's label is its cell, whatever the row.
    const struct {
        int row;
        const char* unitsColumn;
        const char* frameColumn;
    } cells[] = {
        {0, "SAE.RPM.rev", "Frame Number"},
        {1, "", "Frame Number"},  // no PID "SAE.RPM.rev"
        {2, "", "Frame Number"},
        {3, "min", "Frame Number"},
        {4, " min", "Frame Number"},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(c.unitsColumn, Utf8(export_.GetValue(c.row, 0)));
        EXPECT_EQ(c.frameColumn, Utf8(export_.GetValue(c.row, 1)));
    }
    // The five special rows come first, so row 5 + 2 is frame 2, whose 1500.26 is shown as 1500 in
    // the other column.
    EXPECT_EQ("2", Utf8(export_.GetValue(5 + 2, 1)));
    EXPECT_EQ("1500", Utf8(export_.GetValue(5 + 2, 0)));  // the configuration's precision 0

    // The configuration's own description gives name and title.
    Select(export_, {"Name", "Title", "Title and Units"}, {"SAE.RPM.(timestamp)"});
    EXPECT_EQ("Engine speed", Utf8(export_.GetValue(0, 0)));
    // For the timestamp column the part behind the last dot is "(timestamp)", so the id in front
    // of it is found in the configuration and the rows can be filled.
    EXPECT_EQ("RPM", Utf8(export_.GetValue(1, 0)));
    EXPECT_EQ("RPM (timestamp)", Utf8(export_.GetValue(2, 0)));
    // pids is a local object, so the global pointer is turned back to the fixture's configuration
    // before pids goes out of scope.
    SetPidConfiguration(&pids_);
}

// A table row below the special rows stands for a frame: with two special rows, row 5 is frame 5 -
// 2 = 3, and its label is that number. Frame labels come from the position, so setting one has no
// effect.
TEST_F(LogExportTest, TheTableCountsFrameRowsFromTheLogAndDeletesOnlySpecialRows) {
    RecordFixture();
    LogExportTable table(log_);
    Select(table, {"PID", "Units"}, {"Frame Number", "SAE.RPM.rpm"});
    EXPECT_EQ(2 + 4, table.GetNumberRows());
    EXPECT_EQ("PID", Utf8(table.GetRowLabel(0)));
    EXPECT_EQ("3", Utf8(table.GetRowLabel(5)));
    table.SetRowLabel(5, "ignored");
    EXPECT_EQ("3", Utf8(table.GetRowLabel(5)));

    log_.BeginFrame(static_cast<int64_t>(kExportStart + 3000));
    log_.EndFrame();
    EXPECT_EQ(2 + 5, table.GetNumberRows()) << "frame rows are read from the log";
    // The new frame was given no values, yet row 6, which is frame 4, shows 2000: recording
    // carries the last value of frame 3 on.
    EXPECT_EQ("2000", Utf8(table.GetValue(6, 1)));

    // "Clear All": every column goes, the special rows stay.
    Select(table, {"PID", "Units"}, {});
    EXPECT_EQ(0, table.GetNumberCols());
    EXPECT_EQ(2, table.GetSpecialRowCount());

    // The count is cut to what is there, and the return value tells how many rows really went: 2
    // of 100, then none. The five frame rows are out of reach for this call.
    EXPECT_EQ(2, table.DeleteSpecialRows(0, 100));
    EXPECT_EQ(0, table.DeleteSpecialRows(0, 1));
    EXPECT_EQ(5, table.GetNumberRows());
    table.AppendSpecialRows(3);
    // Three rows are appended and the one at index 2 is removed, which leaves two.
    EXPECT_EQ(1, table.DeleteSpecialRows(2, 1));
    EXPECT_EQ(2, table.GetSpecialRowCount());
    table.AppendCols(3);
    // Of the three columns, those from index 1 on are removed, so five asked for become two and
    // one column remains.
    EXPECT_EQ(2, table.DeleteCols(1, 5));
    EXPECT_EQ(1, table.GetNumberCols());
}

// Each cell is quoted, even an empty one, and followed by a comma, so a finished line ends with a
// comma as well. A text of two quotes comes out as six: two for each quote in the text and the
// enclosing pair.
TEST_F(LogExportTest, CellsAreQuotedWithTheirQuotesDoubled) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"", "\"\","},         {"a\"b", "\"a\"\"b\","},       {"\"\"", "\"\"\"\"\"\","},
        {"x, y", "\"x, y\","}, {"\xC3\xBC", "\"\xC3\xBC\","},  // UTF-8 as it is
    };
    for (const auto& c : cases) {
        std::string line;
        AppendCsvCell(line, wxString::FromUTF8(c.text));
        EXPECT_EQ(c.written, line) << c.text;
    }
}

// The failures keep the previous file: a folder that does not exist, and a write that fails
// midway in a child whose file size is limited (root ignores permissions).
TEST_F(LogExportTest, AFailedExportLeavesThePreviousFileAndNoTemporaryFile) {
    RecordFixture();
    // These frames make the export far larger than the 4096 bytes allowed to the child below, so
    // its write has to fail partway.
    for (uint32_t i = 0; i < 3000; ++i) {
        log_.BeginFrame(static_cast<int64_t>(kExportStart + 2000 + i * 10));
        log_.AddPidValue(Number("SAE.RPM", 700 + i, 700 + i, 2000 + i * 10));
        log_.AddPidValue(Words("USER.NOTE", "running along", 2000 + i * 10));
        log_.EndFrame();
    }
    LogExportTable table(log_);
    Select(table, {"PID"}, {"Frame Number", "Frame Time (ms)", "SAE.RPM.rpm", "USER.NOTE."});

    EXPECT_EQ(CsvExportResult::kOpenFailed,
              WriteLogExportCsv(table, wxString::FromUTF8(Path("missing/out.csv").c_str()),
                                nullptr));

    const std::string path = Path("out.csv");
    const std::string previous = "\"old\",\r\n\"file\",\r\n";
    logfiletest::WriteFile(path, previous);
    // Buffered output is flushed before the fork; otherwise the child would hold a copy of it, and
    // the same text could be printed twice.
    fflush(nullptr);
    // The file size limit applies to a whole process and cannot be raised again without privileges
    // once the hard limit is lowered, so the failing export runs in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends a process that exceeds its limit. When it is ignored, the
        // write returns an error instead, and the export can report it.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const CsvExportResult result =
            WriteLogExportCsv(table, wxString::FromUTF8(path.c_str()), nullptr);
        // The result travels back as the exit code. _exit skips the exit handlers and the
        // fixture's TearDown, which would otherwise delete the folder the parent still needs.
        _exit(result == CsvExportResult::kWriteFailed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // A child killed by a signal has no exit code, so this is checked before WEXITSTATUS is used.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "the failed write is reported";
    // The old content has to be unchanged to the byte, which means that nothing may be written to
    // the target itself until the export has succeeded.
    EXPECT_EQ(previous, ReadFile(path));
    EXPECT_EQ((std::vector<std::string>{"out.csv"}), FolderEntries(folder_));

    // Without the limit the same export replaces the file.
    ASSERT_EQ(CsvExportResult::kOk,
              WriteLogExportCsv(table, wxString::FromUTF8(path.c_str()), nullptr));
    const std::string written = ReadFile(path);
    // The size confirms that the limited run could not have finished within its 4096 bytes.
    EXPECT_GT(written.size(), 4096u);
    // Position 0 means that the file starts with the PID row. Frame columns show their label there
    // and PID columns their id, and the line ends with CR and LF behind the last comma.
    EXPECT_EQ(0u,
              written.find("\"Frame Number\",\"Frame Time (ms)\",\"SAE.RPM\",\"USER.NOTE\",\r\n"));
    EXPECT_EQ((std::vector<std::string>{"out.csv"}), FolderEntries(folder_));
}

}  // namespace
