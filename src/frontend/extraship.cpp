/*
 * Plays one screen as a chain of five phases, each a loop that draws a frame, presents it, steps
 * its counters and then asks AttractPhaseEnds whether to stop. Later phases are skipped once
 * AttractAborted is set, but the clean-up at the end still runs. The ring angles and BlastScale
 * carry over from phase to phase, so the phases depend on their order.
 */
#include "frontend/extraship.h"

#include <memory>
#include <set>

#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "frontend/attract.h"
#include "game/city.h"
#include "game/effects.h"
#include "line_tables.h"
#include "platform/mathutil.h"
#include "platform/screen.h"
#include "render/drawers.h"
#include "render/linetables.h"
#include "render/tpoly.h"

float ExtraShipAnim = 0;
// One flag does for all twelve letters, because they start together and grow in step.
int LettersDone = 0;

namespace {
VARNOL_TRACE(ExtraShipAnim);
VARNOL_TRACE(LettersDone);

// Each letter: its lines, where it turns, and its offset from the centre of
// the lettering (512, 386).
struct LetterGroup {
    int first, last, plusx, plusy, minusx, minusy;
};
// The line ranges join up without gaps, from 0 to 257. A turning point plus its offset gives the
// centre: for the second letter 200 + 312 = 512 and 153 + 233 = 386. A letter at zoom 1 and
// upright therefore lies at its table coordinates around that centre.
constexpr LetterGroup kLetters[12] = {
    {0, 21, 75, 153, 438, 233},     {21, 37, 200, 153, 312, 233},   {37, 60, 314, 153, 198, 233},
    {60, 86, 448, 153, 64, 233},    {86, 108, 576, 153, -64, 233},  {108, 123, 681, 153, -169, 233},
    {123, 146, 795, 153, -283, 233}, {146, 166, 917, 153, -405, 233}, {166, 189, 308, 304, 204, 82},
    {189, 214, 427, 304, 85, 82},   {214, 239, 548, 304, -36, 82},  {239, 257, 670, 304, -158, 82},
};

constexpr float kShipX = 140, kShipY = 512;
constexpr int kBlastX = 512, kBlastY = 524;

void DrawTurned(ImageHandle image, float x, float y, float turn) {
    SetDrawRotation(turn);
    DrawImageFrame(image, x, y, 0);
    SetDrawRotation(0);
}

void DrawCore(int ringA, int ringB) {
    DrawTitleRingA(ringA);
    DrawTitleRingB(ringB);
    DrawTitleCore();
}

void DrawTurningCore() { DrawCore(TruncateToInt(CityRingAAngle), TruncateToInt(CityRingBAngle)); }

// The angles add up as floats and are cut to whole degrees only for drawing; in an int, a step of
// 0.22 would be lost.
void TurnRings() {
    CityRingAAngle += 0.9f;
    CityRingBAngle -= 0.22f;
}

// Every ray in the list that was not there before the screen began.
void RemoveNewRays(const std::set<const BigExplosion*>& before) {
    // New rays are told apart by address, gathered during the walk and removed after it.
    std::set<const BigExplosion*> added;
    BigExplosionList.ForEach([&](const std::shared_ptr<BigExplosion>& ray) {
        if (!before.count(ray.get())) added.insert(ray.get());
    });
    for (const BigExplosion* ray : added) BigExplosionList.Remove(ray);
}
}  // namespace

void AddLetterGroup(int first, int last, int plusx, int plusy, int minusx, int minusy) {
    auto letter = std::make_shared<letters>();
    letter->first = first;
    letter->last = last;
    letter->plusx = static_cast<float>(plusx);
    letter->plusy = static_cast<float>(plusy);
    letter->minusx = static_cast<float>(minusx);
    letter->minusy = static_cast<float>(minusy);
    letter->zoom = 0;
    letter->angle = 316;
    LettersList.AddLast(letter);
}

