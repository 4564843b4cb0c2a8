// The data-import wizard's choices and its Finish, through the worker's command queue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "logging/core/data_import_choices.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/logging/core/log_file_manager_fixture.h"
#include "tests/logging/core/stored_logs_fixture.h"

namespace {

using logfiletest::Utf8;

// Each queued command as "close" or "import <type> <port>".
class DataImportChoicesTest : public ::testing::Test {
protected:
    // The worker's queue outlasts a single test, so it is drained first; otherwise commands left
    // by an earlier test would show up in this one's results.
    void SetUp() override {
        apptest::StartToolkit();
        apptest::TakeQueuedCommands();
    }
    // The connection state is shared as well and has to go back to unconnected, or a later test
    // could be asked about a port that was set here.
    void TearDown() override {
        logfiletest::SetWorkerConnection(false, "", "");
        apptest::TakeQueuedCommands();
    }
};

// The port is empty at first, and it is the call to PortEntries that sets it to the first offered
// entry. The check for the empty port therefore has to come before that call.
TEST_F(DataImportChoicesTest, TheDeviceChoiceDecidesThePagesAndThePortChoiceThePortKey) {
    DataImportChoices choices;
    EXPECT_EQ(kDataImportDataLogger, choices.GetDeviceType());
    EXPECT_EQ("RAVKO Dexmo Data Logger", Utf8(choices.GetDeviceName()));
    EXPECT_EQ("", Utf8(choices.GetDataPort()));
    EXPECT_TRUE(choices.HasFollowingPages());

    // The first offered port is the data port until another is picked.
    const wxArrayString ports = choices.PortEntries();
    ASSERT_FALSE(ports.empty());
    EXPECT_EQ("COM1", Utf8(ports[0]));
    EXPECT_EQ("COM1", Utf8(choices.GetDataPort()));

    // A text that is not accepted sets the key to "None" and does not keep the earlier choice:
    // COM17 follows COM16 here and must not leave COM16 behind. COM names are matched by case, so
    // "com3" is refused, while a device path is kept as typed.
    const struct {
        const char* text;
        const char* key;
    } portCases[] = {
        {"COM16", "COM16"},
        {"COM17", "None"},
        {"com3", "None"},
        {"AUTO", "None"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
    };
    for (const auto& c : portCases) {
        SCOPED_TRACE(c.text);
        choices.ChooseDataPort(c.text);
        EXPECT_EQ(c.key, Utf8(choices.GetDataPort()));
    }

    // Case matters in the device name; another device removes the later pages.
    choices.ChooseDeviceType("ravko dexmo data logger");
    EXPECT_EQ(kDataImportNoDevice, choices.GetDeviceType());
    EXPECT_FALSE(choices.HasFollowingPages());
    choices.ChooseDeviceType("RAVKO Dexmo Data Logger");
    EXPECT_EQ(kDataImportDataLogger, choices.GetDeviceType());
}

// PortEntries is not called here, so the port is still empty for the first page, which then shows
// "None" in its place.
TEST_F(DataImportChoicesTest, TheFinishPageNamesTheDeviceAndThePortsDisplayName) {
    DataImportChoices choices;
    const std::string head =
        "<html><body>Ready to begin importing data.<br><br>Please make sure the <b>RAVKO Dexmo "
        "Data Logger</b> is connected on <b>";
    const std::string tail =
        "</b>.<br><br>To start the data import, first click the finish button. Then go to the "
        "RAVKO Dexmo Data Logger and initiate the data upload.</body></html>";
    EXPECT_EQ(head + "None" + tail, Utf8(choices.FinishPageHtml())) << "an empty port";
    choices.ChooseDataPort("COM4");
    EXPECT_EQ(head + "COM4" + tail, Utf8(choices.FinishPageHtml()));
    choices.ChooseDataPort("/dev/ttyUSB0");
    EXPECT_EQ(head + "/dev/ttyUSB0" + tail, Utf8(choices.FinishPageHtml()));
}

// Finish calls the question callback only when the worker is connected and the chosen port equals
// its main or its auxiliary port, without regard to case. Yes queues the close ahead of the
// import, since both concern the same port; No queues nothing at all.
TEST_F(DataImportChoicesTest, FinishPostsTheImportAndClosesASamePortConnectionOnlyOnYes) {
    using Commands = std::vector<std::string>;
    const Commands importOnly = {"import RAVKO COM3"};
    const Commands closeThenImport = {"close", "import RAVKO COM3"};
    const struct {
        const char* name;
        bool connected;
        const char* port;
        const char* auxPort;
        bool yes;
        // Whether the callback is expected to run. The cases that are not asked still carry yes =
        // true, so an unwanted question would show up in the flag and a wrongly taken Yes as an
        // extra "close".
        bool asked;
        Commands commands;
    } cases[] = {
        {"not connected, aux input on the port", false, "COM3", "COM3", true, false, importOnly},
        {"connected elsewhere", true, "COM1", "COM2", true, false, importOnly},
        {"same port in other case, Yes", true, "com3", "", true, true, closeThenImport},
        {"same port, No", true, "COM3", "", false, true, {}},
        {"aux input 1 on the port, Yes", true, "COM1", "Com3", true, true, closeThenImport},
        {"aux input 1 on the port, No", true, "COM1", "COM3", false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logfiletest::SetWorkerConnection(c.connected, c.port, c.auxPort);
        DataImportChoices choices;
        choices.ChooseDataPort("COM3");
        bool asked = false;
        choices.Finish([&] {
            asked = true;
            return c.yes;
        });
        EXPECT_EQ(c.asked, asked);
        // Taking the commands also empties the queue, which the cases expecting an empty list
        // after a Yes case depend on.
        EXPECT_EQ(c.commands, logfiletest::TakeQueuedImportCommands());
    }

    // Another device posts nothing and asks nothing.
    logfiletest::SetWorkerConnection(true, "COM3", "");
    DataImportChoices other;
    other.ChooseDataPort("COM3");
    other.ChooseDeviceType("Another Logger");
    bool asked = false;
    other.Finish([&] {
        asked = true;
        return true;
    });
    EXPECT_FALSE(asked);
    EXPECT_TRUE(logfiletest::TakeQueuedImportCommands().empty());
}

}  // namespace
