// The 46 built-in files: registered names, sheet layouts and sound lengths.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/assets.h"
#include "platform/embedded.h"
#include "platform/screen.h"

namespace {
// Compares the built-in images and sounds with tables of expected values. The fixture registers
// the files before each test; the tests then build a name with Res and look up bytes and size by
// it, a size of 0 meaning that nothing is registered there. Images are decoded to RGBA by
// DecodePng and checked pixel by pixel, while sounds go through ReadOgg, which lets vorbisfile
// read them straight from memory. A file added to the program is checked only once it has a row in
// kImages or kSounds.
struct ExpectedImage {
    const char* file;
    int width, height;     // the sheet
    // The sheet may have room for more cells than are loaded: g_alle.png has 8 x 7 = 56 places for
    // 54 cells.
    int cellW, cellH, cells;  // cells loaded from it
    bool alpha;            // RGBA; the others are RGB on black
};

const ExpectedImage kImages[] = {
    {"g_font2.png", 750, 375, 75, 75, 50, false},      {"g_font2green.png", 750, 375, 75, 75, 50, false},
    {"g_font2cyan.png", 750, 375, 75, 75, 50, false},  {"g_font2blue.png", 750, 375, 75, 75, 50, false},
    {"g_playerfrags.png", 400, 80, 80, 80, 5, false},  {"g_partikel.png", 32, 32, 32, 32, 1, false},
    {"g_glowing_dot.png", 128, 128, 128, 128, 1, true}, {"g_shipgfx3.png", 101, 202, 101, 101, 2, false},
    {"g_shotgfx1.png", 54, 54, 54, 54, 1, false},      {"g_shotgfx2.png", 40, 40, 40, 40, 1, false},
    {"g_EnemyBlue.png", 435, 145, 145, 145, 3, false}, {"g_alle.png", 1160, 1015, 145, 145, 54, false},
    {"g_bonusimages.png", 339, 1017, 339, 339, 3, false},
};

// The key is also the file's name without its ".ogg" ending.
struct ExpectedSound {
    const char* key;
    int stream, loop;
    double seconds;
};

// In load order: the position is the channel.
const ExpectedSound kSounds[33] = {
    {"Klaxxon", 0, 0, 2.39},         {"SirenSnd", 0, 1, 1.09},        {"AddScoreSnd", 0, 0, 0.03},
    {"PlayerShootSnd", 0, 0, 0.20},  {"EnemyShootSnd", 0, 0, 0.31},   {"EnemyBounceSnd", 0, 0, 0.29},
    {"TwirlySnd", 0, 1, 1.07},       {"ThrustSnd", 0, 1, 1.69},       {"DingSnd", 0, 0, 0.32},
    {"BlipSnd", 0, 0, 0.05},         {"EnemyDie", 0, 0, 2.06},        {"PauseSnd", 0, 0, 0.28},
    {"PbounceSnd", 0, 0, 0.27},      {"PlayerDieSnd", 0, 0, 0.84},    {"WoorpWoorp", 0, 0, 3.53},
    {"AttractSpeak", 0, 0, 3.19},    {"Guardian1Speak", 0, 0, 4.87},  {"Guardian2Speak", 0, 0, 6.44},
    {"Guardian3Speak", 0, 0, 4.97},  {"Guardian4Speak", 0, 0, 5.57},  {"Guardian5Speak", 0, 0, 4.22},
    {"Guardian6Speak", 0, 0, 4.16},  {"Guardian7Speak", 0, 0, 5.85},  {"Guardian8Speak", 0, 0, 5.38},
    {"Guardian9Speak", 0, 0, 6.48},  {"AproachingWave1", 0, 0, 2.81}, {"AproachingWave2", 0, 0, 2.73},
    {"AproachingWave3", 0, 0, 2.75}, {"AproachTheCity", 0, 0, 1.70},  {"EnemyDieSND1", 0, 0, 0.94},
    {"EnemyDieSND2", 0, 0, 0.84},    {"musicgame", 1, 1, 267.1},      {"musicmenu", 1, 1, 162.3},
};

// The glow dot's alpha by distance from the image centre.
struct AlphaAt {
    double r;
    // Both bounds are inclusive; equal values demand that exact alpha at this distance.
    int low, high;
};
// Must stay sorted by rising distance, because the glow test takes the first row that is not
// nearer than the pixel.
const AlphaAt kGlowProfile[] = {
    {0.71, 255, 255}, {1.58, 172, 172}, {2.12, 80, 80}, {2.55, 42, 42}, {2.92, 36, 36}, {3.54, 30, 30},
    {3.8, 28, 29},    {8, 28, 29},      {12, 26, 27},   {16, 25, 25},   {20, 23, 23},   {24, 21, 21},
    {28, 18, 18},     {32, 16, 16},     {36, 13, 13},   {40, 10, 11},   {44, 8, 8},     {48, 6, 6},
    {52, 4, 5},       {56, 3, 3},       {60, 2, 2},     {64, 1, 2},     {68, 1, 1},     {76, 1, 1},
    {77, 0, 0},       {100, 0, 0},
};

// The backslash is part of the registered name, not a path separator for the system to interpret.
std::string Res(const std::string& file) { return "res\\" + file; }

struct OggInfo {
    bool ok = false;
    double seconds = 0;
    long rate = 0;
    int channels = 0;
};

// Every failure returns with ok still false, so callers must check ok before they use the other
// values.
OggInfo ReadOgg(const std::string& name) {
    OggInfo info;
    const size_t size = EmbeddedFileSize(name);
    if (size == 0) return info;
    // The cast only satisfies fmemopen's signature; mode "rb" never writes to the built-in bytes.
    std::FILE* f = fmemopen(const_cast<unsigned char*>(EmbeddedFileData(name)), size, "rb");
    if (!f) return info;
    OggVorbis_File vf;
    // Until ov_open succeeds the FILE still belongs to this function, hence the fclose on failure;
    // afterwards vf owns it and ov_clear must be the one to close it.
    if (ov_open(f, &vf, nullptr, 0) != 0) {
        std::fclose(f);
        return info;
    }
    const vorbis_info* vi = ov_info(&vf, -1);
    info.seconds = ov_time_total(&vf, -1);
    info.rate = vi ? vi->rate : 0;
    info.channels = vi ? vi->channels : 0;
    // ov_time_total gives a negative code on failure, which the test for more than 0 turns away; a
    // file of several chained streams is refused too.
    info.ok = info.seconds > 0 && ov_streams(&vf) == 1;
    ov_clear(&vf);  // closes f
    return info;
}

class BuiltInFiles : public ::testing::Test {
protected:
    void SetUp() override { RegisterBuiltInFiles(); }
};

TEST_F(BuiltInFiles, AllFortySixAreRegisteredUnderTheirNames) {
    // Missing names are collected first, so that one failure message lists them all.
    std::vector<std::string> missing;
    for (const ExpectedImage& image : kImages)
        if (EmbeddedFileSize(Res(image.file)) == 0) missing.push_back(image.file);
    for (const ExpectedSound& sound : kSounds)
        if (EmbeddedFileSize(Res(sound.key) + ".ogg") == 0) missing.push_back(std::string(sound.key) + ".ogg");
    EXPECT_TRUE(missing.empty()) << "not built in: " << testing::PrintToString(missing);
    // Found by exact name only.
    EXPECT_EQ(EmbeddedFileSize("res\\G_ALLE.PNG"), 0u);
    // The folder prefix belongs to the name, so the bare file name must find nothing.
    EXPECT_EQ(EmbeddedFileSize("g_alle.png"), 0u);
}

TEST_F(BuiltInFiles, SoundTableHasTheLoadOrderAndFlags) {
    for (int i = 0; i < 33; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_STREQ(kSoundTable[i].name, kSounds[i].key);
        EXPECT_EQ(kSoundTable[i].stream, kSounds[i].stream);
        EXPECT_EQ(kSoundTable[i].loop, kSounds[i].loop);
    }
}

TEST_F(BuiltInFiles, ImagesHaveTheirSheetSizeCellsAndFormat) {
    for (const ExpectedImage& image : kImages) {
        SCOPED_TRACE(image.file);
        const std::string name = Res(image.file);
        const unsigned char* data = EmbeddedFileData(name);
        const size_t size = EmbeddedFileSize(name);
        // Reports the file and goes on to the next, whereas a failed ASSERT below leaves the whole
        // test.
        if (size == 0) {
            ADD_FAILURE() << "not built in";
            continue;
        }
        // 8 bits per channel, colour type 2 (RGB) or 6 (RGBA), from the header.
        ASSERT_GT(size, 26u);
        // The header's offsets: 8 bytes of signature, 8 of chunk length and type, then 4 each for
        // width and height put the bit depth at byte 24 and the colour type at 25.
        EXPECT_EQ(data[24], 8) << "bit depth";
        EXPECT_EQ(data[25], image.alpha ? 6 : 2) << "colour type";

        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(DecodePng(data, size, w, h, rgba));
        EXPECT_EQ(w, image.width);
        EXPECT_EQ(h, image.height);
        // At least, not exactly, since a sheet may end in unused places.
        EXPECT_GE((w / image.cellW) * (h / image.cellH), image.cells);
        if (image.alpha) continue;
        // Drawn on black: the corners of every loaded cell are masked out.
        const int perRow = w / image.cellW;
        for (int cell = 0; cell < image.cells; ++cell) {
            // Cells run left to right, then down: cell 53 of g_alle.png, with 8 in a row, is
            // column 5 of row 6, so it starts at (725, 870).
            const int x0 = (cell % perRow) * image.cellW, y0 = (cell / perRow) * image.cellH;
            auto alphaAt = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * w + x) * 4 + 3]; };
            EXPECT_EQ(alphaAt(x0, y0), 0) << "cell " << cell;
            EXPECT_EQ(alphaAt(x0 + image.cellW - 1, y0 + image.cellH - 1), 0) << "cell " << cell;
        }
    }
}

