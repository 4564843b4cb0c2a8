// The Autotap driver against the simulated LDV adaptor on a pseudo-terminal: LDV messages byte
// for byte, checksums, start-of-frame hunting and answers to other commands, the information
// answers and what they may carry, the baud detection and the divisor switches, the reboot of
// each firmware generation and its auto-detection wait, the vehicle-message forms of each bus,
// CAN answers reassembled from one frame per message, the port search and the faults.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adaptors/autotap_driver.h"
#include "adaptors/interface_base.h"
#include "adaptors/ports/serial_port.h"
#include "base/clock.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_protocol.h"
#include "tests/adaptors/link_host_fixture.h"
#include "tests/adaptors/port_search_fixture.h"
#include "tests/adaptors/port_traffic.h"
#include "tests/base/wait_until.h"
#include "tests/engine/core/log_capture.h"
#include "tests/sim/sim_autotap.h"
#include "tests/sim/sim_link.h"

namespace {

// The wait for an answer that comes: only a broken driver waits it out.
const int32_t kAutotapAnswerWaitMs = static_cast<int32_t>(testwait::kDeadline.count());

using Bytes = std::vector<uint8_t>;

// The host and the vehicle are plain members, so they outlive the driver and the simulator that
// are handed their addresses. The driver talks to one end of the pseudo-terminal through its own
// serial port, while the simulator holds the other end.
class AutotapTest : public ::testing::Test {
protected:
    // A second Start in one test needs TearDown first: resetting link_ frees the link whose
    // address the old simulator was given.
    void Start(const sim::Autotap::Config& config) {
        link_.reset(new sim::PtyLink());
        ASSERT_TRUE(link_->Create());
        sim_.reset(new sim::Autotap(link_.get(), &vehicle_, config));
        sim_->Start();
        driver_.reset(new ObdiiInterfaceAutotap(
            BaseString("Autotap"), CreateSerialDataPort(BaseString(link_->DevicePath().c_str()))));
        ASSERT_NE(nullptr, driver_->GetDataPort());
        driver_->SetContext(&host_);
    }
    void Start() { Start(sim::Autotap::Config()); }
    // For tests that call the driver's requests directly. OpenConnection and DetectBaudRate set
    // the line themselves, so tests that go through them skip this. The cast relies on the port
    // made by CreateSerialDataPort being an RS-232 one.
    void SetLine(unsigned baud = 19200) {
        ObdiiDataPortRs232* serial = static_cast<ObdiiDataPortRs232*>(driver_->GetDataPort());
        ASSERT_TRUE(serial->SetLineSettings(baud, 8, ObdiiDataPortRs232::kParityNone, 0, false));
    }
    // The driver goes first, while the terminal its port has open still exists, and the simulator
    // goes before the link it points to. A test may call this by hand; the later call by gtest
    // then finds empty pointers and does nothing.
    void TearDown() override {
        driver_.reset();
        sim_.reset();
        link_.reset();
    }
    // The simulator has heard n messages since it last cleared them.
    bool WaitMessages(size_t n) {
        // This is a lower bound, so it cannot show that nothing more was sent. Tests that need an
        // exact count wait for the sent bytes to be handled and then compare the size.
        return testwait::WaitUntil([&] { return sim_->Messages().size() >= n; });
    }
    // Gives the rate set on the terminal itself, to be held against the rate the simulated adaptor
    // believes in. An unreadable line gives 0, which matches no expected rate.
    unsigned LineBaud() const {
        sim::LineSettings line;
        return sim_->GetLineSettings(&line) ? line.baud : 0;
    }

