// Fuzzes the score server's request handling: the input is a path, a raw
// query and a key, separated by line breaks, all against one store in memory.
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
    std::vector<std::string> parts(3);
    size_t part = 0;
    for (char c : input) {
        if (c == '\n' && part < 2) ++part;
        else parts[part].push_back(c);
    }
    // Mostly the right key and a known path, so the fuzzer reaches the fields.
    std::string key = parts[2].empty() ? kKey : parts[2];
    std::string path = parts[0].empty() || parts[0] == "a" ? "/scores/varnol_win.php"
                       : parts[0] == "v"                  ? "/scores/VersionCheck.php"
                                                          : parts[0];
    const ScoreReply reply = HandleScoreRequest(*store, "/scores", path, parts[1], key, kKey);
    Check(reply.status == 200 || reply.body.rfind("error: ", 0) == 0);
    Check(reply.body.empty() || reply.body.back() == '\n');
    if (reply.status == 200 && reply.body != "ok\n") {
        size_t lines = 0;
        for (char c : reply.body) lines += c == '\n';
        Check(lines % 2 == 0 || lines % 3 == 0);
    }
    // The table stays readable and holds no line breaks in its fields.
    std::vector<ScoreRow> rows;
    Check(store->TopScores(100, rows));
    for (const ScoreRow& r : rows) Check(r.user.find('\n') == std::string::npos && r.score > 0);
    return 0;
}
