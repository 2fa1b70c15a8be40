// The scoring table: the SCORING title zooms in, then nine rounds of 100
// frames show each level's two enemy kinds at their three stages with the
// points a hit earns in that level (the game's own scoring rule).
#pragma once

// 934 frames when no key breaks it off; returns 0.
int ShowScoringTable();
