// The AVT driver against the simulated AVT838/AVT841 on a pseudo-terminal: the three packet
// header forms, headers of length 0 and packets too long for the receive buffer, vehicle
// messages and their checks, the commands of each model and the answers they accept, the baud
// search, J1850 VPW whatever the diagnostic system names, the port search and the faults of the
// adaptor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adaptors/avt_driver.h"
#include "adaptors/interface_base.h"
#include "adaptors/ports/serial_port.h"
#include "base/clock.h"
#include "engine/core/obdii_protocol.h"
#include "tests/adaptors/link_host_fixture.h"
#include "tests/adaptors/port_search_fixture.h"
#include "tests/adaptors/port_traffic.h"
#include "tests/base/wait_until.h"
#include "tests/engine/core/log_capture.h"
#include "tests/sim/sim_avt.h"
#include "tests/sim/sim_link.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs the driver against a simulated adaptor and judges it by three things: what its calls
// return, the lines it logs and the packets the simulator recorded. Start builds link, simulator
// and driver, and TearDown takes them apart in reverse. Tests of single packets or commands call
// SetLine first and then use the driver's lower functions, while the others go through
// OpenConnection, which finds the baud rate itself. Most tests are tables whose cases reuse one
// driver, so each case has to leave the line empty for the next. The last two tests build their
// own link and driver, because they check how a port is chosen.
class AvtTest : public ::testing::Test {
protected:
    // Needs TearDown first when called again in one test: replacing link_ would destroy the old
    // link while the old simulator still points to it.
    void Start(const sim::Avt::Config& config) {
        link_.reset(new sim::PtyLink());
        ASSERT_TRUE(link_->Create());
        // The simulator gets plain pointers to the link and the vehicle, so both must outlive it.
        // vehicle_ is not rebuilt here, so its settings carry over from one Start to the next.
        sim_.reset(new sim::Avt(link_.get(), &vehicle_, config));
        sim_->Start();
        driver_.reset(new ObdiiInterfaceAVT(
            BaseString("AVT"), CreateSerialDataPort(BaseString(link_->DevicePath().c_str())),
            config.model));
        ASSERT_NE(nullptr, driver_->GetDataPort());
        driver_->SetContext(&host_);
    }
    void Start(int model = 838) {
        sim::Avt::Config config;
        config.model = model;
        Start(config);
    }
    // The line at the simulator's rate, without the baud search.
    // The adaptor sends the bytes on its own; they are waited for in the port's terminal, so
    // that the driver's receive time-out starts with them there.
    void SendToPort(const std::string& bytes) {
        sim_->SendUnsolicited(bytes);
        ASSERT_TRUE(testwait::WaitUntil(
            [&] { return link_->BytesToDriver() >= static_cast<int>(bytes.size()); }));
    }
    void SetLine(unsigned baud = 115200) {
        // The unchecked cast holds because Start gives the driver a port made by
        // CreateSerialDataPort.
        ObdiiDataPortRs232* serial = static_cast<ObdiiDataPortRs232*>(driver_->GetDataPort());
        ASSERT_TRUE(serial->SetLineSettings(baud, 8, ObdiiDataPortRs232::kParityNone, 0, true));
    }
    // The users go before what they use: the driver has the terminal open and the simulator points
    // to the link. Resetting an empty pointer does nothing, so a test may call this itself and the
    // framework's own call afterwards is harmless.
    void TearDown() override {
        driver_.reset();
        sim_.reset();
        link_.reset();
    }
    // Gives -1 when the request could not be sent, otherwise the result of ReceiveResponse, which
    // is 1 for an answer received.
    int Ask(uint8_t pid, ObdiiMessage* answer, int32_t timeout = 300) {
        ObdiiJ1979Message request(0x01, pid);
        request.SetValidProtocolsFromCode(kProtocolAllObdii);
        if (!driver_->SendObdiiMessage(request, true)) return -1;
        return driver_->ReceiveResponse(request, answer, timeout);
    }

    // Members are destroyed from the last to the first, so the driver goes before the simulator,
    // and the simulator before the vehicle and the link it points to. Keep this order when adding
    // members.
    TestLinkHost host_;
    std::unique_ptr<sim::PtyLink> link_;
    sim::Vehicle vehicle_;
    std::unique_ptr<sim::Avt> sim_;
    std::unique_ptr<ObdiiInterfaceAVT> driver_;
};

