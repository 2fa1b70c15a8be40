// The OpenGL screen on SDL's offscreen driver: sprites drawn from a sheet of
// frames look as from a texture per frame, and a batch of glow lines that
// comes again is laid over the screen from a layer with the same result as
// drawing it. Glow lines worked out per pixel look as sampled from the dot,
// and both look as the strip's triangles sampling the full-size dot give.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/embedded.h"
#include "platform/screen.h"
#include "platform/sdl/backends.h"
#include "render/tpoly.h"

namespace {
// A frame of distinct colours and a soft alpha edge, different per frame.
TImage MakeImage(const char* name, int w, int h, int frames) {
    TImage image;
    image.name = name;
    image.width = w;
    image.height = h;
    image.frames = frames;
    image.handleX = w * 0.5f;
    image.handleY = h * 0.5f;
    for (int f = 0; f < frames; ++f) {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
                p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
                p[2] = static_cast<uint8_t>(60 * f + 40);
                p[3] = static_cast<uint8_t>(x == 0 || y == 0 || x == w - 1 || y == h - 1 ? 255 : 90 + 50 * f);
            }
        }
        image.pixels.push_back(std::move(px));
    }
    return image;
}

// A glow dot: a bright core in a faint halo that reaches the edge.
TImage MakeDot() {
    TImage dot;
    dot.name = "Dot";
    dot.width = dot.height = 128;
    dot.frames = 1;
    std::vector<uint8_t> px(128 * 128 * 4, 255);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const double d = std::hypot(x - 63.5, y - 63.5) / 64;
            px[(static_cast<size_t>(y) * 128 + x) * 4 + 3] =
                static_cast<uint8_t>(d < 0.05 ? 255 : std::max(0.0, 40 * (1 - d)));
        }
    }
    dot.pixels.push_back(std::move(px));
    return dot;
}

// The game's glow dot, decoded from its built-in file.
bool DecodeGlowDot(TImage& dot) {
    const auto& blobs = BuiltInBlobs();
    const auto blob = std::find_if(blobs.begin(), blobs.end(), [](const BuiltInBlob& b) {
        return std::string(b.fileName) == "g_glowing_dot.png";
    });
    if (blob == blobs.end()) return false;
    dot.frames = 1;
    dot.pixels.resize(1);
    return DecodePng(blob->data, blob->size, dot.width, dot.height, dot.pixels[0]);
}

// A white capped glow line on black worked out by hand: the strip's eight
// vertices as the line rule places them, and at each pixel centre inside one
// of its six triangles the texture coordinates interpolated across it and
// the dot's alpha filtered linearly there from its full-size pixels (edges
// clamped). One value per pixel, 0 to 255.
std::vector<double> ReferenceLine(const TImage& dot, float x1, float y1, float x2, float y2, float width) {
    const float dx = x1 - x2, dy = y1 - y2, length = std::sqrt(dx * dx + dy * dy);
    const float a = dx / length * width, b = dy / length * width;
    const double vx[8] = {x1 - b + a, x1 + b + a, x1 - b, x1 + b, x2 - b, x2 + b, x2 - b - a, x2 + b - a};
    const double vy[8] = {y1 + a + b, y1 - a + b, y1 + a, y1 - a, y2 + a, y2 - a, y2 + a - b, y2 - a - b};
    const double vu[8] = {1, 1, 0.4985, 0.4985, 0.5015, 0.5015, 1, 1};
    const double vv[8] = {0, 1, 0, 1, 0, 1, 0, 1};
    auto alpha = [&](int x, int y) {
        x = std::clamp(x, 0, dot.width - 1);
        y = std::clamp(y, 0, dot.height - 1);
        return static_cast<double>(dot.pixels[0][(static_cast<size_t>(y) * dot.width + x) * 4 + 3]);
    };
    std::vector<double> out(1024 * 768, 0.0);
    for (int py = 0; py < 768; ++py) {
        for (int px = 0; px < 1024; ++px) {
            const double cx = px + 0.5, cy = py + 0.5;
            for (int t = 0; t < 6; ++t) {
                const int i = t, j = t + 1, k = t + 2;
                const double det = (vx[j] - vx[i]) * (vy[k] - vy[i]) - (vx[k] - vx[i]) * (vy[j] - vy[i]);
                const double wj = ((cx - vx[i]) * (vy[k] - vy[i]) - (vx[k] - vx[i]) * (cy - vy[i])) / det;
                const double wk = ((vx[j] - vx[i]) * (cy - vy[i]) - (cx - vx[i]) * (vy[j] - vy[i])) / det;
                const double wi = 1 - wj - wk;
                if (wi < -1e-9 || wj < -1e-9 || wk < -1e-9) continue;
                const double u = wi * vu[i] + wj * vu[j] + wk * vu[k];
                const double v = wi * vv[i] + wj * vv[j] + wk * vv[k];
                const double tx = u * dot.width - 0.5, ty = v * dot.height - 0.5;
                const int x0 = static_cast<int>(std::floor(tx)), y0 = static_cast<int>(std::floor(ty));
                const double fx = tx - x0, fy = ty - y0;
                out[static_cast<size_t>(py) * 1024 + px] =
                    (alpha(x0, y0) * (1 - fx) + alpha(x0 + 1, y0) * fx) * (1 - fy) +
                    (alpha(x0, y0 + 1) * (1 - fx) + alpha(x0 + 1, y0 + 1) * fx) * fy;
                break;
            }
        }
    }
    return out;
}

