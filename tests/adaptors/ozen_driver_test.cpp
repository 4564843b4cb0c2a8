// The Ozen driver against the simulated Ozen chip on a pseudo-terminal: the found-protocol bits
// and the ECU connect, the protocols the chip finds and their vehicle-data records, generic
// requests and their acknowledgement, physical requests, the no-response answer, CAN frame
// records (multi-frame answers, counts above what arrived), receives that take their whole
// time-out, the line settings, the port search and the chip's faults.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "adaptors/interface_base.h"
#include "adaptors/ozen_driver.h"
#include "adaptors/ports/serial_port.h"
#include "base/clock.h"
#include "engine/core/obdii_protocol.h"
#include "tests/adaptors/link_host_fixture.h"
#include "tests/adaptors/port_search_fixture.h"
#include "tests/adaptors/port_traffic.h"
#include "tests/base/wait_until.h"
#include "tests/engine/core/log_capture.h"
#include "tests/sim/sim_link.h"
#include "tests/sim/sim_ozen.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Puts the driver and the simulated chip on the two ends of one pseudo-terminal. A test sets up
// vehicle_, calls Start, then drives driver_ and checks the outcome both in the driver and in what
// sim_ heard.
class OzenTest : public ::testing::Test {
protected:
    // The link comes first because both the simulator and the port are made from it, and the
    // simulator runs before the driver exists. A failed ASSERT here returns from Start only, not
    // from the test that called it.
    void Start(const sim::Ozen::Config& config) {
        link_.reset(new sim::PtyLink());
        ASSERT_TRUE(link_->Create());
        sim_.reset(new sim::Ozen(link_.get(), &vehicle_, config));
        sim_->Start();
        driver_.reset(new ObdiiInterfaceOzen(
            BaseString("Ozen"), CreateSerialDataPort(BaseString(link_->DevicePath().c_str()))));
        ASSERT_NE(nullptr, driver_->GetDataPort());
        driver_->SetContext(&host_);
    }
    // Sets the same bits for both ways of learning the protocol, the chip's found bits and the ECU
    // connect. The default 0x0080 stands for 11-bit CAN at 500 kbit/s.
    void Start(uint16_t found = 0x0080) {
        sim::Ozen::Config config;
        config.found = found;
        config.connect = found;
        Start(config);
    }
    // Releases the users of the link before the link itself. Tests that loop over cases call this
    // by hand before the next Start, because Start replaces link_ first, while an old simulator
    // would still point to it. The later call by gtest finds empty pointers and does nothing.
    // vehicle_ is not reset, so its settings carry over to the next case.
    void TearDown() override {
        driver_.reset();
        sim_.reset();
        link_.reset();
    }
    // Returns -1 when the send fails, so that a refused request can be told from a receive that
    // brought nothing. Otherwise the result is that of ReceiveResponse.
    int Ask(ObdiiMessage& request, ObdiiMessage* answer, int32_t timeout = 150) {
        request.SetValidProtocolsFromCode(kProtocolAllObdii);
        if (!driver_->SendObdiiMessage(request, true)) return -1;
        return driver_->ReceiveResponse(request, answer, timeout);
    }

    // Members are destroyed in reverse order, so host_ and vehicle_, whose addresses the driver
    // and the simulator were given, must stay declared above them.
    TestLinkHost host_;
    std::unique_ptr<sim::PtyLink> link_;
    sim::Vehicle vehicle_;
    std::unique_ptr<sim::Ozen> sim_;
    std::unique_ptr<ObdiiInterfaceOzen> driver_;
};