TEST_F(BuiltInFiles, GlowDotIsWhiteWithItsRadialAlpha) {
    const std::string name = Res("g_glowing_dot.png");
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(DecodePng(EmbeddedFileData(name), EmbeddedFileSize(name), w, h, rgba));
    ASSERT_EQ(w, 128);
    ASSERT_EQ(h, 128);
    // Counts every wrong pixel, but only the first five are described, so a wholly wrong image
    // does not print 16384 messages.
    int faults = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * 128 + x) * 4];
            // Measured from the pixel's middle. The image centre lies between four pixels, so the
            // smallest distance is hypot(0.5, 0.5), about 0.707, which the table's first row
            // covers.
            const double r = std::hypot(x + 0.5 - 64, y + 0.5 - 64);
            // Between two listed distances anything between their values (the profile may be interpolated).
            const AlphaAt* hi = std::find_if(std::begin(kGlowProfile), std::end(kGlowProfile),
                                             [r](const AlphaAt& a) { return a.r >= r - 1e-6; });
            // The rows on either side of r: at r = 10 these are 8 (28 to 29) and 12 (26 to 27), so
            // alpha may be 26 to 29. Before the first row both are that row.
            const AlphaAt* lo = hi == std::begin(kGlowProfile) ? hi : hi - 1;
            // Keeps hi off the end of the table. The corners lie at about 89.8, inside the last
            // row's 100, so this matters only if the table is shortened.
            if (hi == std::end(kGlowProfile)) hi = lo;
            const int low = std::min(lo->low, hi->low), high = std::max(lo->high, hi->high);
            const bool ok = p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] >= low && p[3] <= high;
            if (!ok && ++faults <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") at r " << r << ": rgba " << int(p[0]) << " "
                              << int(p[1]) << " " << int(p[2]) << " " << int(p[3]) << ", alpha wanted " << low
                              << " to " << high;
        }
    }
    EXPECT_EQ(faults, 0);
}

TEST_F(BuiltInFiles, SoundsAreOggVorbisOfTheirLength) {
    for (const ExpectedSound& sound : kSounds) {
        SCOPED_TRACE(sound.key);
        const std::string name = Res(sound.key) + ".ogg";
        if (EmbeddedFileSize(name) == 0) {
            ADD_FAILURE() << "not built in";
            continue;
        }
        const OggInfo info = ReadOgg(name);
        ASSERT_TRUE(info.ok) << "not a single Ogg Vorbis stream";
        // The margin is in seconds either way: AddScoreSnd, listed at 0.03, passes from 0.01 to
        // 0.05.
        EXPECT_NEAR(info.seconds, sound.seconds, 0.02);
        EXPECT_TRUE(info.rate == 44100 || info.rate == 48000) << info.rate;
        EXPECT_TRUE(info.channels == 1 || info.channels == 2) << info.channels;
    }
}
}  // namespace
