#!/usr/bin/env python3
"""Fails, naming file and line, when a source includes a header of a library above its own.

The layers are those of cmake/layers.txt. A file belongs to the library of the longest folder
of that table its path begins with; a test file (tests/<folder>/...) stands on the layer of
<folder>, may include the libraries of that layer and below and the test helpers of test
folders at or below it. tests/sim, the simulated adaptors, stands on the ground floor: it
includes nothing of the program. bench/ holds programs, not layers, and is not checked.

The folders show the layers too: a library in a sub-folder of another library's folder lies
below that library (engine/core below engine), so that no folder holds a library that stands
above the folder's own.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE = re.compile(r'\.(h|hpp|cpp|cc)$')


def read_layers():
    layers = []
    with open(os.path.join(ROOT, 'cmake', 'layers.txt'), encoding='utf-8') as f:
        for line in f:
            line = line.split('#', 1)[0].split()
            if line:
                layers.append((line[0], line[1].rstrip('/')))
    return layers


# Sub-folder libraries allowed to stand above the library of their folder.
TOP_OF_FOLDER_EXCEPTIONS = set()


def folder_errors(layers):
    """A library in a sub-folder of another library's folder must lie below that library."""
    rank = {folder: i for i, (_, folder) in enumerate(layers)}
    errors = []
    for i, (lib, folder) in enumerate(layers):
        if folder in TOP_OF_FOLDER_EXCEPTIONS:
            continue
        parts = folder.split('/')
        for n in range(1, len(parts)):
            outer = '/'.join(parts[:n])
            if outer in rank and rank[outer] < i:
                errors.append(f'cmake/layers.txt: library {lib} in {folder}/ stands above '
                              f'{layers[rank[outer]][0]}, the library of its folder {outer}/')
    return errors


def main():
    layers = read_layers()
    rank = {lib: i for i, (lib, _) in enumerate(layers)}
    folders = sorted(((folder, lib) for lib, folder in layers), key=lambda x: -len(x[0]))

    def library_of(path):
        for folder, lib in folders:
            if path == folder or path.startswith(folder + '/'):
                return lib
        return None

    def layer_of(path):
        """(kind, library) of a tracked path: ('lib', L), ('test', L) or (None, None)."""
        if path.startswith('tests/'):
            rest = path[len('tests/'):]
            if rest.startswith('sim/'):
                return 'test', layers[0][0]
            lib = library_of(rest)
            return ('test', lib) if lib else (None, None)
        lib = library_of(path)
        return ('lib', lib) if lib else (None, None)

    files = subprocess.run(['git', 'ls-files'], cwd=ROOT, capture_output=True, text=True,
                           check=True).stdout.split()
    errors = []
    for path in files:
        if not SOURCE.search(path):
            continue
        kind, own = layer_of(path)
        if kind is None:
            continue
        with open(os.path.join(ROOT, path), encoding='utf-8', errors='replace') as f:
            lines = f.readlines()
        for number, text in enumerate(lines, 1):
            m = INCLUDE.match(text)
            if not m:
                continue
            header = m.group(1)
            if '/' not in header:
                header = os.path.normpath(os.path.join(os.path.dirname(path), header))
            hkind, hlib = layer_of(header)
            if hkind is None:
                errors.append(f'{path}:{number}: includes "{m.group(1)}", which belongs to no '
                              f'layer')
            elif kind == 'lib' and hkind == 'test':
                errors.append(f'{path}:{number}: library {own} includes the test helper '
                              f'"{m.group(1)}"')
            elif rank[hlib] > rank[own]:
                errors.append(f'{path}:{number}: includes "{m.group(1)}" of library {hlib}, '
                              f'above {own}')
    for e in errors:
        print(e)
    if errors:
        print(f'{len(errors)} include(s) point up the layers (see cmake/layers.txt)')
    folders = folder_errors(layers)
    for e in folders:
        print(e)
    return 1 if errors or folders else 0


if __name__ == '__main__':
    sys.exit(main())
