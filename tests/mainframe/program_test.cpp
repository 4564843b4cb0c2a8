// The real program under the test's display, with its own temporary home and XDG folders.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

#include "lib/fleetdb/fleetdb.h"
#include "session/core/vehicle_manager_rules.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"

extern char** environ;

// Rectangles in failure messages as "x,y widthxheight".
void PrintTo(const wxRect& r, std::ostream* out) {
    *out << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

namespace {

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

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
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
        std::vector<std::string> variables;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
                entry.rfind("XDG_DATA_HOME=", 0) == 0 ||
                (!display_.empty() && entry.rfind("DISPLAY=", 0) == 0)) {
                continue;
            }
            variables.push_back(entry);
        }
        if (!display_.empty()) variables.push_back("DISPLAY=" + display_);
        variables.insert(variables.end(), environment_.begin(), environment_.end());
        variables.push_back("HOME=" + home_);
        variables.push_back("XDG_CONFIG_HOME=" + home_ + "/config");
        variables.push_back("XDG_DATA_HOME=" + home_ + "/data");
        std::vector<char*> envp;
        for (std::string& v : variables) envp.push_back(&v[0]);
        envp.push_back(nullptr);
        std::string program = ORV_PROGRAM_PATH;
        char* argv[] = {&program[0], nullptr};
        const std::string errors = root_ + "/stderr.txt";
        pid_ = fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || dup2(fd, STDERR_FILENO) < 0 || chdir(work_.c_str()) != 0) _exit(126);
            execve(argv[0], argv, envp.data());
            _exit(127);
        }
    }
    // Runs the X helper on the program's display; its output lines.
    std::vector<std::string> HelperLines(const std::string& arguments,
                                         int* status = nullptr) const {
        const std::string command = (display_.empty() ? "" : "DISPLAY=" + display_ + " ") +
                                    "/usr/bin/python3 '" + ORV_X11_WINDOW_HELPER + "' " + arguments;
        std::vector<std::string> lines;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return lines;
        char line[512] = {};
        while (fgets(line, sizeof line, pipe) != nullptr) {
            std::string text = line;
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            lines.push_back(text);
        }
        const int rc = pclose(pipe);
        if (status) *status = rc;
        return lines;
    }
    // Its first output line.
    std::string Helper(const std::string& arguments, int* status = nullptr) const {
        const std::vector<std::string> lines = HelperLines(arguments, status);
        return lines.empty() ? std::string() : lines.front();
    }
    // The program's top window whose title starts with the prefix; waits for it to appear.
    std::string FindWindow(const std::string& prefix) {
        return Helper("find " + std::to_string(pid_) + " '" + prefix + "' 60");
    }
    // Closes the windows of the start-up with these titles in turn, as the user would.
    void DismissStartupWindows(std::initializer_list<const char*> titles) {
        for (const char* title : titles) {
            const std::string window = FindWindow(title);
            ASSERT_FALSE(window.empty()) << title << "\n" << ReadFile(root_ + "/stderr.txt");
            int status = 0;
            Helper("close " + window, &status);
            ASSERT_EQ(0, status) << title;
        }
    }
    // A fleet database with one vehicle, selected in the program's settings file; with a
    // window placement given, the main window's place and size too.
    void WriteSettingsWithVehicle(const wxRect& placement = wxRect()) {
        const std::string database = root_ + "/fleet.db";
        FleetDatabase db;
        ASSERT_EQ(0, db.Open(BaseString(database.c_str()), kFleetOpenCreate | kFleetOpenUpgrade));
        VehicleSettingsValues values;
        values.year = "2004";
        values.make = "Make";
        values.model = "Model";
        values.type = "Sedan";
        int32_t key = -1;
        ASSERT_EQ(0, WriteVehicleSettings(db, key, true, values));
        db.Close();
        // The settings file of the program's home folder, written by the settings class.
        const char* saved = getenv("XDG_CONFIG_HOME");
        const std::string previous = saved ? saved : "";
        setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
        {
            GlobalSettings settings;
            settings.Load(GetEditionGlobalSettingsName());
            settings.SetVehicleDatabasePath(wxString::FromUTF8(database));
            settings.SetLastSelectedVehicleKey(key);
            if (!placement.IsEmpty()) {
                settings.SaveMainFrameWindow(placement.x, placement.y, placement.width,
                                             placement.height, false, false);
            }
            EXPECT_TRUE(settings.Save());
        }
        if (saved) {
            setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        ASSERT_TRUE(Exists(configFolder_ + "/orvanetessold.cfg"));
    }
    // Waits for the program to end; its wait status.
    int Wait() {
        int status = 0;
        EXPECT_EQ(pid_, waitpid(pid_, &status, 0));
        pid_ = -1;
        return status;
    }

    // The main window's place and size as the program's settings file holds them.
    wxRect SavedPlacement() const {
        const char* saved = getenv("XDG_CONFIG_HOME");
        const std::string previous = saved ? saved : "";
        setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
        int32_t x = -1, y = -1, width = -1, height = -1;
        bool maximized = true, fullScreen = true;
        {
            GlobalSettings settings;
            settings.Load(GetEditionGlobalSettingsName());
            settings.LoadMainFrameWindow(x, y, width, height, maximized, fullScreen);
        }
        if (saved) {
            setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_FALSE(maximized);
        EXPECT_FALSE(fullScreen);
        return wxRect(x, y, width, height);
    }

    std::string root_, home_, work_, configFolder_, dataFolder_;
    std::string display_;                   // the program's display when not the test's own
    std::vector<std::string> environment_;  // more variables for the program
    pid_t pid_ = -1;
};

// The program on a virtual screen of its own with a window manager, as a desktop runs it: the
// manager stacks, frames and places the windows. Its own server keeps the manager away from the
// windows of the tests that share the test display.
class ProgramUnderWindowManagerTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (access(kServer, X_OK) != 0 || access(kManager, X_OK) != 0) {
            GTEST_SKIP() << "needs " << kServer << " and " << kManager;
        }
        int fds[2];
        ASSERT_EQ(0, pipe(fds));
        server_ = fork();
        ASSERT_GE(server_, 0);
        if (server_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl(kServer, kServer, "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts clients.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "the virtual screen did not start";
        display_ = ":" + number;
        manager_ = fork();
        ASSERT_GE(manager_, 0);
        if (manager_ == 0) {
            setenv("DISPLAY", display_.c_str(), 1);
            setenv("HOME", home_.c_str(), 1);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, STDERR_FILENO);
            execl(kManager, kManager, "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        Helper("wm 60", &status);
        ASSERT_EQ(0, status) << "no window manager";
    }
    void TearDown() override {
        ProgramTest::TearDown();
        for (pid_t* child : {&manager_, &server_}) {
            if (*child > 0) {
                kill(*child, SIGTERM);
                waitpid(*child, nullptr, 0);
                *child = -1;
            }
        }
    }

    // The program's managed windows from the bottom of the stacking order to the top.
    struct Managed {
        std::string id, title, owner;
    };
    std::vector<Managed> Stacking() const {
        std::vector<Managed> windows;
        for (const std::string& line : HelperLines("stacking " + std::to_string(pid_))) {
            const size_t first = line.find('|');
            const size_t second = line.find('|', first + 1);
            if (first == std::string::npos || second == std::string::npos) continue;
            windows.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1),
                               line.substr(second + 1)});
        }
        return windows;
    }
    // The window's own area on the screen, or (frame) that of the manager's frame around it.
    wxRect Geometry(const std::string& window, const char* what = "geometry") const {
        std::istringstream in(Helper(std::string(what) + " " + window));
        wxRect r(-1, -1, -1, -1);
        in >> r.x >> r.y >> r.width >> r.height;
        return r;
    }

    // Five starts and exits with the main window's place and size in the settings: each time
    // the window is where the settings put it, with its frame, when the start-up box comes,
    // and the exit saves the same place and size.
    void ExpectFiveStartsLeaveTheMainWindowAsItWas() {
        const wxRect written(120, 90, 1000, 700);
        ASSERT_NO_FATAL_FAILURE(WriteSettingsWithVehicle(written));
        wxRect firstShown;
        for (int start = 1; start <= 5; ++start) {
            SCOPED_TRACE(start);
            Start();
            const std::string box = FindWindow("Vehicle Connection");
            ASSERT_FALSE(box.empty()) << ReadFile(root_ + "/stderr.txt");
            const std::string frame = FindWindow("Orvane");
            ASSERT_FALSE(frame.empty());
            EXPECT_EQ(written, Geometry(frame, "frame"));
            int status = 0;
            Helper("close " + box, &status);
            ASSERT_EQ(0, status);
            const wxRect shown = Geometry(frame);
            if (start == 1) firstShown = shown;
            EXPECT_EQ(firstShown, shown);
            Helper("close " + frame, &status);
            ASSERT_EQ(0, status);
            const int exit = Wait();
            ASSERT_TRUE(WIFEXITED(exit)) << "status " << exit;
            const wxRect saved = SavedPlacement();
            EXPECT_EQ(written, saved);
        }
    }

    static constexpr const char* kServer = "/usr/bin/Xvfb";
    static constexpr const char* kManager = "/usr/bin/openbox";
    pid_t server_ = -1, manager_ = -1;
};

