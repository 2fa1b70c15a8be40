// Arithmetic helpers in degrees, as the game uses them everywhere.
#pragma once

double SinDeg(double deg);
double CosDeg(double deg);
// atan2 in degrees, -180 to 180.
double ATan2Deg(double y, double x);
double SquareRoot(double x);
// Remainder of x / y with the sign of x.
double FloatRemainder(double x, double y);
// Every float-to-int conversion truncates toward zero; out-of-range values
// saturate instead of being undefined.
int TruncateToInt(double v);
int AbsInt(int v);
double AbsDouble(double v);
