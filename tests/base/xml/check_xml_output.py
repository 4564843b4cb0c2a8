#!/usr/bin/python3
"""Checks a plain XML file written by the program with nothing but the standard library.

    check_xml_output.py FILE BLOB_NAME EXPECTED_BYTES_FILE [KEY=TEXT ...]

The file must parse with ElementTree; the first element named BLOB_NAME must carry exactly the
attributes data_blob_size (the number of expected bytes) and encoding_type (104), in that
order, and its text must decode (base64, then zlib) to the bytes of EXPECTED_BYTES_FILE. Each
KEY=TEXT asks that the first element named KEY holds exactly TEXT. Exits 0 when all holds.
"""

import base64
import sys
import xml.etree.ElementTree as ET
import zlib


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def main():
    if len(sys.argv) < 4:
        fail("usage: check_xml_output.py FILE BLOB_NAME EXPECTED [KEY=TEXT ...]")
    path, blob_name, expected_path = sys.argv[1:4]
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as error:
        fail("ElementTree cannot parse %s: %s" % (path, error))
    with open(expected_path, "rb") as f:
        expected = f.read()

    blob = root.find(".//" + blob_name)
    if blob is None:
        fail("no element " + blob_name)
    if list(blob.attrib.keys()) != ["data_blob_size", "encoding_type"]:
        fail("blob attributes are %r" % list(blob.attrib.keys()))
    if blob.attrib["data_blob_size"] != str(len(expected)):
        fail("data_blob_size %s, expected %d" % (blob.attrib["data_blob_size"], len(expected)))
    if blob.attrib["encoding_type"] != "104":
        fail("encoding_type " + blob.attrib["encoding_type"])
    try:
        decoded = zlib.decompress(base64.b64decode(blob.text or "", validate=True))
    except Exception as error:  # noqa: BLE001 - any decoding error is a failure
        fail("blob does not decode: %s" % error)
    if decoded != expected:
        fail("blob decodes to %d different bytes" % len(decoded))

    for pair in sys.argv[4:]:
        key, _, text = pair.partition("=")
        element = root.find(".//" + key)
        if element is None:
            fail("no element " + key)
        if (element.text or "") != text:
            fail("%s holds %r, expected %r" % (key, element.text, text))
    print("ok: %s (%d blob bytes)" % (path, len(expected)))


main()
