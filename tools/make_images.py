#!/usr/bin/python3
"""Generate the game's built-in sprite sheets and fonts into res/.

Run from anywhere:  /usr/bin/python3 tools/make_images.py

Writes g_font2.png, g_font2green.png, g_font2cyan.png, g_font2blue.png,
g_shipgfx3.png, g_shotgfx1.png, g_shotgfx2.png, g_playerfrags.png,
g_partikel.png, g_glowing_dot.png, g_EnemyBlue.png and g_alle.png.

Everything is drawn as neon: a thin bright core with a soft halo of finite
reach, rendered 4x supersampled and averaged down. The RGB sheets have a
pure black background, which the loader masks; halos fade out to exact
black well inside their cells. The glow dot is RGBA with a fixed radial
alpha profile (the texture of every glow line).
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import needs  # noqa: E402
import strokefont  # noqa: E402

np = needs.module("numpy", "python3-numpy")
Image = needs.module("PIL.Image", "python3-pil")
ImageDraw = needs.module("PIL.ImageDraw", "python3-pil")

SS = 4  # supersampling factor
RES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                   "res")


# ---------------------------------------------------------------- drawing

def polyline_segments(points, closed=False):
    pts = list(points)
    if closed and pts[0] != pts[-1]:
        pts.append(pts[0])
    return list(zip(pts[:-1], pts[1:]))


class Canvas:
    """Float RGB canvas in supersampled resolution, coordinates in pixels."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.rgb = np.zeros((h * SS, w * SS, 3), np.float32)
        self.xs = ((np.arange(w * SS) + 0.5) / SS).astype(np.float32)
        self.ys = ((np.arange(h * SS) + 0.5) / SS).astype(np.float32)

    def distance(self, segs, reach):
        """Distance to the nearest segment, only computed within reach."""
        d = np.full(self.rgb.shape[:2], np.inf, np.float32)
        H, W = d.shape
        for (x1, y1), (x2, y2) in segs:
            c0 = max(0, int((min(x1, x2) - reach) * SS))
            c1 = min(W, int((max(x1, x2) + reach) * SS) + 2)
            r0 = max(0, int((min(y1, y2) - reach) * SS))
            r1 = min(H, int((max(y1, y2) + reach) * SS) + 2)
            if c0 >= c1 or r0 >= r1:
                continue
            X = self.xs[None, c0:c1]
            Y = self.ys[r0:r1, None]
            dx, dy = x2 - x1, y2 - y1
            l2 = dx * dx + dy * dy
            if l2 > 0:
                t = np.clip(((X - x1) * dx + (Y - y1) * dy) / l2, 0, 1)
            else:
                t = 0.0
            dd = np.hypot(X - (x1 + t * dx), Y - (y1 + t * dy))
            np.minimum(d[r0:r1, c0:c1], dd, out=d[r0:r1, c0:c1])
        return d

    def glow(self, segs, color, width=1.8, halo=7.0, halo_gain=0.55,
             inner_gain=0.6, white=0.5, gain=1.0):
        """Neon strokes: core of full width `width`, halo reaching `halo`."""
        if not segs:
            return
        d = self.distance(segs, halo + width)
        self.shade(d, color, width, halo, halo_gain, inner_gain, white, gain)

    def shade(self, d, color, width=1.8, halo=7.0, halo_gain=0.55,
              inner_gain=0.6, white=0.5, gain=1.0):
        col = np.asarray(color, np.float32)
        core_col = col * (1 - white) + white
        hw = width / 2
        core = np.clip((hw - d) * SS + 0.5, 0, 1)
        inner = np.exp(-(d / (hw + 1.2)) ** 2)
        outer = np.clip(1 - d / halo, 0, 1) ** 2
        self.rgb += gain * (core[..., None] * core_col
                            + (inner_gain * inner + halo_gain * outer)[..., None]
                            * col)

    def fill(self, poly, color, alpha):
        """Flat translucent fill of a polygon (adds alpha * color)."""
        m = Image.new("L", (self.w * SS, self.h * SS), 0)
        ImageDraw.Draw(m).polygon([(x * SS, y * SS) for x, y in poly],
                                  fill=255)
        a = np.asarray(m, np.float32) / 255 * alpha
        self.rgb += a[..., None] * np.asarray(color, np.float32)

    def radial(self, cx, cy, profile, color):
        """Adds color * profile(r) around (cx, cy)."""
        r = np.hypot(self.xs[None, :] - cx, self.ys[:, None] - cy)
        self.rgb += profile(r)[..., None] * np.asarray(color, np.float32)

    def down(self):
        img = self.rgb.reshape(self.h, SS, self.w, SS, 3).mean(axis=(1, 3))
        return np.round(np.clip(img, 0, 1) * 255).astype(np.uint8)


