// varnol: the game on the real backends.
#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/process.h"
#include "platform/sdl/backends.h"

namespace {
// Relative file names (Settings.dat) resolve in the program's folder.
void EnterProgramFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return;
    std::string dir(path, static_cast<size_t>(n));
    const size_t slash = dir.rfind('/');
    if (slash != std::string::npos && chdir(dir.substr(0, slash + 1).c_str()) != 0)
        std::perror("cannot enter the program's folder");
}
}  // namespace

int main(int argc, char** argv) {
    // Blocks of 256 KiB and more (textures, line layers, sound samples) are
    // mapped on their own and go back to the system when freed. Left to
    // itself glibc raises this bound once such a block is freed, and later
    // ones stay in the heap for good.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // Setting that bound also fixes the heap's own give-back at 128 KiB,
    // which would shrink and regrow the heap every frame. Instead the heap's
    // free pages go back to the system every 300 frames (five seconds), once
    // the frame is shown: glibc by itself returns only what lies at its top.
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
    struct HeapTrimmingScreen : GLScreen {
        bool Present() override {
            const bool paced = GLScreen::Present();
            if (IsOpen() && ++presents % 300 == 0) malloc_trim(0);
            return paced;
        }
        unsigned presents = 0;
    };
#if !defined(__SANITIZE_ADDRESS__)
    InstallFaultHandler();  // the sanitizers report faults themselves
#endif
    EnterProgramFolder();
    // SIGINT, SIGTERM and SIGHUP end the game as they end any program, without
    // saving: SDL would turn the first two into a close request, which the
    // game ignores.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) != 0)
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDLTime time;
    SetTimeSource(&time);
    auto screen = std::make_unique<HeapTrimmingScreen>();
    SetScreenDevice(screen.get());
    SDLInput input;
    SetInputDevice(&input);
    SetAudioDevice(CreateMixerAudio());

    std::vector<std::string> args(argv, argv + argc);
    int code = 0;
    try {
        RunProgram(args);
    } catch (const ProgramEnd& end) {
        code = end.code;
    }
    SetScreenDevice(nullptr);
    screen.reset();
    SDL_Quit();
    return code;
}
