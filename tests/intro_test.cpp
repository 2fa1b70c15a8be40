// The first-run notice and the intro, seen through whole-program runs.
#include <gtest/gtest.h>

#include "frontend/intro.h"
#include "frontend/keys.h"

#include "frontend_run.h"

namespace {
const char* const kNoticeLast = "press any key to continue";

bool IsNoticeFrame(const std::string& line) { return DrewText(line, kNoticeLast); }
bool HasIntroTexts(const std::string& line) {
    return DrewText(line, kIntroPresenterLine) && DrewText(line, kIntroByLine);
}
}  // namespace

TEST(FirstRunNotice, EndsOnlyOnAListedKeyAndItsEscapeDoesNotSkipTheIntro) {
    ASSERT_EQ(KeyName(12), "n/a");  // code 12 is no key of the table
    // Frame 1: an unlisted key; frame 2: Escape, which the notice uses up.
    const ProgramRun run = RunProgramScript("1 press 12\n2 press 27\n", "notice", 400);
    ASSERT_EQ(run.code, 0) << run.stderrText;
    ASSERT_GE(run.frames.size(), 400u);
    EXPECT_TRUE(IsNoticeFrame(run.frames[0]));
    EXPECT_TRUE(IsNoticeFrame(run.frames[1]));
    EXPECT_EQ(StateNumber(run.frames[1], "FirstRun"), 1);
    EXPECT_FALSE(IsNoticeFrame(run.frames[2]));
    EXPECT_EQ(StateNumber(run.frames[2], "FirstRun"), 0);

    // The whole intro follows, frames 3 to 342: zoom 101, turn 78, hold 161.
    EXPECT_EQ(Played(run.frames[2], "woorpwoorp"), 1);
    for (int f = 3; f <= 342; ++f) {
        const std::string& line = run.frames[static_cast<size_t>(f - 1)];
        ASSERT_FALSE(IsMenuFrame(line)) << "frame " << f;
        const int introFrame = f - 2;  // 1 to 340
        EXPECT_EQ(HasIntroTexts(line), introFrame > 101) << "frame " << f;
        EXPECT_EQ(StateNumber(line, "StarsList"), 75) << "frame " << f;
    }
    EXPECT_EQ(StateNumber(run.frames[103], "ShapeScale"), 1);   // first turn frame, drawn at 202
    EXPECT_EQ(StateNumber(run.frames[103], "ShapeAngle"), 204);
    EXPECT_EQ(StateNumber(run.frames[180], "ShapeAngle"), 358);  // last turn frame, drawn at 356
    EXPECT_EQ(StateNumber(run.frames[181], "ShapeAngle"), 0);    // first hold frame
    EXPECT_EQ(StateNumber(run.frames[341], "IntroSkip"), 0);
    EXPECT_TRUE(IsMenuFrame(run.frames[342]));
    // The intro's stars give way to 20 falling stars; start-up adds 20 more.
    EXPECT_EQ(StateNumber(run.frames[342], "StarsList"), 40);
    EXPECT_EQ(StateNumber(run.frames[342], "Stars2List"), 50);
}

TEST(Intro, EscapeInTheFirstZoomFrameLeavesOneFramePerPhase) {
    const ProgramRun run = RunProgramScript(kToTheMenu, "intro-skip", kFirstMenuFrame);
    ASSERT_EQ(run.frames.size(), static_cast<size_t>(kFirstMenuFrame)) << run.stderrText;
    const std::string& zoom = run.frames[1];
    const std::string& turn = run.frames[2];
    const std::string& hold = run.frames[3];
    // Zoom: drawn at scale 0 (nothing of the emblem shows), no texts yet.
    EXPECT_FALSE(HasIntroTexts(zoom));
    EXPECT_FLOAT_EQ(StateNumber(zoom, "ShapeScale"), 0.01f);
    EXPECT_EQ(StateNumber(zoom, "lines"), 75);  // the stars alone
    EXPECT_EQ(StateNumber(turn, "IntroSkip"), 1);  // set after the zoom frame was shown
    // Turn: scale 1, drawn at angle 2, with both texts.
    EXPECT_TRUE(HasIntroTexts(turn));
    EXPECT_EQ(StateNumber(turn, "ShapeScale"), 1);
    EXPECT_EQ(StateNumber(turn, "ShapeAngle"), 4);
    // Hold: upright, with both texts.
    EXPECT_TRUE(HasIntroTexts(hold));
    EXPECT_EQ(StateNumber(hold, "ShapeAngle"), 0);
    EXPECT_TRUE(IsMenuFrame(run.frames[4]));
    EXPECT_EQ(StateNumber(run.frames[4], "StarsList"), 40);
}
