/*
 * Runs the options screen as a loop of its own: each pass draws the frame, acts on F1 to F4,
 * presents, and then asks for Escape. The key handling changes global settings and leaves its
 * report in two strings, which the next pass draws as status lines. Rebinding the controls takes
 * over from that loop until five keys have been taken, storing each one straight into its global.
 */
#include "frontend/options.h"

#include "audio/sound.h"
#include "core/assets.h"
#include "core/globals.h"
#include "frontend/keys.h"
#include "line_tables.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/timing.h"
#include "render/drawers.h"
#include "render/gridtext.h"
#include "render/linetables.h"
#include "render/starfield.h"
#include "render/tpoly.h"

std::string LastChange = "none";
std::string LastChangeNote = " ";

namespace {
constexpr int kEscape = 27, kF1 = 112, kF2 = 113, kF3 = 114, kF4 = 115;

void LoadTitle(const DataItem* table) { LoadLineTable(table, TitleShapeLines, TitleShapeLineCount); }

void DrawOptionsFrame() {
    Cls();
    DrawScreenTitle();
    UpdateStarfield();
    DrawPlayfieldBorder();

    // Key, dash and action overprint the same rows, one colour each. The leading blanks keep them
    // apart: the key takes columns 0 and 1, the dash column 3, and the action starts at column 5.
    const char* const actions[] = {"     toggle screenmode", "     redefine keys", "     joypad on-off",
                                   "     toggle joypad buttons 1-2"};
    const char* const keys[] = {"f1", "f2", "f3", "f4"};
    for (int i = 0; i < 4; ++i) DrawGridTextBlue(keys[i], 0, static_cast<float>(4 + i));
    for (int i = 0; i < 4; ++i) DrawGridTextCyan("   -", 0, static_cast<float>(4 + i));
    for (int i = 0; i < 4; ++i) DrawGridText(actions[i], 0, static_cast<float>(4 + i));

    DrawGridTextGreen("last change: " + LastChange, 0, 10);
    DrawGridTextGreen(LastChangeNote, 0, 11);
    DrawGridTextCyan("current controls:", 0, 12.5f);

    // These blank labels are as long as the blue labels drawn over them, 12 characters for three
    // rows and 11 for two. A label changed below needs its blank one changed too, or the key name
    // no longer follows it.
    DrawKeyBinding("            ", KeyLeft, 0, 14, 0);
    DrawKeyBinding("            ", KeyRight, 0, 15, 0);
    DrawKeyBinding("            ", KeyThrust, 0, 16, 0);
    DrawKeyBinding("           ", KeyFire, 0, 17, 0);
    DrawKeyBinding("           ", KeyPause, 0, 18, 0);
    DrawGridTextBlue("turn left:  ", 0, 14);
    DrawGridTextBlue("turn right: ", 0, 15);
    DrawGridTextBlue("thrust key: ", 0, 16);
    DrawGridTextBlue("fire key:  ", 0, 17);
    DrawGridTextBlue("hold key:  ", 0, 18);

    const int32_t green = static_cast<int32_t>(0xFF00FF80u);
    TPoly::Line(ImgGlowingDot, 0, 50, 512, green, 512, 512, green, 30, 1, 0);
}

// F3 and F4 without a joypad: only the status lines change.
void NoJoypad() {
    LastChange = "no joypad found.";
    LastChangeNote = " ";
    Sound::Play("EnemyBounceSnd");
}

// The four tests are independent, so several keys pressed in one frame all act, and the last one
// handled sets the status lines.
void ReadOptionKeys() {
    if (CountKeyPresses(kF1)) {
        Sound::Play("DingSnd");
        Fullscreen = Fullscreen == 0 ? 1 : 0;
        LastChange = Fullscreen == 0 ? "windowed mode" : "fullscreen mode";
        LastChangeNote = "(takes effect from next game)";
    }
    if (CountKeyPresses(kF2)) {
        Sound::Play("DingSnd");
        // RedefineKeys loads no title itself, so its title goes in first and the options title is
        // put back afterwards.
        LoadTitle(RedefineKeysTitleData);
        RedefineKeys();
        LoadTitle(OptionsTitleData);
        LastChange = "keys changed";
        LastChangeNote = " ";
    }
    if (CountKeyPresses(kF3)) {
        if (CountJoysticks() == 0) {
            NoJoypad();
        } else {
            Sound::Play("DingSnd");
            JoyEnabled = JoyEnabled == 0 ? 1 : 0;
            LastChange = JoyEnabled == 0 ? "joypad disabled." : "joypad enabled.";
            LastChangeNote = " ";
        }
    }
    if (CountKeyPresses(kF4)) {
        if (CountJoysticks() == 0) {
            NoJoypad();
        } else {
            Sound::Play("DingSnd");
            JoyButtonsSwapped = JoyButtonsSwapped == 0 ? 1 : 0;
            LastChangeNote = " ";
            // The buttons are set from the flag rather than exchanged, so the pair always agrees
            // with it: 0 gives fire 0 and thrust 1, 1 the reverse.
            if (JoyButtonsSwapped == 0) {
                LastChange = "pad buttons normal.";
                JoyFireButton = 0;
                JoyThrustButton = 1;
            } else {
                LastChange = "pad buttons reversed.";
                JoyFireButton = 1;
                JoyThrustButton = 0;
            }
        }
    }
}

struct Question {
    const char* label;
    int row;
    int* key;
};
}  // namespace

void RedefineKeys() {
    const Question questions[] = {
        {"Turn Left", 10, &KeyLeft}, {"Turn Right", 12, &KeyRight}, {"thrust Key", 14, &KeyThrust},
        {"Fire Key", 16, &KeyFire},  {"Hold Key", 18, &KeyPause},
    };
    // Labels with their keys' names for the questions answered so far, then
    // the label of the one asked (when there is one).
    auto drawFrame = [&](int answered) {
        Cls();
        DrawPlayfieldBorder();
        DrawScreenTitle();
        for (int i = 0; i < answered; ++i) DrawKeyBinding(questions[i].label, *questions[i].key, 3, questions[i].row, 0);
        // With all five answered there is no further question, and questions[5] would lie past the
        // array.
        if (answered < 5) DrawKeyBinding(questions[answered].label, 0, 3, questions[answered].row, 1);
        PresentFrame(-1);
    };
    for (int i = 0; i < 5; ++i) {
        drawFrame(i);
        // Nothing is drawn during the wait, so the frame naming the question has to be presented
        // before it.
        WaitForMappedKey();
        *questions[i].key = LastKey;
    }
    // Shows the fifth binding too, which the loop has not drawn, and holds it briefly before the
    // options return.
    drawFrame(5);
    SleepMillis(100);
    FlushKeyboard();  // the last key bound does not act on the options screen
}

void ShowOptionsScreen() {
    FlushKeyboard();
    LoadTitle(OptionsTitleData);
    for (;;) {
        DrawOptionsFrame();
        ReadOptionKeys();
        PresentFrame(-1);
        if (CountKeyPresses(kEscape)) {
            FlushKeyboard();
            return;
        }
    }
}

namespace {
VARNOL_TRACE(LastChange);
VARNOL_TRACE(LastChangeNote);
}  // namespace
