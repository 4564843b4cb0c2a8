/*
 * Tests what surrounds the OBD-II worker from a single thread: the connection settings, port and
 * number formatting, the command queue, the reply-target registry and the message printers.
 * Commands posted by a test stay queued, and the test pops them and takes ownership, so it plays
 * the worker's part. Replies travel the other way, into the queue of an event recorder, which the
 * test drains before it looks at them. The queue, the session, the main frame and the pid
 * configuration are shared by the whole process, so a test must not leave a pointer to its own
 * objects behind. Only the last test starts a worker, inside the child process of a death test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_reply_targets.h"
#include "app/core/obdii_worker.h"
#include "engine/obdii_internal_api.h"
#include "session/core/pid_configuration.h"
#include "tests/app/core/app_core_fixture.h"

namespace {

using apptest::Utf8;

// Reads the reply address out of a command held as a plain wxEvent. The reference form of
// dynamic_cast throws std::bad_cast for another event type, so a wrong pairing in a case table
// fails the test instead of reading a foreign object.
template <typename Command>
ObdiiReplyAddress AddressOf(const wxEvent& command) {
    return dynamic_cast<const Command&>(command).GetReplyAddress();
}

// No worker runs in this program: what a test queues stays queued until it is popped.
class WorkerModuleTest : public ::testing::Test {
protected:
    // The queue outlives the fixture, and several tests check that nothing follows the commands
    // they expect, so it is emptied before a test as well as after it.
    void SetUp() override {
        apptest::StartToolkit();
        DropQueued();
    }
    void TearDown() override {
        DropQueued();
        // Tests install recorders and configurations that live on their own stack and are
        // destroyed by now, so the globals must not keep pointing at them.
        SetMainFrame(nullptr);
        SetPidConfiguration(nullptr);
    }
    // Popping hands over ownership, so the events are deleted here. A null pointer means the queue
    // is empty and ends the loop.
    static void DropQueued() {
        while (wxEvent* command = PopObdiiCommand()) delete command;
    }
};

TEST_F(WorkerModuleTest, KeepAliveAndTimeoutAreCheckedApartFromEachOther) {
    struct Case {
        uint32_t keepAlive, storedKeepAlive, timeout, storedTimeout;
    };
    // The rows pin both edges of the accepted ranges. Keep-alive intervals of 1000 to 5000 are
    // stored as given, while 999, 5001 and 0 become 3000. Timeouts of 5 to 1000 are stored as
    // given, while 4, 1001, 0 and 0xFFFFFFFF become 200.
    const Case cases[] = {
        {999, 3000, 4, 200},     {1000, 1000, 5, 5}, {5000, 5000, 1000, 1000},
        {5001, 3000, 1001, 200}, {0, 3000, 0, 200},  {4321, 4321, 0xFFFFFFFF, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keepAlive << " / " << c.timeout);
        // 77 and 2222 are inside the accepted ranges but appear in no row, so a setter that also
        // touched the other value would be noticed.
        SetWorkerObdiiResponseTimeout(77);
        SetWorkerIsoKwpKeepAliveInterval(c.keepAlive);
        EXPECT_EQ(c.storedKeepAlive, GetWorkerIsoKwpKeepAliveInterval());
        EXPECT_EQ(77u, GetWorkerObdiiResponseTimeout());
        SetWorkerIsoKwpKeepAliveInterval(2222);
        SetWorkerObdiiResponseTimeout(c.timeout);
        EXPECT_EQ(c.storedTimeout, GetWorkerObdiiResponseTimeout());
        EXPECT_EQ(2222u, GetWorkerIsoKwpKeepAliveInterval());
    }
    // The other two connection settings are stored as given.
    SetWorkerPrimaryEcuAddress(0x7E8);
    SetWorkerDisableMode09Support(true);
    EXPECT_EQ(0x7E8u, GetWorkerPrimaryEcuAddress());
    EXPECT_TRUE(GetWorkerDisableMode09Support());
    SetWorkerDisableMode09Support(false);
    EXPECT_FALSE(GetWorkerDisableMode09Support());
}

TEST_F(WorkerModuleTest, ProtocolNamesComeFromTheLowByte) {
    struct Case {
        uint32_t code;
        const char* name;
    };
    // The codes above 0xFF show the masking: 0x01020314 ends in 0x14, which is 20 and gives CAN
    // (11-bit), while 0x100 ends in 0 and gives N/A. 18 and 32 share one name, and the numbers
    // just outside a known group, such as 22, have none.
    const Case cases[] = {
        {16, "J1850-VPW"},    {17, "J1850-PWM"},
        {18, "ISO-9141"},     {19, "ISO-14230"},
        {20, "CAN (11-bit)"}, {21, "CAN (29-bit)"},
        {32, "ISO-9141"},     {0, "N/A"},
        {22, "N/A"},          {0x01020314, "CAN (11-bit)"},
        {0x100, "N/A"},       {0xFF, "N/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.name, Utf8(ProtocolDisplayName(c.code)));
    }
    {
        // The session is shared, so it is written under its lock, and the block ends the lock
        // before GetProtocolName() reads the code. The low byte of 0x0A000015 is 0x15, or 21.
        ObdiiScopedLock lock;
        GetObdiiSession().ProtocolCode = 0x0A000015;
    }
    EXPECT_EQ("CAN (29-bit)", Utf8(GetProtocolName()));
    {
        ObdiiScopedLock lock;
        GetObdiiSession().ProtocolCode = 0;
    }
    EXPECT_EQ("N/A", Utf8(GetProtocolName()));
}

TEST_F(WorkerModuleTest, PortKeysAndTheirDisplayTexts) {
    struct Case {
        const char* key;
        bool none, autoPort, com;
        const char* display;
        const char* keyBack;  // InterfacePortKey of the display text
    };
    // The flags say which of None, AUTO and the COM names are on offer. A name that is not on
    // offer becomes AUTO if that is allowed and None otherwise, even when None itself is not
    // allowed. COM17 lies beyond the last COM name, so it falls back even with the COM flag set,
    // and com7 shows that case matters. Device paths, ttyACM0 and tcp or udp addresses pass
    // through whatever the flags are.
    const Case cases[] = {
        {"COM7", true, false, false, "None", "None"},
        {"COM7", false, true, false, "AUTO", "AUTO"},
        {"COM7", false, false, true, "COM7", "COM7"},
        {"COM7", false, true, true, "COM7", "COM7"},
        {"COM7", false, false, false, "None", "None"},
        {"COM17", true, false, false, "None", "None"},
        {"COM17", false, true, false, "AUTO", "AUTO"},
        {"COM17", false, false, true, "None", "None"},
        {"COM17", true, false, true, "None", "None"},
        {"COM17", true, true, true, "AUTO", "AUTO"},
        {"/dev/ttyUSB0", true, false, false, "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/ttyUSB0", false, true, false, "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/ttyUSB0", false, false, true, "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/ttyUSB0", false, false, false, "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"ttyACM0", false, true, true, "ttyACM0", "ttyACM0"},
        {"tcp://127.0.0.1:35000", true, false, false, "tcp://127.0.0.1:35000",
         "tcp://127.0.0.1:35000"},
        {"tcp://127.0.0.1:35000", false, true, false, "tcp://127.0.0.1:35000",
         "tcp://127.0.0.1:35000"},
        {"tcp://127.0.0.1:35000", false, false, true, "tcp://127.0.0.1:35000",
         "tcp://127.0.0.1:35000"},
        {"udp://127.0.0.1:35000", true, true, true, "udp://127.0.0.1:35000",
         "udp://127.0.0.1:35000"},
        {"None", true, true, true, "None", "None"},
        {"None", false, true, true, "AUTO", "AUTO"},
        {"AUTO", true, true, true, "AUTO", "AUTO"},
        {"AUTO", true, false, true, "None", "None"},
        {"com7", false, true, true, "AUTO", "AUTO"},
        {"", true, false, false, "None", "None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.none << c.autoPort << c.com);
        const wxString display = InterfacePortDisplayName(c.key, c.none, c.autoPort, c.com);
        EXPECT_EQ(c.display, Utf8(display));
        // The display text goes back in with the same flags. A name that fell back stays at its
        // fallback: COM17 shown as AUTO returns the key AUTO, not COM17.
        EXPECT_EQ(c.keyBack, Utf8(InterfacePortKey(display, c.none, c.autoPort, c.com)));
    }
}

TEST_F(WorkerModuleTest, ListedPortsFollowTheFlagsAndAddOnlyDevicePaths) {
    EXPECT_TRUE(ListInterfacePorts(false, false, false).empty());
    const wxArrayString two = ListInterfacePorts(true, true, false);
    ASSERT_EQ(2u, two.size());
    EXPECT_EQ("None", two[0]);
    EXPECT_EQ("AUTO", two[1]);

    const wxArrayString ports = ListInterfacePorts(false, true, true);
    // AUTO and COM1 to COM16 make 17 fixed entries. The device paths behind them can differ from
    // machine to machine, so only a lower bound is checked, and it must hold before the entries
    // are indexed below.
    ASSERT_GE(ports.size(), 17u);
    EXPECT_EQ("AUTO", ports[0]);
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(wxString::Format("COM%d", i), ports[i]);
    for (size_t i = 17; i < ports.size(); ++i) {
        SCOPED_TRACE(Utf8(ports[i]));
        EXPECT_TRUE(ports[i].StartsWith("/dev/"));
        // Index() gives the first match, so a second copy of a path would yield a number smaller
        // than i.
        EXPECT_EQ(static_cast<int>(i), ports.Index(ports[i]));  // listed once
        // Every listed device comes back as its own key.
        EXPECT_EQ(ports[i], InterfacePortKey(ports[i], false, true, true));
    }
}

// The two unit systems get separate numbers, so a test can see which of them was used.
ObdiiPidValue WorkerNumber(const char* id, double english, double metric) {
    ObdiiPidValue value;
    value.UniqueId = id;
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.EnglishValue = english;
    value.MetricValue = metric;
    return value;
}

// Fills only what number formatting needs: the id a record is found by and the count of decimals
// for each unit system.
ObdiiPidInfo Precisions(const char* id, uint32_t english, uint32_t metric) {
    ObdiiPidInfo info;
    ObdiiCopyPidInfoText(info.UniqueId, ObdiiPidInfo::kUniqueIdSize, id);
    info.EnglishPrecision = english;
    info.MetricPrecision = metric;
    return info;
}

TEST_F(WorkerModuleTest, FormatPidNumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const ObdiiPidInfo two = Precisions("X", 2, 0);
    const ObdiiPidInfo huge = Precisions("X", 1000, 0xFFFFFFFF);
    struct Case {
        double english, metric;
        bool useEnglish;
        const ObdiiPidInfo* info;
        const char* text;
    };
    // A record fixes the count of decimals, so 12.3456 with two gives 12.35. Without a record the
    // number is printed in its short form, such as 7.5 or 1e+300. NaN and both infinities give the
    // marker text, with a record or without.
    const Case cases[] = {
        {12.3456, 0, true, &two, "12.35"},
        {12.3456, 0, true, nullptr, "12.3456"},
        {0, 12.3456, false, &two, "12"},  // the metric precision, 0
        {12.3456, 7.5, false, nullptr, "7.5"},
        {nan, 0, true, &two, "### NAN or INF ###"},
        {0, nan, false, nullptr, "### NAN or INF ###"},
        {inf, 0, true, nullptr, "### NAN or INF ###"},
        {-inf, 0, true, &two, "### NAN or INF ###"},
        {1e300, 0, true, nullptr, "1e+300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, Utf8(FormatPidNumber(WorkerNumber("X", c.english, c.metric), c.useEnglish,
                                               c.info)));
    }
    // A precision from user input is cut to 15 decimals, in both unit systems.
    for (bool english : {true, false}) {
        // The English precision is 1000 and the metric one 0xFFFFFFFF, which would turn into -1 as
        // a signed 32-bit number, so the cut must work on the unsigned value.
        const std::string text =
            Utf8(FormatPidNumber(WorkerNumber("X", 12.3456, 12.3456), english, &huge));
        SCOPED_TRACE(text);
        // Without a decimal point find() returns npos and the subtraction below would mean
        // nothing, so the test stops here in that case.
        ASSERT_NE(std::string::npos, text.find('.'));
        // For a text like 12.345600000000000 the size is 18 and the point is at 2, so 18 - 2 - 1
        // leaves 15 decimals.
        EXPECT_EQ(15u, text.size() - text.find('.') - 1);
        // Only the first digits are compared, because 12.3456 has no exact binary form and the
        // last of 15 decimals may show it.
        EXPECT_EQ(0u, text.find("12.34"));
    }
    // Text values give their own texts.
    ObdiiPidValue text;
    text.PidValueType = ObdiiPidValue::kTypeText;
    text.EnglishValueString = "OPEN LOOP";
    text.MetricValueString = "OFFEN";
    EXPECT_EQ("OPEN LOOP", Utf8(FormatPidNumber(text, true, &two)));
    EXPECT_EQ("OFFEN", Utf8(FormatPidNumber(text, false, nullptr)));
    EXPECT_EQ("OFFEN", Utf8(FormatPidValue(text, false)));
    EXPECT_EQ(7.5, GetPidValueNumber(WorkerNumber("X", 1, 7.5), false));
    EXPECT_EQ(1.0, GetPidValueNumber(WorkerNumber("X", 1, 7.5), true));
}

TEST_F(WorkerModuleTest, FormatPidValueUsesThePidConfigurationsRecord) {
    EXPECT_EQ("812.25", Utf8(FormatPidValue(WorkerNumber("SAE.RPM", 812.25, 0), true)));  // none
    PidConfiguration configuration;
    auto* table = new ObdiiPidInfo[2];
    // The record for SAE.RPM is the second one, so the lookup has to match the id and cannot just
    // take the first. Its precisions differ, so one and the same number reads 812.2 in English
    // units and 812.250 in metric ones.
    table[0] = Precisions("SAE.ECT", 0, 0);
    table[1] = Precisions("SAE.RPM", 1, 3);
    configuration.SetPidInfoTable(2, table);
    SetPidConfiguration(&configuration);
    // 812.25 is exact in binary and lies halfway between 812.2 and 812.3. The expected text is the
    // one with the even last digit.
    EXPECT_EQ("812.2", Utf8(FormatPidValue(WorkerNumber("SAE.RPM", 812.25, 812.25), true)));
    EXPECT_EQ("812.250", Utf8(FormatPidValue(WorkerNumber("SAE.RPM", 812.25, 812.25), false)));
    EXPECT_EQ("90", Utf8(FormatPidValue(WorkerNumber("SAE.ECT", 90.4, 90.4), true)));
    // An id without a record is formatted as if no configuration were installed.
    EXPECT_EQ("3.25", Utf8(FormatPidValue(WorkerNumber("SAE.UNKNOWN", 3.25, 3.25), true)));
}

TEST_F(WorkerModuleTest, PauseRequestIsStoredBeforeItsCommandIsQueued) {
    // The state is already visible here, before the command is taken from the queue, so readers do
    // not wait for the worker to handle it. Any count other than 0 means paused, and the command
    // carries the count itself.
    SetLoggingPaused(5);
    EXPECT_TRUE(IsLoggingPaused());
    std::unique_ptr<wxEvent> command(PopObdiiCommand());
    ASSERT_NE(nullptr, command);
    ASSERT_EQ(EVT_CMD_PAUSE_LOGGING, command->GetEventType());
    EXPECT_EQ(5u, dynamic_cast<PauseLoggingCommandEvent&>(*command).GetPause());
    SetLoggingPaused(0);
    EXPECT_FALSE(IsLoggingPaused());
    // The reset deletes the first command once the next one has been popped.
    command.reset(PopObdiiCommand());
    ASSERT_NE(nullptr, command);
    EXPECT_EQ(0u, dynamic_cast<PauseLoggingCommandEvent&>(*command).GetPause());
    EXPECT_EQ(nullptr, PopObdiiCommand());
}

TEST_F(WorkerModuleTest, TheQueueIsFirstInFirstOutAndKeepsClones) {
    {
        DetectT16CommandEvent first("/dev/ttyUSB0");
        PostObdiiCommand(first);
    }  // the poster's event is gone; the queue has its own
    PostNoVehicleSelection();
    std::unique_ptr<wxEvent> command(PopObdiiCommand());
    ASSERT_NE(nullptr, command);
    EXPECT_STREQ("/dev/ttyUSB0",
                 dynamic_cast<DetectT16CommandEvent&>(*command).GetPortName().c_str());
    command.reset(PopObdiiCommand());
    ASSERT_NE(nullptr, command);
    const auto& select = dynamic_cast<SelectVehicleCommandEvent&>(*command);
    // A selection without a vehicle carries fixed NO_ texts, so a receiver compares against these
    // and not against empty strings.
    EXPECT_STREQ("NO_YEAR", select.GetYear().c_str());
    EXPECT_STREQ("NO_MAKE", select.GetMake().c_str());
    EXPECT_STREQ("NO_MODEL", select.GetModel().c_str());
    EXPECT_STREQ("NO_TYPE", select.GetType().c_str());
    EXPECT_STREQ("NO_OBDII_KEY", select.GetObdiiKey().c_str());
    EXPECT_EQ(1u, select.GetDiagnosticType());
    EXPECT_EQ(nullptr, PopObdiiCommand());
}

TEST_F(WorkerModuleTest, SessionValuesAreReadUnderTheLock) {
    {
        ObdiiScopedLock lock;
        ObdiiSession& session = GetObdiiSession();
        // The values are written under the lock in a block of their own, so it is released before
        // the getters below run.
        session.LoggingStartTime = 1700000000123LL;
        session.SessionType = kLogSessionMonitoring;
        session.ConnectedPortName = "/dev/ttyUSB0";
        session.DiagnosticSystemIds.Add("OBDII_GENERIC");
    }
    EXPECT_EQ(1700000000123LL, GetLoggerStartTime());
    // A monitoring session counts as active logging, while the recording and terminal queries stay
    // false.
    EXPECT_TRUE(IsLoggingActive());
    EXPECT_TRUE(IsMonitoring());
    EXPECT_FALSE(IsRecording());
    EXPECT_FALSE(IsTerminalActive());
    EXPECT_STREQ("/dev/ttyUSB0", GetConnectedPortName().c_str());
    StringArray ids = GetDiagnosticSystemIds();
    ASSERT_EQ(1u, ids.Count());
    EXPECT_STREQ("OBDII_GENERIC", ids.Item(0)->c_str());
    {
        ObdiiScopedLock lock;
        // Assigning a default session shows the starting values and also cleans up: TearDown does
        // not reset the session, so the port and times set above would otherwise reach later
        // tests.
        GetObdiiSession() = ObdiiSession();
    }
    EXPECT_EQ(0, GetLoggerStartTime());
    EXPECT_FALSE(IsLoggingActive());
    EXPECT_STREQ("N/A", GetConnectedPortName().c_str());
    EXPECT_STREQ("N/A", GetAuxInputPort().c_str());
    EXPECT_TRUE(IsNewLogFramePending());
    EXPECT_EQ(0u, GetDiagnosticSystemIds().Count());
}

TEST_F(WorkerModuleTest, ErrorMessagesGoToTheMainFrameWhenThereIsOne) {
    PostErrorMessage("lost", "Error");  // no main frame: nothing, no crash
    apptest::EventRecorder frame;
    SetMainFrame(&frame);
    PostErrorMessage(wxString::FromUTF8("Verbindung verloren \xC3\xBC"), "Fehler");
    // The frame is taken away before the third message, so that message must vanish like the first
    // one, and exactly one event is left to find.
    SetMainFrame(nullptr);
    PostErrorMessage("after", "Error");
    frame.Drain();
    ASSERT_EQ(1u, frame.Events().size());
    const auto& event = dynamic_cast<const ErrorMessageEvent&>(*frame.Events()[0]);
    EXPECT_EQ(wxString::FromUTF8("Verbindung verloren \xC3\xBC"), event.GetMessage());
    EXPECT_EQ("Fehler", event.GetCaption());
    // No catalog is installed: the engine's own text.
    EXPECT_STREQ(ObdiiInternalAPI::GetResultCodeText(107), FormatObdiiError(107).c_str());
}

TEST_F(WorkerModuleTest, RepliesReachOnlyRegisteredTargets) {
    ScriptTestResultEvent reply(true, "ok");
    EXPECT_FALSE(PostObdiiReply(nullptr, reply));
    apptest::EventRecorder stranger;
    EXPECT_FALSE(PostObdiiReply(&stranger, reply));
    apptest::EventRecorder window;
    {
        // The registration lasts as long as this object. The window itself lives on after the
        // block and is still refused, so the registration decides and not the existence of the
        // window.
        ObdiiReplyTarget registration(&window);
        EXPECT_TRUE(IsObdiiReplyTarget(&window));
        EXPECT_TRUE(PostObdiiReply(&window, reply));
    }
    EXPECT_FALSE(IsObdiiReplyTarget(&window));
    EXPECT_FALSE(PostObdiiReply(&window, reply));
    window.Drain();
    stranger.Drain();
    EXPECT_EQ(1u, window.Events().size());
    EXPECT_TRUE(stranger.Events().empty());
}

// A dialog sends a command naming itself, is closed and destroyed, and a new dialog is made at
// the same address and registers before the worker answers: the old command's reply is
// dropped, the new dialog's own command still gets its reply.
TEST_F(WorkerModuleTest, AReplyReachesOnlyTheRegistrationThatSentTheCommand) {
    apptest::EventRecorder window;
    auto first = std::make_unique<ObdiiReplyTarget>(&window);
    // The serial identifies one registration of a window, and 0 means that the window is not
    // registered.
    const uint64_t firstSerial = GetObdiiReplyTargetSerial(&window);
    EXPECT_NE(0u, firstSerial);
    // The command takes the window's serial as it is constructed, so this one belongs to the first
    // registration even though it is popped during the second.
    PostObdiiCommand(GetVehicleKeyCommandEvent(&window, "2004", "Old", "Dialog", "Stale"));
    first.reset();
    EXPECT_EQ(0u, GetObdiiReplyTargetSerial(&window));
    // Registering the same recorder again reproduces a new dialog at an old address: the pointer
    // is equal and only the serial tells the two apart.
    ObdiiReplyTarget second(&window);
    EXPECT_TRUE(IsObdiiReplyTarget(&window));
    EXPECT_NE(0u, GetObdiiReplyTargetSerial(&window));
    EXPECT_NE(firstSerial, GetObdiiReplyTargetSerial(&window));
    PostObdiiCommand(GetVehicleKeyCommandEvent(&window, "2004", "New", "Dialog", "Fresh"));

    // What the worker does with each command it takes from the queue.
    std::vector<bool> posted;
    while (wxEvent* popped = PopObdiiCommand()) {
        std::unique_ptr<wxEvent> command(popped);
        const auto& key = dynamic_cast<const GetVehicleKeyCommandEvent&>(*command);
        // The command's type text comes back as the vehicle key, so the event that arrives shows
        // which command it answers.
        posted.push_back(PostObdiiReply(key.GetReplyAddress(), VehicleKeyEvent(key.GetType())));
    }
    // The queue keeps the order of posting, so the stale command is answered first and refused.
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ((std::vector<bool>{false, true}), posted);
    window.Drain();
    ASSERT_EQ(1u, window.Events().size());
    EXPECT_EQ("Fresh", dynamic_cast<const VehicleKeyEvent&>(*window.Events()[0]).GetVehicleKey());
    // The window's address alone still reaches whatever registration it has now.
    EXPECT_TRUE(PostObdiiReply(&window, VehicleKeyEvent("ByAddress")));
}

TEST_F(WorkerModuleTest, AReplyAddressMatchesOneRegistrationOnly) {
    ScriptTestResultEvent reply(true, "ok");
    apptest::EventRecorder window;
    // Made before the window registered: no registration to reach, not even a later one.
    const ObdiiReplyAddress beforeRegistration = ObdiiReplyAddressOf(&window);
    EXPECT_EQ(&window, beforeRegistration.window);
    EXPECT_EQ(0u, beforeRegistration.serial);
    std::vector<ObdiiReplyAddress> earlier;
    // Each round makes a new registration of the same window. In the third round the addresses
    // kept from the first two must both be refused while the current one works.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ObdiiReplyTarget registration(&window);
        const ObdiiReplyAddress current = ObdiiReplyAddressOf(&window);
        // Registering again while registered keeps the registration.
        RegisterObdiiReplyTarget(&window);
        EXPECT_EQ(current.serial, GetObdiiReplyTargetSerial(&window));
        EXPECT_FALSE(PostObdiiReply(beforeRegistration, reply));
        for (const ObdiiReplyAddress& old : earlier) {
            EXPECT_NE(old.serial, current.serial);
            EXPECT_FALSE(PostObdiiReply(old, reply));
        }
        EXPECT_TRUE(PostObdiiReply(current, reply));
        earlier.push_back(current);
    }
    // The last registration ended with the loop, so the newest address fails too. The line after
    // it pairs that serial with a null window, which is refused as well.
    EXPECT_FALSE(PostObdiiReply(earlier.back(), reply));
    EXPECT_FALSE(PostObdiiReply(ObdiiReplyAddress{nullptr, earlier.back().serial}, reply));
    window.Drain();
    // One accepted reply in each of the three rounds; the refused ones left nothing in the
    // window's queue.
    EXPECT_EQ(3u, window.Events().size());
}

// Every command that names a reply window takes the window's registration when it is made, and
// its clone (the one the worker gets) keeps it.
TEST_F(WorkerModuleTest, CommandsTakeTheReplyWindowsRegistrationWhenMade) {
    // The make function returns a new event that the caller owns, and the address function reads
    // the reply address back through the event's real type.
    struct Case {
        const char* name;
        std::function<wxEvent*(wxEvtHandler*)> make;
        std::function<ObdiiReplyAddress(const wxEvent&)> address;
    };
    // The scan lambdas hold a reference to this array, so it has to outlive the table.
    const wxArrayString ids(1, "SAE.RPM");
    const Case cases[] = {
        {"TestScript", [](wxEvtHandler* w) { return new TestScriptCommandEvent({}, w); },
         AddressOf<TestScriptCommandEvent>},
        {"LoadPlugin", [](wxEvtHandler* w) { return new LoadPluginCommandEvent("/p/a.so", w); },
         AddressOf<LoadPluginCommandEvent>},
        {"GetPluginList", [](wxEvtHandler* w) { return new GetPluginListCommandEvent(w); },
         AddressOf<GetPluginListCommandEvent>},
        {"GetVehicleLists",
         [](wxEvtHandler* w) { return new GetVehicleListsCommandEvent(w, "2004", "", "", ""); },
         AddressOf<GetVehicleListsCommandEvent>},
        {"GetVehicleKey",
         [](wxEvtHandler* w) { return new GetVehicleKeyCommandEvent(w, "2004", "M", "N", "T"); },
         AddressOf<GetVehicleKeyCommandEvent>},
        {"ScanPidByUniqueId",
         [&ids](wxEvtHandler* w) { return new ScanPidByUniqueIdCommandEvent(ids, "", w); },
         AddressOf<ScanPidByUniqueIdCommandEvent>},
        {"ScanPidByDataId",
         [&ids](wxEvtHandler* w) { return new ScanPidByDataIdCommandEvent(ids, "", w); },
         AddressOf<ScanPidByDataIdCommandEvent>},
    };
    apptest::EventRecorder window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the window registers: its serial has to stay 0 although a registration
        // follows, because the address is fixed at construction.
        std::unique_ptr<wxEvent> unregistered(c.make(&window));
        std::unique_ptr<wxEvent> none(c.make(nullptr));
        uint64_t serial = 0;
        std::unique_ptr<wxEvent> registered, clone;
        {
            ObdiiReplyTarget registration(&window);
            serial = GetObdiiReplyTargetSerial(&window);
            registered.reset(c.make(&window));
            // The clone is made during the registration but checked after it has ended, so the
            // serial must be stored in the event and not looked up again.
            clone.reset(registered->Clone());
        }
        for (const wxEvent* made : {registered.get(), clone.get()}) {
            EXPECT_EQ(&window, c.address(*made).window);
            EXPECT_EQ(serial, c.address(*made).serial);
        }
        EXPECT_EQ(&window, c.address(*unregistered).window);
        EXPECT_EQ(0u, c.address(*unregistered).serial);
        EXPECT_EQ(nullptr, c.address(*none).window);
        EXPECT_EQ(0u, c.address(*none).serial);
    }
}

TEST_F(WorkerModuleTest, MessageLinesAreFormattedIntoTheSink) {
    PrintErrorMessage("dropped without a sink %d", 1);
    apptest::MessageRecorder recorder;
    PrintErrorMessage("%s", "Error line");
    PrintInfoMessage("Info %u of %u", 1u, 2u);
    PrintDebugMessage("Primary ECU Address: $%02X\n", 0x7Eu);
    // Tracing is off here, so this line must not reach the recorder.
    PrintTraceMessage("trace %s", wxString("not printed"));
    SetTracing(true);
    PrintTraceMessage("trace %s", wxString("text"));
    SetTracing(false);
    // SetTracing() prints a debug line of its own at each switch, which explains the two lines
    // around the trace text. The newline at the end of the ECU line is not part of the recorded
    // text, and the message printed before the recorder existed is absent.
    const std::vector<std::pair<ObdiiMessageKind, std::string>> expected = {
        {ObdiiMessageKind::kError, "Error line"},
        {ObdiiMessageKind::kInfo, "Info 1 of 2"},
        {ObdiiMessageKind::kDebug, "Primary ECU Address: $7E"},
        {ObdiiMessageKind::kDebug, "Enabling debug tracing."},
        {ObdiiMessageKind::kTrace, "trace text"},
        {ObdiiMessageKind::kDebug, "Disabling debug tracing."},
    };
    EXPECT_EQ(expected, recorder.Lines());
    apptest::DiscardConsoleMessages();
}

// A plain handler that says when something was queued in it.
class QueueWatcher : public wxEvtHandler {
public:
    // The flag is raised only after the base class has taken the event, so a thread that sees it
    // set will find the event pending.
    void QueueEvent(wxEvent* event) override {
        wxEvtHandler::QueueEvent(event);
        queued.store(true);
    }
    // Atomic because the worker thread sets it while the test's thread polls it.
    std::atomic<bool> queued{false};
};

// The catch-all opens no window on the worker: the line goes to stderr and the fatal box (which
// ends the process) waits in the main frame's queue for the GUI thread.
TEST_F(WorkerModuleTest, AnEscapedExceptionLeavesTheFatalBoxToTheGuiThread) {
    // The child runs a worker next to its main thread. In this style the child starts the test
    // binary afresh instead of going on from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs only in the child, and reaching its end alive would fail the test, so the
    // process must end inside ProcessPendingEvents(). The pattern wants the exception line first
    // and the queued line somewhere after it; the group with the newline lets the match run across
    // lines.
    EXPECT_DEATH(
        {
            apptest::StartToolkit();
            QueueWatcher frame;
            SetMainFrame(&frame);
            apptest::FakeLog().Reset();
            apptest::FakeLog().onStep = [](int) { throw std::runtime_error("broken step"); };
            SetObdiiWorkerEngineFactory(&apptest::MakeFakeEngine);
            InitObdiiLibrary();
            apptest::WaitUntil([&frame] { return frame.queued.load(); });
            std::fprintf(stderr, "fatal box queued\n");
            frame.ProcessPendingEvents();
            std::fprintf(stderr, "still alive\n");
        },
        "Unhandled exception in OBD-II worker thread!\n(.|\n)*fatal box queued");
}

}  // namespace
