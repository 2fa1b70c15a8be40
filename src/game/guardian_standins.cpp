// Stand-ins until the guardian's sequences exist: each returns at once.
#include "game/guardian.h"

int ShowGuardianIntro(int) { return 0; }
int RunCityBattle(int) { return 0; }
int LoseLifeAtCity() { return 0; }
