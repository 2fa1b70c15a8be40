#include "frontend/bigenemydemo.h"

#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "frontend/keys.h"
#include "game/effects.h"
#include "line_tables.h"
#include "platform/input.h"
#include "platform/mathutil.h"
#include "platform/screen.h"
#include "render/drawers.h"
#include "render/linetables.h"

int DemoFrame = 0;
float DemoShipA = 0, DemoShipY = 0;
int DemoShipSpin = 0;

namespace {
VARNOL_TRACE(DemoFrame);
VARNOL_TRACE(DemoShipA);
VARNOL_TRACE(DemoShipY);
VARNOL_TRACE(DemoShipSpin);

// Draws the title and the three big enemies; the ship, if any, follows.
void BeginScene(int titleOffset) {
    Cls();
    DrawCurrentShapeOffset(titleOffset);
    SetDrawRotation(DemoFrame);
    DrawImageFrame(ImgEnemyBlue, 212, 388, 0);  // knocks the ship away
    DrawImageFrame(ImgEnemyBlue, 468, 626, 2);  // captures it
    DrawImageFrame(ImgEnemyBlue, 724, 388, 1);  // destroys it
}

// The turn goes back to 0 after the ship, so a screen that ends here leaves
// none behind for the next one's images.
void DrawShip(float x, float y, float turn) {
    SetDrawRotation(turn);
    DrawImageFrame(ImgShip, x, y, 0);
    SetDrawRotation(0);
}

void EndScene() {
    DemoFrame += 1;
    PresentFrame(-1);
}

// The poll that ends each frame after the title: any listed key, Escape, or a
// key that broke the show off ends the phase. The flight back down keeps the
// AnyKeyHit that the poll left instead of taking LastKey.
bool PhaseEnds(bool ownEnd, bool keepAnyKeyHit = false) {
    PollAnyKey();
    if (!keepAnyKeyHit) AnyKeyHit = LastKey;
    const bool escape = CountKeyPresses(27) > 0;
    return ownEnd || escape || (LastKey >= 1 && LastKey <= 254) || AttractAborted == 1;
}

bool MayGoOn() { return AttractAborted == 0 && AnyKeyHit == 0; }
}  // namespace

int ShowBigEnemyDemo() {
    AnyKeyHit = 0;
    LoadLineTable(BigEnemyDemoTitleData, ShapeLines, ShapeLineCount);
    CityScale = 0;
    CityWidth = 20;
    CityRot = 0;
    ShapeScale = 1;
    ShapeLineWidth = 20;
    ShapeAngle = 0;
    SetAlpha(1);
    SetBlend(kBlendAdditive);

    // The title slides down from above the screen; no key counts yet.
    float t = -280;
    do {
        BeginScene(TruncateToInt(t));
        DrawShip(215, 625, 0);
        EndScene();
        t += 4;
    } while (t < 1);
    FlushKeyboard();
    SetBlend(kBlendAdditive);
    SetAlpha(1);

    if (AnyKeyHit != 0) return 0;
    // Up to the left big enemy...
    DemoShipA = 215;
    DemoShipY = 625;
    do {
        BeginScene(0);
        DrawShip(DemoShipA, DemoShipY, 0);
        EndScene();
    } while (!PhaseEnds((DemoShipY -= 2) < 450));

    // ... which throws the ship back down, past where it started.
    if (!MayGoOn()) return 0;
    do {
        BeginScene(0);
        DrawShip(DemoShipA, DemoShipY, 0);
        EndScene();
    } while (!PhaseEnds((DemoShipY += 5) >= 625, true));

    // It turns to the right...
    if (!MayGoOn()) return 0;
    DemoShipA = 0;
    do {
        BeginScene(0);
        DrawShip(215, DemoShipY, DemoShipA);
        EndScene();
    } while (!PhaseEnds((DemoShipA += 2) >= 90));

    // ... and crosses the bottom big enemy, which sets it spinning.
    if (!MayGoOn()) return 0;
    DemoShipA = 215;
    DemoShipSpin = 90;
    bool crossed;
    do {
        BeginScene(0);
        DrawShip(DemoShipA, DemoShipY, static_cast<float>(DemoShipSpin));
        EndScene();
        DemoShipA += 4;
        if (DemoShipA > 388) DemoShipSpin = (DemoShipSpin + 7) % 360;
        crossed = DemoShipA >= 725;
    } while (!PhaseEnds(crossed));

    // Upright again under the right big enemy...
    if (!MayGoOn()) return 0;
    DemoShipA = static_cast<float>(DemoShipSpin);
    do {
        BeginScene(0);
        DrawShip(725, DemoShipY, DemoShipA);
        EndScene();
    } while (!PhaseEnds((DemoShipA += 2) >= 360));

    // ... up into it...
    if (!MayGoOn()) return 0;
    do {
        BeginScene(0);
        DrawShip(725, DemoShipY, 0);
        EndScene();
    } while (!PhaseEnds((DemoShipY -= 4) < 450));

    // ... and it bursts into sparks.
    if (!MayGoOn()) return 0;
    const int burstY = TruncateToInt(DemoShipY - 25);
    SpawnBlips(700, burstY, 0);
    SpawnBlips(700, burstY, 0);
    do {
        BeginScene(0);
        SetDrawRotation(0);
        UpdateBlips();
        EndScene();
    } while (!PhaseEnds(BlipsDrawnCount == 0));
    BlipsList.Clear();
    return 0;
}
