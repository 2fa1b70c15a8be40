// "menu-note": the main menu as start-up opens it (40 falling and 50 rotating
// stars, the demo flight loaded), with the note that a version check leaves
// when a newer version is out; skips the notice and the intro.
#include "core/globals.h"
#include "frontend/demo.h"
#include "frontend/mainmenu.h"
#include "platform/headless/scenes/scenes.h"
#include "platform/process.h"
#include "render/starfield.h"

namespace {
const RegisterScene kMenuNote("menu-note", [] {
    LoadGhostMovement();
    CreateStars();
    CreateStars();
    CreateRotatingStars();
    UpdateMessage = "updated version 1.3 available";
    RunMainMenu();
    EndProgram();
});
}  // namespace
