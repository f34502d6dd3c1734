#!/usr/bin/env python3
"""Draws the program's pictures and writes them as PNG files beside this script, and the icon as
icon.ico, the Windows icon resource.

Run it again after changing a picture: python3 draw_images.py
Only the standard library is used (zlib, struct), so the pictures can be redrawn anywhere.

Glyphs and thumbs are opaque strips of two pictures whose bottom-left pixel holds the key colour
(olive for glyphs, magenta for thumbs) that the widgets make transparent. Menu images and the
program icon carry an alpha channel.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

TRANSPARENT = (0, 0, 0, 0)
BLACK = (0x00, 0x00, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)
SILVER = (0xC0, 0xC0, 0xC0)
GREY = (0x80, 0x80, 0x80)
NAVY = (0x00, 0x00, 0x80)
GREEN = (0x00, 0x80, 0x00)
LIME = (0x00, 0xFF, 0x00)
MAROON = (0x80, 0x00, 0x00)
RED = (0xFF, 0x00, 0x00)
OLIVE = (0x80, 0x80, 0x00)
MAGENTA = (0xFF, 0x00, 0xFF)


class Canvas:
    """A small RGBA raster with the few drawing steps the pictures need."""

    def __init__(self, width, height, fill=TRANSPARENT):
        self.width = width
        self.height = height
        self.pixels = [[rgba(fill)] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = rgba(colour)

    def get(self, x, y):
        return self.pixels[y][x]

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), both included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def blend(self, x, y, colour, coverage):
        """Lays colour over the pixel with the given coverage (0..1), as alpha compositing."""
        if coverage <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        r, g, b, a = rgba(colour)
        a = a / 255.0 * min(coverage, 1.0)
        br, bg, bb, ba = self.pixels[y][x]
        ba /= 255.0
        out_a = a + ba * (1 - a)
        if out_a == 0:
            self.pixels[y][x] = TRANSPARENT
            return

        def mix(c, bc):
            return round((c * a + bc * ba * (1 - a)) / out_a)

        self.pixels[y][x] = (mix(r, br), mix(g, bg), mix(b, bb), round(out_a * 255))

    def paste(self, other, left, top):
        for y in range(other.height):
            for x in range(other.width):
                self.set(left + x, top + y, other.get(x, y))

    def write_png(self, name, alpha):
        rows = bytearray()
        for row in self.pixels:
            rows.append(0)  # no filter
            for r, g, b, a in row:
                rows.extend((r, g, b, a) if alpha else (r, g, b))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        colour_type = 6 if alpha else 2
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, colour_type, 0, 0, 0)
        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
               + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(png)


def rgba(colour):
    return colour if len(colour) == 4 else (colour[0], colour[1], colour[2], 255)


def mix(c0, c1, t):
    """Linear blend of two RGB colours, t from 0 (c0) to 1 (c1)."""
    t = min(max(t, 0.0), 1.0)
    return tuple(round(a + (b - a) * t) for a, b in zip(c0, c1))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def stroke_mask(width, height, segments, radius):
    """Pixels whose centre lies within radius of any segment ((ax, ay), (bx, by))."""
    mask = set()
    for y in range(height):
        for x in range(width):
            cx, cy = x + 0.5, y + 0.5
            if any(segment_distance(cx, cy, *a, *b) <= radius for a, b in segments):
                mask.add((x, y))
    return mask


NEIGHBOURS = [(-1, -1), (0, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (0, 1), (1, 1)]


def lit_shape(canvas, left, mask, body, highlight, shadow):
    """Draws a shape lit from the top left: edges facing up-left take the highlight, edges facing
    down-right the shadow, the rest the body colour."""
    for x, y in mask:
        facing = 0
        for dx, dy in NEIGHBOURS:
            if (x + dx, y + dy) not in mask:
                facing -= dx + dy
        colour = highlight if facing > 0 else shadow if facing < 0 else body
        canvas.set(left + x, y, colour)


def embossed_outline(canvas, left, mask):
    """The shape as a disabled control draws it: its outline in grey, lit by a white copy of the
    outline shifted one pixel down and right where that falls outside the shape."""
    sides = ((0, -1), (-1, 0), (1, 0), (0, 1))
    outline = {(x, y) for x, y in mask if any((x + dx, y + dy) not in mask for dx, dy in sides)}
    for x, y in outline:
        if (x + 1, y + 1) not in mask:
            canvas.set(left + x + 1, y + 1, WHITE)
    for x, y in outline:
        canvas.set(left + x, y, GREY)


def draw_glyph(name, segments, body, highlight, shadow):
    """A 36 x 18 strip: the lit shape, then its embossed outline; olive is the key colour."""
    mask = stroke_mask(18, 18, segments, 1.9)
    canvas = Canvas(36, 18, OLIVE)
    lit_shape(canvas, 0, mask, body, highlight, shadow)
    embossed_outline(canvas, 18, mask)
    assert canvas.get(0, 17)[:3] == OLIVE
    canvas.write_png(name, alpha=False)


def knob(width, height, rounded, checkered):
    """A raised silver knob: white top and left edges, grey inner and black outer shadow on the
    right and bottom; magenta where the rounded top corners are cut away."""
    canvas = Canvas(width, height, MAGENTA)
    for y in range(height):
        for x in range(width):
            if checkered and (x + y) % 2 == 0:
                face = WHITE
            else:
                face = SILVER
            canvas.set(x, y, face)
    canvas.rect(0, 0, width - 1, 0, WHITE)
    canvas.rect(0, 0, 0, height - 1, WHITE)
    canvas.rect(width - 2, 1, width - 2, height - 2, GREY)
    canvas.rect(1, height - 2, width - 2, height - 2, GREY)
    canvas.rect(width - 1, 0, width - 1, height - 1, BLACK)
    canvas.rect(0, height - 1, width - 1, height - 1, BLACK)
    if rounded:
        # Two-pixel round corners at the top: the edges bend in by one pixel per row.
        for x, y in [(0, 0), (1, 0), (0, 1), (width - 2, 0), (width - 1, 0), (width - 1, 1)]:
            canvas.set(x, y, MAGENTA)
        canvas.set(1, 1, WHITE)
        canvas.set(width - 2, 1, BLACK)
        canvas.set(width - 3, 1, GREY)
    # The key colour must be the strip's bottom-left pixel, so that corner of the knob is cut.
    canvas.set(0, height - 1, MAGENTA)
    return canvas


def draw_thumb(name, width, height, rounded):
    strip = Canvas(2 * width, height, MAGENTA)
    strip.paste(knob(width, height, rounded, checkered=False), 0, 0)
    strip.paste(knob(width, height, rounded, checkered=True), width, 0)
    strip.write_png(name, alpha=False)


def coverage(x, y, inside, samples=4):
    """Share of the pixel (x, y) for which inside(px, py) holds, sampled on a grid."""
    hits = 0
    for sy in range(samples):
        for sx in range(samples):
            if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                hits += 1
    return hits / float(samples * samples)


def rounded_square(size, radius):
    def inside(px, py):
        cx = min(max(px, radius), size - radius)
        cy = min(max(py, radius), size - radius)
        return math.hypot(px - cx, py - cy) <= radius

    return inside


def shaded_tile(light, dark, border):
    """A 16 x 16 rounded square shaded from light at the top left to dark at the bottom right,
    with a thin darker rim."""
    canvas = Canvas(16, 16)
    outer = rounded_square(16, 3.5)
    inner_square = rounded_square(14, 2.5)

    def inner(px, py):
        return inner_square(px - 1, py - 1)

    for y in range(16):
        for x in range(16):
            canvas.blend(x, y, border, coverage(x, y, outer))
            canvas.blend(x, y, mix(light, dark, (x + y) / 26.0), coverage(x, y, inner))
    return canvas


def draw_menu_settings():
    canvas = Canvas(16, 16)
    # The form sheet with two rows of lines.
    canvas.rect(0, 7, 9, 15, BLACK)
    canvas.rect(1, 8, 8, 14, WHITE)
    canvas.rect(2, 10, 4, 10, BLACK)
    canvas.rect(6, 10, 7, 10, BLACK)
    canvas.rect(2, 12, 3, 12, BLACK)
    canvas.rect(5, 12, 7, 12, BLACK)
    # The bar at the top right edge.
    canvas.rect(12, 0, 15, 2, NAVY)
    # The dotted loop: a quarter ellipse from the sheet's top up and over to the bar, as a chain
    # of pixels of which every other one is set.
    path = []
    for i in range(401):
        angle = math.pi + (math.pi / 2) * i / 400
        pixel = (int(12 + 8.5 * math.cos(angle)), int(6.5 + 5.5 * math.sin(angle)))
        if not path or path[-1] != pixel:
            # Keep the chain 8-connected: a corner pixel between two diagonal neighbours goes.
            if len(path) >= 2 and max(abs(pixel[0] - path[-2][0]),
                                      abs(pixel[1] - path[-2][1])) <= 1:
                path.pop()
            path.append(pixel)
    for x, y in path[::2]:
        canvas.set(x, y, BLACK)
    canvas.write_png("menu_settings.png", alpha=True)


QUESTION_MARK = [
    "......XXXX......",
    ".....XX..XX.....",
    ".........XX.....",
    "........XX......",
    ".......XX.......",
    ".......XX.......",
    "................",
    ".......XX.......",
    ".......XX.......",
]


def draw_menu_help():
    canvas = shaded_tile((0x7C, 0xB4, 0xFF), (0x10, 0x38, 0xB8), (0x08, 0x20, 0x78))
    for row, line in enumerate(QUESTION_MARK):
        for x, cell in enumerate(line):
            if cell == "X":
                canvas.set(x, 3 + row, WHITE)
    canvas.write_png("menu_help.png", alpha=True)


def draw_menu_exit():
    canvas = shaded_tile((0xFF, 0x9A, 0x5A), (0xC8, 0x28, 0x00), (0x80, 0x18, 0x00))

    def cross(px, py):
        return (segment_distance(px, py, 4.5, 4.5, 11.5, 11.5) <= 1.15
                or segment_distance(px, py, 11.5, 4.5, 4.5, 11.5) <= 1.15)

    for y in range(16):
        for x in range(16):
            canvas.blend(x, y, WHITE, coverage(x, y, cross))
    canvas.write_png("menu_exit.png", alpha=True)


FRAME_LIGHT = (0xE8, 0xE8, 0xE8)
FRAME = (0xA0, 0xA0, 0xA0)
FRAME_DARK = (0x50, 0x50, 0x50)
GRID_LINE = (0xD0, 0xD0, 0xD0)
CELL_SHADOW = (0xB0, 0x48, 0x10)


def draw_icon(name, size, frame, pane_w, pane_h, red_parts, shade):
    """The clock face in miniature: a grey-framed upright panel holding a 3 x 3 grid of white
    panes on light-grey lines, some panes partly or wholly red.

    red_parts maps (column, row) of a pane to rectangles (x0, y0, x1, y1) inside it, both corners
    included. With shade, red pixels bordering a non-red pixel below or to the right take the
    darker shadow colour, as the cells' lower and right edges.
    """
    inner_w = 4 + 3 * pane_w
    inner_h = 4 + 3 * pane_h
    panel_w = inner_w + 2 * frame
    panel_h = inner_h + 2 * frame
    left = (size - panel_w) // 2
    top = (size - panel_h) // 2
    canvas = Canvas(size, size)

    canvas.rect(left, top, left + panel_w - 1, top + panel_h - 1, FRAME)
    canvas.rect(left, top, left + panel_w - 1, top, FRAME_LIGHT)
    canvas.rect(left, top, left, top + panel_h - 1, FRAME_LIGHT)
    canvas.rect(left, top + panel_h - 1, left + panel_w - 1, top + panel_h - 1, FRAME_DARK)
    canvas.rect(left + panel_w - 1, top, left + panel_w - 1, top + panel_h - 1, FRAME_DARK)

    gx, gy = left + frame, top + frame
    canvas.rect(gx, gy, gx + inner_w - 1, gy + inner_h - 1, GRID_LINE)
    red = set()
    for row in range(3):
        for column in range(3):
            px = gx + 1 + column * (pane_w + 1)
            py = gy + 1 + row * (pane_h + 1)
            canvas.rect(px, py, px + pane_w - 1, py + pane_h - 1, WHITE)
            for x0, y0, x1, y1 in red_parts.get((column, row), []):
                for y in range(py + y0, py + y1 + 1):
                    for x in range(px + x0, px + x1 + 1):
                        red.add((x, y))
    for x, y in red:
        edge = (x + 1, y) not in red or (x, y + 1) not in red
        canvas.set(x, y, CELL_SHADOW if shade and edge else RED)
    canvas.write_png(name, alpha=True)


def scaled_parts(red_parts, k):
    """red_parts of draw_icon for panes k times as large."""
    return {pane: [(x0 * k, y0 * k, x1 * k + k - 1, y1 * k + k - 1) for x0, y0, x1, y1 in parts]
            for pane, parts in red_parts.items()}


def write_ico(name, png_names):
    """Packs PNG pictures, each a square of at most 256 pixels, into a Windows icon file, as the
    program's icon resource there. Windows reads PNG entries in icon files since Vista."""
    images = []
    for png_name in png_names:
        with open(os.path.join(HERE, png_name), "rb") as png:
            images.append(png.read())
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    directory = bytearray()
    for data in images:
        width, height = struct.unpack(">II", data[16:24])
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data),
                                 offset)
        offset += len(data)
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(header + bytes(directory) + b"".join(images))


