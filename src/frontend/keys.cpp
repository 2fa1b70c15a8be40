/*
 * Looks keys up in one table of codes and names, read in sequence through the shared DataPointer.
 * Each lookup sets that pointer back to the first row, so it must not run in the middle of another
 * read through DataPointer. The polls share ScanTable and differ in their test: presses since the
 * last query, or a key held down now.
 */
#include "frontend/keys.h"

#include "audio/sound.h"
#include "core/globals.h"
#include "platform/input.h"
#include "platform/timing.h"
#include "render/gridtext.h"

// A row is two data items, which the readers must take in pairs.
#define KEY(code, name) DataInt(code), DataString(name)

const DataItem KeyNameTable[] = {
    KEY(8, "Backspace"), KEY(9, "Tab"), KEY(13, "Return"), KEY(19, "Pause"), KEY(20, "Caps Lock"),
    KEY(27, "Escape"), KEY(32, "Space"), KEY(33, "Page Up"), KEY(34, "Page Down"), KEY(35, "End"),
    KEY(36, "Home"), KEY(37, "Cursor (Left)"), KEY(38, "Cursor (Up)"), KEY(39, "Cursor (Right)"),
    KEY(40, "Cursor (Down)"), KEY(45, "Insert"), KEY(46, "Delete"), KEY(47, "Help"),
    KEY(48, "0"), KEY(49, "1"), KEY(50, "2"), KEY(51, "3"), KEY(52, "4"),
    KEY(53, "5"), KEY(54, "6"), KEY(55, "7"), KEY(56, "8"), KEY(57, "9"),
    KEY(65, "A"), KEY(66, "B"), KEY(67, "C"), KEY(68, "D"), KEY(69, "E"), KEY(70, "F"), KEY(71, "G"),
    KEY(72, "H"), KEY(73, "I"), KEY(74, "J"), KEY(75, "K"), KEY(76, "L"), KEY(77, "M"), KEY(78, "N"),
    KEY(79, "O"), KEY(80, "P"), KEY(81, "Q"), KEY(82, "R"), KEY(83, "S"), KEY(84, "T"), KEY(85, "U"),
    KEY(86, "V"), KEY(87, "W"), KEY(88, "X"), KEY(89, "Y"), KEY(90, "Z"),
    KEY(91, "Sys key (Left)"), KEY(92, "Sys key (Right)"),
    KEY(96, "Numpad 0"), KEY(97, "Numpad 1"), KEY(98, "Numpad 2"), KEY(99, "Numpad 3"), KEY(100, "Numpad 4"),
    KEY(101, "Numpad 5"), KEY(102, "Numpad 6"), KEY(103, "Numpad 7"), KEY(104, "Numpad 8"), KEY(105, "Numpad 9"),
    KEY(106, "Numpad *"), KEY(107, "Numpad +"), KEY(109, "Numpad -"), KEY(110, "Numpad ."), KEY(111, "Numpad /"),
    KEY(112, "F1"), KEY(113, "F2"), KEY(114, "F3"), KEY(115, "F4"), KEY(116, "F5"), KEY(117, "F6"),
    KEY(118, "F7"), KEY(119, "F8"), KEY(120, "F9"), KEY(121, "F10"), KEY(122, "F11"), KEY(123, "F12"),
    KEY(144, "Num Lock"), KEY(145, "Scroll Lock"),
    KEY(160, "Shift (Left)"), KEY(161, "Shift (Right)"), KEY(162, "Control (Left)"), KEY(163, "Control (Right)"),
    KEY(164, "Alt key (Left)"), KEY(165, "Alt key (Right)"),
    KEY(192, "Tilde"), KEY(189, "Minus"), KEY(187, "Equals"), KEY(219, "Bracket (Open)"),
    KEY(221, "Bracket (Close)"), KEY(226, "Backslash"), KEY(186, "Semi-colon"), KEY(222, "Quote"),
    KEY(188, "Comma"), KEY(190, "Period"), KEY(191, "Slash"),
    KEY(kKeyTableEnd, "n/a"),
};

#undef KEY

// Two items a row with the end row counted in: 2 * 103 = 206. A row added without raising
// kKeyNameRows stops the build.
static_assert(sizeof KeyNameTable / sizeof KeyNameTable[0] == 2 * (kKeyNameRows + 1));

namespace {
// One pass over the rows, end row included; the first code for which
// `found` is true, else 0.
template <typename Test>
int ScanTable(Test found) {
    DataPointer = KeyNameTable;
    for (;;) {
        const int code = ReadDataInt();
        // The name is not needed, but it must be read to bring the pointer to the next code.
        ReadDataString();
        // The end row is tested too before the scan gives up, so 255 can come back as a find; the
        // range check in PollAnyKey keeps it from counting as a key.
        if (found(code)) return code;
        if (code == kKeyTableEnd) return 0;
    }
}
}  // namespace

std::string KeyName(int code) {
    DataPointer = KeyNameTable;
    for (;;) {
        const int rowCode = ReadDataInt();
        std::string name = ReadDataString();
        // An unknown code runs on to the end row and gets that row's own name.
        if (rowCode == code || rowCode == kKeyTableEnd) return name;
    }
}

void PollAnyKey() {
    AnyKeyHit = 0;
    LastKey = ScanTable([](int code) { return CountKeyPresses(code) > 0; });
    if (LastKey >= 1 && LastKey <= 254) {
        AnyKeyHit = 1;
        // Not cleared when no key is found, so a caller that starts a new screen resets it first,
        // as the menu does before the score page.
        AttractAborted = 1;
    }
}

void WaitForMappedKey() {
    LastKey = 0;
    SleepMillis(100);
    // Flushed after the pause, so that presses made during it are dropped as well.
    FlushKeyboard();
    for (;;) {
        LastKey = ScanTable([](int code) { return IsKeyDown(code) != 0; });
        if (LastKey > 0) break;
        RestBetweenPolls();
    }
    Sound::Play("DingSnd");
}

void DrawKeyBinding(const std::string& label, int code, int column, int row, int flag) {
    const std::string name = KeyName(code);
    DrawGridText(label, static_cast<float>(column), static_cast<float>(row));
    // Label and name share a row: a label at column 2 puts the name at 14.
    if (flag == 0) DrawGridText(name, static_cast<float>(column + 12), static_cast<float>(row));
}
