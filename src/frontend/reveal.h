// The title reveal: the big title logo appears one letter at a time, each
// letter after a burst of swirling rays at its place; then the whole logo
// flashes in random colours and stands plain. The screen draws under the
// alpha blend at alpha 0.4 and leaves that drawing state in force.
#pragma once

// Rays handled by the last UpdateSwirls (0 again once a burst has run out).
extern int ActiveSwirls;
// Direction of the ray being drawn, degrees.
extern float SwirlRayAngle;

// 540 frames when no key breaks the reveal off; returns 0.
int ShowTitleReveal();

// Adds 100 rays at (x, y): while they live VisibleLines is `first`, once they
// have run out it is `next`.
void SpawnSwirlBurst(int x, int y, int first, int next);

// Draws every ray once in a fresh random direction and shortens it by 4.
void UpdateSwirls();
