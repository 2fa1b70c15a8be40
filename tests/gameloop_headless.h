// Runs varnol-headless --scene game with an input script and reads back its
// trace, one line per presented frame.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct GameRun {
    int code = -1;
    std::vector<std::string> frames;
};

inline GameRun RunGameScene(const std::string& script, const std::string& name, const std::string& extra = "") {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("varnol-game-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path input = dir / "input.txt", trace = dir / "trace.jsonl";
    std::ofstream(input) << script;
    const std::string cmd = std::string(VARNOL_HEADLESS_EXE) + " --dir " + dir.string() + " --scene game --input " +
                            input.string() + " --trace " + trace.string() + " " + extra + " 2>" +
                            (dir / "stderr.txt").string();
    const int status = std::system(cmd.c_str());
    GameRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) run.frames.push_back(line);
    fs::remove_all(dir);
    return run;
}

// The number after "key": in a trace line (state values and list lengths).
inline double TraceNumber(const std::string& line, const std::string& key, size_t from = 0) {
    const std::string pattern = "\"" + key + "\":";
    const size_t at = line.find(pattern, from);
    if (at == std::string::npos) return -1e30;
    return std::strtod(line.c_str() + at + pattern.size(), nullptr);
}

inline bool TraceHasText(const std::string& line, const std::string& font, const std::string& column,
                         const std::string& row, const std::string& text) {
    return line.find("[\"" + font + "\"," + column + "," + row + ",\"" + text + "\"]") != std::string::npos;
}

// The number of the first game frame of a game scene: the frames before it
// belong to the opening guardian introduction, which draws no HUD.
inline int FirstGameFrame() {
    const GameRun run = RunGameScene("", "first", "--frames 3000");
    for (size_t i = 0; i < run.frames.size(); ++i)
        if (TraceHasText(run.frames[i], "red", "0", "0.5", "score:00000000")) return static_cast<int>(i) + 1;
    return -1;
}
