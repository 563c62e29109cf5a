#!/usr/bin/env python3
"""Writes the front face of the FL-200 flange as a Windows metafile (WMF).

The drawing has the layout of FACE.BMP (400 x 300 pixels, the same centres
and radii), so icons whose leader points were placed on the bitmap meet the
same features on the metafile; being vectors, it stays sharp when a slide
stretches it. Twenty logical units make one pixel of the bitmap.

    python3 make_flange_metafile.py OUTPUT_DIR   (writes OUTPUT_DIR/FACE.WMF)
"""
import math
import struct
import sys
from pathlib import Path

UNIT = 20                      # logical units per bitmap pixel
WIDTH, HEIGHT = 400 * UNIT, 300 * UNIT
UNITS_PER_INCH = 96 * UNIT     # natural size: 400 x 300 pixels at 96 dpi

STEEL = (196, 202, 212)
FACE = (226, 230, 238)
PAPER = (255, 255, 255)
OUTLINE = (36, 40, 52)
CENTER = (0, 92, 170)

# Record functions, pen and brush styles of the format.
META_SETWINDOWORG, META_SETWINDOWEXT, META_SETMAPMODE = 0x020B, 0x020C, 0x0103
META_SETBKMODE, META_SETTEXTALIGN, META_SETTEXTCOLOR = 0x0102, 0x012E, 0x0209
META_CREATEPENINDIRECT, META_CREATEBRUSHINDIRECT, META_CREATEFONTINDIRECT = 0x02FA, 0x02FC, 0x02FB
META_SELECTOBJECT, META_DELETEOBJECT = 0x012D, 0x01F0
META_ELLIPSE, META_POLYGON, META_POLYLINE, META_TEXTOUT = 0x0418, 0x0324, 0x0325, 0x0521
PS_SOLID, PS_DASHDOT, PS_NULL = 0, 3, 5
BS_SOLID, BS_NULL = 0, 1
MM_ANISOTROPIC, TRANSPARENT, TA_CENTER_BASELINE = 8, 1, 6 | 24


def colorref(rgb):
    r, g, b = rgb
    return r | (g << 8) | (b << 16)


