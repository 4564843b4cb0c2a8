#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/core/global_accessors.h"
#include "app/core/obdii_events.h"
#include "logging/core/log_file_manager.h"
#include "storage/log_file_api.h"
#include "tests/app/core/app_core_fixture.h"

namespace {

// The worker marks the log while it records and a save clears the flag on the GUI thread:
// every change of the flag reaches the frame as exactly one notification.
TEST(LogFileManagerThreadsTest, EachChangeFromTheWorkerPostsOneNotification) {
    apptest::StartToolkit();
    apptest::EventRecorder frame;
    SetMainFrame(&frame);
    {
        LogFileManager manager;
        LogFile& log = manager.GetLogFile();
        constexpr int kRounds = 300;
        std::atomic<int> round{0};
        std::atomic<int> changes{0};
        std::thread worker([&] {
            for (int i = 0; i < kRounds; ++i) {
                // Wait until the GUI thread has cleared the flag of the previous round.
                while (round.load() != i) std::this_thread::yield();
                const bool was = manager.IsModified();
                log.BeginFrame(1000 + i);  // marks modified: a change from clear
                log.AddPidValue(ObdiiPidValue());
                log.EndFrame();
                if (!was) ++changes;
                round.store(i + 1000000);
            }
        });
        for (int i = 0; i < kRounds; ++i) {
            while (round.load() != i + 1000000) {
                (void)manager.IsModified();
                (void)manager.GetFileName();
                (void)manager.IsUntitled();
            }
            manager.SetModified(false);
            ++changes;
            round.store(i + 1);
        }
        worker.join();
        EXPECT_EQ(static_cast<uint32_t>(kRounds), log.GetFrameCount());
        frame.Drain();
        int notifications = 0;
        for (const auto& event : frame.Events())
            notifications += event->GetEventType() == EVT_CONFIGURATION_MODIFIED;
        EXPECT_EQ(2 * kRounds, changes.load());
        EXPECT_EQ(changes.load(), notifications);
    }
    SetMainFrame(nullptr);
    LogFileApiClear();
}

}  // namespace
