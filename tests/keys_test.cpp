// The key-name table and the key scans of the front end.
#include <SDL.h>
#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/assets.h"
#include "core/globals.h"
#include "frontend/keys.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/sdl/backends.h"
#include "platform/timing.h"
#include "platform/trace.h"

#include "trace_recorder.h"

namespace {
// Key events handed out at given counts of input pumps, so a wait that pumps
// in a loop sees keys go down and up while it waits.
struct PumpScript : InputDevice {
    struct Event {
        int pump;
        int code;
        bool down;
    };
    std::vector<Event> events;
    int pumps = 0;
    size_t next = 0;
    void Pump() override {
        ++pumps;
        while (next < events.size() && events[next].pump <= pumps) {
            Input().KeyEvent(events[next].code, events[next].down);
            ++next;
        }
        // A wait that never ends is a failure, not a hang.
        if (pumps > 1000000) throw std::runtime_error("waited forever");
    }
    void WaitEvent() override {}
};

class KeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input().Flush();
        SetInputDevice(&script);
        SetTimeSource(&clock);
        SetTracer(&rec);
        LastKey = AnyKeyHit = AttractAborted = 0;
    }
    void TearDown() override {
        SetTracer(nullptr);
        SetTimeSource(nullptr);
        SetInputDevice(nullptr);
        Input().Flush();
    }
    void Press(int code) {
        Input().KeyEvent(code, true);
        Input().KeyEvent(code, false);
    }
    PumpScript script;
    VirtualClock clock{0};
    TraceRecorder rec;
};

std::vector<std::pair<int, std::string>> Rows() {
    std::vector<std::pair<int, std::string>> rows;
    DataPointer = KeyNameTable;
    for (;;) {
        const int code = ReadDataInt();
        rows.emplace_back(code, ReadDataString());
        if (code == kKeyTableEnd) return rows;
    }
}
}  // namespace

TEST(KeyNameTable, HoldsItsRowsInOrderAndEndsWithNa) {
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 103u);
    EXPECT_EQ(rows.front(), (std::pair<int, std::string>{8, "Backspace"}));
    EXPECT_EQ(rows[5], (std::pair<int, std::string>{27, "Escape"}));
    EXPECT_EQ(rows[6], (std::pair<int, std::string>{32, "Space"}));
    EXPECT_EQ(rows[18], (std::pair<int, std::string>{48, "0"}));
    EXPECT_EQ(rows[28], (std::pair<int, std::string>{65, "A"}));
    EXPECT_EQ(rows[53], (std::pair<int, std::string>{90, "Z"}));
    EXPECT_EQ(rows[101], (std::pair<int, std::string>{191, "Slash"}));
    EXPECT_EQ(rows.back(), (std::pair<int, std::string>{255, "n/a"}));
    // The punctuation rows keep their own order, not the codes'.
    const std::vector<int> tail = {192, 189, 187, 219, 221, 226, 186, 222, 188, 190, 191};
    for (size_t i = 0; i < tail.size(); ++i) EXPECT_EQ(rows[91 + i].first, tail[i]);
    // No code twice.
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = i + 1; j < rows.size(); ++j) EXPECT_NE(rows[i].first, rows[j].first);
}

