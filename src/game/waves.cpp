/*
 * Decides after each game frame whether the wave goes on, and carries the game into the next wave
 * or level. CheckWaveProgress moves the bonus tally, then looks for a time-out and for an empty
 * enemy list; either one runs RunWaveTransition and then ChangeWave. The transition leaves the
 * bonus in WaveBonus, which PayBonus must read before ChangeWave raises Wave. SpeechDucking and
 * CurrentSpeech link the announcement started there to EndLowering, which restores the music in a
 * later call.
 */
#include "game/waves.h"

#include "audio/sound.h"
#include "core/entities.h"
#include "core/globals.h"
#include "game/bigenemies.h"
#include "game/bullets.h"
#include "game/effects.h"
#include "game/enemies.h"
#include "game/gameloop.h"
#include "game/guardian.h"
#include "game/ship.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "render/starfield.h"

int BonusToAdd = 0;
int WaveBonus = 0;
float WaveZoom = 0;
int SpeechDucking = 0;
std::string CurrentSpeech;
float MusicVolume = 0.5f;

namespace {
VARNOL_TRACE(BonusToAdd);
VARNOL_TRACE(WaveBonus);
VARNOL_TRACE(WaveZoom);
VARNOL_TRACE(SpeechDucking);
VARNOL_TRACE(CurrentSpeech);
VARNOL_TRACE(MusicVolume);

// The groups of each level and wave, in the order they are added: count and
// which of the level's two kinds (0 the drifting kind 2L - 1, 1 the homing
// kind 2L). An empty group ends a cell.
struct Group {
    // homing is added to the kind number in SpawnWave, so it must be 0 or 1.
    int count, homing;
};
// Indexed by Level - 1, then Wave - 1. Groups not written out are zero, and SpawnWave skips them
// by their count.
constexpr Group kWaves[9][3][3] = {
    {{{3, 0}}, {{3, 0}, {1, 1}}, {{4, 0}}},
    {{{4, 0}}, {{3, 0}, {1, 1}}, {{3, 0}, {1, 1}}},
    {{{4, 0}}, {{2, 0}, {2, 1}}, {{2, 0}, {2, 1}}},
    {{{5, 0}}, {{4, 0}, {1, 1}}, {{2, 0}, {3, 1}}},
    {{{5, 0}}, {{2, 0}, {3, 1}}, {{2, 0}, {3, 1}}},
    {{{6, 0}}, {{4, 0}, {2, 1}}, {{4, 0}, {2, 1}}},
    {{{6, 0}}, {{4, 0}, {2, 1}}, {{2, 0}, {4, 1}}},
    {{{7, 0}}, {{3, 0}, {4, 1}}, {{2, 0}, {5, 1}}},
    {{{8, 0}}, {{4, 0}, {5, 1}}, {{3, 0}, {6, 1}}},
};

void EndLowering() {
    if (SpeechDucking == 1 && Sound::IsPlaying(CurrentSpeech) == 0) {
        Sound::Play("musicgame");  // already looping: nothing restarts
        Sound::ChannelVolume("musicgame", MusicVolume);
        SpeechDucking = 0;
    }
}

// Bonuses of 100 or less pay nothing. After waves 1 and 2 the rest is tallied by
// CheckWaveProgress, 2300 taking 23 frames; after wave 3 it is added at once, ahead of the city
// battle.
void PayBonus() {
    BonusToAdd = 0;  // what is left of an earlier tally is dropped
    if (WaveBonus <= 100) return;
    if (Wave < 3) {
        BonusToAdd = WaveBonus;
    } else {
        Score += WaveBonus;
    }
}

// cleared is false after a time-out. After wave 3 the battle is fought for the old Level before it
// rises; level 9 repeats.
void ChangeWave(bool cleared) {
    Wave += 1;
    if (Wave == 4) {
        Wave = 1;
        if (cleared) Sound::ChannelVolume("TwirlySnd", 0);
        RunCityBattle(Level);
        ResetPlayer();
        Level += 1;
        if (Level > 9) Level = 9;
    }
    ClearGameLists();
    for (int i = 0; i < 4; ++i) {
        // In wave 1 a drawn 1 is replaced by 0 or 2 with equal chance, so each of those comes up
        // half the time (1/3 + 1/6).
        int kind = RandomInt(0, 2);
        // A level opens without the destroying kind.
        if (Wave == 1 && kind == 1) kind = RandomInt(1, 10) <= 5 ? 0 : 2;
        const int y = RandomInt(60, 80);
        const int x = RandomInt(60, 970);
        SpawnBigEnemy(static_cast<float>(x), static_cast<float>(y), kind);
    }
    // Lives can run out in the city battle above; then neither the introduction nor the
    // announcement is played.
    if (Lives >= 0 && Wave == 1) ShowGuardianIntro(Level);
    if (cleared) Sound::ChannelVolume("TwirlySnd", 0);
    SpawnWave();
    BonusTimer = 4100;
    if (!cleared) {
        Sound::ChannelVolume("musicgame", 0.1f);
        Sound::ChannelVolume("TwirlySnd", 0);
    }
    // A lowering still in force is kept: CurrentSpeech changes below, so EndLowering then waits
    // for the new announcement.
    if (Lives >= 0 && SpeechDucking == 0) {
        Sound::ChannelVolume("musicgame", 0.1f);
        SpeechDucking = 1;
    }
    if (Lives >= 0) {
        CurrentSpeech = "AproachingWave" + IntToString(Wave);
        Sound::Play(CurrentSpeech);
    }
}
}  // namespace

