#include "frontend/mainmenu.h"

#include "platform/input.h"
#include "platform/screen.h"

// Until the menu proper exists: the backdrop, until Escape.
void RunMainMenu() {
    for (;;) {
        Cls();
        PresentFrame(-1);
        if (CountKeyPresses(27)) return;
    }
}
