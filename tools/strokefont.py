"""Varnol stroke font: angular arcade capitals made of straight segments.

Used by the image generator (glowing bitmap fonts) and by the line-table
generators (vector lettering).

Character set (50 glyphs, in grid-font frame order):

    CHARS = "0123456789abcdefghijklmnopqrstuvwxyz:$?-/ =.,'!()#"

Upper-case letters map to the same shapes as lower-case ones. Every glyph
is a list of polylines; a polyline is a list of (x, y) points in the unit
box: x 0..1 from left to right, y 0..1 from top to bottom. A polyline of
two equal points is not used: dots are short segments. '$' is a capital C
inside a frame, ' ' has no strokes, '#' is a skull.

API (stable):

    glyph(ch) -> list of polylines [(x, y), ...]
        The strokes of one character (a copy; [] for a space or an unknown
        character).

    text_segments(text, x0, y0, w, h, advance, slant=0.0)
        -> list of ((x1, y1), (x2, y2))
        Lays out a string: character i (from 0) has its unit box mapped to
        the rectangle with top-left corner (x0 + i * advance, y0), width w
        and height h. slant leans the letters: a point at height y of the
        unit box moves right by slant * (1 - y) * h, so the bottom line
        stays put and the top moves right by slant * h. Unknown characters
        and spaces keep their place but give no segments.

    text_width(text, w, advance) -> float
        Width covered by the laid-out text without slant.
"""

CHARS = "0123456789abcdefghijklmnopqrstuvwxyz:$?-/ =.,'!()#"

# Shapes shared by several glyphs.
_RECT = [(0, 0), (1, 0), (1, 1), (0, 1), (0, 0)]
_OCT = [(0.2, 0), (0.8, 0), (1, 0.2), (1, 0.8), (0.8, 1), (0.2, 1),
        (0, 0.8), (0, 0.2), (0.2, 0)]
_P_BOWL = [(0, 1), (0, 0), (0.8, 0), (1, 0.18), (1, 0.38), (0.8, 0.56),
           (0, 0.56)]

