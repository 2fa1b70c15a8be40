#include "frontend/reveal.h"

#include <memory>

#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "frontend/keys.h"
#include "line_tables.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "render/drawers.h"
#include "render/linetables.h"
#include "render/tpoly.h"

int ActiveSwirls = 0;
float SwirlRayAngle = 0;

namespace {
VARNOL_TRACE(ActiveSwirls);
VARNOL_TRACE(SwirlRayAngle);

constexpr int kRaysPerBurst = 100;
constexpr float kRayLength = 200;
constexpr float kRayShrink = 4;
constexpr int kFlashFrames = 150;
constexpr int kPlainFrames = 90;

// Each letter's burst: the logo's lines shown while it swirls, the lines
// shown once it has gone, and its centre, from the last letter back.
struct Burst {
    int first, next, x, y;
};
constexpr Burst kBursts[] = {
    {71, 92, 914, 427}, {59, 71, 768, 427}, {47, 59, 626, 427},
    {28, 47, 452, 427}, {10, 28, 277, 427}, {0, 10, 112, 427},
};
}  // namespace

void SpawnSwirlBurst(int x, int y, int first, int next) {
    for (int i = 0; i < kRaysPerBurst; ++i) {
        auto ray = std::make_shared<swirl>();
        ray->x = static_cast<float>(x);
        ray->y = static_cast<float>(y);
        ray->vectors1 = first;
        ray->vectors2 = next;
        ray->length = kRayLength;
        ray->color = RandomInt(-5000000, 5000000);
        SwirlList.AddLast(ray);
    }
}

void UpdateSwirls() {
    ActiveSwirls = 0;
    SwirlList.ForEach([](const std::shared_ptr<swirl>& ray) {
        SwirlRayAngle = static_cast<float>(RandomInt(0, 359));
        const float x2 = ray->x + static_cast<float>(SinDeg(SwirlRayAngle)) * ray->length;
        const float y2 = ray->y - static_cast<float>(CosDeg(SwirlRayAngle)) * ray->length;
        TPoly::_Begin();
        TPoly::Line(ImgGlowingDot, 0, ray->x, ray->y, ray->color, x2, y2, ray->color, 30, 1, 0);
        TPoly::_End();
        ray->length -= kRayShrink;
        ActiveSwirls += 1;
        VisibleLines = ray->vectors1;
        if (!(ray->length > 0)) {
            // The burst has run out: its letter stands from the next frame on.
            VisibleLines = ray->vectors2;
            ActiveSwirls = 0;
            SwirlList.Remove(ray);
        }
    });
}

int ShowTitleReveal() {
    SetBlend(kBlendAlpha);
    SetAlpha(0.4);
    LoadLineTable(RevealTitleData, RevealLines, VisibleLines);
    SwirlList.Clear();
    CityRot = 0;
    VisibleLines = 0;
    ActiveSwirls = 0;
    SpawnSwirlBurst(112, 427, 0, 10);

    // Letter by letter; the first letter's test also holds in the first frame,
    // so it gets a second burst.
    do {
        Cls();
        for (const Burst& b : kBursts) {
            if (ActiveSwirls == 0 && VisibleLines == b.first) SpawnSwirlBurst(b.x, b.y, b.first, b.next);
        }
        DrawTitleReveal();
        UpdateSwirls();
        PresentFrame(-1);
        PollAnyKey();
    } while (VisibleLines != 92 && AttractAborted != 1);
    if (AttractAborted != 0) return 0;

    // The whole logo flashes, then stands; no key shortens either.
    for (int i = 0; i < kFlashFrames; ++i) {
        Cls();
        DrawTitleRevealFlashing();
        PresentFrame(-1);
    }
    for (int i = 0; i < kPlainFrames; ++i) {
        Cls();
        DrawTitleReveal();
        PresentFrame(-1);
    }
    return 0;
}
