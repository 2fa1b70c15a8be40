// The main menu, seen through whole-program runs: the attract timer, the
// display switches, the quit prompt and a game started from the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend_run.h"

namespace {
// Presented frame of menu frame k when nothing but menu frames came before.
int MenuFrame(int k) { return kFirstMenuFrame + k - 1; }

std::string At(int frame, const std::string& event) { return std::to_string(frame) + " " + event + "\n"; }

int PlayedInRun(const ProgramRun& run, const std::string& key) {
    int n = 0;
    for (const std::string& line : run.frames) n += Played(line, key);
    return n;
}
}  // namespace

TEST(MainMenu, AttractStartsInMenuFrame753AndAnOpenedScreenDoesNotRestartTheCount) {
    // The options screen is opened and left in menu frame 100 (an N cancels
    // the quit prompt in case the Escape reaches the menu instead).
    const std::string script = std::string(kToTheMenu) + At(MenuFrame(100), "press 9") +
                               At(MenuFrame(100) + 3, "press 27") + At(MenuFrame(100) + 6, "press 78");
    const ProgramRun run = RunProgramScript(script, "attract-timer", 6000);
    ASSERT_EQ(run.code, 0) << run.stderrText;
    const std::vector<size_t> menu = MenuFrames(run);
    ASSERT_GT(menu.size(), 800u);
    EXPECT_EQ(menu[0], static_cast<size_t>(kFirstMenuFrame - 1));
    EXPECT_GT(menu[100] - menu[99], 1u) << "the options screen showed no frame";

    auto state = [&](int k, const char* key) { return StateNumber(run.frames[menu[static_cast<size_t>(k - 1)]], key); };
    EXPECT_EQ(state(1, "MenuTimer"), 250);
    EXPECT_EQ(state(1, "DemoIndex"), 5);
    EXPECT_EQ(state(1, "DemoMode"), 1);
    EXPECT_EQ(state(251, "MenuIdleCount"), 0);
    EXPECT_EQ(state(252, "MenuIdleCount"), 1);
    EXPECT_EQ(state(252, "MenuTimer"), 250);
    EXPECT_EQ(state(503, "MenuIdleCount"), 2);
    // Menu frame 753 runs the sequence after it is shown; its end sends the
    // flight back to its start.
    EXPECT_EQ(state(753, "MenuIdleCount"), 2);
    EXPECT_EQ(state(753, "DemoIndex"), 753 * 5);
    EXPECT_EQ(state(754, "MenuIdleCount"), 0);
    EXPECT_EQ(state(754, "MenuTimer"), 250);
    EXPECT_EQ(state(754, "DemoIndex"), 5);
}

TEST(MainMenu, DisplaySwitchesSoundOnceAndTheJoypadStartsNothingWhileOff) {
    const std::string script = std::string(kToTheMenu) + At(MenuFrame(10), "press 70") +
                               At(MenuFrame(20), "press 70") + At(MenuFrame(30), "down 162") +
                               At(MenuFrame(30), "down 76") + At(MenuFrame(70), "up 76") +
                               At(MenuFrame(70), "up 162") + At(MenuFrame(5), "joy-down 0") +
                               At(MenuFrame(5), "joy-down 1");
    const ProgramRun run = RunProgramScript(script, "switches", MenuFrame(100));
    ASSERT_EQ(run.code, 0) << run.stderrText;
    const std::string& last = run.frames.back();
    EXPECT_EQ(StateNumber(last, "ShowFps"), 1);
    EXPECT_EQ(StateNumber(last, "ShowLevel"), 1);
    EXPECT_EQ(PlayedInRun(run, "enemyshootsnd"), 1);
    EXPECT_EQ(PlayedInRun(run, "dingsnd"), 1);  // no update note, so no other ding
    EXPECT_EQ(MenuFrames(run).size(), 100u);    // no game started
    EXPECT_EQ(StateNumber(last, "DemoMode"), 1);
}

