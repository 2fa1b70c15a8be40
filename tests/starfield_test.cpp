/*
 * Tests the falling stars, the rotating stars and the playfield border by the lines they draw. The
 * fixture puts empty star lists, its own dot image, a recording device and a tracer into the
 * globals. Most tests add stars, run an update and compare the stars' fields with the traced lines
 * in rec; the border test also checks the order of device calls. Where random numbers matter, a
 * test seeds the generator twice with one value, to draw the same numbers as the code.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/assets.h"
#include "core/entities.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/trace.h"
#include "render/starfield.h"
#include "render/tpoly.h"

#include "trace_recorder.h"

namespace {
// Keeps the order of blend changes and glow-line primitives.
struct CallLog : ScreenDevice {
    std::vector<std::string> log;
    void Open(int, int, bool, const std::string&) override {}
    void Clear() override {}
    void UploadImage(TImage&) override {}
    void DrawImage(const TImage&, int, double, double, const DrawState&) override {}
    void PolyEnableColorMaterial() override {}
    void PolyBindTexture(const TImage&, int) override { log.push_back("bind"); }
    void PolyBegin(bool) override { log.push_back("begin"); }
    void PolyVertex(float, float, float, float, float, float, const uint8_t*, float, float) override {}
    void PolyEnd() override { log.push_back("end"); }
    void SetBlendMode(int mode) override { log.push_back("blend " + std::to_string(mode)); }
    bool Present() override { return false; }
};

class StarfieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept so that TearDown can put it back: the global points into this fixture, whose dot_
        // is gone after the test.
        saved_ = ImgGlowingDot;
        dot_.name = "ImgGlowingDot";
        dot_.width = dot_.height = 128;
        dot_.frames = 1;
        ImgGlowingDot = &dot_;
        StarsList.Clear();
        Stars2List.Clear();
        SetScreenDevice(&device);
        SetTracer(&rec);
        TPoly::_Begin();  // no frame left current by an earlier test
    }
    void TearDown() override {
        // The tracer and the device are members of the fixture, so the globals must let go of them
        // before it is destroyed.
        SetTracer(nullptr);
        SetScreenDevice(nullptr);
        StarsList.Clear();
        Stars2List.Clear();
        ImgGlowingDot = saved_;
        SetAlpha(1);
        SetBlend(kBlendAdditive);
    }
    std::shared_ptr<stars> AddStar(float x, float y, float speed, int32_t colour) {
        auto s = std::make_shared<stars>();
        s->x = x;
        s->y = y;
        s->speed = speed;
        s->color = colour;
        StarsList.AddLast(s);
        return s;
    }
    std::shared_ptr<stars2> AddRotating(float angle, float dist, float speed, int32_t colour) {
        auto s = std::make_shared<stars2>();
        s->angle = angle;
        s->dist = dist;
        s->speed = speed;
        s->color = colour;
        Stars2List.AddLast(s);
        return s;
    }
    TraceRecorder rec;
    CallLog device;

private:
    TImage dot_;
    ImageHandle saved_ = nullptr;
};

constexpr int32_t kWhite = -1;

TEST_F(StarfieldTest, FallingStarsMoveOneToAboutOnePointTwoEightPixels) {
    auto still = AddStar(100, 300, 0, kWhite);
    auto fast = AddStar(200, 300.5f, 3.9f, 77);
    UpdateStarfield();
    EXPECT_EQ(still->y, 301.0f);
    // One pixel plus SinDeg(4), about 0.07, times the speed: 0.27 more here, and about 0.28 at
    // speed 4.
    EXPECT_EQ(fast->y, static_cast<float>(301.5f + SinDeg(4) * 3.9f));
    ASSERT_EQ(rec.lines.size(), 2u);
    EXPECT_EQ(rec.lines[0], (DrawnLine{100, 301, 100, 304, kWhite, 14}));
    EXPECT_EQ(rec.lines[1].colour, 77);  // invisible colours are drawn all the same
}

TEST_F(StarfieldTest, StarBelowTheFieldWrapsToTheTopAtANewPlaceInTheSameFrame) {
    auto s = AddStar(500, 719.5f, 3.9f, kWhite);
    // The first seeding is to learn the number, the second makes the update draw it too. Another
    // draw before the new x would break the match.
    SeedRandom(1234);
    const float newX = static_cast<float>(RandomInt(20, 1004));
    SeedRandom(1234);
    UpdateStarfield();
    // 719.5 + 1.27 is past 720, so the star is back at 128 before its line is drawn.
    EXPECT_EQ(s->y, 128.0f);
    EXPECT_EQ(s->x, newX);
    EXPECT_EQ(rec.lines, (std::vector<DrawnLine>{{newX, 128, newX, 131, kWhite, 14}}));
}

TEST_F(StarfieldTest, StarExactlyAtTheBottomStaysOneFrame) {
    auto s = AddStar(500, 719, 0, kWhite);
    UpdateStarfield();
    // The wrap needs y above 720, not equal to it: 719 + 1 stays, and the next step to 721 wraps.
    EXPECT_EQ(s->y, 720.0f);
    EXPECT_EQ(s->x, 500.0f);
    EXPECT_EQ(rec.lines.back(), (DrawnLine{500, 720, 500, 723, kWhite, 14}));
    UpdateStarfield();
    EXPECT_EQ(s->y, 128.0f);
}

TEST_F(StarfieldTest, RotatingStarsAboveThePlayFieldAreNotDrawnButStillTurn) {
    auto top = AddRotating(0, 300, 0.1f, kWhite);
    auto bottom = AddRotating(180, 300, 0.2f, kWhite);
    UpdateRotatingStars();
    // Only the star at 180 degrees leaves a line. Its x of exactly 512 shows that the line uses
    // the angle before this frame's turn is added.
    EXPECT_EQ(rec.lines, (std::vector<DrawnLine>{{512, 686, 512, 688, kWhite, 20}}));
    EXPECT_EQ(top->angle, 0.1f);
    EXPECT_EQ(bottom->angle, 180.2f);
}

TEST_F(StarfieldTest, CreationDrawsEachStarsFieldsInOrder) {
    SeedRandom(99);
    CreateStars();
    CreateRotatingStars();
    ASSERT_EQ(StarsList.Count(), 20);
    ASSERT_EQ(Stars2List.Count(), 50);
    // Replays the numbers that creation used. All 70 stars share one sequence, so a single extra
    // draw would spoil the checks from there on.
    SeedRandom(99);
    StarsList.ForEach([](const std::shared_ptr<stars>& s) {
        EXPECT_EQ(s->x, static_cast<float>(RandomInt(20, 1004)));
        EXPECT_EQ(s->y, static_cast<float>(RandomInt(128, 500)));
        EXPECT_EQ(s->speed, static_cast<float>(RandomDouble(0, 4)));
        // A negative colour has the alpha byte 0xFF (-500000 is 0xFFF85EE0); from zero up the
        // alpha is 0 and the star does not show.
        EXPECT_EQ(s->color, RandomInt(-500000, 500000));
    });
    Stars2List.ForEach([](const std::shared_ptr<stars2>& s) {
        EXPECT_EQ(s->speed, static_cast<float>(RandomDouble(0.08, 0.2)));
        EXPECT_EQ(s->angle, static_cast<float>(RandomInt(0, 359)));
        EXPECT_EQ(s->dist, static_cast<float>(RandomInt(16, 512)));
        EXPECT_EQ(s->color, RandomInt(-500000, 500000));
        EXPECT_EQ(s->x, 0.0f);
        EXPECT_EQ(s->y, 0.0f);
    });
}

TEST_F(StarfieldTest, BorderDrawsTwelveLinesUnderTheAlphaBlendThenRestoresAdditive) {
    SetBlend(kBlendAlpha);
    SetAlpha(0.4);
    device.log.clear();
    DrawPlayfieldBorder();
    EXPECT_EQ(CurrentDrawState().blend, kBlendAdditive);
    EXPECT_EQ(CurrentDrawState().alpha, 1.0f);

    // One bracket: the texture is bound once, every line its own strip.
    std::vector<std::string> expected = {"blend 3", "bind"};
    for (int i = 0; i < 12; ++i) expected.insert(expected.end(), {"begin", "end"});
    expected.insert(expected.end(), {"end", "blend 4"});
    EXPECT_EQ(device.log, expected);

    const int32_t blue = static_cast<int32_t>(0xFF0000FFu), dark = static_cast<int32_t>(0xFF800000u),
                  red = static_cast<int32_t>(0xFFFF0000u);
    ASSERT_EQ(rec.lines.size(), 12u);
    // Three nested rectangles, each 10 pixels inside the one before, with four lines a colour:
    // index 5 is the second one's bottom, 10 and 11 the third one's left and right sides.
    EXPECT_EQ(rec.lines[0], (DrawnLine{3, 118, 1021, 118, blue, 40}));
    EXPECT_EQ(rec.lines[3], (DrawnLine{1021, 118, 1021, 740, blue, 40}));
    EXPECT_EQ(rec.lines[5], (DrawnLine{13, 730, 1011, 730, dark, 40}));
    EXPECT_EQ(rec.lines[10], (DrawnLine{23, 138, 23, 720, red, 40}));
    EXPECT_EQ(rec.lines[11], (DrawnLine{1001, 138, 1001, 720, red, 40}));
}
}  // namespace