int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

// The system's OpenGL driver keeps allocations of its own past the end; the
// leak check looks away while it is in use.
void IgnoreDriverAllocations(bool ignore) {
#if defined(__SANITIZE_ADDRESS__)
    if (ignore) {
        __lsan_disable();
    } else {
        __lsan_enable();
    }
#else
    (void)ignore;
#endif
}

class GLScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        IgnoreDriverAllocations(true);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen video driver";
        screen = std::make_unique<GLScreen>(true);
        screen->Open(1024, 768, false, "test");
        if (!screen->IsOpen()) GTEST_SKIP() << "no offscreen screen";
        SetScreenDevice(screen.get());
    }
    void TearDown() override {
        SetScreenDevice(nullptr);
        screen.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        IgnoreDriverAllocations(false);
    }
    std::vector<uint8_t> Shot() {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(screen->Capture(rgba, w, h));
        return rgba;
    }
    void Sprite(const TImage& image, int frame, double x, double y, float rotation, float scale, int blend) {
        DrawState s;
        s.r = 250, s.g = 200, s.b = 150;
        s.alpha = 0.8f;
        s.blend = blend;
        s.rotation = rotation;
        s.scaleX = s.scaleY = scale;
        screen->SetBlendMode(blend);
        screen->DrawImage(image, frame, x, y, s);
    }
    // The game's dot twice: under its own name (worked out per pixel where it
    // can be) and under another (always sampled). Named after upload, as the
    // game names its images.
    bool UploadGlowDots(TImage& worked, TImage& sampled) {
        if (!DecodeGlowDot(worked)) return false;
        sampled = worked;
        screen->UploadImage(worked);
        screen->UploadImage(sampled);
        worked.name = "ImgGlowingDot";
        sampled.name = "Plain";
        TPoly::Initialise();
        return true;
    }
    std::unique_ptr<GLScreen> screen;
};

TEST_F(GLScreenTest, FramesFromTheSheetMatchFramesOfTheirOwn) {
    // Same pixels twice: the first image's frames share a sheet, the second's
    // are turned into textures of their own by binding them for glow lines.
    TImage sheet = MakeImage("Sheet", 21, 17, 5), own = MakeImage("Own", 21, 17, 5);
    screen->UploadImage(sheet);
    screen->UploadImage(own);
    for (int f = 0; f < own.frames; ++f) screen->PolyBindTexture(own, f);
    struct Placement {
        int frame;
        double x, y;
        float rotation, scale;
        int blend;
    };
    const Placement placements[] = {
        {0, 100, 100, 0, 1, kBlendAlpha},     {4, 200.5, 130.25, 0, 1, kBlendAdditive},
        {2, 300.3, 200.7, 33, 1, kBlendAlpha}, {3, 500, 400, 0, 3.7f, kBlendAdditive},
        {1, 700.2, 500.1, 250, 2.5f, kBlendAlpha},
    };
    for (const Placement& p : placements) {
        SCOPED_TRACE(p.frame);
        screen->Clear();
        Sprite(sheet, p.frame, p.x, p.y, p.rotation, p.scale, p.blend);
        const auto fromSheet = Shot();
        screen->Clear();
        Sprite(own, p.frame, p.x, p.y, p.rotation, p.scale, p.blend);
        const auto fromOwn = Shot();
        EXPECT_LE(MaxDifference(fromSheet, fromOwn), 1);
        EXPECT_GT(std::count_if(fromSheet.begin(), fromSheet.end(), [](uint8_t v) { return v > 0 && v < 255; }), 500);
    }
}

