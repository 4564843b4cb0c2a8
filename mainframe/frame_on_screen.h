// Where the display server shows a top-level window and its window manager's frame, read from
// the server itself, and the request that moves and sizes the frame. The toolkit's own figures
// are worked out from the frame size the manager last told it, which lags behind while the
// manager frames a new window. This unit is the one that talks to X11 and GTK.
#ifndef ORV_MAINFRAME_FRAME_ON_SCREEN_H
#define ORV_MAINFRAME_FRAME_ON_SCREEN_H

#include "app/core/frame_placement.h"

class wxTopLevelWindow;

// False where the display cannot tell (not an X11 display, or a window manager that does not
// give the size of its frames): the toolkit's figures stand there.
bool LookAtFrameOnScreen(const wxTopLevelWindow& window, FrameSighting& sighting);

// Asks for the window's frame to cover the rectangle, the window's own area sized by the
// extents of a sighting from LookAtFrameOnScreen; false where that cannot be asked.
bool RequestFrameOnScreen(wxTopLevelWindow& window, const ScreenRect& frame,
                          const FrameExtents& extents);

#endif  // ORV_MAINFRAME_FRAME_ON_SCREEN_H
