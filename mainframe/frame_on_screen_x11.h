// The X11 side of frame_on_screen.h that can be tried on a window of one's own. Include it
// after the toolkit's headers: Xlib's macros (None, Bool, Status) would spoil theirs.
#ifndef ORV_MAINFRAME_FRAME_ON_SCREEN_X11_H
#define ORV_MAINFRAME_FRAME_ON_SCREEN_X11_H

#include <X11/Xlib.h>

#include <vector>

// The 32-bit items of a window's property, all of them however many there are (Xlib hands
// them over as longs); empty when the window has none of that type.
std::vector<long> ScreenWindowProperty(Display* display, Window window, Atom property, Atom type);

#endif  // ORV_MAINFRAME_FRAME_ON_SCREEN_X11_H