def main():
    draw_glyph("glyph_ok.png", [((3.5, 9.0), (7.0, 12.5)), ((7.0, 12.5), (14.0, 3.5))],
               GREEN, LIME, NAVY)
    draw_glyph("glyph_cancel.png", [((4.5, 4.0), (13.0, 12.5)), ((13.0, 4.0), (4.5, 12.5))],
               MAROON, RED, GREY)
    draw_thumb("thumb_h.png", 9, 17, rounded=True)
    draw_thumb("thumb_v.png", 19, 9, rounded=False)
    draw_menu_settings()
    draw_menu_help()
    draw_menu_exit()

    full = lambda w, h: [(0, 0, w - 1, h - 1)]
    icon32_parts = {
        (0, 0): [(0, 0, 4, 2), (0, 0, 1, 6)],
        (1, 0): [(0, 0, 4, 2)],
        (2, 0): [(0, 0, 4, 2)],
        (1, 1): full(5, 7),
        (2, 1): full(5, 7),
        (2, 2): [(0, 0, 1, 6), (0, 0, 4, 1)],
    }
    draw_icon("icon32.png", 32, 2, 5, 7, icon32_parts, shade=True)
    # The larger sizes for desktop menus and software centres (installed into the icon theme,
    # not built into the program): the 32-pixel picture with every pane pixel a k x k block.
    for k in (2, 4):
        draw_icon(f"icon{32 * k}.png", 32 * k, 2 * k, 5 * k, 7 * k, scaled_parts(icon32_parts, k),
                  shade=True)
    draw_icon("icon16.png", 16, 1, 2, 3, {
        (0, 0): [(0, 0, 1, 0), (0, 0, 0, 2)],
        (1, 0): [(0, 0, 1, 0)],
        (2, 0): [(0, 0, 1, 0)],
        (1, 1): full(2, 3),
        (2, 1): full(2, 3),
        (2, 2): [(0, 0, 0, 2), (0, 0, 1, 0)],
    }, shade=False)
    write_ico("icon.ico", ["icon16.png", "icon32.png"])


if __name__ == "__main__":
    main()
