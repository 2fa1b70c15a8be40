// Images on the OpenGL screen: the textures of each image, made when it is
// uploaded (or, for a shape that is never drawn, only once it is drawn), and
// the screen's calls that draw a frame as a sprite or bind one for glow lines.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/backends.h"
#include "platform/sdl/gl_context.h"

namespace {
// An image's textures. Sprites of an image with several frames come from one
// sheet holding every frame, each with a one-texel border repeating its edge
// (so that filtering at the edges matches a texture of its own): drawing
// frame after frame then never switches textures, which costs far more than
// the drawing itself on software renderers. Glow lines sample a texture of
// one frame, at full size with linear filtering like sprites (unless the glow
// program works the dot out); an image used for lines keeps such a texture
// per frame for its sprites as well.
struct FrameTextures {
    std::vector<GLuint> names;  // per frame; empty while the sheet serves
    bool named = false;         // the image's name has been read, at its first line
    bool glowDot = false;       // the game's glow dot, which the glow program can work out
    GLuint sheet = 0;
    int columns = 0, sheetW = 0, sheetH = 0;
    TImage* image = nullptr;      // whose pixels the textures hold once they are released
    bool deferred = false;        // no textures yet: made from the masks when first drawn
    uint32_t colour = 0;          // ... in this one colour (RGBA bytes)
};

constexpr int kBorder = 1;

void SetSpriteFilter() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void MakeFrameTextures(const TImage& image, FrameTextures& tex) {
    tex.names.resize(static_cast<size_t>(image.frames));
    glGenTextures(image.frames, tex.names.data());
    for (int f = 0; f < image.frames; ++f) {
        glBindTexture(GL_TEXTURE_2D, tex.names[static_cast<size_t>(f)]);
        SetSpriteFilter();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels[static_cast<size_t>(f)].data());
    }
}

// All frames on one sheet; false when the sheet would be too large.
bool MakeSheet(const TImage& image, FrameTextures& tex) {
    const int maxSize = gl.maxTextureSize;
    const int cellW = image.width + 2 * kBorder, cellH = image.height + 2 * kBorder;
    // The fewest empty cells, then the squarest sheet, within the size limit.
    int columns = 0, rows = 0;
    for (int c = 1; c <= image.frames; ++c) {
        const int r = (image.frames + c - 1) / c;
        if (c * cellW > maxSize || r * cellH > maxSize) continue;
        const auto cost = [&](int cc, int rr) { return std::pair(cc * rr - image.frames, std::abs(cc - rr)); };
        if (!columns || cost(c, r) < cost(columns, rows)) columns = c, rows = r;
    }
    if (!columns) return false;
    tex.columns = columns;
    tex.sheetW = columns * cellW;
    tex.sheetH = rows * cellH;
    std::vector<uint8_t> sheet(static_cast<size_t>(tex.sheetW) * tex.sheetH * 4, 0);
    for (int f = 0; f < image.frames; ++f) {
        const auto& px = image.pixels[static_cast<size_t>(f)];
        const int x0 = (f % columns) * cellW, y0 = (f / columns) * cellH;
        for (int y = 0; y < cellH; ++y) {
            const int sy = std::clamp(y - kBorder, 0, image.height - 1);
            const uint8_t* src = &px[static_cast<size_t>(sy) * image.width * 4];
            uint8_t* dst = &sheet[(static_cast<size_t>(y0 + y) * tex.sheetW + x0) * 4];
            // The row, its first and last pixels repeated into the border.
            std::memcpy(dst + kBorder * 4, src, static_cast<size_t>(image.width) * 4);
            for (int b = 0; b < kBorder; ++b) {
                std::memcpy(dst + b * 4, src, 4);
                std::memcpy(dst + (kBorder + image.width + b) * 4, src + (image.width - 1) * 4, 4);
            }
        }
    }
    glGenTextures(1, &tex.sheet);
    glBindTexture(GL_TEXTURE_2D, tex.sheet);
    SetSpriteFilter();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tex.sheetW, tex.sheetH, 0, GL_RGBA, GL_UNSIGNED_BYTE, sheet.data());
    return true;
}

// An image on a sheet keeps its pixels only in the texture: sprites need
// nothing else, and collisions go by the masks made at load. Images without
// masks keep their pixels for the per-pixel test.
void ReleasePixels(TImage& image) {
    if (image.masks.size() != static_cast<size_t>(image.frames)) return;
    std::vector<std::vector<uint8_t>>().swap(image.pixels);
}

// One colour where solid and nothing elsewhere, as a collision shape that is
// never drawn: its masks hold the whole image.
bool OneColourOnNothing(const TImage& image, uint32_t& colour) {
    const size_t frames = static_cast<size_t>(image.frames);
    if (image.masks.size() != frames || image.pixels.size() != frames) return false;
    bool found = false;
    for (const auto& px : image.pixels) {
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            uint32_t p;
            std::memcpy(&p, &px[i], 4);
            if (p == 0) continue;
            if (px[i + 3] < 128 || (found && p != colour)) return false;
            colour = p;
            found = true;
        }
    }
    return found;
}

