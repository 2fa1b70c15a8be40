#!/usr/bin/python3
"""Builds Varnol's vector pictures: the 35 line tables in data/lines/.

Each picture is drawn here in pixel units about its centre, then fitted to
its table's fixed shape: the exact line count (long lines are split where
needed, which does not change what is seen), the exact extent, the colour
counts, even integer coordinates.  A checker then asserts every rule of the
table set and the generator stops on the first violation.

Output, one file per table, data/lines/<TableName>.txt: the line count N,
then N lines "0xAARRGGBB x1 y1 x2 y2 red green blue".

Usage: /usr/bin/python3 tools/make_lines.py [TableName ...]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import strokefont  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "data", "lines")

FLICKER = 0xFFC8D2DC


class FitError(Exception):
    pass


# ---------------------------------------------------------------------------
# Drawing helpers
# ---------------------------------------------------------------------------

class Pic:
    """A picture under construction: coloured segments in design units.

    `group` tags every following segment; lettering uses one group per
    letter so that each letter stays a contiguous run of lines.
    """

    def __init__(self):
        self.lines = []
        self.group = 0

    def seg(self, c, p, q):
        if abs(p[0] - q[0]) < 1e-9 and abs(p[1] - q[1]) < 1e-9:
            raise FitError("zero-length segment at %r" % (p,))
        self.lines.append([c, float(p[0]), float(p[1]), float(q[0]),
                           float(q[1]), self.group])

    def path(self, c, pts, closed=False):
        pts = list(pts)
        for a, b in zip(pts, pts[1:]):
            self.seg(c, a, b)
        if closed:
            self.seg(c, pts[-1], pts[0])

    def sym(self, c, pts, closed=False):
        """A path and its mirror image across x = 0."""
        pts = list(pts)
        self.path(c, pts, closed)
        self.path(c, mirror(pts), closed)

    def segs(self, c, segments):
        for p, q in segments:
            self.seg(c, p, q)

    def count(self, c=None):
        return sum(1 for ln in self.lines if c is None or ln[0] == c)


def mirror(pts):
    return [(-x, y) for x, y in pts]


def ell(cx, cy, rx, ry, n, a0=0.0, a1=360.0, closed_full=True):
    """Points on an ellipse; angles in degrees, 0 = up, clockwise.

    A full turn gives n points (to be drawn closed); an arc gives n + 1
    points from a0 to a1.
    """
    if closed_full and abs(a1 - a0 - 360.0) < 1e-9:
        angs = [a0 + 360.0 * i / n for i in range(n)]
    else:
        angs = [a0 + (a1 - a0) * i / n for i in range(n + 1)]
    return [(cx + rx * math.sin(math.radians(a)),
             cy - ry * math.cos(math.radians(a))) for a in angs]


def lerp(p, q, t):
    return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)


# ---------------------------------------------------------------------------
# Lettering
# ---------------------------------------------------------------------------

def stroke_text(text, x0, y0, w, h, advance, slant=0.0):
    """Letters of the shared stroke font as polylines (one list per letter)."""
    out = []
    for i, ch in enumerate(text):
        left = x0 + i * advance
        polys = []
        for line in strokefont.glyph(ch):
            polys.append([(left + x * w + slant * (1.0 - y) * h, y0 + y * h)
                          for x, y in line])
        out.append(polys)
    return out


def _intersect(a, b, c, d):
    """Where line a-b meets line c-d, or None when they run parallel."""
    r = (b[0] - a[0], b[1] - a[1])
    q = (d[0] - c[0], d[1] - c[1])
    den = r[0] * q[1] - r[1] * q[0]
    if abs(den) < 1e-9 * (math.hypot(*r) * math.hypot(*q) + 1e-12):
        return None
    t = ((c[0] - a[0]) * q[1] - (c[1] - a[1]) * q[0]) / den
    return (a[0] + t * r[0], a[1] + t * r[1])


def _square_one(polys, max_len):
    """Square off the shortest cut corner (a short segment between two
    longer ones) by meeting its neighbours at a point.  True if done."""
    best = None
    for pi, p in enumerate(polys):
        closed = len(p) > 3 and p[0] == p[-1]
        ring = p[:-1] if closed else p
        n = len(ring)
        idxs = range(n) if closed else range(1, n - 2)
        for i in idxs:
            if not closed and (i < 1 or i + 2 > n - 1):
                continue
            b, c = ring[i], ring[(i + 1) % n]
            a, d = ring[(i - 1) % n], ring[(i + 2) % n]
            L = math.hypot(c[0] - b[0], c[1] - b[1])
            if L > max_len or min(abs(c[0] - b[0]), abs(c[1] - b[1])) < 0.2 * L:
                continue  # only short slanted cuts are corners to square
            x = _intersect(a, b, c, d)
            if x is None or math.hypot(x[0] - b[0], x[1] - b[1]) > 1.5 * L:
                continue
            if best is None or L < best[0]:
                best = (L, pi, i, x, closed)
    if best is None:
        return False
    _, pi, i, x, closed = best
    p = polys[pi]
    if closed:
        ring = p[:-1]
        n = len(ring)
        ring[i] = x
        del ring[(i + 1) % n]
        polys[pi] = ring + [ring[0]]
    else:
        p[i:i + 2] = [x]
    return True


def _point_a(polys):
    """Turn the first flat-topped A (a five-point arch) into a pointed one."""
    for pi, p in enumerate(polys):
        if len(p) == 5 and p[0][1] == p[4][1] and p[1][0] == p[0][0] and \
                p[3][0] == p[4][0] and p[2][1] < p[1][1]:
            polys[pi] = [p[0], p[2], p[4]]
            return True
    return False


def simplify_polylines(polys, target, h):
    """Bring lettering down to `target` segments: first square off cut
    corners (shortest first), then point the arched A's, then drop the
    least significant corners (smallest triangle first).  Closed loops stay
    closed.  h is the letter height."""
    polys = [list(p) for p in polys]

    def nseg():
        return sum(len(p) - 1 for p in polys)

    while nseg() > target and _square_one(polys, 0.36 * h):
        pass
    while nseg() > target and _point_a(polys):
        pass
    while nseg() > target:
        best = None
        for pi, p in enumerate(polys):
            closed = len(p) > 3 and p[0] == p[-1]
            n = len(p)
            if closed:
                if n - 1 <= 3:
                    continue
                cand = range(0, n - 1)
            else:
                if n <= 2:
                    continue
                cand = range(1, n - 1)
            for i in cand:
                if closed:
                    a, b, c = p[(i - 1) % (n - 1)], p[i], p[(i + 1) % (n - 1)]
                else:
                    a, b, c = p[i - 1], p[i], p[i + 1]
                area = abs((b[0] - a[0]) * (c[1] - a[1]) -
                           (c[0] - a[0]) * (b[1] - a[1]))
                if best is None or area < best[0]:
                    best = (area, pi, i, closed)
        if best is None:
            raise FitError("cannot simplify lettering to %d lines" % target)
        _, pi, i, closed = best
        p = polys[pi]
        if closed:
            ring = p[:-1]
            del ring[i]
            polys[pi] = ring + [ring[0]]
        else:
            del p[i]
    return polys


# Block capitals for the big lettering: each letter is its outline contours
# (the first the outside, the rest holes) in a box 10 high, with its width.
# Strokes are 2.2 thick.
_BLOCK = {
    "A": (8, [[(0, 10), (2.8, 0), (5.2, 0), (8, 10), (5.8, 10), (5.25, 7.6),
               (2.75, 7.6), (2.2, 10)],
              [(3.3, 5.4), (4, 2.4), (4.7, 5.4)]]),
    "A2": (8, [[(0, 10), (0, 2.5), (2.5, 0), (5.5, 0), (8, 2.5), (8, 10),
                (5.8, 10), (5.8, 7), (2.2, 7), (2.2, 10)],
               [(2.2, 2.2), (5.8, 2.2), (5.8, 4.8), (2.2, 4.8)]]),
    "C": (8, [[(0, 0), (8, 0), (8, 2.2), (2.2, 2.2), (2.2, 7.8), (8, 7.8),
               (8, 10), (0, 10)]]),
    "E": (7.5, [[(0, 0), (7.5, 0), (7.5, 2.2), (2.2, 2.2), (2.2, 3.9),
                 (6, 3.9), (6, 6.1), (2.2, 6.1), (2.2, 7.8), (7.5, 7.8),
                 (7.5, 10), (0, 10)]]),
    "F": (7.5, [[(0, 0), (7.5, 0), (7.5, 2.2), (2.2, 2.2), (2.2, 4),
                 (6, 4), (6, 6.2), (2.2, 6.2), (2.2, 10), (0, 10)]]),
    "G": (8, [[(0, 0), (8, 0), (8, 2.2), (2.2, 2.2), (2.2, 7.8), (5.8, 7.8),
               (5.8, 6.2), (4, 6.2), (4, 4.2), (8, 4.2), (8, 10), (0, 10)]]),
    "G2": (8, [[(0, 2.5), (2.5, 0), (8, 0), (8, 2.2), (3, 2.2), (2.2, 3),
                (2.2, 7), (3, 7.8), (5.8, 7.8), (5.8, 6.2), (4, 6.2),
                (4, 4.2), (8, 4.2), (8, 10), (2.5, 10), (0, 7.5)]]),
    "H": (8, [[(0, 0), (2.2, 0), (2.2, 3.9), (5.8, 3.9), (5.8, 0), (8, 0),
               (8, 10), (5.8, 10), (5.8, 6.1), (2.2, 6.1), (2.2, 10),
               (0, 10)]]),
    "I": (6, [[(0, 0), (6, 0), (6, 2.2), (4.1, 2.2), (4.1, 7.8), (6, 7.8),
               (6, 10), (0, 10), (0, 7.8), (1.9, 7.8), (1.9, 2.2),
               (0, 2.2)]]),
    "L": (7, [[(0, 0), (2.2, 0), (2.2, 7.8), (7, 7.8), (7, 10), (0, 10)]]),
    "N": (8, [[(0, 10), (0, 0), (2.2, 0), (5.8, 6), (5.8, 0), (8, 0),
               (8, 10), (5.8, 10), (2.2, 4), (2.2, 10)]]),
    "O": (8, [[(0, 0), (8, 0), (8, 10), (0, 10)],
              [(2.2, 2.2), (5.8, 2.2), (5.8, 7.8), (2.2, 7.8)]]),
    "O2": (8, [[(2.5, 0), (5.5, 0), (8, 2.5), (8, 7.5), (5.5, 10),
                (2.5, 10), (0, 7.5), (0, 2.5)],
               [(2.2, 2.2), (5.8, 2.2), (5.8, 7.8), (2.2, 7.8)]]),
    "P": (8, [[(0, 10), (0, 0), (8, 0), (8, 6.2), (2.2, 6.2), (2.2, 10)],
              [(2.2, 2.2), (5.8, 2.2), (5.8, 4), (2.2, 4)]]),
    "R": (8, [[(0, 10), (0, 0), (8, 0), (8, 6), (5.2, 6), (8, 10),
               (5.5, 10), (2.2, 6.6), (2.2, 10)],
              [(2.2, 2.2), (5.8, 2.2), (5.8, 3.9), (2.2, 3.9)]]),
    "R2": (8, [[(0, 10), (0, 0), (5.5, 0), (8, 2.5), (8, 4), (6.4, 5.6),
                (8, 10), (5.6, 10), (4.2, 6.2), (2.2, 6.2), (2.2, 10)],
               [(2.2, 2.2), (5.2, 2.2), (5.8, 2.8), (5.8, 3.4), (5.2, 4),
                (2.2, 4)]]),
    "S": (8, [[(0, 0), (8, 0), (8, 2.2), (2.2, 2.2), (2.2, 3.9), (8, 3.9),
               (8, 10), (0, 10), (0, 7.8), (5.8, 7.8), (5.8, 6.1),
               (0, 6.1)]]),
    "T": (8, [[(0, 0), (8, 0), (8, 2.2), (5.1, 2.2), (5.1, 10), (2.9, 10),
               (2.9, 2.2), (0, 2.2)]]),
    "V": (8, [[(0, 0), (2.2, 0), (4, 6.6), (5.8, 0), (8, 0), (5.1, 10),
               (2.9, 10)]]),
    "X": (8, [[(0, 0), (2.4, 0), (4, 3.1), (5.6, 0), (8, 0), (5.3, 5),
               (8, 10), (5.6, 10), (4, 6.9), (2.4, 10), (0, 10),
               (2.7, 5)]]),
}


def _inside(pt, contours):
    """Point inside the letter: inside the outline and in no hole."""
    x, y = pt
    hits = 0
    for cont in contours:
        n = len(cont)
        c = False
        for i in range(n):
            (x1, y1), (x2, y2) = cont[i], cont[(i + 1) % n]
            if (y1 > y) != (y2 > y):
                xc = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
                if xc > x:
                    c = not c
        hits += c
    return hits % 2 == 1


def _visible_runs(p, q, contours, min_len):
    """Pieces of the segment p-q that the letter's face does not hide."""
    n = 48
    vis = []
    for i in range(n):
        t = (i + 0.5) / n
        vis.append(not _inside(lerp(p, q, t), contours))
    runs, start = [], None
    for i, v in enumerate(vis + [False]):
        if v and start is None:
            start = i
        elif not v and start is not None:
            runs.append((start / float(n), i / float(n)))
            start = None
    out = []
    for t0, t1 in runs:
        a, b = lerp(p, q, t0), lerp(p, q, t1)
        if math.hypot(b[0] - a[0], b[1] - a[1]) >= min_len:
            out.append((a, b))
    return out


def _area(cont):
    n = len(cont)
    return sum(cont[i][0] * cont[(i + 1) % n][1] -
               cont[(i + 1) % n][0] * cont[i][1] for i in range(n)) / 2.0


