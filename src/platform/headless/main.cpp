// varnol-headless: the same program on the headless backends, for end-to-end
// tests, screenshots and benchmarks. See the README for its arguments.
#include <SDL.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/globals.h"
#include "core/program.h"
#include "platform/headless/headless.h"
#include "platform/headless/scenes/scenes.h"
#include "platform/process.h"
#include "platform/sdl/backends.h"

namespace {
constexpr int kDefaultClock = 100000;

struct Options {
    // Negative means no limit. The limit is checked only after a frame is presented, so 0 still
    // lets one through.
    long frames = -1;
    std::string inputFile, traceFile, shotDir, dir;
    std::set<int> shotFrames;
    bool allShots = false, traceDraw = false;
    int clock = kDefaultClock;
    std::vector<std::string> programArgs;
    std::string scene;
};

void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "usage: varnol-headless [--frames N] [--input FILE] [--trace FILE] [--trace-draw]\n"
                 "                       [--shots DIR --shot-frames 1,60,300|all] [--dir DIR] [--clock MS]\n"
                 "                       [--scene NAME] [-- program arguments]\n");
}

int Usage(const char* error) {
    std::fprintf(stderr, "varnol-headless: %s\n", error);
    PrintUsage(stderr);
    return 2;
}

// Takes "all" or a comma-separated list of frame numbers from 1 up. Order and repeats don't
// matter, as "60,1,60" gives the set {1, 60}, but an empty item as in "1,,3" fails. Frames read
// before a bad item stay in the set, so the result is of use only on success.
bool ParseFrames(const std::string& text, std::set<int>& frames, bool& all) {
    if (text == "all") {
        all = true;
        return true;
    }
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        const long v = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end || v < 1 || v > INT_MAX) return false;
        frames.insert(static_cast<int>(v));
    }
    return true;
}

std::string ExecutablePath() {
    char path[PATH_MAX];
    // readlink writes no terminating 0, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : "varnol-headless";
}

// The present hook is a plain function without arguments and reaches main's locals through these
// pointers. They must be set before the hook can run; gTrace stays null without a trace file.
Options* gOptions = nullptr;
ScriptedInput* gInput = nullptr;
TraceWriter* gTrace = nullptr;
TimeSource* gClock = nullptr;

