// The four big enemies: sinking, replacing, knocking and absorbing.
#pragma once

// Adds one big enemy of kind 0 (knocks), 1 (destroys) or 2 (captures).
void SpawnBigEnemy(float x, float y, int kind);
// Turns, draws and lowers every big enemy; replaces those past the bottom.
void UpdateBigEnemies();
// Enemies against big enemies: knocked away, or destroyed by kind 1.
void BounceEnemiesOffBigEnemies();
// Player shots absorbed by big enemies.
void AbsorbBulletsOnBigEnemies();
// Enemy shots absorbed by big enemies.
void AbsorbEnemyBulletsOnBigEnemies();
// The ship against big enemies; sets the volume of the capture whirr.
void CollidePlayerWithBigEnemies();
