// The big-enemy demo: the scripted flight frame by frame, the sparks it ends
// in, the turning big enemies, and which keys end it where.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "line_tables.h"
#include "show_harness.h"

namespace {
class BigEnemyDemo : public ShowHarness {};

struct ShipAt {
    double x, y, turn;
};

// The ship of every scripted frame after the title's 71, as the flight goes.
std::vector<ShipAt> ScriptedFlight() {
    std::vector<ShipAt> out;
    for (int j = 0; j < 88; ++j) out.push_back({215, 625.0 - 2 * j, 0});  // up to the left big enemy
    for (int j = 0; j < 36; ++j) out.push_back({215, 449.0 + 5 * j, 0});  // thrown back, past 625
    for (int j = 0; j < 45; ++j) out.push_back({215, 629, 2.0 * j});      // turns right
    int spin = 90;
    for (int j = 0; j < 128; ++j) {  // across the bottom big enemy, spinning from x 391 on
        out.push_back({215.0 + 4 * j, 629, static_cast<double>(spin)});
        if (215 + 4 * (j + 1) > 388) spin = (spin + 7) % 360;
    }
    for (int j = 0; j < 18; ++j) out.push_back({725, 629, 325.0 + 2 * j});  // upright again
    for (int j = 0; j < 45; ++j) out.push_back({725, 629.0 - 4 * j, 0});    // up into the right one
    return out;
}
}  // namespace

TEST_F(BigEnemyDemo, FullRunFrameByFrame) {
    DemoFrame = 0;
    keepLines = true;
    std::vector<int> title(8 * 169);
    int titleCount = 0;
    LoadLineTable(BigEnemyDemoTitleData, title, titleCount);

    EXPECT_EQ(ShowBigEnemyDemo(), 0);
    const std::vector<ShipAt> flight = ScriptedFlight();
    ASSERT_EQ(71 + flight.size(), 431u);
    ASSERT_GT(frames.size(), 431u) << "then the sparks";

    for (const ShownFrame& f : frames) {
        const size_t k = static_cast<size_t>(f.index);
        EXPECT_EQ(f.blend, kBlendAdditive);
        // The three big enemies turn one degree a frame, from 0 on the first.
        ASSERT_GE(f.images.size(), 3u);
        const ShownImage expected[3] = {{"ImgEnemyBlue", 0, 212, 388, 0},
                                        {"ImgEnemyBlue", 2, 468, 626, 0},
                                        {"ImgEnemyBlue", 1, 724, 388, 0}};
        for (int i = 0; i < 3; ++i) {
            const ShownImage& g = f.images[static_cast<size_t>(i)];
            EXPECT_EQ(g.image, expected[i].image);
            EXPECT_EQ(g.frame, expected[i].frame);
            EXPECT_EQ(g.x, expected[i].x);
            EXPECT_EQ(g.y, expected[i].y);
            EXPECT_EQ(g.rotation, static_cast<double>(k - 1)) << "frame " << k;
        }
        // The title slides down 4 pixels a frame, then stays.
        const int dy = k <= 71 ? -280 + 4 * static_cast<int>(k - 1) : 0;
        ASSERT_FALSE(f.lineList.empty());
        EXPECT_EQ(f.lineList[0].y1, 386 + dy + title[2]) << "frame " << k;

        const ShownImage* ship = f.Find("ImgShip");
        if (k <= 71) {
            ASSERT_NE(ship, nullptr);
            EXPECT_EQ(ship->x, 215);
            EXPECT_EQ(ship->y, 625);
            EXPECT_EQ(ship->rotation, 0);
        } else if (k <= 431) {
            const ShipAt& s = flight[k - 72];
            ASSERT_NE(ship, nullptr) << "frame " << k;
            EXPECT_EQ(ship->x, s.x) << "frame " << k;
            EXPECT_EQ(ship->y, s.y) << "frame " << k;
            EXPECT_EQ(ship->rotation, s.turn) << "frame " << k;
        } else {
            EXPECT_EQ(ship, nullptr) << "frame " << k;
            for (const ShownImage& g : f.images)
                if (g.image == "ImgParticle") {
                    EXPECT_EQ(g.rotation, 0);
                }
        }
    }
    EXPECT_EQ(DemoShipY, 449);
    EXPECT_EQ(DemoShipSpin, 325);
    EXPECT_EQ(DemoFrame, static_cast<int>(frames.size()));

    // 200 sparks burst 25 pixels left of and above the ship's last place and
    // are all gone when the screen ends.
    EXPECT_EQ(frames[431].blips, 200);
    EXPECT_EQ(frames.back().blips, 0);
    EXPECT_TRUE(BlipsList.IsEmpty());
}