def transform(points, scale=1.0, angle=0.0, dx=0.0, dy=0.0):
    """Scale, rotate (degrees, clockwise on screen) and move points."""
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    return [(dx + scale * (x * c - y * s), dy + scale * (x * s + y * c))
            for x, y in points]


def mirror(half):
    """Closed outline from its right half (top to bottom, x >= 0)."""
    left = [(-x, y) for x, y in reversed(half) if x != 0]
    return list(half) + left


def save_rgb(arr, name):
    path = os.path.join(RES, name)
    Image.fromarray(arr, "RGB").save(path, optimize=True)
    print("wrote", path, arr.shape[1], "x", arr.shape[0])


# ---------------------------------------------------------------- glow dot

# Alpha by distance from the image centre; linear in between.
DOT_PROFILE = [
    (0.0, 255), (0.71, 255), (1.58, 172), (2.12, 80), (2.55, 42),
    (2.92, 36), (3.54, 30), (3.8, 29), (8, 28), (12, 26.5), (16, 25),
    (20, 23), (24, 21), (28, 18), (32, 16), (36, 13), (40, 10.5), (44, 8),
    (48, 6), (52, 4.5), (56, 3), (60, 2), (64, 1.5), (68, 1), (77, 1),
    (77.001, 0), (200, 0),
]


def make_glowing_dot():
    n = 128
    c = np.arange(n) + 0.5 - n / 2
    r = np.hypot(c[None, :], c[:, None])
    rs, al = zip(*DOT_PROFILE)
    alpha = np.round(np.interp(r, rs, al)).astype(np.uint8)
    img = np.full((n, n, 4), 255, np.uint8)
    img[..., 3] = alpha
    path = os.path.join(RES, "g_glowing_dot.png")
    Image.fromarray(img, "RGBA").save(path, optimize=True)
    print("wrote", path, n, "x", n)


# ---------------------------------------------------------------- fonts

FONT_CELL = 75
# Glyph box inside the cell: the unit box of the stroke font maps to
# GW x GH pixels at (GX, GY); the top leans right by SLANT * GH.
GX, GY, GW, GH, SLANT = 10.0, 10.0, 16.0, 26.0, 0.22

FONT_COLOURS = {
    "g_font2.png": (1.0, 0.16, 0.10),
    "g_font2green.png": (0.15, 1.0, 0.22),
    "g_font2cyan.png": (0.10, 0.95, 1.0),
    "g_font2blue.png": (0.22, 0.36, 1.0),
}


def glyph_segments(ch):
    if ch == "#":
        return []
    segs = strokefont.text_segments(ch, GX, GY, GW, GH, 0, SLANT)
    if ch == "$":
        # The framed C stands a little taller and wider than a letter.
        segs = strokefont.text_segments(ch, GX - 1, GY - 1, GW + 2,
                                        GH + 2, 0, SLANT)
    return segs


def is_dot(ch):
    return ch in ":.,'!?"


def draw_skull(cv):
    """The white skull of '#', upright, the same in every font."""
    w, h = 23.0, 27.0
    x0, y0 = GX + 1.5, GY - 0.5
    polys = strokefont.glyph("#")
    pts = [[(x0 + x * w, y0 + y * h) for x, y in line] for line in polys]
    head = pts[0]
    cv.fill(head, (0.85, 0.85, 0.9), 0.22)
    cv.fill(pts[1], (0.85, 0.85, 0.9), 0.22)
    segs = []
    for line in pts:
        segs += polyline_segments(line)
    cv.glow(segs, (0.85, 0.9, 1.0), width=1.6, halo=6.0, halo_gain=0.4,
            inner_gain=0.45, white=0.7)


