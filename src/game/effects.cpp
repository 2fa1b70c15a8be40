#include "game/effects.h"
int BlipsDrawnCount = 0;
int SpawnBlips(int, int, int) { return 0; }
int UpdateBlips() { return 0; }
int AddEnemyExplodeParticle(int, int, int) { return 0; }
int UpdateEnemyExplosion() { return 0; }
int SpawnBigExplosion(int, int) { return 0; }
int UpdateBigExplosions() { return 0; }
