/*
 * Settles the high scores from the last score, then redraws the score page every frame until it is
 * left. InAttract chooses between two forms of the page: the menu form takes the keys for the name
 * editor and the online sync, while the attract form takes neither and ends on a countdown. The
 * name editor runs a loop of its own inside the page's loop and swaps the shared title lines, so
 * it loads the page's title again before it returns.
 */
#include "frontend/scorepage.h"

#include <string>
#include <vector>

#include "audio/sound.h"
#include "core/assets.h"
#include "core/globals.h"
#include "frontend/keys.h"
#include "line_tables.h"
#include "online/online.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/timing.h"
#include "render/drawers.h"
#include "render/gridtext.h"
#include "render/linetables.h"
#include "render/starfield.h"
#include "render/tpoly.h"

int InAttract = 0;

namespace {
VARNOL_TRACE(SyncStatus);

constexpr int kAttractFrames = 240;
constexpr size_t kMaxNameLength = 10;
constexpr int kEscape = 27, kEnter = 13, kTab = 9, kBackspace = 8, kSpace = 32;

// Row n of an online column; a table not yet created reads as empty.
const std::string& OnlineEntry(const std::vector<std::string>& column, size_t n) {
    // Static because a reference to it is returned; a plain local would be gone before the caller
    // read it.
    static const std::string empty;
    return n < column.size() ? column[n] : empty;
}

// The page's two cyan bars, above and below its text.
void DrawSeparators() {
    const int32_t cyan = static_cast<int32_t>(0xFF00FFFFu);
    TPoly::Line(ImgGlowingDot, 0, 20, 170, cyan, 1004, 170, cyan, 40, 1, 0);
    TPoly::Line(ImgGlowingDot, 0, 20, 670, cyan, 1004, 670, cyan, 40, 1, 0);
}

void DrawPage(bool fromMenu) {
    Cls();
    UpdateStarfield();
    DrawSeparators();
    DrawScreenTitle();

    DrawGridText("current player: " + PlayerName, 5, 2.5f);
    DrawGridText("last score:" + EightDigits(IntToString(Score)), 7, 5);
    DrawGridText("high score:" + EightDigits(IntToString(HighScore)), 7, 6);
    DrawGridText("personal best:" + EightDigits(IntToString(PersonalBest)), 5.5f, 7);

    DrawGridTextGreen("online highscores", 8, 8.5f);
    DrawGridTextGreen("(visit homepage to see more scores)", -1, 9.5f);
    // Entry 0 is skipped: entries 1 to 5 go to rows 11 to 15. A missing score still shows as eight
    // zeros, a missing level as nothing.
    for (size_t n = 1; n <= 5; ++n) {
        const float row = static_cast<float>(10 + n);
        DrawGridText(OnlineEntry(OnlineNames, n), 2, row);
        const std::string& level = OnlineEntry(OnlineLevels, n);
        if (level != "0") DrawGridTextBlue(level, 16, row);
        DrawGridText(EightDigits(OnlineEntry(OnlineScores, n)), 23, row);
    }

    SetColor(255, 255, 0);
    if (fromMenu) {
        DrawGridTextCyan("syncstatus: " + SyncStatus, 5, 16.75f);
        DrawGridTextCyan("press fire to sync your highscore", 1, 18.5f);
        DrawGridTextCyan("press tab to set new player name", 1, 19.5f);
    } else {
        DrawGridTextCyan("sync scores online from mainmenu.", 1, 19);
    }
    SetColor(255, 255, 255);
}

// The character key taken this frame: the first of the codes 48 to 90 with a
// press, Space asked after each code without one. 0 for none.
int TakeCharacterKey() {
    // One key is returned even when several were pressed. With 5 (53) and A (65) the 5 wins; with
    // Space and A the Space wins, as it is asked right after code 48.
    for (int code = 48; code <= 90; ++code) {
        if (CountKeyPresses(code) > 0) return code;
        if (CountKeyPresses(kSpace) > 0) return kSpace;
    }
    return 0;
}
}  // namespace

// Aligning must come first, since it makes the blanks that turn into zeros: "1250" becomes "
// 1250" and then "00001250".
std::string EightDigits(const std::string& number) { return ReplaceAll(RightAlignText(number, 8), " ", "0"); }

