// The extra-ship screen: its five phases, the flying letters and the
// explosions it leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "line_tables.h"
#include "platform/mathutil.h"
#include "show_harness.h"

namespace {
class ExtraShip : public ShowHarness {};

// Where the flying-letter formula puts a lettering point (x, y) of a letter
// that turns about (px, py) and lies (mx, my) from the lettering's centre.
void Place(double x, double y, double px, double py, double mx, double my, double zoom, double angle, double& ox,
           double& oy) {
    const double u = mx + zoom * x, v = my + zoom * y;
    const double c = std::cos(angle * M_PI / 180), s = std::sin(angle * M_PI / 180);
    ox = u * c - v * s + px;
    oy = u * s + v * c + py;
}
}  // namespace

TEST_F(ExtraShip, FullRunPhaseByPhase) {
    EXPECT_EQ(ShowExtraShipScreen(), 0);
    ASSERT_EQ(frames.size(), 582u);
    for (const ShownFrame& f : frames) {
        EXPECT_EQ(f.blend, kBlendAdditive);
        EXPECT_EQ(f.alpha, 1.0f);
        const ShownImage* ship = f.Find("ImgShip");
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->x, 140);
        EXPECT_EQ(ship->y, 512);
        const int k = f.index;
        double turn = 90;
        if (k <= 101) turn = 0;                     // the letters fly in
        else if (k <= 191) turn = k - 102;          // the ship turns, 0 to 89
        EXPECT_EQ(ship->rotation, turn) << "frame " << k;
        const ShownImage* shot = f.Find("ImgShot1");
        if (k >= 192 && k <= 472) {
            ASSERT_NE(shot, nullptr) << "frame " << k;
            EXPECT_EQ(shot->x, 170 + (k - 192));
            EXPECT_EQ(shot->y, 512);
            EXPECT_EQ(shot->rotation, 90);
        } else {
            EXPECT_EQ(shot, nullptr) << "frame " << k;
        }
        EXPECT_EQ(f.lettersDone, k >= 101 ? 1 : 0) << "frame " << k;
        EXPECT_EQ(f.cityScale, k >= 102 ? 1.0f : 0.0f) << "frame " << k;
    }
    // The blast grows by 0.2 a frame from 0.1: 7 frames up to 1.3, then 103
    // more from just over 1.5 up to about 21.9.
    EXPECT_EQ(frames[472].blastScale, 0.1f);
    EXPECT_NEAR(frames[478].blastScale, 1.3, 1e-5);
    EXPECT_GT(frames[479].blastScale, 1.5f);
    EXPECT_NEAR(frames[581].blastScale, 21.9, 1e-3);
    EXPECT_GT(BlastScale, 22.0f);
    // The rings stand still while the letters fly in, turn while the ship
    // turns and fires, and keep their angles through the blast.
    EXPECT_EQ(frames[101].ringA, 0.0f);
    EXPECT_EQ(frames[102].ringA, 0.9f);
    EXPECT_NEAR(frames.back().ringA, 333.9, 0.05);
    EXPECT_NEAR(frames.back().ringB, -81.6, 0.05);
    EXPECT_EQ(frames[472].ringA, frames.back().ringA);
    EXPECT_EQ(CityRingAAngle, frames.back().ringA);
    EXPECT_EQ(LettersList.Count(), 12);
}

// The three big explosions come out of the core: one before the first
// frame of the last phase, one each in its 11th and 12th frames; the screen
// takes its own rays away again when it ends, and only those.
TEST_F(ExtraShip, ThreeExplosionsAndTheirRaysGoWhenTheScreenEnds) {
    SpawnBigExplosion(100, 100);
    const int before = BigExplosionList.Count();
    ShowExtraShipScreen();
    ASSERT_EQ(frames.size(), 582u);
    EXPECT_EQ(frames[478].bigExplosions, before) << "nothing before the last phase";
    EXPECT_EQ(frames[479].bigExplosions, before + 50);
    EXPECT_EQ(frames[488].bigExplosions, before + 50);
    EXPECT_EQ(frames[489].bigExplosions, before + 100);
    EXPECT_EQ(frames[490].bigExplosions, before + 150);
    EXPECT_EQ(frames.back().bigExplosions, before + 150);
    EXPECT_EQ(BigExplosionList.Count(), before);
}

TEST_F(ExtraShip, BreakInTheLastPhaseTakesItsRaysAwayToo) {
    onFrame = [](const ShownFrame& f) {
        if (f.index == 485) Press(32);
    };
    ShowExtraShipScreen();
    EXPECT_EQ(frames.size(), 485u);
    EXPECT_EQ(frames.back().bigExplosions, 50);
    EXPECT_TRUE(BigExplosionList.IsEmpty());
}

