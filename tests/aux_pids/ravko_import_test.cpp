// The RAVKO data logger's download through the facade: the header with a stray byte, each
// stored frame reported through callback slot 1 with its PIDs in the table's order and its
// time stamps 100 ms apart, the progress calls of slot 8, the end at 0xFF and cancelling.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/aux_pids/aux_pid_fixture.h"
#include "tests/base/wait_until.h"
#include "tests/adaptors/aux_streams.h"
#include "tests/engine/core/log_capture.h"

namespace {

using namespace aux_test;

struct Event {
    uint32_t flags;
    uint32_t priority;  // frame start and end
    std::string id;     // a value
    double english;
    uint32_t stamp;
};
std::vector<Event> gEvents;
std::vector<std::pair<double, void*>> gProgress;
int gProgressCalls = 0;
int gCancelAt = -1;  // the progress call (counted from 0) answered 0

int32_t OnLogging(uint32_t flags, void* record) {
    Event e{flags, 0, "", 0.0, 0};
    if (flags == ObdiiEventCallbacks::kLoggingPidValue) {
        const ObdiiPidValue* v = static_cast<const ObdiiPidValue*>(record);
        e.id = v->UniqueId.c_str();
        e.english = v->EnglishValue;
        e.stamp = v->TimeStamp;
    } else {
        e.priority = *static_cast<const uint32_t*>(record);
    }
    gEvents.push_back(e);
    return 0;
}

int32_t OnProgress(double percent, void* user) {
    gProgress.emplace_back(percent, user);
    return gProgressCalls++ == gCancelAt ? 0 : 1;
}

class RavkoImportTest : public AuxPidTest {
protected:
    void SetUp() override {
        AuxPidTest::SetUp();
        gEvents.clear();
        gProgress.clear();
        gProgressCalls = 0;
        gCancelAt = -1;
        api_.SetCallback(ObdiiEventCallbacks::kNotifyLogging, &OnLogging);
        api_.SetCallback(ObdiiEventCallbacks::kReportProgress, &OnProgress);
    }
    // The shell's loop: step, engine step, until the download is done or the deadline passed.
    void RunImport() {
        const auto start = std::chrono::steady_clock::now();
        while (!api_.IsAuxDataImportDone() &&
               std::chrono::steady_clock::now() - start < testwait::kDeadline) {
            ASSERT_EQ(kObdiiSuccess, api_.AuxDataImportStep(&user_));
            api_.ObdiiWorker();
        }
    }

    int user_ = 0;
};

TEST_F(RavkoImportTest, DownloadReportsEachFrame) {
    LogCapture log(7);
    ASSERT_EQ(kObdiiSuccess, api_.StartAuxDataImport(Pty(), "RAVKO", &user_));
    sim::LineSettings seen;
    ASSERT_TRUE(far_.GetLineSettings(&seen));
    EXPECT_EQ(150000u, seen.baud);
    EXPECT_EQ('E', seen.parity);
    EXPECT_FALSE(api_.IsAuxDataImportDone());
    EXPECT_EQ(0u, Context()->GetAuxInputCount());  // the import device is no live input

    // Readings written vacuum first; they are reported in the table's order (100, 200, 1001).
    const Bytes stream = Join({{0x11, 0xAA, 0x55, 0xAA, 0x55, 0xFF, 0x05},
                               RavkoFrame({{3, 0, 100}, {0, 0, 0}}),
                               RavkoFrame({{3, 0, 200}, {0, 0, 255}}),
                               RavkoFrame({{3, 0, 300}, {0, 0, 255}}),
                               {0xFF}});
    ASSERT_TRUE(far_.Write(stream.data(), stream.size()));
    RunImport();
    ASSERT_TRUE(api_.IsAuxDataImportDone());

    EXPECT_EQ(1u, log.Count("Throwing out byte"));
    EXPECT_TRUE(log.Has("RAVKO (Fast Download [0xAA 1]): Throwing out byte 0x11."));
    EXPECT_TRUE(log.Has("RAVKO (Fast Download): sensor count is 0x05."));
    const ObdiiAuxInputRavko* device = static_cast<ObdiiAuxInputRavko*>(Context()->GetDataImport());
    EXPECT_EQ(5u, device->GetSensorCount());

    ASSERT_EQ(15u, gEvents.size());
    for (uint32_t f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        const Event* e = &gEvents[f * 5];
        EXPECT_EQ(ObdiiEventCallbacks::kLoggingFrameStart, e[0].flags);
        EXPECT_EQ(0u, e[0].priority);
        const char* ids[3] = {"AUX.RAVKO.LAMBDA_0", "AUX.RAVKO.GAS_AFR_0", "AUX.RAVKO.VAC"};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(ObdiiEventCallbacks::kLoggingPidValue, e[1 + k].flags);
            EXPECT_EQ(ids[k], e[1 + k].id);
            EXPECT_EQ(f * 100, e[1 + k].stamp);
        }
        EXPECT_NEAR(29.93 - (f + 1) * 100 * 0.08779631255487269, e[3].english, 1e-9);
        EXPECT_EQ(ObdiiEventCallbacks::kLoggingFrameEnd, e[4].flags);
        EXPECT_EQ(0u, e[4].priority);
    }
    EXPECT_NEAR(0.68, gEvents[1].english, 1e-12);  // lambda of reading 0

