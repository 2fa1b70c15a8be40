/*
 * Spawning functions append to the shared lists BlipsList, EnemyExplodeList and BigExplosionList;
 * the update functions draw each entry and move it on, once per call. UpdateBlips also runs the
 * explosion streaks, before the sparks, while the big-explosion rays need their own call to
 * UpdateBigExplosions. Angles are read in two ways: for sparks and dots 0 points right, for
 * streaks and rays 0 points up, and both grow clockwise on the screen.
 */
#include "game/effects.h"

#include <memory>

#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "render/tpoly.h"

int BlipsDrawnCount = 0;

namespace {
VARNOL_TRACE(BlipsDrawnCount);

// Sines and cosines of the whole degrees that sparks fly along, taken once:
// the same values SinDeg and CosDeg give, without their cost per spark.
struct WholeDegrees {
    double sin[360], cos[360];
    WholeDegrees() {
        for (int i = 0; i < 360; ++i) {
            sin[i] = SinDeg(i);
            cos[i] = CosDeg(i);
        }
    }
};

// Only a whole angle from 0 to 359 is read from the table, which is built on the first call: 45
// takes entry 45, while 45.5 is cut to 45, fails the comparison and is calculated.
void SinCos(float angle, double& s, double& c) {
    static const WholeDegrees table;
    const int i = static_cast<int>(angle);
    if (angle >= 0 && angle < 360 && static_cast<float>(i) == angle) {
        s = table.sin[i];
        c = table.cos[i];
    } else {
        s = SinDeg(angle);
        c = CosDeg(angle);
    }
}

// Spark positions stay whole numbers: each step is truncated toward zero.
void MoveBlip(Blips& p) {
    double s, c;
    SinCos(p.angle, s, c);
    // At x = 100, speed 1 and angle 45 the sum 100.71 is cut back to 100; at angle 135 the sum
    // 99.29 becomes 99. At positive coordinates slow sparks therefore lean left and up.
    p.x = TruncateToInt(p.x + c * p.speed);
    p.y = TruncateToInt(p.y + s * p.speed);
}

void SetBlipLooks(Blips& p) {
    p.angle = static_cast<float>(RandomInt(1, 359));
    p.speed = static_cast<float>(RandomInt(1, 4));
    // Either 0 or 1: a dot keeps this as its alpha for life, while a spark loses 0.02 of it per
    // frame.
    p.fade = static_cast<float>(RandomInt(0, 1));
    p.size = static_cast<float>(RandomInt(1, 2));
    p.r = RandomInt(1, 255);
    p.g = RandomInt(1, 255);
    p.b = RandomInt(1, 255);
}
}  // namespace

int SpawnBlips(int x, int y, int kind) {
    if (kind == 0) {
        for (int n = 0; n < 100; ++n) {
            auto p = std::make_shared<Blips>();
            BlipsList.AddLast(p);
            p->x = RandomInt(x - 5, x + 5);
            p->y = RandomInt(y - 5, y + 5);
            p->life = 10;
            SetBlipLooks(*p);
            p->WhichOne = 0;
        }
    } else if (kind == 1) {
        for (int n = 0; n < 30; ++n) {
            auto p = std::make_shared<Blips>();
            BlipsList.AddLast(p);
            // The dot is drawn at half scale from its corner: centred on (x, y).
            p->x = x - 32;
            p->y = y - 32;
            p->life = RandomInt(20, 40);
            SetBlipLooks(*p);
            p->WhichOne = 1;
        }
    }
    return 0;
}

