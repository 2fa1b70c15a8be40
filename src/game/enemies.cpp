/*
 * Places the enemies of a wave, then moves, aims, fires and draws them through the shared
 * EnemiesList. MoveEnemies sends each enemy through drifting or homing motion by its PursuitMode
 * and then through the wall test; DrawEnemies is a separate pass. EnemyType + Stage picks both the
 * picture cell and the hit radius, but the radius is stored in the enemy, so a change of Stage
 * reaches it when SetEnemyRadii runs. Headings are in degrees, 0 up and 90 right.
 */
#include "game/enemies.h"

#include <algorithm>
#include <memory>

#include "audio/sound.h"
#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "platform/screen.h"

namespace {
// Hit radius by kind (rows 1 to 18) and stage (columns 1 to 3): it belongs
// to the picture, cell 3 * (kind - 1) + stage - 1 of ImgAll.
constexpr int kRadii[18][3] = {
    {28, 50, 50}, {34, 56, 58}, {22, 38, 42}, {50, 64, 64}, {22, 36, 36}, {38, 50, 50},
    {30, 48, 48}, {54, 66, 66}, {26, 46, 46}, {34, 54, 54}, {24, 40, 40}, {38, 70, 70},
    {28, 46, 46}, {52, 76, 76}, {32, 38, 38}, {42, 52, 52}, {46, 40, 28}, {38, 44, 48},
};

// Heading from (x, y) towards the ship, -90 to 270.
float AimAt(float x, float y) {
    return static_cast<float>(FloatRemainder(ATan2Deg(PlayerY - y, PlayerX - x) + 90, 360));
}

// Frames until the next shot may be tried: 40 to 115 at level 1, 40 to 75 from level 9 on. The cap
// keeps the upper bound from falling below 40 at high levels.
int ReloadDelay() { return RandomInt(40, 120 - 5 * std::min(Level, 9)); }

// A knock-back replaces the enemy's own motion here and returns early, so aim and FireDelay stand
// still until it ends. RotationPatch only spins the picture, one turn in 60 frames.
void MoveDrifting(enemies& e) {
    e.RotationPatch = static_cast<float>(FloatRemainder(e.RotationPatch + 6.0f, 360));
    if (e.hitbounces > 0) {
        e.hitbounces -= 1;
        e.x += e.hitspeedx;
        e.y += e.hitspeedy;
        return;
    }
    e.x += e.speedx;
    e.y += e.speedy;
    const float a = AimAt(e.x, e.y);
    EnemyAimAngle = a;
    if (e.FireDelay > 0) e.FireDelay -= 1;
    // At 0 the delay stays there, so the chance is drawn every frame until a shot resets it: 1 in
    // 260 at level 1, 1 in 100 at level 9.
    if (e.FireDelay != 0) return;
    // The chance is drawn even in the demo, where these enemies never fire.
    if (RandomInt(1, 280 - 20 * Level) != 1 || DemoMode != 0) return;
    Sound::Play("EnemyShootSnd");
    // The spread narrows with the level: up to 9 degrees either way at level 1, 1 degree at level
    // 9.
    float s = a + static_cast<float>(RandomInt(-(10 - Level), 10 - Level));
    if (s < 0) s += 360;
    if (s > 360) s -= 360;
    EnemyAimAngle = s;
    SpawnEnemyBullet(e.x, e.y, s);
    e.FireDelay = ReloadDelay();
}

void MoveHoming(enemies& e) {
    // Taken before hitbounces is lowered, so the last knock-back frame still counts as one and
    // holds its fire.
    const bool knocked = e.hitbounces > 0;
    float a = 0;  // the aim; none is taken during a knock-back
    if (knocked) {
        e.hitbounces -= 1;
        e.x += e.hitspeedx;
        e.y += e.hitspeedy;
    } else {
        a = AimAt(e.x, e.y);
        EnemyAimAngle = a;
        // The clockwise turn from heading to aim, brought to 0 to 360 so that the shorter way is
        // taken: heading 10 and aim -10 give -20, then 340, a left turn to 8. Within 2 degrees
        // nothing turns, which stops the 2-degree steps from swinging about the aim.
        float d = a - e.angle;
        if (d < 0) d += 360;
        if (d >= 360) d -= 360;
        if (d > 2 && d <= 180) {
            e.angle += 2;
            if (e.angle >= 360) e.angle -= 360;
        } else if (d > 180 && d < 358) {
            e.angle -= 2;
            if (e.angle < 0) e.angle += 360;
        }
    }
    // The velocity is rebuilt from the heading every frame and added even in a knock-back, on top
    // of the hit speed.
    e.speedx = static_cast<float>(e.SpeedMultiplier * SinDeg(e.angle));
    e.speedy = static_cast<float>(-e.SpeedMultiplier * CosDeg(e.angle));
    e.x += e.speedx;
    e.y += e.speedy;
    // Also puts the heading on the same -90 to 270 scale as the aim, which the firing test below
    // needs: 350 would not match an aim of -10.
    e.angle = static_cast<float>(HeadingOfVelocity(e.x, e.y, e.speedx, e.speedy));

    if (e.FireDelay > 0) e.FireDelay -= 1;
    if (e.FireDelay != 0) return;
    // In a knock-back no aim was taken, so the enemy holds its fire; the
    // chance is drawn all the same.
    if (RandomInt(1, 120) != 1 || knocked) return;
    if (!(e.angle > a - 10 && e.angle < a + 10)) return;
    SpawnEnemyBullet(e.x, e.y, a);
    if (DemoMode != 1) Sound::Play("EnemyShootSnd");
    e.FireDelay = ReloadDelay();
}

void AfterWall(enemies& e) {
    // A homing enemy must take its new heading from the turned velocity, or the next frame would
    // rebuild the old velocity and drive it back into the wall.
    if (e.PursuitMode == 1) e.angle = static_cast<float>(HeadingOfVelocity(e.x, e.y, e.speedx, e.speedy));
    if (DemoMode != 1) Sound::Play("EnemyBounceSnd");
    e.hitbounces = 0;
    e.hitspeedx = 0;
    e.hitspeedy = 0;
}

// Each wall puts the enemy on it, turns one velocity component and pushes
// the enemy on by that component times its multiplier.
void BounceOffWalls(enemies& e) {
    if (e.x < 20) {
        e.x = 20;
        // The absolute value points inward whatever the sign was, as a knock-back can bring an
        // enemy here while its own speedx is already positive. With speedx -2 and multiplier 2.2,
        // x ends at 24.4.
        e.speedx = static_cast<float>(AbsDouble(e.speedx));
        e.x += e.speedx * e.SpeedMultiplier;
        AfterWall(e);
    }
    if (e.x > 1004) {
        e.x = 1004;
        e.speedx = -e.speedx;
        e.x += e.speedx * e.SpeedMultiplier;
        AfterWall(e);
    }
    if (e.y < 128) {
        e.y = 128;
        e.speedy = static_cast<float>(AbsDouble(e.speedy));
        e.y += e.speedy * e.SpeedMultiplier;
        AfterWall(e);
    }
    if (e.y > 720) {
        e.y = 720;
        e.speedy = -e.speedy;
        e.y += e.speedy * e.SpeedMultiplier;
        AfterWall(e);
    }
}
}  // namespace

