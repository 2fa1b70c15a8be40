/*
 * Checks the points table, the strict distance test and the per-frame updates of player and enemy
 * shots. The fixture tests put shots and enemies into global lists, run an update, then read back
 * the lists, Score, recorded images and sounds. An update moves a shot first and judges it at its
 * new place, so starting positions here are chosen one step before the point of interest.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/bullets.h"
#include "ship_world.h"

namespace {
class BulletsTest : public ShipWorld {};

TEST(HitPoints, ByLevelAndStageAndNothingOutsideLevelsOneToNine) {
    // The zeros at both ends stand for levels 0 and 10, just outside the valid range, where
    // doubling per stage still gives 0. Level 5 at stage 3, for example, expects 4 * 600 = 2400.
    const int base[] = {0, 200, 200, 400, 400, 600, 600, 800, 800, 1000, 0};
    for (int level = 0; level <= 10; ++level) {
        const int b = base[level];
        EXPECT_EQ(HitPoints(level, 1), b) << "level " << level;
        EXPECT_EQ(HitPoints(level, 2), 2 * b) << "level " << level;
        EXPECT_EQ(HitPoints(level, 3), 4 * b) << "level " << level;
    }
    EXPECT_EQ(HitPoints(-3, 1), 0);
    EXPECT_EQ(HitPoints(100, 3), 0);
}

TEST(WithinDistance, IsStrictlyCloser) {
    struct Case {
        int ax, ay, bx, by, r, expected;
    };
    // The offset (12, 16) is exactly 20 long and must fail, while (14, 14) gives 392 against 400
    // and passes. Radius 0 fails even for identical points. In the last case the difference is
    // 4000000000, more than a 32-bit int holds, so it must not wrap round into a small distance.
    const Case cases[] = {
        {0, 0, 20, 0, 20, 0},    {0, 0, 19, 0, 20, 1},     {100, 100, 114, 114, 20, 1},  // 19.8
        {100, 100, 86, 86, 20, 1}, {0, 0, 12, 16, 20, 0},  {-5, -5, -5, -5, 1, 1},
        {0, 0, 0, 0, 0, 0},      {-2000000000, 0, 2000000000, 0, 70, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithinDistance(c.ax, c.ay, c.bx, c.by, c.r), c.expected)
            << c.ax << "," << c.ay << " to " << c.bx << "," << c.by << " within " << c.r;
        // Both functions are held to one table so that their answers cannot drift apart.
        EXPECT_EQ(WithinDistanceCopy(c.ax, c.ay, c.bx, c.by, c.r), c.expected);
    }
}

TEST_F(BulletsTest, ShotsOnTheEdgeOfTheFieldStayAndOutsideItLeave) {
    struct Case {
        float x, y;
        bool stays;
    };
    const Case cases[] = {{20, 400, true},   {1001, 400, true},   {500, 140, true},   {500, 720, true},
                          {19.9f, 400, false}, {1001.1f, 400, false}, {500, 139.9f, false}, {500, 720.1f, false}};
    for (const Case& c : cases) {
        BulletsList.Clear();
        EnemyBulletsList.Clear();
        rec.images.clear();
        // Starting one step back makes the move of (3, 4) end exactly on the tested point, so the
        // bounds 20 to 1001 and 140 to 720 are checked after moving and include their edges.
        AddShot(c.x - 3, c.y - 4, 3, 4);
        AddEnemyShot(c.x - 3, c.y - 4, 3, 4);
        UpdatePlayerBullets();
        UpdateEnemyBullets();
        EXPECT_EQ(BulletsList.Count(), c.stays ? 1 : 0) << c.x << ", " << c.y;
        EXPECT_EQ(EnemyBulletsList.Count(), c.stays ? 1 : 0) << c.x << ", " << c.y;
        ASSERT_EQ(rec.images.size(), 2u);  // drawn at the new place either way
        EXPECT_EQ(rec.images[0], (DrawnImage{"ImgShot1", 0, c.x, c.y}));
        EXPECT_EQ(rec.images[1], (DrawnImage{"ImgShot2", 0, c.x, c.y}));
    }
    // The rotation is global drawing state, and a value left behind would turn whatever is drawn
    // next.
    EXPECT_EQ(CurrentDrawState().rotation, 0);
}

TEST_F(BulletsTest, AShotExactlyARadiusAwayMisses) {
    auto e = AddEnemy(500.7f, 400.2f, 1, 1);  // radius 28
    AddShot(528.9f, 390, 0, 10);              // truncated: (528, 400), 28 away
    UpdatePlayerBullets();
    EXPECT_EQ(e->Stage, 1);
    EXPECT_EQ(BulletsList.Count(), 1);
    BulletsList.Clear();
    // Truncation gives 527 against the enemy's 500, a distance of 27, which is under the radius of
    // 28.
    AddShot(527.9f, 390, 0, 10);
    UpdatePlayerBullets();
    EXPECT_EQ(EnemiesList.Count(), 0);
}

TEST_F(BulletsTest, OverlappingEnemiesOnlyTheFirstIsHit) {
    auto first = AddEnemy(500, 400, 1, 2);
    auto second = AddEnemy(505, 400, 1, 2);
    // The shot lands on the first enemy and 5 pixels from the second, so both are in reach and
    // only list order decides.
    AddShot(500, 390, 0, 10);
    UpdatePlayerBullets();
    EXPECT_EQ(first->Stage, 1);
    EXPECT_EQ(second->Stage, 2);
    EXPECT_EQ(BulletsList.Count(), 0);
}

TEST_F(BulletsTest, AHitWithStagesLeftScoresAndKnocksTheEnemyBack) {
    Level = 3;
    auto e = AddEnemy(500, 400, 1, 3);
    AddShot(500, 412, 3, -12);
    UpdatePlayerBullets();
    EXPECT_EQ(e->Stage, 2);
    EXPECT_EQ(e->radius, 50);
    // Points follow the stage before the hit: level 3 has a base of 400, so stage 3 pays 1600 and
    // the next hit, at stage 2, adds 800.
    EXPECT_EQ(Score, 1600);
    EXPECT_EQ(e->hitbounces, 16);
    // The knock-back is a third of the shot's speed on each axis: (3, -12) gives (1, -4), and
    // later (-6, -3) gives (-2, -1), replacing the old push instead of adding to it.
    EXPECT_EQ(e->hitspeedx, 1);
    EXPECT_EQ(e->hitspeedy, -4);
    EXPECT_EQ(Heard("dingsnd"), 1);
    EXPECT_EQ(BulletsList.Count(), 0);

    e->hitbounces = 5;  // hit again during the knock-back: a fresh one
    AddShot(500, 412, -6, -3);
    UpdatePlayerBullets();
    EXPECT_EQ(e->Stage, 1);
    EXPECT_EQ(e->radius, 28);
    EXPECT_EQ(Score, 2400);
    EXPECT_EQ(e->hitbounces, 16);
    EXPECT_EQ(e->hitspeedx, -2);
    EXPECT_EQ(e->hitspeedy, -1);
}

TEST_F(BulletsTest, TheLastStageDestroysTheEnemyWithDotsAndStreaks) {
    auto e = AddEnemy(300.8f, 250.6f, 1, 1);
    AddShot(300, 240, 0, 10);
    UpdatePlayerBullets();
    EXPECT_EQ(EnemiesList.Count(), 0);
    EXPECT_EQ(BulletsList.Count(), 0);
    EXPECT_EQ(Score, 200);
    EXPECT_EQ(Heard("enemydie"), 1);
    EXPECT_EQ(BlipsList.Count(), 30);
    EXPECT_EQ(First(BlipsList)->x, 300 - 32);
    EXPECT_EQ(First(BlipsList)->y, 250 - 32);
    std::vector<float> angles;
    EnemyExplodeList.ForEach([&](const std::shared_ptr<enemyexplode>& s) {
        angles.push_back(s->a);
        EXPECT_EQ(s->x, 300);
        EXPECT_EQ(s->y, 250);
    });
    ASSERT_EQ(angles.size(), 18u);
    // Eighteen streaks 20 degrees apart, from 0 to 340, make a full circle without doubling the
    // first direction.
    for (size_t i = 0; i < angles.size(); ++i) EXPECT_EQ(angles[i], 20.0f * static_cast<float>(i));
}

TEST_F(BulletsTest, AStageThreeEnemyYieldsSevenTimesTheBase) {
    for (int level : {1, 9}) {
        ClearGameLists();
        Score = 0;
        Level = level;
        AddEnemy(500, 400, 1, 3);
        std::vector<int> scores;
        for (int hit = 0; hit < 3; ++hit) {
            const int before = Score;
            // A shot without speed is tested where it is placed and gives no push, so the same
            // spot serves for all three hits.
            AddShot(500, 400, 0, 0);
            UpdatePlayerBullets();
            scores.push_back(Score - before);
        }
        const int b = level == 1 ? 200 : 1000;
        EXPECT_EQ(scores, (std::vector<int>{4 * b, 2 * b, b}));
        EXPECT_EQ(EnemiesList.Count(), 0);
    }
}

TEST_F(BulletsTest, AtMostFourShotsStayTheOldestGoingFirst) {
    std::vector<std::shared_ptr<bullets>> shots;
    for (int i = 0; i < 5; ++i) shots.push_back(AddShot(100.0f + 100 * i, 400, 0, -1));
    UpdatePlayerBullets();
    EXPECT_EQ(BulletsList.Count(), 4);
    EXPECT_EQ(First(BulletsList), shots[1]);

    // One of five leaves this frame: the other four stay.
    BulletsList.Clear();
    // This shot moves to 139 and leaves. The limit must be applied to what remains: a count of
    // five taken beforehand would cost a second shot and leave three.
    AddShot(500, 141, 0, -2);
    for (int i = 0; i < 4; ++i) AddShot(100.0f + 100 * i, 400, 0, -1);
    UpdatePlayerBullets();
    EXPECT_EQ(BulletsList.Count(), 4);
    EXPECT_EQ(First(BulletsList)->x, 100);

    // All gone in one frame: nothing to trim.
    BulletsList.Clear();
    for (int i = 0; i < 6; ++i) AddShot(500, 141, 0, -2);
    UpdatePlayerBullets();
    EXPECT_TRUE(BulletsList.IsEmpty());
}

TEST_F(BulletsTest, EnemyShotsHaveNoLimit) {
    // The last shot starts at 650, well inside the field, so a missing one could only be due to a
    // limit.
    for (int i = 0; i < 12; ++i) AddEnemyShot(100.0f + 50 * i, 400, 1, 1);
    UpdateEnemyBullets();
    EXPECT_EQ(EnemyBulletsList.Count(), 12);
    EXPECT_EQ(First(EnemyBulletsList)->x, 101);
}
}  // namespace