// Each letter spirals in about its own point: at frame n every letter is
// drawn at zoom (n - 1) * 0.01 and angle 316 + 4 (n - 1); from frame 102 the
// whole lettering stands still about (512, 386), letter 1 a pixel left of
// where it landed.
TEST_F(ExtraShip, LettersSpiralIntoPlace) {
    keepLines = true;
    ShowExtraShipScreen();
    struct Letter {
        int first, last;
        double px, py, mx, my;
    };
    const std::vector<Letter> letters = {
        {0, 21, 75, 153, 438, 233},     {21, 37, 200, 153, 312, 233},   {37, 60, 314, 153, 198, 233},
        {60, 86, 448, 153, 64, 233},    {86, 108, 576, 153, -64, 233},  {108, 123, 681, 153, -169, 233},
        {123, 146, 795, 153, -283, 233}, {146, 166, 917, 153, -405, 233}, {166, 189, 308, 304, 204, 82},
        {189, 214, 427, 304, 85, 82},   {214, 239, 548, 304, -36, 82},  {239, 257, 670, 304, -158, 82},
    };
    std::vector<int> table(8 * 257);
    int count = 0;
    LoadLineTable(ExtraShipTextData, table, count);
    ASSERT_EQ(count, 257);

    // Frame 1 draws every letter as a point, which shows nothing: only the
    // rings and the core.
    EXPECT_EQ(frames[0].lines, RingALineCount + RingBLineCount + CoreLineCount);

    for (int n : {2, 51, 101}) {
        float zoom = 0;
        for (int i = 1; i < n; ++i) zoom += 0.01f;
        const double angle = 316 + 4 * (n - 1);
        const std::vector<DrawnLine>& drawn = frames[static_cast<size_t>(n - 1)].lineList;
        ASSERT_GE(drawn.size(), 257u);
        for (const Letter& l : letters) {
            for (int i = l.first; i < l.last; ++i) {
                const int* line = &table[static_cast<size_t>(8 * i)];
                double x1, y1, x2, y2;
                Place(line[1], line[2], l.px, l.py, l.mx, l.my, zoom, angle, x1, y1);
                Place(line[3], line[4], l.px, l.py, l.mx, l.my, zoom, angle, x2, y2);
                const DrawnLine& d = drawn[static_cast<size_t>(i)];
                EXPECT_NEAR(d.x1, x1, 0.01) << "frame " << n << " line " << i;
                EXPECT_NEAR(d.y1, y1, 0.01) << "frame " << n << " line " << i;
                EXPECT_NEAR(d.x2, x2, 0.01) << "frame " << n << " line " << i;
                EXPECT_NEAR(d.y2, y2, 0.01) << "frame " << n << " line " << i;
                EXPECT_EQ(d.colour, line[0]);
                EXPECT_EQ(d.width, 20);
            }
        }
    }
    // The last fly-in frame: zoom just short of 1, 4 degrees short of two turns.
    float zoom = 0;
    for (int i = 0; i < 100; ++i) zoom += 0.01f;
    EXPECT_EQ(zoom, 0.99999934f);

    const std::vector<DrawnLine>& still = frames[101].lineList;
    ASSERT_GE(still.size(), 257u);
    for (int i = 0; i < 257; ++i) {
        const int* line = &table[static_cast<size_t>(8 * i)];
        const DrawnLine& d = still[static_cast<size_t>(i)];
        EXPECT_NEAR(d.x1, 512 + line[1], 1e-3) << i;
        EXPECT_NEAR(d.y1, 386 + line[2], 1e-3) << i;
        EXPECT_NEAR(d.x2, 512 + line[3], 1e-3) << i;
        EXPECT_NEAR(d.y2, 386 + line[4], 1e-3) << i;
    }
}

// A listed key ends the screen after the frame in whichever phase it falls;
// so does Escape on its own.
TEST_F(ExtraShip, KeysEndEveryPhase) {
    for (int at : {1, 101, 102, 191, 192, 472, 473, 479, 480, 582}) {
        for (int code : {65, 27}) {
            SetUp();
            onFrame = [&](const ShownFrame& f) {
                if (f.index == at) Press(code);
            };
            ShowExtraShipScreen();
            EXPECT_EQ(frames.size(), static_cast<size_t>(at)) << "key " << code << " at " << at;
            EXPECT_EQ(AttractAborted, 1);
            EXPECT_EQ(CountKeyPresses(27), 0);
            TearDown();
        }
    }
}