// Gives n bytes counting up from `first`, so a lost or swapped byte shows in a comparison. The
// count wraps after 0xFF: 300 bytes from 0x00 end with 0x2B.
std::string Filler(size_t n, uint8_t first) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>(first + i);
    return s;
}

TEST_F(AvtTest, PacketHeaderFormsZeroLengthsAndOversizedPackets) {
    struct Case {
        const char* name;
        std::string bytes;  // what the adaptor sends
        // The packets each receive gives, in order; an empty one stands for a failed receive.
        std::vector<std::string> packets;
        const char* line;  // a log line the receives write
    };
    const std::string twenty = Filler(20, 0x30);
    const std::string three_hundred = Filler(300, 0x00);
    // The low half of a short header is the length; 0x11 and 0x12 announce one or two length bytes
    // instead. So 0x11 0x14 means 20 bytes and 22 with the header, and 0x12 0x01 0x2C means 300
    // and 303 in all. Strings containing a zero byte are given their size, since a literal would
    // end there. "abc" stands apart because its letters would be read as more digits of the hex
    // escape before it.
    const Case cases[] = {
        {"short form", "\x05" + Filler(5, 0x41), {"\x05" + Filler(5, 0x41)}, "PacketLength = 5"},
        {"one length byte",
         std::string("\x11\x14") + twenty,
         {std::string("\x11\x14") + twenty},
         "BytesReceived = 22 PacketLength = 20"},
        {"two length bytes",
         std::string("\x12\x00\x03", 3) + "abc",
         {std::string("\x12\x00\x03", 3) + "abc"},
         "BytesReceived = 6 PacketLength = 3"},
        // Headers of length 0 go one byte at a time; what follows is the next packet.
        {"zero length headers",
         std::string("\x00\x11\x00\x02xy", 6),
         {"\x02xy"},
         "BytesReceived = 3 PacketLength = 2"},
        {"more than the buffer holds",
         std::string("\x12\x01\x2C", 3) + three_hundred + "\x91\x07",
         {"", "\x91\x07"},
         "dropped a packet of 303 bytes"},
    };
    Start();
    SetLine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture of its own for each case keeps a line logged by an earlier case from
        // satisfying this one.
        LogCapture log(7);
        // A failed ASSERT inside a helper leaves only the helper; this wrapper makes the test stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(SendToPort(c.bytes));
        for (const std::string& want : c.packets) {
            uint8_t buffer[ObdiiInterfaceAVT::kReceiveBufferSize];
            uint32_t received = 0;
            const bool ok = driver_->ReceiveAVTPacket(&received, buffer, 300);
            EXPECT_EQ(!want.empty(), ok);
            // Also checks failed receives: the expected text is then empty, so the count must have
            // been set to 0. After the oversized packet the second receive must find 0x91 0x07
            // intact, which shows that exactly 303 bytes were dropped.
            EXPECT_EQ(want, std::string(reinterpret_cast<char*>(buffer), received));
        }
        EXPECT_TRUE(log.Has(c.line));
        // Nothing is left behind for the next case.
        uint8_t buffer[ObdiiInterfaceAVT::kReceiveBufferSize];
        uint32_t received = 0;
        // Nothing is expected here, so the time-out runs out in full; it is kept short for that
        // reason.
        EXPECT_FALSE(driver_->ReceiveAVTPacket(&received, buffer, 20));
    }
}

TEST_F(AvtTest, PacketWhoseBytesStopComingTimesOut) {
    Start();
    SetLine();
    LogCapture log(7);
    // The header announces 0x10 = 16 bytes but only 5 follow.
    ASSERT_NO_FATAL_FAILURE(SendToPort("\x11\x10" + Filler(5, 0x30)));
    uint8_t buffer[ObdiiInterfaceAVT::kReceiveBufferSize];
    // Starts at a value other than 0, so that the 0 checked below must have been written by the
    // driver.
    uint32_t received = 7;
    EXPECT_FALSE(driver_->ReceiveAVTPacket(&received, buffer, 50));
    EXPECT_EQ(0u, received);
    EXPECT_TRUE(log.Has("ReceiveAVTPacket(): timeout"));
}

