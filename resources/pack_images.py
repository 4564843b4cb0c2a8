#!/usr/bin/env python3
"""Zips the rasterised built-in pictures in manifest order and writes the archive as C++ bytes.

usage: pack_images.py MANIFEST PICTURE_DIR OUT_ZIP OUT_CPP [HEADER FUNCTION]

The C++ source defines FUNCTION (default GetBuiltinArchive), declared in HEADER (default
resources/builtin_images.h), which returns the archive as a BuiltinArchive.

Every entry of MANIFEST (see its header) must exist under PICTURE_DIR with its entry name. The
archive is reproducible: fixed time stamps and permissions, entries deflated in manifest order.
"""
import os
import sys
import zipfile


def entry_names(manifest):
    names = []
    with open(manifest, encoding='utf-8') as f:
        for line in f:
            fields = line.split('#', 1)[0].split()
            if fields:
                names.append(fields[0])
    return names


def write_zip(names, picture_dir, out_zip):
    with zipfile.ZipFile(out_zip + '.tmp', 'w') as archive:
        for name in names:
            with open(picture_dir + '/' + name, 'rb') as f:
                data = f.read()
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            archive.writestr(info, data, compresslevel=9)
    with open(out_zip + '.tmp', 'rb') as f:
        return f.read()


def write_cpp(data, out_cpp, header, function):
    lines = [
        '// Made by resources/pack_images.py from the drawings beside %s.' % header,
        '#include "%s"' % header,
        '',
        'namespace {',
        'const unsigned char kArchive[%d] = {' % len(data),
    ]
    for start in range(0, len(data), 20):
        lines.append(','.join(str(b) for b in data[start:start + 20]) + ',')
    lines += [
        '};',
        '}  // namespace',
        '',
        'BuiltinArchive %s() { return BuiltinArchive{kArchive, sizeof kArchive}; }' % function,
        '',
    ]
    with open(out_cpp + '.tmp', 'w', encoding='ascii') as f:
        f.write('\n'.join(lines))


def main():
    if len(sys.argv) not in (5, 7):
        sys.exit(__doc__)
    manifest, picture_dir, out_zip, out_cpp = sys.argv[1:5]
    header, function = sys.argv[5:7] if len(sys.argv) == 7 else (
        'resources/builtin_images.h', 'GetBuiltinArchive')
    data = write_zip(entry_names(manifest), picture_dir, out_zip)
    write_cpp(data, out_cpp, header, function)
    os.replace(out_zip + '.tmp', out_zip)
    os.replace(out_cpp + '.tmp', out_cpp)


if __name__ == '__main__':
    main()
