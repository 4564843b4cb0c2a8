// The outlook bar's arithmetic without its window: the cell of every item in scrolled
// (logical) coordinates, the scroll rates and virtual size, which item a point falls on, and
// the hover and press state that decides which item's command a release sends and whose help
// text shows.
#ifndef ORV_APP_CORE_OUTLOOK_BAR_LAYOUT_H
#define ORV_APP_CORE_OUTLOOK_BAR_LAYOUT_H

#include "app/core/status_bar_layout.h"

// What the cells depend on: the default GUI font's character height, the client size, half
// the widest label's width (0 without items) and the orientation.
struct OutlookBarMetrics {
    int textHeight = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    int halfMaxLabelWidth = 0;
    bool horizontal = false;
};

struct OutlookBarScrolling {
    int rateX = 0;
    int rateY = 0;
    int virtualWidth = 0;
    int virtualHeight = 0;
};

constexpr int kOutlookBarCellWidth = 36;

// Cells are 36 wide and textHeight + 41 high. Vertical: centred in the client width, one
// under the other 5 apart from y 5. Horizontal: centred in the client height, x = L(i+1) + 36i
// with L the half widest label. Every halving drops the fraction.
LayoutRect OutlookBarItemRect(const OutlookBarMetrics& metrics, int index);
OutlookBarScrolling OutlookBarScrollingFor(const OutlookBarMetrics& metrics, int itemCount);
// Whether the cell holds the point, right and bottom edges excluded.
bool OutlookBarCellContains(const LayoutRect& cell, int x, int y);
// The first (or, with last, the last) item whose cell holds the logical point; -1 for none.
int OutlookBarHitTest(const OutlookBarMetrics& metrics, int itemCount, int x, int y, bool last);

// The hovered and pressed items (-1 for none) as the mouse moves, presses and releases.
class OutlookBarPointer {
public:
    // The item under the pointer (the last whose cell holds it).
    void Motion(int hitLast) { hovered_ = hitLast; }
    void Leave() { hovered_ = -1; }
    // The item pressed, unless one is already pressed (the first whose cell holds it).
    void LeftDown(int hitFirst) {
        if (pressed_ < 0) pressed_ = hitFirst;
    }
    // The item whose command the release sends: the pressed one when its cell holds the
    // release point, else -1. Either way nothing is pressed afterwards.
    int LeftUp(bool pressedCellHoldsPoint) {
        const int item = pressedCellHoldsPoint ? pressed_ : -1;
        pressed_ = -1;
        return item;
    }
    void CaptureLost() { pressed_ = -1; }
    // The item whose help text shows: the pressed one, else the hovered one, else -1.
    int HelpItem() const { return pressed_ >= 0 ? pressed_ : hovered_; }
    int Hovered() const { return hovered_; }
    int Pressed() const { return pressed_; }

private:
    int hovered_ = -1;
    int pressed_ = -1;
};

#endif
