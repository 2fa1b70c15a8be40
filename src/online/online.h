// Online scores: the binding of the online-score library (a shared library in
// the program's folder), the score submission, the online top table and the
// check for a newer version. The score page calls SyncScores, then
// CheckForUpdate; the main menu flashes UpdateMessage.
#pragma once
#include <string>

// The local date of the last sync, "%d %b %Y".
extern std::string SubmitDate;

// File names in the program's folder.
extern const char* const kOnlineLibraryFile;   // "OSKA.so"
extern const char* const kOnlineSettingsFile;  // "Online.cfg": server, key, CA file
// The score service used when the installation names none.
extern const char* const kDefaultScoreServer;

// State numbers the program sets itself (the library's own are 2 and up to 19).
constexpr int kStateNoLibrary = 20;  // the library or one of its entries is missing
constexpr int kStateNoAnswer = 21;   // the library did not end its requests in time

// Loads the library from the program's folder and looks up its entries;
// 1 when it loaded. Without it, or with an entry missing, the game stays
// offline: syncs end at once with SyncStatus "Error: 20". Also reads the
// installation's online settings and hands over a CA file they name.
int BindOnlineLibrary();
// The server address and key of the installation (built-in address and no key
// when the settings file is missing); handed over at start-up.
const std::string& OnlineServerAddress();
const std::string& OnlineKey();

int OnlineSetServer(const std::string& address);
int OnlineSetKey(const std::string& key);
int OnlineSetDelimiter(const std::string& text);
int OnlineSetKeySend(const std::string& text);
int OnlineSetKeyReceive(const std::string& text);
int OnlineSend(int id, const std::string& request, int a, int b);
// Line `line` (from 1) of the selected reply; "" for a null answer.
std::string OnlineGetResult(int line);

// Submits the last score when it is above 0 and fetches the top table into
// OnlineNames/OnlineLevels/OnlineScores; sets SyncStatus. Blocks until the
// requests have ended; draws nothing.
int SyncScores();
// Fetches the version list and sets UpdateMessage. Blocks like SyncScores.
int CheckForUpdate();

// RFC 3986 query-value encoding of an 8-bit text.
std::string PercentEncode(const std::string& text);
// The request texts, relative to the server's base address.
std::string ScoreSubmissionRequest();
extern const char* const kTopTableRequest;
extern const char* const kVersionListRequest;