TEST(MainMenu, QuitPromptCancelsOnYAndNTogetherOrEscapeAndQuitsOnYSavingTheSettings) {
    const int open1 = MenuFrame(20), open2 = open1 + 10, open3 = open2 + 10, open4 = open3 + 10;
    const std::string script = std::string(kToTheMenu) +                                     //
                               At(open1, "press 27") + At(open1 + 2, "press 89") + At(open1 + 2, "press 78") +
                               At(open2, "press 27") + At(open2 + 2, "press 27") +          //
                               At(open3, "press 27") + At(open3 + 2, "press 78") +          //
                               At(open4, "press 27") + At(open4 + 2, "press 89");
    const ProgramRun run = RunProgramScript(script, "quit", 1000);
    ASSERT_EQ(run.code, 0) << run.stderrText;
    // Each prompt shows two frames; the last ends the program after its frame.
    ASSERT_EQ(run.frames.size(), static_cast<size_t>(open4 + 2));
    for (int open : {open1, open2, open3, open4}) {
        const std::string& before = run.frames[static_cast<size_t>(open - 1)];
        for (int f = open + 1; f <= open + 2; ++f) {
            const std::string& prompt = run.frames[static_cast<size_t>(f - 1)];
            EXPECT_TRUE(DrewText(prompt, "exit to windows?")) << "frame " << f;
            EXPECT_TRUE(DrewText(prompt, "press   or       to exit")) << "frame " << f;
            EXPECT_FALSE(IsMenuFrame(prompt)) << "frame " << f;
            // The flight and the timer wait while the prompt is open.
            EXPECT_EQ(StateNumber(prompt, "DemoIndex"), StateNumber(before, "DemoIndex")) << "frame " << f;
            EXPECT_EQ(StateNumber(prompt, "MenuTimer"), StateNumber(before, "MenuTimer") - 1) << "frame " << f;
        }
        if (open == open4) break;
        const std::string& after = run.frames[static_cast<size_t>(open + 2)];
        EXPECT_TRUE(IsMenuFrame(after)) << "after the prompt of frame " << open;
        EXPECT_EQ(StateNumber(after, "DemoIndex"), StateNumber(before, "DemoIndex") + 5);
        EXPECT_EQ(StateNumber(after, "GameOver"), 0);
    }
    ASSERT_TRUE(std::filesystem::exists(ProgramDir("quit") / "Settings.dat"));

    // The next start finds the notice seen: it opens with the intro.
    const ProgramRun again = RunProgramScript("", "quit", 3, false);
    ASSERT_EQ(again.frames.size(), 3u) << again.stderrText;
    EXPECT_FALSE(DrewText(again.frames[0], "press any key to continue"));
    EXPECT_EQ(StateNumber(again.frames[0], "FirstRun"), 0);
    EXPECT_EQ(StateNumber(again.frames[0], "StarsList"), 75);
    std::filesystem::remove_all(ProgramDir("quit"));
}

TEST(MainMenu, EnterStartsAGameThatComesBackToTheRebuiltDemo) {
    // The display switches are set first; the game clears them at its end.
    std::string script = std::string(kToTheMenu) + At(MenuFrame(5), "press 70") + At(MenuFrame(5), "down 162") +
                         At(MenuFrame(5), "down 76") + At(MenuFrame(8), "up 76") + At(MenuFrame(8), "up 162") +
                         At(MenuFrame(20), "press 13");
    // Escape and Y every 400 frames: the first pair inside the game loop ends
    // the game, the next one in the menu quits the program.
    for (int f = 300; f < 3000; f += 400) script += At(f, "press 27") + At(f + 2, "press 89");
    const ProgramRun run = RunProgramScript(script, "game", 4000);
    ASSERT_EQ(run.code, 0) << run.stderrText;

    // The game opens inside menu frame 21, whose end is shown after it.
    const size_t gameStart = static_cast<size_t>(MenuFrame(21) - 1);
    ASSERT_LT(gameStart + 1, run.frames.size());
    EXPECT_TRUE(IsMenuFrame(run.frames[gameStart - 1]));
    const std::string& first = run.frames[gameStart];
    EXPECT_FALSE(IsMenuFrame(first));
    // The menu lines drawn before Enter was read were cleared away unseen;
    // the music the menu started for the game is still listed.
    EXPECT_FALSE(DrewText(first, "'     ' to start"));
    EXPECT_FALSE(DrewText(first, "v1.2"));
    EXPECT_EQ(StateNumber(first, "DemoMode"), 0);
    EXPECT_EQ(StateNumber(first, "Score"), 0);
    EXPECT_EQ(StateNumber(first, "Level"), 1);
    EXPECT_EQ(StateNumber(first, "Wave"), 1);
    EXPECT_EQ(StateNumber(first, "ShowFps"), 1);
    EXPECT_EQ(Played(first, "musicgame"), 1);

    size_t back = gameStart;
    while (back < run.frames.size() && !IsMenuFrame(run.frames[back])) ++back;
    ASSERT_LT(back, run.frames.size()) << "the game never returned to the menu";
    EXPECT_EQ(StateNumber(run.frames[back - 1], "DemoMode"), 0);
    const std::string& menu = run.frames[back];
    EXPECT_EQ(Played(menu, "musicmenu"), 1);
    EXPECT_EQ(StateNumber(menu, "DemoMode"), 1);
    EXPECT_EQ(StateNumber(menu, "DemoIndex"), 0);  // the flight starts again in the next frame
    EXPECT_EQ(StateNumber(menu, "MenuTimer"), 250);
    EXPECT_EQ(StateNumber(menu, "MenuIdleCount"), 0);
    EXPECT_EQ(StateNumber(menu, "ShowFps"), 0);
    EXPECT_EQ(StateNumber(menu, "ShowLevel"), 0);
    EXPECT_EQ(StateNumber(menu, "BigEnemiesList"), 4);
    EXPECT_EQ(StateNumber(menu, "EnemiesList"), 6);
    EXPECT_EQ(StateNumber(menu, "BulletsList"), 0);
    EXPECT_EQ(StateNumber(menu, "Level"), 1);  // as the game left it
    ASSERT_LT(back + 1, run.frames.size());
    EXPECT_EQ(StateNumber(run.frames[back + 1], "DemoIndex"), 5);
    EXPECT_EQ(StateNumber(run.frames[back + 1], "MenuTimer"), 249);
}

