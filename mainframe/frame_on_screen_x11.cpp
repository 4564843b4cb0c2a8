#include "mainframe/frame_on_screen.h"

#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtk/gtk.h>

// After the toolkit's headers: Xlib's macros (None, Bool, Status) would spoil theirs.
#include <gdk/gdkx.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "mainframe/frame_on_screen_x11.h"

namespace {

// The X display of the toolkit's connection, null elsewhere.
Display* ScreenFrameDisplay() {
    const wxDisplayInfo info = wxGetDisplayInfo();
    if (info.type != wxDisplayX11) return nullptr;
    return static_cast<Display*>(info.dpy);
}

// The display-wide facts, asked of the server once: the atoms, and what the window manager of
// a screen gives.
struct ScreenFrameAtoms {
    Display* display = nullptr;
    Atom wmState = 0, supported = 0, extents = 0, state = 0, maximizedVert = 0, maximizedHorz = 0,
         fullScreen = 0, hidden = 0, shaded = 0;
    int screen = -1;
    Atom selection = 0;  // WM_S<screen>, which the screen's window manager owns (ICCCM)
    Window owner = None;
    bool ownerGivesExtents = false;
};

ScreenFrameAtoms& ScreenFrameAtomsOf(Display* display) {
    static ScreenFrameAtoms atoms;
    if (atoms.display != display) {
        atoms = ScreenFrameAtoms();
        atoms.display = display;
        atoms.wmState = XInternAtom(display, "WM_STATE", False);
        atoms.supported = XInternAtom(display, "_NET_SUPPORTED", False);
        atoms.extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
        atoms.state = XInternAtom(display, "_NET_WM_STATE", False);
        atoms.maximizedVert = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
        atoms.maximizedHorz = XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
        atoms.fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
        atoms.hidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
        atoms.shaded = XInternAtom(display, "_NET_WM_STATE_SHADED", False);
    }
    return atoms;
}

bool ScreenFrameHas(const std::vector<long>& items, Atom atom) {
    return std::find(items.begin(), items.end(), static_cast<long>(atom)) != items.end();
}

// The window manager of the screen, None where none runs.
Window ScreenFrameManager(ScreenFrameAtoms& atoms, const XWindowAttributes& attributes) {
    const int screen = XScreenNumberOfScreen(attributes.screen);
    if (atoms.screen != screen) {
        const std::string name = "WM_S" + std::to_string(screen);
        atoms.screen = screen;
        atoms.selection = XInternAtom(atoms.display, name.c_str(), False);
        atoms.owner = None;
        atoms.ownerGivesExtents = false;
    }
    return XGetSelectionOwner(atoms.display, atoms.selection);
}

// Whether the manager lists _NET_FRAME_EXTENTS among the hints it supports. The list is read
// again only for another manager, or while the extents are missing from it: a manager may
// set the list after it has taken the selection.
bool ScreenFrameManagerGivesExtents(ScreenFrameAtoms& atoms, Window manager, Window root) {
    if (manager != atoms.owner || !atoms.ownerGivesExtents) {
        atoms.owner = manager;
        atoms.ownerGivesExtents = ScreenFrameHas(
            ScreenWindowProperty(atoms.display, root, atoms.supported, XA_ATOM), atoms.extents);
    }
    return atoms.ownerGivesExtents;
}

}  // namespace

std::vector<long> ScreenWindowProperty(Display* display, Window window, Atom property, Atom type) {
    // A manager's list of supported hints runs to many dozens of items: what one read leaves
    // over is read again from the start (never from an offset, which would be an X error
    // once the property shrinks in between).
    long length = 64;
    for (;;) {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, 0, length, False, type, &actualType,
                               &format, &count, &after, &data) != Success ||
            data == nullptr) {
            return {};
        }
        std::vector<long> items;
        if (format == 32 && actualType == type) {
            const long* values = reinterpret_cast<const long*>(data);
            items.assign(values, values + count);
        }
        XFree(data);
        if (items.empty() || after == 0) return items;
        length = static_cast<long>(count + (after + 3) / 4);
    }
}

bool LookAtFrameOnScreen(const wxTopLevelWindow& window, FrameSighting& sighting) {
    Display* display = ScreenFrameDisplay();
    if (display == nullptr) return false;
    sighting = FrameSighting();
    GdkWindow* gdkWindow = window.GetHandle() ? gtk_widget_get_window(window.GetHandle()) : nullptr;
    if (gdkWindow == nullptr) return true;  // not realised yet
    const Window xid = gdk_x11_window_get_xid(gdkWindow);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, xid, &attributes) == 0) return true;
    ScreenFrameAtoms& atoms = ScreenFrameAtomsOf(display);
    const Window manager = ScreenFrameManager(atoms, attributes);
    sighting.Unmanaged = manager == None;
    const int scale = std::max(1, gdk_window_get_scale_factor(gdkWindow));
    if (!sighting.Unmanaged) {
        if (!ScreenFrameManagerGivesExtents(atoms, manager, attributes.root)) return false;
        // The manager sets WM_STATE once it has taken the window, and the extents once it
        // has framed it (or guessed them for a window it has not yet taken).
        const std::vector<long> state =
            ScreenWindowProperty(display, xid, atoms.wmState, atoms.wmState);
        if (state.empty() || state[0] != NormalState) return true;
        const std::vector<long> extents =
            ScreenWindowProperty(display, xid, atoms.extents, XA_CARDINAL);
        if (extents.size() != 4) return true;
        sighting.Extents.Left = static_cast<int32_t>(extents[0] / scale);
        sighting.Extents.Right = static_cast<int32_t>(extents[1] / scale);
        sighting.Extents.Top = static_cast<int32_t>(extents[2] / scale);
        sighting.Extents.Bottom = static_cast<int32_t>(extents[3] / scale);
        const std::vector<long> netState = ScreenWindowProperty(display, xid, atoms.state, XA_ATOM);
        sighting.Maximized = ScreenFrameHas(netState, atoms.maximizedVert) &&
                             ScreenFrameHas(netState, atoms.maximizedHorz);
        sighting.Special = ScreenFrameHas(netState, atoms.maximizedVert) ||
                           ScreenFrameHas(netState, atoms.maximizedHorz) ||
                           ScreenFrameHas(netState, atoms.fullScreen) ||
                           ScreenFrameHas(netState, atoms.hidden) ||
                           ScreenFrameHas(netState, atoms.shaded);
    }
    if (attributes.map_state != IsViewable) return true;
    int x = 0, y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, xid, attributes.root, 0, 0, &x, &y, &child)) return true;
    const ScreenRect inside(x / scale, y / scale, attributes.width / scale,
                            attributes.height / scale);
    sighting.Frame = FrameRectAround(inside, sighting.Extents);
    sighting.Placed = true;
    return true;
}

bool RequestFrameOnScreen(wxTopLevelWindow& window, const ScreenRect& frame,
                          const FrameExtents& extents) {
    if (ScreenFrameDisplay() == nullptr || window.GetHandle() == nullptr) return false;
    // GTK places the frame's corner at the position (north-west gravity) and sizes the
    // window's own area.
    const ScreenRect inside = InsideRectFor(frame, extents);
    GtkWindow* gtkWindow = GTK_WINDOW(window.GetHandle());
    gtk_window_move(gtkWindow, frame.X, frame.Y);
    gtk_window_resize(gtkWindow, inside.Width, inside.Height);
    return true;
}
