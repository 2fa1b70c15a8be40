/*
 * Turns SDL events into the game's input state and supplies its clock and sleep. Pump, WaitEvent
 * and Rest differ only in how long they wait and how many events they take; each hands what it
 * gets to Handle, which writes to the shared Input() state. One joystick is open at a time, and
 * events from others are ignored.
 */
#include <SDL.h>

#include "platform/sdl/backends.h"

void SDLInput::Handle(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    InputState& in = Input();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;  // a held key is marked once, on its key-down
            const bool numLock = (SDL_GetModState() & KMOD_NUM) != 0;
            const int code = ScancodeToVirtualKey(e.key.keysym.scancode, e.key.keysym.sym, numLock);
            if (code) in.KeyEvent(code, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_JOYDEVICEADDED:
            // Here which is a device index, while the later joystick events carry an instance ID,
            // hence their comparison with the opened stick's ID.
            if (!joystick_ && e.jdevice.which == 0) joystick_ = SDL_JoystickOpen(0);
            in.joysticks = SDL_NumJoysticks();
            break;
        case SDL_JOYDEVICEREMOVED:
            if (joystick_ && SDL_JoystickInstanceID(static_cast<SDL_Joystick*>(joystick_)) == e.jdevice.which) {
                SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
                joystick_ = nullptr;
                in.joyAxisX = 0;
            }
            in.joysticks = SDL_NumJoysticks();
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (joystick_ && SDL_JoystickInstanceID(static_cast<SDL_Joystick*>(joystick_)) == e.jbutton.which)
                in.JoyButtonEvent(e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
            break;
        case SDL_JOYAXISMOTION:
            // Only the first axis counts: -32768 gives -1.0, 32767 just under 1.0.
            if (joystick_ && e.jaxis.axis == 0 &&
                SDL_JoystickInstanceID(static_cast<SDL_Joystick*>(joystick_)) == e.jaxis.which)
                in.joyAxisX = e.jaxis.value / 32768.0;
            break;
        default:
            break;  // a close request is not acted on
    }
}

void SDLInput::Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(&e);
}

void SDLInput::WaitEvent() {
    SDL_Event e;
    // At most one event is handled; on a timeout e holds nothing to handle.
    if (SDL_WaitEventTimeout(&e, 10)) Handle(&e);
}

void SDLInput::Rest() {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, 1)) Handle(&e);
}

// Counts from the system's start, not from SDL_Init: the random seed is
// taken from it.
int SDLTime::Now() { return SystemUptimeClock(); }
void SDLTime::Sleep(int ms) {
    // A negative count would turn into a huge unsigned delay.
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
}
