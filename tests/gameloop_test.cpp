#include <gtest/gtest.h>

#include <climits>

#include "game/gameloop.h"
#include "game/waves.h"
#include "gameloop_fixture.h"
#include "gameloop_headless.h"

namespace {
TEST(GameLoopHud, NumbersInFixedDigits) {
    struct Case {
        int value, digits;
        const char* text;
    };
    const Case cases[] = {
        {0, 8, "00000000"},       {123456, 8, "00123456"}, {100000000, 8, "00000000"},
        {123456789, 8, "23456789"}, {3, 2, "03"},          {-1, 2, "-1"},
        {12, 2, "12"},
    };
    for (const Case& c : cases) EXPECT_EQ(DigitsField(c.value, c.digits), c.text) << c.value;
}

class GameLoopTest : public GameFixture {};

TEST_F(GameLoopTest, PromptChoiceFollowsTheSharedRule) {
    constexpr int Y = 89, N = 78, Esc = 27;
    struct Case {
        std::vector<int> pressed;
        int choice;
        std::vector<int> stillCounted;  // keys whose press was not asked for
    };
    KeyLeft = 37;
    KeyRight = 39;
    const Case cases[] = {
        {{}, 0, {}},
        {{Y}, 1, {}},
        {{39}, 1, {}},
        {{Y, 39}, 1, {39}},  // the turn-right key is not asked after Y
        {{N}, 2, {}},
        {{37}, 2, {}},
        {{Esc}, 2, {}},
        {{N, 37, Esc}, 2, {37, Esc}},
        {{Y, N}, 2, {}},  // a cancel in the same frame wins
        {{39, Esc}, 2, {}},
    };
    for (const Case& c : cases) {
        Input().Flush();
        for (int k : c.pressed) {
            Input().KeyEvent(k, true);
            Input().KeyEvent(k, false);
        }
        EXPECT_EQ(ReadPromptChoice(), c.choice) << testing::PrintToString(c.pressed);
        for (int k : c.pressed) {
            const bool kept = std::find(c.stillCounted.begin(), c.stillCounted.end(), k) != c.stillCounted.end();
            EXPECT_EQ(CountKeyPresses(k), kept ? 1 : 0) << "key " << k;
        }
    }
}

TEST_F(GameLoopTest, FpsFieldShowsTwoWhileCatchingUpAfterTheTransition) {
    ShowFps = 1;
    FpsTime = MillisecondClock();
    Fps = 0;
    FpsFrames = 0;
    auto gameFrame = [] {
        CountGameFrame();
        PresentFrame(-1);
    };
    for (int i = 0; i < 120; ++i) gameFrame();
    EXPECT_GE(Fps, 58);
    EXPECT_LE(Fps, 62);
    frames.clear();
    RunWaveTransition();
    EXPECT_EQ(frames.size(), 91u);
    // About 1.5 s stood still: the window that was open closes first, then
    // one closing per game frame with a count of one until caught up.
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        gameFrame();
        shown.push_back(Fps);
    }
    EXPECT_GT(shown[0], 2);
    EXPECT_EQ(shown[1], 2);
    EXPECT_EQ(shown[2], 2);
    EXPECT_EQ(FpsFrames, 0.0f);
    // Caught up: the field keeps 2 until the next window closes, then the rate.
    int framesShowingTwo = 0;
    while (Fps == 2 && framesShowingTwo < 100) {
        gameFrame();
        ++framesShowingTwo;
    }
    EXPECT_GT(framesShowingTwo, 1);
    EXPECT_LE(framesShowingTwo, 31);
    for (int i = 0; i < 31; ++i) gameFrame();
    EXPECT_GE(Fps, 58);
    EXPECT_LE(Fps, 62);
    frames.clear();
    DrawHud();
    PresentFrame(-1);
    EXPECT_TRUE(frames.back().HasText("red 14 1.5 fps: " + std::to_string(Fps)));
    ShowFps = 0;
}

TEST(GameLoopFps, WindowsGoOnClosingAcrossTheClocksWrap) {
    VirtualClock clock(INT_MAX - 300);
    SetTimeSource(&clock);
    const int start = MillisecondClock();
    FpsTime = start;
    FpsFrames = 0;
    Fps = 0;
    auto run = [&](int frames, int msPerFrame) {
        for (int i = 0; i < frames; ++i) {
            clock.Sleep(msPerFrame);
            CountGameFrame();
        }
    };
    run(101, 10);  // the first window closes after the wrap
    EXPECT_EQ(Fps, 100);
    run(40, 25);
    EXPECT_EQ(Fps, 40);
    EXPECT_EQ(FpsTime, ClockAdd(start, 4 * 500));  // exactly 500 ms per window
    SetTimeSource(nullptr);
}

