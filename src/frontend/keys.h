// The keys the front end knows. Outside a running game only a key of this
// table counts as "any key", only such a key can be bound to a control, and a
// bound key is shown by its name here. Every scan walks the table from its
// first row and takes the first row that fits, so the row order matters.
#pragma once
#include <string>

#include "platform/data.h"

// Rows of a Windows virtual-key code (int item) and its display name (string
// item), read through DataPointer; 102 key rows, then the end row 255 "n/a"
// at which every scan stops.
extern const DataItem KeyNameTable[];
constexpr int kKeyNameRows = 102;
constexpr int kKeyTableEnd = 255;

// Once per frame, after presenting: asks each listed key in table order for a
// press and stops at the first that has one, so only that key's presses are
// used up. Sets LastKey (0 for none), AnyKeyHit, and AttractAborted on a find.
void PollAnyKey();

// Waits, without presenting, until a listed key is held; the answer is left
// in LastKey. A key still held from before counts only once pressed again.
void WaitForMappedKey();

// The label in the red font at (column, row) and, when flag is 0, the key's
// name twelve columns further right ("n/a" for a code the table lacks).
void DrawKeyBinding(const std::string& label, int code, int column, int row, int flag);

// The display name of a key code, "n/a" when the table does not hold it.
std::string KeyName(int code);
