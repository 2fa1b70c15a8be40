// "game": starts a game as the main menu does (menu music off, game music at
// 0.5, demo off, level 1, wave 1, score 0) and ends when the game is over.
#include "audio/sound.h"
#include "core/entities.h"
#include "core/globals.h"
#include "game/gameloop.h"
#include "platform/headless/scenes/scenes.h"
#include "platform/process.h"
#include "render/starfield.h"

namespace {
void Run() {
    // The stars the intro and the main menu leave: 40 falling, 50 rotating.
    CreateStars();
    CreateStars();
    CreateRotatingStars();
    Sound::Stop("musicmenu");
    Sound::ChannelVolume("musicgame", 0.5f);
    Sound::Play("musicgame");
    DemoMode = 0;
    Level = 1;
    Wave = 1;
    Score = 0;
    RunGame();
    EndProgram();
}

RegisterScene reg("game", Run);
}  // namespace
