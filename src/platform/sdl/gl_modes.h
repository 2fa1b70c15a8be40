// Full-screen mode choice (gl_modes.cpp).
#pragma once
#include <SDL.h>

// The display's mode for full screen at width x height; false when it offers
// none.
bool FindFullScreenMode(int width, int height, SDL_DisplayMode& best);
