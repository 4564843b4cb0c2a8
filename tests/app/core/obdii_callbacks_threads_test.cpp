/*
 * Runs worker-side callbacks, status scopes and message printers on plain std::thread workers
 * while the test body plays the GUI thread. The workers queue events or console lines; the test
 * drains or flushes them, hands back an answer or a cancel where one is needed, and joins the
 * workers. Results and phases cross between the threads in atomics, so a test can see whether a
 * worker is still blocked. The main frame and the console queue are shared by the whole process,
 * which is why the fixture clears both after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <wx/thread.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_callbacks.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/status_scope.h"
#include "tests/app/core/app_core_fixture.h"

namespace {

using apptest::WaitUntil;

class CallbackThreadsTest : public ::testing::Test {
protected:
    void SetUp() override { apptest::StartToolkit(); }
    void TearDown() override {
        SetMainFrame(nullptr);
        apptest::DiscardConsoleMessages();
    }
};

// The GUI side of the device choice: takes the request out of the frame's queue.
const ChoiceRequestEvent* TakeRequest(apptest::EventRecorder& frame) {
    if (!WaitUntil([&frame] { return frame.HasPending(); })) return nullptr;
    frame.Drain();
    // Exactly one event is accepted, so a stray second one fails the caller too. The pointer
    // returned belongs to the recorder's list and must not be used after the frame is gone.
    if (frame.Events().size() != 1) return nullptr;
    return dynamic_cast<const ChoiceRequestEvent*>(frame.Events()[0].get());
}

TEST_F(CallbackThreadsTest, TheDeviceChoiceReturnsTheIndexChosenOnTheGuiSide) {
    apptest::EventRecorder frame;
    SetMainFrame(&frame);
    // -100 is neither an index nor the -1 of a cancel, so reading it back shows that the worker
    // has not returned yet.
    std::atomic<int32_t> result{-100};
    std::thread worker([&result] {
        const BaseString message = "Select a device", caption = "Devices";
        StringArray choices;
        for (const char* name : {"First", "Second", "Third"}) choices.Add(name);
        result = OnObdiiChoiceRequest(&message, &caption, &choices);
    });
    const ChoiceRequestEvent* request = TakeRequest(frame);
    ASSERT_NE(nullptr, request);
    EXPECT_STREQ("Select a device", request->GetMessage().c_str());
    EXPECT_STREQ("Devices", request->GetCaption().c_str());
    ASSERT_EQ(3u, request->GetChoices().Count());
    EXPECT_STREQ("Third", request->GetChoices().Item(2)->c_str());
    // A wake-up without an answer: the worker holds the mutex until it waits, so once it is
    // ours the worker is waiting, and this signal reaches it.
    {
        wxMutexLocker locker(*request->GetMutex());
        request->GetCondition()->Signal();
    }
    // A worker that took the wake-up for the answer would come back with 0 now; give it the
    // chance before answering.
    for (int i = 0; i < 50 && result.load() == -100; ++i) wxMilliSleep(1);
    EXPECT_EQ(-100, result.load());
    AnswerChoiceRequest(*request, 2);
    worker.join();
    EXPECT_EQ(2, result.load());
}

TEST_F(CallbackThreadsTest, ACancelledDeviceChoiceAndOneWithoutAFrameGiveMinusOne) {
    apptest::EventRecorder frame;
    SetMainFrame(&frame);
    std::atomic<int32_t> result{-100};
    // Null for all three arguments is allowed: the request still arrives, with an empty choice
    // list.
    std::thread worker([&result] { result = OnObdiiChoiceRequest(nullptr, nullptr, nullptr); });
    const ChoiceRequestEvent* request = TakeRequest(frame);
    ASSERT_NE(nullptr, request);
    EXPECT_EQ(0u, request->GetChoices().Count());
    AnswerChoiceRequest(*request, -1);
    worker.join();
    EXPECT_EQ(-1, result.load());

    // With no frame nobody could answer, so the call must return by itself; if it waited, the join
    // below would hang.
    SetMainFrame(nullptr);
    std::thread alone([&result] { result = OnObdiiChoiceRequest(nullptr, nullptr, nullptr); });
    alone.join();
    EXPECT_EQ(-1, result.load());
}

TEST_F(CallbackThreadsTest, AScopeOnAnotherThreadIsQueuedAndReadsItsCancel) {
    apptest::StatusRouter frame;
    // Phase 1 says the scope is open, 2 or 3 that the cancel was seen with Cancelled set or not,
    // and 4 lets the worker leave its scope.
    std::atomic<int> phase{0};
    std::thread worker([&phase] {
        StatusScope scope("Reading trouble codes", true);
        phase = 1;
        while (!scope.IsCancelled()) std::this_thread::yield();
        scope.Update();
        phase = scope.Cancelled ? 2 : 3;
        while (phase.load() != 4) std::this_thread::yield();
    });
    ASSERT_TRUE(WaitUntil([&phase] { return phase.load() == 1; }));
    EXPECT_EQ(0u, frame.list.Count());  // queued, not yet handled
    frame.Drain();
    ASSERT_EQ(1u, frame.list.Count());
    EXPECT_TRUE(frame.list.CancelDisplayed());
    ASSERT_TRUE(WaitUntil([&phase] { return phase.load() >= 2; }));
    EXPECT_EQ(2, phase.load());
    // The worker is held until here so that its scope outlives the checks above. Leaving the scope
    // queues one more change for the list, hence the second Drain after the join.
    phase = 4;
    worker.join();
    frame.Drain();
    EXPECT_EQ(0u, frame.list.Count());
    EXPECT_FALSE(frame.list.IsBusy());
}

TEST_F(CallbackThreadsTest, LinesFromTwoThreadsReachTheConsoleInTheirOrder) {
    apptest::DiscardConsoleMessages();
    apptest::MessageRecorder techLog;
    constexpr int kLines = 200;
    std::thread infos([] {
        for (int i = 0; i < kLines; ++i) {
            PrintInfoMessage("info %d", i);
            PrintDebugMessage("info debug %d", i);
        }
    });
    std::thread errors([] {
        for (int i = 0; i < kLines; ++i) {
            PrintErrorMessage("error %d", i);
            PrintDebugMessage("error debug %d", i);
        }
    });
    // Flushes while the printers run; a printer waits for a flush that holds the queue.
    apptest::ConsoleRecorder console;
    std::atomic<bool> done{false};
    // A third thread does the joining so that this one stays free to flush while both printers
    // run.
    std::thread joiner([&] {
        infos.join();
        errors.join();
        done = true;
    });
    while (!done.load()) FlushConsoleMessages();
    joiner.join();
    // Picks up lines queued after the loop's last flush began.
    FlushConsoleMessages();

    int nextInfo = 0, nextError = 0;
    for (const auto& line : console.lines) {
        const std::string text = apptest::StripStamp(line.text);
        EXPECT_FALSE(line.trace || line.debug) << text;
        if (line.info) {
            EXPECT_EQ("info " + std::to_string(nextInfo++), text);
        } else {
            ASSERT_TRUE(line.error) << text;
            EXPECT_EQ("error " + std::to_string(nextError++), text);
        }
    }
    EXPECT_EQ(kLines, nextInfo);
    EXPECT_EQ(kLines, nextError);
    EXPECT_TRUE(console.frozenDuringAppend);
    EXPECT_EQ(console.freezes, console.thaws);
    // Two threads print two lines in each pass, 4 * 200 = 800. The log gets the debug lines too,
    // which the console must not show.
    EXPECT_EQ(4u * kLines, techLog.Lines().size());
}

}  // namespace
