// The score server's storage: one SQLite database in WAL mode, reached only
// through prepared statements. Not thread-safe: the server serialises calls.
#pragma once
#include <sqlite3.h>

#include <string>
#include <vector>

struct ScoreRow {
    std::string user, level;
    long long score = 0;
};

class ScoreStore {
public:
    ScoreStore() = default;
    ~ScoreStore();
    ScoreStore(const ScoreStore&) = delete;
    ScoreStore& operator=(const ScoreStore&) = delete;

    // Opens or creates the database (":memory:" for a private one in memory).
    bool Open(const std::string& path, std::string& error);
    bool AddScore(const std::string& user, const std::string& level, long long score, const std::string& date,
                  const std::string& version, const std::string& platform);
    // The best scores, highest first; equal scores in the order they came.
    bool TopScores(int count, std::vector<ScoreRow>& rows);
    bool SetVersion(const std::string& name, const std::string& version);
    // Pairs of product name and version, in name order.
    bool Versions(int count, std::vector<std::pair<std::string, std::string>>& pairs);

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* add_ = nullptr;
    sqlite3_stmt* top_ = nullptr;
    sqlite3_stmt* setVersion_ = nullptr;
    sqlite3_stmt* versions_ = nullptr;
};
