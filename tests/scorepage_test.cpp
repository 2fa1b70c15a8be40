// The score page, the name editor and the sync notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globals.h"
#include "frontend/scorepage.h"
#include "platform/input.h"
#include "render/linetables.h"

#include "frontend_run.h"
#include "screen_run.h"

namespace {
class ScorePage : public ScreenRun {
protected:
    void SetUp() override {
        ScreenRun::SetUp();
        saved_ = {Score, HighScore, PersonalBest, InAttract, KeyFire};
        savedName_ = PlayerName;
        Score = HighScore = PersonalBest = 0;
        PlayerName = "PILOT";
        OnlineNames.assign(100, "");
        OnlineLevels.assign(100, "");
        OnlineScores.assign(100, "");
        InAttract = 1;
    }
    void TearDown() override {
        Score = saved_[0];
        HighScore = saved_[1];
        PersonalBest = saved_[2];
        InAttract = saved_[3];
        KeyFire = saved_[4];
        PlayerName = savedName_;
        ScreenRun::TearDown();
    }
    void Sample(FrameRecord& f) override { f.values = {static_cast<double>(TitleShapeLineCount)}; }

    // Runs the page from the main menu until the limit; a page that ends by
    // itself first fails the test.
    void RunFromMenu(int limit) {
        InAttract = 0;
        frameLimit = limit;
        EXPECT_THROW(ShowHighScorePage(), FrameLimitReached);
    }

    int CountFramesWith(const std::string& text) const {
        int n = 0;
        for (const FrameRecord& f : frames) n += HasText(f, text);
        return n;
    }

private:
    std::vector<int> saved_;
    std::string savedName_;
};

constexpr int kNameEntryTitleLines = 26, kScoresTitleLines = 30;
}  // namespace

TEST_F(ScorePage, RaisesHighScoreAndPersonalBestFromTheLastScore) {
    struct Case {
        int score, high, best;
        int wantHigh, wantBest;
        const char* lastScore;
    };
    const Case cases[] = {
        {0, 500, 900, 500, 900, "00000000"},          // a game of 0 changes nothing
        {700, 500, 900, 700, 900, "00000700"},        // a new high score, not a new best
        {1200, 500, 900, 1200, 1200, "00001200"},     // both
        {300, 1000, 900, 1000, 1000, "00000300"},     // the high score above the best lifts it
        {123456789, 0, 0, 123456789, 123456789, "23456789"},
    };
    for (const Case& c : cases) {
        frames.clear();
        Score = c.score;
        HighScore = c.high;
        PersonalBest = c.best;
        ShowHighScorePage();
        EXPECT_EQ(HighScore, c.wantHigh) << c.score;
        EXPECT_EQ(PersonalBest, c.wantBest) << c.score;
        ASSERT_FALSE(frames.empty());
        const FrameRecord& f = frames[0];
        EXPECT_TRUE(HasText(f, GridText("red", 7, 5, std::string("last score:") + c.lastScore))) << c.score;
        EXPECT_TRUE(HasText(f, GridText("red", 7, 6, "high score:" + EightDigits(std::to_string(c.wantHigh)))));
        EXPECT_TRUE(HasText(f, GridText("red", 5.5, 7, "personal best:" + EightDigits(std::to_string(c.wantBest)))));
    }
}

TEST_F(ScorePage, EightDigitFields) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "00000000"}, {"123", "00000123"}, {"12345678", "12345678"},
        {"123456789", "23456789"}, {"", "00000000"}, {"4 2", "00000402"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(EightDigits(in), out) << in;
}

