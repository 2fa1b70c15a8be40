/*
 * Plays a recorded flight back from GhostMovement, a flat array of floats with five to a record,
 * one record per call. LoadGhostMovement has to fill the array before the first UpdateDemoShip,
 * which also runs the shots.
 */
#include "frontend/demo.h"

#include <memory>

#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "game/ship.h"
#include "platform/mathutil.h"
#include "platform/screen.h"

void LoadGhostMovement() {
    DataPointer = GhostMovementData;
    // Records 0 to 1995 and the x of record 1996; the replay never gets near.
    for (size_t i = 0; i <= 9980 && i < GhostMovement.size(); ++i)
        GhostMovement[i] = static_cast<float>(ReadDataDouble());
}

void UpdateDemoShip() {
    // DemoIndex counts floats, not records: the fourth record starts at 15 and has its image frame
    // at 19.
    const size_t i = static_cast<size_t>(DemoIndex);
    PlayerFacing = GhostMovement[i + 2];
    SetDrawRotation(PlayerFacing);
    PlayerX = GhostMovement[i];
    PlayerY = GhostMovement[i + 1];
    DrawImageFrame(ImgShip, PlayerX, PlayerY, TruncateToInt(GhostMovement[i + 4]));
    if (GhostMovement[i + 3] == 1.0f) FirePlayerBullet();
    DemoIndex += 5;
    SetDrawRotation(0);
    UpdateDemoBullets();
}

void UpdateDemoBullets() {
    BulletsList.ForEach([](const std::shared_ptr<bullets>& b) {
        b->x = b->x + b->xspeed;
        b->y = b->y + b->yspeed;
        SetDrawRotation(b->angle);
        DrawImageFrame(ImgShot1, b->x, b->y, 0);
        if (b->x < 20 || b->x > 1001 || b->y < 140 || b->y > 720) BulletsList.Remove(b);
    });
    while (BulletsList.Count() > 4) {
        // A fresh walk on each pass, since the shot that the last walk gave has been removed; six
        // shots take two passes.
        TList<bullets>::Walk w = BulletsList.ObjectEnumerator();
        BulletsList.Remove(w.NextObject());
    }
    SetDrawRotation(0);
}
