// The guardian introduction that opens each level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "city_fixture.h"
#include "game/guardian.h"
#include "game/waves.h"
#include "line_tables.h"
#include "render/linetables.h"

namespace {
class GuardianIntro : public SequenceTest {
protected:
    void Sample(Frame& f) override {
        f.values["CityScale"] = CityScale;
        f.values["speaking"] = static_cast<float>(Sound::IsPlaying(CurrentSpeech));
        f.values["music"] = Volume(kMusicChannel);
    }
    // Lines drawn in the mouth's own colour.
    static int PaleLines(const Frame& f) {
        int n = 0;
        for (const DrawnLine& l : f.lines) n += l.colour == kFlickerColour;
        return n;
    }
};

int MouthLines(int n) {
    LoadLineTable(GuardianFaceTable(n), ShapeLines, ShapeLineCount);
    int mouth = 0;
    for (int i = 0; i < ShapeLineCount; ++i) mouth += ShapeLines[static_cast<size_t>(8 * i)] == kFlickerColour;
    return mouth;
}
}  // namespace

// The speech phase lasts exactly as long as the speech plays, the shrink 67
// frames; the music is lowered meanwhile; the mouth flickers until the city
// starts to shrink.
TEST_F(GuardianIntro, SpeechThenShrink) {
    for (int n : {1, 5, 9}) {
        SCOPED_TRACE(n);
        frames.clear();
        const int mouth = MouthLines(n);
        ASSERT_GE(mouth, 2);
        EXPECT_EQ(ShowGuardianIntro(n), 0);
        EXPECT_EQ(CurrentSpeech, "Guardian" + std::to_string(n) + "Speak");

        int speech = 0;
        while (speech < static_cast<int>(frames.size()) && frames[static_cast<size_t>(speech)].values["CityScale"] == 1)
            ++speech;
        ASSERT_GE(speech, 1);
        EXPECT_EQ(static_cast<int>(frames.size()) - speech, 67);
        // A few seconds of speech, and the phase ends in the frame the speech does.
        EXPECT_GT(speech, 60);
        for (int i = 0; i < speech - 1; ++i) EXPECT_EQ(frames[static_cast<size_t>(i)].values["speaking"], 1) << i;
        EXPECT_EQ(frames[static_cast<size_t>(speech - 1)].values["speaking"], 0);

        for (size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            const bool speaking = static_cast<int>(i) < speech;
            EXPECT_FLOAT_EQ(f.values.at("music"), speaking ? 0.2f : 0.5f) << i;
            // City and face only: no image, no text.
            EXPECT_TRUE(f.images.empty());
            EXPECT_TRUE(f.texts.empty());
            EXPECT_EQ(static_cast<int>(f.lines.size()), CityLineCount + ShapeLineCount) << i;
            // Flickering mouth lines never show the table colour; the first
            // shrink frame is still drawn at scale 1.
            EXPECT_EQ(PaleLines(f), static_cast<int>(i) <= speech ? 0 : mouth) << i;
        }
        EXPECT_NEAR(CityScale, -0.005f, 1e-4);
        EXPECT_NEAR(CityWidth, 11.98f, 1e-3);
        EXPECT_FLOAT_EQ(CityRot, -134);
        EXPECT_FLOAT_EQ(ShapeScale, 1);
        EXPECT_FLOAT_EQ(ShapeLineWidth, 16);
    }
}

// The face stands still at (512, 386) while the city shrinks and turns about
// the same point; presses made during the introduction are forgotten.
TEST_F(GuardianIntro, CityTurnsAwayAndKeysAreForgotten) {
    onFrame = [](int frame) {
        if (frame == 3) Input().KeyEvent(27, true);
    };
    ShowGuardianIntro(2);
    const Frame& first = frames.front();
    const Frame& last = frames.back();
    // Face lines come after the city's and keep their place.
    ASSERT_EQ(first.lines.size(), last.lines.size());
    for (size_t i = static_cast<size_t>(CityLineCount); i < first.lines.size(); ++i) {
        EXPECT_FLOAT_EQ(first.lines[i].x1, last.lines[i].x1);
        EXPECT_FLOAT_EQ(first.lines[i].y1, last.lines[i].y1);
        EXPECT_FLOAT_EQ(first.lines[i].width, 16);
    }
    // The last city frame: scale about 0.01, turned by -132 degrees, thinner.
    float farthest = 0;
    for (int i = 0; i < CityLineCount; ++i) {
        const DrawnLine& l = last.lines[static_cast<size_t>(i)];
        farthest = std::max({farthest, std::abs(l.x1 - 512), std::abs(l.y1 - 386)});
        EXPECT_NEAR(l.width, 16 - 66 * 0.06f, 1e-3);
    }
    EXPECT_LT(farthest, 6.0f);
    EXPECT_EQ(CountKeyPresses(27), 0);
    EXPECT_EQ(IsKeyDown(27), 0);
}
