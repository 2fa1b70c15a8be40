// Keyboard and joypad, as Windows virtual-key codes 1 to 255 and joypad port 0.
// Every query and flush first handles the pending window events.
#pragma once
#include <cstdint>

int CountKeyPresses(int code);
int IsKeyDown(int code);
void FlushKeyboard();
// Flushes, then waits until some key is pressed.
void WaitAnyKey();
// For loops that poll the keys without presenting frames: the real backend
// rests about a millisecond unless an event is pending, so that the loop
// does not keep a core busy; the headless backend goes straight on.
void RestBetweenPolls();

int CountJoysticks();
int IsJoyButtonDown(int button, int port = 0);
int CountJoyButtonPresses(int button, int port = 0);
double JoyAxisX(int port = 0);

// Key and button state, fed by the backends' events.
struct InputState {
    uint8_t down[256] = {};
    int presses[256] = {};
    uint8_t joyDown[16] = {};
    int joyPresses[16] = {};
    double joyAxisX = 0;
    int joysticks = 0;

    // A press counts once, on the change from up to down (no auto-repeat).
    void KeyEvent(int code, bool isDown);
    void JoyButtonEvent(int button, bool isDown);
    // Forgets the keys' presses and held state and the joypad's presses; a
    // joypad button held down stays down.
    void Flush();
};
InputState& Input();

struct InputDevice {
    virtual ~InputDevice() = default;
    // Handles pending events, feeding Input().
    virtual void Pump() = 0;
    // Blocks until at least one more event may have arrived.
    virtual void WaitEvent() = 0;
    // Waits briefly for an event when none is pending; nothing by default.
    virtual void Rest() {}
};
void SetInputDevice(InputDevice* device);