void SpawnEnemies(int count, int kind, int stage) {
    for (int n = 0; n < count; ++n) {
        auto e = std::make_shared<enemies>();
        EnemiesList.AddLast(e);
        e->x = static_cast<float>(RandomInt(40, 980));
        e->y = 128;
        // 180 is straight down, so each of these headings leads away from the top wall.
        const int h = RandomInt(110, 250);
        e->angle = static_cast<float>(h);
        const float m = 2.0f + 0.2f * static_cast<float>(Level);
        e->SpeedMultiplier = m;
        e->speedx = static_cast<float>(m * SinDeg(h));
        e->speedy = static_cast<float>(-m * CosDeg(h));
        e->FireDelay = RandomInt(90 - Level, 120);
        e->RotationPatch = 0;
        // Adding a stage of 1 to 3 gives the picture cell: kind 1 stage 1 is -1 + 1 = 0, kind 18
        // stage 3 is 50 + 3 = 53.
        e->EnemyType = 3 * kind - 4;
        e->Stage = stage;
        e->PursuitMode = (kind % 2 != 0) ? 0 : 1;
    }
    SetEnemyRadii();
}

int EnemyRadiusOfCell(int cell) {
    if (cell < 0 || cell > 53) return -1;
    return kRadii[cell / 3][cell % 3];
}

void SetEnemyRadii() {
    EnemiesList.ForEach([](const std::shared_ptr<enemies>& e) {
        const int r = EnemyRadiusOfCell(e->EnemyType + e->Stage);
        if (r >= 0) e->radius = r;
    });
}

void MoveEnemies() {
    EnemiesList.ForEach([](const std::shared_ptr<enemies>& e) {
        if (e->PursuitMode == 0) {
            MoveDrifting(*e);
        } else {
            MoveHoming(*e);
        }
        BounceOffWalls(*e);
    });
}

void DrawEnemies() {
    EnemiesList.ForEach([](const std::shared_ptr<enemies>& e) {
        SetDrawRotation(e->angle + e->RotationPatch);
        DrawImageFrame(ImgAll, e->x, e->y, e->EnemyType + e->Stage);
    });
    SetDrawRotation(0);
}

// StepGameFrame moves enemy shots before MoveEnemies runs, so a new shot is tested against the
// ship in the frame it is fired but first moves in the next. Heading 90 from (100, 200) starts it
// at (110, 200) with speed (6, 0).
void SpawnEnemyBullet(float x, float y, float h) {
    auto b = std::make_shared<enemybullets>();
    EnemyBulletsList.AddLast(b);
    b->xspeed = static_cast<float>(6 * SinDeg(h));
    b->yspeed = static_cast<float>(-6 * CosDeg(h));
    b->x = static_cast<float>(x + 10 * SinDeg(h));
    b->y = static_cast<float>(y - 10 * CosDeg(h));
    b->angle = h;
}

int HeadingOfVelocity(float x, float y, float vx, float vy) {
    // The direction towards the point four frames ahead, in whole degrees.
    const float aheadY = y + 4 * vy;
    const float aheadX = x + 4 * vx;
    const int t = TruncateToInt(ATan2Deg(aheadY - y, aheadX - x));
    // The remainder keeps its sign: velocity (-2, -2) gives -135 + 90 = -45, not 315.
    return (t + 90) % 360;
}
