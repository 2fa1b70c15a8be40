/*
 * Keeps the state of keys and joypad buttons and answers the game's questions about it. The
 * device's Pump feeds events into the one InputState, and the query and flush functions pump
 * first, so they see the newest events. Held state can be read repeatedly, while a press count is
 * used up by reading it.
 */
#include "platform/input.h"

#include <cstring>

namespace {
InputState gInput;
struct NoInput : InputDevice {
    void Pump() override {}
    void WaitEvent() override {}
};
NoInput gNoInput;
// Never null, so calls through it need no check; SetInputDevice puts gNoInput back when given
// null. The device is not owned and must outlive its use.
InputDevice* gDevice = &gNoInput;

bool ValidKey(int code) { return code >= 1 && code <= 255; }
bool ValidButton(int button) { return button >= 0 && button < 16; }
}  // namespace

void InputState::KeyEvent(int code, bool isDown) {
    if (!ValidKey(code)) return;
    // Down, down, up, down counts as two presses, because the second down finds the key already
    // held.
    if (isDown && !down[code]) ++presses[code];
    down[code] = isDown ? 1 : 0;
}

void InputState::JoyButtonEvent(int button, bool isDown) {
    if (!ValidButton(button)) return;
    if (isDown && !joyDown[button]) ++joyPresses[button];
    joyDown[button] = isDown ? 1 : 0;
}

void InputState::Flush() {
    std::memset(down, 0, sizeof down);
    std::memset(presses, 0, sizeof presses);
    // A joypad button still held stays held: the pad reports its buttons as
    // they are, so a held button goes on acting after a flush.
    std::memset(joyPresses, 0, sizeof joyPresses);
}

InputState& Input() { return gInput; }
void SetInputDevice(InputDevice* device) { gDevice = device ? device : &gNoInput; }

int CountKeyPresses(int code) {
    gDevice->Pump();
    if (!ValidKey(code)) return 0;
    int n = gInput.presses[code];
    // Reading empties the count, so a second caller asking for the same key gets 0 until it is
    // pressed again.
    gInput.presses[code] = 0;
    return n;
}

int IsKeyDown(int code) {
    gDevice->Pump();
    return ValidKey(code) ? gInput.down[code] : 0;
}

void FlushKeyboard() {
    gDevice->Pump();
    gInput.Flush();
}

void WaitAnyKey() {
    // Earlier presses are dropped, so only a press after this point ends the wait.
    FlushKeyboard();
    for (;;) {
        gDevice->Pump();
        for (int code = 1; code <= 255; ++code) {
            if (gInput.presses[code] > 0) {
                // Only the lowest pressed code is used up; other keys pressed at the same time
                // keep their counts.
                gInput.presses[code] = 0;
                return;
            }
        }
        gDevice->WaitEvent();
    }
}

void RestBetweenPolls() { gDevice->Rest(); }

int CountJoysticks() {
    gDevice->Pump();
    return gInput.joysticks;
}

int IsJoyButtonDown(int button, int port) {
    gDevice->Pump();
    return port == 0 && ValidButton(button) ? gInput.joyDown[button] : 0;
}

int CountJoyButtonPresses(int button, int port) {
    gDevice->Pump();
    if (port != 0 || !ValidButton(button)) return 0;
    int n = gInput.joyPresses[button];
    gInput.joyPresses[button] = 0;
    return n;
}

double JoyAxisX(int port) {
    gDevice->Pump();
    return port == 0 ? gInput.joyAxisX : 0;
}
