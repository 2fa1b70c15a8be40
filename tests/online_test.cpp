// The program's side of the online scores over an in-process stand-in for
// the score library: the requests it sends, the reply loop, the reading of
// replies into the online table and the version note.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "core/globals.h"
#include "online/online.h"
#include "online/online_entries.h"
#include "platform/input.h"
#include "platform/timing.h"

namespace {
// A clock that moves only when the program sleeps, so syncs take no real time.
struct StepClock : TimeSource {
    // Only Sleep moves this count, so a loop that reads Now without sleeping sees the time stand
    // still.
    int now = 0;
    int Now() override { return now; }
    void Sleep(int ms) override { now += ms; }
};

struct Scripted {
    // In these tests a reply in state 2 has its lines read, while 3, 5 and 6 count as failures.
    int state = 2;
    std::vector<std::string> lines;
};

// The stand-in library: every request ends in the first Update after it was
// sent, with the reply scripted for its text's beginning.
struct FakeLibrary {
    // Send tries all prefixes in the map's sorted order and keeps the last match, so of two nested
    // prefixes the longer one decides.
    std::map<std::string, Scripted> replies;  // by request prefix
    // While this is set, Update leaves the queue alone, so the number of commands in it stays
    // above zero and a caller waiting for an empty queue has to give up by itself.
    bool neverEnds = false;
    // Each request is logged here with its id, in sending order. Nothing clears the log but
    // assigning a fresh FakeLibrary, which a test does when it counts requests anew.
    std::vector<std::pair<int, std::string>> sent;
    // Send puts a reply in queue, Update moves it to done, and Receive takes it out of done.
    std::deque<std::pair<int, Scripted>> queue, done;
    // The reply that Receive took last. GetState, GetNbOfLines and GetResult read it, and
    // GetResult's pointers lead into its strings, so they hold only until the next Receive that
    // finds a reply.
    Scripted selected;
    int cancels = 0;
};
// The entries are lambdas without captures, so they reach the library through this pointer. It
// must be set before any of them is called.
FakeLibrary* fake = nullptr;

OnlineEntries FakeEntries() {
    OnlineEntries e;
    e.SetServer = [](const char*) {};
    e.SetKey = [](const char*) {};
    e.Send = [](int id, const char* request, int, int) {
        const std::string text = request;
        fake->sent.emplace_back(id, text);
        // A request that matches no prefix still gets a reply: state 9 without lines.
        Scripted reply{9, {}};
        for (const auto& [prefix, r] : fake->replies)
            if (text.rfind(prefix, 0) == 0) reply = r;
        fake->queue.emplace_back(id, reply);
    };
    e.Update = [] {
        if (fake->neverEnds) return;
        while (!fake->queue.empty()) {
            fake->done.push_back(fake->queue.front());
            fake->queue.pop_front();
        }
    };
    e.GetNumberOfCommandsInQueue = [] { return static_cast<int>(fake->queue.size()); };
    // Drops what is still queued; replies already in done can still be received.
    e.Cancel = [] {
        ++fake->cancels;
        fake->queue.clear();
    };
    // Takes the oldest finished reply with this id and removes it, so each is handed out once. The
    // order matters because the score fetch and the version request both use id 2.
    e.Receive = [](int id) {
        for (auto it = fake->done.begin(); it != fake->done.end(); ++it) {
            if (it->first != id) continue;
            fake->selected = it->second;
            // Erasing makes the iterator invalid, so the function must return right after it.
            fake->done.erase(it);
            return 1;
        }
        return 0;
    };
    e.GetState = [] { return fake->selected.state; };
    e.GetNbOfLines = [] { return static_cast<int>(fake->selected.lines.size()); };
    e.GetResult = [](int line) -> const char* {
        const auto& l = fake->selected.lines;
        if (line < 1 || static_cast<size_t>(line) > l.size()) return nullptr;
        return l[static_cast<size_t>(line) - 1].c_str();
    };
    return e;
}

// Builds a top table reply with three lines per row: name, level, score. Rows(2) gives name0, 0.1,
// 0, name1, 1.1, 1000.
std::vector<std::string> Rows(int count) {
    std::vector<std::string> lines;
    for (int k = 0; k < count; ++k) {
        lines.push_back("name" + std::to_string(k));
        lines.push_back(std::to_string(k) + ".1");
        lines.push_back(std::to_string(1000 * k));
    }
    return lines;
}

class Online : public ::testing::Test {
protected:
    void SetUp() override {
        SetTimeSource(&clock_);
        fake = &lib_;
        const OnlineEntries e = FakeEntries();
        UseOnlineEntries(&e);
        // The tables start full of a text that no reply contains, so a row still reading "old" was
        // not written by the sync.
        OnlineNames.assign(100, "old");
        OnlineLevels.assign(100, "old");
        OnlineScores.assign(100, "old");
        SyncStatus = "Ready...";
        UpdateMessage = " ";
        PlayerName = "Ab Cd";
        Level = 3;
        Wave = 2;
        // With a score of 0 SyncScores sends no submission, so a test that wants one sets its own
        // score.
        Score = 0;
    }
    void TearDown() override {
        UseOnlineEntries(nullptr);
        // Keeps the short bound of the reply loop test from carrying over into later tests.
        SetReplyLoopBound(45000);
        // The clock is a member of the fixture and goes away with it, so it must not stay
        // installed.
        SetTimeSource(nullptr);
        fake = nullptr;
    }
    StepClock clock_;
    FakeLibrary lib_;
};
}  // namespace

