#!/usr/bin/env python3
"""Draws the two 16 x 16 image lists of the slide view as XPM files.

symbols/NN.xpm: the geometric symbols 1..25 shown before a value;
types/NN.xpm:   the labels 1..16 of the kind of report cell a value shows.
Black strokes on a transparent background, one pixel wide, so that they stay
crisp and legible on every status colour. Run it after changing a picture;
the XPM files are the resources the build embeds.
"""
import math
import pathlib

SIZE = 16


class Picture:
    def __init__(self):
        self.pixels = [[False] * SIZE for _ in range(SIZE)]

    def set(self, x, y):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.pixels[y][x] = True

    def line(self, x0, y0, x1, y1):
        """Bresenham line, both end points included."""
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def circle(self, cx, cy, r):
        """Ring of pixels whose centres lie within half a pixel of radius r."""
        for y in range(SIZE):
            for x in range(SIZE):
                if abs(math.hypot(x - cx, y - cy) - r) < 0.5:
                    self.set(x, y)

    def art(self, left, top, rows):
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch == "#":
                    self.set(left + dx, top + dy)

    def text(self, font, label, top):
        """Draws label centred horizontally, glyphs one pixel apart."""
        glyphs = [font[ch] for ch in label]
        width = sum(len(g[0]) for g in glyphs) + len(glyphs) - 1
        x = (SIZE - width) // 2
        for glyph in glyphs:
            self.art(x, top, glyph)
            x += len(glyph[0]) + 1

    def xpm(self, name):
        lines = ["/* XPM */", f"static const char *{name}[] = {{",
                 f'"{SIZE} {SIZE} 2 1",', '". c None",', '"# c #000000",']
        rows = ["".join("#" if p else "." for p in row) for row in self.pixels]
        lines += [f'"{row}"' + ("," if i < SIZE - 1 else "") for i, row in enumerate(rows)]
        lines.append("};")
        return "\n".join(lines) + "\n"


