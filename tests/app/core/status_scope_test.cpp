/*
 * Follows operation statuses from a StatusScope through the router's list to the values a dialog
 * would show. The StatusViewTest cases call StatusViewOf directly with a chosen status and time.
 * The StatusScopeTest cases put up a StatusRouter, begin and end scopes or hand it events, and
 * read the result from its list, its busy counters and its record of shown texts. The router is
 * declared before the scopes, so that it still exists when their destructors end the statuses.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/global_accessors.h"
#include "app/core/obdii_messages.h"
#include "app/core/status_scope.h"
#include "tests/app/core/app_core_fixture.h"

namespace {

using apptest::Utf8;

// One status and the view expected of it. The expected times are texts as the dialog shows them,
// and elapsedMs is added to a fixed start time.
struct ViewCase {
    const char* name;
    bool progress;
    int32_t range, position;
    bool cancelAllowed, cancelled;
    int64_t elapsedMs;
    int gaugeValue;
    const char* elapsed;
    const char* estimated;
    const char* remaining;
    bool cancelEnabled;
};

TEST(StatusViewTest, TheDialogArithmeticOfOneStatus) {
    // The gauge is 10000 * position / range and the estimate is elapsed * range / position, so 7 s
    // at 1 of 4 gives 2500, 28 s in all and 21 s remaining. A zero range or position leaves gauge
    // and estimates at zero. Past the end nothing is clamped: 200 of 100 after 10 s gives 20000, 5
    // s in all and -5 s remaining.
    const std::vector<ViewCase> cases = {
        {"half way after 10 s", true, 100, 50, false, false, 10000, 5000, "00:00:10", "00:00:20",
         "00:00:10", false},
        {"a quarter after 7 s", true, 4, 1, true, false, 7000, 2500, "00:00:07", "00:00:28",
         "00:00:21", true},
        {"range 0", true, 0, 5, true, true, 3000, 0, "00:00:03", "00:00:00", "00:00:00", false},
        {"position 0", true, 10, 0, false, false, 3000, 0, "00:00:03", "00:00:00", "00:00:00",
         false},
        {"progress off", false, 100, 50, true, false, 61000, 0, "00:01:01", "00:00:00", "00:00:00",
         true},
        {"a hundred hours", true, 100, 1, false, false, 3600000, 100, "01:00:00", "100:00:00",
         "99:00:00", false},
        {"past the end", true, 100, 200, false, false, 10000, 20000, "00:00:10", "00:00:05",
         "-00:00:05", false},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        StatusInfo status;
        status.ProgressShown = c.progress;
        status.Range = c.range;
        status.Position = c.position;
        status.CancelAllowed = c.cancelAllowed;
        status.Cancelled = c.cancelled;
        status.StartTime = 1700000000000;
        const StatusView view = StatusViewOf(status, status.StartTime + c.elapsedMs);
        EXPECT_EQ(c.progress, view.GaugeShown);
        EXPECT_EQ(10000, view.GaugeRange);
        EXPECT_EQ(c.gaugeValue, view.GaugeValue);
        EXPECT_EQ(c.elapsed, Utf8(view.ElapsedText));
        EXPECT_EQ(c.estimated, Utf8(view.EstimatedText));
        EXPECT_EQ(c.remaining, Utf8(view.RemainingText));
        EXPECT_EQ(c.cancelEnabled, view.CancelEnabled);
        // The button row follows CancelAllowed alone: a cancelled status keeps its row and just
        // has the button disabled.
        EXPECT_EQ(c.cancelAllowed, view.ButtonRowShown);
    }
}

TEST(StatusViewTest, AmpersandsAreDoubledAndTheRowsFollowTheFlags) {
    StatusInfo status;
    status.Text = "Save & Exit && more";
    // An ampersand in a label text marks the next character as a mnemonic, so each one is doubled
    // to be shown. The pair in the text becomes four.
    status.ShowEstimated = status.ShowRemaining = true;
    StatusView view = StatusViewOf(status, 0);
    EXPECT_EQ("Save && Exit &&&& more", Utf8(view.Description));
    EXPECT_TRUE(view.TimeBlockShown);
    // The estimated and remaining rows need their own flag and ProgressShown, while the block
    // around them needs just one of the flags. So here the block is shown with no row in it.
    EXPECT_FALSE(view.ElapsedRowShown || view.EstimatedRowShown || view.RemainingRowShown);
    status.ProgressShown = true;
    view = StatusViewOf(status, 0);
    EXPECT_TRUE(view.EstimatedRowShown && view.RemainingRowShown);
    EXPECT_FALSE(view.ElapsedRowShown);
    status.ShowEstimated = status.ShowRemaining = false;
    // Progress is still on here, so it is the cleared flags that hide the block.
    EXPECT_FALSE(StatusViewOf(status, 0).TimeBlockShown);
}

using apptest::StatusRouter;

// Starts the toolkit for the scopes and drops the console messages they printed, so that none is
// left for a later test.
class StatusScopeTest : public ::testing::Test {
protected:
    void SetUp() override { apptest::StartToolkit(); }
    void TearDown() override { apptest::DiscardConsoleMessages(); }
};

TEST_F(StatusScopeTest, AScopeOnTheGuiThreadIsShownAndEndedBeforeItsCallsReturn) {
    StatusRouter frame;
    apptest::MessageRecorder messages;
    {
        // On this thread the begin is handled inside the constructor, so the list can be checked
        // on the next line without running an event loop.
        StatusScope scope("Connecting", true);
        EXPECT_EQ(1u, frame.list.Count());
        EXPECT_TRUE(frame.list.IsBusy());
        EXPECT_TRUE(frame.list.Displayed().Active);
        EXPECT_EQ(scope.Id, frame.list.Displayed().Id);
        scope.SetText("Connecting");  // unchanged: no debug line
        scope.SetText("Reading VIN");
        scope.SetProgress(3, 10);
        EXPECT_EQ(3, frame.list.GetStatus(scope).Position);
        EXPECT_EQ(10, frame.list.GetStatus(scope).Range);
        // With one argument SetProgress moves the position and keeps the range of 10, and Step
        // adds one to reach 5.
        scope.SetProgress(4);
        scope.Step();
        EXPECT_EQ(5, frame.list.GetStatus(scope).Position);
        EXPECT_EQ(10, frame.list.GetStatus(scope).Range);
        // Setting a position does not by itself show the progress; that takes ShowProgress.
        EXPECT_FALSE(frame.list.GetStatus(scope).ProgressShown);
        scope.ShowProgress();
        EXPECT_TRUE(frame.list.GetStatus(scope).ProgressShown);
    }
    EXPECT_EQ(0u, frame.list.Count());
    EXPECT_FALSE(frame.list.IsBusy());
    EXPECT_EQ(1, frame.busyEntered);
    EXPECT_EQ(1, frame.busyLeft);
    // The begin prints an info line and a changed text prints a debug line with a prefix. The
    // unchanged text, the progress calls and the end print nothing.
    const std::vector<std::pair<ObdiiMessageKind, std::string>> lines = {
        {ObdiiMessageKind::kInfo, "Connecting"},
        {ObdiiMessageKind::kDebug, "STATUS: Reading VIN"},
    };
    EXPECT_EQ(lines, messages.Lines());
}

TEST_F(StatusScopeTest, ScopesBegunInOneSecondStayTwoStatuses) {
    // A stopped clock gives both scopes the same StartTime, so the Id has to tell them apart.
    apptest::FixedLocalClock clock(1700000000000);
    StatusRouter frame;
    // Held by pointer so that the test can end the outer status by reset() while the router is
    // still there to be checked.
    auto outer = std::make_unique<StatusScope>("Connecting", true);
    {
        StatusScope inner("Reading VIN", true);
        EXPECT_EQ(outer->StartTime, inner.StartTime);
        EXPECT_NE(outer->Id, inner.Id);
        EXPECT_EQ(2u, frame.list.Count());
        EXPECT_EQ(inner.Id, frame.list.Top().Id);
        // Cancel pressed while the inner status is shown reaches only the inner operation.
        EXPECT_TRUE(frame.list.CancelDisplayed());
        EXPECT_TRUE(inner.IsCancelled());
        EXPECT_FALSE(outer->IsCancelled());
    }
    // The inner end leaves the outer status shown and the dialog busy.
    EXPECT_EQ(1u, frame.list.Count());
    EXPECT_TRUE(frame.list.IsBusy());
    EXPECT_EQ(outer->Id, frame.list.Displayed().Id);
    // The busy state is left when the last status ends, not at the end of an inner one.
    EXPECT_EQ(0, frame.busyLeft);
    outer->Update();
    EXPECT_FALSE(outer->Cancelled);
    outer.reset();
    EXPECT_FALSE(frame.list.IsBusy());
    // One entry each for the outer begin, the inner begin, the return to the outer status when the
    // inner ends, and the Update() call. The Cancel and the last end add none.
    EXPECT_EQ((std::vector<std::string>{"Connecting", "Reading VIN", "Connecting", "Connecting"}),
              frame.shown);
}

TEST_F(StatusScopeTest, ACancelStaysWithItsStatusAndALaterStatusOffersCancelAgain) {
    StatusRouter frame;
    StatusScope first("Detecting", true);
    StatusInfo sentBeforeTheCancel = first;  // a post that was under way when Cancel came
    EXPECT_TRUE(frame.list.CancelDisplayed());
    EXPECT_FALSE(StatusViewOf(frame.list.Displayed(), 0).CancelEnabled);
    // The stale post does not take the Cancel back.
    StatusEvent stale(sentBeforeTheCancel, true);
    // The copy still has Cancelled false and is handed in as a live status, not an end. The list
    // must keep its own Cancel rather than take over the older value.
    frame.ProcessEvent(stale);
    EXPECT_TRUE(first.IsCancelled());
    EXPECT_FALSE(StatusViewOf(frame.list.Displayed(), 0).CancelEnabled);
    first.SetProgress(10, 100);
    // After a post the scope's own copy carries the Cancel too, not just the entry in the list.
    EXPECT_TRUE(first.Cancelled);
    EXPECT_FALSE(StatusViewOf(frame.list.Displayed(), 0).CancelEnabled);
    {
        StatusScope second("Reading codes", true);
        EXPECT_TRUE(StatusViewOf(frame.list.Displayed(), 0).CancelEnabled);
        EXPECT_FALSE(second.IsCancelled());
    }
    // Back on the first: still cancelled, Cancel still off.
    EXPECT_EQ(first.Id, frame.list.Displayed().Id);
    EXPECT_FALSE(StatusViewOf(frame.list.Displayed(), 0).CancelEnabled);
}

TEST_F(StatusScopeTest, ACancelForAStatusThatAllowsNoneCancelsNothing) {
    StatusRouter frame;
    StatusScope scope("Saving", false);
    EXPECT_FALSE(frame.list.CancelDisplayed());
    EXPECT_FALSE(scope.IsCancelled());
    scope.Update();
    EXPECT_FALSE(scope.Cancelled);
}

TEST_F(StatusScopeTest, AnEndForAnUnknownStatusShowsTheTopAgain) {
    StatusRouter frame;
    StatusScope scope("Working", false);
    StatusInfo stranger;
    // An Id that the list does not hold, since the working scope's is the only one in it.
    stranger.Id = scope.Id + 1000;
    StatusEvent end(stranger, false);
    frame.ProcessEvent(end);
    EXPECT_EQ(1u, frame.list.Count());
    // The unknown end removes nothing but still shows the top status again, hence the second
    // entry.
    EXPECT_EQ((std::vector<std::string>{"Working", "Working"}), frame.shown);
    EXPECT_FALSE(IsStatusCancelled(stranger));
    // Looking up an unknown status gives back one with Id 0.
    EXPECT_EQ(0u, frame.list.GetStatus(stranger).Id);
}

TEST_F(StatusScopeTest, WithoutAMainFrameAScopeOnlyPrints) {
    apptest::MessageRecorder messages;
    {
        StatusScope scope("Alone", true);
        scope.SetText("Still alone");
        // With no router there is no list that could hold a Cancel, so the answer is no.
        EXPECT_FALSE(scope.IsCancelled());
    }
    EXPECT_EQ(2u, messages.Lines().size());
}

}  // namespace
