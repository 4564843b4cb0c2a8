/*
 * Turns an item index into a cell rectangle and a point back into an index, from the measurements
 * in OutlookBarMetrics alone. Hit testing rebuilds the cells with the function that places them,
 * so drawing and clicking agree. The virtual size repeats the same spacing and must change with
 * it.
 */
#include "app/core/outlook_bar_layout.h"

namespace {

int CellHeight(const OutlookBarMetrics& metrics) { return metrics.textHeight + 41; }

}  // namespace

LayoutRect OutlookBarItemRect(const OutlookBarMetrics& metrics, int index) {
    LayoutRect cell;
    cell.Width = kOutlookBarCellWidth;
    cell.Height = CellHeight(metrics);
    if (metrics.horizontal) {
        cell.X = metrics.halfMaxLabelWidth * (index + 1) + kOutlookBarCellWidth * index;
        cell.Y = metrics.clientHeight / 2 - cell.Height / 2;
    } else {
        cell.X = metrics.clientWidth / 2 - kOutlookBarCellWidth / 2;
        // With textHeight 13 a cell is 54 high, so item 0 starts at y 5 and item 1 at 64.
        cell.Y = index * (cell.Height + 5) + 5;
    }
    return cell;
}

OutlookBarScrolling OutlookBarScrollingFor(const OutlookBarMetrics& metrics, int itemCount) {
    OutlookBarScrolling scrolling;
    if (metrics.horizontal) {
        scrolling.rateX = kOutlookBarCellWidth;
        // With half label width 20 and 3 items this is 56 * 4 = 224, while the last cell ends at
        // 168.
        scrolling.virtualWidth =
            (kOutlookBarCellWidth + metrics.halfMaxLabelWidth) * (itemCount + 1);
        scrolling.virtualHeight = 100;
    } else {
        scrolling.rateY = CellHeight(metrics);
        scrolling.virtualWidth = 100;
        scrolling.virtualHeight = (CellHeight(metrics) + 5) * (itemCount + 1);
    }
    return scrolling;
}

bool OutlookBarCellContains(const LayoutRect& cell, int x, int y) {
    return x >= cell.X && y >= cell.Y && x - cell.X < cell.Width && y - cell.Y < cell.Height;
}

int OutlookBarHitTest(const OutlookBarMetrics& metrics, int itemCount, int x, int y, bool last) {
    int hit = -1;
    for (int i = 0; i < itemCount; ++i) {
        if (!OutlookBarCellContains(OutlookBarItemRect(metrics, i), x, y)) continue;
        if (!last) return i;
        hit = i;
    }
    return hit;
}
