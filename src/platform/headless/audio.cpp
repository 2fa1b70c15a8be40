#include "platform/headless/headless.h"

// Replaced by the timed headless audio device.
AudioDevice* CreateHeadlessAudio(TimeSource&) { return nullptr; }
