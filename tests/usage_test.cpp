// The command-line tools answer --help and -h with their usage on standard
// output and exit code 0; a wrong argument still gets the usage on standard
// error and exit code 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_files.h"

namespace {
struct ToolRun {
    int code;
    std::string out, err;
};

// The shell sends both streams to files in one folder, so each run overwrites the output of the
// run before. The program path is quoted, but the arguments are not, so the shell splits them at
// spaces. Input comes from /dev/null, so a tool that reads it meets the end of file instead of
// waiting.
ToolRun RunTool(const std::string& exe, const std::string& args) {
    const std::filesystem::path dir = TestFolder("usage");
    std::filesystem::create_directories(dir);
    const std::string cmd = "'" + exe + "' " + args + " >'" + (dir / "out").string() + "' 2>'" +
                            (dir / "err").string() + "' </dev/null";
    const int status = std::system(cmd.c_str());
    // The status packs more than the exit code; without a normal exit the code becomes -1, which
    // matches neither 0 nor 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(dir / "out"), ReadAll(dir / "err")};
}
}  // namespace

TEST(Usage, HelpPrintsTheUsageOnStandardOutputAndExitsWithZero) {
    struct Tool {
        const char *exe, *name, *wrong;
    };
    // In varnol-score-load a last argument counts as lacking its value before its name is looked
    // at, and that path also prints the usage and returns 2.
    const Tool tools[] = {{VARNOL_HEADLESS_EXE, "varnol-headless", "--frames"},
                          {VARNOL_SCORE_SERVER_EXE, "varnol-score-server", "--port"},
                          {VARNOL_SCORE_LOAD_EXE, "varnol-score-load", "--no-such-thing"}};
    for (const Tool& tool : tools) {
        const std::string usage = std::string("usage: ") + tool.name + " ";
        for (const char* help : {"--help", "-h"}) {
            const ToolRun run = RunTool(tool.exe, help);
            EXPECT_EQ(run.code, 0) << tool.name << " " << help << ": " << run.err;
            // Searching backwards from position 0 can match only at the start, so nothing may
            // precede the usage here; further down it may follow an error message.
            EXPECT_EQ(run.out.rfind(usage, 0), 0u) << tool.name << " " << help << ": " << run.out;
            EXPECT_EQ(run.err, "") << tool.name << " " << help;
        }
        const ToolRun wrong = RunTool(tool.exe, tool.wrong);
        EXPECT_EQ(wrong.code, 2) << tool.name;
        EXPECT_EQ(wrong.out, "") << tool.name;
        EXPECT_NE(wrong.err.find(usage), std::string::npos) << tool.name << ": " << wrong.err;
    }
}
