/*
 * Animates and draws the backgrounds as short or long glow lines. The Create functions append
 * stars to global lists without emptying them, so a second call adds a second set. The Update
 * functions move and draw the listed stars one step per call, which ties their speed to the frame
 * rate.
 */
#include "render/starfield.h"

#include <memory>

#include "core/assets.h"
#include "core/entities.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "render/tpoly.h"

namespace {
void GlowLine(float x1, float y1, float x2, float y2, int32_t colour, float width) {
    TPoly::Line(ImgGlowingDot, 0, x1, y1, colour, x2, y2, colour, width, 1, 0);
}
}  // namespace

int CreateStars() {
    for (int i = 0; i < 20; ++i) {
        auto s = std::make_shared<stars>();
        StarsList.AddLast(s);
        s->x = static_cast<float>(RandomInt(20, 1004));
        s->y = static_cast<float>(RandomInt(128, 500));
        s->speed = static_cast<float>(RandomDouble(0, 4));
        // A negative colour is opaque, while zero or a positive one has alpha 0 and is never sent;
        // about half the stars therefore move unseen.
        s->color = RandomInt(-500000, 500000);
    }
    return 0;
}

int UpdateStarfield() {
    StarsList.ForEach([](const std::shared_ptr<stars>& s) {
        s->y = s->y + 1;
        // SinDeg(4) is about 0.07, so speeds of 0 to 4 give a fall of 1 to about 1.28 pixels a
        // call.
        s->y = static_cast<float>(s->y + SinDeg(4) * s->speed);
        if (s->y > 720) {
            s->y = 128;
            s->x = static_cast<float>(RandomInt(20, 1004));
        }
        // The segment is much shorter than its width, so the two caps make it look like a dot.
        GlowLine(s->x, s->y, s->x, s->y + 3, s->color, 14);
    });
    return 0;
}

int CreateRotatingStars() {
    for (int i = 0; i < 50; ++i) {
        auto s = std::make_shared<stars2>();
        Stars2List.AddLast(s);
        s->speed = static_cast<float>(RandomDouble(0.08, 0.2));
        s->angle = static_cast<float>(RandomInt(0, 359));
        s->dist = static_cast<float>(RandomInt(16, 512));
        s->color = RandomInt(-500000, 500000);
    }
    return 0;
}

int UpdateRotatingStars() {
    Stars2List.ForEach([](const std::shared_ptr<stars2>& s) {
        // Angle 0 is straight above the centre and 90 to its right, so the growing angle turns the
        // stars clockwise.
        const float px = static_cast<float>(512 + SinDeg(s->angle) * s->dist);
        const float py = static_cast<float>(386 - CosDeg(s->angle) * s->dist);
        // A star above the play field is not drawn, but its angle still advances below, so it
        // comes back into view further round.
        if (py > 128) GlowLine(px, py, px, py + 2, s->color, 20);
        s->angle = s->angle + s->speed;
    });
    return 0;
}

int DrawPlayfieldBorder() {
    struct Rectangle {
        int32_t colour;
        float left, top, right, bottom;
    };
    static const Rectangle kRectangles[3] = {
        {static_cast<int32_t>(0xFF0000FFu), 3, 118, 1021, 740},
        {static_cast<int32_t>(0xFF800000u), 13, 128, 1011, 730},
        {static_cast<int32_t>(0xFFFF0000u), 23, 138, 1001, 720},
    };
    SetBlend(kBlendAlpha);
    SetAlpha(0.4);
    // One bracket around all twelve lines lets them share a single texture bind; each is still a
    // strip of its own.
    TPoly::_Begin();
    for (const Rectangle& r : kRectangles) {
        GlowLine(r.left, r.top, r.right, r.top, r.colour, 40);
        GlowLine(r.left, r.bottom, r.right, r.bottom, r.colour, 40);
        GlowLine(r.left, r.top, r.left, r.bottom, r.colour, 40);
        GlowLine(r.right, r.top, r.right, r.bottom, r.colour, 40);
    }
    TPoly::_End();
    // Fixed values are put back, not the caller's: whatever was set before, drawing goes on
    // additive at alpha 1.
    SetAlpha(1);
    SetBlend(kBlendAdditive);
    return 0;
}
