// Temporary: the key poll until the key-name table lands on this branch.
#include "core/globals.h"
#include "frontend/keys.h"
#include "platform/input.h"

// Takes the first code in list order that has a press, not the first key struck: with 9 and 32
// both pressed, LastKey becomes 9 and the press of 32 is not asked for.
void PollAnyKey() {
    // Same codes in the same order as KeyNameTable, so a change to one list belongs in the other
    // too.
    static const int kCodes[] = {8,   9,   13,  19,  20,  27,  32,  33,  34,  35,  36,  37,  38,  39,  40,  45,
                                 46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  65,  66,  67,  68,
                                 69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,
                                 85,  86,  87,  88,  89,  90,  91,  92,  96,  97,  98,  99,  100, 101, 102, 103,
                                 104, 105, 106, 107, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120,
                                 121, 122, 123, 144, 145, 160, 161, 162, 163, 164, 165, 192, 189, 187, 219, 221,
                                 226, 186, 222, 188, 190, 191, 255};
    AnyKeyHit = 0;
    LastKey = 0;
    for (int code : kCodes) {
        if (CountKeyPresses(code)) {
            LastKey = code;
            break;
        }
    }
    // The closing 255 can end up in LastKey but sets neither flag.
    if (LastKey >= 1 && LastKey <= 254) {
        AnyKeyHit = 1;
        AttractAborted = 1;
    }
}
