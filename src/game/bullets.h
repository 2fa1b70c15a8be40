// The shots in flight, their hits on enemies and the points they score.
#pragma once

// One frame of the player's shots: move, draw, leave, hit, keep at most four.
void UpdatePlayerBullets();
// One frame of the enemies' shots: move, draw, leave.
void UpdateEnemyBullets();
// Points of one hit at a level on an enemy whose stage before the
// hit was stage (1 to 3); 0 outside levels 1 to 9.
int HitPoints(int level, int stage);
// Adds the points of one hit to the score.
void AddHitScore(int stage);
// 1 when (ax, ay) lies strictly closer than r to (bx, by).
int WithinDistance(int ax, int ay, int bx, int by, int r);
// The same test under the name the shot tests use.
int WithinDistanceCopy(int ax, int ay, int bx, int by, int r);
