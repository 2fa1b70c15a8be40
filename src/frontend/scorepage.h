// The score page: the last score, the high score, the personal best and the
// online table, with the name editor and the online sync.
#pragma once

void ShowHighScorePage();
