#include "game/gameloop.h"

#include "audio/sound.h"
#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "game/bigenemies.h"
#include "game/bullets.h"
#include "game/collisions.h"
#include "game/effects.h"
#include "game/enemies.h"
#include "game/guardian.h"
#include "game/ship.h"
#include "game/waves.h"
#include "platform/input.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/timing.h"
#include "render/gridtext.h"
#include "render/starfield.h"

int FpsTime = 0;
float FpsFrames = 0;
int Fps = 0;

namespace {
VARNOL_TRACE(FpsTime);
VARNOL_TRACE(FpsFrames);
VARNOL_TRACE(Fps);

constexpr int kEscape = 27, kKeyY = 89, kKeyN = 78;

void SetUpGame() {
    ClearGameLists();
    // The four big enemies of the first wave; each y is drawn before its x.
    struct Range {
        int x1, x2, kind;
    };
    constexpr Range kStart[] = {{60, 200, 0}, {250, 400, 2}, {450, 700, 2}, {750, 970, 0}};
    for (const Range& r : kStart) {
        const int y = RandomInt(60, 200);
        const int x = RandomInt(r.x1, r.x2);
        SpawnBigEnemy(static_cast<float>(x), static_cast<float>(y), r.kind);
    }
    // Forget every press made before, the one that started the game included.
    SleepMillis(100);
    FlushKeyboard();
    GameOver = 0;
    Level = 1;
    Wave = 1;
    Lives = 4;
    ResetPlayer();
    SpawnWave();
    SpeechDucking = 0;
    BonusToAdd = 0;
    DemoIndex = 0;
    // Both loops run all game long; only their volumes switch them on and off.
    Sound::Play("TwirlySnd");
    Sound::Play("ThrustSnd");
    Sound::ChannelVolume("TwirlySnd", 0);
    Sound::ChannelVolume("ThrustSnd", 0);
    ShowGuardianIntro(1);
    // The opening announcement does not lower the music.
    Sound::Play("AproachingWave1");
    FpsTime = MillisecondClock();
}

void GameFrame() {
    StepGameFrame();
    CountGameFrame();
    PresentFrame(-1);
    BonusTimer -= 1.8f;
    CheckWaveProgress();
    if (CountKeyPresses(kEscape)) RunExitPrompt();
}
}  // namespace

void StepGameFrame() {
    Cls();
    ReadPlayerControls();
    UpdateStarfield();
    UpdatePlayerBullets();
    MovePlayer();
    UpdateEnemyBullets();
    ApplyPlayerPhysics();
    DrawPlayfieldBorder();
    UpdateBlips();
    DrawShip();
    MoveEnemies();
    UpdateBigEnemies();
    DrawEnemies();
    CollidePlayerWithBigEnemies();
    BounceEnemiesOffBigEnemies();
    AbsorbBulletsOnBigEnemies();
    AbsorbEnemyBulletsOnBigEnemies();
    CheckEnemyRamsPlayer();
    CheckEnemyBulletHitsPlayer();
    DrawHud();
}

void CountGameFrame() {
    FpsFrames += 1;
    // The window start moves by exactly 500 per closing, never to the clock.
    if (ClockDiff(MillisecondClock(), FpsTime) > 500) {
        FpsTime = ClockAdd(FpsTime, 500);
        Fps = TruncateToInt(FpsFrames * 2);
        FpsFrames = 0;
    }
}

std::string DigitsField(int value, int n) { return ReplaceAll(RightAlignText(IntToString(value), n), " ", "0"); }

void DrawScoreField() { DrawGridText("score:" + DigitsField(Score, 8), 0, 0.5f); }
void DrawLivesField() { DrawGridText("lives:" + DigitsField(Lives, 2), 0, 1.5f); }
void DrawBonusField(int bonus) { DrawGridText("bonus:" + IntToString(bonus), 24, 1.5f); }
int BonusShown() { return TruncateToInt(BonusTimer / 100.0f) * 100; }

void DrawLevelField() {
    if (ShowLevel == 1) DrawGridText("Level: " + IntToString(Level) + "." + IntToString(Wave), 24, 0.5f);
}

void DrawHud() {
    // The overlay's digits fall on the score's own: brighter while a bonus is tallied.
    if (BonusToAdd > 0) DrawGridText(DigitsField(Score, 8), 6, 0.5f);
    DrawScoreField();
    DrawLivesField();
    DrawBonusField(BonusShown());
    DrawLevelField();
    if (ShowFps == 1) DrawGridText("fps: " + IntToString(Fps), 14, 1.5f);
}

void DrawShip() {
    SetDrawRotation(PlayerFacing);
    DrawImageFrame(ImgShip, PlayerX, PlayerY, Thrusting);
    SetDrawRotation(0);
}

void DrawPromptTexts() {
    // The green words fill the gaps the red lines leave.
    DrawGridText("press   or       to exit", 5, 12);
    DrawGridText("or press   or      to return", 2.5f, 13);
    DrawGridTextGreen("      y    right", 5, 12);
    DrawGridTextGreen("         n    left", 2.5f, 13);
}

int ReadPromptChoice() {
    int choice = 0;
    // A key after the first in a group that reports a press is not asked.
    if (CountKeyPresses(kKeyY) || CountKeyPresses(KeyRight)) choice = 1;
    if (CountKeyPresses(kKeyN) || CountKeyPresses(KeyLeft) || CountKeyPresses(kEscape)) choice = 2;
    return choice;
}

void RunExitPrompt() {
    FlushKeyboard();
    for (;;) {
        Cls();
        UpdateStarfield();
        DrawPlayfieldBorder();
        DrawScoreField();
        DrawLivesField();
        DrawBonusField(BonusShown());
        DrawLevelField();
        DrawGridTextCyan("exit game?", 12, 8);
        DrawPromptTexts();
        PresentFrame(-1);
        const int choice = ReadPromptChoice();
        if (choice == 0) continue;
        if (choice == 1) GameOver = 1;
        FlushKeyboard();
        return;
    }
}

int RunGame() {
    SetUpGame();
    do {
        GameFrame();
    } while (GameOver != 1);
    Sound::Stop("TwirlySnd");
    Sound::Stop("ThrustSnd");
    return 0;
}
