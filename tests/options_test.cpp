// The options screen and the key redefinition, run in varnol-headless's
// "options" scene with scripted keys.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
struct OptionsRun {
    // Stays -1 unless the program ended by itself, so a crash can't pass for exit code 0.
    int code = -1;
    // One line of the JSON trace per entry, kept as raw text and searched as such.
    std::vector<std::string> frames;
};

// Writes the script to a file, runs the program on it in a directory of its own and reads the
// trace back before deleting everything. The name becomes part of a path in a shell command, so
// keep it to letters, digits and dashes.
OptionsRun RunOptions(const std::string& script, const std::string& name, int frames) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running side by side apart, and the name does the same
    // for the runs within one of them.
    const fs::path dir = fs::temp_directory_path() / ("varnol-options-" + name + "-" + std::to_string(getpid()));
    // A process id can come round again, so leftovers under the same name go first; an old trace
    // must not be read as this run's.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the program starts.
    std::ofstream(dir / "input.txt") << script;
    const std::string cmd = std::string(VARNOL_HEADLESS_EXE) + " --dir " + dir.string() +
                            " --scene options --frames " + std::to_string(frames) + " --input " +
                            (dir / "input.txt").string() + " --trace " + (dir / "trace.jsonl").string() + " 2>" +
                            (dir / "stderr.txt").string();
    const int status = std::system(cmd.c_str());
    OptionsRun run;
    // The status from system is a wait status, not an exit code. WEXITSTATUS has a meaning only
    // after a normal exit.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(dir / "trace.jsonl");
    // Without a trace file the loop reads nothing and frames stays empty, so tests check the code
    // before they look at a frame.
    for (std::string line; std::getline(in, line);) run.frames.push_back(line);
    fs::remove_all(dir);
    return run;
}

bool Has(const std::string& frame, const std::string& what) { return frame.find(what) != std::string::npos; }
// Builds one text entry exactly as the trace writes it, for example ["blue",0,4,"f1"]. Column and
// row are strings so that 12.5 is compared digit for digit, and a change in the trace's spacing or
// field order would break all these matches.
std::string Text(const std::string& font, const std::string& column, const std::string& row, const std::string& text) {
    return "[\"" + font + "\"," + column + "," + row + ",\"" + text + "\"]";
}
// Two forms, because the trace writes numbers bare and texts in quotes: "Fullscreen":1 against
// "LastChange":"joypad enabled."
std::string State(const std::string& name, int value) { return "\"" + name + "\":" + std::to_string(value); }
std::string State(const std::string& name, const std::string& value) { return "\"" + name + "\":\"" + value + "\""; }
// Index of the first frame that has `what`, or -1.
int FirstWith(const OptionsRun& run, const std::string& what) {
    for (size_t i = 0; i < run.frames.size(); ++i)
        if (Has(run.frames[i], what)) return static_cast<int>(i);
    return -1;
}
}  // namespace

TEST(OptionsScreen, ShowsItsMenuStatusAndCurrentControls) {
    // No key is scripted, so the first frame shows the screen with its starting values.
    const OptionsRun run = RunOptions("", "layout", 2);
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.frames.size(), 2u);
    const std::string& f = run.frames[0];
    // Rows 14 to 18 hold the five controls: the label in column 0, the bound key's name in column
    // 12. The F2 test finds its new names in the same places.
    for (const std::string& t :
         {Text("blue", "0", "4", "f1"), Text("cyan", "0", "5", "   -"), Text("red", "0", "7", "     toggle joypad buttons 1-2"),
          Text("green", "0", "10", "last change: none"), Text("green", "0", "11", " "),
          Text("cyan", "0", "12.5", "current controls:"), Text("blue", "0", "14", "turn left:  "),
          Text("red", "12", "14", "Cursor (Left)"), Text("red", "12", "16", "Alt key (Left)"),
          Text("red", "12", "17", "Control (Left)"), Text("red", "12", "18", "Pause"),
          Text("blue", "0", "18", "hold key:  ")})
        EXPECT_TRUE(Has(f, t)) << t;
}

