#include "frontend/scoring.h"

int ShowScoringTable() { return 0; }
int ScoringRoundPoints(int, int) { return 0; }