def depth_letter(contours, d, min_len=0.6):
    """A block letter with depth: the front outline, then the parts of the
    copy shifted by d that show past the front face (the back edges of the
    side walls that face the viewer, and the joining lines at their
    corners).  Returns (front segments, depth segments)."""
    front, back = [], []
    for cont in contours:
        n = len(cont)
        for i in range(n):
            front.append((cont[i], cont[(i + 1) % n]))
    dx, dy = d
    for k, cont in enumerate(contours):
        n = len(cont)
        sgn = 1 if _area(cont) > 0 else -1
        if k > 0:
            sgn = -sgn  # a hole's walls face into the hole
        facing = []
        for i in range(n):
            a, b = cont[i], cont[(i + 1) % n]
            ex, ey = b[0] - a[0], b[1] - a[1]
            # outward normal of the material (y down, positive area: the
            # material lies to the right of each edge, so out is left)
            nx, ny = (ey * sgn, -ex * sgn)
            facing.append(nx * dx + ny * dy > 1e-9)
        for i in range(n):
            if facing[i]:
                a, b = cont[i], cont[(i + 1) % n]
                back.extend(_visible_runs((a[0] + dx, a[1] + dy),
                                          (b[0] + dx, b[1] + dy),
                                          contours, min_len))
        for i in range(n):
            if facing[i] or facing[(i - 1) % n]:
                pt = cont[i]
                for a, b in _visible_runs(pt, (pt[0] + dx, pt[1] + dy),
                                          contours, min_len * 0.5):
                    if a == pt or math.hypot(a[0] - pt[0],
                                             a[1] - pt[1]) < 0.05:
                        back.append((a, b))
    return front, back


def place(contours, x0, y0, scale, slant=0.0, wide=1.0):
    """Letter contours moved to (x0, y0) (its box's top left) at a scale,
    leaning right by `slant` (run per unit of rise), widths times `wide`."""
    return [[(x0 + (x * wide + slant * (10 - y)) * scale, y0 + y * scale)
             for x, y in cont] for cont in contours]


def _xspan(conts):
    xs = [x for c in conts for x, _ in c]
    return min(xs), max(xs)


def fit_span(shape, s, slant, span, top, extra=0.0):
    """Places a letter in a span: ("left", x, width), ("mid", x, width) or
    ("right", x, width), the width counting `extra` (the depth) on the
    right.  Its width factor is solved for the span (the span grows
    linearly with it)."""
    how, at, width = span
    a0, a1 = _xspan(place(shape, 0, 0, s, slant, 1.0))
    b0, b1 = _xspan(place(shape, 0, 0, s, slant, 2.0))
    wide = 1.0 + (width - extra - (a1 - a0)) / ((b1 - b0) - (a1 - a0))
    conts = place(shape, 0, top, s, slant, wide)
    x0, x1 = _xspan(conts)
    x1 += extra
    dx = {"left": at - x0, "right": at - x1,
          "mid": at - (x0 + x1) / 2.0}[how]
    return [[(x + dx, y) for x, y in c] for c in conts]


def block_word(p, keys, spans, top, height, front_col, depth_col,
               d=(0.9, 0.9), slant=0.0, letter_group=False, budgets=None):
    """Lays out block capitals with depth, each letter in its span (see
    fit_span), into p (one group per letter when letter_group is set).  A
    letter whose lines exceed its budget loses its shortest depth lines."""
    s = height / 10.0
    for i, key in enumerate(keys):
        placed = fit_span(_BLOCK[key][1], s, slant, spans[i], top, d[0] * s)
        front, back = depth_letter(placed, (d[0] * s, d[1] * s),
                                   min_len=0.6 * s)
        if budgets is not None:
            room = budgets[i] - len(front)
            while len(back) > room:
                back.remove(min(back, key=lambda ab: math.hypot(
                    ab[1][0] - ab[0][0], ab[1][1] - ab[0][1])))
        if letter_group:
            p.group = i
        for a, b in front:
            p.seg(front_col, a, b)
        for a, b in back:
            p.seg(depth_col, a, b)


# ---------------------------------------------------------------------------
# Fitting a picture to its table
# ---------------------------------------------------------------------------

def _length(ln):
    return math.hypot(ln[3] - ln[1], ln[4] - ln[2])


def _split(lines, idx):
    """Splits a line in two near its middle, at a point that stays on the
    line once snapped to the even grid (so the halves stay straight)."""
    c, x1, y1, x2, y2, g = lines[idx]
    L = math.hypot(x2 - x1, y2 - y1)
    best = None
    for k in range(-60, 61):
        t = 0.5 + 0.3 * k / 60.0
        px, py = x1 + (x2 - x1) * t, y1 + (y2 - y1) * t
        sx, sy = _even(px), _even(py)
        off = abs((sx - x1) * (y2 - y1) - (sy - y1) * (x2 - x1)) / L
        score = off + 0.02 * abs(t - 0.5) * L / 10.0
        if best is None or score < best[0]:
            best = (score, px, py)
    mx, my = best[1], best[2]
    lines[idx:idx + 1] = [[c, x1, y1, mx, my, g], [c, mx, my, x2, y2, g]]


def _even(v):
    return int(math.floor(v / 2.0 + 0.5)) * 2


def fit(name, pic, rules, draft=False):
    """Normalise the extent, split lines up to the counts, snap to even
    integers. Returns rows (colour, x1, y1, x2, y2).  A draft only
    normalises and snaps (for looking at a picture still being drawn)."""
    lines = [list(ln) for ln in pic.lines]
    n = rules["n"]
    if len(lines) > n and not draft:
        raise FitError("%s: design has %d lines, table wants %d"
                       % (name, len(lines), n))
    # --- extent: map the design's box onto the table's box
    xs = [v for ln in lines for v in (ln[1], ln[3])]
    ys = [v for ln in lines for v in (ln[2], ln[4])]
    bx0, bx1, by0, by1 = min(xs), max(xs), min(ys), max(ys)
    (X0, X1), (Y0, Y1) = rules["x"], rules["y"]
    sx = (X1 - X0) / (bx1 - bx0)
    sy = (Y1 - Y0) / (by1 - by0)
    if not (0.8 < sx < 1.25 and 0.8 < sy < 1.25 and 0.88 < sx / sy < 1.14):
        raise FitError("%s: design box %.0f..%.0f x %.0f..%.0f is far from "
                       "the table's (scale %.3f, %.3f)"
                       % (name, bx0, bx1, by0, by1, sx, sy))
    for ln in lines:
        ln[1] = X0 + (ln[1] - bx0) * sx
        ln[3] = X0 + (ln[3] - bx0) * sx
        ln[2] = Y0 + (ln[2] - by0) * sy
        ln[4] = Y0 + (ln[4] - by0) * sy
    if draft:
        return [(c, _even(x1), _even(y1), _even(x2), _even(y2))
                for c, x1, y1, x2, y2, g in lines]
    # --- counts: split lines of the right group and colour class
    named = dict(rules.get("named", {}))
    groups = rules.get("ranges") or [n]
    ngroups = len(groups)
    if max(ln[5] for ln in lines) >= ngroups:
        raise FitError("%s: more letter groups than ranges" % name)
    others_target = n - sum(named.values())
    cap = rules.get("cap", min(named.values()) if named else n)

    def cls(c):
        return c if c in named else "other"

    class_need = {c: named[c] - sum(1 for ln in lines if ln[0] == c)
                  for c in named}
    class_need["other"] = others_target - sum(
        1 for ln in lines if ln[0] not in named)
    for k, v in class_need.items():
        if v < 0:
            raise FitError("%s: too many lines of %s (%d over)"
                           % (name, k if k == "other" else "0x%08X" % k, -v))
    group_need = [groups[g] - sum(1 for ln in lines if ln[5] == g)
                  for g in range(ngroups)]
    for g, v in enumerate(group_need):
        if v < 0:
            raise FitError("%s: letter %d has %d lines too many"
                           % (name, g, -v))
    # allocate the splits to (group, class) cells that hold lines
    alloc = []
    order = list(class_need)
    for g in range(ngroups):
        need = group_need[g]
        present = {cls(ln[0]) for ln in lines if ln[5] == g}
        # prefer the classes that need the most, so the last groups are
        # not left with classes they do not hold
        for k in sorted(order, key=lambda k: -class_need[k]):
            if need == 0:
                break
            if k in present and class_need[k] > 0:
                take = min(need, class_need[k])
                alloc.append((g, k, take))
                need -= take
                class_need[k] -= take
        if need:
            raise FitError("%s: cannot fill letter %d" % (name, g))
    if any(class_need.values()):
        raise FitError("%s: colour counts cannot be met: %r"
                       % (name, class_need))
    for g, k, take in alloc:
        for _ in range(take):
            best = None
            counts = {}
            for ln in lines:
                counts[ln[0]] = counts.get(ln[0], 0) + 1
            for i, ln in enumerate(lines):
                if ln[5] != g or cls(ln[0]) != k:
                    continue
                if k == "other" and counts[ln[0]] >= cap:
                    continue
                if best is None or _length(ln) > _length(lines[best]):
                    best = i
            if best is None:
                raise FitError("%s: no line to split in letter %d" % (name, g))
            _split(lines, best)
    rows = []
    for c, x1, y1, x2, y2, g in lines:
        rows.append((c, _even(x1), _even(y1), _even(x2), _even(y2)))
    return rows


# ---------------------------------------------------------------------------
# Checker: every rule of the table set
# ---------------------------------------------------------------------------

def check(name, rows, rules):
    def fail(msg):
        raise FitError("%s: %s" % (name, msg))

    n = rules["n"]
    if len(rows) != n:
        fail("%d lines, not %d" % (len(rows), n))
    xs = [v for r in rows for v in (r[1], r[3])]
    ys = [v for r in rows for v in (r[2], r[4])]
    if (min(xs), max(xs)) != tuple(rules["x"]):
        fail("x extent %d..%d, not %r" % (min(xs), max(xs), rules["x"]))
    if (min(ys), max(ys)) != tuple(rules["y"]):
        fail("y extent %d..%d, not %r" % (min(ys), max(ys), rules["y"]))
    counts = {}
    for r in rows:
        c = r[0]
        if not 0 <= c <= 0xFFFFFFFF or (c >> 24) != 0xFF:
            fail("colour 0x%08X is not opaque" % c)
        for v in r[1:5]:
            if v % 2:
                fail("odd coordinate in %r" % (r,))
        if r[1] == r[3] and r[2] == r[4]:
            fail("zero-length line %r" % (r,))
        counts[c] = counts.get(c, 0) + 1
    if len(set(rows)) != len(rows):
        fail("a line appears twice")
    for c, k in rules.get("named", {}).items():
        if counts.get(c, 0) != k:
            fail("colour 0x%08X has %d lines, not %d"
                 % (c, counts.get(c, 0), k))
    if rules.get("ndistinct") is not None and len(counts) != rules["ndistinct"]:
        fail("%d colours, not %d" % (len(counts), rules["ndistinct"]))
    named = rules.get("named", {})
    if named and rules.get("ndistinct") and len(named) < rules["ndistinct"]:
        top = min(k for c, k in named.items() if c != FLICKER) \
            if any(c != FLICKER for c in named) else n
        for c, k in counts.items():
            if c not in named and k > top:
                fail("unnamed colour 0x%08X outranks the named ones" % c)
    fl = rules.get("flicker", 0)
    if counts.get(FLICKER, 0) != fl:
        fail("%d flicker lines, not %d" % (counts.get(FLICKER, 0), fl))
    if fl:
        frows = [r for r in rows if r[0] == FLICKER]
        fy = [v for r in frows for v in (r[2], r[4])]
        fx = [v for r in frows for v in (r[1], r[3])]
        Y0, Y1 = rules["y"]
        X0, X1 = rules["x"]
        where = rules.get("flicker_at")
        if where == "top" and max(fy) > Y0 + 0.25 * (Y1 - Y0):
            fail("flicker lines are not at the top")
        if where == "mouth":
            if min(fy) < (Y0 + Y1) / 2 or max(fy) > Y1 - 0.05 * (Y1 - Y0):
                fail("mouth is not in the lower part of the face")
            if min(fx) < X0 + 0.2 * (X1 - X0) or max(fx) > X1 - 0.2 * (X1 - X0):
                fail("mouth is not in the middle")
        # flicker lines form one contiguous run (the mouth, the spark)
        idx = [i for i, r in enumerate(rows) if r[0] == FLICKER]
        if idx[-1] - idx[0] + 1 != len(idx):
            fail("flicker lines are not contiguous")
    ranges = rules.get("ranges")
    if ranges is not None and rules.get("range_check", True):
        if sum(ranges) != n:
            fail("letter ranges do not cover the table")
        # each letter occupies its own stretch of the picture, left to right
        # within each row of lettering
        start = 0
        prev = None
        for k in ranges:
            part = rows[start:start + k]
            cx = sum(r[1] + r[3] for r in part) / (2.0 * k)
            cy = sum(r[2] + r[4] for r in part) / (2.0 * k)
            if prev is not None and abs(cy - prev[1]) < 40 and cx <= prev[0]:
                fail("letters starting at line %d are out of order" % start)
            prev = (cx, cy)
            start += k
    if rules.get("rows"):
        check_rows(rows, rules, fail)
    return counts


def check_rows(rows, rules, fail):
    """Rows of lettering: each row spans exactly its y stretch, and a word
    gap (before each letter in word_starts) is at least as wide as the
    row's widest letter, while the gaps inside a word are under half that."""
    counts = iter(rules["ranges"])
    start = 0
    for r, ((letters, (y0, y1)), starts) in enumerate(
            zip(rules["rows"], rules["word_starts"])):
        boxes = []
        for _ in range(letters):
            k = next(counts)
            part = rows[start:start + k]
            xs = [v for ln in part for v in (ln[1], ln[3])]
            ys = [v for ln in part for v in (ln[2], ln[4])]
            boxes.append((min(xs), max(xs), min(ys), max(ys)))
            start += k
        ry = (min(b[2] for b in boxes), max(b[3] for b in boxes))
        if ry != (y0, y1):
            fail("row %d spans y %d..%d, not %d..%d" % (r, ry[0], ry[1],
                                                        y0, y1))
        widest = max(b[1] - b[0] for b in boxes)
        for i in range(1, letters):
            gap = boxes[i][0] - boxes[i - 1][1]
            if i in starts and gap < widest:
                fail("row %d: word gap before letter %d is %d, narrower "
                     "than a letter (%d)" % (r, i, gap, widest))
            if i not in starts and gap >= widest / 2.0:
                fail("row %d: gap before letter %d is %d, it reads as a "
                     "word gap" % (r, i, gap))


# ---------------------------------------------------------------------------
# Table list: what each table must be
# ---------------------------------------------------------------------------

def C(*pairs):
    return dict(pairs)


TABLES = {}


def table(name, n, x, y, named, ndistinct=None, **kw):
    d = dict(n=n, x=x, y=y, named=named, ndistinct=ndistinct)
    d.update(kw)
    TABLES[name] = d


Y = 0xFFFEFE00
LIME = 0xFF8EFF17

table("TitleLinesData", 92, (-242, 230), (-218, -154), C((Y, 92)), 1)
table("RevealTitleData", 92, (-504, 500), (-42, 100), C((Y, 92)), 1,
     ranges=[10, 18, 19, 12, 12, 21])
