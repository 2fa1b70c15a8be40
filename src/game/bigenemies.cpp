/*
 * Lowers the big enemies down the screen and settles what happens when they touch the ship, small
 * enemies or shots. EnemyType holds 100 plus a kind from 0 to 2, and the kind picks both the
 * picture and the effect of a touch. The functions share the global entity lists and change them
 * while walking them. A big enemy that passes the bottom is replaced in the same step, so the
 * update keeps their number constant.
 */
#include "game/bigenemies.h"

#include <memory>

#include "audio/sound.h"
#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "game/bullets.h"
#include "game/collisions.h"
#include "game/effects.h"
#include "game/enemies.h"
#include "game/lifelost.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "platform/screen.h"

namespace {
int KindOf(const bigenemies& b) { return b.EnemyType - 100; }

// Heading from the big enemy towards (x, y), spread by a random turn.
float HeadingAway(const bigenemies& b, float x, float y, int spread) {
    // Adding 90 turns the arctangent into a heading with 0 pointing up, matching the SinDeg and
    // -CosDeg used for speeds. A target straight to the right gives 0 + 90 = 90, hence a speed to
    // the right only.
    return static_cast<float>(
        FloatRemainder(ATan2Deg(y - b.y, x - b.x) + 90 + RandomInt(-spread, spread), 360));
}

// The return after a hit ends the work for that shot alone, so a shot touching two big enemies is
// removed once.
template <typename Shot>
void Absorb(TList<Shot>& shots) {
    shots.ForEach([&shots](const std::shared_ptr<Shot>& s) {
        const int sx = TruncateToInt(s->x);
        const int sy = TruncateToInt(s->y);
        for (auto w = BigEnemiesList.ObjectEnumerator(); w.HasNext();) {
            std::shared_ptr<bigenemies> b = w.NextObject();
            if (b && WithinDistance(sx, sy, TruncateToInt(b->x), TruncateToInt(b->y), 40)) {
                shots.Remove(s);
                return;
            }
        }
    });
}
}  // namespace

void SpawnBigEnemy(float x, float y, int kind) {
    auto b = std::make_shared<bigenemies>();
    BigEnemiesList.AddLast(b);
    b->EnemyType = 100 + kind;
    b->x = x;
    b->y = y;
    b->angle = 0;
    b->speed = static_cast<float>(RandomDouble(0.8, 2.5));
}

void UpdateBigEnemies() {
    BigEnemiesList.ForEach([](const std::shared_ptr<bigenemies>& b) {
        b->angle += 7;
        SetDrawRotation(b->angle);
        DrawImageFrame(ImgEnemyBlue, b->x, b->y, KindOf(*b));
        b->y += b->speed;
        if (b->y < 799) return;
        BigEnemiesList.Remove(b);
        // In the first wave a drawn 1 is drawn again as 0 or 2 with even chances, leaving both
        // equally likely.
        int k = RandomInt(0, 2);
        // No destroying kind in the first wave of a level.
        if (Wave == 1 && k == 1) k = RandomInt(1, 10) <= 5 ? 0 : 2;
        // The demo draws afresh from all three kinds, so the first-wave rule has no effect there.
        if (DemoMode == 1) k = RandomInt(0, 2);
        const int y = RandomInt(60, 75);
        const int x = RandomInt(60, 970);
        SpawnBigEnemy(static_cast<float>(x), static_cast<float>(y), k);
    });
    SetDrawRotation(0);
}

void BounceEnemiesOffBigEnemies() {
    BigEnemiesList.ForEach([](const std::shared_ptr<bigenemies>& b) {
        const int bx = TruncateToInt(b->x);
        const int by = TruncateToInt(b->y);
        EnemiesList.ForEach([&b, bx, by](const std::shared_ptr<enemies>& e) {
            if (!WithinDistance(TruncateToInt(e->x), TruncateToInt(e->y), bx, by, 70)) return;
            // Only enemies at their last stage are destroyed; those at higher stages are knocked
            // away even by kind 1.
            if (KindOf(*b) == 1 && e->Stage == 1) {
                SpawnBlips(TruncateToInt(e->x), TruncateToInt(e->y), 1);
                EnemiesList.Remove(e);
                Sound::Play("EnemyDie");
                return;
            }
            const float h = HeadingAway(*b, e->x, e->y, 10);
            EnemyAimAngle = h;
            e->speedx = static_cast<float>(2 * SinDeg(h));
            e->speedy = static_cast<float>(-2 * CosDeg(h));
            e->angle = static_cast<float>(HeadingOfVelocity(e->x, e->y, e->speedx, e->speedy));
            // Derived from the speeds just set, so it must follow them: heading 90 gives speedx 2
            // and hitspeedx 10.
            e->hitspeedx = 5 * e->speedx;
            e->hitspeedy = 5 * e->speedy;
            e->hitbounces = 8;
            if (DemoMode != 1) Sound::Play("EnemyBounceSnd");
        });
    });
}

void AbsorbBulletsOnBigEnemies() { Absorb(BulletsList); }

void AbsorbEnemyBulletsOnBigEnemies() { Absorb(EnemyBulletsList); }

void CollidePlayerWithBigEnemies() {
    bool captured = false;
    if (Lives >= 0) {  // nothing more once the game has ended this frame
        for (auto w = BigEnemiesList.ObjectEnumerator(); w.HasNext();) {
            std::shared_ptr<bigenemies> b = w.NextObject();
            if (!b) continue;
            if (!WithinDistance(TruncateToInt(PlayerX), TruncateToInt(PlayerY), TruncateToInt(b->x),
                                TruncateToInt(b->y), 70)) {
                continue;
            }
            const int kind = KindOf(*b);
            if (kind == 0) {
                // The bounce replaces the ship's speed instead of adding to it: always 10, away
                // from the big enemy within 20 degrees either way.
                const float h = HeadingAway(*b, PlayerX, PlayerY, 20);
                EnemyAimAngle = h;
                PlayerSpeedX = static_cast<float>(10 * SinDeg(h));
                PlayerSpeedY = static_cast<float>(-10 * CosDeg(h));
                Sound::Play("EnemyBounceSnd");
            } else if (kind == 1) {
                ShowLifeLost();
                // Lives of 0 still plays on; only a negative count ends the game, and the break
                // then skips the restart and the remaining big enemies.
                if (Lives < 0) {
                    GameOver = 1;
                    break;
                }
                RestartWave();
            } else if (kind == 2) {
                // Captured: turned anticlockwise, braked and dragged down.
                captured = true;
                Sound::ChannelVolume("TwirlySnd", 0.75f);
                // Facing is kept from going negative: 5 becomes -3 and then 357.
                PlayerFacing -= 8;
                if (PlayerFacing < 0) PlayerFacing += 360;
                PlayerY += 0.5f;
                PlayerSpeedX /= 2;
                PlayerSpeedY /= 2;
                // With the 0.5 above, the ship is dragged slightly faster than its captor sinks,
                // while its own speed halves every frame.
                PlayerY += b->speed;
            }
        }
    }
    // Decided after the whole walk, so that a big enemy out of reach cannot silence another's
    // capture. It also runs when Lives is negative, which stops the whirr at the end of a game.
    if (!captured) Sound::ChannelVolume("TwirlySnd", 0);
}
