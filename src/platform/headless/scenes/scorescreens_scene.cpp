// Scenes of the title reveal, the scoring table, the score page and the name
// editor, each run once over a filled-in online table, then black frames.
#include "core/entities.h"
#include "core/globals.h"
#include "frontend/reveal.h"
#include "frontend/scorepage.h"
#include "frontend/scoring.h"
#include "platform/headless/scenes/scenes.h"
#include "platform/screen.h"
#include "render/starfield.h"

namespace {
void Stars() {
    if (StarsList.IsEmpty()) {
        CreateStars();
        CreateStars();
    }
}

void BlackForever() {
    for (;;) {
        Cls();
        PresentFrame(-1);
    }
}

// A sample table and a finished game, so the page has something to show.
void SampleScores() {
    const char* names[] = {"", "ACE", "NOVA", "VECTOR", "NEMO", "QUASAR"};
    const char* levels[] = {"", "9.3", "7.2", "5.1", "0", "3.3"};
    const char* scores[] = {"", "412800", "268400", "154200", "99600", "61000"};
    for (size_t n = 1; n <= 5; ++n) {
        OnlineNames[n] = names[n];
        OnlineLevels[n] = levels[n];
        OnlineScores[n] = scores[n];
    }
    Score = 23400;
    HighScore = 18200;
    PersonalBest = 57800;
    PlayerName = "PILOT";
}

RegisterScene reveal("reveal", [] {
    AttractAborted = 0;
    ShowTitleReveal();
    BlackForever();
});

RegisterScene scoring("scoring", [] {
    AttractAborted = 0;
    ShowScoringTable();
    BlackForever();
});

// From the main menu: stays until Escape is held.
RegisterScene scorepage("scorepage", [] {
    Stars();
    SampleScores();
    InAttract = 0;
    ShowHighScorePage();
    BlackForever();
});

// As the show's last screen: 240 frames.
RegisterScene scorepageShow("scorepage-show", [] {
    Stars();
    SampleScores();
    InAttract = 1;
    ShowHighScorePage();
    InAttract = 0;
    BlackForever();
});

RegisterScene nameeditor("nameeditor", [] {
    PlayerName = "PILOT";
    EditPlayerName();
    BlackForever();
});
}  // namespace
