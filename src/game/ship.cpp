#include "game/ship.h"

#include <memory>

#include "audio/sound.h"
#include "core/entities.h"
#include "core/globals.h"
#include "game/waves.h"
#include "platform/input.h"
#include "platform/mathutil.h"

namespace {
VARNOL_TRACE(PlayerMaxSpeed);
VARNOL_TRACE(PlayerFriction);
VARNOL_TRACE(ThrustX);
VARNOL_TRACE(ThrustUp);
VARNOL_TRACE(ThrustDown);
VARNOL_TRACE(TurnAccel);
VARNOL_TRACE(TurnMax);
VARNOL_TRACE(TurnDamping);
VARNOL_TRACE(PlayerGravity);
VARNOL_TRACE(JoyThrustButton);
VARNOL_TRACE(JoyFireButton);

void BounceSound() { Sound::Play("EnemyBounceSnd"); }
}  // namespace

void ReadPlayerControls() {
    if (IsKeyDown(KeyLeft) || (JoyEnabled == 1 && JoyAxisX(0) < -0.9)) {
        TurnSpeed -= TurnAccel;
        if (TurnSpeed < -TurnMax) TurnSpeed = -TurnMax;
    }
    if (IsKeyDown(KeyRight) || (JoyEnabled == 1 && JoyAxisX(0) > 0.9)) {
        TurnSpeed += TurnAccel;
        if (TurnSpeed > TurnMax) TurnSpeed = TurnMax;
    }

    Thrusting = 0;
    if (IsKeyDown(KeyThrust) || (JoyEnabled == 1 && IsJoyButtonDown(JoyThrustButton, 0))) {
        Thrusting = 1;
        Sound::ChannelVolume("ThrustSnd", 0.5f);
        // The index is the facing of the last physics step, in whole degrees,
        // turned so that the cosine table gives the sideways push.
        const size_t i = static_cast<size_t>(ThrustTableAngle);
        PlayerSpeedX += CosTable[i] * ThrustX;
        float t = -SinTable[i];
        t *= t > 0 ? ThrustUp : ThrustDown;
        PlayerSpeedY -= t;
    } else {
        Sound::ChannelVolume("ThrustSnd", 0);
    }

    if (CountKeyPresses(KeyPause) > 0) {
        Sound::ChannelVolume("musicgame", 0.2f);
        Sound::Play("PauseSnd");
        FlushKeyboard();
        WaitAnyKey();
        FlushKeyboard();
        Sound::Play("PauseSnd");
        Sound::ChannelVolume("musicgame", MusicVolume);
    }

    if (CountKeyPresses(KeyFire) > 0 || (JoyEnabled == 1 && CountJoyButtonPresses(JoyFireButton, 0) > 0)) {
        FirePlayerBullet();
    }

    // Walls: the left and top put the ship on the wall, the right and bottom
    // one pixel inside; each bounce keeps a third of the speed.
    if (PlayerX <= 20) {
        PlayerX = 20;
        PlayerSpeedX = -(PlayerSpeedX / 3);
        BounceSound();
    }
    if (PlayerX >= 1004) {
        PlayerX = 1003;
        PlayerSpeedX = -(PlayerSpeedX / 3);
        BounceSound();
    }
    if (PlayerY <= 128) {
        PlayerY = 128;
        PlayerSpeedY = -(PlayerSpeedY / 3);
        BounceSound();
    }
    if (PlayerY >= 720) {
        PlayerY = 719;
        PlayerSpeedY = -(PlayerSpeedY / 3);
        BounceSound();
    }
}

void MovePlayer() {
    PlayerX += PlayerSpeedX;
    PlayerY += PlayerSpeedY;
}

void ApplyPlayerPhysics() {
    PlayerSpeedY += PlayerGravity;

    // Length and direction of the velocity; the new length goes back along
    // the same direction.
    float s = static_cast<float>(SquareRoot(PlayerSpeedX * PlayerSpeedX + PlayerSpeedY * PlayerSpeedY));
    const float d = static_cast<float>(FloatRemainder(ATan2Deg(PlayerSpeedX, PlayerSpeedY) + 270, 360));
    if (s > PlayerMaxSpeed) s = PlayerMaxSpeed;
    s -= PlayerFriction;
    if (s < 0) s = 0;
    PlayerSpeedX = static_cast<float>(s * CosDeg(d));
    PlayerSpeedY = static_cast<float>(-s * SinDeg(d));

    PlayerFacing = static_cast<float>(FloatRemainder(360.0f + PlayerFacing + TurnSpeed, 360));
    ThrustTableAngle = TruncateToInt(FloatRemainder(270.0f + PlayerFacing, 360));

    if (TurnSpeed > 0) {
        TurnSpeed -= TurnDamping;
        if (TurnSpeed < 0) TurnSpeed = 0;
    } else {
        TurnSpeed += TurnDamping;
        if (TurnSpeed > 0) TurnSpeed = 0;
    }
}

void ResetPlayer() {
    PlayerX = 512;
    PlayerY = 640;
    PlayerSpeedX = 0;
    PlayerSpeedY = 0;
    PlayerFacing = 0;
    TurnSpeed = 0;
    PlayerMaxSpeed = 12;
    PlayerFriction = 0.08f;
    ThrustX = 0.4f;
    ThrustUp = 0.4f;
    ThrustDown = 0.2f;
    TurnAccel = 1.5f;
    TurnMax = 5;
    TurnDamping = 0.5f;
    PlayerGravity = 0;
    // The index the physics step keeps for facing 0: a thrust in the first
    // frame after a reset pushes up, the way the ship faces.
    ThrustTableAngle = 270;
}

void FirePlayerBullet() {
    const float f = PlayerFacing;
    auto b = std::make_shared<bullets>();
    BulletsList.AddLast(b);
    b->xspeed = static_cast<float>(14 * SinDeg(f));
    b->yspeed = static_cast<float>(-14 * CosDeg(f));
    b->x = static_cast<float>(PlayerX + 10 * SinDeg(f));
    b->y = static_cast<float>(PlayerY - 10 * CosDeg(f));
    b->angle = f;
    if (DemoMode == 0) Sound::Play("PlayerShootSnd");
}
