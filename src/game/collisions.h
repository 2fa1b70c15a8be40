// The ship lost to an enemy or an enemy shot, and the restart of the wave.
#pragma once

// Enemies touching the ship.
void CheckEnemyRamsPlayer();
// Enemy shots reaching the ship.
void CheckEnemyBulletHitsPlayer();
// After a lost life that leaves lives: everything back to the top, shots and
// sparks gone, the ship reset, the bonus full, the keyboard flushed.
void RestartWave();