TEST(OnlineRequests, SubmissionEncodesEveryValue) {
    EXPECT_EQ(PercentEncode("Az09-._~"), "Az09-._~");
    // The text is bytes, not characters: \xe9 becomes %E9, without a sign extension, and \x01
    // keeps its leading zero as %01. Hex digits are upper case.
    EXPECT_EQ(PercentEncode(std::string("a b&c=d%/?\xe9\x01", 12)), "a%20b%26c%3Dd%25%2F%3F%E9%01");
    PlayerName = "Ab Cd";
    Level = 3;
    Wave = 2;
    Score = 12345;
    SubmitDate = "07 Mar 2026";
    // The name is put in lower case before it is encoded, while the date keeps its capital M.
    // Level 3 and wave 2 join as 3.2, and a space becomes %20, not a plus sign.
    EXPECT_EQ(ScoreSubmissionRequest(),
              "varnol_win.php?option=addscore&user=ab%20cd&level=3.2&score=12345&date=07%20Mar%202026"
              "&version=1.2&platform=windows");
}

TEST_F(Online, ScoreZeroSendsOnlyTheFetchAndStaysReady) {
    lib_.replies["varnol_win.php?option=getscore"] = {2, Rows(2)};
    SyncScores();
    ASSERT_EQ(lib_.sent.size(), 1u);
    EXPECT_EQ(lib_.sent[0], std::make_pair(2, std::string(kTopTableRequest)));
    EXPECT_EQ(SyncStatus, "Ready...");
    EXPECT_EQ(OnlineNames[1], "name1");
}

TEST_F(Online, SubmissionThenFetch) {
    Score = 1200;
    lib_.replies["varnol_win.php?option=addscore"] = {2, {"ok"}};
    lib_.replies["varnol_win.php?option=getscore"] = {2, Rows(10)};
    SyncScores();
    ASSERT_EQ(lib_.sent.size(), 2u);
    // The submission goes first, with id 1, and the fetch follows with id 2.
    EXPECT_EQ(lib_.sent[0].first, 1);
    // The text is compared only up to the date, because SyncScores fills in the date itself.
    EXPECT_EQ(lib_.sent[0].second.rfind("varnol_win.php?option=addscore&user=ab%20cd&level=3.2&score=1200&date=", 0),
              0u);
    EXPECT_EQ(SyncStatus, "Synced...");
    // 30 lines fill rows 0 to 9; the page shows rows 1 to 5, lines 4 to 18.
    for (size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(OnlineNames[k], "name" + std::to_string(k));
        EXPECT_EQ(OnlineLevels[k], std::to_string(k) + ".1");
        EXPECT_EQ(OnlineScores[k], std::to_string(1000 * k));
    }
    // Row 10 is the first one that the 30 lines do not reach.
    EXPECT_EQ(OnlineNames[10], "old");
    // The date has the form "07 Mar 2026", which is 11 characters.
    EXPECT_EQ(SubmitDate.size(), 11u);
}

