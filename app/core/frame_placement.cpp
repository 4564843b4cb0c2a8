/*
 * Converts between a window's own area and its framed rectangle, and decides step by step how a
 * new window reaches its wanted place. Start arms the settler, each Next call turns one sighting
 * into wait, place or done, and PlacementToSave reads the same state. Nothing here moves a window;
 * the caller carries out kPlace.
 */
#include "app/core/frame_placement.h"

#include <algorithm>
#include <ostream>

bool operator==(const ScreenRect& a, const ScreenRect& b) {
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

bool operator!=(const ScreenRect& a, const ScreenRect& b) { return !(a == b); }

std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
    return out << r.X << "," << r.Y << " " << r.Width << "x" << r.Height;
}

ScreenRect FrameRectAround(const ScreenRect& inside, const FrameExtents& extents) {
    return ScreenRect(inside.X - extents.Left, inside.Y - extents.Top,
                      inside.Width + extents.Left + extents.Right,
                      inside.Height + extents.Top + extents.Bottom);
}

ScreenRect InsideRectFor(const ScreenRect& frame, const FrameExtents& extents) {
    // A frame 100 wide with extents of 4 and 4 leaves 92. Extents that use up the whole frame give
    // 1 instead of zero or less, and FrameRectAround then no longer returns the original frame.
    return ScreenRect(frame.X + extents.Left, frame.Y + extents.Top,
                      std::max<int32_t>(1, frame.Width - extents.Left - extents.Right),
                      std::max<int32_t>(1, frame.Height - extents.Top - extents.Bottom));
}

void PlacementSettler::Start(bool maximized, const ScreenRect& wanted, int64_t nowMs) {
    active_ = true;
    maximized_ = maximized;
    wanted_ = wanted;
    startMs_ = nowMs;
    requests_ = 0;
    requestedFrom_ = ScreenRect();
}

SettleAction PlacementSettler::Next(const FrameSighting& sighting, int64_t nowMs) {
    if (!active_) return SettleAction::kDone;
    const bool there =
        sighting.Placed &&
        (maximized_ ? sighting.Maximized : !sighting.Special && sighting.Frame == wanted_);
    // Without a window manager nothing maximises the window.
    const bool never = sighting.Placed && maximized_ && sighting.Unmanaged;
    if (there || never || nowMs - startMs_ >= kBoundMs) {
        active_ = false;
        return SettleAction::kDone;
    }
    // Only a normal window gets place requests; a wanted maximised state is just awaited until it
    // shows or time runs out.
    if (!sighting.Placed || maximized_ || sighting.Special) return SettleAction::kWait;
    // The manager has not yet answered the last request, or keeps the window elsewhere.
    if (requests_ >= kMaxRequests || (requests_ > 0 && sighting.Frame == requestedFrom_)) {
        return SettleAction::kWait;
    }
    ++requests_;
    // Keeps the place before the move, so the next request waits until the frame is seen
    // elsewhere.
    requestedFrom_ = sighting.Frame;
    return SettleAction::kPlace;
}

ScreenRect PlacementToSave(const PlacementSettler& settler, bool seen, const ScreenRect& lastSeen,
                           const ScreenRect& toolkit) {
    if (settler.Settling() && !settler.WantsMaximized()) return settler.Wanted();
    return seen ? lastSeen : toolkit;
}