def make_fonts():
    chars = strokefont.CHARS
    # Distance fields once per glyph, coloured four times.
    fields = {}
    for ch in chars:
        segs = glyph_segments(ch)
        cv = Canvas(FONT_CELL, FONT_CELL)
        fields[ch] = cv.distance(segs, 12) if segs else None
    skull = Canvas(FONT_CELL, FONT_CELL)
    draw_skull(skull)
    skull_px = skull.down()

    for name, col in FONT_COLOURS.items():
        sheet = np.zeros((FONT_CELL * 5, FONT_CELL * 10, 3), np.uint8)
        for n, ch in enumerate(chars):
            if ch == "#":
                px = skull_px
            else:
                cv = Canvas(FONT_CELL, FONT_CELL)
                d = fields[ch]
                if d is not None:
                    width = 2.6 if is_dot(ch) else 2.0
                    cv.shade(d, col, width=width, halo=8.0, halo_gain=0.6,
                             inner_gain=0.55, white=0.45)
                px = cv.down()
            r, c = divmod(n, 10)
            sheet[r * FONT_CELL:(r + 1) * FONT_CELL,
                  c * FONT_CELL:(c + 1) * FONT_CELL] = px
        save_rgb(sheet, name)


# ---------------------------------------------------------------- player

GOLD = (1.0, 0.72, 0.12)
GOLD_LIGHT = (1.0, 0.9, 0.45)

# The ship pointing up, in pixels about its centre.
SHIP_HULL = [(0, -22), (5, -8), (7, 2), (18, 14), (8, 11), (4, 15),
             (-4, 15), (-8, 11), (-18, 14), (-7, 2), (-5, -8), (0, -22)]
SHIP_COCKPIT = [(0, -11), (2.6, -4), (0, 1), (-2.6, -4), (0, -11)]
SHIP_STRIPES = [[(7, 2), (8, 11)], [(-7, 2), (-8, 11)]]


def draw_ship(cv, cx, cy, flame):
    hull = transform(SHIP_HULL, dx=cx, dy=cy)
    if flame:
        outer = transform([(-4.5, 15.5), (0, 36), (4.5, 15.5)], dx=cx, dy=cy)
        inner = transform([(-2.2, 15.5), (0, 27), (2.2, 15.5)], dx=cx, dy=cy)
        cv.fill(outer, (1.0, 0.35, 0.05), 0.35)
        cv.glow(polyline_segments(outer), (1.0, 0.3, 0.05), width=1.6,
                halo=8, halo_gain=0.6, white=0.3)
        cv.glow(polyline_segments(inner), (1.0, 0.85, 0.3), width=1.6,
                halo=5, halo_gain=0.4, white=0.6)
    cv.fill(hull, GOLD, 0.16)
    cv.glow(polyline_segments(hull), GOLD, width=2.0, halo=8)
    for s in SHIP_STRIPES:
        cv.glow(polyline_segments(transform(s, dx=cx, dy=cy)), (1, 0.45, 0.1),
                width=1.4, halo=4, halo_gain=0.3)
    cv.glow(polyline_segments(transform(SHIP_COCKPIT, dx=cx, dy=cy)),
            (0.3, 0.9, 1.0), width=1.5, halo=5, halo_gain=0.4, white=0.55)


def make_ship():
    sheet = np.zeros((202, 101, 3), np.uint8)
    for frame in (0, 1):
        cv = Canvas(101, 101)
        draw_ship(cv, 50.5, 50.5, frame == 1)
        sheet[frame * 101:(frame + 1) * 101] = cv.down()
    save_rgb(sheet, "g_shipgfx3.png")


# The five pieces the ship breaks into, in ship coordinates; piece n flies
# off along heading 72n (nose, right front, right wing, left wing, left
# front), so each keeps its place in the ship: together they make the ship.
FRAGMENTS = [
    [[(-5, -8), (0, -22), (5, -8)], [(0, -11), (2.6, -4)],
     [(0, -11), (-2.6, -4)]],
    [[(5, -8), (7, 2), (18, 14)], [(2.6, -4), (0, 1)]],
    [[(18, 14), (8, 11), (4, 15), (0, 15)], [(7, 2), (8, 11)]],
    [[(-18, 14), (-8, 11), (-4, 15), (0, 15)], [(-7, 2), (-8, 11)]],
    [[(-5, -8), (-7, 2), (-18, 14)], [(-2.6, -4), (0, 1)]],
]


def make_frags():
    sheet = np.zeros((80, 400, 3), np.uint8)
    for n, piece in enumerate(FRAGMENTS):
        cv = Canvas(80, 80)
        for line in piece:
            cv.glow(polyline_segments(transform(line, dx=40, dy=40)), GOLD,
                    width=2.0, halo=8)
        sheet[:, n * 80:(n + 1) * 80] = cv.down()
    save_rgb(sheet, "g_playerfrags.png")


