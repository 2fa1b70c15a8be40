/*
 * Checks that the drawers turn line arrays and shared globals into the right traced lines. A test
 * fills or loads an array of eight ints per line, sets the scale, angle, width or colour globals,
 * calls a drawer, and reads what the fixture's recorder caught. The globals and the random
 * generator outlive a test, so the fixture resets them first, and some loops over cases call SetUp
 * again between cases. Where a drawer uses random numbers, the test reseeds the generator and
 * replays the same draws in the same order, so an extra or missing draw in the drawer breaks the
 * expectation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/assets.h"
#include "line_tables.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/trace.h"
#include "render/drawers.h"
#include "render/linetables.h"

#include "trace_recorder.h"

namespace {
constexpr int32_t kBlue = static_cast<int32_t>(0xFF1020F0u);

// Puts n copies of one line into an array: colour, (10, 4) to (-6, 20).
void Fill(std::vector<int>& array, int& count, int n, int32_t colour = kBlue) {
    for (int i = 0; i < n; ++i) {
        // Eight ints make one line: the colour, both end points, then three zeroes. The array must
        // already have room for 8 * n ints, because copy overwrites elements and does not grow the
        // vector.
        const int line[8] = {colour, 10, 4, -6, 20, 0, 0, 0};
        std::copy(line, line + 8, array.begin() + 8 * i);
    }
    count = n;
}

// The recorder is a member and the tracer is given a pointer to it, so the pointer is set for each
// test and dropped in TearDown, before rec is destroyed.
class Drawers : public ::testing::Test {
protected:
    void SetUp() override {
        LoadBuiltInImagesOnce();
        // TitleLogoSpansItsRows draws without filling an array, so it depends on the tables built
        // here.
        CreateLineTables();
        ShapeScale = ShapeAngle = ShapeLineWidth = 0;
        CityScale = CityRot = CityWidth = BlastScale = LogoAngle = 0;
        LineColourCounter = RandomLineColour = 0;
        SeedRandom(12345);
        rec.lines.clear();
        SetTracer(&rec);
    }
    void TearDown() override { SetTracer(nullptr); }
    TraceRecorder rec;
};
}  // namespace

// Each drawer: its array, scale, angle, centre and width. The test line
// (10, 4)-(-6, 20) at scale s and angle a lands at centre + s * R(a) * end.
TEST_F(Drawers, PlaceScaleTurnAndWidth) {
    // prepare sets the globals and draw uses them; the numbers after them are the expected result,
    // not input. angle must be a multiple of 90 because the check below has no other sines.
    struct Case {
        const char* name;
        std::function<void()> prepare, draw;
        float cx, cy, scale, angle, width;
    };
    // Some cases set a global the drawer must ignore: DrawCityAt gets CityScale 3, CityRot 45 and
    // CityWidth 5, yet is expected at scale 1.5, angle 0 and width 20. The offset of -280 moves
    // the shape's centre from 386 to 106.
    const std::vector<Case> cases = {
        {"DrawCurrentShape", [] { Fill(ShapeLines, ShapeLineCount, 1); ShapeScale = 2; ShapeAngle = 90; ShapeLineWidth = 7; },
         DrawCurrentShape, 512, 386, 2, 90, 7},
        {"DrawCurrentShapeOffset", [] { Fill(ShapeLines, ShapeLineCount, 1); ShapeScale = 1; ShapeLineWidth = 20; },
         [] { DrawCurrentShapeOffset(-280); }, 512, 106, 1, 0, 20},
        {"DrawIntroLogo", [] { Fill(ShapeLines, ShapeLineCount, 1); ShapeScale = 0.5f; ShapeAngle = 180; ShapeLineWidth = 16; },
         DrawIntroLogo, 512, 386, 0.5f, 180, 16},
        {"DrawGuardian", [] { Fill(ShapeLines, ShapeLineCount, 1); ShapeScale = 0.45f; ShapeLineWidth = 14; },
         DrawGuardian, 512, 410, 0.45f, 0, 14},
        {"DrawCity", [] { Fill(CityLines, CityLineCount, 1); CityScale = 3; CityRot = -90; CityWidth = 11.98f; },
         DrawCity, 512, 386, 3, -90, 11.98f},
        {"DrawCityAt", [] { Fill(CityLines, CityLineCount, 1); CityScale = 3; CityRot = 45; CityWidth = 5; },
         [] { DrawCityAt(386, 1.5f); }, 512, 14, 1.5f, 0, 20},
        {"DrawTitleLogo", [] { Fill(TitleLines, TitleLineCount, 1); CityRot = 45; }, [] { DrawTitleLogo(10); },
         512, 390, 1, 0, 20},
        {"DrawTitleReveal", [] { Fill(RevealLines, VisibleLines, 1); CityRot = 45; }, DrawTitleReveal, 512, 400, 1, 0, 20},
        {"DrawScreenTitle", [] { Fill(TitleShapeLines, TitleShapeLineCount, 1); CityRot = 45; }, DrawScreenTitle,
         512, 375, 1, 0, 40},
        {"DrawTitleRingA", [] { Fill(RingALines, RingALineCount, 1); }, [] { DrawTitleRingA(90); }, 512, 530, 1, 90, 20},
        {"DrawTitleRingB", [] { Fill(RingBLines, RingBLineCount, 1); }, [] { DrawTitleRingB(-90); }, 512, 530, 1, -90, 20},
        {"DrawTitleCore", [] { Fill(CoreLines, CoreLineCount, 1); CityRot = 45; }, DrawTitleCore, 512, 530, 1, 0, 20},
        {"DrawTitleBlast", [] { Fill(BlastLines, BlastLineCount, 1); BlastScale = 0.3f; }, DrawTitleBlast, 512, 530, 0.3f, 0, 20},
        {"DrawCityRingA", [] { Fill(RingALines, RingALineCount, 1); }, [] { DrawCityRingA(180); }, 512, 410, 1, 180, 20},
        {"DrawCityRingB", [] { Fill(RingBLines, RingBLineCount, 1); }, [] { DrawCityRingB(90); }, 512, 410, 1, 90, 20},
        {"DrawCityCore", [] { Fill(CoreLines, CoreLineCount, 1); }, DrawCityCore, 512, 410, 1, 0, 20},
        {"DrawCityBlast", [] { Fill(BlastLines, BlastLineCount, 1); BlastScale = 21.9f; }, DrawCityBlast, 512, 410, 21.9f, 0, 20},
        {"DrawSpinningLogo", [] { Fill(LogoLines, LogoLineCount, 1); LogoAngle = 90; }, DrawSpinningLogo, 150, 300, 1, 90, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.prepare();
        c.draw();
        ASSERT_EQ(rec.lines.size(), 1u);
        const DrawnLine& d = rec.lines[0];
        // Quarter turns only: cos and sin are 0 or +-1.
        const int q = ((static_cast<int>(c.angle) / 90) % 4 + 4) % 4;
        // The index wraps negative angles: -90 gives -1, then 3, where the sine is -1, while 180
        // gives 2.
        const float cs[4] = {1, 0, -1, 0}, sn[4] = {0, 1, 0, -1};
        auto turn = [&](float x, float y, float& ox, float& oy) {
            // For DrawCurrentShape, scale 2 and a quarter turn take (10, 4) to x = 512 + 2 * -4 =
            // 504 and y = 386 + 2 * 10 = 406.
            ox = c.cx + c.scale * (x * cs[q] - y * sn[q]);
            oy = c.cy + c.scale * (x * sn[q] + y * cs[q]);
        };
        float x1, y1, x2, y2;
        turn(10, 4, x1, y1);
        turn(-6, 20, x2, y2);
        EXPECT_NEAR(d.x1, x1, 1e-3);
        EXPECT_NEAR(d.y1, y1, 1e-3);
        EXPECT_NEAR(d.x2, x2, 1e-3);
        EXPECT_NEAR(d.y2, y2, 1e-3);
        EXPECT_EQ(d.colour, kBlue);
        EXPECT_FLOAT_EQ(d.width, c.width);
    }
}

TEST_F(Drawers, TitleDrawersResetCityRot) {
    for (auto draw : {std::function<void()>([] { DrawTitleLogo(0); }), std::function<void()>(DrawTitleReveal),
                      std::function<void()>(DrawTitleRevealFlashing)}) {
        CityRot = 33;
        draw();
        EXPECT_EQ(CityRot, 0);
    }
}

TEST_F(Drawers, EmptyArrayDrawsNothingAndKeepsTheCounter) {
    ShapeLineCount = CityLineCount = 0;
    // For the shape and city drawers one more counted line would reset the counter and draw a
    // colour, so even a single stray step shows up below.
    LineColourCounter = 32;
    CityScale = 1;
    DrawCurrentShape();
    DrawCurrentShapeOffset(5);
    DrawIntroLogo();
    DrawCity();
    EXPECT_TRUE(rec.lines.empty());
    EXPECT_EQ(LineColourCounter, 32);
    EXPECT_EQ(RandomLineColour, 0);
}

// The shared colour is drawn anew when the counter passes its threshold; only
// flicker lines take it, and the current shapes only while CityScale is 1.
TEST_F(Drawers, FlickerCounterAndColour) {
    struct Case {
        const char* name;
        std::function<void()> draw;
        std::vector<int>* array;
        int* count;
        float cityScale;
        // Highest value the counter reaches before it starts again at 0; -1 marks a drawer that
        // leaves the counter alone.
        int threshold;
        bool repaints;
    };
    const std::vector<Case> cases = {
        {"shape at 1", DrawCurrentShape, &ShapeLines, &ShapeLineCount, 1, 32, true},
        {"shape offset at 1", [] { DrawCurrentShapeOffset(3); }, &ShapeLines, &ShapeLineCount, 1, 32, true},
        {"shape at 0.99", DrawCurrentShape, &ShapeLines, &ShapeLineCount, 0.99f, 32, false},
        {"intro at 1", DrawIntroLogo, &ShapeLines, &ShapeLineCount, 1, 100, true},
        {"intro at 0", DrawIntroLogo, &ShapeLines, &ShapeLineCount, 0, 100, false},
        {"city at 0.5", DrawCity, &CityLines, &CityLineCount, 0.5f, 32, true},
        {"guardian at 1", DrawGuardian, &ShapeLines, &ShapeLineCount, 1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ShapeScale = 1;
        ShapeLineWidth = 16;
        CityWidth = 16;
        CityScale = c.cityScale;
        const int n = 2 + 101 + 5;
        Fill(*c.array, *c.count, n, kFlickerColour);
        const int start = c.threshold < 0 ? 0 : c.threshold - 2;
        LineColourCounter = start;
        RandomLineColour = 77;

        // The values the counter's resets draw, in order.
        SeedRandom(999);
        std::vector<int32_t> fresh;
        for (int i = 0; i < 4; ++i) fresh.push_back(RandomInt(-5000000, 5000000));
        SeedRandom(999);
        c.draw();
        ASSERT_EQ(rec.lines.size(), static_cast<size_t>(n));
        if (c.threshold < 0) {  // table colours, counter untouched
            for (const DrawnLine& d : rec.lines) EXPECT_EQ(d.colour, kFlickerColour);
            EXPECT_EQ(LineColourCounter, 0);
            EXPECT_EQ(RandomLineColour, 77);
            continue;
        }
        // Lines 0 and 1 still see the old colour; line 2 passes the threshold.
        int resets = 0;
        int32_t current = 77;
        for (int i = 0; i < n; ++i) {
            if ((start + i + 1) % (c.threshold + 1) == 0) current = fresh[static_cast<size_t>(resets++)];
            EXPECT_EQ(rec.lines[static_cast<size_t>(i)].colour, c.repaints ? current : kFlickerColour) << i;
        }
        // Holds for the cases that do not repaint too: the counter still runs and draws colours
        // that no line shows.
        EXPECT_EQ(RandomLineColour, current);
        // (30 + 108) % 33 = 6 for the short cycle, (98 + 108) % 101 = 4 for the long one.
        EXPECT_EQ(LineColourCounter, (start + n) % (c.threshold + 1));
    }
}

// Other colours never change, yet every line counts.
TEST_F(Drawers, OnlyFlickerLinesChangeColour) {
    CityScale = 1;
    ShapeScale = 1;
    Fill(ShapeLines, ShapeLineCount, 40);
    DrawCurrentShape();
    for (const DrawnLine& d : rec.lines) EXPECT_EQ(d.colour, kBlue);
    EXPECT_EQ(LineColourCounter, 40 % 33);
    EXPECT_NE(RandomLineColour, 0);
}

// The count carries from drawer to drawer and frame to frame: the
// narrator's 156 lines take 4 or 5 new colours a frame.
TEST_F(Drawers, NarratorGetsFourOrFiveColoursAFrame) {
    LoadLineTable(NarratorFaceData, ShapeLines, ShapeLineCount);
    ShapeScale = 1;
    ShapeLineWidth = 20;
    CityScale = 1;
    std::set<int> seen;
    int counter = 0;
    for (int frame = 0; frame < 40; ++frame) {
        const int32_t before = RandomState();
        const int startCounter = LineColourCounter;
        DrawCurrentShape();
        // Replay the generator to count the draws this frame made.
        const int32_t after = RandomState();
        SeedRandom(before);
        int draws = 0;
        // Steps from the state before the frame until the state after it returns; the limit of 10
        // ends the loop if it never does. On a match the generator stands where the drawer left
        // it, so the next frame carries on undisturbed.
        while (RandomState() != after && draws < 10) {
            RandomInt(-5000000, 5000000);
            ++draws;
        }
        // From counter 0 the frame makes 156 / 33 = 4 draws and leaves 24; the next makes 180 / 33
        // = 5 and leaves 15.
        EXPECT_EQ(draws, (startCounter + 156) / 33);
        seen.insert(draws);
        counter = (counter + 156) % 33;
        EXPECT_EQ(LineColourCounter, counter);
    }
    EXPECT_EQ(seen, (std::set<int>{4, 5}));
    // The lips (and only they) are drawn in a shared colour.
    int lips = 0;
    // The recorder was not cleared between frames, so this covers all 40. Drawn colours run from
    // -5000000 to 5000000 and only the negative ones are counted here.
    for (const DrawnLine& d : rec.lines) {
        if (d.colour == kFlickerColour) ADD_FAILURE() << "flicker line in its table colour";
        if (d.colour < 0 && d.colour >= -5000000) ++lips;
    }
    EXPECT_GE(lips, 1);
}

TEST_F(Drawers, CityTablesDrawTheirOwnColours) {
    const DataItem* const cities[] = {City1Data, City2Data, City3Data, City4Data, City5Data,
                                      City6Data, City7Data, City8Data, City9Data, ExtraShipTextData};
    CityScale = 1;
    CityWidth = 16;
    for (const DataItem* city : cities) {
        rec.lines.clear();
        LoadLineTable(city, CityLines, CityLineCount);
        DrawCity();
        ASSERT_EQ(static_cast<int>(rec.lines.size()), CityLineCount);
        // The colour is the first of a line's eight ints. DrawCity gives flicker lines the shared
        // colour, so a table containing any would fail here.
        for (int i = 0; i < CityLineCount; ++i) EXPECT_EQ(rec.lines[static_cast<size_t>(i)].colour, CityLines[static_cast<size_t>(8 * i)]);
    }
}

// Two draws per line, the colour first, then the coin that negates it.
TEST_F(Drawers, RevealFlashingDrawsColourThenCoin) {
    LoadLineTable(RevealTitleData, RevealLines, VisibleLines);
    SeedRandom(4242);
    DrawTitleRevealFlashing();
    ASSERT_EQ(rec.lines.size(), 92u);
    SeedRandom(4242);
    int shown = 0;
    for (const DrawnLine& d : rec.lines) {
        int32_t colour = RandomInt(3000000, 5000000);
        if (RandomInt(1, 2) == 1) colour = -colour;
        EXPECT_EQ(d.colour, colour);
        // In this range negative colours have 0xFF as their top byte and positive ones 0x00, which
        // is why the negative ones count as shown.
        if (d.colour < 0) ++shown;
    }
    EXPECT_GT(shown, 20);
    EXPECT_LT(shown, 72);

    rec.lines.clear();
    VisibleLines = 28;  // the first two letters
    DrawTitleReveal();
    ASSERT_EQ(rec.lines.size(), 28u);
    for (const DrawnLine& d : rec.lines) EXPECT_EQ(static_cast<uint32_t>(d.colour), 0xFFFEFE00u);
}

TEST_F(Drawers, TitleLogoSpansItsRows) {
    DrawTitleLogo(0);
    ASSERT_EQ(rec.lines.size(), 92u);
    float top = 1e9f, bottom = -1e9f;
    for (const DrawnLine& d : rec.lines) {
        top = std::min({top, d.y1, d.y2});
        bottom = std::max({bottom, d.y1, d.y2});
    }
    EXPECT_EQ(top, 182);
    EXPECT_EQ(bottom, 246);
}

TEST_F(Drawers, SpinningLogoTurnsOneDegreePerCall) {
    for (int i = 0; i < 360; ++i) DrawSpinningLogo();
    EXPECT_EQ(LogoAngle, 360);
    EXPECT_EQ(rec.lines.size(), 360u * 49u);
    // The first call drew the lettering upright.
    EXPECT_FLOAT_EQ(rec.lines[0].x1, 150.0f + static_cast<float>(LogoLines[1]));
}
