/*
 * Steps one shared state once per number drawn, so the same seed and the same order of calls give
 * the same numbers.
 */
#include "platform/random.h"

#include <algorithm>

namespace {
constexpr int64_t kModulus = 2147483647;  // 2^31 - 1
constexpr int64_t kMultiplier = 48271;
int64_t gState = 1;

int64_t Next() {
    // The product stays below about 1.04e14, so 64 bits hold it.
    gState = (gState * kMultiplier) % kModulus;
    return gState;
}
// [0, 1): the state runs over 1 .. m-1.
double Unit() { return static_cast<double>(Next() - 1) / static_cast<double>(kModulus - 1); }
}  // namespace

void SeedRandom(int seed) {
    int64_t s = static_cast<int64_t>(seed) % kModulus;
    // Seed -1 becomes 2147483646.
    if (s < 0) s += kModulus;
    gState = s == 0 ? 1 : s;  // 0 would keep the generator at 0 for ever
}

int RandomInt(int a, int b) {
    int64_t lo = std::min(a, b), hi = std::max(a, b);
    // For 1 to 6 a Unit of 0.5 gives 1 + 3 = 4.
    int64_t v = lo + static_cast<int64_t>(Unit() * static_cast<double>(hi - lo + 1));
    return static_cast<int>(std::min(v, hi));
}

double RandomDouble(double a, double b) { return a + (b - a) * Unit(); }

int32_t RandomState() { return static_cast<int32_t>(gState); }