def make_shots():
    cv = Canvas(54, 54)
    dart = transform([(0, -12), (3, 1), (0, 7), (-3, 1), (0, -12)],
                     dx=27, dy=27)
    cv.fill(dart, GOLD_LIGHT, 0.4)
    cv.glow(polyline_segments(dart), GOLD, width=1.8, halo=7, halo_gain=0.6)
    cv.glow([((27, -9 + 27), (27, 4 + 27))], (1, 0.95, 0.7), width=1.6,
            halo=3, halo_gain=0.2, white=0.8)
    save_rgb(cv.down(), "g_shotgfx1.png")

    cv = Canvas(40, 40)
    dart = transform([(0, -9), (2.5, 1), (0, 5), (-2.5, 1), (0, -9)],
                     dx=20, dy=20)
    cv.fill(dart, (1, 0.4, 0.3), 0.4)
    cv.glow(polyline_segments(dart), (1, 0.12, 0.08), width=1.8, halo=6,
            halo_gain=0.6)
    cv.glow([((20, 13), (20, 23))], (1, 0.75, 0.6), width=1.4, halo=3,
            halo_gain=0.2, white=0.7)
    save_rgb(cv.down(), "g_shotgfx2.png")


def make_particle():
    cv = Canvas(32, 32)

    def spot(r):
        return (0.75 * np.exp(-(r / 3.0) ** 2)
                + 0.55 * np.clip(1 - r / 14.0, 0, 1) ** 2)

    cv.radial(16, 16, spot, (1.0, 0.45, 0.78))
    cv.radial(16, 16, lambda r: 0.6 * np.exp(-(r / 1.8) ** 2), (1, 1, 1))
    save_rgb(cv.down(), "g_partikel.png")


# ---------------------------------------------------------------- big enemies

def regular(n, r, start=-90.0):
    return [(r * math.cos(math.radians(start + 360.0 * i / n)),
             r * math.sin(math.radians(start + 360.0 * i / n)))
            for i in range(n)]


def make_big_enemies():
    C = 145
    sheet = np.zeros((C, 3 * C, 3), np.uint8)
    c = C / 2

    # 0: blue hexagon with an inner hexagon and spokes
    cv = Canvas(C, C)
    blue, pale = (0.2, 0.42, 1.0), (0.45, 0.75, 1.0)
    outer = transform(regular(6, 60, -90), dx=c, dy=c)
    inner = transform(regular(6, 38, -60), dx=c, dy=c)
    core = transform(regular(6, 14, -90), dx=c, dy=c)
    cv.fill(outer, blue, 0.10)
    cv.glow(polyline_segments(outer, True), blue, width=2.4, halo=9)
    cv.glow(polyline_segments(inner, True), pale, width=1.8, halo=6,
            halo_gain=0.4)
    cv.glow(polyline_segments(core, True), (0.7, 0.9, 1.0), width=1.8, halo=6)
    spokes = [(outer[i], inner[i]) for i in range(6)]
    spokes += [(outer[i], inner[(i - 1) % 6]) for i in range(6)]
    cv.glow(spokes, blue, width=1.4, halo=4, halo_gain=0.3)
    sheet[:, 0:C] = cv.down()

    # 1: ring of red and yellow chevrons pointing outwards
    cv = Canvas(C, C)
    ring = transform(regular(36, 36), dx=c, dy=c)
    cv.glow(polyline_segments(ring, True), (1.0, 0.35, 0.1), width=1.4,
            halo=5, halo_gain=0.35)
    for i in range(10):
        a = 36.0 * i
        chev = transform([(-11, 58), (0, 45), (11, 58)], angle=a + 180,
                         dx=c, dy=c)
        chev2 = transform([(-9, 49), (0, 38), (9, 49)], angle=a + 180,
                          dx=c, dy=c)
        col = (1.0, 0.15, 0.1) if i % 2 == 0 else (1.0, 0.9, 0.15)
        cv.glow(polyline_segments(chev), col, width=2.4, halo=7)
        cv.glow(polyline_segments(chev2), col, width=1.5, halo=4,
                halo_gain=0.3)
    cv.glow(polyline_segments(transform(regular(4, 10, -45), dx=c, dy=c),
                              True), (1.0, 0.9, 0.3), width=1.8, halo=6)
    sheet[:, C:2 * C] = cv.down()

    # 2: hexagon of green and yellow crosses
    cv = Canvas(C, C)
    green, yellow = (0.2, 1.0, 0.3), (1.0, 0.92, 0.15)
    hexa = transform(regular(6, 55, -90), dx=c, dy=c)
    cv.glow(polyline_segments(hexa, True), green, width=1.2, halo=5,
            halo_gain=0.3, inner_gain=0.35)
    spots = [(p, green, 8) for p in hexa]
    spots += [(((hexa[i][0] + hexa[(i + 1) % 6][0]) / 2,
                (hexa[i][1] + hexa[(i + 1) % 6][1]) / 2), yellow, 6)
              for i in range(6)]
    spots += [(p, yellow, 5) for p in transform(regular(6, 26, -90),
                                                dx=c, dy=c)]
    spots += [((c, c), green, 8)]
    for (x, y), col, s in spots:
        cross = [((x - s, y), (x + s, y)), ((x, y - s), (x, y + s))]
        cv.glow(cross, col, width=2.4, halo=7)
    sheet[:, 2 * C:3 * C] = cv.down()

    save_rgb(sheet, "g_EnemyBlue.png")


