/*
 * Wraps the standard maths functions in degrees and keeps integer conversions within defined
 * behaviour.
 */
#include "platform/mathutil.h"

#include <climits>
#include <cmath>

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}

double SinDeg(double deg) { return std::sin(deg * kDegToRad); }
double CosDeg(double deg) { return std::cos(deg * kDegToRad); }
double ATan2Deg(double y, double x) { return std::atan2(y, x) / kDegToRad; }
double SquareRoot(double x) { return std::sqrt(x); }
double FloatRemainder(double x, double y) { return std::fmod(x, y); }

int TruncateToInt(double v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

// INT_MIN has no positive counterpart in an int, so it comes back unchanged and still negative.
int AbsInt(int v) { return v == INT_MIN ? INT_MIN : (v < 0 ? -v : v); }
double AbsDouble(double v) { return std::fabs(v); }
