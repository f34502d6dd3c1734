#!/usr/bin/env python3
"""What quorvane.exe is made of: bytes per library and per object file, read from the GNU ld map
of a Windows build. The sizes are those of the sections that reach the stripped exe: code (.text),
read-only and other data (.rdata, .data) and the unwind tables (.pdata, .xdata).

Usage:
  cmake --preset windows -B build/windows-map -DQUORVANE_BUILD_TESTS=OFF \\
      -DCMAKE_EXE_LINKER_FLAGS=-Wl,-Map=build/windows-map/quorvane.map
  cmake --build build/windows-map --target quorvane
  bench/exe_composition.py build/windows-map/quorvane.map [--objects N] [--against OTHER.map]

--objects N    also list the N largest object files (default 0)
--against MAP  show each library's change from another build's map (e.g. before a Qt change)
"""

import argparse
import re
from collections import Counter

SECTIONS = (".text", ".rdata", ".data", ".pdata", ".xdata")
# An input section on one line, or its name alone with address, size and file on the next.
INPUT_SECTION = re.compile(r"^ (\.\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
NAME_ONLY = re.compile(r"^ (\.\S+)$")
CONTINUATION = re.compile(r"^\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")


def object_sizes(map_path):
    """Bytes each input file (an object, or an archive member "lib.a(member)") puts into the
    output sections that count, keyed by the file's name without its folder."""
    sizes = Counter()
    output_section = None
    pending_name = False
    started = False
    with open(map_path, errors="replace") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if not started:
                started = line.startswith("Linker script and memory map")
                continue
            if line.startswith("."):
                output_section = line.split()[0]
            if pending_name:
                pending_name = False
                match = CONTINUATION.match(line)
                if not match:
                    continue
                address, size, source = match.groups()
            else:
                match = INPUT_SECTION.match(line)
                if not match:
                    pending_name = bool(NAME_ONLY.match(line))
                    continue
                _, address, size, source = match.groups()
            # Sections the linker dropped keep their size but sit at address 0.
            if output_section in SECTIONS and int(address, 16) and int(size, 16):
                sizes[source.rsplit("/", 1)[-1]] += int(size, 16)
    return sizes


def library_of(source):
    return source.split("(", 1)[0]


def by_library(sizes):
    libraries = Counter()
    for source, size in sizes.items():
        libraries[library_of(source)] += size
    return libraries


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("map")
    parser.add_argument("--objects", type=int, default=0)
    parser.add_argument("--against")
    arguments = parser.parse_args()

    sizes = object_sizes(arguments.map)
    libraries = by_library(sizes)
    before = by_library(object_sizes(arguments.against)) if arguments.against else None

    print(f"{'bytes':>10}  {'change':>10}  library or object" if before else
          f"{'bytes':>10}  library or object")
    for library, size in libraries.most_common():
        if before is None:
            print(f"{size:>10}  {library}")
        else:
            print(f"{size:>10}  {size - before.get(library, 0):>+10}  {library}")
    if before is not None:
        for library in sorted(set(before) - set(libraries)):
            print(f"{0:>10}  {-before[library]:>+10}  {library}")
    total = sum(libraries.values())
    print(f"{total:>10}  {total - sum(before.values()):>+10}  in all" if before else
          f"{total:>10}  in all")

    if arguments.objects:
        print()
        for source, size in sizes.most_common(arguments.objects):
            print(f"{size:>10}  {source}")


if __name__ == "__main__":
    main()