// Runs after each presented frame. The input counts the frame first, so numbering starts at 1, and
// the limit comes last, so the final frame is still traced. The exception then unwinds through the
// running program to the catch in main.
void OnPresent() {
    gInput->FramePresented();
    const int frame = gInput->PresentedFrames();
    if (gTrace) gTrace->EndFrame(frame, gClock->Now());
    if (gOptions->frames >= 0 && frame >= gOptions->frames) throw ProgramEnd{0};
}
}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument as the option's value. It is called only once the name has
        // matched; with nothing left it returns false, and the option falls through to the
        // "unknown argument" error.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            PrintUsage(stdout);
            return 0;
        } else if (a == "--") {
            opt.programArgs.assign(argv + i + 1, argv + argc);
            break;
        } else if (a == "--frames" && value(v)) {
            opt.frames = std::strtol(v.c_str(), nullptr, 10);
        } else if (a == "--input" && value(v)) {
            opt.inputFile = v;
        } else if (a == "--trace" && value(v)) {
            opt.traceFile = v;
        } else if (a == "--trace-draw") {
            opt.traceDraw = true;
        } else if (a == "--shots" && value(v)) {
            opt.shotDir = v;
        } else if (a == "--shot-frames" && value(v)) {
            if (!ParseFrames(v, opt.shotFrames, opt.allShots)) return Usage("bad --shot-frames");
        } else if (a == "--dir" && value(v)) {
            opt.dir = v;
        } else if (a == "--scene" && value(v)) {
            // Checked here so that the lookup by name at the end finds a registered scene and
            // doesn't add an empty one.
            if (!Scenes().count(v)) return Usage(("unknown scene " + v).c_str());
            opt.scene = v;
        } else if (a == "--clock" && value(v)) {
            opt.clock = static_cast<int>(std::strtol(v.c_str(), nullptr, 10));
        } else {
            return Usage(("unknown argument " + a).c_str());
        }
    }

    std::vector<ScriptEvent> events;
    if (!opt.inputFile.empty()) {
        // The script is read before the change of folder, so its relative path counts from the
        // caller's folder. The screenshot folder and the trace file are opened after it, so theirs
        // count from the program's folder.
        std::ifstream in(opt.inputFile, std::ios::binary);
        if (!in) return Usage(("cannot read " + opt.inputFile).c_str());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        if (!ParseInputScript(text.str(), events, error)) return Usage((opt.inputFile + ": " + error).c_str());
    }
    const std::string exe = ExecutablePath();
    std::string dir = opt.dir;
    // Without --dir the folder is the executable's own: "/opt/v/varnol-headless" gives "/opt/v/".
    if (dir.empty()) dir = exe.substr(0, exe.rfind('/') + 1);
    if (chdir(dir.c_str()) != 0) return Usage(("cannot enter " + dir).c_str());

    // Declared ahead of the input, which keeps a reference to it and so must be destroyed first.
    VirtualClock clock(opt.clock);
    SetTimeSource(&clock);
    ScriptedInput input(std::move(events), clock);
    SetInputDevice(&input);
    SetAudioDevice(CreateHeadlessAudio(clock));

    std::unique_ptr<ScreenDevice> renderer;
    // Both a folder and at least one wanted frame are needed; otherwise SDL video isn't started
    // here and the screen gets a null renderer.
    const bool shots = !opt.shotDir.empty() && (opt.allShots || !opt.shotFrames.empty());
    if (shots) {
        std::error_code error;
        std::filesystem::create_directories(opt.shotDir, error);
        if (error) {
            std::fprintf(stderr, "varnol-headless: cannot create %s: %s\n", opt.shotDir.c_str(),
                         error.message().c_str());
            return kShotFailed;
        }
        // Must come before SDL_Init, which picks the video driver from this variable.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "varnol-headless: no offscreen renderer: %s\n", SDL_GetError());
            return 1;
        }
        // The system's GL driver stays loaded until the process ends (SDL
        // would unload it with the window, and the process is not shut down
        // through SDL_Quit): once unloaded, the allocations it keeps for
        // itself look leaked, from code that a leak check can no longer name.
        SDL_GL_LoadLibrary(nullptr);
        renderer = std::make_unique<GLScreen>(true);
    }
    HeadlessScreen screen(std::move(renderer), opt.shotDir, opt.shotFrames, opt.allShots);
    SetScreenDevice(&screen);

    std::FILE* traceOut = nullptr;
    std::unique_ptr<TraceWriter> trace;
    if (!opt.traceFile.empty()) {
        traceOut = std::fopen(opt.traceFile.c_str(), "wb");
        if (!traceOut) return Usage(("cannot write " + opt.traceFile).c_str());
        trace = std::make_unique<TraceWriter>(traceOut, opt.traceDraw);
        SetTracer(trace.get());
    }
    gOptions = &opt;
    gInput = &input;
    gTrace = trace.get();
    gClock = &clock;
    SetPresentHook(OnPresent);

    // The executable's path goes first, as in argv, followed by whatever came after "--".
    std::vector<std::string> args{exe};
    args.insert(args.end(), opt.programArgs.begin(), opt.programArgs.end());
    int code = 0;
    try {
        if (opt.scene.empty()) {
            RunProgram(args);
        } else {
            // A scene runs in place of RunProgram, so the command line and the start-up are seen
            // to here before it.
            CommandLine = args;
            StartUp();
            Scenes()[opt.scene]();
        }
    } catch (const ProgramEnd& end) {
        // The frame limit arrives here with code 0 and an exhausted input script with 3; a scene
        // or program that simply returns leaves 0.
        code = end.code;
    }
    // The tracer and the screen are locals of main, so they are detached before they go, and the
    // trace file is closed only once nothing is set to write to it.
    SetTracer(nullptr);
    SetScreenDevice(nullptr);
    if (traceOut) std::fclose(traceOut);
    return code;
}
