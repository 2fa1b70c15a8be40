// The scoring table: the title zoom, nine rounds of 100 frames, and how keys
// end it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "frontend/scoring.h"
#include "game/bullets.h"
#include "platform/input.h"
#include "render/linetables.h"

#include "screen_run.h"

namespace {
class Scoring : public ScreenRun {
protected:
    void Sample(FrameRecord& f) override { f.values = {ShapeScale}; }

    // The round a frame shows (0 for the title zoom).
    static int RoundOf(const FrameRecord& f) {
        for (int n = 1; n <= 9; ++n)
            if (HasText(f, GridText("red", 14, 9, "round " + std::to_string(n)))) return n;
        return 0;
    }
};
}  // namespace

TEST_F(Scoring, TitleZoomsFor34FramesThenNineRoundsOf100) {
    EXPECT_EQ(ShowScoringTable(), 0);
    ASSERT_EQ(frames.size(), 934u);
    for (size_t i = 0; i < 34; ++i) {
        EXPECT_EQ(RoundOf(frames[i]), 0) << i;
        EXPECT_EQ(frames[i].state.blend, kBlendAlpha);
        EXPECT_FLOAT_EQ(frames[i].state.alpha, 0.4f);
    }
    // The first zoom frame draws the title at scale 0 (nothing); the last at about 0.99.
    EXPECT_TRUE(frames[0].lines.empty());
    EXPECT_EQ(frames[1].lines.size(), 151u);
    EXPECT_GE(frames[33].values[0], 1.0);
    for (size_t i = 34; i < 934; ++i) {
        ASSERT_EQ(RoundOf(frames[i]), static_cast<int>((i - 34) / 100 + 1)) << i;
        ASSERT_EQ(frames[i].state.blend, kBlendAdditive);
        ASSERT_FLOAT_EQ(frames[i].state.alpha, 1.0f);
        ASSERT_EQ(frames[i].lines.size(), 151u);
    }
    EXPECT_EQ(ShapeScale, 1.0f);
    EXPECT_EQ(CurrentDrawState().blend, kBlendAdditive);
}

TEST_F(Scoring, EachRoundShowsItsLevelsKindsByStageWithTheirPoints) {
    ShowScoringTable();
    ASSERT_EQ(frames.size(), 934u);
    struct Row {
        int round;
        const char* points[3];
    };
    const Row rows[] = {
        {1, {"  200", "  400", "  800"}},   {2, {"  200", "  400", "  800"}},   {3, {"  400", "  800", " 1600"}},
        {4, {"  400", "  800", " 1600"}},   {5, {"  600", " 1200", " 2400"}},   {6, {"  600", " 1200", " 2400"}},
        {7, {"  800", " 1600", " 3200"}},   {8, {"  800", " 1600", " 3200"}},   {9, {" 1000", " 2000", " 4000"}},
    };
    for (const Row& r : rows) {
        const FrameRecord& f = frames[static_cast<size_t>(34 + 100 * (r.round - 1) + 50)];
        EXPECT_TRUE(HasText(f, GridText("red", 12, 7, "enemy ships"))) << r.round;
        std::vector<DrawnImage> enemies;
        for (const DrawnImage& g : f.images)
            if (g.image == "ImgAll") enemies.push_back(g);
        ASSERT_EQ(enemies.size(), 6u) << r.round;
        for (int s = 0; s < 3; ++s) {
            const double y = 440 + 110 * s;
            const int drifting = 6 * (r.round - 1) + s;  // kind 2n - 1 at stage s + 1
            EXPECT_EQ(enemies[static_cast<size_t>(2 * s)], (DrawnImage{"ImgAll", drifting, 210, y}));
            EXPECT_EQ(enemies[static_cast<size_t>(2 * s + 1)], (DrawnImage{"ImgAll", drifting + 3, 350, y}));
            EXPECT_TRUE(HasText(f, GridText("red", 20, 11 + 3 * s, r.points[s]))) << r.round << " " << s;
            EXPECT_EQ(HitPoints(r.round, s + 1), std::stoi(r.points[s]));  // what a hit really earns
        }
    }
}

// Any listed key ends the screen after the frame in which the poll finds it;
// a press during the zoom waits for round 1's first poll.
TEST_F(Scoring, AListedKeyEndsTheScreenAfterItsFrame) {
    struct Case {
        const char* script;
        size_t frames;
        int aborted;
        int escapeLeft;  // Escape presses still pending afterwards
    };
    const Case cases[] = {
        {"10 press 65", 35, 1, 0},                   // during the zoom: one frame of round 1
        {"339 press 65", 339, 1, 0},                 // in round 4
        {"339 press 27", 339, 1, 0},                 // Escape is a listed key too
        {"339 press 8\n339 press 27", 339, 1, 0},    // the poll takes Backspace, the round's end eats Escape
        {"934 press 13", 934, 1, 0},                 // the last frame
        {"200 press 12", 934, 0, 0},                 // not a listed key
    };
    for (const Case& c : cases) {
        frames.clear();
        AttractAborted = 0;
        Input().Flush();
        Script(c.script);
        ShowScoringTable();
        EXPECT_EQ(frames.size(), c.frames) << c.script;
        EXPECT_EQ(AttractAborted, c.aborted) << c.script;
        EXPECT_EQ(CountKeyPresses(27), c.escapeLeft) << c.script;
    }
}

TEST_F(Scoring, PressesMadeBeforeTheScreenAreForgotten) {
    Input().KeyEvent(65, true);
    Input().KeyEvent(65, false);
    ShowScoringTable();
    EXPECT_EQ(frames.size(), 934u);
    EXPECT_EQ(AttractAborted, 0);
}
