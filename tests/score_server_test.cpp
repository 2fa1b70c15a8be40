// The score server's request handling: valid requests, and every kind of bad
// request answered with an error reply while the stored table stays intact.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "score_requests.h"
#include "score_store.h"

namespace {
// Drives HandleScoreRequest directly with a path, a decoded-from-text query and a key, then checks
// the status and body of the reply. The two request tests build a Server around a fresh in-memory
// store, add rows through the same handler and read them back with Top, so what one request stored
// shapes later replies within that test. The last test leaves the handler out: it writes through
// ScoreStore to a file, opens the file again, and finally looks at it through plain SQLite.
const std::string kKey = "k3y-0f-15-chars";

// A ":memory:" database belongs to its own connection, so each Server starts without rows from
// another test. The constructor uses EXPECT_TRUE because gtest's ASSERT macros return from the
// function, which a constructor does not allow.
struct Server {
    ScoreStore store;
    Server() {
        std::string error;
        EXPECT_TRUE(store.Open(":memory:", error)) << error;
    }
    // The key argument is what the caller sends, while kKey is always passed last as the expected
    // one; leaving the argument out gives a request with the right key.
    ScoreReply Get(const std::string& path, const std::string& query, const std::string& key = kKey) {
        return HandleScoreRequest(store, "/scores", path, query, key, kKey);
    }
    // User and score go into the query unescaped, so callers must percent-encode them: "ab%20cd"
    // is stored as "ab cd", and a bare & would start a new field.
    ScoreReply Add(const std::string& user, const std::string& score = "100") {
        return Get("/scores/varnol_win.php", "option=addscore&user=" + user + "&level=1.1&score=" + score +
                                                 "&date=01%20Jan%202026&version=1.2&platform=windows");
    }
    std::string Top() { return Get("/scores/varnol_win.php", "option=getscore&nbscore=10").body; }
};
}  // namespace

TEST(ScoreServer, StoresAndRanksScores) {
    Server s;
    EXPECT_EQ(s.Add("ab%20cd", "300").body, "ok\n");
    EXPECT_EQ(s.Add("%E9t%E9", "900").status, 200);  // Latin-1 names come back byte for byte
    EXPECT_EQ(s.Add("late", "300").status, 200);      // a tie ranks after the earlier score
    // A title row first (the game keeps the first row out of sight), then the best, best first.
    EXPECT_EQ(s.Top(), "name\nlevel\nscore\n\xe9t\xe9\n1.1\n900\nab cd\n1.1\n300\nlate\n1.1\n300\n");
    // The title row does not count towards nbscore: asking for 1 gives the title plus one score.
    EXPECT_EQ(s.Get("/scores/varnol_win.php", "option=getscore&nbscore=1").body,
              "name\nlevel\nscore\n\xe9t\xe9\n1.1\n900\n");
    // Setting a version again replaces the old one, so the reply below lists 1.4 alone.
    EXPECT_TRUE(s.store.SetVersion("varnol", "1.3"));
    EXPECT_TRUE(s.store.SetVersion("varnol", "1.4"));
    EXPECT_EQ(s.Get("/scores/VersionCheck.php", "option=getversion&nbscore=30").body, "varnol\n1.4\n");
}

