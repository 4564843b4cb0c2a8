#!/usr/bin/env python3
"""Lists the entry names of a zip archive, one a line, then checks every entry's CRC.

Exits 0 and prints "crc ok" when all entries read back intact; exits 1 naming the first bad
entry, or 2 when the file is no zip archive at all.
"""
import sys
import zipfile


def main():
    try:
        with zipfile.ZipFile(sys.argv[1]) as archive:
            for name in archive.namelist():
                print(name)
            bad = archive.testzip()
    except (zipfile.BadZipFile, OSError) as error:
        print('not a zip archive:', error)
        return 2
    except Exception as error:  # a damaged entry can fail the decompressor itself
        print('bad entry:', error)
        return 1
    if bad is not None:
        print('bad entry:', bad)
        return 1
    print('crc ok')
    return 0


if __name__ == '__main__':
    sys.exit(main())