TEST_F(OzenTest, FoundProtocolSkipsTheEcuConnect) {
    Start(0x0080);
    LogCapture log(7);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolAllObdii));
    // The value of kProtocolObdiiIso15765_11Bit500, which the found bits 0x0080 map to.
    EXPECT_EQ(0x41010014u, driver_->GetCurrentProtocol());
    // The first 0x04 belongs to the detection. The ECU connect, 0x07, is missing because the chip
    // already reported a protocol; 0x02 announces the one request checked below.
    EXPECT_EQ(Bytes({0x04, 0x03, 0x04, 0x06, 0x05, 0x02}), sim_->Commands());
    ASSERT_EQ(1u, sim_->Requests().size());
    // The open sends Mode $01 PID $00 itself and succeeds on a valid reply, so one request is
    // heard although the test sent none.
    EXPECT_EQ(Bytes({0x01, 0x00}), sim_->Requests()[0]);
    EXPECT_TRUE(log.Has("Found baud rate! Baud rate is 9600."));
    EXPECT_TRUE(log.Has("Found ACK!"));
    EXPECT_TRUE(log.Has("Ozen chip ident: 66"));
    EXPECT_TRUE(log.Has("Found valid Mode $01 Pid $00 message reply!"));
    EXPECT_EQ(0x1234, driver_->GetSerialNumber());
    EXPECT_EQ(0x0102, driver_->GetVersionNumber());
    EXPECT_EQ(0x0080, driver_->GetFoundProtocolBits());
    sim::LineSettings line;
    ASSERT_TRUE(sim_->GetLineSettings(&line));
    EXPECT_EQ(9600u, line.baud);
    EXPECT_EQ('N', line.parity);
    EXPECT_EQ(ObdiiInterface::kTypeOzen, driver_->GetInterfaceType());
}

