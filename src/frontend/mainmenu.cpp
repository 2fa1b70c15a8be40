#include "frontend/mainmenu.h"

#include "audio/sound.h"
#include "core/entities.h"
#include "core/globals.h"
#include "frontend/attract.h"
#include "frontend/demo.h"
#include "frontend/keys.h"
#include "frontend/options.h"
#include "frontend/scorepage.h"
#include "game/bigenemies.h"
#include "game/bullets.h"
#include "game/enemies.h"
#include "game/gameloop.h"
#include "game/waves.h"
#include "line_tables.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "render/drawers.h"
#include "render/gridtext.h"
#include "render/linetables.h"
#include "render/starfield.h"

int MenuTimer = 0;
int MenuIdleCount = 0;
float MenuMusicVolume = 0.5f;

const char* const kMenuByLine = "(c) 2026 team varnol";
const char* const kMenuWebAddress = "varnol.example";

namespace {
VARNOL_TRACE(MenuTimer);
VARNOL_TRACE(MenuIdleCount);
VARNOL_TRACE(MenuMusicVolume);
VARNOL_TRACE(UpdateMessage);
VARNOL_TRACE(TitleShapeLineCount);

int gFlash = 0;  // the update note's flash counter; never reset after entry

// The enemies of the demo scene, at entry and after every game.
void SpawnDemoEnemies() {
    SpawnEnemies(2, 5, 2);
    SpawnEnemies(2, 7, 3);
    SpawnEnemies(1, 10, 2);
    SpawnEnemies(1, 16, 3);
}

// Big enemies of kinds 0, 1, 2 and 0; each y is drawn before its x.
void SpawnBigEnemyAt(int xLow, int xHigh, int yLow, int yHigh, int kind) {
    const int y = RandomInt(yLow, yHigh);
    const int x = RandomInt(xLow, xHigh);
    SpawnBigEnemy(static_cast<float>(x), static_cast<float>(y), kind);
}

void BuildDemoSceneAtEntry() {
    ClearGameLists();
    SpawnBigEnemyAt(60, 200, 60, 200, 0);
    SpawnBigEnemyAt(250, 400, 60, 200, 1);
    SpawnBigEnemyAt(450, 700, 60, 200, 2);
    SpawnBigEnemyAt(750, 970, 60, 200, 0);
    SpawnDemoEnemies();
}

void DrawVersion() { DrawGridTextBlue("v" + VersionString, 30.5f, -0.5f); }

void DrawByLine() {
    DrawGridTextBlue(kMenuByLine, 7.5f, 17);
    DrawGridTextBlue(kMenuWebAddress, 10, 18);
}

// The enemies, big enemies and enemy shots of the demo scene, one frame.
void UpdateDemoEnemies() {
    UpdateBigEnemies();
    DrawEnemies();
    BounceEnemiesOffBigEnemies();
    UpdateEnemyBullets();
    AbsorbEnemyBulletsOnBigEnemies();
}

// The note of a newer version: 31 frames of every 60, a ding once a second.
void FlashUpdateNote() {
    gFlash = (gFlash + 1) % 60;
    SetColor(0, 255, 255);
    if (gFlash <= 30) DrawGridTextGreen(UpdateMessage, 1.5f, 1);
    if (gFlash == 0 && UpdateMessage != " ") Sound::Play("DingSnd");
    SetColor(255, 255, 255);
}

void DrawMenuLines() {
    DrawGridText("'     ' to start", 8, 10);
    DrawGridText("'  ' for instr. ", 8, 11);
    DrawGridText("'   ' for options", 8, 12);
    DrawGridText("'   ' for scores", 8, 13);
    DrawGridTextCyan(" enter", 8, 10);
    DrawGridTextCyan(" f1", 8, 11);
    DrawGridTextCyan(" tab", 8, 12);
    DrawGridTextCyan(" spc", 8, 13);
}

void ShowInstructions() {
    FlushKeyboard();
    LoadLineTable(InstructionsTitleData, TitleShapeLines, TitleShapeLineCount);
    for (;;) {
        Cls();
        UpdateStarfield();
        DrawPlayfieldBorder();
        DrawScreenTitle();
        DrawGridText("fight off the aliens and liberate", 0, 4);
        DrawGridText("the eight alien cities before you", 0, 5);
        DrawGridText("can reach your own homeplanet.", 0, 6);
        DrawGridText("after every three attackwaves", 0, 8);
        DrawGridText("you will reach the city. shoot", 0, 9);
        DrawGridText("the alien to gain an extra ship.", 0, 10);
        DrawGridTextCyan("good luck!", 0, 12);
        DrawGridTextGreen("coding:", 0, 14);
        SetColor(255, 255, 0);
        DrawGridText("(c) 2026 team varnol", 0, 15);
        DrawGridTextNarrow("2026 - programmed by team varnol", 0, 16);
        DrawGridText("music: team varnol", 0, 17);
        DrawGridTextMedium("visit varnol.example for more games!", 0, 18);
        SetColor(255, 255, 255);
        PresentFrame(-1);
        PollAnyKey();
        if (CountKeyPresses(27) || (LastKey >= 1 && LastKey <= 254)) break;
    }
    FlushKeyboard();
}

// The live demo scene behind the menu and its quit prompt: stars, border,
// enemies, title and version.
void DrawDemoBackdrop() {
    Cls();
    UpdateStarfield();
    DrawPlayfieldBorder();
    MoveEnemies();
    DrawTitleLogo(0);
    DrawVersion();
    UpdateDemoEnemies();
}

// The quit prompt over the live demo scene; the ship, its shots, the menu
// lines and the timer stand still meanwhile.
void RunQuitPrompt() {
    FlushKeyboard();
    for (;;) {
        DrawDemoBackdrop();
        DrawByLine();
        DrawGridTextCyan("exit to windows?", 9, 10);
        DrawPromptTexts();
        FlashUpdateNote();
        PresentFrame(-1);
        const int choice = ReadPromptChoice();
        if (choice == 0) continue;
        if (choice == 1) GameOver = 3;
        FlushKeyboard();
        return;
    }
}

void PlayGame() {
    Sound::Stop("musicmenu");
    Sound::Play("musicgame");
    Sound::ChannelVolume("musicgame", MusicVolume);
    ClearGameLists();
    DemoMode = 0;
    Level = 1;
    Wave = 1;
    Score = 0;
    RunGame();
    ShowLevel = 0;
    DemoIndex = 0;
    DemoMode = 1;
    ShowFps = 0;
    ClearGameLists();
    Sound::Stop("musicgame");
    Sound::Play("musicmenu");
    Sound::ChannelVolume("musicmenu", MenuMusicVolume);
    // The demo anew, its big enemies along the top; Level and Wave stay as
    // the game left them, so the demo enemies take that level's pace.
    for (int kind : {0, 1, 2, 0}) SpawnBigEnemyAt(60, 970, 60, 75, kind);
    SpawnDemoEnemies();
    MenuTimer = 250;
    MenuIdleCount = 0;
}

bool StartPressed() {
    if (CountKeyPresses(13)) return true;
    if (JoyEnabled == 1 && IsJoyButtonDown(JoyFireButton, 0)) return true;
    return JoyEnabled == 1 && IsJoyButtonDown(JoyThrustButton, 0);
}

void ReadMenuKeys() {
    if (CountKeyPresses(32)) {
        AttractAborted = 0;
        ShowHighScorePage();
    }
    if (CountKeyPresses(9)) ShowOptionsScreen();
    if (IsKeyDown(162) && IsKeyDown(76) && ShowLevel == 0) {
        ShowLevel = 1;
        Sound::Play("DingSnd");
    }
    if (CountKeyPresses(112)) ShowInstructions();
    if (CountKeyPresses(70) && ShowFps == 0) {
        ShowFps = 1;
        Sound::Play("EnemyShootSnd");
    }
    if (StartPressed()) PlayGame();
}

void CountDownToAttract() {
    MenuTimer -= 1;
    if (MenuTimer >= 0) return;
    MenuTimer = 250;
    // The ship stands where the flight goes on, for the screens that follow.
    PlayerX = GhostMovement[static_cast<size_t>(DemoIndex)];
    PlayerY = GhostMovement[static_cast<size_t>(DemoIndex) + 1];
    MenuIdleCount += 1;
    if (MenuIdleCount == 3) {
        RunAttractSequence();
        MenuIdleCount = 0;
    }
}
}  // namespace

void RunMainMenu() {
    Sound::Play("musicmenu");
    Sound::ChannelVolume("musicmenu", MenuMusicVolume);
    gFlash = 0;
    BuildDemoSceneAtEntry();
    DemoIndex = 0;
    MenuTimer = 250;
    MenuIdleCount = 0;
    DemoMode = 1;
    Level = 1;
    Wave = 1;

    for (;;) {
        DrawDemoBackdrop();
        UpdateDemoShip();
        FlashUpdateNote();
        DrawMenuLines();
        ReadMenuKeys();
        DrawByLine();
        PresentFrame(-1);
        CountDownToAttract();
        if (CountKeyPresses(27)) RunQuitPrompt();
        if (GameOver == 3) {
            FlushKeyboard();
            return;
        }
    }
}
