#include "platform/sdl/backends.h"

// Replaced by the SDL2_mixer device.
AudioDevice* CreateMixerAudio() { return nullptr; }
