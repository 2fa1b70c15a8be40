// The scoring table: the SCORING title zooms in, then nine rounds of 100
// frames show each level's two enemy kinds at their three stages with the
// points a hit earns.
#pragma once

// 934 frames when no key breaks it off; returns 0.
int ShowScoringTable();

// Points of a hit on an enemy of stage s (1 to 3) in round n (1 to 9).
int ScoringRoundPoints(int round, int stage);
