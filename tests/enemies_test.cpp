/*
 * Covers spawning, radii, steering, firing, knock-back, wall bounces and drawing of enemies, plus
 * the start of an enemy shot. A movement test puts enemies on the global list, may place the ship
 * through PlayerX and PlayerY, calls MoveEnemies and compares positions, headings, shots or
 * sounds. Headings count clockwise in degrees with 0 up, 90 right and 180 down. Firing hangs on a
 * random draw, so the firing tests first look for a seed that gives the wanted number; a draw
 * added ahead of it in MoveEnemies would upset them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/enemies.h"
#include "platform/random.h"
#include "ship_world.h"

namespace {
class EnemiesTest : public ShipWorld {
protected:
    // A seed whose first RandomInt(1, hi) gives `want`.
    static int SeedGiving(int hi, int want) {
        // The loop has no upper limit, so want must lie within 1 to hi. The search uses up the
        // draw it was looking for, so callers seed again with the result.
        for (int seed = 1;; ++seed) {
            SeedRandom(seed);
            if (RandomInt(1, hi) == want) return seed;
        }
    }
    static void PutShip(float x, float y) {
        PlayerX = x;
        PlayerY = y;
    }
};

TEST_F(EnemiesTest, SpawningFollowsTheLevel) {
    struct Case {
        int level;
        float multiplier;
        int minDelay;
    };
    // The expected numbers follow 2 + 0.2 * level and 90 - level: level 5 gives 3.0 and 85.
    for (const Case& c : {Case{1, 2.2f, 89}, Case{5, 3.0f, 85}, Case{9, 3.8f, 81}}) {
        EnemiesList.Clear();
        Level = c.level;
        SpawnEnemies(300, 2 * c.level, 2);
        int lowest = 1000;
        EnemiesList.ForEach([&](const std::shared_ptr<enemies>& e) {
            EXPECT_EQ(e->y, 128);
            EXPECT_GE(e->x, 40);
            EXPECT_LE(e->x, 980);
            EXPECT_GE(e->angle, 110);
            EXPECT_LE(e->angle, 250);
            EXPECT_EQ(e->angle, std::floor(e->angle));
            EXPECT_NEAR(e->SpeedMultiplier, c.multiplier, 1e-6);
            EXPECT_NEAR(std::hypot(e->speedx, e->speedy), c.multiplier, 1e-5);
            EXPECT_GE(e->speedy, 0);  // within 70 degrees of straight down
            EXPECT_GE(e->FireDelay, c.minDelay);
            EXPECT_LE(e->FireDelay, 120);
            // A kind takes three picture cells, one per stage. Kind 10 at level 5 gives 3 * 9 + 1
            // = 28 with stage 1.
            EXPECT_EQ(e->EnemyType + e->Stage, 3 * (2 * c.level - 1) + 1);
            EXPECT_EQ(e->PursuitMode, 1);
            lowest = std::min(lowest, e->FireDelay);
        });
        // With 300 enemies and at most 40 possible delays, the lowest is almost certain to turn
        // up.
        EXPECT_EQ(lowest, c.minDelay) << "level " << c.level;
    }
}

TEST_F(EnemiesTest, SpawningDrawsXThenHeadingThenFireDelay) {
    Level = 3;
    SeedRandom(77);
    const int x = RandomInt(40, 980);
    const int h = RandomInt(110, 250);
    const int delay = RandomInt(87, 120);
    // Seeding again makes SpawnEnemies get the three numbers above; a changed draw order there
    // would fail the checks below.
    SeedRandom(77);
    SpawnEnemies(1, 5, 1);
    auto e = First(EnemiesList);
    EXPECT_EQ(e->x, x);
    EXPECT_EQ(e->angle, h);
    EXPECT_EQ(e->FireDelay, delay);
    EXPECT_EQ(e->PursuitMode, 0);
    EXPECT_EQ(e->radius, 22);
    EXPECT_FLOAT_EQ(e->speedx, static_cast<float>(2.6f * SinDeg(h)));
}

TEST_F(EnemiesTest, RadiiComeFromThePictureCell) {
    struct Case {
        int kind, stage, radius;
    };
    for (const Case& c : {Case{1, 1, 28}, Case{2, 3, 58}, Case{14, 2, 76}, Case{17, 1, 46}, Case{17, 3, 28},
                          Case{18, 3, 48}}) {
        auto e = AddEnemy(500, 400, c.kind, c.stage);
        e->radius = 0;
        SetEnemyRadii();
        EXPECT_EQ(e->radius, c.radius) << "kind " << c.kind << " stage " << c.stage;
    }
    auto odd = AddEnemy(500, 400, 18, 3);
    odd->Stage = 4;  // cell 54: outside the table, keeps its radius
    SetEnemyRadii();
    EXPECT_EQ(odd->radius, 48);
    EXPECT_EQ(EnemyRadiusOfCell(-1), -1);
}

TEST_F(EnemiesTest, ASecondGroupRecomputesTheRadiiOfTheFirst) {
    auto old = AddEnemy(500, 400, 1, 1);
    // Changed by hand, so the stored radius is out of date until the next spawn goes through the
    // whole list again.
    old->Stage = 2;
    SpawnEnemies(2, 1, 1);
    EXPECT_EQ(old->radius, 50);
}

TEST_F(EnemiesTest, HeadingOfVelocityInWholeDegrees) {
    struct Case {
        float vx, vy;
        int heading;
    };
    // Exact left is 270, but left and up comes out as a negative heading or 0. Fractions go up to
    // the next whole degree: 26.57 gives 27 and -89.71 gives -89.
    const Case cases[] = {
        {0, -3, 0},   {3, 0, 90},   {0, 3, 180},    {-3, 0, 270},  {0, 0, 90},
        {-1, -1, -45}, {1, -2, 27}, {-2, -0.01f, -89}, {-0.01f, -2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeadingOfVelocity(500, 400, c.vx, c.vy), c.heading) << c.vx << ", " << c.vy;
    }
}

TEST_F(EnemiesTest, HomingEnemiesSteerTwoDegreesTowardsTheShip) {
    struct Case {
        float angle, aim;  // aim 0: ship straight above; 90: to the right
        int low, high;     // heading after the move
    };
    // The last case ends just below 0, not at 358 or 359: steering leaves the heading unwrapped.
    const Case cases[] = {
        {180, 0, 181, 182},  // exactly 180 apart: clockwise
        {88, 90, 88, 89},    // 2 apart: no turn
        {92, 90, 91, 92},    // 358 apart: no turn
        {80, 90, 81, 82},    // clockwise
        {100, 90, 97, 98},   // anticlockwise
        {0, 270, -2, -1},    // anticlockwise through 0
    };
    for (const Case& c : cases) {
        EnemiesList.Clear();
        auto e = AddEnemy(500, 400, 2, 1);
        e->angle = c.angle;
        if (c.aim == 0) PutShip(500, 200);
        if (c.aim == 90) PutShip(800, 400);
        if (c.aim == 270) PutShip(200, 400);
        MoveEnemies();
        EXPECT_GE(e->angle, c.low) << "from " << c.angle << " towards " << c.aim;
        EXPECT_LE(e->angle, c.high) << "from " << c.angle << " towards " << c.aim;
        EXPECT_NEAR(std::hypot(e->speedx, e->speedy), 2.2, 1e-5);
        EXPECT_FLOAT_EQ(EnemyAimAngle, c.aim);
    }
}

TEST_F(EnemiesTest, HomingFireComparesHeadingsWithoutWrapping) {
    // The ship almost straight left of the enemy, a little up: aim about -88.
    const float ax = static_cast<float>(500 - 300 * CosDeg(2));
    const float ay = static_cast<float>(400 - 300 * SinDeg(2));
    struct Case {
        float angle;
        float shipX, shipY;
        bool fires;
    };
    // An aim of -88 is the direction 272, only 4 degrees from heading 268, but plain subtraction
    // gives 356 and no shot. In the other case heading and aim are both 0.
    for (const Case& c : {Case{268, ax, ay, false}, Case{0, 500, 100, true}}) {
        ClearGameLists();
        rec.sounds.clear();
        PutShip(c.shipX, c.shipY);
        auto e = AddEnemy(500, 400, 2, 1);
        e->angle = c.angle;
        // Counts down to 0 in this very move and the enemy may fire at once; when it does not, the
        // delay stays at 0 instead of being reloaded.
        e->FireDelay = 1;
        SeedRandom(SeedGiving(120, 1));
        MoveEnemies();
        EXPECT_EQ(EnemyBulletsList.Count(), c.fires ? 1 : 0) << "heading " << c.angle;
        EXPECT_EQ(Heard("enemyshootsnd"), c.fires ? 1 : 0);
        if (c.fires) {
            EXPECT_GE(e->FireDelay, 40);
            EXPECT_LE(e->FireDelay, 115);
            EXPECT_FLOAT_EQ(First(EnemyBulletsList)->angle, EnemyAimAngle);
        } else {
            EXPECT_EQ(e->FireDelay, 0);
        }
    }
}

TEST_F(EnemiesTest, HomingEnemyInKnockBackHoldsItsFireAndMovesTwice) {
    PutShip(500, 100);
    auto e = AddEnemy(500, 400, 2, 1);
    e->angle = 90;
    e->FireDelay = 0;
    e->hitbounces = 3;
    e->hitspeedx = 0;
    e->hitspeedy = -4;
    EnemyAimAngle = 90;  // a stale aim along its heading
    // The random draw would allow a shot, so the held fire comes from the knock-back.
    SeedRandom(SeedGiving(120, 1));
    MoveEnemies();
    EXPECT_EQ(EnemyBulletsList.Count(), 0);
    EXPECT_EQ(e->hitbounces, 2);
    EXPECT_FLOAT_EQ(e->x, 502.2f);  // its own velocity along the unsteered heading
    EXPECT_FLOAT_EQ(e->y, 396);     // and the knock-back step
    EXPECT_EQ(e->angle, 90);
}

TEST_F(EnemiesTest, DriftingEnemyInKnockBackSpinsAndMovesOnlyByTheKnock) {
    auto e = AddEnemy(500, 400, 1, 1, 1, 1);
    e->FireDelay = 7;
    // The spin adds 6 a move and wraps at 360: 357 + 6 = 363 becomes 3. The fire delay waits while
    // the knock lasts.
    e->RotationPatch = 357;
    e->hitbounces = 1;
    e->hitspeedx = 3;
    e->hitspeedy = -2;
    MoveEnemies();
    EXPECT_EQ(e->x, 503);
    EXPECT_EQ(e->y, 398);
    EXPECT_EQ(e->FireDelay, 7);
    EXPECT_EQ(e->RotationPatch, 3);
    MoveEnemies();  // knock-back over: its own drift again
    EXPECT_EQ(e->x, 504);
    EXPECT_EQ(e->FireDelay, 6);
}

TEST_F(EnemiesTest, DriftingEnemiesFireWithSpreadExceptInTheDemo) {
    for (int demo : {0, 1}) {
        ClearGameLists();
        rec.sounds.clear();
        DemoMode = demo;
        PutShip(500, 600);  // straight below: aim 180
        auto e = AddEnemy(500, 400, 1, 1);
        e->FireDelay = 0;
        // Drifting enemies have one chance in 260 per move, homing ones one in 120.
        const int seed = SeedGiving(260, 1);
        SeedRandom(seed);
        MoveEnemies();
        if (demo == 0) {
            ASSERT_EQ(EnemyBulletsList.Count(), 1);
            const float heading = First(EnemyBulletsList)->angle;
            // The spread is up to 9 degrees either side of the aim of 180, and EnemyAimAngle keeps
            // the spread heading, not the exact aim.
            EXPECT_GE(heading, 171);
            EXPECT_LE(heading, 189);
            EXPECT_EQ(EnemyAimAngle, heading);
            EXPECT_EQ(Heard("enemyshootsnd"), 1);
            EXPECT_GE(e->FireDelay, 40);
            EXPECT_LE(e->FireDelay, 115);
        } else {
            EXPECT_EQ(EnemyBulletsList.Count(), 0);
            EXPECT_EQ(e->FireDelay, 0);
        }
    }
}

TEST_F(EnemiesTest, TheDemoStillDrawsTheDriftingFireChance) {
    DemoMode = 1;
    auto e = AddEnemy(500, 400, 1, 1);
    e->FireDelay = 0;
    SeedRandom(5);
    MoveEnemies();
    const int32_t after = RandomState();
    SeedRandom(5);
    // Exactly one draw is expected. Skipping it in the demo would shift the random numbers that
    // follow.
    RandomInt(1, 260);
    EXPECT_EQ(after, RandomState());
}

TEST_F(EnemiesTest, WallsTurnTheVelocityAndPushTheEnemyOn) {
    struct Case {
        float x, y, vx, vy;
        float ex, ey, evx, evy;
        int bounces;
    };
    // Turned inwards, the enemy is pushed 4.2 pixels, its speed of 1 plus the multiplier of 3.2:
    // 19 gives 23.2 and 1005 gives 1000.8.
    const Case cases[] = {
        {19, 400, -1, 0, 23.2f, 400, 1, 0, 1},       // left: inwards
        {1005, 400, 1, 0, 1000.8f, 400, -1, 0, 1},   // right
        {1006, 400, -1, 0, 1007.2f, 400, 1, 0, 1},   // right, already coming back: pushed out again
        {500, 127, 0, -1, 500, 131.2f, 0, 1, 1},     // top
        {500, 722, 0, -1, 500, 723.2f, 0, 1, 1},     // bottom, already coming back
        {19, 127, -1, -1, 23.2f, 131.2f, 1, 1, 2},   // corner: two bounces
    };
    for (const Case& c : cases) {
        ClearGameLists();
        rec.sounds.clear();
        auto e = AddEnemy(c.x - c.vx, c.y - c.vy, 1, 1, c.vx, c.vy);  // arrives at (x, y)
        e->SpeedMultiplier = 3.2f;
        e->FireDelay = 50;
        MoveEnemies();
        EXPECT_NEAR(e->x, c.ex, 1e-4) << c.x << ", " << c.y;
        EXPECT_NEAR(e->y, c.ey, 1e-4) << c.x << ", " << c.y;
        EXPECT_EQ(e->speedx, c.evx) << c.x << ", " << c.y;
        EXPECT_EQ(e->speedy, c.evy) << c.x << ", " << c.y;
        EXPECT_EQ(Heard("enemybouncesnd"), c.bounces) << c.x << ", " << c.y;
    }
}

TEST_F(EnemiesTest, AWallEndsAKnockBackAndTurnsAHomingEnemy) {
    DemoMode = 1;
    PutShip(500, 600);
    auto e = AddEnemy(25, 400, 2, 1);
    e->angle = 270;
    // The knock carries the enemy from 25 past the left wall in one move; the bounce then drops
    // the remaining knock steps at once.
    e->hitbounces = 5;
    e->hitspeedx = -10;
    e->hitspeedy = 0;
    MoveEnemies();
    EXPECT_EQ(e->hitbounces, 0);
    EXPECT_EQ(e->hitspeedx, 0);
    EXPECT_GT(e->speedx, 0);
    EXPECT_GE(e->angle, 89);  // heading right again
    EXPECT_LE(e->angle, 90);
    EXPECT_EQ(Heard("enemybouncesnd"), 0);  // silent in the demo
}

TEST_F(EnemiesTest, DrawingUsesTheCellAndHeadingPlusSpinAndResetsTheRotation) {
    auto e = AddEnemy(300, 200, 4, 2);
    e->angle = 30;
    e->RotationPatch = 12;
    SetDrawRotation(99);
    DrawEnemies();
    ASSERT_EQ(rec.images.size(), 1u);
    // Kind 4 at stage 2 is cell 3 * 3 + 2 - 1 = 10.
    EXPECT_EQ(rec.images[0], (DrawnImage{"ImgAll", 10, 300, 200}));
    EXPECT_EQ(CurrentDrawState().rotation, 0);
}

TEST_F(EnemiesTest, EnemyShotStartsTenPixelsAheadAtSixPixelsAFrame) {
    SpawnEnemyBullet(100, 200, 90);
    auto b = First(EnemyBulletsList);
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->x, 110);
    EXPECT_FLOAT_EQ(b->y, 200);
    EXPECT_FLOAT_EQ(b->xspeed, 6);
    EXPECT_NEAR(b->yspeed, 0, 1e-6);
    EXPECT_EQ(b->angle, 90);
    // Spawning the shot is silent; the sound heard in the firing tests belongs to MoveEnemies.
    EXPECT_TRUE(rec.sounds.empty());
}
}  // namespace