// With no found bits the driver has to issue 0x07. In the VPW row the whole list is 04 03 04 06 05
// 07 02. The failing rows end without 0x02, because no request goes out until a protocol is known.
// Bits 0x0400 count as nothing found, since they map to protocol 0.
TEST_F(OzenTest, WithoutAFoundProtocolTheChipConnectsToTheEcu) {
    struct Case {
        const char* name;
        uint16_t connect;  // the bits the ECU connect finds
        ObdiiResultCode result;
        Bytes commands;  // after the detection's 0x04
    };
    const Case cases[] = {
        {"finds VPW", 0x0020, kObdiiSuccess, {0x03, 0x04, 0x06, 0x05, 0x07, 0x02}},
        // Nothing found: a disconnect and a second connect, then 104.
        {"finds none",
         0x0000,
         kObdiiProtocolDetectError,
         {0x03, 0x04, 0x06, 0x05, 0x07, 0x08, 0x07}},
        {"finds a bus without a driver protocol",
         0x0400,
         kObdiiProtocolDetectError,
         {0x03, 0x04, 0x06, 0x05, 0x07, 0x08, 0x07}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Ozen::Config config;
        config.found = 0;
        config.connect = c.connect;
        Start(config);
        LogCapture log(7);
        EXPECT_EQ(c.result, driver_->OpenConnection(kProtocolAllObdii));
        Bytes want = {0x04};
        want.insert(want.end(), c.commands.begin(), c.commands.end());
        EXPECT_EQ(want, sim_->Commands());
        // Expected in the failing rows too, so this line tells that the connect step ran, not that
        // it found a usable protocol.
        EXPECT_TRUE(log.Has("Connected to ECU using protocol"));
        TearDown();
    }
}

// The bits are matched as a whole value, not tested one by one: 0x0001 and 0x0002 each name a
// protocol, but 0x0003 matches neither and leaves the current protocol as it was. Bits 0x0400 to
// 0x1000 are recognised but give 0, which differs from being kept.
TEST(OzenBits, FoundProtocolBitsMapToProtocols) {
    struct Case {
        uint16_t bits;
        ObdiiProtocolCode protocol;
    };
    // Passed in as the protocol to fall back on, and expected back for zero, combined or unlisted
    // bits.
    const ObdiiProtocolCode kept = kProtocolObdiiJ1850Pwm;
    const Case cases[] = {
        {0x0001, kProtocolObdiiIso9141SlowInit},
        {0x0002, kProtocolObdiiIso9141SlowInit},
        {0x0004, kProtocolObdiiIso14230SlowInit},
        {0x0008, kProtocolObdiiIso14230FastInit},
        {0x0010, kProtocolObdiiJ1850Pwm},
        {0x0020, kProtocolObdiiJ1850Vpw},
        {0x0040, kProtocolObdiiIso15765_11Bit250},
        {0x0080, kProtocolObdiiIso15765_11Bit500},
        {0x0100, kProtocolObdiiIso15765_29Bit250},
        {0x0200, kProtocolObdiiIso15765_29Bit500},
        {0x0400, 0},
        {0x0800, 0},
        {0x1000, 0},
        {0x0000, kept},
        {0x0003, kept},
        {0x2000, kept},
    };
    for (const Case& c : cases) {
        // On failure the bits are printed in decimal, so 0x0400 shows as 1024.
        EXPECT_EQ(c.protocol, ObdiiInterfaceOzen::ProtocolFromBits(c.bits, kept)) << c.bits;
    }
}

TEST_F(OzenTest, EveryProtocolTheChipFindsConnectsAndAnswers) {
    struct Case {
        uint16_t bits;
        ObdiiProtocolCode protocol;
        uint32_t header_length;
        uint32_t ecu;
    };
    const Case cases[] = {
        {0x0020, kProtocolObdiiJ1850Vpw, 3, 0x10},
        {0x0010, kProtocolObdiiJ1850Pwm, 3, 0x10},
        {0x0002, kProtocolObdiiIso9141SlowInit, 3, 0x10},
        {0x0008, kProtocolObdiiIso14230FastInit, 3, 0x10},
        {0x0080, kProtocolObdiiIso15765_11Bit500, 4, 0x7E8},
        {0x0200, kProtocolObdiiIso15765_29Bit500, 4, 0x10},
    };
    // One ECU gives one answer, which the count of 1 from Ask relies on.
    vehicle_.SetEcuCount(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // Ties the speed to the row, so an answer left from another row would mostly show: 0x0020
        // gives 32, 0x0080 gives 128 and 0x0200 gives 0. The mask keeps the value within the
        // single data byte that carries it.
        vehicle_.SetSpeed(c.bits & 0xFF);
        Start(c.bits);
        ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolAllObdii));
        EXPECT_EQ(c.protocol, driver_->GetCurrentProtocol());
        ObdiiJ1979Message request(0x01, 0x0D);
        ObdiiMessage answer;
        ASSERT_EQ(1, Ask(request, &answer));
        EXPECT_EQ(c.header_length, answer.GetHeaderLength());
        EXPECT_EQ(c.ecu, answer.GetEcuAddress());
        // A positive answer repeats the mode plus 0x40, then the PID, so the speed is data byte 2.
        EXPECT_EQ(0x41, answer.GetDataByte(0));
        EXPECT_EQ(c.bits & 0xFF, answer.GetDataByte(2));
        // Only the data bytes go out, after the acknowledged 0x02.
        EXPECT_EQ(Bytes({0x01, 0x0D}), sim_->Requests().back());
        TearDown();
    }
}

TEST_F(OzenTest, NoResponseAnswerDeliversNothing) {
    Start();
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolAllObdii));
    // A vehicle-data answer with a count of zero. The explicit length is needed because the zero
    // byte would otherwise end the string.
    sim_->ForceNextData(std::string("\x02\x00", 2));
    ObdiiJ1979Message request(0x01, 0x0D);
    request.SetValidProtocolsFromCode(kProtocolAllObdii);
    ASSERT_TRUE(driver_->SendObdiiMessage(request, true));
    LogCapture log(7);
    // Calls the receive step directly, so the test can see that nothing was queued rather than
    // only that no answer matched.
    EXPECT_EQ(0, driver_->RealReceivePendingObdiiMessages(150));
    EXPECT_TRUE(log.Has("Ozen device says there was no response from the vehicle."));
    EXPECT_EQ(0u, driver_->GetReceiveQueueCount());
    // An answer that is not vehicle data is dropped too.
    sim_->ForceNextData(std::string("\x05\x00\x80", 3));
    ASSERT_TRUE(driver_->SendObdiiMessage(request, true));
    EXPECT_EQ(0, driver_->RealReceivePendingObdiiMessages(150));
    EXPECT_TRUE(log.Has("Ozen device gave the wrong response command."));
}

