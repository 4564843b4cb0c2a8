#include "base/safe_file_writer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/base/stream_folder_fixture.h"

namespace {

using SafeFileWriterTest = StreamFolderTest;

constexpr int kFailed = 42;        // the caller's code for a file that cannot be replaced
constexpr int kCallbackError = 7;  // the callback's own code

// Bytes that do not compress or repeat, so that a short file never looks like a whole one.
std::string Noise(size_t size) {
    std::string bytes(size, '\0');
    uint32_t x = 12345;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

int WriteBytes(SafeFileWriter& writer, const std::string& bytes) {
    uint32_t written = 0;
    int rc = writer.Stream().Write(bytes.data(), static_cast<uint32_t>(bytes.size()), written);
    return rc == kStreamOk && written == bytes.size() ? 0 : kCallbackError;
}

mode_t ModeOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Runs f in a child whose files may grow to at most limit bytes; SIGXFSZ is ignored there, so
// a write past the limit fails with EFBIG instead of ending the child. The child's exit status.
int InChildWithSizeLimit(rlim_t limit, const std::function<int()>& f) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit small = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &small);
        _exit(f());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Every way a replacement can end, over a target that holds older content: only a complete
// write replaces it, and none leaves a temporary file beside it.
TEST_F(SafeFileWriterTest, OnlyACompleteWriteReplacesTheTargetAndNoTemporaryFileStays) {
    const std::string old = Noise(3000);
    const std::string fresh = Noise(200000);
    struct Case {
        const char* name;
        std::function<int(const std::string& target)> run;  // the answer to compare
        int expected;
        bool replaced;
    } const cases[] = {
        {"complete write",
         [&](const std::string& target) {
             return ReplaceFile(target.c_str(), kFailed,
                                [&](SafeFileWriter& w) { return WriteBytes(w, fresh); });
         },
         0, true},
        {"callback fails after writing",
         [&](const std::string& target) {
             return ReplaceFile(target.c_str(), kFailed, [&](SafeFileWriter& w) {
                 WriteBytes(w, fresh);
                 return kCallbackError;
             });
         },
         kCallbackError, false},
        {"cancel after writing",
         [&](const std::string& target) {
             SafeFileWriter writer;
             if (writer.Begin(target.c_str()) != SafeWriteStatus::kOk) return -1;
             WriteBytes(writer, fresh);
             writer.Cancel();
             return writer.IsOpen() ? -2 : 0;
         },
         0, false},
        {"writer destroyed without commit",
         [&](const std::string& target) {
             SafeFileWriter writer;
             if (writer.Begin(target.c_str()) != SafeWriteStatus::kOk) return -1;
             return WriteBytes(writer, fresh);
         },
         0, false},
        {"out of space: callback sees the failed write",
         [&](const std::string& target) {
             return InChildWithSizeLimit(old.size(), [&] {
                 return ReplaceFile(target.c_str(), kFailed,
                                    [&](SafeFileWriter& w) { return WriteBytes(w, fresh); });
             });
         },
         kCallbackError, false},
        {"out of space: the buffered bytes fail only in the commit",
         [&](const std::string& target) {
             // Fewer bytes than the stream's buffer: no write reaches the file before Commit.
             const std::string small = Noise(1000);
             return InChildWithSizeLimit(small.size() / 2, [&] {
                 SafeFileWriter writer;
                 if (writer.Begin(target.c_str()) != SafeWriteStatus::kOk) return 1;
                 if (WriteBytes(writer, small) != 0) return 2;
                 return writer.Commit() == SafeWriteStatus::kWriteFailed ? 0 : 3;
             });
         },
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = PathOf("kept.bin");
        WriteFile("kept.bin", old);
        EXPECT_EQ(c.expected, c.run(target));
        const std::string now = ReadFile("kept.bin");
        EXPECT_EQ((c.replaced ? fresh : old).size(), now.size());
        EXPECT_TRUE((c.replaced ? fresh : old) == now);
        EXPECT_EQ(std::vector<std::string>{"kept.bin"}, Names());
    }
}

TEST_F(SafeFileWriterTest, NewTargetsGetANewFilesPermissionsAndOldOnesKeepTheirs) {
    const mode_t savedMask = umask(022);
    const struct {
        const char* name;
        mode_t oldMode;  // 0: no target yet
        mode_t mask;
        mode_t expected;
    } cases[] = {
        {"new file", 0, 022, 0644},
        {"new file, private umask", 0, 077, 0600},
        {"private target", 0600, 022, 0600},
        {"group-writable target", 0664, 077, 0664},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = PathOf("mode.txt");
        std::remove(target.c_str());
        if (c.oldMode != 0) {
            WriteFile("mode.txt", "old");
            ASSERT_EQ(0, chmod(target.c_str(), c.oldMode));
        }
        umask(c.mask);
        const int rc = ReplaceFile(target.c_str(), kFailed,
                                   [](SafeFileWriter& w) { return WriteBytes(w, "new"); });
        umask(022);
        EXPECT_EQ(0, rc);
        EXPECT_EQ("new", ReadFile("mode.txt"));
        EXPECT_EQ(c.expected, ModeOf(target));
    }
    umask(savedMask);
}

// Targets that cannot be replaced answer the caller's code, never call back, and leave the
// folder as it was.
TEST_F(SafeFileWriterTest, TargetsThatCannotBeReplacedGiveTheCallersCode) {
    ASSERT_EQ(0, mkdir(PathOf("folder").c_str(), 0755));
    const struct {
        const char* name;
        std::string target;
        bool callsBack;
    } cases[] = {
        {"folder that does not exist", PathOf("missing/x.txt"), false},
        {"empty name", "", false},
        {"target is a folder", PathOf("folder"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool called = false;
        EXPECT_EQ(kFailed, ReplaceFile(c.target.c_str(), kFailed, [&](SafeFileWriter& w) {
                      called = true;
                      return WriteBytes(w, "new");
                  }));
        EXPECT_EQ(c.callsBack, called);
        EXPECT_EQ(std::vector<std::string>{"folder"}, Names());
    }
    EXPECT_EQ(SafeWriteStatus::kCreateFailed, SafeFileWriter().Begin(nullptr));
}

// A writer that opens the file by name itself writes the temporary file, not the target; a
// second Begin gives up the first replacement.
TEST_F(SafeFileWriterTest, WritersByNameAndASecondBeginLeaveOneFile) {
    WriteFile("db.bin", "old");
    SafeFileWriter writer;
    ASSERT_EQ(SafeWriteStatus::kOk, writer.Begin(PathOf("db.bin").c_str()));
    const std::string first = writer.TemporaryPath();
    ASSERT_EQ(SafeWriteStatus::kOk, writer.Begin(PathOf("db.bin").c_str()));
    EXPECT_NE(first, writer.TemporaryPath());
    EXPECT_NE(0, access(first.c_str(), F_OK));
    EXPECT_EQ(0u, writer.TemporaryPath().rfind(PathOf("db.bin."), 0));
    {
        std::FILE* byName = std::fopen(writer.TemporaryPath().c_str(), "wb");
        ASSERT_NE(nullptr, byName);
        std::fputs("by name", byName);
        std::fclose(byName);
    }
    EXPECT_EQ("old", ReadFile("db.bin"));
    EXPECT_EQ(SafeWriteStatus::kOk, writer.Commit());
    EXPECT_EQ("by name", ReadFile("db.bin"));
    EXPECT_EQ(std::vector<std::string>{"db.bin"}, Names());
    EXPECT_EQ(SafeWriteStatus::kWriteFailed, writer.Commit());  // nothing begun
}

}  // namespace