_GLYPHS = {
    "0": [_RECT, [(1, 0), (0, 1)]],
    "1": [[(0.2, 0.2), (0.5, 0), (0.5, 1)], [(0.2, 1), (0.8, 1)]],
    "2": [[(0, 0), (1, 0), (1, 0.5), (0, 0.5), (0, 1), (1, 1)]],
    "3": [[(0, 0), (1, 0), (1, 1), (0, 1)], [(0.2, 0.5), (1, 0.5)]],
    "4": [[(0, 0), (0, 0.55), (1, 0.55)], [(0.8, 0.2), (0.8, 1)]],
    "5": [[(1, 0), (0, 0), (0, 0.5), (1, 0.5), (1, 1), (0, 1)]],
    "6": [[(1, 0), (0, 0), (0, 1), (1, 1), (1, 0.5), (0, 0.5)]],
    "7": [[(0, 0), (1, 0), (0.4, 1)]],
    "8": [_RECT, [(0, 0.5), (1, 0.5)]],
    "9": [[(1, 0.5), (0, 0.5), (0, 0), (1, 0), (1, 1), (0, 1)]],
    "a": [[(0, 1), (0, 0.3), (0.5, 0), (1, 0.3), (1, 1)],
          [(0, 0.6), (1, 0.6)]],
    "b": [[(0, 0.5), (0.75, 0.5), (0.95, 0.35), (0.95, 0.15), (0.75, 0),
           (0, 0), (0, 1), (0.8, 1), (1, 0.82), (1, 0.68), (0.8, 0.5)]],
    "c": [[(1, 0), (0.2, 0), (0, 0.2), (0, 0.8), (0.2, 1), (1, 1)]],
    "d": [[(0, 0), (0, 1), (0.65, 1), (1, 0.65), (1, 0.35), (0.65, 0),
           (0, 0)]],
    "e": [[(1, 0), (0, 0), (0, 1), (1, 1)], [(0, 0.5), (0.75, 0.5)]],
    "f": [[(1, 0), (0, 0), (0, 1)], [(0, 0.5), (0.75, 0.5)]],
    "g": [[(1, 0), (0.2, 0), (0, 0.2), (0, 0.8), (0.2, 1), (1, 1),
           (1, 0.55), (0.55, 0.55)]],
    "h": [[(0, 0), (0, 1)], [(1, 0), (1, 1)], [(0, 0.5), (1, 0.5)]],
    "i": [[(0.5, 0), (0.5, 1)], [(0.2, 0), (0.8, 0)], [(0.2, 1), (0.8, 1)]],
    "j": [[(1, 0), (1, 0.8), (0.8, 1), (0.2, 1), (0, 0.8), (0, 0.6)]],
    "k": [[(0, 0), (0, 1)], [(1, 0), (0, 0.55)], [(0.3, 0.39), (1, 1)]],
    "l": [[(0, 0), (0, 1), (1, 1)]],
    "m": [[(0, 1), (0, 0), (0.5, 0.5), (1, 0), (1, 1)]],
    "n": [[(0, 1), (0, 0), (1, 1), (1, 0)]],
    "o": [_OCT],
    "p": [_P_BOWL],
    "q": [_OCT, [(0.55, 0.65), (1, 1.05)]],
    "r": [_P_BOWL, [(0.45, 0.56), (1, 1)]],
    "s": [[(1, 0), (0.2, 0), (0, 0.18), (0, 0.34), (0.2, 0.5), (0.8, 0.5),
           (1, 0.66), (1, 0.82), (0.8, 1), (0, 1)]],
    "t": [[(0, 0), (1, 0)], [(0.5, 0), (0.5, 1)]],
    "u": [[(0, 0), (0, 0.8), (0.2, 1), (0.8, 1), (1, 0.8), (1, 0)]],
    "v": [[(0, 0), (0.5, 1), (1, 0)]],
    "w": [[(0, 0), (0.2, 1), (0.5, 0.5), (0.8, 1), (1, 0)]],
    "x": [[(0, 0), (1, 1)], [(1, 0), (0, 1)]],
    "y": [[(0, 0), (0.5, 0.5), (1, 0)], [(0.5, 0.5), (0.5, 1)]],
    "z": [[(0, 0), (1, 0), (0, 1), (1, 1)]],
    ":": [[(0.5, 0.22), (0.5, 0.32)], [(0.5, 0.72), (0.5, 0.82)]],
    "$": [_RECT,
          [(0.78, 0.22), (0.36, 0.22), (0.22, 0.36), (0.22, 0.64),
           (0.36, 0.78), (0.78, 0.78)]],
    "?": [[(0, 0.2), (0.2, 0), (0.8, 0), (1, 0.2), (1, 0.38), (0.5, 0.6),
           (0.5, 0.74)], [(0.5, 0.9), (0.5, 1)]],
    "-": [[(0.15, 0.5), (0.85, 0.5)]],
    "/": [[(0.1, 1), (0.9, 0)]],
    " ": [],
    "=": [[(0.1, 0.32), (0.9, 0.32)], [(0.1, 0.68), (0.9, 0.68)]],
    ".": [[(0.5, 0.9), (0.5, 1)]],
    ",": [[(0.55, 0.8), (0.55, 0.92), (0.38, 1.08)]],
    "'": [[(0.55, 0), (0.45, 0.28)]],
    "!": [[(0.5, 0), (0.5, 0.7)], [(0.5, 0.9), (0.5, 1)]],
    "(": [[(0.7, 0), (0.4, 0.25), (0.4, 0.75), (0.7, 1)]],
    ")": [[(0.3, 0), (0.6, 0.25), (0.6, 0.75), (0.3, 1)]],
    "#": [
        # cranium down to the cheekbones
        [(0.25, 0.74), (0.25, 0.62), (0.06, 0.5), (0, 0.3), (0.14, 0.06),
         (0.35, 0), (0.65, 0), (0.86, 0.06), (1, 0.3), (0.94, 0.5),
         (0.75, 0.62), (0.75, 0.74)],
        # jaw with teeth
        [(0.25, 0.74), (0.25, 0.94), (0.33, 1), (0.67, 1), (0.75, 0.94),
         (0.75, 0.74), (0.25, 0.74)],
        [(0.42, 0.74), (0.42, 1)], [(0.58, 0.74), (0.58, 1)],
        # eye sockets and nose
        [(0.16, 0.3), (0.42, 0.3), (0.38, 0.48), (0.22, 0.48), (0.16, 0.3)],
        [(0.84, 0.3), (0.58, 0.3), (0.62, 0.48), (0.78, 0.48), (0.84, 0.3)],
        [(0.5, 0.52), (0.43, 0.64), (0.57, 0.64), (0.5, 0.52)],
    ],
}

assert len(CHARS) == 50 and set(CHARS) == set(_GLYPHS)


def glyph(ch):
    """Polylines of one character; upper case maps to lower case."""
    strokes = _GLYPHS.get(ch.lower(), [])
    return [[(float(x), float(y)) for x, y in line] for line in strokes]


def text_segments(text, x0, y0, w, h, advance, slant=0.0):
    """Segments of a laid-out string (see the module docstring)."""
    segs = []
    for i, ch in enumerate(text):
        left = x0 + i * advance
        for line in glyph(ch):
            pts = [(left + x * w + slant * (1.0 - y) * h, y0 + y * h)
                   for x, y in line]
            segs.extend(zip(pts[:-1], pts[1:]))
    return segs


def text_width(text, w, advance):
    """Width of a laid-out string without slant."""
    if not text:
        return 0.0
    return (len(text) - 1) * advance + w
