#!/usr/bin/python3
"""Reads a binary 4.0 log file with nothing but the standard library.

An independent check of the layout the C++ writer produces:

    log_format_v40_reader.py LOGFILE DUMP

Unwraps the block-stream container (zlib blocks) when there is one, walks every record of the
logical stream (file header, password, VIN, comment and PID-description text records, frame
array, frames with notes and values, properties, footer), checks tags, lengths, terminating
NULs, reserved zero bytes, description indexes and the footer's checksum (the byte sum of
everything before the footer, modulo 2^32), and writes the whole log to DUMP in the form of
the C++ tests' DumpLog. Exits 0 only when everything holds.
"""

import struct
import sys
import xml.etree.ElementTree as ElementTree
import zlib


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def unwrap(data):
    """The plain bytes of a version-2 block-stream file."""
    if len(data) < 128:
        fail("container shorter than its header and trailer")
    if data[4] != 2:
        fail("container version %d" % data[4])
    trailer = data[-64:]
    if trailer[60:64] != b"KSTZ":
        fail("container trailer magic %r" % trailer[60:64])
    total, count = struct.unpack_from("<QI", trailer, 48)
    plain = bytearray()
    pos, end, blocks = 64, len(data) - 64, 0
    while pos < end:
        head = data[pos:pos + 64]
        if head[0:4] != b"KSTC":
            fail("block magic %r at %d" % (head[0:4], pos))
        encoding = head[5]
        plain_size, encoded_size, sequence = struct.unpack_from("<III", head, 8)
        if sequence != blocks:
            fail("block sequence %d where %d was due" % (sequence, blocks))
        payload = data[pos + 64:pos + 64 + encoded_size]
        if encoding != 6:
            fail("block %d: encoding %d, the log writer uses zlib (6)" % (blocks, encoding))
        block = zlib.decompress(payload)
        if len(block) != plain_size:
            fail("block %d: %d plain bytes, header says %d" % (blocks, len(block), plain_size))
        plain += block
        pos += 64 + encoded_size
        blocks += 1
    if blocks != count or total != len(plain):
        fail("trailer: %d blocks and %d bytes, found %d and %d" % (count, total, blocks, len(plain)))
    return bytes(plain)


class Walker:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n, what):
        if self.pos + n > len(self.data):
            fail("%s: %d bytes wanted at %d, file ends at %d" % (what, n, self.pos, len(self.data)))
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def record(self, size, tag, what):
        chunk = self.take(size, what)
        if chunk[0:4] != tag:
            fail("%s at %d: tag %r, expected %r" % (what, self.pos - size, chunk[0:4], tag))
        return chunk

    def zeros(self, chunk, start, what):
        if any(chunk[start:]):
            fail("%s: reserved bytes are not zero" % what)

    def body(self, n, what):
        if n == 0:
            fail("%s: length 0" % what)
        chunk = self.take(n, what)
        if chunk[-1] != 0:
            fail("%s: no terminating NUL" % what)
        return chunk[:-1].decode("utf-8")

    def text(self, what):
        head = self.record(8, b"UTF8", what)
        (n,) = struct.unpack_from("<I", head, 4)
        return self.body(n, what)


def bits(value_bytes):
    return "%016x" % struct.unpack("<Q", value_bytes)[0]


def main():
    if len(sys.argv) != 3:
        fail("usage: log_format_v40_reader.py LOGFILE DUMP")
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    logical = unwrap(data) if data[0:4] == b"KSTF" else data
    w = Walker(logical)
    out = []

    header = w.record(64, b"KSTL", "file header")
    major, minor, start = struct.unpack_from("<HHQ", header, 4)
    if major != 4 or minor != 0:
        fail("version %d.%d" % (major, minor))
    w.zeros(header, 16, "file header")
    out.append("start %d" % start)
    password = w.text("password")
    if password != "":
        fail("the writer stored a password")
    out.append("vin " + w.text("VIN"))
    out.append("comment " + w.text("comment"))

    root = ElementTree.fromstring(w.text("PID descriptions").encode("utf-8"))
    if root.tag != "log_file_pid_info" or list(root.attrib.items()) != [
            ("major_version", "1"), ("minor_version", "0")]:
        fail("PID descriptions: root %s %r" % (root.tag, root.attrib))
    fields = ["unique_id", "data_id", "name", "english_units", "metric_units",
              "english_precision", "metric_precision"]
    pids = []
    for i, info in enumerate(root):
        if [child.tag for child in info] != fields:
            fail("PID description %d: elements %r" % (i, [child.tag for child in info]))
        values = [(info.find(name).text or "") for name in fields]
        pids.append(values)
        out.append("pid %d %s" % (i, "|".join(values)))

    frame_array = w.record(32, b"FRMA", "frame array")
    (frame_count,) = struct.unpack_from("<I", frame_array, 4)
    w.zeros(frame_array, 8, "frame array")
    out.append("frames %d" % frame_count)
    for i in range(frame_count):
        head = w.record(32, b"FRMH", "frame %d" % i)
        flags, time, value_count = struct.unpack_from("<IQI", head, 4)
        w.zeros(head, 20, "frame %d" % i)
        note = w.text("note of frame %d" % i) if flags & 2 else ""
        out.append("frame %d flags %d time %d values %d note %s" % (i, flags, time, value_count, note))
        for v in range(value_count):
            index, kind, stamp = struct.unpack("<III", w.take(12, "value head"))
            if index >= len(pids):
                fail("frame %d value %d: description %d of %d" % (i, v, index, len(pids)))
            if kind == 1:
                numbers = w.take(16, "numbers")
                metric, english, mtext, etext = bits(numbers[0:8]), bits(numbers[8:16]), "", ""
            else:
                metric = english = bits(struct.pack("<d", 0.0))
                mtext = w.text("metric text")
                etext = w.text("English text")
            out.append("value %s data %s type %d ts %d metric %s english %s mtext %s etext %s" % (
                pids[index][0], pids[index][1], kind, stamp, metric, english, mtext, etext))

    properties = w.record(16, b"NVSH", "property list")
    (property_count,) = struct.unpack_from("<I", properties, 4)
    w.zeros(properties, 8, "property list")
    for i in range(property_count):
        head = w.record(16, b"UNVH", "property %d" % i)
        name_length, value_length = struct.unpack_from("<II", head, 4)
        w.zeros(head, 12, "property %d" % i)
        name = w.body(name_length, "property name %d" % i)
        value = w.body(value_length, "property value %d" % i)
        out.append("property %s=%s" % (name, value))

    summed = sum(logical[:w.pos]) & 0xFFFFFFFF
    footer = w.record(32, b"LOGF", "footer")
    (checksum,) = struct.unpack_from("<I", footer, 4)
    w.zeros(footer, 8, "footer")
    if checksum != summed:
        fail("checksum %08x, the bytes sum to %08x" % (checksum, summed))
    if w.pos != len(logical):
        fail("%d bytes after the footer" % (len(logical) - w.pos))

    with open(sys.argv[2], "wb") as f:
        f.write(("\n".join(out) + "\n").encode("utf-8"))
    print("OK: %d frames, %d properties, checksum %08x" % (frame_count, property_count, checksum))
    return 0


if __name__ == "__main__":
    sys.exit(main())
