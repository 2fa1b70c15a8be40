// Line tables: vector pictures stored as coloured line segments. A table is
// copied into one of ten working arrays before it is drawn; line i occupies
// elements 8i to 8i+7: colour (ARGB), x1, y1, x2, y2, then red, green, blue
// (never read). Coordinates are pixels about the picture's centre.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/data.h"

// The working arrays and the variables that hold their line counts.
extern std::vector<int> TitleLines, RevealLines, ShapeLines, TitleShapeLines, CityLines, RingALines, RingBLines,
    CoreLines, BlastLines, LogoLines;
extern int TitleLineCount, VisibleLines, ShapeLineCount, TitleShapeLineCount, CityLineCount, RingALineCount,
    RingBLineCount, CoreLineCount, BlastLineCount, LogoLineCount;

// Drawing parameters, left as last set.
extern float ShapeScale, ShapeAngle, ShapeLineWidth;
extern float CityScale, CityRot, CityWidth;
extern float BlastScale, LogoAngle;

// Shared flicker state of the current-shape and city drawers.
extern int LineColourCounter, RandomLineColour;

// A line of exactly this colour is a flicker line.
constexpr int32_t kFlickerColour = static_cast<int32_t>(0xFFC8D2DCu);

// Reads the count into `count`, then 8 * count integers into the front of
// `lines`. Elements past them keep what was there before.
void LoadLineTable(const DataItem* table, std::vector<int>& lines, int& count);

// Start-up: creates the zero-filled arrays and loads the title logo, the
// city rings, the core, the blast and the BETA VERSION lettering.
void CreateLineTables();
