// The main window's place and size on the screen: what a look at the display shows of it, and
// the rules that bring it back where the settings put it once the window manager has shown it.
// The toolkit's own figures lag behind the window manager while it frames a new window (and
// are wrong while the manager has not yet told the size of its frame), so these rules work on
// what the display itself says.
#ifndef ORV_APP_CORE_FRAME_PLACEMENT_H
#define ORV_APP_CORE_FRAME_PLACEMENT_H

#include <cstdint>
#include <iosfwd>

struct ScreenRect {
    ScreenRect() = default;
    ScreenRect(int32_t x, int32_t y, int32_t width, int32_t height)
        : X(x), Y(y), Width(width), Height(height) {}
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};
bool operator==(const ScreenRect& a, const ScreenRect& b);
bool operator!=(const ScreenRect& a, const ScreenRect& b);
// "x,y widthxheight".
std::ostream& operator<<(std::ostream& out, const ScreenRect& r);

// The width of the window manager's frame on each side of the window.
struct FrameExtents {
    int32_t Left = 0;
    int32_t Right = 0;
    int32_t Top = 0;
    int32_t Bottom = 0;
};

// The window with its frame, from the window's own area.
ScreenRect FrameRectAround(const ScreenRect& inside, const FrameExtents& extents);
// The window's own area that gives the frame: at least one pixel each way.
ScreenRect InsideRectFor(const ScreenRect& frame, const FrameExtents& extents);

// One look at the display.
struct FrameSighting {
    // Shown and taken by the window manager, the size of its frame known (with no manager
    // running: shown); Frame and Extents hold only then.
    bool Placed = false;
    // No window manager runs: nothing will move or maximise the window.
    bool Unmanaged = false;
    bool Maximized = false;
    // Maximised, full screen, iconised or shaded: the place is not the one to keep.
    bool Special = false;
    ScreenRect Frame;
    FrameExtents Extents;
};

enum class SettleAction {
    kWait,   // look again later
    kPlace,  // ask for the frame to cover the wanted rectangle, then look again later
    kDone,   // the window is where it should be, or the bound has passed
};

// Brings a newly shown window where the settings put it: a window manager may place a new
// window by its own rules, or frame it after the toolkit gave it its size. Each look at the
// display gives the next step. Every new place the manager gives the window that is not the
// wanted one gets one request, up to kMaxRequests; after kBoundMs the window stays where the
// manager keeps it.
class PlacementSettler {
public:
    static constexpr int64_t kBoundMs = 3000;
    static constexpr int kMaxRequests = 3;

    // The frame is to cover `wanted`, or (maximized) the window is to be maximised.
    void Start(bool maximized, const ScreenRect& wanted, int64_t nowMs);
    // Nothing to bring anywhere: the next step is kDone.
    void Stop() { active_ = false; }
    SettleAction Next(const FrameSighting& sighting, int64_t nowMs);
    // Between Start and the kDone step.
    bool Settling() const { return active_; }
    bool WantsMaximized() const { return maximized_; }
    const ScreenRect& Wanted() const { return wanted_; }

private:
    bool active_ = false;
    bool maximized_ = false;
    ScreenRect wanted_;
    int64_t startMs_ = 0;
    int requests_ = 0;
    ScreenRect requestedFrom_;  // where the frame was at the last request
};

// The normal place and size to keep for the window: the settled place while the window is
// still being brought there (it has not been where the user could move it), else the last
// place seen on the display in the normal state, else (never seen there) the toolkit's own.
ScreenRect PlacementToSave(const PlacementSettler& settler, bool seen, const ScreenRect& lastSeen,
                           const ScreenRect& toolkit);

#endif  // ORV_APP_CORE_FRAME_PLACEMENT_H