TEST_F(BigEnemyDemo, SparksBurstAt700By424) {
    double sx = 0, sy = 0;
    int n = 0;
    onFrame = [&](const ShownFrame& f) {
        if (f.index != 432) return;
        BlipsList.ForEach([&](const std::shared_ptr<Blips>& b) {
            sx += b->x;
            sy += b->y;
            ++n;
        });
    };
    ShowBigEnemyDemo();
    ASSERT_EQ(n, 200);
    EXPECT_NEAR(sx / n, 700, 3);
    EXPECT_NEAR(sy / n, 424, 3);
}

// Each show turns the big enemies on from where the last one left them.
TEST_F(BigEnemyDemo, BigEnemiesTurnOnFromTheLastShow) {
    DemoFrame = 1000;
    ShowBigEnemyDemo();
    const int first = static_cast<int>(frames.size());
    EXPECT_EQ(frames[0].images[0].rotation, 1000);
    ShowBigEnemyDemo();
    EXPECT_EQ(frames[static_cast<size_t>(first)].images[0].rotation, 1000 + first);
    EXPECT_EQ(DemoFrame, 1000 + static_cast<int>(frames.size()));
}

// Keys while the title slides in are forgotten; a listed key or Escape
// afterwards ends the screen after its frame. Code 255 ends no phase, but
// the AnyKeyHit it leaves in the last frame of a phase (the flight back down
// aside) skips the rest of the screen without breaking the show off.
TEST_F(BigEnemyDemo, KeysByPhase) {
    DemoFrame = 0;
    ShowBigEnemyDemo();
    const size_t full = frames.size();
    struct Case {
        int code, at;
        size_t frames;
        int aborted;
    };
    const std::vector<Case> cases = {
        {65, 30, full, 0},    // title sliding in
        {13, 71, full, 0},    // its last frame: flushed before the flight
        {65, 81, 81, 1},      // up to the left big enemy
        {27, 300, 300, 1},    // across the bottom one
        {32, 432, 432, 1},    // the sparks
        {255, 100, full, 0},  // mid-phase
        {255, 159, 159, 0},   // last frame of the climb
        {255, 195, full, 0},  // last frame of the flight back: AnyKeyHit stays 0
        {255, 240, 240, 0},   // last frame of the turn
        {255, 431, 431, 0},   // last scripted frame: no sparks
    };
    for (const Case& c : cases) {
        SetUp();
        DemoFrame = 0;
        BlipsList.Clear();
        onFrame = [&](const ShownFrame& f) {
            if (f.index == c.at) Press(c.code);
        };
        ShowBigEnemyDemo();
        const std::string label = "key " + std::to_string(c.code) + " at " + std::to_string(c.at);
        EXPECT_EQ(frames.size(), c.frames) << label;
        EXPECT_EQ(AttractAborted, c.aborted) << label;
        if (c.frames < 432) {
            EXPECT_TRUE(BlipsList.IsEmpty()) << label << ": no sparks without the burst";
        }
        // Whatever phase it ends in, the screen leaves no turn behind for the
        // images of the next screen (the menu's version text, say).
        EXPECT_EQ(CurrentDrawState().rotation, 0) << label;
        TearDown();
    }
}

// In the show, code 255 that skips the rest of this screen lets the show go
// on with the title reveal.
TEST_F(BigEnemyDemo, CodeThatEndsOnlyThisScreenLetsTheShowGoOn) {
    onFrame = [&](const ShownFrame& f) {
        if (f.screen == "demo" && f.screenFrame == 159) Press(255);
    };
    RunAttractSequence();
    const auto screens = Screens();
    ASSERT_EQ(screens.size(), 6u);
    EXPECT_EQ(screens[2], (std::pair<std::string, int>{"demo", 159}));
    EXPECT_EQ(screens[3].first, "reveal");
    EXPECT_EQ(AttractAborted, 0);
}
