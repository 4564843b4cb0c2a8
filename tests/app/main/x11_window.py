#!/usr/bin/python3
"""Finds a program's top-level window on the X display, saves a picture of it as PNG and asks it
to close as a window manager would (a WM_DELETE_WINDOW client message).

  x11_window.py find PID NAME_PREFIX SECONDS   prints the id of the first mapped top-level window
                                               of the process whose title starts with the prefix
                                               and that takes WM_DELETE_WINDOW (exit 1: none)
  x11_window.py screenshot WINDOW PNG          saves the window's picture
  x11_window.py close WINDOW                   sends WM_PROTOCOLS / WM_DELETE_WINDOW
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


def find(pid, prefix, seconds):
    d = display.Display()
    deadline = time.monotonic() + seconds
    while True:
        for window in d.screen().root.query_tree().children:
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
    window = d.create_resource_object('window', window_id)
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


def main(argv):
    if len(argv) == 5 and argv[1] == 'find':
        return find(int(argv[2]), argv[3], float(argv[4]))
    if len(argv) == 4 and argv[1] == 'screenshot':
        return screenshot(int(argv[2], 0), argv[3])
    if len(argv) == 3 and argv[1] == 'close':
        return close(int(argv[2], 0))
    sys.stderr.write(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
