// Stand-ins for screens and game parts built elsewhere; each is replaced when
// the real one lands.
#include "audio/sound.h"
#include "core/globals.h"
#include "frontend/attract.h"
#include "frontend/scorepage.h"
#include "game/gameloop.h"
#include "game/waves.h"
#include "platform/input.h"
#include "render/gridtext.h"

// The show ends by sending the demo flight back to its start.
int RunAttractSequence() {
    DemoIndex = 0;
    return 0;
}

void ShowHighScorePage() {}

void ShowOptionsScreen() {}

// Until the game loop lands: a game that is over at once.
float MusicVolume = 0.5f;
int RunGame() {
    FlushKeyboard();
    GameOver = 1;
    return 0;
}

void DrawPromptTexts() {
    DrawGridText("press   or       to exit", 5, 12);
    DrawGridText("or press   or      to return", 2.5f, 13);
    DrawGridTextGreen("      y    right", 5, 12);
    DrawGridTextGreen("         n    left", 2.5f, 13);
}

int ReadPromptChoice() {
    int choice = 0;
    if (CountKeyPresses(89) || CountKeyPresses(KeyRight)) choice = 1;
    if (CountKeyPresses(78) || CountKeyPresses(KeyLeft) || CountKeyPresses(27)) choice = 2;
    return choice;
}
