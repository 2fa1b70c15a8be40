// The cost of one busy game frame at level 9, wave 3: the wave's enemies,
// four big enemies, four player shots, enemy shots in flight, a burst of
// sparks and glow dots with 18 explosion streaks, the star field, the border,
// the ship and the HUD. BM_GameFrameLogic runs the frame with every drawing
// call recorded but nothing rendered; BM_GameFrameOffscreenGL renders it with
// the OpenGL screen on SDL's offscreen driver and waits for it to finish.
// The scene is built afresh before every frame; only the frame is timed.
// Not a test: run build/tests/bench_game by hand.
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "core/program.h"
#include "game/bigenemies.h"
#include "game/bullets.h"
#include "game/collisions.h"
#include "game/effects.h"
#include "game/enemies.h"
#include "game/gameloop.h"
#include "game/ship.h"
#include "game/waves.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/sdl/backends.h"
#include "platform/trace.h"
#include "render/starfield.h"
#include "render/tpoly.h"
#include "bench_gl.h"
#include "trace_recorder.h"

namespace {
void BuildScene() {
    ClearGameLists();
    SeedRandom(9);
    Level = 9;
    Wave = 3;
    DemoMode = 0;
    Lives = 4;
    GameOver = 0;
    Score = 0;
    ResetPlayer();
    SpawnWave();  // the wave's enemies, on the top wall
    SpawnBigEnemy(150, 300, 0);
    SpawnBigEnemy(400, 320, 2);
    SpawnBigEnemy(650, 300, 2);
    SpawnBigEnemy(880, 330, 1);
    for (int i = 0; i < 4; ++i) {
        auto b = std::make_shared<bullets>();
        b->x = 512;
        b->y = 600.0f - 60 * i;
        b->yspeed = -14;
        BulletsList.AddLast(b);
    }
    for (int i = 0; i < 8; ++i) SpawnEnemyBullet(120.0f + 100 * i, 200, 160.0f + 5 * i);
    SpawnBlips(700, 520, 0);
    SpawnBlips(300, 520, 1);
    for (int angle = 0; angle <= 340; angle += 20) AddEnemyExplodeParticle(angle, 300, 520);
}

// One game frame as the game loop runs it, up to the presentation; the wave
// logic after it is left out (it only counts down and tests for the end).
void Frame() {
    StepGameFrame();
    BonusTimer -= 1.8f;
}

void PrepareStars() {
    StarsList.Clear();
    SeedRandom(7);
    CreateStars();
    CreateStars();
}

void Report(benchmark::State& state) {
    state.counters["enemies"] = EnemiesList.Count();
    state.counters["lives"] = Lives;
}

void BM_GameFrameLogic(benchmark::State& state) {
    RegisterBuiltInFiles();
    LoadImages();
    CreateSinTables();
    PrepareStars();
    TraceRecorder rec;
    SetTracer(&rec);
    for (auto _ : state) {
        BuildScene();
        rec.images.clear();  // keeps the room of earlier frames
        rec.lines.clear();
        rec.texts.clear();
        rec.sounds.clear();
        const auto start = std::chrono::steady_clock::now();
        Frame();
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["images"] = static_cast<double>(rec.images.size());
    state.counters["lines"] = static_cast<double>(rec.lines.size());
    Report(state);
    SetTracer(nullptr);
    ClearGameLists();
    StarsList.Clear();
}
BENCHMARK(BM_GameFrameLogic)->UseManualTime()->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

void BM_GameFrameOffscreenGL(benchmark::State& state) {
    WithOffscreenGL(state, [&](GLScreen& screen) {
        RegisterBuiltInFiles();
        LoadImages();
        TPoly::Initialise();
        CenterImageHandles();
        SetBlend(kBlendAdditive);
        CreateSinTables();
        PrepareStars();
        for (auto _ : state) {
            BuildScene();
            const auto start = std::chrono::steady_clock::now();
            Frame();
            screen.Present();
            glFinish();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        Report(state);
        ClearGameLists();
        StarsList.Clear();
    });
}
BENCHMARK(BM_GameFrameOffscreenGL)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->ComputeStatistics("min", Fastest);
}  // namespace

BENCHMARK_MAIN();
