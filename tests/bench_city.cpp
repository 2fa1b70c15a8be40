// The city battle's costs. BM_ImagesOverlap / BM_ImagesOverlapPerPixel: one
// overlap test of a shot against a ring or the core, as the arena asks it for
// every shot in every frame, fast and by the plain per-pixel scan.
// BM_HeaviestArenaFrame: the heaviest frame of the game, an arena frame at
// level 9 with the city's rings, core and face, 50 rotating stars, four shots,
// guardian shots, 100 big-explosion rays with the blast, and the HUD: logic
// and draw submission with every drawing call recorded. BM_HeaviestArenaFrameGL:
// the same frame rendered by the OpenGL screen on SDL's offscreen driver
// (its time is the mean frame; the counters add the fastest and the median).
// Not a test: run build/tests/bench_city by hand; with --benchmark_repetitions
// the "min" rows show the figures least disturbed by other work on the machine.
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "audio/sound.h"
#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "game/city.h"
#include "game/effects.h"
#include "game/guardian.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/sdl/backends.h"
#include "platform/trace.h"
#include "render/drawers.h"
#include "render/linetables.h"
#include "render/starfield.h"
#include "render/tpoly.h"

#include "bench_gl.h"

namespace {
// Keeps every drawing call, as the headless runner's --trace-draw does.
struct DrawRecorder : TraceSink {
    struct Line {
        float x1, y1, x2, y2;
        int32_t colour;
        float width;
    };
    std::vector<Line> lines;
    std::vector<std::string> texts, sounds, images;
    void OnText(const char*, double, double, const std::string& text) override { texts.push_back(text); }
    void OnSound(const std::string& key) override { sounds.push_back(key); }
    void OnLine(float x1, float y1, float x2, float y2, int32_t colour, float width) override {
        lines.push_back({x1, y1, x2, y2, colour, width});
    }
    void OnImage(const std::string& image, int, double, double, const DrawState&) override {
        images.push_back(image);
    }
    void Clear() {
        lines.clear();
        texts.clear();
        sounds.clear();
        images.clear();
    }
};

VirtualClock gClock{100000};
std::unique_ptr<AudioDevice> gAudio;

void StartUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    SetTimeSource(&gClock);
    gAudio.reset(CreateHeadlessAudio(gClock));
    SetAudioDevice(gAudio.get());
    RegisterBuiltInFiles();
    InitSoundModule();
    LoadImages();
    LoadSounds();
    CenterImageHandles();
    CreateLineTables();
}

// Shots spread over the overlap tests' usual ground: around the rings.
struct Probe {
    int frame, x, y;
    float angle;
};
std::vector<Probe> Probes() {
    SeedRandom(31);
    std::vector<Probe> p;
    for (int i = 0; i < 512; ++i)
        p.push_back({RandomInt(0, 2), 512 + RandomInt(-190, 190), 410 + RandomInt(-190, 190),
                     static_cast<float>(RandomDouble(0, 360))});
    return p;
}

template <int (*Overlap)(ImageHandle, double, double, int, ImageHandle, double, double, int)>
void BM_Overlap(benchmark::State& state) {
    StartUpOnce();
    const std::vector<Probe> probes = Probes();
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Probe& p = probes[i++ % probes.size()];
        SetDrawRotation(p.frame == 2 ? 0 : p.angle);
        hits += Overlap(ImgBonus, 512, 410, p.frame, ImgShot1, p.x, p.y, 0);
    }
    SetDrawRotation(0);
    benchmark::DoNotOptimize(hits);
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
void BM_ImagesOverlap(benchmark::State& state) { BM_Overlap<ImagesOverlap>(state); }
void BM_ImagesOverlapPerPixel(benchmark::State& state) { BM_Overlap<ImagesOverlapPerPixel>(state); }
BENCHMARK(BM_ImagesOverlap)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ImagesOverlapPerPixel)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

// The arena of level 9 with everything in flight that a frame can hold.
void FillArena() {
    ShapeScale = 0.3f;
    ShapeLineWidth = 13.8f;
    GuardianDestroyed = 0;
    GuardianFireDelay = 50;
    PlayerX = 250, PlayerY = 410, PlayerSpeedX = PlayerSpeedY = 0, PlayerFacing = 90;
    BulletsList.Clear();
    const float shots[4][2] = {{300, 410}, {340, 300}, {700, 600}, {860, 250}};
    for (const auto& s : shots) {
        auto b = std::make_shared<bullets>();
        b->x = s[0], b->y = s[1], b->xspeed = 1;
        BulletsList.AddLast(b);
    }
    EnemyBulletsList.Clear();
    for (int i = 0; i < 6; ++i) {
        auto b = std::make_shared<enemybullets>();
        b->x = 600.0f + 40 * i, b->y = 200, b->yspeed = 1;
        EnemyBulletsList.AddLast(b);
    }
    BigExplosionList.Clear();
    SpawnBigExplosion(512, 410);
    SpawnBigExplosion(512, 410);
    BlastScale = 7.7f;
}

void SetUpArena() {
    StartUpOnce();
    Level = 9, Lives = 3, Score = 123450, GameOver = 0, DemoMode = 0;
    LoadLineTable(GuardianFaceTable(9), ShapeLines, ShapeLineCount);
    LoadLineTable(CityTable(9), CityLines, CityLineCount);
    SeedRandom(9);
    StartCityArena();
    Stars2List.Clear();
    CreateRotatingStars();
    FillArena();
}

void HeaviestFrame() {
    RunArenaFrame();
    // What a frame after the core's destruction adds: the rays and the blast.
    UpdateBigExplosions();
    DrawCityBlast();
}

void BM_HeaviestArenaFrame(benchmark::State& state) {
    SetScreenDevice(nullptr);
    SetUpArena();
    DrawRecorder rec;
    SetTracer(&rec);
    for (auto _ : state) {
        state.PauseTiming();
        FillArena();
        rec.Clear();
        state.ResumeTiming();
        HeaviestFrame();
    }
    SetTracer(nullptr);
    state.counters["lines"] = static_cast<double>(rec.lines.size());
    state.counters["images"] = static_cast<double>(rec.images.size());
    ClearGameLists();
}
BENCHMARK(BM_HeaviestArenaFrame)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_HeaviestArenaFrameGL(benchmark::State& state) {
    WithOffscreenGL(state, [&](GLScreen&) {
        StartUpOnce();
        // The images go to the new screen.
        LoadImages();
        CenterImageHandles();
        TPoly::Initialise();
        SetBlend(kBlendAdditive);
        SetUpArena();
        std::vector<double> frames;
        for (auto _ : state) {
            state.PauseTiming();
            FillArena();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            HeaviestFrame();
            glFinish();
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        // Single frames in milliseconds: the least disturbed, and the median,
        // which a few frames held up by other work on the machine do not move.
        std::sort(frames.begin(), frames.end());
        state.counters["fastest_ms"] = frames.front();
        state.counters["median_ms"] = frames[frames.size() / 2];
        ClearGameLists();
    });
}
BENCHMARK(BM_HeaviestArenaFrameGL)->Unit(benchmark::kMillisecond)->MinTime(2.0)->ComputeStatistics("min", Fastest);
}  // namespace

BENCHMARK_MAIN();
