// The options screen (Tab in the main menu): F1 the screen mode for the next
// start, F2 the five control keys, F3 the joypad on or off, F4 the joypad's
// thrust and fire buttons swapped; Escape returns. The values change in memory
// and are saved with the settings at the shutdown.
#pragma once
#include <string>

// The two status lines: the last change and a note, kept for the run.
extern std::string LastChange, LastChangeNote;

void ShowOptionsScreen();
// Asks for turn left, turn right, thrust, fire and hold in turn, one still
// frame each, and binds each to the listed key pressed next. No cancel: Escape
// binds like any other key.
void RedefineKeys();
