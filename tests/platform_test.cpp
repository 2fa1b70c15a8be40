/*
 * Checks the platform layer piece by piece: key codes, key and joypad state, frame pacing, the
 * clock, image overlap, random numbers, text and math helpers, and the fault handler. Input, time
 * source, draw settings and random state are global, so tests that change them flush, reset or
 * reseed them for whatever runs next. Timing runs on clocks that move when told to, which lets
 * exact milliseconds be compared. Scripted input is driven by presented frames, or by a wait for a
 * key, instead of real events.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <fstream>

#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/sdl/backends.h"
#include "platform/text.h"
#include "platform/timing.h"

TEST(KeyMapping, ScancodesGiveWindowsCodes) {
    // A key is given by its position (sc) and by what the layout prints on it (key), since the
    // code depends on both.
    struct Case {
        SDL_Scancode sc;
        SDL_Keycode key;
        bool numLock;
        int code;
    };
    // Letters follow the layout: position Z carrying a y gives 'Y'. Keypad digits follow Num Lock,
    // so keypad 5 is 101 with it and 12 without, and both Enter keys share 13. An unknown key
    // gives 0, a code for which no press is ever counted.
    const Case cases[] = {
        {SDL_SCANCODE_LEFT, SDLK_LEFT, false, 37},       {SDL_SCANCODE_RIGHT, SDLK_RIGHT, false, 39},
        {SDL_SCANCODE_LALT, SDLK_LALT, false, 164},      {SDL_SCANCODE_RALT, SDLK_RALT, false, 165},
        {SDL_SCANCODE_LCTRL, SDLK_LCTRL, false, 162},    {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, false, 161},
        {SDL_SCANCODE_PAUSE, SDLK_PAUSE, false, 19},     {SDL_SCANCODE_RETURN, SDLK_RETURN, false, 13},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, false, 13}, {SDL_SCANCODE_Y, SDLK_y, false, 'Y'},
        {SDL_SCANCODE_Z, SDLK_y, false, 'Y'},  // a German layout's Y key
        {SDL_SCANCODE_1, SDLK_1, false, '1'},            {SDL_SCANCODE_F1, SDLK_F1, false, 112},
        {SDL_SCANCODE_F12, SDLK_F12, false, 123},        {SDL_SCANCODE_MINUS, SDLK_MINUS, false, 189},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS, false, 187},  {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, false, 107},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, false, 109}, {SDL_SCANCODE_KP_5, SDLK_KP_5, true, 101},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, false, 12},       {SDL_SCANCODE_KP_0, SDLK_KP_0, true, 96},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, false, 192}, {SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, false, 226},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false, 27},   {SDL_SCANCODE_SPACE, SDLK_SPACE, false, 32},
        {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScancodeToVirtualKey(c.sc, c.key, c.numLock), c.code) << SDL_GetScancodeName(c.sc);
}

TEST(Keyboard, PressesCountOnceAndFlushForgets) {
    InputState& in = Input();
    // The input state is shared by the whole program, so the test clears it before and after.
    in.Flush();
    in.KeyEvent(65, true);
    in.KeyEvent(65, true);  // auto-repeat: no second press
    EXPECT_EQ(IsKeyDown(65), 1);
    EXPECT_EQ(CountKeyPresses(65), 1);
    EXPECT_EQ(CountKeyPresses(65), 0);  // a press is seen by one query only
    in.KeyEvent(65, false);
    in.KeyEvent(65, true);
    in.KeyEvent(65, false);
    in.KeyEvent(66, true);
    // The press is still counted although the key is already up again, so a short tap between two
    // queries is not lost.
    EXPECT_EQ(CountKeyPresses(65), 1);
    FlushKeyboard();
    EXPECT_EQ(IsKeyDown(66), 0);
    EXPECT_EQ(CountKeyPresses(66), 0);
    // Held across a flush: the key counts again only once pressed anew.
    in.KeyEvent(66, true);
    // The flush also forgot that the key was down. This event therefore counts as a new press and
    // not as auto-repeat.
    EXPECT_EQ(CountKeyPresses(66), 1);
    EXPECT_EQ(CountKeyPresses(0), 0);
    // Codes outside the key table, 0 and 256 alike, are answered with no presses.
    EXPECT_EQ(CountKeyPresses(256), 0);
    in.Flush();
}

TEST(Keyboard, FlushForgetsJoypadPressesButNotAHeldButton) {
    InputState& in = Input();
    in.Flush();
    in.JoyButtonEvent(0, true);
    FlushKeyboard();
    EXPECT_EQ(IsJoyButtonDown(0), 1);
    EXPECT_EQ(CountJoyButtonPresses(0), 0);
    // The flush left the button down, so it is released before it can be pressed anew.
    in.JoyButtonEvent(0, false);
    in.JoyButtonEvent(0, true);  // pressed anew
    EXPECT_EQ(CountJoyButtonPresses(0), 1);
    in.JoyButtonEvent(0, false);
    in.Flush();
}

TEST(Keyboard, ScriptedEventsArriveAfterTheirFrame) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript("0 press 32\n2 down 37\n# comment\n3 up 37\n", events, error)) << error;
    // An unknown action makes the parse fail. The script below is built from the same list, so a
    // failed parse must leave the events of the good one in place.
    ASSERT_FALSE(ParseInputScript("1 hop 37\n", events, error));
    VirtualClock clock(1000);
    ScriptedInput script(events, clock);
    SetInputDevice(&script);
    Input().Flush();
    // Events of frame 0 arrive before any frame was presented.
    EXPECT_EQ(CountKeyPresses(32), 1);
    EXPECT_EQ(IsKeyDown(32), 1);
    script.FramePresented();  // frame 1: the press is released
    // A "press" is a down that is released with the next frame, while a "down" lasts until its own
    // "up".
    EXPECT_EQ(IsKeyDown(32), 0);
    EXPECT_EQ(IsKeyDown(37), 0);
    script.FramePresented();  // frame 2
    EXPECT_EQ(IsKeyDown(37), 1);
    script.FramePresented();
    EXPECT_EQ(IsKeyDown(37), 0);
    // The script is a local object, so it must be taken out before the test returns.
    SetInputDevice(nullptr);
    Input().Flush();
}

TEST(Keyboard, WaitAnyKeyTakesTheNextScriptedEvent) {
    std::vector<ScriptEvent> events;
    std::string error;
    // The event belongs to frame 50, but no frame is presented here. WaitAnyKey has to take it
    // early or it would wait without end.
    ASSERT_TRUE(ParseInputScript("50 press 13\n", events, error));
    VirtualClock clock(1000);
    ScriptedInput script(events, clock);
    SetInputDevice(&script);
    Input().Flush();
    WaitAnyKey();
    EXPECT_GT(clock.Now(), 1000);  // the virtual clock moved on while waiting
    SetInputDevice(nullptr);
    Input().Flush();
}

TEST(Pacing, WindowFramesFallDue16_17_17Apart) {
    VirtualClock clock(5000);
    SetTimeSource(&clock);
    FramePacer pacer;
    std::vector<int> times;
    for (int i = 0; i < 7; ++i) {
        pacer.Pace();
        times.push_back(clock.Now());
    }
    // Frames fall due every 1000/60 ms from the start, cut to whole milliseconds: 16.67 gives 16,
    // 33.33 gives 33, then 50. Counting from the start keeps the cut-off parts from adding up, so
    // three frames take exactly 50 ms.
    EXPECT_EQ(times, (std::vector<int>{5000, 5016, 5033, 5050, 5066, 5083, 5100}));
    // A late frame restarts the schedule from the present moment.
    clock.Sleep(40);
    pacer.Pace();
    // The next frame was due at 5116 and the clock already reads 5140, so Pace returns at once.
    // The 16 that follows shows that the pattern began anew.
    EXPECT_EQ(clock.Now(), 5140);
    pacer.Pace();
    EXPECT_EQ(clock.Now(), 5156);
    SetTimeSource(nullptr);
}

TEST(Pacing, TheScheduleHoldsAcrossTheClocksWrap) {
    // The seven frames take 100 ms in all, so the clock passes INT_MAX on the way.
    VirtualClock clock(INT_MAX - 40);
    SetTimeSource(&clock);
    FramePacer pacer;
    std::vector<int> steps;
    int last = clock.Now();
    auto pace = [&] {
        pacer.Pace();
        // Plain subtraction would overflow across the wrap; ClockDiff gives the short way round.
        steps.push_back(ClockDiff(clock.Now(), last));
        last = clock.Now();
    };
    for (int i = 0; i < 7; ++i) pace();
    EXPECT_EQ(steps, (std::vector<int>{0, 16, 17, 17, 16, 17, 17}));
    EXPECT_LT(clock.Now(), 0);  // the clock did wrap
    // The next frame is due in 16 ms, so sleeping 40 makes it 24 ms late.
    clock.Sleep(40);            // late: the schedule restarts, then goes on
    last = clock.Now();
    steps.clear();
    pace();
    pace();
    EXPECT_EQ(steps, (std::vector<int>{0, 16}));
    SetTimeSource(nullptr);
}

// The real clock counts suspended time, so it may move on by minutes or weeks
// between two frames (past the 24.8 days that a difference of two readings
// can tell), or be set back: the pacer then starts its schedule again from
// the present moment, as after a late frame, and never sleeps longer than a
// frame's step.
TEST(Pacing, AClockThatJumpsRestartsTheScheduleWithoutALongSleep) {
    struct JumpingClock : TimeSource {
        int64_t now;
        std::vector<int> sleeps;
        // The true time is kept in 64 bits, and the program sees only its low 32, which wrap like
        // a real reading.
        int Now() override { return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(now))); }
        void Sleep(int ms) override {
            // Calls are logged even for zero or negative times, so a needless sleep shows up in
            // the comparisons below.
            sleeps.push_back(ms);
            if (ms > 0) now += ms;
        }
    };
    const int64_t kDay = 24 * 3600 * 1000;
    // 25 days are 2,160,000,000 ms, just above 2^31, so the wrapped difference looks like a jump
    // back by 2,134,967,296 ms. Going back 25 days looks like a jump forward of that size. The
    // pacer can't trust the sign and has to restart either way.
    const std::pair<const char*, int64_t> jumps[] = {
        {"10 minutes", 10 * 60 * 1000}, {"25 days", 25 * kDay}, {"40 days", 40 * kDay},
        {"back 5 seconds", -5000},      {"back 1 ms", -1},      {"back 25 days", -25 * kDay},
    };
    for (const auto& [what, jump] : jumps) {
        for (int64_t start : {int64_t{100000}, int64_t{INT_MAX} - 20}) {  // the second wraps meanwhile
            SCOPED_TRACE(std::string(what) + " from " + std::to_string(start));
            JumpingClock clock;
            clock.now = start;
            SetTimeSource(&clock);
            FramePacer pacer;
            for (int i = 0; i < 4; ++i) pacer.Pace();
            // Four frames but three sleeps: the first one starts the schedule without calling
            // Sleep.
            EXPECT_EQ(clock.sleeps, (std::vector<int>{16, 17, 17}));
            clock.sleeps.clear();
            clock.now += jump;
            const int64_t jumped = clock.now;
            pacer.Pace();  // at once: the schedule starts again from now
            EXPECT_EQ(clock.now, jumped);
            pacer.Pace();
            pacer.Pace();
            // Exactly two entries: the frame right after the jump did not sleep, and the schedule
            // began again with 16.
            EXPECT_EQ(clock.sleeps, (std::vector<int>{16, 17}));
            SetTimeSource(nullptr);
        }
    }
}

TEST(Clock, DifferencesAndSumsWrapAsA32BitCount) {
    struct Case {
        int later, earlier, diff;
    };
    // From INT_MAX - 5 it takes 5 steps to INT_MAX, one more to INT_MIN and 10 beyond it, which
    // makes 16.
    const Case cases[] = {
        {1500, 1000, 500}, {1000, 1500, -500}, {INT_MIN + 10, INT_MAX - 5, 16}, {INT_MAX - 5, INT_MIN + 10, -16},
        {0, -1, 1},        {INT_MIN, INT_MAX, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClockDiff(c.later, c.earlier), c.diff) << c.later << " " << c.earlier;
        EXPECT_EQ(ClockAdd(c.earlier, c.diff), c.later) << c.later << " " << c.earlier;
    }
}

TEST(Clock, TheRealClockCountsFromTheSystemsStart) {
    // Seconds since the system started, as the kernel tells it.
    auto uptimeClock = [] {
        std::ifstream in("/proc/uptime");
        double seconds = -1;
        in >> seconds;
        // Goes through unsigned types to cut the count to 32 bits as the clock does; after 24.8
        // days of running it no longer fits an int.
        return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(seconds * 1000)));
    };
    SDLTime sdl;
    SetTimeSource(nullptr);  // the default source, used before a backend installs its own
    // Both clocks are read before the loop starts, so the limit of 1000 ms also covers the time
    // spent reading the file.
    for (int now : {sdl.Now(), MillisecondClock()}) {
        const int up = uptimeClock();
        EXPECT_LT(std::abs(ClockDiff(now, up)), 1000) << now << " against " << up;
    }
}

namespace {
// A frame with a solid square of side n in the middle and one masked pixel.
TImage Square(int size, int solid) {
    // The handle lies at the centre, so an image drawn at x covers both sides of it. Size 20 with
    // a solid part of 10 gives lo = 5 and solid pixels 5 to 14.
    TImage img;
    img.width = img.height = size;
    img.frames = 1;
    img.handleX = img.handleY = size * 0.5f;
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 0);
    const int lo = (size - solid) / 2;
    for (int y = lo; y < lo + solid; ++y)
        for (int x = lo; x < lo + solid; ++x) px[(static_cast<size_t>(y) * size + x) * 4 + 3] = 255;
    img.pixels.push_back(px);
    return img;
}
}  // namespace

TEST(Overlap, PixelExactUnderRotationAndScale) {
    TImage a = Square(20, 10), b = Square(20, 10);
    // Rotation and scale are global and apply to both images of an overlap test, so they are set
    // before each group and put back after it.
    SetDrawRotation(0);
    SetDrawScale(1, 1);
    // At 100 the solid columns are 95 to 104, at 109 they are 104 to 113, so one column is shared.
    // At 111 they begin at 106 and miss.
    EXPECT_EQ(ImagesOverlap(&a, 100, 100, 0, &b, 109, 100, 0), 1);
    EXPECT_EQ(ImagesOverlap(&a, 100, 100, 0, &b, 111, 100, 0), 0);  // only transparent borders meet
    SetDrawScale(2, 2);
    EXPECT_EQ(ImagesOverlap(&a, 100, 100, 0, &b, 119, 100, 0), 1);
    SetDrawScale(1, 1);
    // Turned 45 degrees, the squares' corners reach further along the diagonal.
    SetDrawRotation(45);
    // Turned, each square reaches half its diagonal, about 7.07, along x. Together that is 14.14,
    // more than the 13 between them; unturned it is 5 + 5 = 10.
    EXPECT_EQ(ImagesOverlap(&a, 100, 100, 0, &b, 113, 100, 0), 1);
    SetDrawRotation(0);
    EXPECT_EQ(ImagesOverlap(&a, 100, 100, 0, &b, 113, 100, 0), 0);
    // Alpha below 128 does not count.
    for (size_t i = 3; i < a.pixels[0].size(); i += 4)
        if (a.pixels[0][i]) a.pixels[0][i] = 127;
    // Both images lie at the same place, so only the alpha of 127 can keep them from overlapping.
    EXPECT_EQ(ImagesOverlap(&a, 100, 100, 0, &b, 100, 100, 0), 0);
    EXPECT_EQ(ImagesOverlap(nullptr, 100, 100, 0, &b, 100, 100, 0), 0);
    // Frame 1 does not exist in an image with one frame, and like a missing image it gives 0.
    EXPECT_EQ(ImagesOverlap(&b, 100, 100, 1, &b, 100, 100, 0), 0);
}

TEST(Random, RangeBoundsAndSeeds) {
    SeedRandom(0);  // must not stick at 0
    EXPECT_NE(RandomState(), 0);
    const int first = RandomInt(1, 1000000);
    EXPECT_NE(first, RandomInt(1, 1000000));
    SeedRandom(12345);
    bool seenLo = false, seenHi = false;
    // Integers include both bounds, while doubles stop short of the upper one. With five possible
    // integers, this many draws make it practically certain that both ends turn up.
    for (int i = 0; i < 20000; ++i) {
        const int v = RandomInt(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        seenLo |= v == -2;
        seenHi |= v == 2;
        const double d = RandomDouble(0.08, 0.2);
        ASSERT_GE(d, 0.08);
        ASSERT_LT(d, 0.2);
    }
    EXPECT_TRUE(seenLo && seenHi);
    EXPECT_EQ(RandomInt(7, 7), 7);
    // The same seed gives the same sequence; the minimal standard's known value.
    SeedRandom(1);
    RandomInt(0, 1);
    // One draw must advance the state by exactly one step: 1 * 48271 modulo 2^31 - 1 is 48271.
    EXPECT_EQ(RandomState(), 48271);
}

TEST(TextHelpers, Formatting) {
    EXPECT_EQ(RightAlignText("123", 8), "     123");
    // A text longer than the width loses its front and keeps the last 8 characters.
    EXPECT_EQ(RightAlignText("123456789", 8), "23456789");
    EXPECT_EQ(ReplaceAll(RightAlignText("45", 4), " ", "0"), "0045");
    EXPECT_EQ(ReplaceAll("aXbXc", "X", "--"), "a--b--c");
    // Works on single-byte Latin-1 text: \xC4 becomes \xE4, but \xD7 is the multiplication sign
    // and has no lower case.
    EXPECT_EQ(LowerCase("Level: 3.2 \xC4\xD7"), "level: 3.2 \xE4\xD7");
    EXPECT_EQ(SubstringAt("varnol", 2, 3), "arn");
    EXPECT_EQ(SubstringAt("varnol", 5, 10), "ol");
    // Positions count from 1. Position 0 lies before the text and uses up one of the two
    // characters asked for, so only "v" is left.
    EXPECT_EQ(SubstringAt("varnol", 0, 2), "v");
    EXPECT_EQ(StripDirAndExt("res\\PlayerShootSnd.ogg"), "PlayerShootSnd");
    // The dot belongs to a directory, so it must not be taken for the start of an extension.
    EXPECT_EQ(StripDirAndExt("a/b.c/name"), "name");
    EXPECT_EQ(FloatToString(0.5), "0.500000000");
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(FormatDate(5, 3, 2026), "05 Mar 2026");
    EXPECT_EQ(CompareStrings("a", "a"), 0);
    EXPECT_NE(CompareStrings("a", "b"), 0);
}

TEST(MathHelpers, DegreesAndTruncation) {
    EXPECT_NEAR(SinDeg(90), 1.0, 1e-12);
    EXPECT_NEAR(CosDeg(180), -1.0, 1e-12);
    EXPECT_NEAR(ATan2Deg(1, 0), 90.0, 1e-12);
    // The remainder takes the sign of the first value: -370 is -1 * 360 - 10, not 350.
    EXPECT_DOUBLE_EQ(FloatRemainder(-370, 360), -10);
    EXPECT_EQ(TruncateToInt(-2.7), -2);
    EXPECT_EQ(TruncateToInt(2.7), 2);
    // A value too large for an int stops at the highest one instead of wrapping.
    EXPECT_EQ(TruncateToInt(1e12), 2147483647);
}

TEST(FaultHandler, NamesTheFaultAndStillEndsAsACrash) {
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    // The crash happens in a child process, since the signal has to end it for real and would take
    // the test program along.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pipes[1], STDERR_FILENO);
        InstallFaultHandler();
        std::raise(SIGSEGV);
        // Reached only if the signal did not end the process. The exit is then a normal one, and
        // the WIFSIGNALED check fails.
        _exit(0);
    }
    // The read below ends only when all write ends are closed, so the parent must give up its own
    // first.
    close(pipes[1]);
    std::string err;
    char buf[256];
    for (ssize_t n; (n = read(pipes[0], buf, sizeof buf)) > 0;) err.append(buf, static_cast<size_t>(n));
    close(pipes[0]);
    int status = 0;
    // Waiting comes after reading, so the child can't block on a full pipe while the parent waits
    // for it.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    }
    EXPECT_NE(err.find("Windows exception: EXCEPTION_ACCESS_VIOLATION"), std::string::npos) << err;
}
