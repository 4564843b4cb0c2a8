/*
 * Works out where a dashboard's boxes go, how far the view must scroll to reach them and what its
 * context menu offers, as plain values computed from plain arguments. Nothing here keeps state or
 * touches a window, so the caller has to apply the returned rectangles, scroll rates and menu
 * items. Grid commands and grid sizes are tied by a single id-to-size rule, which the menu builder
 * also uses to place its check marks.
 */
#include "dashboards/core/box_layout.h"

#include <algorithm>
#include <cmath>

#include <wx/intl.h>

namespace {

// Serves as the scroll rate and also as the margin past the last box, so a change here alters
// both.
constexpr int kBoxScrollStep = 20;

// Checked and Children keep their defaults; set them on the returned item before it is pushed,
// because push_back stores a copy.
BoxMenuItem BoxMenuEntry(BoxMenuItem::Kind kind, int id, const wxString& label,
                         const wxString& help, bool enabled = true) {
    BoxMenuItem item;
    item.ItemKind = kind;
    item.Id = id;
    item.Label = label;
    item.Help = help;
    item.Enabled = enabled;
    return item;
}

BoxMenuItem BoxMenuSeparator() {
    BoxMenuItem item;
    item.ItemKind = BoxMenuItem::Separator;
    return item;
}

}  // namespace

std::vector<BoxRect> TileBoxRects(int count, int clientWidth, int clientHeight, bool horizontally) {
    std::vector<BoxRect> rects;
    if (count <= 0) return rects;
    int strips = 1, perStrip = 1, last = count;
    // Up to three boxes share one strip. From four on, the strip count is the whole part of the
    // square root: 7 boxes give 2 strips of 3, and the last strip takes 7 % 6 + 3 = 4.
    if (count >= 4) {
        strips = static_cast<int>(std::sqrt(static_cast<double>(count)));
        perStrip = count / strips;
        last = count % (strips * perStrip) + perStrip;
    }
    for (int j = 0; j < strips; ++j) {
        const int inStrip = j == strips - 1 ? last : perStrip;
        for (int i = 0; i < inStrip; ++i) {
            // Integer division can leave a few pixels uncovered at the right and bottom. With 7
            // boxes on 800 x 600 horizontally, the first column holds three of 400 x 200 and the
            // last four of 400 x 150.
            if (horizontally) {
                const int w = clientWidth / strips, h = clientHeight / inStrip;
                rects.emplace_back(w * j, h * i, w, h);
            } else {
                const int w = clientWidth / inStrip, h = clientHeight / strips;
                rects.emplace_back(w * i, h * j, w, h);
            }
        }
    }
    return rects;
}

BoxScrollArea ComputeBoxScrollArea(const std::vector<BoxRect>& boxes, int clientWidth,
                                   int clientHeight) {
    // Starting from 0 means an empty list, or boxes lying wholly left of or above the origin, ask
    // for no scrolling.
    int right = 0, bottom = 0;
    for (const BoxRect& box : boxes) {
        right = std::max(right, box.X + box.Width - 1);
        bottom = std::max(bottom, box.Y + box.Height - 1);
    }
    BoxScrollArea area;
    area.VirtualWidth = clientWidth;
    area.VirtualHeight = clientHeight;
    // Each direction is decided alone. A box at x 700 with width 200 ends at pixel 899; in a
    // client width of 800 that gives a virtual width of 919.
    if (right > clientWidth) {
        area.VirtualWidth = right + kBoxScrollStep;
        area.RateX = kBoxScrollStep;
    }
    if (bottom > clientHeight) {
        area.VirtualHeight = bottom + kBoxScrollStep;
        area.RateY = kBoxScrollStep;
    }
    return area;
}

PercentRect PlacementPercentRect(double x, double y, double width, double height) {
    // A negative side discards the given x and y too, while a side of 0 is accepted. Written with
    // >= so that a NaN side also takes the default.
    if (width >= 0 && height >= 0) return PercentRect{x, y, width, height};
    return PercentRect{0, 0, 25, 25};
}

int GridSizeOfBoxMenuId(int id) {
    // The ids between the two named ends are valid although they have no enumerator: 30014 is
    // three past kBoxMenuGridOff and gives 1 << 3 = 8.
    if (id < kBoxMenuGridOff || id > kBoxMenuGrid64) return 0;
    return 1 << (id - kBoxMenuGridOff);
}

