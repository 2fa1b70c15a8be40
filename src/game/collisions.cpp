#include "game/collisions.h"

#include <memory>

#include "core/entities.h"
#include "core/globals.h"
#include "game/bullets.h"
#include "game/lifelost.h"
#include "game/ship.h"
#include "platform/input.h"
#include "platform/mathutil.h"
#include "platform/random.h"

namespace {
// The ship is lost: the sequence takes a life, then the game ends or the
// wave starts again. True when the game has ended.
bool LoseShip() {
    ShowLifeLost();
    if (Lives < 0) {
        GameOver = 1;
        return true;
    }
    RestartWave();
    return false;
}
}  // namespace

void CheckEnemyRamsPlayer() {
    if (Lives < 0) return;  // the game already ended this frame
    for (auto w = EnemiesList.ObjectEnumerator(); w.HasNext();) {
        std::shared_ptr<enemies> e = w.NextObject();
        if (!e) continue;
        // The ship's place is read afresh: a restart moves it.
        if (!WithinDistance(TruncateToInt(e->x), TruncateToInt(e->y), TruncateToInt(PlayerX), TruncateToInt(PlayerY),
                            e->radius)) {
            continue;
        }
        EnemiesList.Remove(e);
        if (LoseShip()) return;
    }
}

void CheckEnemyBulletHitsPlayer() {
    if (Lives < 0) return;
    for (auto w = EnemyBulletsList.ObjectEnumerator(); w.HasNext();) {
        std::shared_ptr<enemybullets> b = w.NextObject();
        if (!b) continue;
        if (!WithinDistance(TruncateToInt(PlayerX), TruncateToInt(PlayerY), TruncateToInt(b->x),
                            TruncateToInt(b->y), 20)) {
            continue;
        }
        EnemyBulletsList.Remove(b);
        if (LoseShip()) return;
    }
}

void RestartWave() {
    EnemiesList.ForEach([](const std::shared_ptr<enemies>& e) {
        e->x = static_cast<float>(RandomInt(40, 980));
        e->y = 128;
        e->angle = static_cast<float>(RandomInt(110, 250));
        e->FireDelay = RandomInt(90, 120);
        if (e->Stage == 1) e->Stage = 2;
    });
    BigEnemiesList.ForEach([](const std::shared_ptr<bigenemies>& b) {
        b->x = static_cast<float>(RandomInt(60, 970));
        b->y = static_cast<float>(RandomInt(60, 75));
    });
    BulletsList.Clear();
    EnemyBulletsList.Clear();
    BlipsList.Clear();
    ResetPlayer();
    BonusTimer = 4100;
    FlushKeyboard();
}