void UpdateLetterGroups() {
    LettersList.ForEach([](const std::shared_ptr<letters>& l) {
        const float c = static_cast<float>(CosDeg(l->angle));
        const float s = static_cast<float>(SinDeg(l->angle));
        // Scales the point, shifts it by the offset, turns it about the origin and only then moves
        // it to the turning point. At zoom 0 all lines of a letter shrink to one spot, which
        // circles the turning point.
        auto place = [&](int x, int y, float& px, float& py) {
            const float u = l->minusx + l->zoom * static_cast<float>(x);
            const float v = l->minusy + l->zoom * static_cast<float>(y);
            px = u * c - v * s + l->plusx;
            py = u * s + v * c + l->plusy;
        };
        for (int i = l->first; i < l->last; ++i) {
            // A line takes eight ints in the table; the first five are its colour and its two end
            // points.
            const size_t at = static_cast<size_t>(8 * i);
            const int32_t colour = CityLines[at];
            float x1, y1, x2, y2;
            place(CityLines[at + 1], CityLines[at + 2], x1, y1);
            place(CityLines[at + 3], CityLines[at + 4], x2, y2);
            TPoly::_Begin();
            TPoly::Line(ImgGlowingDot, 0, x1, y1, colour, x2, y2, colour, 20, 1, 0);
            TPoly::_End();
        }
        // The turn must come before the growth, so that both take the same number of steps. The
        // zoom needs 101 steps to reach 1 in single precision, and 316 + 101 * 4 = 720, two full
        // turns, so the letter stops upright. With the two lines swapped the last turn would be
        // missed, leaving it at 716.
        if (l->zoom < 1) l->angle += 4;
        if (l->zoom < 1) l->zoom += 0.01f;
        if (l->zoom >= 1) LettersDone = 1;
    });
}

int ShowExtraShipScreen() {
    LettersList.Clear();
    LoadLineTable(ExtraShipTextData, CityLines, CityLineCount);
    CityScale = 0;
    CityWidth = 20;
    CityRot = 0;
    ShapeScale = 1;
    ShapeLineWidth = 20;
    ShapeAngle = 0;
    for (const LetterGroup& g : kLetters) AddLetterGroup(g.first, g.last, g.plusx, g.plusy, g.minusx, g.minusy);
    CityRingAAngle = 0;
    CityRingBAngle = 0;
    ExtraShipAnim = 0;
    LettersDone = 0;
    SetAlpha(1);
    SetBlend(kBlendAdditive);

    // Taken before this screen spawns anything, so that rays already in the list survive the
    // clean-up.
    std::set<const BigExplosion*> raysBefore;
    BigExplosionList.ForEach([&](const std::shared_ptr<BigExplosion>& ray) { raysBefore.insert(ray.get()); });

    // The letters fly in.
    do {
        Cls();
        DrawTurned(ImgShip, kShipX, kShipY, 0);
        UpdateLetterGroups();
        DrawCore(0, 0);
        PresentFrame(-1);
    } while (!AttractPhaseEnds(LettersDone == 1));
    // The flying letters are not drawn after this point; DrawCity runs in their place.
    CityScale = 1;

    // The ship turns to the right while the rings start turning.
    if (AttractAborted == 0) {
        do {
            Cls();
            DrawTurned(ImgShip, kShipX, kShipY, ExtraShipAnim);
            DrawCity();
            DrawTurningCore();
            PresentFrame(-1);
            ExtraShipAnim += 1;
            TurnRings();
        } while (!AttractPhaseEnds(ExtraShipAnim >= 90));
    }

    // One shot across to the core.
    if (AttractAborted == 0) {
        // Now the shot's x, starting 30 to the right of the ship's centre; at one pixel a frame it
        // passes 450 after 281 frames.
        ExtraShipAnim = 170;
        do {
            Cls();
            DrawTurned(ImgShip, kShipX, kShipY, 90);
            DrawTurned(ImgShot1, ExtraShipAnim, kShipY, 90);
            DrawCity();
            DrawTurningCore();
            PresentFrame(-1);
            ExtraShipAnim += 1;
            TurnRings();
        } while (!AttractPhaseEnds(ExtraShipAnim > 450));
    }

    // The blast grows out of the core.
    if (AttractAborted == 0) {
        BlastScale = 0.1f;
        do {
            Cls();
            DrawTurned(ImgShip, kShipX, kShipY, 90);
            DrawCity();
            DrawTurningCore();
            DrawTitleBlast();
            PresentFrame(-1);
            BlastScale += 0.2f;
        } while (!AttractPhaseEnds(BlastScale > 1.5f));
    }

    // Three big explosions: one now, two more as the blast passes 3.5.
    if (AttractAborted == 0) {
        SpawnBigExplosion(kBlastX, kBlastY);
        do {
            Cls();
            DrawTurned(ImgShip, kShipX, kShipY, 90);
            // With steps of 0.2 the scale falls into this window twice, just above 3.5 and near
            // 3.7, so two frames spawn an explosion each. A change to the step or to the starting
            // 0.1 changes that number.
            if (BlastScale > 3.5f && BlastScale < 3.8f) SpawnBigExplosion(kBlastX, kBlastY);
            DrawCity();
            DrawTurningCore();
            DrawTitleBlast();
            UpdateBigExplosions();
            PresentFrame(-1);
            BlastScale += 0.2f;
        } while (!AttractPhaseEnds(BlastScale > 22));
    }

    // The rays have all left the screen; keep the list from growing with
    // every show while the program idles.
    RemoveNewRays(raysBefore);
    return 0;
}
