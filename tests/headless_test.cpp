// End-to-end runs of varnol-headless.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
struct RunResult {
    int code;
    std::string trace;
};

RunResult RunHeadless(const std::string& args, const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("varnol-headless-test-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path trace = dir / "trace.jsonl";
    const std::string cmd = std::string(VARNOL_HEADLESS_EXE) + " --dir " + dir.string() + " --trace " +
                            trace.string() + " " + args + " 2>" + (dir / "stderr.txt").string();
    const int status = std::system(cmd.c_str());
    std::ifstream in(trace);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

TEST(Headless, WritesOneTraceObjectPerFrameAndEndsWithZero) {
    const RunResult run = RunHeadless("--frames 3", "frames");
    EXPECT_EQ(run.code, 0);
    const auto lines = Lines(run.trace);
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("{\"frame\":" + std::to_string(i + 1) + ",\"ms\":", 0), 0u) << lines[i];
        EXPECT_EQ(lines[i].back(), '}');
        EXPECT_NE(lines[i].find("\"state\":{"), std::string::npos);
        EXPECT_NE(lines[i].find("\"EnemiesList\":0"), std::string::npos);
    }
}

TEST(Headless, SameArgumentsGiveTheSameTrace) {
    const RunResult a = RunHeadless("--frames 20 --trace-draw", "same-a");
    const RunResult b = RunHeadless("--frames 20 --trace-draw", "same-b");
    ASSERT_FALSE(a.trace.empty());
    EXPECT_EQ(a.trace, b.trace);
}

TEST(Headless, RejectsBadArguments) {
    EXPECT_EQ(RunHeadless("--no-such-thing", "bad").code, 2);
    EXPECT_EQ(RunHeadless("--input /nonexistent/script", "bad-input").code, 2);
}

// Screenshots need the system's OpenGL driver; in a sanitizer build the
// runs' leak checks stay on (the exit codes below would show a report).
TEST(Headless, ScreenshotFolderIsCreatedAndAWriteFailureEndsTheRun) {
    // Names of their own per process: other builds may run this test at once.
    const std::string pid = std::to_string(getpid());
    const fs::path dir = fs::temp_directory_path() / ("varnol-headless-test-shots-" + pid);
    fs::remove_all(dir);
    const RunResult made =
        RunHeadless("--frames 2 --shots " + (dir / "a" / "b").string() + " --shot-frames 2", "shots-new-" + pid);
    EXPECT_EQ(made.code, 0);
    EXPECT_TRUE(fs::is_regular_file(dir / "a" / "b" / "000002.png"));

    // A folder where the picture should go: the write fails even for root.
    fs::create_directories(dir / "blocked" / "000002.png");
    const RunResult blocked =
        RunHeadless("--frames 3 --shots " + (dir / "blocked").string() + " --shot-frames 2", "shots-blocked-" + pid);
    EXPECT_EQ(blocked.code, 4);
    EXPECT_EQ(Lines(blocked.trace).size(), 1u);  // the run ended in the second frame
    std::ifstream err(fs::temp_directory_path() / ("varnol-headless-test-shots-blocked-" + pid) / "stderr.txt");
    std::stringstream text;
    text << err.rdbuf();
    EXPECT_NE(text.str().find("000002.png"), std::string::npos) << text.str();
    for (const std::string& name : {"shots-" + pid, "shots-new-" + pid, "shots-blocked-" + pid})
        fs::remove_all(fs::temp_directory_path() / ("varnol-headless-test-" + name));
}

TEST(Headless, StateHoldsTheValuesThatStartUpSets) {
    // Passed through to the program: its last argument becomes CommandArg.
    const RunResult run = RunHeadless("--frames 1 -- -w", "startup-values");
    ASSERT_EQ(run.code, 0);
    const auto lines = Lines(run.trace);
    ASSERT_EQ(lines.size(), 1u);
    const std::string& state = lines[0];
    for (const char* item : {"\"CommandArg\":\"-w\"", "\"VersionString\":\"1.2\"", "\"PlatformName\":\"windows\"",
                             "\"WindowCaption\":\"Varnol v1.2\"", "\"SoundCount\":33", "\"MasterVolume\":1,",
                             // the ship as a reset leaves it, before any game
                             "\"ThrustTableAngle\":270,", "\"PlayerMaxSpeed\":12,", "\"TurnMax\":5,"})
        EXPECT_NE(state.find(item), std::string::npos) << item;
    // The tables that start-up loads for good, each with its lines.
    for (const char* name : {"TitleLineCount", "RingALineCount", "RingBLineCount", "CoreLineCount", "BlastLineCount",
                             "LogoLineCount"}) {
        const std::string key = std::string("\"") + name + "\":";
        const size_t at = state.find(key);
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(std::atoi(state.c_str() + at + key.size()), 0) << name;
    }
}