TEST_F(ScorePage, ShowsTheOnlineRowsOneToFiveAndLeavesALevelOfZeroBlank) {
    const char* names[] = {"ZERO", "ACE", "NOVA", "VECTOR", "NEMO", "QUASAR", "SIXTH"};
    const char* levels[] = {"9.9", "9.3", "0", "5.1", "00", "3.3", "1.1"};
    const char* scores[] = {"1", "412800", "268400", "154200", "99600", "123456789", "7"};
    for (size_t n = 0; n < 7; ++n) {
        OnlineNames[n] = names[n];
        OnlineLevels[n] = levels[n];
        OnlineScores[n] = scores[n];
    }
    ShowHighScorePage();
    const FrameRecord& f = frames[0];
    std::vector<std::string> rows;
    for (const std::string& t : f.texts) {
        const double row = std::stod(t.substr(t.find(' ', t.find(' ') + 1)));
        if (row >= 10.5 && row <= 15.5) rows.push_back(t);
    }
    const std::vector<std::string> want = {
        GridText("red", 2, 11, "ACE"),    GridText("blue", 16, 11, "9.3"), GridText("red", 23, 11, "00412800"),
        GridText("red", 2, 12, "NOVA"),   GridText("red", 23, 12, "00268400"),
        GridText("red", 2, 13, "VECTOR"), GridText("blue", 16, 13, "5.1"), GridText("red", 23, 13, "00154200"),
        GridText("red", 2, 14, "NEMO"),   GridText("blue", 16, 14, "00"),  GridText("red", 23, 14, "00099600"),
        GridText("red", 2, 15, "QUASAR"), GridText("blue", 16, 15, "3.3"), GridText("red", 23, 15, "23456789"),
    };
    EXPECT_EQ(rows, want);
}

// Inside the show: a note instead of the sync and name lines, Tab and fire do
// nothing, a key marks the break without ending the page, 240 frames or Escape.
TEST_F(ScorePage, InTheShowItEndsBy240FramesOrEscapeAndOffersNothing) {
    KeyFire = 162;
    Script("3 down 9\n3 down 162\n10 press 65\n20 up 9\n20 up 162");
    ShowHighScorePage();
    ASSERT_EQ(frames.size(), 240u);
    EXPECT_EQ(AttractAborted, 1);
    for (const FrameRecord& f : frames) {
        ASSERT_TRUE(HasText(f, GridText("cyan", 1, 19, "sync scores online from mainmenu.")));
        ASSERT_FALSE(HasText(f, GridText("cyan", 1, 18.5, "press fire to sync your highscore")));
        ASSERT_EQ(f.values[0], kScoresTitleLines);  // no name editor
        ASSERT_TRUE(f.sounds.empty());
    }
    EXPECT_EQ(CountFramesWith(GridText("green", -1, 0, "the game is now attempting to sync")), 0);

    frames.clear();
    Script("50 down 27");
    ShowHighScorePage();
    EXPECT_EQ(frames.size(), 50u);
}

TEST_F(ScorePage, FromTheMenuOnlyEscapeEndsItAndItsPressIsUsedUp) {
    RunFromMenu(600);
    EXPECT_TRUE(HasText(frames[0], GridText("cyan", 5, 16.75, "syncstatus: Ready...")));
    EXPECT_TRUE(HasText(frames[0], GridText("cyan", 1, 18.5, "press fire to sync your highscore")));
    EXPECT_TRUE(HasText(frames[0], GridText("cyan", 1, 19.5, "press tab to set new player name")));
    EXPECT_FALSE(HasText(frames[0], GridText("cyan", 1, 19, "sync scores online from mainmenu.")));

    frames.clear();
    InAttract = 0;
    Script("300 press 27");
    ShowHighScorePage();
    EXPECT_EQ(frames.size(), 300u);
    EXPECT_EQ(CountKeyPresses(27), 0);  // the main menu won't see it
}

