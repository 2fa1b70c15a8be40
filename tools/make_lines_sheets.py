"""Lays the screenshots of the "lines" scene out on the three contact sheets
docs/lines-faces.png, docs/lines-cities.png and docs/lines-titles.png, each
picture labelled with its table.

    /usr/bin/python3 tools/make_lines_sheets.py SHOTS_DIR [DOCS_DIR]

SHOTS_DIR holds the scene's frames 1 to 32 as 000001.png ... (see
make_doc_shots.sh). Faces are cut to the box of their lit pixels, at full
size unless larger than a cell of 400 x 420 (then shrunk to fit, pixels
averaged), four to a row; cities and titles are shown whole at half size
(2 x 2 pixels averaged), three to a row.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import needs  # noqa: E402

np = needs.module("numpy", "python3-numpy")
Image = needs.module("PIL.Image", "python3-pil")
ImageDraw = needs.module("PIL.ImageDraw", "python3-pil")
ImageFont = needs.module("PIL.ImageFont", "python3-pil")

FACES = ["IntroLogoData", "NarratorFaceData"] + ["GuardianFace%dData" % i for i in range(1, 10)]
CITIES = ["City%dData" % i for i in range(1, 10)]
TITLES = [
    "TitleLinesData + LogoData", "RevealTitleData", "ScoringTitleData", "BigEnemyDemoTitleData",
    "ExtraShipTextData + RingA, RingB, Core", "InstructionsTitleData", "OptionsTitleData",
    "RedefineKeysTitleData", "ScoresTitleData", "NameEntryTitleData",
    "arena: rings, core, GuardianFace1Data at 0.45", "rings turned, BlastData at 1",
]
BACK = (26, 26, 26)
GAP = 4
MARGIN = 12


def load(shots, frame):
    return np.asarray(Image.open(os.path.join(shots, "%06d.png" % frame)).convert("RGB"))


def crop_lit(px):
    lit = px.max(axis=2) > 6
    ys, xs = np.nonzero(lit)
    if len(xs) == 0:
        return px
    x0, x1 = max(xs.min() - MARGIN, 0), min(xs.max() + MARGIN + 1, px.shape[1])
    y0, y1 = max(ys.min() - MARGIN, 0), min(ys.max() + MARGIN + 1, px.shape[0])
    return px[y0:y1, x0:x1]


def fit(px, width, height):
    h, w = px.shape[:2]
    if w <= width and h <= height:
        return px
    k = min(width / w, height / h)
    size = (max(1, round(w * k)), max(1, round(h * k)))
    return np.asarray(Image.fromarray(px).resize(size, Image.BOX))


def half(px):
    h, w = px.shape[0] // 2 * 2, px.shape[1] // 2 * 2
    p = px[:h, :w].astype(np.uint32)
    return ((p[0::2, 0::2] + p[1::2, 0::2] + p[0::2, 1::2] + p[1::2, 1::2]) // 4).astype(np.uint8)


def sheet(tiles, labels, columns, path):
    """Tiles centred in equal cells (the largest tile's size), a label at
    each tile's top left."""
    cw = max(t.shape[1] for t in tiles) + 2 * GAP
    ch = max(t.shape[0] for t in tiles) + 2 * GAP
    rows = (len(tiles) + columns - 1) // columns
    out = Image.new("RGB", (cw * columns, ch * rows), BACK)
    draw = ImageDraw.Draw(out)
    font = ImageFont.load_default()
    for n, (tile, label) in enumerate(zip(tiles, labels)):
        x = (n % columns) * cw + (cw - tile.shape[1]) // 2
        y = (n // columns) * ch + (ch - tile.shape[0]) // 2
        out.paste(Image.fromarray(tile), (x, y))
        draw.text((x + 5, y + 4), label, fill=(200, 200, 200), font=font)
    out.save(path, optimize=True)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    shots = sys.argv[1]
    docs = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "docs")
    frame = 1
    faces = []
    for _ in FACES:
        faces.append(fit(crop_lit(load(shots, frame)), 400, 420))
        frame += 1
    cities = []
    for _ in CITIES:
        cities.append(half(load(shots, frame)))
        frame += 1
    titles = []
    for _ in TITLES:
        titles.append(half(load(shots, frame)))
        frame += 1
    sheet(faces, FACES, 4, os.path.join(docs, "lines-faces.png"))
    sheet(cities, CITIES, 3, os.path.join(docs, "lines-cities.png"))
    sheet(titles, TITLES, 3, os.path.join(docs, "lines-titles.png"))


if __name__ == "__main__":
    main()
