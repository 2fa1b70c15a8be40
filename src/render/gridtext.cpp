/*
 * Draws text one character at a time as frames of a font image. The public functions differ only
 * in font, cell width and the name given to the trace; DrawOnGrid does the rest and returns 0.
 */
#include "render/gridtext.h"

#include "core/assets.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/trace.h"

// A character's index here is its frame number in the font image, so the order must match the
// images.
const std::string GridTextCharacters = "0123456789abcdefghijklmnopqrstuvwxyz:$?-/ =.,'!()#";

namespace {
constexpr float kRowHeight = 36;

int DrawOnGrid(const char* fontName, ImageHandle font, float advance, const std::string& text, float column,
               float row) {
    // Reported before lower-casing, so the trace keeps the caller's capitals.
    if (TraceSink* t = Tracer()) t->OnText(fontName, column, row, text);
    const std::string lower = LowerCase(text);
    const size_t length = lower.size();
    for (size_t i = 1; i <= length; ++i) {
        const size_t glyph = GridTextCharacters.find(lower[i - 1]);
        if (glyph == std::string::npos) continue;  // an empty cell
        // "A1" at column 2, row 3 with advance 28 puts frame 10 at (84, 108) and frame 1 at (112,
        // 108).
        DrawImageFrame(font, (static_cast<float>(i) + column) * advance, row * kRowHeight,
                       static_cast<int>(glyph));
    }
    return 0;
}
}  // namespace

int DrawGridText(const std::string& text, float column, float row) {
    return DrawOnGrid("red", ImgFont, 28, text, column, row);
}
int DrawGridTextGreen(const std::string& text, float column, float row) {
    return DrawOnGrid("green", ImgFontGreen, 28, text, column, row);
}
int DrawGridTextBlue(const std::string& text, float column, float row) {
    return DrawOnGrid("blue", ImgFontBlue, 28, text, column, row);
}
int DrawGridTextCyan(const std::string& text, float column, float row) {
    return DrawOnGrid("cyan", ImgFontCyan, 28, text, column, row);
}
int DrawGridTextNarrow(const std::string& text, float column, float row) {
    // The narrower advance also shifts the start: column 10 begins at x 264 instead of 308.
    return DrawOnGrid("narrow", ImgFont, 24, text, column, row);
}
int DrawGridTextMedium(const std::string& text, float column, float row) {
    return DrawOnGrid("medium", ImgFont, 26, text, column, row);
}