TEST(OptionsScreen, F1TogglesTheScreenModeAndTheNoteOutlivesTheScreen) {
    // F1, leave and come back, F1 again.
    const OptionsRun run = RunOptions("2 press 112\n5 press 27\n9 press 112\n", "f1", 14);
    ASSERT_EQ(run.code, 0);
    const int first = FirstWith(run, "last change: fullscreen mode");
    ASSERT_GE(first, 0);
    EXPECT_TRUE(Has(run.frames[first], State("Fullscreen", 1)));
    EXPECT_TRUE(Has(run.frames[first], Text("green", "0", "11", "(takes effect from next game)")));
    // The sound is listed one frame before the new text, as the key is handled after that frame
    // was drawn.
    EXPECT_TRUE(Has(run.frames[first - 1], "\"sounds\":[\"dingsnd\"]"));
    const int closed = FirstWith(run, "options closed");
    // Looking for each event after the one before it proves the order: toggled, closed, toggled
    // back.
    ASSERT_GT(closed, first);
    // Reopened: the last change is still shown.
    EXPECT_TRUE(Has(run.frames[closed + 1], "last change: fullscreen mode"));
    const int back = FirstWith(run, "last change: windowed mode");
    ASSERT_GT(back, closed);
    EXPECT_TRUE(Has(run.frames[back], State("Fullscreen", 0)));
    EXPECT_TRUE(Has(run.frames[back], "(takes effect from next game)"));
}

TEST(OptionsScreen, F2AsksForFiveKeysAndShowsTheirNames) {
    // The answers come while the redefinition waits without presenting: A, D,
    // Escape, A again (one key for two controls), then F1.
    const OptionsRun run = RunOptions("2 press 113\n1000 press 65\n1001 press 68\n1002 press 27\n1003 press 65\n"
                               "1004 press 112\n",
                               "f2", 16);
    ASSERT_EQ(run.code, 0);
    // The questions stand in column 3 on rows 10, 12, 14, 16 and 18, and the answers beside them
    // in column 15.
    const int ask = FirstWith(run, Text("red", "3", "10", "Turn Left"));
    ASSERT_GE(ask, 0);
    // One still frame per question: the answered ones with their names, the asked one alone.
    EXPECT_FALSE(Has(run.frames[ask], Text("red", "15", "10", "Cursor (Left)")));
    // Two frames on, two keys are answered and the third is being asked; the fourth question must
    // not show yet.
    EXPECT_TRUE(Has(run.frames[ask + 2], Text("red", "15", "10", "A")));
    EXPECT_TRUE(Has(run.frames[ask + 2], Text("red", "15", "12", "D")));
    EXPECT_TRUE(Has(run.frames[ask + 2], Text("red", "3", "14", "thrust Key")));
    EXPECT_FALSE(Has(run.frames[ask + 2], Text("red", "3", "16", "Fire Key")));
    // The question frames are ask to ask + 4, so ask + 5 is the one that shows the fifth answer
    // too.
    const std::string& last = run.frames[ask + 5];  // all five bound
    for (const std::string& t : {Text("red", "15", "14", "Escape"), Text("red", "15", "16", "A"),
                                 Text("red", "15", "18", "F1"), Text("red", "3", "18", "Hold Key")})
        EXPECT_TRUE(Has(last, t)) << t;
    EXPECT_FALSE(Has(last, "current controls:"));  // no star field, no options texts meanwhile

    // Back on the options screen: its texts, the new names, and neither the
    // Escape nor the F1 given as answers acted on it.
    const std::string& after = run.frames.back();
    EXPECT_TRUE(Has(after, Text("green", "0", "10", "last change: keys changed")));
    EXPECT_TRUE(Has(after, Text("green", "0", "11", " ")));
    for (const std::string& t : {Text("red", "12", "14", "A"), Text("red", "12", "15", "D"),
                                 Text("red", "12", "16", "Escape"), Text("red", "12", "17", "A"),
                                 Text("red", "12", "18", "F1")})
        EXPECT_TRUE(Has(after, t)) << t;
    EXPECT_TRUE(Has(after, State("KeyLeft", 65)));
    // Fire gets the same code as left: a key used twice is accepted and does not unbind the first
    // control.
    EXPECT_TRUE(Has(after, State("KeyFire", 65)));
    EXPECT_TRUE(Has(after, State("KeyThrust", 27)));
    // The control labelled "hold key" on the screen is stored as KeyPause.
    EXPECT_TRUE(Has(after, State("KeyPause", 112)));
    // F1 was the fifth answer. Had its press been left over, the options screen would have toggled
    // the mode to 1.
    EXPECT_TRUE(Has(after, State("Fullscreen", 0)));
    EXPECT_EQ(FirstWith(run, "options closed"), -1);
    int dings = 0;
    for (const std::string& f : run.frames) dings += Has(f, "\"sounds\":[\"dingsnd\"]");
    // A frame adds at most 1 here, so six also means that no two of the sounds fell into the same
    // frame.
    EXPECT_EQ(dings, 6);  // F2 and each answer
}