    TestLinkHost host_;
    std::unique_ptr<sim::PtyLink> link_;
    sim::Vehicle vehicle_;
    std::unique_ptr<sim::Autotap> sim_;
    std::unique_ptr<ObdiiInterfaceAutotap> driver_;
};

TEST_F(AutotapTest, MessageLayerFramesChecksAndHunts) {
    Start();
    SetLine();
    {
        LogCapture log(7);
        ASSERT_TRUE(driver_->RequestFirmwareVersion());
        // The explicit length is needed because the message holds zero bytes, at which a plain
        // literal would end. The last byte is the sum of those before it: 01 + 01 + 00 + 00 = 02.
        EXPECT_EQ(std::string("\x01\x01\x00\x00\x02", 5), sim_->Received());
        EXPECT_TRUE(log.Has("SENT MSG: $01 $01 $00 $00 $02"));
        // The answer's command byte is the request's 00 with the top bit set. Its count of 4
        // covers 80 03 00 02, which gives version 3.2, and the checksum is 01 + 04 + 80 + 03 + 00
        // + 02 + 00 = 8A.
        EXPECT_TRUE(log.Has("RECV MSG: $01 $04 $80 $03 $00 $02 $00 $8A"));
        EXPECT_TRUE(log.Has("Autotap firmware version is 3.2"));
        EXPECT_EQ(3, driver_->GetFirmwareMajor());
        EXPECT_EQ(2, driver_->GetFirmwareMinor());
    }
    struct Case {
        const char* name;
        void (*fault)(sim::Autotap*);
        bool answered;
        const char* line;
    };
    // The three noise cases still expect a good answer, because the driver must drop the noise and
    // go on reading until the real one. In the checksum case the bytes 01 01 80 00 add up to 82,
    // but the message ends in 00.
    const Case cases[] = {
        {"short answer", [](sim::Autotap* s) { s->ShortVersionAnswer(); }, false, nullptr},
        {"bytes before the start", [](sim::Autotap* s) { s->InjectGarbage("\x55\xAA"); }, true,
         "Throwing out invalid Start-Of-Frame byte. SOF = 0xAA"},
        {"bad checksum",
         [](sim::Autotap* s) { s->InjectGarbage(std::string("\x01\x01\x80\x00\x00", 5)); }, true,
         "AutotapIsValidChecksum(): invalid checksum"},
        {"another command's answer",
         [](sim::Autotap* s) {
             // 93 is the answer form of command 13, while the request waits for 80. The message is
             // well formed, so the command byte alone rules it out.
             s->InjectGarbage(sim::Autotap::Frame({0x93, 0x01}, {}));
         },
         true, "Throwing out non-response message!"},
        {"silence", [](sim::Autotap* s) { s->SetSilent(true); }, false,
         "AutotapReceiveLDVMessage(): timeout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault(sim_.get());
        LogCapture log(7);
        // All cases share one driver and one port, so bytes left unread by the case before must
        // not count for this one. The injected noise still reaches the driver after this, as the
        // expected log lines require.
        driver_->GetDataPort()->Flush();
        EXPECT_EQ(c.answered, driver_->RequestFirmwareVersion());
        if (c.line != nullptr) {
            EXPECT_TRUE(log.Has(c.line));
        }
        // Undone on every pass, so that a case added after the silent one still gets answers.
        sim_->SetSilent(false);
    }
    EXPECT_TRUE(ObdiiInterfaceAutotap::AutotapIsValidChecksum(
        reinterpret_cast<const uint8_t*>("\x01\x01\x00\x00\x02"), 5));
    sim_->LoseLink();
    // Without this wait the ping could still reach a simulator that answers, and the result would
    // depend on timing. The loss comes last because the requests above need the link.
    ASSERT_TRUE(testwait::WaitUntil([&] { return sim_->LinkLost(); }));
    EXPECT_EQ(kObdiiInterfaceCommFailure, driver_->PingInterface());
}

TEST_F(AutotapTest, InformationAnswersAreReadOnlyWithinTheirLength) {
    Start();
    SetLine();
    ASSERT_TRUE(driver_->RequestFirmwareDate());
    // The date is three raw bytes behind a pointer with no length, so the test supplies the end of
    // the range itself.
    EXPECT_EQ(Bytes({5, 11, 24}),
              Bytes(driver_->GetFirmwareDate(), driver_->GetFirmwareDate() + 3));
    ASSERT_TRUE(driver_->RequestLDVModelNumber());
    EXPECT_STREQ("LDV-2", driver_->GetModelNumber().c_str());
    ASSERT_TRUE(driver_->RequestVIASerialNumber());
    EXPECT_STREQ("SN00012345", driver_->GetSerialNumber().c_str());
    struct Case {
        Bytes answer;
        const char* model;
        const char* serial;
    };
    // The order matters. The empty answer follows ABCD, so a driver that kept the old text on an
    // empty answer would fail here. The twelve-character answer shows that the two fields differ:
    // the model keeps all twelve.
    const Case cases[] = {
        {{'A', 'B', 'C', 'D'}, "ABCD", "ABCD"},
        {{}, "", ""},
        {Bytes(12, 'Z'), "ZZZZZZZZZZZZ", "ZZZZZZZZZZ"},  // the serial keeps its ten characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        sim_->SetModelAnswer(c.answer);
        sim_->SetSerialAnswer(c.answer);
        ASSERT_TRUE(driver_->RequestLDVModelNumber());
        // Another command's longer answer first: its bytes stay in the receive buffer behind
        // the serial answer's.
        sim_->InjectGarbage(sim::Autotap::Frame(Bytes(12, 0x93), {}));
        ASSERT_TRUE(driver_->RequestVIASerialNumber());
        EXPECT_STREQ(c.model, driver_->GetModelNumber().c_str());
        // With the answer ABCD, a read that ignored the length would run on into the 0x93 bytes
        // left by the discarded message and lengthen the serial number.
        EXPECT_STREQ(c.serial, driver_->GetSerialNumber().c_str());
    }
    ASSERT_TRUE(driver_->GetInterfaceSupportedByVehicle());
    EXPECT_EQ(0x01, driver_->GetInterfaceSupported());
    ASSERT_TRUE(driver_->RequestCurrentProtocol());
    // The number reported by the simulator's default setup is turned into a protocol code; 6 is
    // the one that stands for this code in the table of the next test.
    EXPECT_EQ(kProtocolObdiiIso15765_11Bit500, driver_->GetAdaptorProtocol());
}

TEST(AutotapProtocols, CurrentProtocolNumbersMapToProtocols) {
    // The code passed in as the fallback. Numbers from 15 up return it unchanged, whereas 0, 4 and
    // 10 to 14 give 0, meaning no protocol. The index in the table below is the adaptor's number.
    const ObdiiProtocolCode kept = kProtocolObdiiJ1850Pwm;
    const ObdiiProtocolCode want[] = {0,
                                      kProtocolObdiiJ1850Vpw,
                                      kProtocolObdiiJ1850Pwm,
                                      kProtocolObdiiIso9141SlowInit,
                                      0,
                                      kProtocolObdiiIso14230FastInit,
                                      kProtocolObdiiIso15765_11Bit500,
                                      kProtocolObdiiIso15765_29Bit500,
                                      kProtocolObdiiIso15765_11Bit250,
                                      kProtocolObdiiIso15765_29Bit250,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      kept,
                                      kept};
    for (uint8_t n = 0; n < sizeof want / sizeof want[0]; ++n) {
        // The cast makes a failure print the number; a uint8_t would be streamed as a character.
        EXPECT_EQ(want[n], ObdiiInterfaceAutotap::ProtocolFromNumber(n, kept)) << int(n);
    }
    // The largest value the parameter can hold, far beyond the table, must still take the
    // fallback.
    EXPECT_EQ(kept, ObdiiInterfaceAutotap::ProtocolFromNumber(255, kept));
}

TEST_F(AutotapTest, BaudDetectionFindsTheAdaptorAndSwitchesItTo19200) {
    sim::Autotap::Config config;
    config.baud = 115200;  // left there by an earlier session
    Start(config);
    LogCapture log(7);
    ASSERT_EQ(kObdiiSuccess, driver_->DetectBaudRate());
    EXPECT_TRUE(log.Has("Baud rate detected!"));
    EXPECT_TRUE(log.Has("Switching to 19200 baud."));
    EXPECT_TRUE(log.Has("Baud rate divisor is now 0x000c"));
    EXPECT_GT(sim_->UnheardBytes(), 0u);  // the try at 19200
    EXPECT_EQ(19200u, sim_->Baud());
    EXPECT_EQ(19200u, LineBaud());
    // The request sent at 19200 is not in this list, since the adaptor did not understand it. What
    // remains is the version request that was answered at 115200 and the switch that followed.
    EXPECT_EQ(Bytes({0x00, 0x07}), sim_->Commands());
    // The divisor is sent high byte first. 0x000C is 12, and 230400 / 12 = 19200; the switch to
    // 115200 uses 2 in the same way.
    EXPECT_EQ(Bytes({0x07, 0x00, 0x0C}), sim_->Messages().back().part1);
    sim_->SetSilent(true);
    // With the adaptor silent no rate can be confirmed, so opening the connection must stop at
    // detection and report the failure.
    EXPECT_EQ(kObdiiInterfaceCommFailure, driver_->OpenConnection(kProtocolAllObdii));
    EXPECT_TRUE(log.Has("Baud rate not detected!"));
}

// One row describes a firmware generation together with the bus it is tried on, because both shape
// the bytes that are expected.
struct FirmwareCase {
    const char* name;
    uint8_t major;
    uint8_t protocol_number;
    ObdiiProtocolCode protocol;
    Bytes reboot;      // part 1 of the reboot command
    bool pci_command;  // 35 01 after the reboot
    Bytes part2;       // of the request 01 0D
};

class AutotapFirmwareTest : public AutotapTest,
                            public ::testing::WithParamInterface<FirmwareCase> {};

TEST_P(AutotapFirmwareTest, RebootsDetectsAndRunsAt115200UntilClosed) {
    const FirmwareCase& c = GetParam();
    sim::Autotap::Config config;
    config.major = c.major;
    config.protocol = c.protocol_number;
    Start(config);
    vehicle_.SetSpeed(64);
    LogCapture log(7);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolAllObdii));
    EXPECT_EQ(c.protocol, driver_->GetCurrentProtocol());
    // The opening sequence in order, beginning with the baud detection and ending with the switch
    // to 115200. The checks below pick messages by position: 22 is at index 8 and, where it is
    // sent, 35 is at index 12. A command added earlier in the sequence shifts both.
    Bytes commands = {0x00, 0x07, 0x00, 0x00, 0x01, 0x02, 0x04, 0x00, 0x22, 0x00, 0x13, 0x03};
    if (c.pci_command) commands.push_back(0x35);
    commands.push_back(0x07);
    EXPECT_EQ(commands, sim_->Commands());
    const auto messages = sim_->Messages();
    EXPECT_EQ(c.reboot, messages[8].part1);
    if (c.pci_command) {
        EXPECT_EQ(Bytes({0x35, 0x01}), messages[12].part1);
    }
    EXPECT_EQ(Bytes({0x07, 0x00, 0x02}), messages.back().part1);
    // A single delay means that the first test after the reboot already found the auto-detection
    // finished.
    EXPECT_EQ(1u, log.Count("Delaying for one second..."));
    EXPECT_TRUE(log.Has("Autodetect sequence is done!"));
    EXPECT_TRUE(log.Has("OBD-II connection opened successfully!"));
    EXPECT_EQ(115200u, sim_->Baud());
    // The adaptor and the local port must both have changed rate; if one stayed behind, the
    // requests below would go unanswered.
    EXPECT_EQ(115200u, LineBaud());