table("LogoData", 49, (-94, 92), (-32, 26), C((Y, 49)), 1)
table("RingAData", 22, (-150, 152), (-120, 138),
     C((0xFF850053, 14), (0xFF140EFF, 8)), 2)
table("RingBData", 9, (-142, 142), (-94, 128),
     C((0xFF21C21E, 5), (0xFFC1C200, 4)), 2)
table("CoreData", 6, (-60, 60), (-94, 82), C((0xFFF80020, 6)), 1)
table("BlastData", 24, (-82, 80), (-74, 72), C((0xFFFFFFFF, 24)), 1)
table("IntroLogoData", 115, (-80, 78), (-164, 126),
     C((0xFF0B078A, 31), (0xFF100AC5, 16), (0xFF140EFF, 14), (FLICKER, 9)),
     11, flicker=9, flicker_at="top")
table("NarratorFaceData", 156, (-380, 378), (-328, 336),
     C((0xFFC1C218, 38), (0xFF2A27FF, 27), (0xFFBD0053, 17), (FLICKER, 4)),
     14, flicker=4, flicker_at="mouth")
table("ScoringTitleData", 151, (-456, 452), (-304, -172),
     C((0xFF3188FF, 76), (0xFFF85500, 75)), 2)
table("BigEnemyDemoTitleData", 169, (-504, 494), (-246, -114),
     C((Y, 91), (0xFFF81F1B, 78)), 2)
table("ExtraShipTextData", 257, (-484, 484), (-306, -26),
     C((0xFFF80020, 134), (0xFF3188FF, 123)), 2,
     ranges=[21, 16, 23, 26, 22, 15, 23, 20, 23, 25, 25, 18],
     rows=[(8, (-306, -172)), (4, (-156, -26))], word_starts=[[3], []])
table("InstructionsTitleData", 45, (-340, 316), (-338, -296), C((LIME, 45)), 1)
table("OptionsTitleData", 33, (-206, 176), (-338, -296), C((LIME, 33)), 1)
table("RedefineKeysTitleData", 48, (-342, 352), (-334, -292), C((LIME, 48)),
     1, rgb=(62, 255, 0))
table("ScoresTitleData", 30, (-148, 178), (-338, -296),
     C((0xFF5EFF19, 30)), 1)
table("NameEntryTitleData", 26, (-222, 220), (-346, -302), C((LIME, 26)), 1,
     rgb=(255, 255, 255))

_FACES = [
    (73, 10, [(0xFFBD0022, 35), (0xFFFBC200, 8), (0xFFFEFE00, 8)], 4,
     (-88, 88), (-146, 142)),
    (54, 14, [(0xFFF85500, 10), (0xFF3EFF00, 6), (0xFFFEFE0D, 5)], 2,
     (-94, 94), (-192, 156)),
    (50, 9, [(0xFFF81F1B, 14), (0xFFFA8A00, 12), (0xFF3EFF00, 6)], 4,
     (-82, 84), (-128, 116)),
    (72, 12, [(0xFFBD0089, 14), (0xFFF80E00, 12), (0xFFFA8717, 12)], 3,
     (-90, 94), (-126, 116)),
    (86, 12, [(0xFFFEFE00, 13), (0xFFBE23C3, 12), (0xFF852221, 12)], 4,
     (-94, 94), (-144, 126)),
    (54, 7, [(0xFF510054, 21), (0xFF1126C5, 11), (0xFF1654C5, 6)], 6,
     (-86, 80), (-132, 126)),
    (50, 7, [(0xFF2D8900, 15), (0xFFBD211F, 12), (0xFFF81F1B, 12)], 4,
     (-134, 132), (-128, 130)),
    (72, 8, [(0xFF510054, 26), (0xFFFEFE0D, 20), (0xFF1D89C4, 6)], 4,
     (-94, 94), (-126, 116)),
    (126, 10, [(0xFF898989, 43), (0xFF535353, 31), (0xFFFFFFFF, 24)], 3,
     (-108, 108), (-128, 126)),
]
for _i, (_n, _d, _named, _fl, _x, _y) in enumerate(_FACES):
    table("GuardianFace%dData" % (_i + 1), _n, _x, _y,
         dict(_named + [(FLICKER, _fl)]), _d, flicker=_fl,
         flicker_at="mouth", cap=min(k for _, k in _named))

_CITIES = [
    (205, 18, [(0xFF0D258A, 50), (0xFF1627FF, 21), (0xFF8626FF, 17)],
     (-498, 510), (-302, 258)),
    (193, 22, [(0xFF1B8900, 24), (0xFFF80020, 19), (0xFF2A27FF, 19)],
     (-500, 444), (-272, 380)),
    (271, 11, [(0xFF1654C5, 64), (0xFFF823FF, 60), (0xFF852221, 59)],
     (-460, 472), (-286, 280)),
    (213, 17, [(0xFF52038A, 63), (0xFF1D89C4, 33), (0xFF140EFF, 30)],
     (-456, 448), (-266, 256)),
    (215, 25, [(0xFF1A54FF, 30), (0xFF8626FF, 28), (0xFF0B078A, 26)],
     (-412, 414), (-250, 290)),
    (195, 11, [(0xFF275354, 69), (0xFFF80020, 33), (0xFF510054, 32)],
     (-384, 386), (-302, 316)),
    (230, 33, [(0xFF510054, 32), (0xFF2A27FF, 23), (0xFF540CFF, 17)],
     (-422, 422), (-180, 300)),
    (206, 17, [(0xFF535353, 89), (0xFF100AC5, 57), (0xFFF81F1B, 21)],
     (-326, 322), (-338, 374)),
    (334, 22, [(0xFF21C21E, 60), (0xFFFFFFFF, 49), (0xFF105300, 42)],
     (-512, 510), (-390, 342)),
]
for _i, (_n, _d, _named, _x, _y) in enumerate(_CITIES):
    table("City%dData" % (_i + 1), _n, _x, _y, dict(_named), _d)

DESIGNS = {}


def design(name):
    def reg(fn):
        DESIGNS[name] = fn
        return fn
    return reg


# ---------------------------------------------------------------------------
# City battle pieces
# ---------------------------------------------------------------------------

@design("RingAData")
def ring_a():
    """Outer ring: seven wedges of an octagon, open at the top.  The blue
    outer edge runs round the octagon; the purple inner edge zigzags in to
    each wedge's point."""
    p = Pic()
    blue, purple = 0xFF140EFF, 0xFF850053
    # octagon corners from the upper left, clockwise (flat sides)
    rx, ry = 151.0, 138.0
    k = 0.414
    corners = [(-rx * k, -ry), (rx * k, -ry), (rx, -ry * k), (rx, ry * k),
               (rx * k, ry), (-rx * k, ry), (-rx, ry * k), (-rx, -ry * k)]
    # the top side is the opening: the band starts and ends on the upper
    # diagonals, a little below the top
    t = 0.24
    left_end = lerp(corners[7], corners[0], 1 - t)
    right_end = lerp(corners[2], corners[1], 1 - t)
    rim = [right_end, corners[2], corners[3], corners[4], corners[5],
           corners[6], corners[7], left_end]
    # outer edge (the long bottom side in two pieces)
    for i in range(len(rim) - 1):
        a, b = rim[i], rim[i + 1]
        if i == 3:
            m = lerp(a, b, 0.5)
            p.seg(blue, a, m)
            p.seg(blue, m, b)
        else:
            p.seg(blue, a, b)
    # zigzag: one inward point per wedge
    zig = [rim[0]]
    for i in range(len(rim) - 1):
        a, b = rim[i], rim[i + 1]
        m = lerp(a, b, 0.5)
        d = math.hypot(m[0], m[1])
        zig.append((m[0] * (d - 50) / d, m[1] * (d - 50) / d))
        zig.append(b)
    p.path(purple, zig)
    return p


@design("RingBData")
def ring_b():
    """Inner ring: a green square crossed by a yellow diamond, the star's
    top point left out, so both are open at the top."""
    p = Pic()
    green, yellow = 0xFF21C21E, 0xFFC1C200
    s = 94.0
    dx, dy = 142.0, 128.0
    cut = dx * (1 - s / dy)  # where the diamond's upper edges meet the top
    p.path(green, [(-cut, -s), (-s, -s), (-s, s), (s, s), (s, -s), (cut, -s)])
    p.path(yellow, [(-cut, -s), (-dx, 0), (0, dy), (dx, 0), (cut, -s)])
    return p


@design("CoreData")
def core():
    p = Pic()
    p.path(0xFFF80020, [(0, -94), (60, -52), (60, 40), (0, 82), (-60, 40),
                        (-60, -52)], closed=True)
    return p


@design("BlastData")
def blast():
    p = Pic()
    pts = []
    for i in range(24):
        a = math.radians(15 * i)
        r = 1.0 if i % 2 == 0 else 0.52
        pts.append((81 * r * math.sin(a), -73 * r * math.cos(a)))
    p.path(0xFFFFFFFF, pts, closed=True)
    return p


# ---------------------------------------------------------------------------
# Titles and lettering
# ---------------------------------------------------------------------------

def spread(keys, x0, x1, height, slant=0.0, depth=0.0):
    """Spans that set the letters side by side from x0 to x1, each as wide
    as its shape (lean and depth included), with equal gaps."""
    s = height / 10.0
    widths = [(_BLOCK[k][0] + slant * 10 + depth) * s for k in keys]
    gap = (x1 - x0 - sum(widths)) / float(len(keys) - 1)
    spans, x = [], x0
    for w in widths:
        spans.append(("left", x, w))
        x += w + gap
    return spans


TITLE_WORD = "VARNOL"
TITLE_KEYS = ["V", "A2", "R2", "N", "O2", "L"]


@design("TitleLinesData")
def title_lines():
    """The title logo: VARNOL in slanted outline capitals."""
    p = Pic()
    h, slant = 64, 0.25
    for span, k in zip(spread(TITLE_KEYS, -242, 230, h, slant), TITLE_KEYS):
        for cont in fit_span(_BLOCK[k][1], h / 10.0, slant, span, -218):
            p.path(Y, cont, closed=True)
    return p


@design("RevealTitleData")
def reveal_title():
    """The big title logo, letter by letter.  The middle letters stand on
    the reveal's burst points; the outer two reach the logo's ends."""
    p = Pic()
    h, slant = 142, 0.25
    spans = [("left", -504, 160), ("mid", -235, 150), ("mid", -60, 150),
             ("mid", 114, 130), ("mid", 256, 130), ("right", 500, 150)]
    for i, k in enumerate(TITLE_KEYS):
        p.group = i
        for cont in fit_span(_BLOCK[k][1], h / 10.0, slant, spans[i], -42):
            p.path(Y, cont, closed=True)
    return p


@design("ScoringTitleData")
def scoring_title():
    p = Pic()
    keys = ["S", "C", "O", "R", "I", "N", "G"]
    h, slant, d = 121, 0.2, 0.9
    spans = spread(keys, -456, 452, h, slant, d)
    budgets = [23, 18, 16, 25, 23, 20, 24]
    block_word(p, keys, spans, -304, h, 0xFF3188FF, 0xFFF85500, (d, d),
               slant, budgets=budgets)
    return p


BIG_ENEMY_WORD = "GOLIATH"


@design("BigEnemyDemoTitleData")
def big_enemy_title():
    p = Pic()
    keys = ["G2", "O2", "L", "I", "A2", "T", "H"]
    h, d = 121, 0.9
    spans = spread(keys, -504, 494, h, 0, d)
    budgets = [30, 22, 13, 24, 27, 18, 24]
    block_word(p, keys, spans, -246, h, Y, 0xFFF81F1B, (d, d),
               budgets=budgets)
    return p


def word_row_spans(widths, x0, x1, word_starts, word_gap):
    """Spans for a row of block letters from x0 to x1: each letter as wide as
    given, a word gap of word_gap before each letter listed in word_starts,
    equal gaps between the letters of a word."""
    inner = len(widths) - 1 - len(word_starts)
    gap = (x1 - x0 - sum(widths) - word_gap * len(word_starts)) / float(inner)
    spans, x = [], x0
    for i, w in enumerate(widths):
        if i:
            x += word_gap if i in word_starts else gap
        spans.append(("left", x, w))
        x += w
    return spans


@design("ExtraShipTextData")
def extra_ship_text():
    """FOR EXTRA above SHIP.  The upper row runs from end to end of the
    lettering with a word gap wider than any letter between FOR and EXTRA;
    SHIP sits below its middle.  Drawn in place (scale 1), each row its own
    height, so the rows span exactly their stretch of the table."""
    p = Pic()
    d = 1.3
    top_word = ["F", "O", "R", "E", "X", "T", "R", "A"]
    low_word = ["S", "H", "I", "P"]
    (_, top_y), (_, low_y) = TABLES["ExtraShipTextData"]["rows"]
    top_widths = [86, 88, 88, 84, 88, 78, 88, 96]
    top_spans = word_row_spans(top_widths, -484, 484, [3],
                               max(top_widths) * 1.1)
    low_spans = [("mid", -204, 100), ("mid", -85, 100), ("mid", 36, 100),
                 ("mid", 158, 100)]
    budgets = list(TABLES["ExtraShipTextData"]["ranges"])
    budgets[3] -= 1  # one red split for E keeps the colours at 134 / 123
    # a row's height with its depth is 11.3 tenths of the letters' height
    block_word(p, top_word, top_spans, top_y[0],
               (top_y[1] - top_y[0]) / (1 + d / 10.0), 0xFFF80020,
               0xFF3188FF, (d, d), letter_group=True, budgets=budgets[:8])
    sub = Pic()
    block_word(sub, low_word, low_spans, low_y[0],
               (low_y[1] - low_y[0]) / (1 + d / 10.0), 0xFFF80020,
               0xFF3188FF, (d, d), letter_group=True, budgets=budgets[8:])
    for ln in sub.lines:
        ln[5] += 8
        p.lines.append(ln)
    return p


def stroke_line_text(text, x0, x1, top, h, w_ratio=0.76):
    """Polylines of a line of stroke-font capitals spread from x0 to x1."""
    w = h * w_ratio
    adv = (x1 - x0 - w) / float(len(text) - 1)
    polys = []
    for letter in stroke_text(text, x0, top, w, h, adv):
        polys.extend(letter)
    return polys


def thin_title(text, x0, x1, top, h, col, n):
    """A screen title in thin single-stroke capitals, held to n lines: the
    least visible corners go first when the font has more."""
    p = Pic()
    polys = stroke_line_text(text, x0, x1, top, h)
    if sum(len(q) - 1 for q in polys) > n:
        polys = simplify_polylines(polys, n, h)
    for q in polys:
        p.path(col, q)
    return p


