// Glow lines on the OpenGL screen: their primitives gather into a batch of one
// texture and blend, sent in as few calls as it takes once something else is
// drawn. A large batch that comes again unchanged is drawn once into a layer,
// holding only the parts of the screen it touches, packed side by side, and
// from then on that layer is laid over the screen instead.
#include "platform/sdl/gl_line_batches.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/sdl/backends.h"
#include "platform/sdl/gl_context.h"

namespace {
// Batches of glow lines at least this large (in pixels covered, overlaps
// counted) that come again unchanged, as the playfield border does every
// frame, are drawn once into a layer and then laid over the screen: a few
// hundred thousand pixels of filtered, blended texture become a plain copy
// of the part of the screen they touch.
constexpr double kCacheArea = 100000;
constexpr size_t kCacheEntries = 6;
constexpr int kTile = 32;
constexpr int kBand = 4;   // tiles: the tallest piece of a layer
constexpr int kPiece = 8;  // tiles: the widest

struct CachedLines;
}  // namespace

struct GLLineBatch {
    std::vector<float> xyz, uv;
    std::vector<uint8_t> rgba;
    std::vector<GLint> firsts;
    std::vector<GLsizei> counts;
    std::vector<bool> fans;
    std::vector<bool> quads;  // capped lines made quads for the glow program
    std::vector<std::unique_ptr<CachedLines>> cache;
    uint64_t uses = 0;
    uint64_t presents = 0;  // frames presented, for letting go of layers no longer drawn

    size_t Vertices() const { return xyz.size() / 3; }
    // The last primitive, if it is a capped line of one colour (a strip of
    // eight: tip, cap, body, cap, tip), becomes one quad from tip to tip for
    // the glow program: a third of the triangles, and no seams for the
    // rasteriser to go over twice.
    void CappedLineToQuad() {
        if (fans.back() || counts.back() != 8) return;
        const size_t f = static_cast<size_t>(firsts.back());
        const float* t = &uv[f * 3];
        if (t[0] != 1 || t[3] != 1 || t[6] != 0.4985f || t[12] != 0.5015f || t[18] != 1 || t[21] != 1) return;
        const uint8_t* c = &rgba[f * 4];
        for (size_t k = 1; k < 8; ++k)
            if (std::memcmp(c, c + k * 4, 4) != 0) return;
        const float* v = &xyz[f * 3];
        // Cap length: the line's width; the body runs between the caps.
        const float width = std::hypot(v[6] - v[0], v[7] - v[1]);
        const float dx = v[12] - v[6], dy = v[13] - v[7];
        const float length = std::hypot(dx, dy);
        if (!(width > 0) || !(length > 0)) return;
        const float body = length / width;
        const float across[4] = {t[1], t[4], t[19], t[22]};
        const size_t keep[4] = {0, 1, 6, 7};
        for (size_t k = 0; k < 4; ++k) {
            for (size_t i = 0; i < 3; ++i) xyz[(f + k) * 3 + i] = xyz[(f + keep[k]) * 3 + i];
            uv[(f + k) * 3] = k < 2 ? -1.0f : body + 1.0f;
            uv[(f + k) * 3 + 1] = across[k];
            uv[(f + k) * 3 + 2] = body;
        }
        xyz.resize((f + 4) * 3);
        uv.resize((f + 4) * 3);
        rgba.resize((f + 4) * 4);
        counts.back() = 4;
        quads.back() = true;
    }
    void Clear() {
        xyz.clear();
        uv.clear();
        rgba.clear();
        firsts.clear();
        counts.clear();
        fans.clear();
        quads.clear();
    }
    template <typename F>
    void ForEachTriangle(F f) const {
        for (size_t p = 0; p < counts.size(); ++p) {
            const int first = firsts[p], n = counts[p];
            for (int k = 2; k < n; ++k) {
                const int a = fans[p] ? first : first + k - 2;
                f(&xyz[static_cast<size_t>(a) * 3], &xyz[static_cast<size_t>(first + k - 1) * 3],
                  &xyz[static_cast<size_t>(first + k) * 3]);
            }
        }
    }
    double CoveredArea() const {
        double area = 0;
        ForEachTriangle([&](const float* a, const float* b, const float* c) {
            area += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) * 0.5;
        });
        return area;
    }
    uint64_t Hash(int blend, unsigned texture) const {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](const void* data, size_t size) {
            const auto* p = static_cast<const uint8_t*>(data);
            for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
        };
        mix(&blend, sizeof blend);
        mix(&texture, sizeof texture);
        mix(xyz.data(), xyz.size() * sizeof(float));
        mix(uv.data(), uv.size() * sizeof(float));
        mix(rgba.data(), rgba.size());
        mix(counts.data(), counts.size() * sizeof(GLsizei));
        return h;
    }
    // Screen rectangles (x0, y0, x1, y1) covering the tiles the triangles'
    // boxes touch: runs along a row joined (at most kPiece tiles long), and
    // runs over the same columns in rows below joined to them, at most kBand
    // rows high.
    std::vector<std::array<int, 4>> Rects(int width, int height) const {
        const int cols = (width + kTile - 1) / kTile, rows = (height + kTile - 1) / kTile;
        std::vector<bool> touched(static_cast<size_t>(cols) * rows, false);
        ForEachTriangle([&](const float* a, const float* b, const float* c) {
            const float x0 = std::min({a[0], b[0], c[0]}), x1 = std::max({a[0], b[0], c[0]});
            const float y0 = std::min({a[1], b[1], c[1]}), y1 = std::max({a[1], b[1], c[1]});
            if (x1 < 0 || y1 < 0 || x0 >= width || y0 >= height) return;
            const int c0 = std::max(0, static_cast<int>(x0) / kTile);
            const int c1 = std::min(cols - 1, static_cast<int>(x1) / kTile);
            const int r0 = std::max(0, static_cast<int>(y0) / kTile);
            const int r1 = std::min(rows - 1, static_cast<int>(y1) / kTile);
            for (int r = r0; r <= r1; ++r)
                for (int col = c0; col <= c1; ++col) touched[static_cast<size_t>(r) * cols + col] = true;
        });
        std::vector<std::array<int, 4>> rects;  // in tiles, rows r0 to r1 exclusive
        std::vector<size_t> open;               // rects that reach the row above
        for (int r = 0; r < rows; ++r) {
            std::vector<size_t> next;
            for (int col = 0; col < cols;) {
                if (!touched[static_cast<size_t>(r) * cols + col]) {
                    ++col;
                    continue;
                }
                int end = col;
                while (end < cols && end - col < kPiece && touched[static_cast<size_t>(r) * cols + end]) ++end;
                auto above = std::find_if(open.begin(), open.end(), [&](size_t i) {
                    return rects[i][0] == col && rects[i][2] == end && rects[i][3] - rects[i][1] < kBand;
                });
                if (above != open.end()) {
                    rects[*above][3] = r + 1;
                    next.push_back(*above);
                } else {
                    rects.push_back({col, r, end, r + 1});
                    next.push_back(rects.size() - 1);
                }
                col = end;
            }
            open.swap(next);
        }
        for (auto& rect : rects)
            rect = {rect[0] * kTile, rect[1] * kTile, std::min(rect[2] * kTile, width),
                    std::min(rect[3] * kTile, height)};
        return rects;
    }
};

