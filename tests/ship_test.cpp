/*
 * Pins down how the ship turns, thrusts, brakes, bounces, fires and pauses. Key events go into the
 * shared input state, ReadPlayerControls turns them into speeds, shots and wall bounces, and
 * ApplyPlayerPhysics turns the ship and limits and brakes its speed. Tests that need a single
 * effect call one of these steps alone; the turning test runs whole frames, because acceleration
 * and damping sit in different steps. A last test, independent of the ship's world, checks the
 * list of traced values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/ship.h"
#include "ship_world.h"

namespace {
class ShipTest : public ShipWorld {
protected:
    static void Hold(int code, bool down) { Input().KeyEvent(code, down); }
    // One frame of the controls and the physics, as the game frame runs them.
    static void Frame() {
        // The order shows in the numbers: a turn key adds to TurnSpeed first, then the physics
        // step turns the ship by it and damps it for the next frame.
        ReadPlayerControls();
        MovePlayer();
        ApplyPlayerPhysics();
    }
};

TEST_F(ShipTest, ResetPutsTheShipAtItsStartAndKeepsTheThrustFrame) {
    PlayerX = 100;
    PlayerSpeedX = 3;
    PlayerFacing = 123;
    TurnSpeed = 4;
    TurnMax = 1;
    Thrusting = 1;
    ResetPlayer();
    EXPECT_EQ(PlayerX, 512);
    EXPECT_EQ(PlayerY, 640);
    EXPECT_EQ(PlayerSpeedX, 0);
    EXPECT_EQ(PlayerFacing, 0);
    EXPECT_EQ(TurnSpeed, 0);
    EXPECT_EQ(TurnMax, 5);
    EXPECT_FLOAT_EQ(PlayerFriction, 0.08f);
    // The reset leaves Thrusting alone, which is why the fixture clears it separately; the next
    // reading of the controls sets it again.
    EXPECT_EQ(Thrusting, 1);
    EXPECT_EQ(ThrustTableAngle, 270);
}

TEST_F(ShipTest, AHeldTurnBuildsUpToFiveAndRunsOutOverTwentyTwoAndAHalfDegrees) {
    Hold(KeyRight, true);
    std::vector<float> turns;
    for (int i = 0; i < 7; ++i) {
        const float before = PlayerFacing;
        Frame();
        turns.push_back(PlayerFacing - before);
    }
    // Each frame adds 1.5 and, after turning, loses 0.5: 1.5 turns the ship and leaves 1, then 2.5
    // leaves 2, up to 4.5, which leaves 4. The next 5.5 is cut to 5. Multiples of a half are exact
    // in a float, so plain equality holds.
    EXPECT_EQ(turns, (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f, 5, 5, 5}));

    Hold(KeyRight, false);
    const float released = PlayerFacing;
    std::vector<float> runOut;
    for (int i = 0; i < 11; ++i) {
        const float before = PlayerFacing;
        Frame();
        runOut.push_back(PlayerFacing - before);
    }
    // The last held frame left 4.5, and the damping of 0.5 per frame stops at 0 without turning
    // the ship back. The steps add up to 22.5.
    EXPECT_EQ(runOut, (std::vector<float>{4.5f, 4, 3.5f, 3, 2.5f, 2, 1.5f, 1, 0.5f, 0, 0}));
    EXPECT_FLOAT_EQ(PlayerFacing - released, 22.5f);
}

TEST_F(ShipTest, BothTurnKeysActLeftFirst) {
    Hold(KeyLeft, true);
    Hold(KeyRight, true);
    ReadPlayerControls();
    EXPECT_EQ(TurnSpeed, 0);  // from rest: no turn

    TurnSpeed = -5;
    ReadPlayerControls();
    // Left gives -6.5, cut to -5, and right then makes it -3.5. The other order would end at -5.
    EXPECT_EQ(TurnSpeed, -3.5f);  // limited at -5 before the right step adds 1.5
}

TEST_F(ShipTest, FacingWrapsIntoZeroTo360) {
    struct Case {
        float facing, turn, expected;
    };
    // 359 + 5 becomes 4, 2 - 5 becomes 357, and a sum of exactly 360 becomes 0, so 360 itself is
    // never kept.
    for (const Case& c : {Case{359, 5, 4}, Case{2, -5, 357}, Case{355, 5, 0}}) {
        PlayerFacing = c.facing;
        TurnSpeed = c.turn;
        ApplyPlayerPhysics();
        EXPECT_FLOAT_EQ(PlayerFacing, c.expected) << c.facing << " turned by " << c.turn;
        // The table angle is a quarter turn behind the facing, as facing 0 is up while table angle
        // 0 points right: 357 gives 627 % 360 = 267.
        EXPECT_EQ(ThrustTableAngle, (270 + static_cast<int>(c.expected)) % 360);
    }
}

TEST_F(ShipTest, ThrustPushesAlongTheFacingOfTheLastPhysicsStep) {
    struct Case {
        float facing;  // facing the last physics step left
        float dx, dy;
    };
    // Upward pushes are 0.4, downward ones half as strong.
    for (const Case& c : {Case{90, 0.4f, 0}, Case{0, 0, -0.4f}, Case{180, 0, 0.2f}, Case{270, -0.4f, 0}}) {
        ResetPlayer();
        PlayerFacing = c.facing;
        // Thrust reads ThrustTableAngle, not PlayerFacing. Without this step the angle would still
        // be the 270 of the reset and each case would push up. The speed is 0 here, so the step
        // adds no motion.
        ApplyPlayerPhysics();
        Hold(KeyThrust, true);
        ReadPlayerControls();
        EXPECT_EQ(Thrusting, 1);
        EXPECT_NEAR(PlayerSpeedX, c.dx, 1e-6) << "facing " << c.facing;
        EXPECT_NEAR(PlayerSpeedY, c.dy, 1e-6) << "facing " << c.facing;
        Hold(KeyThrust, false);
        ReadPlayerControls();
        EXPECT_EQ(Thrusting, 0);
    }
}

TEST_F(ShipTest, ThrustRightAfterAResetPushesUp) {
    Hold(KeyThrust, true);
    ReadPlayerControls();
    EXPECT_NEAR(PlayerSpeedX, 0, 1e-6);
    EXPECT_FLOAT_EQ(PlayerSpeedY, -0.4f);
}

TEST_F(ShipTest, PhysicsLimitsAndBrakesTheSpeedAlongItsDirection) {
    PlayerSpeedX = 30;
    PlayerSpeedY = -40;
    ApplyPlayerPhysics();
    // The speed 50 is first limited to 12, then braked by 0.08 to 11.92, and shared out by the
    // direction 30/50 and -40/50. Braking before limiting would leave 12.
    EXPECT_NEAR(PlayerSpeedX, 11.92 * 0.6, 1e-5);
    EXPECT_NEAR(PlayerSpeedY, -11.92 * 0.8, 1e-5);

    PlayerSpeedX = 0.05f;
    PlayerSpeedY = 0;
    ApplyPlayerPhysics();
    // 0.05 is less than the friction of 0.08, so the speed ends at 0 instead of turning negative.
    EXPECT_EQ(PlayerSpeedX, 0);
    EXPECT_EQ(PlayerSpeedY, 0);
    // A speed of zero has no direction to divide by; a NaN from that would fail the comparisons
    // below.
    ApplyPlayerPhysics();  // at rest it stays at rest
    EXPECT_EQ(PlayerSpeedX, 0);
    EXPECT_EQ(PlayerSpeedY, 0);
}

TEST_F(ShipTest, WallsPutTheShipBackAndReturnAThirdOfTheSpeed) {
    struct Case {
        float x, y, vx, vy;
        float ex, ey, evx, evy;
    };
    const Case cases[] = {
        {18.5f, 400, -6, 0, 20, 400, 2, 0},    // left: on the wall
        {20, 400, 0, 0, 20, 400, 0, 0},        // on the wall already: still a bounce
        {1004.5f, 400, 3, 0, 1003, 400, -1, 0},  // right: one pixel inside
        {500, 120, 0, -9, 500, 128, 0, 3},     // top: on the wall
        {500, 725, 0, 6, 500, 719, 0, -2},     // bottom: one pixel inside
        {10, 730, -3, 3, 20, 719, 1, -1},      // a corner: two bounces
    };
    for (const Case& c : cases) {
        // The recorder keeps adding sounds, so each case must start from an empty list for its own
        // count.
        rec.sounds.clear();
        PlayerX = c.x;
        PlayerY = c.y;
        PlayerSpeedX = c.vx;
        PlayerSpeedY = c.vy;
        // No keys are held, so the change of speed comes from the bounce alone: -6 turns into 2, a
        // third in the opposite direction.
        ReadPlayerControls();
        EXPECT_FLOAT_EQ(PlayerX, c.ex) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(PlayerY, c.ey) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(PlayerSpeedX, c.evx) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(PlayerSpeedY, c.evy) << c.x << ", " << c.y;
        // A moved coordinate means one bounce on that axis. The case starting at x 20 bounces
        // without being moved, so it is counted by its position.
        const int walls = (c.ex != c.x ? 1 : 0) + (c.ey != c.y ? 1 : 0) + (c.x == 20 ? 1 : 0);
        EXPECT_EQ(Heard("enemybouncesnd"), walls) << c.x << ", " << c.y;
    }
    rec.sounds.clear();
    PlayerX = 21;
    // Just inside both limits: x 21 is past the left wall at 20, and 719.5 does not yet bounce
    // although a bounce puts the ship at 719.
    PlayerY = 719.5f;
    ReadPlayerControls();
    EXPECT_EQ(Heard("enemybouncesnd"), 0);
}

TEST_F(ShipTest, FireAddsOneShotAheadOfTheShipPerFrame) {
    PlayerFacing = 90;
    Hold(KeyFire, true);
    Hold(KeyFire, false);
    Hold(KeyFire, true);  // two presses in one frame fire once
    ReadPlayerControls();
    ASSERT_EQ(BulletsList.Count(), 1);
    auto b = First(BulletsList);
    // The shot starts 10 pixels from the ship along its facing: 512 + 10 at facing 90, with y
    // unchanged.
    EXPECT_FLOAT_EQ(b->x, 522);
    EXPECT_FLOAT_EQ(b->y, 640);
    EXPECT_FLOAT_EQ(b->xspeed, 14);
    EXPECT_NEAR(b->yspeed, 0, 1e-5);
    EXPECT_EQ(b->angle, 90);
    EXPECT_EQ(Heard("playershootsnd"), 1);

    ReadPlayerControls();  // the key is still held: no second shot
    EXPECT_EQ(BulletsList.Count(), 1);
}

TEST_F(ShipTest, TheDemoFiresWithTheSameGeometryButSilently) {
    DemoMode = 1;
    PlayerX = 300;
    PlayerY = 300;
    PlayerFacing = 30.5f;
    FirePlayerBullet();
    auto b = First(BulletsList);
    ASSERT_TRUE(b);
    // The shot uses the facing with its fraction, 30.5, while the thrust angle is cut to whole
    // degrees.
    EXPECT_FLOAT_EQ(b->x, static_cast<float>(300 + 10 * SinDeg(30.5)));
    EXPECT_FLOAT_EQ(b->yspeed, static_cast<float>(-14 * CosDeg(30.5)));
    EXPECT_EQ(Heard("playershootsnd"), 0);
}

// Waiting for a key: the wait itself presses the space bar.
struct PressOnWait : InputDevice {
    int waits = 0;
    void Pump() override {}
    void WaitEvent() override {
        ++waits;
        // The press must come from inside the wait, since a press made earlier is flushed and the
        // pause would never end.
        Input().KeyEvent(32, true);
        Input().KeyEvent(32, false);
    }
};

TEST_F(ShipTest, PauseWaitsForAKeyAndForgetsThePressesMadeBefore) {
    PressOnWait device;
    SetInputDevice(&device);
    Hold(KeyPause, true);
    Hold(KeyFire, true);
    ReadPlayerControls();
    // One wait is enough: the press made during it ends the pause.
    EXPECT_EQ(device.waits, 1);
    EXPECT_EQ(Heard("pausesnd"), 2);
    EXPECT_EQ(BulletsList.Count(), 0);  // the fire press went with the flush
}
}  // namespace

namespace {
// The headless trace names every value the gameplay keeps program-wide,
// each exactly once (a second registration would repeat its key).
TEST(GameplayTrace, NamesEachValueOnce) {
    const char* names[] = {"PlayerX",        "PlayerY",        "PlayerSpeedX",    "PlayerSpeedY",  "PlayerFacing",
                           "TurnSpeed",      "Thrusting",      "ThrustTableAngle", "PlayerMaxSpeed", "PlayerFriction",
                           "ThrustX",        "ThrustUp",       "ThrustDown",      "TurnAccel",     "TurnMax",
                           "TurnDamping",    "PlayerGravity",  "JoyEnabled",      "JoyThrustButton", "JoyFireButton",
                           "EnemyAimAngle",  "BlipsDrawnCount", "Score",          "Level",         "Wave",
                           "Lives",          "GameOver",       "DemoMode",        "BonusTimer"};
    for (const char* name : names) {
        int n = 0;
        for (const TracedValue& v : TracedValues()) n += std::string(v.name) == name ? 1 : 0;
        // A count of 0 means the value is not traced, 2 that it was registered twice.
        EXPECT_EQ(n, 1) << name;
    }
}
}  // namespace
