#include "frontend/mainmenu.h"

#include "platform/input.h"
#include "platform/screen.h"
#include "render/drawers.h"
#include "render/starfield.h"

// Until the menu proper exists: its backdrop, until Escape.
void RunMainMenu() {
    for (;;) {
        Cls();
        UpdateStarfield();
        DrawPlayfieldBorder();
        DrawTitleLogo(0);
        PresentFrame(-1);
        if (CountKeyPresses(27)) return;
    }
}