    // Slot 8 at the start and at every step, always -1.0 with the caller's user data.
    ASSERT_GE(gProgress.size(), 2u);
    for (const auto& p : gProgress) {
        EXPECT_EQ(-1.0, p.first);
        EXPECT_EQ(&user_, p.second);
    }
    EXPECT_EQ(kObdiiSuccess, api_.EndAuxDataImport());
    EXPECT_EQ(nullptr, Context()->GetDataImport());
    EXPECT_EQ(kObdiiNotInitialized, api_.AuxDataImportStep(&user_));
}

// A 0xFF inside the header is the header's own; after it the download runs until a 0xFF at a
// frame boundary, and a frame after that is not reported.
TEST_F(RavkoImportTest, OnlyAFrameBoundary0xFFEnds) {
    ASSERT_EQ(kObdiiSuccess, api_.StartAuxDataImport(Pty(), "RAVKO", &user_));
    const Bytes header = {0xAA, 0x55, 0xAA, 0x55, 0xFF, 0x01};
    ASSERT_TRUE(far_.Write(header.data(), header.size()));
    for (int i = 0; i < 5; ++i) ASSERT_EQ(kObdiiSuccess, api_.AuxDataImportStep(&user_));
    EXPECT_FALSE(api_.IsAuxDataImportDone());
    const Bytes rest = Join({RavkoFrame({{20, 0, 1023}}), {0xFF}, RavkoFrame({{20, 0, 5}})});
    ASSERT_TRUE(far_.Write(rest.data(), rest.size()));
    RunImport();
    ASSERT_TRUE(api_.IsAuxDataImportDone());
    ASSERT_EQ(3u, gEvents.size());
    EXPECT_EQ("AUX.RAVKO.DC", gEvents[1].id);
    EXPECT_NEAR(100.0, gEvents[1].english, 1e-9);
}

TEST_F(RavkoImportTest, ProgressAnswering0Cancels) {
    // At the start: nothing downloads.
    gCancelAt = 0;
    EXPECT_EQ(kObdiiCancelled, api_.StartAuxDataImport(Pty(), "RAVKO", &user_));
    EXPECT_TRUE(api_.IsAuxDataImportDone());
    EXPECT_EQ(kObdiiSuccess, api_.EndAuxDataImport());
    // At a step.
    gProgressCalls = 0;
    gCancelAt = 2;
    ASSERT_EQ(kObdiiSuccess, api_.StartAuxDataImport(Pty(), "RAVKO", &user_));
    EXPECT_EQ(kObdiiSuccess, api_.AuxDataImportStep(&user_));
    EXPECT_FALSE(api_.IsAuxDataImportDone());
    EXPECT_EQ(kObdiiCancelled, api_.AuxDataImportStep(&user_));
    EXPECT_TRUE(api_.IsAuxDataImportDone());
    EXPECT_EQ(kObdiiSuccess, api_.EndAuxDataImport());
    EXPECT_TRUE(gEvents.empty());
}

}  // namespace
