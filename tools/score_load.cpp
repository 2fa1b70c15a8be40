// varnol-score-load: a load benchmark for varnol-score-server (run by hand,
// not a test). Starts the server on 127.0.0.1 with a fresh database and a
// throw-away certificate, sends mixed requests (60 % addscore with distinct
// names and scores, 20 % getscore, 20 % getversion) over kept-alive
// connections, prints requests a second and the latency percentiles, then
// checks that every acknowledged score is in the database and that the top
// table is in order.
//
//   varnol-score-load [--requests 20000] [--connections 64] [--server EXE] [-- SERVER ARGS...]
//
// Without "--" the server gets --max-per-address to admit every connection;
// with it, exactly the arguments that follow (an older build may not know that one).
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "score_server_fixture.h"
#include "tls_test_client.h"

namespace {
using Clock = std::chrono::steady_clock;

// Name and score depend on the request number alone, so the check at the end can work out the
// expected row from a stored number: 2 gives load2 with 1074.
std::string Name(int i) { return "load" + std::to_string(i); }
long long ScoreOf(int i) { return 1000 + static_cast<long long>(i) * 37; }

// Of every five numbers, remainders 0 to 2 add a score, 3 fetches the table and 4 asks for the
// version. The worker loop in main tells additions by the same remainders, so both must change
// together.
std::string RequestFor(int i) {
    switch (i % 5) {
        case 3: return ScoreGet("varnol_win.php?option=getscore&nbscore=10", kTestScoreKey);
        case 4: return ScoreGet("VersionCheck.php?option=getversion&nbscore=30", kTestScoreKey);
        default:
            return ScoreGet("varnol_win.php?option=addscore&user=" + Name(i) + "&level=2.3&score=" +
                                std::to_string(ScoreOf(i)) + "&date=01%20Jan%202026&version=1.2&platform=linux",
                            kTestScoreKey);
    }
}

void PrintUsage(std::FILE* to) {
    std::fprintf(to, "usage: varnol-score-load [--requests 20000] [--connections 64] [--server EXE] "
                     "[-- SERVER ARGS...]\n");
}

int Usage(const std::string& error) {
    std::fprintf(stderr, "varnol-score-load: %s\n", error.c_str());
    PrintUsage(stderr);
    return 2;
}

// Expects ascending values and takes the one at the truncated position: p = 0.50 of 5 values gives
// index 2, the third. The cap keeps p = 1 on the last element.
double Percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())))];
}
}  // namespace