@design("InstructionsTitleData")
def instructions_title():
    return thin_title("INSTRUCTIONS", -340, 316, -338, 42, LIME, 45)


@design("OptionsTitleData")
def options_title():
    return thin_title("OPTIONS", -206, 176, -338, 42, LIME, 33)


@design("RedefineKeysTitleData")
def redefine_keys_title():
    return thin_title("REDEFINE KEYS", -342, 352, -334, 42, LIME, 48)


@design("ScoresTitleData")
def scores_title():
    return thin_title("SCORES", -148, 178, -338, 42, 0xFF5EFF19, 30)


@design("NameEntryTitleData")
def name_entry_title():
    return thin_title("SET NAME", -222, 220, -346, 44, LIME, 26)


@design("LogoData")
def logo():
    """BETA VERSION, the short word centred over the long one."""
    p = Pic()
    h, w = 24, 19
    adv = (186 - w) / 6.0
    polys = stroke_line_text("VERSION", -94, 92, 2, h, w / float(h))
    bx0 = -1 - (3 * adv + w) / 2.0
    polys += stroke_line_text("BETA", bx0, bx0 + 3 * adv + w, -32, h,
                              w / float(h))
    polys = simplify_polylines(polys, 49, h)
    for q in polys:
        p.path(Y, q)
    return p


@design("NarratorFaceData")
def narrator():
    """The narrator: a woman under a hood, long hair falling to a high
    collar, head and shoulders filling the screen."""
    p = Pic()
    gold, blue, collar = 0xFFC1C218, 0xFF2A27FF, 0xFFBD0053
    # the hood: outer edge, the rim round the face, a seam and folds
    p.sym(blue, [(0, -328), (90, -318), (180, -270), (240, -190),
                 (270, -90), (290, 20), (310, 140), (330, 230)])
    p.sym(blue, [(0, -250), (100, -240), (180, -190), (220, -110),
                 (236, -20), (250, 80)])
    p.seg(blue, (0, -328), (0, -250))
    p.sym(blue, [(150, -284), (200, -196)])
    # the hood's lining just inside the rim
    p.sym(0xFF1627FF, [(0, -234), (96, -224), (168, -180), (206, -106),
                       (222, -20), (234, 70)])
    # long hair from a middle parting down past the shoulders
    for sx in (1, -1):
        p.path(gold, [(0, -200), (sx * 60, -196), (sx * 110, -160),
                      (sx * 140, -80), (sx * 150, 20), (sx * 160, 120),
                      (sx * 190, 220)])
        p.path(gold, [(sx * 40, -215), (sx * 130, -190), (sx * 180, -100),
                      (sx * 196, 0), (sx * 210, 110), (sx * 240, 200),
                      (sx * 260, 260)])
        p.path(gold, [(sx * 112, -140), (sx * 128, -60), (sx * 130, 20),
                      (sx * 140, 100), (sx * 150, 170), (sx * 170, 240)])
        p.path(gold, [(0, -200), (sx * 50, -170), (sx * 100, -150)])
    # the face
    p.sym(0xFFFA8A00, [(110, -150), (122, -80), (118, -10), (100, 50),
                       (70, 100), (34, 126), (0, 134)])
    # eyes: almond lids, green irises, lashes at the outer corners
    for sx in (1, -1):
        p.path(0xFF1D89C4, [(sx * 22, -48), (sx * 40, -62), (sx * 64, -64),
                            (sx * 86, -50)])
        p.path(0xFF1D89C4, [(sx * 22, -48), (sx * 52, -36), (sx * 86, -50)])
        p.path(0xFF3EFF00, [(sx * 46, -60), (sx * 54, -48), (sx * 62, -60)])
        p.seg(0xFF898989, (sx * 86, -50), (sx * 100, -60))
        p.seg(0xFF898989, (sx * 80, -58), (sx * 90, -70))
    # brows
    p.sym(0xFF8626FF, [(24, -84), (56, -98), (92, -88)])
    # nose
    p.path(0xFFBD0022, [(-2, -40), (-12, 26), (0, 36), (12, 28)])
    # lips
    p.path(FLICKER, [(-36, 74), (0, 64), (36, 74), (0, 90)], closed=True)
    # neck
    p.sym(0xFFFBC200, [(44, 112), (48, 176)])
    p.sym(0xFFFBC200, [(20, 150), (30, 190)])
    # the high collar standing round the neck
    p.sym(collar, [(30, 170), (80, 150), (140, 160), (190, 200), (170, 260),
                   (120, 290), (60, 300)])
    p.path(collar, [(-60, 300), (0, 336), (60, 300)])
    p.sym(collar, [(96, 180), (150, 250)])
    p.seg(collar, (0, 300), (0, 318))
    # shoulders and the robe's folds
    p.sym(0xFF540CFF, [(190, 230), (260, 250), (330, 280), (378, 336)])
    p.sym(0xFF540CFF, [(230, 270), (250, 336)])
    p.sym(0xFF540CFF, [(300, 290), (320, 336)])
    p.sym(0xFF540CFF, [(140, 300), (150, 336)])
    p.sym(0xFF540CFF, [(100, 310), (90, 336)])
    # a brooch closing the collar
    p.path(0xFFFEFE00, [(0, 260), (12, 274), (0, 288), (-12, 274)],
           closed=True)
    p.seg(0xFFFEFE00, (0, 244), (0, 256))
    return p


# ---------------------------------------------------------------------------
# Guardian faces
# ---------------------------------------------------------------------------

def outline(p, c, right):
    """A closed outline symmetric about x = 0, given its right half from the
    top centre down to the bottom centre."""
    p.path(c, right)
    p.path(c, mirror(right))


@design("GuardianFace1Data")
def face1():
    """A stern human face: red outline, amber upper lids over yellow eyes."""
    p = Pic()
    red, amber, yel = 0xFFBD0022, 0xFFFBC200, 0xFFFEFE00
    outline(p, red, [(0, -146), (34, -142), (60, -126), (76, -100),
                     (80, -64), (80, -34), (76, 4), (72, 40), (62, 74),
                     (44, 102), (22, 120), (0, 126)])
    # ears
    p.sym(red, [(80, -34), (88, -30), (88, 2), (76, 12)])
    # neck
    p.sym(red, [(40, 106), (42, 142)])
    # nose
    p.path(0xFFF80020, [(-4, -30), (-12, 34), (0, 40), (12, 34)])
    # eyes: amber upper lid, yellow eye below
    for s in (1, -1):
        lid = [(s * 14, -34), (s * 26, -46), (s * 46, -48), (s * 62, -38),
               (s * 66, -32)]
        p.path(amber, lid)
        p.path(yel, [(s * 16, -32), (s * 40, -22), (s * 64, -32)])
        p.path(yel, [(s * 18, -36), (s * 40, -36), (s * 62, -36)])
    # irises
    for s in (1, -1):
        p.path(0xFF1D89C4, [(s * 34, -34), (s * 40, -26), (s * 46, -34)],
               closed=True)
    # stern brows, low at the middle
    p.sym(0xFFF85500, [(14, -52), (36, -66), (66, -60)])
    # forehead creases
    p.path(0xFF852221, [(-30, -96), (30, -96)])
    # cheek folds
    p.sym(0xFF850053, [(26, 30), (38, 74)])
    # chin
    p.path(0xFFF81F1B, [(-14, 110), (0, 104), (14, 110)])
    # mouth
    p.path(FLICKER, [(-28, 78), (0, 72), (28, 78), (0, 86)], closed=True)
    return p


@design("GuardianFace2Data")
def face2():
    """A tall mask crowned with blades of blue and green."""
    p = Pic()
    orange, green, yel = 0xFFF85500, 0xFF3EFF00, 0xFFFEFE0D
    # the mask: a tall shield
    outline(p, orange, [(0, -60), (62, -50), (70, 10), (56, 92), (28, 140),
                        (0, 156)])
    # crown of blades fanning up from the brow
    blades = [  # (base x, tip x, tip y, colour)
        (0, 0, -192, green), (14, 38, -176, 0xFF2A27FF),
        (28, 72, -150, green), (42, 94, -112, 0xFF140EFF),
        (56, 94, -64, 0xFF1A54FF)]
    for bx, tx, ty, col in blades:
        base_y = -60 + 10 * bx / 62.0
        w = 7
        if bx == 0:
            p.path(col, [(-w, base_y), (tx, ty), (w, base_y)])
        else:
            p.sym(col, [(bx - w, base_y - 2), (tx, ty), (bx + w, base_y)])
    # brow band across the mask
    p.path(0xFF898989, [(-60, -30), (0, -20), (60, -30)])
    # jewel on the brow
    p.path(yel, [(0, -46), (9, -30), (-9, -30)], closed=True)
    # eyes: slanted slits with a bright pupil
    for s in (1, -1):
        p.seg(0xFF1D89C4, (s * 12, 6), (s * 52, -8))
        p.seg(0xFF1D89C4, (s * 12, 6), (s * 50, 8))
        p.seg(yel, (s * 34, -2), (s * 34, 6))
    # nose ridge
    p.path(0xFFF80020, [(0, 0), (-8, 54), (8, 54), (0, 0)])
    # cheek marks
    p.sym(0xFF8626FF, [(36, 30), (52, 62)])
    p.sym(0xFFBD0053, [(26, 44), (40, 80)])
    # mouth frame and chin
    p.sym(0xFF852221, [(14, 100), (30, 86)])
    p.path(0xFF1B8900, [(-18, 126), (0, 138), (18, 126)])
    # mouth
    p.path(FLICKER, [(-20, 94), (0, 102), (20, 94)])
    return p


@design("GuardianFace3Data")
def face3():
    """A mask with a heavy green brow and a red fan of rays round the mouth."""
    p = Pic()
    red, orange, green = 0xFFF81F1B, 0xFFFA8A00, 0xFF3EFF00
    outline(p, orange, [(0, -128), (50, -118), (78, -84), (82, -20),
                        (70, 50), (40, 98), (0, 116)])
    # the brow: a broad green wing over each eye
    p.sym(green, [(4, -40), (30, -62), (70, -52), (40, -46)])
    # eyes
    for s in (1, -1):
        p.path(0xFFFEFE00, [(s * 20, -30), (s * 56, -34), (s * 38, -16)],
               closed=True)
    # nose
    p.sym(0xFF1D89C4, [(0, -30), (10, 18)])
    # forehead gem
    p.path(0xFFF823FF, [(0, -100), (10, -84), (0, -68), (-10, -84)],
           closed=True)
    # cheek marks
    p.seg(0xFF8626FF, (56, 0), (62, 28))
    p.seg(0xFFBD0053, (-56, 0), (-62, 28))
    # the fan of rays about the mouth
    cx, cy = 0, 50
    for i in range(14):
        a = 90 + 180.0 * (i + 0.5) / 14
        r0, r1 = 30, 62 if i % 2 else 52
        p.seg(red, (cx + r0 * math.sin(math.radians(a)),
                    cy - r0 * 0.8 * math.cos(math.radians(a))),
              (cx + r1 * math.sin(math.radians(a)),
               cy - r1 * 0.8 * math.cos(math.radians(a))))
    p.path(FLICKER, [(-18, 50), (0, 42), (18, 50), (0, 60)], closed=True)
    return p


@design("GuardianFace4Data")
def face4():
    """A bald human head with green barred eyes."""
    p = Pic()
    mag, red, orange = 0xFFBD0089, 0xFFF80E00, 0xFFFA8717
    # bald dome and jaw
    outline(p, mag, [(0, -126), (30, -122), (56, -108), (74, -84),
                     (82, -50), (82, -16), (76, 30), (60, 70)])
    p.sym(orange, [(60, 70), (34, 100), (0, 108)])
    # ears
    p.sym(red, [(82, -30), (92, -36), (94, 2), (80, 14)])
    # nose
    p.path(red, [(-2, -24), (-12, 26), (0, 32), (12, 26)])
    # jaw hinge
    p.sym(red, [(62, 24), (50, 56)])
    # brows and cheekbones
    p.sym(orange, [(12, -40), (56, -46)])
    p.sym(orange, [(40, 14), (60, 2)])
    # neck
    p.sym(orange, [(36, 100), (38, 116)])
    # eyes: a green frame crossed by bars
    for s in (1, -1):
        p.path(0xFF3EFF00, [(s * 14, -32), (s * 60, -32), (s * 60, -14),
                            (s * 14, -14)], closed=True)
        for bx in (24, 36, 48):
            p.seg(0xFF21C21E, (s * bx, -32), (s * bx, -14))
    # crown highlights and forehead furrows
    p.path(0xFF8626FF, [(-30, -104), (0, -110), (30, -104)])
    p.path(0xFF8626FF, [(-40, -90), (-20, -96)])
    p.path(0xFF852221, [(-34, -66), (0, -70), (34, -66)])
    p.path(0xFF852221, [(-20, -56), (20, -56)])
    # temple veins
    p.sym(0xFF1D89C4, [(66, -76), (58, -60)])
    p.path(0xFF1D89C4, [(-58, -60), (-50, -48)])
    # nostrils and mouth corners
    p.sym(0xFFF85500, [(8, 34), (16, 38)])
    p.sym(0xFFBD0053, [(30, 50), (34, 76)])
    # the throat
    p.sym(0xFF510054, [(12, 108), (14, 116)])
    p.path(0xFF510054, [(-14, 88), (14, 88)])
    p.path(FLICKER, [(-26, 64), (-10, 60), (10, 60), (26, 64)])
    return p