    sim_->ClearMessages();
    ObdiiJ1979Message request(0x01, 0x0D);
    request.SetValidProtocolsFromCode(kProtocolAllObdii);
    ASSERT_TRUE(driver_->SendObdiiMessage(request, true));
    ObdiiMessage answer;
    ASSERT_EQ(1, driver_->ReceiveResponse(request, &answer, kAutotapAnswerWaitMs));
    // The answer's data is 41 0D followed by the speed, so the value is at index 2. It is one byte
    // in km/h, here the 64 given to the vehicle above.
    EXPECT_EQ(64, answer.GetDataByte(2));
    ASSERT_EQ(1u, sim_->Messages().size());
    // Command 40 carries a vehicle message, whose bytes travel in part 2.
    EXPECT_EQ(Bytes({0x40}), sim_->Messages()[0].part1);
    EXPECT_EQ(c.part2, sim_->Messages()[0].part2);

    // A physical request carries the header and the data on every bus.
    sim_->ClearMessages();
    ObdiiPhysicalMessage physical(0x10);
    physical.SetDataBytes(2, Bytes({0x01, 0x0D}).data());
    physical.SetValidProtocolsFromCode(kProtocolAllObdii);
    // The port's trace counts what goes out; one message, once all of it was taken in.
    const size_t handled = sim_->SettledHandledBytes();
    ObdiiSetLogLevel(9);
    // The same log already covers the opening, so the count up to here is subtracted below and
    // just this request's bytes remain.
    const size_t sent_before = port_traffic::SentBytes(log);
    ASSERT_TRUE(driver_->SendObdiiMessage(physical, true));
    EXPECT_TRUE(log.Has("Physically addressed message has been sent."));
    EXPECT_TRUE(WaitMessages(1));
    // Once the simulator has handled every byte that went out, a count of one proves that no
    // second message followed. Stopping at the first message would miss it.
    ASSERT_TRUE(sim_->WaitHandled(handled + port_traffic::SentBytes(log) - sent_before));
    ASSERT_EQ(1u, sim_->Messages().size());
    const Bytes sent = sim_->Messages()[0].part2;
    // Three header bytes, or the four of a CAN identifier.
    ASSERT_EQ(c.protocol == kProtocolObdiiJ1850Vpw ? 5u : 6u, sent.size());
    EXPECT_EQ(Bytes({0x01, 0x0D}), Bytes(sent.end() - 2, sent.end()));

