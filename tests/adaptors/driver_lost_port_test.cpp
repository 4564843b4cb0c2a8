// Every driver that talks through a data port, on a port that is gone (a hung-up terminal, a
// connection the peer closed, each already reported by a read) and on none: its receive loops return with nothing received and
// its ping fails, though their deadline lies days ahead. A loop that waited for its deadline,
// or for ever, would hang here.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "adaptors/autotap_driver.h"
#include "adaptors/avt_driver.h"
#include "adaptors/elm32x_driver.h"
#include "adaptors/interface_base.h"
#include "adaptors/j2534_driver.h"
#include "adaptors/ozen_driver.h"
#include "adaptors/ports/serial_port.h"
#include "adaptors/ports/socket.h"
#include "adaptors/ports/socket_ports.h"
#include "adaptors/t16_driver.h"
#include "engine/core/obdii_message.h"
#include "tests/base/wait_until.h"
#include "tests/sim/sim_link.h"

namespace {

constexpr uint32_t kFarDeadlineMs = 1u << 30;  // about twelve days

typedef ObdiiInterface* (*NewDriver)(const BaseString& name, ObdiiDataPort* port);

const struct {
    const char* name;
    NewDriver create;
} kDrivers[] = {
    {"ELM", &NewObdiiInterfaceElm32x},      {"T16", &NewObdiiInterfaceT16},
    {"AVT838", &NewObdiiInterfaceAvt838},   {"Ozen", &NewObdiiInterfaceOzen},
    {"Autotap", &NewObdiiInterfaceAutotap},
};

enum class Port { kNone, kHungUpTerminal, kClosedConnection };

// The driver on a port in the given state; the links that made the port stay with the fixture.
class LostPortTest : public ::testing::Test {
protected:
    std::unique_ptr<ObdiiInterface> Make(NewDriver create, Port state) {
        ObdiiDataPort* port = nullptr;
        if (state == Port::kHungUpTerminal) {
            pty_.reset(new sim::PtyLink);
            EXPECT_TRUE(pty_->Create());
            port = CreateSerialDataPort(BaseString(pty_->DevicePath().c_str()));
            EXPECT_NE(nullptr, port);
            pty_->Drop();
        } else if (state == Port::kClosedConnection) {
            tcp_.reset(new sim::TcpLink);
            EXPECT_TRUE(tcp_->Listen());
            port = CreateTcpDataPort(SocketAddress(BaseString("127.0.0.1"), tcp_->Port(),
                                                   SocketAddress::kFamilyIpv4),
                                     static_cast<uint32_t>(testwait::kDeadline.count()));
            EXPECT_NE(nullptr, port);
            EXPECT_TRUE(tcp_->Accept(static_cast<int>(testwait::kDeadline.count())));
            tcp_->Drop();
        }
        if (port != nullptr) {
            // Until a read has met the hang-up or the end of the stream, which the TCP peer's
            // close brings a moment later.
            EXPECT_TRUE(testwait::WaitUntil([&] {
                uint8_t byte;
                port->ReadByte(&byte);
                return port->IsDeviceGone();
            }));
        }
        return std::unique_ptr<ObdiiInterface>(create(BaseString("driver"), port));
    }

    std::unique_ptr<sim::PtyLink> pty_;
    std::unique_ptr<sim::TcpLink> tcp_;
};

TEST_F(LostPortTest, ReceiveLoopsAndPingsEndOnAGoneOrMissingPort) {
    const struct {
        Port state;
        const char* name;
    } kPorts[] = {
        {Port::kNone, "no port"},
        {Port::kHungUpTerminal, "hung-up terminal"},
        {Port::kClosedConnection, "closed connection"},
    };
    for (const auto& driver : kDrivers) {
        for (const auto& port : kPorts) {
            SCOPED_TRACE(std::string(driver.name) + " on " + port.name);
            std::unique_ptr<ObdiiInterface> link = Make(driver.create, port.state);
            ASSERT_NE(nullptr, link);
            EXPECT_EQ(0, link->RealReceivePendingObdiiMessages(kFarDeadlineMs));
            EXPECT_TRUE(link->IsDataPortGone());
            ObdiiJ1979Message request(0x01, 0x0C);
            ObdiiMessage answer;
            EXPECT_EQ(0, link->ReceiveResponse(request, &answer,
                                               static_cast<int32_t>(kFarDeadlineMs)));
            EXPECT_EQ(0, link->ReceiveResponseFromPrimaryEcu(request, &answer,
                                                             static_cast<int32_t>(kFarDeadlineMs)));
            EXPECT_EQ(0, link->ReceiveAllMessages(static_cast<int32_t>(kFarDeadlineMs)));
            EXPECT_NE(kObdiiSuccess, link->PingInterface());
            EXPECT_NE(kObdiiSuccess, link->PingVehicle());
        }
    }
}

// The gone port counts only for the drivers that use one: a pass-through or null link, which
// has no port, is not lost for that.
TEST(DataPortUse, OnlyPortDriversCountAMissingPortAsGone) {
    for (const auto& driver : kDrivers) {
        std::unique_ptr<ObdiiInterface> link(driver.create(BaseString("driver"), nullptr));
        EXPECT_TRUE(link->UsesDataPort()) << driver.name;
    }
    std::unique_ptr<ObdiiInterface> passthru(NewObdiiInterfaceJ2534(BaseString("J2534"), nullptr));
    EXPECT_FALSE(passthru->UsesDataPort());
    EXPECT_FALSE(passthru->IsDataPortGone());
}

}  // namespace
