/*
 * Plays the loss of a life as a frame loop of its own. StartShipExplosion fills the fragment and
 * ray lists at the ship's position, then DrawShipExplosion draws and moves them on every pass.
 * FragAlpha carries the fade from there back to the loop's test. Lives is lowered only after the
 * loop, because the texts drawn inside it depend on the value before the loss.
 */
#include "game/lifelost.h"

#include <memory>

#include "audio/sound.h"
#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "game/gameloop.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "render/gridtext.h"
#include "render/starfield.h"
#include "render/tpoly.h"

float FragAlpha = 0;

namespace {
VARNOL_TRACE(FragAlpha);
}  // namespace

// Heading 0 is up and y grows downwards, hence the minus before the cosine: fragment 1 gets a
// speed of about (1.43, -0.46), up and to the right.
int AddPlayerFrag(int n) {
    auto f = std::make_shared<frags>();
    FragsList.AddLast(f);
    f->x = PlayerX;
    f->y = PlayerY;
    f->nummer = n;
    f->xs = static_cast<float>(1.5 * SinDeg(72.0 * n));
    f->ys = static_cast<float>(-1.5 * CosDeg(72.0 * n));
    f->angle = 0;
    f->alpha = 1;
    f->dir = -1;
    if (RandomInt(1, 2) == 2) f->dir = 1;
    return 0;
}

int SpawnPlayerExplodeRay(int a) {
    auto r = std::make_shared<playerexplode>();
    PlayerExplodeList.AddLast(r);
    r->x = PlayerX;
    r->y = PlayerY;
    r->a = static_cast<float>(a);
    r->xs = static_cast<float>(SinDeg(a));
    r->ys = static_cast<float>(-CosDeg(a));
    // Taken as ARGB bits: about half come out with alpha 0, unseen.
    r->color = RandomInt(-5000000, 5000000);
    r->dist = 0;
    return 0;
}

// DrawShipExplosion removes nothing from its lists, so the remains of an earlier loss have to be
// cleared before new pieces are added.
void StartShipExplosion() {
    FragsList.Clear();
    BlipsList.Clear();
    PlayerExplodeList.Clear();
    EnemyExplodeList.Clear();
    for (int n = 0; n < 5; ++n) AddPlayerFrag(n);
    for (int a = 0; a < 360; a += 20) SpawnPlayerExplodeRay(a);
}

void DrawShipExplosion() {
    FragsList.ForEach([](const std::shared_ptr<frags>& f) {
        SetDrawRotation(f->angle);
        SetAlpha(f->alpha);
        DrawImageFrame(ImgPlayerFrags, f->x, f->y, f->nummer);
        f->x += f->xs;
        f->y += f->ys;
        // dir is 1 or -1, which the remainder leaves unchanged: one degree a frame either way.
        f->angle += static_cast<float>(f->dir % 360);
        f->alpha -= 0.008f;
        // The fragments start at alpha 1 and fade by the same step, so the last one speaks for
        // them all.
        FragAlpha = f->alpha;
    });
    SetDrawRotation(0);
    SetAlpha(1);
    PlayerExplodeList.ForEach([](const std::shared_ptr<playerexplode>& r) {
        // (xs, ys) has length 1, so the ray is 12 pixels long and moves one pixel a frame.
        TPoly::Line(ImgGlowingDot, 0, r->x, r->y, r->color, r->x + 12 * r->xs, r->y + 12 * r->ys, r->color, 30, 1,
                    0);
        r->x += r->xs;
        r->y += r->ys;
    });
}

void DrawLifeLostTexts(float firstRow, float secondRow) {
    if (Lives > 0) {
        DrawGridText("life lost", 12, firstRow);
        DrawGridText("player 1 ready", 9, secondRow);
    } else {
        DrawGridText("final life lost", 10, firstRow);
        DrawGridText("game over!", 12, secondRow);
    }
}

// A loss at Lives 0 leaves -1, which makes CheckWaveProgress return before it looks for a cleared
// wave.
void EndLifeLost() {
    Lives -= 1;
    SetAlpha(1);
    // The frame that lost the ship goes on to draw (the HUD, or nothing at the
    // city) and is presented: it starts on black, not on the sequence's last
    // picture or whatever the back buffer holds.
    Cls();
}

int ShowLifeLost() {
    StartShipExplosion();
    Sound::ChannelVolume("musicgame", 0.1f);
    Sound::Play("PlayerDieSnd");
    // FragAlpha can still be at 0 or below from the previous loss; testing after the pass lets
    // DrawShipExplosion set it first.
    do {
        Cls();
        DrawPlayfieldBorder();
        UpdateStarfield();
        DrawScoreField();
        DrawLivesField();
        DrawBonusField(BonusShown());
        DrawShipExplosion();
        DrawLifeLostTexts(8, 10);
        PresentFrame(-1);
    } while (FragAlpha > 0);
    EndLifeLost();
    return 0;
}
