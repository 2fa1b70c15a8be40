#include "game/bullets.h"

#include <memory>

#include "audio/sound.h"
#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "game/effects.h"
#include "game/enemies.h"
#include "platform/mathutil.h"
#include "platform/screen.h"

namespace {
// The box in which shots of both kinds stay in flight, edges included.
bool InShotField(float x, float y) { return x >= 20 && x <= 1001 && y >= 140 && y <= 720; }

// A shot takes one stage off the enemy: the last one destroys it with a burst
// and streaks, any other knocks it back along the shot's path.
void HitEnemy(const std::shared_ptr<bullets>& b, const std::shared_ptr<enemies>& e) {
    e->Stage -= 1;
    if (e->Stage <= 0) {
        AddHitScore(1);
        const int x = TruncateToInt(e->x);
        const int y = TruncateToInt(e->y);
        SpawnBlips(x, y, 1);
        for (int angle = 0; angle <= 340; angle += 20) AddEnemyExplodeParticle(angle, x, y);
        Sound::Play("EnemyDie");
        BulletsList.Remove(b);
        EnemiesList.Remove(e);
        return;
    }
    SetEnemyRadii();
    AddHitScore(e->Stage + 1);
    BulletsList.Remove(b);
    e->hitspeedx = b->xspeed / 3;
    e->hitspeedy = b->yspeed / 3;
    e->hitbounces = 16;
    Sound::Play("DingSnd");
}
}  // namespace

void UpdatePlayerBullets() {
    BulletsList.ForEach([](const std::shared_ptr<bullets>& b) {
        b->x += b->xspeed;
        b->y += b->yspeed;
        SetDrawRotation(b->angle);
        DrawImageFrame(ImgShot1, b->x, b->y, 0);
        if (!InShotField(b->x, b->y)) {
            BulletsList.Remove(b);
            return;
        }
        const int bx = TruncateToInt(b->x);
        const int by = TruncateToInt(b->y);
        for (auto w = EnemiesList.ObjectEnumerator(); w.HasNext();) {
            std::shared_ptr<enemies> e = w.NextObject();
            if (!e) continue;
            if (WithinDistanceCopy(bx, by, TruncateToInt(e->x), TruncateToInt(e->y), e->radius)) {
                HitEnemy(b, e);
                break;
            }
        }
    });
    // The oldest shots go first, so that at most four stay in flight.
    while (BulletsList.Count() > 4) {
        auto w = BulletsList.ObjectEnumerator();
        BulletsList.Remove(w.NextObject());
    }
    SetDrawRotation(0);
}

void UpdateEnemyBullets() {
    EnemyBulletsList.ForEach([](const std::shared_ptr<enemybullets>& b) {
        b->x += b->xspeed;
        b->y += b->yspeed;
        SetDrawRotation(b->angle);
        DrawImageFrame(ImgShot2, b->x, b->y, 0);
        if (!InShotField(b->x, b->y)) EnemyBulletsList.Remove(b);
    });
    SetDrawRotation(0);
}

int HitPoints(int level, int stage) {
    if (level < 1 || level > 9) return 0;
    const int base = 200 * ((level + 1) / 2);
    if (stage == 2) return base * 2;
    if (stage == 3) return base * 4;
    return base;
}

void AddHitScore(int stage) { Score += HitPoints(Level, stage); }

int WithinDistance(int ax, int ay, int bx, int by, int r) {
    // In floating point throughout, so that far-apart positions cannot overflow.
    const double dx = AbsDouble(static_cast<double>(ax) - bx);
    const double dy = AbsDouble(static_cast<double>(ay) - by);
    return SquareRoot(dx * dx + dy * dy) < r ? 1 : 0;
}

int WithinDistanceCopy(int ax, int ay, int bx, int by, int r) { return WithinDistance(ax, ay, bx, by, r); }
