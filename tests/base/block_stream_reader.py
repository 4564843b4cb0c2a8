#!/usr/bin/python3
"""Reads a version-2 block-stream file with nothing but the standard library.

An independent check of the byte layout the C++ writer produces:

    block_stream_reader.py CONTAINER PLAIN [--blocks N,N,...] [--encoding T]

Walks the 64-byte file header, every block header and payload and the 64-byte trailer,
decompresses zlib payloads (encoding 6), checks sequence numbers, plain sizes, zero fields,
the trailer's total and block count, and compares the document with the file PLAIN.
With --blocks, the plain sizes of the blocks must be exactly that list. Prints one line
per block and exits 0 only when everything holds.
"""

import argparse
import struct
import sys
import zlib

HEADER = 64
BLOCK_SIZE = 32768


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def read_container(data, encoding):
    if len(data) < 2 * HEADER:
        fail("file shorter than header and trailer (%d bytes)" % len(data))
    head = data[:HEADER]
    if head[0:4] != b"KSTF":
        fail("file header magic %r" % head[0:4])
    if head[4] != 2 or head[5] != 0 or any(head[6:]):
        fail("file header: version %d, byte 5 %d, or nonzero reserved bytes" % (head[4], head[5]))

    trailer = data[-HEADER:]
    if any(trailer[0:48]):
        fail("trailer: nonzero reserved bytes")
    total, count = struct.unpack_from("<QI", trailer, 48)
    if trailer[60:64] != b"KSTZ":
        fail("trailer magic %r" % trailer[60:64])

    document = bytearray()
    sizes = []
    pos = HEADER
    end = len(data) - HEADER
    while pos < end:
        if end - pos < HEADER:
            fail("partial block header at offset %d" % pos)
        block = data[pos:pos + HEADER]
        if block[0:4] != b"KSTC":
            fail("block magic %r at offset %d" % (block[0:4], pos))
        if block[4] != 0 or any(block[6:8]) or any(block[20:64]):
            fail("block at offset %d: nonzero reserved bytes" % pos)
        kind = block[5]
        plain_size, encoded_size, sequence = struct.unpack_from("<III", block, 8)
        if kind != encoding:
            fail("block %d: encoding %d, expected %d" % (len(sizes), kind, encoding))
        if sequence != len(sizes):
            fail("block sequence %d where %d was due" % (sequence, len(sizes)))
        if not 1 <= plain_size <= BLOCK_SIZE:
            fail("block %d: plain size %d" % (sequence, plain_size))
        payload_start = pos + HEADER
        if encoded_size > end - payload_start:
            fail("block %d: payload of %d bytes runs into the trailer" % (sequence, encoded_size))
        payload = data[payload_start:payload_start + encoded_size]
        plain = zlib.decompress(payload) if encoding == 6 else payload
        if len(plain) != plain_size:
            fail("block %d: %d plain bytes, header says %d" % (sequence, len(plain), plain_size))
        print("block %d: plain %d, encoded %d" % (sequence, plain_size, encoded_size))
        document += plain
        sizes.append(plain_size)
        pos = payload_start + encoded_size

    if count != len(sizes):
        fail("trailer counts %d blocks, found %d" % (count, len(sizes)))
    if total != len(document):
        fail("trailer total %d, document has %d bytes" % (total, len(document)))
    print("trailer: total %d, blocks %d" % (total, count))
    return bytes(document), sizes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("container")
    parser.add_argument("plain")
    parser.add_argument("--blocks", default=None)
    parser.add_argument("--encoding", type=int, default=6, choices=(0, 1, 6))
    args = parser.parse_args()

    with open(args.container, "rb") as f:
        data = f.read()
    with open(args.plain, "rb") as f:
        expected = f.read()
    document, sizes = read_container(data, args.encoding)
    if args.blocks is not None:
        wanted = [int(s) for s in args.blocks.split(",") if s]
        if sizes != wanted:
            fail("block sizes %s, expected %s" % (sizes, wanted))
    if document != expected:
        fail("document differs from %s" % args.plain)
    print("OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
