#!/usr/bin/env python3
"""Usage: xgrab.py OUT.png [X Y WIDTH HEIGHT]   (DISPLAY set)

The whole screen (or the rectangle given) as a PNG, read with one GetImage of the root window: the
pixels as the screen shows them. `xwd -root` composes a dump window by window
when windows carry colormaps of their own (Qt gives its dialogs one), and
paints some of them (a dialog opened from another dialog) black although the
screen shows them drawn.
"""
import ctypes
import ctypes.util
import struct
import sys
import zlib


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class XWindowAttributes(ctypes.Structure):
    # Only the leading fields are read; the rest is room for the server's answer.
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("rest", ctypes.c_byte * 256)]


def main():
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("xgrab: no display")
    root = x11.XDefaultRootWindow(display)
    attributes = XWindowAttributes()
    x11.XGetWindowAttributes(display, root, ctypes.byref(attributes))
    left, top, width, height = 0, 0, attributes.width, attributes.height
    if len(sys.argv) == 6:
        left, top, width, height = (int(v) for v in sys.argv[2:6])
        # Clipped to the screen: GetImage refuses a rectangle reaching past it.
        left, top = max(0, min(left, attributes.width - 1)), max(0, min(top, attributes.height - 1))
        width, height = max(1, min(width, attributes.width - left)), max(1, min(height, attributes.height - top))
    z_pixmap, all_planes = 2, 0xFFFFFFFF
    image = x11.XGetImage(display, root, left, top, width, height, all_planes, z_pixmap)
    if not image:
        sys.exit("xgrab: the screen could not be read")
    im = image.contents
    if im.bits_per_pixel != 32 or im.red_mask != 0xFF0000 or im.blue_mask != 0xFF:
        sys.exit("xgrab: only 24-bit colour screens of 32 bits a pixel are read")
    raw = ctypes.string_at(im.data, im.bytes_per_line * height)
    big = im.byte_order == 1
    rows = []
    for y in range(height):
        row = raw[y * im.bytes_per_line:y * im.bytes_per_line + 4 * width]
        out = bytearray(3 * width)
        # Pixels 0x00RRGGBB: B G R x in least-significant-first order.
        out[0::3] = row[1::4] if big else row[2::4]
        out[1::3] = row[2::4] if big else row[1::4]
        out[2::3] = row[3::4] if big else row[0::4]
        rows.append(b"\0" + bytes(out))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b"")
    with open(sys.argv[1], "wb") as f:
        f.write(png)


main()