# ---------------------------------------------------------------- enemies

# Hit radius by kind (1 to 18) and stage (1 to 3).
ENEMY_RADII = [
    (28, 50, 50), (34, 56, 58), (22, 38, 42), (50, 64, 64), (22, 36, 36),
    (38, 50, 50), (30, 48, 48), (54, 66, 66), (26, 46, 46), (34, 54, 54),
    (24, 40, 40), (38, 70, 70), (28, 46, 46), (52, 76, 76), (32, 38, 38),
    (42, 52, 52), (46, 40, 28), (38, 44, 48),
]

# Hull and trim colour of each kind.
ENEMY_COLOURS = [
    ((0.15, 1.0, 1.0), (1.0, 1.0, 1.0)),
    ((1.0, 0.2, 0.9), (1.0, 0.9, 0.2)),
    ((0.5, 1.0, 0.15), (0.2, 0.75, 1.0)),
    ((1.0, 0.5, 0.08), (1.0, 1.0, 0.3)),
    ((1.0, 0.95, 0.15), (1.0, 0.25, 0.15)),
    ((0.25, 0.4, 1.0), (0.3, 1.0, 1.0)),
    ((1.0, 0.4, 0.7), (0.6, 0.5, 1.0)),
    ((0.15, 1.0, 0.4), (1.0, 1.0, 0.3)),
    ((1.0, 0.15, 0.1), (1.0, 0.8, 0.2)),
    ((0.7, 0.3, 1.0), (0.3, 1.0, 0.7)),
    ((0.15, 0.9, 0.8), (1.0, 0.4, 0.8)),
    ((1.0, 0.78, 0.15), (1.0, 0.3, 0.2)),
    ((0.6, 0.8, 1.0), (1.0, 1.0, 1.0)),
    ((1.0, 0.32, 0.08), (0.3, 0.8, 1.0)),
    ((0.1, 0.85, 0.6), (1.0, 1.0, 0.4)),
    ((0.8, 0.2, 1.0), (1.0, 0.6, 0.2)),
    ((0.8, 1.0, 0.1), (1.0, 0.3, 0.5)),
    ((1.0, 0.3, 0.45), (0.4, 1.0, 0.9)),
]


def star_points(n, r1, r2, start=-90.0):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(start + 180.0 * i / n)
        pts.append((r * math.cos(a), r * math.sin(a)))
    return pts


