// The one random generator of the game: Park-Miller minimal standard,
// multiplier 48271, modulus 2^31 - 1.
#pragma once
#include <cstdint>

void SeedRandom(int seed);
// Uniform integer between a and b, both included (either order).
int RandomInt(int a, int b);
// Uniform in [a, b).
double RandomDouble(double a, double b);
// The generator's raw state, for tests and the trace.
int32_t RandomState();
