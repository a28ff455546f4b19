#!/usr/bin/env python3
"""Usage: xwd2png.py IN.xwd OUT.png"""
# A 24-bit ZPixmap XWD dump (24 or 32 bits a pixel) as a PNG.
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
header, width, height, bpp, bpl, ncolors = h[0], h[4], h[5], h[11], h[12], h[19]
big = h[7] == 1  # byte order
pixels = data[header + ncolors * 12:]
step = 3 if bpp == 24 else 4
rows = []
for y in range(height):
    row = pixels[y * bpl:y * bpl + width * step]
    out = bytearray(b"\0")
    for x in range(width):
        b = row[step * x:step * x + step]
        if step == 3:
            out += bytes((b[0], b[1], b[2])) if big else bytes((b[2], b[1], b[0]))
        else:
            out += bytes((b[1], b[2], b[3])) if big else bytes((b[2], b[1], b[0]))
    rows.append(bytes(out))
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
open(sys.argv[2], "wb").write(png)