TEST(ScoreServer, BadRequestsGetErrorReplies) {
    Server s;
    ASSERT_EQ(s.Add("first").status, 200);
    const std::string table = s.Top();
    // Valid values for the other addscore fields, so that a case using them is refused for its
    // user or score.
    const std::string fields = "&level=1.1&date=d&version=1.2&platform=windows";
    struct Case {
        const char* what;
        std::string path, query, key;
        int status;
    };
    // Several cases sit right beside an accepted value: a key differing only in its last
    // character, the right key with one character added, and 2147483648, one more than a 32-bit
    // signed integer holds.
    const Case cases[] = {
        {"wrong key", "/scores/varnol_win.php", "option=getscore", "k3y-0f-15-charz", 403},
        {"no key", "/scores/varnol_win.php", "option=getscore", "", 403},
        {"longer key", "/scores/varnol_win.php", "option=getscore", kKey + "x", 403},
        {"unknown path", "/scores/other.php", "option=getscore", kKey, 404},
        {"unknown option", "/scores/varnol_win.php", "option=drop", kKey, 400},
        {"no option", "/scores/varnol_win.php", "", kKey, 400},
        {"part without =", "/scores/varnol_win.php", "option=getscore&junk", kKey, 400},
        {"bad escape", "/scores/varnol_win.php", "option=getscore&nbscore=%G1", kKey, 400},
        {"cut escape", "/scores/varnol_win.php", "option=getscore&nbscore=1%4", kKey, 400},
        {"repeated field", "/scores/varnol_win.php", "option=getscore&option=getscore", kKey, 400},
        {"unknown field", "/scores/varnol_win.php", "option=getscore&x=1", kKey, 400},
        {"rows 0", "/scores/varnol_win.php", "option=getscore&nbscore=0", kKey, 400},
        {"rows 101", "/scores/varnol_win.php", "option=getscore&nbscore=101", kKey, 400},
        {"rows not a number", "/scores/varnol_win.php", "option=getscore&nbscore=1e3", kKey, 400},
        {"user missing", "/scores/varnol_win.php", "option=addscore&score=5" + fields, kKey, 400},
        {"user empty", "/scores/varnol_win.php", "option=addscore&user=&score=5" + fields, kKey, 400},
        {"user too long", "/scores/varnol_win.php", "option=addscore&user=" + std::string(33, 'a') + "&score=5" + fields,
         kKey, 400},
        {"line break in user", "/scores/varnol_win.php", "option=addscore&user=a%0Ab&score=5" + fields, kKey, 400},
        {"zero byte in user", "/scores/varnol_win.php", "option=addscore&user=a%00b&score=5" + fields, kKey, 400},
        {"score 0", "/scores/varnol_win.php", "option=addscore&user=u&score=0" + fields, kKey, 400},
        {"negative score", "/scores/varnol_win.php", "option=addscore&user=u&score=-5" + fields, kKey, 400},
        {"score too big", "/scores/varnol_win.php", "option=addscore&user=u&score=2147483648" + fields, kKey, 400},
        {"score with text", "/scores/varnol_win.php", "option=addscore&user=u&score=5x" + fields, kKey, 400},
        {"SQL in the score", "/scores/varnol_win.php", "option=addscore&user=u&score=1;DROP%20TABLE%20scores" + fields,
         kKey, 400},
        {"level not a level", "/scores/varnol_win.php",
         "option=addscore&user=u&score=5&level=x&date=d&version=1.2&platform=windows", kKey, 400},
        {"high byte in version", "/scores/varnol_win.php",
         "option=addscore&user=u&score=5&level=1.1&date=d&version=%FF&platform=windows", kKey, 400},
        {"too long", "/scores/varnol_win.php", "option=getscore&" + std::string(3000, 'a'), kKey, 400},
    };
    for (const Case& c : cases) {
        const ScoreReply r = s.Get(c.path, c.query, c.key);
        EXPECT_EQ(r.status, c.status) << c.what;
        // rfind with position 0 tests for a prefix. The next check wants the first line break to
        // be the last character, so the reply is exactly one line. An empty body would pass that
        // one, since npos equals 0 - 1 in size_t, but it fails here.
        EXPECT_EQ(r.body.rfind("error: ", 0), 0u) << c.what << ": " << r.body;
        EXPECT_EQ(r.body.find('\n'), r.body.size() - 1) << c.what;
    }
    // Names of every byte: control bytes (C0, DEL, C1) are refused, all others stored as sent.
    for (int b = 0; b < 256; ++b) {
        char hex[8];
        // The doubled percent sign prints one, so 10 becomes "%0A": three characters and the
        // terminator. Escaping every byte also keeps & and = from splitting the query.
        std::snprintf(hex, sizeof hex, "%%%02X", b);
        // The leading "n" keeps the name from being empty, and a score of 1 ranks these rows below
        // the 100 of "first".
        const int status = s.Add(std::string("n") + hex, "1").status;
        EXPECT_EQ(status, (b < 0x20 || (b >= 0x7f && b <= 0x9f)) ? 400 : 200) << b;
    }
    // SQL in a name is only a name.
    EXPECT_EQ(s.Add("x'%3B%20DROP%20TABLE%20scores%3B--", "5000").status, 200);
    // 5000 puts the quoted name at the top, ahead of "first". Only the start of the table is
    // compared, because rows from the byte loop follow.
    const std::string top = s.Top();
    EXPECT_EQ(top.rfind("name\nlevel\nscore\nx'; DROP TABLE scores;--\n1.1\n5000\nfirst\n1.1\n100\n", 0), 0u) << top;
    EXPECT_EQ(table, "name\nlevel\nscore\nfirst\n1.1\n100\n");
}

// Needs a real file, since an in-memory database cannot use a write-ahead log. Each store lives in
// its own block, so the first is destroyed before the second opens the same path.
TEST(ScoreServer, DatabaseOnDiskUsesWriteAheadLog) {
    // The process id keeps test processes running at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("varnol-scores-" + std::to_string(getpid()) + ".db");
    {
        ScoreStore store;
        std::string error;
        ASSERT_TRUE(store.Open(path.string(), error)) << error;
        ASSERT_TRUE(store.AddScore("kept", "2.3", 4242, "d", "1.2", "windows"));
    }
    {
        ScoreStore store;  // reopened: the score is still there
        std::string error;
        ASSERT_TRUE(store.Open(path.string(), error)) << error;
        std::vector<ScoreRow> rows;
        ASSERT_TRUE(store.TopScores(10, rows));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].user, "kept");
        EXPECT_EQ(rows[0].score, 4242);
    }
    // The journal mode is read over a separate connection. WAL mode is recorded in the database
    // file, so a new connection reports it without setting it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The column text belongs to the statement and must be compared before sqlite3_finalize frees
    // it.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(db);
    // The empty suffix removes the database itself. The other two files may already be gone after
    // the last close, and remove just returns false for a missing file.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
}