TEST_F(GameLoopTest, HudBrightensTheScoreWhileATallyRuns) {
    Score = 4200;
    Lives = 3;
    BonusTimer = 4099.9f;
    BonusToAdd = 300;
    ShowLevel = 1;
    Level = 4;
    Wave = 2;
    DrawHud();
    PresentFrame(-1);
    const auto& texts = frames.back().texts;
    const std::vector<std::string> expected = {"red 6 0.5 00004200", "red 0 0.5 score:00004200",
                                               "red 0 1.5 lives:03", "red 24 1.5 bonus:4000",
                                               "red 24 0.5 Level: 4.2"};
    EXPECT_EQ(texts, expected);
    ShowLevel = 0;
    BonusToAdd = 0;
}

TEST(GameLoopRun, ExitPromptCancelsOnYAndNTogetherAndEndsTheGameOnY) {
    const int g = FirstGameFrame();
    ASSERT_GT(g, 0);
    // Escape after game frame 10; Y and N together in the prompt; Escape
    // again after game frame 14 and Y: the game ends after that prompt frame.
    auto at = [g](int gameFrame) { return std::to_string(g - 1 + gameFrame); };
    const GameRun run = RunGameScene(at(10) + " press 27\n" + at(11) + " press 89\n" + at(11) + " press 78\n" +
                                         at(14) + " press 27\n" + at(15) + " press 89\n",
                                     "prompt");
    EXPECT_EQ(run.code, 0);
    ASSERT_EQ(run.frames.size(), static_cast<size_t>(g - 1 + 15));
    const std::vector<std::string> game(run.frames.begin() + (g - 1), run.frames.end());
    for (size_t i : {10u, 14u}) {
        const std::string& prompt = game[i];
        EXPECT_TRUE(TraceHasText(prompt, "cyan", "12", "8", "exit game?"));
        EXPECT_TRUE(TraceHasText(prompt, "red", "5", "12", "press   or       to exit"));
        EXPECT_TRUE(TraceHasText(prompt, "green", "2.5", "13", "         n    left"));
        EXPECT_TRUE(TraceHasText(prompt, "red", "0", "1.5", "lives:04"));
    }
    // Nothing counts down or is counted while the prompt is open.
    EXPECT_EQ(TraceNumber(game[10], "BonusTimer"), TraceNumber(game[11], "BonusTimer"));
    EXPECT_NE(TraceNumber(game[11], "BonusTimer"), TraceNumber(game[12], "BonusTimer"));
    EXPECT_EQ(TraceNumber(game[10], "FpsFrames"), TraceNumber(game[9], "FpsFrames"));
    EXPECT_FALSE(TraceHasText(game[11], "cyan", "12", "8", "exit game?"));
    // The game ends right after the confirming prompt frame.
}

TEST(GameLoopRun, GameStartsAsTheMenuStartsIt) {
    const GameRun run = RunGameScene("", "start", "--frames 3000");
    // The sounds up to the first game frame, in order.
    std::string sounds;
    size_t g = 0;
    for (; g < run.frames.size(); ++g) {
        const std::string& f = run.frames[g];
        const size_t from = f.find("\"sounds\":[") + 10, to = f.find(']', from);
        sounds += f.substr(from, to - from) + ",";
        if (TraceHasText(f, "red", "0", "0.5", "score:00000000")) break;
    }
    ASSERT_LT(g, run.frames.size());
    const std::string& first = run.frames[g];
    EXPECT_EQ(sounds.rfind("\"musicgame\",\"twirlysnd\",\"thrustsnd\",", 0), 0u) << sounds;
    EXPECT_NE(sounds.find("\"aproachingwave1\""), std::string::npos) << sounds;
    EXPECT_NE(first.find("\"musicgame\":0.5"), std::string::npos);
    EXPECT_NE(first.find("\"ThrustSnd\":0,"), std::string::npos);
    EXPECT_NE(first.find("\"TwirlySnd\":0,"), std::string::npos);
    EXPECT_TRUE(TraceHasText(first, "red", "24", "1.5", "bonus:4100"));
    EXPECT_EQ(TraceNumber(first, "SpeechDucking"), 0);  // the opening announcement does not lower the music
    EXPECT_EQ(TraceNumber(first, "EnemiesList"), 3);
    EXPECT_EQ(TraceNumber(first, "BigEnemiesList"), 4);
    EXPECT_EQ(TraceNumber(first, "Lives"), 4);
}
}  // namespace