TEST(KeyNameTable, NamesKeysAndShowsNaForOthers) {
    const std::pair<int, const char*> cases[] = {
        {0, "n/a"},       {12, "n/a"},           {13, "Return"},   {162, "Control (Left)"},
        {109, "Numpad -"}, {107, "Numpad +"},     {189, "Minus"},   {187, "Equals"},
        {123, "F12"},     {164, "Alt key (Left)"}, {19, "Pause"},   {255, "n/a"},
        {256, "n/a"},     {-1, "n/a"},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(KeyName(code), name) << code;
}

TEST_F(KeysTest, PollTakesTheFirstListedKeyAndLeavesTheRestPending) {
    Press(32);
    Press(27);  // Escape is listed before Space
    PollAnyKey();
    EXPECT_EQ(LastKey, 27);
    EXPECT_EQ(AnyKeyHit, 1);
    EXPECT_EQ(AttractAborted, 1);
    PollAnyKey();
    EXPECT_EQ(LastKey, 32);
    PollAnyKey();
    EXPECT_EQ(LastKey, 0);
    EXPECT_EQ(AnyKeyHit, 0);
    EXPECT_EQ(AttractAborted, 1);  // only the attract sequence and the menu clear it
}

TEST_F(KeysTest, PollIgnoresUnlistedKeysAndCountsTheEndCodeAsNone) {
    Press(12);  // keypad 5 with Num Lock off
    PollAnyKey();
    EXPECT_EQ(LastKey, 0);
    EXPECT_EQ(AnyKeyHit, 0);
    Press(189);  // main keyboard minus
    PollAnyKey();
    EXPECT_EQ(LastKey, 189);
    EXPECT_EQ(AnyKeyHit, 1);
    AttractAborted = 0;
    Press(255);
    PollAnyKey();
    EXPECT_EQ(LastKey, 255);
    EXPECT_EQ(AnyKeyHit, 0);
    EXPECT_EQ(AttractAborted, 0);
    PollAnyKey();  // the press was used up
    EXPECT_EQ(LastKey, 0);
}

TEST_F(KeysTest, WaitReturnsTheFirstListedHeldKeyAndDings) {
    script.events = {{50, 164, true}, {50, 160, true}, {50, 162, true}};
    WaitForMappedKey();
    EXPECT_EQ(LastKey, 160);
    EXPECT_EQ(rec.sounds, (std::vector<std::string>{"dingsnd"}));
    EXPECT_GE(clock.Now(), 100);
}

TEST_F(KeysTest, WaitSkipsUnlistedKeysAndAcceptsTheEndCode) {
    script.events = {{20, 12, true}, {300, 255, true}};
    WaitForMappedKey();
    EXPECT_EQ(LastKey, 255);
    EXPECT_GT(script.pumps, 300);
}

TEST_F(KeysTest, AKeyHeldFromBeforeCountsOnlyWhenPressedAgain) {
    Input().KeyEvent(65, true);  // the answer to the previous question, still held
    script.events = {{500, 66, true}};
    WaitForMappedKey();
    EXPECT_EQ(LastKey, 66);

    Input().KeyEvent(66, true);
    script.events = {{300, 66, false}, {600, 66, true}};
    script.next = 0;
    script.pumps = 0;
    WaitForMappedKey();
    EXPECT_EQ(LastKey, 66);
    EXPECT_GT(script.pumps, 600);
}

TEST_F(KeysTest, DrawKeyBindingPutsTheNameTwelveColumnsRight) {
    TImage font;
    font.name = "ImgFont";
    font.width = font.height = 75;
    font.frames = 50;
    const ImageHandle saved = ImgFont;
    ImgFont = &font;
    DrawKeyBinding("turn left:  ", 37, 0, 14, 0);
    DrawKeyBinding("Fire Key", 0, 3, 16, 0);
    DrawKeyBinding("Hold Key", 19, 3, 18, 1);
    ImgFont = saved;
    EXPECT_EQ(rec.texts, (std::vector<std::string>{
                             "red 0.000000 14.000000 turn left:  ",
                             "red 12.000000 14.000000 Cursor (Left)",
                             "red 3.000000 16.000000 Fire Key",
                             "red 15.000000 16.000000 n/a",
                             "red 3.000000 18.000000 Hold Key",
                         }));
}

// The real backend waits for a key without keeping a core busy: SDL's event
// queue, fed by another thread after a while, and the thread's processor time.
TEST(KeysOnSdl, WaitForMappedKeyRestsBetweenItsPasses) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDLInput sdl;
    SetInputDevice(&sdl);
    SetTimeSource(nullptr);
    Input().Flush();
    static constexpr int kPressAfterMs = 700;
    std::atomic<bool> answered{false};
    std::thread presser([&answered] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPressAfterMs));
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = SDL_SCANCODE_A;
        e.key.keysym.sym = SDLK_a;
        while (!answered) {  // again until seen: a lost event must not hang the test
            SDL_PushEvent(&e);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    const int64_t wall0 = RealMillisecondClock();
    const double cpu0 = cpuMs();
    WaitForMappedKey();
    const double cpu = cpuMs() - cpu0;
    const int64_t wall = RealMillisecondClock() - wall0;
    answered = true;
    presser.join();
    SetInputDevice(nullptr);
    Input().Flush();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EXPECT_EQ(LastKey, 65);
    EXPECT_GE(wall, kPressAfterMs - 50);
    // Busy polling takes about the whole wait; resting, a small share of it.
    EXPECT_LT(cpu, 0.25 * static_cast<double>(wall)) << cpu << " ms of processor time in " << wall << " ms";
}
