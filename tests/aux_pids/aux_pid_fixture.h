// What the auxiliary PIDs' tests share: a facade with the program's databases and the generic
// vehicle selected, the PIDs' factory and the download reporter installed (and removed again),
// and a pseudo-terminal for the device.
#ifndef ORV_TESTS_AUX_PIDS_AUX_PID_FIXTURE_H
#define ORV_TESTS_AUX_PIDS_AUX_PID_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "adaptors/aux/aux_devices.h"
#include "aux_pids/aux_pids.h"
#include "engine/obdii_internal_api.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_parameter_set.h"
#include "tests/engine/program_databases.h"
#include "tests/sim/sim_link.h"

class AuxPidTest : public ::testing::Test {
protected:
    void SetUp() override {
        ObdiiInstallAuxInputPids();
        ASSERT_EQ(kObdiiSuccess, api_.Initialize("EN"));
        ASSERT_TRUE(far_.Create());
        ASSERT_EQ(kObdiiSuccess, SelectGenericVehicle(&api_));
    }
    void TearDown() override {
        api_.StopLogging();
        api_.CloseConnection();
        ObdiiSetAuxPidFactory(nullptr);
        ObdiiSetRavkoImportReporter(nullptr);
    }

    ObdiiLibraryContext* Context() const { return api_.GetLibraryContext(); }
    const char* Pty() const { return far_.DevicePath().c_str(); }
    // Opens a live input of the type on the pseudo-terminal and answers it.
    template <typename D>
    D* Open(const char* type) {
        EXPECT_EQ(kObdiiSuccess, api_.OpenAuxInput(Pty(), type));
        const uint32_t n = Context()->GetAuxInputCount();
        return n ? static_cast<D*>(Context()->GetAuxInput(n - 1)) : nullptr;
    }

    ObdiiInternalAPI api_;
    sim::PtyLink far_;
};

#endif
