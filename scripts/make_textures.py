#!/usr/bin/env python3
"""Writes the game's small PNG textures and sprites into assets/ (run from anywhere; the PNGs
are committed, so only rerun this after changing a drawing here).

  textures/belt_chevrons.png  64x64  light chevrons on white, pointing along +v: the belts'
                                     main texture, tinted by the material's colour
  textures/road_dashes.png    32x64  a white dashed centre line on a light grey road
  sprites/star.png            128x128 a soft-edged white star with a light rim, tinted by the Image
  sprites/coin.png            96x96  a white disc with an inner ring, tinted by the Image
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            r, g, b, a = (max(0, min(255, int(round(c)))) for c in pixel(x, y))
            rows += bytes((r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def smooth(edge0, edge1, v):
    t = max(0.0, min(1.0, (v - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def belt_chevrons(x, y):
    # Rows from the top; v runs up, so the chevron's point is at the top of each band.
    u = (x + 0.5) / 64.0
    v = 1.0 - (y + 0.5) / 64.0
    d = (v + abs(u - 0.5) * 0.8) % 0.5
    band = smooth(0.0, 0.03, d) * (1.0 - smooth(0.16, 0.19, d))
    shade = 255 - 38 * band
    return shade, shade, shade, 255


def road_dashes(x, y):
    u = (x + 0.5) / 32.0
    v = (y + 0.5) / 64.0
    line = (1.0 - smooth(0.05, 0.08, abs(u - 0.5))) * (smooth(0.2, 0.24, v) * (1.0 - smooth(0.76, 0.8, v)))
    edge = smooth(0.9, 0.95, abs(u - 0.5) * 2.0)
    base = 200 - 40 * edge
    c = base + (255 - base) * line
    return c, c, c, 255


def star(x, y):
    size = 128
    px, py = (x + 0.5) / size * 2 - 1, 1 - (y + 0.5) / size * 2
    angle = math.atan2(py, px) - math.pi / 2
    r = math.hypot(px, py)
    # A five-pointed star as a radius that swings between an inner and an outer one.
    k = math.cos(angle * 5) * 0.5 + 0.5
    limit = 0.40 + 0.55 * k ** 4
    inside = 1.0 - smooth(limit - 0.03, limit + 0.01, r)
    rim = smooth(limit - 0.14, limit - 0.06, r)
    c = 255 - 40 * rim
    return c, c, c, 255 * inside


def coin(x, y):
    size = 96
    px, py = (x + 0.5) / size * 2 - 1, 1 - (y + 0.5) / size * 2
    r = math.hypot(px, py)
    inside = 1.0 - smooth(0.94, 0.98, r)
    ring = smooth(0.66, 0.7, r) * (1.0 - smooth(0.76, 0.8, r))
    c = 255 - 50 * ring - 20 * smooth(0.0, 0.9, max(0.0, -py) * r)
    return c, c, c, 255 * inside


def main():
    write_png(os.path.join(ROOT, "textures", "belt_chevrons.png"), 64, 64, belt_chevrons)
    write_png(os.path.join(ROOT, "textures", "road_dashes.png"), 32, 64, road_dashes)
    write_png(os.path.join(ROOT, "sprites", "star.png"), 128, 128, star)
    write_png(os.path.join(ROOT, "sprites", "coin.png"), 96, 96, coin)


if __name__ == "__main__":
    main()
