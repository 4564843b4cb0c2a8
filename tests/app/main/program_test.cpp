// The real program under the test's display, with its own temporary home and XDG folders.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib/fleetdb/fleetdb.h"
#include "session/core/vehicle_manager_rules.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

// Gives an empty string for a file that cannot be opened, so it can be used inside failure
// messages.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

bool Decode(const std::string& path, std::string& out) {
    return apptest::DecodeBlockStreamFile(path, out);
}

// Runs the built program as a child process on folders made for one test. A test prepares files
// under home_, calls Start(), finds and closes windows through the helper script, and collects the
// end with Wait(). The config and data paths here must match the XDG variables that Start() passes
// on.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip ends SetUp before the folder exists. TearDown still runs, which is why it tests
        // root_ for being empty.
        if (!HaveDisplay()) GTEST_SKIP() << "no display";
        char pattern[] = "/tmp/program_test.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        root_ = pattern;
        home_ = root_ + "/home";
        work_ = root_ + "/work";
        ASSERT_EQ(0, mkdir(home_.c_str(), 0700));
        ASSERT_EQ(0, mkdir(work_.c_str(), 0700));
        configFolder_ = home_ + "/config/orvanetessold";
        dataFolder_ = home_ + "/data/orvanetessold";
    }
    void TearDown() override {
        // A test that failed half way leaves its program running, and it is ended and reaped here
        // before its folders go. The check matters: kill() with -1 would signal all processes the
        // user may signal.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (!root_.empty()) {
            const std::string command = "rm -rf '" + root_ + "'";
            ASSERT_EQ(0, system(command.c_str()));
        }
    }

    // Starts the program in the work folder with its stderr in a file.
    void Start() {
        // Copies this process's environment without the three variables that choose the user's
        // folders, then adds them with the test's paths. Dropping the old entries first avoids
        // duplicates, of which the program might read the wrong one.
        std::vector<std::string> variables;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
                entry.rfind("XDG_DATA_HOME=", 0) == 0) {
                continue;
            }
            variables.push_back(entry);
        }
        variables.push_back("HOME=" + home_);
        variables.push_back("XDG_CONFIG_HOME=" + home_ + "/config");
        variables.push_back("XDG_DATA_HOME=" + home_ + "/data");
        std::vector<char*> envp;
        // envp points into the strings of variables, so that vector may not change from here until
        // execve. The closing null pointer ends the list.
        for (std::string& v : variables) envp.push_back(&v[0]);
        envp.push_back(nullptr);
        std::string program = ORV_PROGRAM_PATH;
        char* argv[] = {&program[0], nullptr};
        const std::string errors = root_ + "/stderr.txt";
        // Strings and arrays are all built before the fork, so the child has just a few system
        // calls to make before it becomes the program.
        pid_ = fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // _exit leaves without running the exit handlers and output buffers copied from the
            // test process. Status 126 means the child could not set itself up and 127 that the
            // program could not be started; both turn up in the result of Wait().
            if (fd < 0 || dup2(fd, STDERR_FILENO) < 0 || chdir(work_.c_str()) != 0) _exit(126);
            execve(argv[0], argv, envp.data());
            _exit(127);
        }
    }
    // Runs the X helper; its first output line.
    static std::string Helper(const std::string& arguments, int* status = nullptr) {
        // The command goes through a shell, so texts with spaces are put in single quotes by the
        // callers and must not contain one themselves.
        const std::string command =
            std::string("/usr/bin/python3 '") + ORV_X11_WINDOW_HELPER + "' " + arguments;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return std::string();
        char line[256] = {};
        std::string out;
        // Reads one line of at most 255 characters; the line ending is cut off below. No output
        // gives an empty string, which callers of FindWindow take as not found.
        if (fgets(line, sizeof line, pipe) != nullptr) out = line;
        // This is a wait status and not a plain exit code, but 0 still means that the helper ended
        // normally with success.
        const int rc = pclose(pipe);
        if (status) *status = rc;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        return out;
    }
    // The program's top window whose title starts with the prefix; waits for it to appear.
    std::string FindWindow(const std::string& prefix) {
        return Helper("find " + std::to_string(pid_) + " '" + prefix + "' 60");
    }
    // Closes the windows of the start-up with these titles in turn, as the user would.
    void DismissStartupWindows(std::initializer_list<const char*> titles) {
        // Each window must be found and closed before the next is looked for, so the titles have
        // to be in the order the program shows them. A failed ASSERT returns from this function
        // alone, hence the ASSERT_NO_FATAL_FAILURE around the calls.
        for (const char* title : titles) {
            const std::string window = FindWindow(title);
            ASSERT_FALSE(window.empty()) << title << "\n" << ReadFile(root_ + "/stderr.txt");
            int status = 0;
            Helper("close " + window, &status);
            ASSERT_EQ(0, status) << title;
        }
    }
    // A fleet database with one vehicle, selected in the program's settings file.
    void WriteSettingsWithVehicle() {
        const std::string database = root_ + "/fleet.db";
        FleetDatabase db;
        ASSERT_EQ(0, db.Open(BaseString(database.c_str()), kFleetOpenCreate | kFleetOpenUpgrade));
        VehicleSettingsValues values;
        values.year = "2004";
        values.make = "Make";
        values.model = "Model";
        values.type = "Sedan";
        // Passed as a variable and used again below, so that the settings select the vehicle just
        // written.
        int32_t key = -1;
        ASSERT_EQ(0, WriteVehicleSettings(db, key, true, values));
        // Closed before the program is started, which opens the same file from another process.
        db.Close();
        // The settings file of the program's home folder, written by the settings class.
        const char* saved = getenv("XDG_CONFIG_HOME");
        // Copied into a string, because the setenv below may overwrite or release the memory that
        // getenv pointed to.
        const std::string previous = saved ? saved : "";
        // GlobalSettings takes its folder from the environment, so this process points to the
        // test's home while it writes the file. The inner block destroys the settings before the
        // old value returns.
        setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
        {
            GlobalSettings settings;
            settings.Load(GetEditionGlobalSettingsName());
            settings.SetVehicleDatabasePath(wxString::FromUTF8(database));
            settings.SetLastSelectedVehicleKey(key);
            EXPECT_TRUE(settings.Save());
        }
        if (saved) {
            setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
        } else {
            // A variable that was not set is removed again, as an empty one would not be the same
            // state.
            unsetenv("XDG_CONFIG_HOME");
        }
        // Confirms that the file landed where the program will look for it.
        ASSERT_TRUE(Exists(configFolder_ + "/orvanetessold.cfg"));
    }
    // Waits for the program to end; its wait status.
    int Wait() {
        int status = 0;
        EXPECT_EQ(pid_, waitpid(pid_, &status, 0));
        // The process is reaped and its number may be given to another one, so TearDown must not
        // signal it any more.
        pid_ = -1;
        return status;
    }

    std::string root_, home_, work_, configFolder_, dataFolder_;
    pid_t pid_ = -1;
};

