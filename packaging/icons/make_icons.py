#!/usr/bin/env python3
"""Draws the Gravewick icon (a gravestone with a burning candle) from the shapes
below: writes it as SVG and renders the PNGs of the hicolor sizes itself, with
supersampling. Standard library only. Run by hand after changing the shapes; the
outputs are committed:
    python3 packaging/icons/make_icons.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]
NAME = "org.gravewick.Gravewick"

# Shapes on a 64 x 64 canvas, painted in order: (kind, colour, parameters).
#   rrect: x0 y0 x1 y1 radius    circle: cx cy r    ellipse: cx cy rx ry
SHAPES = [
    ("rrect", "#1b2027", (1, 1, 63, 63, 12)),
    ("circle", "#6f7a86", (32, 26, 18)),
    ("rrect", "#6f7a86", (14, 26, 50, 58, 0)),
    ("circle", "#8c97a3", (32, 27, 14)),
    ("rrect", "#8c97a3", (18, 27, 46, 58, 0)),
    ("rrect", "#3a424c", (29, 22, 35, 46, 1)),
    ("rrect", "#3a424c", (23, 28, 41, 34, 1)),
    ("rrect", "#3d5a2e", (6, 55, 58, 60, 2)),
    ("rrect", "#efe6cf", (47, 44, 53, 57, 1)),
    ("rrect", "#2a2a2a", (49.4, 40.5, 50.6, 44.5, 0.3)),
    ("ellipse", "#f2a22b", (50, 36, 3.8, 5.6)),
    ("ellipse", "#ffe27a", (50, 38, 1.9, 2.8)),
]


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))


def inside(kind, p, x, y):
    if kind == "circle":
        cx, cy, r = p
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    if kind == "ellipse":
        cx, cy, rx, ry = p
        return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1
    x0, y0, x1, y1, r = p
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    # Distance into the rounded corner, if the point is in one.
    qx = max(x0 + r - x, 0, x - (x1 - r))
    qy = max(y0 + r - y, 0, y - (y1 - r))
    return qx * qx + qy * qy <= r * r


def bounds(kind, p):
    if kind == "circle":
        return p[0] - p[2], p[1] - p[2], p[0] + p[2], p[1] + p[2]
    if kind == "ellipse":
        return p[0] - p[2], p[1] - p[3], p[0] + p[2], p[1] + p[3]
    return p[0], p[1], p[2], p[3]


def render(size):
    n = 4 if size <= 64 else 2  # samples per pixel side
    scale = 64.0 / size
    pixels = bytearray(size * size * 4)
    shapes = [(kind, rgb(colour), p, bounds(kind, p)) for kind, colour, p in SHAPES]
    for py in range(size):
        for px in range(size):
            r = g = b = a = 0.0
            for sy in range(n):
                for sx in range(n):
                    x = (px + (sx + 0.5) / n) * scale
                    y = (py + (sy + 0.5) / n) * scale
                    colour = None
                    for kind, c, p, (bx0, by0, bx1, by1) in shapes:
                        if bx0 <= x <= bx1 and by0 <= y <= by1 and inside(kind, p, x, y):
                            colour = c
                    if colour:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        a += 1
            i = (py * size + px) * 4
            if a:
                pixels[i:i + 4] = bytes((round(r / a), round(g / a), round(b / a), round(255 * a / (n * n))))
    return pixels


def png(size, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def svg():
    out = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64" width="64" height="64">']
    for kind, colour, p in SHAPES:
        if kind == "circle":
            out.append(f'<circle cx="{p[0]}" cy="{p[1]}" r="{p[2]}" fill="{colour}"/>')
        elif kind == "ellipse":
            out.append(f'<ellipse cx="{p[0]}" cy="{p[1]}" rx="{p[2]}" ry="{p[3]}" fill="{colour}"/>')
        else:
            x0, y0, x1, y1, r = p
            out.append(f'<rect x="{x0}" y="{y0}" width="{round(x1 - x0, 3)}" height="{round(y1 - y0, 3)}" '
                       f'rx="{r}" fill="{colour}"/>')
    out.append("</svg>\n")
    return "\n".join(out)


def main():
    text = svg()
    for path in (os.path.join(HERE, NAME + ".svg"), os.path.join(ROOT, "server", "web", "icon.svg")):
        with open(path, "w") as f:
            f.write(text)
    for size in SIZES:
        with open(os.path.join(HERE, f"{NAME}-{size}.png"), "wb") as f:
            f.write(png(size, render(size)))
        print(f"{size}x{size}")


if __name__ == "__main__":
    main()