TEST_F(AvtTest, VehicleMessageChecks) {
    struct Case {
        const char* name;
        std::string packet;
        uint32_t size;      // room the caller gives
        uint32_t expected;  // message bytes delivered
        const char* line;
    };
    // The length in the header counts the status byte too: 0x04 is one status byte and three
    // message bytes, so 3 are delivered. The other rows change one thing each: room for 2 bytes
    // only, a high half of 2 in the header, the same content behind a long header, and a status
    // other than 0. The two header variants are refused with the same line, whatever their real
    // size.
    const Case cases[] = {
        {"good", std::string("\x04\x00\x48\x6B\x10", 5), 16, 3, "got AVT packet!"},
        {"buffer too small", std::string("\x04\x00\x48\x6B\x10", 5), 2, 0,
         "ReceiveVehicleMessage() - Buffer Too Small!"},
        {"not type 0", std::string("\x24\x00\x48\x6B\x10", 5), 16, 0,
         "ReceiveVehicleMessage() - Message Too Big!"},
        {"long form", std::string("\x11\x04\x00\x48\x6B\x10", 6), 16, 0,
         "ReceiveVehicleMessage() - Message Too Big!"},
        {"bad status", std::string("\x04\x01\x48\x6B\x10", 5), 16, 0,
         "ReceiveVehicleMessage() - Bad Status!"},
    };
    Start();
    SetLine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log(7);
        ASSERT_NO_FATAL_FAILURE(SendToPort(c.packet));
        // Larger than any size passed below, so the "too small" case tests the stated size and not
        // the real end of the array.
        uint8_t buffer[32] = {};
        EXPECT_EQ(c.expected, driver_->ReceiveVehicleMessage(c.size, buffer, 300));
        EXPECT_TRUE(log.Has(c.line));
        if (c.expected > 0) {
            EXPECT_EQ(Bytes({0x48, 0x6B, 0x10}), Bytes(buffer, buffer + 3));
        }
    }
}

TEST_F(AvtTest, BaudSearchTriesItsFourRatesInOrder) {
    sim::Avt::Config config;
    // The last rate the search tries, so all four must appear in the simulator's record.
    config.baud = 19200;
    Start(config);
    LogCapture log(7);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
    EXPECT_TRUE(log.Has("Baud rate detected!"));
    const std::vector<unsigned> rates = sim_->Rates();
    // Must stop the test when it fails, because the comparison below reads four entries from the
    // start.
    ASSERT_GE(rates.size(), 4u);
    EXPECT_EQ(std::vector<unsigned>({57600, 115200, 38400, 19200}),
              std::vector<unsigned>(rates.begin(), rates.begin() + 4));
    // The search must stay at the rate that answered.
    EXPECT_EQ(19200u, rates.back());
    // The probes at the three wrong rates did go out, but the simulator could not read them.
    EXPECT_GT(sim_->UnheardBytes(), 0u);
}

TEST_F(AvtTest, EachModelSendsItsOwnCommandsAndConnectsOnVpwWhateverTheSystemNames) {
    struct Case {
        int model;
        ObdiiProtocolCode requested;
        Bytes headers;  // first byte of every packet the open sends
    };
    // An AVT841 sends two packets more than an AVT838, F1 and E1, between the second D0 and the
    // 52. The requested protocol makes no difference to the list: the ISO 9141 and CAN rows expect
    // the same headers as the VPW rows of their model.
    const Case cases[] = {
        {838, kProtocolObdiiJ1850Vpw, {0xD0, 0xD0, 0x52, 0x05}},
        {841, kProtocolObdiiJ1850Vpw, {0xD0, 0xD0, 0xF1, 0xE1, 0x52, 0x05}},
        {838, kProtocolObdiiIso9141SlowInit, {0xD0, 0xD0, 0x52, 0x05}},
        {841, kProtocolObdiiIso15765_11Bit500, {0xD0, 0xD0, 0xF1, 0xE1, 0x52, 0x05}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        SCOPED_TRACE(c.requested);
        Start(c.model);
        LogCapture log(7);
        ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(c.requested));
        EXPECT_EQ(kProtocolObdiiJ1850Vpw, driver_->GetCurrentProtocol());
        EXPECT_EQ(c.headers, sim_->Headers());
        const auto packets = sim_->Packets();
        // Guards the indexing below, which counts from the end for the packets both models share
        // and from the start for those of the AVT841.
        ASSERT_EQ(c.headers.size(), packets.size());
        EXPECT_EQ(Bytes({0x52, 0x40, 0x00}), packets[packets.size() - 2]);
        // The header 0x05 covers five bytes: three of J1850 header, then mode 0x01 and PID 0x00.
        EXPECT_EQ(Bytes({0x05, 0x68, 0x6A, 0xF1, 0x01, 0x00}), packets.back());
        if (c.model == 841) {
            EXPECT_EQ(Bytes({0xF1, 0xA5}), packets[2]);
            EXPECT_EQ(Bytes({0xE1, 0x33}), packets[3]);
            EXPECT_TRUE(log.Has("SwitchOperatingMode() - Success!"));
        }
        EXPECT_TRUE(log.Has("Found valid Mode $01 Pid $00 message reply!"));
        EXPECT_TRUE(log.Has("OBD-II connection opened successfully!"));
        EXPECT_EQ(ObdiiInterface::kTypeAvt, driver_->GetInterfaceType());
        EXPECT_EQ(kObdiiSuccess, driver_->CloseConnection());
        // Closing must also forget the protocol; 0 stands for no connection.
        EXPECT_EQ(0u, driver_->GetCurrentProtocol());
        // Clears the old link, simulator and driver before the next case calls Start.
        TearDown();
    }
}

