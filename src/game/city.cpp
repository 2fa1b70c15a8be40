// The city battle after a level's third wave: the city slides down while a
// siren rises, the view zooms in, and the ship fights the guardian behind
// its two turning rings. Also the life lost inside the arena.
#include "game/city.h"

#include <memory>

#include "audio/sound.h"
#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "game/bullets.h"
#include "game/effects.h"
#include "game/enemies.h"
#include "game/gameloop.h"
#include "game/guardian.h"
#include "game/lifelost.h"
#include "game/ship.h"
#include "game/waves.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "render/drawers.h"
#include "render/linetables.h"
#include "render/starfield.h"

float CityRingAAngle = 0, CityRingBAngle = 0;
float CityRingASpeed = 0, CityRingBSpeed = 0;
int GuardianDestroyed = 0;
int GuardianFireDelay = 0;
float SirenVolume = 0;

VARNOL_TRACE(CityRingAAngle);
VARNOL_TRACE(CityRingBAngle);
VARNOL_TRACE(CityRingASpeed);
VARNOL_TRACE(CityRingBSpeed);
VARNOL_TRACE(GuardianDestroyed);
VARNOL_TRACE(GuardianFireDelay);
VARNOL_TRACE(SirenVolume);

namespace {
constexpr int kCentreX = 512, kCentreY = 410;

// The heading from the guardian towards the ship, give or take 10 degrees.
float HeadingToShip() {
    return static_cast<float>(FloatRemainder(
        ATan2Deg(PlayerY - static_cast<float>(kCentreY), PlayerX - static_cast<float>(kCentreX)) + 90 +
            RandomInt(-10, 10),
        360));
}

void SetRingSpeeds() {
    switch (Level) {
        case 5:
            CityRingASpeed = 1.0f;
            CityRingBSpeed = static_cast<float>(RandomDouble(-0.8, -0.5));
            break;
        case 6:
            CityRingASpeed = 1.1f;
            CityRingBSpeed = static_cast<float>(RandomDouble(-0.8, -0.6));
            break;
        case 7:
            CityRingASpeed = 1.2f;
            CityRingBSpeed = static_cast<float>(RandomDouble(-0.9, -0.7));
            break;
        case 8:
            CityRingASpeed = 1.3f;
            CityRingBSpeed = static_cast<float>(RandomDouble(-0.9, -0.8));
            break;
        case 9:
            CityRingASpeed = 1.4f;
            CityRingBSpeed = static_cast<float>(RandomDouble(-1.1, -0.9));
            break;
        default:
            CityRingASpeed = static_cast<float>(RandomDouble(0.7, 1.2));
            CityRingBSpeed = static_cast<float>(RandomDouble(-0.9, -0.4));
            break;
    }
}

// The rings, the core and (while it lives) the face, as the arena shows them.
void DrawArenaCity() {
    DrawCityRingA(TruncateToInt(CityRingAAngle));
    DrawCityRingB(TruncateToInt(CityRingBAngle));
    DrawCityCore();
}

void StopSiren() {
    if (Sound::IsPlaying("SirenSnd")) Sound::Stop("SirenSnd");
}

// The guardian's shots against the ship. A hit plays the life lost at the
// city and ends the arena at the end of this frame.
void GuardianShotsAgainstShip() {
    EnemyBulletsList.ForEach([](const std::shared_ptr<enemybullets>& shot) {
        if (GameOver == 1) return;  // the game has ended: no further contact
        if (!WithinDistanceCopy(TruncateToInt(shot->x), TruncateToInt(shot->y), TruncateToInt(PlayerX),
                                TruncateToInt(PlayerY), 24))
            return;
        EnemyBulletsList.Remove(shot);
        Sound::Play("DingSnd");
        StopSiren();
        LoseLifeAtCity();
        ShapeScale = 0;
        if (Lives < 0) GameOver = 1;
    });
}

bool TouchesShape(const bullets& shot, int frame) {
    return ImagesOverlap(ImgBonus, kCentreX, kCentreY, frame, ImgShot1, TruncateToInt(shot.x),
                         TruncateToInt(shot.y), 0) != 0;
}

// The ship's shots against the outer ring, the inner ring and the core, in
// that order: a ring absorbs a shot; the first shot on the core destroys it
// and flies on.
void ShipShotsAgainstCity() {
    SetDrawRotation(CityRingAAngle);
    BulletsList.ForEach([](const std::shared_ptr<bullets>& shot) {
        if (TouchesShape(*shot, 0)) BulletsList.Remove(shot);
    });
    SetDrawRotation(CityRingBAngle);
    BulletsList.ForEach([](const std::shared_ptr<bullets>& shot) {
        if (TouchesShape(*shot, 1)) BulletsList.Remove(shot);
    });
    SetDrawRotation(0);
    BulletsList.ForEach([](const std::shared_ptr<bullets>& shot) {
        if (GuardianDestroyed != 0 || !TouchesShape(*shot, 2)) return;
        SpawnBigExplosion(kCentreX, kCentreY);
        BlastScale = 0.1f;
        GuardianDestroyed = 1;
        Sound::Play("EnemyDie");
        Sound::Play("EnemyDieSND1");
    });
}

}  // namespace

