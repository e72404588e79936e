#!/usr/bin/env python3
"""Draws the icons of the imaginary apps in the bundled cross-promotion feed.

Standard library only: each icon is a rounded square with a two-colour gradient and a few
flat shapes, sampled four times a pixel for smooth edges, written as an RGBA PNG.

    python3 tools/promo_icons/make_icons.py            # writes assets/promo/icons/*.png
    python3 tools/promo_icons/make_icons.py OUT_DIR
"""
import math
import os
import struct
import sys
import zlib

SIZE = 192
SUB = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))


def write_png(path, width, height, rgba):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    rows = bytearray()
    for y in range(height):
        rows.append(0)
        rows.extend(rgba[y * width * 4:(y + 1) * width * 4])
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# Shapes: functions of (x, y) in 0..1 (y down) that say whether the point is inside.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_out, r_in, squash=1.0):
    def inside(x, y):
        d = (x - cx) ** 2 + ((y - cy) / squash) ** 2
        return r_in * r_in <= d <= r_out * r_out
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def wave(base, amp, freq, phase=0.0):
    return lambda x, y: y >= base + amp * math.sin(2 * math.pi * freq * x + phase)


def rounded_square(x, y, r=0.2):
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def draw(top, bottom, layers):
    """layers: (shape, colour) pairs painted in order over the gradient."""
    out = bytearray(SIZE * SIZE * 4)
    for py in range(SIZE):
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0]
            cover = 0
            for sx, sy in SUB:
                x = (px + sx) / SIZE
                y = (py + sy) / SIZE
                if not rounded_square(x, y):
                    continue
                colour = mix(top, bottom, y)
                for shape, c in layers:
                    if shape(x, y):
                        colour = c
                cover += 1
                for i in range(3):
                    acc[i] += colour[i]
            o = (py * SIZE + px) * 4
            if cover:
                for i in range(3):
                    out[o + i] = int(round(acc[i] / cover))
            out[o + 3] = int(round(255 * cover / len(SUB)))
    return out


WHITE = (250, 250, 245)
ICONS = {
    # A planet with a ring and a sprout on top, on a night sky.
    "orbit_gardener": ((20, 30, 90), (60, 20, 110), [
        (circle(0.2, 0.22, 0.02), WHITE), (circle(0.78, 0.3, 0.015), WHITE), (circle(0.3, 0.8, 0.015), WHITE),
        (circle(0.5, 0.55, 0.22), (90, 170, 230)),
        (ring(0.5, 0.55, 0.36, 0.29, 0.35), (240, 200, 90)),
        (rect(0.49, 0.22, 0.51, 0.34), (60, 160, 70)),
        (polygon([(0.5, 0.27), (0.6, 0.2), (0.63, 0.26), (0.52, 0.3)]), (80, 200, 90)),
    ]),
    # A tug boat riding two waves.
    "harbor_tug": ((120, 210, 230), (20, 120, 150), [
        (polygon([(0.22, 0.55), (0.8, 0.55), (0.7, 0.7), (0.3, 0.7)]), (200, 50, 40)),
        (rect(0.4, 0.38, 0.62, 0.55), WHITE),
        (rect(0.5, 0.26, 0.57, 0.38), (40, 40, 45)),
        (wave(0.68, 0.03, 2.0), (30, 90, 160)),
        (wave(0.8, 0.03, 2.0, 1.5), (20, 60, 120)),
    ]),
    # Shelves of little jars.
    "pixel_pantry": ((250, 180, 80), (230, 110, 40), [
        (rect(0.16, 0.44, 0.84, 0.47), (110, 60, 30)),
        (rect(0.16, 0.74, 0.84, 0.77), (110, 60, 30)),
        (rect(0.22, 0.28, 0.36, 0.44), (90, 180, 90)),
        (rect(0.43, 0.32, 0.57, 0.44), (220, 60, 80)),
        (rect(0.64, 0.25, 0.78, 0.44), (80, 120, 220)),
        (rect(0.24, 0.6, 0.4, 0.74), (250, 230, 120)),
        (rect(0.47, 0.56, 0.6, 0.74), (160, 90, 200)),
        (rect(0.66, 0.62, 0.78, 0.74), WHITE),
    ]),
    # A lantern glowing in a maze.
    "lantern_maze": ((70, 40, 120), (30, 15, 60), [
        (rect(0.15, 0.15, 0.85, 0.2), (140, 110, 200)), (rect(0.15, 0.15, 0.2, 0.85), (140, 110, 200)),
        (rect(0.8, 0.15, 0.85, 0.85), (140, 110, 200)), (rect(0.15, 0.8, 0.65, 0.85), (140, 110, 200)),
        (rect(0.32, 0.32, 0.68, 0.37), (140, 110, 200)), (rect(0.32, 0.32, 0.37, 0.68), (140, 110, 200)),
        (circle(0.58, 0.58, 0.14), (250, 210, 90)),
        (rect(0.54, 0.5, 0.62, 0.67), (255, 240, 170)),
    ]),
    # A sled sliding down a snowy hill.
    "sled_dash": ((150, 200, 250), (210, 235, 255), [
        (circle(0.78, 0.22, 0.09), (255, 230, 120)),
        (wave(0.62, 0.08, 0.8, 0.3), WHITE),
        (polygon([(0.28, 0.52), (0.56, 0.6), (0.54, 0.65), (0.26, 0.57)]), (200, 40, 50)),
        (circle(0.42, 0.47, 0.06), (40, 60, 120)),
    ]),
    # A round beetle with a beat on its back.
    "beat_beetle": ((240, 90, 90), (150, 20, 50), [
        (circle(0.5, 0.55, 0.26), (30, 30, 35)),
        (circle(0.5, 0.3, 0.1), (30, 30, 35)),
        (rect(0.495, 0.32, 0.505, 0.8), (240, 90, 90)),
        (circle(0.4, 0.52, 0.05), (250, 220, 90)), (circle(0.6, 0.62, 0.05), (250, 220, 90)),
        (circle(0.42, 0.68, 0.035), (250, 220, 90)), (circle(0.59, 0.45, 0.035), (250, 220, 90)),
    ]),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "promo", "icons")
    os.makedirs(out_dir, exist_ok=True)
    for name, (top, bottom, layers) in ICONS.items():
        path = os.path.join(out_dir, name + ".png")
        write_png(path, SIZE, SIZE, draw(top, bottom, layers))
        print("wrote", os.path.normpath(path))


if __name__ == "__main__":
    main()
