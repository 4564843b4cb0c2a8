/*
 * Checks how folders are derived from environment variables, how variable references inside text
 * are expanded, and how files and paths are tested, created and resolved. Tests that depend on the
 * environment or the disk use EnvTest, which clears a fixed list of variables, gives each test its
 * own temporary folder and undoes both afterwards. Much of the work is table driven, with one row
 * per rule. Rows run in order within one environment, so each loop sets up the variables it relies
 * on.
 */
#include "base/paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/os_file.h"

namespace {

// Only the variables listed here are cleared and restored, so one that a new test sets must be
// added. X_Y and NOPE are never set; they are listed so that the caller's environment cannot
// define them.
const char* const kVariables[] = {"HOME",        "HOMEDRIVE",       "HOMEPATH",
                                  "USERPROFILE", "SYSTEMDRIVE",     "X",
                                  "X_Y",         "EMPTY",           "NOPE",
                                  "ORV_PATH",    "XDG_CONFIG_HOME", "XDG_DATA_HOME"};

// Saves the variables the tests touch, unsets them, and restores them afterwards.
class EnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            // Copied into a string before unsetenv, which may invalidate the pointer from getenv.
            // A variable that was not set gets no entry, and TearDown reads that as unset.
            if (const char* v = std::getenv(name)) saved_[name] = v;
            unsetenv(name);
        }
        // A writable array, because mkdtemp replaces the six X characters in place.
        char pattern[] = "/tmp/orv_paths_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        dir_ = pattern;
    }
    void TearDown() override {
        for (const char* name : kVariables) {
            auto it = saved_.find(name);
            if (it != saved_.end()) {
                setenv(name, it->second.c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(0, std::system(cmd.c_str()));
    }
    // A null value leaves the variable as it is and does not unset it, so callers must clear it
    // first.
    static void Set(const char* name, const char* value) {
        if (value) setenv(name, value, 1);
    }
    static bool IsFolder(const std::string& path) {
        struct stat st;
        return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    std::map<std::string, std::string> saved_;
    std::string dir_;
};

TEST_F(EnvTest, HomeFolderTable) {
    struct Case {
        // Null means unset and "" means set but empty, and the two differ: with HOME unset, drive
        // and path are joined, but an empty HOME goes straight to USERPROFILE although drive and
        // path are set.
        const char *home, *drive, *path, *profile, *systemDrive;
        bool withSeparator;
        const char* expected;
    } const cases[] = {
        {nullptr, "/mnt/c", "/Users/x", nullptr, nullptr, true, "/mnt/c/Users/x/"},
        {nullptr, "/mnt/c", "/Users/x", nullptr, nullptr, false, "/mnt/c/Users/x"},
        {nullptr, "C:", "/", "/u", nullptr, false, "/u"},  // a bare root HOMEPATH is dropped
        {nullptr, "C:", "/", nullptr, nullptr, false, "."},
        {nullptr, nullptr, nullptr, nullptr, nullptr, false, "."},
        {nullptr, nullptr, nullptr, nullptr, nullptr, true, "./"},
        {"%SYSTEMDRIVE%/home", nullptr, nullptr, nullptr, "/media", false, "/media/home"},
        {"/home/me/", nullptr, nullptr, nullptr, nullptr, false, "/home/me/"},
        {"/home/me/", nullptr, nullptr, nullptr, nullptr, true, "/home/me/"},
        {"/home/me", "/d", "/p", "/u", nullptr, true, "/home/me/"},  // HOME comes first
        {"", "/d", "/p", "/u", nullptr, false, "/u"},                // set but empty: USERPROFILE
        {nullptr, nullptr, "/only/path", nullptr, nullptr, false, "/only/path"},
        {nullptr, "/drive", nullptr, nullptr, nullptr, false, "/drive"},
        {nullptr, nullptr, nullptr, "$SYSTEMDRIVE/prof", "/sd", false, "/sd/prof"},
    };
    for (const Case& c : cases) {
        // Needed on each row because Set skips null values; otherwise a row would inherit
        // variables from the one before.
        for (const char* name : {"HOME", "HOMEDRIVE", "HOMEPATH", "USERPROFILE", "SYSTEMDRIVE"}) {
            unsetenv(name);
        }
        Set("HOME", c.home);
        Set("HOMEDRIVE", c.drive);
        Set("HOMEPATH", c.path);
        Set("USERPROFILE", c.profile);
        Set("SYSTEMDRIVE", c.systemDrive);
        EXPECT_STREQ(c.expected, GetHomeFolder(c.withSeparator).c_str())
            << "HOME=" << (c.home ? c.home : "(unset)") << " flag=" << c.withSeparator;
    }
}

TEST_F(EnvTest, ExpandEnvironmentReferencesTable) {
    setenv("X", "1", 1);
    setenv("EMPTY", "", 1);
    setenv("ORV_PATH", "$X", 1);
    struct Case {
        // An unset name leaves its reference untouched, delimiters included, while a set one is
        // replaced even if the closing bracket or percent sign is missing. A backslash disappears
        // only in front of $ or %, and stays elsewhere. In %X%%X% each reference takes its own
        // closing sign, giving 11.
        const char *in, *out;
    } const cases[] = {
        {"$(NOPE)/a", "$(NOPE)/a"},
        {"\\%PATH%", "%PATH%"},
        {"${X}y", "1y"},
        {"%X", "1"},
        {"%X%", "1"},
        {"%X%%X%", "11"},
        {"$X/b", "1/b"},
        {"$(X)", "1"},
        {"$(X", "1"},
        {"${NOPE", "${NOPE"},
        {"%NOPE%", "%NOPE%"},
        {"%NOPE", "%NOPE"},
        {"$NOPE-x", "$NOPE-x"},
        {"\\$X", "$X"},
        {"a\\b\\", "a\\b\\"},
        {"$", "$"},
        {"%%", "%%"},
        {"${}", "${}"},
        {"50%", "50%"},
        {"$X_Y", "$X_Y"},     // the name is the whole run X_Y
        {"[$EMPTY]", "[]"},   // a set but empty variable is replaced
        {"$ORV_PATH", "$X"},  // values are not expanded again
        {"", ""},
        {"plain/text", "plain/text"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.out, ExpandEnvironmentReferences(c.in).c_str()) << c.in;
    }
}

TEST_F(EnvTest, UserAndAppDataFoldersFollowXdgAndAreCreated) {
    struct Case {
        const char* variable;
        BaseString (*get)(bool);
        const char* fallback;
    } const cases[] = {
        {"XDG_CONFIG_HOME", &GetUserFolder, "/.config/orvanetessold"},
        {"XDG_DATA_HOME", &GetAppDataFolder, "/.local/share/orvanetessold"},
    };
    // Puts the fallback folders inside the temporary folder, so the calls below do not create
    // anything in the real home.
    setenv("HOME", dir_.c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        unsetenv(c.variable);
        std::string expected = dir_ + c.fallback;
        // Must come before the first get call, which creates the folder as a side effect.
        EXPECT_FALSE(IsFolder(expected));
        EXPECT_EQ(expected, c.get(false).c_str());
        EXPECT_TRUE(IsFolder(expected));
        EXPECT_EQ(expected + "/", c.get(true).c_str());

        // Neither this folder nor its xdg parent exists yet, so the call has to create the whole
        // chain.
        std::string xdg = dir_ + "/xdg/" + c.variable;
        setenv(c.variable, xdg.c_str(), 1);
        EXPECT_EQ(xdg + "/orvanetessold", c.get(false).c_str());
        EXPECT_TRUE(IsFolder(xdg + "/orvanetessold"));
        // A trailing slash in the variable must not lead to a doubled one in the result.
        setenv(c.variable, (xdg + "/").c_str(), 1);
        EXPECT_EQ(xdg + "/orvanetessold/", c.get(true).c_str());
        EXPECT_FALSE(c.get(false).EndsWithChar('/'));

        setenv(c.variable, "relative/path", 1);  // ignored, as XDG says
        EXPECT_EQ(expected, c.get(false).c_str());
    }
}

TEST_F(EnvTest, FileTests) {
    std::string file = dir_ + "/f";
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // the checks and the later size of 0 proves a truncation.
    std::ofstream(file) << "content";
    EXPECT_TRUE(FileExists(file.c_str()));
    EXPECT_TRUE(FileExists(dir_.c_str()));
    EXPECT_FALSE(FileExists((dir_ + "/missing").c_str()));
    EXPECT_FALSE(FileExists((dir_ + "/no/such/folder/f").c_str()));
    EXPECT_FALSE(FileExists((file + "/below-a-file").c_str()));

    EXPECT_TRUE(CreateOrTruncateFile(file.c_str()));
    struct stat st;
    ASSERT_EQ(0, stat(file.c_str(), &st));
    EXPECT_EQ(0, st.st_size);
    EXPECT_TRUE(CreateOrTruncateFile((dir_ + "/new").c_str()));
    EXPECT_TRUE(FileExists((dir_ + "/new").c_str()));
    // Missing parent folders are not created here, unlike in the user and application data
    // functions.
    EXPECT_FALSE(CreateOrTruncateFile((dir_ + "/no/such/folder/f").c_str()));
}

TEST(Paths, ProgramDataFolderIsTwoLevelsAboveTheExecutable) {
    struct Case {
        const char* executable;
        bool withSeparator;
        const char* expected;
    };
    // The file name and its folder are dropped and share plus the program name appended:
    // /usr/bin/x leads to /usr/share. A path without a folder gives an empty result, and then no
    // separator is added either.
    const Case cases[] = {
        {"/usr/bin/orvanetessold", false, "/usr/share/orvanetessold"},
        {"/usr/bin/orvanetessold", true, "/usr/share/orvanetessold/"},
        {"/opt/x/bin//orvanetessold", false, "/opt/x/share/orvanetessold"},
        {"/bin/orvanetessold", false, "/share/orvanetessold"},
        {"orvanetessold", false, ""},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable);
        EXPECT_STREQ(c.expected, ProgramDataFolderFor(c.executable, c.withSeparator).c_str());
    }
}

TEST(Paths, ProgramDataFolderOfTheBuildTree) {
    // The test programs sit in the build tree's bin folder, as the program does.
    char* expected = realpath(ORV_DATA_DIR, nullptr);
    ASSERT_NE(nullptr, expected);
    EXPECT_EQ(std::string(expected), GetProgramDataFolder(false).c_str());
    EXPECT_EQ(std::string(expected) + "/", GetProgramDataFolder(true).c_str());
    std::free(expected);
}

TEST_F(EnvTest, AbsoluteAndCanonicalPaths) {
    const std::string file = dir_ + "/lib.so";
    std::ofstream(file) << "content";
    ASSERT_EQ(0, symlink(file.c_str(), (dir_ + "/link.so").c_str()));
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
    const std::string here(cwd);
    // Made absolute only: nothing is resolved, a missing file is fine.
    EXPECT_EQ(here + "/plugin.so", OsAbsolutePath("plugin.so"));
    EXPECT_EQ(here + "/./a/../b.so", OsAbsolutePath("./a/../b.so"));
    EXPECT_EQ("/x/y.so", OsAbsolutePath("/x/y.so"));
    EXPECT_EQ("", OsAbsolutePath(""));
    EXPECT_EQ("", OsAbsolutePath(nullptr));
    // Resolved by the file system: spellings and links of one file agree, case is kept apart.
    char real[4096];
    // The expected path is resolved too, since the temporary folder may itself be reached through
    // a link.
    ASSERT_NE(nullptr, realpath(file.c_str(), real));
    // The third spelling leaves the folder and enters it again by name, as in /tmp/d/../d/lib.so.
    for (const std::string& spelling :
         {file, dir_ + "/./lib.so", dir_ + "/../" + dir_.substr(dir_.rfind('/') + 1) + "/lib.so",
          dir_ + "/link.so"}) {
        EXPECT_EQ(std::string(real), OsCanonicalPath(spelling.c_str())) << spelling;
    }
    // Relies on the temporary folder being on a case-sensitive file system, where LIB.so does not
    // exist.
    EXPECT_EQ("", OsCanonicalPath((dir_ + "/LIB.so").c_str()));
    EXPECT_EQ("", OsCanonicalPath((dir_ + "/missing.so").c_str()));
    EXPECT_EQ("", OsCanonicalPath(""));
}

TEST(Paths, SeparatorAndWideCharacters) {
    EXPECT_STREQ("/", PathSeparator().c_str());
    EXPECT_STREQ("A", WideCharToString(u'A').c_str());
    // U+00E9 takes two bytes, 0xC0 | 3 and 0x80 | 0x29, which are C3 A9; U+20AC below needs three.
    EXPECT_STREQ("\xC3\xA9", WideCharToString(u'\u00e9').c_str());  // UTF-8 narrow text
    EXPECT_STREQ("\xE2\x82\xAC", WideCharToString(u'\u20ac').c_str());
}

}  // namespace
