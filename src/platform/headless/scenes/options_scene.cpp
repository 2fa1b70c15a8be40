// "options": the options screen over the main menu's 40 falling stars, opened
// again each time Escape leaves it; between two openings one frame shows
// "options closed", so a script can tell whether a key left the screen.
#include "frontend/options.h"
#include "platform/headless/scenes/scenes.h"
#include "platform/screen.h"
#include "render/gridtext.h"
#include "render/starfield.h"

namespace {
const RegisterScene kOptions("options", [] {
    CreateStars();
    CreateStars();
    for (;;) {
        ShowOptionsScreen();
        Cls();
        DrawGridText("options closed", 0, 0);
        PresentFrame(-1);
    }
});
}  // namespace
