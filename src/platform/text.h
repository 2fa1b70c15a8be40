// String helpers. Strings are byte strings: one character per byte (the low
// 8 bits of each character), Latin-1 for the codes from 128 up.
#pragma once
#include <string>

std::string IntToString(int v);
// "%#.9g", as the game prints floating values.
std::string FloatToString(double v);
// A to Z and the Latin-1 capitals 192 to 222 (except 215) to lower case.
std::string LowerCase(const std::string& s);
// 1-based position; parts outside the text are dropped.
std::string SubstringAt(const std::string& s, int position, int length);
// The last n characters, padded on the left with blanks.
std::string RightAlignText(const std::string& s, int n);
std::string ReplaceAll(const std::string& s, const std::string& find, const std::string& with);
// 0 when equal, otherwise negative or positive.
int CompareStrings(const std::string& a, const std::string& b);
// File name without folder (either slash) and extension.
std::string StripDirAndExt(const std::string& path);
// The local date as "%d %b %Y" with English month names, whatever the locale.
std::string FormatCurrentDate();
std::string FormatDate(int day, int month, int year);
