/*
 * Tests the conversion between a window's outer frame and its inside, and the settler that brings
 * a window to its wanted place. The tests play the window manager: they hand PlacementSettler
 * made-up sightings with a time and compare the action returned. After Start, Next answers wait or
 * place until the wanted state is seen or the bound is reached, then done. PlacementToSave reads
 * the settler's state to pick the rectangle stored at close. Time is passed in as a number, so
 * nothing sleeps.
 */
#include "app/core/frame_placement.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// GoogleTest finds this by argument-dependent lookup, so it stands in the global namespace beside
// SettleAction. Inside the unnamed namespace below it would not be found, and failures would not
// show these words.
void PrintTo(SettleAction action, std::ostream* out) {
    switch (action) {
        case SettleAction::kWait: *out << "wait"; return;
        case SettleAction::kPlace: *out << "place"; return;
        case SettleAction::kDone: *out << "done"; return;
    }
}

namespace {

// The frame of the test window manager: one pixel each side, a 20-pixel title, 5 below.
const FrameExtents kPlacementExtents{1, 1, 20, 5};
const ScreenRect kPlacementWanted(120, 90, 1000, 700);

FrameSighting PlacedAt(const ScreenRect& frame) {
    FrameSighting s;
    s.Placed = true;
    s.Frame = frame;
    s.Extents = kPlacementExtents;
    return s;
}

FrameSighting NotPlaced() { return FrameSighting(); }

FrameSighting MaximizedOnScreen() {
    FrameSighting s = PlacedAt(ScreenRect(0, 0, 1600, 1000));
    s.Maximized = true;
    s.Special = true;
    return s;
}

// Without a manager there is no frame, so the extents are cleared and the frame rectangle is also
// the inside.
FrameSighting UnmanagedAt(const ScreenRect& frame) {
    FrameSighting s = PlacedAt(frame);
    s.Unmanaged = true;
    s.Extents = FrameExtents();
    return s;
}

// The inside of the wanted frame is 120+1, 90+20, 1000-2 and 700-25. In the last check the width
// 1-2 and the height 10-25 would be negative and are raised to 1, so that rectangle cannot be
// converted back.
TEST(FramePlacementTest, FrameAndInsideFollowTheExtents) {
    const ScreenRect inside(121, 110, 998, 675);
    EXPECT_EQ(kPlacementWanted, FrameRectAround(inside, kPlacementExtents));
    EXPECT_EQ(inside, InsideRectFor(kPlacementWanted, kPlacementExtents));
    // No frame: the same rectangle both ways.
    EXPECT_EQ(inside, FrameRectAround(inside, FrameExtents()));
    EXPECT_EQ(inside, InsideRectFor(inside, FrameExtents()));
    // A frame rectangle smaller than the frame itself still leaves a window of one pixel.
    EXPECT_EQ(ScreenRect(11, 40, 1, 1),
              InsideRectFor(ScreenRect(10, 20, 1, 10), kPlacementExtents));
}

struct PlacementStep {
    FrameSighting sighting;
    int64_t atMs;
    SettleAction expected;
};

struct PlacementCase {
    const char* name;
    bool maximized;
    std::vector<PlacementStep> steps;
};

// A wrong place costs one request when it is first seen, and three is the limit for one start. In
// the row that uses all three, small, grown and clamped cost one each, the repeated grown costs
// none, and small at 80 ms gets wait because the requests are used up.
TEST(PlacementSettlerTest, EachLookAtTheDisplayGivesTheNextStep) {
    const int64_t bound = PlacementSettler::kBoundMs;
    const ScreenRect small(0, 0, 388, 50);
    // The wanted size taken as the inside and then framed: 1000+1+1 is 1002, and 700+20+5 is 725.
    const ScreenRect grown(120, 90, 1002, 725);
    const ScreenRect clamped(100, 90, 1000, 700);
    const std::vector<PlacementCase> cases = {
        {"there at the first look", false, {{PlacedAt(kPlacementWanted), 0, SettleAction::kDone}}},
        {"not yet taken by the manager, then there",
         false,
         {{NotPlaced(), 0, SettleAction::kWait},
          {NotPlaced(), 20, SettleAction::kWait},
          {PlacedAt(kPlacementWanted), 40, SettleAction::kDone}}},
        {"placed by the manager's own rules: one request until it answers",
         false,
         {{PlacedAt(small), 0, SettleAction::kPlace},
          {PlacedAt(small), 20, SettleAction::kWait},
          {PlacedAt(small), 40, SettleAction::kWait},
          {PlacedAt(kPlacementWanted), 60, SettleAction::kDone}}},
        {"framed around the size the toolkit gave before it knew the frame",
         false,
         {{PlacedAt(grown), 0, SettleAction::kPlace},
          {PlacedAt(kPlacementWanted), 20, SettleAction::kDone}}},
        {"each new wrong place is asked away once, three times at most",
         false,
         {{PlacedAt(small), 0, SettleAction::kPlace},
          {PlacedAt(grown), 20, SettleAction::kPlace},
          {PlacedAt(grown), 40, SettleAction::kWait},
          {PlacedAt(clamped), 60, SettleAction::kPlace},
          {PlacedAt(small), 80, SettleAction::kWait},
          {PlacedAt(kPlacementWanted), 100, SettleAction::kDone}}},
        {"a manager that keeps the window elsewhere has its way at the bound",
         false,
         {{PlacedAt(clamped), 0, SettleAction::kPlace},
          {PlacedAt(clamped), bound - 1, SettleAction::kWait},
          {PlacedAt(clamped), bound, SettleAction::kDone}}},
        {"never taken by the manager: done at the bound",
         false,
         {{NotPlaced(), 0, SettleAction::kWait}, {NotPlaced(), bound, SettleAction::kDone}}},
        {"maximised where the normal place is wanted: no request, and not there",
         false,
         {{MaximizedOnScreen(), 0, SettleAction::kWait},
          {PlacedAt(kPlacementWanted), 20, SettleAction::kDone}}},
        {"to be maximised: waits for the manager, never asks for a place",
         true,
         {{PlacedAt(small), 0, SettleAction::kWait},
          {PlacedAt(kPlacementWanted), 20, SettleAction::kWait},
          {MaximizedOnScreen(), 40, SettleAction::kDone}}},
        {"to be maximised with no manager running: done once shown",
         true,
         {{NotPlaced(), 0, SettleAction::kWait},
          {UnmanagedAt(kPlacementWanted), 20, SettleAction::kDone}}},
        {"with no manager running a wrong place is asked away as well",
         false,
         {{UnmanagedAt(small), 0, SettleAction::kPlace},
          {UnmanagedAt(kPlacementWanted), 20, SettleAction::kDone}}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlacementSettler settler;
        // The clock starts at 5000, so the bound has to be measured from Start and not from zero.
        settler.Start(c.maximized, kPlacementWanted, 5000);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // Checked before each Next, the one answering done included, so each row has to end
            // with kDone and have it nowhere earlier.
            EXPECT_TRUE(settler.Settling()) << "before step " << i;
            EXPECT_EQ(c.steps[i].expected,
                      settler.Next(c.steps[i].sighting, 5000 + c.steps[i].atMs))
                << "step " << i;
        }
        EXPECT_FALSE(settler.Settling());
        // Once done it stays done, wherever the window goes.
        EXPECT_EQ(SettleAction::kDone, settler.Next(PlacedAt(small), 5000));
    }
}

TEST(PlacementSettlerTest, AStartAnewForgetsTheRequestsAndTheBound) {
    PlacementSettler settler;
    // Four different places, because a repeated one would get wait without using up a request.
    const ScreenRect places[] = {ScreenRect(0, 0, 10, 10), ScreenRect(1, 0, 10, 10),
                                 ScreenRect(2, 0, 10, 10), ScreenRect(3, 0, 10, 10)};
    settler.Start(false, kPlacementWanted, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SettleAction::kPlace, settler.Next(PlacedAt(places[i]), i));
    EXPECT_EQ(SettleAction::kWait, settler.Next(PlacedAt(places[3]), 3));
    // The place that was just refused gets a request now, which shows that the count of three was
    // cleared.
    settler.Start(false, kPlacementWanted, 10000);
    EXPECT_EQ(SettleAction::kPlace, settler.Next(PlacedAt(places[3]), 10000));
    // This is bound - 1 after the second Start, so the answer is still wait; counted from the
    // first Start the bound would be long past.
    EXPECT_EQ(SettleAction::kWait,
              settler.Next(NotPlaced(), 10000 + PlacementSettler::kBoundMs - 1));
    settler.Stop();
    EXPECT_FALSE(settler.Settling());
    EXPECT_EQ(SettleAction::kDone, settler.Next(NotPlaced(), 10001));
}

TEST(PlacementSettlerTest, WhatTheCloseSaves) {
    const ScreenRect seen = ScreenRect(300, 200, 800, 600);
    const ScreenRect toolkit = ScreenRect(1, 20, 4, 26);
    PlacementSettler idle;
    EXPECT_EQ(seen, PlacementToSave(idle, true, seen, toolkit)) << "the last place seen";
    EXPECT_EQ(toolkit, PlacementToSave(idle, false, seen, toolkit)) << "never on the screen";
    PlacementSettler settling;
    settling.Start(false, kPlacementWanted, 0);
    EXPECT_EQ(kPlacementWanted, PlacementToSave(settling, true, seen, toolkit))
        << "still being brought back: the settings' place";
    // Started again while still settling, now to be maximised: the wanted place gives way to the
    // one last seen.
    settling.Start(true, kPlacementWanted, 0);
    EXPECT_EQ(seen, PlacementToSave(settling, true, seen, toolkit))
        << "to be maximised: the normal place stays the last seen";
}

}  // namespace
