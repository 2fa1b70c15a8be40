// The enemy ships of a wave: placing, radii, motion, fire and drawing.
#pragma once

// Adds count enemies of a kind (1 to 18) and stage (1 to 3) on the top wall,
// then sets every enemy's radius.
void SpawnEnemies(int count, int kind, int stage);
// Radius of every enemy from its picture cell; other cells keep theirs.
void SetEnemyRadii();
// Hit radius of an ImgAll cell (0 to 53), or -1 outside the table.
int EnemyRadiusOfCell(int cell);
// One frame of motion, aim and fire for every enemy; draws nothing.
void MoveEnemies();
// Draws every enemy, then sets the drawing rotation back to 0.
void DrawEnemies();
// Adds one enemy shot 10 pixels ahead of (x, y) along heading h. Silent.
void SpawnEnemyBullet(float x, float y, float h);
// Whole-degree heading (-90 to 270) of the velocity (vx, vy).
int HeadingOfVelocity(float x, float y, float vx, float vy);