int main(int argc, char** argv) {
    int requests = 20000, connections = 64;
    std::string exe = VARNOL_SCORE_SERVER_EXE;
    std::vector<std::string> serverArgs;
    bool ownArgs = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            PrintUsage(stdout);
            return 0;
        }
        // Tested before the check for a missing value, so it may be the last argument and then
        // passes on an empty list.
        if (a == "--") {
            ownArgs = true;
            serverArgs.assign(argv + i + 1, argv + argc);
            break;
        }
        // Every option from here on takes a value, so even an unknown word in last place is
        // reported as lacking one.
        if (i + 1 >= argc) return Usage("missing value after " + a);
        if (a == "--requests") requests = std::max(1, std::atoi(argv[++i]));
        else if (a == "--connections") connections = std::clamp(std::atoi(argv[++i]), 1, 1000);
        else if (a == "--server") exe = argv[++i];
        else return Usage("unknown argument " + a);
    }
    if (!ownArgs) serverArgs = {"--max-per-address", std::to_string(connections + 8)};
    // Added in both cases, also behind the arguments given after the double dash.
    serverArgs.insert(serverArgs.end(), {"--version", "varnol=1.3"});
    ScoreServer server(serverArgs, exe);
    if (!server.Running()) {
        std::fprintf(stderr, "the server did not start: %s\n", exe.c_str());
        return 1;
    }

    std::atomic<int> next{0}, failed{0}, reconnects{0};
    // One list per thread, sized before the threads start and not resized afterwards, so each
    // thread appends to its own list without a lock.
    std::vector<std::vector<double>> latencies(static_cast<size_t>(connections));
    std::vector<std::vector<int>> acknowledged(static_cast<size_t>(connections));
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < connections; ++t) {
        threads.emplace_back([&, t] {
            TlsClient client;
            bool connected = client.Connect(server.port);
            // The atomic increment hands each number to just one thread. Each thread stops at its
            // first number past the end, so the counter finishes above the request count.
            for (int i; (i = next++) < requests;) {
                if (!connected) {
                    // Counts attempts, not successes, and includes the retry after a failed first
                    // connection.
                    ++reconnects;
                    connected = client.Connect(server.port);
                }
                // Taken after any reconnect, so the latency covers the request but not the new
                // connection.
                const auto sent = Clock::now();
                const HttpReply r = connected ? client.Request(RequestFor(i)) : HttpReply();
                latencies[static_cast<size_t>(t)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                // A failed request is not sent again; its number is used up, and the next one
                // starts with a new connection.
                if (r.status != 200) {
                    ++failed;
                    connected = false;
                } else if (i % 5 < 3 && r.body == "ok\n") {
                    acknowledged[static_cast<size_t>(t)].push_back(i);
                }
                // The reply itself still counts; only the next request needs a new connection.
                if (r.Header("Connection") == "close") connected = false;
            }
        });
    }
    // The per-thread lists may be read only after every thread has ended.
    for (auto& th : threads) th.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    std::printf("%d requests over %d connections in %.2f s: %.0f requests/s\n", requests, connections, seconds,
                requests / seconds);
    std::printf("latency ms: p50 %.2f  p99 %.2f  max %.2f\n", Percentile(all, 0.50), Percentile(all, 0.99),
                all.empty() ? 0.0 : all.back());
    std::printf("failed %d, reconnects %d, server resident %ld KiB\n", failed.load(), reconnects.load(),
                server.ResidentKiB());

    // The top table as the server gives it, then the database itself.
    TlsClient client;
    const HttpReply top = client.Connect(server.port)
                              ? client.Request(ScoreGet("varnol_win.php?option=getscore&nbscore=100", kTestScoreKey))
                              : HttpReply();
    // The server is stopped before its database is opened, so the rows are read once it has
    // finished with them.
    server.Stop();
    // Its title row first, then the scores.
    const std::string title = "name\nlevel\nscore\n";
    std::vector<long long> shown;
    // Each entry takes three lines, name, level and score, so every third line is a score: load7,
    // 2.3, 1259 yields 1259.
    for (size_t at = title.size(), line = 0; at < top.body.size(); ++line) {
        const size_t end = top.body.find('\n', at);
        if (line % 3 == 2) shown.push_back(std::atoll(top.body.substr(at, end - at).c_str()));
        at = end + 1;
    }
    // Read from the back, the scores must not fall, so equal neighbours pass. Exactly 100 are
    // required, so a short run reports the table as not in order: 100 requests add only 60 scores.
    const bool ordered = top.body.rfind(title, 0) == 0 && shown.size() == 100 &&
                         std::is_sorted(shown.rbegin(), shown.rend());

    sqlite3* db = nullptr;
    std::set<std::pair<std::string, long long>> stored;
    // If opening or the query fails, the set stays empty and every acknowledged score counts as
    // lost.
    if (sqlite3_open_v2((server.dir / "scores.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT user, score FROM scores", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            stored.emplace(std::string(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                                       static_cast<size_t>(sqlite3_column_bytes(st, 0))),
                           sqlite3_column_int64(st, 1));
        sqlite3_finalize(st);
    }
    // Stands outside the condition because a failed open can still leave a handle to release;
    // closing a null one does nothing.
    sqlite3_close(db);
    int acked = 0, lost = 0;
    for (const auto& list : acknowledged)
        for (int i : list) {
            ++acked;
            // The comparison adds 1 when the exact pair of name and score is absent, so a name
            // stored with another score is lost too.
            lost += stored.count({Name(i), ScoreOf(i)}) == 0;
        }
    std::printf("acknowledged scores %d, in the database %zu, lost %d; top table %s\n", acked, stored.size(), lost,
                ordered ? "in order" : "NOT in order");
    // A single failed request is enough for exit code 1, even when no score was lost.
    return lost == 0 && ordered && failed == 0 ? 0 : 1;
}
