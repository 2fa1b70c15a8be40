// Starts varnol-score-server on 127.0.0.1 on a free port, with a certificate
// made for the occasion, in a fresh folder; stops it on destruction.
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

struct ScoreServer {
    std::filesystem::path dir;
    int port = 0;
    pid_t pid = -1;

    explicit ScoreServer(const std::vector<std::string>& extra = {}) {
        char tmpl[] = "/tmp/varnol-scores-XXXXXX";
        dir = mkdtemp(tmpl);
        const std::string d = dir.string();
        const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
                                 " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                 d + "/cert-key.pem' -out '" + d + "/cert.pem' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        std::ofstream(dir / "key.txt") << kTestScoreKey << "\n";
        std::vector<std::string> args = {VARNOL_SCORE_SERVER_EXE, "--port", "0", "--port-file", d + "/port",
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
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    bool Running() const { return port > 0; }
    std::string Address(const std::string& host = "127.0.0.1") const {
        return "https://" + host + ":" + std::to_string(port) + "/scores";
    }
    std::string CaFile() const { return (dir / "cert.pem").string(); }
};
