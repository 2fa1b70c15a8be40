// The yardstick for tools/bench_window.sh: a bare SDL2 program with what any
// game on the same backends has, a 1024 x 768 window with an OpenGL 2.1
// context cleared and presented each frame, and (unless --no-audio) the
// sound device open through SDL2_mixer. Runs until closed or terminated.
// With VARNOL_FIRST_PRESENT_LOG set it writes the time of its first present
// there, as the game does.
#include <GL/gl.h>
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

int main(int argc, char** argv) {
    const bool audio = !(argc > 1 && std::strcmp(argv[1], "--no-audio") == 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | (audio ? SDL_INIT_AUDIO : 0)) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    if (audio) {
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
            std::fprintf(stderr, "No sound: %s\n", Mix_GetError());
        Mix_AllocateChannels(100);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768,
                                          SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    const char* log = std::getenv("VARNOL_FIRST_PRESENT_LOG");
    bool first = true;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) goto done;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        if (first && log) {
            timespec now;
            clock_gettime(CLOCK_REALTIME, &now);
            if (FILE* f = std::fopen(log, "w")) {
                std::fprintf(f, "%lld%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
                std::fclose(f);
            }
        }
        first = false;
        SDL_Delay(16);
    }
done:
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    if (audio) Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
