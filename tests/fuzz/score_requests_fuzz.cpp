// Fuzzes the score server's request handling: the input is a path, a raw
// query, a key, a method (empty: GET), a body and the framing (its first
// byte: bit 0 no Host, bits 1-2 the number of Content-Length headers, bit 3
// HTTP/1.0, bit 4 one Host more; empty: one of each, HTTP/1.1), separated by
// line breaks, all against one store in memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "score_requests.h"
#include "score_store.h"

namespace {
const std::string kKey = "k3y-0f-15-chars";

void Check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fresh store now and then keeps long runs from growing without end.
    static std::unique_ptr<ScoreStore> store;
    static int runs = 0;
    if (!store || ++runs % 20000 == 0) {
        store = std::make_unique<ScoreStore>();
        std::string error;
        Check(store->Open(":memory:", error));
    }
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts(6);
    size_t part = 0;
    for (char c : input) {
        if (c == '\n' && part < 5) ++part;
        else parts[part].push_back(c);
    }
    const unsigned framing = parts[5].empty() ? 2u : static_cast<unsigned char>(parts[5][0]);
    // Mostly the right key and a known path, so the fuzzer reaches the fields.
    std::string key = parts[2].empty() ? kKey : parts[2];
    std::string path = parts[0].empty() || parts[0] == "a" ? "/scores/varnol_win.php"
                       : parts[0] == "v"                  ? "/scores/VersionCheck.php"
                                                          : parts[0];
    ScoreHttpRequest request;
    request.version = framing & 8 ? "HTTP/1.0" : "HTTP/1.1";
    request.method = parts[3].empty() ? "GET" : parts[3];
    request.path = path;
    request.query = parts[1];
    request.key = key;
    request.hostFields = (framing & 1 ? 0 : 1) + (framing & 16 ? 1 : 0);
    request.lengthFields = static_cast<int>((framing >> 1) & 3);
    request.hasBody = !parts[4].empty();
    std::vector<ScoreRow> before;
    Check(store->TopScores(100, before));
    const ScoreReply reply = AnswerScoreHttpRequest(*store, "/scores", request, kKey);
    // Errors are one line; only a well-framed GET without a body may change
    // the table, and only a refused frame or body closes the connection.
    const bool badFrame = request.lengthFields > 1 || request.hostFields > 1 ||
                          (request.version == "HTTP/1.1" && request.hostFields == 0);
    const bool refused = badFrame || request.method != "GET" || request.hasBody;
    if (badFrame) Check(reply.status == 400);
    else if (request.method != "GET") Check(reply.status == 405);
    else if (request.hasBody) Check(reply.status == 400);
    Check(reply.close == (badFrame || request.hasBody));
    Check(reply.status == 200 ||
          (reply.body.rfind("error: ", 0) == 0 && reply.body.find('\n') == reply.body.size() - 1));
    Check(reply.body.empty() || reply.body.back() == '\n');
    if (reply.status == 200 && reply.body != "ok\n") {
        size_t lines = 0;
        for (char c : reply.body) lines += c == '\n';
        Check(lines % 2 == 0 || lines % 3 == 0);
        // A top table begins with its title row.
        if (path == "/scores/varnol_win.php") Check(reply.body.rfind("name\nlevel\nscore\n", 0) == 0);
    }
    // The table stays readable and holds no control bytes in its names.
    std::vector<ScoreRow> rows;
    Check(store->TopScores(100, rows));
    for (const ScoreRow& r : rows) {
        Check(r.score > 0);
        for (unsigned char c : r.user) Check(c >= 0x20 && !(c >= 0x7f && c <= 0x9f));
    }
    if (refused) {
        Check(rows.size() == before.size());
        for (size_t i = 0; i < rows.size(); ++i)
            Check(rows[i].user == before[i].user && rows[i].score == before[i].score);
    }
    return 0;
}
