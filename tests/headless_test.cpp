// End-to-end runs of varnol-headless.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_files.h"

namespace fs = std::filesystem;

namespace {
struct RunResult {
    int code;
    std::string trace;
};

RunResult RunHeadless(const std::string& args, const std::string& name) {
    const fs::path dir = TestFolder("headless-test-" + name);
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
    const fs::path dir = TestFolder("headless-test-shots");
    fs::remove_all(dir);
    const RunResult made =
        RunHeadless("--frames 2 --shots " + (dir / "a" / "b").string() + " --shot-frames 2", "shots-new");
    EXPECT_EQ(made.code, 0);
    EXPECT_TRUE(fs::is_regular_file(dir / "a" / "b" / "000002.png"));

    // A folder where the picture should go: the write fails even for root.
    fs::create_directories(dir / "blocked" / "000002.png");
    const RunResult blocked =
        RunHeadless("--frames 3 --shots " + (dir / "blocked").string() + " --shot-frames 2", "shots-blocked");
    EXPECT_EQ(blocked.code, 4);
    EXPECT_EQ(Lines(blocked.trace).size(), 1u);  // the run ended in the second frame
    std::ifstream err(TestFolder("headless-test-shots-blocked") / "stderr.txt");
    std::stringstream text;
    text << err.rdbuf();
    EXPECT_NE(text.str().find("000002.png"), std::string::npos) << text.str();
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

// Decoding ahead is only a speed-up: when no thread can be made at all (a
// limit of one process for the user the program runs as, "nobody" when the
// tests run as root, for whom the limit does not count), the program starts
// all the same and runs as it always does.
TEST(Headless, RunsTheSameWhenNoThreadCanBeMade) {
    const fs::path dir = TestFolder("headless-test-nproc");
    fs::remove_all(dir);
    fs::create_directories(dir / "limited");
    fs::permissions(dir / "limited", fs::perms::all);
    const RunResult free = RunHeadless("--frames 300", "nproc-free");
    ASSERT_EQ(free.code, 0);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string out = (dir / "limited").string();
        const int err = ::open((out + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (err < 0 || ::dup2(err, 2) < 0) ::_exit(10);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(11);
        const rlimit one{1, 1};
        if (::setrlimit(RLIMIT_NPROC, &one) != 0) ::_exit(12);
        const pid_t probe = ::fork();  // the limit must bite for the test to mean anything
        if (probe == 0) ::_exit(0);
        if (probe > 0) ::_exit(77);
        // The leak check's own thread could not be made either.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        ::execl(VARNOL_HEADLESS_EXE, VARNOL_HEADLESS_EXE, "--dir", out.c_str(), "--trace", "trace.jsonl", "--frames",
                "300", static_cast<char*>(nullptr));
        ::_exit(13);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "the process limit does not bite here";
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadAll(dir / "limited" / "stderr.txt"), "");
    EXPECT_TRUE(ReadAll(dir / "limited" / "trace.jsonl") == free.trace) << "the traces differ";
}