void PixelsFromMasks(TImage& image, uint32_t colour) {
    const size_t w = static_cast<size_t>(image.width), h = static_cast<size_t>(image.height);
    image.pixels.assign(static_cast<size_t>(image.frames), std::vector<uint8_t>(w * h * 4, 0));
    for (size_t f = 0; f < image.pixels.size(); ++f) {
        const TImage::CollisionMask& m = image.masks[f];
        for (size_t y = 0; y < h; ++y)
            for (size_t x = 0; x < w; ++x)
                if ((m.bits[y * static_cast<size_t>(m.stride) + x / 64] >> (x % 64)) & 1)
                    std::memcpy(&image.pixels[f][(y * w + x) * 4], &colour, 4);
    }
}

void MakeTextures(TImage& image, FrameTextures& tex) {
    tex.deferred = false;
    if (image.frames >= 2 && MakeSheet(image, tex)) {
        ReleasePixels(image);
    } else {
        MakeFrameTextures(image, tex);
    }
}

// An image kept as its masks gets its textures when it is first drawn.
void EnsureTextures(FrameTextures& tex) {
    if (!tex.deferred) return;
    PixelsFromMasks(*tex.image, tex.colour);
    MakeTextures(*tex.image, tex);
}

// The frames' pixels read back from the sheet, for the rare image that glow
// lines bind after its pixels were released.
void RestorePixels(TImage& image, const FrameTextures& tex) {
    if (image.pixels.size() == static_cast<size_t>(image.frames)) return;
    std::vector<uint8_t> sheet(static_cast<size_t>(tex.sheetW) * tex.sheetH * 4);
    glBindTexture(GL_TEXTURE_2D, tex.sheet);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, sheet.data());
    const int cellW = image.width + 2 * kBorder, cellH = image.height + 2 * kBorder;
    const size_t row = static_cast<size_t>(image.width) * 4;
    image.pixels.assign(static_cast<size_t>(image.frames), std::vector<uint8_t>(row * image.height));
    for (int f = 0; f < image.frames; ++f) {
        const int x0 = (f % tex.columns) * cellW + kBorder, y0 = (f / tex.columns) * cellH + kBorder;
        for (int y = 0; y < image.height; ++y)
            std::memcpy(&image.pixels[static_cast<size_t>(f)][static_cast<size_t>(y) * row],
                        &sheet[(static_cast<size_t>(y0 + y) * tex.sheetW + x0) * 4], row);
    }
}
}  // namespace

void GLScreen::UploadImage(TImage& image) {
    if (!context_) {
        uploads_.push_back(&image);  // textures are made once the screen is open
        return;
    }
    auto holder = std::make_shared<FrameTextures>();
    textures_.push_back(holder);
    FrameTextures* tex = holder.get();
    tex->image = &image;
    if (OneColourOnNothing(image, tex->colour)) {
        tex->deferred = true;
        std::vector<std::vector<uint8_t>>().swap(image.pixels);
    } else {
        MakeTextures(image, *tex);
    }
    image.deviceData = tex;
}

void GLScreen::DrawImage(const TImage& image, int frame, double x, double y, const DrawState& s) {
    if (!context_ || !image.deviceData) return;
    // Fully transparent: nothing shows under either blend.
    if (s.alpha <= 0) return;
    FlushLines();
    auto* tex = static_cast<FrameTextures*>(image.deviceData);
    EnsureTextures(*tex);
    glEnable(GL_TEXTURE_2D);
    // Texture coordinates of the frame's corners.
    double u0 = 0, v0 = 0, du = 1, dv = 1;
    if (tex->names.empty()) {
        glBindTexture(GL_TEXTURE_2D, tex->sheet);
        const int cellW = image.width + 2 * kBorder, cellH = image.height + 2 * kBorder;
        u0 = static_cast<double>((frame % tex->columns) * cellW + kBorder) / tex->sheetW;
        v0 = static_cast<double>((frame / tex->columns) * cellH + kBorder) / tex->sheetH;
        du = static_cast<double>(image.width) / tex->sheetW;
        dv = static_cast<double>(image.height) / tex->sheetH;
    } else {
        glBindTexture(GL_TEXTURE_2D, tex->names[static_cast<size_t>(frame)]);
    }
    const double rad = s.rotation * 3.14159265358979323846 / 180.0;
    const double c = std::cos(rad), sn = std::sin(rad);
    const double cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
    glColor4f(s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, s.alpha);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        const double lx = (cx[i] * image.width - image.handleX) * s.scaleX;
        const double ly = (cy[i] * image.height - image.handleY) * s.scaleY;
        glTexCoord2d(u0 + cx[i] * du, v0 + cy[i] * dv);
        glVertex2d(x + lx * c - ly * sn, y + lx * sn + ly * c);
    }
    glEnd();
}

void GLScreen::PolyBindTexture(const TImage& image, int frame) {
    if (!context_ || !image.deviceData) return;
    auto* tex = static_cast<FrameTextures*>(image.deviceData);
    const size_t f = static_cast<size_t>(frame);
    EnsureTextures(*tex);
    if (tex->names.empty()) {
        FlushLines();
        RestorePixels(*tex->image, *tex);
        MakeFrameTextures(image, *tex);  // its sprites follow to these
        glDeleteTextures(1, &tex->sheet);
        tex->sheet = 0;
    }
    // Lines of one texture gather into one batch, bracket after bracket.
    if (tex->names[f] != polyTexture_) FlushLines();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, tex->names[f]);
    // Images are named after they are made: the name is read here, at the
    // first line.
    if (!tex->named) {
        tex->named = true;
        tex->glowDot = image.name == "ImgGlowingDot";
    }
    glShadeModel(GL_SMOOTH);
    polyTexture_ = tex->names[f];
    glowDot_ = tex->glowDot;
}