def ship_shapes(kind):
    """(hull outlines, trim lines) of an enemy kind, pointing up (-y);
    units are arbitrary, scaled later so the farthest point is 1."""
    m = mirror
    if kind == 1:    # arrow
        return ([m([(0, -1), (0.75, 0.75), (0, 0.35)])],
                [[(0, -0.5), (0, 0.1)]])
    if kind == 2:    # hornet
        return ([m([(0, -1), (0.3, -0.3), (1, 0.2), (0.3, 0.3), (0.2, 0.85),
                    (0, 0.7)])],
                [[(-0.15, -0.4), (0.15, -0.4)], [(-0.3, 0.3), (0.3, 0.3)]])
    if kind == 3:    # saucer
        return ([m([(0, -0.4), (0.6, -0.4), (1, 0), (0.6, 0.4), (0, 0.4)])],
                [[(-0.35, -0.4), (-0.2, -0.75), (0.2, -0.75), (0.35, -0.4)],
                 [(-1, 0), (1, 0)]])
    if kind == 4:    # crab with claws
        return ([m([(0, -0.35), (0.4, -0.35), (0.55, 0.15), (0.3, 0.6),
                    (0, 0.6)]),
                 [(0.4, -0.35), (0.85, -0.55), (0.65, -1.0)],
                 [(0.85, -0.55), (1.0, -0.9)],
                 [(-0.4, -0.35), (-0.85, -0.55), (-0.65, -1.0)],
                 [(-0.85, -0.55), (-1.0, -0.9)]],
                [[(0.55, 0.15), (0.9, 0.4), (0.8, 0.8)],
                 [(-0.55, 0.15), (-0.9, 0.4), (-0.8, 0.8)],
                 [(-0.2, -0.1), (0.2, -0.1)]])
    if kind == 5:    # four-point star
        return ([star_points(4, 1, 0.28)],
                [regular(4, 0.35, -45)])
    if kind == 6:    # bat
        return ([m([(0, -0.55), (0.25, -0.4), (0.55, -0.75), (1, -0.2),
                    (0.8, 0.3), (0.55, 0.1), (0.3, 0.55), (0, 0.35)])],
                [[(-0.2, -0.15), (-0.08, -0.15)], [(0.08, -0.15), (0.2, -0.15)]])
    if kind == 7:    # three blades
        blade = [(0, -0.25), (0.3, -0.55), (0.05, -1.0), (-0.15, -0.45)]
        return ([transform(blade, angle=a) for a in (0, 120, 240)],
                [regular(3, 0.3)])
    if kind == 8:    # cruiser
        return ([m([(0, -1), (0.3, -0.6), (0.3, 0.1), (0.75, 0.45),
                    (0.75, 0.85), (0.3, 0.85), (0.2, 0.65), (0, 0.65)])],
                [[(0.45, 0.85), (0.45, 0.6)], [(-0.45, 0.85), (-0.45, 0.6)],
                 [(0, -0.6), (0, 0.2)]])
    if kind == 9:    # x-wing
        return ([m([(0, -1), (0.15, -0.4), (0.15, 0.75), (0, 0.75)])],
                [[(0.15, -0.1), (0.9, -0.6)], [(0.15, 0.45), (0.9, 0.85)],
                 [(-0.15, -0.1), (-0.9, -0.6)], [(-0.15, 0.45), (-0.9, 0.85)],
                 [(0.9, -0.6), (0.9, -0.2)], [(-0.9, -0.6), (-0.9, -0.2)]])
    if kind == 10:   # trident
        return ([m([(0, -1), (0.12, -0.3), (0.45, -0.3), (0.5, -0.85),
                    (0.65, -0.3), (0.65, 0.1), (0.2, 0.4), (0.2, 0.9),
                    (0, 0.9)])],
                [[(-0.3, 0.1), (0.3, 0.1)]])
    if kind == 11:   # square spinner
        return ([regular(4, 1, -45)],
                [regular(4, 0.62, -90), regular(4, 0.3, -45)])
    if kind == 12:   # manta
        return ([m([(0, -0.55), (0.45, -0.35), (1, 0.15), (0.6, 0.3),
                    (0.25, 0.2), (0.1, 1.0), (0, 0.95)])],
                [[(0.15, -0.55), (0.25, -0.85)], [(-0.15, -0.55), (-0.25, -0.85)]])
    if kind == 13:   # pentagon with star
        p = regular(5, 1)
        star = [p[i] for i in (0, 2, 4, 1, 3)]
        return ([p], [star])
    if kind == 14:   # bomber with pods
        return ([m([(0, -0.85), (0.25, -0.55), (0.3, -0.15), (1, 0.15),
                    (1, 0.4), (0.3, 0.45), (0.2, 0.85), (0, 0.85)])],
                [[(0.5, 0.0), (0.5, 0.55)], [(0.8, 0.1), (0.8, 0.6)],
                 [(-0.5, 0.0), (-0.5, 0.55)], [(-0.8, 0.1), (-0.8, 0.6)]])
    if kind == 15:   # bowtie
        return ([[(-0.75, -0.9), (0.75, -0.9), (0.15, 0), (0.75, 0.9),
                  (-0.75, 0.9), (-0.15, 0)]],
                [[(-0.5, -0.65), (0.5, -0.65)], [(-0.5, 0.65), (0.5, 0.65)]])
    if kind == 16:   # pincer
        return ([m([(0, -0.2), (0.45, -0.55), (0.5, -1.0), (0.85, -0.45),
                    (0.75, 0.35), (0.35, 0.75), (0, 0.75)])],
                [regular(4, 0.25, -90),
                 [(0.45, -0.55), (0.55, -0.1)], [(-0.45, -0.55), (-0.55, -0.1)]])
    if kind == 17:   # sun
        return ([star_points(8, 1, 0.62)],
                [regular(8, 0.38, -90 + 22.5)])
    if kind == 18:   # needle with pods
        return ([m([(0, -1), (0.12, -0.5), (0.12, 0.85), (0, 0.95)]),
                 [(0.55, -0.55), (0.7, -0.35), (0.7, 0.55), (0.55, 0.7)],
                 [(-0.55, -0.55), (-0.7, -0.35), (-0.7, 0.55), (-0.55, 0.7)]],
                [[(0.12, 0.1), (0.7, 0.1)], [(-0.12, 0.1), (-0.7, 0.1)]])
    raise ValueError(kind)


