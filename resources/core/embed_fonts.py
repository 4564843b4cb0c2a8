#!/usr/bin/env python3
"""Writes the built-in font files as constant C++ byte arrays.

Usage: embed_fonts.py <out.cpp> <file>...   (the files in the order of BuiltinFontFile)
"""
import os
import sys


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out_cpp, files = sys.argv[1], sys.argv[2:]
    lines = [
        '// Made by resources/core/embed_fonts.py from the installed font files.',
        '#include "resources/core/builtin_fonts.h"',
        '',
        'namespace {',
    ]
    for index, path in enumerate(files):
        with open(path, 'rb') as f:
            data = f.read()
        lines.append('// %s' % os.path.basename(path))
        lines.append('const unsigned char kFont%d[%d] = {' % (index, len(data)))
        for start in range(0, len(data), 20):
            lines.append(','.join(str(b) for b in data[start:start + 20]) + ',')
        lines.append('};')
    lines += [
        '}  // namespace',
        '',
        'BuiltinFontData GetBuiltinFontFile(int file) {',
        '    switch (file) {',
    ]
    for index in range(len(files)):
        lines.append('        case %d:' % index)
        lines.append('            return BuiltinFontData{kFont%d, sizeof kFont%d};' % (index, index))
    lines += [
        '        default:',
        '            return BuiltinFontData{nullptr, 0};',
        '    }',
        '}',
        '',
    ]
    with open(out_cpp + '.tmp', 'w', encoding='ascii') as f:
        f.write('\n'.join(lines))
    os.replace(out_cpp + '.tmp', out_cpp)


if __name__ == '__main__':
    main()
