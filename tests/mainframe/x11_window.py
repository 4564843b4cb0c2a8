#!/usr/bin/python3
"""Finds a program's top-level window on the X display, saves a picture of it as PNG and asks it
to close as a window manager would (a WM_DELETE_WINDOW client message).

  x11_window.py find PID NAME_PREFIX SECONDS   prints the id of the first mapped top-level window
                                               of the process whose title starts with the prefix
                                               and that takes WM_DELETE_WINDOW (exit 1: none)
  x11_window.py screenshot WINDOW PNG          saves the window's picture (WINDOW 0: the screen)
  x11_window.py close WINDOW                   sends WM_PROTOCOLS / WM_DELETE_WINDOW
  x11_window.py wm SECONDS                     waits until a window manager runs (exit 1: none)
  x11_window.py stacking PID                   one line per managed window of the process, from
                                               the bottom of the window manager's stacking order
                                               to the top: "id|title|transient-for id"
  x11_window.py geometry WINDOW                "x y width height" of the window's own area on
                                               the screen (without the manager's frame)
  x11_window.py frame WINDOW                   "x y width height" of the window manager's frame
                                               window around the window (the window's own
                                               area when no manager framed it)
  x11_window.py centred WINDOW OVER SECONDS    waits until the window's centre is within 30
                                               pixels of the other's (exit 1: not in time);
                                               prints both geometries as last seen
"""
import struct
import sys
import time
import zlib

from Xlib import X, display, protocol


def window_pid(d, window):
    prop = window.get_full_property(d.intern_atom('_NET_WM_PID'), X.AnyPropertyType)
    return prop.value[0] if prop and len(prop.value) else None


def window_title(d, window):
    prop = window.get_full_property(d.intern_atom('_NET_WM_NAME'), d.intern_atom('UTF8_STRING'))
    if prop:
        value = prop.value
        return value.decode('utf-8', 'replace') if isinstance(value, bytes) else str(value)
    name = window.get_wm_name()
    return name or ''


def takes_delete(d, window):
    protocols = window.get_wm_protocols() or []
    return d.intern_atom('WM_DELETE_WINDOW') in protocols


def top_level_windows(d):
    """The client windows: a window manager lists those it manages (it reparents them into its
    frames); without one they are the root's children."""
    root = d.screen().root
    managed = root.get_full_property(d.intern_atom('_NET_CLIENT_LIST'), X.AnyPropertyType)
    if managed is not None:
        return [d.create_resource_object('window', i) for i in managed.value]
    return root.query_tree().children


def find(pid, prefix, seconds):
    d = display.Display()
    deadline = time.monotonic() + seconds
    while True:
        for window in top_level_windows(d):
            try:
                if window.get_attributes().map_state != X.IsViewable:
                    continue
                if window_pid(d, window) != pid or not takes_delete(d, window):
                    continue
                if window_title(d, window).startswith(prefix):
                    print(hex(window.id))
                    return 0
            except Exception:  # the window went away while it was looked at
                continue
        if time.monotonic() > deadline:
            return 1
        time.sleep(0.1)


def png_chunk(kind, data):
    chunk = kind + data
    return struct.pack('>I', len(data)) + chunk + struct.pack('>I', zlib.crc32(chunk) & 0xffffffff)


def screenshot(window_id, path):
    d = display.Display()
    window = d.create_resource_object('window', window_id) if window_id else d.screen().root
    geometry = window.get_geometry()
    width, height = geometry.width, geometry.height
    image = window.get_image(0, 0, width, height, X.ZPixmap, 0xffffffff)
    data = image.data
    stride = len(data) // height
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        line = data[y * stride:y * stride + width * 4]
        # 32-bit pixels in BGRX order on this little-endian display.
        pixels = bytearray(width * 3)
        pixels[0::3] = line[2::4]
        pixels[1::3] = line[1::4]
        pixels[2::3] = line[0::4]
        rows += pixels
    header = struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(png_chunk(b'IHDR', header))
        f.write(png_chunk(b'IDAT', zlib.compress(bytes(rows), 6)))
        f.write(png_chunk(b'IEND', b''))
    print('%dx%d' % (width, height))
    return 0


