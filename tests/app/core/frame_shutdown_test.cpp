/*
 * Tests the bounded wait used at closing, the text of its timeout box and the system information
 * written as lines. WaitWhileBusy gets its yield, clock and sleep as hooks, and FakeWait supplies
 * them, so 15 seconds pass without real waiting. The line tests format one fixed sample, whole or
 * with parts taken out. The date test changes the time zone of the whole process and has to put it
 * back, and the last test reads the real machine.
 */
#include "app/core/frame_shutdown.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <string>

namespace {

// A clock that moves only when the wait sleeps, and a count of the wait's passes.
struct FakeWait {
    int64_t now = 1000;
    int yields = 0;
    int sleeps = 0;
    uint32_t slept = 0;
    // The hooks capture this, so the FakeWait must outlive them and stay in place; hooks used with
    // a copy would still count in the first object.
    CloseWaitHooks Hooks() {
        CloseWaitHooks hooks;
        hooks.yield = [this] { ++yields; };
        hooks.nowMs = [this] { return now; };
        hooks.sleepMs = [this](uint32_t ms) {
            ++sleeps;
            slept += ms;
            now += ms;
        };
        return hooks;
    }
};

TEST(CloseWaitTest, AFlagThatNeverClearsEndsAtTheBoundAfterSleepingEveryPass) {
    FakeWait wait;
    EXPECT_FALSE(WaitWhileBusy([] { return true; }, wait.Hooks(), 15000));
    EXPECT_EQ(15000u, wait.slept) << "sleeps until the bound, never past it";
    // This count fits only while the sleep length divides 15000 evenly; a remainder would need one
    // more, shorter sleep.
    EXPECT_EQ(15000 / static_cast<int>(kCloseWaitSleepMs), wait.sleeps);
    EXPECT_EQ(wait.sleeps, wait.yields) << "each pass yields, then sleeps";
    EXPECT_GE(kCloseWaitSleepMs, 1u) << "a pass that only yields would spin a core";
}

// Each pass tests the flag before and after the yield and sleeps only if both answer busy. One
// busy test therefore costs no sleep. With seven, three passes use up six tests and three sleeps;
// the fourth finds the flag busy, yields and finds it clear.
TEST(CloseWaitTest, AFlagThatClearsEndsTheWaitAtOnce) {
    const struct {
        int busyTests;  // the number of tests that still answer busy
        int sleeps;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {7, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.busyTests);
        FakeWait wait;
        int tests = 0;
        EXPECT_TRUE(WaitWhileBusy([&] { return tests++ < c.busyTests; }, wait.Hooks(), 15000));
        EXPECT_EQ(c.sleeps, wait.sleeps);
    }
}

// The clock starts at 1000, so a bound of 100 ends at 1100. A flag clearing exactly then is still
// seen, because it is tested once more before the wait gives up. One clearing at 1106 is too late,
// as no sleep goes past the bound.
TEST(CloseWaitTest, AFlagClearingAtTheBoundStillCountsAsDone) {
    FakeWait wait;
    EXPECT_TRUE(WaitWhileBusy([&] { return wait.now < 1100; }, wait.Hooks(), 100));
    FakeWait late;
    EXPECT_FALSE(WaitWhileBusy([&] { return late.now < 1106; }, late.Hooks(), 100));
}

TEST(CloseWaitTest, TheBoxNamesTheStepAndTheBound) {
    const struct {
        CloseWaitStep step;
        const char* what;
    } cases[] = {
        {CloseWaitStep::kStopLogging,
         "has not finished stopping the data logging session within 15 seconds"},
        {CloseWaitStep::kCloseConnection,
         "has not finished closing the vehicle connection within 15 seconds"},
        {CloseWaitStep::kQuitWorker,
         "has not finished ending the OBD-II worker thread within 15 seconds"},
    };
    for (const auto& c : cases) {
        // The bound goes in as milliseconds and has to come out as seconds, so the rows also tie
        // kCloseWaitBoundMs to 15 seconds.
        const std::string text = CloseWaitTimeoutText(c.step, kCloseWaitBoundMs).utf8_string();
        EXPECT_NE(std::string::npos, text.find(c.what)) << text;
        EXPECT_NE(std::string::npos, text.find("close the program anyway")) << text;
    }
}

SystemInformation Sample() {
    SystemInformation info;
    info.dateTime = "Thu Dec 17 07:13:36 2026";
    info.productName = "Product";
    info.versionString = "v1.0.0 (Build 100)";
    info.toolkitVersion = "wxWidgets 3.2.2";
    info.osDescription = "Linux 6.1.0 x86_64";
    info.osDirectory = "/";
    // This figure and the disk total do not fit in a signed 32-bit integer, so narrowing on the
    // way to the text would change the expected lines.
    info.freeMemoryBytes = 3000000000LL;
    info.haveDiskSpace = true;
    info.diskTotalBytes = 8000000000000ULL;
    info.diskFreeBytes = 123;
    info.currentDirectory = "/home/u";
    info.processId = 4242;
    info.arguments = {"orvanetessold", "--x"};
    info.fullHostName = "host.example";
    info.hostName = "host";
    info.userId = "u";
    info.userName = "User Name";
    info.homeDirectory = "/home/u";
    info.appName = "hollin";
    info.vendorName = "Vendor";
    info.className = "KestrixApp";
    info.networkPresent = true;
    info.screenWidth = 1280;
    info.screenHeight = 1024;
    return info;
}

// Hands infoLines on as it is, so a null pointer reaches FormatSystemInformation, which has to
// accept it.
std::vector<std::string> Lines(const SystemInformation& info, size_t* infoLines) {
    std::vector<std::string> out;
    for (const wxString& line : FormatSystemInformation(info, infoLines))
        out.push_back(line.utf8_string());
    return out;
}

TEST(SystemInformationTest, TheLinesInOrderWithTheFirstTwoForTheConsole) {
    size_t infoLines = 0;
    // The outer parentheses keep the commas between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::vector<std::string>{"Thu Dec 17 07:13:36 2026",
                                        "Product v1.0.0 (Build 100)",
                                        "wxWidgets 3.2.2",
                                        "Linux 6.1.0 x86_64",
                                        "OS directory: /",
                                        "Free Memory: 3000000000 Bytes",
                                        "8000000000000 Disk Total Bytes, 123 Disk Free Bytes",
                                        "CWD: /home/u",
                                        "Process Id: 4242",
                                        "argc: 2",
                                        "argv[0]: orvanetessold",
                                        "argv[1]: --x",
                                        "Fully Qualified Domain Name (FQDN): host.example",
                                        "Hostname: host",
                                        "User id: u",
                                        "User name: User Name",
                                        "Home Directory: /home/u",
                                        "App name: hollin",
                                        "Vendor name: Vendor",
                                        "Class name: KestrixApp",
                                        "Network Present = 1",
                                        "Screen Size: 1280x1024"}),
              Lines(Sample(), &infoLines));
    EXPECT_EQ(2u, infoLines);
}