class Wmf:
    def __init__(self):
        self.records = []
        self.objects = 0

    def record(self, function, params=b""):
        if len(params) % 2:
            params += b"\0"
        self.records.append(struct.pack("<IH", 3 + len(params) // 2, function) + params)

    def words(self, function, *values):
        self.record(function, struct.pack("<%dh" % len(values), *values))

    def create(self, function, params):
        """Creates an object; with nothing deleted, slots are handed out in order."""
        self.record(function, params)
        self.objects += 1
        return self.objects - 1

    def pen(self, style, width, rgb):
        return self.create(META_CREATEPENINDIRECT, struct.pack("<HhhI", style, width, 0, colorref(rgb)))

    def brush(self, style, rgb=(0, 0, 0)):
        return self.create(META_CREATEBRUSHINDIRECT, struct.pack("<HIH", style, colorref(rgb), 0))

    def font(self, height, weight, face):
        name = face.encode("cp1252").ljust(32, b"\0")
        return self.create(META_CREATEFONTINDIRECT,
                           struct.pack("<hhhhhBBBBBBBB", -height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0x22) + name)

    def select(self, index):
        self.words(META_SELECTOBJECT, index)

    def ellipse(self, cx, cy, r):
        # bottom, right, top, left: the format stores parameters in reverse
        self.words(META_ELLIPSE, round(cy + r), round(cx + r), round(cy - r), round(cx - r))

    def points(self, function, pts):
        flat = [round(v) for p in pts for v in p]
        self.words(function, len(pts), *flat)

    def text(self, x, y, string):
        data = string.encode("cp1252")
        self.record(META_TEXTOUT, struct.pack("<h", len(data)) + data.ljust(len(data) + len(data) % 2, b"\0")
                    + struct.pack("<hh", round(y), round(x)))

    def bytes(self):
        body = b"".join(self.records) + struct.pack("<IH", 3, 0)
        largest = max(len(r) for r in self.records) // 2
        header = struct.pack("<HHHIHIH", 1, 9, 0x0300, 9 + len(body) // 2, self.objects, largest, 0)
        placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, WIDTH, HEIGHT, UNITS_PER_INCH, 0)
        checksum = 0
        for (word,) in struct.iter_unpack("<H", placeable):
            checksum ^= word
        return placeable + struct.pack("<H", checksum) + header + body


def front_face():
    w = Wmf()
    w.words(META_SETMAPMODE, MM_ANISOTROPIC)
    w.words(META_SETWINDOWORG, 0, 0)
    w.words(META_SETWINDOWEXT, HEIGHT, WIDTH)
    w.words(META_SETBKMODE, TRANSPARENT)
    heavy = w.pen(PS_SOLID, round(2.2 * UNIT), OUTLINE)
    light = w.pen(PS_SOLID, round(1.6 * UNIT), OUTLINE)
    centre = w.pen(PS_DASHDOT, 0, CENTER)
    no_pen = w.pen(PS_NULL, 0, OUTLINE)
    steel = w.brush(BS_SOLID, STEEL)
    face = w.brush(BS_SOLID, FACE)
    paper = w.brush(BS_SOLID, PAPER)
    ink = w.brush(BS_SOLID, OUTLINE)
    hollow = w.brush(BS_NULL)
    label = w.font(16 * UNIT, 700, "Arial")

    cx, cy = 200 * UNIT, 150 * UNIT
    w.select(heavy)
    w.select(steel)
    w.ellipse(cx, cy, 128 * UNIT)
    w.select(light)
    w.select(face)
    w.ellipse(cx, cy, 78 * UNIT)
    w.select(heavy)
    w.select(paper)
    w.ellipse(cx, cy, 46 * UNIT)

    bolt_holes = [(cx + 104 * UNIT * math.cos(a), cy + 104 * UNIT * math.sin(a))
                  for a in (math.radians(22.5 + 45 * k) for k in range(8))]
    w.select(light)
    for hx, hy in bolt_holes:
        w.ellipse(hx, hy, 10 * UNIT)

    # Centre lines: the bolt circle, a cross on every hole and on the bore.
    w.select(centre)
    w.select(hollow)
    w.ellipse(cx, cy, 104 * UNIT)
    for x, y, reach in [(hx, hy, 14 * UNIT) for hx, hy in bolt_holes] + [(cx, cy, 140 * UNIT)]:
        w.points(META_POLYLINE, [(x - reach, y), (x + reach, y)])
        w.points(META_POLYLINE, [(x, y - reach), (x, y + reach)])

    # Section line A-A: heavy ends, arrows pointing the way of view, letters.
    w.select(heavy)
    for y0, y1 in ((6, 18), (282, 294)):
        w.points(META_POLYLINE, [(cx, y0 * UNIT), (cx, y1 * UNIT)])
    w.select(no_pen)
    w.select(ink)
    w.words(META_SETTEXTALIGN, TA_CENTER_BASELINE)
    w.words(META_SETTEXTCOLOR, *struct.unpack("<hh", struct.pack("<I", colorref(OUTLINE))))
    w.select(label)
    for y in (12, 288):
        w.select(light)
        w.points(META_POLYLINE, [(cx, y * UNIT), (cx + 12 * UNIT, y * UNIT)])
        w.select(no_pen)
        w.points(META_POLYGON, [(cx + 18 * UNIT, y * UNIT), (cx + 9 * UNIT, (y - 4) * UNIT), (cx + 9 * UNIT, (y + 4) * UNIT)])
        w.text(cx + 30 * UNIT, (y + 6) * UNIT, "A")
    for index in range(w.objects):
        w.words(META_DELETEOBJECT, index)
    return w.bytes()


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    (out / "FACE.WMF").write_bytes(front_face())
    return 0


if __name__ == "__main__":
    sys.exit(main())
