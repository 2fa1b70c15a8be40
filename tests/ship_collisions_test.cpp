/*
 * Checks what the ship loses when an enemy or an enemy shot touches it, and how the wave starts
 * again afterwards. The tests fill the program-wide lists, call the two contact checks or
 * RestartWave directly, and read the outcome back from the same globals. Where a restart draws
 * random places, the generator is seeded just before the call. No frames run in between, so a
 * changed position comes from the restart alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/bigenemies.h"
#include "game/collisions.h"
#include "platform/random.h"
#include "ship_world.h"

namespace {
class ShipCollisionsTest : public ShipWorld {
protected:
    void SetUp() override {
        ShipWorld::SetUp();
        SpawnBigEnemy(300, 500, 0);
        // The half pixels matter: distances are measured from whole numbers, so the ship counts as
        // standing at 700, 300.
        PlayerX = 700.5f;
        PlayerY = 300.5f;
    }
};

TEST_F(ShipCollisionsTest, AnEnemyShotHitsWithinTwentyPixels) {
    AddEnemyShot(720.9f, 300.9f);  // truncated: exactly 20 away
    CheckEnemyBulletHitsPlayer();
    EXPECT_EQ(Lives, 4);
    // 720 - 700 is exactly 20 and still misses, so the limit itself lies outside the hit range.
    EXPECT_EQ(EnemyBulletsList.Count(), 1);

    AddEnemyShot(714, 314);  // 19.8 away
    CheckEnemyBulletHitsPlayer();
    EXPECT_EQ(Lives, 3);
    EXPECT_EQ(GameOver, 0);
    // The hit restarts the wave, which also removes the earlier shot that had missed.
    EXPECT_TRUE(EnemyBulletsList.IsEmpty());
    EXPECT_EQ(PlayerX, 512);
    EXPECT_EQ(PlayerY, 640);
}

TEST_F(ShipCollisionsTest, ARammingEnemyCostsALifeAndTheWaveRestarts) {
    auto rammer = AddEnemy(720, 300, 1, 2);  // radius 50
    auto low = AddEnemy(100, 600, 1, 1);
    auto high = AddEnemy(900, 600, 1, 3);
    low->hitbounces = 4;
    AddShot(400, 400, 1, 1);
    BlipsList.AddLast(std::make_shared<Blips>());
    BonusTimer = 1234;
    Input().KeyEvent(KeyThrust, true);

    SeedRandom(99);
    CheckEnemyRamsPlayer();

    EXPECT_EQ(Lives, 3);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(EnemiesList.Count(), 2);
    EXPECT_EQ(First(EnemiesList), low);
    // Every enemy at the top, stage 1 raised to 2 with its old radius.
    EXPECT_EQ(low->y, 128);
    EXPECT_EQ(low->Stage, 2);
    // Stage 2 of this kind normally has radius 50, like the rammer above; 28 shows that the
    // restart does not look the radius up again.
    EXPECT_EQ(low->radius, 28);
    EXPECT_EQ(low->hitbounces, 4);
    EXPECT_EQ(high->Stage, 3);
    EXPECT_GE(high->FireDelay, 90);
    auto big = First(BigEnemiesList);
    EXPECT_GE(big->y, 60);
    EXPECT_LE(big->y, 75);
    EXPECT_TRUE(BulletsList.IsEmpty());
    EXPECT_TRUE(BlipsList.IsEmpty());
    EXPECT_EQ(BonusTimer, 4100);
    EXPECT_EQ(PlayerX, 512);
    EXPECT_EQ(IsKeyDown(KeyThrust), 0);
}

TEST_F(ShipCollisionsTest, TheRestartDrawsPerEnemyThenPerBigEnemy) {
    auto a = AddEnemy(100, 600, 1, 1);
    auto b = AddEnemy(200, 600, 2, 1);
    SeedRandom(4242);
    // Draws the expected values in the order the restart must use. Declarators in one declaration
    // are evaluated left to right, so the sequence is fixed; reseeding below replays it.
    const int ax = RandomInt(40, 980), aa = RandomInt(110, 250), ad = RandomInt(90, 120);
    const int bx = RandomInt(40, 980), ba = RandomInt(110, 250), bd = RandomInt(90, 120);
    const int gx = RandomInt(60, 970), gy = RandomInt(60, 75);
    EnemyExplodeList.AddLast(std::make_shared<enemyexplode>());
    SeedRandom(4242);
    RestartWave();
    EXPECT_EQ(EnemyExplodeList.Count(), 1);  // the streaks fly on
    EXPECT_EQ(a->x, ax);
    EXPECT_EQ(a->angle, aa);
    EXPECT_EQ(a->FireDelay, ad);
    EXPECT_EQ(b->x, bx);
    EXPECT_EQ(b->angle, ba);
    EXPECT_EQ(b->FireDelay, bd);
    EXPECT_EQ(First(BigEnemiesList)->x, gx);
    EXPECT_EQ(First(BigEnemiesList)->y, gy);
}

TEST_F(ShipCollisionsTest, TheContactThatEndsTheGameIsTheLast) {
    Lives = 0;
    auto first = AddEnemy(705, 300, 1, 1);
    auto second = AddEnemy(695, 300, 1, 1);
    AddEnemyShot(701, 301);
    CheckEnemyRamsPlayer();
    // The second enemy is 5 pixels away and the shot about 1, yet lives stay at -1: once the game
    // is over neither check takes another contact.
    CheckEnemyBulletHitsPlayer();
    EXPECT_EQ(Lives, -1);
    EXPECT_EQ(GameOver, 1);
    EXPECT_EQ(EnemiesList.Count(), 1);
    EXPECT_EQ(First(EnemiesList), second);
    EXPECT_EQ(EnemyBulletsList.Count(), 1);
    EXPECT_EQ(PlayerX, 700.5f);  // no restart after the last life
}

TEST_F(ShipCollisionsTest, AfterARestartTheWalkTestsTheShipAtItsNewPlace) {
    // The ship near the top: the restart puts every enemy on the top wall,
    // sooner or later one of them right where the ship was.
    bool landedOnTheOldPlace = false;
    for (int seed = 1; seed < 200 && !landedOnTheOldPlace; ++seed) {
        ClearGameLists();
        Lives = 4;
        PlayerX = 300;
        PlayerY = 140;
        AddEnemy(310, 140, 1, 1);
        auto later = AddEnemy(900, 600, 14, 2);  // radius 76
        SeedRandom(seed);
        CheckEnemyRamsPlayer();
        // A later enemy at y 128 and less than 60 from x 300 is at most about 61 from the old
        // place, inside its radius of 76. A walk still using the old position would leave 2 lives
        // here.
        EXPECT_EQ(Lives, 3) << "seed " << seed;
        EXPECT_EQ(EnemiesList.Count(), 1);
        landedOnTheOldPlace = std::abs(later->x - 300) < 60;
    }
    EXPECT_TRUE(landedOnTheOldPlace);
}

TEST_F(ShipCollisionsTest, AContactInTheFirstCheckClearsTheWayForTheSecond) {
    AddEnemy(705, 300, 1, 1);
    AddEnemyShot(701, 301);
    CheckEnemyRamsPlayer();
    CheckEnemyBulletHitsPlayer();
    // The restart has already emptied the shot list, so the shot that also touched the ship costs
    // nothing: 3 lives, not 2.
    EXPECT_EQ(Lives, 3);
}
}  // namespace
