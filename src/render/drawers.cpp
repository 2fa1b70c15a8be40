/*
 * Turns flat arrays of line segments into glow lines on the screen. A public drawer picks an
 * array, its line count, a transform, a centre, a width and a colour rule, and DrawLines passes
 * the segments on to TPoly::Line. Arrays, counts, scales and angles are globals that must be set
 * before a draw; some drawers also write CityRot or LogoAngle. The flicker counter and colour are
 * shared too, so lines of the current shape advance the city's flicker and the other way round.
 */
#include "render/drawers.h"

#include <vector>

#include "core/assets.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "render/linetables.h"
#include "render/tpoly.h"

namespace {
enum class ColourRule {
    Table,        // the table's colour
    ShapeFlicker, // flicker lines take the shared colour while CityScale is 1
    CityFlicker,  // flicker lines take the shared colour at any scale
    Random,       // a random colour per line, about half of them invisible
};

// Every drawer comes down to this: scale, turn about the origin, move to the
// centre, pick the colour and draw one glow line per batch.
void DrawLines(const std::vector<int>& lines, int count, float scale, float angle, float cx, float cy, float width,
               ColourRule rule, int threshold = 32) {
    // Screen y grows downwards, so a positive angle turns clockwise. At scale 2 and 90 degrees the
    // point (10, 0) becomes (20, 0), then (0, 20), and about the centre (512, 386) it lands at
    // (512, 406).
    const float c = static_cast<float>(CosDeg(angle));
    const float s = static_cast<float>(SinDeg(angle));
    for (int i = 0; i < count; ++i) {
        // The array must hold at least 8 * count elements; a count of 0 draws nothing.
        const size_t at = static_cast<size_t>(8 * i);
        int32_t colour = lines[at];
        const float x1 = static_cast<float>(lines[at + 1]) * scale;
        const float y1 = static_cast<float>(lines[at + 2]) * scale;
        const float x2 = static_cast<float>(lines[at + 3]) * scale;
        const float y2 = static_cast<float>(lines[at + 4]) * scale;
        const float rx1 = x1 * c - y1 * s;
        const float ry1 = x1 * s + y1 * c;
        const float rx2 = x2 * c - y2 * s;
        const float ry2 = x2 * s + y2 * c;

        if (rule == ColourRule::ShapeFlicker || rule == ColourRule::CityFlicker) {
            // Each line counts, flicker line or not, even while the scale keeps the flicker off.
            // From 0 with threshold 32, the 33rd line resets the counter and picks the colour it
            // may itself be drawn in.
            if (++LineColourCounter > threshold) {
                LineColourCounter = 0;
                // A negative number in this range has a top byte of 255 and is opaque. Zero or a
                // positive one has alpha 0, which TPoly::Line does not send, so the flicker lines
                // vanish until the next pick.
                RandomLineColour = RandomInt(-5000000, 5000000);
            }
            const bool on = rule == ColourRule::CityFlicker || CityScale == 1.0f;
            if (on && colour == kFlickerColour) colour = RandomLineColour;
        } else if (rule == ColourRule::Random) {
            // As it stands the number has alpha 0 and stays invisible; negated it is opaque, as
            // -3000000 is 0xFFD23940.
            colour = RandomInt(3000000, 5000000);
            if (RandomInt(1, 2) == 1) colour = -colour;
        }

        TPoly::_Begin();
        TPoly::Line(ImgGlowingDot, 0, cx + rx1, cy + ry1, colour, cx + rx2, cy + ry2, colour, width, 1, 0);
        TPoly::_End();
    }
}
}  // namespace

void DrawCurrentShape() {
    DrawLines(ShapeLines, ShapeLineCount, ShapeScale, ShapeAngle, 512, 386, ShapeLineWidth, ColourRule::ShapeFlicker);
}

void DrawCurrentShapeOffset(int dy) {
    DrawLines(ShapeLines, ShapeLineCount, ShapeScale, ShapeAngle, 512, static_cast<float>(386 + dy), ShapeLineWidth,
              ColourRule::ShapeFlicker);
}

void DrawIntroLogo() {
    DrawLines(ShapeLines, ShapeLineCount, ShapeScale, ShapeAngle, 512, 386, ShapeLineWidth, ColourRule::ShapeFlicker,
              100);
}

// The table rule leaves the shared flicker counter alone and draws flicker lines in their stored
// colour.
void DrawGuardian() {
    DrawLines(ShapeLines, ShapeLineCount, ShapeScale, ShapeAngle, 512, 410, ShapeLineWidth, ColourRule::Table);
}

void DrawCity() { DrawLines(CityLines, CityLineCount, CityScale, CityRot, 512, 386, CityWidth, ColourRule::CityFlicker); }

// A positive dy moves the picture up, whereas in DrawCurrentShapeOffset it moves it down.
void DrawCityAt(int dy, float scale) {
    DrawLines(CityLines, CityLineCount, scale, 0, 512, static_cast<float>(400 - dy), 20, ColourRule::Table);
}

void DrawTitleLogo(int dy) {
    // This outlasts the call: DrawCity also draws unturned until CityRot is set again.
    CityRot = 0;
    DrawLines(TitleLines, TitleLineCount, 1, CityRot, 512, static_cast<float>(400 - dy), 20, ColourRule::Table);
}

void DrawTitleReveal() {
    // VisibleLines may be at most 125 here, as RevealLines is created with 1000 elements of 8 per
    // line.
    CityRot = 0;
    DrawLines(RevealLines, VisibleLines, 1, CityRot, 512, 400, 20, ColourRule::Table);
}

void DrawTitleRevealFlashing() {
    CityRot = 0;
    DrawLines(RevealLines, VisibleLines, 1, CityRot, 512, 400, 20, ColourRule::Random);
}

void DrawScreenTitle() { DrawLines(TitleShapeLines, TitleShapeLineCount, 1, 0, 512, 375, 40, ColourRule::Table); }

void DrawTitleRingA(int angle) {
    DrawLines(RingALines, RingALineCount, 1, static_cast<float>(angle), 512, 530, 20, ColourRule::Table);
}

void DrawTitleRingB(int angle) {
    DrawLines(RingBLines, RingBLineCount, 1, static_cast<float>(angle), 512, 530, 20, ColourRule::Table);
}

void DrawTitleCore() { DrawLines(CoreLines, CoreLineCount, 1, 0, 512, 530, 20, ColourRule::Table); }

void DrawTitleBlast() { DrawLines(BlastLines, BlastLineCount, BlastScale, 0, 512, 530, 20, ColourRule::Table); }

void DrawCityRingA(int angle) {
    DrawLines(RingALines, RingALineCount, 1, static_cast<float>(angle), 512, 410, 20, ColourRule::Table);
}

void DrawCityRingB(int angle) {
    DrawLines(RingBLines, RingBLineCount, 1, static_cast<float>(angle), 512, 410, 20, ColourRule::Table);
}

void DrawCityCore() { DrawLines(CoreLines, CoreLineCount, 1, 0, 512, 410, 20, ColourRule::Table); }

void DrawCityBlast() { DrawLines(BlastLines, BlastLineCount, BlastScale, 0, 512, 410, 20, ColourRule::Table); }

void DrawSpinningLogo() {
    DrawLines(LogoLines, LogoLineCount, 1, LogoAngle, 150, 300, 20, ColourRule::Table);
    // The step is per call, so a full turn takes 360 calls and the speed follows the frame rate.
    LogoAngle += 1;
}
