#!/usr/bin/python3
"""Renders the line tables in data/lines/ to PNG files for a look at them.

Each table is drawn the way the game draws it: about its drawer's centre on
a 1024x768 black screen, at its drawer's scale and glow width, every line a
glow strip (thin bright core in a soft halo) added onto the screen.  A few
scenes combine tables as the game shows them together (a guardian in front
of its city, the arena with rings, core and face, the extra-ship screen).
Small pictures also get a 2x close-up.

Usage: /usr/bin/python3 tools/preview_lines.py [outdir] [TableName ...]
       (outdir defaults to /tmp/varnol_lines)
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import needs  # noqa: E402

np = needs.module("numpy", "python3-numpy")
Image = needs.module("PIL.Image", "python3-pil")

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LINES_DIR = os.environ.get("VARNOL_LINES_DIR",
                           os.path.join(ROOT, "data", "lines"))
W, H = 1024, 768

# alpha of the glow-dot texture by distance from its centre, in texels of a
# 128-texel dot (the dot spans the strip's full width, 2 x glow width)
_PROFILE = [(0.0, 255), (0.71, 255), (1.58, 172), (2.12, 80), (2.55, 42),
            (2.92, 36), (3.54, 30), (3.8, 29), (8, 28), (12, 26.5), (16, 25),
            (20, 23), (24, 21), (28, 18), (32, 16), (36, 13), (40, 10.5),
            (44, 8), (48, 6), (52, 4.5), (56, 3), (60, 2), (64, 1.5),
            (68, 1), (77, 0), (1000, 0)]
_PR = np.array([r for r, _ in _PROFILE])
_PA = np.array([a for _, a in _PROFILE]) / 255.0


def glow_table(width):
    """Alpha by pixel distance, averaged over a pixel's footprint."""
    step = 0.02
    d = np.arange(0, width + 2, step)
    offs = np.linspace(-0.5, 0.5, 21)
    acc = np.zeros_like(d)
    for o in offs:
        acc += np.interp(np.abs(d + o) * 64.0 / width, _PR, _PA)
    return step, acc / len(offs)


def load(name):
    with open(os.path.join(LINES_DIR, name + ".txt")) as f:
        n = int(f.readline())
        rows = []
        for _ in range(n):
            parts = f.readline().split()
            rows.append((int(parts[0], 16),) + tuple(int(v) for v in parts[1:5]))
    return rows


class Screen:
    def __init__(self, w=W, h=H):
        self.img = np.zeros((h, w, 3), np.float32)
        self.h, self.w = h, w

    def line(self, x1, y1, x2, y2, colour, width):
        if x1 == x2 and y1 == y2:
            return
        if (colour >> 24) & 255 == 0:
            return
        step, tab = glow_table(width)
        r = width + 1
        x0 = max(int(math.floor(min(x1, x2) - r)), 0)
        xe = min(int(math.ceil(max(x1, x2) + r)), self.w - 1)
        y0 = max(int(math.floor(min(y1, y2) - r)), 0)
        ye = min(int(math.ceil(max(y1, y2) + r)), self.h - 1)
        if x0 > xe or y0 > ye:
            return
        ys, xs = np.mgrid[y0:ye + 1, x0:xe + 1].astype(np.float32)
        px, py = xs + 0.5, ys + 0.5
        dx, dy = x2 - x1, y2 - y1
        t = ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy)
        t = np.clip(t, 0, 1)
        d = np.hypot(px - (x1 + t * dx), py - (y1 + t * dy))
        a = np.interp(d, np.arange(len(tab)) * step, tab)
        col = np.array([(colour >> 16) & 255, (colour >> 8) & 255,
                        colour & 255], np.float32)
        self.img[y0:ye + 1, x0:xe + 1] += a[..., None] * col

    def table(self, rows, cx, cy, scale=1.0, angle=0.0, width=20,
              flicker=None):
        ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))
        for c, x1, y1, x2, y2 in rows:
            if flicker is not None and c == 0xFFC8D2DC:
                c = flicker
            x1, y1, x2, y2 = x1 * scale, y1 * scale, x2 * scale, y2 * scale
            self.line(cx + x1 * ca - y1 * sa, cy + x1 * sa + y1 * ca,
                      cx + x2 * ca - y2 * sa, cy + x2 * sa + y2 * ca,
                      c, width)

    def save(self, path, crop=None, zoom=1):
        img = Image.fromarray(np.clip(self.img, 0, 255).astype(np.uint8))
        if crop:
            img = img.crop(crop)
        if zoom != 1:
            img = img.resize((img.width * zoom, img.height * zoom),
                             Image.LANCZOS)
        img.save(path)


