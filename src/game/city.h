// State of the city battle, shared with the extra-ship screen (the ring
// angles) and the life lost at the city.
#pragma once

extern float CityRingAAngle, CityRingBAngle;  // ring rotations, degrees, never reduced to a range
extern float CityRingASpeed, CityRingBSpeed;  // turn per arena frame: outer positive, inner negative
extern int GuardianDestroyed;                 // 1 once a shot has hit the core
extern int GuardianFireDelay;                 // arena frames before the guardian may fire
extern float SirenVolume;                     // the looping siren's volume, 0.05 up to 1

// Raises the siren by 0.005 up to 1 and sets its volume; returns 0.
int RaiseSirenVolume();

// The arena's set-up: lists emptied, ring angles and speeds by Level, the
// ship on the left facing the guardian, the face at 0.45.
void StartCityArena();
// One arena frame, presented; 0 when the arena is over, else 1.
int RunArenaFrame();