TEST_F(ProgramUnderWindowManagerTest, TheStartUpBoxesComeUpAboveAndOverTheMainWindow) {
    // The first start: no vehicle yet. Then starts with a selected vehicle, the first with the
    // settings written here, the later ones with those the program wrote at its exit.
    const struct {
        const char* box;
        bool withVehicle;
        const char* screenshot;
    } starts[] = {{"Select Vehicle", false, "program_select_vehicle_over_frame.png"},
                  {"Vehicle Connection", true, "program_connect_prompt_over_frame.png"},
                  {"Vehicle Connection", true, nullptr},
                  {"Vehicle Connection", true, nullptr}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.box);
        if (start.withVehicle && !Exists(root_ + "/fleet.db")) {
            ASSERT_NO_FATAL_FAILURE(WriteSettingsWithVehicle(wxRect(120, 90, 1000, 700)));
        }
        Start();
        const std::string box = FindWindow(start.box);
        ASSERT_FALSE(box.empty()) << ReadFile(root_ + "/stderr.txt");
        const std::string frame = FindWindow("Orvane");
        ASSERT_FALSE(frame.empty());
        const std::vector<Managed> windows = Stacking();
        int boxAt = -1, frameAt = -1;
        for (size_t i = 0; i < windows.size(); ++i) {
            if (windows[i].id == box) boxAt = static_cast<int>(i);
            if (windows[i].id == frame) frameAt = static_cast<int>(i);
        }
        ASSERT_GE(boxAt, 0);
        ASSERT_GE(frameAt, 0);
        EXPECT_GT(boxAt, frameAt) << "the box above the main window";
        EXPECT_EQ(frame, windows[boxAt].owner) << "the box belongs to the main window";
        // Centred over the main window, not at the screen's corner, once the manager has
        // placed it.
        int status = 0;
        const std::string placed = Helper("centred " + box + " " + frame + " 60", &status);
        EXPECT_EQ(0, status) << placed;
        if (start.screenshot) {
            // The whole screen: the box over the main window.
            Helper("screenshot 0 '" + std::string(ORV_TEST_BINARY_DIR) + "/" + start.screenshot +
                   "'");
        }
        if (!start.withVehicle) {
            kill(pid_, SIGKILL);
            Wait();
            continue;
        }
        Helper("close " + box, &status);
        ASSERT_EQ(0, status);
        Helper("close " + frame, &status);
        const int exit = Wait();
        ASSERT_TRUE(WIFEXITED(exit)) << "status " << exit;
        EXPECT_EQ(0, WEXITSTATUS(exit));
    }
}