def close(window_id):
    d = display.Display()
    window = d.create_resource_object('window', window_id)
    message = protocol.event.ClientMessage(
        window=window, client_type=d.intern_atom('WM_PROTOCOLS'),
        data=(32, [d.intern_atom('WM_DELETE_WINDOW'), X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    d.flush()
    d.sync()
    return 0


def wait_for_wm(seconds):
    d = display.Display()
    root = d.screen().root
    check = d.intern_atom('_NET_SUPPORTING_WM_CHECK')
    deadline = time.monotonic() + seconds
    while True:
        prop = root.get_full_property(check, X.AnyPropertyType)
        if prop and len(prop.value):
            return 0
        if time.monotonic() > deadline:
            return 1
        time.sleep(0.1)


def stacking(pid):
    d = display.Display()
    root = d.screen().root
    prop = root.get_full_property(d.intern_atom('_NET_CLIENT_LIST_STACKING'), X.AnyPropertyType)
    for window_id in (prop.value if prop else []):
        window = d.create_resource_object('window', window_id)
        try:
            if window_pid(d, window) != pid:
                continue
            owner = window.get_wm_transient_for()
            print('%s|%s|%s' % (hex(window_id), window_title(d, window),
                                hex(owner.id) if owner else ''))
        except Exception:  # the window went away while it was looked at
            continue
    return 0


def geometry(window_id):
    print('%d %d %d %d' % area(display.Display(), window_id))
    return 0


def area(d, window_id):
    window = d.create_resource_object('window', window_id)
    g = window.get_geometry()
    at = window.translate_coords(d.screen().root, 0, 0)
    return -at.x, -at.y, g.width, g.height


def frame(window_id):
    """The ancestor of the window that is a child of the root: the manager's frame, whose
    outer edge includes its X border."""
    d = display.Display()
    root = d.screen().root
    window = d.create_resource_object('window', window_id)
    while True:
        parent = window.query_tree().parent
        if parent.id == root.id:
            break
        window = parent
    g = window.get_geometry()
    border = g.border_width
    print('%d %d %d %d' % (g.x, g.y, g.width + 2 * border, g.height + 2 * border))
    return 0


def centred(window_id, over_id, seconds):
    d = display.Display()
    deadline = time.monotonic() + seconds
    while True:
        x, y, w, h = area(d, window_id)
        ox, oy, ow, oh = area(d, over_id)
        done = abs(x + w // 2 - (ox + ow // 2)) <= 30 and abs(y + h // 2 - (oy + oh // 2)) <= 30
        if done or time.monotonic() > deadline:
            print('%d %d %d %d over %d %d %d %d' % (x, y, w, h, ox, oy, ow, oh))
            return 0 if done else 1
        time.sleep(0.05)


def main(argv):
    if len(argv) == 5 and argv[1] == 'find':
        return find(int(argv[2]), argv[3], float(argv[4]))
    if len(argv) == 4 and argv[1] == 'screenshot':
        return screenshot(int(argv[2], 0), argv[3])
    if len(argv) == 3 and argv[1] == 'close':
        return close(int(argv[2], 0))
    if len(argv) == 3 and argv[1] == 'wm':
        return wait_for_wm(float(argv[2]))
    if len(argv) == 3 and argv[1] == 'stacking':
        return stacking(int(argv[2]))
    if len(argv) == 5 and argv[1] == 'centred':
        return centred(int(argv[2], 0), int(argv[3], 0), float(argv[4]))
    if len(argv) == 3 and argv[1] == 'geometry':
        return geometry(int(argv[2], 0))
    if len(argv) == 3 and argv[1] == 'frame':
        return frame(int(argv[2], 0))
    sys.stderr.write(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
