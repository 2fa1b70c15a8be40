#include "game/bigenemies.h"
void SpawnBigEnemy(float, float, int) {}
void UpdateBigEnemies() {}
void BounceEnemiesOffBigEnemies() {}
void AbsorbBulletsOnBigEnemies() {}
void AbsorbEnemyBulletsOnBigEnemies() {}
void CollidePlayerWithBigEnemies() {}
