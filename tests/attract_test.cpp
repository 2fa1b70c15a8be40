// The attract show as a whole: the narrator, the order and length of the
// screens, and which key breaks the show off where.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frontend_run.h"
#include "show_harness.h"

namespace {
class Attract : public ShowHarness {};

// Frames of the narrator: one black frame, the speech, 31 ramp frames.
constexpr int kRampFrames = 31;

using ScreenList = std::vector<std::pair<std::string, int>>;
}  // namespace

TEST_F(Attract, FullShowLeftAlone) {
    std::vector<int> inAttract;
    onFrame = [&](const ShownFrame&) { inAttract.push_back(InAttract); };
    EXPECT_EQ(RunAttractSequence(), 0);

    const ScreenList screens = Screens();
    ASSERT_EQ(screens.size(), 6u);
    const int narrator = screens[0].second;
    const std::vector<std::string> order = {"narrator", "extra", "demo", "reveal", "scoring", "page"};
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(screens[i].first, order[i]);
    EXPECT_EQ(screens[1].second, 582);
    EXPECT_GT(screens[2].second, 431) << "431 scripted frames, then the sparks";
    EXPECT_EQ(screens[3].second, 540);
    EXPECT_EQ(screens[4].second, 934);
    EXPECT_EQ(screens[5].second, 240);

    // The narrator: a black frame, half a second's pause, then the face
    // while the speech plays, then the ramp.
    EXPECT_EQ(frames[0].lines, 0);
    EXPECT_GE(frames[1].ms - frames[0].ms, 500);
    EXPECT_EQ(frames[1].sounds, std::vector<std::string>{"attractspeak"});
    EXPECT_EQ(frames[1].lines, 156);
    const int speech = narrator - 1 - kRampFrames;
    for (int i = 1; i < speech; ++i) EXPECT_TRUE(frames[static_cast<size_t>(i)].speaking) << "frame " << i + 1;
    EXPECT_FALSE(frames[static_cast<size_t>(speech)].speaking) << "the wait ends with the speech";
    EXPECT_NEAR(speech * 1000.0 / 60, 3190, 40) << "the speech lasts about 3.19 s";

    // The menu music: 0.2 from the start to the end of the speech, then after
    // each ramp frame 0.01 more (0.21 ... 0.51), then exactly 0.5.
    ASSERT_EQ(musicVolumes.size(), 1u + kRampFrames + 1u);
    EXPECT_EQ(musicVolumes[0], (std::pair<int, float>{0, 0.2f}));
    float ramp = 0.2f;
    for (int i = 1; i <= kRampFrames; ++i) {
        ramp += 0.01f;
        EXPECT_EQ(musicVolumes[static_cast<size_t>(i)], (std::pair<int, float>{1 + speech + i, ramp})) << i;
        EXPECT_NEAR(ramp, 0.2 + 0.01 * i, 1e-6);
    }
    EXPECT_LT(musicVolumes[kRampFrames - 1].second, 0.5f);
    EXPECT_GT(musicVolumes[kRampFrames].second, 0.5f);
    EXPECT_EQ(musicVolumes.back(), (std::pair<int, float>{narrator, 0.5f}));
    for (int i = 0; i <= speech; ++i) EXPECT_EQ(frames[static_cast<size_t>(i)].musicVolume, 0.2f) << i + 1;
    EXPECT_EQ(frames.back().musicVolume, 0.5f);

    // InAttract throughout, then the menu's flight starts again.
    EXPECT_EQ(std::set<int>(inAttract.begin(), inAttract.end()), std::set<int>{1});
    EXPECT_EQ(InAttract, 0);
    EXPECT_EQ(DemoIndex, 0);
    EXPECT_EQ(AttractAborted, 0);
    EXPECT_TRUE(BigExplosionList.IsEmpty());
    EXPECT_TRUE(BlipsList.IsEmpty());
}

