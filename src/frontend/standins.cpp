// Stand-ins for screens built elsewhere; each is replaced when the real one
// lands.
#include "core/globals.h"
#include "frontend/attract.h"
#include "frontend/scorepage.h"

// The show ends by sending the demo flight back to its start.
int RunAttractSequence() {
    DemoIndex = 0;
    return 0;
}

void ShowHighScorePage() {}
