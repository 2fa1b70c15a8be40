/*
 * Plays the whole lost-life sequence with one call of ShowLifeLost, then checks the frames
 * recorded meanwhile and the globals left behind. Score, lives, bonus and ship position must be
 * set before the call, which returns only after the last frame. One test follows the texts and the
 * life count, the other the moving fragments and rays and the state of the wave.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/lifelost.h"
#include "gameloop_fixture.h"

namespace {
class LifeLostTest : public GameFixture {};

TEST_F(LifeLostTest, SequenceLasts125FramesWithItsTextsAndTakesOneLife) {
    struct Case {
        int livesBefore;
        const char* livesField;
        const char* first;
        const char* second;
    };
    // Zero lives left still means one ship in play: losing it brings the final texts and leaves
    // Lives at -1.
    const Case cases[] = {
        {3, "red 0 1.5 lives:03", "red 12 8 life lost", "red 9 10 player 1 ready"},
        {1, "red 0 1.5 lives:01", "red 12 8 life lost", "red 9 10 player 1 ready"},
        {0, "red 0 1.5 lives:00", "red 10 8 final life lost", "red 12 10 game over!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.livesBefore);
        Lives = c.livesBefore;
        Score = 123456;
        BonusTimer = 2345.6f;
        // Recorded frames pile up across calls; without this the second case would count 250.
        frames.clear();
        ShowLifeLost();
        ASSERT_EQ(frames.size(), 125u);
        for (const GameFrameRecord& f : frames) {
            EXPECT_TRUE(f.HasText(c.livesField));
            EXPECT_TRUE(f.HasText("red 0 0.5 score:00123456"));
            // Shown in whole hundreds, rounded down: 2345.6 gives 2300.
            EXPECT_TRUE(f.HasText("red 24 1.5 bonus:2300"));
            EXPECT_TRUE(f.HasText(c.first));
            EXPECT_TRUE(f.HasText(c.second));
        }
        EXPECT_TRUE(frames.front().Played("playerdiesnd"));
        EXPECT_FLOAT_EQ(frames.front().musicVolume, 0.1f);
        EXPECT_EQ(Lives, c.livesBefore - 1);
        EXPECT_LE(FragAlpha, 0.0f);
        // A rotation or fade left over here would carry into whatever is drawn next.
        EXPECT_EQ(CurrentDrawState().rotation, 0.0f);
        EXPECT_EQ(CurrentDrawState().alpha, 1.0f);
    }
}

TEST_F(LifeLostTest, FragmentsFlyApartAlongTheirHeadingsAndTheGameStandsStill) {
    Lives = 2;
    PlayerX = 300;
    PlayerY = 400;
    BonusTimer = 1000;
    auto e = std::make_shared<enemies>();
    e->x = 50;
    e->y = 60;
    EnemiesList.AddLast(e);
    BlipsList.AddLast(std::make_shared<Blips>());
    EnemyExplodeList.AddLast(std::make_shared<enemyexplode>());
    ShowLifeLost();
    // Fragment n, frame n of the picture, moves 1.5 pixels a frame along heading 72n.
    auto fragmentsIn = [](const GameFrameRecord& f) {
        std::vector<DrawnImage> out;
        for (const DrawnImage& g : f.images)
            if (g.image == "ImgPlayerFrags") out.push_back(g);
        return out;
    };
    const auto first = fragmentsIn(frames[0]);
    const auto second = fragmentsIn(frames[1]);
    ASSERT_EQ(first.size(), 5u);
    ASSERT_EQ(second.size(), 5u);
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(first[static_cast<size_t>(n)].frame, n);
        EXPECT_DOUBLE_EQ(first[static_cast<size_t>(n)].x, 300);
        EXPECT_DOUBLE_EQ(first[static_cast<size_t>(n)].y, 400);
        // Heading 0 is up and angles run clockwise, with y growing downwards: fragment 1, at 72
        // degrees, goes from (300, 400) to about (301.43, 399.54).
        EXPECT_NEAR(second[static_cast<size_t>(n)].x, 300 + 1.5 * std::sin(72 * n * M_PI / 180), 1e-4);
        EXPECT_NEAR(second[static_cast<size_t>(n)].y, 400 - 1.5 * std::cos(72 * n * M_PI / 180), 1e-4);
    }
    // The ship is not drawn, nothing of the wave moves or counts down.
    for (const GameFrameRecord& f : frames)
        for (const DrawnImage& g : f.images) EXPECT_NE(g.image, "ImgShip");
    EXPECT_EQ(e->x, 50.0f);
    EXPECT_EQ(e->y, 60.0f);
    EXPECT_EQ(BonusTimer, 1000.0f);
    // The blip and the explosion added above are gone afterwards, while the enemy stays in its
    // list.
    EXPECT_TRUE(BlipsList.IsEmpty());
    EXPECT_TRUE(EnemyExplodeList.IsEmpty());
    EXPECT_EQ(FragsList.Count(), 5);
    EXPECT_EQ(PlayerExplodeList.Count(), 18);
    EXPECT_EQ(EnemiesList.Count(), 1);
    // The rays start at the ship and move one pixel a frame outwards.
    PlayerExplodeList.ForEach([](const std::shared_ptr<playerexplode>& r) {
        // 125 frames at one pixel each, whatever the ray's angle; the tolerance takes up rounding.
        EXPECT_NEAR(std::hypot(r->x - 300, r->y - 400), 125, 1e-2) << r->a;
    });
}
}  // namespace
