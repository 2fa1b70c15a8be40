// "guardians": the nine guardians speaking over their cities, one frame each,
// drawn as their introductions draw them.
// "city": a city battle at level 9 with the keys of the input script (slide,
// zoom and the arena), then two staged arena endings: a shot on the core
// (the blast) and a guardian shot on the ship (the life lost at the city).
#include <memory>

#include "audio/sound.h"
#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "game/city.h"
#include "game/guardian.h"
#include "platform/headless/scenes/scenes.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "render/drawers.h"
#include "render/linetables.h"
#include "render/starfield.h"

namespace {
void Guardians() {
    for (int n = 1; n <= 9; ++n) {
        LoadLineTable(GuardianFaceTable(n), ShapeLines, ShapeLineCount);
        LoadLineTable(CityTable(n), CityLines, CityLineCount);
        CityScale = 1, CityWidth = 16, CityRot = 0;
        ShapeScale = 1, ShapeLineWidth = 16, ShapeAngle = 0;
        Cls();
        DrawCity();
        DrawCurrentShape();
        PresentFrame(-1);
    }
    EndProgram();
}

// Runs arena frames until it ends or `frames` have passed.
void Arena(int frames) {
    for (int i = 0; i < frames && RunArenaFrame(); ++i) {
    }
}

void City() {
    CreateRotatingStars();
    Sound::ChannelVolume("musicgame", 0.5f);
    Sound::Play("musicgame");
    DemoMode = 0, Level = 9, Wave = 3, Lives = 3, Score = 48200, GameOver = 0;
    RunCityBattle(Level);

    // The core destroyed: a shot where it covers the core and no ring. The
    // guardian holds its fire in these staged arenas.
    StartCityArena();
    GuardianFireDelay = 100000;
    Arena(30);
    bool placed = false;
    for (int y = 380; y <= 440 && !placed; y += 2) {
        for (int x = 470; x <= 554; x += 2) {
            SetDrawRotation(CityRingAAngle);
            const bool ringA = ImagesOverlap(ImgBonus, 512, 410, 0, ImgShot1, x, y, 0);
            SetDrawRotation(CityRingBAngle);
            const bool ringB = ImagesOverlap(ImgBonus, 512, 410, 1, ImgShot1, x, y, 0);
            SetDrawRotation(0);
            if (ringA || ringB || !ImagesOverlap(ImgBonus, 512, 410, 2, ImgShot1, x, y, 0)) continue;
            auto shot = std::make_shared<bullets>();
            shot->x = static_cast<float>(x), shot->y = static_cast<float>(y);
            BulletsList.AddLast(shot);
            placed = true;
            break;
        }
    }
    Arena(200);

    // The ship hit by the guardian.
    StartCityArena();
    GuardianFireDelay = 100000;
    Arena(40);
    auto hit = std::make_shared<enemybullets>();
    hit->x = PlayerX, hit->y = PlayerY;
    EnemyBulletsList.AddLast(hit);
    Arena(2);
    EndProgram();
}

RegisterScene guardians("guardians", Guardians);
RegisterScene city("city", City);
}  // namespace
