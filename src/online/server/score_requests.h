// The score server's requests, apart from the network: the method, path and
// raw query of a request and the key it carried give a status and a reply of
// text lines (LF-terminated). Every fault in a request gives an error reply,
// one line "error: " and the reason.
#pragma once
#include <map>
#include <string>

#include "score_store.h"

struct ScoreReply {
    int status = 200;
    std::string body;
};

// Splits "a=1&b=2" and percent-decodes the values. False, with a reason, for
// a part without "=", a bad "%" escape, an empty or repeated name.
bool ParseQuery(const std::string& query, std::map<std::string, std::string>& fields, std::string& reason);

// `prefix` is the path of the service ("/scores"); `expectedKey` the key of
// the installation, compared in constant time with `givenKey`.
ScoreReply HandleScoreRequest(ScoreStore& store, const std::string& prefix, const std::string& path,
                              const std::string& query, const std::string& givenKey,
                              const std::string& expectedKey);

// A request as the HTTP layer hands it over: `path` decoded, `query` raw (the
// part after "?"), `key` the X-Score-Key header, `hasBody` when it announced
// a body (a length above zero or a transfer coding).
struct ScoreHttpRequest {
    std::string method, path, query, key;
    bool hasBody = false;
};

// Only GET is served: any other method gets 405 (and stores nothing), a
// request body 400; the rest goes on to HandleScoreRequest.
ScoreReply AnswerScoreHttpRequest(ScoreStore& store, const std::string& prefix, const ScoreHttpRequest& request,
                                  const std::string& expectedKey);
