// Starts varnol-score-server on 127.0.0.1 on a free port, with a certificate
// made for the occasion, in a fresh folder; stops it on destruction. `exe`
// may name another build of the server (the load tool compares two).
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

inline const char* kTestScoreKey = "k3y-0f-15-chars";

// A certificate for 127.0.0.1, made for the occasion: cert.pem and its key
// cert-key.pem in the folder.
inline bool MakeTestCertificate(const std::filesystem::path& folder) {
    const std::string d = folder.string();
    const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
                             " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                             d + "/cert-key.pem' -out '" + d + "/cert.pem' >/dev/null 2>&1";
    return std::system(make.c_str()) == 0;
}

struct ScoreServer {
    std::filesystem::path dir;
    int port = 0;
    pid_t pid = -1;

    explicit ScoreServer(const std::vector<std::string>& extra = {},
                         const std::string& exe = VARNOL_SCORE_SERVER_EXE) {
        char tmpl[] = "/tmp/varnol-scores-XXXXXX";
        dir = mkdtemp(tmpl);
        const std::string d = dir.string();
        if (!MakeTestCertificate(dir)) return;
        std::ofstream(dir / "key.txt") << kTestScoreKey << "\n";
        std::vector<std::string> args = {exe, "--port", "0", "--port-file", d + "/port",
                                         "--db", d + "/scores.db", "--cert", d + "/cert.pem",
                                         "--cert-key", d + "/cert-key.pem", "--key-file", d + "/key.txt"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 500 && pid > 0 && port == 0; ++i) {
            std::ifstream in(dir / "port");
            if (!(in >> port)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~ScoreServer() {
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // Asks the server to stop; its exit code (128 + the signal if one ended it),
    // -1 if it was not running.
    int Stop() {
        if (pid <= 0) return -1;
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // The server's resident memory in KiB, from /proc.
    long ResidentKiB() const {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        std::string word;
        while (in >> word)
            if (word == "VmRSS:" && in >> word) return std::atol(word.c_str());
        return -1;
    }
    bool Running() const { return port > 0; }
    std::string Address(const std::string& host = "127.0.0.1") const {
        return "https://" + host + ":" + std::to_string(port) + "/scores";
    }
    std::string CaFile() const { return (dir / "cert.pem").string(); }
};
