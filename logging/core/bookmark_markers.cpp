/*
 * Turns frame numbers into marker rectangles on a strip and finds the marker under a point.
 * Drawing and hit testing agree as long as both take their rectangles from BookmarkMarkerRect with
 * the same frame count and strip size.
 */
#include "logging/core/bookmark_markers.h"

#include <wx/intl.h>

namespace {

// The strip's usable width; a strip narrower than its two border pixels has none.
unsigned Usable(int stripWidth) {
    // Tested before the cast, as a negative difference would wrap to a huge unsigned width.
    return stripWidth > 2 ? static_cast<unsigned>(stripWidth - 2) : 0;
}

}  // namespace

int BookmarkMarkerWidth(uint32_t frameCount, int stripWidth) {
    unsigned width = 3;
    // A 402 pixel strip gives 400 / 50 = 8 pixels for 50 frames; for 1000 frames the division
    // gives 0 and the minimum of 3 applies.
    if (frameCount > 0) width = Usable(stripWidth) / frameCount;
    return width < 3 ? 3 : static_cast<int>(width);
}

MarkerRect BookmarkMarkerRect(uint32_t frame, uint32_t frameCount, int stripWidth,
                              int stripHeight) {
    MarkerRect rect;
    rect.Width = BookmarkMarkerWidth(frameCount, stripWidth);
    const double share =
        frameCount > 0 ? static_cast<double>(frame) / static_cast<double>(frameCount) : 0.0;
    // Centred on the frame's share: frame 25 of 50 on a 402 pixel strip gives 200 - 4 + 2 = 198.
    // Frame 0 gives -2 there, so a wide first marker starts left of the strip.
    rect.X = static_cast<int>(share * static_cast<double>(Usable(stripWidth))) - rect.Width / 2 + 2;
    rect.Y = 1;
    rect.Height = stripHeight - 2;
    return rect;
}

int HitTestBookmarkMarkers(const IntArray& bookmarks, uint32_t frameCount, int stripWidth,
                           int stripHeight, int x, int y) {
    for (uint32_t i = 0; i < bookmarks.Count(); ++i) {
        const MarkerRect rect = BookmarkMarkerRect(static_cast<uint32_t>(*bookmarks.ItemPtr(i)),
                                                   frameCount, stripWidth, stripHeight);
        if (rect.Contains(x, y)) return static_cast<int>(i);
    }
    return -1;
}

wxString BookmarkToolTip(uint32_t frame, const wxString& note) {
    return wxString::Format(wxGetTranslation("Frame %u\n%s"), frame, note);
}

int ClampBookmarkFrame(int value, uint32_t frameCount) {
    if (value <= 0) return value;
    if (frameCount == 0) return 0;
    // Compared in 64 bits because the last frame of a very long log may not fit an int.
    const int64_t last = static_cast<int64_t>(frameCount) - 1;
    return value > last ? static_cast<int>(last) : value;
}