TEST_F(ProgramUnderWindowManagerTest, FiveStartsAndExitsLeaveTheMainWindowAsItWas) {
    ASSERT_NO_FATAL_FAILURE(ExpectFiveStartsLeaveTheMainWindowAsItWas());
}

// As when the manager tells the size of its frame after wxGTK has stopped waiting for it: the
// window is shown at the size the toolkit gave its inside and framed around that.
TEST_F(ProgramUnderWindowManagerTest, ShownBeforeTheManagerToldItsFrameTheWindowStaysAsItWas) {
    environment_.push_back("ORV_TEST_SHOW_BEFORE_FRAME_EXTENTS=1");
    ASSERT_NO_FATAL_FAILURE(ExpectFiveStartsLeaveTheMainWindowAsItWas());
}

TEST_F(ProgramTest, ShowsTheMainFrameAndExitsCleanlyWhenTheWindowManagerClosesIt) {
    ASSERT_NO_FATAL_FAILURE(WriteSettingsWithVehicle());
    Start();
    // The selected vehicle exists: only the offer to connect comes.
    ASSERT_NO_FATAL_FAILURE(DismissStartupWindows({"Vehicle Connection"}));
    const std::string window = FindWindow("Orvane");
    ASSERT_FALSE(window.empty()) << ReadFile(root_ + "/stderr.txt");
    const std::string shot = std::string(ORV_TEST_BINARY_DIR) + "/program_main_frame.png";
    int status = 0;
    Helper("screenshot " + window + " '" + shot + "'", &status);
    EXPECT_EQ(0, status);
    EXPECT_TRUE(Exists(shot));
    Helper("close " + window, &status);
    ASSERT_EQ(0, status);
    const int exit = Wait();
    ASSERT_TRUE(WIFEXITED(exit)) << "status " << exit;
    EXPECT_EQ(0, WEXITSTATUS(exit));

    // The settings file holds the window placement written at the close.
    const std::string settings = configFolder_ + "/orvanetessold.cfg";
    ASSERT_TRUE(Exists(settings));
    std::string content;
    ASSERT_TRUE(Decode(settings, content)) << "a block-stream settings file";
    EXPECT_NE(std::string::npos, content.find("<orvanetessold_global_config_settings"));
    for (const char* key : {"<MainFrameWindow>", "<width>", "<IsMaximized>"}) {
        EXPECT_NE(std::string::npos, content.find(key)) << key << "\n" << content;
    }
    EXPECT_FALSE(Exists(dataFolder_ + "/kestrix.tr"));
    EXPECT_FALSE(Exists(work_ + "/kestrix.tr"));
    EXPECT_FALSE(Exists(dataFolder_ + "/" + kFleetDatabaseFileName)) << "the settings' path only";
}

