/*
 * Turns one HTTP request into a status and a text body. AnswerScoreHttpRequest first lets
 * RefuseHttpRequest judge the framing and the method; only on status 0 does HandleScoreRequest
 * compare the key, parse the query and choose a handler by path and option. The handlers check
 * field names and values before they touch the ScoreStore, and failures come back as replies built
 * by Error. Nothing is kept between requests except in the store.
 */
#include "score_requests.h"

#include <cstdlib>
#include <vector>

namespace {
constexpr size_t kMaxQuery = 2048;
// The first row of every top table: a name, a level and a score heading.
const char* const kTitleRow = "name\nlevel\nscore\n";

struct FieldRule {
    const char* name;
    size_t maxLength;
    bool latin1;  // bytes from 0xA0 up allowed (player names)
};
// AddScore checks the fields in this order and stops at the first fault, so a request without user
// and date is told "user missing". Lengths are in bytes after percent-decoding: "%E9" counts as
// one.
const FieldRule kScoreFields[] = {
    {"user", 32, true},    {"level", 12, false},   {"score", 10, false},
    {"date", 20, false},   {"version", 16, false}, {"platform", 16, false},
};

ScoreReply Error(int status, const std::string& reason) { return {status, "error: " + reason + "\n", false}; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool AllDigits(const std::string& s) {
    // Empty text is no number; this is also what refuses the levels "3." and ".2".
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// "3.2": a level, a point and a wave.
bool IsLevelText(const std::string& s) {
    // Splits at the first point, so "3.2.1" fails: the rest, "2.1", is not all digits.
    const size_t dot = s.find('.');
    return dot != std::string::npos && AllDigits(s.substr(0, dot)) && AllDigits(s.substr(dot + 1));
}

// Control bytes (C0, DEL and, as the replies are ISO-8859-1, C1) would break
// the reply's lines or drive a terminal; the other bytes from 128 up only in names.
const char* CheckBytes(const std::string& s, bool latin1) {
    // Read as unsigned, or bytes from 128 up could be negative and pass for control characters
    // below 0x20.
    for (unsigned char c : s) {
        // Tested before the ASCII rule, so 0x85 is refused in names too, while 0xE9 gets past this
        // line and fails only where latin1 is false.
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return "holds a control character";
        if (c >= 0x80 && !latin1) return "holds a byte outside ASCII";
    }
    return nullptr;
}

bool ConstantTimeEqual(const std::string& a, const std::string& b) {
    // A difference in length is noted here instead of returning early. The loop then runs over the
    // whole of b, the expected key, so its length does not depend on where the first wrong byte
    // stands.
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (size_t i = 0; i < b.size(); ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        diff |= x ^ static_cast<unsigned char>(b[i]);
    }
    return diff == 0;
}

// The row count: absent gives the default; else 1 to 100.
bool RowCount(const std::map<std::string, std::string>& f, int fallback, int& count) {
    const auto it = f.find("nbscore");
    if (it == f.end()) {
        count = fallback;
        return true;
    }
    // Three digits at most keep atoi far from overflow. "007" counts as 7; "0" and "101" pass here
    // and fail the range below.
    if (!AllDigits(it->second) || it->second.size() > 3) return false;
    count = std::atoi(it->second.c_str());
    return count >= 1 && count <= 100;
}

bool OnlyFields(const std::map<std::string, std::string>& f, const std::vector<std::string>& allowed) {
    for (const auto& [name, value] : f) {
        bool known = false;
        for (const auto& a : allowed) known = known || name == a;
        if (!known) return false;
    }
    return true;
}

ScoreReply AddScore(ScoreStore& store, const std::map<std::string, std::string>& f) {
    // The handler gets the whole query map, so "option", which chose this handler, has to be
    // listed as well. A misspelt name is refused, not ignored.
    if (!OnlyFields(f, {"option", "user", "level", "score", "date", "version", "platform"}))
        return Error(400, "unknown field");
    for (const FieldRule& rule : kScoreFields) {
        const auto it = f.find(rule.name);
        const std::string name = rule.name;
        if (it == f.end() || it->second.empty()) return Error(400, name + " missing");
        if (it->second.size() > rule.maxLength) return Error(400, name + " too long");
        if (const char* fault = CheckBytes(it->second, rule.latin1)) return Error(400, name + " " + fault);
    }
    const std::string& score = f.at("score");
    if (!AllDigits(score)) return Error(400, "score not a number");
    // The table allows ten digits at most, so atoll cannot overflow: 9999999999 is read correctly
    // and then refused by the range, whose top is the largest 32-bit signed integer.
    const long long value = std::atoll(score.c_str());
    if (value < 1 || value > 2147483647LL) return Error(400, "score out of range");
    if (!IsLevelText(f.at("level"))) return Error(400, "level not a level text");
    if (!store.AddScore(f.at("user"), f.at("level"), value, f.at("date"), f.at("version"), f.at("platform")))
        return Error(500, "storage failed");
    return {200, "ok\n"};
}

ScoreReply GetScores(ScoreStore& store, const std::map<std::string, std::string>& f) {
    if (!OnlyFields(f, {"option", "nbscore"})) return Error(400, "unknown field");
    int count = 0;
    if (!RowCount(f, 10, count)) return Error(400, "nbscore not 1 to 100");
    std::vector<ScoreRow> rows;
    if (!store.TopScores(count, rows)) return Error(500, "storage failed");
    // The game keeps a reply's first row out of sight (its row 0), so the
    // table begins with a title row and the best score is the first shown.
    ScoreReply reply{200, kTitleRow, false};
    // Three lines a row, like the title row, so ten scores make 33 lines. A line feed inside a
    // text would shift all the rows after it, which is why AddScore refuses control characters.
    for (const ScoreRow& r : rows) reply.body += r.user + "\n" + r.level + "\n" + std::to_string(r.score) + "\n";
    return reply;
}

ScoreReply GetVersions(ScoreStore& store, const std::map<std::string, std::string>& f) {
    if (!OnlyFields(f, {"option", "nbscore"})) return Error(400, "unknown field");
    int count = 0;
    if (!RowCount(f, 30, count)) return Error(400, "nbscore not 1 to 100");
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!store.Versions(count, pairs)) return Error(500, "storage failed");
    // Starts as status 200 with no title row, so an empty table gives an empty body.
    ScoreReply reply;
    for (const auto& [name, version] : pairs) reply.body += name + "\n" + version + "\n";
    return reply;
}
}  // namespace

bool ParseQuery(const std::string& query, std::map<std::string, std::string>& fields, std::string& reason) {
    fields.clear();
    size_t start = 0;
    // The bound is inclusive so that an empty last part is still seen; after the last part, start
    // is size + 1 and the loop ends.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string part = query.substr(start, end - start);
        start = end + 1;
        // An empty query and a trailing "&" ("a=1&") are accepted. An empty part in the middle, as
        // in "a=1&&b=2", falls through and is malformed.
        if (part.empty() && end == query.size()) break;
        // Only the first "=" separates: "a=b=c" gives a the value "b=c". Names are taken as they
        // stand, without decoding, and a "+" in a value stays a plus.
        const size_t eq = part.find('=');
        if (eq == std::string::npos || eq == 0) {
            reason = "malformed query";
            return false;
        }
        std::string value;
        for (size_t i = eq + 1; i < part.size(); ++i) {
            if (part[i] != '%') {
                value.push_back(part[i]);
                continue;
            }
            // Both digits must lie inside this part: in "a=%4", i is 2 and i + 2 equals the size,
            // so the escape is malformed. The second digit is read only if the first was valid,
            // which keeps its index in range. "%41" gives 4 * 16 + 1 = 65, an "A".
            const int hi = i + 2 < part.size() ? HexValue(part[i + 1]) : -1;
            const int lo = hi >= 0 ? HexValue(part[i + 2]) : -1;
            if (lo < 0) {
                reason = "malformed percent-encoding";
                return false;
            }
            value.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        }
        if (!fields.emplace(part.substr(0, eq), std::move(value)).second) {
            reason = "repeated field";
            return false;
        }
    }
    return true;
}