@design("GuardianFace5Data")
def face5():
    """An oval yellow face with a magenta crest running down the brow."""
    p = Pic()
    yel, mag, dred = 0xFFFEFE00, 0xFFBE23C3, 0xFF852221
    oval = ell(0, -8, 88, 130, 12)
    p.path(yel, oval, closed=True)
    # the crest: a row of chevrons from the crown down to the nose
    for i in range(6):
        y = -140 + i * 18
        w = 14 - i * 1.5
        p.path(mag, [(-w, y + 12), (0, y), (w, y + 12)])
    # eye sockets and nose
    for s in (1, -1):
        p.path(dred, [(s * 14, -16), (s * 36, -30), (s * 60, -24),
                      (s * 52, -6), (s * 14, -16)])
    p.path(dred, [(-6, -10), (-14, 34), (14, 34), (6, -10)])
    # pupils
    for s in (1, -1):
        p.path(0xFF1D89C4, [(s * 34, -24), (s * 40, -16), (s * 34, -10),
                            (s * 28, -16)], closed=True)
    # the inner oval of the cheeks
    p.sym(0xFFFA8A00, [(0, -78), (40, -70), (66, -40), (70, 10), (56, 56),
                       (30, 84), (0, 94)])
    # cheek marks
    p.sym(0xFF8626FF, [(44, 18), (54, 40), (40, 48)])
    # chin lines
    p.sym(0xFFF80020, [(12, 104), (24, 96)])
    p.path(0xFFF80020, [(-6, 112), (6, 112)])
    # ear plates
    p.sym(0xFF2A27FF, [(86, -30), (94, -24), (94, 18), (86, 24)])
    # forehead lines beside the crest
    p.sym(0xFF3EFF00, [(24, -96), (40, -80)])
    p.sym(0xFF3EFF00, [(24, -76), (44, -58)])
    # mouth surround
    p.path(0xFFBD0053, [(-30, 60), (-36, 72), (-28, 84)])
    p.path(0xFF510054, [(28, 84), (36, 72), (30, 60)])
    p.path(FLICKER, [(-24, 70), (0, 64), (24, 70), (0, 80)], closed=True)
    return p


@design("GuardianFace6Data")
def face6():
    """A dark purple face under a pointed blue brow."""
    p = Pic()
    purple, blue, blue2 = 0xFF510054, 0xFF1126C5, 0xFF1654C5
    outline(p, purple, [(0, -62), (50, -60), (74, -40), (80, -4),
                        (74, 40), (58, 80), (36, 108), (0, 126)])
    # cheekbones and jaw lines
    p.sym(purple, [(28, 20), (56, 10)])
    p.sym(purple, [(40, 70), (30, 96)])
    # the pointed brow, like a hood's peak
    outline(p, blue, [(0, -132), (30, -94), (78, -52), (84, -40)])
    p.sym(blue, [(0, -74), (40, -44), (74, -40)])
    p.seg(blue, (0, -116), (0, -80))
    # eyes
    for s in (1, -1):
        p.path(blue2, [(s * 12, -22), (s * 40, -34), (s * 62, -22),
                       (s * 34, -14)])
    # glowing pupils
    for s in (1, -1):
        p.path(0xFFF80020, [(s * 32, -28), (s * 42, -20)])
        p.path(0xFFF80020, [(s * 42, -28), (s * 32, -20)])
    # nose
    p.path(0xFF8626FF, [(0, -14), (-10, 34), (10, 34)], closed=True)
    # cheek shadows
    p.sym(0xFF52038A, [(60, 30), (50, 58)])
    p.seg(0xFF52038A, (-10, 112), (10, 112))
    # the mouth: a wide grimace
    p.path(FLICKER, [(-32, 70), (-14, 64), (14, 64), (32, 70),
                     (14, 80), (-14, 80), (-32, 70)])
    return p


@design("GuardianFace7Data")
def face7():
    """A wide green trapezoid mask with red cut-outs."""
    p = Pic()
    green, dred, red = 0xFF2D8900, 0xFFBD211F, 0xFFF81F1B
    outline(p, green, [(0, -128), (134, -128), (106, 40), (60, 130),
                       (0, 130)])
    # inner border
    p.path(green, [(-116, -110), (116, -110)])
    p.sym(green, [(116, -110), (92, 30)])
    # eye cut-outs: slanted hexagons
    for s in (1, -1):
        p.path(dred, [(s * 18, -60), (s * 46, -78), (s * 84, -76),
                      (s * 96, -58), (s * 70, -38), (s * 30, -42)],
               closed=True)
    # nose cut-out
    p.path(red, [(0, -40), (16, 10), (-16, 10)], closed=True)
    # cheek slits
    p.sym(red, [(40, 0), (70, 10)])
    p.sym(red, [(40, 16), (64, 28)])
    # brow cut-out
    p.path(red, [(0, -100), (14, -86), (0, -72), (-14, -86)], closed=True)
    p.seg(red, (-30, 118), (30, 118))
    # pupils
    p.seg(0xFFFEFE00, (-58, -66), (-58, -50))
    p.seg(0xFFFEFE00, (58, -66), (58, -50))
    # chin grooves
    p.sym(0xFF3EFF00, [(22, 96), (40, 104)])
    p.path(0xFF1B8900, [(-70, -10), (-60, 60), (-40, 90)])
    p.path(0xFF1B8900, [(70, -10), (60, 60)])
    p.path(FLICKER, [(-34, 66), (0, 58), (34, 66), (0, 84)], closed=True)
    return p


@design("GuardianFace8Data")
def face8():
    """An egg-shaped yellow head with purple veins over the dome."""
    p = Pic()
    purple, yel, cyan = 0xFF510054, 0xFFFEFE0D, 0xFF1D89C4
    # the egg: broad dome, narrow chin
    pts = []
    for i in range(20):
        a = math.radians(360.0 * i / 20)
        s, c = math.sin(a), math.cos(a)
        ry = 126 if c > 0 else 116
        rx = 94 * (1 - 0.22 * max(0.0, -c))
        pts.append((rx * s, -ry * c))
    p.path(yel, pts, closed=True)
    # veins: branching from the crown down over the dome
    veins = [
        [(0, -120), (-6, -96), (4, -76), (-4, -58)],
        [(-6, -96), (-30, -84), (-40, -62)],
        [(-30, -84), (-52, -92)],
        [(4, -76), (28, -88), (46, -74), (54, -52)],
        [(28, -88), (34, -108)],
        [(-40, -62), (-62, -54), (-74, -30)],
        [(-62, -54), (-66, -78)],
        [(46, -74), (70, -70), (80, -44)],
        [(54, -52), (76, -20)],
        [(-74, -30), (-82, 0)],
        [(-4, -58), (-22, -46)],
        [(-4, -58), (16, -48)],
    ]
    for v in veins:
        p.path(purple, v)
    # eyes and pupils
    for s in (1, -1):
        p.path(cyan, [(s * 14, -14), (s * 40, -30), (s * 62, -12)],
               closed=True)
        p.seg(0xFFF80020, (s * 38, -22), (s * 40, -14))
    # brow ridges
    p.sym(0xFFBD0089, [(12, -34), (40, -44)])
    p.sym(0xFFBD0089, [(40, -44), (64, -30)])
    # nose
    p.path(0xFFFA8A00, [(-4, -6), (-10, 30), (10, 30), (4, -6)])
    # cheeks
    p.sym(0xFF898900, [(54, 20), (44, 56)])
    p.sym(0xFF898900, [(20, 96), (30, 80)])
    p.path(FLICKER, [(-22, 62), (0, 56), (22, 62), (0, 74)], closed=True)
    return p


@design("GuardianFace9Data")
def face9():
    """A grey helmeted head with round eyes and handle-shaped ear pieces."""
    p = Pic()
    grey, dgrey, white = 0xFF898989, 0xFF535353, 0xFFFFFFFF
    # helmet dome down to the cheek guards
    outline(p, grey, [(0, -128), (30, -124), (54, -110), (70, -88),
                      (78, -60), (80, -30), (80, 10), (76, 50), (66, 84),
                      (48, 108), (24, 122), (0, 126)])
    # face opening
    outline(p, grey, [(0, -76), (34, -72), (56, -54), (58, -20), (52, 30),
                      (40, 70), (20, 94), (0, 100)])
    # crest ridge over the dome
    p.path(grey, [(-8, -126), (-8, -76)])
    p.path(grey, [(8, -126), (8, -76)])
    # ear pieces: handles standing off the sides
    for s in (1, -1):
        p.path(dgrey, [(s * 80, -44), (s * 98, -44), (s * 108, -32),
                       (s * 108, 12), (s * 98, 24), (s * 80, 24)])
        p.path(dgrey, [(s * 80, -30), (s * 94, -30), (s * 96, -26),
                       (s * 96, 6), (s * 94, 10), (s * 80, 10)])
    # rivet bands along the dome
    p.sym(dgrey, [(22, -118), (40, -100), (52, -76)])
    p.sym(dgrey, [(68, 60), (56, 92), (40, 108)])
    p.path(dgrey, [(-20, -96), (20, -96)])
    # round eyes
    for s in (1, -1):
        p.path(white, ell(s * 28, -30, 18, 18, 12), closed=True)
    # pupils
    for s in (1, -1):
        p.path(0xFFF80020, [(s * 28, -38), (s * 36, -30), (s * 28, -22),
                            (s * 20, -30)], closed=True)
    # visor line above the eyes
    p.path(0xFF1D89C4, [(-56, -56), (-20, -58), (20, -58), (56, -56)])
    # nose guard
    p.path(0xFFFA8A00, [(-6, -20), (0, 20), (6, -20)])
    # chin guard
    p.path(0xFF140EFF, [(-36, 78), (-18, 90), (18, 90), (36, 78)])
    # rivets
    for s in (1, -1):
        p.seg(0xFFFEFE00, (s * 70, -70), (s * 70, -62))
        p.seg(0xFFFEFE00, (s * 72, 26), (s * 72, 34))
    # cheek vents
    p.sym(0xFF510054, [(40, 30), (30, 50)])
    p.sym(0xFF510054, [(46, 40), (36, 60)])
    p.path(FLICKER, [(-22, 62), (0, 56), (22, 62)])
    p.seg(FLICKER, (-14, 70), (14, 70))
    return p

# ---------------------------------------------------------------------------
# Cities
# ---------------------------------------------------------------------------

def rect(p, c, x0, y0, x1, y1):
    p.path(c, [(x0, y0), (x1, y0), (x1, y1), (x0, y1)], closed=True)


def jag(x0, y0, x1, y1, n, amp, seed):
    """A rough edge from (x0, y0) to (x1, y1) in n pieces; amp is how far the
    inner corners stray across the line (a fixed pattern, no randomness)."""
    pts = [(x0, y0)]
    dx, dy = x1 - x0, y1 - y0
    L = math.hypot(dx, dy)
    nx, ny = -dy / L, dx / L
    for i in range(1, n):
        t = i / float(n)
        k = math.sin(seed * 12.9898 + i * 78.233) * 43758.5453
        off = (k - math.floor(k) - 0.5) * 2 * amp
        pts.append((x0 + dx * t + nx * off, y0 + dy * t + ny * off))
    pts.append((x1, y1))
    return pts


def tower(p, x, w, ground, top, body, trim, roof="spire", windows=0,
          wincol=None):
    """An upright tower standing on `ground` at centre x."""
    x0, x1 = x - w / 2.0, x + w / 2.0
    if roof == "spire":
        rise = w * 1.3
        p.path(body, [(x0, ground), (x0, top + rise), (x, top),
                      (x1, top + rise), (x1, ground)])
        p.seg(trim, (x0, top + rise), (x1, top + rise))
    elif roof == "flat":
        p.path(body, [(x0, ground), (x0, top), (x1, top), (x1, ground)])
    elif roof == "dome":
        r = w / 2.0
        p.path(body, [(x0, ground), (x0, top + r)])
        p.path(body, [(x1, ground), (x1, top + r)])
        p.path(trim, ell(x, top + r, r, r, 4, -90, 90, False))
    elif roof == "needle":
        p.path(body, [(x0, ground), (x0, top + 60), (x1, top + 60),
                      (x1, ground)])
        p.seg(trim, (x, top + 60), (x, top))
    elif roof == "step":
        h3 = (ground - top) / 3.0
        p.path(body, [(x0, ground), (x0, top + 2 * h3),
                      (x0 + w * 0.15, top + 2 * h3), (x0 + w * 0.15, top + h3),
                      (x0 + w * 0.3, top + h3), (x0 + w * 0.3, top),
                      (x1 - w * 0.3, top), (x1 - w * 0.3, top + h3),
                      (x1 - w * 0.15, top + h3), (x1 - w * 0.15, top + 2 * h3),
                      (x1, top + 2 * h3), (x1, ground)])
    if windows:
        wc = wincol or trim
        ys = [ground - (ground - top) * (i + 1) / (windows + 1.5)
              for i in range(windows)]
        for y in ys:
            p.seg(wc, (x0 + w * 0.25, y), (x1 - w * 0.25, y))


@design("City1Data")
def city1():
    """Towers on a floating rock, with loose boulders drifting beside it."""
    p = Pic()
    rock, blue, violet = 0xFF0D258A, 0xFF1627FF, 0xFF8626FF
    top_y = 70
    # the rock: a flat top, a jagged underside running to a point
    p.path(rock, jag(-420, top_y, 430, top_y, 6, 4, 1))
    p.path(rock, jag(-420, top_y, -300, 150, 3, 12, 2))
    p.path(rock, jag(-300, 150, -150, 200, 3, 12, 3))
    p.path(rock, jag(-150, 200, 20, 258, 3, 10, 4))
    p.path(rock, jag(430, top_y, 300, 160, 3, 12, 5))
    p.path(rock, jag(300, 160, 140, 210, 3, 12, 6))
    p.path(rock, jag(140, 210, 20, 258, 3, 10, 7))
    # strata and cracks in the rock
    p.path(rock, [(-360, 104), (-200, 112), (-60, 106)])
    p.path(rock, [(60, 110), (220, 116), (360, 102)])
    p.path(rock, [(-240, 150), (-80, 164), (80, 160), (220, 150)])
    p.path(rock, [(-100, 200), (20, 214), (120, 206)])
    p.path(rock, [(-20, 240), (40, 236)])
    p.path(rock, [(-300, 86), (-280, 126)])
    p.path(rock, [(250, 84), (270, 132)])
    # boulders drifting at both sides
    p.path(rock, [(-498, 10), (-470, -14), (-440, 0), (-446, 34),
                  (-480, 40)], closed=True)
    p.path(rock, [(468, 40), (496, 24), (510, 52), (486, 76)], closed=True)
    p.path(rock, [(-470, 110), (-446, 98), (-436, 124), (-460, 132)],
           closed=True)
    # towers, tallest in the middle
    bl, vi = blue, violet
    t = [  # x, width, top, roof, body, trim, windows, window colour
        (-360, 40, -40, "dome", 0xFF1D89C4, 0xFF3188FF, 2, 0xFFFBC200),
        (-300, 34, -120, "spire", bl, 0xFFF823FF, 3, vi),
        (-230, 50, -60, "step", 0xFF100AC5, vi, 0, vi),
        (-150, 36, -200, "needle", 0xFF2A27FF, 0xFFF80020, 4, 0xFFFEFE00),
        (-80, 56, -150, "spire", bl, 0xFF540CFF, 3, vi),
        (0, 70, -302, "spire", 0xFF540CFF, 0xFFF823FF, 5, 0xFFFEFE00),
        (84, 56, -170, "dome", 0xFF1A54FF, 0xFF3188FF, 3, vi),
        (160, 40, -230, "needle", bl, 0xFFF80020, 4, 0xFFFBC200),
        (230, 52, -90, "step", 0xFF52038A, vi, 0, vi),
        (300, 34, -140, "spire", bl, 0xFF3188FF, 3, vi),
        (370, 44, -30, "dome", 0xFF1D89C4, 0xFF3188FF, 1, 0xFFFBC200),
    ]
    for x, w, top, roof, body, trim, win, wcol in t:
        tower(p, x, w, top_y, top, body, trim, roof, win, wcol)
    # walkways between the tall towers
    p.seg(bl, (-132, -100), (-108, -100))
    p.seg(bl, (112, -80), (140, -80))
    # an arched bridge across to the great spire
    p.path(0xFFBD0089, [(-52, -40), (-44, -56), (-36, -60)])
    p.path(0xFFBD0089, [(36, -60), (44, -56), (56, -50)])
    # pennants on the spires
    for x, top in ((-300, -120), (0, -302), (300, -140)):
        p.path(0xFFF85500, [(x, top), (x + 22, top + 8), (x, top + 14)])
    # crystals under the rock
    p.path(0xFF21C21E, [(-200, 184), (-190, 214), (-180, 188)])
    p.path(0xFF21C21E, [(200, 190), (210, 222), (220, 194)])
    # small craft about the towers
    p.path(0xFF898989, [(-430, -200), (-410, -210), (-390, -200),
                        (-410, -194)], closed=True)
    p.path(0xFF898989, [(400, -240), (420, -250), (440, -240),
                        (420, -234)], closed=True)
    return p


