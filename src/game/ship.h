// The player's ship: controls, motion, wall bounces and its fire.
#pragma once

// Reads the keyboard or joypad once per frame: turns, thrust, pause, fire,
// then bounces the ship off the walls.
void ReadPlayerControls();
// Moves the ship by its velocity.
void MovePlayer();
// Speed limit and friction, facing, thrust index and turn damping.
void ApplyPlayerPhysics();
// The ship back at (512, 640), facing up, at rest, with the motion constants.
void ResetPlayer();
// Adds one shot 10 pixels ahead of the ship along its exact facing.
void FirePlayerBullet();
