// The title reveal: letter by letter behind swirl bursts, then flashing and
// plain; what a key does in each phase.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "core/entities.h"
#include "core/globals.h"
#include "frontend/reveal.h"
#include "platform/input.h"
#include "platform/random.h"
#include "render/linetables.h"

#include "screen_run.h"

namespace {
constexpr int32_t kLogoYellow = static_cast<int32_t>(0xFFFEFE00u);

class Reveal : public ScreenRun {
protected:
    void SetUp() override {
        ScreenRun::SetUp();
        SeedRandom(4242);
        SwirlList.Clear();
    }
    void TearDown() override {
        SwirlList.Clear();
        ScreenRun::TearDown();
    }
    // After each frame: VisibleLines, ActiveSwirls and the rays still alive.
    void Sample(FrameRecord& f) override {
        f.values = {static_cast<double>(VisibleLines), static_cast<double>(ActiveSwirls),
                    static_cast<double>(SwirlList.Count())};
    }
};

double Length(const DrawnLine& l) { return std::hypot(l.x2 - l.x1, l.y2 - l.y1); }
}  // namespace

TEST_F(Reveal, FullRunRevealsEachLetterAfterItsBurstThenFlashesAndStands) {
    EXPECT_EQ(ShowTitleReveal(), 0);
    ASSERT_EQ(frames.size(), 540u);

    // Frame (from 1): glow lines drawn, then VisibleLines, ActiveSwirls and
    // live rays after it. The first letter has two bursts of 100 rays.
    struct Row {
        int frame, lines, visible, active, rays;
    };
    const Row rows[] = {
        {1, 200, 0, 200, 200},   {49, 200, 0, 200, 200},  {50, 200, 10, 0, 0},   // letter 1's rays run out
        {51, 110, 10, 100, 100}, {100, 110, 28, 0, 0},    {101, 128, 28, 100, 100},
        {150, 128, 47, 0, 0},    {151, 147, 47, 100, 100}, {201, 159, 59, 100, 100},
        {251, 171, 71, 100, 100}, {300, 171, 92, 0, 0},                          // five letters in the last frame
        {301, 92, 92, 0, 0},     {450, 92, 92, 0, 0},     {451, 92, 92, 0, 0},   {540, 92, 92, 0, 0},
    };
    for (const Row& r : rows) {
        const FrameRecord& f = frames[static_cast<size_t>(r.frame - 1)];
        EXPECT_EQ(static_cast<int>(f.lines.size()), r.lines) << "frame " << r.frame;
        EXPECT_EQ(f.values, (std::vector<double>{double(r.visible), double(r.active), double(r.rays)}))
            << "frame " << r.frame;
    }

    // Every frame under the alpha blend at 0.4, and left so.
    for (const FrameRecord& f : frames) {
        ASSERT_EQ(f.state.blend, kBlendAlpha);
        ASSERT_FLOAT_EQ(f.state.alpha, 0.4f);
    }
    EXPECT_EQ(CurrentDrawState().blend, kBlendAlpha);
    EXPECT_TRUE(SwirlList.IsEmpty());
    EXPECT_EQ(VisibleLines, 92);

    // The flashing frames draw fresh random colours, the plain ones the logo's yellow.
    std::set<int32_t> flashColours;
    for (int i = 300; i < 450; ++i)
        for (const DrawnLine& l : frames[static_cast<size_t>(i)].lines) flashColours.insert(l.colour);
    EXPECT_GT(flashColours.size(), 1000u);
    EXPECT_EQ(flashColours.count(kLogoYellow), 0u);
    for (int i = 450; i < 540; ++i)
        for (const DrawnLine& l : frames[static_cast<size_t>(i)].lines) ASSERT_EQ(l.colour, kLogoYellow);
}

TEST_F(Reveal, RaysStartAtTheBurstCentreKeepTheirColourAndShrinkByFour) {
    frameLimit = 51;
    EXPECT_THROW(ShowTitleReveal(), FrameLimitReached);
    // Frame n draws letter 1's rays at length 200 - 4(n - 1), from (112, 427),
    // each ray in its birth colour; frame 51 moves on to letter 2's burst.
    for (int n : {1, 2, 25, 50}) {
        const FrameRecord& f = frames[static_cast<size_t>(n - 1)];
        ASSERT_EQ(f.lines.size(), 200u);
        for (size_t i = 0; i < f.lines.size(); ++i) {
            const DrawnLine& ray = f.lines[i];
            ASSERT_EQ(ray.x1, 112.0f);
            ASSERT_EQ(ray.y1, 427.0f);
            ASSERT_NEAR(Length(ray), 200 - 4 * (n - 1), 0.01) << "frame " << n;
            ASSERT_EQ(ray.width, 30.0f);
            ASSERT_EQ(ray.colour, frames[0].lines[i].colour);
        }
    }
    const FrameRecord& second = frames[50];
    ASSERT_EQ(second.lines.size(), 110u);
    for (size_t i = 10; i < 110; ++i) ASSERT_EQ(second.lines[i].x1, 277.0f);
    // About half of the rays are invisible (alpha 0), the others opaque.
    int visible = 0;
    for (const DrawnLine& ray : frames[0].lines) visible += ray.colour < 0;
    EXPECT_GT(visible, 60);
    EXPECT_LT(visible, 140);
}

// A listed key in the reveal ends the screen after that frame; in the flashing
// and plain frames no key is asked, so it neither shortens nor breaks the show.
TEST_F(Reveal, KeysBreakOffOnlyDuringTheLetterReveal) {
    struct Case {
        const char* script;
        size_t frames;
        int aborted, visible;
        bool raysLeft;
        int pendingKey;  // still pending after the screen (0: none asked)
    };
    const Case cases[] = {
        {"10 press 65", 10, 1, 0, true, 0},
        {"120 press 32", 120, 1, 28, true, 0},
        {"300 press 13", 300, 1, 92, false, 0},
        {"10 press 12", 540, 0, 92, false, 0},  // not a listed key
        {"350 press 65", 540, 0, 92, false, 65},
        {"500 press 27", 540, 0, 92, false, 27},
    };
    for (const Case& c : cases) {
        frames.clear();
        AttractAborted = 0;
        Input().Flush();
        Script(c.script);
        SeedRandom(7);
        ShowTitleReveal();
        EXPECT_EQ(frames.size(), c.frames) << c.script;
        EXPECT_EQ(AttractAborted, c.aborted) << c.script;
        EXPECT_EQ(VisibleLines, c.visible) << c.script;
        EXPECT_EQ(!SwirlList.IsEmpty(), c.raysLeft) << c.script;
        if (c.pendingKey) {
            EXPECT_EQ(CountKeyPresses(c.pendingKey), 1) << c.script;
        }
    }
}

TEST_F(Reveal, AStartAfterABreakClearsTheRaysLeftBehind) {
    Script("5 press 65");
    ShowTitleReveal();
    ASSERT_EQ(SwirlList.Count(), 200);
    frames.clear();
    AttractAborted = 0;
    frameLimit = 1;
    EXPECT_THROW(ShowTitleReveal(), FrameLimitReached);
    EXPECT_EQ(frames[0].lines.size(), 200u);
    EXPECT_EQ(frames[0].lines[0].x1, 112.0f);
}