TEST_F(GLScreenTest, SheetImagesKeepTheirPixelsOnlyInTheTexture) {
    // With collision masks, an image on a sheet needs no pixels of its own:
    // they go at upload, and come back from the sheet when glow lines bind it.
    TImage image = MakeImage("Masked", 21, 17, 5), plain = MakeImage("Plain", 21, 17, 5);
    BuildCollisionMasks(image);
    const auto pixels = image.pixels;
    screen->UploadImage(image);
    screen->UploadImage(plain);
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_EQ(plain.pixels, pixels) << "without masks the per-pixel test needs them";
    // Frame 0 is solid only on its edge, frame 2 throughout.
    for (double dx : {0.0, 5.0, 19.6, 20.4, 30.0}) {
        for (int frame : {0, 2}) {
            EXPECT_EQ(ImagesOverlapPerPixel(&image, 100, 100, 2, &image, 100 + dx, 103, frame),
                      ImagesOverlapPerPixel(&plain, 100, 100, 2, &plain, 100 + dx, 103, frame))
                << dx << " " << frame;
        }
    }
    screen->Clear();
    Sprite(image, 3, 300.3, 200.7, 33, 1.5f, kBlendAlpha);
    const auto before = Shot();
    for (int f = 0; f < image.frames; ++f) screen->PolyBindTexture(image, f);
    EXPECT_EQ(image.pixels, pixels);
    screen->Clear();
    Sprite(image, 3, 300.3, 200.7, 33, 1.5f, kBlendAlpha);
    EXPECT_LE(MaxDifference(before, Shot()), 1);
}

TEST_F(GLScreenTest, OneColourShapesGetTheirTexturesWhenFirstDrawn) {
    // Solid in one colour and empty elsewhere, with masks: kept as its masks
    // until drawn, then drawn as the same image kept whole.
    auto shape = [](const char* name) {
        TImage image;
        image.name = name;
        image.width = 40;
        image.height = 30;
        image.frames = 3;
        image.handleX = 20;
        image.handleY = 15;
        for (int f = 0; f < 3; ++f) {
            std::vector<uint8_t> px(40 * 30 * 4, 0);
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    if ((x - 20) * (x - 20) + (y - 15) * (y - 15) < (6 + 4 * f) * (6 + 4 * f) && (x + y) % 7)
                        std::memcpy(&px[(y * 40 + x) * 4], "\x00\xff\xff\xff", 4);
            image.pixels.push_back(std::move(px));
        }
        return image;
    };
    TImage kept = shape("Kept"), masked = shape("Masked");
    BuildCollisionMasks(masked);
    const auto pixels = masked.pixels;
    screen->UploadImage(kept);
    screen->UploadImage(masked);
    EXPECT_TRUE(masked.pixels.empty());
    EXPECT_EQ(ImagesOverlapPerPixel(&masked, 100, 100, 2, &kept, 104, 101, 2), 1);
    for (int frame : {2, 0}) {
        screen->Clear();
        Sprite(kept, frame, 300.4, 200.6, 21, 2.5f, kBlendAlpha);
        const auto want = Shot();
        screen->Clear();
        Sprite(masked, frame, 300.4, 200.6, 21, 2.5f, kBlendAlpha);
        EXPECT_EQ(MaxDifference(want, Shot()), 0) << frame;
    }
    screen->PolyBindTexture(masked, 1);
    EXPECT_EQ(masked.pixels, pixels) << "bound for glow lines: the pixels as they were";
}