namespace {
struct CachedLines {
    uint64_t hash = 0;
    int blend = 0;
    unsigned texture = 0;
    std::vector<float> xyz, uv;
    std::vector<uint8_t> rgba;
    std::vector<GLsizei> counts;
    std::vector<bool> fans;
    uint64_t lastUse = 0;
    uint64_t lastPresent = 0;  // the frame it was last drawn in
    GLuint colour = 0, framebuffer = 0;
    // The layer keeps only the parts of the screen the lines touch, packed
    // side by side: each part's screen rectangle and its corner in the layer
    // (counted from the layer's lower left, as drawing into it counts).
    struct Part {
        std::array<int, 4> screen;
        int x, y;
    };
    std::vector<Part> parts;
    int width = 0, height = 0;

    // Packs the rectangles in rows, tallest first, into the layer of least
    // area among the widths from the widest rectangle to the screen's.
    void Pack(const std::vector<std::array<int, 4>>& rects, int screenWidth) {
        std::vector<Part> sorted;
        int widest = 0;
        for (const auto& r : rects) {
            sorted.push_back({r, 0, 0});
            widest = std::max(widest, r[2] - r[0]);
        }
        std::stable_sort(sorted.begin(), sorted.end(), [](const Part& a, const Part& b) {
            return a.screen[3] - a.screen[1] > b.screen[3] - b.screen[1];
        });
        struct Shelf {
            int y, h, used;
        };
        auto pack = [&sorted](int w) {
            std::vector<Shelf> shelves;
            int h = 0;
            for (Part& p : sorted) {
                const int pw = p.screen[2] - p.screen[0], ph = p.screen[3] - p.screen[1];
                auto shelf = std::find_if(shelves.begin(), shelves.end(),
                                          [&](const Shelf& s) { return s.h >= ph && w - s.used >= pw; });
                if (shelf == shelves.end()) {
                    shelves.push_back({h, ph, 0});
                    h += ph;
                    shelf = shelves.end() - 1;
                }
                p.x = shelf->used;
                p.y = shelf->y;
                shelf->used += pw;
            }
            return h;
        };
        width = widest;
        height = pack(widest);
        for (int w = widest + kTile; w <= screenWidth; w += kTile) {
            const int h = pack(w);
            if (static_cast<long>(w) * h < static_cast<long>(width) * height) width = w, height = h;
        }
        pack(width);
        parts.swap(sorted);
    }

