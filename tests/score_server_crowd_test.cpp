// The score server under slow clients from 64 addresses, each holding every
// connection the server lets it have: a player from another address is still
// served at once. Each test builds its crowd on a server of its own, with the
// default limits, then probes it for 30 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "score_server_crowd.h"
#include "score_server_fixture.h"
#include "tls_test_client.h"

namespace {
using Clock = std::chrono::steady_clock;

struct Probes {
    int sent = 0, answered = 0;
    std::vector<double> ms;  // of the answered ones, from the connect to the reply
};

// A score sent from 127.0.0.1 every 2 s for 30 s, each on a connection of its
// own as a game's sync makes it, while the crowd goes on.
Probes ProbeFor30Seconds(const ScoreServer& server) {
    Probes probes;
    const auto start = Clock::now();
    for (int i = 1; i <= 15; ++i) {
        std::this_thread::sleep_until(start + std::chrono::seconds(2 * i));
        const auto sent = Clock::now();
        TlsClient client;
        const std::string add = "varnol_win.php?option=addscore&user=probe" + std::to_string(i) +
                                "&level=1.1&score=" + std::to_string(i) + "&date=d&version=1.2&platform=linux";
        const bool ok = client.Connect(server.port, 3000) && client.Request(ScoreGet(add, kTestScoreKey)).body == "ok\n";
        ++probes.sent;
        if (!ok) continue;
        ++probes.answered;
        probes.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
    }
    return probes;
}

// The crowd against a server of its own: first built, every address holding
// all the connections the server lets it have (a few more are asked for),
// then set to its mode and probed for 30 s, and every probe is answered within
// 2 s. While it is built each connection sends complete requests, which keep
// it past the request deadline however long the building takes on a busy
// machine. Gives what the crowd saw; nothing when it could not be built.
std::optional<SlowCrowd::Counts> ProbeThroughACrowd(const char* what, SlowCrowd::Mode mode, int intervalMs) {
    constexpr int kAddresses = 64, kPerAddress = 8;  // the server's default limit per address
    constexpr int kCrowd = kAddresses * kPerAddress;
    constexpr auto kBuildLimit = std::chrono::seconds(120);
    ScoreServer server;
    EXPECT_TRUE(server.Running());
    if (!server.Running()) return std::nullopt;
    SlowCrowd crowd(server.port, kAddresses, SlowCrowd::Mode::kKeylessRequests, intervalMs, kPerAddress + 4);
    const auto building = Clock::now();
    if (!crowd.WaitUntilHeld(kCrowd, kBuildLimit)) {
        ADD_FAILURE() << "setup failure, not the server's: the crowd held at most " << crowd.Stop().mostHeld
                      << " of its " << kCrowd << " connections after " << kBuildLimit.count()
                      << " s of opening them; the server was not probed";
        return std::nullopt;
    }
    const double builtMs = std::chrono::duration<double, std::milli>(Clock::now() - building).count();
    crowd.SetMode(mode);
    const Probes p = ProbeFor30Seconds(server);
    const SlowCrowd::Counts counts = crowd.Stop();
    std::vector<double> ms = p.ms;
    std::sort(ms.begin(), ms.end());
    std::printf("%s: crowd of %d built in %.0f ms; probes answered %d of %d; latency ms min %.1f median %.1f "
                "max %.1f; crowd held at most %d connections, %d taken in all, %d refused, %d closed by the server, "
                "%d replies; server %ld KiB\n",
                what, kCrowd, builtMs, p.answered, p.sent, ms.empty() ? 0 : ms.front(),
                ms.empty() ? 0 : ms[ms.size() / 2], ms.empty() ? 0 : ms.back(), counts.mostHeld, counts.handshakes,
                counts.refused, counts.closedByServer, counts.replies, server.ResidentKiB());
    EXPECT_EQ(p.answered, p.sent);
    for (double m : p.ms) EXPECT_LT(m, 2000.0);
    EXPECT_EQ(server.Stop(), 0);
    return counts;
}
}  // namespace

// Once the crowd is built, each connection trickles a byte of an endless
// header every 5 s: the deadline closes it, and the crowd opens another at
// once.
TEST(ScoreServerCrowd, TricklingFrom64AddressesLeavesTheServiceAnswering) {
    const auto counts = ProbeThroughACrowd("trickle", SlowCrowd::Mode::kTrickle, 5000);
    if (counts) {
        EXPECT_GE(counts->closedByServer, counts->mostHeld);  // each cut off at its deadline
    }
}

// Each connection sends a complete request without a key every 3 s, within
// every bound: only the limits keep room for others.
TEST(ScoreServerCrowd, KeylessRequestsFrom64AddressesLeaveTheServiceAnswering) {
    const auto counts = ProbeThroughACrowd("keyless requests", SlowCrowd::Mode::kKeylessRequests, 3000);
    if (counts) {
        EXPECT_GT(counts->replies, counts->mostHeld);
    }
}
