// "attract": the attract show once, over the menu music, as the main menu
// runs it when left alone; the run ends when the show does.
#include "audio/sound.h"
#include "frontend/attract.h"
#include "frontend/mainmenu.h"
#include "platform/headless/scenes/scenes.h"

namespace {
void Run() {
    Sound::Play("musicmenu");
    Sound::ChannelVolume("musicmenu", MenuMusicVolume);
    RunAttractSequence();
}

RegisterScene reg("attract", Run);
}  // namespace
