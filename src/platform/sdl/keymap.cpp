/*
 * Turns an SDL key press into one Windows-style virtual-key number, without keeping any state. The
 * tests run in order and the first match wins: the character on the key, then the key's position,
 * then a table of single keys. Num Lock matters only to the keypad's digits and period.
 */
#include <SDL.h>

#include "platform/sdl/backends.h"

int ScancodeToVirtualKey(int scancode, int keycode, bool numLock) {
    // Letters and digits follow the layout, as the character on the key.
    if (keycode >= SDLK_a && keycode <= SDLK_z) return 'A' + (keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9) return '0' + (keycode - SDLK_0);
    const auto sc = static_cast<SDL_Scancode>(scancode);
    // Reached when the layout puts neither a to z nor a digit on the key, as with a Cyrillic
    // layout: the position then stands in, so the key at SDL_SCANCODE_A still gives 65.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
    // SDL numbers the digit row 1 to 9 and then 0, so 0 lies outside the range above.
    if (sc == SDL_SCANCODE_0) return '0';
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 112 + (sc - SDL_SCANCODE_F1);
    // The keypad's digit keys give the cursor block's codes with Num Lock off.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
        // Indexed from keypad 1: keypad 7 is index 6, giving 36 as Home does, or 103 with Num Lock
        // on. The order must stay that of the scancodes.
        static const int kNav[9] = {35, 40, 34, 37, 12, 39, 36, 38, 33};
        return numLock ? 97 + (sc - SDL_SCANCODE_KP_1) : kNav[sc - SDL_SCANCODE_KP_1];
    }
    switch (sc) {
        // KP_0 follows KP_9 in SDL's numbering, so it misses the range test above; with Num Lock
        // off it gives Insert's code.
        case SDL_SCANCODE_KP_0: return numLock ? 96 : 45;
        case SDL_SCANCODE_KP_PERIOD: return numLock ? 110 : 46;
        case SDL_SCANCODE_BACKSPACE: return 8;
        case SDL_SCANCODE_TAB: return 9;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_RETURN2:
        case SDL_SCANCODE_KP_ENTER: return 13;
        case SDL_SCANCODE_PAUSE: return 19;
        case SDL_SCANCODE_CAPSLOCK: return 20;
        case SDL_SCANCODE_ESCAPE: return 27;
        case SDL_SCANCODE_SPACE: return 32;
        case SDL_SCANCODE_PAGEUP: return 33;
        case SDL_SCANCODE_PAGEDOWN: return 34;
        case SDL_SCANCODE_END: return 35;
        case SDL_SCANCODE_HOME: return 36;
        case SDL_SCANCODE_LEFT: return 37;
        case SDL_SCANCODE_UP: return 38;
        case SDL_SCANCODE_RIGHT: return 39;
        case SDL_SCANCODE_DOWN: return 40;
        case SDL_SCANCODE_PRINTSCREEN: return 44;
        case SDL_SCANCODE_INSERT: return 45;
        case SDL_SCANCODE_DELETE: return 46;
        case SDL_SCANCODE_HELP: return 47;
        case SDL_SCANCODE_LGUI: return 91;
        case SDL_SCANCODE_RGUI: return 92;
        case SDL_SCANCODE_APPLICATION: return 93;
        case SDL_SCANCODE_KP_MULTIPLY: return 106;
        case SDL_SCANCODE_KP_PLUS: return 107;
        case SDL_SCANCODE_KP_MINUS: return 109;
        case SDL_SCANCODE_KP_DIVIDE: return 111;
        case SDL_SCANCODE_NUMLOCKCLEAR: return 144;
        case SDL_SCANCODE_SCROLLLOCK: return 145;
        // Left and right modifiers keep separate codes; the side-neutral 16 to 18 are never
        // returned.
        case SDL_SCANCODE_LSHIFT: return 160;
        case SDL_SCANCODE_RSHIFT: return 161;
        case SDL_SCANCODE_LCTRL: return 162;
        case SDL_SCANCODE_RCTRL: return 163;
        case SDL_SCANCODE_LALT: return 164;
        case SDL_SCANCODE_RALT: return 165;
        // Punctuation goes by position, whatever the layout prints there, unless that is a letter
        // or digit caught earlier.
        case SDL_SCANCODE_SEMICOLON: return 186;
        case SDL_SCANCODE_EQUALS: return 187;
        case SDL_SCANCODE_COMMA: return 188;
        case SDL_SCANCODE_MINUS: return 189;
        case SDL_SCANCODE_PERIOD: return 190;
        case SDL_SCANCODE_SLASH: return 191;
        case SDL_SCANCODE_GRAVE: return 192;
        case SDL_SCANCODE_LEFTBRACKET: return 219;
        case SDL_SCANCODE_BACKSLASH: return 220;
        case SDL_SCANCODE_RIGHTBRACKET: return 221;
        case SDL_SCANCODE_APOSTROPHE: return 222;
        case SDL_SCANCODE_NONUSBACKSLASH: return 226;
        // 0 means no code, as for F13.
        default: return 0;
    }
}