TEST_F(GLScreenTest, RepeatedLineBatchLooksAsDrawnDirectly) {
    TImage dot = MakeDot(), back = MakeImage("Back", 64, 64, 1);
    screen->UploadImage(dot);
    screen->UploadImage(back);
    TPoly::Initialise();
    // Big enough to be kept, in both blends, over a picture below; the second
    // batch changes every frame and is always drawn directly.
    for (int blend : {kBlendAlpha, kBlendAdditive}) {
        SCOPED_TRACE(blend);
        std::vector<std::vector<uint8_t>> shots;
        for (int frame = 0; frame < 4; ++frame) {
            screen->Clear();
            Sprite(back, 0, 40, 130, 0, 3, kBlendAdditive);
            Sprite(back, 0, 990, 700, 20, 2, kBlendAdditive);
            screen->SetBlendMode(blend);
            TPoly::_Begin();
            TPoly::Line(&dot, 0, 3, 118, static_cast<int32_t>(0xFF0000FFu), 1021, 118, static_cast<int32_t>(0xFF0000FFu),
                        40, 1, 0);
            TPoly::Line(&dot, 0, 23, 138, static_cast<int32_t>(0xFFFF0000u), 23, 720, static_cast<int32_t>(0xFFFF0000u),
                        40, 1, 0);
            TPoly::Line(&dot, 0, 100, 700, static_cast<int32_t>(0xFF80FF00u), 1000, 300,
                        static_cast<int32_t>(0x8000FF80u), 30, 1, 0);
            TPoly::_End();
            screen->SetBlendMode(kBlendAdditive);
            TPoly::_Begin();
            TPoly::Line(&dot, 0, 500, 400, static_cast<int32_t>(0xFFFFFFFFu), 500.0f + frame * 30, 600,
                        static_cast<int32_t>(0xFFFFFFFFu), 20, 1, 0);
            TPoly::_End();
            shots.push_back(Shot());
        }
        // The first frame drew the lines; later ones used the layer.
        for (size_t i = 1; i < shots.size(); ++i) {
            SCOPED_TRACE(i);
            // Only the moving line differs: compare away from it.
            auto a = shots[0], b = shots[i];
            for (int y = 380; y < 630; ++y)
                for (int x = 470; x < 630; ++x)
                    for (int k = 0; k < 4; ++k) a[(static_cast<size_t>(y) * 1024 + x) * 4 + k] = b[(static_cast<size_t>(y) * 1024 + x) * 4 + k] = 0;
            EXPECT_LE(MaxDifference(a, b), 1);  // rounding alone
        }
        EXPECT_GT(std::count_if(shots[1].begin(), shots[1].end(), [](uint8_t v) { return v > 0 && v < 255; }),
                  100000);
    }
}

