// Runs the whole program in varnol-headless with an input script and reads
// back its trace, one line per presented frame.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/mainmenu.h"
#include "test_files.h"

extern char** environ;

struct ProgramRun {
    int code = -1;
    std::vector<std::string> frames;  // frames[0] is presented frame 1
    std::string stderrText;
};

// A program folder of its own per test; kept between runs of one test so a
// second start finds the settings the first one saved, and removed when the
// test has passed.
inline std::filesystem::path ProgramDir(const std::string& name) { return TestFolder("front-" + name); }

// A run started in the background, to be watched while it goes (`pid`) and
// then finished.
struct StartedProgram {
    pid_t pid = -1;
    std::filesystem::path input, trace, err;
};

inline StartedProgram StartProgramScript(const std::string& script, const std::string& name, long frames,
                                         bool freshDir = true) {
    namespace fs = std::filesystem;
    const fs::path dir = ProgramDir(name);
    if (freshDir) fs::remove_all(dir);
    fs::create_directories(dir);
    StartedProgram started{-1, dir / "input.txt", dir / "trace.jsonl", dir / "stderr.txt"};
    std::ofstream(started.input) << script;
    std::vector<std::string> args = {VARNOL_HEADLESS_EXE, "--dir", dir.string(), "--frames", std::to_string(frames),
                                     "--input", started.input.string(), "--trace", started.trace.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, started.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&started.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) started.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

// Waits for the run to end and reads back what it left.
inline ProgramRun FinishProgramScript(const StartedProgram& started) {
    namespace fs = std::filesystem;
    ProgramRun run;
    int status = 0;
    if (started.pid > 0 && waitpid(started.pid, &status, 0) == started.pid && WIFEXITED(status))
        run.code = WEXITSTATUS(status);
    std::ifstream in(started.trace);
    for (std::string line; std::getline(in, line);) run.frames.push_back(line);
    run.stderrText = ReadAll(started.err);
    // Only the settings stay, for a second start in the same folder.
    for (const fs::path& p : {started.input, started.trace, started.err}) fs::remove(p);
    return run;
}

inline ProgramRun RunProgramScript(const std::string& script, const std::string& name, long frames,
                                   bool freshDir = true) {
    return FinishProgramScript(StartProgramScript(script, name, frames, freshDir));
}

// The number after "key": in a trace line (state values and list lengths).
inline double StateNumber(const std::string& line, const std::string& key) {
    const std::string pattern = "\"" + key + "\":";
    const size_t at = line.find(pattern);
    if (at == std::string::npos) return -1e30;
    return std::strtod(line.c_str() + at + pattern.size(), nullptr);
}

// Whether the frame drew this grid text (any font and place).
inline bool DrewText(const std::string& line, const std::string& text) {
    return line.find(",\"" + text + "\"]") != std::string::npos;
}

// How often the frame played this sound (keys are lower case in the trace).
inline int Played(const std::string& line, const std::string& key) {
    const size_t start = line.find("\"sounds\":[");
    const size_t end = line.find(']', start);
    const std::string sounds = line.substr(start, end - start);
    int n = 0;
    for (size_t at = sounds.find("\"" + key + "\""); at != std::string::npos;
         at = sounds.find("\"" + key + "\"", at + 1))
        ++n;
    return n;
}

// A menu frame draws the by-line after its keys, so a screen that a key
// opens never shows it. The quit prompt draws it too, under its title.
inline bool IsMenuFrame(const std::string& line) {
    return DrewText(line, kMenuByLine) && !DrewText(line, "exit to windows?");
}

// Indexes (into frames) of the menu frames, in order.
inline std::vector<size_t> MenuFrames(const ProgramRun& run) {
    std::vector<size_t> menu;
    for (size_t i = 0; i < run.frames.size(); ++i)
        if (IsMenuFrame(run.frames[i])) menu.push_back(i);
    return menu;
}

// Dismisses the first-run notice in frame 1 and breaks off the intro in its
// first frame: the intro then shows three frames and the menu opens in
// presented frame 5.
constexpr const char* kToTheMenu = "1 press 65\n2 press 27\n";
constexpr int kFirstMenuFrame = 5;
