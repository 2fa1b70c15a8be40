/*
 * Runs sparks, glow dots, explosion streaks and big explosion rays through their update functions
 * and checks how they move, how long they last and what they draw. A test spawns particles or puts
 * one with known values on a global list, then calls the update function and reads the particle
 * and the recorder. One update call is one time step. UpdateBlips also advances the streaks, so
 * those two lists age together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/effects.h"
#include "render/tpoly.h"
#include "ship_world.h"

namespace {
class EffectsTest : public ShipWorld {
protected:
    void SetUp() override {
        ShipWorld::SetUp();
        TPoly::_Begin();  // no frame left current by an earlier test
        TPoly::_End();
    }
    static std::shared_ptr<Blips> AddSpark(int x, int y, float angle, float speed, float fade, float size,
                                           int which = 0, int life = 10) {
        auto p = std::make_shared<Blips>();
        p->x = x;
        p->y = y;
        p->angle = angle;
        p->speed = speed;
        p->fade = fade;
        p->size = size;
        p->life = life;
        p->r = p->g = p->b = 100;
        p->WhichOne = which;
        BlipsList.AddLast(p);
        return p;
    }
    // Updates until the spark is gone; the number of times it was drawn.
    int DrawsUntilGone(const std::shared_ptr<Blips>& p, int& updates) {
        rec.images.clear();
        updates = 0;
        // Watches only the head of the list, so p must be its first entry, and the image count is
        // p's alone only if nothing else is listed. The limit ends the loop for a particle that
        // never dies.
        while (First(BlipsList) == p && updates < 1000) {
            UpdateBlips();
            ++updates;
        }
        return static_cast<int>(rec.images.size());
    }
};

TEST_F(EffectsTest, BurstsOfSparksAndGlowDots) {
    SpawnBlips(400, 300, 2);
    EXPECT_TRUE(BlipsList.IsEmpty());

    SpawnBlips(400, 300, 0);
    EXPECT_EQ(BlipsList.Count(), 100);
    BlipsList.ForEach([](const std::shared_ptr<Blips>& p) {
        EXPECT_LE(std::abs(p->x - 400), 5);
        EXPECT_LE(std::abs(p->y - 300), 5);
        EXPECT_EQ(p->life, 10);
        EXPECT_TRUE(p->fade == 0 || p->fade == 1);
        EXPECT_TRUE(p->size == 1 || p->size == 2);
        EXPECT_EQ(p->WhichOne, 0);
    });

    BlipsList.Clear();
    SpawnBlips(400, 300, 1);
    EXPECT_EQ(BlipsList.Count(), 30);
    BlipsList.ForEach([](const std::shared_ptr<Blips>& p) {
        // These dots start 32 pixels up and left of the given point: 400 - 32 = 368.
        EXPECT_EQ(p->x, 368);
        EXPECT_EQ(p->y, 268);
        EXPECT_GE(p->life, 20);
        EXPECT_LE(p->life, 40);
        EXPECT_EQ(p->WhichOne, 1);
    });
}

TEST_F(EffectsTest, SparkPositionsTruncateTowardZero) {
    // Positions are kept in whole pixels. At 60 degrees both steps are fractions of a pixel, so
    // 100.5 falls back to 100 on each update and the spark stays put; at 240 both are negative,
    // and 99.5 becomes 99.
    auto still = AddSpark(100, 100, 60, 1, 1, 1);
    auto mover = AddSpark(100, 100, 240, 1, 1, 1);
    UpdateBlips();
    EXPECT_EQ(still->x, 100);
    EXPECT_EQ(still->y, 100);
    EXPECT_EQ(mover->x, 99);
    EXPECT_EQ(mover->y, 99);
    for (int i = 0; i < 5; ++i) UpdateBlips();
    EXPECT_EQ(still->x, 100);
    EXPECT_EQ(still->y, 100);
}

TEST_F(EffectsTest, SparkLifetimes) {
    struct Case {
        float fade, size;
        int draws, updates;
    };
    // A fading spark lasts 51 drawings at either size, one without fade lasts its life of 10. The
    // extra update is the one that removes the spark without drawing it.
    for (const Case& c : {Case{1, 1, 51, 52}, Case{1, 2, 51, 52}, Case{0, 1, 10, 11}}) {
        BlipsList.Clear();
        auto p = AddSpark(500, 400, 0, 0, c.fade, c.size);
        int updates = 0;
        EXPECT_EQ(DrawsUntilGone(p, updates), c.draws) << "fade " << c.fade << " size " << c.size;
        EXPECT_EQ(updates, c.updates);
        // The test's own pointer keeps the spark readable after the list has dropped it. Size
        // shrinks by 0.01 a drawing: 1 - 0.51 = 0.49.
        EXPECT_NEAR(p->size, c.size - 0.01f * static_cast<float>(c.draws), 1e-4);
    }
    // The last drawing of a fading spark is at alpha 0.
    BlipsList.Clear();
    auto p = AddSpark(500, 400, 0, 0, 1, 1);
    for (int i = 0; i < 51; ++i) UpdateBlips();
    EXPECT_LE(p->fade, 0);
}

TEST_F(EffectsTest, GlowDotsAreDrawnLifePlusOneTimesAtHalfScale) {
    auto p = AddSpark(200, 200, 0, 0, 1, 2, 1, 20);
    int updates = 0;
    EXPECT_EQ(DrawsUntilGone(p, updates), 21);
    // Unlike a spark, a glow dot leaves the list in the same update that last draws it.
    EXPECT_EQ(updates, 21);
    EXPECT_EQ(BlipsDrawnCount, 0);  // only sparks are counted
}

TEST_F(EffectsTest, UpdateLeavesTheSpriteLayerWhiteAndCountsTheSparks) {
    SetColor(1, 2, 3);
    SetAlpha(0.3);
    SetDrawScale(2, 2);
    // A stale count: an update with nothing listed must still bring it to 0, so the count does not
    // add up over updates.
    BlipsDrawnCount = 7;
    UpdateBlips();
    EXPECT_EQ(BlipsDrawnCount, 0);
    const DrawState& s = CurrentDrawState();
    EXPECT_EQ(s.r + s.g + s.b, 3 * 255);
    EXPECT_EQ(s.alpha, 1);
    EXPECT_EQ(s.scaleX, 1);
    EXPECT_EQ(s.scaleY, 1);

    AddSpark(100, 100, 0, 1, 0, 1);
    AddSpark(100, 100, 0, 1, 1, 1);
    AddSpark(100, 100, 0, 1, 1, 1, 1, 30);
    UpdateBlips();
    EXPECT_EQ(BlipsDrawnCount, 2);
}

TEST_F(EffectsTest, AStreakGrowsShrinksAndLivesSixtyUpdates) {
    AddEnemyExplodeParticle(90, 500, 400);
    auto s = First(EnemyExplodeList);
    EXPECT_EQ(s->life, 60);
    EXPECT_EQ(s->color >= -5000000 && s->color <= 5000000, true);
    std::vector<float> lengths;
    int updates = 0;
    while (!EnemyExplodeList.IsEmpty()) {
        rec.lines.clear();
        UpdateEnemyExplosion();
        ++updates;
        if (updates == 1) {
            ASSERT_EQ(rec.lines.size(), 1u);
            EXPECT_EQ(rec.lines[0].x1, 500);
            EXPECT_EQ(rec.lines[0].y1, 400);
            EXPECT_FLOAT_EQ(rec.lines[0].x2, 505);
            EXPECT_FLOAT_EQ(rec.lines[0].y2, 400);
            EXPECT_EQ(rec.lines[0].width, 30);
        }
        // At heading 90 the streak lies level, so the x difference is its length. Entry k was
        // drawn at life 60 - k: entry 45 at life 15 with length 10. A missing line counts as
        // length 0.
        lengths.push_back(rec.lines.empty() ? 0 : rec.lines[0].x2 - rec.lines[0].x1);
    }
    EXPECT_EQ(updates, 60);
    EXPECT_FLOAT_EQ(lengths[30], 20);  // at life 30
    EXPECT_FLOAT_EQ(lengths[29], 19);
    EXPECT_FLOAT_EQ(lengths[45], 10);
    EXPECT_FLOAT_EQ(lengths[58], 1);
    EXPECT_EQ(lengths[59], 0);
}

TEST_F(EffectsTest, UpdateBlipsRunsTheStreaksFirst) {
    AddEnemyExplodeParticle(0, 300, 300);
    UpdateBlips();
    EXPECT_EQ(First(EnemyExplodeList)->life, 59);
}

TEST_F(EffectsTest, BigExplosionRaysFlyOutAndStay) {
    SpawnBigExplosion(400, 300);
    EXPECT_EQ(BigExplosionList.Count(), 50);
    BigExplosionList.ForEach([](const std::shared_ptr<BigExplosion>& r) {
        EXPECT_GE(r->angle, 0);
        EXPECT_LE(r->angle, 359);
        EXPECT_GE(r->speed, 1);
        EXPECT_LT(r->speed, 4);
    });

    BigExplosionList.Clear();
    auto ray = std::make_shared<BigExplosion>();
    ray->x = 400;
    ray->y = 300;
    ray->angle = 180;
    BigExplosionList.AddLast(ray);
    UpdateBigExplosions();
    ASSERT_EQ(rec.lines.size(), 1u);
    // Heading 180 points down the screen, so only y changes: the line reaches 12 pixels down while
    // the ray itself moves 8.
    EXPECT_NEAR(rec.lines[0].x2, 400, 1e-4);
    EXPECT_FLOAT_EQ(rec.lines[0].y2, 312);
    EXPECT_EQ(rec.lines[0].colour, static_cast<int32_t>(0xFFFFFFFFu));
    EXPECT_EQ(rec.lines[0].width, 20);
    EXPECT_FLOAT_EQ(ray->y, 308);
    for (int i = 0; i < 200; ++i) UpdateBigExplosions();
    EXPECT_EQ(BigExplosionList.Count(), 1);  // far off the screen, still there
}
}  // namespace
