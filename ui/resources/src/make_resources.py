#!/usr/bin/env python3
"""Builds the window's pictures in ui/resources/ from the sources beside this script.

Every *.xpm here becomes a PNG of the same name one folder up: "None" pixels become fully
transparent, everything else opaque. Image1, the sample curve of the credits panel, is drawn
here from its generator instead. Plain Python (zlib and struct), no imaging library; run it
after editing a source and check the PNGs in with it.
"""

import math
import os
import re
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)


def write_png(path, width, height, rows, alpha):
    """rows: lists of (r, g, b, a) tuples; alpha False writes an opaque RGB image."""
    raw = bytearray()
    for row in rows:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, a)) if alpha else bytes((r, g, b))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def read_xpm(path):
    """The subset of XPM 3 written here: one or two characters per pixel, colours as
    #RRGGBB or None."""
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"/\*.*?\*/", "", f.read(), flags=re.S)
    strings = re.findall(r'"([^"]*)"', text)
    width, height, ncolors, cpp = (int(v) for v in strings[0].split()[:4])
    palette = {}
    for line in strings[1 : 1 + ncolors]:
        key, colour_spec = line[:cpp], line[cpp:].split()
        value = colour_spec[colour_spec.index("c") + 1]
        if value.lower() == "none":
            palette[key] = (0, 0, 0, 0)
        else:
            rgb = int(value.lstrip("#"), 16)
            palette[key] = (rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF, 255)
    rows = []
    for line in strings[1 + ncolors : 1 + ncolors + height]:
        assert len(line) == width * cpp, (path, line)
        rows.append([palette[line[i : i + cpp]] for i in range(0, len(line), cpp)])
    assert len(rows) == height, path
    return width, height, rows


def curve_image():
    """Image1: the two-segment generator (0,0) (1/2,1/2) (1,0), both segments replaced as
    drawn, expanded seven levels (a C-shaped curve), in red on a pale yellow ground, drawn
    with a soft edge."""
    width, height = 94, 65
    ground = (255, 255, 204)
    red = (224, 0, 0)
    # y grows downwards on the image: the bend goes up.
    gen = [(0.0, 0.0), (0.5, -0.5), (1.0, 0.0)]

    def expand(a, b, depth, out):
        if depth == 0:
            out.append(b)
            return
        dx, dy = b[0] - a[0], b[1] - a[1]
        pts = [(a[0] + dx * u - dy * v, a[1] + dx * v + dy * u) for u, v in gen]
        for p, q in zip(pts, pts[1:]):
            expand(p, q, depth - 1, out)

    # The curve spans half a chord beyond either end and a quarter below it.
    chord = 42.0
    start = ((width - 1) / 2.0 - chord / 2.0, 51.0)
    end = (start[0] + chord, start[1])
    points = [start]
    expand(start, end, 7, points)

    def distance(px, py, a, b):
        dx, dy = b[0] - a[0], b[1] - a[1]
        length2 = dx * dx + dy * dy
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - a[0]) * dx + (py - a[1]) * dy) / length2))
        return math.hypot(px - (a[0] + t * dx), py - (a[1] + t * dy))

    segments = list(zip(points, points[1:]))
    rows = []
    half_width = 0.55
    for y in range(height):
        row = []
        for x in range(width):
            # 4 x 4 samples per pixel for the coverage of a line 1.1 pixels wide
            hits = 0
            near = [s for s in segments if min(s[0][0], s[1][0]) - 2 <= x <= max(s[0][0], s[1][0]) + 2
                    and min(s[0][1], s[1][1]) - 2 <= y <= max(s[0][1], s[1][1]) + 2]
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4 - 0.5, y + (sy + 0.5) / 4 - 0.5
                    if any(distance(px, py, a, b) <= half_width for a, b in near):
                        hits += 1
            t = hits / 16.0
            row.append(tuple(int(round(g + (r - g) * t)) for g, r in zip(ground, red)) + (255,))
        rows.append(row)
    # The picture is shown transparent: its lower-left pixel names the ground colour.
    assert rows[-1][0][:3] == ground
    return width, height, rows


def main():
    made = []
    for name in sorted(os.listdir(HERE)):
        if not name.endswith(".xpm"):
            continue
        width, height, rows = read_xpm(os.path.join(HERE, name))
        alpha = any(p[3] != 255 for row in rows for p in row)
        target = os.path.join(OUT, name[:-4] + ".png")
        write_png(target, width, height, rows, alpha)
        made.append(target)
    width, height, rows = curve_image()
    target = os.path.join(OUT, "Image1.png")
    write_png(target, width, height, rows, False)
    made.append(target)
    for path in made:
        print(os.path.relpath(path, OUT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
