// The cost of a busy frame of glow lines: 400 lines of width 20 (about a city
// picture and its effects), the 90 stars and the border. BM_FrameVertices
// times building the vertex arrays alone; BM_FrameOffscreenGL draws the frame
// with the OpenGL screen on SDL's offscreen driver and waits for it to finish.
// Not a test: run build/tests/bench_lines by hand.
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "core/assets.h"
#include "core/entities.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/sdl/backends.h"
#include "render/starfield.h"
#include "render/tpoly.h"

#include "bench_gl.h"

namespace {
struct Segment {
    float x1, y1, x2, y2;
    int32_t colour;
    float width;
};

// 400 lines across the play field, 90 short star lines and 12 long lines of
// the border's width: every line one frame builds.
std::vector<Segment> FrameSegments() {
    SeedRandom(2024);
    std::vector<Segment> s;
    for (int i = 0; i < 400; ++i) {
        const float x = static_cast<float>(RandomInt(60, 960)), y = static_cast<float>(RandomInt(160, 680));
        const double a = RandomInt(0, 359), len = RandomInt(20, 160);
        s.push_back({x, y, static_cast<float>(x + SinDeg(a) * len), static_cast<float>(y - CosDeg(a) * len),
                     static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(RandomInt(0, 0xFFFFFF))), 20});
    }
    for (int i = 0; i < 90; ++i) {
        const float x = static_cast<float>(RandomInt(20, 1004)), y = static_cast<float>(RandomInt(128, 720));
        s.push_back({x, y, x, y + 3, RandomInt(-500000, 500000), i < 40 ? 14.0f : 20.0f});
    }
    for (int i = 0; i < 12; ++i) s.push_back({3, 118, 1021, 118, static_cast<int32_t>(0xFF0000FFu), 40});
    return s;
}

void BM_FrameVertices(benchmark::State& state) {
    const std::vector<Segment> segments = FrameSegments();
    for (auto _ : state) {
        for (const Segment& l : segments) {
            float v[kMaxLineValues];
            benchmark::DoNotOptimize(
                BuildLineVertices(l.x1, l.y1, l.colour, l.x2, l.y2, l.colour, l.width, true, false, v));
            benchmark::ClobberMemory();
        }
    }
    state.counters["lines"] = static_cast<double>(segments.size());
}
BENCHMARK(BM_FrameVertices)->Unit(benchmark::kMillisecond);

void BM_FrameOffscreenGL(benchmark::State& state) {
    WithOffscreenGL(state, [&](GLScreen& screen) {
        RegisterBuiltInFiles();
        LoadImages();
        TPoly::Initialise();
        SetBlend(kBlendAdditive);
        SeedRandom(7);
        StarsList.Clear();
        Stars2List.Clear();
        CreateStars();
        CreateStars();
        CreateRotatingStars();
        std::vector<Segment> lines = FrameSegments();
        lines.resize(400);
        for (auto _ : state) {
            Cls();
            UpdateStarfield();
            UpdateRotatingStars();
            DrawPlayfieldBorder();
            for (const Segment& l : lines)
                TPoly::Line(ImgGlowingDot, 0, l.x1, l.y1, l.colour, l.x2, l.y2, l.colour, l.width, 1, 0);
            screen.Present();
            glFinish();
        }
        StarsList.Clear();
        Stars2List.Clear();
    });
}
BENCHMARK(BM_FrameOffscreenGL)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace

BENCHMARK_MAIN();
