// The main menu: the program's main loop; returns when the player quits.
#pragma once

void RunMainMenu();
