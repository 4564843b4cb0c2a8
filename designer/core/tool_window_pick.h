// Point picking for the property editors: the state of one pick, the truncation of the picked
// point and where the floating status window goes while the pointer moves.
//
// The floating status window keeps one PointPick. PickPoint calls Begin with which of the
// object view, the properties window and the needle tester are shown, hides those three and
// runs its nested event loop until IsDone(); its handlers call Pick (left release, the point
// already converted to canvas units with ZandelDashboard::WindowToLogical and the canvas's
// client rectangle) or Cancel (Esc). It then shows again the windows of WindowsToShowAgain and
// returns Finish(&point).
#ifndef ORV_DESIGNER_CORE_TOOL_WINDOW_PICK_H
#define ORV_DESIGNER_CORE_TOOL_WINDOW_PICK_H

#include "designer/core/designer_pixels.h"
#include "vector/core/vector_lists.h"

// The coordinate truncated toward zero to three decimals: 12.3456 gives 12.345, -1.2345 gives
// -1.234. A value that is not finite comes back unchanged.
double TruncatePickedCoordinate(double value);

// The tool windows a pick hides, and so shows again.
struct PickHiddenWindows {
    bool objectView = false;
    bool properties = false;
    bool needleTester = false;
};

class PointPick {
public:
    // Starts a pick: clears the outcome and remembers which windows were shown.
    void Begin(const PickHiddenWindows& shownBefore);
    // The button release: the point in canvas units (it may lie outside 0..100 when the
    // release was outside the canvas) and in the canvas's client pixels.
    void Pick(const ZandelPoint& canvasPoint, int clientX, int clientY);
    // Esc.
    void Cancel() { cancelled_ = true; }
    bool IsDone() const { return cancelled_ || picked_; }
    // The windows to show again: only those that were shown when the pick began.
    const PickHiddenWindows& WindowsToShowAgain() const { return shownBefore_; }
    // True with the truncated point; false after Esc (Esc wins over a release in the same
    // loop turn), the point then untouched. Also false while the pick is not done.
    bool Finish(ZandelPoint* point) const;
    int PickedClientX() const { return clientX_; }
    int PickedClientY() const { return clientY_; }

private:
    bool cancelled_ = false;
    bool picked_ = false;
    ZandelPoint canvasPoint_{0.0, 0.0};
    int clientX_ = 0;
    int clientY_ = 0;
    PickHiddenWindows shownBefore_;
};

// Where the floating status window (outer size frameWidth x frameHeight) goes for the pointer
// at (pointerX, pointerY) on a display of displayWidth x displayHeight, in screen pixels: to
// the other half of the screen horizontally, centred at a quarter or three quarters of its
// width, and in the pointer's half vertically, centred at a quarter or three quarters of its
// height. Integer arithmetic; a top-level window is moved there in screen coordinates.
DesignerPlace FloatingStatusPosition(int displayWidth, int displayHeight, int frameWidth,
                                     int frameHeight, int pointerX, int pointerY);

#endif
