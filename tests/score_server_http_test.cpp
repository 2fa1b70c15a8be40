// The score server as a network service, each test on a server of its own:
// only GET is served, every error is one line, oversized requests are cut
// off, slow and idle clients do not hold the service, memory stays bounded
// and kept-alive connections answer without delay. The time bounds are
// generous: they catch a server that waits on a client, not a slow machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "score_server_fixture.h"
#include "tls_test_client.h"

namespace {
using Clock = std::chrono::steady_clock;

const std::string kAdd = "varnol_win.php?option=addscore&user=u&level=1.1&score=77&date=d&version=1.2&platform=w";
const std::string kTop = "varnol_win.php?option=getscore&nbscore=10";
const std::string kTitle = "name\nlevel\nscore\n";  // the top table's first row

double MillisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One request on a connection of its own.
HttpReply Ask(const ScoreServer& server, const std::string& request, bool head = false) {
    TlsClient client;
    return client.Connect(server.port) ? client.Request(request, head) : HttpReply();
}

std::string Table(const ScoreServer& server) { return Ask(server, ScoreGet(kTop, kTestScoreKey)).body; }

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
}  // namespace

TEST(ScoreServerHttp, OnlyGetIsServedAndEveryErrorIsOneLine) {
    ScoreServer server;
    ASSERT_TRUE(server.Running());
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    const std::string key = kTestScoreKey;
    const Case cases[] = {
        {"HEAD", ScoreGet(kAdd, key, "HEAD"), 405},
        {"PUT", ScoreGet(kAdd, key, "PUT", "Content-Length: 0\r\n"), 405},
        {"PUT with a body", ScoreGet(kAdd, key, "PUT", "Content-Length: 3\r\n") + "abc", 405},
        {"POST without a length", ScoreGet(kAdd, key, "POST"), 405},
        {"DELETE", ScoreGet(kAdd, key, "DELETE"), 405},
        {"OPTIONS", ScoreGet(kAdd, key, "OPTIONS"), 405},
        {"unknown method", ScoreGet(kAdd, key, "BREW"), 405},
        {"GET with a body", ScoreGet(kAdd, key, "GET", "Content-Length: 5\r\n") + "hello", 400},
        {"GET with a chunked body", ScoreGet(kAdd, key, "GET", "Transfer-Encoding: chunked\r\n") + "1\r\na\r\n0\r\n\r\n",
         400},
        {"no key", ScoreGet(kAdd, ""), 403},
        {"wrong key", ScoreGet(kAdd, "k3y-0f-15-charz"), 403},
        {"unknown path", ScoreGet("other.php?option=getscore", key), 404},
        {"malformed query", ScoreGet("varnol_win.php?option=getscore&junk", key), 400},
        {"C1 control byte in the name",
         ScoreGet("varnol_win.php?option=addscore&user=x%9B31mred&level=1.1&score=77&date=d&version=1.2&platform=w",
                  key),
         400},
    };
    for (const Case& c : cases) {
        const bool head = c.request.rfind("HEAD", 0) == 0;
        const HttpReply r = Ask(server, c.request, head);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.head;
        EXPECT_EQ(r.Header("Content-Type"), "text/plain; charset=iso-8859-1") << c.what;
        if (c.status == 405) {
            EXPECT_EQ(r.Header("Allow"), "GET") << c.what;
        }
        if (head) continue;  // the same head, no body
        EXPECT_EQ(r.body.rfind("error: ", 0), 0u) << c.what << ": " << r.body;
        EXPECT_EQ(r.body.find('\n'), r.body.size() - 1) << c.what << ": " << r.body;
    }
    // None of them stored a score; a GET does.
    EXPECT_EQ(Table(server), kTitle);
    EXPECT_EQ(Ask(server, ScoreGet(kAdd, key)).body, "ok\n");
    EXPECT_EQ(Table(server), kTitle + "u\n1.1\n77\n");
    EXPECT_EQ(server.Stop(), 0);  // stops cleanly (and, sanitized, without leaks)
}

