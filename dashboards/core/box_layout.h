// The box layout view's arrangements without a display: tiling, the scrollable area that
// reaches every box, the placing of a box from percent and the context menu with its rules.
#ifndef ORV_DASHBOARDS_CORE_BOX_LAYOUT_H
#define ORV_DASHBOARDS_CORE_BOX_LAYOUT_H

#include <vector>

#include <wx/string.h>

#include "dashboards/core/box_geometry.h"

// n boxes tiled on a client area: horizontally they fill columns from the top, otherwise rows
// from the left; the last column (row) takes the boxes left over.
std::vector<BoxRect> TileBoxRects(int count, int clientWidth, int clientHeight, bool horizontally);

struct BoxScrollArea {
    int VirtualWidth = 0, VirtualHeight = 0;
    int RateX = 0, RateY = 0;
};

// The virtual size reaches the last pixel of every box with a 20-pixel margin and a scroll step
// of 20 pixels in a direction the boxes overflow; otherwise it is the client size, step 0.
BoxScrollArea ComputeBoxScrollArea(const std::vector<BoxRect>& boxes, int clientWidth,
                                   int clientHeight);

// The percent rectangle a box is placed at: as given, or (0, 0, 25, 25) when the width or the
// height is negative.
PercentRect PlacementPercentRect(double x, double y, double width, double height);

// The context menu's command ids.
enum BoxMenuId {
    kBoxMenuSettings = 30000,
    kBoxMenuRemove = 30001,
    kBoxMenuZoomIn = 30002,
    kBoxMenuZoomOut = 30003,
    kBoxMenuSquare = 30004,
    kBoxMenuLock = 30005,
    kBoxMenuRemoveAll = 30006,
    kBoxMenuTileHorizontally = 30007,
    kBoxMenuTileVertically = 30008,
    kBoxMenuSnapAll = 30009,
    kBoxMenuGridSubmenu = 30010,
    kBoxMenuGridOff = 30011,
    kBoxMenuGrid64 = 30017,
    kBoxMenuLayoutSubmenu = 30018,
    kBoxMenuLoadLayout = 30019,
    kBoxMenuSaveLayout = 30020,
};

// The grid size a grid command sets (1, 2, 4, ... 64), or 0 for another id.
int GridSizeOfBoxMenuId(int id);

struct BoxMenuItem {
    enum Kind { Normal, Check, Separator, Submenu };
    Kind ItemKind = Normal;
    int Id = 0;
    wxString Label;
    wxString Help;
    bool Enabled = true;
    bool Checked = false;
    std::vector<BoxMenuItem> Children;
};

struct BoxMenuContext {
    bool HaveBox = false;
    wxString KindName;  // of the box, when there is one
    bool CanZoom = false;
    bool Locked = false;
    int GridSize = 1;
    int BoxCount = 0;
};

// The items of the context menu, translated, with their enable and check marks.
std::vector<BoxMenuItem> BuildBoxMenuItems(const BoxMenuContext& context);

// The side of the square a box is resized to: the smaller of its width and height.
BoxRect SquareBoxRect(const BoxRect& rect);

#endif
