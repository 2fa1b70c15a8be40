// The guardian of each level: its introduction before the level's first
// wave, the battle in its city after the third, and the loss of a life there.
#pragma once

// Opens level n (1 to 9); returns 0.
int ShowGuardianIntro(int n);
// The city battle of level n; returns 0.
int RunCityBattle(int n);
// The life-lost sequence over the frozen arena; Lives one lower; returns 0.
int LoseLifeAtCity();
