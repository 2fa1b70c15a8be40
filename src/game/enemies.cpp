#include "game/enemies.h"
void SpawnEnemies(int, int, int) {}
void SetEnemyRadii() {}
int EnemyRadiusOfCell(int) { return -1; }
void MoveEnemies() {}
void DrawEnemies() {}
void SpawnEnemyBullet(float, float, float) {}
int HeadingOfVelocity(float, float, float, float) { return 90; }