// A frame of lines round the screen's edges, as the playfield border is: its
// layer holds the strips along the edges, not a screenful, and still looks
// as the lines drawn directly.
TEST_F(GLScreenTest, LayerKeepsOnlyWhatItsLinesTouch) {
    TImage dot = MakeDot();
    screen->UploadImage(dot);
    TPoly::Initialise();
    const float corners[5][2] = {{20, 20}, {1004, 20}, {1004, 748}, {20, 748}, {20, 20}};
    std::vector<std::vector<uint8_t>> shots;
    GLint layer = 0, width = 0, height = 0;
    for (int frame = 0; frame < 3; ++frame) {
        screen->Clear();
        screen->SetBlendMode(kBlendAdditive);
        TPoly::_Begin();
        for (int k = 0; k < 4; ++k)
            TPoly::Line(&dot, 0, corners[k][0], corners[k][1], static_cast<int32_t>(0xFF40C0FFu), corners[k + 1][0],
                        corners[k + 1][1], static_cast<int32_t>(0xFF40C0FFu), 40, 1, 0);
        TPoly::_End();
        shots.push_back(Shot());
        // The layer is the last texture bound once it has been laid over.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &layer);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(layer));
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_GT(width * height, 0);
    EXPECT_LT(width * height, 1024 * 768 / 2);
    EXPECT_LE(MaxDifference(shots[0], shots[1]), 1);
    EXPECT_LE(MaxDifference(shots[0], shots[2]), 1);
    EXPECT_GT(std::count_if(shots[0].begin(), shots[0].end(), [](uint8_t v) { return v > 0 && v < 255; }), 100000);
}

TEST_F(GLScreenTest, GlowDotWorkedOutLooksAsSampled) {
    TImage worked, sampled;
    ASSERT_TRUE(UploadGlowDots(worked, sampled));
    struct Case {
        float width, dy;  // the line runs 400 pixels right and dy down
        uint32_t colour2;
        uint8_t caps;
        int blend;
    };
    const uint32_t white = 0xFFFFFFFFu;
    const Case cases[] = {
        // Widths in use, level and slanted, under both blends.
        {1.5f, 0, white, 1, kBlendAdditive},  {5, 300, white, 1, kBlendAdditive},
        {13.8f, 0, white, 1, kBlendAdditive}, {20, 300, white, 1, kBlendAdditive},
        {20, -400, white, 1, kBlendAlpha},    {30, 300, white, 1, kBlendAdditive},
        {40, 0, white, 1, kBlendAlpha},       {40, 400, white, 1, kBlendAdditive},
        // Wider: the same rule.
        {36, 300, white, 1, kBlendAdditive},  {48, 0, white, 1, kBlendAdditive},
        {90, 300, white, 1, kBlendAdditive},
        // Two colours, or no caps: always sampled.
        {20, 300, 0x80FF4080u, 1, kBlendAdditive}, {20, 300, white, 0, kBlendAdditive},
        // Short: a spark or a star.
        {20, 0.5f, white, 1, kBlendAdditive},
    };
    bool anyWorked = false;
    for (const Case& c : cases) {
        auto draw = [&](TImage& dot) {
            screen->Clear();
            screen->SetBlendMode(c.blend);
            TPoly::_Begin();
            const float x2 = c.dy == 0.5f ? 302.0f : 700.0f;
            TPoly::Line(&dot, 0, 300, 400, static_cast<int32_t>(0xFFFF8040u), x2, 400 + c.dy,
                        static_cast<int32_t>(c.colour2 == white ? 0xFFFF8040u : c.colour2), c.width, c.caps, 0);
            TPoly::_End();
            return Shot();
        };
        const auto a = draw(worked), b = draw(sampled);
        EXPECT_LE(MaxDifference(a, b), 3) << "width " << c.width << " slant " << c.dy;
        EXPECT_GT(std::count_if(b.begin(), b.end(), [](uint8_t v) { return v > 0 && v < 255; }), 1000);
        anyWorked = anyWorked || a != b;
    }
    EXPECT_TRUE(anyWorked) << "the glow program was never used";
}

TEST_F(GLScreenTest, GlowLinesSampleTheFullSizeDot) {
    // A white capped line of width 20, level and at 30 degrees, through the
    // glow program (the game's dot) and through the texture (the same pixels
    // under another name), against the strip worked out by hand.
    TImage worked, sampled;
    ASSERT_TRUE(UploadGlowDots(worked, sampled));
    const float slant = 30 * 3.14159265f / 180;
    const struct {
        float x2, y2;
    } lines[] = {{700, 300}, {300 + 400 * std::cos(slant), 300 + 400 * std::sin(slant)}};
    for (TImage* dot : {&worked, &sampled}) {
        for (const auto& l : lines) {
            SCOPED_TRACE(dot->name + (l.y2 == 300 ? " level" : " slanted"));
            screen->Clear();
            screen->SetBlendMode(kBlendAdditive);
            TPoly::_Begin();
            TPoly::Line(dot, 0, 300, 300, static_cast<int32_t>(0xFFFFFFFFu), l.x2, l.y2,
                        static_cast<int32_t>(0xFFFFFFFFu), 20, 1, 0);
            TPoly::_End();
            const auto shot = Shot();
            const auto reference = ReferenceLine(*dot, 300, 300, l.x2, l.y2, 20);
            int lit = 0, matching = 0, brightest = 0;
            for (size_t i = 0; i < reference.size(); ++i) {
                const uint8_t* p = &shot[i * 4];
                if (reference[i] == 0 && p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
                ++lit;
                const double worst = std::max({std::fabs(p[0] - reference[i]), std::fabs(p[1] - reference[i]),
                                               std::fabs(p[2] - reference[i])});
                if (worst <= 4) ++matching;
                brightest = std::max(brightest, static_cast<int>(p[0]));
            }
            EXPECT_GT(lit, 15000);
            EXPECT_GE(matching, lit * 0.995) << matching << " of " << lit;
            if (l.y2 != 300) {
                EXPECT_GE(brightest, 250);
            }
        }
    }
}
}  // namespace
