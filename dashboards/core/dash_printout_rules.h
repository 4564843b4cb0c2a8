// A dashboard printout without a display: the picture sizes scaled to the printable page, the
// whole-dashboard layout from the boxes' percent rectangles, the pictures' names in the memory
// file system and the body of its page of one item per page.
#ifndef ORV_DASHBOARDS_CORE_DASH_PRINTOUT_RULES_H
#define ORV_DASHBOARDS_CORE_DASH_PRINTOUT_RULES_H

#include <cstdint>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "dashboards/core/box_geometry.h"

struct DashPictureSize {
    int Width = 0, Height = 0;
    bool operator==(const DashPictureSize& other) const {
        return Width == other.Width && Height == other.Height;
    }
};

// width × height scaled by the smaller of pageWidth / width and pageHeight / height, each side
// truncated; none when a side or a page side is not positive, or the picture would have a side
// below one pixel.
std::optional<DashPictureSize> ScaleDashPictureToPage(int width, int height, int pageWidth,
                                                      int pageHeight);

// Where a box with the percent rectangle goes on a whole-dashboard picture of the size.
BoxRect DashPicturePlacement(const PercentRect& rect, const DashPictureSize& picture);

// A number that no earlier call in the process returned; it keeps picture names apart even
// when a freed printout's or box's address comes back.
uint64_t NextDashPictureSerial();
// "<serial>-0x<printout>-0x<box>-<kind>.bmp", addresses in hexadecimal.
wxString DashBoxPictureName(uint64_t serial, uintptr_t printout, uintptr_t box,
                            const wxString& kindName);

// One box of a one-item-per-page printout: its caption and its picture's name, empty when the
// box has no picture.
struct DashPrintoutItem {
    wxString Caption;
    wxString PictureName;
};

// The page's body below the tab title's heading: each item on its own page, its caption
// escaped over its picture.
wxString BuildDashItemsPrintoutBody(const std::vector<DashPrintoutItem>& items);

#endif