// A listed key pressed in the extra-ship screen ends the show after that
// frame; the press is used up, so Enter starts no game in the menu and Escape
// opens no quit prompt there.
TEST_F(Attract, ListedKeyInExtraShipScreenEndsTheShowAfterThatFrame) {
    struct Case {
        std::vector<int> codes;
        int at;  // frame of the extra-ship screen
    };
    const std::vector<Case> cases = {
        {{13}, 1}, {{27}, 150}, {{65}, 400}, {{189}, 580}, {{13, 27}, 560}, {{32, 255}, 300},
    };
    for (const Case& c : cases) {
        SetUp();
        int pressedAt = 0;
        onFrame = [&](const ShownFrame& f) {
            if (f.screen == "extra" && f.screenFrame == c.at) {
                for (int code : c.codes) Press(code);
                pressedAt = f.index;
            }
        };
        RunAttractSequence();
        const std::string label = "key " + std::to_string(c.codes[0]) + " at " + std::to_string(c.at);
        EXPECT_EQ(frames.back().index, pressedAt) << label;
        EXPECT_EQ(Screens().back(), (std::pair<std::string, int>{"extra", c.at})) << label;
        EXPECT_EQ(InAttract, 0) << label;
        EXPECT_EQ(DemoIndex, 0) << label;
        EXPECT_EQ(AttractAborted, 1) << label;
        EXPECT_TRUE(BigExplosionList.IsEmpty()) << label;
        for (int code : {13, 27}) EXPECT_EQ(CountKeyPresses(code), 0) << label << ": " << code << " left pending";
        TearDown();
    }
}

TEST_F(Attract, BreakInTheFlyInLeavesTheLetteringUnfinished) {
    onFrame = [&](const ShownFrame& f) {
        if (f.screen == "extra" && f.screenFrame == 40) Press(65);
    };
    RunAttractSequence();
    const auto extra = Of("extra");
    ASSERT_EQ(extra.size(), 40u);
    for (const ShownFrame* f : extra) {
        EXPECT_EQ(f->Find("ImgShip")->rotation, 0);
        EXPECT_EQ(f->lettersDone, 0);
    }
}

