// Sparks, glow dots, explosion streaks and big-explosion rays.
#pragma once

// Sparks (kind 0) drawn by the last UpdateBlips.
extern int BlipsDrawnCount;

// Kind 0: 100 sparks around (x, y); kind 1: 30 glow dots centred on it.
int SpawnBlips(int x, int y, int kind);
// Updates the streaks, then moves, draws and retires every spark and dot.
int UpdateBlips();
// Adds one explosion streak at (x, y) heading along angle.
int AddEnemyExplodeParticle(int angle, int x, int y);
// Draws, moves and retires every explosion streak.
int UpdateEnemyExplosion();
// Adds 50 white rays at (x, y).
int SpawnBigExplosion(int x, int y);
// Draws and moves every ray.
int UpdateBigExplosions();
