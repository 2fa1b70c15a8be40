// The guardian of each level: its introduction before the level's first
// wave, the battle in its city after the third, and the loss of a life there.
#pragma once

#include "platform/data.h"

// Opens level n (1 to 9): the guardian speaks over its city, then the city
// shrinks away behind the face; returns 0.
int ShowGuardianIntro(int n);
// The city battle of level n: slide, zoom and arena; returns 0.
int RunCityBattle(int n);
// The life-lost sequence over the frozen arena; Lives one lower; returns 0.
int LoseLifeAtCity();

// The face and city tables of level n (1 to 9; other values are held to that range).
const DataItem* GuardianFaceTable(int n);
const DataItem* CityTable(int n);
