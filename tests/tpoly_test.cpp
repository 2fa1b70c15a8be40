/*
 * Tests the glow lines at two levels. The LineVertices tests call BuildLineVertices directly and
 * check its flat float array, nine values a vertex, which Unpack turns into Vertex records. The
 * TPolyTest tests go through TPoly with a recording screen and tracer in place, and compare the
 * exact order of bind, begin, vertex and end calls. TPoly remembers the current texture frame
 * between calls, so the fixture calls _Begin before and after each test to forget it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/trace.h"
#include "render/tpoly.h"

#include "trace_recorder.h"

namespace {
// Records the glow-line primitives a device receives, one entry a call.
struct RecordingScreen : ScreenDevice {
    std::vector<std::string> log;
    std::vector<std::vector<float>> vertices;  // x, y, z, normal, u, v of each vertex
    std::vector<std::vector<int>> colours;     // r, g, b, a of each vertex
    bool colorMaterial = false;

    void Open(int, int, bool, const std::string&) override {}
    void Clear() override {}
    void UploadImage(TImage&) override {}
    void DrawImage(const TImage& image, int frame, double, double, const DrawState&) override {
        log.push_back("image " + image.name + " " + std::to_string(frame));
    }
    void PolyEnableColorMaterial() override { colorMaterial = true; }
    void PolyBindTexture(const TImage& image, int frame) override {
        log.push_back("bind " + image.name + " " + std::to_string(frame));
    }
    void PolyBegin(bool fan) override { log.push_back(fan ? "begin fan" : "begin strip"); }
    void PolyVertex(float x, float y, float z, float nx, float ny, float nz, const uint8_t rgba[4], float u,
                    float v) override {
        log.push_back("vertex");
        vertices.push_back({x, y, z, nx, ny, nz, u, v});
        colours.push_back({rgba[0], rgba[1], rgba[2], rgba[3]});
    }
    void PolyEnd() override { log.push_back("end"); }
    void SetBlendMode(int mode) override { log.push_back("blend " + std::to_string(mode)); }
    bool Present() override { return false; }
};

// The log of one whole line: optional bind, begin, n vertices, end.
std::vector<std::string> Strip(int n, bool bind) {
    std::vector<std::string> log;
    if (bind) log.push_back("bind Dot 0");
    log.push_back("begin strip");
    log.insert(log.end(), static_cast<size_t>(n), "vertex");
    log.push_back("end");
    return log;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class TPolyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dot.name = "Dot";
        dot.width = dot.height = 128;
        dot.frames = 2;
        SetScreenDevice(&screen);
        SetTracer(&tracer);
        TPoly::_Begin();  // no frame left current by another test
    }
    void TearDown() override {
        TPoly::_Begin();
        SetTracer(nullptr);
        SetScreenDevice(nullptr);
    }
    void Line(float x1, float y1, float x2, float y2, float width = 20) {
        TPoly::Line(&dot, 0, x1, y1, kRed, x2, y2, kRed, width, 1, 0);
    }

    static constexpr int32_t kRed = static_cast<int32_t>(0xFFFF0000u);
    TImage dot;
    RecordingScreen screen;
    TraceRecorder tracer;
};

// A vertex with its colour as bits; z and the normal are checked in Unpack and not kept.
struct Vertex {
    float x, y;
    uint32_t colour;
    float u, v;
};

std::vector<Vertex> Unpack(const std::vector<float>& values) {
    std::vector<Vertex> out;
    // Takes whole groups of nine floats; a shorter tail is ignored, so the count needs its own
    // check.
    for (size_t i = 0; i + 9 <= values.size(); i += 9) {
        EXPECT_EQ(values[i + 2], 0.0f);
        EXPECT_EQ(values[i + 3], 0.0f);
        EXPECT_EQ(values[i + 4], 0.0f);
        EXPECT_EQ(values[i + 5], 1.0f);
        // The colour travels as the bits of a float and must be compared as an integer: 0xFFFF0000
        // read as a float is NaN, which equals nothing, not even itself.
        out.push_back({values[i], values[i + 1], std::bit_cast<uint32_t>(values[i + 6]), values[i + 7],
                       values[i + 8]});
    }
    return out;
}

constexpr uint32_t kA = 0xFFFF0000u, kB = 0x8000FF40u;

TEST(LineVertices, CappedLineCoversBandWithHalfDotCaps) {
    const std::vector<float> values =
        BuildLineVertices(100, 200, static_cast<int32_t>(kA), 300, 200, static_cast<int32_t>(kB), 20, true, false);
    // Eight vertices of nine floats. A wrong count must stop the test here, because the loop below
    // indexes got by the size of expected.
    ASSERT_EQ(values.size(), 72u);
    // Width 20 reaches 20 to each side, giving y 180 to 220, and each cap adds 20 beyond its end,
    // giving x 80 to 320. Both caps run from the middle of the dot to u = 1; the body between them
    // takes the thin slice from 0.4985 to 0.5015.
    const std::vector<Vertex> expected = {
        {80, 180, kA, 1, 0},          {80, 220, kA, 1, 1},          {100, 180, kA, 0.4985f, 0},
        {100, 220, kA, 0.4985f, 1},   {300, 180, kB, 0.5015f, 0},   {300, 220, kB, 0.5015f, 1},
        {320, 180, kB, 1, 0},         {320, 220, kB, 1, 1},
    };
    const std::vector<Vertex> got = Unpack(values);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].x, expected[i].x);
        EXPECT_EQ(got[i].y, expected[i].y);
        EXPECT_EQ(got[i].colour, expected[i].colour);
        EXPECT_EQ(got[i].u, expected[i].u);
        EXPECT_EQ(got[i].v, expected[i].v);
    }
}

TEST(LineVertices, ReversedLineCoversTheSameBandInReverseOrder) {
    const auto forward = Unpack(
        BuildLineVertices(100, 200, static_cast<int32_t>(kA), 300, 200, static_cast<int32_t>(kB), 20, true, false));
    const auto reversed = Unpack(
        BuildLineVertices(300, 200, static_cast<int32_t>(kB), 100, 200, static_cast<int32_t>(kA), 20, true, false));
    ASSERT_EQ(reversed.size(), 8u);
    // Turning the direction round swaps both the ends and the sides, so vertex 0 of the reversed
    // line, (320, 220), is vertex 7 of the forward one.
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reversed[i].x, forward[7 - i].x);
        EXPECT_EQ(reversed[i].y, forward[7 - i].y);
        EXPECT_EQ(reversed[i].colour, forward[7 - i].colour);
        EXPECT_EQ(reversed[i].u, forward[i].u);  // the same texture layout
        EXPECT_EQ(reversed[i].v, forward[i].v);
    }
}

TEST(LineVertices, DiagonalCapsReachWidthBeyondEachEnd) {
    // A 3-4-5 line: (a, b) = (-12, -16) for width 20.
    const auto v = Unpack(BuildLineVertices(0, 0, 1, 30, 40, 1, 20, true, false));
    ASSERT_EQ(v.size(), 8u);
    // The length is 50, so a = -20 * 30 / 50 = -12 and b = -20 * 40 / 50 = -16. The first corner
    // is (4, -28) and the last (26, 68).
    EXPECT_FLOAT_EQ(v[0].x, 16 - 12);  // x1 - b + a
    EXPECT_FLOAT_EQ(v[0].y, -12 - 16);  // y1 + a + b
    EXPECT_FLOAT_EQ(v[7].x, 30 - 16 + 12);  // x2 + b - a
    EXPECT_FLOAT_EQ(v[7].y, 40 + 12 + 16);  // y2 - a - b
}

TEST(LineVertices, UncappedStripStretchesTheWholeDot) {
    for (bool swap : {false, true}) {
        SCOPED_TRACE(swap);
        const auto v = Unpack(BuildLineVertices(100, 200, static_cast<int32_t>(kA), 300, 200,
                                                static_cast<int32_t>(kB), 20, false, swap));
        ASSERT_EQ(v.size(), 4u);
        const float xs[4] = {100, 100, 300, 300}, ys[4] = {180, 220, 180, 220};
        const uint32_t cs[4] = {kA, kA, kB, kB};
        // swap exchanges u and v at the two middle corners: the second goes from (0, 1) to (1, 0)
        // and the third the other way, so u runs across the line instead of along it.
        const float us[4] = {0, swap ? 1.0f : 0.0f, swap ? 0.0f : 1.0f, 1};
        const float vs[4] = {0, swap ? 0.0f : 1.0f, swap ? 1.0f : 0.0f, 1};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(v[i].x, xs[i]);
            EXPECT_EQ(v[i].y, ys[i]);
            EXPECT_EQ(v[i].colour, cs[i]);
            EXPECT_EQ(v[i].u, us[i]);
            EXPECT_EQ(v[i].v, vs[i]);
        }
    }
}

TEST(LineVertices, ZeroLengthLineHasNoVertices) {
    // Equal ends give no direction from which to build the sides, with or without caps.
    EXPECT_TRUE(BuildLineVertices(50, 60, 1, 50, 60, 1, 20, true, false).empty());
    EXPECT_TRUE(BuildLineVertices(50, 60, 1, 50, 60, 1, 20, false, false).empty());
}

TEST_F(TPolyTest, InitialiseTakesTheOpenGLPath) {
    // Set to the other value first, so that the 0 below must come from Initialise.
    IsDirectX7 = 1;
    TPoly::Initialise();
    EXPECT_EQ(IsDirectX7, 0);
    EXPECT_TRUE(screen.colorMaterial);
}

TEST_F(TPolyTest, DrawNeedsAnEvenCountOfAtLeastSixValues) {
    // 27 values make three vertices but are an odd count; 4 values are even but too few. Neither
    // call may bind, or the valid one below would find its frame already current.
    const std::vector<float> three(27, 0.0f), two(4, 0.0f);
    TPoly::Draw(&dot, 0, three, 5, 1);
    TPoly::Draw(&dot, 0, two, 5, 1);
    EXPECT_TRUE(screen.log.empty());

    TPoly::Draw(&dot, 0, std::vector<float>(36, 0.0f), 5, 1);
    EXPECT_EQ(screen.log, Strip(4, true));
    screen.log.clear();
    // Same image and frame as the call before, with no _Begin between, so there is no second bind.
    TPoly::Draw(&dot, 0, std::vector<float>(72, 0.0f), 5, 1);
    EXPECT_EQ(screen.log, Strip(8, false));
}

TEST_F(TPolyTest, VertexColoursAreArgbBits) {
    TPoly::Line(&dot, 0, 0, 0, static_cast<int32_t>(0x80FF4020u), 10, 0, 0x00123456, 5, 1, 0);
    // The start colour 0x80FF4020 splits into alpha 80, red FF, green 40 and blue 20, and reaches
    // the device with alpha last. The end colour keeps its alpha of 0; the line is sent because
    // its start shows.
    ASSERT_EQ(screen.colours.size(), 8u);
    EXPECT_EQ(screen.colours[0], (std::vector<int>{0xFF, 0x40, 0x20, 0x80}));
    EXPECT_EQ(screen.colours[7], (std::vector<int>{0x12, 0x34, 0x56, 0x00}));
}

TEST_F(TPolyTest, LineOfAlphaZeroAtBothEndsIsTracedButNotSent) {
    struct Case {
        uint32_t colour1, colour2;
        bool sent;
    };
    const Case cases[] = {
        {0x00FFFFFFu, 0x00FFFFFFu, false},  // white, but no alpha: invisible
        {0x00000000u, 0x00123456u, false},
        {0x01FFFFFFu, 0x00FFFFFFu, true},   // one end shows
        {0x00FFFFFFu, 0xFF000000u, true},
        {0x80000000u, 0x80000000u, true},   // black with alpha darkens under the alpha blend
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour1);
        screen.log.clear();
        tracer.lines.clear();
        // Forgets the frame of the case before, so each case that is sent starts with a bind.
        TPoly::_Begin();
        TPoly::Line(&dot, 0, 0, 0, static_cast<int32_t>(c.colour1), 10, 0, static_cast<int32_t>(c.colour2), 5, 1, 0);
        TPoly::_End();
        ASSERT_EQ(tracer.lines.size(), 1u);
        EXPECT_EQ(tracer.lines[0], (DrawnLine{0, 0, 10, 0, static_cast<int32_t>(c.colour1), 5}));
        // For an unsent line the device sees just the end that comes from _End, not even a bind.
        EXPECT_EQ(screen.log, c.sent ? Join({Strip(8, true), {"end"}}) : std::vector<std::string>{"end"});
    }
    // A skipped line leaves the batch as it was: the next one binds and draws.
    screen.log.clear();
    TPoly::_Begin();
    TPoly::Line(&dot, 0, 0, 0, 0x00FFFFFF, 10, 0, 0x00FFFFFF, 5, 1, 0);
    Line(0, 5, 10, 5);
    EXPECT_EQ(screen.log, Strip(8, true));
}

TEST_F(TPolyTest, ZeroLengthLineDrawsNothingAndLeavesLaterLinesAlone) {
    Line(100, 200, 100, 200);
    EXPECT_TRUE(screen.log.empty());
    // Unlike a line without alpha, a line without length does not reach the tracer either.
    EXPECT_TRUE(tracer.lines.empty());

    Line(100, 200, 300, 200);
    EXPECT_EQ(screen.log, Strip(8, true));
    // The first corner of the start cap: 100 - 20 and 200 - 20, then z, the normal (0, 0, 1), u =
    // 1 and v = 0.
    EXPECT_EQ(screen.vertices.front(), (std::vector<float>{80, 180, 0, 0, 0, 1, 1, 0}));
    ASSERT_EQ(tracer.lines.size(), 1u);
    EXPECT_EQ(tracer.lines[0], (DrawnLine{100, 200, 300, 200, kRed, 20}));
}

TEST_F(TPolyTest, TextureIsBoundOncePerBatchAndEveryLineIsItsOwnStrip) {
    TPoly::_Begin();
    Line(0, 0, 10, 0);
    Line(0, 5, 10, 5);
    TPoly::Line(&dot, 1, 0, 9, kRed, 10, 9, kRed, 20, 1, 0);  // another frame
    TPoly::_End();
    // The change to frame 1 puts an end before the new bind. Of the last two ends, one is the
    // third strip's own and the other comes from _End.
    EXPECT_EQ(screen.log, Join({Strip(8, true), Strip(8, false), {"end", "bind Dot 1"},
                                {"begin strip"}, std::vector<std::string>(8, "vertex"), {"end", "end"}}));

    // Outside a bracket the frame stays current: the next line does not bind.
    screen.log.clear();
    Line(0, 0, 10, 0);
    Line(0, 0, 10, 0);
    EXPECT_EQ(screen.log, Join({Strip(8, true), Strip(8, false)}));
    // A new bracket binds again.
    screen.log.clear();
    TPoly::_Begin();
    Line(0, 0, 10, 0);
    EXPECT_EQ(screen.log, Strip(8, true));
}

TEST_F(TPolyTest, WithoutRestartVerticesJoinTheOpenPrimitive) {
    const std::vector<float> quad(36, 0.0f);
    // The last argument 0 leaves the strip open: the second call adds its four vertices without a
    // begin, so eight follow a single one.
    TPoly::Draw(&dot, 0, quad, 5, 0);
    TPoly::Draw(&dot, 0, quad, 5, 0);
    // Type 6 asks for a fan where 5 asks for a strip; the last argument 1 makes this call begin a
    // primitive of its own.
    TPoly::Draw(&dot, 0, quad, 6, 1);
    TPoly::_End();
    EXPECT_EQ(screen.log, Join({{"bind Dot 0", "begin strip"}, std::vector<std::string>(8, "vertex"),
                                {"begin fan"}, std::vector<std::string>(4, "vertex"), {"end", "end"}}));
}
}  // namespace