// A record here is ten bytes. The true count of 10 raised by 20 claims 30 bytes, three records,
// while ten bytes arrive. The driver must go by what arrived and deliver that one record instead
// of reading past it.
TEST_F(OzenTest, KLineCountAboveWhatArrivedGivesOnlyTheWholeRecords) {
    vehicle_.SetEcuCount(1);
    vehicle_.SetSpeed(55);
    Start(0x0020);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolAllObdii));
    sim_->OverstateNextCount(20);  // claims three records, sends one
    ObdiiJ1979Message request(0x01, 0x0D);
    request.SetValidProtocolsFromCode(kProtocolAllObdii);
    ASSERT_TRUE(driver_->SendObdiiMessage(request, true));
    EXPECT_EQ(1, driver_->RealReceivePendingObdiiMessages(150));
    ASSERT_EQ(1u, driver_->GetReceiveQueueCount());
    ObdiiMessage answer;
    // The message is already in the queue, so a time-out of 0 is enough.
    ASSERT_EQ(1, driver_->ReceiveObdiiMessage(&answer, 0));
    EXPECT_EQ(55, answer.GetDataByte(2));
}

TEST_F(OzenTest, PhysicalRequestIsRefusedWithNothingWritten) {
    Start();
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolAllObdii));
    // Drops the commands of the open, so that the checks below see only what the physical request
    // caused.
    sim_->ClearHeard();
    // The port's trace counts what went out; the simulator is looked at once it took all in.
    const size_t handled = sim_->SettledHandledBytes();
    // Level 9 rather than 7, because SentBytes works from the port's trace in this log.
    LogCapture log(9);
    ObdiiPhysicalMessage request(0x10);
    request.SetDataBytes(2, Bytes({0x01, 0x0D}).data());
    request.SetValidProtocolsFromCode(kProtocolAllObdii);
    EXPECT_EQ(0, driver_->SendObdiiMessage(request, true));
    EXPECT_TRUE(log.Has(
        "ObdiiInterfaceOzen::RealSendObdiiMessage() Failed to send non-functional message!"));
    // Without this wait the checks below could pass merely because the simulator had not read the
    // bytes yet. If the driver wrote nothing, the target is the count already reached.
    ASSERT_TRUE(sim_->WaitHandled(handled + port_traffic::SentBytes(log)));
    EXPECT_TRUE(sim_->Commands().empty());
    // 0x0D is the PID in the request, so finding it would mean that the payload got out.
    EXPECT_TRUE(sim_->Received().find('\x0D') == std::string::npos);
}

