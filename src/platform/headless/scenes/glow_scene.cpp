// "glow": the backgrounds and the glow lines: the play-field border, both star
// fields, a fan of lines in the widths the game uses and a few colours, a
// closed outline drawn line by line, and a line of text in every font.
#include "core/assets.h"
#include "core/entities.h"
#include "platform/headless/scenes/scenes.h"
#include "platform/mathutil.h"
#include "platform/screen.h"
#include "render/gridtext.h"
#include "render/starfield.h"
#include "render/tpoly.h"

namespace {
constexpr int32_t kColours[] = {
    static_cast<int32_t>(0xFFFF2020u), static_cast<int32_t>(0xFF20FF40u), static_cast<int32_t>(0xFF3060FFu),
    static_cast<int32_t>(0xFFFFE020u), static_cast<int32_t>(0xFF20E0FFu), static_cast<int32_t>(0xFFFF40E0u),
    static_cast<int32_t>(0xFFFFFFFFu), static_cast<int32_t>(0xFFFF8000u)};
constexpr float kWidths[] = {14, 20, 30, 40};

void DrawFan() {
    // Sixteen rays from one point, every width in every other colour.
    const float cx = 700, cy = 690;
    for (int i = 0; i < 16; ++i) {
        const double angle = -80 + i * (160.0 / 15);
        const float x2 = static_cast<float>(cx + SinDeg(angle) * 320);
        const float y2 = static_cast<float>(cy - CosDeg(angle) * 320);
        TPoly::Line(ImgGlowingDot, 0, cx + static_cast<float>(SinDeg(angle) * 60),
                    cy - static_cast<float>(CosDeg(angle) * 60), kColours[i % 8], x2, y2, kColours[i % 8],
                    kWidths[i % 4], 1, 0);
    }
}

void DrawOutline() {
    // A hexagon whose sides meet end to end, each line in its own bracket as
    // the picture drawers do, and one side fading between two colours.
    const float cx = 250, cy = 590, r = 90;
    for (int i = 0; i < 6; ++i) {
        const float x1 = cx + static_cast<float>(SinDeg(i * 60) * r), y1 = cy - static_cast<float>(CosDeg(i * 60) * r);
        const float x2 = cx + static_cast<float>(SinDeg(i * 60 + 60) * r);
        const float y2 = cy - static_cast<float>(CosDeg(i * 60 + 60) * r);
        const int32_t c1 = kColours[4], c2 = i == 0 ? kColours[5] : kColours[4];
        TPoly::_Begin();
        TPoly::Line(ImgGlowingDot, 0, x1, y1, c1, x2, y2, c2, 16, 1, 0);
        TPoly::_End();
    }
}

void DrawTexts() {
    DrawGridText("score:00012345", 0, 0.5);
    DrawGridTextGreen("lives:04", 0, 1.5);
    DrawGridTextCyan("exit to windows?", 9, 4);
    DrawGridText("press   or       to exit", 5, 5.5);
    DrawGridTextGreen("      y    right", 5, 5.5);
    DrawGridTextBlue("bonus:4100", 24, 1.5);
    DrawGridTextNarrow("narrow: score:00012345", 0, 7);
    DrawGridTextMedium("medium: hi-score 00012345", 0, 8);
    DrawGridText("0123456789 $#!?()", 0, 9.5);
}

void Run() {
    if (StarsList.IsEmpty()) {
        CreateStars();
        CreateStars();
    }
    if (Stars2List.IsEmpty()) CreateRotatingStars();
    for (;;) {
        Cls();
        // Single lines after sprites, as the screens draw them: the texture
        // of the glow dot must come back after the fonts.
        DrawPlayfieldBorder();
        DrawOutline();
        UpdateRotatingStars();
        UpdateStarfield();
        DrawTexts();
        DrawFan();
        PresentFrame(-1);
    }
}

RegisterScene reg("glow", Run);
}  // namespace
