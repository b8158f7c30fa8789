#!/usr/bin/env python3
"""Writes the small bitmaps the toolkit tests draw (run once; the PNGs are kept)."""
import struct
import zlib


def png(path, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                chunk(b"IEND", b""))


# 9001: a 64 x 48 opaque background: a colour ramp with a grid every 8 pixels.
png("9001.png", 64, 48, lambda x, y: (40, 40, 40, 255) if x % 8 == 0 or y % 8 == 0
    else (x * 4, y * 5, 160 - x * 2, 255))

# 9002: a filmstrip of three 20 x 20 frames (red, green, blue discs, soft edges).
def disc(x, y):
    frame, fy = divmod(y, 20)
    d = ((x - 9.5) ** 2 + (fy - 9.5) ** 2) ** 0.5
    a = max(0, min(255, int((9.5 - d) * 128)))
    colour = [(230, 40, 40), (40, 200, 60), (50, 80, 230)][frame]
    return colour + (a,)
png("9002.png", 20, 60, disc)

# 9003: a 32 x 8 half-transparent horizontal gradient.
png("9003.png", 32, 8, lambda x, y: (255, 255, 0, x * 8))

# 9004: a two-state button, 16 x 32: off (dark) on top, on (bright) below.
png("9004.png", 16, 32, lambda x, y: (60, 60, 60, 255) if y < 16 else (250, 200, 0, 255))