    void Take(const GLLineBatch& b) {
        xyz = b.xyz;
        uv = b.uv;
        rgba = b.rgba;
        counts = b.counts;
        fans = b.fans;
    }
    bool Same(const GLLineBatch& b) const {
        return xyz == b.xyz && uv == b.uv && rgba == b.rgba && counts == b.counts && fans == b.fans;
    }
    void Release() {
        if (framebuffer && gl.deleteFramebuffers) gl.deleteFramebuffers(1, &framebuffer);
        if (colour) glDeleteTextures(1, &colour);
        framebuffer = colour = 0;
    }
};

// Batches not drawn for this many frames are forgotten, their layers
// freed: a screen that has ended leaves nothing behind.
constexpr uint64_t kStaleFrames = 60;
}  // namespace

std::shared_ptr<GLLineBatch> MakeLineBatch() { return std::make_shared<GLLineBatch>(); }

void DropStaleLayers(GLLineBatch& b) {
    ++b.presents;
    auto stale = [&b](const std::unique_ptr<CachedLines>& c) {
        if (b.presents - c->lastPresent <= kStaleFrames) return false;
        c->Release();
        return true;
    };
    b.cache.erase(std::remove_if(b.cache.begin(), b.cache.end(), stale), b.cache.end());
}

void GLScreen::PolyEnableColorMaterial() {
    if (context_) glEnable(GL_COLOR_MATERIAL);
}

void GLScreen::PolyBegin(bool fan) {
    if (!context_) return;
    GLLineBatch& b = *batch_;
    if (inPrimitive_) PolyEnd();
    b.firsts.push_back(static_cast<GLint>(b.Vertices()));
    b.counts.push_back(0);
    b.fans.push_back(fan);
    b.quads.push_back(false);
    inPrimitive_ = true;
}

void GLScreen::PolyVertex(float x, float y, float z, float, float, float, const uint8_t rgba[4], float u, float v) {
    if (!inPrimitive_) return;
    // The normal plays no part without lighting.
    GLLineBatch& b = *batch_;
    b.xyz.insert(b.xyz.end(), {x, y, z});
    b.rgba.insert(b.rgba.end(), rgba, rgba + 4);
    b.uv.insert(b.uv.end(), {u, v, -1.0f});
}

void GLScreen::PolyEnd() {
    if (!inPrimitive_) return;
    GLLineBatch& b = *batch_;
    b.counts.back() = static_cast<GLsizei>(b.Vertices()) - b.firsts.back();
    inPrimitive_ = false;
    if (glowDot_ && gl.glowProgram && gl.useProgram) b.CappedLineToQuad();
}