# drawer of each table: centre, scale, glow width
TITLE = {"TitleLinesData": (512, 400, 1, 20),
         "RevealTitleData": (512, 400, 1, 20),
         "LogoData": (150, 300, 1, 20),
         "RingAData": (512, 410, 1, 20), "RingBData": (512, 410, 1, 20),
         "CoreData": (512, 410, 1, 20), "BlastData": (512, 410, 1, 20),
         "IntroLogoData": (512, 386, 1, 16),
         "NarratorFaceData": (512, 386, 1, 20),
         "ScoringTitleData": (512, 386, 1, 20),
         "BigEnemyDemoTitleData": (512, 386, 1, 20),
         "ExtraShipTextData": (512, 386, 1, 20)}
for _t in ("InstructionsTitleData", "OptionsTitleData",
           "RedefineKeysTitleData", "ScoresTitleData", "NameEntryTitleData"):
    TITLE[_t] = (512, 375, 1, 40)
for _i in range(1, 10):
    TITLE["GuardianFace%dData" % _i] = (512, 386, 1, 16)
    TITLE["City%dData" % _i] = (512, 386, 1, 16)


def extent(rows, cx, cy, scale, pad):
    xs = [v for r in rows for v in (r[1], r[3])]
    ys = [v for r in rows for v in (r[2], r[4])]
    return (max(int(cx + min(xs) * scale - pad), 0),
            max(int(cy + min(ys) * scale - pad), 0),
            min(int(cx + max(xs) * scale + pad), W),
            min(int(cy + max(ys) * scale + pad), H))


def render_table(name, out):
    rows = load(name)
    cx, cy, sc, wd = TITLE[name]
    s = Screen()
    s.table(rows, cx, cy, sc, 0, wd, flicker=0xFFE8E8F0)
    s.save(os.path.join(out, name + ".png"))
    box = extent(rows, cx, cy, sc, 24)
    if (box[2] - box[0]) < 500 and (box[3] - box[1]) < 400:
        s.save(os.path.join(out, name + "_x2.png"), crop=box, zoom=2)


def render_scenes(out):
    have = set(n[:-4] for n in os.listdir(LINES_DIR) if n.endswith(".txt"))
    for i in range(1, 10):
        face, city = "GuardianFace%dData" % i, "City%dData" % i
        if face in have and city in have:
            s = Screen()
            s.table(load(city), 512, 386, 1, 0, 16)
            s.table(load(face), 512, 386, 1, 0, 16, flicker=0xFFE8E8F0)
            s.save(os.path.join(out, "scene_intro%d.png" % i))
        if face in have and {"RingAData", "RingBData", "CoreData"} <= have:
            s = Screen()
            s.table(load("RingAData"), 512, 410, 1, 37, 20)
            s.table(load("RingBData"), 512, 410, 1, -61, 20)
            s.table(load("CoreData"), 512, 410, 1, 0, 20)
            s.table(load(face), 512, 410, 0.45, 0, 14)
            s.save(os.path.join(out, "scene_arena%d.png" % i),
                   crop=(312, 210, 712, 610), zoom=2)
    if {"RingAData", "RingBData", "CoreData", "BlastData"} <= have:
        s = Screen()
        s.table(load("RingAData"), 512, 410, 1, 0, 20)
        s.table(load("RingBData"), 512, 410, 1, 0, 20)
        s.table(load("CoreData"), 512, 410, 1, 0, 20)
        s.save(os.path.join(out, "scene_rings.png"),
               crop=(312, 210, 712, 610), zoom=2)
        s.table(load("BlastData"), 512, 410, 1.5, 0, 20)
        s.save(os.path.join(out, "scene_blast.png"),
               crop=(312, 210, 712, 610), zoom=2)
    if {"ExtraShipTextData", "RingAData", "RingBData", "CoreData"} <= have:
        s = Screen()
        s.table(load("ExtraShipTextData"), 512, 386, 1, 0, 20)
        s.table(load("RingAData"), 512, 530, 1, 0, 20)
        s.table(load("RingBData"), 512, 530, 1, 0, 20)
        s.table(load("CoreData"), 512, 530, 1, 0, 20)
        s.save(os.path.join(out, "scene_extraship.png"))


def main(argv):
    out = "/tmp/varnol_lines"
    if argv and not argv[0][0].isupper():
        out, argv = argv[0], argv[1:]
    os.makedirs(out, exist_ok=True)
    names = argv or sorted(n[:-4] for n in os.listdir(LINES_DIR)
                           if n.endswith(".txt"))
    for name in names:
        render_table(name, out)
    if not argv:
        render_scenes(out)
    print("previews in", out)


if __name__ == "__main__":
    main(sys.argv[1:])