@design("City2Data")
def city2():
    """A ship-shaped island of domes and towers riding on a floating rock."""
    p = Pic()
    green, red, blue = 0xFF1B8900, 0xFFF80020, 0xFF2A27FF
    deck = 80
    # the hull: stern on the left, a long prow to the right
    p.path(green, [(-470, deck - 30), (-440, deck), (300, deck),
                   (444, deck - 60)])
    p.path(green, [(-470, deck - 30), (-430, deck + 60), (340, deck + 60),
                   (444, deck - 60)])
    p.path(0xFF105300, [(-420, deck + 30), (380, deck + 30)])
    # hull plates
    for i in range(10):
        x = -400 + i * 76
        p.seg(green, (x, deck + 2), (x + 8, deck + 58))
    # deck railing
    p.path(green, [(-300, deck - 14), (260, deck - 14)])
    for x in range(-260, 261, 130):
        p.seg(green, (x, deck - 14), (x, deck - 2))
    # portholes along the hull
    for i in range(9):
        x = -360 + i * 80
        p.path(0xFF21C21E, [(x, deck + 42), (x + 16, deck + 42)])
    # the rock beneath, hanging to a point
    p.path(0xFF852221, jag(-430, deck + 60, -250, 220, 3, 14, 11))
    p.path(0xFF852221, jag(-250, 220, -60, 380, 3, 14, 12))
    p.path(0xFF852221, jag(340, deck + 60, 180, 250, 3, 14, 13))
    p.path(0xFF852221, jag(180, 250, -60, 380, 3, 14, 14))
    p.path(0xFFBD0022, [(-300, 190), (-140, 200), (20, 194), (160, 200)])
    p.path(0xFFBD0022, [(-180, 270), (-60, 286), (60, 280)])
    p.path(0xFFBD0022, [(-110, 330), (-40, 340)])
    p.path(0xFF510054, [(-360, 170), (-330, 210)])
    p.path(0xFF510054, [(240, 200), (210, 240)])
    p.path(0xFF510054, [(-60, 230), (-80, 300)])
    # crystals in the rock
    p.path(0xFF3188FF, [(-220, 236), (-204, 256), (-188, 236)])
    p.path(0xFF3188FF, [(100, 250), (116, 274), (132, 252)])
    # the stern castle
    p.path(red, [(-440, deck), (-440, -60), (-380, -60), (-380, deck)])
    p.path(red, [(-470, -60), (-350, -60), (-380, -100), (-440, -100),
                 (-470, -60)])
    p.path(0xFFFA8A00, [(-420, -20), (-400, -20)])
    p.path(0xFFFA8A00, [(-420, 20), (-400, 20)])
    # the mast on the stern
    p.seg(0xFFFEFE00, (-410, -100), (-410, -200))
    p.path(0xFFFEFE00, [(-410, -200), (-370, -180), (-410, -160)])
    # domes along the deck
    for cx, r in [(-290, 50), (-40, 80), (220, 46)]:
        p.path(blue, ell(cx, deck, r, r * 0.9, 6, -90, 90, False))
        p.path(0xFF1654C5, ell(cx, deck, r * 0.6, r * 0.55, 4, -90, 90,
                               False))
        p.seg(0xFFFBC200, (cx, deck - r * 0.9), (cx, deck - r * 0.9 - 16))
    # towers
    tower(p, -170, 36, deck, -190, red, 0xFFF823FF, "spire", 3, 0xFFFEFE0D)
    tower(p, -110, 28, deck, -120, 0xFF8626FF, 0xFFF823FF, "needle", 2,
          0xFFFEFE0D)
    tower(p, 80, 44, deck, -272, red, 0xFFF823FF, "spire", 4, 0xFFFEFE0D)
    tower(p, 140, 30, deck, -150, 0xFF540CFF, 0xFF1D89C4, "dome", 2,
          0xFFFEFE0D)
    tower(p, 300, 28, deck, -60, 0xFF8626FF, 0xFF1D89C4, "needle", 1,
          0xFFFEFE0D)
    # the prow's lamp and spar
    p.path(0xFF3EFF00, [(444, deck - 60), (500, deck - 80)])
    p.path(0xFF3EFF00, [(470, deck - 90), (500, deck - 80), (480, deck - 56)])
    # an anchor chain hanging from the prow
    p.path(0xFF898989, [(420, deck - 40), (426, deck + 20), (418, deck + 70)])
    # pennants
    p.path(0xFF5EFF19, [(80, -272), (120, -258), (80, -244)])
    p.path(0xFFBD0053, [(-170, -190), (-140, -180), (-170, -170)])
    p.path(0xFFFEFE00, [(-410, -200), (-440, -192)])
    return p


def saucer(p, cx, cy, w, h, hull, dome, under, lights, legs=None):
    """A flying saucer: a lens-shaped hull, a dome on top, lights below."""
    rim = [(cx - w, cy), (cx - w * 0.6, cy - h * 0.5),
           (cx + w * 0.6, cy - h * 0.5), (cx + w, cy),
           (cx + w * 0.6, cy + h * 0.5), (cx - w * 0.6, cy + h * 0.5)]
    p.path(hull, rim, closed=True)
    p.seg(hull, (cx - w, cy), (cx + w, cy))
    d = ell(cx, cy - h * 0.5, w * 0.38, h * 0.9, 4, -90, 90, False)
    p.path(dome, d)
    p.path(dome, [(cx - w * 0.2, cy - h * 0.5 - h * 0.5),
                  (cx + w * 0.2, cy - h * 0.5 - h * 0.5)])
    p.path(under, [(cx - w * 0.5, cy + h * 0.5), (cx - w * 0.3, cy + h),
                   (cx + w * 0.3, cy + h), (cx + w * 0.5, cy + h * 0.5)])
    if legs:
        p.seg(legs, (cx - w * 0.3, cy + h), (cx - w * 0.45, cy + h * 1.5))
        p.seg(legs, (cx + w * 0.3, cy + h), (cx + w * 0.45, cy + h * 1.5))
    for i in (-1, 0, 1):
        p.seg(lights, (cx + i * w * 0.35 - 4, cy + h * 0.25),
              (cx + i * w * 0.35 + 4, cy + h * 0.25))


@design("City3Data")
def city3():
    """A ring of saucers round an empty middle, held by beams of light."""
    p = Pic()
    blue, pink, brown = 0xFF1654C5, 0xFFF823FF, 0xFF852221
    n = 8
    craft = []
    for i in range(n):
        a = math.radians(360.0 * i / n + 22.5)
        craft.append((400 * math.sin(a), -240 * math.cos(a)))
    lights = [0xFF3EFF00, 0xFFFEFE00, 0xFFF80020, 0xFFFFFFFF]
    for i, (cx, cy) in enumerate(craft):
        saucer(p, cx, cy, 66, 34, blue, pink, brown, lights[i % 4], brown)
    # the ring joining them: twin beams between neighbours
    for i in range(n):
        (x0, y0), (x1, y1) = craft[i], craft[(i + 1) % n]
        a, b = lerp((x0, y0), (x1, y1), 0.28), lerp((x0, y0), (x1, y1), 0.72)
        p.seg(brown, a, b)
        L = math.hypot(x1 - x0, y1 - y0)
        ox, oy = -(y1 - y0) / L * 10, (x1 - x0) / L * 10
        p.seg(0xFF8626FF, (a[0] + ox, a[1] + oy), (b[0] + ox, b[1] + oy))
    # spokes pointing at the empty middle
    for cx, cy in craft:
        a, b = (cx * 0.72, cy * 0.72), (cx * 0.55, cy * 0.55)
        p.seg(0xFF1D89C4, a, b)
        p.seg(0xFF1D89C4, (b[0] * 0.9, b[1] * 0.9), (b[0] * 0.8, b[1] * 0.8))
    # a dashed ring round the middle
    for i in range(12):
        a0 = math.radians(30 * i + 5)
        a1 = math.radians(30 * i + 20)
        p.seg(0xFF1A54FF, (170 * math.sin(a0), -130 * math.cos(a0)),
              (170 * math.sin(a1), -130 * math.cos(a1)))
    # smaller escorts between the big craft
    for i in range(n):
        a = math.radians(360.0 * (i + 0.5) / n + 22.5)
        cx, cy = 450 * math.sin(a), -270 * math.cos(a)
        p.path(pink if i % 2 else 0xFFBE23C3,
               [(cx - 18, cy), (cx, cy - 8), (cx + 18, cy), (cx, cy + 8)],
               closed=True)
        p.seg(blue, (cx - 10, cy), (cx + 10, cy))
    return p


@design("City4Data")
def city4():
    """A large armoured carrier seen from the side, fighters launching."""
    p = Pic()
    hull, cyan, blue = 0xFF52038A, 0xFF1D89C4, 0xFF140EFF
    # main hull: a long armoured wedge, nose to the right
    p.path(hull, [(-456, -60), (-380, -110), (200, -110), (448, -10)])
    p.path(hull, [(-456, 60), (-400, 120), (260, 120), (448, -10)])
    p.seg(hull, (-456, -60), (-456, 60))
    # armour plates: seams above and below the belt
    for x in range(-360, 240, 60):
        p.seg(hull, (x, -110), (x, -60))
        p.seg(hull, (x + 30, 70), (x + 30, 120))
    p.path(hull, [(-456, -20), (-380, -60), (300, -60), (420, -20)])
    p.path(hull, [(-456, 20), (-380, 70), (320, 70), (420, 0)])
    # the armoured nose: plates and the ram
    for x in (215, 245, 275):
        p.seg(hull, (x, -110 + (x - 200) * 100 / 248.0), (x, -60))
    for x in (285, 305):
        p.seg(hull, (x, 120 - (x - 260) * 130 / 188.0), (x, 70))
    p.seg(hull, (360, -30), (448, -10))
    p.seg(hull, (360, 30), (448, -10))
    # the flight deck: a lit strip along the middle
    p.path(cyan, [(-380, -30), (360, -30)])
    p.path(cyan, [(-380, 30), (360, 30)])
    for x in range(-340, 340, 50):
        p.seg(cyan, (x, -8), (x + 24, -8))
        p.seg(cyan, (x + 24, 8), (x + 48, 8))
    # launch bays
    for x in range(-320, 280, 90):
        p.path(blue, [(x, -30), (x + 36, -30), (x + 36, 30), (x, 30)])
        p.seg(blue, (x, -30), (x, 30))
    # the bridge tower
    p.path(0xFF1A54FF, [(-260, -110), (-240, -200), (-120, -200),
                        (-100, -110)])
    p.path(0xFF1A54FF, [(-230, -200), (-210, -266), (-150, -266),
                        (-130, -200)])
    p.seg(0xFFFEFE00, (-220, -160), (-140, -160))
    p.seg(0xFFFEFE00, (-200, -232), (-160, -232))
    p.path(0xFF510054, [(-236, -130), (-124, -130)])
    p.path(0xFF510054, [(-236, -180), (-124, -180)])
    # masts and a radar dish on the bridge
    p.seg(0xFF898989, (-200, -266), (-204, -246 - 20))
    p.path(0xFF898989, [(-150, -266), (-140, -250)])
    p.path(0xFFBE23C3, [(-196, -266), (-186, -250), (-170, -252)])
    p.seg(0xFFF80020, (-176, -266), (-176, -250))
    # gun turrets along the top
    for x in (20, 120, 220):
        p.path(0xFF1654C5, [(x - 24, -110), (x - 16, -132), (x + 16, -132),
                            (x + 24, -110)])
        p.seg(0xFF3188FF, (x + 16, -126), (x + 60, -140))
    # engines at the stern
    for y in (-40, 0, 40):
        p.path(0xFFF85500, [(-456, y - 16), (-440, y - 16)])
        p.path(0xFFFA8A00, [(-456, y + 16), (-440, y + 16)])
    # keel fins
    p.path(hull, [(-300, 120), (-320, 170), (-220, 170), (-200, 120)])
    p.path(hull, [(100, 120), (80, 180), (180, 180), (200, 120)])
    # nav lights
    p.seg(0xFFF80020, (440, -14), (448, -10))
    # tenders docked below
    for x in (-160, 300):
        p.path(0xFF8626FF, [(x - 40, 200), (x + 40, 200), (x + 56, 220),
                            (x + 40, 240), (x - 40, 240), (x - 50, 220)],
               closed=True)
        p.seg(0xFF8626FF, (x, 180), (x, 200))
        p.seg(0xFF8626FF, (x - 30, 220), (x + 30, 220))
    # fighters launching ahead of the nose
    for (fx, fy), c in (((300, -170), 0xFF3EFF00), ((380, -130), 0xFFFFFFFF),
                        ((240, -210), 0xFFF823FF)):
        p.path(c, [(fx - 20, fy - 10), (fx + 14, fy), (fx - 20, fy + 10),
                   (fx - 12, fy)], closed=True)
    return p


def octagon(cx, cy, r):
    return ell(cx, cy, r, r, 8, 22.5, 382.5)