# Capitals 5 x 7 for the letter labels among the symbols.
CAPS = {
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "J": ["..###", "...#.", "...#.", "...#.", "#..#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
}

# Small type face, 6 rows: capitals use all rows, lower case the last four.
SMALL = {
    "A": [".##.", "#..#", "#..#", "####", "#..#", "#..#"],
    "N": ["#..#", "##.#", "#.##", "#..#", "#..#", "#..#"],
    "T": ["###", ".#.", ".#.", ".#.", ".#.", ".#."],
    "D": ["###.", "#..#", "#..#", "#..#", "#..#", "###."],
    "O": [".##.", "#..#", "#..#", "#..#", "#..#", ".##."],
    "M": ["#...#", "##.##", "#.#.#", "#...#", "#...#", "#...#"],
    "L": ["#..", "#..", "#..", "#..", "#..", "###"],
    "c": ["...", "...", ".##", "#..", "#..", ".##"],
    "t": [".#.", ".#.", "###", ".#.", ".#.", "..#"],
    "o": ["...", "...", ".#.", "#.#", "#.#", ".#."],
    "m": [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#"],
    "l": ["#", "#", "#", "#", "#", "#"],
    "e": ["...", "...", ".#.", "###", "#..", ".##"],
    "v": [".....", ".....", "#...#", ".#.#.", ".#.#.", "..#.."],
    "u": ["...", "...", "#.#", "#.#", "#.#", ".##"],
    "a": ["...", "...", "##.", "..#", "#.#", ".##"],
    "x": ["...", "...", "#.#", ".#.", ".#.", "#.#"],
    "i": ["#", ".", "#", "#", "#", "#"],
    "n": ["...", "...", "##.", "#.#", "#.#", "#.#"],
    "+": ["...", "...", ".#.", "###", ".#.", "..."],
    "-": ["...", "...", "...", "###", "...", "..."],
}


def geometric_symbols():
    pictures = []

    p = Picture()  # 1 distance: a double arrow between two bars
    p.line(1, 3, 1, 12)
    p.line(14, 3, 14, 12)
    p.line(2, 7, 13, 7)
    p.line(3, 6, 3, 8)
    p.line(4, 5, 4, 9)
    p.line(12, 6, 12, 8)
    p.line(11, 5, 11, 9)
    pictures.append(p)

    p = Picture()  # 2 diameter: a circle crossed by a slash
    p.circle(7.5, 7.5, 5)
    p.line(2, 13, 13, 2)
    pictures.append(p)

    p = Picture()  # 3 position: a circle on a cross
    p.circle(7, 7, 4)
    p.line(7, 1, 7, 13)
    p.line(1, 7, 13, 7)
    pictures.append(p)

    p = Picture()  # 4 concentricity: two circles around one centre
    p.circle(7.5, 7.5, 6)
    p.circle(7.5, 7.5, 3)
    pictures.append(p)

    p = Picture()  # 5 a V-shaped mark
    p.line(2, 3, 7, 13)
    p.line(13, 3, 8, 13)
    pictures.append(p)

    p = Picture()  # 6 parallelism: two slanted parallel strokes
    p.line(2, 13, 8, 2)
    p.line(7, 13, 13, 2)
    pictures.append(p)

    p = Picture()  # 7 perpendicularity: an upright on a base line
    p.line(1, 13, 14, 13)
    p.line(7, 2, 7, 12)
    p.line(8, 2, 8, 12)
    pictures.append(p)

    p = Picture()  # 8 angularity: a slanted leg on a base line
    p.line(1, 13, 14, 13)
    p.line(1, 13, 13, 3)
    pictures.append(p)

    p = Picture()  # 9 cylindricity: a circle between two slanted tangents
    p.circle(7.5, 7.5, 4)
    p.line(0, 13, 6, 2)
    p.line(9, 13, 15, 2)
    pictures.append(p)

    p = Picture()  # 10 straightness: one straight line
    p.line(1, 7, 14, 7)
    p.line(1, 8, 14, 8)
    pictures.append(p)

    p = Picture()  # 11 circular run-out: one slanted arrow
    p.line(3, 13, 12, 4)
    p.line(8, 3, 13, 3)
    p.line(13, 3, 13, 8)
    pictures.append(p)

    p = Picture()  # 12 circularity: a circle
    p.circle(7.5, 7.5, 6)
    pictures.append(p)

    p = Picture()  # 13 total run-out: two slanted arrows on a base line
    p.line(1, 14, 14, 14)
    p.line(1, 13, 7, 7)
    p.line(4, 7, 7, 7)
    p.line(7, 7, 7, 10)
    p.line(7, 13, 13, 7)
    p.line(10, 7, 13, 7)
    p.line(13, 7, 13, 10)
    pictures.append(p)

    p = Picture()  # 14 flatness: a parallelogram
    p.line(5, 4, 15, 4)
    p.line(0, 11, 10, 11)
    p.line(5, 4, 0, 11)
    p.line(15, 4, 10, 11)
    pictures.append(p)

    for label in ["FM", "X", "Y", "Z", "PR", "PA", "R", "MR", "I", "J", "K"]:  # 15..25
        p = Picture()
        p.text(CAPS, label, 4)
        pictures.append(p)
    return pictures


def averaged_mark(size):
    """An x under a bar: size 1 small, 2 normal, 3 large."""
    p = Picture()
    half = {1: 2, 2: 3, 3: 5}[size]
    cx, cy = 7, 9 if size < 3 else 8
    p.line(cx - half, cy - half, cx + half, cy + half)
    p.line(cx - half, cy + half, cx + half, cy - half)
    if size == 3:
        p.line(cx - half + 1, cy - half, cx + half, cy + half - 1)
        p.line(cx - half + 1, cy + half, cx + half, cy - half + 1)
    bar = cy - half - 2
    p.line(cx - half, bar, cx + half, bar)
    return p


def type_labels():
    labels = ["Act", "Nom", "+Tol", "-Tol", "Dev", "Out",   # report columns 0..5
              "Act", "", "Max", "Min", "Lim", "Out",         # the same under limit tolerancing
              ""]                                            # 13 empty
    pictures = []
    for label in labels:
        p = Picture()
        if label:
            p.text(SMALL, label, 5)
        pictures.append(p)
    pictures += [averaged_mark(2), averaged_mark(3), averaged_mark(1)]  # 14, 15, 16
    return pictures


def write(folder, prefix, pictures):
    folder.mkdir(exist_ok=True)
    for n, picture in enumerate(pictures, start=1):
        (folder / f"{n:02d}.xpm").write_text(picture.xpm(f"{prefix}{n:02d}"))


def main():
    here = pathlib.Path(__file__).resolve().parent
    write(here / "symbols", "symbol", geometric_symbols())
    write(here / "types", "type", type_labels())
    files = sorted(p.relative_to(here).as_posix() for p in here.glob("*/*.xpm"))
    qrc = ['<!DOCTYPE RCC><RCC version="1.0">', '<qresource prefix="/imagelists">']
    qrc += [f"  <file>{f}</file>" for f in files]
    qrc += ["</qresource>", "</RCC>"]
    (here / "imagelists.qrc").write_text("\n".join(qrc) + "\n")


if __name__ == "__main__":
    main()
