#include <GL/gl.h>
#include <SDL.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/sdl/backends.h"

namespace {
struct FrameTextures {
    std::vector<GLuint> names;
    std::vector<bool> lineReady;  // has the halved level that glow lines sample
};

SDL_Window* Win(void* w) { return static_cast<SDL_Window*>(w); }

// First of 32, 24 and 16 bits per pixel offering 1024 x 768, and in it the
// refresh rate nearest 60 Hz (the first listed on a tie).
bool FindFullScreenMode(int width, int height, SDL_DisplayMode& best) {
    const int n = SDL_GetNumDisplayModes(0);
    for (int bpp : {32, 24, 16}) {
        bool found = false;
        int bestDiff = 1 << 30;
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
            int modeBpp = static_cast<int>(SDL_BITSPERPIXEL(m.format));
            if (modeBpp == 24 && SDL_BYTESPERPIXEL(m.format) == 4) modeBpp = 32;  // XRGB8888
            if (m.w != width || m.h != height || modeBpp != bpp) continue;
            const int diff = std::abs(m.refresh_rate - 60);
            if (diff < bestDiff) {
                bestDiff = diff;
                best = m;
                found = true;
            }
        }
        if (found) return true;
    }
    return false;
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
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLScreen::UploadImage(TImage& image) {
    if (!context_) {
        uploads_.push_back(&image);  // textures are made once the screen is open
        return;
    }
    auto holder = std::make_shared<FrameTextures>();
    textures_.push_back(holder);
    FrameTextures* tex = holder.get();
    tex->names.resize(static_cast<size_t>(image.frames));
    tex->lineReady.assign(static_cast<size_t>(image.frames), false);
    glGenTextures(image.frames, tex->names.data());
    for (int f = 0; f < image.frames; ++f) {
        glBindTexture(GL_TEXTURE_2D, tex->names[static_cast<size_t>(f)]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels[static_cast<size_t>(f)].data());
    }
    image.deviceData = tex;
}

void GLScreen::DrawImage(const TImage& image, int frame, double x, double y, const DrawState& s) {
    if (!context_ || !image.deviceData) return;
    const auto* tex = static_cast<const FrameTextures*>(image.deviceData);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex->names[static_cast<size_t>(frame)]);
    polyTextureLost_ = true;
    const double rad = s.rotation * 3.14159265358979323846 / 180.0;
    const double c = std::cos(rad), sn = std::sin(rad);
    const double cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
    glColor4f(s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, s.alpha);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        const double lx = (cx[i] * image.width - image.handleX) * s.scaleX;
        const double ly = (cy[i] * image.height - image.handleY) * s.scaleY;
        glTexCoord2d(cx[i], cy[i]);
        glVertex2d(x + lx * c - ly * sn, y + lx * sn + ly * c);
    }
    glEnd();
}

void GLScreen::PolyEnableColorMaterial() {
    if (context_) glEnable(GL_COLOR_MATERIAL);
}

void GLScreen::PolyBindTexture(const TImage& image, int frame) {
    if (!context_ || !image.deviceData) return;
    auto* tex = static_cast<FrameTextures*>(image.deviceData);
    const size_t f = static_cast<size_t>(frame);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex->names[f]);
    if (!tex->lineReady[f]) {
        // A glow line squeezes the whole dot across a band a few times
        // narrower, so its core falls between pixels and the line looks
        // beaded. Bands of the widths in use sample one extra level at half
        // size instead: the core stays continuous and nearly as bright, at
        // the cost of a single-level lookup.
        tex->lineReady[f] = true;
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels[f].data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    }
    glShadeModel(GL_SMOOTH);
    polyTexture_ = tex->names[f];
    polyTextureLost_ = false;
}

void GLScreen::PolyBegin(bool fan) {
    if (!context_) return;
    if (inPrimitive_) glEnd();
    if (polyTextureLost_) {
        // Sprites were drawn since the lines' texture was bound.
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, polyTexture_);
        polyTextureLost_ = false;
    }
    glBegin(fan ? GL_POLYGON : GL_TRIANGLE_STRIP);
    inPrimitive_ = true;
}

void GLScreen::PolyVertex(float x, float y, float z, float nx, float ny, float nz, const uint8_t rgba[4], float u,
                          float v) {
    if (!inPrimitive_) return;
    glColor4ubv(rgba);
    glNormal3f(nx, ny, nz);
    glTexCoord2f(u, v);
    glVertex3f(x, y, z);
}

void GLScreen::PolyEnd() {
    if (!inPrimitive_) return;
    glEnd();
    inPrimitive_ = false;
}

void GLScreen::SetBlendMode(int mode) {
    if (!context_) return;
    if (mode == kBlendAlpha) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    }
}

bool GLScreen::Present() {
    if (!context_) return false;
    PolyEnd();
    SDL_GL_SwapWindow(Win(window_));
    return vsync_;
}

bool GLScreen::Capture(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!context_) return false;
    PolyEnd();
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