@design("City5Data")
def city5():
    """A cluster of octagonal pods joined by short tubes."""
    p = Pic()
    pods = [  # cx, cy, r
        (0, 0, 110), (-220, -60, 80), (210, -80, 86), (-130, 180, 70),
        (150, 170, 76), (-340, 110, 56), (340, 80, 62), (-60, -190, 56),
        (100, -190, 50), (-310, -150, 48), (330, -170, 44), (0, 250, 40)]
    cols = [0xFF1A54FF, 0xFF8626FF, 0xFF0B078A, 0xFF1A54FF, 0xFF8626FF,
            0xFF0B078A, 0xFF1A54FF, 0xFF8626FF, 0xFF0B078A, 0xFF1D89C4,
            0xFF2A27FF, 0xFF540CFF]
    inner = [0xFF3188FF, 0xFFF823FF, 0xFF1654C5, 0xFF140EFF, 0xFFBE23C3,
             0xFFFEFE00, 0xFF3EFF00, 0xFFFEFE00, 0xFFF85500, 0xFF21C21E,
             0xFFFA8A00, 0xFFF80020]
    for (cx, cy, r), c, ic in zip(pods, cols, inner):
        p.path(c, octagon(cx, cy, r), closed=True)
        if r >= 70:
            p.path(ic, octagon(cx, cy, r * 0.62), closed=True)
        else:
            p.path(ic, [(cx - r * 0.4, cy), (cx + r * 0.4, cy)])
            p.path(ic, [(cx, cy - r * 0.4), (cx, cy + r * 0.4)])
    # tubes between neighbouring pods
    links = [(0, 1), (0, 2), (0, 3), (0, 4), (1, 5), (2, 6), (0, 7), (0, 8),
             (1, 9), (2, 10), (3, 11), (4, 11), (3, 5), (4, 6)]
    tube_cols = [0xFF275354, 0xFF535353, 0xFF898989, 0xFF510054,
                 0xFF852221]
    for k, (i, j) in enumerate(links):
        (x0, y0, r0), (x1, y1, r1) = pods[i], pods[j]
        d = math.hypot(x1 - x0, y1 - y0)
        ux, uy = (x1 - x0) / d, (y1 - y0) / d
        a = (x0 + ux * r0 * 0.93, y0 + uy * r0 * 0.93)
        b = (x1 - ux * r1 * 0.93, y1 - uy * r1 * 0.93)
        if math.hypot(b[0] - a[0], b[1] - a[1]) < 8:
            continue
        c = tube_cols[k % len(tube_cols)]
        off = 7
        p.seg(c, (a[0] - uy * off, a[1] + ux * off),
              (b[0] - uy * off, b[1] + ux * off))
        p.seg(c, (a[0] + uy * off, a[1] - ux * off),
              (b[0] + uy * off, b[1] - ux * off))
    # antennae on the outer pods
    p.path(0xFFC1C218, [(-340, 54), (-360, 0), (-380, -20)])
    p.path(0xFFC1C218, [(340, 18), (380, -40), (412, -60)])
    p.path(0xFF5EFF19, [(-412, 110), (-396, 110)])
    p.path(0xFF5EFF19, [(402, 80), (414, 80)])
    # the core's windows
    for i in range(8):
        a = math.radians(45 * i)
        p.seg(0xFFFFFFFF, (80 * math.sin(a), -80 * math.cos(a)),
              (92 * math.sin(a), -92 * math.cos(a)))
    return p


@design("City6Data")
def city6():
    """A boxy space station: panelled modules round a central hub."""
    p = Pic()
    teal, red, purple = 0xFF275354, 0xFFF80020, 0xFF510054
    mods = [  # x0, y0, x1, y1
        (-120, -120, 120, 120),       # the hub
        (-384, -60, -200, 60), (200, -60, 386, 60),
        (-70, -302, 70, -190), (-70, 190, 70, 316),
        (-300, -200, -190, -120), (190, -200, 300, -120),
        (-300, 120, -190, 200), (190, 120, 300, 200)]
    for i, (x0, y0, x1, y1) in enumerate(mods):
        rect(p, teal, x0, y0, x1, y1)
        w, h = x1 - x0, y1 - y0
        if 1 <= i <= 4:
            # the big modules have an inset frame
            rect(p, teal, x0 + 12, y0 + 12, x1 - 12, y1 - 12)
        # panel seams
        if i == 0:
            continue
        if w >= h:
            for k in range(1, 4):
                x = x0 + w * k / 4.0
                p.seg(purple, (x, y0 + (12 if i <= 4 else 0)),
                      (x, y1 - (12 if i <= 4 else 0)))
        else:
            for k in range(1, 3):
                y = y0 + h * k / 3.0
                p.seg(purple, (x0 + 12, y), (x1 - 12, y))
    # the hub: double frame, lit windows
    rect(p, teal, -104, -104, 104, 104)
    rect(p, red, -90, -90, 90, 90)
    for y in (-60, -30, 30, 60):
        p.seg(red, (-70, y), (70, y))
    for x in (-60, 60):
        p.seg(purple, (x, -16), (x, 16))
    p.seg(purple, (-40, 0), (40, 0))
    # trusses joining modules to the hub
    for sx in (-1, 1):
        for y in (-40, 40):
            p.seg(0xFF898989, (sx * 120, y), (sx * 200, y))
        for k in range(2):
            p.seg(0xFF535353, (sx * (120 + 40 * k), -40),
                  (sx * (160 + 40 * k), 40))
    for sy in (-1, 1):
        for x in (-40, 40):
            p.seg(0xFF898989, (x, sy * 120), (x, sy * 190))
    # corner modules hang off the hub's corners, with red marker lights
    for sx in (-1, 1):
        for sy in (-1, 1):
            p.seg(0xFF535353, (sx * 120, sy * 100), (sx * 190, sy * 140))
            xo = sx * 300 if sx > 0 else -300
            yo = sy * 200
            p.seg(red, (xo, yo), (xo + sx * 14, yo + sy * 14))
            p.seg(0xFF8626FF, (sx * 215, sy * 160), (sx * 275, sy * 160))
    # red warning strips on the side modules
    for x0, y0, x1, y1 in mods[1:3]:
        p.seg(red, (x0 + 22, y0 + 24), (x1 - 22, y0 + 24))
        p.seg(red, (x0 + 22, y1 - 24), (x1 - 22, y1 - 24))
    # docking ports with red markers on the top and bottom modules
    for sy in (-1, 1):
        y = sy * 302 if sy < 0 else 316
        p.path(red, [(-20, y), (-20, y - sy * 24), (20, y - sy * 24),
                     (20, y)])
    # solar panels off the top and bottom modules
    for sy in (-1, 1):
        ya = -246 if sy < 0 else 253
        for sx in (-1, 1):
            x0, x1 = sx * 70, sx * 170
            p.path(0xFF1654C5, [(x0, ya - 22), (x1, ya - 22), (x1, ya + 22),
                                (x0, ya + 22)])
            for k in (1, 2):
                xm = x0 + (x1 - x0) * k / 3.0
                p.seg(0xFF1D89C4, (xm, ya - 22), (xm, ya + 22))
    # antennas on the side modules
    for sx in (-1, 1):
        p.seg(teal, (sx * 330, -60), (sx * 330, -100))
        p.seg(teal, (sx * 330, 60), (sx * 330, 100))
    # a shuttle docked at the lower right
    p.path(0xFFFA8A00, [(300, 230), (360, 230), (376, 246), (360, 262),
                        (300, 262), (300, 230)])
    p.seg(0xFFFA8A00, (300, 246), (270, 246))
    # beacons
    p.seg(0xFFFEFE00, (-384, -80), (-384, -60))
    p.seg(0xFFFEFE00, (386, -80), (386, -60))
    p.seg(0xFF3EFF00, (-8, 0), (8, 0))
    return p


@design("City7Data")
def city7():
    """Saucer-topped towers on thin stalks rising from the ground."""
    p = Pic()
    purple, blue, violet = 0xFF510054, 0xFF2A27FF, 0xFF540CFF
    ground = 300
    # the ground: a low ridge along the bottom, rock strata below it
    p.path(purple, jag(-422, ground, 422, ground, 8, 6, 21))
    p.path(purple, [(-400, ground - 20), (-300, ground - 36),
                    (-200, ground - 30), (-100, ground - 40)])
    p.path(purple, [(100, ground - 40), (200, ground - 30),
                    (300, ground - 36), (400, ground - 20)])
    p.path(purple, [(-60, ground - 46), (0, ground - 52), (60, ground - 46)])
    towers = [  # x, top y, saucer half-width, stalk colour, saucer colour,
                # dome colour, light colour
        (-350, -20, 60, 0xFF1D89C4, 0xFF1654C5, 0xFF3188FF, 0xFFFEFE00),
        (-230, -110, 70, 0xFF8626FF, 0xFFF823FF, 0xFFBE23C3, 0xFF3EFF00),
        (-110, 10, 56, 0xFF1B8900, 0xFF21C21E, 0xFF5EFF19, 0xFFFEFE0D),
        (0, -180, 84, 0xFFF80020, 0xFFF81F1B, 0xFFFA8A00, 0xFFFBC200),
        (120, -60, 60, 0xFF100AC5, 0xFF1A54FF, 0xFF140EFF, 0xFFFFFFFF),
        (240, -130, 66, 0xFF852221, 0xFFBD0022, 0xFFF85500, 0xFFC1C218),
        (356, 0, 60, 0xFF275354, 0xFF898989, 0xFF535353, 0xFF8EFF17),
    ]
    for x, top, hw, stalk, sauc, dome, light in towers:
        sy = top + 40
        # thin stalk: two close lines with struts
        p.seg(blue, (x - 6, sy + 14), (x - 6, ground - 10))
        p.seg(blue, (x + 6, sy + 14), (x + 6, ground - 10))
        p.seg(blue, (x - 16, ground - 10), (x + 16, ground - 10))
        p.path(stalk, [(x - 26, ground), (x - 6, ground - 30)])
        p.path(stalk, [(x + 26, ground), (x + 6, ground - 30)])
        mid = (sy + ground) / 2.0
        p.seg(violet, (x - 6, mid - 30), (x + 6, mid - 10))
        p.seg(violet, (x - 6, mid + 10), (x + 6, mid + 30))
        # the saucer on top
        p.path(sauc, [(x - hw, sy), (x - hw * 0.6, sy - 14),
                      (x + hw * 0.6, sy - 14), (x + hw, sy),
                      (x + hw * 0.5, sy + 14), (x - hw * 0.5, sy + 14)],
               closed=True)
        p.path(dome, ell(x, sy - 14, hw * 0.35, 26, 4, -90, 90, False))
        p.seg(light, (x - hw * 0.55, sy), (x - hw * 0.35, sy))
        p.seg(light, (x + hw * 0.35, sy), (x + hw * 0.55, sy))
    # small craft between the towers
    for x, y, c in [(-300, -150, 0xFFF823FF), (140, -170, 0xFF1D89C4),
                    (330, -150, 0xFFF823FF), (-140, -150, 0xFFFEFE00)]:
        p.path(c, [(x - 20, y), (x, y - 8), (x + 20, y), (x, y + 6)],
               closed=True)
    # hills between the stalks
    p.path(0xFF105300, [(-422, ground - 4), (-380, ground - 60),
                        (-330, ground - 6)])
    p.path(0xFF105300, [(380, ground - 6), (422, ground - 50)])
    p.path(0xFF52038A, [(-60, ground - 4), (-20, ground - 40),
                        (20, ground - 6)])
    p.path(0xFF52038A, [(160, ground - 6), (190, ground - 46),
                        (220, ground - 6)])
    p.path(0xFF52038A, [(-170, ground - 6), (-150, ground - 30),
                        (-130, ground - 6)])
    p.seg(0xFF3EFF00, (-422, ground + 0), (-400, ground - 20))
    return p


@design("City8Data")
def city8():
    """A spherical battle station girdled by a trench, with gun spires."""
    p = Pic()
    grey, blue, red = 0xFF535353, 0xFF100AC5, 0xFFF81F1B
    R, cy = 300, 18
    p.path(grey, ell(0, cy, R, R, 32), closed=True)
    # the equatorial trench: two close bands and the ribs between them
    for dy in (-14, 14):
        yy = cy + dy
        half = math.sqrt(R * R - dy * dy)
        p.path(blue, [(-half, yy), (-half * 0.5, yy + 6), (0, yy + 8),
                      (half * 0.5, yy + 6), (half, yy)])
    for i in range(-7, 8):
        x = i * 38
        sag = 8 * (1 - (x / float(R)) ** 2)
        p.seg(blue, (x, cy - 14 + sag), (x - 6, cy + 14 + sag))
    # latitude bands
    for lat in (-60, -36, 36, 60):
        yy = cy + R * math.sin(math.radians(lat))
        half = R * math.cos(math.radians(lat))
        pts = [(-half + half * 2 * i / 6.0, yy + 10 * math.sin(
            math.pi * i / 6.0)) for i in range(7)]
        p.path(grey, pts)
    # meridians
    for k in (-0.7, -0.35, 0.35, 0.7):
        pts = []
        for i in range(9):
            a = math.radians(-90 + 180.0 * i / 8)
            pts.append((k * R * math.cos(a), cy + R * math.sin(a)))
        p.path(grey, pts[1:-1])
    # panel ticks between the bands
    for lat, n in ((-48, 5), (48, 5), (-20, 3), (20, 3)):
        yy = cy + R * math.sin(math.radians(lat))
        half = R * math.cos(math.radians(lat))
        for i in range(-n, n + 1):
            if lat in (-20, 20) and i == 0:
                continue
            x = i * half / (n + 1.0)
            p.seg(blue, (x, yy - 8), (x, yy + 8))
    # the great dish in the upper half
    p.path(red, ell(-120, -130, 64, 64, 12), closed=True)
    p.path(red, ell(-120, -130, 24, 24, 6), closed=True)
    p.seg(0xFFFEFE00, (-120, -130), (-60, -180))
    p.seg(0xFFFFFFFF, (-60, -180), (-40, -196))
    # spires top and bottom
    p.path(0xFF1D89C4, [(-10, cy - R), (-6, -320), (6, -320), (10, cy - R)])
    p.path(0xFF898989, [(0, -320), (0, -338)])
    p.path(0xFF898989, [(-8, -330), (8, -330)])
    p.path(0xFF1654C5, [(-10, cy + R), (-4, 374), (4, 374), (10, cy + R)])
    # trench lights
    for k, x in enumerate(range(-260, 261, 58)):
        p.seg(0xFFFA8A00 if k % 2 == 0 else 0xFFFBC200, (x - 8, cy - 2),
              (x + 8, cy - 2))
    # docking bays on the lower half
    for x, c in ((-150, 0xFF8626FF), (40, 0xFFBE23C3), (180, 0xFF52038A)):
        p.path(c, [(x - 20, 120), (x + 20, 120), (x + 20, 150),
                   (x - 20, 150)], closed=True)
    # turrets on the rim
    for a in (55, 125, 235, 305):
        s, c = math.sin(math.radians(a)), math.cos(math.radians(a))
        p.seg(0xFFF80020, (R * s, cy - R * c),
              ((R + 22) * s, cy - (R + 22) * c))
    # running lights
    p.seg(0xFF3EFF00, (-300, cy - 40), (-296, cy - 56))
    p.seg(0xFF3EFF00, (300, cy - 40), (296, cy - 56))
    p.seg(0xFF21C21E, (200, -200), (210, -190))
    p.seg(0xFFF823FF, (-200, 230), (-190, 240))
    return p