TEST_F(AvtTest, AnswersAreAcceptedOnlyWhenEveryConditionHolds) {
    struct Case {
        const char* name;
        void (*fault)(sim::Avt*);
        bool (*command)(ObdiiInterfaceAVT*);
        const char* line;
    };
    // Each command appears once without a fault and once with its fault set. All rows share one
    // simulator and one driver, so a fault must not spoil the commands of the rows after it. The
    // lambdas capture nothing, which lets them convert to the plain function pointers of Case.
    const Case cases[] = {
        {"mode", nullptr, [](ObdiiInterfaceAVT* d) { return d->RequestOperatingMode(nullptr); },
         nullptr},
        {"mode with a wrong header", [](sim::Avt* s) { s->WrongModeAnswer(); },
         [](ObdiiInterfaceAVT* d) { return d->RequestOperatingMode(nullptr); },
         "RequestOperatingMode() - Bad Response!"},
        {"acknowledgements", nullptr,
         [](ObdiiInterfaceAVT* d) { return d->EnableTransmitAcknowledgements(false); },
         "EnableTransmitAcknowledgements() - Success!"},
        {"acknowledgement with another value", [](sim::Avt* s) { s->WrongAcknowledgement(); },
         [](ObdiiInterfaceAVT* d) { return d->EnableTransmitAcknowledgements(true); },
         "EnableTransmitAcknowledgements() - Failed!"},
    };
    Start(841);
    SetLine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault != nullptr) c.fault(sim_.get());
        LogCapture log(7);
        // Success is expected exactly when the row sets no fault.
        EXPECT_EQ(c.fault == nullptr, c.command(driver_.get()));
        if (c.line != nullptr) {
            EXPECT_TRUE(log.Has(c.line));
        }
    }
    // A restart answered by the mode packet alone fails, as does a switch an AVT838 cannot make.
    EXPECT_TRUE(driver_->RestartInterface());
    TearDown();
    Start(838);
    SetLine();
    LogCapture log(7);
    EXPECT_FALSE(driver_->RestartInterface());
    EXPECT_TRUE(log.Has("RestartInterface() - Bad Response!"));
    // 0x33 is also the second byte of the E1 packet in an AVT841's open, so the refusal here comes
    // from the model and not from the value.
    EXPECT_FALSE(driver_->SwitchOperatingMode(0x33));
    EXPECT_TRUE(log.Has("SwitchOperatingMode() - Bad Mode!"));
}

