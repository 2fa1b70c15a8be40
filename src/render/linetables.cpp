/*
 * Owns the working line arrays, their counts and the drawing parameters that the drawers read.
 * CreateLineTables must run first, because LoadLineTable writes into an array by index and never
 * enlarges it. The shape, city, screen title and reveal arrays are only zero-filled at start-up,
 * with their counts left as they were.
 */
#include "render/linetables.h"

#include "core/globals.h"
#include "line_tables.h"

std::vector<int> TitleLines, RevealLines, ShapeLines, TitleShapeLines, CityLines, RingALines, RingBLines, CoreLines,
    BlastLines, LogoLines;
int TitleLineCount = 0, VisibleLines = 0, ShapeLineCount = 0, TitleShapeLineCount = 0, CityLineCount = 0,
    RingALineCount = 0, RingBLineCount = 0, CoreLineCount = 0, BlastLineCount = 0, LogoLineCount = 0;

// At scale 0 both ends of a line fall on the centre, and TPoly::Line drops lines of length 0, so
// nothing shows until a scale is set.
float ShapeScale = 0, ShapeAngle = 0, ShapeLineWidth = 0;
float CityScale = 0, CityRot = 0, CityWidth = 0;
float BlastScale = 0, LogoAngle = 0;

// A random colour of 0 has alpha 0, so flicker lines drawn in it stay invisible until the counter
// first passes its threshold.
int LineColourCounter = 0, RandomLineColour = 0;

void LoadLineTable(const DataItem* table, std::vector<int>& lines, int& count) {
    // The read position is a global, so loading a table abandons any other read in progress.
    DataPointer = table;
    count = ReadDataInt();
    for (int k = 0; k < 8 * count; ++k) lines[static_cast<size_t>(k)] = ReadDataInt();
}

void CreateLineTables() {
    // The size limits the table: 1000 elements hold 125 lines, 500 hold 62, 3072 hold 384 and 8192
    // hold 1024.
    TitleLines.assign(1000, 0);
    RevealLines.assign(1000, 0);
    ShapeLines.assign(3072, 0);
    TitleShapeLines.assign(3072, 0);
    CityLines.assign(8192, 0);
    RingALines.assign(500, 0);
    RingBLines.assign(500, 0);
    CoreLines.assign(500, 0);
    BlastLines.assign(500, 0);
    LoadLineTable(TitleLinesData, TitleLines, TitleLineCount);
    LoadLineTable(RingAData, RingALines, RingALineCount);
    LoadLineTable(RingBData, RingBLines, RingBLineCount);
    LoadLineTable(CoreData, CoreLines, CoreLineCount);
    LoadLineTable(BlastData, BlastLines, BlastLineCount);
    LogoLines.assign(500, 0);
    LoadLineTable(LogoData, LogoLines, LogoLineCount);
}

namespace {
VARNOL_TRACE(LineColourCounter);
VARNOL_TRACE(RandomLineColour);
VARNOL_TRACE(ShapeScale);
VARNOL_TRACE(ShapeAngle);
VARNOL_TRACE(ShapeLineWidth);
VARNOL_TRACE(CityScale);
VARNOL_TRACE(CityRot);
VARNOL_TRACE(CityWidth);
VARNOL_TRACE(BlastScale);
VARNOL_TRACE(LogoAngle);
VARNOL_TRACE(VisibleLines);
VARNOL_TRACE(ShapeLineCount);
VARNOL_TRACE(CityLineCount);
VARNOL_TRACE(TitleLineCount);
VARNOL_TRACE(RingALineCount);
VARNOL_TRACE(RingBLineCount);
VARNOL_TRACE(CoreLineCount);
VARNOL_TRACE(BlastLineCount);
VARNOL_TRACE(LogoLineCount);
}  // namespace
