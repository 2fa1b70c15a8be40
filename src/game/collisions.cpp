#include "game/collisions.h"
void CheckEnemyRamsPlayer() {}
void CheckEnemyBulletHitsPlayer() {}
void RestartWave() {}
