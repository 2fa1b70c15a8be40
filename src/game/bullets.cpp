#include "game/bullets.h"
void UpdatePlayerBullets() {}
void UpdateEnemyBullets() {}
int HitPoints(int, int) { return 0; }
void AddHitScore(int) {}
int WithinDistance(int, int, int, int, int) { return 0; }
int WithinDistanceCopy(int ax, int ay, int bx, int by, int r) { return WithinDistance(ax, ay, bx, by, r); }