TEST_F(ProgramTest, ShowsTheMainFrameAndExitsCleanlyWhenTheWindowManagerClosesIt) {
    ASSERT_NO_FATAL_FAILURE(WriteSettingsWithVehicle());
    Start();
    // The selected vehicle exists: only the offer to connect comes.
    ASSERT_NO_FATAL_FAILURE(DismissStartupWindows({"Vehicle Connection"}));
    const std::string window = FindWindow("Orvane");
    ASSERT_FALSE(window.empty()) << ReadFile(root_ + "/stderr.txt");
    // Saved in the build folder and not under root_, so the picture is still there after the test.
    const std::string shot = std::string(ORV_TEST_BINARY_DIR) + "/program_main_frame.png";
    int status = 0;
    Helper("screenshot " + window + " '" + shot + "'", &status);
    EXPECT_EQ(0, status);
    EXPECT_TRUE(Exists(shot));
    Helper("close " + window, &status);
    ASSERT_EQ(0, status);
    const int exit = Wait();
    // The exit code has a meaning only after a normal exit, so a program ended by a signal stops
    // the test here.
    ASSERT_TRUE(WIFEXITED(exit)) << "status " << exit;
    EXPECT_EQ(0, WEXITSTATUS(exit));

    // The settings file holds the window placement written at the close.
    const std::string settings = configFolder_ + "/orvanetessold.cfg";
    ASSERT_TRUE(Exists(settings));
    std::string content;
    ASSERT_TRUE(Decode(settings, content)) << "a block-stream settings file";
    EXPECT_NE(std::string::npos, content.find("<orvanetessold_global_config_settings"));
    // Window placement is not among the values WriteSettingsWithVehicle sets, so these names show
    // that the program saved the file itself.
    for (const char* key : {"<MainFrameWindow>", "<width>", "<IsMaximized>"}) {
        EXPECT_NE(std::string::npos, content.find(key)) << key << "\n" << content;
    }
    // A normal end leaves no technical report, neither in the data folder nor in the current one.
    EXPECT_FALSE(Exists(dataFolder_ + "/kestrix.tr"));
    EXPECT_FALSE(Exists(work_ + "/kestrix.tr"));
    EXPECT_FALSE(Exists(dataFolder_ + "/" + kFleetDatabaseFileName)) << "the settings' path only";
}

