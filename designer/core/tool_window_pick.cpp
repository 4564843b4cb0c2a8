/*
 * Holds one pick as two flags and untruncated coordinates; the truncation happens only when Finish
 * hands the point out. Begin has to come before each pick, since nothing else clears the flags of
 * the last one. The status window's place is worked out separately, from its arguments alone.
 */
#include "designer/core/tool_window_pick.h"

#include <cmath>

double TruncatePickedCoordinate(double value) {
    if (!std::isfinite(value)) return value;
    // Divided rather than multiplied by 0.001, so that the result is the double nearest to
    // the three-decimal number and prints as such.
    return std::trunc(value * 1000.0) / 1000.0;
}

void PointPick::Begin(const PickHiddenWindows& shownBefore) {
    cancelled_ = false;
    picked_ = false;
    shownBefore_ = shownBefore;
}

void PointPick::Pick(const ZandelPoint& canvasPoint, int clientX, int clientY) {
    canvasPoint_ = canvasPoint;
    clientX_ = clientX;
    clientY_ = clientY;
    picked_ = true;
}

bool PointPick::Finish(ZandelPoint* point) const {
    if (cancelled_ || !picked_) return false;
    point->x = TruncatePickedCoordinate(canvasPoint_.x);
    point->y = TruncatePickedCoordinate(canvasPoint_.y);
    return true;
}

DesignerPlace FloatingStatusPosition(int displayWidth, int displayHeight, int frameWidth,
                                     int frameHeight, int pointerX, int pointerY) {
    DesignerPlace p;
    // On a 1920 x 1080 display with a 400 x 300 frame, a pointer at (100, 100) gives x = 1440 -
    // 200 = 1240 and y = 270 - 150 = 120.
    p.x = pointerX < displayWidth / 2 ? displayWidth * 75 / 100 - frameWidth / 2
                                      : displayWidth * 25 / 100 - frameWidth / 2;
    p.y = pointerY < displayHeight / 2 ? displayHeight * 25 / 100 - frameHeight / 2
                                       : displayHeight * 75 / 100 - frameHeight / 2;
    return p;
}
