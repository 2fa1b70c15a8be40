// Full screen: which of the display's modes the game asks for.
#include "platform/sdl/gl_modes.h"

#include <cstdlib>
#include <initializer_list>

// First of 32, 24 and 16 bits per pixel offering 1024 x 768, and in it the
// refresh rate nearest 60 Hz (the first listed on a tie).
bool FindFullScreenMode(int width, int height, SDL_DisplayMode& best) {
    const int n = SDL_GetNumDisplayModes(0);
    for (int bpp : {32, 24, 16}) {
        bool found = false;
        int bestDiff = 1 << 30;
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
            int modeBpp = static_cast<int>(SDL_BITSPERPIXEL(m.format));
            if (modeBpp == 24 && SDL_BYTESPERPIXEL(m.format) == 4) modeBpp = 32;  // XRGB8888
            if (m.w != width || m.h != height || modeBpp != bpp) continue;
            const int diff = std::abs(m.refresh_rate - 60);
            if (diff < bestDiff) {
                bestDiff = diff;
                best = m;
                found = true;
            }
        }
        if (found) return true;
    }
    return false;
}