// Level 2, wave 2 gives three enemies of kind 3 and one of kind 4. A Level or Wave outside the
// table adds none, but the timer is still reset.
void SpawnWave() {
    BonusTimer = 4100;
    if (Level < 1 || Level > 9 || Wave < 1 || Wave > 3) return;
    for (const Group& g : kWaves[Level - 1][Wave - 1]) {
        if (g.count > 0) SpawnEnemies(g.count, 2 * Level - 1 + g.homing, Wave);
    }
}

void RunWaveTransition() {
    WaveZoom = 1;
    do {
        Cls();
        ReadPlayerControls();
        ApplyPlayerPhysics();
        UpdatePlayerBullets();
        MovePlayer();
        UpdateStarfield();
        DrawPlayfieldBorder();
        UpdateBlips();
        DrawShip();
        // The big enemies fall and turn twice as fast and shrink away.
        SetDrawScale(WaveZoom, WaveZoom);
        UpdateBigEnemies();
        UpdateBigEnemies();
        // Back to normal before the HUD, which would otherwise shrink along with the big enemies.
        SetDrawScale(1, 1);
        SetDrawRotation(0);
        DrawScoreField();
        DrawLivesField();
        // Worked out anew on each pass; PayBonus uses the value from the last one.
        WaveBonus = BonusShown();
        DrawBonusField(WaveBonus);
        // 90 steps leave about 0.0001, still above 0, so the loop makes a 91st pass.
        WaveZoom -= 0.01111f;
        PresentFrame(-1);
    } while (WaveZoom > 0);
}

void CheckWaveProgress() {
    if (BonusToAdd > 0) {
        BonusToAdd -= 100;
        Score += 100;
        Sound::Play("AddScoreSnd");
    }
    if (BonusTimer <= 100 && Lives >= 0 && GameOver == 0) {
        // Timed out: no bonus.
        Sound::ChannelVolume("musicgame", 0.1f);
        RunWaveTransition();
        ChangeWave(false);
    }
    // Stands before the return below, so the music also recovers once the lives are gone or the
    // game is over.
    EndLowering();
    if (Lives < 0 || GameOver != 0) return;
    if (EnemiesList.IsEmpty()) {
        RunWaveTransition();
        PayBonus();
        ChangeWave(true);
    }
    EndLowering();
}
