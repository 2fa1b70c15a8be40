#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/assets.h"
#include "platform/screen.h"
#include "platform/trace.h"
#include "render/gridtext.h"

namespace {
struct Glyph {
    std::string font;
    int frame;
    double x, y;
    bool operator==(const Glyph&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Glyph& g) {
    return os << g.font << " " << g.frame << " at (" << g.x << ", " << g.y << ")";
}

struct TextRecorder : TraceSink {
    std::vector<Glyph> glyphs;
    std::vector<std::string> texts;
    void OnText(const char* font, double column, double row, const std::string& text) override {
        texts.push_back(std::string(font) + " " + std::to_string(column) + " " + std::to_string(row) + " " + text);
    }
    void OnSound(const std::string&) override {}
    void OnLine(float, float, float, float, int32_t, float) override {}
    void OnImage(const std::string& image, int frame, double x, double y, const DrawState&) override {
        glyphs.push_back({image, frame, x, y});
    }
};

// Stand-in fonts: 50 frames each, named after the globals.
class GridTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = {ImgFont, ImgFontGreen, ImgFontBlue, ImgFontCyan};
        const char* names[4] = {"ImgFont", "ImgFontGreen", "ImgFontBlue", "ImgFontCyan"};
        for (int i = 0; i < 4; ++i) {
            fonts_[i].name = names[i];
            fonts_[i].width = fonts_[i].height = 75;
            fonts_[i].frames = 50;
        }
        ImgFont = &fonts_[0];
        ImgFontGreen = &fonts_[1];
        ImgFontBlue = &fonts_[2];
        ImgFontCyan = &fonts_[3];
        SetTracer(&rec);
    }
    void TearDown() override {
        SetTracer(nullptr);
        ImgFont = saved_[0];
        ImgFontGreen = saved_[1];
        ImgFontBlue = saved_[2];
        ImgFontCyan = saved_[3];
    }
    TextRecorder rec;

private:
    TImage fonts_[4];
    std::vector<ImageHandle> saved_;
};

TEST_F(GridTextTest, FirstCharacterSitsOneCellRightOfTheColumn) {
    DrawGridText("score:", 0, 0.5);
    ASSERT_EQ(rec.glyphs.size(), 6u);
    EXPECT_EQ(rec.glyphs[0], (Glyph{"ImgFont", 28, 28, 18}));   // s
    EXPECT_EQ(rec.glyphs[1], (Glyph{"ImgFont", 12, 56, 18}));   // c
    EXPECT_EQ(rec.glyphs[5], (Glyph{"ImgFont", 36, 168, 18}));  // :
    EXPECT_EQ(rec.texts, (std::vector<std::string>{"red 0.000000 0.500000 score:"}));
}

TEST_F(GridTextTest, EachFormHasItsFontAndAdvance) {
    struct Case {
        int (*draw)(const std::string&, float, float);
        const char* traced;
        const char* image;
        double advance;
    };
    const Case cases[] = {
        {DrawGridText, "red", "ImgFont", 28},          {DrawGridTextGreen, "green", "ImgFontGreen", 28},
        {DrawGridTextBlue, "blue", "ImgFontBlue", 28}, {DrawGridTextCyan, "cyan", "ImgFontCyan", 28},
        {DrawGridTextNarrow, "narrow", "ImgFont", 24}, {DrawGridTextMedium, "medium", "ImgFont", 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.traced);
        rec = TextRecorder();
        c.draw("ab", 2.5f, -1);
        ASSERT_EQ(rec.glyphs.size(), 2u);
        EXPECT_EQ(rec.glyphs[0], (Glyph{c.image, 10, 3.5 * c.advance, -36}));
        EXPECT_EQ(rec.glyphs[1], (Glyph{c.image, 11, 4.5 * c.advance, -36}));
        ASSERT_EQ(rec.texts.size(), 1u);
        EXPECT_EQ(rec.texts[0].substr(0, rec.texts[0].find(' ')), c.traced);
    }
}

TEST_F(GridTextTest, NegativeColumnReachesTheLeftEdge) {
    DrawGridText("x", -1, 2);
    ASSERT_EQ(rec.glyphs.size(), 1u);
    EXPECT_EQ(rec.glyphs[0], (Glyph{"ImgFont", 33, 0, 72}));
}

TEST_F(GridTextTest, CapitalsDrawTheSameGlyphs) {
    DrawGridText("Level: ", 0, 0);
    const std::vector<Glyph> upper = rec.glyphs;
    rec.glyphs.clear();
    DrawGridText("level: ", 0, 0);
    EXPECT_EQ(upper, rec.glyphs);
    ASSERT_EQ(upper.size(), 7u);
    EXPECT_EQ(upper[6].frame, 41);  // the space is an empty glyph that is still drawn
}

TEST_F(GridTextTest, UnknownCharactersLeaveEmptyCells) {
    // A tilde, a double quote and an accented capital (lower-cased to 0xE9).
    DrawGridText("a~b\"c\xC9" "d", 0, 0);
    ASSERT_EQ(rec.glyphs.size(), 4u);
    EXPECT_EQ(rec.glyphs[0], (Glyph{"ImgFont", 10, 28, 0}));
    EXPECT_EQ(rec.glyphs[1], (Glyph{"ImgFont", 11, 84, 0}));
    EXPECT_EQ(rec.glyphs[2], (Glyph{"ImgFont", 12, 140, 0}));
    EXPECT_EQ(rec.glyphs[3], (Glyph{"ImgFont", 13, 196, 0}));
}

TEST_F(GridTextTest, SymbolGlyphs) {
    DrawGridTextCyan("#$?-/=.,'!()", 0, 0);
    std::vector<int> frames;
    for (const Glyph& g : rec.glyphs) frames.push_back(g.frame);
    EXPECT_EQ(frames, (std::vector<int>{49, 37, 38, 39, 40, 42, 43, 44, 45, 46, 47, 48}));
}

TEST_F(GridTextTest, EmptyTextDrawsNothingButIsReported) {
    DrawGridTextGreen("", 3, 4);
    EXPECT_TRUE(rec.glyphs.empty());
    EXPECT_EQ(rec.texts.size(), 1u);
}
}  // namespace