TEST_F(OzenTest, CanRecordsReassembleAndOnlyWholeRecordsAreRead) {
    Start();
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolAllObdii));
    // Each CAN record is ten bytes: a two-byte identifier, here 0x7E8, and eight frame bytes. 0x10
    // 0x14 opens a message of 20 bytes, and 0x21 and 0x22 number the frames that follow. The
    // payload is 6 + 7 + 7 = 20 bytes, running from 0x40 to 0x53.
    std::string first = std::string("\x07\xE8\x10\x14", 4);
    std::string c1 = std::string("\x07\xE8\x21", 3);
    std::string c2 = std::string("\x07\xE8\x22", 3);
    for (int i = 0; i < 6; ++i) first += static_cast<char>(0x40 + i);
    for (int i = 0; i < 7; ++i) c1 += static_cast<char>(0x46 + i);
    for (int i = 0; i < 7; ++i) c2 += static_cast<char>(0x4D + i);
    struct Case {
        const char* name;
        std::string data;
        uint32_t delivered;
        uint32_t stored;  // frames left waiting
    };
    // The second byte of each answer is its count: 0x1E is 30, three records, and 0x28 is 40,
    // four. In the cut row five of the last ten bytes are present, so two frames wait in the
    // helper and no message is complete.
    const Case cases[] = {
        {"three records", std::string("\x02\x1E", 2) + first + c1 + c2, 1, 0},
        // The count claims a fourth record that never came.
        {"count above what arrived", std::string("\x02\x28", 2) + first + c1 + c2, 1, 0},
        // Half a record is not read.
        {"last record cut", std::string("\x02\x1E", 2) + first + c1 + c2.substr(0, 5), 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver_->ClearReceiveQueue();
        driver_->CloseConnection();  // empties the frame helper
        // The close also sets the current protocol back to 0, so communication is established
        // again before CAN data is handed in.
        ASSERT_EQ(kObdiiSuccess, driver_->ReEstablishVehicleCommunications());
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(c.data.data());
        // Hands the bytes straight to the parser, with no terminal in between, so the split and
        // the count are exactly those of the row.
        EXPECT_EQ(c.delivered, driver_->ProcessReceivedDataBytesIso15765(
                                   bytes, static_cast<uint32_t>(c.data.size())));
        EXPECT_EQ(c.stored, driver_->StoredFrameCount());
        if (c.delivered == 0) continue;
        ObdiiMessage message;
        ASSERT_EQ(1, driver_->ReceiveObdiiMessage(&message, 0));
        // An 11-bit identifier is widened to a four-byte header with leading zeros.
        EXPECT_EQ(Bytes({0x00, 0x00, 0x07, 0xE8}),
                  Bytes(message.GetHeaderBytes(), message.GetHeaderBytes() + 4));
        ASSERT_EQ(20u, message.GetDataLength());
        // An unbroken run shows that the frames were joined in order and that their control bytes
        // were left out.
        for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(0x40 + i, message.GetDataByte(i));
    }
    // The simulated chip's VIN answer is such a first frame and its two consecutive frames.
    driver_->ClearReceiveQueue();
    ObdiiJ1979Message request(0x09, 0x02);
    ObdiiMessage answer;
    ASSERT_EQ(1, Ask(request, &answer));
    ASSERT_EQ(20u, answer.GetDataLength());
    // Three bytes come before the text: the answer mode, the PID and an item count. With the 17
    // characters of the VIN they make up the 20 bytes.
    EXPECT_EQ("1HGCM82633A004352",
              std::string(reinterpret_cast<const char*>(answer.GetDataBytes()) + 3, 17));
}

TEST_F(OzenTest, ReceiveTakesItsWholeTimeOut) {
    vehicle_.SetEcuCount(1);
    Start(0x0020);
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolAllObdii));
    ObdiiJ1979Message request(0x01, 0x0D);
    request.SetValidProtocolsFromCode(kProtocolAllObdii);
    ASSERT_TRUE(driver_->SendObdiiMessage(request, true));
    // A second answer long after the first is still taken by the same receive.
    std::thread late([this] {
        SleepMs(150);  // a second ECU that answers late
        // Count 0x0A covers ten bytes: the header 48 6B 18, six data bytes from 41 to 00, and a
        // last byte that is not delivered as data. The ECU address 0x18 is the third header byte.
        sim_->SendUnsolicited(std::string("\x02\x0A\x48\x6B\x18\x41\x0D\x2A\x00\x00\x00\x00", 12));
    });
    Stopwatch watch;
    watch.Start();
    // The 1 is not a count of messages, as two are in the queue afterwards. EXPECT is used up to
    // the join because an ASSERT that returned early would destroy a running std::thread, which
    // ends the program.
    EXPECT_EQ(1, driver_->RealReceivePendingObdiiMessages(400));
    const uint32_t elapsed = watch.ElapsedMs();
    late.join();
    // Only a lower bound holds: the receive must not stop at the first answer, but a busy machine
    // may make it take longer.
    EXPECT_GE(elapsed, 400u);
    ASSERT_EQ(2u, driver_->GetReceiveQueueCount());
    ObdiiMessage first, second;
    ASSERT_EQ(1, driver_->ReceiveObdiiMessage(&first, 0));
    ASSERT_EQ(1, driver_->ReceiveObdiiMessage(&second, 0));
    EXPECT_EQ(0x10u, first.GetEcuAddress());
    EXPECT_EQ(0x18u, second.GetEcuAddress());
    EXPECT_EQ(Bytes({0x41, 0x0D, 0x2A, 0x00, 0x00, 0x00}),
              Bytes(second.GetDataBytes(), second.GetDataBytes() + second.GetDataLength()));
}