// Key 12 is not in the key table: pressed all through the show, it changes
// nothing. Neither do keys pressed while the narrator speaks, Escape aside.
TEST_F(Attract, UnlistedKeysAndKeysDuringTheSpeechChangeNothing) {
    RunAttractSequence();
    const ScreenList alone = Screens();
    const int speech = alone[0].second - 1 - kRampFrames;

    struct Case {
        const char* name;
        std::function<void(const ShownFrame&)> keys;
    };
    const std::vector<Case> cases = {
        {"12 in every frame", [](const ShownFrame&) { Press(12); }},
        {"listed keys in the speech and ramp",
         [speech](const ShownFrame& f) {
             if (f.screen != "narrator") return;
             if (f.screenFrame == 5) Press(65);
             if (f.screenFrame == speech / 2) Press(13);
             if (f.screenFrame == speech + 10) Press(27);
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        onFrame = c.keys;
        RunAttractSequence();
        EXPECT_EQ(Screens(), alone) << c.name;
        EXPECT_EQ(AttractAborted, 0) << c.name;
        TearDown();
    }
}

// Escape cuts the wait for the speech short: the ramp follows at once while
// the speech plays on, and the show goes on.
TEST_F(Attract, EscapeDuringTheSpeechMovesOnToTheRamp) {
    onFrame = [&](const ShownFrame& f) {
        if (f.screen == "narrator" && f.screenFrame == 10) Press(27);
    };
    RunAttractSequence();
    const ScreenList screens = Screens();
    ASSERT_EQ(screens.size(), 6u);
    EXPECT_EQ(screens[0], (std::pair<std::string, int>{"narrator", 10 + kRampFrames}));
    for (int i = 10; i < 10 + kRampFrames; ++i) {
        const ShownFrame& f = frames[static_cast<size_t>(i)];
        EXPECT_TRUE(f.speaking) << "ramp frame " << i - 9;
    }
    EXPECT_EQ(screens[1].second, 582);
    EXPECT_EQ(musicVolumes.size(), 1u + kRampFrames + 1u);
    EXPECT_EQ(musicVolumes[1].first, 11) << "the ramp starts right after the Escape frame";
    EXPECT_EQ(AttractAborted, 0);
}

// The whole program, left alone in the menu: the show starts by itself and
// the menu takes over again when it ends. A listed key pressed in the
// extra-ship screen ends the show there; Enter then starts no game and
// Escape opens no quit prompt.
TEST(AttractInTheProgram, ShowRunsFromTheMenuAndAKeyEndsItWithoutActingInTheMenu) {
    const ProgramRun alone = RunProgramScript(kToTheMenu, "attract-alone", 3900);
    std::vector<size_t> show;
    for (size_t i = 0; i < alone.frames.size(); ++i)
        if (StateNumber(alone.frames[i], "InAttract") == 1) show.push_back(i);
    ASSERT_FALSE(show.empty());
    EXPECT_EQ(show.back() - show.front() + 1, show.size()) << "one show, without a break";
    EXPECT_EQ(show.front(), static_cast<size_t>(kFirstMenuFrame - 1 + 753)) << "after menu frame 753";
    EXPECT_GT(show.size(), 225u + 582 + 431 + 540 + 934 + 240);
    ASSERT_LT(show.back() + 1, alone.frames.size());
    const std::string& back = alone.frames[show.back() + 1];
    EXPECT_TRUE(IsMenuFrame(back));
    EXPECT_LE(StateNumber(back, "DemoIndex"), 5) << "the flight starts again";
    EXPECT_NE(alone.frames[show.front()].find("\"volumes\":{\"musicmenu\":0.2}"), std::string::npos);
    EXPECT_NE(back.find("\"musicmenu\":0.5"), std::string::npos);

    size_t extra = 0;
    for (size_t i : show)
        if (StateNumber(alone.frames[i], "LettersList") == 12) {
            extra = i;
            break;
        }
    ASSERT_GT(extra, show.front());

    for (int code : {13, 27}) {
        const std::string at = std::to_string(extra + 50);  // the extra-ship screen's 50th frame
        const ProgramRun run = RunProgramScript(std::string(kToTheMenu) + at + " press " + std::to_string(code) + "\n",
                                                "attract-key-" + std::to_string(code), static_cast<long>(extra) + 400);
        ASSERT_EQ(run.frames.size(), extra + 400) << code;
        EXPECT_EQ(StateNumber(run.frames[extra + 49], "InAttract"), 1) << code;
        EXPECT_EQ(StateNumber(run.frames[extra + 50], "InAttract"), 0) << code << ": the show ends after that frame";
        EXPECT_TRUE(IsMenuFrame(run.frames[extra + 50])) << code;
        for (size_t i = extra + 50; i < run.frames.size(); ++i) {
            EXPECT_EQ(Played(run.frames[i], "musicgame"), 0) << code << ": no game, frame " << i + 1;
            EXPECT_FALSE(DrewText(run.frames[i], "exit to windows?")) << code << ": no quit prompt, frame " << i + 1;
            EXPECT_EQ(StateNumber(run.frames[i], "DemoMode"), 1) << code;
        }
        EXPECT_EQ(StateNumber(run.frames.back(), "AttractAborted"), 1) << code;
    }
}

// Keys in the later screens: the reveal's flashing frames and the score page
// do not end the show (a key on the page still marks the show broken off);
// a key in the scoring table's title zoom waits for round 1, which then ends
// after its first frame and skips the page.
TEST_F(Attract, KeysInTheLaterScreens) {
    RunAttractSequence();
    const ScreenList alone = Screens();
    ASSERT_EQ(alone.size(), 6u);

    struct Case {
        const char* screen;
        int at, code;
        ScreenList::size_type screens;
        int lastCount, aborted;
    };
    const std::vector<Case> cases = {
        {"reveal", 400, 65, 6, 240, 0},  // flashing: forgotten at the scoring table's start
        {"page", 100, 65, 6, 240, 1},    // the page runs on
        {"scoring", 10, 65, 5, 35, 1},   // zoom: round 1 polls it in its first frame
    };
    for (const Case& c : cases) {
        SetUp();
        onFrame = [&](const ShownFrame& f) {
            if (f.screen == c.screen && f.screenFrame == c.at) Press(c.code);
        };
        RunAttractSequence();
        const ScreenList screens = Screens();
        ASSERT_EQ(screens.size(), c.screens) << c.screen;
        EXPECT_EQ(screens.back().second, c.lastCount) << c.screen;
        EXPECT_EQ(AttractAborted, c.aborted) << c.screen;
        EXPECT_EQ(InAttract, 0);
        TearDown();
    }
}
