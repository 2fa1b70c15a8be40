// Shared by the benchmarks that render with the OpenGL screen on SDL's
// offscreen driver.
#pragma once
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/screen.h"
#include "platform/sdl/backends.h"

// With --benchmark_repetitions the "min" row shows the figure least disturbed
// by other work on the machine.
inline double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Opens a 1024x768 OpenGL screen on the offscreen driver, runs body(screen)
// with it as the screen device, then closes it; the benchmark is skipped with
// an error when no such screen can be had.
template <class Body>
void WithOffscreenGL(benchmark::State& state, Body body) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no offscreen video driver");
        return;
    }
    {
        GLScreen screen(true);
        SetScreenDevice(&screen);
        OpenGraphics(1024, 768, 0, 60, 0);
        if (!screen.IsOpen()) {
            SetScreenDevice(nullptr);
            state.SkipWithError("cannot open the offscreen screen");
            return;
        }
        body(screen);
        SetScreenDevice(nullptr);
    }
    SDL_Quit();
}
