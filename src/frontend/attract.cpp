#include "frontend/attract.h"

#include "audio/sound.h"
#include "core/globals.h"
#include "frontend/bigenemydemo.h"
#include "frontend/extraship.h"
#include "frontend/keys.h"
#include "frontend/mainmenu.h"
#include "frontend/reveal.h"
#include "frontend/scorepage.h"
#include "frontend/scoring.h"
#include "line_tables.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/timing.h"
#include "render/drawers.h"
#include "render/linetables.h"

namespace {
VARNOL_TRACE(InAttract);

void DrawNarratorFrame() {
    Cls();
    DrawCurrentShape();
    PresentFrame(-1);
}
}  // namespace

bool AttractPhaseEnds(bool ownEnd) {
    PollAnyKey();
    // Asked every time, so an Escape press left pending behind another key
    // is used up here and does not open the menu's quit prompt.
    const bool escape = CountKeyPresses(27) > 0;
    return ownEnd || AttractAborted == 1 || escape;
}

// The menu music (MenuMusicVolume) goes down to 0.2 while the face speaks and
// back up by 0.01 a frame.
int ShowAttractNarrator() {
    MenuMusicVolume = 0.2f;
    Sound::ChannelVolume("musicmenu", MenuMusicVolume);
    LoadLineTable(NarratorFaceData, ShapeLines, ShapeLineCount);

    // At scale and width 0 the face draws nothing: one black frame.
    CityScale = 0;
    ShapeScale = 0;
    ShapeLineWidth = 0;
    DrawNarratorFrame();
    SleepMillis(500);

    // Whole face; CityScale 1 lets the lips flicker while it speaks.
    ShapeScale = 1;
    ShapeLineWidth = 20;
    ShapeAngle = 0;
    CityScale = 1;
    Sound::Play("AttractSpeak");
    do {
        DrawNarratorFrame();
    } while (Sound::IsPlaying("AttractSpeak") && CountKeyPresses(27) == 0);

    do {
        DrawNarratorFrame();
        MenuMusicVolume += 0.01f;
        Sound::ChannelVolume("musicmenu", MenuMusicVolume);
    } while (MenuMusicVolume < 0.5f);

    MenuMusicVolume = 0.5f;
    Sound::ChannelVolume("musicmenu", 0.5f);
    FlushKeyboard();
    return 0;
}

int RunAttractSequence() {
    InAttract = 1;
    AttractAborted = 0;
    if (AttractAborted == 0) ShowAttractNarrator();
    if (AttractAborted == 0) ShowExtraShipScreen();
    if (AttractAborted == 0) ShowBigEnemyDemo();
    if (AttractAborted == 0) ShowTitleReveal();
    if (AttractAborted == 0) ShowScoringTable();
    if (AttractAborted == 0) ShowHighScorePage();
    InAttract = 0;
    DemoIndex = 0;
    return 0;
}