TEST(SystemInformationTest, NoDiskLineWhenTheQueryFailedAndNoNetwork) {
    SystemInformation info = Sample();
    info.haveDiskSpace = false;
    info.networkPresent = false;
    info.arguments.clear();
    const std::vector<std::string> lines = Lines(info, nullptr);
    for (const std::string& line : lines) EXPECT_EQ(std::string::npos, line.find("Disk"));
    // Without the disk line the later ones move up by one, CWD from index 7 to 6. With no
    // arguments the argv lines go too, so the host name follows argc directly.
    EXPECT_EQ("CWD: /home/u", lines[6]);
    EXPECT_EQ("argc: 0", lines[8]);
    EXPECT_EQ("Fully Qualified Domain Name (FQDN): host.example", lines[9]);
    EXPECT_EQ("Network Present = 0", lines[lines.size() - 2]);
}

TEST(SystemInformationTest, TheDateHasTheTwentyFourCharacterLayoutInEnglish) {
    // The value is copied because setenv may change what getenv's pointer refers to; later the
    // pointer serves just to tell whether TZ was set.
    const char* saved = getenv("TZ");
    const std::string old = saved ? saved : "";
    setenv("TZ", "UTC", 1);
    tzset();
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "Thu Jan  1 00:00:00 1970"},
        {1796800416, "Wed Dec  9 07:13:36 2026"},  // the day padded with a space
        {951782400, "Tue Feb 29 00:00:00 2000"},
    };
    for (const auto& c : cases) {
        const std::string text = FormatCTime(c.seconds).utf8_string();
        EXPECT_EQ(24u, text.size()) << text;
        EXPECT_EQ(c.text, text);
    }
    // The loop above uses EXPECT and not ASSERT, so a mismatch cannot skip this restoring and
    // leave later tests in UTC.
    if (saved) {
        setenv("TZ", old.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

// MemAvailable is used when present. Without it free, buffers and cached are added, 1000+100+200
// giving 1300 kB, and a missing one of the last two counts as zero. With neither MemAvailable nor
// MemFree readable the result is -1.
TEST(SystemInformationTest, AvailableMemoryFromTheMemInfoText) {
    const struct {
        const char* text;
        int64_t bytes;
    } cases[] = {
        {"MemTotal:       16000000 kB\nMemFree:         1000 kB\nMemAvailable:    8000 kB\n"
         "Buffers:          100 kB\nCached:           200 kB\n",
         8000 * 1024LL},
        {"MemTotal:       16000000 kB\nMemFree:         1000 kB\nBuffers:          100 kB\n"
         "Cached:           200 kB\n",
         1300 * 1024LL},
        {"MemFree: 5 kB\n", 5 * 1024LL},
        {"MemTotal: 5 kB\n", -1},
        {"", -1},
        {"garbage\n:\n MemAvailable\nMemAvailable: x kB\n", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.bytes, ParseAvailableMemory(c.text));
    }
}

TEST(SystemInformationTest, TheLinuxFactsOfThisMachine) {
    EXPECT_GT(ReadAvailableMemoryBytes(), 0);
    uint64_t total = 0, free = 0;
    // The figures differ from machine to machine, so only their relation is checked, and there is
    // nothing to compare if the query fails.
    ASSERT_TRUE(ReadDiskSpace("/", total, free));
    EXPECT_GT(total, 0u);
    EXPECT_LE(free, total);
    EXPECT_FALSE(ReadDiskSpace("/no/such/folder/here", total, free));
}

}  // namespace
