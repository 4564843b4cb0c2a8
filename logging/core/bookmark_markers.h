// The bookmark strip's geometry and texts without a display: each bookmark is a marker at its
// frame's share of the strip's width, the earlier frame winning where markers overlap, and the
// bookmark dialog's frame number kept inside the log.
#ifndef ORV_LOGGING_CORE_BOOKMARK_MARKERS_H
#define ORV_LOGGING_CORE_BOOKMARK_MARKERS_H

#include <cstdint>

#include <wx/string.h>

#include "base/arrays.h"

struct MarkerRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    // Left and top edges inside, right and bottom edges outside.
    bool Contains(int x, int y) const {
        return x >= X && x < X + Width && y >= Y && y < Y + Height;
    }
};

// Marker width: (width - 2) / frameCount, at least 3 pixels.
int BookmarkMarkerWidth(uint32_t frameCount, int stripWidth);
// The marker of the bookmark at frame in a strip of the client size.
MarkerRect BookmarkMarkerRect(uint32_t frame, uint32_t frameCount, int stripWidth, int stripHeight);
// The list index of the first marker containing the point, or -1.
int HitTestBookmarkMarkers(const IntArray& bookmarks, uint32_t frameCount, int stripWidth,
                           int stripHeight, int x, int y);
// "Frame %u\n%s", translated.
wxString BookmarkToolTip(uint32_t frame, const wxString& note);
// The frame number the dialog's control may show: above the last frame it becomes the last
// frame; an empty log leaves 0.
int ClampBookmarkFrame(int value, uint32_t frameCount);

#endif