void GLScreen::DrawLineBatch() {
    GLLineBatch& b = *batch_;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, polyTexture_);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, b.xyz.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, b.rgba.data());
    glTexCoordPointer(3, GL_FLOAT, 0, b.uv.data());
    // Runs of strips (or of quads, through the glow program) go in one call,
    // in the order drawn; a fan is a polygon of its own.
    size_t i = 0;
    while (i < b.counts.size()) {
        size_t j = i;
        while (j < b.counts.size() && b.fans[j] == b.fans[i] && b.quads[j] == b.quads[i]) ++j;
        if (b.quads[i]) gl.useProgram(gl.glowProgram);
        if (b.fans[i]) {
            for (size_t k = i; k < j; ++k)
                if (b.counts[k] > 0) glDrawArrays(GL_POLYGON, b.firsts[k], b.counts[k]);
        } else if (gl.multiDrawArrays) {
            gl.multiDrawArrays(GL_TRIANGLE_STRIP, &b.firsts[i], &b.counts[i], static_cast<GLsizei>(j - i));
        } else {
            for (size_t k = i; k < j; ++k)
                if (b.counts[k] > 0) glDrawArrays(GL_TRIANGLE_STRIP, b.firsts[k], b.counts[k]);
        }
        if (b.quads[i]) gl.useProgram(0);
        i = j;
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void GLScreen::FlushLines() {
    if (!context_ || !batch_) return;
    PolyEnd();
    GLLineBatch& b = *batch_;
    if (b.counts.empty()) return;
    if (!DrawCachedLines()) DrawLineBatch();
    b.Clear();
}

bool GLScreen::DrawCachedLines() {
    GLLineBatch& b = *batch_;
    if (!gl.framebuffers || b.CoveredArea() < kCacheArea) return false;
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    if (vp[2] != logicalW_ || vp[3] != logicalH_) return false;  // scaled: drawn directly
    const uint64_t hash = b.Hash(blendMode_, polyTexture_);
    auto& cache = batch_->cache;
    auto it = std::find_if(cache.begin(), cache.end(), [&](const std::unique_ptr<CachedLines>& c) {
        return c->hash == hash && c->blend == blendMode_ && c->texture == polyTexture_ && c->Same(b);
    });
    if (it == cache.end()) {
        // First sight: drawn as it comes, kept to be recognised next time.
        if (cache.size() >= kCacheEntries) {
            // Batches only seen once go first, then the longest unused.
            auto victim = std::min_element(cache.begin(), cache.end(), [](const auto& x, const auto& y) {
                return std::pair(x->colour != 0, x->lastUse) < std::pair(y->colour != 0, y->lastUse);
            });
            (*victim)->Release();
            cache.erase(victim);
        }
        auto entry = std::make_unique<CachedLines>();
        entry->hash = hash;
        entry->blend = blendMode_;
        entry->texture = polyTexture_;
        entry->Take(b);
        entry->lastUse = ++batch_->uses;
        entry->lastPresent = batch_->presents;
        cache.push_back(std::move(entry));
        return false;
    }
    CachedLines& c = **it;
    c.lastUse = ++batch_->uses;
    c.lastPresent = batch_->presents;
    if (!c.colour) {
        // Seen again: rendered once on its own into a layer that holds, per
        // pixel, what the lines add (colour) and how much of what lies below
        // shows through (alpha).
        c.Pack(b.Rects(logicalW_, logicalH_), logicalW_);
        if (c.parts.empty() || c.width > gl.maxTextureSize || c.height > gl.maxTextureSize) return false;
        glGenTextures(1, &c.colour);
        glBindTexture(GL_TEXTURE_2D, c.colour);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, c.width, c.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.genFramebuffers(1, &c.framebuffer);
        gl.bindFramebuffer(GL_FRAMEBUFFER, c.framebuffer);
        gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.colour, 0);
        const bool complete = gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (complete) {
            glViewport(0, 0, c.width, c.height);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            if (blendMode_ == kBlendAlpha)
                gl.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
            else
                gl.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            // Each part: the whole screen's viewport moved by whole pixels so
            // that the part lands on its place, the rest cut away. The lines
            // fall on the same pixels as on the screen.
            glEnable(GL_SCISSOR_TEST);
            for (const auto& p : c.parts) {
                const auto& r = p.screen;
                glViewport(p.x - r[0], p.y + r[3] - logicalH_, logicalW_, logicalH_);
                glScissor(p.x, p.y, r[2] - r[0], r[3] - r[1]);
                DrawLineBatch();
            }
            glDisable(GL_SCISSOR_TEST);
        }
        gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
        SetViewport();
        ApplyBlend(blendMode_);
        if (!complete) {
            gl.framebuffers = false;  // no layers on this device: lines go directly
            c.Release();
            return false;
        }
    }
    // The layer over the screen where the lines fall: below * alpha + colour.
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, c.colour);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBlendFunc(GL_ONE, GL_SRC_ALPHA);
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    glBegin(GL_QUADS);
    for (const auto& p : c.parts) {
        const auto& r = p.screen;
        const int xs[4] = {r[0], r[2], r[2], r[0]}, ys[4] = {r[1], r[1], r[3], r[3]};
        for (int k = 0; k < 4; ++k) {
            glTexCoord2f(static_cast<float>(p.x + xs[k] - r[0]) / w, static_cast<float>(p.y + r[3] - ys[k]) / h);
            glVertex2i(xs[k], ys[k]);
        }
    }
    glEnd();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    ApplyBlend(blendMode_);
    return true;
}
