/*
 * Runs two start-up screens, each a set of loops that draw, present and then read the keys. The
 * notice waits for a key from the front end's table, while the intro goes through zoom, turn and
 * hold and listens for Escape alone. The intro's stars live in StarsList, which is emptied before
 * CreateStars is called.
 */
#include "frontend/intro.h"

#include <memory>

#include "audio/sound.h"
#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "frontend/keys.h"
#include "line_tables.h"
#include "platform/input.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "render/drawers.h"
#include "render/gridtext.h"
#include "render/linetables.h"
#include "render/starfield.h"
#include "render/tpoly.h"

int IntroSkip = 0;
const char* const kIntroPresenterLine = "varnol.example presents";
const char* const kIntroByLine = "made by team varnol";

namespace {
VARNOL_TRACE(IntroSkip);

struct NoticeLine {
    float row;
    const char* text;
};
const NoticeLine kNotice[] = {
    {4, "this game will let you upload"},
    {5, "your score to an online server"},
    {7, "if you have a personal firewall"},
    {8, "you should disable it or allow"},
    {9, "this game to access the internet"},
    {10, "before trying to sync your score,"},
    {11, "or the game will probably lock up."},
    {14, "you will only see this message"},
    {15, "the first time the game is run."},
};

void DrawIntroTexts() {
    DrawGridTextGreen(kIntroPresenterLine, 6, 3);
    DrawGridTextCyan(kIntroByLine, 7.5f, 16);
}

// Only ever sets the flag, so RunIntro has to clear it before its first frame.
void TestEscape() {
    if (CountKeyPresses(27)) IntroSkip = 1;
}
}  // namespace

void ShowFirstRunNotice() {
    if (FirstRun != 1) return;
    do {
        Cls();
        UpdateStarfield();
        for (const NoticeLine& l : kNotice) DrawGridText(l.text, 0, l.row);
        DrawGridText("press any key to continue", 5, 19.5f);
        PresentFrame(-1);
        PollAnyKey();
    } while (LastKey < 1 || LastKey > 254);
    FirstRun = 0;
}

// dist is the length of a star's step per frame, not its distance from the centre, and angle 0
// points up. The step grows by 0.1 while the heading turns by half the speed, 0.5 to 2 degrees,
// which bends the path into a widening spiral. A star that restarts keeps its speed.
void UpdateIntroStars() {
    StarsList.ForEach([](const std::shared_ptr<stars>& s) {
        s->x = static_cast<float>(s->x + SinDeg(s->angle) * s->dist);
        s->y = static_cast<float>(s->y - CosDeg(s->angle) * s->dist);
        s->angle = static_cast<float>(s->angle + FloatRemainder(s->speed / 2, 360));
        s->dist = s->dist + 0.1f;
        TPoly::Line(ImgGlowingDot, 0, s->x, s->y, static_cast<int32_t>(0xFFFFFFFFu), s->x + 2, s->y,
                    static_cast<int32_t>(0xFFFFFFFFu), 14, 1, 0);
        if (s->x < 0 || s->x > 1023 || s->y < 0 || s->y > 767) {
            s->x = 512;
            s->y = 386;
            s->dist = 0;
            s->angle = static_cast<float>(RandomInt(0, 359));
        }
    });
}

void RunIntro() {
    for (int i = 0; i < 75; ++i) {
        auto s = std::make_shared<stars>();
        s->x = 512;
        s->y = 386;
        s->angle = static_cast<float>(RandomInt(0, 359));
        // Unequal first steps spread the stars out: one heading up with 200 goes from 386 to 186
        // and then off the top, restarting on its second frame.
        s->dist = static_cast<float>(RandomInt(0, 200));
        s->speed = static_cast<float>(RandomDouble(1, 4));
        StarsList.AddLast(s);
    }
    LoadLineTable(IntroLogoData, ShapeLines, ShapeLineCount);
    CityScale = 1;  // the emblem's flicker lines flicker
    LineColourCounter = 0;
    ShapeScale = 0;
    ShapeLineWidth = 16;
    ShapeAngle = 0;
    IntroSkip = 0;
    Sound::Play("WoorpWoorp");

    // Zoom: 101 frames, since 0.01 summed in single precision stays just
    // under 1 after 100 steps.
    do {
        Cls();
        UpdateIntroStars();
        DrawIntroLogo();
        ShapeAngle = ShapeAngle + 2;
        ShapeScale = ShapeScale + 0.01f;
        PresentFrame(-1);
        TestEscape();
    } while (ShapeScale < 1 && IntroSkip != 1);
    ShapeScale = 1;

    // Turn on to a full circle with the texts.
    do {
        Cls();
        UpdateIntroStars();
        DrawIntroTexts();
        DrawIntroLogo();
        ShapeAngle = ShapeAngle + 2;
        PresentFrame(-1);
        TestEscape();
    } while (ShapeAngle <= 357 && IntroSkip != 1);

    // Hold upright.
    int counter = 160;
    // From 358 this is one more step of 2 degrees, so the emblem does not jump.
    ShapeAngle = 0;
    ShapeScale = 1;
    do {
        Cls();
        UpdateIntroStars();
        DrawIntroTexts();
        DrawIntroLogo();
        counter -= 1;
        PresentFrame(-1);
        TestEscape();
    } while (counter >= 0 && IntroSkip != 1);

    // Escape can end the intro while the sound is still playing.
    if (Sound::IsPlaying("WoorpWoorp")) Sound::Stop("WoorpWoorp");
    StarsList.Clear();
    CreateStars();
}
