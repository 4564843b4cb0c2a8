// The fault handler in a process of its own: a fault that stops a thread inside the heap.
#include <gtest/gtest.h>

#include <glob.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/core/technical_log.h"
#include "mainframe/kestrix_app.h"
#include "tests/app/core/app_core_fixture.h"

namespace {

// The child: the handler installed, one thread allocating and freeing blocks too large for the
// per-thread caches (so that it mostly runs inside the heap's lock), its id sent to the parent
// once it has run a thousand rounds.
[[noreturn]] void FatalSignalTestChild(const std::string& dataHome, int ready) {
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    TechnicalLog log;
    log.Append("before the fault");
    InstallFatalSignalHandlers(&log);
    std::thread churn([ready] {
        const pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
        for (unsigned i = 0;; ++i) {
            void* block = malloc(64 * 1024 + (i % 64) * 1024);
            static_cast<volatile char*>(block)[0] = 1;
            free(block);
            if (i == 1000 && write(ready, &tid, sizeof tid) != sizeof tid) _exit(3);
        }
    });
    for (;;) pause();
}

}  // namespace

// Each round stops the allocating thread by SIGSEGV at some point of its loop, most often
// inside the heap, where a handler that wrote the report itself would wait for ever.
TEST(FatalSignalTest, AFaultInsideTheHeapStillWritesTheReportAndEndsTheProcess) {
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        char pattern[] = "/tmp/fatal_signal_test.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        const std::string dataHome = pattern;
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            FatalSignalTestChild(dataHome, ready[1]);
        }
        close(ready[1]);
        pid_t tid = 0;
        ASSERT_EQ(static_cast<ssize_t>(sizeof tid), read(ready[0], &tid, sizeof tid));
        close(ready[0]);
        const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
        ASSERT_GE(pidfd, 0);
        pollfd ended = {pidfd, POLLIN, 0};
        ASSERT_EQ(0, syscall(SYS_tgkill, child, tid, SIGSEGV));
        // The handler waits 10 s at most for the writer; the deadline is well past that.
        const int ready_count = poll(&ended, 1, 30000);
        close(pidfd);
        if (ready_count != 1) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            FAIL() << "the process did not end after the fault";
        }
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(SIGSEGV, WTERMSIG(status));
        std::string text;
        glob_t found;
        ASSERT_EQ(0, glob((dataHome + "/*/kestrix.tr").c_str(), 0, nullptr, &found));
        const std::string report = found.gl_pathv[0];
        globfree(&found);
        ASSERT_TRUE(apptest::DecodeBlockStreamFile(report, text)) << report;
        EXPECT_NE(std::string::npos, text.find("before the fault\n"));
        EXPECT_NE(std::string::npos, text.find("wxThread::IsMain() = 0\n"));
        EXPECT_EQ(0, system(("rm -rf '" + dataHome + "'").c_str()));
    }
}