std::vector<BoxMenuItem> BuildBoxMenuItems(const BoxMenuContext& context) {
    using Item = BoxMenuItem;
    // Without a box the first two entries still need a noun, so they read "Box" and are disabled
    // below.
    const wxString kind = context.HaveBox ? context.KindName : _("Box");
    std::vector<Item> items;
    items.push_back(BoxMenuEntry(Item::Normal, kBoxMenuSettings, kind + _(" &Settings"),
                                 _("Displays and edits the settings for the current control")));
    items.push_back(BoxMenuEntry(Item::Normal, kBoxMenuRemove, _("&Remove ") + kind,
                                 _("Removes this control from the view")));
    if (context.HaveBox && context.CanZoom) {
        items.push_back(BoxMenuEntry(Item::Normal, kBoxMenuZoomIn, _("Zoom &In"),
                                     _("Zooms in the current control")));
        items.push_back(BoxMenuEntry(Item::Normal, kBoxMenuZoomOut, _("Zoom &Out"),
                                     _("Zooms out the current control")));
    }
    items.push_back(BoxMenuEntry(Item::Normal, kBoxMenuSquare, _("Resize To S&quare"),
                                 _("Resizes this control so it is square")));
    // Must run before the separator is added: back() is the square entry only at this point.
    // Indexes 0 and 1 are the settings and remove entries.
    if (!context.HaveBox) {
        items[0].Enabled = false;
        items[1].Enabled = false;
        items.back().Enabled = false;
    }
    items.push_back(BoxMenuSeparator());

    Item layout = BoxMenuEntry(Item::Submenu, kBoxMenuLayoutSubmenu, _("La&yout"), wxString());
    layout.Children.push_back(BoxMenuEntry(Item::Normal, kBoxMenuLoadLayout, _("&Load Layout"),
                                           _("Loads the layout from a file")));
    layout.Children.push_back(BoxMenuEntry(Item::Normal, kBoxMenuSaveLayout, _("&Save Layout"),
                                           _("Saves the layout to a file")));
    items.push_back(layout);
    items.push_back(BoxMenuSeparator());

    Item lock = BoxMenuEntry(Item::Check, kBoxMenuLock, _("&Lock View"),
                             _("Prevents controls from being moved or resized on this view"));
    lock.Checked = context.Locked;
    items.push_back(lock);
    const bool haveBoxes = context.BoxCount > 0;
    items.push_back(BoxMenuEntry(Item::Check, kBoxMenuRemoveAll, _("Remove &All"),
                                 _("Removes all controls from the view"), haveBoxes));
    items.push_back(BoxMenuEntry(Item::Check, kBoxMenuTileHorizontally, _("Tile &Horizontally"),
                                 _("Tile all controls horizontally across the view"), haveBoxes));
    items.push_back(BoxMenuEntry(Item::Check, kBoxMenuTileVertically, _("Tile &Vertically"),
                                 _("Tile all controls vertically across the view"), haveBoxes));
    // A grid size of 1 stands for the grid being off, which leaves nothing to snap to.
    items.push_back(BoxMenuEntry(Item::Check, kBoxMenuSnapAll, _("Snap All &To Grid"),
                                 _("Align all controls to the grid on this view"),
                                 context.GridSize != 1));
    items.push_back(BoxMenuSeparator());

    Item grid =
        BoxMenuEntry(Item::Submenu, kBoxMenuGridSubmenu, _("Snap &Grid Settings"), wxString());
    grid.Children.push_back(BoxMenuEntry(Item::Check, kBoxMenuGridOff, _("Grid &Off"),
                                         _("Turns the alignment grid off")));
    grid.Children.push_back(BoxMenuSeparator());
    const wxString labels[] = {_("&2 Pixels"),  _("&4 Pixels"),  _("&8 Pixels"),
                               _("&16 Pixels"), _("&32 Pixels"), _("&64 Pixels")};
    const wxString helps[] = {_("Gives the alignment grid a size of 2 pixels"),
                              _("Gives the alignment grid a size of 4 pixels"),
                              _("Gives the alignment grid a size of 8 pixels"),
                              _("Gives the alignment grid a size of 16 pixels"),
                              _("Gives the alignment grid a size of 32 pixels"),
                              _("Gives the alignment grid a size of 64 pixels")};
    bool marked = false;
    for (int i = 0; i < 6; ++i) {
        // The ids run on from kBoxMenuGridOff in the order of the labels, so i = 2 is "8 Pixels"
        // with id 30014. Reordering the labels without the ids would make a command set another
        // size than it names.
        Item size = BoxMenuEntry(Item::Check, kBoxMenuGridOff + 1 + i, labels[i], helps[i]);
        size.Checked = context.GridSize == GridSizeOfBoxMenuId(size.Id);
        marked = marked || size.Checked;
        grid.Children.push_back(size);
    }
    // Child 0 is Grid Off. It is marked for a size of 1 and also for a size no entry offers, so
    // one entry is marked in either case.
    grid.Children[0].Checked = !marked;
    items.push_back(grid);
    return items;
}

// The top-left corner stays put: 300 x 200 becomes 200 x 200 by giving up the right part.
BoxRect SquareBoxRect(const BoxRect& rect) {
    const int side = std::min(rect.Width, rect.Height);
    return BoxRect(rect.X, rect.Y, side, side);
}