TEST(MainMenu, UpdateNoteShowsIn31FramesOfEverySixtyWithADingOnceASecond) {
    namespace fs = std::filesystem;
    const fs::path dir = ProgramDir("note");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string cmd = std::string(VARNOL_HEADLESS_EXE) + " --dir " + dir.string() +
                            " --scene menu-note --frames 130 --trace " + (dir / "trace.jsonl").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "trace.jsonl");
    std::vector<std::string> frames;
    for (std::string line; std::getline(in, line);) frames.push_back(line);
    ASSERT_EQ(frames.size(), 130u);
    for (int k = 1; k <= 130; ++k) {
        const std::string& line = frames[static_cast<size_t>(k - 1)];
        EXPECT_EQ(line.find("[\"green\",1.5,1,\"updated version 1.3 available\"]") != std::string::npos,
                  k % 60 <= 30)
            << "menu frame " << k;
        EXPECT_EQ(Played(line, "dingsnd"), k % 60 == 0 ? 1 : 0) << "menu frame " << k;
    }
    fs::remove_all(dir);
}

TEST(MainMenu, AHeldJoypadButtonStartsGamesOnlyWithTheJoypadOnAndAgainRightAfterOne) {
    // First start: a pad appears, the options turn it on (F3), quitting keeps that.
    const int options = MenuFrame(5);
    const std::string setup = std::string(kToTheMenu) + At(3, "joy-up 0") + At(options, "press 9") +
                              At(options + 3, "press 114") + At(options + 6, "press 27") +
                              At(options + 9, "press 27") + At(options + 11, "press 89");
    const ProgramRun first = RunProgramScript(setup, "joypad", 1000);
    ASSERT_EQ(first.code, 0) << first.stderrText;
    ASSERT_EQ(StateNumber(first.frames.back(), "JoyEnabled"), 1);

    // Second start (no notice): the fire button goes down in menu frame 7 and
    // stays down; Escape and Y end each game.
    std::string script = "1 press 27\n" + At(10, "joy-down 0");
    for (int f = 200; f < 1200; f += 300) script += At(f, "press 27") + At(f + 2, "press 89");
    const ProgramRun run = RunProgramScript(script, "joypad", 1200, false);
    ASSERT_EQ(run.code, 0) << run.stderrText;
    ASSERT_TRUE(IsMenuFrame(run.frames[9]));
    EXPECT_EQ(StateNumber(run.frames[10], "DemoMode"), 0);  // the game of the held button
    size_t back = 11;
    while (back < run.frames.size() && !IsMenuFrame(run.frames[back])) ++back;
    ASSERT_LT(back + 1, run.frames.size()) << "the game never returned to the menu";
    // One menu frame, and the button still held starts the next game.
    EXPECT_EQ(StateNumber(run.frames[back], "DemoMode"), 1);
    EXPECT_FALSE(IsMenuFrame(run.frames[back + 1]));
    EXPECT_EQ(StateNumber(run.frames[back + 1], "DemoMode"), 0);
    std::filesystem::remove_all(ProgramDir("joypad"));
}

TEST(MainMenu, AScreenOpenedByAKeyListsOnlyWhatItsFirstFrameShows) {
    // The menu frame draws its lines before it reads the keys; the screen
    // that a key opens clears them, and the trace must not list them.
    const struct {
        const char* key;
        const char* own;
    } cases[] = {{"112", "good luck!"}, {"9", "current controls:"}, {"32", "online highscores"}};
    for (const auto& c : cases) {
        const std::string script = std::string(kToTheMenu) + At(MenuFrame(10), std::string("press ") + c.key);
        const ProgramRun run = RunProgramScript(script, std::string("first-frame-") + c.key, MenuFrame(12));
        ASSERT_EQ(run.code, 0) << run.stderrText;
        const std::string& first = run.frames[static_cast<size_t>(MenuFrame(11) - 1)];
        EXPECT_TRUE(DrewText(first, c.own)) << c.key;
        EXPECT_FALSE(DrewText(first, "'     ' to start")) << c.key;
        EXPECT_FALSE(DrewText(first, " enter")) << c.key;
        std::filesystem::remove_all(ProgramDir(std::string("first-frame-") + c.key));
    }
}
