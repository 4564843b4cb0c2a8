/*
 * Checks the technical log in memory and in its files, which are read back through a block stream
 * decoder. WriteReport and WriteFatalReport save the whole log at one moment, EnableSequential
 * makes later lines go to a file as they are appended, and InstallTechnicalLogSink feeds the log
 * from the Print functions. Each test has its own temporary folder, removed at its end.
 */
#include "app/core/technical_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app_core_fixture.h"
#include "app/core/obdii_messages.h"
#include "base/block_stream.h"

namespace {

class TechnicalLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::StartToolkit();
        char pattern[] = "/tmp/techlog.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
    }
    void TearDown() override {
        std::string command = "rm -rf '" + folder_ + "'";
        ASSERT_EQ(0, system(command.c_str()));
    }
    std::string Path(const char* name) const { return folder_ + "/" + name; }

    static bool Decode(const std::string& path, std::string& out) {
        return apptest::DecodeBlockStreamFile(path, out);
    }
    // The size on disk, or -1 if the file cannot be examined, so that a missing file differs from
    // an empty one.
    static off_t FileSize(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
    }

    std::string folder_;
};

TEST_F(TechnicalLogTest, SavedReportDecodesToTheLinesAndTheSavingLine) {
    TechnicalLog log;
    log.Append("[10:00:00.000] first");
    log.Append(wxString::FromUTF8("[10:00:01.000] zweite \xC3\xA4"));
    const std::string path = Path("a.tr");
    ASSERT_TRUE(log.WriteReport(path, false, true));
    std::string content;
    ASSERT_TRUE(Decode(path, content));
    // The saving line is appended before the file is written, so a report contains the line about
    // itself. The two bytes of the umlaut must come back unchanged as UTF-8.
    EXPECT_EQ("[10:00:00.000] first\n[10:00:01.000] zweite \xC3\xA4\nSaving techlog: " + path +
                  "\n",
              content);
}

TEST_F(TechnicalLogTest, SavingTwiceKeepsBothLines) {
    TechnicalLog log;
    const std::string first = Path("1.tr");
    const std::string second = Path("2.tr");
    ASSERT_TRUE(log.WriteReport(first, false, true));
    ASSERT_TRUE(log.WriteReport(second, false, true));
    std::string content;
    ASSERT_TRUE(Decode(second, content));
    // The log in memory keeps the line of the first save, so the second file has both. The first
    // file is a finished copy and does not grow.
    EXPECT_EQ("Saving techlog: " + first + "\nSaving techlog: " + second + "\n", content);
    ASSERT_TRUE(Decode(first, content));
    EXPECT_EQ("Saving techlog: " + first + "\n", content);
}

TEST_F(TechnicalLogTest, FatalReportNamesTheThread) {
    TechnicalLog log;
    log.Append("line");
    ASSERT_TRUE(log.WriteReport(Path("f.tr"), true, false));
    const wxString text = log.GetText();
    // The text between the brackets depends on the running thread, so the checks cover what comes
    // before and after it. The last argument, false, appears as IsMain() = 0.
    EXPECT_TRUE(text.StartsWith("line\nFatal exception occurred on: ["));
    EXPECT_NE(wxNOT_FOUND, text.Find("] wxThread::IsMain() = 0\nA fatal exception has "
                                     "occurred! Generating technical report...\nSaving techlog: "));
}

TEST_F(TechnicalLogTest, FatalReportOfTheFaultHandlerWritesTheWholeLog) {
    TechnicalLog log;
    log.Append("[10:00:00.000] before the fault");
    const std::string path = Path("kestrix.tr");
    ASSERT_TRUE(log.WriteFatalReport(path, false));
    std::string content;
    ASSERT_TRUE(Decode(path, content));
    EXPECT_EQ(0u, content.find("[10:00:00.000] before the fault\nFatal exception occurred on: ["));
    EXPECT_NE(std::string::npos,
              content.find("] wxThread::IsMain() = 0\nA fatal exception has occurred! Generating "
                           "technical report...\nSaving techlog: " +
                           path + "\n"));
    // The file and the log in memory must match to the last byte, the lines added by the fatal
    // report included.
    EXPECT_EQ(content, std::string(log.GetText().utf8_str()));
}

