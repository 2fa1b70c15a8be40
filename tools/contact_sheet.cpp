// varnol-sheet: lays screenshots out on one contact sheet, each shrunk by a
// whole factor (pixels averaged), in rows of a given number of columns.
//   varnol-sheet OUT.png COLUMNS FACTOR IN1.png IN2.png ...
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/screen.h"
#include "platform/sdl/backends.h"

// The first image fixes the tile size and the size of the sheet; then each image is decoded,
// averaged block by block and written into its cell before the next one is read. Bad arguments end
// with 2, an unreadable input or a failed write with 1, and the sheet is written only after every
// input has been decoded.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: varnol-sheet OUT.png COLUMNS FACTOR IN.png...\n");
        return 2;
    }
    const int columns = std::atoi(argv[2]), factor = std::atoi(argv[3]);
    if (columns < 1 || factor < 1) return 2;
    const int count = argc - 4;
    int tileW = 0, tileH = 0;
    std::vector<uint8_t> sheet;
    int sheetW = 0, sheetH = 0;
    for (int n = 0; n < count; ++n) {
        std::ifstream in(argv[4 + n], std::ios::binary);
        const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        if (!DecodePng(data.data(), data.size(), w, h, px)) {
            std::fprintf(stderr, "varnol-sheet: cannot read %s\n", argv[4 + n]);
            return 1;
        }
        if (n == 0) {
            // Whole-number division drops leftover pixels at the right and bottom: a width of 1023
            // with factor 2 gives 511. Larger images later on are cropped to this tile.
            tileW = w / factor, tileH = h / factor;
            // Rounds up so that a part-filled last row has room: 5 images in 2 columns need (5 +
            // 1) / 2 = 3 rows.
            const int rows = (count + columns - 1) / columns;
            sheetW = tileW * columns, sheetH = tileH * rows;
            sheet.assign(static_cast<size_t>(sheetW) * sheetH * 4, 0);
            // The averaging below writes only the three colour bytes, so alpha is set here once;
            // unused cells stay opaque black.
            for (size_t i = 3; i < sheet.size(); i += 4) sheet[i] = 255;
        }
        // Cells fill from left to right, then downwards: with 3 columns, n = 4 lands in column 1,
        // row 1.
        const int ox = (n % columns) * tileW, oy = (n / columns) * tileH;
        for (int y = 0; y < tileH && y * factor < h; ++y) {
            for (int x = 0; x < tileW && x * factor < w; ++x) {
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < factor; ++dy)
                        for (int dx = 0; dx < factor; ++dx)
                            sum += px[(static_cast<size_t>(y * factor + dy) * w + x * factor + dx) * 4 + c];
                    sheet[(static_cast<size_t>(oy + y) * sheetW + ox + x) * 4 + c] =
                        static_cast<uint8_t>(sum / (factor * factor));
                }
            }
        }
    }
    if (!WritePng(argv[1], sheet, sheetW, sheetH)) {
        std::fprintf(stderr, "varnol-sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
