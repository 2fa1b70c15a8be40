// The extra-ship screen of the attract show: FOR EXTRA SHIP flies in letter
// by letter above the ship and the city core in its rings; the ship turns,
// fires one shot across at the core, a white blast grows out of the core and
// three big explosions burst from it. 582 frames when no key breaks it off.
#pragma once

// First the ship's turn in degrees, then the shot's x.
extern float ExtraShipAnim;
// 1 once a flying letter has finished growing.
extern int LettersDone;

// Returns 0. Removes the explosion rays it added when it ends.
int ShowExtraShipScreen();

// A flying letter made of the lines first to last - 1 of CityLines: it turns
// about (plusx, plusy) and lies (minusx, minusy) from the lettering's centre.
// Starts at zoom 0 and angle 316.
void AddLetterGroup(int first, int last, int plusx, int plusy, int minusx, int minusy);

// Draws every flying letter once, then turns it by 4 degrees and grows it by
// 0.01 until its zoom reaches 1, which sets LettersDone.
void UpdateLetterGroups();