    // The VIN: one message (CAN: a first frame and two consecutive frames) or five.
    ObdiiJ1979Message vin(0x09, 0x02);
    vin.SetValidProtocolsFromCode(kProtocolAllObdii);
    ASSERT_TRUE(driver_->SendObdiiMessage(vin, true));
    // The result 1 reports success and is not a count; the messages are counted in the list, which
    // may hold several.
    ASSERT_EQ(1, driver_->ReceiveAllMessages(150));
    ObdiiMessageList* list = driver_->GetReceivedMessageList();
    std::string text;
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        ObdiiMessage m;
        ASSERT_TRUE(list->CopyOut(m, i));
        const uint32_t skip = 3;  // 49 02 and the message number
        text.append(reinterpret_cast<const char*>(m.GetDataBytes()) + skip,
                    m.GetDataLength() - skip);
    }
    // Searched for rather than compared, because five messages of four bytes carry 20 bytes for a
    // VIN of 17 characters and the rest is fill. On CAN, 3 + 17 = 20 bytes split into 6 in the
    // first frame and 7 in each of the two that follow.
    EXPECT_NE(std::string::npos, text.find("1HGCM82633A004352"));

    EXPECT_EQ(kObdiiSuccess, driver_->CloseConnection());
    EXPECT_EQ(0u, driver_->GetCurrentProtocol());
    EXPECT_EQ(0, driver_->GetFirmwareMajor());
    EXPECT_TRUE(driver_->GetModelNumber().IsEmpty());
    // The adaptor is put back to the rate that detection tries first, so the next session finds it
    // at once.
    EXPECT_EQ(19200u, sim_->Baud());
}

