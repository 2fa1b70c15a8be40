/*
 * Presents the points for a hit in two phases: the title shape grows to full size, then nine
 * rounds show the enemies of each level. The figures come from HitPoints, which also feeds the
 * score during play, so a change there shows here as well. The title's scale and angle are globals
 * set before the first frame, and every round draws the title again from them.
 */
#include "frontend/scoring.h"

#include <string>

#include "core/assets.h"
#include "core/globals.h"
#include "frontend/keys.h"
#include "game/bullets.h"
#include "line_tables.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "render/drawers.h"
#include "render/gridtext.h"
#include "render/linetables.h"

namespace {
constexpr int kRounds = 9;
constexpr int kRoundFrames = 100;

bool IsListedKey(int code) { return code >= 1 && code <= 254; }

void DrawRound(int round) {
    Cls();
    DrawCurrentShape();
    DrawGridText("enemy ships", 12, 7);
    DrawGridText("round " + IntToString(round), 14, 9);
    for (int s = 0; s < 3; ++s) {
        // Each level owns six frames of ImgAll: round 3 uses 12 to 14 on the left and 15 to 17 on
        // the right.
        const double y = 440 + 110 * s;
        DrawImageFrame(ImgAll, 210, y, 6 * (round - 1) + s);      // the drifting kind
        DrawImageFrame(ImgAll, 350, y, 6 * (round - 1) + 3 + s);  // the homing kind
        // Round n shows level n's points, right-aligned in five characters.
        DrawGridText(" " + RightAlignText(IntToString(HitPoints(round, s + 1)), 4), 20,
                     static_cast<float>(11 + 3 * s));
    }
}
}  // namespace

int ShowScoringTable() {
    SetBlend(kBlendAlpha);
    SetAlpha(0.4);
    FlushKeyboard();
    LoadLineTable(ScoringTitleData, ShapeLines, ShapeLineCount);
    CityScale = 0;  // keeps the flicker rule off
    CityWidth = 20;
    CityRot = 0;
    ShapeScale = 0;
    ShapeLineWidth = 20;
    ShapeAngle = 0;

    // The title zooms in; no key is asked meanwhile, so a press waits for round 1.
    do {
        Cls();
        DrawCurrentShape();
        ShapeScale += 0.03f;
        PresentFrame(-1);
    } while (ShapeScale < 1);
    // The zoom overshoots, as 34 steps of 0.03 give about 1.02.
    ShapeScale = 1;
    SetAlpha(1);
    SetBlend(kBlendAdditive);

    for (int round = 1; round <= kRounds; ++round) {
        for (int left = kRoundFrames;;) {
            DrawRound(round);
            PresentFrame(-1);
            --left;
            PollAnyKey();
            if (left <= 0 || IsListedKey(LastKey) || AttractAborted == 1) break;
        }
        if (round == kRounds) break;
        // The inner break ends only the round, so the key tests are repeated here to leave the
        // table; a round that merely ran out goes on to the next.
        if (CountKeyPresses(27) > 0 || IsListedKey(LastKey) || AttractAborted == 1) break;
    }
    return 0;
}