def emblem_parts():
    """The maker's emblem: a tall robed figure holding a glowing orb over its
    head.  Parts as (role, polyline) pairs, in picture units about the
    emblem's centre (x -80..78, y -164..126)."""
    parts = []

    def add(role, pts, both=False):
        parts.append((role, list(pts)))
        if both:
            parts.append((role, mirror(pts)))

    # the orb: nine sides, held high
    add("orb", ell(0, -146, 17, 17, 9) + [ell(0, -146, 17, 17, 9)[0]])
    # rays from the orb down to the hands
    add("rays", [(-10, -128), (-16, -118)], both=True)
    add("rays", [(0, -128), (0, -116)])
    add("rays", [(-24, -146), (-34, -150)], both=True)
    # the robe: from the shoulders out to a wide hem
    add("robe", [(26, -70), (40, -64), (44, -40), (46, 0), (52, 40),
                 (62, 80), (72, 110), (78, 126)])
    add("robe", [(-26, -70), (-40, -64), (-44, -40), (-46, 0), (-52, 40),
                 (-62, 80), (-72, 110), (-80, 126)])
    add("robe", [(-80, 126), (78, 126)])
    # folds of the robe
    for x0, x1 in ((-20, -34), (0, 0), (20, 32)):
        add("robe", [(x0, 10), (x0 + (x1 - x0) * 0.5, 60), (x1, 116)])
    add("robe", [(-36, 30), (-44, 100)])
    add("robe", [(36, 30), (44, 100)])
    # feet under the hem
    add("feet", [(-30, 126), (-36, 120)])
    add("feet", [(30, 126), (36, 120)])
    # arms raised to the orb: upper and lower outline of each sleeve
    add("arms", [(40, -64), (54, -90), (40, -118), (24, -130)], both=True)
    add("arms", [(28, -70), (38, -92), (26, -112), (16, -124)], both=True)
    add("arms", [(24, -130), (16, -124)], both=True)
    # the hood: a peak over the face, down to the shoulders
    add("hood", [(0, -118), (16, -110), (24, -92), (26, -70)], both=True)
    add("hood", [(0, -108), (10, -100), (14, -86), (10, -76)], both=True)
    add("hood", [(10, -76), (0, -72)], both=True)
    # eyes glinting in the hood
    add("face", [(-8, -92), (-3, -90)])
    add("face", [(3, -90), (8, -92)])
    # the collar
    add("collar", [(0, -66), (14, -60), (26, -70)], both=True)
    add("collar", [(0, -66), (0, -54)])
    # the belt and its buckle
    add("belt", [(-46, 0), (-8, 4)])
    add("belt", [(8, 4), (46, 0)])
    add("belt", [(-8, -4), (8, -4), (8, 12), (-8, 12)])
    add("belt", [(-8, 12), (-8, -4)])
    # a sash from the belt to the hem
    add("sash", [(-6, 12), (-12, 50), (-10, 90), (-16, 122)])
    add("sash", [(6, 12), (10, 50), (8, 90), (14, 122)])
    # the hem's pattern
    add("hem", [(-70, 112), (-56, 102), (-42, 112), (-28, 102), (-14, 112),
                (0, 102), (14, 112), (28, 102), (42, 112), (56, 102),
                (68, 112)])
    return parts


def draw_emblem(p, colours, at=(0.0, 0.0), size=1.0):
    for role, pts in emblem_parts():
        c = colours.get(role)
        if c is None:
            continue
        p.path(c, [(at[0] + x * size, at[1] + y * size) for x, y in pts])


@design("IntroLogoData")
def intro_logo():
    p = Pic()
    draw_emblem(p, {"orb": FLICKER, "rays": 0xFF540CFF, "robe": 0xFF0B078A,
                    "feet": 0xFF0D258A, "arms": 0xFF100AC5,
                    "hood": 0xFF140EFF, "face": 0xFF3188FF,
                    "collar": 0xFF1654C5, "belt": 0xFF1D89C4,
                    "sash": 0xFF1A54FF, "hem": 0xFF2A27FF})
    return p


@design("City9Data")
def city9():
    """Home: a planet rising over a jagged mountain line, the maker's emblem
    and a lone figure on the ground line."""
    p = Pic()
    green, white, dgreen = 0xFF21C21E, 0xFFFFFFFF, 0xFF105300
    # the planet: a great arc across the sky
    p.path(0xFF1D89C4, ell(0, 190, 560, 580, 14, -62, 62, False))
    p.path(0xFF1654C5, ell(0, 190, 540, 560, 12, -58, 58, False))
    # continents on the planet
    conts = [
        [(-330, -150), (-280, -220), (-200, -240), (-150, -200),
         (-170, -140), (-230, -110), (-300, -110)],
        [(-60, -330), (20, -360), (100, -340), (120, -290), (60, -250),
         (0, -270), (-50, -290)],
        [(170, -220), (240, -250), (320, -210), (340, -150), (280, -120),
         (210, -140)],
        [(-120, -100), (-60, -130), (10, -110), (-10, -70), (-80, -60)],
        [(60, -180), (110, -190), (130, -150), (90, -130)],
    ]
    for k, ct in enumerate(conts):
        p.path(green if k < 3 else dgreen, ct, closed=True)
    # islands
    for x, y in [(-380, -60), (400, -100), (-20, -200)]:
        p.path(green, [(x - 14, y), (x, y - 8), (x + 14, y), (x, y + 6)],
               closed=True)
    p.path(green, [(186, -60), (200, -68), (214, -60)])
    # ridges and lakes inside the continents
    p.path(dgreen, [(-280, -180), (-230, -190), (-210, -160)])
    p.path(dgreen, [(0, -330), (50, -320), (70, -290)])
    p.path(dgreen, [(230, -220), (290, -190), (300, -160)])
    # clouds over the planet
    for x, y in [(-380, -40), (-250, -300), (150, -300), (380, -60),
                 (60, -60)]:
        p.path(white, [(x - 40, y), (x - 20, y - 10), (x + 10, y - 8),
                       (x + 40, y)])
    # a small moon and the stars
    p.path(0xFF535353, ell(-440, -300, 26, 26, 8), closed=True)
    p.path(0xFF535353, [(-452, -306), (-440, -296)])
    for x, y in [(-480, -360), (-420, -250), (-460, -140), (-380, -330),
                 (420, -370), (480, -270), (440, -160), (350, -340),
                 (-300, -380), (300, -390), (-490, -40), (500, -80)]:
        p.seg(0xFFFEFE00, (x - 6, y), (x + 6, y))
    # the mountain line
    mts = [(-512, 170), (-470, 120), (-430, 150), (-380, 60), (-330, 130),
           (-290, 100), (-240, 150), (-190, 40), (-130, 140), (-90, 110),
           (-40, 160), (10, 80), (60, 150), (110, 30), (170, 140),
           (220, 100), (270, 150), (320, 50), (380, 140), (430, 90),
           (470, 130), (510, 100)]
    p.path(white, mts)
    # snow caps on the high peaks
    for i in range(1, len(mts) - 1):
        x, y = mts[i]
        if y < 100 and mts[i - 1][1] > y and mts[i + 1][1] > y:
            a, b = mts[i - 1], mts[i + 1]
            p.path(white, [lerp((x, y), a, 0.3), (x + (a[0] - x) * 0.1,
                    y + 26), lerp((x, y), b, 0.3)])
    # ridges in the mountains
    for i in range(1, len(mts) - 1, 2):
        x, y = mts[i]
        p.seg(0xFF898989, (x, y + 10), (x + 14, y + 60))
    # forests on the lower slopes
    for x in (-460, -150, -60, 250, 470):
        p.path(dgreen, [(x - 12, 200), (x, 172), (x + 12, 200)])
        p.seg(dgreen, (x, 200), (x, 212))
    # the ground line and fields
    p.path(green, [(-512, 250), (-300, 246), (-100, 252), (100, 248),
                   (300, 252), (510, 248)])
    for k, y in enumerate((276, 300, 322, 342)):
        w = 480 - k * 60
        p.path(dgreen, [(-w, y), (-w / 3.0, y + 2), (w / 3.0, y - 2),
                        (w, y)])
    for x in range(-440, 441, 80):
        p.seg(0xFF3EFF00, (x, 256), (x * 1.15, 338))
    # grass tufts along the ground line
    for x in range(-480, 500, 106):
        if -360 < x < -230 or 200 < x < 280:
            x += 60
        p.path(green, [(x - 6, 248), (x, 236), (x + 6, 248)])
    # the maker's emblem, standing to the left
    draw_emblem(p, {"orb": 0xFFC8C8FF, "rays": 0xFF540CFF,
                    "robe": 0xFF140EFF, "feet": 0xFF0D258A,
                    "arms": 0xFF100AC5, "hood": 0xFF2A27FF,
                    "face": 0xFF3188FF, "collar": 0xFF1654C5,
                    "belt": 0xFF1D89C4, "sash": 0xFF1A54FF,
                    "hem": 0xFF0B078A},
                at=(-300, 250 - 126 * 0.62), size=0.62)
    # a lone figure on the ground line, looking up at the planet
    fx = 240
    p.path(0xFFFA8A00, ell(fx, 150, 10, 12, 6), closed=True)
    p.path(0xFFF85500, [(fx, 162), (fx, 210)])
    p.path(0xFFF85500, [(fx - 16, 250), (fx, 210), (fx + 16, 250)])
    p.path(0xFFF85500, [(fx - 20, 196), (fx, 172), (fx + 22, 150)])
    p.path(0xFFFBC200, [(fx - 8, 140), (fx, 134), (fx + 8, 140)])
    # a path from the figure to the emblem
    p.path(0xFF852221, [(fx - 30, 270), (0, 262), (-240, 270)])
    return p


# ---------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------

def build(name):
    rules = TABLES[name]
    pic = DESIGNS[name]()
    rows = fit(name, pic, rules)
    check(name, rows, rules)
    return rows


def write(name, rows):
    rules = TABLES[name]
    path = os.path.join(OUT_DIR, name + ".txt")
    with open(path, "w") as f:
        f.write("%d\n" % len(rows))
        for c, x1, y1, x2, y2 in rows:
            r, g, b = rules.get("rgb") or ((c >> 16) & 255, (c >> 8) & 255,
                                        c & 255)
            f.write("0x%08X %d %d %d %d %d %d %d\n"
                    % (c, x1, y1, x2, y2, r, g, b))


def stats(name):
    """Design colour counts against the table's (for drawing new pictures)."""
    rules = TABLES[name]
    pic = DESIGNS[name]()
    counts = {}
    for ln in pic.lines:
        counts[ln[0]] = counts.get(ln[0], 0) + 1
    print("%s: %d of %d lines, %d of %s colours"
          % (name, len(pic.lines), rules["n"], len(counts), rules["ndistinct"]))
    for c, k in sorted(counts.items(), key=lambda kv: -kv[1]):
        want = rules["named"].get(c)
        print("   0x%08X %3d%s" % (c, k, "" if want is None
                                   else "  (wants %d)" % want))


def read_back(name):
    """Reads a written table and checks it again, the text format included."""
    rules = TABLES[name]
    with open(os.path.join(OUT_DIR, name + ".txt")) as f:
        text = f.read()
    lines = text.split("\n")
    if lines[-1] != "":
        raise FitError("%s: file does not end with a newline" % name)
    n = int(lines[0])
    body = lines[1:-1]
    if len(body) != n:
        raise FitError("%s: count %d but %d records" % (name, n, len(body)))
    rows = []
    for ln in body:
        parts = ln.split(" ")
        if len(parts) != 8 or not parts[0].startswith("0x") or \
                len(parts[0]) != 10 or parts[0] != "0x%08X" % int(parts[0], 16):
            raise FitError("%s: bad record %r" % (name, ln))
        c = int(parts[0], 16)
        v = [int(x) for x in parts[1:]]
        want = rules.get("rgb") or ((c >> 16) & 255, (c >> 8) & 255, c & 255)
        if tuple(v[4:]) != tuple(want):
            raise FitError("%s: trailing colour %r, not %r"
                           % (name, v[4:], want))
        rows.append((c,) + tuple(v[:4]))
    check(name, rows, rules)
    return rows


def main(argv):
    if argv and argv[0] == "--check":
        # check the committed tables without drawing them again
        bad = 0
        for name in argv[1:] or sorted(TABLES):
            try:
                read_back(name)
            except (FitError, OSError, ValueError) as e:
                print("FAIL", e)
                bad += 1
        print("%d tables checked, %d failed"
              % (len(argv[1:] or TABLES), bad))
        return 1 if bad else 0
    if argv and argv[0] == "--stats":
        for name in argv[1:]:
            stats(name)
        return 0
    if argv and argv[0] == "--draft":
        # unfitted pictures for a first look, outside the data folder
        global OUT_DIR
        OUT_DIR = "/tmp/varnol_draft"
        os.makedirs(OUT_DIR, exist_ok=True)
        for name in argv[1:]:
            stats(name)
            write(name, fit(name, DESIGNS[name](), TABLES[name], draft=True))
        return 0
    names = argv or sorted(TABLES)
    missing = [nm for nm in names if nm not in DESIGNS]
    os.makedirs(OUT_DIR, exist_ok=True)
    ok = True
    for name in names:
        if name not in DESIGNS:
            continue
        try:
            rows = build(name)
        except FitError as e:
            print("FAIL", e)
            ok = False
            continue
        write(name, rows)
        try:
            read_back(name)
        except FitError as e:
            print("FAIL", e)
            ok = False
            continue
        print("%-24s %4d lines" % (name, len(rows)))
    if missing:
        print("no design yet:", " ".join(missing))
    return 0 if ok and not missing else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