// Generation 2 reboots with 22 alone and sends no 35, while generation 3 adds a 03 and follows up
// with 35 01. Protocol numbers 1 and 6 are the adaptor's own and must map to the codes beside
// them.
const FirmwareCase kFirmwareCases[] = {
    {"Firmware2OnVpw", 2, 1, kProtocolObdiiJ1850Vpw, {0x22}, false, {0x68, 0x6A, 0xF1, 0x01, 0x0D}},
    {"Firmware3OnCan",
     3,
     6,
     kProtocolObdiiIso15765_11Bit500,
     {0x22, 0x03},
     true,
     {0x07, 0xDF, 0x02, 0x01, 0x0D}},
};

INSTANTIATE_TEST_SUITE_P(Generations, AutotapFirmwareTest, ::testing::ValuesIn(kFirmwareCases),
                         [](const ::testing::TestParamInfo<FirmwareCase>& info) {
                             // gtest makes this part of the test name, so the names must be unique
                             // and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(AutotapTest, FunctionalCanRequestCarriesTheIdentifierLowHalfAndTheLength) {
    Start();
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolAllObdii));
    sim_->ClearMessages();
    ObdiiFunctionalMessage message;
    // The identifier is given as four bytes, but only 07 DF goes out. The 02 after it in the
    // expected message counts the data bytes 01 00.
    message.SetHeaderBytes(4, Bytes({0x00, 0x00, 0x07, 0xDF}).data());
    message.SetDataBytes(2, Bytes({0x01, 0x00}).data());
    // The port's trace counts what goes out; one message, once all of it was taken in.
    const size_t handled = sim_->SettledHandledBytes();
    // The log starts empty after the byte count was taken, so all bytes it shows belong to this
    // request and nothing needs subtracting.
    LogCapture log(9);
    ASSERT_EQ(1, driver_->RealSendObdiiMessage(message));
    EXPECT_TRUE(log.Has("Functionally addressed message (with filter) has been sent."));
    EXPECT_TRUE(WaitMessages(1));
    ASSERT_TRUE(sim_->WaitHandled(handled + port_traffic::SentBytes(log)));
    ASSERT_EQ(1u, sim_->Messages().size());
    EXPECT_EQ(Bytes({0x40}), sim_->Messages()[0].part1);
    EXPECT_EQ(Bytes({0x07, 0xDF, 0x02, 0x01, 0x00}), sim_->Messages()[0].part2);
    // Two ECUs answer, each in a single frame.
    ASSERT_EQ(1, driver_->ReceiveAllMessages(150));
    EXPECT_EQ(2u, driver_->GetReceivedMessageList()->GetCount());
}