TEST_F(Online, FailedStates) {
    Score = 50;
    lib_.replies["varnol_win.php?option=addscore"] = {3, {}};
    lib_.replies["varnol_win.php?option=getscore"] = {2, Rows(1)};
    SyncScores();
    // The fetch that follows succeeds, but it must not replace the error of the submission.
    EXPECT_EQ(SyncStatus, "Error: 3");

    // A failed fetch sets the number alone and leaves the table as it was.
    lib_ = FakeLibrary();
    lib_.replies["varnol_win.php?option=addscore"] = {2, {"ok"}};
    // The failed reply carries rows on purpose: the state decides, not whether lines are there.
    lib_.replies["varnol_win.php?option=getscore"] = {5, Rows(3)};
    OnlineNames.assign(100, "kept");
    SyncScores();
    EXPECT_EQ(SyncStatus, "5");
    EXPECT_EQ(OnlineNames[0], "kept");
}

TEST_F(Online, ShortAndLongTopReplies) {
    // 6 lines fill rows 0 and 1; later rows keep their texts.
    lib_.replies["varnol_win.php?option=getscore"] = {2, Rows(2)};
    SyncScores();
    EXPECT_EQ(OnlineNames[1], "name1");
    EXPECT_EQ(OnlineNames[2], "old");

    // 7 lines: the last row takes the missing lines as the library gives them.
    lib_.replies["varnol_win.php?option=getscore"] = {2, {"a", "1.1", "10", "b", "2.1", "20", "c"}};
    SyncScores();
    EXPECT_EQ(OnlineNames[2], "c");
    EXPECT_EQ(OnlineLevels[2], "");
    EXPECT_EQ(OnlineScores[2], "");

    // 400 rows: rows past 99 are dropped.
    lib_.replies["varnol_win.php?option=getscore"] = {2, Rows(400)};
    SyncScores();
    EXPECT_EQ(OnlineNames.size(), 100u);
    EXPECT_EQ(OnlineNames[99], "name99");
}

TEST_F(Online, VersionNote) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        int state;
        Lines lines;
        const char* note;
    };
    // The lines are read as pairs of program name and version, and "1.2" is the program's own
    // version. Any other non-empty version under the exact name "varnol" makes a note, even a
    // lower one, as the check is for difference and not for order.
    const Case cases[] = {
        {"newer twice, last wins", 2, {"varnol", "1.3", "other", "9.9", "varnol", "1.4"}, "updated version 1.4 available"},
        {"other case", 2, {"Varnol", "1.3"}, " "},
        {"same version", 2, {"varnol", "1.2"}, " "},
        {"older is news too", 2, {"varnol", "1.1"}, "updated version 1.1 available"},
        {"empty version", 2, {"varnol", ""}, " "},
        {"failed", 6, {"varnol", "1.3"}, " "},
        {"no pairs", 2, {}, " "},
    };
    for (const Case& c : cases) {
        // A fresh library also empties the log of requests, which the count of one below depends
        // on.
        lib_ = FakeLibrary();
        lib_.replies["VersionCheck.php?option=getversion"] = {c.state, c.lines};
        // An old note is planted first, so a single space afterwards shows that the check cleared
        // it.
        UpdateMessage = "updated version 9 available";
        // LastKey has to come back as 0 in the failed and empty cases too.
        LastKey = 42;
        CheckForUpdate();
        EXPECT_EQ(UpdateMessage, c.note) << c.what;
        EXPECT_EQ(LastKey, 0);
        ASSERT_EQ(lib_.sent.size(), 1u);
        EXPECT_EQ(lib_.sent[0], std::make_pair(2, std::string(kVersionListRequest)));
    }
    // A list longer than 100 pairs keeps the first 100.
    lib_ = FakeLibrary();
    Lines many;
    for (int k = 0; k < 150; ++k) many.insert(many.end(), {"varnol", "2." + std::to_string(k)});
    lib_.replies["VersionCheck.php"] = {2, many};
    CheckForUpdate();
    // Pair 99, counted from 0, is the last one kept and holds 2.99; without the limit the note
    // would say 2.149.
    EXPECT_EQ(UpdateMessage, "updated version 2.99 available");
}