// The fire key shows the notice for one frame, syncs once per press, and the
// page shows the outcome from the next frame.
TEST_F(ScorePage, FireKeyShowsTheNoticeAndSyncsOncePerPress) {
    KeyFire = 162;
    Script("5 down 162\n40 up 162\n60 down 162");
    RunFromMenu(100);
    const std::string notice = GridText("green", -1, 0, "the game is now attempting to sync");
    EXPECT_EQ(CountFramesWith(notice), 2);
    size_t first = 0;
    while (!HasText(frames[first], notice)) ++first;
    EXPECT_EQ(first, 5u);  // frame 6: the key is seen held and the notice presented
    // The page's own frame 6 comes out blank (the notice cleared it); the
    // outcome shows from frame 8 on.
    EXPECT_TRUE(frames[first + 1].texts.empty());
    EXPECT_TRUE(HasText(frames[first + 2], GridText("cyan", 5, 16.75, "syncstatus: " + SyncStatus)));
}

TEST_F(ScorePage, SyncNoticeIsOneFrameOfFourteenGreenLines) {
    ShowSyncNotice();
    ASSERT_EQ(frames.size(), 1u);
    const std::vector<std::string> lines = {
        "the game is now attempting to sync",
        "your score with the online server.",
        "",
        " this shouldn't take more than a",
        " second, but if the game appears",
        " to lock up,just leave it be for",
        "  about 40 seconds and it will",
        "     automatically continue.",
        " ",
        "this happens if your firewall blocks",
        "  the games access to the internet.",
        " Allow the game to go online and",
        " you won't see this message for ",
        "    more than a second or so.",
    };
    std::vector<std::string> want;
    for (size_t k = 0; k < lines.size(); ++k) want.push_back(GridText("green", -1, 1.5 * static_cast<double>(k), lines[k]));
    EXPECT_EQ(frames[0].texts, want);
}

// Key presses for the name editor, delivered at the first key query of a
// given frame (its Backspace check), so that keys can share a frame.
struct EditorKeys : InputDevice {
    std::vector<std::pair<int, int>> presses;  // frame (from 1), code
    int frame = 1, pumps = 0;
    void Pump() override {
        if (++pumps != kFrameStartPump) return;
        for (const auto& [at, code] : presses) {
            if (at != frame) continue;
            Input().KeyEvent(code, true);
            Input().KeyEvent(code, false);
        }
    }
    void WaitEvent() override {}
    // Before the first frame the editor flushes once; after every frame it
    // asks Escape and Enter, then the next frame asks Backspace.
    static constexpr int kFrameStartPump = 3;
};

class NameEditor : public ScorePage {
protected:
    void Sample(FrameRecord& f) override {
        ScorePage::Sample(f);
        keys.frame = static_cast<int>(frames.size()) + 2;
        keys.pumps = 0;
    }
    EditorKeys keys;
};

