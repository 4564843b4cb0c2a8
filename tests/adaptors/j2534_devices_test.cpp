// The pass-through device list from the device files, the choice between devices, loading the
// vendor library and the debug switch in the environment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adaptors/j2534_devices.h"
#include "adaptors/j2534_driver.h"
#include "base/arrays.h"
#include "engine/core/obdii_log.h"
#include "tests/adaptors/link_host_fixture.h"
#include "tests/adaptors/passthru_sim_fixture.h"
#include "tests/engine/core/log_capture.h"

namespace {

using passthru_test::DeviceFolders;
using passthru_test::DeviceJson;
using passthru_test::Sim;
using passthru_test::SimLibrary;

// A plain copy of the compared fields of a device entry. The two operators let gtest compare whole
// vectors of them and print the differing ones.
struct ListedDevice {
    std::string name;
    std::string library;
    uint32_t version;
    bool operator==(const ListedDevice& o) const {
        return name == o.name && library == o.library && version == o.version;
    }
};

// The version is printed in hexadecimal, so 0x0404 shows as 404 and can be matched with the tables
// below.
std::ostream& operator<<(std::ostream& os, const ListedDevice& d) {
    return os << d.name << " | " << d.library << " | " << std::hex << d.version;
}

// Enumerates again on every call, so the device files must be in place before it is called. The
// texts are copied into std::string, which keeps the result independent of the entries.
std::vector<ListedDevice> Listed() {
    std::vector<ListedDevice> out;
    for (const J2534DeviceEntry& e : EnumJ2534Devices())
        out.push_back({e.name.c_str(), e.library.c_str(), e.api_version});
    return out;
}

struct File {
    bool home;  // else the system folder
    const char* name;
    std::string text;
};

struct ListCase {
    const char* what;
    std::vector<File> files;
    std::vector<ListedDevice> expected;
};

TEST(J2534DeviceList, FilesGiveTheDevicesInTheirOrder) {
    // The files of a case are written in the order given here, which is deliberately not always
    // the expected order. The folder case writes the system file first and b.json before a.json,
    // yet expects First, Second, Sys, so the order of creation cannot explain the result.
    const ListCase cases[] = {
        {"nothing", {}, {}},
        {"keys in any case, FUNCTION_LIB, version by default",
         {{true, "a.json", R"({"NAME": "Alpha", "vendor": "V", "FUNCTION_LIB": "/lib/a.so"})"}},
         {{"Alpha", "/lib/a.so", 0x0404}}},
        {"file-name order within a folder, home before the system folder",
         {{false, "a.json", DeviceJson("Sys", "/lib/s.so")},
          {true, "b.json", DeviceJson("Second", "/lib/2.so")},
          {true, "a.json", DeviceJson("First", "/lib/1.so")}},
         {{"First", "/lib/1.so", 0x0404},
          {"Second", "/lib/2.so", 0x0404},
          {"Sys", "/lib/s.so", 0x0404}}},
        {"02.02 devices after the 04.04 ones, marked",
         {{true, "a.json", DeviceJson("Old", "/lib/old.so", "02.02")},
          {false, "z.json", DeviceJson("New", "/lib/new.so", "04.04")}},
         {{"New", "/lib/new.so", 0x0404}, {"Old (v02.02)", "/lib/old.so", 0x0202}}},
        {"a library listed already is skipped",
         {{true, "a.json", DeviceJson("Mine", "/lib/same.so")},
          {false, "a.json", DeviceJson("System copy", "/lib/same.so")}},
         {{"Mine", "/lib/same.so", 0x0404}}},
        {"broken files and other names are skipped",
         {{true, "a.json", "{not json"},
          {true, "b.json", R"({"Vendor": "V", "FunctionLibrary": "/lib/b.so"})"},
          {true, "c.json", R"({"Name": "C", "Vendor": "V"})"},
          {true, "d.txt", DeviceJson("Text", "/lib/d.so")},
          {true, "e.json", R"({"Name": "E", "Vendor": "V", "FunctionLibrary": "/lib/e.so",
                               "ApiVersion": "09.09"})"},
          {true, "f.json", "[1, 2]"},
          {true, "g.json", DeviceJson("Good", "/lib/g.so")}},
         {{"Good", "/lib/g.so", 0x0404}}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folders, so its expected list is compared with its own files
        // only.
        DeviceFolders folders;
        for (const File& f : c.files) {
            if (f.home) {
                folders.AddHome(f.name, f.text);
            } else {
                folders.AddSystem(f.name, f.text);
            }
        }
        EXPECT_EQ(c.expected, Listed());
    }
}

TEST(J2534DeviceList, ProblemsAreLoggedByFolderAndFile) {
    DeviceFolders folders;
    folders.AddSystem("bad.json", "{");
    folders.AddSystem("noname.json", R"({"Vendor": "V", "FunctionLibrary": "/x.so"})");
    folders.AddSystem("nolib.json", R"({"Vendor": "V", "Name": "N"})");
    // With the home folder gone, opening it fails, but the three files of the system folder must
    // still be read and reported.
    folders.RemoveHomeFolder();
    LogCapture log;
    EXPECT_TRUE(Listed().empty());
    const std::string system = folders.SystemFolder();
    // A flag becomes true only when the exact line was seen at the expected level: 3 for the
    // missing folder, which is a normal state, and 1 for a file that cannot be used.
    bool missing_folder = false, bad = false, noname = false, nolib = false;
    for (const LogLine& line : log.Lines()) {
        if (line.text == "ERROR: Cannot open '" + folders.HomeFolder() + "'. Error code 2.")
            missing_folder = line.level == 3;
        // Code 22 is EINVAL, given for a file that can be read but does not parse. Code 2 is
        // ENOENT, given for the missing folder and for a missing key alike, so the path in the
        // line tells them apart.
        if (line.text == "ERROR: Cannot open " + system + "/bad.json. Error code 22.")
            bad = line.level == 1;
        if (line.text == "ERROR: Cannot query " + system + "/noname.json/Name. Error code 2.")
            noname = line.level == 1;
        if (line.text ==
            "ERROR: Cannot query " + system + "/nolib.json/FunctionLibrary. Error code 2.")
            nolib = line.level == 1;
    }
    EXPECT_TRUE(missing_folder);
    EXPECT_TRUE(bad);
    EXPECT_TRUE(noname);
    EXPECT_TRUE(nolib);
}

// ---- Choosing and loading ----

struct Choice {
    // Counts how often the chooser was asked. Zero shows that the driver decided alone.
    int calls = 0;
    std::string text, title;
    std::vector<std::string> names;
    // The zero-based index that the callback gives back to the driver; with two devices, 1 takes
    // the second.
    int32_t answer = 0;
};
// Global because the callback is registered as a plain function pointer and has no parameter for a
// test object.
Choice gChoice;

// Stands in for the host's selection dialog. It copies the texts and names so that a test can
// compare them after the open has returned, and it clears the names first so that a second call
// does not append to the first.
int32_t OnChooseDevice(const BaseString* text, const BaseString* title, const StringArray* names) {
    ++gChoice.calls;
    gChoice.text = text->c_str();
    gChoice.title = title->c_str();
    gChoice.names.clear();
    for (uint32_t i = 0; i < names->Count(); ++i) gChoice.names.push_back(names->Item(i)->c_str());
    return gChoice.answer;
}

class J2534OpenTest : public ::testing::Test {
protected:
    // The record is global, so it is reset before each test; otherwise the count and answer of the
    // previous test would carry over.
    void SetUp() override {
        gChoice = Choice();
        SetObdiiCallback(*host_.GetEventCallbacks(), ObdiiEventCallbacks::kChooseDevice,
                         &OnChooseDevice);
    }
    // The context is set before opening because the driver reaches the chooser through the
    // callbacks of the host.
    ObdiiResultCode Open(ObdiiInterfaceJ2534* driver) {
        driver->SetContext(&host_);
        return driver->OpenConnection(kProtocolObdiiIso15765_11Bit500);
    }

