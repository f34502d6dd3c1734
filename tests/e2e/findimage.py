#!/usr/bin/env python3
"""Finds a picture inside a screenshot, pixel for pixel.

usage: findimage.py SCREEN X Y W H NEEDLE...

SCREEN and each NEEDLE are binary PPM files (P6, 8 bits). Looks for the first NEEDLE, then the
next, inside the rectangle X,Y,W,H of SCREEN, and prints "X Y" of the first exact match's top-left
corner relative to that rectangle; exits 1 when no needle is found.

ImageMagick's compare -subimage-search weighs every place against every pixel of the needle, which
takes minutes for a whole 1280x1024 screen on a loaded machine; an exact match only has to look
further where a whole row of the needle already matches.
"""

import sys


def read_ppm(path):
    """Returns (width, height, rows) of a binary 8-bit PPM, each row as bytes."""
    with open(path, "rb") as file:
        data = file.read()
    fields, position = [], 0
    while len(fields) < 4:
        while data[position : position + 1].isspace():
            position += 1
        if data[position : position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    magic, width, height, maximum = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    if magic != b"P6" or maximum != 255:
        raise SystemExit(f"{path}: not an 8-bit binary PPM")
    pixels = data[position + 1 :]
    stride = width * 3
    return width, height, [pixels[row * stride : (row + 1) * stride] for row in range(height)]


def find(screen, left, top, width, height, needle):
    """Top-left (x, y) of needle inside the rectangle, relative to it, or None."""
    screen_width, screen_height, screen_rows = screen
    needle_width, needle_height, needle_rows = needle
    # The part of the rectangle that lies on the screen.
    right, bottom = min(left + width, screen_width), min(top + height, screen_height)
    first = needle_rows[0]
    for y in range(max(top, 0), bottom - needle_height + 1):
        row = screen_rows[y]
        start = max(left, 0) * 3
        while True:
            at = row.find(first, start, right * 3)
            if at < 0:
                break
            if at % 3 == 0 and all(
                screen_rows[y + line][at : at + needle_width * 3] == needle_rows[line]
                for line in range(1, needle_height)
            ):
                return at // 3 - left, y - top
            start = at + 1
    return None


def main(arguments):
    if len(arguments) < 6:
        raise SystemExit(__doc__.strip().splitlines()[2])
    screen = read_ppm(arguments[0])
    left, top, width, height = (int(value) for value in arguments[1:5])
    for path in arguments[5:]:
        found = find(screen, left, top, width, height, read_ppm(path))
        if found:
            print(*found)
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
