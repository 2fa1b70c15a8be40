/*
 * Pins down how big enemies spawn, sink, get replaced at the bottom, and act on the ship, on
 * enemies and on shots. Each test places objects at exact positions through the fixture, makes one
 * or more calls of the frame's update or collision functions, then reads the shared lists, the
 * ship's globals and the recorded images and sounds. Those globals carry state from one call to
 * the next, so tests that loop over cases clear the lists before each case. Where random numbers
 * matter, a test either replays the seeded sequence or samples often enough to see the whole
 * range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/bigenemies.h"
#include "game/bullets.h"
#include "platform/random.h"
#include "ship_world.h"

namespace {
class BigEnemiesTest : public ShipWorld {
protected:
    // Finds the new big enemy by walking to the end of the list, which relies on spawning adding
    // at the tail. The random fall speed is then overwritten so that positions can be worked out
    // exactly.
    std::shared_ptr<bigenemies> AddBig(float x, float y, int kind, float speed = 1) {
        SpawnBigEnemy(x, y, kind);
        auto w = BigEnemiesList.ObjectEnumerator();
        std::shared_ptr<bigenemies> last;
        while (w.HasNext()) last = w.NextObject();
        last->speed = speed;
        return last;
    }
};

// The stored type is 100 plus the kind, so kind 2 reads 102. The starting values of lo and hi lie
// outside the speed range, so the first spawn replaces both; 500 samples make it all but certain
// that one falls within 0.05 of each end.
TEST_F(BigEnemiesTest, SpawnGivesTheKindAndAFallSpeedFromPointEightToTwoAndAHalf) {
    float lo = 10, hi = 0;
    for (int i = 0; i < 500; ++i) {
        SpawnBigEnemy(100, 70, 2);
        auto w = BigEnemiesList.ObjectEnumerator();
        std::shared_ptr<bigenemies> b;
        while (w.HasNext()) b = w.NextObject();
        EXPECT_EQ(b->EnemyType, 102);
        EXPECT_EQ(b->angle, 0);
        lo = std::min(lo, b->speed);
        hi = std::max(hi, b->speed);
    }
    EXPECT_GE(lo, 0.8f);
    EXPECT_LT(lo, 0.85f);
    EXPECT_LT(hi, 2.5f);
    EXPECT_GT(hi, 2.45f);
}

TEST_F(BigEnemiesTest, SinkingFromTheTopTakes296To924Frames) {
    for (auto [speed, frames] : {std::pair{2.5f, 296}, std::pair{0.8f, 924}}) {
        ClearGameLists();
        auto b = AddBig(500, 60, 0, speed);
        int n = 0;
        // Compares identity, not position: b keeps the old object alive, so a replacement cannot
        // turn up at the same address.
        while (First(BigEnemiesList) == b) {
            UpdateBigEnemies();
            ++n;
        }
        EXPECT_EQ(n, frames) << "speed " << speed;
        EXPECT_EQ(BigEnemiesList.Count(), 1);
    }
}

// The image is recorded at y 300 although the enemy ends at 301.5, so moving before drawing would
// fail here. The rotation must be back at 0, or later images would be drawn turned.
TEST_F(BigEnemiesTest, UpdateDrawsWhereItStandsThenLowers) {
    auto b = AddBig(400, 300, 2, 1.5f);
    UpdateBigEnemies();
    ASSERT_EQ(rec.images.size(), 1u);
    EXPECT_EQ(rec.images[0], (DrawnImage{"ImgEnemyBlue", 2, 400, 300}));
    EXPECT_EQ(b->angle, 7);
    EXPECT_EQ(b->y, 301.5f);
    EXPECT_EQ(CurrentDrawState().rotation, 0);
}

TEST_F(BigEnemiesTest, AReplacementDrawsKindThenYThenXThenSpeed) {
    // From wave 2 on kind 1 may replace, so the first kind drawn stands and the replayed sequence
    // stays in step.
    Wave = 2;
    AddBig(500, 798.5f, 0, 1);
    SeedRandom(31);
    const int k = RandomInt(0, 2);
    const int y = RandomInt(60, 75);
    const int x = RandomInt(60, 970);
    const float speed = static_cast<float>(RandomDouble(0.8, 2.5));
    // Seeding again makes the update draw the same numbers as the four calls above; an added or
    // reordered draw would shift the values after it.
    SeedRandom(31);
    UpdateBigEnemies();
    auto b = First(BigEnemiesList);
    EXPECT_EQ(b->EnemyType, 100 + k);
    EXPECT_EQ(b->x, x);
    EXPECT_EQ(b->y, y);
    EXPECT_EQ(b->speed, speed);
}

// A replacement joins the tail. Replacing a puts it behind b, where the walk still reaches it,
// drawing it and turning it by 7 in the same frame. When the last one is replaced the walk is
// already over, so the newcomer keeps angle 0 until the next update.
TEST_F(BigEnemiesTest, AReplacementIsReachedByTheSameWalkUnlessItReplacedTheLast) {
    auto a = AddBig(200, 798.5f, 0, 1);
    auto b = AddBig(600, 300, 0, 1);
    UpdateBigEnemies();
    EXPECT_EQ(rec.images.size(), 3u);  // a, b, then a's replacement
    auto w = BigEnemiesList.ObjectEnumerator();
    EXPECT_EQ(w.NextObject(), b);
    auto replacement = w.NextObject();
    EXPECT_EQ(replacement->angle, 7);

    ClearGameLists();
    rec.images.clear();
    AddBig(200, 300, 0, 1);
    AddBig(600, 798.5f, 0, 1);
    UpdateBigEnemies();
    EXPECT_EQ(rec.images.size(), 2u);
    auto w2 = BigEnemiesList.ObjectEnumerator();
    w2.NextObject();
    EXPECT_EQ(w2.NextObject()->angle, 0);
}

TEST_F(BigEnemiesTest, NoDestroyingKindReplacesInTheFirstWaveOutsideTheDemo) {
    struct Case {
        int wave, demo;
        bool kindOneSeen;
    };
    for (const Case& c : {Case{1, 0, false}, Case{2, 0, true}, Case{1, 1, true}}) {
        ClearGameLists();
        Wave = c.wave;
        DemoMode = c.demo;
        std::set<int> kinds;
        for (int i = 0; i < 300; ++i) {
            auto b = First(BigEnemiesList);
            // Needed only on the first pass of a case; afterwards each replacement is the list's
            // single entry and is pushed to the bottom in turn.
            if (!b) b = AddBig(500, 0, 0);
            b->y = 798.5f;
            b->speed = 1;
            UpdateBigEnemies();
            kinds.insert(First(BigEnemiesList)->EnemyType - 100);
        }
        EXPECT_EQ(kinds.count(1) == 1, c.kindOneSeen) << "wave " << c.wave << " demo " << c.demo;
        EXPECT_TRUE(kinds.count(0) && kinds.count(2));
    }
}

// The knock sets the speed to 10 whatever it was before, here -3 across. The check itself does not
// move the ship, so the second pass finds the same contact and knocks and sounds again.
TEST_F(BigEnemiesTest, KindZeroKnocksTheShipAwayEveryFrameOfContact) {
    AddBig(500, 400, 0);
    PlayerX = 560;
    PlayerY = 400;
    PlayerSpeedX = -3;
    for (int frame = 0; frame < 2; ++frame) {
        CollidePlayerWithBigEnemies();
        EXPECT_NEAR(std::hypot(PlayerSpeedX, PlayerSpeedY), 10, 1e-4);
        EXPECT_GE(EnemyAimAngle, 70);  // to the right, give or take 20 degrees
        EXPECT_LE(EnemyAimAngle, 110);
        EXPECT_GT(PlayerSpeedX, 0);
    }
    EXPECT_EQ(Heard("enemybouncesnd"), 2);
    EXPECT_EQ(Lives, 4);
}

// The effects compound per big enemy: facing goes 10, 2, 354 and speed across 8, 4, 2. The ship
// also sinks 4.25 pixels, one more than the two fall speeds together.
TEST_F(BigEnemiesTest, TwoCapturingBigEnemiesTurnTheShipSixteenDegreesAndQuarterItsSpeed) {
    AddBig(480, 400, 2, 1.25f);
    AddBig(520, 400, 2, 2);
    PlayerX = 500;
    PlayerY = 400;
    PlayerFacing = 10;
    PlayerSpeedX = 8;
    PlayerSpeedY = -4;
    CollidePlayerWithBigEnemies();
    EXPECT_EQ(PlayerFacing, 354);
    EXPECT_EQ(PlayerSpeedX, 2);
    EXPECT_EQ(PlayerSpeedY, -1);
    EXPECT_EQ(PlayerY, 404.25f);
    EXPECT_EQ(Lives, 4);
}

TEST_F(BigEnemiesTest, KindOneDestroysTheShipAndTheWaveRestarts) {
    auto b = AddBig(500, 400, 1);
    PlayerX = 520;
    PlayerY = 420;
    CollidePlayerWithBigEnemies();
    EXPECT_EQ(Lives, 3);
    EXPECT_EQ(GameOver, 0);
    EXPECT_EQ(First(BigEnemiesList), b);  // stays in play, at the top
    EXPECT_LE(b->y, 75);
    EXPECT_EQ(PlayerX, 512);
    EXPECT_EQ(PlayerY, 640);
}

// Lives counts the spares, so losing the ship at 0 gives -1 and ends the game. Both big enemies
// touch the ship; carrying on to the second would take Lives to -2.
TEST_F(BigEnemiesTest, TheLastLifeEndsTheChecksAtOnce) {
    Lives = 0;
    AddBig(500, 400, 1);
    AddBig(510, 400, 1);
    PlayerX = 505;
    PlayerY = 410;
    CollidePlayerWithBigEnemies();
    EXPECT_EQ(Lives, -1);
    EXPECT_EQ(GameOver, 1);
    CollidePlayerWithBigEnemies();  // a later check in the same frame
    EXPECT_EQ(Lives, -1);
}

// Both enemies are 30 pixels away, so only the stage decides. The weak one bursts into 30 blips
// without explosion streaks or points; the stage 2 one survives and is knocked back.
TEST_F(BigEnemiesTest, KindOneDestroysOnlyStageOneEnemies) {
    AddBig(500, 400, 1);
    auto weak = AddEnemy(530, 400, 1, 1);
    auto strong = AddEnemy(470, 400, 1, 2);
    BounceEnemiesOffBigEnemies();
    EXPECT_EQ(EnemiesList.Count(), 1);
    EXPECT_EQ(First(EnemiesList), strong);
    EXPECT_EQ(BlipsList.Count(), 30);
    EXPECT_EQ(EnemyExplodeList.Count(), 0);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(Heard("enemydie"), 1);
    EXPECT_EQ(strong->hitbounces, 8);
}

// Heading 180 is downward, with up to 20 degrees of scatter. The old upward speed and the
// multiplier of 3.8 do not affect the new speed of 2, and the knock-back is five times that, 10
// pixels a frame. The demo only silences the sound.
TEST_F(BigEnemiesTest, KnockAwayGivesSpeedTwoAndTenPixelsAFrameOfKnockBack) {
    for (int demo : {0, 1}) {
        ClearGameLists();
        rec.sounds.clear();
        DemoMode = demo;
        AddBig(500, 400, 0);
        auto e = AddEnemy(500, 460, 2, 3, 0, -3.8f);  // straight below
        e->SpeedMultiplier = 3.8f;
        BounceEnemiesOffBigEnemies();
        EXPECT_NEAR(std::hypot(e->speedx, e->speedy), 2, 1e-5);
        EXPECT_GT(e->speedy, 0);  // away: downward
        EXPECT_GE(EnemyAimAngle, 170);
        EXPECT_LE(EnemyAimAngle, 190);
        EXPECT_FLOAT_EQ(e->hitspeedx, 5 * e->speedx);
        EXPECT_FLOAT_EQ(e->hitspeedy, 5 * e->speedy);
        EXPECT_EQ(e->hitbounces, 8);
        EXPECT_EQ(e->angle, HeadingOfVelocity(e->x, e->y, e->speedx, e->speedy));
        EXPECT_EQ(Heard("enemybouncesnd"), demo ? 0 : 1);
    }
}

// The limit is exclusive: shots 39 pixels away go, those at exactly 40 stay, for the player's and
// the enemies' shots alike.
TEST_F(BigEnemiesTest, ShotsWithinFortyAreAbsorbedSilently) {
    AddBig(500, 400, 0);
    AddShot(539, 400, 0, 0);
    auto away = AddShot(540, 400, 0, 0);
    AddEnemyShot(500, 361);
    auto awayToo = AddEnemyShot(500, 360);
    AbsorbBulletsOnBigEnemies();
    AbsorbEnemyBulletsOnBigEnemies();
    EXPECT_EQ(BulletsList.Count(), 1);
    EXPECT_EQ(First(BulletsList), away);
    EXPECT_EQ(EnemyBulletsList.Count(), 1);
    EXPECT_EQ(First(EnemyBulletsList), awayToo);
    EXPECT_TRUE(rec.sounds.empty());
}

// The shot is 10 pixels from both, so call order decides. Updating the shots first lets it take
// the enemy from stage 2 to 1 for 400 points; absorbing first would remove it before it could hit.
TEST_F(BigEnemiesTest, AShotReachingAnEnemyAndABigEnemyHitsTheEnemy) {
    AddBig(500, 400, 0);
    auto e = AddEnemy(520, 400, 1, 2);
    AddShot(510, 400, 0, 0);
    UpdatePlayerBullets();
    AbsorbBulletsOnBigEnemies();
    EXPECT_EQ(e->Stage, 1);
    EXPECT_EQ(Score, 400);
}
}  // namespace
