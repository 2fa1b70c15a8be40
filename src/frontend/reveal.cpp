#include "frontend/reveal.h"

int ActiveSwirls = 0;
float SwirlRayAngle = 0;

int ShowTitleReveal() { return 0; }
void SpawnSwirlBurst(int, int, int, int) {}
void UpdateSwirls() {}
