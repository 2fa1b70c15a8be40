/*
 * Binds an external score library through a table of function pointers and runs blocking request
 * cycles on it. Binding reads the settings file, loads the library, fills the table and decides
 * whether the program counts as online; the thin wrappers do nothing while it does not. SyncScores
 * and CheckForUpdate queue numbered requests, then pump the library in one shared loop that hands
 * a successful reply 2 to the caller's reader. Results leave through shared globals, so binding
 * has to come before either of them.
 */
#include "online/online.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "core/globals.h"
#include "online/online_entries.h"
#include "platform/input.h"
#include "platform/library.h"
#include "platform/text.h"
#include "platform/timing.h"

std::string SubmitDate;

const char* const kOnlineLibraryFile = "OSKA.so";
const char* const kOnlineSettingsFile = "Online.cfg";
const char* const kDefaultScoreServer = "https://scores.varnol.example/scores";
const char* const kTopTableRequest = "varnol_win.php?option=getscore&nbscore=10";
const char* const kVersionListRequest = "VersionCheck.php?option=getversion&nbscore=30";

namespace {
VARNOL_TRACE(SubmitDate);  // SyncStatus and UpdateMessage: traced by their screens

// Caps the rows read from one reply and is the least size the three score tables are given before
// a sync.
constexpr int kRows = 100;

OnlineEntries gEntries;
// Set only in UseOnlineEntries; while true, the entries checked by HasCalledEntries can be called
// without a null test.
bool gOnline = false;
int gReplyLoopBoundMs = 45000;

struct Installation {
    std::string server = kDefaultScoreServer, key, caFile;
};
Installation& Install() {
    static Installation install;
    return install;
}

std::string Trim(const std::string& s) {
    // A blank line has no first character to keep, so it returns early; otherwise a and b are both
    // inclusive, hence the + 1 in the length.
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return std::string();
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// "name = value" lines; "#" starts a comment line; unknown names are ignored.
void ReadInstallation() {
    // Back to defaults first, so a repeated bind keeps nothing from an earlier settings file.
    Installation& in = Install();
    in = Installation();
    std::ifstream file(ProgramFolderFile(kOnlineSettingsFile), std::ios::binary);
    std::string line;
    while (file && std::getline(file, line)) {
        line = Trim(line);
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        // Only the first "=" splits the line: "key = a=b" gives name "key" and value "a=b".
        const std::string name = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        // An empty server keeps the built-in address, whereas an empty key is accepted. When a
        // name is repeated, the later line wins.
        if (name == "server" && !value.empty()) in.server = value;
        else if (name == "key") in.key = value;
        else if (name == "cafile" && !value.empty())
            in.caFile = value[0] == '/' ? value : ProgramFolderFile(value);
    }
}

// Cancel, SetDelimiter, SetKeySend, SetKeyReceive and SetCertificateFile are left out because they
// are optional: each is tested where it is called.
bool HasCalledEntries(const OnlineEntries& e) {
    return e.SetServer && e.SetKey && e.Update && e.Send && e.GetNumberOfCommandsInQueue && e.Receive &&
           e.GetState && e.GetResult && e.GetNbOfLines;
}

// Runs until the library's queue is empty, or until the loop's own bound runs
// out (false). readReply2 reads a successful reply to a request with id 2.
template <class ReadReply>
bool RunReplyLoop(ReadReply readReply2) {
    const int64_t start = RealMillisecondClock();
    while (gEntries.GetNumberOfCommandsInQueue() != 0) {
        // Checked before each Update, so a bound of 0 gives up at once if anything is queued.
        if (RealMillisecondClock() - start >= gReplyLoopBoundMs) {
            if (gEntries.Cancel) gEntries.Cancel();  // no stale replies for the next sync
            return false;
        }
        gEntries.Update();
        if (gEntries.Receive(1) != 0) {
            if (gEntries.GetState() == 2) SyncStatus = "Synced...";
            else SyncStatus = "Error: " + IntToString(gEntries.GetState());
        }
        if (gEntries.Receive(2) != 0) {
            if (gEntries.GetState() == 2) readReply2();
            else SyncStatus = IntToString(gEntries.GetState());
        }
        SleepRealMillis(10);  // the network is real, whatever the clock
    }
    return true;
}
}  // namespace

void UseOnlineEntries(const OnlineEntries* entries) {
    // The table is copied, so the caller's may be a local; null resets every entry.
    gEntries = entries ? *entries : OnlineEntries();
    gOnline = entries && HasCalledEntries(gEntries);
}

void SetReplyLoopBound(int ms) { gReplyLoopBoundMs = ms; }

int BindOnlineLibrary() {
    // Comes before the load, so the server address and key are available even when the library is
    // not.
    ReadInstallation();
    void* lib = LoadSharedLibrary(ProgramFolderFile(kOnlineLibraryFile));
    if (!lib) {
        UseOnlineEntries(nullptr);
        return 0;
    }
    OnlineEntries e;
    auto look = [&](auto& slot, const char* name) {
        // slot is a reference, and the cast needs the plain function pointer type behind it.
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(LookUpEntry(lib, name));
    };
    look(e.SetServer, "OSKA__SetServer");
    look(e.SetDelimiter, "OSKA__SetDelimiter");
    look(e.SetKey, "OSKA__SetKey");
    look(e.SetKeySend, "OSKA_)SetKeySend");
    look(e.SetKeyReceive, "OSKA__SetKeyReceive");
    look(e.Update, "OSKA_Update");
    look(e.Send, "OSKA__Send");
    look(e.GetNumberOfCommandsInQueue, "OSKA_GetNumberOfCommandsInQueue");
    look(e.Cancel, "OSKA_Cancel");
    look(e.Receive, "OSKA_Receive");
    look(e.GetState, "OSKA_GetState");
    look(e.GetResult, "OSKA__GetResult");
    look(e.GetNbOfLines, "OSKA_GetNbOfLines");
    look(e.SetCertificateFile, "OSKA__SetCertificateFile");
    UseOnlineEntries(&e);
    // Must follow UseOnlineEntries, which works out gOnline.
    if (gOnline && e.SetCertificateFile && !Install().caFile.empty())
        e.SetCertificateFile(Install().caFile.c_str());
    return 1;
}

const std::string& OnlineServerAddress() { return Install().server; }
const std::string& OnlineKey() { return Install().key; }

// Like the setters and OnlineSend below, this returns 0 whether or not the call reached the
// library.
int OnlineSetServer(const std::string& address) {
    if (gOnline) gEntries.SetServer(address.c_str());
    return 0;
}
int OnlineSetKey(const std::string& key) {
    if (gOnline) gEntries.SetKey(key.c_str());
    return 0;
}
int OnlineSetDelimiter(const std::string& text) {
    if (gOnline && gEntries.SetDelimiter) gEntries.SetDelimiter(text.c_str());
    return 0;
}
int OnlineSetKeySend(const std::string& text) {
    if (gOnline && gEntries.SetKeySend) gEntries.SetKeySend(text.c_str());
    return 0;
}
int OnlineSetKeyReceive(const std::string& text) {
    if (gOnline && gEntries.SetKeyReceive) gEntries.SetKeyReceive(text.c_str());
    return 0;
}
int OnlineSend(int id, const std::string& request, int a, int b) {
    if (gOnline) gEntries.Send(id, request.c_str(), a, b);
    return 0;
}
std::string OnlineGetResult(int line) {
    // Offline and a null answer both end up as an empty string, since std::string must not be
    // built from null.
    const char* text = gOnline ? gEntries.GetResult(line) : nullptr;
    return text ? std::string(text) : std::string();
}

std::string PercentEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so bytes above 127 give valid table indexes: 0xE9 splits into 14 and 9 and becomes
    // "%E9".
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string ScoreSubmissionRequest() {
    // Level 3, wave 7 is sent as "3.7"; the dot is unreserved and stays as it is.
    const std::string level = IntToString(Level) + "." + IntToString(Wave);
    return "varnol_win.php?option=addscore&user=" + PercentEncode(LowerCase(PlayerName)) +
           "&level=" + PercentEncode(level) + "&score=" + PercentEncode(IntToString(Score)) +
           "&date=" + PercentEncode(SubmitDate) + "&version=" + PercentEncode(VersionString) +
           "&platform=" + PercentEncode(PlatformName);
}

int SyncScores() {
    SleepMillis(150);
    FlushKeyboard();
    // Set before the request is built, because ScoreSubmissionRequest reads it.
    SubmitDate = FormatCurrentDate();
    if (!gOnline) {
        SyncStatus = "Error: " + IntToString(kStateNoLibrary);
    } else {
        // Only grows the tables, so the reader can index any row below kRows; rows the reply does
        // not reach keep their earlier text.
        for (auto* table : {&OnlineNames, &OnlineLevels, &OnlineScores})
            if (table->size() < kRows) table->resize(kRows);
        if (Score > 0) OnlineSend(1, ScoreSubmissionRequest(), 1, 0);
        OnlineSend(2, kTopTableRequest, 1, 0);
        const bool ended = RunReplyLoop([] {
            const int n = gEntries.GetNbOfLines();
            // Rows past the table's last are not stored.
            for (int k = 0; k < kRows && 3 * k + 1 <= n; ++k) {
                const auto row = static_cast<size_t>(k);
                OnlineNames[row] = OnlineGetResult(3 * k + 1);
                OnlineLevels[row] = OnlineGetResult(3 * k + 2);
                OnlineScores[row] = OnlineGetResult(3 * k + 3);
            }
        });
        // Replaces any status the loop set before its time ran out.
        if (!ended) SyncStatus = "Error: " + IntToString(kStateNoAnswer);
    }
    SleepMillis(150);
    FlushKeyboard();
    return 0;
}

int CheckForUpdate() {
    std::vector<std::string> names(kRows), versions(kRows);
    size_t pairs = 0;
    std::string latest;
    LastKey = 0;
    if (gOnline) {
        OnlineSend(2, kVersionListRequest, 1, 0);
        // The result is not needed: without a version list pairs stays 0 and no update is
        // announced. An error state for request 2 still changes SyncStatus.
        RunReplyLoop([&] {
            const int n = gEntries.GetNbOfLines();
            // Starts over for each reply, so a second one replaces the first and the index stays
            // below kRows.
            pairs = 0;
            for (int k = 0; k < kRows && 2 * k + 1 <= n; ++k) {
                names[pairs] = OnlineGetResult(2 * k + 1);
                versions[pairs] = OnlineGetResult(2 * k + 2);
                ++pairs;
            }
        });
    }
    // No early exit: the last matching name decides.
    for (size_t k = 0; k < pairs; ++k)
        if (names[k] == "varnol") latest = versions[k];
    UpdateMessage = " ";
    // A plain text comparison with no ordering of versions; any difference is announced.
    if (!latest.empty() && latest != VersionString) UpdateMessage = "updated version " + latest + " available";
    return 0;
}