TEST_F(Online, ARequestWithoutReplyChangesNothing) {
    // The queue empties, but no reply with the id is ever there.
    lib_.replies["varnol_win.php"] = {2, Rows(1)};
    OnlineEntries e = FakeEntries();
    // Update still empties the queue, so the wait ends normally, but the reply can't be collected.
    // That is neither success nor failure, and the status stays as it was.
    e.Receive = [](int) { return 0; };
    UseOnlineEntries(&e);
    Score = 10;
    SyncScores();
    CheckForUpdate();
    EXPECT_EQ(SyncStatus, "Ready...");
    EXPECT_EQ(OnlineNames[0], "old");
    EXPECT_EQ(UpdateMessage, " ");
}

TEST_F(Online, OfflineEndsAtOnce) {
    // A table with one entry missing must count as no library at all: nothing may be sent through
    // the entries that are present.
    for (const bool partial : {false, true}) {
        OnlineEntries e = FakeEntries();
        e.GetNbOfLines = nullptr;  // one entry the program calls is missing
        UseOnlineEntries(partial ? &e : nullptr);
        SyncStatus = "Ready...";
        Score = 100;
        EXPECT_EQ(OnlineSetServer("https://x.example/scores"), 0);
        SyncScores();
        CheckForUpdate();
        EXPECT_EQ(SyncStatus, "Error: " + std::to_string(kStateNoLibrary));
        EXPECT_EQ(UpdateMessage, " ");
        EXPECT_EQ(OnlineNames[0], "old");
        EXPECT_TRUE(lib_.sent.empty());
        EXPECT_EQ(OnlineGetResult(1), "");
    }
}

TEST_F(Online, ReplyLoopHasABoundInRealTime) {
    // The library never ends its requests; the virtual clock runs far ahead,
    // but only real time ends the wait.
    lib_.neverEnds = true;
    SetReplyLoopBound(150);
    // Measured apart from the installed clock, which StepClock moves on with each sleep without
    // any time passing.
    const int64_t start = RealMillisecondClock();
    SyncScores();
    const int64_t took = RealMillisecondClock() - start;
    EXPECT_GE(took, 150);
    EXPECT_LT(took, 5000);
    EXPECT_EQ(SyncStatus, "Error: " + std::to_string(kStateNoAnswer));
    // The score is 0, so there was one request, one wait and one cancel. This is checked before
    // CheckForUpdate starts a wait of its own.
    EXPECT_EQ(lib_.cancels, 1);
    CheckForUpdate();
    EXPECT_EQ(UpdateMessage, " ");
}

TEST_F(Online, SyncFlushesTheKeyboard) {
    // Key 162 is left down without a release, so the sync has to clear both the held state and the
    // counted press.
    Input().KeyEvent(162, true);
    lib_.replies["varnol_win.php"] = {2, {}};
    SyncScores();
    EXPECT_EQ(CountKeyPresses(162), 0);
    EXPECT_EQ(IsKeyDown(162), 0);
}
