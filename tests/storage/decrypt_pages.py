#!/usr/bin/python3
"""Decrypts a page-encrypted SQLite file into a plain one and reads it with Python's sqlite3.

Written from the file format alone, to check the C++ layer from outside:

  key text   "rc4:" / "aes128:" / "aes256:" + SHA-1 of the pass phrase's UTF-8 bytes as 40
             upper-case hex digits; the material after the prefix is cut to the key length
             (16, 32 or 256 bytes) or repeated to fill it
  page       bytes [0, usable) XOR key stream; the last r bytes (r = byte 20 of page 1) are
             the nonce in plain; page 1 keeps bytes 16-23 in plain
  IV         page number (4 bytes, little-endian) + nonce
  AES        output feedback from the block page number | nonce[:12] (zero-filled)
  RC4 variant  K[k] = M[k] ^ IV[k % len(IV)]; 512 key-schedule rounds; output keeps j

usage: decrypt_pages.py KEY_TYPE PASS_PHRASE ENCRYPTED PLAIN_OUT QUERY
Prints "page_size N", "reserve N", "pages N", "magic ok", "integrity ok", then one
"row a|b|c" line per row of QUERY (NULL for null values).
"""

import hashlib
import sqlite3
import sys

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

PREFIXES = {10: ("rc4:", 256), 11: ("aes128:", 16), 12: ("aes256:", 32)}
MAGIC = b"SQLite format 3\x00"


def key_material(key_type, pass_phrase):
    _prefix, length = PREFIXES[key_type]
    digest = hashlib.sha1(pass_phrase.encode("utf-8")).hexdigest().upper()
    material = digest.encode("ascii")  # the key text after its prefix
    return bytes(material[i % len(material)] for i in range(length))


def rc4_variant(material, iv, length):
    k = [material[i] ^ iv[i % len(iv)] for i in range(256)]
    s = list(range(256))
    j = 0
    for n in range(512):
        i = n % 256
        j = (j + s[i] + k[i]) % 256
        s[i], s[j] = s[j], s[i]
    i = 0
    out = bytearray(length)
    for n in range(length):
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out[n] = s[(s[i] + s[j]) % 256]
    return bytes(out)


def key_stream(key_type, material, page_number, nonce, length):
    iv = page_number.to_bytes(4, "little") + nonce
    if key_type == 10:
        return rc4_variant(material, iv, length)
    start = (iv + bytes(16))[:16]
    encryptor = Cipher(algorithms.AES(material), modes.OFB(start)).encryptor()
    return encryptor.update(bytes(length)) + encryptor.finalize()


def decrypt_file(key_type, pass_phrase, data):
    page_size = (data[16] << 8) | (data[17] << 16)
    reserve = data[20]
    if page_size < 512 or len(data) % page_size != 0:
        raise SystemExit("not a page-encrypted database")
    usable = page_size - reserve
    material = key_material(key_type, pass_phrase)
    out = bytearray()
    for index in range(len(data) // page_size):
        page = data[index * page_size:(index + 1) * page_size]
        nonce = page[usable:]
        stream = key_stream(key_type, material, index + 1, nonce, usable)
        plain = bytearray(a ^ b for a, b in zip(page[:usable], stream)) + nonce
        if index == 0:
            plain[16:24] = page[16:24]
        out += plain
    return page_size, reserve, bytes(out)


def main():
    if len(sys.argv) != 6:
        raise SystemExit(__doc__)
    key_type = int(sys.argv[1])
    pass_phrase, source, target, query = sys.argv[2:]
    with open(source, "rb") as f:
        data = f.read()
    if data[:16] == MAGIC:
        raise SystemExit("file is not encrypted")
    page_size, reserve, plain = decrypt_file(key_type, pass_phrase, data)
    lines = ["page_size %d" % page_size, "reserve %d" % reserve,
             "pages %d" % (len(plain) // page_size)]
    if plain[:16] != MAGIC:
        raise SystemExit("page 1 does not decrypt to the database header")
    lines.append("magic ok")
    with open(target, "wb") as f:
        f.write(plain)
    connection = sqlite3.connect(target)
    lines.append("integrity %s" % connection.execute("PRAGMA integrity_check").fetchone()[0])
    for row in connection.execute(query):
        lines.append("row " + "|".join("NULL" if v is None else str(v) for v in row))
    connection.close()
    sys.stdout.buffer.write(("\n".join(lines) + "\n").encode("utf-8"))


if __name__ == "__main__":
    main()
