// The null interface ("DUMMY"): every operation succeeds, nothing is sent or received, and the
// engine step's keep-alive and ping never report the link lost.
#include <gtest/gtest.h>

#include <chrono>

#include "adaptors/interface_null.h"
#include "tests/adaptors/link_host_fixture.h"
#include "tests/engine/core/log_capture.h"

namespace {

// The interface gets no context here, unlike in the tests below, so each of these calls has to
// work without a host behind it.
TEST(InterfaceNull, EveryOperationSucceeds) {
    ObdiiInterfaceNull null;
    EXPECT_EQ(100u, null.GetInterfaceType());
    EXPECT_STREQ("", null.GetName().c_str());
    EXPECT_EQ(nullptr, null.GetDataPort());
    // Two known codes stand beside 0 and a value with all bits set, so success cannot depend on
    // the code being a valid one.
    const ObdiiProtocolCode protocols[] = {kProtocolAllObdii, kProtocolObdiiJ1850Vpw, 0u,
                                           0xFFFFFFFFu};
    for (ObdiiProtocolCode p : protocols) {
        EXPECT_EQ(kObdiiSuccess, null.OpenConnection(p));
    }
    // Four successful opens still leave no current protocol. The sending test relies on this,
    // because a message gets no header without one.
    EXPECT_EQ(kProtocolNone, null.GetCurrentProtocol());
    EXPECT_EQ(kObdiiSuccess, null.PingInterface());
    EXPECT_EQ(kObdiiSuccess, null.ReEstablishVehicleCommunications());
    EXPECT_EQ(kObdiiSuccess, null.CloseConnection());
    EXPECT_FALSE(null.SupportsOpenConnectionEx());
    EXPECT_EQ(kObdiiNotImplemented, null.OpenConnectionEx(kProtocolAllObdii));
}

TEST(InterfaceNull, LinkIsNeverReportedLost) {
    TestLinkHost context;
    ObdiiInterfaceNull null;
    null.SetContext(&context);
    LogCapture log(9);
    // The pair is repeated because the engine makes these calls step after step, and the answer
    // must not change with repetition.
    for (int step = 0; step < 3; ++step) {
        EXPECT_EQ(kObdiiSuccess, null.SendIsoKwpKeepAlive());
        EXPECT_EQ(kObdiiSuccess, null.PingVehicle());
    }
    EXPECT_TRUE(log.Lines().empty());  // not even the ping's log lines
}

TEST(InterfaceNull, NothingIsSentOrReceived) {
    TestLinkHost context;
    ObdiiInterfaceNull null;
    null.SetContext(&context);
    ObdiiJ1979Message request(0x01, 0x0C);
    request.SetValidProtocolsFromCode(kProtocolAllObdii);
    EXPECT_EQ(0, null.SendObdiiMessage(request, true));   // no header without a protocol
    EXPECT_EQ(0, null.SendObdiiMessage(request, false));  // protocol 0 is in no set
    EXPECT_EQ(0, null.RealSendObdiiMessage(request));
    // Three sends have returned 0 by now, and none of them may leave a number of answers to wait
    // for.
    EXPECT_EQ(-1, null.GetExpectedResponseCount());
    ObdiiMessage out;
    // The four calls allow 0 + 20 + 20 + 20 = 60 ms of waiting. The lower bound of 30 ms leaves
    // room for timer tolerance, yet is more than a single 20 ms wait.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, null.ReceiveObdiiMessage(&out, 0));
    EXPECT_EQ(0, null.ReceiveResponse(request, &out, 20));
    EXPECT_EQ(0, null.ReceiveResponseFromPrimaryEcu(request, &out, 20));
    EXPECT_EQ(0, null.ReceiveAllMessages(20));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(30));  // the receive waits ran their time-outs
    EXPECT_EQ(0u, null.GetReceivedMessageList()->GetCount());
    EXPECT_EQ(0, null.RealReceivePendingObdiiMessages(100));
}

}  // namespace
