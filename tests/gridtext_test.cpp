/*
 * Checks how a string becomes font frames, screen positions and a trace entry. The fixture points
 * the four global font handles at its own images and installs a recorder as the tracer, so the
 * tests read what was drawn from the recorder, not from a screen. TearDown undoes both before the
 * fixture's members are destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/assets.h"
#include "platform/screen.h"
#include "platform/trace.h"
#include "render/gridtext.h"

#include "trace_recorder.h"

namespace {
// Stand-in fonts: 50 frames each, named after the globals.
class GridTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order here must match the indices TearDown restores from.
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
    TraceRecorder rec;

private:
    TImage fonts_[4];
    std::vector<ImageHandle> saved_;
};

TEST_F(GridTextTest, FirstCharacterSitsOneCellRightOfTheColumn) {
    DrawGridText("score:", 0, 0.5);
    ASSERT_EQ(rec.images.size(), 6u);
    // x is (column + 1 + index) * 28 and y is row * 36: here (0 + 1 + 0) * 28 = 28 and 0.5 * 36 =
    // 18. Letters start at frame 10, so s is 10 + 18 = 28, equal to x only by chance.
    EXPECT_EQ(rec.images[0], (DrawnImage{"ImgFont", 28, 28, 18}));   // s
    EXPECT_EQ(rec.images[1], (DrawnImage{"ImgFont", 12, 56, 18}));   // c
    EXPECT_EQ(rec.images[5], (DrawnImage{"ImgFont", 36, 168, 18}));  // :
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
        // Assigned in place, so the address given to SetTracer stays valid while the previous
        // case's records go.
        rec = TraceRecorder();
        c.draw("ab", 2.5f, -1);
        ASSERT_EQ(rec.images.size(), 2u);
        // Column 2.5 starts at 3.5 cells: 98 at an advance of 28, 84 at 24. Row -1 gives -36, so
        // rows above the top are not clamped.
        EXPECT_EQ(rec.images[0], (DrawnImage{c.image, 10, 3.5 * c.advance, -36}));
        EXPECT_EQ(rec.images[1], (DrawnImage{c.image, 11, 4.5 * c.advance, -36}));
        ASSERT_EQ(rec.texts.size(), 1u);
        EXPECT_EQ(rec.texts[0].substr(0, rec.texts[0].find(' ')), c.traced);
    }
}

TEST_F(GridTextTest, NegativeColumnReachesTheLeftEdge) {
    DrawGridText("x", -1, 2);
    ASSERT_EQ(rec.images.size(), 1u);
    EXPECT_EQ(rec.images[0], (DrawnImage{"ImgFont", 33, 0, 72}));
}

TEST_F(GridTextTest, CapitalsDrawTheSameDrawnImages) {
    DrawGridText("Level: ", 0, 0);
    // A copy, because the recorder is cleared for the second drawing.
    const std::vector<DrawnImage> upper = rec.images;
    rec.images.clear();
    DrawGridText("level: ", 0, 0);
    EXPECT_EQ(upper, rec.images);
    ASSERT_EQ(upper.size(), 7u);
    EXPECT_EQ(upper[6].frame, 41);  // the space is an empty glyph that is still drawn
}

// The literal is split before d, a hex digit that would otherwise join the \xC9 escape.
TEST_F(GridTextTest, UnknownCharactersLeaveEmptyCells) {
    // A tilde, a double quote and an accented capital (lower-cased to 0xE9).
    DrawGridText("a~b\"c\xC9" "d", 0, 0);
    ASSERT_EQ(rec.images.size(), 4u);
    EXPECT_EQ(rec.images[0], (DrawnImage{"ImgFont", 10, 28, 0}));
    // b is the third character, so x is 3 * 28 = 84: the tilde still used up its cell.
    EXPECT_EQ(rec.images[1], (DrawnImage{"ImgFont", 11, 84, 0}));
    EXPECT_EQ(rec.images[2], (DrawnImage{"ImgFont", 12, 140, 0}));
    EXPECT_EQ(rec.images[3], (DrawnImage{"ImgFont", 13, 196, 0}));
}

TEST_F(GridTextTest, SymbolDrawnImages) {
    DrawGridTextCyan("#$?-/=.,'!()", 0, 0);
    std::vector<int> frames;
    for (const DrawnImage& g : rec.images) frames.push_back(g.frame);
    // Frame 41 is absent from the run because it belongs to the space.
    EXPECT_EQ(frames, (std::vector<int>{49, 37, 38, 39, 40, 42, 43, 44, 45, 46, 47, 48}));
}

TEST_F(GridTextTest, EmptyTextDrawsNothingButIsReported) {
    DrawGridTextGreen("", 3, 4);
    EXPECT_TRUE(rec.images.empty());
    EXPECT_EQ(rec.texts.size(), 1u);
}
}  // namespace