TEST_F(OzenTest, ReceiveWithTimeOutZeroTakesWhatHasArrived) {
    vehicle_.SetEcuCount(1);
    vehicle_.SetSpeed(91);
    Start();
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolAllObdii));
    // Nothing asked, nothing there: the receive comes back empty.
    EXPECT_EQ(0, driver_->RealReceivePendingObdiiMessages(0));
    ObdiiJ1979Message request(0x01, 0x0D);
    request.SetValidProtocolsFromCode(kProtocolAllObdii);
    // Taken before the send, so that adding the bytes sent gives the total at which the simulator
    // has read the whole request.
    const size_t handled = sim_->SettledHandledBytes();
    {
        LogCapture log(9);
        ASSERT_TRUE(driver_->SendObdiiMessage(request, true));
        ASSERT_TRUE(sim_->WaitHandled(handled + port_traffic::SentBytes(log)));
    }
    // The answer is in the port before the receive starts: in the terminal's queue, or already
    // fetched by the port with the acknowledgement.
    ObdiiDataPort* port = driver_->GetDataPort();
    // Both places must be looked at, since bytes the port has already fetched no longer show in
    // the terminal's queue. With a time-out of 0 the receive does not wait, so starting it earlier
    // would make the result depend on timing.
    ASSERT_TRUE(testwait::WaitUntil(
        [&] { return link_->BytesToDriver() > 0 || port->GetBufferedInputCount() > 0; }));
    ObdiiMessage answer;
    ASSERT_EQ(1, driver_->ReceiveResponseFromPrimaryEcu(request, &answer, 0));
    EXPECT_EQ(91, answer.GetDataByte(2));
}

// Goes from faults that stop the open to faults on an open connection. The first two blocks tear
// down their own set-up; the last part keeps one connection through silence and then the loss of
// the link.
TEST_F(OzenTest, FaultsOfTheChip) {
    {
        // A chip at another rate is never heard.
        sim::Ozen::Config config;
        config.baud = 19200;
        Start(config);
        EXPECT_EQ(kObdiiInterfaceCommFailure, driver_->OpenConnection(kProtocolAllObdii));
        TearDown();
    }
    {
        // Garbage before the version answer: the detection wants exactly its three bytes.
        Start();
        sim_->InjectGarbage("\x55");
        EXPECT_EQ(kObdiiInterfaceCommFailure, driver_->OpenConnection(kProtocolAllObdii));
        // The stray byte was used up by the failed attempt, so the same driver can open without
        // being rebuilt.
        EXPECT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolAllObdii));
        TearDown();
    }
    Start();
    ASSERT_EQ(kObdiiSuccess, driver_->OpenConnection(kProtocolAllObdii));
    EXPECT_EQ(kObdiiSuccess, driver_->PingInterface());
    // Comes after a ping that worked, so the silence alone explains the failures that follow.
    sim_->SetSilent(true);
    LogCapture log(7);
    EXPECT_EQ(kObdiiInterfaceCommFailure, driver_->PingInterface());
    EXPECT_TRUE(log.Has("OzenReceiveResponse(): Timeout while waiting for more data."));
    // A generic request whose 0x02 is not acknowledged is not sent.
    EXPECT_FALSE(driver_->OzenSendObdiiEobdGenericCommand(Bytes({0x01, 0x0D}).data(), 2));
    EXPECT_TRUE(log.Has("Timeout while waiting for ACK!"));
    EXPECT_TRUE(log.Has("OzenSendObdiiEobdGenericCommand() Failed to send request!"));
    sim_->SetSilent(false);
    sim_->LoseLink();
    // The simulator notices the loss on its own time, so the ping waits until it has.
    ASSERT_TRUE(testwait::WaitUntil([&] { return sim_->LinkLost(); }));
    EXPECT_EQ(kObdiiInterfaceCommFailure, driver_->PingInterface());
    // Closing succeeds even with the link gone, and it clears the protocol, the serial number and
    // the found bits.
    EXPECT_EQ(kObdiiSuccess, driver_->CloseConnection());
    EXPECT_EQ(0u, driver_->GetCurrentProtocol());
    EXPECT_EQ(0, driver_->GetSerialNumber());
    EXPECT_EQ(0, driver_->GetFoundProtocolBits());
}

