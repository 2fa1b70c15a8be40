#!/usr/bin/python3
"""Builds res/g_bonusimages.png: the collision shapes of the city battle.

Three 339 x 339 cells one above the other: the outer ring (RingAData), the
inner ring (RingBData) and the core (CoreData), each laid out at scale 1 and
angle 0 with the table's origin on the cell's centre.  Every line is drawn
solid and every area the lines enclose is filled, so a cell covers what the
glowing picture shows; the rings' open middles stay empty.  The two ring
cells also carry a small plus mark, 5 pixels across, on the centre.  Solid
cyan on pure black, 8-bit RGB.

Usage: /usr/bin/python3 tools/make_bonus_image.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import needs  # noqa: E402

Image = needs.module("PIL.Image", "python3-pil")
ImageDraw = needs.module("PIL.ImageDraw", "python3-pil")

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LINES_DIR = os.path.join(ROOT, "data", "lines")
OUT = os.path.join(ROOT, "res", "g_bonusimages.png")

CELL = 339
CENTRE = CELL / 2.0          # the handle sits on the cell's middle
CYAN = (0, 255, 255)
LINE_WIDTH = 3               # the bright core of a glow line


def load(name):
    with open(os.path.join(LINES_DIR, name + ".txt")) as f:
        n = int(f.readline())
        return [tuple(int(v) for v in f.readline().split()[1:5])
                for _ in range(n)]


def cell(name, plus):
    mask = Image.new("L", (CELL, CELL), 0)
    d = ImageDraw.Draw(mask)
    # pixel i covers [i, i + 1): a table point x lies at CENTRE + x, which
    # PIL addresses by the pixel index CENTRE + x - 0.5
    off = CENTRE - 0.5
    for x1, y1, x2, y2 in load(name):
        d.line([(off + x1, off + y1), (off + x2, off + y2)], fill=255,
               width=LINE_WIDTH)
        for x, y in ((x1, y1), (x2, y2)):
            r = LINE_WIDTH / 2.0
            d.ellipse([off + x - r, off + y - r, off + x + r, off + y + r],
                      fill=255)
    # everything the outside cannot reach is enclosed: fill it
    ImageDraw.floodfill(mask, (0, 0), 128)
    px = mask.load()
    for y in range(CELL):
        for x in range(CELL):
            px[x, y] = 0 if px[x, y] == 128 else 255
    if plus:
        c = CELL // 2
        for k in range(-2, 3):
            px[c + k, c] = 255
            px[c, c + k] = 255
    img = Image.new("RGB", (CELL, CELL), (0, 0, 0))
    img.paste(CYAN, (0, 0), mask)
    return img


def main():
    sheet = Image.new("RGB", (CELL, CELL * 3), (0, 0, 0))
    for i, (name, plus) in enumerate((("RingAData", True),
                                      ("RingBData", True),
                                      ("CoreData", False))):
        sheet.paste(cell(name, plus), (0, i * CELL))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    sheet.save(OUT, optimize=True)
    print("wrote", OUT, sheet.size)


if __name__ == "__main__":
    main()
