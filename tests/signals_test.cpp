// The game on its real backends (SDL's offscreen and dummy drivers) ends on
// SIGINT, SIGTERM and SIGHUP as any program does, without saving its settings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "test_files.h"

namespace fs = std::filesystem;

namespace {
// Waits up to `limit` for the child to end; its status, or -1 when it has not.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        if (std::chrono::steady_clock::now() > end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The program has passed SDL's start (and so would have its signal handlers)
// once it has loaded the online-score library, a step of its own start-up.
bool WaitUntilStarted(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ReadAll("/proc/" + std::to_string(pid) + "/maps").find("OSKA.so") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
}  // namespace

TEST(Signals, EndTheGameWithoutSavingItsSettings) {
    // The program keeps Settings.dat in its own folder: a copy of it runs in a
    // folder of the test's.
    const fs::path dir = TestFolder("signals");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path exe = dir / "varnol";
    fs::copy_file(VARNOL_EXE, exe);
    fs::copy_file(fs::path(VARNOL_EXE).parent_path() / "OSKA.so", dir / "OSKA.so");
    // A save would drop the line added at the end and name the player anew.
    const char head[] = "\x00\x00SIGNALS\r\n\x00\x00\x00\x00\x25\x27\xA4\xA2\x13\x00\x00\x01\x00";
    std::string settings(head, sizeof head - 1);
    for (int n = 0; n < 5; ++n) settings += "noname\r\n \r\n0\r\n";
    settings += "\r\n\r\na note\r\n";
    std::ofstream(dir / "Settings.dat", std::ios::binary) << settings;

    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // As from a terminal: a runner started in the background may
            // ignore SIGINT (or block signals), and a child inherits that.
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            for (int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, SIG_DFL);
            const int out = ::open((dir / "output.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0) ::_exit(126);
            ::execl(exe.c_str(), exe.c_str(), "-w", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (!WaitUntilStarted(pid, std::chrono::seconds(30))) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            FAIL() << "the game did not start";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // on into its screens
        ASSERT_EQ(::kill(pid, sig), 0);
        const int status = WaitFor(pid, std::chrono::seconds(2));
        if (status == -1) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            ADD_FAILURE() << "still running 2 s after the signal";
            continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
        EXPECT_EQ(ReadAll(dir / "Settings.dat"), settings);
        EXPECT_FALSE(fs::exists(dir / "Settings.dat.tmp"));
    }
}