// Requests the HTTP layer refuses before the server's code sees them: the
// status, and the connection closed after it.
TEST(ScoreServerHttp, OversizedRequestsGetTheirStatusAndAClosedConnection) {
    ScoreServer server;
    ASSERT_TRUE(server.Running());
    const std::string big(20000, 'a');  // over the default 16 KiB a connection may hold
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"long address", ScoreGet(kTop + "&x=" + big, kTestScoreKey), 414},
        {"long header", ScoreGet(kTop, kTestScoreKey, "GET", "X-Pad: " + big + "\r\n"), 431},
        {"many headers", ScoreGet(kTop, kTestScoreKey, "GET", [] {
             std::string lines;
             for (int i = 0; i < 2000; ++i) lines += "X-" + std::to_string(i) + ": 1\r\n";
             return lines;
         }()),
         431},
        {"length beyond any size", ScoreGet(kTop, kTestScoreKey, "GET", "Content-Length: 99999999999999999999999\r\n"),
         413},
    };
    for (const Case& c : cases) {
        TlsClient client;
        ASSERT_TRUE(client.Connect(server.port)) << c.what;
        const HttpReply r = client.Request(c.request);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.head;
        EXPECT_TRUE(client.ClosedByServer()) << c.what;
    }
    // A request just within the bound still gets the server's own reply.
    const HttpReply r = Ask(server, ScoreGet(kTop + "&x=" + std::string(3000, 'a'), kTestScoreKey));
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(r.body, "error: request too long\n");
    EXPECT_EQ(server.Stop(), 0);
}

// A request framed so that two readers could disagree on where it ends (a
// second request hidden in its body), more than one Host (in any version),
// or HTTP/1.1 without Host: 400 and the connection closed; neither it nor
// what follows it is stored.
TEST(ScoreServerHttp, AmbiguousFramingIsRefusedAndTheConnectionClosed) {
    ScoreServer server;
    ASSERT_TRUE(server.Running());
    const std::string front = "varnol_win.php?option=addscore&user=front&level=1.1&score=5&date=d&version=1.2&platform=w";
    const std::string hidden = ScoreGet(kAdd, kTestScoreKey);
    const std::string size = std::to_string(hidden.size());
    struct Case {
        const char* what;
        std::string request;
    };
    const Case cases[] = {
        {"Content-Length 0, then N",
         ScoreGet(front, kTestScoreKey, "GET", "Content-Length: 0\r\nContent-Length: " + size + "\r\n") + hidden},
        {"Content-Length N, then 0",
         ScoreGet(front, kTestScoreKey, "GET", "Content-Length: " + size + "\r\nContent-Length: 0\r\n") + hidden},
        {"Content-Length 0 twice", ScoreGet(front, kTestScoreKey, "GET", "Content-Length: 0\r\ncontent-length: 0\r\n")},
        {"HTTP/1.1 without Host", "GET /scores/" + front + " HTTP/1.1\r\nX-Score-Key: " + kTestScoreKey + "\r\n\r\n"},
        {"Host twice", ScoreGet(front, kTestScoreKey, "GET", "Host: 127.0.0.1\r\n")},
        {"two different Hosts", ScoreGet(front, kTestScoreKey, "GET", "host: scores.example.net\r\n")},
        {"HTTP/1.0 with two Hosts", "GET /scores/" + front + " HTTP/1.0\r\nHost: a\r\nHost: b\r\nX-Score-Key: " +
                                        kTestScoreKey + "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        TlsClient client;
        ASSERT_TRUE(client.Connect(server.port)) << c.what;
        const HttpReply r = client.Request(c.request);
        EXPECT_EQ(r.status, 400) << c.what << "\n" << r.head;
        EXPECT_EQ(r.body.rfind("error: ", 0), 0u) << c.what << ": " << r.body;
        EXPECT_TRUE(client.ClosedByServer()) << c.what;
    }
    EXPECT_EQ(Table(server), kTitle);
    // HTTP/1.0 needs no Host.
    EXPECT_EQ(Ask(server, "GET /scores/" + front + " HTTP/1.0\r\nX-Score-Key: " + kTestScoreKey + "\r\n\r\n").body,
              "ok\n");
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ScoreServerHttp, SlowAndIdleClientsDoNotHoldTheService) {
    // Room for every one of them, so all are held open at once.
    ScoreServer server({"--max-per-address", "400", "--max-connections", "1000"});
    ASSERT_TRUE(server.Running());
    std::vector<int> idle;
    for (int i = 0; i < 200; ++i) {
        const int fd = ConnectLoopback(server.port);
        ASSERT_GE(fd, 0);
        idle.push_back(fd);
    }
    std::vector<std::unique_ptr<TlsClient>> slow;
    for (int i = 0; i < 50; ++i) {
        slow.push_back(std::make_unique<TlsClient>());
        ASSERT_TRUE(slow.back()->Connect(server.port)) << i;
    }
    // A byte a second from each of the 50, until the checks are done.
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        const std::string text = ScoreGet(kTop, kTestScoreKey, "GET", "X-Slow: " + std::string(100, 's') + "\r\n");
        for (size_t at = 0; !done && at < text.size(); ++at) {
            for (auto& c : slow) c->Send(text.substr(at, 1));
            for (int t = 0; t < 10 && !done; ++t) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    for (int round = 0; round < 3; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        const auto start = Clock::now();
        const HttpReply r = Ask(server, ScoreGet(kAdd, kTestScoreKey));
        EXPECT_EQ(r.body, "ok\n") << round;
        EXPECT_LT(MillisSince(start), 2000.0) << round;
    }
    done = true;
    trickle.join();
    for (int fd : idle) close(fd);
    EXPECT_EQ(Table(server), kTitle + "u\n1.1\n77\nu\n1.1\n77\nu\n1.1\n77\n");
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ScoreServerHttp, LimitsConnectionsPerAddressAndIdleTime) {
    ScoreServer server({"--max-per-address", "4", "--timeout", "1"});
    ASSERT_TRUE(server.Running());
    std::vector<std::unique_ptr<TlsClient>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<TlsClient>());
        ASSERT_TRUE(held.back()->Connect(server.port));
    }
    TlsClient fifth;
    EXPECT_FALSE(fifth.Connect(server.port) && fifth.Request(ScoreGet(kTop, kTestScoreKey)).status == 200);
    // Silent for longer than the time-out: closed by the server, which then
    // has room again.
    const auto start = Clock::now();
    for (auto& c : held) EXPECT_TRUE(c->ClosedByServer());
    EXPECT_LT(MillisSince(start), 4500.0);
    held.clear();
    EXPECT_EQ(Ask(server, ScoreGet(kTop, kTestScoreKey)).status, 200);
    EXPECT_EQ(server.Stop(), 0);
}