void ShowHighScorePage() {
    // The only place where the last game's score raises the high scores.
    if (Score > HighScore) HighScore = Score;
    // Compares with the HighScore just raised, so one good game lifts both: score 5000 against
    // 4000 and 4500 leaves 5000 in each.
    if (HighScore > PersonalBest) PersonalBest = HighScore;

    SyncStatus = "Ready...";
    FlushKeyboard();
    int framesLeft = kAttractFrames;
    SetDrawRotation(0);
    LoadLineTable(ScoresTitleData, TitleShapeLines, TitleShapeLineCount);

    for (;;) {
        const bool fromMenu = InAttract != 1;
        DrawPage(fromMenu);
        if (fromMenu) {
            if (IsKeyDown(kTab)) EditPlayerName();
            if (IsKeyDown(KeyFire)) {
                // The notice must be presented before the sync starts, because the screen is not
                // redrawn until the requests are done.
                ShowSyncNotice();
                SyncScores();
                CheckForUpdate();
            }
        }
        PresentFrame(-1);
        PollAnyKey();  // uses up the page's presses; in the show it only marks the break
        --framesLeft;
        if (IsKeyDown(kEscape)) break;
        // The count falls in both forms but ends only the attract one, where it reaches 0 after
        // the 240th frame.
        if (!fromMenu && framesLeft <= 0) break;
    }
}

// Works on PlayerName itself, so Escape keeps the changes just as Enter does.
void EditPlayerName() {
    // Four pictures turn above the text. Each keeps its random frame and gains 4 degrees a frame,
    // a full turn in 90 frames.
    int frames[4], angles[4];
    for (int& f : frames) f = RandomInt(0, 47);
    for (int& a : angles) a = RandomInt(0, 359);
    Sound::Play("DingSnd");
    FlushKeyboard();
    LoadLineTable(NameEntryTitleData, TitleShapeLines, TitleShapeLineCount);

    for (;;) {
        Cls();
        DrawScreenTitle();
        DrawSeparators();
        DrawGridText("edit name using keys a-z and 0-9.", 0, 12);
        DrawGridText("use backspace to erase characters.", 0, 13);
        DrawGridText("enter or esc for to end editing.", 0, 14);
        DrawGridTextGreen("(max 10 chars)", 10, 19);
        DrawGridTextCyan("current player: " + PlayerName, 5, 3);
        for (int i = 0; i < 4; ++i) {
            SetDrawRotation(angles[i]);
            DrawImageFrame(ImgAll, 200 + 200 * i, 300, frames[i]);
        }
        // The rotation stays in force until set again, so it is cleared before the next frame's
        // text.
        SetDrawRotation(0);
        for (int& a : angles) a += 4;

        if (CountKeyPresses(kBackspace) > 0) {
            Sound::Play("BlipSnd");
            // pop_back on an empty string is undefined, hence the test.
            if (!PlayerName.empty()) PlayerName.pop_back();
        }
        if (const int code = TakeCharacterKey()) {
            if (PlayerName.size() < kMaxNameLength) {
                PlayerName += static_cast<char>(code);  // the codes are the digits, capitals and blank
                Sound::Play("BlipSnd");
            }
            FlushKeyboard();  // one character a frame
        }
        PresentFrame(-1);
        if (CountKeyPresses(kEscape) > 0 || CountKeyPresses(kEnter) > 0) break;
    }

    // Applied only on leaving, so the name can be erased completely while it is being edited.
    if (PlayerName.empty()) PlayerName = "noname";
    Sound::Play("DingSnd");
    // The flush follows the pause so that the key that ended the editing, perhaps Escape, does not
    // also act on the score page.
    SleepMillis(150);
    FlushKeyboard();
    LoadLineTable(ScoresTitleData, TitleShapeLines, TitleShapeLineCount);
}

void ShowSyncNotice() {
    Cls();
    DataPointer = SyncNoticeData;
    // Only the item "#" ends this loop, so the table must contain it. Lines are 1.5 rows apart:
    // the third one lands on row 3.
    for (int k = 0;; ++k) {
        const std::string line = ReadDataString();
        if (line == "#") break;
        DrawGridTextGreen(line, -1, 1.5f * static_cast<float>(k));
    }
    PresentFrame(-1);
}