    // The tests create their drivers as local variables, so a driver is destroyed before these
    // folders and the host it points to.
    DeviceFolders folders_;
    TestLinkHost host_;
};

TEST_F(J2534OpenTest, NoDeviceFails) {
    LogCapture log;
    ObdiiInterfaceJ2534 driver("J2534");
    EXPECT_EQ(kObdiiInterfaceCommFailure, Open(&driver));
    EXPECT_TRUE(log.Contains("Error: No J2534 devices found!"));
    // With an empty list there is nothing to choose, so the failure must come without a question
    // to the user.
    EXPECT_EQ(0, gChoice.calls);
}

TEST_F(J2534OpenTest, OneDeviceIsTakenWithoutAsking) {
    SimLibrary& sim = Sim(ORV_PASSTHRU_0404);
    folders_.AddHome("sim.json", DeviceJson("Sim", sim.path));
    ObdiiInterfaceJ2534 driver("J2534");
    LogCapture log;
    ASSERT_EQ(kObdiiSuccess, Open(&driver));
    EXPECT_EQ(0, gChoice.calls);
    EXPECT_TRUE(log.Contains("Connecting using J2534 device: Sim"));
    EXPECT_EQ(ObdiiInterfaceJ2534::kApi0404, driver.GetApiVersion());
    // The device is opened without a name. With one device file the choice falls on the library,
    // and NULL leaves the device to that library.
    EXPECT_EQ("PassThruOpen(NULL)", sim.Calls().front());
}

TEST_F(J2534OpenTest, TwoDevicesAskSlotZero) {
    SimLibrary& old_sim = Sim(ORV_PASSTHRU_0202);
    SimLibrary& new_sim = Sim(ORV_PASSTHRU_0404);
    // The 02.02 device has the earlier file name and lies in the home folder, but the 04.04 device
    // is still listed first. Answer 1 therefore means Old, which would not hold if the list
    // followed the files alone.
    folders_.AddHome("a.json", DeviceJson("Old", old_sim.path, "02.02"));
    folders_.AddSystem("b.json", DeviceJson("New", new_sim.path));
    gChoice.answer = 1;
    ObdiiInterfaceJ2534 driver("J2534");
    ASSERT_EQ(kObdiiSuccess, Open(&driver));
    EXPECT_EQ(1, gChoice.calls);
    EXPECT_EQ("Please select the J2534 device you would like to connect with:", gChoice.text);
    EXPECT_EQ("Select J2534 Device", gChoice.title);
    EXPECT_EQ((std::vector<std::string>{"New", "Old (v02.02)"}), gChoice.names);
    // The second entry was used: the 02.02 library, the other left alone.
    EXPECT_EQ(ObdiiInterfaceJ2534::kApi0202, driver.GetApiVersion());
    EXPECT_EQ(0u, new_sim.CallCount());
    EXPECT_FALSE(old_sim.CallsOf("PassThruConnect").empty());
}

TEST_F(J2534OpenTest, AnAnswerOutsideTheListIsACancel) {
    SimLibrary& sim = Sim(ORV_PASSTHRU_0404);
    folders_.AddHome("a.json", DeviceJson("A", sim.path));
    folders_.AddHome("b.json", DeviceJson("B", std::string(ORV_PASSTHRU_0202), "02.02"));
    // Two devices make 0 and 1 the valid answers. 2 is the first index past the end, and the
    // negative values show that -1 is not the only one taken as a cancel.
    for (int32_t answer : {-1, 2, 5, -7}) {
        SCOPED_TRACE(answer);
        gChoice.answer = answer;
        // Clears the calls recorded so far, so that the zero checked below belongs to this answer.
        sim.Reset();
        LogCapture log;
        ObdiiInterfaceJ2534 driver("J2534");
        EXPECT_EQ(kObdiiInterfaceCommFailure, Open(&driver));
        EXPECT_TRUE(log.Contains("Error: User cancelled the connection!"));
        EXPECT_FALSE(driver.IsLibraryLoaded());
        EXPECT_EQ(0u, sim.CallCount());
    }
}

TEST_F(J2534OpenTest, LibraryThatCannotBeUsedIsRefusedByName) {
    SimLibrary& sim = Sim(ORV_PASSTHRU_NOIOCTL);
    folders_.AddHome("a.json", DeviceJson("NoIoctl", sim.path));
    LogCapture log;
    ObdiiInterfaceJ2534 driver("J2534");
    EXPECT_EQ(kObdiiInterfaceCommFailure, Open(&driver));
    // The error number is left open because the text searched for ends just before it.
    EXPECT_EQ(1u, log.Count("ERROR: Cannot find PassThruIoctl function in SAE-J2534 library: " +
                            sim.path + ". Error code "));
    // The shorter text is also found only once, which shows that no other function was reported as
    // missing.
    EXPECT_EQ(1u, log.Count("ERROR: Cannot find PassThru"));
    EXPECT_EQ(0u, sim.CallCount());
    EXPECT_FALSE(driver.IsLibraryLoaded());
}

TEST_F(J2534OpenTest, MissingLibraryGivesTheLoadersText) {
    const std::string path = "/nonexistent/orv/libnothing.so";
    folders_.AddHome("a.json", DeviceJson("Gone", path));
    LogCapture log;
    ObdiiInterfaceJ2534 driver("J2534");
    EXPECT_EQ(kObdiiInterfaceCommFailure, Open(&driver));
    bool found = false;
    for (const LogLine& line : log.Lines()) {
        const std::string head = "ERROR: Cannot load SAE-J2534 library: " + path + ". Error code ";
        // Only the beginning of the line is compared, up to the error code, since the code and the
        // loader's text depend on the system.
        if (line.text.compare(0, head.size(), head) == 0) {
            found = line.level == 1;
            // dlerror's text follows the code and names the file.
            EXPECT_NE(std::string::npos, line.text.find("libnothing.so", head.size()));
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(J2534OpenTest, DebugSwitchIsInTheEnvironmentOnlyWithTheTrace) {
    SimLibrary& sim = Sim(ORV_PASSTHRU_0404);
    folders_.AddHome("a.json", DeviceJson("Sim", sim.path));
    // The trace is on first and off second, so the second pass proves that the variable is removed
    // again and not merely that it was never set.
    for (bool trace : {true, false}) {
        SCOPED_TRACE(trace);
        ObdiiEnableTrace(trace);
        // The environment is changed before the driver opens, because the library is loaded during
        // the open and should find the variable as it will stay.
        SetJ2534DebugEnvironment(ObdiiIsTraceEnabled());
        ObdiiInterfaceJ2534 driver("J2534");
        ASSERT_EQ(kObdiiSuccess, Open(&driver));
        EXPECT_STREQ(trace ? "ENABLE" : "<unset>", sim.DebugEnvironment());
    }
    // Trace and environment belong to the whole process, so both are switched off for the tests
    // that follow.
    ObdiiEnableTrace(false);
    SetJ2534DebugEnvironment(false);
}

}  // namespace