TEST_F(ProgramTest, AFatalSignalWritesTheTechnicalReportIntoTheDataFolder) {
    Start();
    // The start-up windows are left open; the main window just has to exist before the signal is
    // sent.
    ASSERT_FALSE(FindWindow("Orvane").empty()) << ReadFile(root_ + "/stderr.txt");
    ASSERT_EQ(0, kill(pid_, SIGSEGV));
    const int exit = Wait();
    ASSERT_TRUE(WIFSIGNALED(exit)) << "status " << exit;
    // The program writes its report and still ends by the same signal, so whoever started it sees
    // a crash and not a normal exit.
    EXPECT_EQ(SIGSEGV, WTERMSIG(exit));

    const std::string report = dataFolder_ + "/kestrix.tr";
    std::string text;
    ASSERT_TRUE(Decode(report, text)) << report;
    EXPECT_NE(std::string::npos, text.find("Fatal exception occurred on: ["));
    EXPECT_NE(std::string::npos, text.find("] wxThread::IsMain() = "));
    EXPECT_NE(std::string::npos, text.find("A fatal exception has occurred! Generating technical "
                                           "report...\nSaving techlog: " +
                                           report + "\n"));
    // The program runs with work_ as its current folder, so a report written to a relative path
    // would show up here.
    EXPECT_FALSE(Exists(work_ + "/kestrix.tr")) << "never the current folder";
    const std::string errors = ReadFile(root_ + "/stderr.txt");
    EXPECT_NE(std::string::npos, errors.find("A Fatal Error Has Occurred\nThis software has "
                                             "experienced a problem and needs to be restarted."));
    EXPECT_NE(std::string::npos, errors.find("The application will now close.\n"));
}

TEST_F(ProgramTest, AnUnreadableSettingsFileIsNamedOnceAndReplaced) {
    ASSERT_EQ(0, system(("mkdir -p '" + configFolder_ + "'").c_str()));
    // A folder with the name of the database file makes opening the database fail, which brings up
    // the "Error" box below.
    ASSERT_EQ(0, system(("mkdir -p '" + dataFolder_ + "/" + kFleetDatabaseFileName + "'").c_str()));
    const std::string settings = configFolder_ + "/orvanetessold.cfg";
    {
        std::ofstream out(settings, std::ios::binary);
        // Plain text is not a block stream, so the settings cannot be decoded at the start.
        out << "not a settings file";
    }
    Start();
    const std::string notice = FindWindow("Warning");
    ASSERT_FALSE(notice.empty()) << ReadFile(root_ + "/stderr.txt");
    const std::string shot = std::string(ORV_TEST_BINARY_DIR) + "/program_settings_notice.png";
    Helper("screenshot " + notice + " '" + shot + "'");
    // Checked while the notice is still open: the unreadable file has been put aside by the time
    // the user reads about it.
    EXPECT_EQ("not a settings file", ReadFile(settings + ".bad"));
    Helper("close " + notice);
    // The default settings' fleet database path is taken by a folder here: its box, then the
    // offer to connect.
    ASSERT_NO_FATAL_FAILURE(DismissStartupWindows({"Error", "Vehicle Connection"}));
    const std::string window = FindWindow("Orvane");
    ASSERT_FALSE(window.empty());
    Helper("close " + window);
    const int exit = Wait();
    ASSERT_TRUE(WIFEXITED(exit));
    EXPECT_EQ(0, WEXITSTATUS(exit));
    std::string content;
    // The close writes new settings under the old name. They must decode, and the copy put aside
    // must still have its first content.
    EXPECT_TRUE(Decode(settings, content)) << "a good settings file in its place";
    EXPECT_EQ("not a settings file", ReadFile(settings + ".bad")) << "the user's file is kept";
}

}  // namespace