def draw_enemy(cv, kind, extent, cx, cy):
    hulls, trims = ship_shapes(kind)
    far = max(math.hypot(x, y) for line in hulls + trims for x, y in line)
    s = extent / far
    hull_col, trim_col = ENEMY_COLOURS[kind - 1]
    width = 2.2 if extent > 30 else 1.9
    for line in hulls:
        pts = transform(line, scale=s, dx=cx, dy=cy)
        closed = len(line) > 2 and line is hulls[0]
        if closed:
            cv.fill(pts, hull_col, 0.13)
        cv.glow(polyline_segments(pts, closed), hull_col, width=width, halo=8)
    for line in trims:
        pts = transform(line, scale=s, dx=cx, dy=cy)
        closed = len(line) > 2 and line[0] != line[-1] and kind in (5, 7, 11,
                                                                     16, 17)
        cv.glow(polyline_segments(pts, closed), trim_col, width=1.6, halo=5,
                halo_gain=0.4)


SHIELD_SMALL = (0.35, 1.0, 0.55)
SHIELD_LARGE = (1.0, 0.35, 0.9)


def make_enemies():
    C = 145
    sheet = np.zeros((7 * C, 8 * C, 3), np.uint8)
    c = C / 2
    # Stay well inside the cell so the halo fades out before its edge.
    limit = 62.0
    for kind in range(1, 19):
        r1, r2, r3 = ENEMY_RADII[kind - 1]
        for stage in (1, 2, 3):
            cv = Canvas(C, C)
            r = (r1, r2, r3)[stage - 1]
            if stage == 1:
                draw_enemy(cv, kind, min(r, limit), c, c)
            else:
                # The triangle's corners reach the hit radius; the centre
                # of the cell is its centre, so the ship sits inside.
                big = stage == 3
                tri_r = min(r, limit)
                tri = transform(regular(3, tri_r), dx=c, dy=c)
                col = SHIELD_LARGE if big else SHIELD_SMALL
                cv.glow(polyline_segments(tri, True), col, width=2.2,
                        halo=9, halo_gain=0.6)
                if big:
                    tri2 = transform(regular(3, tri_r * 0.86), dx=c, dy=c)
                    cv.glow(polyline_segments(tri2, True), col, width=1.3,
                            halo=4, halo_gain=0.3)
                ship = min(r1, tri_r * (0.44 if big else 0.5))
                draw_enemy(cv, kind, ship, c, c)
            cell = 3 * (kind - 1) + stage - 1
            row, colm = divmod(cell, 8)
            sheet[row * C:(row + 1) * C, colm * C:(colm + 1) * C] = cv.down()
    save_rgb(sheet, "g_alle.png")


# ---------------------------------------------------------------- main

def main():
    os.makedirs(RES, exist_ok=True)
    make_glowing_dot()
    make_fonts()
    make_ship()
    make_frags()
    make_shots()
    make_particle()
    make_big_enemies()
    make_enemies()


if __name__ == "__main__":
    main()