TEST_F(AvtTest, WrongAcknowledgementAnswerFailsTheOpen) {
    Start(838);
    // Set before the open. The baud search and the D0 exchanges still succeed, so the open gets as
    // far as the 52 packet, and the result is a detection error and not a communication failure.
    sim_->WrongAcknowledgement();
    LogCapture log(7);
    EXPECT_EQ(kObdiiProtocolDetectError, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
    EXPECT_TRUE(log.Has("EnableTransmitAcknowledgements() - Failed!"));
    EXPECT_EQ(0u, driver_->GetCurrentProtocol());
    // The type-0 request is never sent.
    EXPECT_EQ(Bytes({0xD0, 0xD0, 0x52}), sim_->Headers());
}

TEST_F(AvtTest, SixteenByteMessageIsRefusedWithNothingWritten) {
    Start();
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
    // Removes the packets of the open, so that the count below covers this test's messages alone.
    sim_->ClearPackets();
    // The port's trace counts what goes out; the packets are looked at once all of it was taken in.
    const size_t handled = sim_->SettledHandledBytes();
    // Level 9 is needed because the port traces its bytes there, and SentBytes counts them from
    // this capture. It has to start after the byte count was taken and before the first send, or
    // the two would not add up.
    LogCapture log(9);
    // With the 3 header bytes these make 16 and 15. Half a byte of length holds 15 at most, so 13
    // data bytes are refused and 12 just fit.
    for (uint32_t data : {13u, 12u}) {
        ObdiiMessage message;
        message.SetHeaderBytes(3, Bytes({0x68, 0x6A, 0xF1}).data());
        const Bytes bytes(data, 0x01);
        message.SetDataBytes(data, bytes.data());
        EXPECT_EQ(data == 12u ? 1 : 0, driver_->RealSendObdiiMessage(message)) << data;
    }
    const uint8_t sixteen[16] = {};
    EXPECT_EQ(0u, driver_->SendVehicleMessage(16, sixteen));
    EXPECT_TRUE(sim_->WaitReceived(std::string(1, '\x0F')));
    // Waits until the simulator has processed each byte the port sent. Looking at the packets
    // earlier could miss one that was wrongly sent for a refused message.
    ASSERT_TRUE(sim_->WaitHandled(handled + port_traffic::SentBytes(log)));
    const auto packets = sim_->Packets();
    ASSERT_EQ(1u, packets.size());
    EXPECT_EQ(16u, packets[0].size());  // header 0x0F and 15 bytes
    // One for the message with 13 data bytes and one for the direct call with 16 bytes.
    EXPECT_EQ(2u, log.Count("SendVehicleMessage() - Too Big!"));
}

TEST_F(AvtTest, LiveAnswersOfEveryEcuAreDelivered) {
    Start();
    vehicle_.SetSpeed(77);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
    ObdiiMessage answer;
    ASSERT_EQ(1, Ask(0x0D, &answer));
    EXPECT_EQ(3u, answer.GetHeaderLength());
    EXPECT_EQ(0x10u, answer.GetEcuAddress());
    EXPECT_EQ(Bytes({0x41, 0x0D, 77}),
              Bytes(answer.GetDataBytes(), answer.GetDataBytes() + answer.GetDataLength()));
    // PID 0x00 is answered by two ECUs of the simulated vehicle, so this request can show that the
    // second answer is kept.
    ObdiiJ1979Message request(0x01, 0x00);
    request.SetValidProtocolsFromCode(kProtocolAllObdii);
    ASSERT_TRUE(driver_->SendObdiiMessage(request, true));
    // The 1 means success and is not a count: the list checked next holds two messages.
    ASSERT_EQ(1, driver_->ReceiveAllMessages(200));
    ASSERT_EQ(2u, driver_->GetReceivedMessageList()->GetCount());
    ObdiiMessage second;
    ASSERT_TRUE(driver_->GetReceivedMessageList()->CopyOut(second, 1));
    EXPECT_EQ(0x18u, second.GetEcuAddress());
}

TEST_F(AvtTest, FaultsOfAdaptorAndVehicle) {
    {
        sim::Avt::Config config;
        // The adaptor itself still answers, so the baud search succeeds and only the vehicle
        // request fails. That gives a detection error, unlike the silent adaptor below.
        config.bus = false;
        Start(config);
        LogCapture log(7);
        EXPECT_EQ(kObdiiProtocolDetectError, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
        EXPECT_TRUE(log.Has("TryMode01Pid00() - No response!"));
        TearDown();
    }
    {
        sim::Avt::Config config;
        // A status other than 0 makes the driver refuse the vehicle's answer, so the open ends as
        // if none had come.
        config.status = 0x20;
        Start(config);
        LogCapture log(7);
        EXPECT_EQ(kObdiiProtocolDetectError, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
        EXPECT_TRUE(log.Has("ReceiveVehicleMessage() - Bad Status!"));
        TearDown();
    }
    {
        Start();
        // No rate gets an answer, so the open stops at the baud search with a communication
        // failure.
        sim_->SetSilent(true);
        LogCapture log(7);
        EXPECT_EQ(kObdiiInterfaceCommFailure, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
        EXPECT_TRUE(log.Has("Baud rate not detected!"));
        TearDown();
    }
    Start();
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolObdiiJ1850Vpw));
    // Garbage of zero-length headers before an answer is skipped.
    sim_->InjectGarbage(std::string("\x00\x00", 2));
    EXPECT_EQ(kObdiiSuccess, driver_->PingInterface());
    sim_->LoseLink();
    // Without this wait the ping could run before the link is really down.
    ASSERT_TRUE(testwait::WaitUntil([&] { return sim_->LinkLost(); }));
    EXPECT_EQ(kObdiiInterfaceCommFailure, driver_->PingInterface());
    ObdiiMessage answer;
    // Accepts both ways to fail: -1 when the send is refused, or a receive that gives anything but
    // 1.
    EXPECT_NE(1, Ask(0x0D, &answer, 50));
}

TEST(AvtPorts, SocketPortIsRefusedWith103) {
    sim::TcpLink tcp;
    ASSERT_TRUE(tcp.Listen());
    TestLinkHost host;
    for (const char* type : {"AVT838", "avt841"}) {
        ObdiiInterface* created = nullptr;
        const std::string name = "tcp://127.0.0.1:" + std::to_string(tcp.Port());
        // Creating the driver on a socket port succeeds, and in either case of the type name; the
        // refusal comes only from OpenConnection.
        ASSERT_EQ(kObdiiSuccess, CreateObdiiInterface(BaseString(type), BaseString("AVT"),
                                                      BaseString(name.c_str()), &host, &created));
        // Takes ownership at once, so the driver is deleted at the end of each round.
        std::unique_ptr<ObdiiInterface> driver(created);
        EXPECT_EQ(ObdiiInterface::kTypeAvt, driver->GetInterfaceType());
        LogCapture log(7);
        EXPECT_EQ(kObdiiInvalidDataPortType, driver->OpenConnection(kProtocolAllObdii));
        EXPECT_TRUE(log.Contains("The AVT interface only works with RS-232 data ports!\n"));
        tcp.Drop();
    }
}

TEST(AvtSearch, FindsTheAdaptorOnTheSerialPortsOrGives109) {
    sim::PtyLink link;
    ASSERT_TRUE(link.Create());
    sim::Vehicle vehicle;
    sim::Avt::Config config;
    config.model = 841;
    sim::Avt avt(&link, &vehicle, config);
    avt.Start();
    const std::string pty = link.DevicePath();
    TestLinkHost host;
    std::unique_ptr<ObdiiInterface> driver(
        CreateObdiiInterfaceAutoPort(BaseString("AVT841"), BaseString("AVT841"), &host));
    ASSERT_NE(nullptr, driver);
    LogCapture log(7);
    {
        // Lives only in this block, so it is gone before the second list is set up below.
        SearchPortList ports(pty);
        EXPECT_EQ(kObdiiSuccess, driver->OpenConnection(kProtocolObdiiJ1850Vpw));
    }
    EXPECT_TRUE(log.Contains("Searching for AVT841 interface..."));
    // The search must go on past a port that cannot be opened.
    EXPECT_TRUE(log.Contains("AVT841 interface not found on /dev/orvanetessold-no-such-port!"));
    EXPECT_TRUE(log.Contains("Found AVT841 interface on " + pty + "!"));
    EXPECT_EQ(841, static_cast<ObdiiInterfaceAVT*>(driver.get())->GetModel());
    avt.Stop();

    SearchPortList missing("");
    ObdiiInterfaceAVT none(BaseString("AVT838"), 838);
    none.SetContext(&host);
    EXPECT_EQ(kObdiiInterfaceNotFound, none.OpenConnection(kProtocolAllObdii));
    // A failed search must not leave the driver holding the last port it tried.
    EXPECT_EQ(nullptr, none.GetDataPort());
}

}  // namespace