// Each case: the name before, the keys by frame, the name after, the frames
// the editor ran and the blips it played.
TEST_F(NameEditor, Rules) {
    struct Case {
        const char* start;
        std::vector<std::pair<int, int>> presses;
        const char* name;
        size_t frames;
        int blips;
    };
    const Case cases[] = {
        {"PILOT", {{2, 65}, {4, 13}}, "PILOTA", 4, 1},            // letters are capitals
        {"PILOT", {{2, 55}, {4, 27}}, "PILOT7", 4, 1},
        {"ABCDEFGHIJ", {{2, 75}, {4, 13}}, "ABCDEFGHIJ", 4, 0},   // an eleventh is refused, silently
        {"AB", {{2, 8}, {4, 13}}, "A", 4, 1},
        {"", {{2, 8}, {4, 13}}, "noname", 4, 1},                 // Backspace on empty: a blip all the same
        {"A", {{2, 8}, {4, 27}}, "noname", 4, 1},                // erased to empty on leaving
        {"X", {{2, 65}, {2, 13}, {6, 27}}, "XA", 6, 1},          // the letter wins, Enter is lost
        {"X", {{2, 66}, {2, 32}, {4, 13}}, "X ", 4, 1},          // Space is asked right after 48 ...
        {"X", {{2, 48}, {2, 32}, {4, 13}}, "X0", 4, 1},          // ... so 48 still comes first
        {"X", {{2, 12}, {2, 189}, {4, 13}}, "X", 4, 0},          // not character keys
        {"X", {{2, 65}, {3, 66}, {4, 13}}, "XAB", 4, 2},
        {"X", {{2, 8}, {2, 65}, {4, 13}}, "A", 4, 2},            // Backspace first, then the letter
    };
    for (const Case& c : cases) {
        frames.clear();
        Forget();
        Input().Flush();
        keys = EditorKeys{};
        keys.presses = c.presses;
        SetInputDevice(&keys);
        PlayerName = c.start;
        EditPlayerName();
        const std::string what = std::string(c.start) + " -> " + c.name;
        EXPECT_EQ(PlayerName, c.name) << what;
        EXPECT_EQ(frames.size(), c.frames) << what;
        int blips = 0, dings = 0;
        for (const FrameRecord& f : frames)
            for (const std::string& snd : f.sounds) {
                blips += snd == "blipsnd";
                dings += snd == "dingsnd";
            }
        EXPECT_EQ(blips, c.blips) << what;
        EXPECT_EQ(dings, 1) << what;  // the opening one; the closing one follows the last frame
        EXPECT_EQ(Pending().sounds, std::vector<std::string>{"dingsnd"}) << what;
        EXPECT_EQ(TitleShapeLineCount, kScoresTitleLines);
        EXPECT_TRUE(HasText(frames[0], GridText("cyan", 5, 3, std::string("current player: ") + c.start)));
    }
}

// Tab on the page opens the editor; Enter brings the page back with its own
// title and the new name, and neither press reaches the main menu.
TEST_F(ScorePage, TabOpensTheEditorFromTheMenuOnly) {
    Script("3 press 9\n6 press 66\n8 press 13\n20 down 27");
    InAttract = 0;
    ShowHighScorePage();
    EXPECT_EQ(PlayerName, "PILOTB");
    ASSERT_GE(frames.size(), 12u);
    EXPECT_EQ(frames[3].values[0], kNameEntryTitleLines);
    EXPECT_TRUE(HasText(frames[3], GridText("red", 0, 12, "edit name using keys a-z and 0-9.")));
    EXPECT_EQ(frames.back().values[0], kScoresTitleLines);
    EXPECT_TRUE(HasText(frames.back(), GridText("red", 5, 2.5, "current player: PILOTB")));
    EXPECT_EQ(CountKeyPresses(9) + CountKeyPresses(13) + CountKeyPresses(27), 0);
}

// Through the whole program: Space in the main menu opens the page, which
// stays until Escape; that Escape does not open the menu's quit prompt.
TEST(ScorePageInTheProgram, SpaceOpensItAndItsEscapeStaysThere) {
    const int space = kFirstMenuFrame + 9, escape = space + 300;
    const std::string script = std::string(kToTheMenu) + std::to_string(space) + " press 32\n" +
                               std::to_string(escape) + " press 27\n";
    const ProgramRun run = RunProgramScript(script, "scorepage", escape + 40);
    ASSERT_EQ(run.frames.size(), static_cast<size_t>(escape + 40)) << run.stderrText;
    for (int frame = space + 2; frame <= escape; ++frame) {
        const std::string& line = run.frames[static_cast<size_t>(frame - 1)];
        ASSERT_TRUE(DrewText(line, "press tab to set new player name")) << frame;
        ASSERT_NE(line.find("\"SyncStatus\":\"Ready...\""), std::string::npos) << frame;
    }
    for (int frame = escape + 1; frame <= escape + 40; ++frame) {
        const std::string& line = run.frames[static_cast<size_t>(frame - 1)];
        ASSERT_TRUE(IsMenuFrame(line)) << frame;
        ASSERT_FALSE(DrewText(line, "exit to windows?")) << frame;
    }
}