TEST_F(AutotapTest, AutodetectWaitAndNoProtocolFound) {
    struct Case {
        int autodetect_ms;
        uint8_t protocol_number;
        ObdiiResultCode result;
        size_t delays;
    };
    // With 1200 ms the test after the first second finds the detection still running and the one
    // after the second finds it done, hence two delays. With 0 ms the first test succeeds, but
    // protocol number 0 stands for no protocol, so opening fails although the wait ended.
    for (const Case& c :
         {Case{1200, 5, kObdiiSuccess, 2}, Case{0, 0, kObdiiProtocolDetectError, 1}}) {
        SCOPED_TRACE(c.autodetect_ms);
        sim::Autotap::Config config;
        config.autodetect_ms = c.autodetect_ms;
        config.protocol = c.protocol_number;
        Start(config);
        LogCapture log(7);
        EXPECT_EQ(c.result, driver_->OpenConnection(kProtocolAllObdii));
        EXPECT_EQ(c.delays, log.Count("Delaying for one second..."));
        EXPECT_EQ(c.delays, log.Count("Testing if autodetect sequence is done..."));
        if (c.result == kObdiiSuccess) {
            EXPECT_EQ(kProtocolObdiiIso14230FastInit, driver_->GetCurrentProtocol());
        } else {
            EXPECT_EQ(0u, driver_->GetCurrentProtocol());
            EXPECT_EQ(19200u, sim_->Baud());  // the switch to 115200 is never made
        }
        // The next pass calls Start again, which needs the old driver, simulator and link gone in
        // that order.
        TearDown();
    }
}

TEST(AutotapPorts, SocketPortIsRefusedWith103) {
    sim::TcpLink tcp;
    ASSERT_TRUE(tcp.Listen());
    TestLinkHost host;
    ObdiiInterface* created = nullptr;
    const std::string name = "tcp://127.0.0.1:" + std::to_string(tcp.Port());
    // Creating the driver on a socket port succeeds; the port type is checked when the connection
    // is opened. The created object belongs to the caller.
    ASSERT_EQ(kObdiiSuccess, CreateObdiiInterface(BaseString("AUTOTAP"), BaseString("Autotap"),
                                                  BaseString(name.c_str()), &host, &created));
    std::unique_ptr<ObdiiInterface> driver(created);
    EXPECT_EQ(ObdiiInterface::kTypeAutotap, driver->GetInterfaceType());
    LogCapture log(7);
    EXPECT_EQ(kObdiiInvalidDataPortType, driver->OpenConnection(kProtocolAllObdii));
    EXPECT_TRUE(log.Contains("The Autotap interface only works with RS-232 data ports!\n"));
}

TEST(AutotapSearch, NothingFoundGives109) {
    SearchPortList missing("");
    TestLinkHost host;
    // Built without a port, so opening the connection has to search for one. After a search that
    // found nothing the driver must hold no port.
    ObdiiInterfaceAutotap driver(BaseString("Autotap"));
    driver.SetContext(&host);
    LogCapture log(7);
    EXPECT_EQ(kObdiiInterfaceNotFound, driver.OpenConnection(kProtocolAllObdii));
    EXPECT_TRUE(log.Contains("Searching for Autotap interface..."));
    EXPECT_TRUE(log.Contains("Autotap interface not found on /dev/orvanetessold-no-such-port!"));
    EXPECT_EQ(nullptr, driver.GetDataPort());
}

}  // namespace
