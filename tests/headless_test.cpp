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

namespace {
// Runs varnol-headless with at most one process for its user ("nobody" when
// the tests run as root, for whom the limit does not count), its trace and
// standard error in `folder`. Gives its exit status (128 + the signal that
// ended it), or one of these when it could not be run so.
enum { kLimitDoesNotBite = 77, kFolderOutOfReach = 78, kProgramOutOfReach = 79 };
int RunWithOneProcess(const fs::path& folder, int frames) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const std::string out = folder.string();
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(11);
        // A private temporary folder (mode 0700) or build folder is out of that user's reach.
        if (::access(out.c_str(), R_OK | W_OK | X_OK) != 0) ::_exit(kFolderOutOfReach);
        if (::access(VARNOL_HEADLESS_EXE, X_OK) != 0) ::_exit(kProgramOutOfReach);
        const int err = ::open((out + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (err < 0 || ::dup2(err, 2) < 0) ::_exit(10);
        const rlimit one{1, 1};
        if (::setrlimit(RLIMIT_NPROC, &one) != 0) ::_exit(12);
        const pid_t probe = ::fork();  // the limit must bite for the test to mean anything
        if (probe == 0) ::_exit(0);
        if (probe > 0) ::_exit(kLimitDoesNotBite);
        // The leak check's own thread could not be made either.
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        ::execl(VARNOL_HEADLESS_EXE, VARNOL_HEADLESS_EXE, "--dir", out.c_str(), "--trace", "trace.jsonl", "--frames",
                std::to_string(frames).c_str(), static_cast<char*>(nullptr));
        ::_exit(13);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A fresh folder in `parent` that anyone may enter and write; empty when it
// cannot be made.
fs::path OpenFolderIn(const fs::path& parent) {
    const fs::path dir = TestFolder("headless-test-nproc", parent);
    std::error_code error;
    fs::remove_all(dir, error);
    if (!fs::create_directory(dir, error)) return fs::path();
    fs::permissions(dir, fs::perms::all, error);
    return error ? fs::path() : dir;
}
}  // namespace

// Decoding ahead is only a speed-up: when no thread can be made at all, the
// program starts all the same and runs as it always does. The limited run
// needs a folder its user can reach: one in the temporary folder, or else
// one in /tmp.
TEST(Headless, RunsTheSameWhenNoThreadCanBeMade) {
    const RunResult free = RunHeadless("--frames 300", "nproc-free");
    ASSERT_EQ(free.code, 0);

    fs::path folder = OpenFolderIn(fs::temp_directory_path());
    ASSERT_FALSE(folder.empty());
    int code = RunWithOneProcess(folder, 300);
    if (code == kFolderOutOfReach && fs::temp_directory_path() != "/tmp") {
        folder = OpenFolderIn("/tmp");
        if (!folder.empty()) code = RunWithOneProcess(folder, 300);
    }
    if (code == kFolderOutOfReach)
        GTEST_SKIP() << "user 65534 can reach no folder here: neither " << fs::temp_directory_path() << " nor /tmp";
    if (code == kProgramOutOfReach) GTEST_SKIP() << "user 65534 cannot run " << VARNOL_HEADLESS_EXE;
    if (code == kLimitDoesNotBite) GTEST_SKIP() << "the process limit does not bite here";
    ASSERT_EQ(code, 0) << ReadAll(folder / "stderr.txt");
    EXPECT_EQ(ReadAll(folder / "stderr.txt"), "");
    EXPECT_TRUE(ReadAll(folder / "trace.jsonl") == free.trace) << "the traces differ";
}