TEST(OptionsScreen, JoypadKeysNeedAJoypad) {
    struct Case {
        const char* name;
        std::string script;
        std::string change;
        std::string sound;
        std::vector<std::string> state;
    };
    // 114 is F3 and 115 is F4. The line "0 joy-axis 0" is all that sets the pad cases apart from
    // the others: an axis event makes the program see a joypad. Without one, both keys leave the
    // state alone and play the other sound. Reversing swaps thrust from button 1 to 0 and fire
    // from 0 to 1, and a second press undoes it.
    const Case cases[] = {
        {"f3-none", "2 press 114\n", "no joypad found.", "enemybouncesnd", {State("JoyEnabled", 0)}},
        {"f4-none", "2 press 115\n", "no joypad found.", "enemybouncesnd",
         {State("JoyButtonsSwapped", 0), State("JoyThrustButton", 1), State("JoyFireButton", 0)}},
        {"f3-pad", "0 joy-axis 0\n2 press 114\n", "joypad enabled.", "dingsnd", {State("JoyEnabled", 1)}},
        {"f3-pad-twice", "0 joy-axis 0\n2 press 114\n4 press 114\n", "joypad disabled.", "dingsnd",
         {State("JoyEnabled", 0)}},
        {"f4-pad", "0 joy-axis 0\n2 press 115\n", "pad buttons reversed.", "dingsnd",
         {State("JoyButtonsSwapped", 1), State("JoyThrustButton", 0), State("JoyFireButton", 1)}},
        {"f4-pad-twice", "0 joy-axis 0\n2 press 115\n4 press 115\n", "pad buttons normal.", "dingsnd",
         {State("JoyButtonsSwapped", 0), State("JoyThrustButton", 1), State("JoyFireButton", 0)}},
    };
    for (const Case& c : cases) {
        // Eight frames leave room for a second press at frame 4 to show in the last one.
        const OptionsRun run = RunOptions(c.script, c.name, 8);
        ASSERT_EQ(run.code, 0) << c.name;
        const std::string& last = run.frames.back();
        EXPECT_TRUE(Has(last, Text("green", "0", "10", "last change: " + c.change))) << c.name;
        EXPECT_TRUE(Has(last, Text("green", "0", "11", " "))) << c.name;
        // The sound belongs to an earlier frame than the final text, so the whole run is searched.
        EXPECT_GE(FirstWith(run, "\"sounds\":[\"" + c.sound + "\"]"), 0) << c.name;
        for (const std::string& s : c.state) EXPECT_TRUE(Has(last, s)) << c.name << " " << s;
        EXPECT_TRUE(Has(last, State("LastChange", c.change))) << c.name;
    }
}

TEST(OptionsScreen, EscapeGivenAsTheLastAnswerIsBoundAndDoesNotLeave) {
    // The first four answers are the cursor keys left and right, left Alt and left Control. Escape
    // comes last, so the options screen is the next to read keys, and a press left over from the
    // answer would close it.
    const OptionsRun run = RunOptions("2 press 113\n1000 press 37\n1001 press 39\n1002 press 164\n1003 press 162\n"
                                      "1004 press 27\n",
                                      "f2-escape", 14);
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(FirstWith(run, "options closed"), -1);
    EXPECT_TRUE(Has(run.frames.back(), State("KeyPause", 27)));
    EXPECT_TRUE(Has(run.frames.back(), Text("red", "12", "18", "Escape")));
}
