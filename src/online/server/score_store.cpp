/*
 * Keeps scores and product versions in SQLite. Open has to succeed before the other methods are
 * called, since it creates the tables and prepares the four statements they share. Each method
 * binds its values, steps its statement and passes the last step's result to Done, which readies
 * the statement for the next call and tells whether it ran to its end.
 */
#include "score_store.h"

#include <ctime>

namespace {
// Run at every Open, so each CREATE must tolerate what already exists. The index has the same
// order as the query for the top scores, which can thus read its rows without sorting.
const char* const kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS scores ("
    "  id INTEGER PRIMARY KEY,"
    "  user BLOB NOT NULL,"
    "  level TEXT NOT NULL,"
    "  score INTEGER NOT NULL,"
    "  date TEXT NOT NULL,"
    "  version TEXT NOT NULL,"
    "  platform TEXT NOT NULL,"
    "  received INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS scores_by_score ON scores(score DESC, id);"
    "CREATE TABLE IF NOT EXISTS versions (name TEXT PRIMARY KEY, version TEXT NOT NULL);";

// Texts are bound as blobs: names are 8-bit text, not necessarily UTF-8.
void BindBytes(sqlite3_stmt* s, int index, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so v may go away after the call.
    sqlite3_bind_blob(s, index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

std::string ColumnBytes(sqlite3_stmt* s, int column) {
    const void* p = sqlite3_column_blob(s, column);
    const int n = sqlite3_column_bytes(s, column);
    // SQLite gives a null pointer for an empty blob as well as for NULL; both become an empty
    // string.
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

bool Done(sqlite3_stmt* s, int rc) {
    // Without the reset the statement could not be bound again, and a query stopped by its error
    // would stay open.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE;
}
}  // namespace

ScoreStore::~ScoreStore() {
    // Statements go first, because sqlite3_close refuses while one is left. Finalizing null does
    // nothing, so a store that failed halfway through Open is cleaned up too.
    for (sqlite3_stmt* s : {add_, top_, setVersion_, versions_}) sqlite3_finalize(s);
    if (db_) sqlite3_close(db_);
}

bool ScoreStore::Open(const std::string& path, std::string& error) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and is closed by
        // the destructor.
        error = db_ ? sqlite3_errmsg(db_) : "cannot open the database";
        return false;
    }
    // Set before the schema runs, which may already meet another connection's lock: wait up to
    // five seconds rather than fail at once.
    sqlite3_busy_timeout(db_, 5000);
    char* message = nullptr;
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : "cannot create the tables";
        sqlite3_free(message);
        return false;
    }
    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&add_,
         "INSERT INTO scores (user, level, score, date, version, platform, received) VALUES (?, ?, ?, ?, ?, ?, ?)"},
        {&top_, "SELECT user, level, score FROM scores ORDER BY score DESC, id ASC LIMIT ?"},
        {&setVersion_, "INSERT INTO versions (name, version) VALUES (?, ?) "
                       "ON CONFLICT(name) DO UPDATE SET version = excluded.version"},
        {&versions_, "SELECT name, version FROM versions ORDER BY name LIMIT ?"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v2(db_, s.sql, -1, s.stmt, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool ScoreStore::AddScore(const std::string& user, const std::string& level, long long score,
                          const std::string& date, const std::string& version, const std::string& platform) {
    BindBytes(add_, 1, user);
    BindBytes(add_, 2, level);
    sqlite3_bind_int64(add_, 3, score);
    BindBytes(add_, 4, date);
    BindBytes(add_, 5, version);
    BindBytes(add_, 6, platform);
    // The server's own clock, in Unix seconds, beside the date that came with the score.
    sqlite3_bind_int64(add_, 7, static_cast<long long>(std::time(nullptr)));
    return Done(add_, sqlite3_step(add_));
}

bool ScoreStore::TopScores(int count, std::vector<ScoreRow>& rows) {
    rows.clear();
    sqlite3_bind_int(top_, 1, count);
    int rc;
    // On an error the rows read so far stay in the vector, so callers must go by the result.
    while ((rc = sqlite3_step(top_)) == SQLITE_ROW)
        rows.push_back({ColumnBytes(top_, 0), ColumnBytes(top_, 1), sqlite3_column_int64(top_, 2)});
    return Done(top_, rc);
}

bool ScoreStore::SetVersion(const std::string& name, const std::string& version) {
    BindBytes(setVersion_, 1, name);
    BindBytes(setVersion_, 2, version);
    return Done(setVersion_, sqlite3_step(setVersion_));
}

bool ScoreStore::Versions(int count, std::vector<std::pair<std::string, std::string>>& pairs) {
    pairs.clear();
    sqlite3_bind_int(versions_, 1, count);
    int rc;
    while ((rc = sqlite3_step(versions_)) == SQLITE_ROW)
        pairs.emplace_back(ColumnBytes(versions_, 0), ColumnBytes(versions_, 1));
    return Done(versions_, rc);
}
