#include <gtest/gtest.h>

#include "game/bigenemies.h"
#include "game/waves.h"
#include "gameloop_fixture.h"

namespace {
class WavesTest : public GameFixture {
protected:
    // A wave in play: its enemies, four big enemies and the game's loops on.
    void StartWave(int level, int wave) {
        Level = level;
        Wave = wave;
        ClearGameLists();
        for (int i = 0; i < 4; ++i) SpawnBigEnemy(100.0f + 200 * i, 70, 0);
        SpawnWave();
        SpeechDucking = 0;
        BonusToAdd = 0;
        Sound::Play("TwirlySnd");
        Sound::Play("ThrustSnd");
    }
    // One game frame's wave part: the countdown, then the wave logic.
    void GameFrameCountdown() {
        BonusTimer -= 1.8f;
        CheckWaveProgress();
    }
};

TEST_F(WavesTest, WaveTableGivesEachLevelItsKindsAndTheWaveItsStage) {
    struct Case {
        int level, wave, drifting, homing;
    };
    const Case cases[] = {{1, 1, 3, 0}, {1, 2, 3, 1}, {1, 3, 4, 0}, {4, 3, 2, 3}, {8, 2, 3, 4}, {9, 3, 3, 6}};
    for (const Case& c : cases) {
        StartWave(c.level, c.wave);
        int drifting = 0, homing = 0;
        EnemiesList.ForEach([&](const std::shared_ptr<enemies>& e) {
            const int kind = (e->EnemyType + 4) / 3;
            EXPECT_EQ(e->Stage, c.wave);
            if (kind == 2 * c.level - 1) ++drifting;
            else if (kind == 2 * c.level) ++homing;
            else ADD_FAILURE() << "kind " << kind << " at level " << c.level;
        });
        EXPECT_EQ(drifting, c.drifting) << c.level << "." << c.wave;
        EXPECT_EQ(homing, c.homing) << c.level << "." << c.wave;
        EXPECT_EQ(BonusTimer, 4100.0f);
    }
}

TEST_F(WavesTest, WaveTimesOutInItsFrame2223WithoutBonusAndLowersTheMusic) {
    StartWave(1, 1);
    int gameFrames = 0;
    while (frames.empty() && gameFrames < 3000) {
        ++gameFrames;
        GameFrameCountdown();
    }
    EXPECT_EQ(gameFrames, 2223);
    // The transition, 91 frames, with the music down from its first frame.
    ASSERT_EQ(frames.size(), 91u);
    EXPECT_FLOAT_EQ(frames.front().musicVolume, 0.1f);
    EXPECT_TRUE(frames.front().HasText("red 24 1.5 bonus:0"));
    EXPECT_EQ(WaveBonus, 0);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(BonusToAdd, 0);
    EXPECT_EQ(Wave, 2);
    EXPECT_EQ(BonusTimer, 4100.0f);
    EXPECT_EQ(EnemiesList.Count(), 4);  // the groups of level 1, wave 2
    EXPECT_EQ(BigEnemiesList.Count(), 4);
    EXPECT_EQ(SpeechDucking, 1);
    EXPECT_EQ(CurrentSpeech, "AproachingWave2");
    EXPECT_FLOAT_EQ(MusicChannelVolume(), 0.1f);
    EXPECT_LE(WaveZoom, 0.0f);
}

TEST_F(WavesTest, ClearedWavePaysItsBonusByWave) {
    struct Case {
        int wave;
        float timer;      // BonusTimer when the last enemy goes
        int pending;      // a tally still running from the wave before
        int shown;        // the bonus the transition shows
        int toAdd;        // tally after the payment
        int scoreAfter;   // score right after the payment
    };
    const Case cases[] = {
        {1, 199.9f, 0, 100, 0, 0},      // 100 is not paid
        {1, 250.0f, 0, 200, 200, 0},    // 200 is tallied
        {2, 3999.0f, 0, 3900, 3900, 0},
        {2, 1234.0f, 500, 1200, 1200, 100},  // the rest of the old tally is lost
        {3, 1234.0f, 0, 1200, 0, 1200},      // wave 3: into the score at once
        {3, 150.0f, 0, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "wave " << c.wave << " timer " << c.timer);
        StartWave(1, c.wave);
        Score = 0;
        BonusToAdd = c.pending;
        EnemiesList.Clear();
        BonusTimer = c.timer;
        frames.clear();
        CheckWaveProgress();
        // The transition's 91 frames (after wave 3 the city battle follows).
        ASSERT_GE(frames.size(), 91u);
        EXPECT_TRUE(frames[90].HasText("red 24 1.5 bonus:" + std::to_string(c.shown)));
        if (c.wave < 3) {
            EXPECT_EQ(frames.size(), 91u);
        }
        EXPECT_EQ(WaveBonus, c.shown);
        EXPECT_EQ(BonusToAdd, c.toAdd);
        EXPECT_EQ(Score, c.scoreAfter);
        EXPECT_EQ(Wave, c.wave == 3 ? 1 : c.wave + 1);
        EXPECT_EQ(Level, c.wave == 3 ? 2 : 1);
    }
}

TEST_F(WavesTest, TallyMovesTheBonusInto100AFrameWithItsSound) {
    StartWave(1, 2);
    BonusToAdd = 300;
    std::vector<int> scores, sounds;
    for (int i = 0; i < 4; ++i) {
        const size_t before = PendingSounds().size();
        GameFrameCountdown();
        scores.push_back(Score);
        sounds.push_back(static_cast<int>(PendingSounds().size() - before));
    }
    EXPECT_EQ(scores, (std::vector<int>{100, 200, 300, 300}));
    EXPECT_EQ(sounds, (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(PendingSounds().back(), "addscoresnd");
    EXPECT_EQ(BonusToAdd, 0);
}

TEST_F(WavesTest, MusicComesBackUpInTheFirstFrameAfterTheAnnouncement) {
    StartWave(1, 1);
    EnemiesList.Clear();
    BonusTimer = 2000;
    CheckWaveProgress();  // cleared: transition, wave 2 announced
    ASSERT_EQ(SpeechDucking, 1);
    ASSERT_FLOAT_EQ(MusicChannelVolume(), 0.1f);
    // Game frames go on; the announcement plays for a while on the clock.
    int framesLowered = 0;
    while (SpeechDucking == 1 && framesLowered < 1000) {
        const bool speaking = Sound::IsPlaying("AproachingWave2") == 1;
        EXPECT_FLOAT_EQ(MusicChannelVolume(), 0.1f);
        clock_->Sleep(17);
        GameFrameCountdown();
        ++framesLowered;
        if (!speaking) ADD_FAILURE() << "still lowered after the announcement ended";
    }
    EXPECT_GT(framesLowered, 30);
    EXPECT_EQ(Sound::IsPlaying("AproachingWave2"), 0);
    EXPECT_FLOAT_EQ(MusicChannelVolume(), 0.5f);
    EXPECT_EQ(SpeechDucking, 0);
}

TEST_F(WavesTest, ThirdWaveLeadsToTheNextLevelAndLevelNineRepeats) {
    struct Case {
        int level, nextLevel;
    };
    for (const Case c : {Case{1, 2}, Case{8, 9}, Case{9, 9}}) {
        StartWave(c.level, 3);
        EnemiesList.Clear();
        BonusTimer = 3000;
        CheckWaveProgress();
        EXPECT_EQ(Level, c.nextLevel);
        EXPECT_EQ(Wave, 1);
        EXPECT_EQ(CurrentSpeech, "AproachingWave1");
        // A level opens without the destroying kind of big enemy.
        BigEnemiesList.ForEach([](const std::shared_ptr<bigenemies>& b) { EXPECT_NE(b->EnemyType, 101); });
        EXPECT_EQ(PlayerX, 512.0f);
        EXPECT_EQ(PlayerY, 640.0f);
    }
}

TEST_F(WavesTest, NoWaveEndsOnceTheGameIsOver) {
    StartWave(1, 1);
    EnemiesList.Clear();
    BonusTimer = 50;
    Lives = -1;
    GameOver = 1;
    CheckWaveProgress();
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(Wave, 1);
}
}  // namespace
