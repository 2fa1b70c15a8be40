// "assets": every built-in picture side by side, for reviewing the artwork.
#include "core/assets.h"
#include "platform/headless/scenes/scenes.h"
#include "platform/screen.h"

namespace {
void DrawAssets() {
    Cls();
    SetBlend(kBlendAdditive);
    SetDrawRotation(0);
    SetDrawScale(1, 1);
    // The four fonts, glyph by glyph on the 28-pixel grid, two rows each.
    const ImageHandle fonts[4] = {ImgFont, ImgFontGreen, ImgFontCyan, ImgFontBlue};
    for (int f = 0; f < 4; ++f)
        for (int g = 0; g < 50; ++g)
            DrawImageFrame(fonts[f], 28.0 * (1 + g % 25), 36.0 * (f * 2 + g / 25), g);
    // The ship, its shots, the fragments and the particles.
    DrawImageFrame(ImgShip, 80, 360, 0);
    DrawImageFrame(ImgShip, 180, 360, 1);
    DrawImageFrame(ImgShot1, 250, 360, 0);
    DrawImageFrame(ImgShot2, 300, 360, 0);
    for (int i = 0; i < 5; ++i) DrawImageFrame(ImgPlayerFrags, 360 + i * 70.0, 360, i);
    DrawImageFrame(ImgParticle, 744, 344, 0);
    DrawImageFrame(ImgGlowingDot, 880, 20, 0);
    // The big enemies.
    for (int k = 0; k < 3; ++k) DrawImageFrame(ImgEnemyBlue, 150 + k * 160.0, 470, k);
    // The 18 enemy kinds at their three stages, half size.
    SetDrawScale(0.5, 0.5);
    for (int cell = 0; cell < 54; ++cell)
        DrawImageFrame(ImgAll, 40 + (cell % 18) * 56.0, 580 + (cell / 18) * 72.0, cell);
    SetDrawScale(1, 1);
}

void Run() {
    for (;;) {
        DrawAssets();
        PresentFrame(-1);
    }
}

const RegisterScene kScene("assets", Run);
}  // namespace
