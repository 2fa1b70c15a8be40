// The whole program with the online scores: a sync from the score page shows
// the server's best five, best first, and Settings.dat keeps them; a game's
// score synced lands in the table, and a newer version on the server makes
// the main menu flash the update note.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "frontend/scorepage.h"
#include "frontend_run.h"
#include "score_server_fixture.h"

namespace {
std::string At(int frame, const std::string& event) { return std::to_string(frame) + " " + event + "\n"; }

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A text value of the trace's state.
std::string StateText(const std::string& line, const std::string& key) {
    const std::string pattern = "\"" + key + "\":\"";
    const size_t at = line.find(pattern);
    if (at == std::string::npos) return std::string();
    const size_t start = at + pattern.size();
    return line.substr(start, line.find('"', start) - start);
}

// Submits a score through the server's own interface, as another player would.
void SeedScore(const ScoreServer& server, const std::string& user, const std::string& level, int score) {
    const std::string cmd = "curl -s -o /dev/null --cacert '" + server.CaFile() + "' -H 'X-Score-Key: " +
                            kTestScoreKey + "' '" + server.Address() + "/varnol_win.php?option=addscore&user=" +
                            user + "&level=" + level + "&score=" + std::to_string(score) +
                            "&date=01%20Jan%202026&version=1.2&platform=windows'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// Whether the frame drew this grid text at this column and row.
bool DrewAt(const std::string& line, int column, int row, const std::string& text) {
    return line.find("," + std::to_string(column) + "," + std::to_string(row) + ",\"" + text + "\"]") !=
           std::string::npos;
}
// A fresh program folder with the online library and its settings (the test
// key added).
std::filesystem::path OnlineProgramDir(const std::string& name, const std::string& settings) {
    namespace fs = std::filesystem;
    const fs::path dir = ProgramDir(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::create_symlink(VARNOL_ONLINE_LIBRARY, dir / "OSKA.so");
    std::ofstream(dir / "Online.cfg") << settings << "key = " << kTestScoreKey << "\n";
    return dir;
}

// Processor time a process has had so far, all its threads together, in
// clock ticks; -1 once it is gone.
long ProcessorTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(in, text);
    const size_t name = text.rfind(')');  // the command name may hold blanks
    if (name == std::string::npos) return -1;
    std::istringstream fields(text.substr(name + 1));
    std::string skipped;
    for (int field = 3; field <= 13; ++field) fields >> skipped;
    long user = 0, system = 0;
    if (!(fields >> user >> system)) return -1;
    return user + system;
}

// A slow network on loopback: takes every connection, answers nothing, and
// hangs up after holdMs. Once a request has come in (the first bytes of the
// secure handshake) the program that sent it can only wait, so its processor
// time from then to the hang-up is what its waiting costs.
class StallingServer {
public:
    explicit StallingServer(int holdMs) : holdMs_(holdMs) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(fd_, 8) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~StallingServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
    }
    int Port() const { return port_; }
    int Connections() const { return connections_; }
    int Requests() const { return requests_; }
    // The program whose waiting is measured.
    void Watch(pid_t pid) { watched_ = pid; }
    // Seconds from each request to its hang-up, in all, and the processor
    // time the watched program had meanwhile; negative when a sample was
    // missed.
    double WaitedSeconds() const { return static_cast<double>(waitedMs_) / 1000.0; }
    double WaitingProcessorSeconds() const {
        return missed_ ? -1 : static_cast<double>(waitingTicks_) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

private:
    using Clock = std::chrono::steady_clock;
    struct Held {
        int fd;
        Clock::time_point accepted, requested;
        long ticks;  // at the request; -1 until it comes
    };
    long Sample() {
        const long ticks = watched_ > 0 ? ProcessorTicks(watched_) : -1;
        if (ticks < 0) missed_ = true;
        return ticks;
    }
    void Serve() {
        std::vector<Held> held;
        std::vector<pollfd> polls;
        while (!stop_) {
            polls.assign(1, pollfd{fd_, POLLIN, 0});
            for (const Held& h : held) polls.push_back({h.fd, static_cast<short>(h.ticks < 0 ? POLLIN : 0), 0});
            poll(polls.data(), polls.size(), 20);
            for (size_t i = 0; i < held.size(); ++i) {
                if (held[i].ticks >= 0 || !(polls[i + 1].revents & POLLIN)) continue;
                held[i].requested = Clock::now();
                held[i].ticks = Sample();
                ++requests_;
            }
            if (polls[0].revents & POLLIN) {
                const int c = accept(fd_, nullptr, nullptr);
                if (c >= 0) {
                    held.push_back({c, Clock::now(), {}, -1});
                    ++connections_;
                }
            }
            for (auto it = held.begin(); it != held.end();) {
                const Clock::time_point now = Clock::now();
                if (now - it->accepted >= std::chrono::milliseconds(holdMs_)) {
                    if (it->ticks >= 0) {
                        waitingTicks_ += Sample() - it->ticks;
                        waitedMs_ += std::chrono::duration_cast<std::chrono::milliseconds>(now - it->requested).count();
                    }
                    close(it->fd);
                    it = held.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (Held& h : held) close(h.fd);
    }
    int holdMs_, fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false}, missed_{false};
    std::atomic<int> connections_{0}, requests_{0};
    std::atomic<pid_t> watched_{-1};
    std::atomic<long> waitingTicks_{0}, waitedMs_{0};
    std::thread thread_;
};
}  // namespace

// The reply loop waits for a slow network on real time under varnol-headless
// too: the processor rests, and the virtual clock moves on no faster than
// real time.
TEST(OnlineEndToEnd, ASyncWithASlowServerRestsAndKeepsTheClockSane) {
    constexpr int kHoldMs = 1500;
    StallingServer server(kHoldMs);
    ASSERT_GT(server.Port(), 0);
    const std::string name = "online-slow";
    // A certificate of its own to trust, so that making a request costs
    // little beside the wait (not a read of the system's whole list).
    const std::filesystem::path dir = OnlineProgramDir(
        name, "server = https://127.0.0.1:" + std::to_string(server.Port()) + "/scores\ncafile = cert.pem\n");
    ASSERT_TRUE(MakeTestCertificate(dir));
    // The score page, its sync (a top-10 fetch, then the version check), quit.
    const int page = 10, sync = 20, back = 30, quit = 60;
    const std::string script = std::string(kToTheMenu) + At(page, "press 32") + At(sync, "down 162") +
                               At(sync + 2, "up 162") + At(back, "press 27") + At(quit, "press 27") +
                               At(quit + 3, "press 89");
    const auto wall0 = std::chrono::steady_clock::now();
    const StartedProgram started = StartProgramScript(script, name, quit + 50, false);
    server.Watch(started.pid);
    const ProgramRun run = FinishProgramScript(started);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    std::filesystem::remove_all(dir);
    ASSERT_EQ(run.code, 0) << run.stderrText;
    ASSERT_GT(run.frames.size(), static_cast<size_t>(back));
    EXPECT_EQ(server.Connections(), 2);
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_GE(wall, 2 * kHoldMs / 1000.0);

    // The sync lies between two presented frames: the clock moved on by at
    // most the real time the whole run took plus the virtual pauses around
    // the requests (which take no real time), never by millions.
    double jump = 0;
    for (size_t f = 1; f < run.frames.size(); ++f)
        jump = std::max(jump, StateNumber(run.frames[f], "ms") - StateNumber(run.frames[f - 1], "ms"));
    EXPECT_GE(jump, 300);  // the two 150 ms pauses around the requests
    EXPECT_LE(jump, wall * 1000 + 1000);
    // Only the waiting counts, not the start-up nor the making of a request:
    // spinning would take a processor for the whole 3 s that the requests
    // wait, resting takes a few hundredths of that.
    const double waited = server.WaitedSeconds(), waiting = server.WaitingProcessorSeconds();
    ASSERT_GE(waiting, 0) << "the program's processor time could not be sampled";
    std::printf("%.2f s of processor time while waiting %.2f s\n", waiting, waited);
    EXPECT_LT(waiting, 0.1 * waited) << waiting << " s of processor time while waiting " << waited << " s";
}

// Six scores on the server, a sync with no score of the player's own: the
// page's rows 1 to 5 are ranks 1 to 5, best first, and so is Settings.dat.
TEST(OnlineEndToEnd, SyncShowsTheBestFiveFirst) {
    ScoreServer server;
    ASSERT_TRUE(server.Running());
    struct Seed {
        const char *name, *level;
        int score;
    };
    const Seed best[] = {{"ACE", "9.3", 412800},  {"NOVA", "7.2", 268400}, {"VECTOR", "5.1", 154200},
                         {"NEMO", "4.1", 99600},  {"QUASAR", "3.3", 61000}};
    SeedScore(server, "ZED", "1.1", 1000);  // sixth
    for (int i = 4; i >= 0; --i) SeedScore(server, best[i].name, best[i].level, best[i].score);

    const std::string name = "online-best";
    const std::filesystem::path dir =
        OnlineProgramDir(name, "server = " + server.Address() + "\ncafile = " + server.CaFile() + "\n");
    const int page = 10, sync = 20, back = 40, quit = 70;
    const std::string script = std::string(kToTheMenu) + At(page, "press 32") + At(sync, "down 162") +
                               At(sync + 2, "up 162") + At(back, "press 27") + At(quit, "press 27") +
                               At(quit + 3, "press 89");
    const ProgramRun run = RunProgramScript(script, name, quit + 50, false);
    ASSERT_EQ(run.code, 0) << run.stderrText;
    ASSERT_GT(run.frames.size(), static_cast<size_t>(back));
    const std::string& synced = run.frames[back - 5];
    EXPECT_NE(synced.find("\"SyncStatus\":\"Ready...\""), std::string::npos);  // fetched, nothing sent
    std::string kept;
    for (int rank = 1; rank <= 5; ++rank) {
        const Seed& s = best[rank - 1];
        const int row = 10 + rank;
        EXPECT_TRUE(DrewAt(synced, 2, row, s.name)) << rank << "\n" << synced.substr(0, 3000);
        EXPECT_TRUE(DrewAt(synced, 16, row, s.level)) << rank;
        EXPECT_TRUE(DrewAt(synced, 23, row, EightDigits(std::to_string(s.score)))) << rank;
        kept += std::string(s.name) + "\r\n" + s.level + "\r\n" + std::to_string(s.score) + "\r\n";
    }
    EXPECT_FALSE(DrewText(synced, "ZED"));
    EXPECT_FALSE(DrewText(synced, "name"));

    const std::string settings = FileText(dir / "Settings.dat");
    EXPECT_NE(settings.find(kept), std::string::npos) << settings;
    EXPECT_EQ(settings.find("ZED"), std::string::npos);
    EXPECT_EQ(settings.find("\r\nscore\r\n"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(OnlineEndToEnd, SyncFromTheScorePageAndUpdateNoteInTheMenu) {
    ScoreServer server({"--version", "varnol=1.3"});
    ASSERT_TRUE(server.Running());

    namespace fs = std::filesystem;
    const std::string name = "online-e2e";
    const fs::path dir =
        OnlineProgramDir(name, "server = " + server.Address() + "\ncafile = " + server.CaFile() + "\n");

    // A game with the fire key pressed while turning, left by the exit prompt;
    // then the score page, its sync (the fire key held), back to the menu, quit.
    std::string script = std::string(kToTheMenu) + At(10, "press 13") + At(40, "down 37");
    for (int f = 50; f < 900; f += 6) script += At(f, "press 162");
    const int menu = 920, page = menu + 30, sync = page + 30, back = sync + 60, quit = back + 200;
    script += At(900, "up 37") + At(905, "press 27") + At(907, "press 89") + At(page, "press 32") +
              At(sync, "down 162") + At(sync + 2, "up 162") + At(back, "press 27") + At(quit, "press 27") +
              At(quit + 3, "press 89");
    const ProgramRun run = RunProgramScript(script, name, quit + 100, false);
    ASSERT_EQ(run.code, 0) << run.stderrText;
    ASSERT_GT(run.frames.size(), static_cast<size_t>(back));

    const std::string& inMenu = run.frames[menu - 1];
    ASSERT_TRUE(IsMenuFrame(inMenu)) << "the game did not end in time for the script";
    const double score = StateNumber(inMenu, "Score");
    ASSERT_GT(score, 0) << "the scripted game scored nothing";
    const std::string scoreText = std::to_string(static_cast<int>(score));
    const std::string player = StateText(inMenu, "PlayerName");

    // After the sync the page shows the score in the table's first shown row.
    const std::string& afterSync = run.frames[back - 5];
    EXPECT_NE(afterSync.find("\"SyncStatus\":\"Synced...\""), std::string::npos) << afterSync.substr(0, 3000);
    EXPECT_TRUE(DrewAt(afterSync, 23, 11, EightDigits(scoreText))) << afterSync.substr(0, 3000);

    // Back in the menu, the update note flashes.
    bool note = false;
    for (size_t f = static_cast<size_t>(back); f < static_cast<size_t>(quit); ++f)
        note = note || DrewText(run.frames[f], "updated version 1.3 available");
    EXPECT_TRUE(note);

    // Settings.dat keeps rows 1 to 5; the key is nowhere but in Online.cfg.
    const std::string settings = FileText(dir / "Settings.dat");
    const std::string level = std::to_string(static_cast<int>(StateNumber(inMenu, "Level"))) + "." +
                              std::to_string(static_cast<int>(StateNumber(inMenu, "Wave")));
    EXPECT_NE(settings.find(player + "\r\n" + level + "\r\n" + scoreText + "\r\nnoname\r\n"), std::string::npos);
    EXPECT_EQ(settings.find(kTestScoreKey), std::string::npos);
    EXPECT_EQ(FileText(dir / "trace.jsonl").find(kTestScoreKey), std::string::npos);
    EXPECT_EQ(run.stderrText.find(kTestScoreKey), std::string::npos);
    fs::remove_all(dir);
}
