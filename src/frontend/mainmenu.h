// The main menu: the program's main loop. Over a self-running demo scene it
// offers the score page, the options, the instructions, a game, two display
// switches for the next game and the quit prompt; left alone it runs the
// attract sequence on every third expiry of its timer.
#pragma once

extern int MenuTimer;          // 250 at entry and after a game; one less per menu frame
extern int MenuIdleCount;      // expiries of MenuTimer since entry, the last game or attract sequence
extern float MenuMusicVolume;  // the volume of "musicmenu", 0.5

// Returns when the player has confirmed the quit prompt (GameOver 3).
void RunMainMenu();

// The menu's by-line and web address (blue font, rows 17 and 18).
extern const char* const kMenuByLine;
extern const char* const kMenuWebAddress;
