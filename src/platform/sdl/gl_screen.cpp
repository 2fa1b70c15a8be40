// The OpenGL screen: SDL's window and its drawing context, the viewport,
// blend modes, presenting frames and reading them back. Its other parts have
// files of their own: images (gl_images.cpp), glow lines
// (gl_line_batches.cpp), the glow program (gl_glow_program.cpp), the
// full-screen mode (gl_modes.cpp) and what the context offers beyond OpenGL
// 1.1 (gl_context.cpp).
#include <GL/gl.h>
#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/sdl/backends.h"
#include "platform/sdl/gl_context.h"
#include "platform/sdl/gl_line_batches.h"
#include "platform/sdl/gl_modes.h"

namespace {
SDL_Window* Win(void* w) { return static_cast<SDL_Window*>(w); }

// With VARNOL_FIRST_PRESENT_LOG naming a file, the wall-clock time of the
// process's first present goes there (nanoseconds since the epoch), for
// measuring start-up from outside (tools/bench_window.sh).
void LogFirstPresent() {
    static bool logged = false;
    if (logged) return;
    logged = true;
    const char* path = std::getenv("VARNOL_FIRST_PRESENT_LOG");
    if (!path || !*path) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%lld%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
        std::fclose(f);
    }
}
}  // namespace

GLScreen::~GLScreen() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(Win(window_));
}

void GLScreen::Open(int width, int height, bool fullscreen, const std::string& caption) {
    if (window_) return;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "cannot open the screen: %s\n", SDL_GetError());
        return;
    }
    logicalW_ = width;
    logicalH_ = height;
    fullscreen_ = fullscreen && !hidden_;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // flat 2D: a depth buffer only costs
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (hidden_) flags |= SDL_WINDOW_HIDDEN;
    SDL_DisplayMode mode{};
    bool exactMode = false;
    if (fullscreen_) {
        exactMode = FindFullScreenMode(width, height, mode);
        // Without a 1024 x 768 mode: the desktop's mode, the picture scaled up.
        flags |= exactMode ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* w = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     flags);
    if (!w) {
        std::fprintf(stderr, "cannot open the screen: %s\n", SDL_GetError());
        return;
    }
    if (exactMode) SDL_SetWindowDisplayMode(w, &mode);
    window_ = w;
    context_ = SDL_GL_CreateContext(w);
    if (!context_) {
        std::fprintf(stderr, "cannot create the drawing context: %s\n", SDL_GetError());
        return;
    }
    gl.Load();
    batch_ = MakeLineBatch();
    vsync_ = fullscreen_ && SDL_GL_SetSwapInterval(1) == 0;
    if (!fullscreen_) SDL_GL_SetSwapInterval(0);
    SetViewport();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    for (TImage* image : uploads_) UploadImage(*image);
    uploads_.clear();
}

void GLScreen::SetViewport() {
    int dw = logicalW_, dh = logicalH_;
    SDL_GL_GetDrawableSize(Win(window_), &dw, &dh);
    // Keep the aspect: bars where the display's shape differs.
    const double scale = std::min(static_cast<double>(dw) / logicalW_, static_cast<double>(dh) / logicalH_);
    const int vw = static_cast<int>(logicalW_ * scale), vh = static_cast<int>(logicalH_ * scale);
    glViewport((dw - vw) / 2, (dh - vh) / 2, vw, vh);
}

void GLScreen::HideMouse() { SDL_ShowCursor(SDL_DISABLE); }

void GLScreen::Clear() {
    if (!context_) return;
    FlushLines();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLScreen::SetBlendMode(int mode) {
    if (!context_) return;
    FlushLines();
    blendMode_ = mode;
    ApplyBlend(mode);
}

bool GLScreen::Present() {
    if (!context_) return false;
    FlushLines();
    SDL_GL_SwapWindow(Win(window_));
    LogFirstPresent();
    DropStaleLayers(*batch_);  // counts the frame presented
    return vsync_;
}

bool GLScreen::Capture(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!context_) return false;
    FlushLines();
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    width = vp[2];
    height = vp[3];
    std::vector<uint8_t> flipped(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(vp[0], vp[1], width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    rgba.resize(flipped.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &flipped[static_cast<size_t>(height - 1 - y) * row], row);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool WritePng(const char* path, const std::vector<uint8_t>& rgba, int width, int height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path, 0, rgba.data(), 0, nullptr) != 0;
}
