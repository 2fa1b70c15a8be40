// The recorded ship flight replayed behind the main menu, and its shots.
#pragma once
#include "platform/data.h"

// 1999 records of x, y, facing, fire flag and ship image frame.
extern const DataItem GhostMovementData[9995];

// Start-up: copies values 0 to 9980 of the flight into GhostMovement.
void LoadGhostMovement();
// One menu frame of the replayed ship at DemoIndex: sets the ship's place and
// facing, draws it, fires when the record says so, moves on one record and
// runs the demo shots.
void UpdateDemoShip();
// Moves and draws the ship's shots without hit tests; drops those that leave
// the field and keeps the four newest.
void UpdateDemoBullets();
