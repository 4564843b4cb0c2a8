// Linked into every test program that can open sockets. Before the first test, the three Wi-Fi
// adaptors that the ELM32x port search tries point at 127.0.0.1, on ports this program holds
// without listening (a connect is refused at once); a connect or send that the socket layer's
// loopback guard refuses fails the test that made it, and so does an open of a device that the
// serial layer's guard refuses (any device but a pseudo-terminal).
#include <gtest/gtest.h>

#include <memory>

#include "adaptors/elm32x_driver.h"
#include "adaptors/ports/os_serial.h"
#include "adaptors/ports/socket.h"
#include "tests/sim/sim_link.h"

namespace {

void FailTheRunningTest(const char* address) {
    ADD_FAILURE() << "The socket layer refused to reach " << address
                  << ": tests reach 127.0.0.1 only.";
}

void FailOnRealDevice(const char* path) {
    ADD_FAILURE() << "The serial layer refused to open " << path
                  << ": tests open only pseudo-terminals they made.";
}

class LoopbackOnly : public ::testing::Environment {
public:
    void SetUp() override {
        SetSocketRefusalHook(&FailTheRunningTest);
        os_serial::SetDeviceRefusalHook(&FailOnRealDevice);
        const char* const kWifi[] = {ObdiiInterfaceElm32x::kRavkoWifiPort,
                                     ObdiiInterfaceElm32x::kElmCanIIWlanPort,
                                     ObdiiInterfaceElm32x::kElmCanWlanPort};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(ports_[i].Reserve());
            ObdiiInterfaceElm32x::SetWifiAdaptorEndpoint(kWifi[i], "127.0.0.1", ports_[i].Port());
        }
    }
    void TearDown() override {
        SetSocketRefusalHook(nullptr);
        os_serial::SetDeviceRefusalHook(nullptr);
    }

private:
    sim::RefusingTcpPort ports_[3];
};

::testing::Environment* const gLoopbackOnly = ::testing::AddGlobalTestEnvironment(new LoopbackOnly);

}  // namespace
