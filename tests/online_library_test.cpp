// The score library against a local score server over HTTPS, and the game's
// sync through the library as installed in the program's folder.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/globals.h"
#include "online/online.h"
#include "platform/timing.h"
#include "score_server_fixture.h"
#include "test_files.h"

namespace {
// Calls the score library through its exported C entries, looked up by name. A test calls
// Configure, then Run for each request. The entries take no object, so the settings belong to the
// loaded library itself, and since the handle is not closed they outlast a Library object and
// reach the next one.
struct Library {
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a request; on
    // failure the handle is null and dlerror tells why.
    void* handle = dlopen(VARNOL_ONLINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    template <class F>
    F Get(const char* name) {
        // The compiler cannot check F against the real entry, so each caller must spell out its
        // exact signature. A name that is not found gives a null pointer, which must not be
        // called.
        return reinterpret_cast<F>(dlsym(handle, name));
    }
    // Sets server, key, certificate file and both time bounds together, so that nothing carries
    // over from the case before. Callers that give no bounds pass zeros, which also replaces the
    // 200 and 400 ms of the silent-server test.
    void Configure(const std::string& server, const std::string& key, const std::string& caFile,
                   int connectMs = 0, int totalMs = 0) {
        Get<void (*)(const char*)>("OSKA__SetServer")(server.c_str());
        Get<void (*)(const char*)>("OSKA__SetKey")(key.c_str());
        Get<void (*)(const char*)>("OSKA__SetCertificateFile")(caFile.c_str());
        Get<void (*)(int, int)>("OSKA__SetTimeouts")(connectMs, totalMs);
    }
    struct Result {
        // Stays -1 when no reply could be received, which matches none of the states the tests
        // expect.
        int state = -1;
        std::vector<std::string> lines;
        int64_t millis = 0;
    };
    // Sends one request and polls until it has ended.
    Result Run(int id, const std::string& request) {
        const int64_t start = RealMillisecondClock();
        Get<void (*)(int, const char*, int, int)>("OSKA__Send")(id, request.c_str(), 1, 0);
        // Sending only queues the request. A count of exactly 1 also shows that the request before
        // it has left the queue.
        EXPECT_EQ(Get<int (*)()>("OSKA_GetNumberOfCommandsInQueue")(), 1);
        Result r;
        // The 15 s limit keeps a stuck request from hanging the test; it lies above the 10 s that
        // the default bounds allow.
        while (Get<int (*)()>("OSKA_GetNumberOfCommandsInQueue")() != 0 && RealMillisecondClock() - start < 15000) {
            // The queue is polled through this call; the 2 ms pause after it keeps the loop from
            // spinning while the reply is on its way.
            Get<void (*)()>("OSKA_Update")();
            usleep(2000);
        }
        r.millis = RealMillisecondClock() - start;
        // Without a reply for this id the result keeps state -1 and no lines, but its time is
        // already filled in.
        if (!Get<int (*)(int)>("OSKA_Receive")(id)) return r;
        r.state = Get<int (*)()>("OSKA_GetState")();
        const int n = Get<int (*)()>("OSKA_GetNbOfLines")();
        for (int i = 1; i <= n; ++i) r.lines.push_back(Get<const char* (*)(int)>("OSKA__GetResult")(i));
        // Lines count from 1, and the one past the end must be an empty string; a null pointer
        // would fail this check.
        EXPECT_STREQ(Get<const char* (*)(int)>("OSKA__GetResult")(n + 1), "");
        return r;
    }
};

// dlsym matches the whole name, so one underscore or two makes a difference.
// OSKA__SetCertificateFile and OSKA__SetTimeouts, which Configure also calls, are not in this
// list.
const char* const kEntries[] = {"OSKA__SetServer", "OSKA__SetDelimiter", "OSKA__SetKey", "OSKA_)SetKeySend",
                                "OSKA__SetKeyReceive", "OSKA_Update", "OSKA__Send",
                                "OSKA_GetNumberOfCommandsInQueue", "OSKA_Cancel", "OSKA_Receive", "OSKA_GetState",
                                "OSKA__GetResult", "OSKA_GetNbOfLines"};

// The blank in the user name travels as %20 and comes back from the server as "ab cd"; a raw blank
// in a request ends in state 9.
const std::string kSubmission =
    "varnol_win.php?option=addscore&user=ab%20cd&level=3.2&score=1200&date=07%20Mar%202026&version=1.2"
    "&platform=windows";
}  // namespace

TEST(ScoreLibrary, ExportsEveryEntry) {
    Library lib;
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    for (const char* name : kEntries) EXPECT_NE(dlsym(lib.handle, name), nullptr) << name;
}

TEST(ScoreLibrary, TalksToTheServer) {
    ScoreServer server({"--version", "varnol=1.3"});
    ASSERT_TRUE(server.Running());
    Library lib;
    lib.Configure(server.Address(), kTestScoreKey, server.CaFile());

    auto r = lib.Run(1, kSubmission);
    EXPECT_EQ(r.state, 2);
    EXPECT_EQ(r.lines, std::vector<std::string>{"ok"});
    r = lib.Run(2, "varnol_win.php?option=getscore&nbscore=10");
    EXPECT_EQ(r.state, 2);
    // Three lines make a row: the title row first, then the one score submitted above, which is
    // why the submission has to come before this fetch.
    EXPECT_EQ(r.lines, (std::vector<std::string>{"name", "level", "score", "ab cd", "3.2", "1200"}));
    r = lib.Run(2, "VersionCheck.php?option=getversion&nbscore=30");
    EXPECT_EQ(r.lines, (std::vector<std::string>{"varnol", "1.3"}));

    // Faults of the request and of the peer, each with its state.
    struct Case {
        const char* what;
        std::string server, key, caFile, request;
        // The state Run must report: 5 for a certificate that is refused, 6 for a request the
        // server does not accept, 7 for the key, 9 for a plain http address or a raw blank.
        int state;
    };
    const Case cases[] = {
        {"wrong key", server.Address(), "wrong-key-00000", server.CaFile(), kSubmission, 7},
        {"no key", server.Address(), "", server.CaFile(), kSubmission, 7},
        {"unknown request", server.Address(), kTestScoreKey, server.CaFile(), "nothing.php?option=x", 6},
        {"bad field", server.Address(), kTestScoreKey, server.CaFile(), "varnol_win.php?option=getscore&nbscore=0",
         6},
        {"certificate not trusted", server.Address(), kTestScoreKey, "", kSubmission, 5},
        {"host name not in the certificate", server.Address("localhost"), kTestScoreKey, server.CaFile(),
         kSubmission, 5},
        {"plain http", "http://127.0.0.1:" + std::to_string(server.port) + "/scores", kTestScoreKey,
         server.CaFile(), kSubmission, 9},
        {"no server", "", kTestScoreKey, server.CaFile(), kSubmission, 9},
        {"blank in the request", server.Address(), kTestScoreKey, server.CaFile(), "varnol_win.php?a=b c", 9},
    };
    for (const Case& c : cases) {
        lib.Configure(c.server, c.key, c.caFile);
        EXPECT_EQ(lib.Run(1, c.request).state, c.state) << c.what;
    }
}

TEST(ScoreLibrary, ServerDownOrSilent) {
    Library lib;
    // Nothing listens: refused at once.
    const int closed = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 here, so the kernel picks a free one and getsockname reads it back. The
    // socket never listens and is closed before the request, so connecting to that port is
    // refused.
    ASSERT_EQ(bind(closed, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(closed, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string port = std::to_string(ntohs(addr.sin_port));
    close(closed);
    lib.Configure("https://127.0.0.1:" + port + "/scores", kTestScoreKey, "");
    EXPECT_EQ(lib.Run(2, "varnol_win.php?option=getscore&nbscore=10").state, 3);

    // Accepts the connection (the kernel does) but never answers: a time-out
    // within the bounds, here shortened to 200 ms for connecting (which
    // takes in the secure handshake) and 400 ms in all. Bounds left at their
    // defaults would take 10 s. A certificate of its own to trust keeps the
    // request's own work small (not a read of the system's whole list), so
    // that a busy machine stretches the 400 ms little.
    const std::filesystem::path folder = TestFolder("library-silent");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(MakeTestCertificate(folder));
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    // addr still holds the port of the closed socket; zero asks for a new one.
    addr.sin_port = 0;
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len);
    lib.Configure("https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/scores", kTestScoreKey,
                  (folder / "cert.pem").string(), 200, 400);
    const auto r = lib.Run(2, "varnol_win.php?option=getscore&nbscore=10");
    std::printf("silent server: time-out after %lld ms\n", static_cast<long long>(r.millis));
    EXPECT_EQ(r.state, 4);
    // The lower bound sits 10 ms under the shorter limit of 200 ms to leave room for rounding; the
    // upper one stays below the 10 s of the defaults, so it shows that the shortened bounds were
    // used.
    EXPECT_GE(r.millis, 190);
    EXPECT_LT(r.millis, 9000);
    close(silent);
}

// Garbage on the wire, plain HTTP to the secure port and a client that
// leaves mid-request do not stop the server.
TEST(ScoreLibrary, ServerOutlivesBrokenPeers) {
    ScoreServer server;
    ASSERT_TRUE(server.Running());
    // The second payload gives its length, 14, because it holds zero bytes: built from the bare
    // literal it would end after five. The empty one connects and leaves without sending anything.
    const std::string payloads[] = {
        "GET /scores/varnol_win.php?option=getscore HTTP/1.1\r\nHost: x\r\n\r\n",
        std::string("\x16\x03\x01\x7f\xff\x00\x00garbage", 14),
        std::string(70000, 'A'),
        "",
    };
    for (const std::string& p : payloads) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(server.port));
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // The server may hang up before all 70000 bytes are out. MSG_NOSIGNAL keeps that from
        // killing the test with SIGPIPE, and a short or failed send is fine here.
        if (!p.empty()) (void)send(fd, p.data(), p.size(), MSG_NOSIGNAL);
        close(fd);
    }
    Library lib;
    lib.Configure(server.Address(), kTestScoreKey, server.CaFile());
    EXPECT_EQ(lib.Run(1, kSubmission).state, 2);
    // Six lines are the title row and a single score, so none of the broken peers left a row
    // behind.
    EXPECT_EQ(lib.Run(2, "varnol_win.php?option=getscore&nbscore=10").lines.size(), 6u);
}

// The game's own sync through the library found in the program's folder,
// with the server address, key and CA file from the installation's settings.
TEST(ScoreLibrary, GameSyncsThroughTheInstalledLibrary) {
    ScoreServer server({"--version", "varnol=1.4"});
    ASSERT_TRUE(server.Running());
    const std::filesystem::path folder = server.dir / "game";
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(VARNOL_ONLINE_LIBRARY, folder / "OSKA.so");
    // The temporary stream is closed at the end of this statement, so the settings are on disk
    // before the library is bound. The folder lies inside the server's own, hence ../cert.pem.
    std::ofstream(folder / "Online.cfg") << "# score service\nserver = " << server.Address()
                                         << "\nkey = " << kTestScoreKey << "\ncafile = ../cert.pem\n";
    const auto home = std::filesystem::current_path();
    // Binding looks in the current folder, so the test steps into the game's folder just for that
    // call. The sync below runs from the old folder and needs the settings to hold there too.
    std::filesystem::current_path(folder);
    ASSERT_EQ(BindOnlineLibrary(), 1);
    std::filesystem::current_path(home);
    EXPECT_EQ(OnlineServerAddress(), server.Address());
    OnlineSetServer(OnlineServerAddress());
    OnlineSetKey(OnlineKey());

    OnlineNames.assign(100, "");
    OnlineLevels.assign(100, "");
    OnlineScores.assign(100, "");
    // The name comes back in lower case, and Level 3 with Wave 2 becomes the level text "3.2".
    PlayerName = "Ab Cd";
    Level = 3;
    Wave = 2;
    Score = 1200;
    SyncStatus = "Ready...";
    SyncScores();
    EXPECT_EQ(SyncStatus, "Synced...");
    EXPECT_EQ(OnlineNames[1], "ab cd");  // row 0 holds the reply's title row
    EXPECT_EQ(OnlineLevels[1], "3.2");
    EXPECT_EQ(OnlineScores[1], "1200");
    CheckForUpdate();
    EXPECT_EQ(UpdateMessage, "updated version 1.4 available");
}

TEST(ScoreLibrary, GameStaysOfflineWithoutAUsableLibrary) {
    char tmpl[] = "/tmp/varnol-offline-XXXXXX";
    // mkdtemp writes the final name over the X's, so the template must be a writable array.
    const std::filesystem::path folder = mkdtemp(tmpl);
    const auto home = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    EXPECT_EQ(BindOnlineLibrary(), 0);  // none there
    std::ofstream("OSKA.so") << "not a library";
    EXPECT_EQ(BindOnlineLibrary(), 0);
    EXPECT_EQ(OnlineServerAddress(), kDefaultScoreServer);
    EXPECT_EQ(OnlineKey(), "");
    std::filesystem::current_path(home);
    std::filesystem::remove_all(folder);
    OnlineSetServer(OnlineServerAddress());
    // Filled with a marker so that the last check can tell that a failed sync leaves the table as
    // it was.
    OnlineNames.assign(100, "x");
    SyncScores();
    EXPECT_EQ(SyncStatus, "Error: " + std::to_string(kStateNoLibrary));
    EXPECT_EQ(OnlineNames[0], "x");
}
