#!/usr/bin/env python3
"""Draws the slide pictures of the FL-200 flange example as 8-bit BMP files.

The pictures are simple engineering views (front face, half section, sealing
face detail, hub side) drawn with a few raster primitives, so that they can be
regenerated exactly: python3 make_flange_pictures.py OUTPUT_DIR
"""
import math
import struct
import sys
from pathlib import Path

WIDTH, HEIGHT = 400, 300

# Palette indices.
PAPER, STEEL, OUTLINE, HATCH, CENTER, HIDDEN, FACE, GROOVE = range(8)
PALETTE = {
    PAPER: (255, 255, 255),
    STEEL: (196, 202, 212),
    OUTLINE: (36, 40, 52),
    HATCH: (110, 118, 134),
    CENTER: (0, 92, 170),
    HIDDEN: (150, 150, 160),
    FACE: (226, 230, 238),
    GROOVE: (88, 96, 112),
}


class Canvas:
    def __init__(self):
        self.pixels = bytearray([PAPER]) * (WIDTH * HEIGHT)

    def set(self, x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.pixels[y * WIDTH + x] = colour

    def fill_where(self, inside, colour, box=(0, 0, WIDTH, HEIGHT)):
        x0, y0, x1, y1 = box
        for y in range(max(0, y0), min(HEIGHT, y1)):
            for x in range(max(0, x0), min(WIDTH, x1)):
                if inside(x + 0.5, y + 0.5):
                    self.pixels[y * WIDTH + x] = colour

    def disc(self, cx, cy, r, colour):
        self.fill_where(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour,
                        (int(cx - r) - 1, int(cy - r) - 1, int(cx + r) + 2, int(cy + r) + 2))

    def circle(self, cx, cy, r, colour, width=1.6, dash=None):
        def on(x, y):
            d = math.hypot(x - cx, y - cy)
            if abs(d - r) > width / 2:
                return False
            if dash:
                angle = math.atan2(y - cy, x - cx) * r
                return (angle % (dash[0] + dash[1])) < dash[0]
            return True
        self.fill_where(on, colour, (int(cx - r) - 3, int(cy - r) - 3, int(cx + r) + 4, int(cy + r) + 4))

    def rect(self, x0, y0, x1, y1, colour):
        self.fill_where(lambda x, y: True, colour, (x0, y0, x1, y1))

    def line(self, x0, y0, x1, y1, colour, width=1.6, dash=None):
        length = math.hypot(x1 - x0, y1 - y0)
        steps = max(1, int(length * 2))
        for i in range(steps + 1):
            t = i / steps
            if dash and (t * length) % (dash[0] + dash[1]) >= dash[0]:
                continue
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            half = width / 2
            for yy in range(int(y - half), int(y + half) + 1):
                for xx in range(int(x - half), int(x + half) + 1):
                    if (xx + 0.5 - x) ** 2 + (yy + 0.5 - y) ** 2 <= half * half + 0.25:
                        self.set(xx, yy, colour)

    def outline_rect(self, x0, y0, x1, y1, colour, width=1.6):
        for a, b in (((x0, y0), (x1, y0)), ((x1, y0), (x1, y1)), ((x1, y1), (x0, y1)), ((x0, y1), (x0, y0))):
            self.line(*a, *b, colour, width)

    def hatch(self, x0, y0, x1, y1, colour, spacing=7):
        self.fill_where(lambda x, y: int(x + y) % spacing == 0, colour, (x0, y0, x1, y1))

    def save(self, path):
        row = (WIDTH + 3) & ~3
        palette = b"".join(struct.pack("<BBBB", b, g, r, 0)
                           for r, g, b in (PALETTE.get(i, (0, 0, 0)) for i in range(256)))
        offset = 14 + 40 + len(palette)
        data = bytearray()
        for y in range(HEIGHT - 1, -1, -1):  # bottom-up rows
            data += self.pixels[y * WIDTH:(y + 1) * WIDTH] + bytes(row - WIDTH)
        header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
        info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(data), 3780, 3780, 256, 0)
        Path(path).write_bytes(header + info + palette + data)


def centre_cross(c, cx, cy, reach):
    c.line(cx - reach, cy, cx + reach, cy, CENTER, 1.0, dash=(12, 4))
    c.line(cx, cy - reach, cx, cy + reach, CENTER, 1.0, dash=(12, 4))


def front_face():
    c = Canvas()
    cx, cy = 200, 150
    c.disc(cx, cy, 128, STEEL)
    c.disc(cx, cy, 78, FACE)
    c.disc(cx, cy, 46, PAPER)
    for k in range(8):
        a = math.radians(22.5 + 45 * k)
        hx, hy = cx + 104 * math.cos(a), cy + 104 * math.sin(a)
        c.disc(hx, hy, 10, PAPER)
        c.circle(hx, hy, 10, OUTLINE)
        centre_cross(c, hx, hy, 14)
    c.circle(cx, cy, 128, OUTLINE, 2.2)
    c.circle(cx, cy, 78, OUTLINE)
    c.circle(cx, cy, 46, OUTLINE, 2.2)
    c.circle(cx, cy, 104, CENTER, 1.0, dash=(14, 5))
    centre_cross(c, cx, cy, 140)
    # Section line A-A with its arrows.
    c.line(cx, 6, cx, 18, OUTLINE, 2.4)
    c.line(cx, 282, cx, 294, OUTLINE, 2.4)
    for y, d in ((12, 1), (288, -1)):
        c.line(cx, y, cx + 16, y, OUTLINE, 1.6)
        c.line(cx + 16, y, cx + 10, y - 4, OUTLINE, 1.6)
        c.line(cx + 16, y, cx + 10, y + 4, OUTLINE, 1.6)
    return c


