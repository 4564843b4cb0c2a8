// The facade's T16 detection against the simulated T16 on a pseudo-terminal: the address the
// adaptor answers at, another address, an adaptor at 9600 baud, a port that cannot be opened;
// the facade's options and connection stay as they were.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/obdii_options.h"
#include "engine/obdii_internal_api.h"
#include "engine/obdii_library_context.h"
#include "tests/sim/sim_link.h"
#include "tests/sim/sim_t16.h"

namespace {

struct DetectCase {
    const char* name;
    unsigned baud;   // the adaptor's rate
    uint32_t probe;  // the address asked for
    ObdiiResultCode result;
    size_t heard;    // battery requests the adaptor heard
    size_t unheard;  // bytes sent at the rate the adaptor does not use
};

TEST(FacadeDetectT16, AnswersForTheAdaptorsAddressOnly) {
    const DetectCase cases[] = {
        {"its address", 19200, 0x22, kObdiiSuccess, 1, 0},
        {"another address", 19200, 0x23, kObdiiInterfaceCommFailure, 0, 15},
        {"at 9600 after the 19200 try", 9600, 0x22, kObdiiSuccess, 1, 15},
        {"another address at 9600", 9600, 0x45, kObdiiInterfaceCommFailure, 0, 15},
    };
    for (const DetectCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim::PtyLink link;
        ASSERT_TRUE(link.Create());
        sim::Vehicle vehicle;
        sim::T16::Config config;
        config.baud = c.baud;
        sim::T16 t16(&link, &vehicle, config);
        t16.Start();
        ObdiiInternalAPI api;
        ASSERT_EQ(kObdiiSuccess, api.SetOption(ObdiiOptions::kT16DestinationAddress, 77));
        EXPECT_EQ(c.result, api.DetectT16(link.DevicePath().c_str(), c.probe));
        EXPECT_EQ(c.heard, t16.Requests().size());
        EXPECT_EQ(c.unheard, t16.UnheardBytes());
        if (c.heard > 0) {
            EXPECT_EQ(0x22, t16.Requests()[0][0]);
        }
        sim::LineSettings line;
        ASSERT_TRUE(t16.GetLineSettings(&line));
        EXPECT_EQ(c.result == kObdiiSuccess ? c.baud : 9600u, line.baud);
        uint32_t address = 0;
        ASSERT_EQ(kObdiiSuccess, api.GetContext()->GetOptions()->GetOptionUint32(
                                     ObdiiOptions::kT16DestinationAddress, &address));
        EXPECT_EQ(77u, address);
        EXPECT_FALSE(api.IsConnected());
        t16.Stop();
    }
}

TEST(FacadeDetectT16, PortThatCannotBeOpenedGives100) {
    ObdiiInternalAPI api;
    EXPECT_EQ(kObdiiDataPortOpenFailed, api.DetectT16("/dev/orvanetessold-no-such-tty", 0x22));
    EXPECT_EQ(kObdiiDataPortOpenFailed, api.DetectT16("", 0x22));
    EXPECT_FALSE(api.IsConnected());
}

}  // namespace