int RunArenaFrame() {
    Cls();
    DrawPlayfieldBorder();
    RaiseSirenVolume();
    UpdateRotatingStars();
    DrawArenaCity();
    if (GuardianDestroyed == 0) {
        DrawGuardian();
        ReadPlayerControls();
        UpdateEnemyBullets();
        MovePlayer();
        ApplyPlayerPhysics();
    }
    UpdatePlayerBullets();
    DrawPlayfieldBorder();  // over the shots near the walls
    DrawScoreField();
    DrawLivesField();
    SetDrawRotation(PlayerFacing);
    DrawImageFrame(ImgShip, PlayerX, PlayerY, Thrusting);
    SetDrawRotation(0);
    if (GuardianDestroyed == 1) {
        UpdateBigExplosions();
        DrawCityBlast();
        StopSiren();
    }

    // The centre throws the ship back out.
    if (GuardianDestroyed == 0 &&
        WithinDistance(TruncateToInt(PlayerX), TruncateToInt(PlayerY), kCentreX, kCentreY, 160)) {
        EnemyAimAngle = HeadingToShip();
        PlayerSpeedX = static_cast<float>(8 * SinDeg(EnemyAimAngle));
        PlayerSpeedY = static_cast<float>(-8 * CosDeg(EnemyAimAngle));
        Sound::Play("EnemyBounceSnd");
    }

    // The guardian fires from the 91st arena frame on, more often at higher levels.
    GuardianFireDelay -= 1;
    if (GuardianDestroyed == 0 && GuardianFireDelay < 0 && RandomInt(1, 180 - 10 * Level) == 1) {
        Sound::Play("EnemyShootSnd");
        EnemyAimAngle = HeadingToShip();
        EnemyAimAngle += static_cast<float>(RandomInt(-(10 - Level), 10 - Level));
        if (EnemyAimAngle < 0) EnemyAimAngle += 360;
        if (EnemyAimAngle > 360) EnemyAimAngle -= 360;
        SpawnEnemyBullet(kCentreX, kCentreY, EnemyAimAngle);
    }

    GuardianShotsAgainstShip();
    ShipShotsAgainstCity();

    if (GuardianDestroyed == 0) {
        CityRingAAngle += static_cast<float>(FloatRemainder(CityRingASpeed, 360));
        CityRingBAngle += static_cast<float>(FloatRemainder(CityRingBSpeed, 360));
        ShapeScale -= 0.0004f;
    }
    if (ShapeScale > 0) ShapeLineWidth -= 0.0006f;
    if (GuardianDestroyed == 1) {
        BlastScale += 0.2f;
        if (BlastScale > 7.5f && BlastScale < 8) {
            SpawnBigExplosion(kCentreX, kCentreY);
            Sound::Play("EnemyDieSND2");
        }
    }
    PresentFrame(-1);
    return ShapeScale <= 0 || (GuardianDestroyed == 1 && BlastScale > 22) ? 0 : 1;
}

int RaiseSirenVolume() {
    if (SirenVolume < 1) {
        SirenVolume += 0.005f;
        if (SirenVolume > 1) SirenVolume = 1;
        Sound::ChannelVolume("SirenSnd", SirenVolume);
    }
    return 0;
}

void StartCityArena() {
    ClearGameLists();
    CityRingAAngle = static_cast<float>(RandomInt(0, 359));
    CityRingBAngle = static_cast<float>(RandomInt(90, 270));
    PlayerX = 250;
    PlayerY = 410;
    PlayerSpeedX = PlayerSpeedY = 0;
    PlayerFacing = 90;  // towards the guardian
    ShapeScale = 0.45f;
    ShapeLineWidth = 14;
    GuardianDestroyed = 0;
    SetRingSpeeds();
    Sound::ChannelVolume("musicgame", MusicVolume);
    GuardianFireDelay = 90;
}

int RunCityBattle(int n) {
    LoadLineTable(GuardianFaceTable(n), ShapeLines, ShapeLineCount);
    LoadLineTable(CityTable(n), CityLines, CityLineCount);
    CityScale = 1;
    ShapeAngle = 0;
    SirenVolume = 0.05f;
    Sound::Play("SirenSnd");
    Sound::ChannelVolume("SirenSnd", SirenVolume);
    Sound::ChannelVolume("musicgame", 0.1f);
    Sound::Play("AproachTheCity");

    // The city comes down from the top of the screen: 97 frames. The offset
    // is kept in CityRot.
    CityRot = 386;
    do {
        Cls();
        DrawCityAt(TruncateToInt(CityRot), 1);
        RaiseSirenVolume();
        PresentFrame(-1);
        CityRot -= 4;
    } while (CityRot > 0);

    // The view flies into the city: 35 frames.
    float growth = 0.01f;
    do {
        Cls();
        DrawCityAt(-2, CityScale);
        RaiseSirenVolume();
        PresentFrame(-1);
        CityScale = CityScale + 0.1f + growth;
        growth = growth * 1.25f;
    } while (CityScale <= 90);

    StartCityArena();
    while (RunArenaFrame()) {
    }

    if (GuardianDestroyed == 1) Lives += 1;
    EnemyBulletsList.Clear();
    Sound::ChannelVolume("ThrustSnd", 0);
    StopSiren();
    return 0;
}

int LoseLifeAtCity() {
    StartShipExplosion();
    Sound::ChannelVolume("musicgame", 0.1f);
    Sound::ChannelVolume("SirenSnd", 0);
    Sound::Play("PlayerDieSnd");
    do {
        Cls();
        DrawPlayfieldBorder();
        UpdateRotatingStars();
        DrawArenaCity();
        if (GuardianDestroyed == 0) DrawGuardian();
        UpdatePlayerBullets();
        if (GuardianDestroyed == 0) UpdateEnemyBullets();
        DrawScoreField();
        DrawLivesField();
        if (GuardianDestroyed == 1) {
            UpdateBigExplosions();
            DrawCityBlast();
        }
        DrawShipExplosion();
        DrawLifeLostTexts(4, 16);
        PresentFrame(-1);
    } while (FragAlpha > 0);
    EndLifeLost();
    return 0;
}