def half_section():
    c = Canvas()
    axis = 160
    # Profile of the upper half: plate, raised face, hub taper, bore.
    plate = (150, 38, 190, axis)       # x0, y_outer, x1, y_axis
    raised = (140, 88, 150, axis)
    hub_start, hub_end = 190, 300
    bore_r = 46

    def upper(x, y):
        r = axis - y
        if r < bore_r or r < 0:
            return False
        if plate[0] <= x <= plate[2] and r <= axis - plate[1]:
            return True
        if raised[0] <= x <= raised[2] and r <= axis - raised[1]:
            return True
        if hub_start <= x <= hub_end:
            t = (x - hub_start) / (hub_end - hub_start)
            return r <= 66 - 12 * t
        return False

    c.fill_where(upper, STEEL, (100, 20, 340, axis))
    c.hatch(100, 20, 340, axis, HATCH)
    c.fill_where(lambda x, y: not upper(x, y) and y < axis, PAPER, (100, 20, 340, axis))
    # Bolt hole cut by the section plane.
    c.rect(plate[0], axis - 114, plate[2] + 1, axis - 94, PAPER)
    # Lower half in plain view.
    c.fill_where(lambda x, y: upper(x, 2 * axis - y), STEEL, (100, axis, 340, 290))
    c.line(plate[0], axis + 94, plate[2], axis + 94, HIDDEN, 1.2, dash=(6, 4))
    c.line(plate[0], axis + 114, plate[2], axis + 114, HIDDEN, 1.2, dash=(6, 4))
    for sign in (1, -1):
        def edge(x0, r0, x1, r1, width=2.0):
            c.line(x0, axis - sign * r0, x1, axis - sign * r1, OUTLINE, width)
        edge(raised[0], bore_r, raised[0], axis - raised[1])
        edge(raised[0], axis - raised[1], raised[2], axis - raised[1])
        edge(plate[0], axis - raised[1], plate[0], axis - plate[1])
        edge(plate[0], axis - plate[1], plate[2], axis - plate[1])
        edge(plate[2], axis - plate[1], plate[2], 66)
        edge(hub_start, 66, hub_end, 54)
        edge(hub_end, 54, hub_end, bore_r)
        edge(raised[0], bore_r, hub_end, bore_r, 1.4)
    c.line(110, axis, 330, axis, CENTER, 1.0, dash=(14, 5))
    return c


def sealing_detail():
    c = Canvas()
    c.rect(40, 60, 360, 250, STEEL)
    c.hatch(40, 60, 360, 250, HATCH, 9)
    # Raised face with a spiral serration seen in section, and the gasket groove.
    for x in range(60, 340, 10):
        c.line(x, 60, x + 5, 52, OUTLINE, 1.2)
        c.line(x + 5, 52, x + 10, 60, OUTLINE, 1.2)
    c.rect(170, 60, 230, 96, PAPER)
    c.rect(170, 96, 230, 100, GROOVE)
    c.line(170, 60, 170, 100, OUTLINE, 2.0)
    c.line(230, 60, 230, 100, OUTLINE, 2.0)
    c.line(170, 100, 230, 100, OUTLINE, 2.0)
    c.outline_rect(40, 60, 360, 250, OUTLINE, 2.0)
    # Detail circle "Z" drawn as a thin ring around the groove.
    c.circle(200, 80, 56, CENTER, 1.0, dash=(10, 5))
    return c


def hub_side():
    c = Canvas()
    cx, cy = 200, 150
    c.disc(cx, cy, 128, FACE)
    c.disc(cx, cy, 66, STEEL)
    c.disc(cx, cy, 54, FACE)
    c.disc(cx, cy, 46, PAPER)
    for r, w in ((128, 2.2), (66, 2.0), (54, 1.4), (46, 2.2)):
        c.circle(cx, cy, r, OUTLINE, w)
    for k in range(8):
        a = math.radians(22.5 + 45 * k)
        c.circle(cx + 104 * math.cos(a), cy + 104 * math.sin(a), 10, HIDDEN, 1.2, dash=(5, 3))
    centre_cross(c, cx, cy, 140)
    return c


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out.mkdir(parents=True, exist_ok=True)
    for name, draw in (("FACE.BMP", front_face), ("SECTION.BMP", half_section),
                       ("DETAIL.BMP", sealing_detail), ("HUB.BMP", hub_side)):
        draw().save(out / name)
        print(out / name)


if __name__ == "__main__":
    main()