TEST(OzenPorts, SocketPortCannotTakeTheLineSettings) {
    sim::TcpLink tcp;
    // The port listens, so a connection can be made and the open fails at the line settings, not
    // for want of a peer.
    ASSERT_TRUE(tcp.Listen());
    TestLinkHost host;
    ObdiiInterface* created = nullptr;
    const std::string name = "tcp://127.0.0.1:" + std::to_string(tcp.Port());
    ASSERT_EQ(kObdiiSuccess, CreateObdiiInterface(BaseString("ozen"), BaseString("Ozen"),
                                                  BaseString(name.c_str()), &host, &created));
    // The factory hands back a raw pointer that the caller has to delete.
    std::unique_ptr<ObdiiInterface> driver(created);
    EXPECT_EQ(ObdiiInterface::kTypeOzen, driver->GetInterfaceType());
    LogCapture log(7);
    EXPECT_EQ(kObdiiCommPortConfigError, driver->OpenConnection(kProtocolAllObdii));
    EXPECT_TRUE(log.Has("Error configuring COMM port."));
}

TEST(OzenSearch, FindsTheChipOnTheSerialPortsOrGives109) {
    sim::PtyLink link;
    ASSERT_TRUE(link.Create());
    sim::Vehicle vehicle;
    sim::Ozen ozen(&link, &vehicle, sim::Ozen::Config());
    ozen.Start();
    const std::string pty = link.DevicePath();
    TestLinkHost host;
    std::unique_ptr<ObdiiInterface> driver(
        CreateObdiiInterfaceAutoPort(BaseString("Ozen"), BaseString("Ozen"), &host));
    ASSERT_NE(nullptr, driver);
    LogCapture log(7);
    {
        // The list lives for this open only. The log lines checked below show that the search
        // passes over a port that cannot be opened and goes on to the simulator's.
        SearchPortList ports(pty);
        EXPECT_EQ(kObdiiSuccess, driver->OpenConnection(kProtocolAllObdii));
    }
    EXPECT_TRUE(log.Contains("Searching for Ozen interface..."));
    EXPECT_TRUE(log.Contains("Ozen interface not found on /dev/orvanetessold-no-such-port!"));
    EXPECT_TRUE(log.Contains("Found Ozen interface on " + pty + "!"));
    ozen.Stop();

    SearchPortList missing("");
    ObdiiInterfaceOzen none(BaseString("Ozen"));
    none.SetContext(&host);
    // A search that finds no chip has its own result code, distinct from the communication failure
    // of a named port, and leaves the driver without a data port.
    EXPECT_EQ(kObdiiInterfaceNotFound, none.OpenConnection(kProtocolAllObdii));
    EXPECT_EQ(nullptr, none.GetDataPort());
}

}  // namespace