TEST_F(TechnicalLogTest, FailedWriteKeepsTheEarlierFile) {
    TechnicalLog log;
    log.Append("kept");
    const std::string path = Path("k.tr");
    ASSERT_TRUE(log.WriteReport(path, false, true));
    // A log larger than the process may write: the replacement file cannot be completed.
    // Pseudo-random letters, so that the encoding cannot shrink them.
    wxString noise;
    uint32_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        // The unsigned product wraps at 32 bits, so each run gives the same letters. The shift
        // takes the upper bits, as the low bits of such a generator repeat after short periods. A
        // letter out of 26 carries about 4.7 bits, so 200000 of them need over 100 KB, far above
        // the limit of 8192 bytes.
        state = state * 1103515245u + 12345u;
        noise += static_cast<char>('a' + (state >> 16) % 26);
    }
    log.Append(noise);
    struct rlimit old {};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
    struct rlimit small = old;
    // Lowers just the soft limit. The hard one stays, which lets the process raise the soft limit
    // back afterwards.
    small.rlim_cur = 8192;
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it makes the
    // write fail with an error that WriteReport can return.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    const bool written = log.WriteReport(path, false, true);
    // Put back before the result is checked, because the limit applies to any file this process
    // writes, a redirected test output among them.
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &old));
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    std::string content;
    ASSERT_TRUE(Decode(path, content));
    // Compared as a whole: a leaked part of the failed attempt would print pages.
    EXPECT_TRUE(content == "kept\nSaving techlog: " + path + "\n") << content.size();
    // The in-memory log keeps everything, the failed attempt's line too.
    EXPECT_TRUE(log.GetText().EndsWith(noise + "\nSaving techlog: " + path + "\n"));
}

TEST_F(TechnicalLogTest, SequentialFileGetsEachLineAtOnce) {
    const std::string path = Path("seq.tr");
    {
        TechnicalLog log;
        log.Append("before");
        ASSERT_TRUE(log.EnableSequential(path));
        EXPECT_TRUE(log.IsSequentialWriting());
        off_t size = FileSize(path);
        // Enabling writes its own line at once, so the file has content before the first append.
        ASSERT_GT(size, 0);
        for (const char* line : {"one", "two", "three"}) {
            log.Append(line);
            const off_t grown = FileSize(path);
            // The size must grow with each line while the log is still open, so a line may not
            // wait in a buffer.
            EXPECT_GT(grown, size) << line;
            size = grown;
        }
        // The enabling line goes to the file and not to the memory log, while "before" is in
        // memory and not in the file. The block ends here so that the log is destroyed, and its
        // file finished, before the decoding.
        EXPECT_EQ("before\none\ntwo\nthree\n", log.GetText());
    }
    std::string content;
    ASSERT_TRUE(Decode(path, content));
    EXPECT_EQ("Enabling sequential writing to file: " + path + "\none\ntwo\nthree\n", content);
}

TEST_F(TechnicalLogTest, UnwritableSequentialPathReturnsFalse) {
    TechnicalLog log;
    const std::string first = Path("first.tr");
    ASSERT_TRUE(log.EnableSequential(first));
    log.Append("to first");
    // The folder does not exist, so the open fails. The log then writes to no file at all and does
    // not go back to the first one.
    EXPECT_FALSE(log.EnableSequential(Path("missing/folder/x.tr")));
    log.Append("memory only");
    // The earlier file was closed complete before the failed open.
    std::string content;
    ASSERT_TRUE(Decode(first, content));
    EXPECT_EQ("Enabling sequential writing to file: " + first + "\nto first\n", content);
    EXPECT_EQ("to first\nmemory only\n", log.GetText());
}

TEST_F(TechnicalLogTest, InstalledSinkGetsEveryPrintedLine) {
    TechnicalLog log;
    InstallTechnicalLogSink(&log);
    PrintInfoMessage("info %d", 1);
    PrintErrorMessage("two\nlines");
    PrintDebugMessage("debug");
    // Removed while the log still exists, as the sink holds a pointer to this local object.
    InstallTechnicalLogSink(nullptr);
    PrintInfoMessage("not logged");
    ConsoleMessage drained;
    // The printed messages are also queued for the console. Emptying the queue keeps them from the
    // tests that follow.
    while (PopConsoleMessage(drained)) {
    }
    const wxArrayString lines = wxSplit(log.GetText(), '\n');
    ASSERT_EQ(5u, lines.size());  // four lines and the empty rest after the last "\n"
    // The message with a line break becomes two log lines, each with its own bracketed prefix. The
    // prefix varies from run to run, so just the start and the end of a line are compared.
    const wxString endings[] = {"] info 1", "] two", "] lines", "] \tDEBUG: debug"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(lines[i].StartsWith("[")) << lines[i];
        EXPECT_TRUE(lines[i].EndsWith(endings[i])) << lines[i];
    }
    EXPECT_TRUE(lines[4].empty());
}

}  // namespace
