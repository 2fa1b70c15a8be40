#include "game/ship.h"
void ReadPlayerControls() {}
void MovePlayer() {}
void ApplyPlayerPhysics() {}
void ResetPlayer() {}
void FirePlayerBullet() {}