// Over the count in all a connection is not taken (it waits in the system's
// queue) until one closes; then it is served.
TEST(ScoreServerHttp, OverTheTotalLimitAConnectionWaitsForASlot) {
    ScoreServer server({"--max-connections", "4"});
    ASSERT_TRUE(server.Running());
    std::vector<std::unique_ptr<TlsClient>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<TlsClient>());
        ASSERT_TRUE(held.back()->Connect(server.port));
    }
    std::atomic<bool> answered{false};
    double waitedMs = 0;
    std::thread fifth([&] {
        const auto start = Clock::now();
        TlsClient client;
        answered = client.Connect(server.port) && client.Request(ScoreGet(kTop, kTestScoreKey)).status == 200;
        waitedMs = MillisSince(start);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_FALSE(answered);
    held.pop_back();
    fifth.join();
    EXPECT_TRUE(answered);
    EXPECT_GE(waitedMs, 1400.0);
    EXPECT_LT(waitedMs, 4000.0);
    // (A pool thread at its share of the limit would keep the server from
    // stopping until its idle time-out.)
    held.clear();
    EXPECT_EQ(server.Stop(), 0);
}

TEST(ScoreServerHttp, HeaderFloodWithoutKeyIsCutOffInBoundedMemory) {
    ScoreServer server;
    ASSERT_TRUE(server.Running());
    const long before = server.ResidentKiB();
    TlsClient client;
    ASSERT_TRUE(client.Connect(server.port));
    std::string lines = "GET /scores/" + kTop + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    while (lines.size() < 65536) lines += "X-Line: 0123456789\r\n";
    size_t sent = 0;
    long most = before;
    const auto start = Clock::now();
    while (sent < 50u * 1024 * 1024 && MillisSince(start) < 20000 && client.Send(lines)) {
        sent += lines.size();
        if (sent % (1024 * 1024) < lines.size()) most = std::max(most, server.ResidentKiB());
    }
    most = std::max(most, server.ResidentKiB());
    EXPECT_LT(sent, 50u * 1024 * 1024) << "the flood was never cut off";
    // Sanitizers add their own shadow and quarantine: there, count the growth.
    EXPECT_LT(most - (kSanitized ? before : 0), 64 * 1024) << "KiB resident; " << before << " at the start";
    EXPECT_EQ(Ask(server, ScoreGet(kTop, kTestScoreKey)).status, 200);
    EXPECT_EQ(server.Stop(), 0);
}

// A reply written in two pieces (head, then body) waits under Nagle's
// algorithm for the client's delayed acknowledgement of the first: 40 ms or
// more, on every reply. A busy machine slows some replies, not most, so most
// must come within 35 ms.
TEST(ScoreServerHttp, KeptAliveConnectionAnswersWithoutDelay) {
    ScoreServer server;
    ASSERT_TRUE(server.Running());
    TlsClient client;
    ASSERT_TRUE(client.Connect(server.port));
    const std::string requests[] = {ScoreGet(kAdd, kTestScoreKey), ScoreGet(kTop, kTestScoreKey),
                                    ScoreGet("VersionCheck.php?option=getversion", kTestScoreKey)};
    ASSERT_EQ(client.Request(requests[1]).status, 200);  // the handshake and first reply not counted
    constexpr int kReplies = 200;
    int ok = 0, stalled = 0;
    std::vector<double> ms;
    for (int i = 0; i < kReplies; ++i) {
        const auto sent = Clock::now();
        ok += client.Request(requests[i % 3]).status == 200;
        ms.push_back(MillisSince(sent));
        stalled += ms.back() > 35;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("kept alive: %d replies, ms min %.2f median %.2f max %.2f, %d over 35 ms\n", kReplies, ms.front(),
                ms[ms.size() / 2], ms.back(), stalled);
    EXPECT_EQ(ok, kReplies);
    EXPECT_LT(stalled, kReplies / 2);
    EXPECT_EQ(server.Stop(), 0);
}

// The request line and headers must be complete within --request-timeout of
// the accept, or of the end of the previous reply on a kept-alive
// connection, however steadily they trickle in.
TEST(ScoreServerHttp, RequestHeadersHaveADeadline) {
    constexpr double kDeadlineMs = 3000;
    ScoreServer server({"--request-timeout", "3"});
    ASSERT_TRUE(server.Running());
    // A byte of an endless header every 2 s (each well within the 10 s idle time-out).
    const auto trickle = [&](TlsClient& client, Clock::time_point from) {
        const std::string text = "GET /scores/" + kTop + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        for (size_t at = 0; MillisSince(from) < kDeadlineMs + 4000; ++at) {
            if (!client.Send(at < text.size() ? text.substr(at, 1) : "s")) break;
            if (client.ClosedByServer(2000)) break;
        }
        return MillisSince(from);
    };
    double fromAccept = 0;
    std::thread fresh([&] {
        TlsClient client;
        const auto start = Clock::now();
        if (client.Connect(server.port)) fromAccept = trickle(client, start);
    });
    // Kept alive: each request within the bound is answered, though the
    // connection is older than it; then a trickle is cut off.
    TlsClient client;
    ASSERT_TRUE(client.Connect(server.port));
    for (int i = 0; i < 3; ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        EXPECT_EQ(client.Request(ScoreGet(kTop, kTestScoreKey)).status, 200) << i;
    }
    const double fromReply = trickle(client, Clock::now());
    fresh.join();
    EXPECT_GE(fromAccept, kDeadlineMs - 100);
    EXPECT_LT(fromAccept, kDeadlineMs + 2000);
    EXPECT_GE(fromReply, kDeadlineMs - 100);
    EXPECT_LT(fromReply, kDeadlineMs + 2000);
    EXPECT_EQ(server.Stop(), 0);
}