int UpdateBlips() {
    UpdateEnemyExplosion();
    int count = 0;
    BlipsList.ForEach([&count](const std::shared_ptr<Blips>& p) {
        if (p->WhichOne == 0) {
            // A spark stays while either value is positive: with fade 0 it goes once its 10 frames
            // of life are used up, with fade 1 it lasts about 50.
            if (!(p->life > 0 || p->fade > 0)) {
                BlipsList.Remove(p);
                return;
            }
            MoveBlip(*p);
            p->life -= 1;
            p->fade -= 0.02f;
            p->size -= 0.01f;
            SetColor(p->r, p->g, p->b);
            SetAlpha(p->fade);
            SetDrawScale(p->size, p->size);
            DrawImageFrame(ImgParticle, p->x, p->y, 0);
            count += 1;
            if (p->size < 0.1f) BlipsList.Remove(p);
        } else if (p->WhichOne == 1) {
            MoveBlip(*p);
            SetColor(p->r, p->g, p->b);
            SetAlpha(p->fade);
            SetDrawScale(0.5, 0.5);
            DrawImageFrame(ImgGlowingDot, p->x, p->y, 0);
            p->life -= 1;
            // Tested after drawing and only below 0, so a life of 20 gives 21 drawn frames.
            if (p->life < 0) BlipsList.Remove(p);
        }
    });
    // These settings outlast the call: without the reset, whatever is drawn next would take the
    // last spark's colour, alpha and scale.
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetDrawScale(1, 1);
    BlipsDrawnCount = count;
    return 0;
}

int AddEnemyExplodeParticle(int angle, int x, int y) {
    auto s = std::make_shared<enemyexplode>();
    EnemyExplodeList.AddLast(s);
    s->a = static_cast<float>(angle);
    s->x = static_cast<float>(x);
    s->y = static_cast<float>(y);
    s->life = 60;
    // One pixel per frame along the heading, so a streak travels 60 pixels in its 60 frames.
    s->xs = static_cast<float>(SinDeg(angle));
    s->ys = static_cast<float>(-CosDeg(angle));
    s->color = RandomInt(-5000000, 5000000);
    return 0;
}

int UpdateEnemyExplosion() {
    EnemyExplodeList.ForEach([](const std::shared_ptr<enemyexplode>& s) {
        // The streak grows while it is young and shrinks as it dies.
        const int n = TruncateToInt(s->life);
        // Length in pixels: life 60 gives 5, 31 gives 19, 30 gives the peak of 20 and 1 gives 0.
        const int k = n >= 31 ? (70 - n) / 2 : TruncateToInt(n / 1.5);
        TPoly::Line(ImgGlowingDot, 0, s->x, s->y, s->color, s->x + static_cast<float>(k) * s->xs,
                    s->y + static_cast<float>(k) * s->ys, s->color, 30, 1, 0);
        s->x += s->xs;
        s->y += s->ys;
        s->life -= 1;
        if (s->life <= 0) EnemyExplodeList.Remove(s);
    });
    return 0;
}

int SpawnBigExplosion(int x, int y) {
    for (int n = 0; n < 50; ++n) {
        auto r = std::make_shared<BigExplosion>();
        BigExplosionList.AddLast(r);
        r->x = static_cast<float>(x);
        r->y = static_cast<float>(y);
        r->angle = static_cast<float>(RandomInt(0, 359));
        r->speed = static_cast<float>(RandomDouble(1, 4));
    }
    return 0;
}

int UpdateBigExplosions() {
    constexpr int32_t kWhite = static_cast<int32_t>(0xFFFFFFFFu);
    BigExplosionList.ForEach([](const std::shared_ptr<BigExplosion>& r) {
        // A ray is 12 pixels long and moves 8 per frame, so each drawing overlaps the one before
        // by 4.
        const float ex = static_cast<float>(r->x + 12 * SinDeg(r->angle));
        const float ey = static_cast<float>(r->y - 12 * CosDeg(r->angle));
        TPoly::_Begin();
        TPoly::Line(ImgGlowingDot, 0, r->x, r->y, kWhite, ex, ey, kWhite, 20, 1, 0);
        TPoly::_End();
        // Rays are never removed here: they leave with the game lists.
        r->x = static_cast<float>(r->x + 8 * SinDeg(r->angle));
        r->y = static_cast<float>(r->y - 8 * CosDeg(r->angle));
    });
    return 0;
}