ScoreReply HandleScoreRequest(ScoreStore& store, const std::string& prefix, const std::string& path,
                              const std::string& query, const std::string& givenKey,
                              const std::string& expectedKey) {
    // Comes first, so a request with a wrong key gets the same 403 whatever its path and query
    // hold.
    if (!ConstantTimeEqual(givenKey, expectedKey)) return Error(403, "key refused");
    if (query.size() > kMaxQuery) return Error(400, "request too long");
    std::map<std::string, std::string> fields;
    std::string reason;
    if (!ParseQuery(query, fields, reason)) return Error(400, reason);
    const auto option = fields.find("option");
    const std::string op = option == fields.end() ? std::string() : option->second;
    if (path == prefix + "/varnol_win.php") {
        if (op == "addscore") return AddScore(store, fields);
        if (op == "getscore") return GetScores(store, fields);
    } else if (path == prefix + "/VersionCheck.php") {
        if (op == "getversion") return GetVersions(store, fields);
    } else {
        return Error(404, "unknown request");
    }
    // Reached on a known path when the option is absent, unrecognised or belongs to the other
    // path; an unknown path has already given 404.
    return Error(400, "unknown option");
}

// The first fault in the chain decides, so a POST with two Content-Length headers gets 400, not
// 405. A POST with a body gets 405 and a close; without one it gets 405 and the connection may
// stay open.
ScoreReply RefuseHttpRequest(const ScoreHttpRequest& request) {
    ScoreReply reply{0, std::string(), false};
    if (request.lengthFields > 1) reply = Error(400, "more than one Content-Length");
    else if (request.hostFields > 1) reply = Error(400, "more than one Host header");
    else if (request.version == "HTTP/1.1" && request.hostFields == 0) reply = Error(400, "no Host header");
    else if (request.method != "GET") reply = Error(405, "only GET requests");
    else if (request.hasBody) reply = Error(400, "a request body is not allowed");
    // A body is never read, and after an ambiguous frame there is no telling
    // where the next request would start.
    reply.close = reply.status == 400 || (reply.status != 0 && request.hasBody);
    return reply;
}

ScoreReply AnswerScoreHttpRequest(ScoreStore& store, const std::string& prefix, const ScoreHttpRequest& request,
                                  const std::string& expectedKey) {
    ScoreReply refusal = RefuseHttpRequest(request);
    if (refusal.status != 0) return refusal;
    return HandleScoreRequest(store, prefix, request.path, request.query, request.key, expectedKey);
}