TEST_F(ProgramTest, AFatalSignalWritesTheTechnicalReportIntoTheDataFolder) {
    Start();
    ASSERT_FALSE(FindWindow("Orvane").empty()) << ReadFile(root_ + "/stderr.txt");
    ASSERT_EQ(0, kill(pid_, SIGSEGV));
    const int exit = Wait();
    ASSERT_TRUE(WIFSIGNALED(exit)) << "status " << exit;
    EXPECT_EQ(SIGSEGV, WTERMSIG(exit));

    const std::string report = dataFolder_ + "/kestrix.tr";
    std::string text;
    ASSERT_TRUE(Decode(report, text)) << report;
    EXPECT_NE(std::string::npos, text.find("Fatal exception occurred on: ["));
    EXPECT_NE(std::string::npos, text.find("] wxThread::IsMain() = "));
    EXPECT_NE(std::string::npos, text.find("A fatal exception has occurred! Generating technical "
                                           "report...\nSaving techlog: " +
                                           report + "\n"));
    EXPECT_FALSE(Exists(work_ + "/kestrix.tr")) << "never the current folder";
    const std::string errors = ReadFile(root_ + "/stderr.txt");
    EXPECT_NE(std::string::npos, errors.find("A Fatal Error Has Occurred\nThis software has "
                                             "experienced a problem and needs to be restarted."));
    EXPECT_NE(std::string::npos, errors.find("The application will now close.\n"));
}

TEST_F(ProgramTest, AnUnreadableSettingsFileIsNamedOnceAndReplaced) {
    ASSERT_EQ(0, system(("mkdir -p '" + configFolder_ + "'").c_str()));
    ASSERT_EQ(0, system(("mkdir -p '" + dataFolder_ + "/" + kFleetDatabaseFileName + "'").c_str()));
    const std::string settings = configFolder_ + "/orvanetessold.cfg";
    {
        std::ofstream out(settings, std::ios::binary);
        out << "not a settings file";
    }
    Start();
    const std::string notice = FindWindow("Warning");
    ASSERT_FALSE(notice.empty()) << ReadFile(root_ + "/stderr.txt");
    const std::string shot = std::string(ORV_TEST_BINARY_DIR) + "/program_settings_notice.png";
    Helper("screenshot " + notice + " '" + shot + "'");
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
    EXPECT_TRUE(Decode(settings, content)) << "a good settings file in its place";
    EXPECT_EQ("not a settings file", ReadFile(settings + ".bad")) << "the user's file is kept";
}

}  // namespace
